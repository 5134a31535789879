// The list windows of both families against the real server: the rights read at every show, the
// buttons that follow the list's contents, reloading one row, and filtering and sorting that never
// drop unsaved changes. The filter builders and listings are stood in for through their hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/C_Consult_Form5.h"
#include "forms/C_EntryGrid2.h"
#include "forms/C_EntryGrid5.h"
#include "frame/U_Erro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/DireitosTest.h"

namespace {

using formstest::DireitosTest;
using testsupport::Exec;
using testsupport::Scalar;

// The parameters keep the list inside codes 801 to 849, the same range SetUp clears and refills,
// so exact row counts can be expected. There is no ORDER BY, so the sort tests start from a
// statement that carries none.
const char* const kSql =
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA\r\n"
    "WHERE CODIGO_EMPRESA BETWEEN :DE AND :ATE\r\n";
const char* const kModify =
    "UPDATE VELOR_FIS.EMPRESA SET RAZAO_SOCIAL = :RAZAO_SOCIAL WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA";
const char* const kInsert =
    "INSERT INTO VELOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL)";

// The statement has to be set before the values, because ParamByName can only find parameters that
// the text has already declared. Both list windows go through here, so their expectations can be
// shared.
void Prepara(data::Query& q) {
  q.SetSQL(kSql);
  q.ParamByName("DE").SetAsInteger(801);
  q.ParamByName("ATE").SetAsInteger(849);
}

// The family 2 window brings its own query, update object, data source and grid, and hands the
// query to the inherited code through MainTable. The title click is wired here, but Grid is left
// unset, which the printing test depends on for its first step.
class TF_Lista2 : public forms::TF_EntryGrid2 {
 public:
  explicit TF_Lista2(rtl::Component* owner) : TF_EntryGrid2(owner) {
    SetName("F_Lista2");
    SetCaption("Empresas");
    Q_Empresa = new data::Query(this);
    Q_Empresa->SetName("Q_Empresa");
    Q_Empresa->SetDatabaseName("Data_Base");
    // With cached updates a Post stays in the client until it is applied. Without this line Muda
    // would write to the server and there would be no pending change for the filter and reload
    // tests to protect.
    Q_Empresa->SetCachedUpdates(true);
    Prepara(*Q_Empresa);
    Upd_Empresa = new data::UpdateSQL(this);
    Upd_Empresa->ModifySQL().SetText(kModify);
    Q_Empresa->SetUpdateObject(Upd_Empresa);
    DS_Empresa = new data::DataSource(this);
    DS_Empresa->SetDataSet(Q_Empresa);
    G_Empresa = new ui::DBGrid(this);
    G_Empresa->SetName("G_Empresa");
    G_Empresa->SetParent(this);
    G_Empresa->SetDataSource(DS_Empresa);
    G_Empresa->OnTitleClick = [this](ui::DBGridColumn& c) { OnCliqueTitulo(c); };
    MainTable = Q_Empresa;
  }
  data::Query* Q_Empresa;
  data::UpdateSQL* Upd_Empresa;
  data::DataSource* DS_Empresa;
  ui::DBGrid* G_Empresa;
};

// The family 5 window inherits query, update object and data source, so only their texts are
// filled in. Unlike TF_Lista2 it sets Grid and leaves the title click unwired; a test that sorts
// has to attach CliqueTitulo itself.
class TF_Lista5 : public forms::TF_EntryGrid5 {
 public:
  explicit TF_Lista5(rtl::Component* owner) : TF_EntryGrid5(owner) {
    SetName("F_Lista5");
    SetCaption("Empresas");
    Prepara(*Q_MainTable);
    UPD_MainTable->ModifySQL().SetText(kModify);
    UPD_MainTable->InsertSQL().SetText(kInsert);
    UPD_MainTable->DeleteSQL().SetText("DELETE FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    G_Empresa = new ui::DBGrid(this);
    G_Empresa->SetName("G_Empresa");
    G_Empresa->SetParent(this);
    G_Empresa->SetDataSource(DS_MainTable);
    Grid = G_Empresa;
  }
  ui::DBGrid* G_Empresa;
};

class EntryGrid : public DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    // Rows left by an earlier run would break both the inserts and the exact counts, so the whole
    // range is cleared first. The names are chosen so that sorting by them gives 802, 803, 801,
    // which cannot be mistaken for the order of the codes.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 849");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (801, 'Zeta'), (802, 'Alfa'), "
               "(803, 'Meio')");
    // The three flags deny insert, update and delete in that order, so zeros grant everything. A
    // test that needs less calls this again before showing its window.
    Direitos(0, 0, 0);
  }
  // The hooks are global and the lambdas put into them capture locals of the test by reference.
  // Left in place they would point at dead variables when the next test filters or prints.
  void TearDown() override {
    forms::ExecutaFiltroGlobal() = nullptr;
    forms::ExecutaFiltroGlobal2() = nullptr;
    forms::ExecutaListagem() = nullptr;
    DireitosTest::TearDown();
  }
  // Reads through the test's own connection, so it tells what the database holds and not what the
  // list has cached. max() over no rows gives one null row, which coalesce turns into '<nada>', so
  // a missing code still yields a comparable text.
  std::string Gravado(int codigo) {
    return Scalar(conn, "SELECT coalesce(max(razao_social), '<nada>') FROM velor_fis.empresa WHERE codigo_empresa = " +
                            std::to_string(codigo));
  }
  // Rows count from 1 and columns from 0. Column 0 is CODIGO_EMPRESA in each statement these tests
  // list from, so the result is the order of the codes as the list shows them.
  static std::vector<std::string> Codigos(data::Query& q) {
    std::vector<std::string> out;
    for (int r = 1; r <= q.RecordCount(); ++r) out.push_back(q.DisplayTextAt(r, 0));
    return out;
  }
  // Leaves the cursor on the changed row, which callers use to read the field right afterwards. A
  // failed ASSERT_TRUE returns from this helper only; the calling test goes on.
  static void Muda(data::Query& q, int codigo, const char* razao) {
    ASSERT_TRUE(q.Locate("CODIGO_EMPRESA", rtl::Variant(codigo)));
    q.Edit();
    q.FieldByName("RAZAO_SOCIAL").SetAsString(razao);
    q.Post();
  }
};

