// Linking through the host program, as a person at the DDA desk does it: a file imported, a bill
// linked by the search and by a typed key, ticked and unticked one by one and all at once, the
// pending ones linked in batch; the occurrences, the host's bindings and the items checked with sql
// steps. A failed occurrence leaves no binding and the item as it was saved.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/GravacaoItemDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

// A script's text: quotes, carriage returns and line feeds escaped.
std::string Escapado(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '"') out += "\\\"";
    else if (ch == '\r') out += "\\r";
    else if (ch == '\n') out += "\\n";
    else out += ch;
  }
  return out;
}

// Runs the DDA window through velor-host with the script; the exit code and what it printed.
std::pair<int, std::string> Roda(const testsupport::TestDatabase& db, const std::string& script, const std::string& texto) {
  std::ofstream(script) << texto;
  const std::string cmd = Quote(VELOR_HOST_EXE) + " --db " + Quote(db.Conninfo()) + " --module " + Quote(FINPAYABLES_SO) +
                          " --call Ex_F_IntegracaoDDA --modal --script " + Quote(script);
  const testsupport::CommandRun run = testsupport::RunCommand(cmd);
  std::filesystem::remove(script);
  return {run.code, run.output};
}

// The steps that close the title's view and then the desk, checking between them that `tabelas` still
// reads `antes` and that `sql` reads `esperado`.
std::string SaiDaVista(const std::string& tabelas, const std::string& antes, const std::string& sql,
                       const std::string& esperado) {
  return "click F_Titulo_Pagar_Detalhe.B_Sair\nclosed F_Titulo_Pagar_Detalhe\nsql \"" + tabelas + "\" \"" + antes +
         "\"\nsql \"" + sql + "\" \"" + esperado + "\"\nclick F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n";
}

constexpr const char* kBinding = "velor_fin.pkg_importacao_dda_item.atualiza_titulo_dda";

// The desk in use and one import whose only bill is title 501's.
constexpr const char* kItemDoTitulo501 =
    "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout) VALUES (1, 'BR', 'CNAB240');"
    "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
    " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp);"
    "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor, nome_fornecedor,"
    " data_vencimento, valor_doc, sequencial_titulo_pagar) VALUES (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-20', 100, 501);";

// Title 501 of an incoming invoice, listed on the desk, with the side rows given; what its tables hold.
std::string TituloDaVista(PGconn* conn, const char* lados = nullptr) {
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, kItemDoTitulo501);
  testsupport::Exec(conn, "DELETE FROM velor.log_chamada_host");
  testsupport::Exec(conn, kTituloDaNotaSemCusto);
  if (lados) testsupport::Exec(conn, lados);
  return testsupport::Scalar(conn, kTabelasDoTitulo);
}

