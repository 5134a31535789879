// What the server refuses of a clerk's entry, end to end through velor-host: the error window names
// the field as the window shows it, the window keeps what was typed, and sql steps see nothing stored.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

class HostRecusasServidor : public testsupport::DemoScripts {
 protected:
  HostRecusasServidor() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// The title's note takes 4000 characters; the memo fills its page "Observação", which has no label.
TEST_F(HostRecusasServidor, ATitlesNoteTooLongIsRefusedNamingTheNotesPage) {
  // The demo's title holds a note of 18 characters.
  const std::string nota =
      "sql \"SELECT length(observacao) FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo = '000123/1'\" \"18\"\n";
  auto [code, out] =
      Roda("window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) + nota +
           "type F_Titulo_Pagar_Detalhe.edmObservacao \"" + std::string(5000, 'x') +
           "\"\n"
           "click F_Titulo_Pagar_Detalhe.B_Grava\n"
           "window F_Erro\n"
           "expect F_Erro.Memo1.Text \"Erro: Texto longo demais para o campo \\\"Observação\\\": ele aceita até 4000 "
           "caracteres.\"\n"
           "click F_Erro.SpeedButton1\n"
           "closed F_Erro\n" +
           nota + "expect F_Titulo_Pagar_Detalhe.edmObservacao.Text \"" + std::string(5000, 'x') +
           "\"\n"
           "click F_Titulo_Pagar_Detalhe.B_Sair\n"
           "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
           "answer No\n"
           "closed F_Titulo_Pagar_Detalhe\n"
           "click F_Titulo_Pagar.B_Sair\n"
           "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