// ------------------------------------------------------------------------ rights

TEST_F(EntryGrid, TheButtonsFollowTheRightsReadAtEveryShow) {
  // A 1 in the first three fields takes the right away. altera2 is the caption expected from the
  // family 2 window alone, since family 5 is checked against a fixed one.
  struct Caso {
    int noInsert, noUpdate, noDelete;
    bool novo, exclui;
    const char* altera2;
  };
  const Caso casos[] = {
      {0, 0, 0, true, true, "&Altera"},   {1, 0, 0, false, true, "&Altera"}, {0, 1, 0, true, true, "&Visualiza"},
      {0, 0, 1, true, false, "&Altera"}, {1, 1, 1, false, false, "&Visualiza"},
  };
  // Both windows are created once, before any rights are set for a case. The changing buttons can
  // then only come from rights read in Show, not from rights read at creation.
  auto* l2 = ui::CreateForm<TF_Lista2>(&app);
  auto* l5 = ui::CreateForm<TF_Lista5>(&app);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.noInsert) + std::to_string(c.noUpdate) + std::to_string(c.noDelete));
    Direitos(c.noInsert, c.noUpdate, c.noDelete);
    l2->Show();
    l5->Show();
    // The casts give both pointers one type, which the braced list needs, and let a single set of
    // checks cover the controls the families share.
    for (forms::EntryGridBase* l : {static_cast<forms::EntryGridBase*>(l2), static_cast<forms::EntryGridBase*>(l5)}) {
      SCOPED_TRACE(l->Name());
      EXPECT_EQ(l->B_Novo->Enabled(), c.novo);
      EXPECT_EQ(l->Novo1->Enabled(), c.novo);
      EXPECT_EQ(l->B_Exclui->Enabled(), c.exclui);
      EXPECT_EQ(l->Exclui1->Enabled(), c.exclui);
      // Losing the update right does not disable this button, because the record can still be
      // looked at. Family 2 says so by changing the caption to "&Visualiza"; family 5 keeps
      // "&Altera".
      EXPECT_TRUE(l->B_Altera->Enabled());
    }
    EXPECT_EQ(l2->B_Altera->Caption(), c.altera2);
    EXPECT_EQ(l5->B_Altera->Caption(), "&Altera");
    EXPECT_EQ(l2->MainTable->RecordCount(), 3);
    l2->Hide();
    l5->Hide();
    // Closing the query makes the next round's count of 3 depend on Show opening it again.
    l2->MainTable->Close();
  }
}

