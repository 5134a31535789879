// The payable-title list end to end: velor-host opens it through the test route (no business
// export opens it), a script filters by company and status, opens a title and closes, and the
// database is checked with sql steps.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestDb.h"

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Le(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class HostTitulos : public ::testing::Test {
 protected:
  void SetUp() override {
    PGconn* c = db.Connect();
    for (const char* f : {"/host/demo/100_demo.sql", "/host/demo/140_demo_titulos.sql"})
      testsupport::Exec(c, Le(std::string(VELOR_SOURCE_DIR) + f));
    PQfinish(c);
  }
  void TearDown() override { std::filesystem::remove(script_); }
  std::pair<int, std::string> Lista(const std::string& text) {
    std::ofstream(script_) << text;
    std::string cmd = Quote(VELOR_HOST_EXE);
    for (const std::string& a : {std::string("--db"), db.Conninfo(), std::string("--module"),
                                 std::string(FINPAYABLES_SO), std::string("--call"), std::string("window:F_Titulo_Pagar"),
                                 std::string("--modal"), std::string("--script"), script_})
      cmd += " " + Quote(a);
    cmd += " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = p ? pclose(p) : -1;
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
  }

  testsupport::TestDatabase db;
  std::string script_ = std::filesystem::temp_directory_path() / ("velor-titulos-" + std::to_string(getpid()) + ".txt");
};

TEST_F(HostTitulos, TheListFiltersByCompanyAndStatusAndOpensATitle) {
  auto [code, out] = Lista(
      "window F_Titulo_Pagar\n"
      "expect F_Titulo_Pagar.Caption \"Título a Pagar\"\n"
      "# every company: the open titles not yet due\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE data_baixa IS NULL AND data_vencimento >= current_date\" \"6\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"6\"\n"
      "# the overdue ones as well\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"10\"\n"
      "# one company\n"
      "choose F_Titulo_Pagar.Combo_Empresa \"( 02) Distribuidora Açaí do Norte S.A.\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE codigo_empresa = 2 AND data_baixa IS NULL\" \"3\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"3\"\n"
      "# settled only\n"
      "click F_Titulo_Pagar.CheckBox1\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "click F_Titulo_Pagar.CheckBox2\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "# a search by number\n"
      "click F_Titulo_Pagar.CheckBox1\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "choose F_Titulo_Pagar.Combo_Empresa \"<Todas>\"\n"
      "type F_Titulo_Pagar.Word_Search \"cT-44\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"2\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'CT-44%'\" \"2\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
