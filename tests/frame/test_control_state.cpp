// The control-state, tool-bar, workstation and grid-export routines on the real control classes,
// through a person's hands where a person meets them (typing refused, the save dialog, messages).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "frame/U_VELOR.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/FormsTest.h"
#include "tests/support/TestFiles.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;

// The form becomes the owner and the parent only places the control, so a control can sit inside a
// nested panel and still belong to the form. Every control gets the same 80 by 21 rectangle at the
// origin; they overlap, which does no harm because the tests reach them by pointer.
template <class T>
T* Novo(ui::Form* f, ui::WinControl* parent, const std::string& name) {
  auto* c = new T(f);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(0, 0, 80, 21);
  return c;
}

// A window over one company row in cached updates, so its data controls can be typed into.
class TF_Controles : public ui::Form {
 public:
  explicit TF_Controles(rtl::Component* owner) : Form(owner) {
    SetName("F_Controles");
    Q = new data::Query(this);
    Q->SetName("Q");
    Q->SetDatabaseName("Data_Base");
    // Each column feeds a kind of control: a text, a number and a date. TRUNC(SYSDATE) gives the
    // date editor a field without a table column behind it, and the ORDER BY makes company 61 the
    // first row.
    Q->SetSQL("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE, TRUNC(SYSDATE) DATA FROM VELOR_FIS.EMPRESA "
              "WHERE CODIGO_EMPRESA BETWEEN 61 AND 63 ORDER BY CODIGO_EMPRESA");
    // What a test types stays in the query's cache until TearDown cancels it, so no test changes
    // the company rows by typing.
    Q->SetCachedUpdates(true);
    DS = new data::DataSource(this);
    DS->SetName("DS");
    DS->SetDataSet(Q);

    P_Edits = Novo<ui::Panel>(this, this, "P_Edits");
    E_Plain = Novo<ui::Edit>(this, P_Edits, "E_Plain");
    DE_Razao = Novo<ui::DBEdit>(this, P_Edits, "DE_Razao");
    DE_Razao->SetDataSource(DS);
    DE_Razao->SetDataField("RAZAO_SOCIAL");
    B_Botao = Novo<ui::Button>(this, P_Edits, "B_Botao");
    SB_Rapido = Novo<ui::SpeedButton>(this, P_Edits, "SB_Rapido");
    CB_Check = Novo<ui::CheckBox>(this, P_Edits, "CB_Check");
    M_Memo = Novo<ui::Memo>(this, P_Edits, "M_Memo");
    ME_Mask = Novo<ui::MaskEdit>(this, P_Edits, "ME_Mask");
    // A panel inside a panel: E_Dentro is reached only if the routine under test goes down more
    // than one level.
    P_Dentro = Novo<ui::Panel>(this, P_Edits, "P_Dentro");
    E_Dentro = Novo<ui::Edit>(this, P_Dentro, "E_Dentro");
    RG_Tipo = Novo<ui::RadioGroup>(this, P_Edits, "RG_Tipo");
    RG_Tipo->Items().SetText("A\nB\nC");

    P_Editores = Novo<ui::Panel>(this, this, "P_Editores");
    // D_Data and C_Calc are not bound to a field, while the cxDB editors below share DS, so this
    // panel covers both kinds of compound editor.
    D_Data = Novo<ui::DateEdit>(this, P_Editores, "D_Data");
    C_Calc = Novo<ui::CalcEdit>(this, P_Editores, "C_Calc");
    DC_Indice = Novo<ui::cxDBCalcEdit>(this, P_Editores, "DC_Indice");
    DC_Indice->SetDataSource(DS);
    DC_Indice->SetDataField("CODIGO_INDICE");
    DD_Data = Novo<ui::cxDBDateEdit>(this, P_Editores, "DD_Data");
    DD_Data->SetDataSource(DS);
    DD_Data->SetDataField("DATA");
    XM_Memo = Novo<ui::cxDBMemo>(this, P_Editores, "XM_Memo");
    XM_Memo->SetDataSource(DS);
    XM_Memo->SetDataField("RAZAO_SOCIAL");
    XR_Radio = Novo<ui::cxDBRadioGroup>(this, P_Editores, "XR_Radio");
    // Items are the texts shown and Values the field contents they stand for, matched by position.
    // The first row has CODIGO_INDICE 61, which is the first choice.
    XR_Radio->Items().SetText("61\n62");
    XR_Radio->Values().SetText("61\n62");
    XR_Radio->SetDataSource(DS);
    XR_Radio->SetDataField("CODIGO_INDICE");

    // This panel holds a single control on purpose: HabilitaEdicaoControles, started from the
    // form, must pass it by. A second control here would change what that test proves.
    P_Sozinho = Novo<ui::Panel>(this, this, "P_Sozinho");
    DE_Sozinho = Novo<ui::DBEdit>(this, P_Sozinho, "DE_Sozinho");
    DE_Sozinho->SetDataSource(DS);
    DE_Sozinho->SetDataField("RAZAO_SOCIAL");

    G = Novo<ui::cxGrid>(this, this, "G");
    // The view reads the same DS as the editors, and it is the grid that the export tests write to
    // a file.
    V = G->CreateView<ui::cxGridDBTableView>("V");
    V->DataController().SetDataSource(DS);
    V->AddColumn("CODIGO_EMPRESA", "Código");
    V->AddColumn("RAZAO_SOCIAL", "Razão Social");
  }
  data::Query* Q;
  data::DataSource* DS;
  ui::Panel *P_Edits, *P_Dentro, *P_Editores, *P_Sozinho;
  ui::Edit *E_Plain, *E_Dentro;
  ui::DBEdit *DE_Razao, *DE_Sozinho;
  ui::Button* B_Botao;
  ui::SpeedButton* SB_Rapido;
  ui::CheckBox* CB_Check;
  ui::Memo* M_Memo;
  ui::MaskEdit* ME_Mask;
  ui::RadioGroup* RG_Tipo;
  ui::DateEdit* D_Data;
  ui::CalcEdit* C_Calc;
  ui::cxDBCalcEdit* DC_Indice;
  ui::cxDBDateEdit* DD_Data;
  ui::cxDBMemo* XM_Memo;
  ui::cxDBRadioGroup* XR_Radio;
  ui::cxGrid* G;
  ui::cxGridDBTableView* V;
};

