// The base windows through a person's hands: their stored texts, Esc, Enter per class, the locate
// button, and the ordering of a grid's query by a clicked title against the real server.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/C_Consult_Form5.h"
#include "forms/C_Filter.h"
#include "forms/C_Form.h"
#include "forms/C_Form5.h"
#include "frame/U_Erro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/FormsTest.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;

// A window of each base class with the controls the Enter handling cares about, in tab order.
template <class Base>
class TF_Teste : public Base {
 public:
  // Build runs after Base's constructor has finished, so the controls added here come on top of
  // whatever the base window has already created for itself.
  explicit TF_Teste(rtl::Component* owner) : Base(owner) { Build(); }
  // Raw pointers without initialisers: Build sets them, and the window passed as each control's
  // owner is this one, so the tests never delete them.
  ui::Edit* E_Um;
  ui::Edit* E_Dois;
  ui::Memo* M_Obs;
  ui::DBGrid* G_Dados;
  // Counts runs of the close handler over the window's whole life and is never reset, so a test
  // that closes the window twice expects 2.
  int fechamentos = 0;

 private:
  void Build() {
    // The name is the same for every base class, and the Esc test relies on it twice: in
    // NomeFormAtual and in ExpectModal. The "this->" is required because Base is a template
    // parameter, and an unqualified SetName would not be looked up in it.
    this->SetName("F_Teste");
    E_Um = new ui::Edit(this);
    E_Um->SetName("E_Um");
    E_Um->SetParent(this);
    E_Dois = new ui::Edit(this);
    E_Dois->SetName("E_Dois");
    E_Dois->SetParent(this);
    M_Obs = new ui::Memo(this);
    M_Obs->SetName("M_Obs");
    M_Obs->SetParent(this);
    G_Dados = new ui::DBGrid(this);
    G_Dados->SetName("G_Dados");
    G_Dados->SetParent(this);
    // With three columns, a start at index 1 covers both moves of the Enter test: 1 to 2 is a
    // plain step, and 2 to 0 is the wrap at the end.
    G_Dados->AddColumn("A");
    G_Dados->AddColumn("B");
    G_Dados->AddColumn("C");
    // Only counts, and leaves the CloseAction as it came, so the window closes the way its base
    // class decides.
    this->OnClose = [this](rtl::Component*, ui::CloseAction&) { ++fechamentos; };
  }
};

// One row per base class. The name is compared with the texts table and with "TFilter", so it must
// match those spellings exactly.
struct Classe {
  const char* nome;
  std::function<ui::Form*(rtl::Component*)> cria;
  // True where Enter inside a memo adds a line break and keeps the focus; false where it moves to
  // the next control and leaves the text alone.
  bool memoExcecao;
};

// Each factory wraps the base in TF_Teste, so the controls of Build can be found by name in
// whatever window comes back.
const std::vector<Classe>& Classes() {
  static const std::vector<Classe> classes = {
      {"TF_Single_Form", [](rtl::Component* o) { return ui::CreateForm<TF_Teste<forms::TF_Single_Form>>(o); }, false},
      {"TF_Single_Form5", [](rtl::Component* o) { return ui::CreateForm<TF_Teste<forms::TF_Single_Form5>>(o); }, true},
      {"TF_Consult_Form5", [](rtl::Component* o) { return ui::CreateForm<TF_Teste<forms::TF_Consult_Form5>>(o); },
       true},
      {"TFilter", [](rtl::Component* o) { return ui::CreateForm<TF_Teste<forms::TFilter>>(o); }, true},
  };
  return classes;
}

template <class T>
T& Comp(ui::Form& f, const std::string& name) {
  // A cast to a reference throws std::bad_cast when the component found has another type, so a
  // wrong name stops the test here instead of yielding a null pointer.
  return dynamic_cast<T&>(ui::User::Find(f, name));
}

// ------------------------------------------------------------------------ stored texts

