// What a person reads when an entry or a save is refused: the field named as the window shows it
// (the label of its edit, a check box's text, a grid column's title), never the schema, table or
// column; the server's own words kept as the error's details. And the grids' empty-view line in
// the session's language.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/data/GridCommon.h"
#include "tests/platform/data/DataFixture.h"

namespace {

// A record window: "Código" names its edit as focus control, "Nome:" stands above its edit,
// "Vencimento Original" to the left of its edit, "Ativo" is a check box, and the amount is only a
// grid column titled "Valor do Título".
class TF_Registro : public ui::Form {
 public:
  // Edita hands DS to each edit it makes, so the query and the data source have to exist before
  // the first call to it.
  explicit TF_Registro(rtl::Component* owner) : Form(owner) {
    SetName("F_Registro");
    SetCaption("Registro");
    Q = new data::Query(this);
    Q->SetName("Q");
    Q->SetDatabaseName("Data_Base");
    // The table has no codigo_banco; the constant 0 gives the result a field of that name for
    // E_Banco to bind to. ID_PAI is selected too, but gets neither a control nor a grid column, so
    // a message about it has no caption to borrow.
    Q->SetSQL("select codigo, nome, data_vencimento_original, ativo, valor, id_pai, 0 codigo_banco from captions_teste");
    auto* us = new data::UpdateSQL(this);
    us->ModifySQL().SetText(
        "update captions_teste set data_vencimento_original = :DATA_VENCIMENTO_ORIGINAL where codigo = :OLD_CODIGO");
    Q->SetUpdateObject(us);
    // With cached updates a Post stays in the query, and the server judges the values at
    // ApplyUpdates.
    Q->SetCachedUpdates(true);
    DS = new data::DataSource(this);
    DS->SetName("DS");
    DS->SetDataSet(Q);
    // The ampersand marks the access key and is no part of the name: messages are expected to say
    // "Código".
    ui::Label* codigo = Rotulo("L_Codigo", "&Código", 8, 8);
    E_Codigo = Edita("E_Codigo", "CODIGO", 8, 24);
    codigo->SetFocusControl(E_Codigo);
    Rotulo("L_Nome", "Nome:", 100, 8);
    E_Nome = Edita("E_Nome", "NOME", 100, 24);
    // A decoy, made before "Banco": it stands below the bank edit and to the right of the due
    // date's edit, and no expected message may carry its caption.
    Rotulo("L_Outro", "Outro", 300, 60);
    Rotulo("L_Banco", "Banco", 300, 8);
    Edita("E_Banco", "CODIGO_BANCO", 300, 24);
    // The label covers x 8 to 88 and y 64 to 77, the edit starts at x 130 and covers y 60 to 81,
    // so the two share a row and nothing stands above the edit to name it.
    Rotulo("L_Vencimento", "Vencimento Original", 8, 64);
    E_Vencimento = Edita("E_Vencimento", "DATA_VENCIMENTO_ORIGINAL", 130, 60);
    CB_Ativo = new ui::DBCheckBox(this);
    CB_Ativo->SetName("CB_Ativo");
    CB_Ativo->SetParent(this);
    CB_Ativo->SetCaption("Ativo");
    CB_Ativo->SetDataSource(DS);
    CB_Ativo->SetDataField("ATIVO");
    Grade = new ui::cxGrid(this);
    Grade->SetName("Grade");
    Grade->SetParent(this);
    View = Grade->CreateView<ui::cxGridDBTableView>("GradeView");
    View->DataController().SetDataSource(DS);
    View->AddColumn("VALOR", "Valor do Título", "GradeViewVALOR");
    // An empty title offers no name for NOME; the expected "Nome" matches the edit's label without
    // its colon.
    View->AddColumn("NOME", "", "GradeViewNOME");
  }
  std::string ClassName() const override { return "TF_Registro"; }