// Base of the control tests and, through Exportacao, of the export tests. It gives each test a
// newly opened and shown window over three known company rows.
class ControlState : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // Rows left by an earlier run are removed first, or the insert would add the same three
    // companies again. Both statements must come before Open, since the query reads the table at
    // that moment.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 61 AND 63");
    Exec(conn,
         "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES "
         "(61, 'Alfa Ltda', 61), (62, 'Beta S/A', 62), (63, 'Gama ME', 61)");
    f = ui::CreateForm<TF_Controles>(&app);
    f->Q->Open();
    f->Show();
  }
  void TearDown() override {
    // Typed values still in the cache are dropped while the query exists; Free then destroys the
    // window before the base fixture takes down what it was built on.
    f->Q->CancelUpdates();
    f->Free();
    FormsTest::TearDown();
  }
  // Types as a person would and turns a refusal into false, so a test can expect either outcome.
  // Only EUserAction counts as a refusal; any other exception passes through and fails the test.
  bool Digita(ui::Control& c, const std::string& texto) {
    try {
      user.Type(c, texto);
      return true;
    } catch (const ui::EUserAction&) {
      return false;
    }
  }
  TF_Controles* f = nullptr;
};

TEST_F(ControlState, HabilitaControlesSwitchesEveryKindAtAnyDepth) {
  frame::HabilitaControles(f->P_Edits, false);
  // The conditions are lambdas, so they are evaluated at each call and one table serves both
  // directions. Single-line edits must turn read-only yet stay enabled, while the memo must be
  // disabled and not read-only.
  struct Caso {
    const char* nome;
    std::function<bool()> desligado;  // the state HabilitaControles(false) gives
  } casos[] = {
      {"edit read-only and enabled", [&] { return f->E_Plain->ReadOnly() && f->E_Plain->Enabled(); }},
      {"data edit read-only and enabled", [&] { return f->DE_Razao->ReadOnly() && f->DE_Razao->Enabled(); }},
      {"nested edit read-only", [&] { return f->E_Dentro->ReadOnly(); }},
      {"button disabled", [&] { return !f->B_Botao->Enabled(); }},
      {"speed button disabled", [&] { return !f->SB_Rapido->Enabled(); }},
      {"check box disabled", [&] { return !f->CB_Check->Enabled(); }},
      {"memo disabled", [&] { return !f->M_Memo->Enabled() && !f->M_Memo->ReadOnly(); }},
      {"masked edit disabled", [&] { return !f->ME_Mask->Enabled(); }},
      {"radio group disabled", [&] { return !f->RG_Tipo->Enabled(); }},
      {"panels untouched", [&] { return f->P_Edits->Enabled() && f->P_Dentro->Enabled(); }},
  };
  for (const Caso& c : casos) EXPECT_TRUE(c.desligado()) << c.nome;
  // The flags alone don't prove the effect, so the plain and the data edit are also typed into:
  // both must refuse now and accept again after the switch back.
  EXPECT_FALSE(Digita(*f->E_Plain, "x"));
  EXPECT_FALSE(Digita(*f->DE_Razao, "x"));

  frame::HabilitaControles(f->P_Edits, true);
  for (const Caso& c : casos) {
    // After switching on, every condition must have turned false. The panels are left out because
    // neither call changes them: their condition holds before and after.
    if (std::string(c.nome) != "panels untouched") {
      EXPECT_FALSE(c.desligado()) << c.nome;
    }
  }
  EXPECT_TRUE(Digita(*f->E_Plain, "x"));
  EXPECT_TRUE(Digita(*f->DE_Razao, "Novo Nome"));
}

