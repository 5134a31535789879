// The electronic-payment account dialog's boxes as a clerk types them: the bank, the settlement type
// and the bank history are whole numbers from 1, the approval count one from 0, read with the
// session's separators and never rounded; the texts lose their blanks around, so the movement kind
// " DB " finds its description and the account " 1111 " is the account.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe_Banco.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "platform/ui/data/DBControls.h"
#include "tests/forms/EntryCases.h"
#include "tests/forms/FormsTest.h"

namespace {

using epayments::F_Parametro_Pagamento_Eletronico;
using epayments::TF_Parametro_Pagamento_Eletronico;
using formstest::AbaixoDeUm;
using formstest::NaoInteiro;

// Types good and bad texts into the account dialog's boxes and checks the message each one draws,
// then saves and reads the stored row back. SetUp loads these rows and opens the window; the test
// puts the window's dataset on account 9002, and the dialog edits that same row. Accepted texts
// stay in the row while the cases run, so the last good text of each box makes up what is saved.
// The parameter table is emptied first, leaving the one row inserted here.
constexpr const char* kFixture = R"SQL(
DELETE FROM velor_fin.parametro_dda_usuario;
DELETE FROM velor_fin.parametro_eletronico_dda;
DELETE FROM velor_fin.parametro_pagamento_eletronico;
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
  VALUES (901, 237, '0100', 'A') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9001, 901, '1111', 'Bradesco 1'), (9002, 901, '2222', 'Bradesco 2') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.tipo_baixa VALUES (1, 'Débito em conta') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.historico_bancario VALUES (5, 'Pagamento fornecedor') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_movimento VALUES ('DB', 'Débito') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, padrao,
  filtra_data_pagamento, permite_titulos_vencidos) VALUES (237, 9002, 0, 0, 0);
)SQL";


class ParametroCaixas : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::Exec(conn, kFixture);
    app.CreateForm(frame::F_PesquisaGlobal);
    epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
    // The entry point fills the global window pointer. When this assertion fails SetUp returns at
    // once and w stays null, yet TearDown still runs, which is why it tests w.
    ASSERT_TRUE(F_Parametro_Pagamento_Eletronico);
    w = F_Parametro_Pagamento_Eletronico.get();
  }
  void TearDown() override {
    // No answer is scripted for this click, so a test must leave nothing unsaved that the window
    // would ask about.
    if (w && w->Visible()) user.Click(*w->B_Sair);
    FormsTest::TearDown();
  }
  std::string Sql(const std::string& s) { return testsupport::Scalar(conn, s); }
  std::string Campo(const char* nome) { return w->Q_Parametro->FieldByName(nome).AsString(); }

  void Confere(ui::Form& janela, const std::vector<formstest::CasoDeCaixa>& casos) {
    formstest::ConfereCaixas(presenter, user, janela, casos);
  }

  // Borrowed from the global pointer, which keeps the ownership.
  TF_Parametro_Pagamento_Eletronico* w = nullptr;
};

TEST_F(ParametroCaixas, CodesAreWholeNumbersFromOneAndTextsLoseTheirBlanks) {
  user.Click(*w->TabSheet2);
  ASSERT_TRUE(w->Q_Parametro->Locate("SEQUENCIAL_CONTA_CORRENTE", rtl::Variant(9002)));
  // Only registers the script; it runs when the click on SpeedButton2 further down opens the
  // dialog, so it has to be set before that click.
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form& janela) {
    auto& d = *w->F_Detalhe_Banco;
    // Each case is a box, the text typed and the message expected, "" meaning accepted. The comma
    // is the decimal sign, so "23,7" is refused and not rounded to 24; the dot separates
    // thousands, so "2.37" is badly grouped and is not read as 237. "100" has three digits where
    // the approval count takes two. The bank comes before the account because an account number is
    // looked for within the row's bank, and each refused box gets a good text before the next one.
    Confere(janela, {
                        {d.DBEdit2, "0", AbaixoDeUm("0", "Banco")},
                        {d.DBEdit2, "23,7", NaoInteiro("23,7", "Banco")},
                        {d.DBEdit2, " 237 ", ""},
                        {d.DBEdit3, " 1111 ", ""},
                        {d.DBEdit5, "1,5", NaoInteiro("1,5", "Tipo Baixa")},
                        {d.DBEdit5, "-1", AbaixoDeUm("-1", "Tipo Baixa")},
                        {d.DBEdit5, "1", ""},
                        {d.DBEdit6, "1,5", NaoInteiro("1,5", "Histórico Bancário")},
                        {d.DBEdit6, "5", ""},
                        {d.DBEdit7, " DB ", ""},
                        {d.DBEdit1, "2.37", NaoInteiro("2.37", "Quantidade Aprovação")},
                        {d.DBEdit1, "-2", "'-2' não é um valor válido para o campo \"Quantidade Aprovação\": ele não "
                                          "aceita valores negativos."},
                        {d.DBEdit1, "100",
                         "Valor numérico grande demais para o campo \"Quantidade Aprovação\": ele aceita até 2 dígitos "
                         "antes da vírgula."},
                        {d.DBEdit1, "2", ""},
                        {d.DBEdit4, " A1 ", ""},
                        {d.DBEdit9, " /srv/remessa ", ""},
                    });
    // The descriptions prove the blanks were dropped before the look-up: " 1111 " found account
    // 9001 of bank 237, and " DB " found its kind of movement.
    EXPECT_EQ(Campo("NOME_CONTA"), "Bradesco 1");
    EXPECT_EQ(Campo("TIPO_ESPECIE"), "Débito");
    user.Click(*d.B_Grava);
  });
  user.Click(*w->SpeedButton2);
  // No WHERE is needed, as the table holds one row, moved from account 9002 to 9001 by the typed
  // number. concat_ws skips nulls, so a column left unset would shorten the text and fail the
  // comparison.
  EXPECT_EQ(Sql("SELECT concat_ws('|', codigo_banco, sequencial_conta_corrente, codigo_tipo_baixa, "
                "codigo_historico_bancario, codigo_especie_movimento, quantidade_aprovacao, codigo_comunicacao, "
                "diretorio_arquivo_remessa) FROM velor_fin.parametro_pagamento_eletronico"),
            "237|9001|1|5|DB|2|A1|/srv/remessa");
}

}  // namespace
