// The README's demo paths as a new user walks them: the README's own lines (the variables of its demo
// paths and each row's commands, read from README.md) run through bash, in a folder laid out as the
// source folder is (build/, host/, scripts/), on a database holding the whole demo of host/demo; the
// command that opens a window gets --script, as the README allows, with a script reaching the path's
// window with the data it needs, and sql steps checking what it stored, then --screenshot. Everything
// runs on a machine with no screen; scripts/demo itself runs there too, in a time zone of another day.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

struct Caminho {
  std::string id;    // the test's name
  std::string path;  // the README row's "path"
  // The script; {AMOSTRA} stands for the test's copy of the file the row's "sample" names first,
  // {PAGAMENTO} for the date the demo paid NF 9981 on. A row that opens no window runs as written,
  // without one, and `confere` checks what it stored.
  std::string passos;
  bool leitor = false;    // COM1 a terminal of the test's own
  bool pdf = false;       // the workstation's printer a PDF, read back afterwards
  std::string escreve{};  // the file the row's command writes, from the folder it runs in
  // A variant the row names: this text of its commands replaced by that one.
  std::pair<std::string, std::string> troca{};
  std::pair<std::string, std::string> confere{};  // a query on the database and its answer
};

std::ostream& operator<<(std::ostream& o, const Caminho& c) { return o << c.id; }

// "&Importar" on one of the sample files scripts/demo writes dated today: its three bills stored and
// shown beside what the window listed of its bank, each of company 1's titles they announce found.
std::string Importa(int banco, int retorno, int listados) {
  const std::string lote = "FROM velor_fin.importacao_dda_item i JOIN velor_fin.importacao_dda d USING (id_importacao_dda) "
                           "WHERE d.codigo_banco = " + std::to_string(banco) + " AND d.numero_retorno_banco = " +
                           std::to_string(retorno);
  return "window F_IntegracaoDDA\n"
         "expect F_IntegracaoDDA.cxGridDDA.RowCount \"" + std::to_string(listados) + "\"\n"
         "click F_IntegracaoDDA.b_imprime\n"
         "file \"{AMOSTRA}\"\n"
         "message information \"Importação do Arquivo Concluída.\"\n"
         "answer OK\n"
         "expect F_IntegracaoDDA.cxGridDDA.RowCount \"" + std::to_string(listados + 3) + "\"\n"
         "sql \"SELECT count(*) || '/' || count(i.sequencial_titulo_pagar) " + lote + "\" \"3/3\"\n"
         "click F_IntegracaoDDA.B_Sair\n"
         "closed F_IntegracaoDDA\n";
}

const std::string kAbreTitulo = "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false);

const char* const kFechaTitulo =
    "click F_Titulo_Pagar_Detalhe.B_Sair\n"
    "closed F_Titulo_Pagar_Detalhe\n"
    "click F_Titulo_Pagar.B_Sair\n"
    "closed F_Titulo_Pagar\n";

// Title 000123/1 split between commitments 7 and 9 on cost objects 3 and 4.
std::string CustoDoTitulo() {
  auto linha = [](const char* valor, const char* empenho, const char* objeto) {
    return std::string("click F_Titulo_Pagar_Detalhe.b_adiciona\n"
                       "window F_Titulo_Pagar_Detalhe_Custo\n") +
           (*valor ? std::string("type F_Titulo_Pagar_Detalhe_Custo.DBEdit1 \"") + valor + "\"\n" : "") +
           "type F_Titulo_Pagar_Detalhe_Custo.DBEdit3 \"" + empenho + "\"\n"
           "key F_Titulo_Pagar_Detalhe_Custo.DBEdit3 Tab\n"
           "type F_Titulo_Pagar_Detalhe_Custo.DBEdit2 \"" + objeto + "\"\n"
           "key F_Titulo_Pagar_Detalhe_Custo.DBEdit2 Tab\n"
           "click F_Titulo_Pagar_Detalhe_Custo.B_Grava\n"
           "closed F_Titulo_Pagar_Detalhe_Custo\n";
  };
  return std::string(kAbreTitulo) + "click F_Titulo_Pagar_Detalhe.TabSheet2\n" + linha("1.000,00", "7", "3") +
         linha("", "9", "4") +
         "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "closed F_Titulo_Pagar_Detalhe\n"
         "sql \"SELECT string_agg(c.valor || '/' || c.codigo_empenho || '/' || c.codigo_objeto_custo, ' ' ORDER BY "
         "c.id_custo_titulo_pagar) FROM velor_fin.custo_titulo_pagar c JOIN velor_fin.titulo_pagar t USING "
         "(sequencial_titulo_pagar) WHERE t.numero_titulo = '000123/1'\" \"1000/7/3 520/9/4\"\n"
         "click F_Titulo_Pagar.B_Sair\n"
         "closed F_Titulo_Pagar\n";
}