TEST_F(ControlState, DisabledCompoundEditorsRefuseTyping) {
  // The two arrays go together by index: textos[i] is a text that editores[i] accepts when
  // enabled, such as a full date for D_Data or a decimal comma for C_Calc. A refusal therefore
  // comes from the disabled state and not from a badly formed text.
  ui::Control* editores[] = {f->D_Data, f->C_Calc, f->DC_Indice, f->DD_Data, f->XM_Memo};
  const char* textos[] = {"01/02/2024", "12,5", "7", "03/04/2024", "texto"};
  frame::HabilitaControles(f->P_Editores, false);
  for (size_t i = 0; i < std::size(editores); ++i) EXPECT_FALSE(Digita(*editores[i], textos[i])) << editores[i]->Name();
  // The radio group takes a choice and not text, so it is asked directly whether it can be chosen
  // from.
  EXPECT_FALSE(f->XR_Radio->CanChoose());
  // A refused keystroke in a bound editor must not put the shared query into Edit either, or the
  // row would count as being changed although nothing was typed.
  EXPECT_NE(f->Q->State(), data::DataSetState::Edit);
  frame::HabilitaControles(f->P_Editores, true);
  for (size_t i = 0; i < std::size(editores); ++i) EXPECT_TRUE(Digita(*editores[i], textos[i])) << editores[i]->Name();
}

TEST_F(ControlState, HabilitaEdicaoControlesEntersOnlyContainersOfTwoOrMore) {
  // The data edit alone on its panel: the panel is not entered and the edit keeps its state.
  frame::HabilitaEdicaoControles(f, 0);
  EXPECT_FALSE(f->DE_Sozinho->ReadOnly());
  // On the panel itself the edit becomes read-only.
  frame::HabilitaEdicaoControles(f->P_Sozinho, 0);
  // The container handed in is always worked on, even with one control; the rule of two or more is
  // applied to the containers found inside it.
  EXPECT_TRUE(f->DE_Sozinho->ReadOnly());
  EXPECT_EQ(f->DE_Sozinho->GetColor(), ui::clMenu);
  EXPECT_FALSE(f->DE_Sozinho->TabStop());

  // Inside the panels of several controls.
  EXPECT_TRUE(f->E_Plain->ReadOnly());
  EXPECT_EQ(f->E_Plain->GetColor(), ui::clMenu);
  EXPECT_TRUE(f->M_Memo->ReadOnly());
  EXPECT_TRUE(f->M_Memo->TabStop());  // a memo can still be scrolled
  EXPECT_FALSE(f->ME_Mask->ReadOnly());  // not one of the edit classes of SetaControleEditavel
  EXPECT_FALSE(f->B_Botao->Enabled());
  EXPECT_FALSE(f->RG_Tipo->Enabled());  // the group itself, not its buttons
  // The cxDB editors keep read-only in Properties and the colour in Style, so they are checked
  // there and not on the control. They stay enabled, unlike the plain radio group above.
  EXPECT_TRUE(f->XR_Radio->Properties().ReadOnly());
  EXPECT_TRUE(f->XR_Radio->Enabled());
  EXPECT_TRUE(f->DC_Indice->Properties().ReadOnly());
  EXPECT_EQ(f->DC_Indice->Style().GetColor(), ui::clMenu);
  EXPECT_TRUE(f->DD_Data->Properties().ReadOnly());
  EXPECT_FALSE(Digita(*f->DC_Indice, "9"));
  EXPECT_FALSE(Digita(*f->DD_Data, "05/06/2024"));
  EXPECT_FALSE(Digita(*f->D_Data, "05/06/2024"));
  EXPECT_FALSE(Digita(*f->E_Plain, "x"));

  // Two calls are needed to undo the two calls above: the one on the form does not enter
  // P_Sozinho, so its edit would stay read-only without the second.
  frame::HabilitaEdicaoControles(f, 1);
  frame::HabilitaEdicaoControles(f->P_Sozinho, 1);
  EXPECT_FALSE(f->DE_Sozinho->ReadOnly());
  EXPECT_EQ(f->DE_Sozinho->GetColor(), ui::clWhite);
  EXPECT_TRUE(f->DE_Sozinho->TabStop());
  EXPECT_TRUE(f->B_Botao->Enabled());
  EXPECT_TRUE(f->RG_Tipo->Enabled());
  EXPECT_FALSE(f->XR_Radio->Properties().ReadOnly());
  EXPECT_TRUE(Digita(*f->DC_Indice, "9"));
  EXPECT_TRUE(Digita(*f->DD_Data, "05/06/2024"));
  EXPECT_TRUE(Digita(*f->E_Plain, "x"));
}