TEST(HostVinculoDDA, LinkTickUntickAndBatchEndToEnd) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, kParametroComOcorrencias);
  const std::string hoje = testsupport::Scalar(conn, "SELECT to_char(localtimestamp, 'YYYY-MM-DD')");

  const std::string base = testsupport::TestFile("dda-vinculo");
  dda::ArquivoGerado a;
  a.data = hoje;
  dda::BoletoGerado b;
  b.valor = 10000;
  b.nome = "IPIRANGA";
  dda::BoletoGerado c = b;  // 200.00: no title of that value, left pending by the import
  c.valor = 20000;
  a.boletos = {b, b, c};
  dda::GravaArquivo(base + ".ret", dda::GeraCNAB240(a, 237));

  const std::string item3 = "(SELECT max(id_importacao_dda_item) FROM velor_fin.importacao_dda_item)";
  const auto r = Roda(db, base + ".txt",
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_imprime\n"
      "file \"" + base + ".ret\"\n"
      "message information \"Importação do Arquivo Concluída.\"\n"
      "answer OK\n"
      "expect F_IntegracaoDDA.cxGridDDA.RowCount \"3\"\n"
      // The pending bill: its title picked in the search (the only open one of 200.00 or more).
      "button F_IntegracaoDDA.cxGridDDA 3 CHAVE_TIT\n"
      "window F_PesquisaGlobal5\n"
      "select F_PesquisaGlobal5.DBGrid1 1\n"
      "click F_PesquisaGlobal5.B_OK\n"
      "sql \"SELECT sequencial_titulo_pagar FROM velor_fin.importacao_dda_item WHERE id_importacao_dda_item = " + item3 + "\" \"506\"\n"
      // Ticked: a discount of the difference, then the binding; unticked: both undone.
      "toggle F_IntegracaoDDA.cxGridDDA 3 ATUALIZADO\n"
      "sql \"SELECT id_ocorrencia_pagar || ':' || complemento || ':' || observacao FROM velor_fin.historico_ocorrencia\" \"61:100:INTEGRAÇÃO DDA\"\n"
      "sql \"SELECT argumentos FROM velor.log_chamada_host WHERE rotina = '" + kBinding + "'\" \"p_sequencial_titulo_pagar=506 p_id_importacao_dda=1 p_codigo_banco=237\"\n"
      "sql \"SELECT atualizado || '/' || (id_historico_ocorrencia IS NOT NULL) FROM velor_fin.importacao_dda_item WHERE id_importacao_dda_item = " + item3 + "\" \"1/true\"\n"
      "toggle F_IntegracaoDDA.cxGridDDA 3 ATUALIZADO\n"
      "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia\" \"0\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_dda\" \"0\"\n"
      // Cleared, saved when the row is left, then typed again.
      "cell F_IntegracaoDDA.cxGridDDA 3 CHAVE_TIT \"\"\n"
      "select F_IntegracaoDDA.cxGridDDA 1\n"
      "sql \"SELECT coalesce(sequencial_titulo_pagar::text, '-') FROM velor_fin.importacao_dda_item WHERE id_importacao_dda_item = " + item3 + "\" \"-\"\n"
      "cell F_IntegracaoDDA.cxGridDDA 3 CHAVE_TIT \"506\"\n"
      "sql \"SELECT sequencial_titulo_pagar FROM velor_fin.importacao_dda_item WHERE id_importacao_dda_item = " + item3 + "\" \"506\"\n"
      // All at once: three bound, one occurrence; then none.
      "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n"
      "sql \"SELECT sum(atualizado) || '/' || count(id_historico_ocorrencia) FROM velor_fin.importacao_dda_item\" \"3/1\"\n"
      "sql \"SELECT string_agg(sequencial_titulo_pagar::text, ' ' ORDER BY sequencial_titulo_pagar) FROM velor_fin.titulo_pagar_dda\" \"501 502 506\"\n"
      "click F_IntegracaoDDA.b_DesmarcarTodosEtqOv\n"
      "sql \"SELECT sum(atualizado) || '/' || count(id_historico_ocorrencia) FROM velor_fin.importacao_dda_item\" \"0/0\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_dda\" \"0\"\n"
      // A cleared bill linked again in batch.
      "cell F_IntegracaoDDA.cxGridDDA 1 CHAVE_TIT \"\"\n"
      "select F_IntegracaoDDA.cxGridDDA 2\n"
      "sql \"SELECT count(sequencial_titulo_pagar) FROM velor_fin.importacao_dda_item\" \"2\"\n"
      "click F_IntegracaoDDA.btnVincular\n"
      "message confirmation \"Deseja vincular os registros pendentes? \"\n"
      "answer Yes\n"
      "message warning \"Títulos Vinculados com Sucesso!\"\n"
      "answer OK\n"
      "sql \"SELECT string_agg(sequencial_titulo_pagar::text, ' ' ORDER BY sequencial_titulo_pagar) FROM velor_fin.importacao_dda_item\" \"501 502 506\"\n"
      "click F_IntegracaoDDA.B_Sair\n"
      "closed F_IntegracaoDDA\n");
  EXPECT_EQ(r.first, 0) << r.second;

  // A failure injected in the occurrence insert (a type the host does not know).
  testsupport::Exec(conn, "UPDATE velor_fin.parametro_eletronico_dda SET ocorrencia_desconto = 999;"
                          "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = NULL WHERE sequencial_titulo_pagar <> 506;"
                          "DELETE FROM velor.log_chamada_host");
  const auto f = Roda(db, base + "-falha.txt",
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n"
      "message error \"Falha ao processar a Ocorrência para o Título (Chave: 506). Todo o processo será abortado!\\r\\nErro: "
      "O valor 999 informado em \\\"Id Ocorrencia Pagar\\\" não está cadastrado.\"\n"
      "answer OK\n"
      // The run stopped at the row of 506, the last one it had to save.
      "message warning \"" + Escapado(std::string(dda::kMsgRegistrosNaoGravados) +
                                      "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NF1, Vencimento: 20/12/2026,"
                                      " Valor: 200,00): a operação parou neste registro, que não foi gravado") + "\"\n"
      "answer OK\n"
      "sql \"SELECT sum(atualizado) || '/' || count(id_historico_ocorrencia) FROM velor_fin.importacao_dda_item\" \"0/0\"\n"
      "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia\" \"0\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_dda\" \"0\"\n"
      "sql \"SELECT count(*) FROM velor.log_chamada_host WHERE rotina LIKE '%titulo_dda'\" \"0\"\n"
      "click F_IntegracaoDDA.B_Sair\n"
      "closed F_IntegracaoDDA\n");
  EXPECT_EQ(f.first, 0) << f.second;
  PQfinish(conn);
  std::filesystem::remove(base + ".ret");
}