  data::Query* Q;
  data::DataSource* DS;
  ui::DBEdit *E_Codigo, *E_Nome, *E_Vencimento;
  ui::DBCheckBox* CB_Ativo;
  ui::cxGrid* Grade;
  ui::cxGridDBTableView* View;

 private:
  ui::Label* Rotulo(const std::string& name, const std::string& caption, int x, int y) {
    auto* l = new ui::Label(this);
    l->SetName(name);
    l->SetParent(this);
    l->SetCaption(caption);
    l->SetBounds(x, y, 80, 13);
    return l;
  }
  // Each edit is 90 by 21 at the given place. Naming goes by where labels stand, so moving an edit
  // or a label can change the messages the tests expect.
  ui::DBEdit* Edita(const std::string& name, const std::string& field, int x, int y) {
    auto* e = new ui::DBEdit(this);
    e->SetName(name);
    e->SetParent(this);
    e->SetBounds(x, y, 90, 21);
    e->SetDataSource(DS);
    e->SetDataField(field);
    return e;
  }
};

class FieldCaptions : public datatest::DataTest {
 protected:
  // The tables come before the form's query is opened on them, and the form is shown before a test
  // runs, since the names in the messages are taken from its controls.
  void SetUp() override {
    DataTest::SetUp();
    // The column limits feed the tests: nome takes 10 characters, and numeric(12,2) leaves 12 - 2
    // = 10 digits before the comma. captions_pai stays empty, so whatever non-null id_pai is given
    // breaks the reference.
    Exec("CREATE TEMP TABLE captions_pai (id numeric(3) PRIMARY KEY);"
         "CREATE TEMP TABLE captions_teste (codigo numeric(3) PRIMARY KEY, nome varchar(10) NOT NULL,"
         " data_vencimento_original date, ativo char(1) NOT NULL, valor numeric(12,2) NOT NULL,"
         " id_pai numeric(3) REFERENCES captions_pai (id));"
         "INSERT INTO captions_teste VALUES (1, 'um', NULL, 'S', 10, NULL)");
    presenter.OnFailure = [](const std::string& m) { ADD_FAILURE() << "presenter: " << m; };
    app = std::make_unique<ui::Application>();
    app->SetPresenter(&presenter);
    form = new TF_Registro(app.get());
    form->Q->Open();
    form->Show();
  }
  // The presenter is checked while the application still stands, and the application goes before
  // the base fixture is torn down. The language is set back to 1 because a test may end in another
  // one, as the empty grid's does with 3, and the next test's messages would follow it.
  void TearDown() override {
    EXPECT_TRUE(presenter.Verify());
    app.reset();
    rtl::SetMessageLanguage(1);
    DataTest::TearDown();
  }
  // The error a statement raises through the layer while the window is open.
  rtl::Exception Fails(const std::string& sql) {
    // The error is returned by value, so it outlives the handler. A statement that succeeds marks
    // the test failed and yields an empty message, which lets the remaining cases run.
    try {
      NewQuery(sql)->ExecSQL();
    } catch (const rtl::Exception& e) {
      return e;
    }
    ADD_FAILURE() << sql << " did not fail";
    return rtl::Exception("");
  }