TEST_F(EntryGrid, AnEmptiedListDisablesChangeDeleteAndPrintUntilTheNextPost) {
  auto* l = ui::CreateForm<TF_Lista5>(&app);
  l->Show();
  data::Query& q = *l->MainTable;
  while (!q.IsEmpty()) q.Delete();
  // The loop above has deleted the three rows one by one, so the list itself is empty and the
  // buttons must have followed without another Show.
  for (ui::SpeedButton* b : {l->B_Altera, l->B_Exclui, l->B_Print}) EXPECT_FALSE(b->Enabled()) << b->Name();
  for (ui::MenuItem* m : {l->Altera1, l->Exclui1, l->Imprime1}) EXPECT_FALSE(m->Enabled()) << m->Name();
  // Inserting needs no current row, so an empty list leaves this button to the insert right, which
  // SetUp granted.
  EXPECT_TRUE(l->B_Novo->Enabled());
  q.Append();
  q.FieldByName("CODIGO_EMPRESA").SetAsInteger(804);
  q.Post();
  for (ui::SpeedButton* b : {l->B_Altera, l->B_Exclui, l->B_Print}) EXPECT_TRUE(b->Enabled()) << b->Name();
  EXPECT_TRUE(l->Imprime1->Enabled());
  // Drops the three deletions and the appended 804 together, so none of them reaches the database.
  q.CancelUpdates();
}

// ------------------------------------------------------------------------ reloading one row

TEST_F(EntryGrid, AtualizaValueFieldsReloadsOnlyTheCurrentRowAndWritesNothing) {
  auto* l = ui::CreateForm<TF_Lista2>(&app);
  l->Show();
  data::Query& q = *l->Q_Empresa;
  Muda(q, 803, "Pendente");  // another row's change waits in the cache
  // Changed behind the list's back: the list still holds 'Zeta' for 801, so only a real read from
  // the server can produce the new name.
  Exec(conn, "UPDATE velor_fis.empresa SET razao_social = 'No servidor' WHERE codigo_empresa = 801");
  ASSERT_TRUE(q.Locate("CODIGO_EMPRESA", rtl::Variant(801)));
  // Kept for comparison, because the reload must hand the update object back with the same
  // statement, both when it finds the row and when it does not.
  const std::string modify = l->Upd_Empresa->ModifySQL().Text();
  l->AtualizaValueFields("CODIGO_EMPRESA");
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "No servidor");
  // A reloaded value must not count as an edit, or the next apply would write the server's own
  // value back to it.
  EXPECT_EQ(q.UpdateStatus(), data::UpdateStatus::Unmodified);
  EXPECT_EQ(l->Upd_Empresa->ModifySQL().Text(), modify);
  // The pending name for 803 is still only in the cache. A reload that applied updates on its way
  // would have stored 'Pendente' here.
  EXPECT_EQ(Gravado(803), "Meio") << "nothing else was written";
  ASSERT_TRUE(q.Locate("CODIGO_EMPRESA", rtl::Variant(803)));
  EXPECT_EQ(q.UpdateStatus(), data::UpdateStatus::Modified);
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Pendente");

  // A key gone from the database leaves the row as it was.
  ASSERT_TRUE(q.Locate("CODIGO_EMPRESA", rtl::Variant(802)));
  Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa = 802");
  l->AtualizaValueFields("CODIGO_EMPRESA");
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Alfa");
  EXPECT_EQ(l->Upd_Empresa->ModifySQL().Text(), modify);

  // The row with unsaved changes is refused and keeps them.
  ASSERT_TRUE(q.Locate("CODIGO_EMPRESA", rtl::Variant(803)));
  // Reloading 803 would overwrite what the user typed, so the window warns and then aborts the
  // caller with EAbort. The message has to be expected before the call that shows it.
  presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgAtualizaPendente);
  EXPECT_THROW(l->AtualizaValueFields("CODIGO_EMPRESA"), rtl::EAbort);
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Pendente");
  q.CancelUpdates();
}

// ------------------------------------------------------------------------ filtering

