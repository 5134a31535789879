// The README's demo paths as a new user walks them: on a database holding the whole demo of host/demo,
// each path's command line as the README gives it (its psql command first, where it names one), a
// script reaching the path's window with the data it needs, and sql steps checking what it stored.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

enum class Modulo { Pagar, Pagamentos };

struct Caminho {
  std::string nome;
  Modulo modulo;
  const char* chamada;
  // After the call; in them and in the steps {SRC} stands for the sources, {PASTA} for the test's
  // folder, which holds the DDA samples of today as scripts/demo writes them.
  std::vector<std::string> argumentos;
  std::string antes;  // the README's psql command before the path, "" for none
  std::string passos;
  bool leitor = false;    // ClientName=CAIXA01, COM1 a terminal of the test's own
  bool pdf = false;       // the workstation's printer a PDF, read back afterwards
  std::string escreve{};  // the file the path writes into the test's folder
};

std::ostream& operator<<(std::ostream& o, const Caminho& c) { return o << c.nome; }

// "&Importar" on one of the sample files scripts/demo writes dated today: its three bills stored and
// shown beside what the window listed of its bank, each of company 1's titles they announce found.
std::string Importa(const std::string& arquivo, int banco, int retorno, int listados) {
  const std::string lote = "FROM velor_fin.importacao_dda_item i JOIN velor_fin.importacao_dda d USING (id_importacao_dda) "
                           "WHERE d.codigo_banco = " + std::to_string(banco) + " AND d.numero_retorno_banco = " +
                           std::to_string(retorno);
  return "window F_IntegracaoDDA\n"
         "expect F_IntegracaoDDA.cxGridDDA.RowCount \"" + std::to_string(listados) + "\"\n"
         "click F_IntegracaoDDA.b_imprime\n"
         "file \"{PASTA}/" + arquivo + "\"\n"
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
  } bancos[] = {{"1", "Banco do Brasil S.A.", "TabBrasil"},
                {"33", "Banco Santander (Brasil) S.A.", "TabSantander"},
                {"104", "Caixa Econômica Federal", nullptr},
                {"237", "Banco Bradesco S.A.", "TabBradesco"},
                {"341", "Itaú Unibanco S.A.", "TabItau"},
                {"748", "Banco Cooperativo Sicredi S.A.", nullptr},
                {"756", "Banco Cooperativo do Brasil - Sicoob", "TbSSicoob"}};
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
                     "expect F_Titulo_Pagar_DataPagamento.data_pagamento.Text \"16/11/2026\"\n"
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
  const std::string dda = "UPDATE velor_fin.parametro_eletronico_dda SET tipo_banco = ";
  std::vector<Caminho> c = {
      {"ImportacaoBradesco240", Modulo::Pagar, "Ex_F_IntegracaoDDA", {}, "", Importa("bradesco_cnab240.ret", 237, 31, 6)},
      {"ImportacaoSantander240", Modulo::Pagar, "Ex_F_IntegracaoDDA", {}, dda + "'SA', layout = 'CNAB240'",
       Importa("santander_cnab240.ret", 33, 32, 0)},
      {"ImportacaoBradesco500", Modulo::Pagar, "Ex_F_IntegracaoDDA", {}, dda + "'BR', layout = 'CNAB500'",
       Importa("bradesco_cnab500.ret", 237, 31, 6)},
      {"TituloERateio", Modulo::Pagar, "window:F_Titulo_Pagar", {}, "", CustoDoTitulo()},
      {"Parcelas", Modulo::Pagar, "window:F_Titulo_Pagar", {}, "",
       "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("CT-4410") + testsupport::PedeParcelas(2) +
           testsupport::ConfirmaParcelas() + testsupport::ParcelasGeradas() +
       "sql \"SELECT string_agg(numero_titulo, ' ' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar WHERE "
       "numero_titulo LIKE 'CT-441%'\" \"CT-4410 CT-4411 CT-4412\"\n" +
           std::string(kFechaTitulo)},
      {"ModalidadePagamento", Modulo::Pagar, "window:F_Titulo_Pagar", {}, "", BancosPagadores()},
      {"LeitorCodigoBarras", Modulo::Pagar, "window:F_Titulo_Pagar", {}, "", Leitor(), true},
      {"Banco", Modulo::Pagar, "window:F_Banco", {}, "",
       "window F_Banco\n"
       "expect F_Banco.Caption \"Banco\"\n"
       "sql \"SELECT count(*) FROM velor_fin.banco\" \"7\"\n"
       "expect F_Banco.DBGrid1.RowCount \"7\"\n"
       "click F_Banco.B_Sair\n"
       "closed F_Banco\n"},
      {"ParametrosPagamentoEletronico", Modulo::Pagamentos, "ex_parametro_pagamento_eletronico", {}, "",
       "window F_Parametro_Pagamento_Eletronico\n"
       "expect F_Parametro_Pagamento_Eletronico.Caption \"Parâmetros Pagamento Eletrônico\"\n"
       "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
       "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
       "answer No\n"
       "closed F_Parametro_Pagamento_Eletronico\n"},
      {"RemessaCustodia", Modulo::Pagamentos, "ex_remessa_custodia_cheque_bradesco", {"--batch", "42", "--folder", "{PASTA}"},
       "", "sql \"SELECT situacao FROM velor_fin.custodia_cheque WHERE id_custodia_cheque = 42\" \"E\"\n", false, false,
       "CUSTODIA42.TXT"},
      {"RetornoCustodia", Modulo::Pagamentos, "ex_retorno_custodia_cheque_bradesco",
       {"--return", "7", "--file", "{SRC}/host/demo/custodia/retorno_custodia_7.ret"}, "",
       "sql \"SELECT count(*) FROM velor_fin.custodia_cheque_retorno_item WHERE id_custodia_cheque_retorno = 7\" "
       "\"3\"\n"},
  };
  // Layouts C and D ask for the payment date first.
  for (const char* l : {"B", "C", "D", "E", "F"}) {
    const std::string layout(l);
    c.push_back({"Recibo" + layout, Modulo::Pagar, "window:F_Titulo_Pagar", {},
                 "UPDATE velor.config_velor SET imprime_recibo_pagar = 'LAYOUT_" + layout + "'",
                 Recibo(layout == "C" || layout == "D"), false, true});
  }
  return c;
}