const char* const kAbreModalidade =
    "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
    "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
    "window F_Titulo_Pagar_Detalhe_Modalidade\n";

const char* const kFechaModalidade =
    "click F_Titulo_Pagar_Detalhe_Modalidade.B_Sair\n"
    "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
    "answer No\n"
    "closed F_Titulo_Pagar_Detalhe_Modalidade\n";

// Each of the README's paying banks taken in the title's payment window: its name, its page (the
// banks without a page of their own show none), and Sicoob's list of kinds.
std::string BancosPagadores() {
  const struct {
    const char* codigo;
    const char* nome;
    const char* aba;
  } bancos[] = {{"1", "BANCO DO BRASIL S.A.", "TabBrasil"},
                {"33", "BANCO SANTANDER (BRASIL) S.A.", "TabSantander"},
                {"104", "CAIXA ECONÔMICA FEDERAL", nullptr},
                {"237", "BANCO BRADESCO S.A.", "TabBradesco"},
                {"341", "ITAÚ UNIBANCO S.A.", "TabItau"},
                {"748", "BANCO COOPERATIVO SICREDI S.A.", nullptr},
                {"756", "BANCO COOPERATIVO DO BRASIL - SICOOB", "TbSSicoob"}};
  std::string s = std::string(kAbreTitulo) + kAbreModalidade;
  for (const auto& b : bancos) {
    s += std::string("type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"") + b.codigo + "\"\n"
         "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n"
         "expect F_Titulo_Pagar_Detalhe_Modalidade.DBText2.Caption \"" + b.nome + "\"\n";
    if (b.aba) s += std::string("expect F_Titulo_Pagar_Detalhe_Modalidade.") + b.aba + ".TabVisible \"True\"\n";
  }
  return s +
         "choose F_Titulo_Pagar_Detalhe_Modalidade.DBLkC_ModalidadeSicoob \"DOC\"\n"
         "expect F_Titulo_Pagar_Detalhe_Modalidade.DBLkC_ModalidadeSicoob.Text \"DOC\"\n" +
         kFechaModalidade + kFechaTitulo;
}

// Banco do Brasil's collection kind in the payment window of workstation CAIXA01: its reader opens.
std::string Leitor() {
  return std::string(kAbreTitulo) + kAbreModalidade +
         "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"1\"\n"
         "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n"
         "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
         "expect F_Titulo_Pagar_Detalhe_Modalidade.lblCodBarBrasil.Caption \"Leitor CodBar ativado\"\n" +
         kFechaModalidade + kFechaTitulo;
}

// "&Recibo" on the settled title NF 9981, printed from the preview.
std::string Recibo(bool pedeData) {
  return std::string(
             "window F_Titulo_Pagar\n"
             "click F_Titulo_Pagar.CheckBox1\n"
             "click F_Titulo_Pagar.CheckBox2\n"
             "type F_Titulo_Pagar.Word_Search \"NF 9981\"\n"
             "click F_Titulo_Pagar.B_Pesquisa\n"
             "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
             "select F_Titulo_Pagar.DBGrid1 1\n"
             "click F_Titulo_Pagar.B_Recibo\n") +
         (pedeData ? "window F_Titulo_Pagar_DataPagamento\n"
                     "expect F_Titulo_Pagar_DataPagamento.data_pagamento.Text \"{PAGAMENTO}\"\n"
                     "click F_Titulo_Pagar_DataPagamento.B_OK\n"
                   : "") +
         "window F_Preview\n"
         "click F_Preview.B_Imprime\n"
         "click F_Preview.B_Sair\n"
         "closed F_Preview\n"
         "click F_Titulo_Pagar.B_Sair\n"
         "closed F_Titulo_Pagar\n";
}

std::vector<Caminho> Caminhos() {
  std::vector<Caminho> c = {
      {"ImportacaoBradesco240", "DDA import, Bradesco CNAB 240", Importa(237, 31, 6)},
      {"ImportacaoSantander240", "DDA import, Santander CNAB 240", Importa(33, 32, 0)},
      {"ImportacaoBradesco500", "DDA import, Bradesco CNAB 500", Importa(237, 31, 6)},
      {"TituloERateio", "titles, occurrences, cost lines", CustoDoTitulo()},
      {"Parcelas", "instalments",
       "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("CT-4410") + testsupport::PedeParcelas(2) +
           testsupport::ConfirmaParcelas() + testsupport::ParcelasGeradas() +
           "sql \"SELECT string_agg(numero_titulo, ' ' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar WHERE "
           "numero_titulo LIKE 'CT-441%'\" \"CT-4410 CT-4411 CT-4412\"\n" +
           std::string(kFechaTitulo)},
      {"ModalidadePagamento", "payment modality", BancosPagadores()},
      {"LeitorCodigoBarras", "barcode reader", Leitor(), true},
      {"Banco", "bank registry",
       "window F_Banco\n"
       "sql \"SELECT count(*) FROM velor_fin.banco\" \"7\"\n"
       "expect F_Banco.DBGrid1.RowCount \"7\"\n"
       "click F_Banco.B_Sair\n"
       "closed F_Banco\n"},
      {"ParametrosPagamentoEletronico", "electronic-payment parameters",
       "window F_Parametro_Pagamento_Eletronico\n"
       "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
       "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
       "answer No\n"
       "closed F_Parametro_Pagamento_Eletronico\n"},
      {"RemessaCustodia", "cheque custody remittance", "", false, false, "build/CUSTODIA42.TXT", {},
       {"SELECT situacao FROM velor_fin.custodia_cheque WHERE id_custodia_cheque = 42", "E"}},
      {"RetornoCustodia", "cheque custody return", "", false, false, "", {},
       {"SELECT count(*) FROM velor_fin.custodia_cheque_retorno_item WHERE id_custodia_cheque_retorno = 7", "3"}},
  };
  // The row gives layout C and names B to F; C and D ask for the payment date first.
  for (const char* l : {"B", "C", "D", "E", "F"}) {
    const std::string layout(l);
    c.push_back({"Recibo" + layout, "receipts B-F", Recibo(layout == "C" || layout == "D"), false, true, "",
                 {"'LAYOUT_C'", "'LAYOUT_" + layout + "'"}});
  }
  return c;
}

// What README.md says of its demo paths: the lines that set their variables and, row by row, the
// table's cells by the heading of their column.
struct Readme {
  std::vector<std::string> variaveis;
  std::vector<std::map<std::string, std::string>> linhas;
  const std::map<std::string, std::string>* Linha(const std::string& path) const {
    for (const auto& l : linhas)
      if (l.at("path") == path) return &l;
    return nullptr;
  }
};

std::vector<std::string> Celulas(const std::string& linha) {
  std::vector<std::string> c;
  std::stringstream in(linha.substr(1));
  for (std::string cel; std::getline(in, cel, '|');) c.push_back(rtl::Trim(cel));
  return c;
}

Readme LeReadme() {
  std::ifstream in(std::string(VELOR_SOURCE_DIR) + "/README.md");
  Readme r;
  std::vector<std::string> titulos;
  bool secao = false;
  for (std::string linha; std::getline(in, linha);) {
    if (linha.rfind("#", 0) == 0) secao = linha == "### Demo paths";
    if (!secao) continue;
    if (linha.rfind("    ", 0) == 0 && !rtl::Trim(linha).empty()) r.variaveis.push_back(rtl::Trim(linha));
    if (linha.rfind("|", 0) != 0) continue;
    const std::vector<std::string> c = Celulas(linha);
    if (titulos.empty()) titulos = c;
    else if (linha.rfind("|---", 0) != 0) {
      std::map<std::string, std::string> l;
      for (size_t i = 0; i < titulos.size() && i < c.size(); ++i) l[titulos[i]] = c[i];
      r.linhas.push_back(l);
    }
  }
  return r;
}

// The code spans of a cell, in order.
std::vector<std::string> Codigos(const std::string& celula) {
  std::vector<std::string> c;
  for (size_t a = celula.find('`'); a != std::string::npos; a = celula.find('`', a + 1)) {
    const size_t b = celula.find('`', a + 1);
    if (b == std::string::npos) break;
    c.push_back(celula.substr(a + 1, b - a - 1));
    a = b;
  }
  return c;
}

// The first text in double quotes at the start of a cell ("" for none): the window's caption.
std::string Janela(const std::string& celula) {
  if (celula.empty() || celula[0] != '"') return "";
  return celula.substr(1, celula.find('"', 1) - 1);
}

// The day the DDA window lists on the database: the session's date, in the host's time zone.
std::string HojeDoBanco(const std::string& conninfo) {
  const testsupport::CommandRun hoje = testsupport::RunCommand(
      "psql -X -q -t -A " + Quote(conninfo) + " -c \"SELECT to_char(compat.sysdate(), 'YYYY-MM-DD')\"");
  EXPECT_EQ(hoje.code, 0) << hoje.output;
  return rtl::Trim(hoje.output);
}

// A machine time zone whose date is not the database's at this moment: far east once the host's day
// is seven hours old, far west before.
std::string ZonaDeOutroDia(const std::string& hojeDoBanco) {
  for (const char* zona : {"Pacific/Kiritimati", "Pacific/Pago_Pago"})
    if (rtl::Trim(testsupport::RunCommand(std::string("TZ=") + zona + " date +%F").output) != hojeDoBanco) return zona;
  ADD_FAILURE() << "no zone's date differs from " << hojeDoBanco;
  return "";
}

// What a machine with no screen and no platform chosen has.
const char* const kSemTela = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM";

// The build's folders the README's commands and scripts/demo use, linked into the test's build/.
void LigaBuild(const std::filesystem::path& build) {
  namespace fs = std::filesystem;
  fs::create_directories(build);
  fs::create_directory_symlink(fs::path(VELOR_HOST_EXE).parent_path(), build / "host");
  fs::create_directory_symlink(fs::path(FINPAYABLES_SO).parent_path().parent_path(), build / "modules");
  fs::create_directory_symlink(fs::path(VELOR_DDA_AMOSTRAS).parent_path(), build / "dda");
}

// The test's folder laid out as the source folder the README's commands run in: build/host and
// build/modules of the build, build/demo-dda holding the samples dated by the database's today as
// scripts/demo writes them, host/ and scripts/ of the sources.
void MontaPasta(const std::filesystem::path& pasta, const std::string& conninfo = "") {
  namespace fs = std::filesystem;
  LigaBuild(pasta / "build");
  fs::create_directories(pasta / "build/demo-dda");
  for (const char* d : {"host", "scripts"}) fs::create_directory_symlink(fs::path(VELOR_SOURCE_DIR) / d, pasta / d);
  if (conninfo.empty()) return;
  const testsupport::CommandRun amostras = testsupport::RunCommand(
      Quote(VELOR_DDA_AMOSTRAS) + " " + Quote((pasta / "build/demo-dda").string()) + " " + HojeDoBanco(conninfo));
  ASSERT_EQ(amostras.code, 0) << amostras.output;
}

// A bash script of the README's variable lines (with DB, when given, as that connection string) and
// then `comandos`, stopping at the first that fails, on a machine with no screen.
std::string Bash(const Readme& r, const std::string& db, const std::vector<std::string>& comandos) {
  std::string s = "set -euo pipefail\n" + std::string(kSemTela) + "\n";
  if (!db.empty()) s += "DB=" + Quote(db) + "\n";
  for (const std::string& v : r.variaveis)
    if (db.empty() || v.rfind("DB=", 0) != 0) s += v + "\n";
  for (const std::string& c : comandos) s += c + "\n";
  return s;
}

testsupport::CommandRun RodaBash(const std::filesystem::path& pasta, const std::string& texto) {
  const std::string arquivo = (pasta / "readme.sh").string();
  std::ofstream(arquivo) << texto;
  return testsupport::RunCommand("cd " + Quote(pasta.string()) + " && bash " + Quote(arquivo));
}

class CaminhosDemo : public testing::TestWithParam<Caminho> {
 protected:
  void SetUp() override {
    testsupport::LoadDemo(db, VELOR_SOURCE_DIR);
    MontaPasta(pasta_, db.Conninfo());
  }

  testsupport::TestDatabase db;
  std::filesystem::path pasta_ = testsupport::TestFolder();
};

TEST_P(CaminhosDemo, TheReadmeCommandReachesItsWindowWithItsData) {
  const Caminho& c = GetParam();
  const Readme readme = LeReadme();
  const auto* linha = readme.Linha(c.path);
  ASSERT_NE(linha, nullptr) << "README.md has no demo path \"" << c.path << "\"";
  ASSERT_TRUE(linha->count("command") && linha->count("window") && linha->count("sample"));
  std::string passos = c.passos;
  const std::vector<std::string> amostras = Codigos(linha->at("sample"));
  if (!amostras.empty()) passos = rtl::ReplaceAll(passos, "{AMOSTRA}", (pasta_ / amostras.front()).string());
  // The demo dates its titles from the day it is loaded: NF 9981, due 30 days ago, was paid the day before.
  PGconn* conn = db.Connect();
  passos = rtl::ReplaceAll(passos, "{PAGAMENTO}", testsupport::Scalar(conn, "SELECT to_char(current_date - 31, 'DD/MM/YYYY')"));
  PQfinish(conn);
  // The window the row names is the one the script reaches first.
  if (const std::string caption = Janela(linha->at("window")); !caption.empty()) {
    const size_t fim = passos.find('\n');
    ASSERT_EQ(passos.rfind("window ", 0), 0u) << passos;
    passos.insert(fim + 1, "expect " + passos.substr(7, fim - 7) + ".Caption \"" + caption + "\"\n");
  }
  const std::string script = (pasta_ / "passos.txt").string();
  std::ofstream(script) << passos;

  std::vector<std::string> comandos;
  // The bills imported show on the database's day, whatever this machine's date.
  if (c.path.rfind("DDA import", 0) == 0) comandos.push_back("export TZ=" + ZonaDeOutroDia(HojeDoBanco(db.Conninfo())));
  int terminal = -1;
  if (c.leitor) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    comandos.push_back("export VELOR_SERIAL_COM1=" + Quote(ptsname(terminal)));
  }
  const std::string pdf = (pasta_ / "recibo.pdf").string();
  if (c.pdf) comandos.push_back("export VELOR_PRINTER_PDF=" + Quote(pdf));
  const std::vector<std::string> doReadme = Codigos(linha->at("command"));
  ASSERT_FALSE(doReadme.empty()) << linha->at("command");
  // A row that opens a window runs with --script, then with --screenshot: with no screen the host
  // draws off it, and saves the first window at a desk's screen size.
  const std::string foto = (pasta_ / "janela.png").string();
  const bool janela = linha->at("window").rfind("(", 0) != 0;
  std::vector<std::string> comFoto = comandos;
  for (std::string comando : doReadme) {
    if (!c.troca.first.empty()) comando = rtl::ReplaceAll(comando, c.troca.first, c.troca.second);
    const bool host = janela && comando.find("\"${H[@]}\"") != std::string::npos;
    comandos.push_back(comando + (host ? " --script " + Quote(script) : ""));
    comFoto.push_back(comando + (host ? " --screenshot " + Quote(foto) : ""));
  }
  const testsupport::CommandRun run = RodaBash(pasta_, Bash(readme, db.Conninfo(), comandos));
  EXPECT_EQ(run.code, 0) << run.output;
  if (janela) {
    const testsupport::CommandRun semTela = RodaBash(pasta_, Bash(readme, db.Conninfo(), comFoto));
    EXPECT_EQ(semTela.code, 0) << semTela.output;
    EXPECT_EQ(testsupport::PngSize(foto), std::make_pair(1600, 900)) << foto;
  }
  if (terminal >= 0) close(terminal);
  if (!c.confere.first.empty()) {
    PGconn* depois = db.Connect();
    EXPECT_EQ(testsupport::Scalar(depois, c.confere.first), c.confere.second) << c.confere.first;
    PQfinish(depois);
  }
  if (c.pdf) {
    const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout " + Quote(pdf) + " -");
    ASSERT_EQ(lido.code, 0) << lido.output;
    for (const char* esperado : {"NF 9981", "245,90", "Papelaria Central Comércio Ltda"})
      EXPECT_NE(lido.output.find(esperado), std::string::npos) << esperado << "\n" << lido.output;
  }
  if (!c.escreve.empty()) {
    EXPECT_TRUE(std::filesystem::exists(pasta_ / c.escreve)) << c.escreve;
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, CaminhosDemo, testing::ValuesIn(Caminhos()),
                         [](const testing::TestParamInfo<Caminho>& p) { return p.param.id; });

// A row of the README nobody walks would go unchecked.
TEST(CaminhosDemoReadme, EveryRowOfTheReadmeIsWalked) {
  const Readme readme = LeReadme();
  ASSERT_FALSE(readme.linhas.empty());
  const std::vector<Caminho> caminhos = Caminhos();
  for (const auto& l : readme.linhas) {
    const bool andado = std::any_of(caminhos.begin(), caminhos.end(), [&](const Caminho& c) {
      return c.path == l.at("path");
    });
    EXPECT_TRUE(andado) << "the demo path \"" << l.at("path") << "\" of README.md";
  }
}

// The README's DB line run as written: it starts the demo's server, whose connection string the
// commands then use, and a second run of it finds that server running.
TEST(CaminhosDemoReadme, TheReadmesDbLineGivesTheDemosServer) {
  const std::filesystem::path pasta = testsupport::TestFolder();
  MontaPasta(pasta);
  const std::string estado = (pasta / "demo-pg.env").string();
  struct Para {
    std::string estado;
    ~Para() { testsupport::RunCommand("VELOR_PG_STATE=" + Quote(estado) + " " + VELOR_SOURCE_DIR "/scripts/db stop"); }
  } para{estado};
  const Readme readme = LeReadme();
  const auto* linha = readme.Linha("bank registry");
  ASSERT_NE(linha, nullptr);
  const std::string script = (pasta / "passos.txt").string();
  std::ofstream(script) << "window F_Banco\n"
                           "expect F_Banco.DBGrid1.RowCount \"7\"\n"
                           "click F_Banco.B_Sair\n"
                           "closed F_Banco\n";
  const std::string texto = "export VELOR_PG_STATE=" + Quote(estado) + "\n" +
                            Bash(readme, "", {Codigos(linha->at("command")).at(0) + " --script " + Quote(script),
                                              "echo \"$DB\""});
  const testsupport::CommandRun primeira = RodaBash(pasta, texto);
  ASSERT_EQ(primeira.code, 0) << primeira.output;
  EXPECT_NE(primeira.output.find("dbname=velor_demo"), std::string::npos) << primeira.output;
  const testsupport::CommandRun segunda = RodaBash(pasta, texto);
  ASSERT_EQ(segunda.code, 0) << segunda.output;
  EXPECT_EQ(segunda.output, primeira.output) << "the same server, reused";
}

// scripts/demo as a newcomer runs it on a machine with no screen, in a time zone whose date is not the
// host's: it saves the desk's picture, and the bills of its samples show in the desk the README's
// import row opens on its server. Run again it checks no package; after scripts/deps changes it checks
// them again, whatever dpkg's own record says. The package installer and the build tool are stand-ins
// that only say they ran: the build is the test's own.
TEST(Demo, ANewcomersDemoOnAnotherDayAndAMachineWithNoScreen) {
  namespace fs = std::filesystem;
  const fs::path pasta = testsupport::TestFolder();
  LigaBuild(pasta / "build");
  fs::create_directories(pasta / "scripts");
  fs::create_directories(pasta / "bin");
  for (const char* s : {"demo", "db"})
    fs::create_symlink(fs::path(VELOR_SOURCE_DIR) / "scripts" / s, pasta / "scripts" / s);
  fs::create_directory_symlink(fs::path(VELOR_SOURCE_DIR) / "host", pasta / "host");
  const fs::path deps = pasta / "scripts/deps", registro = pasta / "deps.log";
  auto executavel = [](const fs::path& p, const std::string& texto) {
    std::ofstream(p) << texto;
    fs::permissions(p, fs::perms::owner_all);
  };
  executavel(deps, "#!/bin/sh\necho ran >>" + Quote(registro.string()) + "\n");
  executavel(pasta / "bin/cmake", "#!/bin/sh\nexit 0\n");
  const std::string estado = (pasta / "build/demo-pg.env").string();
  struct Para {
    std::string estado;
    ~Para() { testsupport::RunCommand("VELOR_PG_STATE=" + Quote(estado) + " " + VELOR_SOURCE_DIR "/scripts/db stop"); }
  } para{estado};
  auto verificacoes = [&] {
    std::ifstream in(registro);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
  };
  // The zone is chosen on the host's day as the test's own server gives it: the demo's runs in the same
  // zone, so that the two agree.
  testsupport::TestDatabase db;
  const std::string hoje = HojeDoBanco(db.Conninfo()), zona = ZonaDeOutroDia(hoje);
  const std::string maquina = "cd " + Quote(pasta.string()) + " && " + kSemTela + " && export TZ=" + zona +
                              " PATH=" + Quote((pasta / "bin").string()) + ":\"$PATH\"; ";
  auto demo = [&] { return testsupport::RunCommand(maquina + "timeout 240 scripts/demo"); };

  const testsupport::CommandRun primeira = demo();
  ASSERT_EQ(primeira.code, 0) << primeira.output;
  EXPECT_EQ(verificacoes(), 1) << primeira.output;
  const std::string foto = (pasta / "build/demo-integracao-dda.png").string();
  EXPECT_NE(primeira.output.find("saving it to " + foto), std::string::npos) << primeira.output;
  EXPECT_EQ(testsupport::PngSize(foto), std::make_pair(1600, 900)) << foto;
  // The sample's header carries its date (DDMMYYYY at 144) as the bank would: the host's today.
  std::string cabecalho;
  std::getline(std::ifstream(pasta / "build/demo-dda/bradesco_cnab240.ret"), cabecalho);
  EXPECT_EQ(cabecalho.substr(std::min<size_t>(143, cabecalho.size()), 8),
            hoje.substr(8, 2) + hoje.substr(5, 2) + hoje.substr(0, 4)) << zona;

  const Readme readme = LeReadme();
  const auto* linha = readme.Linha("DDA import, Bradesco CNAB 240");
  ASSERT_NE(linha, nullptr);
  const std::string script = (pasta / "passos.txt").string();
  std::ofstream(script) << rtl::ReplaceAll(Importa(237, 31, 6), "{AMOSTRA}",
                                           (pasta / Codigos(linha->at("sample")).at(0)).string());
  const testsupport::CommandRun importa = testsupport::RunCommand(
      maquina + "export VELOR_PG_STATE=" + Quote(estado) + " && bash -c " +
      Quote(Bash(readme, "", {Codigos(linha->at("command")).at(0) + " --script " + Quote(script)})));
  EXPECT_EQ(importa.code, 0) << importa.output;

  const testsupport::CommandRun segunda = demo();
  ASSERT_EQ(segunda.code, 0) << segunda.output;
  EXPECT_EQ(verificacoes(), 1) << "nothing changed: no package checked\n" << segunda.output;
  const fs::path selo = pasta / "build/demo-deps.stamp";
  ASSERT_TRUE(fs::exists(selo));
  fs::last_write_time(deps, fs::last_write_time(selo) + std::chrono::seconds(2));
  const testsupport::CommandRun terceira = demo();
  ASSERT_EQ(terceira.code, 0) << terceira.output;
  EXPECT_EQ(verificacoes(), 2) << "scripts/deps changed: the packages checked again\n" << terceira.output;
}

}  // namespace