TEST_F(EntryGrid, AFilterBindsTheBuildersParametersByNameAndTheReloadFollows) {
  auto* l = ui::CreateForm<TF_Lista2>(&app);
  l->Show();
  // Keeps a copy of the request, so that it can be examined after the hook has returned.
  forms::PedidoFiltroGlobal visto;
  forms::ExecutaFiltroGlobal() = [&](const forms::PedidoFiltroGlobal& p) {
    visto = p;
    forms::RespostaFiltroGlobal r;
    // The builder's statement holds the parameters in another order than the list's.
    r.sql = "SELECT * FROM ( SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA <= :ATE "
            "AND CODIGO_EMPRESA >= :DE ) X WHERE " + p.condicaoExtra;
    // The order shows whether names are used. By name the range is 802 to 849, and the extra
    // condition drops 803 'Meio', leaving 802. By position ATE would get 802 and DE 849, and no
    // row could match.
    r.parametros = {{rtl::Variant(802), "DE", data::FieldType::Integer},
                    {rtl::Variant(849), "ATE", data::FieldType::Integer}};
    r.criterio = "";
    r.condicaoExtra = p.condicaoExtra;
    return r;
  };
  l->AplicaFiltro("RAZAO_SOCIAL <> 'Meio'");
  // A condition given by the program goes through the same hook as the button, but asks the
  // builder to work without showing itself.
  EXPECT_TRUE(visto.oculto);
  EXPECT_EQ(visto.SQL_MAINTABLE, l->SQL_INICIAL_Filtro);
  EXPECT_EQ(rtl::Trim(l->SQL_INICIAL_Filtro), rtl::Trim(kSql));
  EXPECT_EQ(Codigos(*l->Q_Empresa), (std::vector<std::string>{"802"}));
  EXPECT_EQ(l->ULTIMA_CONDICAO_EXTRA, "RAZAO_SOCIAL <> 'Meio'");

  // The list now runs the builder's wrapped statement with the builder's values, and reloading one
  // row has to work on that as it did on the first statement.
  Exec(conn, "UPDATE velor_fis.empresa SET razao_social = 'Recarregada' WHERE codigo_empresa = 802");
  l->AtualizaValueFields("CODIGO_EMPRESA");
  EXPECT_EQ(l->Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "Recarregada");
}

TEST_F(EntryGrid, ACancelledFilterChangesNothing) {
  auto* l = ui::CreateForm<TF_Lista2>(&app);
  l->Show();
  l->ULTIMO_CRITERIO_Filtro = "CODIGO_EMPRESA > 801";
  // The answer carries the query's present text together with a different criterion. Neither the
  // kept criterion nor the list may change because of it.
  forms::ExecutaFiltroGlobal() = [&](const forms::PedidoFiltroGlobal& p) {
    forms::RespostaFiltroGlobal r;
    r.sql = p.query->SQL().Text();
    r.criterio = "mudado";
    return r;
  };
  user.Click(*l->B_Filtro);
  EXPECT_EQ(l->ULTIMO_CRITERIO_Filtro, "CODIGO_EMPRESA > 801");
  EXPECT_EQ(l->Q_Empresa->SQL().Text(), l->SQL_INICIAL_Filtro);
  EXPECT_EQ(l->Q_Empresa->RecordCount(), 3);
}

TEST_F(EntryGrid, FilteringIsRefusedWhileChangesArePending) {
  auto* l2 = ui::CreateForm<TF_Lista2>(&app);
  auto* l5 = ui::CreateForm<TF_Lista5>(&app);
  l2->Show();
  l5->Show();
  // Counts calls to either builder. It must end at 0: the refusal comes before a builder opens,
  // not after the user has filled one in.
  int chamadas = 0;
  forms::ExecutaFiltroGlobal() = [&](const forms::PedidoFiltroGlobal&) {
    ++chamadas;
    return forms::RespostaFiltroGlobal{"SELECT 1 FROM DUAL", {}, "", "", ""};
  };
  forms::ExecutaFiltroGlobal2() = [&](forms::TF_EntryGrid5&, const forms::LinhasCriterio&) {
    ++chamadas;
    return std::optional<forms::LinhasCriterio>();
  };
  for (forms::EntryGridBase* l : {static_cast<forms::EntryGridBase*>(l2), static_cast<forms::EntryGridBase*>(l5)}) {
    SCOPED_TRACE(l->Name());
    data::Query& q = *l->MainTable;
    const std::string sql = q.SQL().Text();
    Muda(q, 802, "Pendente");
    presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgFiltroPendente);
    user.Click(*l->B_Filtro);
    EXPECT_EQ(q.SQL().Text(), sql);
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Pendente");
    // The second round covers a record still being edited. The refusal must leave the state at
    // Edit, neither posting the record nor cancelling it for the user.
    q.Edit();  // a record in edit as well
    presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgFiltroPendente);
    user.Click(*l->B_Filtro);
    EXPECT_EQ(q.State(), data::DataSetState::Edit);
    // Cancel leaves the edit first, then CancelUpdates drops the change Muda had already posted to
    // the cache.
    q.Cancel();
    q.CancelUpdates();
  }
  EXPECT_EQ(chamadas, 0);
}

