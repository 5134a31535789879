// The receipt of the host's default layout on the demo's settled title NF 9981, whose supplier has no
// address: velor-host prints it from the title list's preview to a PDF, read back with pdftotext.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/rtl/Strings.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/TestFiles.h"

namespace {

class HostReciboA : public testsupport::DemoScripts {
 protected:
  HostReciboA() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

TEST_F(HostReciboA, NoSeparatorStandsBetweenTheEmptyPartsOfTheSuppliersAddress) {
  const std::string pdf = testsupport::TestFile("recibo_a.pdf");
  auto [code, out] = Roda(
      "sql \"UPDATE velor.config_velor SET imprime_recibo_pagar = NULL RETURNING 'A'\" \"A\"\n"
      "sql \"SELECT coalesce(endereco, '') || coalesce(numero, '') FROM velor_mat.fornecedor WHERE codigo_fornecedor = 1004\" \"\"\n"
      "window F_Titulo_Pagar\n"
      "click F_Titulo_Pagar.CheckBox1\n"
      "click F_Titulo_Pagar.CheckBox2\n"
      "type F_Titulo_Pagar.Word_Search \"NF 9981\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Recibo\n"
      "window F_Preview\n"
      "click F_Preview.B_Imprime\n"
      "click F_Preview.B_Sair\n"
      "closed F_Preview\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n",
      "VELOR_PRINTER_PDF=" + testsupport::Quote(pdf));
  ASSERT_EQ(code, 0) << out;
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout " + testsupport::Quote(pdf) + " -");
  ASSERT_EQ(lido.code, 0) << lido.output;
  const std::string& t = lido.output;
  for (const char* esperado : {"RECIBO", "NF 9981", "245,90", "Papelaria Central Comércio Ltda", "12345-6"})
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  // The line under the supplier's name, and every other, holds no separator on its own or at an end.
  std::istringstream linhas(t);
  for (std::string l; std::getline(linhas, l);) {
    const std::string x = rtl::Trim(l);
    if (x.empty()) continue;
    EXPECT_NE(x.front(), ',') << l << "\n" << t;
    EXPECT_NE(x.back(), ',') << l << "\n" << t;
    EXPECT_NE(x.back(), '-') << l << "\n" << t;
  }
  if (!getenv("VELOR_KEEP_TEST_FILES")) std::filesystem::remove(pdf);
}

}  // namespace
