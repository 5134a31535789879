// The title similarity search end to end: velor-host opens it through the test route as the DDA
// window does for a bill (supplier group, company, value and margin as session parameters), a script
// reads both lists, searches and picks a title, and the key the window gives back is checked; the
// Qt presenter shows it for a screenshot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

// Runs velor-host as a separate process against a fresh database and judges it by exit code and
// printed output. SetUp fills the database, Script turns step text into a file, and Run builds the
// shell command around the bill's parameters and hands back code and output as a pair. Script is
// called inside Run's argument list, so the file is complete before the host starts. Paths
// collected in files_ are deleted in TearDown. The derived fixture swaps the five hand-made titles
// for the demo data by overriding Demo, and keeps everything else.
class HostSimilaridade : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Demo()) {
      testsupport::LoadDemo(db, VELOR_SOURCE_DIR);
      return;
    }
    PGconn* c = db.Connect();
    // The rows sit around a bill of 1530 with margin 5: 301 and 302 are the exact ones, 303
    // (1490,00) and 304 (1600,40) fall inside the margin, and 305 (1700,00) lies outside, so it
    // must show in neither list. Each supplier of the group has one exact and one similar title,
    // which is why narrowing to the branch, supplier 11, leaves one row in each list: 302 and 304.
    // Changing a value here changes the row counts the scripts expect.
    testsupport::Exec(c, R"SQL(
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz') ON CONFLICT DO NOTHING;
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES
        (10, 'AÇOS PAULISTA LTDA', '11.222.333/0001-81'), (11, 'AÇOS PAULISTA FILIAL CAMPINAS', '11.222.333/0002-62');
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor,
          numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)
      VALUES (301, 10, current_date + 5, 1530.00, 'NF-301', 1, 1, 1),
             (302, 11, current_date + 5, 1530.00, 'NF-302', 1, 1, 1),
             (303, 10, current_date + 5, 1490.00, 'NF-303', 1, 1, 1),
             (304, 11, current_date + 5, 1600.40, 'NF-304', 1, 1, 1),
             (305, 10, current_date + 5, 1700.00, 'NF-305', 1, 1, 1);
    )SQL");
    PQfinish(c);
  }
  void TearDown() override {
    for (const std::string& f : files_) std::filesystem::remove(f);
  }
  // Must stay virtual: gtest calls SetUp once the fixture is fully constructed, so the derived
  // answer is the one SetUp sees.
  virtual bool Demo() const { return false; }
  // The bill: its supplier group, value and margin.
  std::pair<int, std::string> Run(const std::vector<std::string>& extra, const std::string& env = "",
                                  const std::string& fornecedores = "10,11", const std::string& valor = "1530") {
    // The environment assignment goes in front unquoted, since the shell would take a quoted one
    // for the name of a program.
    std::string cmd = env.empty() ? "" : env + " ";
    cmd += Quote(VELOR_HOST_EXE);
    // A braced list in a range-for needs one element type throughout, hence the std::string around
    // the plain literals; the "NAME=" + value entries are strings already.
    for (const std::string& a :
         {std::string("--db"), db.Conninfo(), std::string("--module"), std::string(FINPAYABLES_SO), std::string("--call"),
          std::string("window:F_PesquisaTitulosComSimilaridade"), std::string("--param"), "FORNECEDORES=" + fornecedores,
          std::string("--param"), std::string("EMPRESA=1"), std::string("--param"), "VALOR=" + valor,
          std::string("--param"), std::string("MARGEM=5")})
      cmd += " " + Quote(a);
    for (const std::string& a : extra) cmd += " " + Quote(a);
    const testsupport::CommandRun run = testsupport::RunCommand(cmd);
    return {run.code, run.output};
  }
  std::string Script(const std::string& text) {
    // The number in the name is the count of files so far, so the push_back below is what gives a
    // second script of the same test another name.
    std::string path = testsupport::TestFile("similaridade-" + std::to_string(files_.size()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is used.
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }

  testsupport::TestDatabase db;
  std::vector<std::string> files_;
};

TEST_F(HostSimilaridade, AScriptReadsTheListsSearchesAndPicksASimilarTitle) {
  auto [code, out] = Run({"--script", Script(
      "window F_PesquisaTitulosComSimilaridade\n"
      "expect F_PesquisaTitulosComSimilaridade.Caption \"Pesquisa\"\n"
      "# 1.530,00 exactly, and within 5 % (1.453,50 to 1.606,50) but not equal\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Correspondente.RowCount \"2\"\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Similares.RowCount \"2\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE valor BETWEEN 1453.5 AND 1606.5 AND valor <> 1530\" \"2\"\n"
      "expect F_PesquisaTitulosComSimilaridade.ComboBox2.Text \"Contendo\"\n"
      "# the branch's titles only\n"
      "choose F_PesquisaTitulosComSimilaridade.ComboBox1 \"Razão Social Fornecedor\"\n"
      "type F_PesquisaTitulosComSimilaridade.Word_Search \"filial\"\n"
      "key F_PesquisaTitulosComSimilaridade.Word_Search Enter\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Correspondente.RowCount \"1\"\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Similares.RowCount \"1\"\n"
      "select F_PesquisaTitulosComSimilaridade.grd_Similares 1\n"
      "click F_PesquisaTitulosComSimilaridade.B_Sair\n"
      "closed F_PesquisaTitulosComSimilaridade\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 304\" \"1\"\n")});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("F_PesquisaTitulosComSimilaridade.Result 304"), std::string::npos) << out;
}