  ui::HeadlessPresenter presenter;
  std::unique_ptr<ui::Application> app;
  ui::User user;
  TF_Registro* form = nullptr;
};

// The statements go straight to the server and not through the form, so the window's name for a
// field has to be found from the column the server's error speaks of.
TEST_F(FieldCaptions, TheServersRefusalsNameTheFieldAsTheWindowShowsIt) {
  // Makes sure key 237 is taken, whether or not the row was there before, so the first case's
  // insert is a duplicate.
  Exec("INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO') ON CONFLICT DO NOTHING");
  // Each statement breaks a single constraint: those about required values and the reference use
  // codigo 2, which stays free because every insert fails.
  const struct {
    const char* what;
    const char* sql;
    const char* message;
    const char* server;  // part of the server's own text, kept in the details
  } cases[] = {
      {"a host table's key, the edit's label", "INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'outro')",
       "Já existe um registro com \"Banco\" igual a 237.", "banco_pkey"},
      {"a number taken, the edit's focus label", "INSERT INTO captions_teste VALUES (1, 'x', NULL, 'S', 1, NULL)",
       "Já existe um registro com \"Código\" igual a 1.", "duplicate key value violates unique constraint"},
      {"required, the label above", "INSERT INTO captions_teste (codigo, ativo, valor) VALUES (2, 'S', 1)",
       "O campo \"Nome\" é obrigatório.", "null value in column \"nome\""},
      {"required, the check box", "INSERT INTO captions_teste (codigo, nome, valor) VALUES (2, 'x', 1)",
       "O campo \"Ativo\" é obrigatório.", "null value in column \"ativo\""},
      {"required, a grid column", "INSERT INTO captions_teste (codigo, nome, ativo) VALUES (2, 'x', 'S')",
       "O campo \"Valor do Título\" é obrigatório.", "null value in column \"valor\""},
      {"a value not on record, no control: the name in words",
       "INSERT INTO captions_teste VALUES (2, 'x', NULL, 'S', 1, 99)",
       "O valor 99 informado em \"Id Pai\" não está cadastrado.", "is not present in table \"captions_pai\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const rtl::Exception e = Fails(c.sql);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_NE(e.Details().find(c.server), std::string::npos) << e.Details();
    // The search minds case: "Nome" or "Ativo" as a caption passes, while the column names NOME
    // and ATIVO do not.
    for (const char* technical : {"CAPTIONS", "captions", "VELOR", "CODIGO", "VALOR", "NOME", "ID_PAI", "ATIVO"})
      EXPECT_EQ(e.Message().find(technical), std::string::npos) << technical;
  }
  EXPECT_EQ(Scalar("SELECT count(*) FROM captions_teste"), "1") << "nothing was written";
}

// The server names no column when a value is too long or too large for it, and a key column can
// have no control: the save's own values tell the field, and a key is named by the control of what it
// keys. "Observação" is a page holding only its memo; the account's key is chosen through the
// "Conta Corrente" edit of its number.
TEST_F(FieldCaptions, ASavedValueThatDoesNotFitAndAKeyNoControlShowsAreNamedAsTheWindowShowsThem) {
  // The default fills the existing row with 1, which lets the NOT NULL column be added, and is the
  // value the last check of this test reads back.
  Exec(
      "ALTER TABLE captions_teste ADD nota varchar(5), ADD numero_conta varchar(10),"
      " ADD sequencial_conta_corrente numeric(3) NOT NULL DEFAULT 1");
  auto* paginas = new ui::PageControl(form);
  paginas->SetParent(form);
  paginas->SetBounds(8, 120, 300, 80);
  auto* pagina = new ui::TabSheet(form);
  pagina->SetPageControl(paginas);
  pagina->SetCaption("Observação");
  auto* memo = new ui::DBMemo(form);
  memo->SetParent(pagina);
  memo->SetDataSource(form->DS);
  memo->SetDataField("NOTA");
  auto* rotulo = new ui::Label(form);
  rotulo->SetParent(form);
  rotulo->SetCaption("Conta Corrente");
  rotulo->SetBounds(8, 210, 90, 13);
  auto* conta = new ui::DBEdit(form);
  conta->SetParent(form);
  conta->SetBounds(8, 226, 90, 21);
  conta->SetDataSource(form->DS);
  conta->SetDataField("NUMERO_CONTA");
  data::Query& q = *form->Q;
  // The query is reopened so that the added columns become fields; the memo and the account edit
  // were bound to their names beforehand.
  q.Close();
  q.SetSQL(
      "select codigo, nome, data_vencimento_original, ativo, valor, id_pai, 0 codigo_banco, nota, numero_conta,"
      " sequencial_conta_corrente from captions_teste");
  // The form's own update writes the due date alone, so without this text the values set below
  // would never reach the server.
  q.UpdateObject()->ModifySQL().SetText(
      "update captions_teste set nome = :NOME, valor = :VALOR, nota = :NOTA,"
      " sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE where codigo = :OLD_CODIGO");
  q.Open();
  // A null message means the save must pass. "ações" is 5 characters but 7 bytes in UTF-8 and fits
  // nota, while "seis c" is 6 and does not. 1e10 has 11 digits before the comma, one more than
  // valor takes. "onze letras" is 11 characters, over both limits of 10 and 5, so with both texts
  // set the values cannot tell which column refused.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, rtl::Variant>> values;
    const char* message;
  } cases[] = {
      {"a text too long for the edit under its label",
       {{"NOME", rtl::Variant("onze letras")}},
       "Texto longo demais para o campo \"Nome\": ele aceita até 10 caracteres."},
      {"a memo alone on its page", {{"NOTA", rtl::Variant("ações")}, {"NOME", rtl::Variant("ação")}}, nullptr},
      {"a memo alone on its page, one character too many",
       {{"NOTA", rtl::Variant("seis c")}},
       "Texto longo demais para o campo \"Observação\": ele aceita até 5 caracteres."},
      {"a number too large for a grid column",
       {{"VALOR", rtl::Variant(1e10)}},
       "Valor numérico grande demais para o campo \"Valor do Título\": ele aceita até 10 dígitos antes da vírgula."},
      {"two texts too long: neither is named",
       {{"NOME", rtl::Variant("onze letras")}, {"NOTA", rtl::Variant("onze letras")}},
       "Texto longo demais para o campo"},
      {"a key no control shows",
       {{"SEQUENCIAL_CONTA_CORRENTE", rtl::Variant::Null()}},
       "O campo \"Conta Corrente\" é obrigatório."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    q.Edit();
    // The values are set on the fields and not typed into the boxes. This and the Post stand
    // outside the try, so the refusal compared below can come from ApplyUpdates alone.
    for (const auto& [field, value] : c.values) q.FieldByName(field).SetValue(value);
    q.Post();
    std::string message;
    try {
      q.ApplyUpdates();
    } catch (const rtl::Exception& e) {
      message = e.Message();
    }
    if (!c.message) {
      EXPECT_EQ(message, "") << "characters, not bytes, are counted";
    } else if (std::string(c.message) == "Texto longo demais para o campo") {
      // Here "campo" is followed at once by the colon, with no quoted name between them. The limit
      // after it is left open, since either column's could be reported.
      EXPECT_TRUE(message.rfind("Texto longo demais para o campo: ele aceita até ", 0) == 0) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
    // A saved change is cleared from the cache and a refused one thrown away; otherwise the next
    // case would send it again along with its own.
    if (message.empty()) q.CommitUpdates();
    else q.CancelUpdates();
  }
  EXPECT_EQ(Scalar("SELECT concat(nome, '/', nota, '/', sequencial_conta_corrente) FROM captions_teste"),
            "ação/ações/1")
      << "only the row that fits was written";
}

TEST_F(FieldCaptions, ADateThatDoesNotExistIsRefusedNamingTheEditsLabel) {
  ui::Application* a = app.get();
  std::string message;
  // The error of the key press arrives at this handler and not as an exception in the test, so the
  // text is kept here to be compared.
  a->OnException = [&](rtl::Component*, const rtl::Exception& e) { message = e.Message(); };
  form->Q->Edit();
  user.Type(*form->E_Vencimento, "31/02/2027");
  // Leaving the box with Tab is what makes it read the typed text. February 2027 has 28 days, so
  // the date is refused and the field stays null, as the row was inserted.
  user.Key(*form->E_Vencimento, "Tab");
  EXPECT_EQ(message, "'31/02/2027' não é uma data válida para o campo \"Vencimento Original\"");
  EXPECT_TRUE(form->Q->FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull());
}

// A box no label names is called by the window's words for it, never by its component's name: its
// hint, else the caption of the group it stands in, else the window's caption.
TEST_F(FieldCaptions, ABoxWithoutALabelIsNamedByTheWindowsWords) {
  auto* grupo = new ui::GroupBox(form);
  grupo->SetName("GroupBox_Paginacao");
  grupo->SetParent(form);
  grupo->SetCaption("Paginação");
  grupo->SetBounds(8, 200, 300, 60);
  // Makes an edit with no data source and marks it as a count, which is why "abc" is refused
  // later. Inside the group it sits at 8, 16 of the group; on the form it sits at 600, 400, far
  // from the labels, which end at x 380.
  auto caixa = [&](const char* nome, ui::WinControl* pai, const char* dica) {
    auto* e = new ui::Edit(form);
    e->SetName(nome);
    e->SetParent(pai);
    e->SetBounds(pai == grupo ? 8 : 600, pai == grupo ? 16 : 400, 60, 21);  // no label near it
    e->SetHint(dica);
    ui::NameEntry(*e, data::EntryMark::Count);
    return e;
  };
  // One case for each step of the fallback: the hint, expected without its trailing dots and
  // blank; the group's caption when the hint is empty; the window's caption when there is no group
  // either.
  const struct {
    ui::Edit* box;
    const char* nome;
  } casos[] = {
      {caixa("NumEdit1", grupo, "Ir para a página ..."), "Ir para a página"},
      {caixa("NumEdit2", grupo, ""), "Paginação"},
      {caixa("NumEdit3", form, ""), "Registro"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.box->Name());
    c.box->SetText("abc");
    try {
      ui::ReadBox(*c.box);
      ADD_FAILURE() << "taken";
    } catch (const rtl::EConvertError& e) {
      const std::string texto = e.Message();
      // The quotes are part of the search, so the name has to stand whole in the message and not
      // merely occur within longer words.
      EXPECT_NE(texto.find("\"" + std::string(c.nome) + "\""), std::string::npos) << texto;
      EXPECT_EQ(texto.find("NumEdit"), std::string::npos) << texto;
    }
  }
}

TEST_F(FieldCaptions, TheSessionsLanguageWordsTheMessage) {
  // Only the wording follows the language; the captions stay as the form shows them. Both
  // statements fail on each pass, so key 1 stays taken and key 2 free for the next.
  const struct {
    int language;
    const char* unique;
    const char* required;
  } cases[] = {
      {2, "Ya existe un registro con \"Código\" igual a 1.", "El campo \"Nome\" es obligatorio."},
      {3, "A record with \"Código\" equal to 1 already exists.", "The field \"Nome\" is required."},
      {1, "Já existe um registro com \"Código\" igual a 1.", "O campo \"Nome\" é obrigatório."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    rtl::SetMessageLanguage(c.language);
    EXPECT_EQ(Fails("INSERT INTO captions_teste VALUES (1, 'x', NULL, 'S', 1, NULL)").Message(), c.unique);
    EXPECT_EQ(Fails("INSERT INTO captions_teste (codigo, ativo, valor) VALUES (2, 'S', 1)").Message(), c.required);
  }
}

TEST_F(FieldCaptions, AnEmptyGridSaysSoInTheSessionsLanguage) {
  Exec("DELETE FROM captions_teste");
  // The delete went past the open query, which is reopened to see the table empty.
  form->Q->Close();
  form->Q->Open();
  const struct {
    int language;
    const char* line;
  } cases[] = {{1, "<Sem dados para exibir>"}, {2, "<No hay datos para mostrar>"}, {3, "<No data to display>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    rtl::SetMessageLanguage(c.language);
    // The same view is asked after each change of language with no reopening, so the line must
    // follow the language at the time of the call.
    EXPECT_EQ(form->View->NoDataText(), c.line);
  }
}

}  // namespace
