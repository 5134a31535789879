/*
 * Puts one form over a five-record table and supplies the fixtures that start and stop it around
 * each test. StartWindow builds the application on the recording presenter, creates the form over
 * a server query or an in-memory dataset, and opens the data before showing it. The bound controls
 * and both grids share one DataSource, so an edit made through one control reaches the others by
 * way of the dataset. Grid notices end up as strings in the presenter, where a test can look them
 * up. The server fixture must have its database and tables ready before StartWindow, because the
 * queries open there.
 */
#pragma once
// A window over a table created by the test: a query with cached updates written by an update
// object, data-aware edits and two grids; a headless presenter that also records grid changes. The
// same window can stand over the same records held in memory, for tests the server is not part of.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridUser.h"
#include "tests/support/TestDb.h"

namespace uidatatest {

// Keeps two logs of what the grids report, one by kind of change and one by the cells touched.
// Both only grow here, so a test interested in a single step has to clear them before that step.
class RecordingPresenter : public ui::HeadlessPresenter, public ui::GridPresenter {
 public:
  void GridChanged(ui::Control& grid, ui::cxCustomGridView*, ui::GridChange what) override {
    changes.push_back(grid.Name() + ":" + Name(what));
  }
  // Told as any change of the rows, as a presenter without cells would take it; the cells are kept
  // apart: "rows first-last", then the columns or "all".
  void GridRowsChanged(ui::Control& grid, ui::cxCustomGridView* view, int first, int last,
                       const std::vector<int>& columns) override {
    // Logged as a plain notice too, so a change told with its cells still counts as "cxGrid1:rows"
    // in changes.
    GridChanged(grid, view, ui::GridChange::Rows);
    std::string told = grid.Name() + ":" + std::to_string(first) + "-" + std::to_string(last);
    // An empty column list stands for the whole row: rows 0 to 2 of cxGrid1 give "cxGrid1:0-2
    // all", while columns 1 and 3 give "cxGrid1:0-2 1 3".
    if (columns.empty()) told += " all";
    for (int c : columns) told += " " + std::to_string(c);
    cells.push_back(told);
  }
  static std::string Name(ui::GridChange w) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a kind added later; until it has a name here it is logged as "?".
    switch (w) {
      case ui::GridChange::Layout: return "layout";
      case ui::GridChange::Rows: return "rows";
      case ui::GridChange::Focus: return "focus";
      case ui::GridChange::Sort: return "sort";
      case ui::GridChange::Editing: return "editing";
      case ui::GridChange::Footer: return "footer";
    }
    return "?";
  }
  // Compares whole strings, so the caller passes grid and kind together, as in "DBGrid1:focus".
  // The cells log is not searched.
  bool Saw(const std::string& change) const {
    for (const auto& c : changes)
      if (c == change) return true;
    return false;
  }
  std::vector<std::string> changes;
  std::vector<std::string> cells;
};

// The records of the test's tables, as the server gives them, for the window held in memory.
inline data::MemDataSet* MemoryGrade(rtl::Component* owner) {
  using data::FieldType;
  using rtl::Variant;
  // The dataset belongs to the owner passed in, so the caller does not delete it. The records
  // repeat those UiDataTest::SetUp inserts, in the codigo order its query asks for; a change to
  // one set has to be made in the other, or the two kinds of fixture show different data.
  auto* ds = new data::MemDataSet(owner);
  ds->AddColumn("CODIGO", FieldType::Integer);
  ds->AddColumn("NOME", FieldType::String, 30);
  ds->AddColumn("VALOR", FieldType::BCD);
  ds->AddColumn("DATA", FieldType::DateTime);
  ds->AddColumn("ATIVO", FieldType::String, 1);
  ds->AddColumn("TIPO", FieldType::String, 1);
  ds->AddColumn("OBS", FieldType::Memo);
  ds->AddColumn("UF", FieldType::String, 2);
  // The text uses a point for the decimals, as in 1234.50. The parsed result is dereferenced at
  // once, so it must be a valid amount.
  auto money = [](const char* text) { return Variant(*rtl::Currency::ParseCanonical(text)); };
  auto date = [](int y, int m, int d) { return Variant::FromDate(rtl::EncodeDate(y, m, d)); };
  // Values go by position and must follow the order in which the columns were added above.
  ds->AddRecord({Variant(1), Variant("Banco Alfa"), money("1234.50"), date(2024, 3, 1), Variant("S"), Variant("N"),
                 Variant("primeira"), Variant("SP")});
  ds->AddRecord({Variant(2), Variant("Casa Beta"), money("10.00"), date(2024, 1, 15), Variant("N"), Variant("U"),
                 Variant::Null(), Variant("RJ")});
  ds->AddRecord({Variant(3), Variant("alfa minúscula"), money("999999.99"), Variant::Null(), Variant("S"), Variant("N"),
                 Variant("terceira"), Variant("SP")});
  // Amount, note and state are all null here, which makes this the record for checking that bound
  // controls come out empty.
  ds->AddRecord({Variant(4), Variant("Depósito Gama"), Variant::Null(), date(2023, 12, 31), Variant("N"), Variant("N"),
                 Variant::Null(), Variant::Null()});
  ds->AddRecord({Variant(5), Variant("Empório Delta"), money("0.01"), date(2024, 3, 1), Variant("S"), Variant("U"),
                 Variant("quinta"), Variant("MG")});
  return ds;
}