TEST_F(FormsTest, StoredTextsOfTheBaseWindows) {
  // The rows of the classes share one list and are picked by class name in the loop below. A hint
  // is compared only for controls; the empty hint of the Sair1 rows is not checked.
  struct Caso {
    const char* classe;
    const char* componente;
    const char* caption;
    const char* hint;
  } casos[] = {
      {"TF_Single_Form", "B_Sair", "&Sair", "Cerra la pantalla"},
      {"TF_Single_Form", "Sair1", "&Salir", ""},
      {"TF_Single_Form5", "B_Sair", "&Sair", "Fechar a tela"},
      {"TF_Single_Form5", "Sair1", "&Sair", ""},
      {"TF_Consult_Form5", "B_Sair", "&Sair", "Fechar a janela"},
      {"TF_Consult_Form5", "B_Localiza", "&Localizar", "Localiza um registro"},
      {"TF_Consult_Form5", "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado"},
      {"TF_Consult_Form5", "b_imprime", "&Imprime", "Imprimir os dados da consulta"},
      {"TF_Consult_Form5", "b_grafico", "&Gráfico", "Exibir o gráfico da consulta"},
      {"TFilter", "B_OK", "&OK", ""},
      {"TFilter", "B_Cancela", "&Cancela", ""},
  };
  for (const Classe& c : Classes()) {
    ui::Form* f = c.cria(&app);
    // The name is wrapped in std::string because comparing two const char pointers would compare
    // addresses, not text. The same holds for the filter on k.classe below.
    EXPECT_EQ(f->Caption(), std::string(c.nome) == "TFilter" ? "Filter" : "<Inserir um Título>") << c.nome;
    EXPECT_TRUE(f->KeyPreview()) << c.nome;
    for (const Caso& k : casos) {
      if (std::string(k.classe) != c.nome) continue;
      SCOPED_TRACE(std::string(c.nome) + "." + k.componente);
      rtl::Component& comp = ui::User::Find(*f, k.componente);
      // Menu items are told apart by type, and for them the shortcut is checked in place of the
      // hint.
      if (auto* item = dynamic_cast<ui::MenuItem*>(&comp)) {
        EXPECT_EQ(item->Caption(), k.caption);
        EXPECT_EQ(item->ShortCut(), ui::TextToShortCut("Esc"));
      } else {
        auto& ctl = dynamic_cast<ui::Control&>(comp);
        EXPECT_EQ(ctl.Caption(), k.caption);
        EXPECT_EQ(ctl.Hint(), k.hint);
      }
    }
    f->Free();
  }
  // Built from the real class, without TF_Teste around it. The chart button has a stored caption
  // and hint, as the table shows, yet starts hidden.
  auto* consulta = ui::CreateForm<forms::TF_Consult_Form5>(&app);
  EXPECT_FALSE(consulta->b_grafico->Visible());
  EXPECT_TRUE(consulta->GetBorderIcons() & ui::biMaximize);
  consulta->Free();
}

// ------------------------------------------------------------------------ Esc

TEST_F(FormsTest, EscClosesTheWindowAndItsCloseHandlersRunOnce) {
  for (const Classe& c : Classes()) {
    // TFilter has B_OK and B_Cancela in the texts table, and none of the casts below names it, so
    // its count would stay 0 and fail the check.
    if (std::string(c.nome) == "TFilter") continue;
    SCOPED_TRACE(c.nome);
    ui::Form* f = c.cria(&app);
    f->Show();
    EXPECT_EQ(forms::NomeFormAtual, "F_Teste");
    user.Key(*f, "Esc");
    // Esc hides the window but does not destroy it; the same object is shown again as a modal
    // window further down.
    EXPECT_FALSE(f->Visible());
    // A second close request (a late click of the close button) does not close it again.
    if (auto* s = dynamic_cast<forms::TF_Single_Form*>(f)) s->B_SairClick(s->B_Sair);
    if (auto* s = dynamic_cast<forms::TF_Single_Form5*>(f)) s->B_SairClick(s->B_Sair);
    int fechamentos = 0;
    // Each TF_Teste instantiation is a type of its own with its own counter, so each has to be
    // tried by cast. A new class in Classes() needs a line here and in the modal half, or its
    // count is not read.
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Single_Form>*>(f)) fechamentos = t->fechamentos;
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Single_Form5>*>(f)) fechamentos = t->fechamentos;
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Consult_Form5>*>(f)) fechamentos = t->fechamentos;
    EXPECT_EQ(fechamentos, 1);

    // Modal: Esc ends the modal use with Cancel, the close handler once.
    presenter.ExpectModal("F_Teste", [&](ui::Form& w) { user.Key(w, "Esc"); });
    // The callback registered above runs inside this call, so it has to be in place before
    // ShowModal starts.
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Single_Form5>*>(f)) fechamentos = t->fechamentos;
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Single_Form>*>(f)) fechamentos = t->fechamentos;
    if (auto* t = dynamic_cast<TF_Teste<forms::TF_Consult_Form5>*>(f)) fechamentos = t->fechamentos;
    // One close from the first showing plus one from the modal one. A 3 would mean that the
    // handler ran twice for a single close.
    EXPECT_EQ(fechamentos, 2);
    f->Free();
    // Freeing the window must also clear the current name, or it would go on naming a window that
    // no longer exists.
    EXPECT_EQ(forms::NomeFormAtual, "");
  }
}

