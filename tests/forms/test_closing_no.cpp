// "No" to the record windows' closing question discards every change of the window's dataset: the
// records already posted into the cache as well as the one being typed, so that a later apply by the
// caller writes none of them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/C_DetailGrid2.h"
#include "forms/C_DetailGrid5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/DireitosTest.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

constexpr const char* kPerguntaGravar = "Dados alterados. Deseja gravar o registro?";

// Gives a record window two ways to change the same record: E_Razao and G_Dados share one data
// source over the query passed in, so typing in the box and editing a grid cell both act on that
// query's current row.
template <class Base>
class TF_Empresas : public Base {
 public:
  TF_Empresas(rtl::Component* owner, data::Query* tabela) : Base(owner) {
    this->SetName("F_Empresas");
    DS = new data::DataSource(this);
    DS->SetDataSet(tabela);
    E_Razao = new ui::DBEdit(this);
    E_Razao->SetName("E_Razao");
    E_Razao->SetParent(this);
    E_Razao->SetDataSource(DS);
    E_Razao->SetDataField("RAZAO_SOCIAL");
    G_Dados = new ui::DBGrid(this);
    G_Dados->SetName("G_Dados");
    G_Dados->SetParent(this);
    G_Dados->SetDataSource(DS);
    this->SetActiveControl(E_Razao);
    this->FirstTabField = E_Razao;
  }
  data::DataSource* DS;
  ui::DBEdit* E_Razao;
  ui::DBGrid* G_Dados;
};

// Runs each test once per window family over a freshly opened query holding 901 'Um' and 902
// 'Dois'. NoDataset reads the query's own rows and Gravado the committed table, so a change that
// waits in the cache shows in the first and not in the second.
template <class Base>
class ClosingNo : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    // Rows an earlier run committed in this range would clash with the inserts or turn up in the
    // compared strings.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 900 AND 999");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (901, 'Um'), (902, 'Dois')");
    Direitos(0, 0, 0);
    auto* upd = new data::UpdateSQL(&app);
    upd->ModifySQL().SetText(
        "UPDATE VELOR_FIS.EMPRESA SET RAZAO_SOCIAL = :RAZAO_SOCIAL WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    upd->InsertSQL().SetText(
        "INSERT INTO VELOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL)");
    upd->DeleteSQL().SetText("DELETE FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    q = new data::Query(&app);
    q->SetDatabaseName("Data_Base");
    q->SetSQL(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA\n"
        "WHERE CODIGO_EMPRESA BETWEEN 900 AND 999 ORDER BY CODIGO_EMPRESA");
    // With the cache on, a Post stays in the query until ApplyUpdates, which is how a change can
    // be posted and still be thrown away.
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    q->Open();
    f = ui::CreateForm<TF_Empresas<Base>>(&app, q);
  }
  // The committed rows, as another session sees them.
  std::string Gravado() {
    PGconn* outra = Db().Connect();
    const std::string r = Scalar(outra,
                                 "SELECT string_agg(codigo_empresa || ':' || razao_social, ' ' ORDER BY 1) "
                                 "FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 900 AND 999");
    PQfinish(outra);
    return r;
  }
  // Walks the whole dataset, giving for instance '901:Um 902:Dois', and leaves the cursor at the
  // end, so the caller has to Locate again before working on a row.
  std::string NoDataset() {
    std::string out;
    for (q->First(); !q->Eof(); q->Next())
      out += (out.empty() ? "" : " ") + q->FieldByName("CODIGO_EMPRESA").AsString() + ":" +
             q->FieldByName("RAZAO_SOCIAL").AsString();
    return out;
  }

  data::Query* q = nullptr;
  TF_Empresas<Base>* f = nullptr;
};

using Familias = ::testing::Types<forms::TF_DetailGrid2, forms::TF_DetailGrid5>;
TYPED_TEST_SUITE(ClosingNo, Familias);

TYPED_TEST(ClosingNo, DiscardsTheChangesAlreadyPostedIntoTheCache) {
  struct Caso {
    const char* what;
    bool typingAfter;  // a second record still being typed when the window closes
  };
  // In the second case 901 is posted as 'Mudado' while 902 is still open with 'Outro', so the
  // answer has to cancel the open edit as well as empty the cache. Both cases use the same window
  // and query, which works only if the first one leaves nothing behind.
  for (const Caso& c : {Caso{"posted only", false}, Caso{"posted, another being typed", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(this->q->Locate("CODIGO_EMPRESA", rtl::Variant(901)));
    this->presenter.ExpectModal("F_Empresas", [&](ui::Form& w) {
      // Changed in the grid, then posted by moving to the next row.
      this->grids.Cell(*this->f->G_Dados, 1, "RAZAO_SOCIAL", "Mudado");
      this->grids.SelectRow(*this->f->G_Dados, 2);
      ASSERT_TRUE(this->q->UpdatesPending());
      if (c.typingAfter) this->user.Type(*this->f->E_Razao, "Outro");
      this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaGravar, ui::mrNo);
      this->user.Key(w, "Esc");
    });
    this->f->AlteraRegistro(*this->q);
    EXPECT_EQ(this->q->State(), data::DataSetState::Browse);
    EXPECT_FALSE(this->q->UpdatesPending());
    EXPECT_EQ(this->NoDataset(), "901:Um 902:Dois");
    // The caller's next apply has nothing left to write.
    this->q->ApplyUpdates();
    this->q->CommitUpdates();
    // A change kept in the cache would have been written just now and read here as '901:Mudado'.
    EXPECT_EQ(this->Gravado(), "901:Um 902:Dois");
  }
}

}  // namespace