TEST_F(EntryGrid, AFilterTheDatabaseRefusesPutsThePreviousListBack) {
  ErrosNoTF_Erro();
  auto* l = ui::CreateForm<TF_Lista2>(&app);
  l->Show();
  l->ULTIMO_CRITERIO_Filtro = "antes";
  forms::ExecutaFiltroGlobal() = [&](const forms::PedidoFiltroGlobal&) {
    return forms::RespostaFiltroGlobal{"SELECT COLUNA_QUE_NAO_EXISTE FROM VELOR_FIS.EMPRESA", {}, "depois", "", ""};
  };
  bool visto = false;
  // The check inside the script fixes the order: by the time the error window is up, the previous
  // statement must be back and the query open again, so the user does not see an empty list behind
  // the error.
  presenter.ExpectModal("F_Erro", [&](ui::Form&) {
    visto = true;
    EXPECT_TRUE(l->Q_Empresa->Active());
    user.Click(*frame::F_Erro->SpeedButton1);
  });
  user.Click(*l->B_Filtro);
  EXPECT_TRUE(visto);
  EXPECT_EQ(l->Q_Empresa->SQL().Text(), l->SQL_INICIAL_Filtro);
  EXPECT_EQ(l->Q_Empresa->RecordCount(), 3);
  EXPECT_EQ(l->ULTIMO_CRITERIO_Filtro, "antes");
  // The failing path has to restore the cursor as well as the statement, the criterion and the
  // rows.
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
}

TEST_F(EntryGrid, TheCriteriaGridKeepsItsRowsWhileTheListIsOpen) {
  auto* l = ui::CreateForm<TF_Lista5>(&app);
  l->Show();
  std::vector<size_t> recebidas;
  forms::ExecutaFiltroGlobal2() = [&](forms::TF_EntryGrid5&, const forms::LinhasCriterio& c) {
    recebidas.push_back(c.size());
    // The rows arrive as const, so a copy is extended by one row of five cells. The first click
    // receives 0 rows and returns 1, the second receives that 1 and returns 2, hence the sizes {0,
    // 1} below.
    forms::LinhasCriterio novos = c;
    novos.push_back({rtl::Variant(""), rtl::Variant("RAZAO_SOCIAL"), rtl::Variant("IGUAL"), rtl::Variant("Alfa"),
                     rtl::Variant("")});
    return std::optional<forms::LinhasCriterio>(novos);
  };
  user.Click(*l->B_Filtro);
  user.Click(*l->B_Filtro);
  EXPECT_EQ(recebidas, (std::vector<size_t>{0, 1}));
  ASSERT_EQ(l->CriteriosGuardados().size(), 2u);
  EXPECT_EQ(rtl::VarToStr(l->CriteriosGuardados()[1][1]), "RAZAO_SOCIAL");
  // The criteria live as long as the list is open; closing it must empty them.
  l->Close();
  EXPECT_TRUE(l->CriteriosGuardados().empty());
}

// ------------------------------------------------------------------------ sorting and printing

TEST_F(EntryGrid, TitleClicksSortAscendingThenDescending) {
  auto* l = ui::CreateForm<TF_Lista2>(&app);
  l->G_Empresa->AddColumn("CODIGO_EMPRESA");
  l->G_Empresa->AddColumn("RAZAO_SOCIAL");
  l->Show();
  // Ascending by name is Alfa, Meio, Zeta, so 802, 803, 801. The second click reverses it and the
  // third must return to ascending, not stay descending.
  const std::vector<std::vector<std::string>> esperado = {
      {"802", "803", "801"}, {"801", "803", "802"}, {"802", "803", "801"}};
  for (const auto& ordem : esperado) {
    grids.ClickHeader(*l->G_Empresa, "RAZAO_SOCIAL");
    EXPECT_EQ(Codigos(*l->Q_Empresa), ordem);
  }
  // The kept order holds the quoted column alone. The direction is written only into the
  // statement's last line, which is ascending after the third click.
  EXPECT_EQ(l->ULTIMO_ORDER_BY_Filtro, "\"RAZAO_SOCIAL\"");
  EXPECT_EQ(l->Q_Empresa->SQL().Lines().back(), "ORDER BY \"RAZAO_SOCIAL\" ASC /* ORDER ASC */");
}