// ------------------------------------------------------------------------ Enter

TEST_F(FormsTest, EnterMovesStepsGridColumnsAndKeepsMemosPerClass) {
  for (const Classe& c : Classes()) {
    SCOPED_TRACE(c.nome);
    ui::Form* f = c.cria(&app);
    f->Show();
    auto& um = Comp<ui::Edit>(*f, "E_Um");
    auto& dois = Comp<ui::Edit>(*f, "E_Dois");
    auto& memo = Comp<ui::Memo>(*f, "M_Obs");
    auto& grid = Comp<ui::DBGrid>(*f, "G_Dados");

    user.Type(um, "abc");
    user.Key(um, "Enter");
    EXPECT_EQ(f->ActiveControl(), &dois);
    EXPECT_EQ(um.Text(), "abc");

    user.Type(memo, "linha");
    user.Key(memo, "Enter");
    if (c.memoExcecao) {
      EXPECT_EQ(f->ActiveControl(), &memo);
      EXPECT_NE(memo.Text(), "linha");
      // Only the presence of the line break is checked, not its place in the text.
      EXPECT_NE(memo.Text().find("\r\n"), std::string::npos);
    } else {
      // The expected control is asked of the window, not named, so the check holds whatever
      // follows the memo in each base class.
      EXPECT_EQ(f->ActiveControl(), f->FindNextControl(&memo, true, true));
      EXPECT_EQ(memo.Text(), "linha");
    }

    grid.SetFocus();
    grid.SetSelectedIndex(1);
    user.Key(*f, "Enter");
    EXPECT_EQ(grid.SelectedIndex(), 2);
    user.Key(*f, "Enter");  // from the last column back to the first
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(f->ActiveControl(), &grid);

    // Other keys pass unchanged.
    ui::Char k = 'x';
    // TrataEnter takes the key by reference and sets it to 0 when it has handled it, as the next
    // test shows for 13; a key that is not Enter must come back untouched.
    forms::TrataEnter(*f, k, forms::kEnterSingleForm);
    EXPECT_EQ(k, U'x');
    f->Free();
  }
}

// The window is a TF_Single_Form, whose own Enter steps columns in the test above. Passing
// kEnterEntryGrid2 by hand shows that the options argument decides this, not the window's class.
TEST_F(FormsTest, EnterLeavesTheGridWhereTheClassDoesNotStepColumns) {
  auto* f = ui::CreateForm<TF_Teste<forms::TF_Single_Form>>(&app);
  f->Show();
  f->G_Dados->SetFocus();
  f->G_Dados->SetSelectedIndex(1);
  ui::Char k = 13;
  forms::TrataEnter(*f, k, forms::kEnterEntryGrid2);
  EXPECT_EQ(k, U'\0');
  EXPECT_EQ(f->G_Dados->SelectedIndex(), 1);
  EXPECT_NE(f->ActiveControl(), f->G_Dados);
  f->Free();
}

// ------------------------------------------------------------------------ title-click ordering

