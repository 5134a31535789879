// The bank search of a title's payment modality on the demo's data, end to end: velor-host opens the
// title list, a script opens title 000123/1's payment window, searches the paying bank by what a clerk
// types, and picks the bank found; the demo's banks are stored as the bank registry stores them.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

class HostPesquisaBanco : public testsupport::DemoScripts {
 protected:
  HostPesquisaBanco() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
  void SetUp() override { testsupport::LoadDemo(db, VELOR_SOURCE_DIR); }
};

const char* const kModalidade = "F_Titulo_Pagar_Detalhe_Modalidade";

std::string AbreModalidade() {
  return "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
         "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
         "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
         "window " + kModalidade + "\n";
}

std::string FechaTudo() {
  return std::string("click ") + kModalidade + ".B_Sair\n"
         "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
         "answer No\n"
         "closed " + kModalidade + "\n"
         "click F_Titulo_Pagar_Detalhe.B_Sair\n"
         "closed F_Titulo_Pagar_Detalhe\n"
         "click F_Titulo_Pagar.B_Sair\n"
         "closed F_Titulo_Pagar\n";
}

TEST_F(HostPesquisaBanco, TheDemosBanksAreFoundByWhatAClerkTypes) {
  const struct {
    const char* digitado;
    int achados;
    const char* codigo;  // the bank picked when one is found
    const char* nome;
  } casos[] = {
      {"Bradesco", 1, "237", "BANCO BRADESCO S.A."},
      {"BRADESCO", 1, "237", "BANCO BRADESCO S.A."},
      {"bradesco", 1, "237", "BANCO BRADESCO S.A."},
      {"itaú", 1, "341", "ITAÚ UNIBANCO S.A."},
      {"Sicoob", 1, "756", "BANCO COOPERATIVO DO BRASIL - SICOOB"},
      {"banco", 6, nullptr, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    std::string passos = AbreModalidade() +
                         "click " + kModalidade + ".SpeedButton6\n"
                         "window F_PesquisaGlobal\n"
                         "type F_PesquisaGlobal.Word_Search \"" + c.digitado + "\"\n"
                         "click F_PesquisaGlobal.B_Pesquisa\n"
                         "expect F_PesquisaGlobal.DBGrid1.RowCount \"" + std::to_string(c.achados) + "\"\n";
    if (c.codigo) {
      passos += std::string("click F_PesquisaGlobal.B_OK\n"
                            "closed F_PesquisaGlobal\n"
                            "expect ") + kModalidade + ".DBEdit2.Text \"" + c.codigo + "\"\n"
                "expect " + kModalidade + ".DBText2.Caption \"" + c.nome + "\"\n"
                "sql \"SELECT nome FROM velor_fin.banco WHERE codigo_banco = " + c.codigo + "\" \"" + c.nome + "\"\n";
    } else {
      passos += "click F_PesquisaGlobal.B_Cancela\n"
                "closed F_PesquisaGlobal\n";
    }
    auto [code, out] = Roda(passos + FechaTudo());
    EXPECT_EQ(code, 0) << out;
  }
}

}  // namespace
