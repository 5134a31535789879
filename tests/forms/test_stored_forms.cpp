// Stored forms: what a window's file builds, how a derived window's file changes its base's, and the
// errors a faulty file gives (file, line, window and name), raised when the window is created.

#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/forms/StoredForm.h"
#include "tests/forms/TodasAsJanelas.h"

namespace ui {
// A const at namespace scope is local to its source file unless declared extern. These are the
// tables of embedded files that the last test goes through.
extern const StoredFormTable velor_forms_forms, velor_frame_forms, velor_dda_forms, velor_epayments_forms,
    velor_bank_forms;
}

namespace {

// A base window and a window derived from it, each with its own file.
class TF_Base : public ui::Form {
 public:
  // While this constructor runs, ClassName() gives TF_Base even if a TF_Derivada is being built,
  // because virtual calls do not reach a derived class yet. That agrees with the class named in
  // the base's file.
  TF_Base(rtl::Component* owner, const ui::StoredFormText& form) : Form(owner) {
    ui::LoadStoredForm(*this, form, Ligacoes());
  }
  std::string ClassName() const override { return "TF_Base"; }
  // Loading fills these pointers by component name. A bound member whose name is not in the file,
  // or is there with another type, is an error, as the member cases in kErrors show.
  ui::Panel* Panel1 = nullptr;
  ui::Button* B_OK = nullptr;
  data::Query* Query1 = nullptr;
  // Each handler appends its own mark, so one comparison checks which handlers ran and in what
  // order.
  std::string log;
  void B_OKClick(rtl::Component*) { log += "ok;"; }
  // Virtual, so a click that the file binds to B_NovoClick runs the override when the window is a
  // TF_Derivada.
  virtual void B_NovoClick(rtl::Component*) { log += "base novo;"; }
  // The extra key parameter makes this handler fit OnKeyPress but not OnClick; the
  // handler_of_another_event case relies on that.
  void Edit1KeyPress(rtl::Component*, ui::Char& key) { log += "key;"; }

  // Links the names a file may use to members and handlers. The table is built once, at the first
  // call, and holds pointers to members rather than to objects, so all windows of the class can
  // share it. The nullptr says there is no base table to look in.
  static const ui::Bindings& Ligacoes() {
    static const ui::Bindings b = ui::MakeBindings<TF_Base>(
        nullptr, {{"Panel1", &TF_Base::Panel1},
                  {"B_OK", &TF_Base::B_OK},
                  {"Query1", &TF_Base::Query1},
                  {"B_OKClick", &TF_Base::B_OKClick},
                  {"B_NovoClick", &TF_Base::B_NovoClick},
                  {"Edit1KeyPress", &TF_Base::Edit1KeyPress}});
    return b;
  }
};

class TF_Derivada : public TF_Base {
 public:
  // The base's file is loaded first, by TF_Base's constructor. The derived file can then find the
  // components its inherited entries change.
  TF_Derivada(rtl::Component* owner, const ui::StoredFormText& base, const ui::StoredFormText& own)
      : TF_Base(owner, base) {
    ui::LoadStoredForm(*this, own, Ligacoes());
  }
  std::string ClassName() const override { return "TF_Derivada"; }
  // This initializer runs after TF_Base's constructor and before the body of this one. B_Novo can
  // therefore be bound only by the class's own load; a value set during the base's load would be
  // overwritten with null.
  ui::SpeedButton* B_Novo = nullptr;
  void B_NovoClick(rtl::Component*) override { log += "derived novo;"; }
  void B_ExtraClick(rtl::Component*) { log += "extra;"; }