// "&Título" through the host: the linked title opens with nothing that changes data usable, closes
// without a question, and the title's row is as it was.
TEST(HostVinculoDDA, TheLinkedTitleOpensForViewingOnly) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, kItemDoTitulo501);
  testsupport::Exec(conn,
      "INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, compat.login_user()) ON CONFLICT DO NOTHING;"
      "INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;"
      "UPDATE velor_fin.titulo_pagar SET codigo_indice = 1, situacao_aprovacao = 'N', origem = 'M', observacao = 'nota';"
      "UPDATE velor.config_velor SET aprovacao_pagamento = 1");
  const std::string linha = "SELECT md5(t::text) FROM velor_fin.titulo_pagar t WHERE sequencial_titulo_pagar = 501";
  const std::string antes = testsupport::Scalar(conn, linha);
  std::string script =
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_detalhe\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "expect F_Titulo_Pagar_Detalhe.edmObservacao.Text \"nota\"\n";
  for (const char* c : {"DBEdit1", "DBEdit7", "ZivudiDBCalcEdit4", "edmObservacao", "edmObservacaoPagEletronico"})
    script += std::string("expect F_Titulo_Pagar_Detalhe.") + c + ".ReadOnly \"True\"\n";
  for (const char* c : {"b_parcela", "B_Local", "RG_Origem", "B_Especie", "b_Fornecedor", "DBComboBox1", "DBDateEdit3",
                        "B_Grava", "TabSheet4"})
    script += std::string("expect F_Titulo_Pagar_Detalhe.") + c + ".Enabled \"False\"\n";
  script +=
      "expect F_Titulo_Pagar_Detalhe.Grava1.Visible \"False\"\n"
      "expect F_Titulo_Pagar_Detalhe.Adiciona1.Enabled \"False\"\n" +
      SaiDaVista(linha, antes, "SELECT count(*) FROM velor_fin.historico_ocorrencia", "0");
  const std::string base = testsupport::TestFile("dda-titulo");
  const auto r = Roda(db, base + ".txt", script);
  EXPECT_EQ(r.first, 0) << r.second;
  testsupport::Exec(conn, "UPDATE velor.config_velor SET aprovacao_pagamento = 0");
  PQfinish(conn);
}