TEST_F(ControlState, SetaControleEditavelByExactClass) {
  // Read-only: memos stay reachable by Tab, the pack's memo keeps its tab stop and enabling.
  f->XM_Memo->SetTabStop(false);
  // The second argument is 0 for read-only and 1 for editable. The routine takes one control and
  // does not look at its container.
  frame::SetaControleEditavel(f->M_Memo, 0);
  EXPECT_TRUE(f->M_Memo->ReadOnly());
  EXPECT_EQ(f->M_Memo->GetColor(), ui::clMenu);
  EXPECT_TRUE(f->M_Memo->TabStop());
  frame::SetaControleEditavel(f->XM_Memo, 0);
  EXPECT_TRUE(f->XM_Memo->Properties().ReadOnly());
  EXPECT_EQ(f->XM_Memo->Style().GetColor(), ui::clMenu);
  EXPECT_FALSE(f->XM_Memo->TabStop());
  // XM_Memo had its tab stop off and kept it off. Repeating the call with it on shows that the
  // value is kept and not forced to false.
  f->XM_Memo->SetTabStop(true);
  frame::SetaControleEditavel(f->XM_Memo, 0);
  EXPECT_TRUE(f->XM_Memo->TabStop());
  // A single-line edit, unlike the memos, loses its tab stop when it becomes read-only.
  frame::SetaControleEditavel(f->E_Plain, 0);
  EXPECT_FALSE(f->E_Plain->TabStop());

  // Editable: enabled again, except the pack's memo.
  f->E_Plain->SetEnabled(false);
  // Both controls are disabled by hand before they are made editable. E_Plain must come back
  // enabled, while XM_Memo gets only its read-only flag and colour reset and stays disabled.
  f->XM_Memo->SetEnabled(false);
  frame::SetaEditavel(f->E_Plain, true);
  frame::SetaEditavel(f->XM_Memo, true);
  EXPECT_TRUE(f->E_Plain->Enabled());
  EXPECT_FALSE(f->E_Plain->ReadOnly());
  EXPECT_TRUE(f->E_Plain->TabStop());
  EXPECT_EQ(f->E_Plain->GetColor(), ui::clWhite);
  EXPECT_FALSE(f->XM_Memo->Enabled());
  EXPECT_FALSE(f->XM_Memo->Properties().ReadOnly());
  EXPECT_EQ(f->XM_Memo->Style().GetColor(), ui::clWhite);

  // Classes not listed exactly are left alone (a masked edit, a calc edit of the plain kind).
  const ui::Color corMask = f->ME_Mask->GetColor();
  frame::SetaControleEditavel(f->ME_Mask, 0);
  frame::SetaControleEditavel(f->C_Calc, 0);
  EXPECT_FALSE(f->ME_Mask->ReadOnly());
  EXPECT_EQ(f->ME_Mask->GetColor(), corMask);
  // C_Calc is a CalcEdit and not the cxDBCalcEdit that became read-only in the test above, so the
  // match is on the exact class and not on a likeness between them.
  EXPECT_FALSE(f->C_Calc->Properties().ReadOnly());
}

// ------------------------------------------------------------------------ tool bar

