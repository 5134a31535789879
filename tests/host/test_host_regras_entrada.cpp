// The edges of a title's entry checks, end to end: velor-host opens the title list on the demo data,
// a script makes the entries a clerk would, and sql steps check what was stored.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"

namespace {

const char* const kTitulo =
    "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1' "
    "AND codigo_fornecedor = 1001)";

class HostRegrasEntrada : public testsupport::DemoScripts {
 protected:
  HostRegrasEntrada() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// A new title for invoice 000123/1 of the Rápido Cerrado carrier is saved when its first payment row
// is asked for; the clerk then sees the invoice is the Ipiranga head office's and moves the title
// there, where that invoice has its title already: refused, and nothing of the move is stored. Moved to
// the Campinas branch, which has no such invoice, it is stored.
TEST_F(HostRegrasEntrada, ATitleMovedToASupplierThatHasItsInvoiceAlreadyIsRefused) {
  const std::string fornecedores =
      "sql \"SELECT string_agg(codigo_fornecedor::text, ',' ORDER BY codigo_fornecedor) FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo = '000123/1'\" ";
  auto fornecedor = [](const char* codigo) {
    return std::string("type F_Titulo_Pagar_Detalhe.DBEdit2 \"") + codigo +
           "\"\n"
           "key F_Titulo_Pagar_Detalhe.DBEdit2 Tab\n";
  };
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "click F_Titulo_Pagar.B_Novo\n"
      "window F_Titulo_Pagar_Detalhe\n" +
      fornecedor("1003") +
      "type F_Titulo_Pagar_Detalhe.DBEdit1 \"000123/1\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit1 Tab\n"
      "type F_Titulo_Pagar_Detalhe.DBDateEdit2 \"" +
      rtl::DateToStr(rtl::IncDay(rtl::Date(), 30)) +
      "\"\n"
      "key F_Titulo_Pagar_Detalhe.DBDateEdit2 Tab\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit7 \"870,00\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Sair\n"
      "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
      "answer No\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n" +
      fornecedores + "\"1001,1003\"\n" + fornecedor("1001") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message warning \"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
      "espécie e empresa!\"\n"
      "answer OK\n" +
      fornecedores + "\"1001,1003\"\n" + fornecedor("1002") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n" +
      fornecedores + "\"1001,1002\"\n" +
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A due-date change's complement is a whole date: a two-digit year is refused however it is typed,
// nothing is stored, and the same date with its four-digit year is stored.
TEST_F(HostRegrasEntrada, ADateComplementWithATwoDigitYearIsRefused) {
  const std::string conta = std::string(
                                "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia WHERE "
                                "sequencial_titulo_pagar = ") +
                            kTitulo + "\" ";
  std::string script = "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
                       "click F_Titulo_Pagar_Detalhe.TabSheet5\n"
                       "click F_Titulo_Pagar_Detalhe.b_add_ocorrencia\n"
                       "window F_Titulo_Pagar_Detalhe_Ocorrencia\n"
                       "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"2\"\n"
                       "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n";
  for (const char* dois : {"31/12/27", "311227", "1/1/27"})
    script += std::string("type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"") + dois + "\"\n" +
              "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
              "message warning \"O Complemento da ocorrência \\\"ALTERAÇÃO DE VENCIMENTO\\\" deve ser uma data "
              "válida (dd/mm/aaaa)! Por favor, verifique!\"\n"
              "answer OK\n" +
              conta + "\"0\"\n";
  script +=
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"31/12/2027\"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n" +
      conta + "\"1\"\n" +
      std::string("sql \"SELECT complemento FROM velor_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = ") +
      kTitulo +
      "\" \"31/12/2027\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n";
  auto [code, out] = Roda(script);
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
