// A clerk's saves and reads through the host program leave no error in the server's log: the title's, a payment row's,
// the DDA desk's tick all, the INSS code's, and the search for titles like a bill. Every statement the module sends,
// and every trial the data layer makes of it before it runs, is one the server takes: a log that fills with refusals
// on every save hides the host's real ones.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/ServerLog.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

// A day from today as the workstation writes it.
std::string DiaDaqui(int dias) { return rtl::DateToStr(rtl::IncDay(rtl::Date(), dias)); }

// Ends in the dot, so a component's name is appended directly: "type " + kModalidade + "DBEdit2"
// addresses that field of the dialog.
const std::string kModalidade = "F_Titulo_Pagar_Detalhe_Modalidade.";

// Each case goes through the same loop: a new database, its data, a script file, one velor-host
// process, then two checks, the exit code and the server's errors for that database. The exit code
// shows that the desk's work was done; the log shows that the server refused nothing on the way. A
// new case needs only a new row in the table.
TEST(HostLogServidor, AClerksSavesLeaveNoErrorInTheServersLog) {
  // The rows are filled by position, so a field added or moved here must be added or moved in
  // every row too.
  const struct {
    const char* caso;
    // The shared library that holds the desk, passed to the host as --module.
    const char* modulo;
    // Passed as --call, in one of two forms: "window:" with a window's name, or the bare name of
    // an entry such as Ex_F_IntegracaoDDA.
    const char* chamada;
    // Set for the cases that start from the title list. The others bring their own rows in dados,
    // such as titles 701 to 705 for the DDA desk.
    bool titulosDoDemo;
    // May hold several statements parted by semicolons, run after the demo titles when both are
    // asked for. Empty means nothing more to load.
    std::string dados;   // on the database before the desk opens
    // The saving cases end with a query on the stored rows, because a click that saved nothing
    // would leave a quiet log as well. At the DDA desk, 5/5 means that all five items are marked
    // and each has an occurrence, since count skips nulls.
    std::string passos;  // the desk's script
    // Only the similarity case fills this; the others leave it out and get the empty default. Its
    // expected rows fit a margin of 5 percent: 1530 gives 76,50 either way, so 1530,00
    // corresponds, while 1490,00 and 1600,40 are similar. The second of these belongs to supplier
    // 11, which is why both suppliers are listed.
    std::vector<std::string> sessao = {};  // the session rows velor-host leaves (NAME=VALUE)
  } casos[] = {
      {"a new title with no discount date", FINPAYABLES_SO, "window:F_Titulo_Pagar", true, "",
       "window F_Titulo_Pagar\n"
       "click F_Titulo_Pagar.B_Novo\n"
       "window F_Titulo_Pagar_Detalhe\n"
       "type F_Titulo_Pagar_Detalhe.DBEdit1 \"LOG-1\"\n"
       "type F_Titulo_Pagar_Detalhe.DBEdit2 \"1003\"\n"
       "key F_Titulo_Pagar_Detalhe.DBEdit2 Tab\n"
       "type F_Titulo_Pagar_Detalhe.DBDateEdit2 \"" + DiaDaqui(30) + "\"\n"
       "key F_Titulo_Pagar_Detalhe.DBDateEdit2 Tab\n"
       "type F_Titulo_Pagar_Detalhe.DBEdit7 \"1234,56\"\n"
       "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n"
       "click F_Titulo_Pagar_Detalhe.B_Grava\n"
       "closed F_Titulo_Pagar_Detalhe\n"
       "sql \"SELECT valor || '|' || coalesce(data_desconto::text, 'sem data') FROM velor_fin.titulo_pagar "
       "WHERE numero_titulo = 'LOG-1'\" \"1234,56|sem data\"\n"
       "click F_Titulo_Pagar.B_Sair\n"
       "closed F_Titulo_Pagar\n"},
      {"a payment row of a title", FINPAYABLES_SO, "window:F_Titulo_Pagar", true,
       "INSERT INTO velor_fin.banco (codigo_banco, nome, digito_banco, leiaute_pagfor, remessa_pagamento_eletronico)"
       " VALUES (399, 'HSBC Bank Brasil S.A.', '1', 'CNAB 240', 'S')",
       "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
       "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
       "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
       "window F_Titulo_Pagar_Detalhe_Modalidade\n"
       "type " + kModalidade + "DBEdit2 \"399\"\n"
       "key " + kModalidade + "DBEdit2 Tab\n"
       "choose " + kModalidade + "DBComboBox2 \"DOC - Documento de Crédito\"\n"
       "type " + kModalidade + "DBEdit6 \"237\"\n"
       "key " + kModalidade + "DBEdit6 Tab\n"
       "type " + kModalidade + "DBEdit3 \"300,00\"\n"
       "click " + kModalidade + "B_Grava\n"
       "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
       "click F_Titulo_Pagar_Detalhe.B_Grava\n"
       "closed F_Titulo_Pagar_Detalhe\n"
       "sql \"SELECT string_agg(codigo_banco_modalidade || '/' || m.valor, ' ') FROM"
       " velor_fin.titulo_pagar_modalidade m JOIN velor_fin.titulo_pagar t USING (sequencial_titulo_pagar)"
       " WHERE t.numero_titulo = '000123/1'\" \"399/300\"\n"
       "click F_Titulo_Pagar.B_Sair\n"
       "closed F_Titulo_Pagar\n"},
      {"tick all at the DDA desk", FINPAYABLES_SO, "Ex_F_IntegracaoDDA", false,
       std::string(kFixtureDDA) + ";" + kParametroComOcorrencias +
           "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
           " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
           " SELECT g, 1001, '2026-12-20', '2026-12-20', 110.00, 1, 1, 1 FROM generate_series(701, 705) g;"
           "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco,"
           " numero_retorno_banco, data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp,"
           " localtimestamp);"
           "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
           " nome_fornecedor, data_vencimento, valor_doc, sequencial_titulo_pagar) SELECT 900, 1001, '11222333000181',"
           " 'IPIRANGA', '2026-12-20', 100.00, 700 + g FROM generate_series(1, 5) g",
       "window F_IntegracaoDDA\n"
       "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n"
       "sql \"SELECT sum(atualizado) || '/' || count(id_historico_ocorrencia) FROM velor_fin.importacao_dda_item\" "
       "\"5/5\"\n"
       "click F_IntegracaoDDA.B_Sair\n"
       "closed F_IntegracaoDDA\n"},
      {"an INSS payment code", FINPAYMENTS_SO, "ex_parametro_pagamento_eletronico", false, "",
       "window F_Parametro_Pagamento_Eletronico\n"
       "click F_Parametro_Pagamento_Eletronico.TabSheet3\n"
       "click F_Parametro_Pagamento_Eletronico.SpeedButton4\n"
       "window F_Parametro_Pagamento_Eletronico_INSS\n"
       "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit1 \"2631\"\n"
       "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit2 \"Contribuinte individual\"\n"
       "click F_Parametro_Pagamento_Eletronico_INSS.B_Grava\n"
       "closed F_Parametro_Pagamento_Eletronico_INSS\n"
       "sql \"SELECT descricao FROM velor_rh.parametro_pagamento_inss WHERE codigo = '2631'\" "
       "\"Contribuinte individual\"\n"
       "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
       "closed F_Parametro_Pagamento_Eletronico\n"},
      {"the titles like a bill of 1.530,00", FINPAYABLES_SO, "window:F_PesquisaTitulosComSimilaridade", false,
       "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz') ON CONFLICT DO NOTHING;"
       "INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;"
       "INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES"
       " (10, 'AÇOS PAULISTA LTDA', '11.222.333/0001-81'), (11, 'AÇOS PAULISTA FILIAL', '11.222.333/0002-62');"
       "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor,"
       " numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
       " VALUES (301, 10, current_date + 5, 1530.00, 'NF-301', 1, 1, 1), (303, 10, current_date + 5, 1490.00,"
       " 'NF-303', 1, 1, 1), (304, 11, current_date + 5, 1600.40, 'NF-304', 1, 1, 1)",
       "window F_PesquisaTitulosComSimilaridade\n"
       "expect F_PesquisaTitulosComSimilaridade.grd_Correspondente.RowCount \"1\"\n"
       "expect F_PesquisaTitulosComSimilaridade.grd_Similares.RowCount \"2\"\n"
       "click F_PesquisaTitulosComSimilaridade.B_Sair\n"
       "closed F_PesquisaTitulosComSimilaridade\n",
       {"FORNECEDORES=10,11", "EMPRESA=1", "VALOR=1530", "MARGEM=5"}},
  };
  // Numbers the script files from 1, so that each case writes a file of its own.
  int n = 0;
  for (const auto& c : casos) {
    // Names the case in each failure below, which would otherwise point to the same lines for
    // every case.
    SCOPED_TRACE(c.caso);
    // Declared inside the loop, so no case sees another's rows and the log can be told apart by
    // database name.
    testsupport::TestDatabase db;
    PGconn* conn = db.Connect();
    // The demo titles go in before the case's own data, which may add to them, as the payment
    // row's case does with bank 399.
    if (c.titulosDoDemo) testsupport::LoadDemoTitles(conn, VELOR_SOURCE_DIR);
    if (!c.dados.empty()) testsupport::Exec(conn, c.dados);
    PQfinish(conn);
    const std::string script = testsupport::TestFile("caso-" + std::to_string(++n) + ".txt");
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the host opens it.
    std::ofstream(script) << c.passos;
    std::string comando = testsupport::Quote(VELOR_HOST_EXE);
    // Each argument is quoted separately because the command is one string: the connection info
    // and the paths may contain spaces.
    for (const std::string& a : {std::string("--db"), db.Conninfo(), std::string("--module"), std::string(c.modulo),
                                 std::string("--call"), std::string(c.chamada), std::string("--modal"),
                                 std::string("--script"), script})
      comando += " " + testsupport::Quote(a);
    // One --param for each row, quoted whole, so FORNECEDORES=10,11 reaches the host as a single
    // value.
    for (const std::string& linha : c.sessao) comando += " --param " + testsupport::Quote(linha);
    // Made after the setup and before the host starts; its errors are read only once the host has
    // ended.
    const testsupport::ServerLog log;
    const testsupport::CommandRun run = testsupport::RunCommand(comando);
    // Doesn't stop the case: when a script fails, the server's errors checked next may tell why.
    EXPECT_EQ(run.code, 0) << run.output;
    // Compared as text with the empty string rather than counted, so a failure prints the refused
    // statements' log lines themselves.
    EXPECT_EQ(testsupport::Lines(log.Errors(db.Name())), "");
  }
}

}  // namespace