// A number typed for a number column is read once with the session's separators and the column meets
// that number: "1.530,00" on "Valor Aberto" finds the exact titles, "304,0" the title of key 304; a
// text the column cannot hold is refused in Portuguese naming the column.
TEST_F(HostSimilaridade, ANumberTypedForANumberColumnFindsWhatItsNumberFinds) {
  const std::string j = "F_PesquisaTitulosComSimilaridade.";
  // One search as script steps: column, operator, text, then Enter to run it. The window stays
  // open between searches, so each call sets all three again.
  auto busca = [&](const char* coluna, const char* operador, const char* texto) {
    return "choose " + j + "ComboBox1 \"" + coluna + "\"\n" + "choose " + j + "ComboBox2 \"" + operador + "\"\n" +
           "type " + j + "Word_Search \"" + texto + "\"\n" + "key " + j + "Word_Search Enter\n";
  };
  auto linhas = [&](int correspondentes, int similares) {
    return "expect " + j + "grd_Correspondente.RowCount \"" + std::to_string(correspondentes) + "\"\n" +
           "expect " + j + "grd_Similares.RowCount \"" + std::to_string(similares) + "\"\n";
  };
  // With "=" 1.530,00 the two exact titles stay and the similar list empties. With "> 1530,5" the
  // exact ones drop out, and of the similar ones 1600,40 passes while 1490,00 does not, giving 0
  // and 1. "1530.00" has two digits after the thousands sign, so it is refused, and F_Erro has to
  // be closed before the next search. Key 304 leaves a single similar row, the one picked at the
  // end.
  auto [code, out] = Run({"--script", Script(
      "window F_PesquisaTitulosComSimilaridade\n" +
      busca("Valor Aberto", "=", "1.530,00") + linhas(2, 0) +
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE valor = 1530\" \"2\"\n" +
      busca("Valor Aberto", ">", "1530,5") + linhas(0, 1) +
      busca("Valor Aberto", "=", "1530.00") +
      "window F_Erro\n"
      "expect F_Erro.Memo1.Text \"Erro: '1530.00' não é um número válido para o campo \\\"Valor Aberto\\\"\"\n"
      "click F_Erro.SpeedButton1\n"
      "closed F_Erro\n" +
      busca("Chave Título", "=", "304,0") + linhas(0, 1) +
      "sql \"SELECT valor FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 304\" \"1600.40\"\n"
      "select F_PesquisaTitulosComSimilaridade.grd_Similares 1\n"
      "click F_PesquisaTitulosComSimilaridade.B_Sair\n"
      "closed F_PesquisaTitulosComSimilaridade\n")});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("F_PesquisaTitulosComSimilaridade.Result 304"), std::string::npos) << out;
  // Checked apart from the counts: a type error from the server in the output fails the test even
  // if the script went through.
  EXPECT_EQ(out.find("inconsistent types"), std::string::npos) << out;
}

TEST_F(HostSimilaridade, CancelGivesBackNothing) {
  auto [code, out] = Run({"--script", Script(
      "window F_PesquisaTitulosComSimilaridade\n"
      "click F_PesquisaTitulosComSimilaridade.b_detalhe\n"
      "closed F_PesquisaTitulosComSimilaridade\n")});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("F_PesquisaTitulosComSimilaridade.Result Null"), std::string::npos) << out;
}

TEST_F(HostSimilaridade, TheQtPresenterShowsTheWindow) {
  const std::string png = testsupport::TestFile("similaridade.png");
  // Listed before the run so TearDown clears it even when the test fails; removing a file that was
  // not written is no error.
  files_.push_back(png);
  auto [code, out] = Run({"--modal", "--screenshot", png}, "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(code, 0) << out;
  std::ifstream in(png, std::ios::binary);
  // Zero-filled so that a missing or short file compares unequal to the PNG signature instead of
  // reading uninitialised bytes. The explicit length 8 keeps both strings the same size.
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The demo's DDA desk: the Sorocaba branch's bill of 2.315,60 has one exact title in its group and
// two within the margin.
class HostSimilaridadeDemo : public HostSimilaridade {
 protected:
  bool Demo() const override { return true; }
};

TEST_F(HostSimilaridadeDemo, TheBranchsBillFindsItsGroupsExactAndSimilarTitles) {
  // A margin of 5 % on 2315,60 is 115,78, so the similar titles lie between 2199,82 and 2431,38.
  // The sql step first makes sure the demo still holds this bill with no title linked. Esc on the
  // similar list gives back the row selected there, here the second one, key 9104. The empty
  // string after the script is the environment, passed just to reach the group and value; the
  // value is written with '.', unlike text typed in the search.
  auto [code, out] = Run({"--script", Script(
      "window F_PesquisaTitulosComSimilaridade\n"
      "sql \"SELECT count(*) FROM velor_fin.importacao_dda_item WHERE valor_doc = 2315.60 AND sequencial_titulo_pagar IS NULL\" \"1\"\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Correspondente.RowCount \"1\"\n"
      "expect F_PesquisaTitulosComSimilaridade.grd_Similares.RowCount \"2\"\n"
      "select F_PesquisaTitulosComSimilaridade.grd_Similares 2\n"
      "key F_PesquisaTitulosComSimilaridade.grd_Similares Esc\n"
      "closed F_PesquisaTitulosComSimilaridade\n")},
      "", "1010,1011", "2315.60");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("F_PesquisaTitulosComSimilaridade.Result 9104"), std::string::npos) << out;
}

}  // namespace
