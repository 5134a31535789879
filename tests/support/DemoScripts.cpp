/*
 * Prepares a fresh database with demo data for each test and plays scripts against it through
 * velor-host. The fixture's database member exists before SetUp fills it, and Roda then runs a
 * text on the configured call. The free functions only build pieces of script text, which a test
 * joins in the order a person would act, from opening a title to generating its instalments.
 */
#include "tests/support/DemoScripts.h"

namespace testsupport {

DemoScripts::DemoScripts(std::string host, std::string module, std::string source, std::string call,
                         std::vector<std::string> demoFiles)
    : host_(std::move(host)),
      module_(std::move(module)),
      source_(std::move(source)),
      call_(std::move(call)),
      demoFiles_(std::move(demoFiles)) {}

void DemoScripts::SetUp() {
  PGconn* c = db.Connect();
  // The default pair of files is loaded only when none was named; a list given to the constructor
  // replaces it entirely.
  if (demoFiles_.empty()) LoadDemoTitles(c, source_);
  for (const std::string& f : demoFiles_) ExecFile(c, source_ + "/host/demo/" + f);
  PQfinish(c);
}

void DemoScripts::ItauRemetePagamentos() {
  PGconn* c = db.Connect();
  Exec(c, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240', remessa_pagamento_eletronico = 'S' "
          "WHERE codigo_banco = 341");
  PQfinish(c);
}

std::pair<int, std::string> DemoScripts::Roda(const std::string& text, const std::string& env) const {
  const CommandRun run = RunHostScriptText(host_, module_, db, call_, text, env);
  return {run.code, run.output};
}

std::string AbreTituloDaLista(const std::string& numero, bool vencidos) {
  // With vencidos false the text starts at the search, and the check box is not touched. The
  // quotes around numero are written as they are, so a number holding a quote would break the
  // step.
  return std::string(vencidos ? "click F_Titulo_Pagar.CheckBox3\n" : "") +
         "type F_Titulo_Pagar.Word_Search \"" + numero + "\"\n"
         "click F_Titulo_Pagar.B_Pesquisa\n"
         "select F_Titulo_Pagar.DBGrid1 1\n"
         "click F_Titulo_Pagar.B_Altera\n"
         "window F_Titulo_Pagar_Detalhe\n";
}

std::string PedeParcelas(int n) {
  return "click F_Titulo_Pagar_Detalhe.b_parcela\n"
         "window F_GerarParcelasContasPagar\n"
         "type F_GerarParcelasContasPagar.Edit1 \"" + std::to_string(n) + "\"\n";
}

std::string ConfirmaParcelas() {
  return "click F_GerarParcelasContasPagar.B_OK\n"
         "message confirmation \"Confirma a criação das parcelas?\"\n"
         "answer Yes\n";
}

std::string ParcelasGeradas() {
  return "message information \"Parcelas geradas com sucesso !\"\n"
         "answer OK\n"
         "click F_GerarParcelasContasPagar.B_Sair\n"
         "closed F_GerarParcelasContasPagar\n";
}

std::string TituloDuplicado() {
  // The refused save leaves the window open with its changes, which is why leaving it asks whether
  // to save, and No closes it.
  return "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "message warning \"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
         "espécie e empresa!\"\n"
         "answer OK\n"
         "click F_Titulo_Pagar_Detalhe.B_Sair\n"
         "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
         "answer No\n"
         "closed F_Titulo_Pagar_Detalhe\n";
}

}  // namespace testsupport
