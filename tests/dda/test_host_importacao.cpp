// The import through the host program, as a person drives it: "&Importar", the file dialog, the
// messages, and the rows checked with sql steps. A refused file stores nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

// The test seeds the database, builds the two return files and a script, then leaves the rest to
// the host program running as a process of its own on the same database. Every check on the window
// and the stored rows is a script step, so the steps are in strict order: each sql step reads what
// the clicks before it left behind.
TEST(HostImportacaoDDA, ImportAndRefusalsEndToEnd) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout)"
                          " VALUES (1, 'BR', 'CNAB240')");
  PQfinish(conn);

  const std::string base = testsupport::TestFile("dda-host");
  dda::ArquivoGerado a;
  dda::BoletoGerado b;
  b.nome = "Açaí Ômega";
  // The same bill twice, so that the pairing shows: the import has to give the first one title 501
  // and the second title 502. An import that forgot the title it had just used would answer 501
  // for both.
  a.boletos = {b, b};
  std::vector<std::string> linhas = dda::GeraCNAB240(a, 237);
  dda::GravaArquivo(base + "-ok.ret", linhas);
  // The good file is already written, so the vector can be spoiled for the second one. A single
  // character missing from the fourth line is enough for the whole file to be refused.
  linhas[3].pop_back();
  dda::GravaArquivo(base + "-curto.ret", linhas);

  const std::string script = base + ".txt";
  // The unnamed stream is closed at the end of this statement, so the script is complete on disk
  // before the host opens it. The short file goes first, while the table is still empty: its count
  // of 0 shows that nothing of it was stored. The last import is answered No and has to leave the
  // count at 1.
  std::ofstream(script) <<
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << "-curto.ret\"\n"
      "message error \"Estrutura do arquivo inválida!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.importacao_dda\" \"0\"\n"
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << "-ok.ret\"\n"
      "message information \"Importação do Arquivo Concluída.\"\n"
      "answer OK\n"
      "sql \"SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-') || ':' || nome_fornecedor, ' '"
      " ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item\" \"501:Açaí Ômega 502:Açaí Ômega\"\n"
      "expect F_IntegracaoDDA.b_imprime.Caption \"&Importar\"\n"
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << "-ok.ret\"\n"
      "message confirmation \"Atenção! Este Arquivo já foi importado anteriormente! Deseja sobrepor as informações? \"\n"
      "answer No\n"
      "sql \"SELECT count(*) FROM velor_fin.importacao_dda\" \"1\"\n"
      "click F_IntegracaoDDA.B_Sair\n"
      "closed F_IntegracaoDDA\n";

  const std::string cmd = Quote(VELOR_HOST_EXE) + " --db " + Quote(db.Conninfo()) + " --module " +
                          Quote(FINPAYABLES_SO) + " --call Ex_F_IntegracaoDDA --modal --script " + Quote(script);
  const testsupport::CommandRun run = testsupport::RunCommand(cmd);
  // The exit code is the only verdict the test gets from the script. A failed EXPECT does not end
  // the test, so the files below are removed either way.
  EXPECT_EQ(run.code, 0) << run.output;
  for (const char* s : {"-ok.ret", "-curto.ret", ".txt"}) std::filesystem::remove(base + s);
}

