// The demo's data against the DDA window's own queries: each sample file of host/demo/dda, imported
// under the layout it is written in, pre-links its three bills to the demo's titles, and "&Título"
// on each bill opens its title with the number, value and supplier the bill announces.

#include <gtest/gtest.h>

#include <string>

#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/FormsTest.h"

namespace {

using namespace dda;
using testsupport::Exec;
using testsupport::Scalar;

class DemoDDA : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::LoadDemo(Db(), VELOR_SOURCE_DIR);
  }
};

TEST_F(DemoDDA, EverySampleBillOpensItsTitle) {
  struct Amostra {
    const char* arquivo;
    const char* tipo;
    const char* layout;
  } amostras[] = {{"bradesco_cnab240.ret", "BR", "CNAB240"},
                  {"santander_cnab240.ret", "SA", "CNAB240"},
                  {"bradesco_cnab500.ret", "BR", "CNAB500"}};
  struct Conta {
    const char* numero;  // the bill's document number
    const char* chave, *titulo, *valor, *fornecedor;  // valor: as the title's display format shows it
  } contas[] = {{"NF 20931", "9001", "NF 20931", "18.450,90", "Metalúrgica Ipiranga Ltda"},
                {"CTE 7781", "9002", "CTE 7781", "3.120,00", "Transportes Rápido Cerrado Ltda"},
                {"0087", "9003", "0087", "489,90", "Papelaria Central Comércio Ltda"}};
  for (const Amostra& a : amostras) {
    SCOPED_TRACE(a.arquivo);
    Exec(conn, std::string("UPDATE velor_fin.parametro_eletronico_dda SET tipo_banco = '") + a.tipo + "', layout = '" +
                   a.layout + "'");
    auto* j = ui::CreateForm<TF_IntegracaoDDA>(&app);
    j->Show();
    j->AdtInicialInstrucao->SetDate(rtl::EncodeDate(2026, 12, 15));
    presenter.ExpectFile(std::string(VELOR_SOURCE_DIR) + "/host/demo/dda/" + a.arquivo);
    presenter.ExpectMessage(ui::MsgDlgType::Information, kMsgConcluida);
    user.Click(*j->b_imprime);
    ASSERT_EQ(presenter.PendingExpectations(), 0u);
    for (const Conta& c : contas) {
      SCOPED_TRACE(c.numero);
      ASSERT_TRUE(j->Q_IntegracaoDDA->Locate("NUMERO_PAGAMENTO", rtl::Variant(std::string(c.numero))));
      EXPECT_EQ(j->Q_IntegracaoDDA->FieldByName("CHAVE_TIT").AsString(), c.chave);
      bool visto = false;
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form& f) {
        auto& d = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe&>(f);
        visto = true;
        EXPECT_EQ(d.DBEdit1->Text(), c.titulo);
        EXPECT_EQ(d.DBEdit7->Text(), c.valor);
        EXPECT_EQ(d.DBText4->Caption(), c.fornecedor);
        user.Click(*d.B_Sair);
      });
      user.Click(*j->b_detalhe);
      EXPECT_TRUE(visto);
    }
    j->Free();
    Exec(conn, "DELETE FROM velor_fin.importacao_dda WHERE data_arquivo = DATE '2026-12-15'");
  }
}

}  // namespace