// Sorted by SIGLA, as the server query sorts. The three states cover the codes the records use, so
// a lookup finds a name for each record except the fourth, whose UF is null.
inline data::MemDataSet* MemoryUF(rtl::Component* owner) {
  auto* ds = new data::MemDataSet(owner);
  ds->AddColumn("SIGLA", data::FieldType::String, 2);
  ds->AddColumn("NOME_UF", data::FieldType::String, 30);
  ds->AddRecord({rtl::Variant("MG"), rtl::Variant("Minas Gerais")});
  ds->AddRecord({rtl::Variant("RJ"), rtl::Variant("Rio de Janeiro")});
  ds->AddRecord({rtl::Variant("SP"), rtl::Variant("São Paulo")});
  return ds;
}

// The window: a query over the test's table (or the same records in memory), its edits and its
// grids, as a stored form builds them.
class TF_Grade : public ui::Form {
 public:
  // Builds the window but opens nothing; the caller opens Q_UF and Q_Dados afterwards. The data
  // parts come first because Bind hands DS_Dados to the controls it sets up.
  explicit TF_Grade(rtl::Component* owner, bool inMemory = false) : Form(owner) {
    SetName("F_Grade");
    SetCaption("Grade");
    if (inMemory) {
      Q_Dados = MemoryGrade(this);
    } else {
      auto* q = new data::Query(this);
      q->SetDatabaseName("Data_Base");
      q->SetSQL("select codigo, nome, valor, data, ativo, tipo, obs, uf from grid_teste order by codigo");
      US_Dados = new data::UpdateSQL(this);
      US_Dados->SetName("US_Dados");
      // The row is found by OLD_CODIGO, the key as it was read, and codigo is not among the
      // columns written. The other parameters take their values from the dataset fields of the
      // same name.
      US_Dados->ModifySQL().SetText(
          "update grid_teste set nome = :NOME, valor = :VALOR, data = :DATA, ativo = :ATIVO, tipo = :TIPO, "
          "obs = :OBS, uf = :UF where codigo = :OLD_CODIGO");
      q->SetUpdateObject(US_Dados);
      Q_Dados = q;
    }
    Q_Dados->SetName("Q_Dados");
    // With cached updates a Post stays in the dataset, and the table sees the change only once the
    // updates are applied.
    Q_Dados->SetCachedUpdates(true);
    DS_Dados = new data::DataSource(this);
    DS_Dados->SetName("DS_Dados");
    DS_Dados->SetDataSet(Q_Dados);

    if (inMemory) {
      Q_UF = MemoryUF(this);
    } else {
      auto* q = new data::Query(this);
      q->SetDatabaseName("Data_Base");
      q->SetSQL("select sigla, nome_uf from grid_uf order by sigla");
      Q_UF = q;
    }
    Q_UF->SetName("Q_UF");
    DS_UF = new data::DataSource(this);
    DS_UF->SetName("DS_UF");
    DS_UF->SetDataSet(Q_UF);

    // NOME, VALOR and ATIVO each have two controls, so a test can write through one and watch the
    // other follow.
    E_Nome = Bind(new ui::DBEdit(this), "E_Nome", "NOME");
    E_Valor = Bind(new ui::DBEdit(this), "E_Valor", "VALOR");
    M_Obs = Bind(new ui::DBMemo(this), "M_Obs", "OBS");
    T_Nome = Bind(new ui::DBText(this), "T_Nome", "NOME");
    CB_Ativo = Bind(new ui::DBCheckBox(this), "CB_Ativo", "ATIVO");
    CB_Ativo->SetValueChecked("S");
    CB_Ativo->SetValueUnchecked("N");
    RG_Tipo = new ui::DBRadioGroup(this);
    // Items and Values pair up by position: N shows as Normal and U as Urgente. Both lists must
    // keep the same order and length.
    RG_Tipo->Items().SetText("Normal\nUrgente");
    RG_Tipo->Values().SetText("N\nU");
    Bind(RG_Tipo, "RG_Tipo", "TIPO");
    LC_UF = Bind(new ui::DBLookupComboBox(this), "LC_UF", "UF");
    // The field holds the code and the list supplies the text: SP is looked up in SIGLA and shown
    // as São Paulo, and choosing a name writes its code back.
    LC_UF->SetListSource(DS_UF);
    LC_UF->SetKeyField("SIGLA");
    LC_UF->SetListField("NOME_UF");
    D_Data = Bind(new ui::cxDBDateEdit(this), "D_Data", "DATA");
    C_Valor = Bind(new ui::cxDBCalcEdit(this), "C_Valor", "VALOR");
    X_Ativo = Bind(new ui::cxDBCheckBox(this), "X_Ativo", "ATIVO");
    X_Ativo->SetValueChecked("S");
    X_Ativo->SetValueUnchecked("N");
    B_OK = new ui::Button(this);
    B_OK->SetName("B_OK");
    B_OK->SetParent(this);

    cxGrid1 = new ui::cxGrid(this);
    cxGrid1->SetName("cxGrid1");
    cxGrid1->SetParent(this);
    View = cxGrid1->CreateView<ui::cxGridDBTableView>("cxGrid1DBTableView1");
    View->DataController().SetDataSource(DS_Dados);
    ColCodigo = &View->AddColumn("CODIGO", "Código", "cxGrid1DBTableView1CODIGO");
    ColNome = &View->AddColumn("NOME", "Nome", "cxGrid1DBTableView1NOME");
    ColValor = &View->AddColumn("VALOR", "Valor", "cxGrid1DBTableView1VALOR");
    // This format belongs to the column alone; E_Valor goes by the field and shows 1234,5 for the
    // first record.
    ColValor->Properties().DisplayFormat = "##,###,##0.00";
    ColData = &View->AddColumn("DATA", "Data", "cxGrid1DBTableView1DATA");
    ColAtivo = &View->AddColumn("ATIVO", "Ativo", "cxGrid1DBTableView1ATIVO");
    ColAtivo->Properties().Kind = ui::ColumnEditor::CheckBox;
    ColAtivo->Properties().ValueChecked = "S";
    ColAtivo->Properties().ValueUnchecked = "N";
    ColUF = &View->AddColumn("UF", "UF", "cxGrid1DBTableView1UF");
    ColUF->Properties().Kind = ui::ColumnEditor::ButtonEdit;
    ColObs = &View->AddColumn("OBS", "Obs", "cxGrid1DBTableView1OBS");
    ColObs->SetVisible(false);
    for (int i = 0; i < View->ColumnCount(); ++i) View->Columns(i)->SetHeaderAlignmentHorz(ui::Alignment::Center);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->SetName("DBGrid1");
    DBGrid1->SetParent(this);
    DBGrid1->SetDataSource(DS_Dados);
  }
  std::string ClassName() const override { return "TF_Grade"; }

