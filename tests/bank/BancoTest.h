#pragma once
// The bank registry through a person's hands against the real server: the list open in F_Banco, the
// shared search dialog of the module, and a few banks, agencies and accounts.

#include <string>

#include "bank/U_Banco.h"
#include "bank/U_BancoDetalhe.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace banktest {

// Banks 1 and 237 (with the host's standard slip rows) and 748 (none); bank 237 has two accounts,
// bank 341 an account with the same number as one of 237's. The cheque columns of the second and
// third cheque of 237 hold values set elsewhere.
inline constexpr const char* kFixture = R"SQL(
UPDATE velor_fin.banco SET sequencial_conta_corrente = NULL;
DELETE FROM velor_fin.conta_corrente WHERE sequencial_conta_corrente IN (9001, 9002, 9003);
DELETE FROM velor_fin.agencia WHERE sequencial_agencia IN (901, 902);
DELETE FROM velor_fin.banco WHERE codigo_banco NOT IN (1, 237, 341, 748);
INSERT INTO velor_fin.banco (codigo_banco, nome, home_page, coluna_valor_cheque2, coluna_ano_cheque3, quantidade_cheques)
  VALUES (237, 'BANCO BRADESCO S.A.', 'www.bradesco.com.br', 41, 77, 3), (1, 'BANCO DO BRASIL S.A.', NULL, NULL, NULL, 1),
         (341, 'ITAU UNIBANCO S.A.', NULL, NULL, NULL, 1), (748, 'SICREDI', NULL, NULL, NULL, 1)
  ON CONFLICT (codigo_banco) DO UPDATE SET nome = EXCLUDED.nome, home_page = EXCLUDED.home_page,
    coluna_valor_cheque2 = EXCLUDED.coluna_valor_cheque2, coluna_ano_cheque3 = EXCLUDED.coluna_ano_cheque3,
    quantidade_cheques = EXCLUDED.quantidade_cheques;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
  VALUES (901, 237, '0100', 'Centro'), (902, 341, '0200', 'Paulista');
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9001, 901, '1111', 'Bradesco Movimento'), (9003, 901, '2222', 'Bradesco Cobrança'),
         (9002, 902, '1111', 'Itaú Mesmo Número');
UPDATE velor_fin.banco SET sequencial_conta_corrente = 9003 WHERE codigo_banco = 237;
)SQL";

class BancoTest : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    testsupport::Exec(conn, kFixture);
    frame::F_PesquisaGlobal5 = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  }
  // The registry as the payment-modality window leaves it while it is open.
  bank::TF_Banco& Abre() {
    bank::F_Banco = ui::CreateForm<bank::TF_Banco>(&app);
    bank::F_Banco->Show();
    return *bank::F_Banco;
  }
  bank::TF_BancoDetalhe& Detalhe() { return *bank::F_BancoDetalhe; }
  std::string Sql(const std::string& s) { return testsupport::Scalar(conn, s); }
  // Moves the list to the bank of that number.
  void VaiPara(bank::TF_Banco& f, int codigo) {
    ASSERT_TRUE(f.MainTable->Locate("CODIGO_BANCO", rtl::Variant(codigo))) << codigo;
  }
  forms::TF_PesquisaGlobal5& Busca() { return *frame::F_PesquisaGlobal5; }
};

}  // namespace banktest