// The view from the DDA desk on a title of an incoming invoice without cost lines: every page shown
// (the cost split's among them) and closed; the title's tables hold what they held, and the invoice's
// package never ran.
TEST(HostVinculoDDA, EveryPageOfTheViewWritesNothing) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  const std::string antes = TituloDaVista(conn);
  std::string script =
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_detalhe\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "expect F_Titulo_Pagar_Detalhe.b_parcela.Enabled \"False\"\n";
  const std::pair<const char*, const char*> abas[] = {
      {"PageControl1", "TabSheet2"}, {"PageControl1", "tbFavorecido"}, {"PageControl1", "TabSheet4"},
      {"PageControl1", "TabSheet3"}, {"PageControl1", "TabSheet5"},    {"PageControl1", "tabAnexos"},
      {"PageControl1", "TabSheet6"}, {"PageControl1", "TabSheet1"},    {"pgcObservacao", "tbsObservacaoPagamentoEletronico"},
      {"pgcObservacao", "tbsObservacaoPagar"}};
  for (const auto& [paginas, aba] : abas)
    script += std::string("click F_Titulo_Pagar_Detalhe.") + aba + "\nexpect F_Titulo_Pagar_Detalhe." + paginas +
              ".ActivePage \"" + aba + "\"\n";
  script +=
      "key F_Titulo_Pagar_Detalhe Ctrl+S\n" +
      SaiDaVista(kTabelasDoTitulo, antes, "SELECT count(*) FROM velor_fin.custo_titulo_pagar", "0");
  const std::filesystem::path pasta = testsupport::TestFolder();
  const auto r = Roda(db, (pasta / "vista.txt").string(), script);
  EXPECT_EQ(r.first, 0) << r.second;
  EXPECT_EQ(testsupport::Scalar(conn, kTabelasDoTitulo), antes);
  PQfinish(conn);
}

// The view from the desk on a title with every kind of side row: on each page its buttons are
// disabled, and run as the window's own code would, double-clicked or reached by their keys, they
// write nothing and ask nothing; the title's tables hold what they held.
TEST(HostVinculoDDA, NoButtonOrKeyOfTheViewWritesToATitleWithEverySideRow) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  const std::string antes = TituloDaVista(conn, kLadosDoTitulo501);
  std::string script =
      "window F_IntegracaoDDA\n"
      "click F_IntegracaoDDA.b_detalhe\n"
      "window F_Titulo_Pagar_Detalhe\n";
  const struct {
    const char* aba;
    std::vector<const char*> botoes;  // disabled, and run anyway (a grid: clicked)
    const char* grade;                // double-clicked and its keys pressed
  } paginas[] = {
      // The attachments' grid is disabled by the desk with every other grid of the editor pack.
      {"tabAnexos", {"B_AdicionaAnexos", "B_ModificaAnexos", "B_ExcluiAnexos", "cxGridAnexos"}, nullptr},
      {"TabSheet5", {"b_add_ocorrencia", "b_del_ocorrencia"}, "DBGrid4"},
      {"TabSheet2", {"b_adiciona", "b_modifica", "b_exclui", "SpeedButton5"}, "DBGrid2"},
      {"TabSheet1", {"SpeedButton1", "SpeedButton2", "SpeedButton3", "b_parcela", "B_Grava", "B_Novo"}, nullptr},
  };
  for (const auto& p : paginas) {
    script += std::string("click F_Titulo_Pagar_Detalhe.") + p.aba + "\n";
    for (const char* b : p.botoes)
      script += std::string("expect F_Titulo_Pagar_Detalhe.") + b + ".Enabled \"False\"\nrun F_Titulo_Pagar_Detalhe." +
                b + "\n";
    if (!p.grade) continue;
    script += std::string("dblclick F_Titulo_Pagar_Detalhe.") + p.grade + "\n";
    for (const char* tecla : {"Ins", "Enter", "Alt+Enter", "Ctrl+Del", "Ctrl+S"})
      script += std::string("key F_Titulo_Pagar_Detalhe.") + p.grade + " " + tecla + "\n";
  }
  script += SaiDaVista(kTabelasDoTitulo, antes,
                       "SELECT count(*) || '/' || min(nome_arquivo) FROM velor_fin.titulo_pagar_anexos", "1/boleto.pdf");
  const std::filesystem::path pasta = testsupport::TestFolder();
  const auto r = Roda(db, (pasta / "lados.txt").string(), script);
  EXPECT_EQ(r.first, 0) << r.second;
  EXPECT_EQ(testsupport::Scalar(conn, kTabelasDoTitulo), antes);
  PQfinish(conn);
}

}  // namespace