  // Typed by the common base so that a Query and a MemDataSet both fit; code using it has to keep
  // to what DataSet offers.
  data::DataSet* Q_Dados;
  // Stays null when the records are in memory, where there is no SQL to run.
  data::UpdateSQL* US_Dados = nullptr;
  data::DataSource* DS_Dados;
  data::DataSet* Q_UF;
  data::DataSource* DS_UF;
  ui::DBEdit* E_Nome;
  ui::DBEdit* E_Valor;
  ui::DBMemo* M_Obs;
  ui::DBText* T_Nome;
  ui::DBCheckBox* CB_Ativo;
  ui::DBRadioGroup* RG_Tipo;
  ui::DBLookupComboBox* LC_UF;
  ui::cxDBDateEdit* D_Data;
  ui::cxDBCalcEdit* C_Valor;
  ui::cxDBCheckBox* X_Ativo;
  ui::Button* B_OK;
  ui::cxGrid* cxGrid1;
  ui::cxGridDBTableView* View;
  ui::cxGridDBColumn *ColCodigo, *ColNome, *ColValor, *ColData, *ColAtivo, *ColUF, *ColObs;
  ui::DBGrid* DBGrid1;

 private:
  // Returns the control with its own type, so the constructor can bind it and assign it to its
  // member in one statement. DS_Dados must already exist.
  template <class C>
  C* Bind(C* c, const std::string& name, const std::string& field) {
    c->SetName(name);
    c->SetParent(this);
    c->SetDataSource(DS_Dados);
    c->SetDataField(field);
    return c;
  }
};