  // Passing the base's table lets the derived file use names bound there: B_Novo's OnClick names
  // B_NovoClick, which is listed only in TF_Base.
  static const ui::Bindings& Ligacoes() {
    static const ui::Bindings b = ui::MakeBindings<TF_Derivada>(
        &TF_Base::Ligacoes(), {{"B_Novo", &TF_Derivada::B_Novo}, {"B_ExtraClick", &TF_Derivada::B_ExtraClick}});
    return b;
  }
};

// Holds each kind of value the first test reads back: sets, text blocks, string lists in
// parentheses, collections in angle brackets and references. Edit1 names PopupMenu1 before it is
// declared, so references cannot be settled while reading line by line. Outside a text block #
// starts a comment; inside one it is part of the text.
const ui::StoredFormText kBase{"tests/F_Base.form", R"(
# The base window.
object F_Base: TF_Base
  Caption = 'Base'; ClientWidth = 300; ClientHeight = 200
  BorderIcons = [biSystemMenu, biMinimize]
  object Query1: TQuery
    DatabaseName = 'Data_Base'
    SQL = |
      SELECT CODIGO, NOME
        FROM VELOR.EMPRESA
       WHERE NOME LIKE 'A%'   # not a comment inside a text block

       ORDER BY 1
    Fields = <
      item FieldName = 'CODIGO'; DataType = ftInteger; DisplayLabel = 'Código' end
      item
        FieldName = 'NOME'; DataType = ftString; Size = 40
        Visible = False
      end
    >
  end
  object DataSource1: TDataSource DataSet = Query1 end
  object UpdateSQL1: TUpdateSQL
    ModifySQL = (
      'UPDATE VELOR.EMPRESA'
      'SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO'
    )
  end
  object Panel1: TPanel
    Align = alTop; Height = 40; BevelOuter = bvNone
    object B_OK: TButton Caption = '&OK'; Bounds = 8, 8, 75, 25; OnClick = B_OKClick end
    object Edit1: TEdit Bounds = 90, 8, 100, 21; PopupMenu = PopupMenu1; OnKeyPress = Edit1KeyPress end
  end
  object DBGrid1: TDBGrid
    Align = alClient; DataSource = DataSource1
    Columns = <
      item FieldName = 'CODIGO'; Title.Caption = 'Cód.'; Width = 50 end
      item FieldName = 'NOME'; Width = 200 end
    >
  end
  object PopupMenu1: TPopupMenu
    object Novo1: TMenuItem Caption = '&Novo'; ShortCut = 'Ctrl+N'; OnClick = B_NovoClick end
  end
end
)"};

// An inherited entry finds its component by name, not by nesting: B_OK sits inside Panel1 in the
// base but is named here at window level. The class may be left out, as with Panel1. Properties
// not mentioned keep the base's values.
const ui::StoredFormText kDerivada{"tests/F_Derivada.form", R"(
inherited F_Derivada: TF_Derivada
  Caption = 'Derivada'
  inherited Panel1
    Height = 60
    object B_Novo: TSpeedButton Caption = '&Novo'; Bounds = 200, 8, 70, 25; OnClick = B_NovoClick end
  end
  inherited B_OK: TButton
    OnClick = B_ExtraClick
  end
end
)"};

class StoredForms : public ::testing::Test {
 protected:
  // Declared before app_, so it is built first and destroyed last; the application holds a pointer
  // to it.
  ui::HeadlessPresenter presenter;
  // The lambda is called on the spot, so the application already has its presenter before a test
  // creates a window.
  std::unique_ptr<ui::Application> app_ = [this] {
    auto a = std::make_unique<ui::Application>();
    a->SetPresenter(&presenter);
    return a;
  }();
  ui::User user;
};

TEST_F(StoredForms, TheFileBuildsComponentsPropertiesCollectionsAndHandlers) {
  auto* f = ui::CreateForm<TF_Base>(app_.get(), kBase);
  EXPECT_EQ(f->Name(), "F_Base");
  EXPECT_EQ(f->Caption(), "Base");
  EXPECT_EQ(f->GetBorderIcons(), ui::biSystemMenu | ui::biMinimize);
  EXPECT_EQ(f->Panel1->Height(), 40);
  EXPECT_EQ(f->Panel1->GetAlign(), ui::Align::Top);
  // Nesting in the file gives the parent: B_OK is written inside Panel1's block.
  EXPECT_EQ(f->B_OK->Parent(), f->Panel1);
  EXPECT_EQ(f->B_OK->Left(), 8);
  EXPECT_EQ(f->B_OK->Width(), 75);
  // The text block keeps its own indentation, drops the common one and the trailing blank line.
  EXPECT_EQ(f->Query1->SQL().Lines(),
            (std::vector<std::string>{"SELECT CODIGO, NOME", "  FROM VELOR.EMPRESA",
                                      " WHERE NOME LIKE 'A%'   # not a comment inside a text block", "",
                                      " ORDER BY 1"}));
  EXPECT_EQ(f->Query1->DatabaseName(), "Data_Base");
  ASSERT_NE(f->Query1->FindField("CODIGO"), nullptr);
  EXPECT_EQ(f->Query1->FindField("CODIGO")->DisplayLabel(), "Código");
  EXPECT_FALSE(f->Query1->FindField("NOME")->Visible());
  EXPECT_EQ(f->Query1->FindField("NOME")->Size(), 40);
  auto* upd = dynamic_cast<data::UpdateSQL*>(f->FindComponent("UpdateSQL1"));
  ASSERT_NE(upd, nullptr);
  // Each quoted string in the parentheses becomes one line of the statement.
  EXPECT_EQ(upd->ModifySQL().Lines(), (std::vector<std::string>{"UPDATE VELOR.EMPRESA",
                                                                 "SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO"}));
  auto* src = dynamic_cast<data::DataSource*>(f->FindComponent("DataSource1"));
  EXPECT_EQ(src->DataSet(), f->Query1);
  auto* grid = dynamic_cast<ui::DBGrid*>(f->FindComponent("DBGrid1"));
  EXPECT_EQ(grid->DataSource(), src);
  ASSERT_EQ(grid->ColumnCount(), 2);
  EXPECT_EQ(grid->Columns(0).FieldName(), "CODIGO");
  EXPECT_EQ(grid->Columns(0).TitleCaption(), "Cód.");
  EXPECT_EQ(grid->Columns(1).Width(), 200);
  // A reference to a component declared further down the file.
  auto* edit = dynamic_cast<ui::Edit*>(f->FindComponent("Edit1"));
  EXPECT_EQ(edit->GetPopupMenu(), f->FindComponent("PopupMenu1"));

  f->Show();
  user.Click(*f->B_OK);
  user.TypeKeys(*edit, "x");
  // The click on B_OK comes first, then the key typed into Edit1, each through the handler its
  // file entry names.
  EXPECT_EQ(f->log, "ok;key;");
  f->Free();
}

TEST_F(StoredForms, ADerivedWindowsFileAddsAndChangesOnTopOfItsBase) {
  auto* f = ui::CreateForm<TF_Derivada>(app_.get(), kBase, kDerivada);
  EXPECT_EQ(f->Name(), "F_Derivada");
  EXPECT_EQ(f->Caption(), "Derivada");
  EXPECT_EQ(f->Panel1->Height(), 60);     // changed
  EXPECT_EQ(f->Panel1->GetAlign(), ui::Align::Top);  // kept
  ASSERT_NE(f->B_Novo, nullptr);          // added
  EXPECT_EQ(f->B_Novo->Parent(), f->Panel1);
  ASSERT_NE(f->Query1, nullptr);          // the base's members stay bound
  f->Show();
  user.Click(*f->B_OK);    // rebound by the derived file
  user.Click(*f->B_Novo);  // a virtual handler runs the derived window's version
  // No "ok;" appears: the handler given in the derived file takes the place of the base's one and
  // does not run in addition to it.
  EXPECT_EQ(f->log, "extra;derived novo;");
  f->Free();
}

// A window whose file names components of another window, shares an SQL fragment between two
// statements and gives a banded grid view its bands.
class TF_Pares : public ui::Form {
 public:
  // The two outside components come in as parameters and are handed to the loader under the names
  // the file lists in Peers. The binding table is empty because this window has no members or
  // handlers for a file to name.
  TF_Pares(rtl::Component* owner, const ui::StoredFormText& form, rtl::Component* outra, rtl::Component* mestre)
      : Form(owner) {
    static const ui::Bindings b = ui::MakeBindings<TF_Pares>(nullptr, {});
    ui::LoadStoredForm(*this, form, b, {{"F_Outra", outra}, {"DS_Mestre", mestre}});
  }
  std::string ClassName() const override { return "TF_Pares"; }
};

// Aberto is written once and used in two statements, the second time as {aberto} in small letters.
// L1 has the same braces in a caption, where they must stay as text. A peer can be the component
// itself, as DS_Mestre is, or a window whose component is named after a dot, as in
// F_Outra.DataSource1.
const ui::StoredFormText kPares{"tests/F_Pares.form", R"(
object F_Pares: TF_Pares
  Peers = [F_Outra, DS_Mestre]
  Fragments = <
    item
      Name = Aberto
      SQL = |
        T.DATA_BAIXA IS NULL
           AND T.VALOR > 0
    end
  >
  object Q1: TQuery
    SQL = |
      SELECT * FROM T
       WHERE {Aberto}
  end
  object U1: TUpdateSQL
    DeleteSQL = |
      DELETE FROM T WHERE {aberto} AND T.ID = :OLD_ID
  end
  object E1: TDBEdit DataSource = F_Outra.DataSource1; DataField = 'NOME' end
  object E2: TDBEdit DataSource = DS_Mestre; DataField = 'CODIGO' end
  object L1: TLabel Caption = '{Aberto}' end
  object G: TcxGrid
    object V: TcxGridDBBandedTableView
      Bands = <
        item Caption = 'Dados'; Color = 12049371 end
        item Caption = 'Título'; Color = clNavy; Width = 80 end
      >
    end
  end
end
)"};

TEST_F(StoredForms, AFileNamesOutsideComponentsSharesSqlFragmentsAndGivesBands) {
  // Created before f and freed after it, because E1 takes its data source from inside this window.
  auto* outra = ui::CreateForm<TF_Base>(app_.get(), kBase);
  // Has no owner and lives on the stack, so it outlasts both TF_Pares windows, which are freed
  // before the test ends.
  data::DataSource mestre(nullptr);
  auto* f = ui::CreateForm<TF_Pares>(app_.get(), kPares, outra, &mestre);
  auto* q = dynamic_cast<data::Query*>(f->FindComponent("Q1"));
  // The fragment is put in where the braces stand and its second line keeps its own indentation: "
  // WHERE {Aberto}" becomes " WHERE T.DATA_BAIXA IS NULL" followed by "   AND T.VALOR > 0".
  EXPECT_EQ(q->SQL().Lines(), (std::vector<std::string>{"SELECT * FROM T", " WHERE T.DATA_BAIXA IS NULL",
                                                        "   AND T.VALOR > 0"}));
  auto* u = dynamic_cast<data::UpdateSQL*>(f->FindComponent("U1"));
  // Text after the closing brace continues on the fragment's last line, so " AND T.ID = :OLD_ID"
  // follows "T.VALOR > 0".
  EXPECT_EQ(u->DeleteSQL().Lines(), (std::vector<std::string>{"DELETE FROM T WHERE T.DATA_BAIXA IS NULL",
                                                              "   AND T.VALOR > 0 AND T.ID = :OLD_ID"}));
  // Code can ask for a fragment too. The name is matched without regard to case, the lines are
  // joined by CR LF with none at the end, and an unknown name raises an error instead of giving an
  // empty text.
  EXPECT_EQ(ui::SqlFragment(*f, "ABERTO"), "T.DATA_BAIXA IS NULL\r\n   AND T.VALOR > 0");
  EXPECT_THROW(ui::SqlFragment(*f, "Fechado"), ui::EStoredFormError);
  // Only statements take fragments.
  EXPECT_EQ(dynamic_cast<ui::Label*>(f->FindComponent("L1"))->Caption(), "{Aberto}");
  EXPECT_EQ(dynamic_cast<ui::DBEdit*>(f->FindComponent("E1"))->DataSource(), outra->FindComponent("DataSource1"));
  EXPECT_EQ(dynamic_cast<ui::DBEdit*>(f->FindComponent("E2"))->DataSource(), &mestre);
  auto* v = dynamic_cast<ui::cxGridDBBandedTableView*>(f->FindComponent("V"));
  ASSERT_EQ(v->Bands().size(), 2u);
  EXPECT_EQ(v->Bands()[0].Caption, "Dados");
  EXPECT_EQ(v->Bands()[0].Color, 12049371);
  // The first band gives no width in the file and reads back as 0.
  EXPECT_EQ(v->Bands()[0].Width, 0);
  EXPECT_EQ(v->Bands()[1].Caption, "Título");
  EXPECT_EQ(v->Bands()[1].Color, ui::clNavy);
  EXPECT_EQ(v->Bands()[1].Width, 80);
  f->Free();
  // A peer given as none leaves what names it without a source.
  auto* sem = ui::CreateForm<TF_Pares>(app_.get(), kPares, outra, nullptr);
  EXPECT_EQ(dynamic_cast<ui::DBEdit*>(sem->FindComponent("E2"))->DataSource(), nullptr);
  sem->Free();
  outra->Free();
}

// A derived window that gives the grid's columns again: its columns are those, in its order.
const ui::StoredFormText kDerivadaColunas{"tests/F_DerivadaColunas.form", R"(
inherited F_Derivada: TF_Derivada
  inherited Panel1
    object B_Novo: TSpeedButton Caption = '&Novo'; OnClick = B_NovoClick end
  end
  inherited DBGrid1
    Columns = <
      item FieldName = 'NOME'; Title.Caption = 'Razão'; Width = 120 end
      item FieldName = 'CODIGO'; Width = 40 end
    >
  end
end
)"};

// The derived file still declares B_Novo, although the test is about columns, because TF_Derivada
// binds that member and loading fails without it.
TEST_F(StoredForms, ADerivedWindowsColumnsReplaceTheBasesColumns) {
  auto* f = ui::CreateForm<TF_Derivada>(app_.get(), kBase, kDerivadaColunas);
  auto* grid = dynamic_cast<ui::DBGrid*>(f->FindComponent("DBGrid1"));
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> colunas;
  for (int i = 0; i < grid->ColumnCount(); ++i)
    colunas.push_back(grid->Columns(i).FieldName() + ":" + grid->Columns(i).TitleCaption() + ":" +
                      std::to_string(grid->Columns(i).Width()));
  // CODIGO has no title in the derived file, so its field name is shown. The base's 'Cód.' and
  // width of 50 do not carry over, which shows that the collection is replaced as a whole and not
  // merged by field.
  EXPECT_EQ(colunas, (std::vector<std::string>{"NOME:Razão:120", "CODIGO:CODIGO:40"}));
  f->Free();
  // The base window built after it keeps its own columns.
  auto* b = ui::CreateForm<TF_Base>(app_.get(), kBase);
  auto* base = dynamic_cast<ui::DBGrid*>(b->FindComponent("DBGrid1"));
  ASSERT_EQ(base->ColumnCount(), 2);
  EXPECT_EQ(base->Columns(0).TitleCaption(), "Cód.");
  b->Free();
}

// A faulty file and the complete message it must give, so a change in the wording of an error has
// to be made here as well.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* message;  // the whole message
};