class CaminhosDemo : public testing::TestWithParam<Caminho> {
 protected:
  void SetUp() override {
    testsupport::LoadDemo(db, VELOR_SOURCE_DIR);
    const testsupport::CommandRun amostras = testsupport::RunCommand(
        Quote(VELOR_DDA_AMOSTRAS) + " " + Quote(pasta_.string()) + " " + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()));
    ASSERT_EQ(amostras.code, 0) << amostras.output;
  }

  // The README's command line: $H --module $P|$E --call CALL ARGS, with --script.
  std::string Comando(const Caminho& c, const std::string& script, const std::string& env) const {
    std::string cmd = env + Quote(VELOR_HOST_EXE);
    const std::vector<std::string> h = {"--db", db.Conninfo(), "--modal", "--param", "LANGUAGE=1", "--param",
                                        "DEFAULT COMPANY=1", "--module",
                                        c.modulo == Modulo::Pagar ? FINPAYABLES_SO : FINPAYMENTS_SO, "--call", c.chamada};
    for (const std::string& a : h) cmd += " " + Quote(a);
    for (const std::string& a : c.argumentos) cmd += " " + Quote(Expande(a));
    return cmd + " --script " + Quote(script);
  }
  std::string Expande(const std::string& s) const {
    return rtl::ReplaceAll(rtl::ReplaceAll(s, "{SRC}", VELOR_SOURCE_DIR), "{PASTA}", pasta_.string());
  }

  testsupport::TestDatabase db;
  std::filesystem::path pasta_ = testsupport::TestFolder();
};

TEST_P(CaminhosDemo, TheReadmeCommandReachesItsWindowWithItsData) {
  const Caminho& c = GetParam();
  if (!c.antes.empty()) {
    PGconn* conn = db.Connect();
    testsupport::Exec(conn, c.antes);
    PQfinish(conn);
  }
  std::string env;
  int terminal = -1;
  if (c.leitor) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    env = "ClientName=CAIXA01 VELOR_SERIAL_COM1=" + Quote(ptsname(terminal)) + " ";
  }
  const std::string pdf = (pasta_ / "recibo.pdf").string();
  if (c.pdf) env += "VELOR_PRINTER_PDF=" + Quote(pdf) + " ";
  const std::string script = (pasta_ / "passos.txt").string();
  std::ofstream(script) << Expande(c.passos);
  const testsupport::CommandRun run = testsupport::RunCommand(Comando(c, script, env));
  if (terminal >= 0) close(terminal);
  EXPECT_EQ(run.code, 0) << run.output;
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
                         [](const testing::TestParamInfo<Caminho>& p) { return p.param.nome; });

}  // namespace