// The application, its presenter and the window, for a fixture of either kind.
class GradeWindow {
 protected:
  void StartWindow(bool inMemory) {
    // The format settings are global. They are copied before the test can touch them, and each
    // fixture's TearDown puts them back so that a change does not leak into the next test.
    savedFormats = rtl::Formats();
    // The flag is read when a failure arrives, not when the handler is set, so a test can turn
    // expectFailures on midway.
    presenter.OnFailure = [this](const std::string& m) {
      if (!expectFailures) ADD_FAILURE() << "presenter: " << m;
    };
    app = std::make_unique<ui::Application>();
    app->SetPresenter(&presenter);
    form = new TF_Grade(app.get(), inMemory);
    // The list opens before the records, so LC_UF can already turn the first record's SP into a
    // name.
    form->Q_UF->Open();
    form->Q_Dados->Open();
    form->Show();
  }
  void StopWindow() {
    if (!expectFailures) {
      EXPECT_TRUE(presenter.Verify());
    }
    // The window has the application as its owner and goes with it, so form must not be used after
    // this.
    app.reset();
  }
  data::Field& F(const std::string& name) { return form->Q_Dados->FieldByName(name); }
  // The shown rows of the view: a data row as its CODIGO, a group row as "[text]".
  std::string Shown() {
    // Rows are read in the order the view shows them, so one string comparison checks sorting and
    // grouping together. Ungrouped and in query order, the records give "1 2 3 4 5".
    std::string out;
    const ui::ViewData& vd = form->View->ViewData();
    for (int r = 0; r < vd.RowCount(); ++r) {
      const ui::ViewRow& row = vd.Rows(r);
      out += out.empty() ? "" : " ";
      out += row.IsGroup ? "[" + row.GroupText + "]" : vd.DisplayText(r, *form->ColCodigo);
    }
    return out;
  }

  // The application is given this object's address, so it is declared before app and destroyed
  // after it.
  RecordingPresenter presenter;
  std::unique_ptr<ui::Application> app;
  ui::User user;
  ui::GridUser gridUser;
  rtl::FormatSettings savedFormats;
  TF_Grade* form = nullptr;
  bool expectFailures = false;
};

class UiDataTest : public testsupport::DbTest, protected GradeWindow {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Wraps the fixture's own connection. A TEMP table is visible only to the session that created
    // it, so the window's queries have to run on conn as well.
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    testsupport::Exec(conn,
                      "CREATE TEMP TABLE grid_teste (codigo int primary key, nome varchar(30), valor numeric(12,2), "
                      "data date, ativo char(1), tipo char(1), obs text, uf char(2))");
    testsupport::Exec(conn,
                      "INSERT INTO grid_teste VALUES "
                      "(1, 'Banco Alfa', 1234.50, '2024-03-01', 'S', 'N', 'primeira', 'SP'),"
                      "(2, 'Casa Beta', 10.00, '2024-01-15', 'N', 'U', null, 'RJ'),"
                      "(3, 'alfa minúscula', 999999.99, null, 'S', 'N', 'terceira', 'SP'),"
                      "(4, 'Depósito Gama', null, '2023-12-31', 'N', 'N', null, null),"
                      "(5, 'Empório Delta', 0.01, '2024-03-01', 'S', 'U', 'quinta', 'MG')");
    testsupport::Exec(conn, "CREATE TEMP TABLE grid_uf (sigla char(2) primary key, nome_uf varchar(30))");
    testsupport::Exec(conn, "INSERT INTO grid_uf VALUES ('MG', 'Minas Gerais'), ('RJ', 'Rio de Janeiro'), ('SP', 'São Paulo')");
    StartWindow(false);
  }
  void TearDown() override {
    // Taken down in reverse: the window with its queries, then the database they name, and the
    // base fixture last.
    StopWindow();
    db.reset();
    rtl::Formats() = savedFormats;
    DbTest::TearDown();
  }
  // Posts, applies and commits the cached changes, as a window's save does.
  void Save() {
    // Skipped in Browse state, so Save also works after the test has posted by itself.
    // ApplyUpdates then sends the cached changes through US_Dados, and CommitUpdates clears them
    // from the cache.
    if (form->Q_Dados->State() != data::DataSetState::Browse) form->Q_Dados->Post();
    form->Q_Dados->ApplyUpdates();
    form->Q_Dados->CommitUpdates();
  }
  // Asks the table rather than the dataset, so a test sees what was really stored and not what is
  // still cached.
  std::string Db(const std::string& sql) { return testsupport::Scalar(conn, sql); }

  // The database is given the address of this member, so it must stay declared before db to
  // outlive it.
  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
};

// The window over its records held in memory: no server.
class UiMemoryTest : public ::testing::Test, protected GradeWindow {
 protected:
  void SetUp() override { StartWindow(true); }
  void TearDown() override {
    StopWindow();
    rtl::Formats() = savedFormats;
  }
};

}  // namespace uidatatest