const ErrorCase kErrors[] = {
    {"unknown_class", "object F_Base: TF_Base\n  object X1: TNoSuchThing\n  end\nend\n",
     "tests/F_Bad.form:2: F_Base: X1: unknown class TNoSuchThing"},
    {"unknown_property", "object F_Base: TF_Base\n  object Label1: TLabel\n    Captoin = 'x'\n  end\nend\n",
     "tests/F_Bad.form:3: F_Base: Label1 (TLabel) has no property 'Captoin'"},
    {"unknown_handler", "object F_Base: TF_Base\n  object B1: TButton OnClick = B1Click end\nend\n",
     "tests/F_Bad.form:2: F_Base: B1 (TButton).OnClick: the window has no handler 'B1Click'"},
    {"handler_of_another_event", "object F_Base: TF_Base\n  object B1: TButton OnClick = Edit1KeyPress end\nend\n",
     "tests/F_Bad.form:2: F_Base: B1 (TButton).OnClick: handler 'Edit1KeyPress' does not fit the event"},
    {"bad_value", "object F_Base: TF_Base\n  object B1: TButton\n    Left = abc\n  end\nend\n",
     "tests/F_Bad.form:3: F_Base: B1 (TButton).Left: 'abc' is not a valid integer value"},
    {"bad_enum", "object F_Base: TF_Base\n  Align = alMiddle\nend\n",
     "tests/F_Bad.form:2: F_Base: F_Base (TF_Base).Align: 'alMiddle' is not a valid value"},
    {"missing_end", "object F_Base: TF_Base\n  object P1: TPanel\n    Height = 3\nend\n",
     "tests/F_Bad.form:1: 'F_Base' has no 'end'"},
    {"unterminated_string", "object F_Base: TF_Base\n  Caption = 'Base\nend\n",
     "tests/F_Bad.form:2: unterminated string"},
    {"no_value", "object F_Base: TF_Base\n  Caption =\nend\n", "tests/F_Bad.form:3: a value expected"},
    {"inherited_missing", "object F_Base: TF_Base\n  inherited Panel9\n  end\nend\n",
     "tests/F_Bad.form:2: F_Base: inherited Panel9: the base window has no component of that name"},
    {"duplicate", "object F_Base: TF_Base\n  object P1: TPanel end\n  object p1: TPanel end\nend\n",
     "tests/F_Bad.form:3: F_Base: a component named p1 already exists"},
    {"missing_reference", "object F_Base: TF_Base\n  object E1: TEdit PopupMenu = PopupMenu9 end\nend\n",
     "tests/F_Bad.form:2: F_Base: E1 (TEdit).PopupMenu: no component 'PopupMenu9'"},
    {"reference_of_wrong_kind",
     "object F_Base: TF_Base\n  object E1: TEdit PopupMenu = E2 end\n  object E2: TEdit end\nend\n",
     "tests/F_Bad.form:2: F_Base: E1 (TEdit).PopupMenu: 'E2' is not of a kind it takes"},
    {"wrong_window", "object F_Outra: TF_Outra\nend\n",
     "tests/F_Bad.form:1: F_Outra: the form is of TF_Outra, the window is a TF_Base"},
    {"member_missing", "object F_Base: TF_Base\nend\n",
     "tests/F_Bad.form:1: F_Base: member Panel1: the form has no component of that name"},
    {"member_of_another_type", "object F_Base: TF_Base\n  object Panel1: TEdit end\nend\n",
     "tests/F_Bad.form:1: F_Base: member Panel1: Panel1 (TEdit) is not of the member's type"},
    {"unknown_fragment", "object F_Base: TF_Base\n  object Q: TQuery\n    SQL = |\n      SELECT {Nada}\n  end\nend\n",
     "tests/F_Bad.form:3: F_Base: SQL: no SQL fragment 'Nada'"},
    {"unknown_peer", "object F_Base: TF_Base\n  object E1: TDBEdit DataSource = F_Nada.DS1 end\nend\n",
     "tests/F_Bad.form:2: F_Base: E1 (TDBEdit).DataSource: no component 'F_Nada.DS1'"},
    {"band_property",
     "object F_Base: TF_Base\n  object G: TcxGrid\n    object V: TcxGridDBBandedTableView\n      Bands = <\n"
     "        item Captoin = 'x' end\n      >\n    end\n  end\nend\n",
     "tests/F_Bad.form:5: F_Base: V.Bands: an item has no property 'Captoin'"},
    {"collection_item_property",
     "object F_Base: TF_Base\n  object G: TDBGrid\n    Columns = <\n      item FieldNme = 'A' end\n    >\n  end\nend\n",
     "tests/F_Bad.form:4: F_Base: G.Columns: an item has no property 'FieldNme'"},
};