TEST_F(EntryGrid, TheFamily5TitleClickAddsTheWhereMarkerOnlyWhenTheStatementHasNone) {
  auto* l = ui::CreateForm<TF_Lista5>(&app);
  l->G_Empresa->OnTitleClick = [l](ui::DBGridColumn& c) { l->CliqueTitulo(c); };
  l->G_Empresa->AddColumn("CODIGO_EMPRESA");
  l->G_Empresa->AddColumn("RAZAO_SOCIAL");
  l->Show();
  const std::vector<std::string> original = l->MainTable->SQL().Lines();
  grids.ClickHeader(*l->G_Empresa, "RAZAO_SOCIAL");
  std::vector<std::string> esperado = original;
  // The first click adds three lines behind the untouched statement, in this order: the WHERE
  // marker, the ORDER BY marker and the sort itself.
  esperado.insert(esperado.end(), {forms::kMarcadorWhere, forms::kMarcadorOrderBy, "ORDER BY \"RAZAO_SOCIAL\""});
  EXPECT_EQ(l->MainTable->SQL().Lines(), esperado);
  EXPECT_EQ(Codigos(*l->MainTable), (std::vector<std::string>{"802", "803", "801"}));
  // Another column replaces only the last line. Markers added a second time would make the line
  // lists differ.
  grids.ClickHeader(*l->G_Empresa, "CODIGO_EMPRESA");
  esperado.back() = "ORDER BY \"CODIGO_EMPRESA\"";
  EXPECT_EQ(l->MainTable->SQL().Lines(), esperado);
  // Not over unsaved changes of the cached list.
  Muda(*l->MainTable, 801, "Pendente");
  presenter.ExpectMessage(ui::MsgDlgType::Warning, forms::kMsgOrdenacaoPendente);
  grids.ClickHeader(*l->G_Empresa, "RAZAO_SOCIAL");
  EXPECT_EQ(l->MainTable->SQL().Lines(), esperado);
  EXPECT_TRUE(l->MainTable->UpdatesPending());
  l->MainTable->CancelUpdates();
}

TEST_F(EntryGrid, PrintingListsTheFirstGridOrViewThatIsSet) {
  std::vector<forms::PedidoListagem> pedidos;
  forms::ExecutaListagem() = [&](const forms::PedidoListagem& p) { pedidos.push_back(p); };
  auto* l2 = ui::CreateForm<TF_Lista2>(&app);
  l2->Show();
  // Enabled by the test so that the click reaches the print handler even though no grid has been
  // set yet.
  l2->B_Print->SetEnabled(true);
  user.Click(*l2->B_Print);
  EXPECT_TRUE(pedidos.empty()) << "no grid set, nothing printed";
  l2->Grid = l2->G_Empresa;
  user.Click(*l2->B_Print);
  auto* l5 = ui::CreateForm<TF_Lista5>(&app);
  l5->Show();
  user.Click(*l5->B_Print);
  // After the switch the title begins with "Report" in place of "Listagem", so the word is taken
  // from the language in force at the click.
  l5->siLang_F_EntryGrid5->Apply(3);
  user.Click(*l5->B_Print);
  // Has to stop the test on a mismatch, since the lines below index the three requests: one from
  // family 2, then two from family 5.
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0].grid, l2->G_Empresa);
  EXPECT_FALSE(pedidos[0].listagem5);
  EXPECT_EQ(pedidos[0].titulo, "Listagem Empresas");
  EXPECT_EQ(pedidos[1].grid, l5->G_Empresa);
  EXPECT_TRUE(pedidos[1].listagem5);
  EXPECT_EQ(pedidos[1].titulo, "Listagem Empresas");
  EXPECT_EQ(pedidos[2].titulo, "Report Empresas");
  EXPECT_EQ(l5->B_Print->Caption(), "&Print");
}

}  // namespace