// A return file cut at a line boundary is refused; the whole file imported over an earlier import
// whose bills were ticked undoes those ticks with it.
TEST(HostImportacaoDDA, ACutFileAndOverwritingTickedBills) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'),"
                          " (62, 'ACRESCIMO DDA') ON CONFLICT DO NOTHING;"
                          "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout,"
                          " ocorrencia_desconto, ocorrencia_acrescimo) VALUES (1, 'BR', 'CNAB240', 61, 62)");
  // Today by the database's clock, not by this process's, which may differ in time zone or around
  // midnight.
  const std::string hoje = testsupport::Scalar(conn, "SELECT to_char(localtimestamp, 'YYYY-MM-DD')");
  PQfinish(conn);

  const std::string base = testsupport::TestFile("dda-sobrepor");
  dda::ArquivoGerado a;
  a.data = hoje;
  dda::BoletoGerado b, c;
  // The value is in cents, so this bill is 200.00. Ticked against 506 it leaves a difference of
  // 100.00, which is recorded as an occurrence; the first bill leaves none, hence one occurrence
  // after two ticks.
  c.valor = 20000;  // no title of its own: 506 (300.00) is typed
  a.boletos = {b, b, c};
  std::vector<std::string> linhas = dda::GeraCNAB240(a, 237);
  dda::GravaArquivo(base + ".ret", linhas);
  // Whole lines are dropped, so those that remain keep their full length and the file can only be
  // refused for its missing trailer.
  linhas.resize(linhas.size() - 3);  // the last bill and both trailers gone
  dda::GravaArquivo(base + "-cortado.ret", linhas);
  dda::GravaArquivo(base + "-santander.ret", dda::GeraCNAB240(a, 33));

  // Ordered by key, so the order of ticking does not matter. With no rows string_agg gives null,
  // which the script expects as an empty text once the import is overwritten.
  const std::string vinculos = "SELECT string_agg(sequencial_titulo_pagar::text, ' ' ORDER BY sequencial_titulo_pagar)"
                               " FROM velor_fin.titulo_pagar_dda";
  const std::string script = base + ".txt";
  // The "3/2" and "3/0" results are items and ticked items. The last sql step lists the calls
  // logged after the latest desfazer_importacao_dda: exactly two, for 501 and then 506. Title 502
  // is absent because its bill was never ticked.
  std::ofstream(script) <<
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << ".ret\"\n"
      "message information \"Importação do Arquivo Concluída.\"\n"
      "answer OK\n"
      "cell F_IntegracaoDDA.cxGridDDA 3 CHAVE_TIT \"506\"\n"
      "toggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\n"
      "toggle F_IntegracaoDDA.cxGridDDA 3 ATUALIZADO\n"
      "sql \"" << vinculos << "\" \"501 506\"\n"
      "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia\" \"1\"\n"
      // Cut: refused before the question, the three bills and their ticks kept.
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << "-cortado.ret\"\n"
      "message error \"" << dda::kMsgSemTrailer << "\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) || '/' || sum(atualizado) FROM velor_fin.importacao_dda_item\" \"3/2\"\n"
      // Another bank's file.
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << "-santander.ret\"\n"
      "message error \"" << dda::MsgOutroBanco("033", 237) << "\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.importacao_dda\" \"1\"\n"
      // The whole file again: "sobrepor" undoes the ticks with the import.
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" << base << ".ret\"\n"
      "message confirmation \"" << dda::kMsgJaImportado << "\"\n"
      "answer Yes\n"
      "message information \"Importação do Arquivo Concluída.\"\n"
      "answer OK\n"
      "sql \"" << vinculos << "\" \"\"\n"
      "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia\" \"0\"\n"
      "sql \"SELECT count(*) || '/' || sum(atualizado) FROM velor_fin.importacao_dda_item\" \"3/0\"\n"
      "sql \"SELECT string_agg(argumentos, ' ' ORDER BY id) FROM velor.log_chamada_host WHERE id > (SELECT max(id)"
      " FROM velor.log_chamada_host WHERE rotina LIKE '%desfazer_importacao_dda')\""
      " \"p_sequencial_titulo_pagar=501 p_sequencial_titulo_pagar=506\"\n"
      "click F_IntegracaoDDA.B_Sair\n"
      "closed F_IntegracaoDDA\n";
  const testsupport::CommandRun run = testsupport::RunCommand(
      Quote(VELOR_HOST_EXE) + " --db " + Quote(db.Conninfo()) + " --module " + Quote(FINPAYABLES_SO) +
      " --call Ex_F_IntegracaoDDA --modal --script " + Quote(script));
  EXPECT_EQ(run.code, 0) << run.output;
  for (const char* s : {".ret", "-cortado.ret", "-santander.ret", ".txt"}) std::filesystem::remove(base + s);
}

}  // namespace