class StoredFormErrors : public StoredForms, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StoredFormErrors, NameTheFileTheLineTheWindowAndTheName) {
  const ui::StoredFormText bad{"tests/F_Bad.form", GetParam().text};
  // A plain EXPECT_THROW would check only the type of the exception; catching it here lets the
  // message be compared too.
  try {
    ui::CreateForm<TF_Base>(app_.get(), bad);
    // Reached only if the faulty file loads without an error, in which case the test must not pass
    // silently.
    FAIL() << "no error";
  } catch (const ui::EStoredFormError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

// The case names are already valid test names, with underscores, so they are used unchanged.
INSTANTIATE_TEST_SUITE_P(Casos, StoredFormErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// The module's self-check: every window with a stored form is created once, so that a fault in any
// file fails here; every embedded file must have been loaded by some window.
TEST_F(StoredForms, EveryWindowOfTheModulesLoadsItsStoredForm) {
  // Built only: the creation steps of some open their queries, and loading is what is checked here.
  for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
    // Adds the window's name to any failure reported within this turn of the loop.
    SCOPED_TRACE(nome);
    // Stays null if the creation throws, and the Free below is then skipped.
    ui::Form* f = nullptr;
    try {
      f = cria(app_.get());
    } catch (const ui::EStoredFormError& e) {
      // Records the failure and lets the loop go on, so one run reports every faulty file and not
      // just the first. Only stored form errors are caught; any other exception ends the test.
      ADD_FAILURE() << e.Message();
    }
    if (f) f->Free();
  }
  // Must come after the loop, whose windows do the loading that is counted. A file with a count of
  // 0 is embedded but was not used by any window created so far. The table of a new module has to
  // be added both to this list and to the extern declaration above, or its files are not checked.
  for (const ui::StoredFormTable* t : {&ui::velor_forms_forms, &ui::velor_frame_forms, &ui::velor_dda_forms,
                                         &ui::velor_epayments_forms, &ui::velor_bank_forms})
    for (int i = 0; i < t->count; ++i)
      EXPECT_GT(ui::StoredFormLoads(*t->forms[i]), 0) << t->forms[i]->path << " was loaded by no window";
}

}  // namespace