TEST(OrganizaToolBar, PlacesTheControlsByTag) {
  ui::Application app;
  auto* form = ui::CreateForm<ui::Form>(&app);
  auto* bar = new ui::ToolBar(form);
  bar->SetParent(form);
  // Visible controls with a tag of 0 or more are laid side by side in tag order: tag 0 is 30 wide
  // and starts at 0, tag 1 is 40 wide and starts at 30, tag 2 starts at 30 + 40 = 70. The negative
  // tag and the hidden control keep their Left.
  struct Botao {
    long tag;
    int width;
    bool visible;
    int left;     // before
    int esperado; // after
  } botoes[] = {
      {2, 50, true, 0, 70}, {0, 30, true, 50, 0}, {-1, 10, true, 80, 80}, {1, 40, true, 90, 30},
      {3, 20, false, 130, 130}, {1, 15, true, 150, 150},  // a repeated tag keeps its place
  };
  std::vector<ui::SpeedButton*> cs;
  for (const Botao& b : botoes) {
    auto* s = new ui::SpeedButton(form);
    s->SetParent(bar);
    s->SetTag(b.tag);
    s->SetBounds(b.left, 0, b.width, 26);
    s->SetVisible(b.visible);
    cs.push_back(s);
  }
  frame::OrganizaToolBar(bar);
  for (size_t i = 0; i < cs.size(); ++i) EXPECT_EQ(cs[i]->Left(), botoes[i].esperado) << "tag " << botoes[i].tag;
  // Read after the move, the order must follow the new Left values 0, 30 and 70. That is cs[1],
  // cs[3], cs[0], although they were created in another order.
  std::vector<ui::Control*> ordem = bar->ControlsByPosition();
  EXPECT_EQ(ordem[0], cs[1]);
  EXPECT_EQ(ordem[1], cs[3]);
  EXPECT_EQ(ordem[2], cs[0]);
  auto* vazia = new ui::ToolBar(form);
  frame::OrganizaToolBar(vazia);  // nothing to place
  form->Free();
}

// ------------------------------------------------------------------------ workstation

TEST(RetornaNomeEstacao, ClientNameOrTheComputersName) {
  // One byte is held back from gethostname and the buffer starts zeroed, so the text is terminated
  // even when a long name is cut.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  std::string computador(host);
  // The expected fallback is the host name up to its first dot, cut to 15 characters and in upper
  // case; pc-fiscal.rede.local, for example, becomes PC-FISCAL.
  if (size_t dot = computador.find('.'); dot != std::string::npos) computador.resize(dot);
  if (computador.size() > 15) computador.resize(15);
  computador = rtl::AnsiUpperCase(computador);
  const char* antes = std::getenv("ClientName");
  // The value is copied before the loop, because setenv and unsetenv may invalidate the pointer
  // from getenv. After the loop, antes only tells whether the variable was set at all.
  const std::string guardado = antes ? antes : "";
  // Some values give way to the computer's name: unset or empty, Console, the font name, and too
  // short ones. The text with two letters among blanks falls back although it is six characters
  // long, while an accepted value keeps its outer blanks and is only put in upper case, accents
  // included.
  struct Caso {
    const char* valor;  // nullptr: unset
    std::string esperado;
  } casos[] = {
      {nullptr, computador},          {"", computador},           {"Console", computador},
      {"MS Sans Serif", computador},  {"abc", computador},        {"  ab  ", computador},
      {"est?cao", computador},        {"estaçãoÿ", computador},   {"estacao07", "ESTACAO07"},
      {" caixa-02 ", " CAIXA-02 "},   {"coração", "CORAÇÃO"},
  };
  for (const Caso& c : casos) {
    if (c.valor)
      setenv("ClientName", c.valor, 1);
    else
      unsetenv("ClientName");
    EXPECT_EQ(frame::RetornaNomeEstacao(), c.esperado) << (c.valor ? c.valor : "(unset)");
  }
  if (antes)
    setenv("ClientName", guardado.c_str(), 1);
  else
    unsetenv("ClientName");
}

// ------------------------------------------------------------------------ grid export

