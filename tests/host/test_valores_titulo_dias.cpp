// The title package's values at the edges of a day, where the kept paid sums and their last-payment bound decide:
// a payment at midnight belongs to the day it starts, a title settled on the day asked is no longer open, and an
// invoice payment moved to another day takes the bound with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestDb.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

class ValoresTituloDias : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(conn, R"SQL(
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (951, 'Empresa Dias', 1);
      INSERT INTO velor_fin.especie_titulo VALUES (951, 'DIA', 'DIAS');
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (951, 'Fornecedor Dias');
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento,
          data_vencimento_original, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice,
          codigo_empresa_local, usuario_criacao)
        VALUES (951, 951, current_date - 30, current_date + 30, current_date + 30, 100, 'DIA-1', 951, 951, 1, 951,
                'VELOR_APP');
    )SQL");
  }

  // "open/paid/updated" of the title on the day current_date + dias (at the time of day given).
  std::string Valores(int dias, const char* hora = "00:00") {
    const std::string dia = "(current_date + " + std::to_string(dias) + " + time '" + hora + "')::oracle.date";
    return Scalar(conn, "SELECT velor_fin__pkg_titulo_pagar.valor_aberto(951, " + dia +
                            ")::float8 || '/' || velor_fin__pkg_titulo_pagar.valor_liquidado(951, " + dia +
                            ")::float8 || '/' || velor_fin__pkg_titulo_pagar.valor_atualizado(951, " + dia +
                            ")::float8");
  }
};

TEST_F(ValoresTituloDias, TheDayAskedDecidesWhatIsPaidAndOpen) {
  struct Dia {
    int dias;
    const char* hora;
    const char* valores;
  };
  const struct Caso {
    const char* nome;
    const char* sql;  // what happens to the title
    std::vector<Dia> dias;
  } casos[] = {
      {"a payment at midnight of the next day",
       "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago) "
       "VALUES (951, current_date + 1, 40)",
       {{0, "23:59", "100/0/100"}, {0, "00:00", "100/0/100"}, {1, "00:00", "60/40/60"}}},
      {"settled on the day asked",
       "UPDATE velor_fin.titulo_pagar SET data_baixa = current_date WHERE sequencial_titulo_pagar = 951",
       {{-1, "12:00", "100/0/100"}, {0, "00:00", "0/0/0"}, {0, "18:00", "0/0/0"}}},
      {"an invoice payment moved to a later day only",
       "INSERT INTO velor_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_pago) "
       "VALUES (951, current_date - 5, 20);"
       "UPDATE velor_fin.pagamento_fatura SET data_pagamento = current_date + 10 WHERE sequencial_titulo_pagar = 951",
       {{0, "12:00", "100/0/100"}, {9, "12:00", "100/0/100"}, {10, "00:00", "80/20/80"}}},
      {"an invoice payment moved to an earlier day only",
       "INSERT INTO velor_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_pago) "
       "VALUES (951, current_date + 10, 20);"
       "UPDATE velor_fin.pagamento_fatura SET data_pagamento = current_date - 5 WHERE sequencial_titulo_pagar = 951",
       {{-6, "12:00", "100/0/100"}, {0, "12:00", "80/20/80"}, {10, "00:00", "80/20/80"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, "BEGIN");
    Exec(conn, c.sql);
    for (const Dia& d : c.dias) EXPECT_EQ(Valores(d.dias, d.hora), d.valores) << "day +" << d.dias << " " << d.hora;
    Exec(conn, "ROLLBACK");
  }
}

}  // namespace
