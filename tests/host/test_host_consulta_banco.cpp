// A bank registered from the payment window end to end: velor-host opens the title list, a script
// opens a title's payment window, opens the bank registry from it and adds a bank, picks that bank
// as the favoured bank through the search, and saves the payment row and the title; sql steps check
// the bank and the row.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

class HostConsultaBanco : public testsupport::DemoScripts {
 protected:
  HostConsultaBanco() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
  void SetUp() override {
    DemoScripts::SetUp();
    ItauRemetePagamentos();
  }
};

TEST_F(HostConsultaBanco, ABankAddedFromThePaymentWindowIsPickedAndTheRowSaved) {
  const std::string titulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "type F_Titulo_Pagar.Word_Search \"000123/1\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"341\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamentoItau \"DOC \\\"C\\\"\"\n"
      "# the favoured party's bank is not registered yet: the registry, from the button beside the bank\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.SpeedButton7\n"
      "window F_Banco\n"
      "click F_Banco.B_Novo\n"
      "window F_BancoDetalhe\n"
      "type F_BancoDetalhe.DBEdit1 \"77\"\n"
      "type F_BancoDetalhe.DBEdit2 \"banco inter\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n"
      "sql \"SELECT nome FROM velor_fin.banco WHERE codigo_banco = 77\" \"BANCO INTER\"\n"
      "# picked through the search of the favoured bank\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.dbeCodBancoFornItau F3\n"
      "window F_PesquisaGlobal\n"
      "type F_PesquisaGlobal.Word_Search \"inter\"\n"
      "click F_PesquisaGlobal.B_Pesquisa\n"
      "expect F_PesquisaGlobal.DBGrid1.RowCount \"1\"\n"
      "click F_PesquisaGlobal.B_OK\n"
      "closed F_PesquisaGlobal\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.dbeCodBancoFornItau.Text \"77\"\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.dbtBancoCreditoItau.Caption \"BANCO INTER\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n"
      "sql \"SELECT m.codigo_banco_modalidade || '/' || m.modalidade_pagamento || '/' || m.codigo_banco_fornecedor || "
      "'/' || b.nome FROM velor_fin.titulo_pagar_modalidade m JOIN velor_fin.banco b ON b.codigo_banco = "
      "m.codigo_banco_fornecedor WHERE m.sequencial_titulo_pagar = " + titulo + "\" \"341/03/77/BANCO INTER\"\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