std::string Conteudo(const std::filesystem::path& p) {
  // Binary mode keeps the leading bytes as stored, which the signature checks depend on. A file
  // that can't be opened gives an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a scratch directory and a button that exports the grid, so the export runs as a click
// handler and its errors reach the application in the usual way.
class Exportacao : public ControlState {
 protected:
  void SetUp() override {
    ControlState::SetUp();
    dir = testsupport::TestFile("export");
    // The directory is emptied before each test, since a file left from an earlier run would bring
    // up the replace question and break the emptiness check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    B_Exporta = new ui::Button(f);
    B_Exporta->SetName("B_Exporta");
    B_Exporta->SetParent(f);
    B_Exporta->OnClick = [this](rtl::Component*) { frame::ExportaGridExcel(f->G); };
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ControlState::TearDown();
  }
  std::filesystem::path dir;
  ui::Button* B_Exporta = nullptr;
};

TEST_F(Exportacao, ANameWithoutExtensionTakesTheChosenFiltersExtension) {
  // A typed extension wins over the chosen filter: explicita.XLSX with filter 2 is still written
  // as XLSX and keeps its capitals. Only a bare name takes the filter's extension, so antiga with
  // filter 2 becomes antiga.xls.
  struct Caso {
    const char* digitado;
    int filtro;
    const char* gravado;
    std::string assinatura;
  } casos[] = {
      {"planilha", 1, "planilha.xlsx", "PK"},
      {"antiga", 2, "antiga.xls", "\xD0\xCF\x11\xE0"},
      {"explicita.XLSX", 2, "explicita.XLSX", "PK"},
      {"velha.xls", 1, "velha.xls", "\xD0\xCF\x11\xE0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    // The answers are queued before the click because the dialog and the message come up while the
    // click is being handled.
    presenter.ExpectFile((dir / c.digitado).string(), c.filtro);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Exportação do grid concluída.");
    user.Click(*B_Exporta);
    ASSERT_TRUE(std::filesystem::exists(dir / c.gravado));
    // The first bytes show that the content follows the final extension too, and that the file
    // wasn't merely renamed.
    EXPECT_EQ(Conteudo(dir / c.gravado).substr(0, c.assinatura.size()), c.assinatura);
  }
  const ui::FileDialogRequest& r = presenter.FileDialogs().front();
  EXPECT_EQ(r.Kind, ui::FileDialogKind::Save);
  EXPECT_EQ(r.Title, "Exportar dados do grid");
  // The default extension is the literal text Null, yet planilha was written as planilha.xlsx: the
  // added extension comes from the filter and not from here.
  EXPECT_EQ(r.DefaultExt, "Null");
  ASSERT_EQ(r.Filters.size(), 2u);
  EXPECT_EQ(r.Filters[0].Description, "Excel XLSX (*.xlsx)");
  EXPECT_EQ(r.Filters[0].Patterns, "*.XLSX");
  EXPECT_EQ(r.Filters[1].Description, "Excel XLS (*.xls)");
  EXPECT_EQ(r.Filters[1].Patterns, "*.XLS");
}

TEST_F(Exportacao, AnExistingFileIsReplacedOnlyOnYes) {
  // The stream below is a temporary, so the file is written and closed before the click.
  const auto arquivo = dir / "dados.xlsx";
  { std::ofstream(arquivo) << "anterior"; }
  presenter.ExpectFile(arquivo.string());
  // After No, no completion message is queued and the old content must still be there.
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Arquivo já existe. Deseja substituí-lo?", ui::mrNo);
  user.Click(*B_Exporta);
  EXPECT_EQ(Conteudo(arquivo), "anterior");
  // Cancelling gives an empty path, which callers take as nothing chosen.
  presenter.ExpectFileCancel();
  EXPECT_EQ(frame::SelecionaArquivoExcel(), "");
  presenter.ExpectFile(arquivo.string());
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Arquivo já existe. Deseja substituí-lo?", ui::mrYes);
  presenter.ExpectMessage(ui::MsgDlgType::Information, "Exportação do grid concluída.");
  user.Click(*B_Exporta);
  EXPECT_EQ(Conteudo(arquivo).substr(0, 2), "PK");
}

TEST_F(Exportacao, AnUnsupportedExtensionRaisesAndWritesNothing) {
  presenter.ExpectFile((dir / "dados.csv").string());
  // The exception raised inside the click handler arrives as an error message box, and no file may
  // have been created by then.
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Extensão de arquivo não suportada!");
  user.Click(*B_Exporta);
  EXPECT_FALSE(std::filesystem::exists(dir / "dados.csv"));
  presenter.ExpectFileCancel();
  user.Click(*B_Exporta);  // cancel: nothing, silently
  // Covers both attempts, the refused extension and the cancel: neither may leave a file, not even
  // under another name.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
