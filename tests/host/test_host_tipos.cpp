// A payment row's check digit and account end to end: velor-host opens the title list on the demo data,
// a script types into the boxes texts longer than their columns, and the boxes refuse them whole
// rather than cut them into another digit or account; sql steps check what was stored.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

const char* const kTitulo =
    "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

std::string Escapa(std::string s) {
  for (size_t i = 0; (i = s.find('"', i)) != std::string::npos; i += 2) s.insert(i, "\\");
  return s;
}
// The module's error window tells the refusal; the clerk closes it and stays on the box.
std::string Recusa(const std::string& mensagem) {
  return "window F_Erro\n"
         "expect F_Erro.Memo1.Text \"Erro: " +
         Escapa(mensagem) +
         "\"\n"
         "click F_Erro.SpeedButton1\n"
         "closed F_Erro\n";
}
std::string Digita(const std::string& caixa, const std::string& texto) {
  return "type " + caixa + " \"" + texto + "\"\nkey " + caixa + " Tab\n";
}

class HostTipos : public testsupport::DemoScripts {
 protected:
  HostTipos() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

TEST_F(HostTipos, APaymentRowsDigitAndAccountLongerThanTheirColumnsAreRefusedWhole) {
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  auto [code, out] =
      Roda("window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
           "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
           "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
           "window F_Titulo_Pagar_Detalhe_Modalidade\n" +
           Digita(m + "DBEdit2", "237") + "choose " + m + "DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n" +
           Digita(m + "DBEdit19", "341") + Digita(m + "dbeDigContaPagFor", "1 2") +
           Recusa("'1 2' não é um dígito válido para o campo \"Dígito\": ele aceita só algarismos e letras") +
           Digita(m + "dbeDigContaPagFor", "123") +
           Recusa("'123' não é um dígito válido para o campo \"Dígito\": ele aceita um só algarismo ou letra") +
           Digita(m + "dbeDigContaPagFor", " 7 ") + Digita(m + "dbeContaPagFor", "1234567890123456") +
           Recusa("Valor numérico grande demais para o campo \"Conta Corrente\": ele aceita até 15 dígitos antes da "
                  "vírgula.") +
           Digita(m + "dbeContaPagFor", "123.456.789.012.345") + Digita(m + "DBEdit1", "100,00") + "click " + m +
           "B_Grava\n"
           "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
           "sql \"SELECT concat_ws('|', conta_corrente_fornecedor, digito_conta_fornecedor) FROM "
           "velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " +
           kTitulo +
           "\" \"123456789012345|7\"\n"
           "click F_Titulo_Pagar_Detalhe.B_Sair\n"
           "closed F_Titulo_Pagar_Detalhe\n"
           "click F_Titulo_Pagar.B_Sair\n"
           "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