TEST(OrdenaLinhasSQL, RewritesAroundTheMarkers) {
  using V = std::vector<std::string>;
  const std::string W = forms::kMarcadorWhere, O = forms::kMarcadorOrderBy;
  // The last line with the ORDER BY marker, the first line excepted, is cut together with what
  // follows it, and a fresh marker and clause are appended. In "the last marker line cuts", five
  // lines go in, the cut falls on the fourth, and the marker on the second line stays.
  struct Caso {
    const char* nome;
    V linhas;
    // Goes into the clause between double quotes, with quotes inside it doubled: A"B becomes
    // "A""B", since a single quote mark there would end the SQL name early.
    std::string campo;
    // With false, the WHERE marker is added when there is no cut, but a cut statement that lacks
    // it does not gain it, as in "the last marker line cuts". With true, it is added after a cut
    // as well, unless the statement already has it.
    bool whereSeAusente;
    // Appended straight after the quoted name, so it must bring its own leading space, as " DESC"
    // does.
    std::string sufixo;
    V esperado;
  } casos[] = {
      {"no markers", {"SELECT A", "FROM T"}, "A", false, "", {"SELECT A", "FROM T", W, O, "ORDER BY \"A\""}},
      {"second click", {"SELECT A", "FROM T", W, O, "ORDER BY \"A\""}, "B", false, "",
       {"SELECT A", "FROM T", W, O, "ORDER BY \"B\""}},
      {"quote doubled", {"SELECT 1 X"}, "A\"B", false, "", {"SELECT 1 X", W, O, "ORDER BY \"A\"\"B\""}},
      {"marker on the first line is not a cut", {O + " SELECT A FROM T"}, "A", false, "",
       {O + " SELECT A FROM T", W, O, "ORDER BY \"A\""}},
      {"the last marker line cuts", {"SELECT A", O, "FROM T", O + " -- x", "ORDER BY 1"}, "A", false, "",
       {"SELECT A", O, "FROM T", O, "ORDER BY \"A\""}},
      {"list variant: WHERE marker kept when present", {"SELECT A", W, "FROM T"}, "A", true, " DESC",
       {"SELECT A", W, "FROM T", O, "ORDER BY \"A\" DESC"}},
      {"list variant: WHERE marker added when absent", {"SELECT A", O, "ORDER BY X"}, "A", true, " ASC",
       {"SELECT A", W, O, "ORDER BY \"A\" ASC"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(forms::OrdenaLinhasSQL(c.linhas, c.campo, c.whereSeAusente, c.sufixo), c.esperado) << c.nome;
}

// A consultation window over companies of the test, ordered by its grid's titles.
class TF_Consulta : public forms::TF_Consult_Form5 {
 public:
  // The constructor leaves the query closed, so that Abre can switch on cached updates before
  // opening it.
  explicit TF_Consulta(rtl::Component* owner, const std::string& sql) : TF_Consult_Form5(owner) {
    SetName("F_Consulta");
    Q_Empresa = new data::Query(this);
    Q_Empresa->SetName("Q_Empresa");
    // The link to the database is by name: FormsTest::SetUp gives its database this same name, and
    // a change on one side alone would break the link.
    Q_Empresa->SetDatabaseName("Data_Base");
    Q_Empresa->SetSQL(sql);
    DS_Empresa = new data::DataSource(this);
    DS_Empresa->SetName("DS_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);
    E_Razao = new ui::DBEdit(this);
    E_Razao->SetName("E_Razao");
    E_Razao->SetParent(this);
    E_Razao->SetDataSource(DS_Empresa);
    E_Razao->SetDataField("RAZAO_SOCIAL");
    G_Empresa = new ui::DBGrid(this);
    G_Empresa->SetName("G_Empresa");
    G_Empresa->SetParent(this);
    G_Empresa->SetDataSource(DS_Empresa);
    // CliqueTitulo is inherited from TF_Consult_Form5; it rewrites and reopens the query behind
    // the clicked column.
    G_Empresa->OnTitleClick = [this](ui::DBGridColumn& c) { CliqueTitulo(c); };
  }
  data::Query* Q_Empresa;
  data::DataSource* DS_Empresa;
  ui::DBEdit* E_Razao;
  ui::DBGrid* G_Empresa;
};

// Limited to the three codes the fixture inserts, so other companies in the database do not
// disturb the expected orders. The closing line break lets a test append a further clause as a
// line of its own.
const char* const kSql =
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL\r\n"
    "FROM VELOR_FIS.EMPRESA\r\n"
    "WHERE CODIGO_EMPRESA BETWEEN 801 AND 803\r\n";

// The three rows are chosen so that the two orders differ: by code 801, 802, 803, and by name
// Alfa, Meio, Zeta, which is 802, 803, 801.
class TitleClick : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // Clears the range first, so that rows left there earlier neither clash with the new ones nor
    // add to them.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 803");
    Exec(conn,
         "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (801, 'Zeta'), (802, 'Alfa'), "
         "(803, 'Meio')");
  }
  // Cached updates keep a posted change in the query until it is applied, which the test of
  // pending changes depends on. The caller frees the window.
  TF_Consulta* Abre(const std::string& sql = kSql) {
    auto* f = ui::CreateForm<TF_Consulta>(&app, sql);
    f->Q_Empresa->SetCachedUpdates(true);
    f->Q_Empresa->Open();
    f->Show();
    return f;
  }
  static std::vector<std::string> Codigos(data::Query& q) {
    std::vector<std::string> out;
    // Records are numbered from 1 and columns from 0, so this reads CODIGO_EMPRESA, the first
    // selected column, in the query's current order.
    for (int r = 1; r <= q.RecordCount(); ++r) out.push_back(q.DisplayTextAt(r, 0));
    return out;
  }
};

TEST_F(TitleClick, RewritesTheStatementAndReopensInTheNewOrder) {
  TF_Consulta* f = Abre();
  const std::vector<std::string> original = f->Q_Empresa->SQL().Lines();
  grids.ClickHeader(*f->G_Empresa, "RAZAO_SOCIAL");
  std::vector<std::string> esperado = original;
  esperado.insert(esperado.end(), {forms::kMarcadorWhere, forms::kMarcadorOrderBy, "ORDER BY \"RAZAO_SOCIAL\""});
  EXPECT_EQ(f->Q_Empresa->SQL().Lines(), esperado);
  ASSERT_TRUE(f->Q_Empresa->Active());
  EXPECT_EQ(Codigos(*f->Q_Empresa), (std::vector<std::string>{"802", "803", "801"}));

  grids.ClickHeader(*f->G_Empresa, "CODIGO_EMPRESA");
  // The second click replaces the last line and adds none: the markers from the first click show
  // where to cut, so the statement does not grow from click to click.
  esperado.back() = "ORDER BY \"CODIGO_EMPRESA\"";
  EXPECT_EQ(f->Q_Empresa->SQL().Lines(), esperado);
  EXPECT_EQ(Codigos(*f->Q_Empresa), (std::vector<std::string>{"801", "802", "803"}));
  // The hourglass showed meanwhile and the default cursor is back.
  const auto& cursores = presenter.CursorHistory();
  // The hourglass is looked up in the history because the cursor is already back to the default by
  // the time the click returns.
  EXPECT_NE(std::find(cursores.begin(), cursores.end(), ui::crHourGlass), cursores.end());
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
  f->Free();
}

TEST_F(TitleClick, ThePacksColumnOrdersTheQueryBehindItsView) {
  TF_Consulta* f = Abre();
  auto* grid = new ui::cxGrid(f);
  grid->SetParent(f);
  auto* view = grid->CreateView<ui::cxGridDBTableView>("V_Empresa");
  // The view shares the data source of the window's DBGrid, so from this column too the query to
  // reorder is Q_Empresa.
  view->DataController().SetDataSource(f->DS_Empresa);
  ui::cxGridDBColumn& razao = view->AddColumn("RAZAO_SOCIAL", "Razão");
  f->CliqueTitulo(razao);
  EXPECT_EQ(f->Q_Empresa->SQL().Lines().back(), "ORDER BY \"RAZAO_SOCIAL\"");
  EXPECT_EQ(Codigos(*f->Q_Empresa), (std::vector<std::string>{"802", "803", "801"}));
  f->Free();
}

TEST_F(TitleClick, RefusedWhileChangesArePending) {
  TF_Consulta* f = Abre();
  const std::string sql = f->Q_Empresa->SQL().Text();

  // A record in edit: the typed value is kept.
  f->Q_Empresa->First();
  f->Q_Empresa->Edit();
  f->Q_Empresa->FieldByName("RAZAO_SOCIAL").SetAsString("Em edição");
  // The expectation comes before the click, because the warning is raised while the click is being
  // handled.
  presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgOrdenacaoPendente);
  grids.ClickHeader(*f->G_Empresa, "RAZAO_SOCIAL");
  EXPECT_EQ(f->Q_Empresa->SQL().Text(), sql);
  EXPECT_EQ(f->Q_Empresa->State(), data::DataSetState::Edit);
  EXPECT_EQ(f->Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "Em edição");
  // Leaves the edit state, so that the second half tests cached changes on their own.
  f->Q_Empresa->Cancel();

  // Cached changes posted but not applied.
  f->Q_Empresa->Edit();
  f->Q_Empresa->FieldByName("RAZAO_SOCIAL").SetAsString("Pendente");
  // After Post the record is no longer in edit, so the refusal below can come only from the change
  // that waits in the cache.
  f->Q_Empresa->Post();
  presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgOrdenacaoPendente);
  grids.ClickHeader(*f->G_Empresa, "CODIGO_EMPRESA");
  EXPECT_EQ(f->Q_Empresa->SQL().Text(), sql);
  EXPECT_TRUE(f->Q_Empresa->UpdatesPending());
  EXPECT_EQ(f->Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "Pendente");
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
  f->Free();
}

