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
#include "tests/dda/FixtureDDA.h"
#include "tests/support/TestDb.h"

namespace {

using testsupport::Quote;

TEST(HostImportacaoDDA, ImportAndRefusalsEndToEnd) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout)"
                          " VALUES (1, 'BR', 'CNAB240')");
  PQfinish(conn);

  const std::string base = std::filesystem::temp_directory_path() / ("dda-host-" + std::to_string(getpid()));
  dda::ArquivoGerado a;
  dda::BoletoGerado b;
  b.nome = "Açaí Ômega";
  a.boletos = {b, b};
  std::vector<std::string> linhas = dda::GeraCNAB240(a, 237);
  dda::GravaArquivo(base + "-ok.ret", linhas);
  linhas[3].pop_back();
  dda::GravaArquivo(base + "-curto.ret", linhas);

  const std::string script = base + ".txt";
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
  EXPECT_EQ(run.code, 0) << run.output;
  for (const char* s : {"-ok.ret", "-curto.ret", ".txt"}) std::filesystem::remove(base + s);
}

}  // namespace