namespace {

// Tick all over three linked bills of one supplier, the last two (of one due date and value) changed
// in the database after the desk listed them: the desk ticks the first and ends with one message
// naming each row it left by its bill's number, and why.
TEST(HostVinculoDDA, TickAllGoesOnPastARowChangedSinceTheListing) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, kParametroComOcorrencias);
  testsupport::Exec(
      conn,
      "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
      " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp);"
      "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
      " nome_fornecedor, data_vencimento, valor_doc, sequencial_titulo_pagar, numero_pagamento) VALUES"
      " (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-20', 100.00, 501, 'NP-1'),"
      " (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-21', 100.00, 502, 'NP-2'),"
      " (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-21', 100.00, 506, 'NP-3')");
  const std::string pasta = testsupport::TestFolder();
  const std::string resumo =
      std::string(dda::kMsgRegistrosNaoGravados) +
      "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-2, Vencimento: 21/12/2026, Valor: 100,00): alterado por"
      " outro usuário depois de listado; a linha mostra o que está gravado agora"
      "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-3, Vencimento: 21/12/2026, Valor: 100,00): alterado por"
      " outro usuário depois de listado; a linha mostra o que está gravado agora";
  const auto r = Roda(db, pasta + "/script.txt",
      "window F_IntegracaoDDA\n"
      // another desk's change of the last two bills, after the listing
      "sql \"UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = NULL WHERE sequencial_titulo_pagar IN (502, 506)"
      " RETURNING 'feito'\" \"feito\"\n"
      "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n"
      "message warning \"" + Escapado(resumo) + "\"\nanswer OK\n"
      "sql \"SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-') || '/' || atualizado, ' ' ORDER BY numero_pagamento)"
      " FROM velor_fin.importacao_dda_item\" \"501/1 -/0 -/0\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_dda\" \"1\"\n"
      "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  EXPECT_EQ(r.first, 0) << r.second;
  PQfinish(conn);
}

// One bill at a time through the host: a key that is no title's key is refused in words and the next one typed links,
// and a tick refused because the bill changed since the listing names the bill by its payment number, as the
// tick-all summary does.
TEST(HostVinculoDDA, OneRowMessagesNameTheBillAsTheSummaryDoes) {
  testsupport::TestDatabase db;
  PGconn* conn = db.Connect();
  testsupport::Exec(conn, kFixtureDDA);
  testsupport::Exec(conn, kParametroComOcorrencias);
  testsupport::Exec(
      conn,
      "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
      " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp);"
      "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
      " nome_fornecedor, data_vencimento, valor_doc, sequencial_titulo_pagar, numero_pagamento) VALUES"
      " (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-20', 100.00, 501, 'NP-1'),"
      " (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-21', 100.00, NULL, 'NP-2')");
  const std::string pasta = testsupport::TestFolder();
  const std::string alterado = dda::MsgItemAlteradoOutroUsuario(
      "DDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-1, Vencimento: 20/12/2026, Valor: 100,00)");
  const auto r = Roda(db, pasta + "/script.txt",
      "window F_IntegracaoDDA\n"
      // another desk's tick of the first bill, after the listing
      "sql \"UPDATE velor_fin.importacao_dda_item SET atualizado = 1 WHERE numero_pagamento = 'NP-1' RETURNING 'feito'\""
      " \"feito\"\n"
      "toggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\n"
      "message warning \"" + Escapado(alterado) + "\"\nanswer OK\n"
      "expect F_IntegracaoDDA.Q_IntegracaoDDA.ATUALIZADO \"1\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_dda\" \"0\"\n"
      "cell F_IntegracaoDDA.cxGridDDA 2 CHAVE_TIT \"502\"\n"
      "sql \"SELECT sequencial_titulo_pagar FROM velor_fin.importacao_dda_item WHERE numero_pagamento = 'NP-2'\" \"502\"\n"
      "cell F_IntegracaoDDA.cxGridDDA 2 CHAVE_TIT \"abc\"\n"
      "message warning \"" + Escapado(dda::MsgChaveInvalida("abc")) + "\"\nanswer OK\n"
      "sql \"SELECT sequencial_titulo_pagar FROM velor_fin.importacao_dda_item WHERE numero_pagamento = 'NP-2'\" \"502\"\n"
      "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  EXPECT_EQ(r.first, 0) << r.second;
  PQfinish(conn);
}

}  // namespace