TEST_F(TitleClick, AFailingReopenPutsThePreviousStatementBackBeforeTheErrorIsShown) {
  // Sends the exception raised in the click handler to the error window, where the callback below
  // can look at the query while the error is on screen.
  app.CreateForm(frame::F_Erro);
  app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  // An ORDER BY of its own outside the markers makes the rewritten statement invalid.
  const std::string sql = std::string(kSql) + "ORDER BY 2\r\n";
  TF_Consulta* f = Abre(sql);
  // The checks inside the callback would pass unnoticed if it never ran; this flag proves that it
  // did.
  bool visto = false;
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    visto = true;
    // The query must already be open with its old statement at this point, not merely after the
    // person closes the error window.
    EXPECT_TRUE(f->Q_Empresa->Active());
    EXPECT_EQ(f->Q_Empresa->SQL().Text(), sql);
    EXPECT_EQ(f->Q_Empresa->RecordCount(), 3);
    EXPECT_EQ(frame::F_Erro->Memo1->Text().rfind("Erro: ", 0), 0u) << frame::F_Erro->Memo1->Text();
    user.Click(*frame::F_Erro->SpeedButton1);
    (void)w;
  });
  grids.ClickHeader(*f->G_Empresa, "RAZAO_SOCIAL");
  EXPECT_TRUE(visto);
  // The second selected column is RAZAO_SOCIAL, so the statement's own ORDER BY 2 gives the name
  // order. It matches what the click would have given, so the proof of the restored statement is
  // the comparison of the SQL text above.
  EXPECT_EQ(Codigos(*f->Q_Empresa), (std::vector<std::string>{"802", "803", "801"}));
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
  f->Free();
}

// ------------------------------------------------------------------------ locate

TEST_F(TitleClick, LocateEndsTheEditInProgress) {
  TF_Consulta* f = Abre();
  f->Q_Empresa->First();
  // Typing alone puts the record in edit; no call to Edit is needed.
  user.Type(*f->E_Razao, "Digitado");
  EXPECT_EQ(f->ActiveControl(), f->E_Razao);
  user.Click(*f->B_Localiza);
  // The button leaves no control active, and the typed text is then in the field without the box
  // having been left by Tab.
  EXPECT_EQ(f->ActiveControl(), nullptr);
  EXPECT_EQ(f->Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "Digitado");
  // Drops the typed value, so the window is not freed with a record still in edit.
  f->Q_Empresa->Cancel();
  f->Free();
}

}  // namespace
