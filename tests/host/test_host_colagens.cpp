// Pastes end to end: velor-host opens a title's payment window on the demo data; a script copies a
// text with blanks around from one box with Ctrl+C and puts it into another with Ctrl+V, as a clerk
// does, and sql steps check that the blanks went before the box's length cut the text.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

const std::string kModalidade = "F_Titulo_Pagar_Detalhe_Modalidade.";
const std::string kTitulo =
    "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

// The text typed into the favoured party's name box, copied from it, and put into the box.
std::string Cola(const std::string& caixa, const std::string& texto, const std::string& visto) {
  const std::string origem = kModalidade + "dbeFavorecidoItau";
  return "type " + origem + " \"" + texto + "\"\n"
         "key " + origem + " Ctrl+A\n"
         "key " + origem + " Ctrl+C\n"
         "key " + kModalidade + caixa + " Ctrl+V\n"
         "expect " + kModalidade + caixa + ".Text \"" + visto + "\"\n"
         "key " + kModalidade + caixa + " Tab\n";
}

// The same paste into a box that already holds `antes`, the caret at its end.
std::string ColaNoFim(const std::string& caixa, const std::string& antes, const std::string& texto,
                      const std::string& visto) {
  const std::string origem = kModalidade + "dbeFavorecidoItau";
  return "type " + kModalidade + caixa + " \"" + antes + "\"\n"
         "type " + origem + " \"" + texto + "\"\n"
         "key " + origem + " Ctrl+A\n"
         "key " + origem + " Ctrl+C\n"
         "key " + kModalidade + caixa + " End\n"
         "key " + kModalidade + caixa + " Ctrl+V\n"
         "expect " + kModalidade + caixa + ".Text \"" + visto + "\"\n"
         "key " + kModalidade + caixa + " Tab\n";
}

// Title 000123/1 opened from the list, and a new payment row of Itaú's of the kind (the script goes on
// in the payment window).
std::string NovaLinhaItau(const std::string& forma) {
  return "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
         "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
         "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
         "window F_Titulo_Pagar_Detalhe_Modalidade\n"
         "type " + kModalidade + "DBEdit2 \"341\"\n"
         "key " + kModalidade + "DBEdit2 Tab\n"
         "choose " + kModalidade + "dbFormaLancamentoItau \"" + forma + "\"\n";
}
const std::string kFecha =
    "click F_Titulo_Pagar_Detalhe.B_Grava\n"
    "closed F_Titulo_Pagar_Detalhe\n"
    "click F_Titulo_Pagar.B_Sair\n"
    "closed F_Titulo_Pagar\n";

class HostColagens : public testsupport::DemoScripts {
 protected:
  HostColagens() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
  void SetUp() override {
    DemoScripts::SetUp();
    ItauRemetePagamentos();
  }
};

// Itaú's IPVA: a Renavam of eleven digits, a plate of seven characters and a state of two, each
// pasted with blanks around, keep every character.
TEST_F(HostColagens, APastedTextLosesItsBlanksBeforeTheBoxCutsIt) {
  auto [code, out] = Roda(
      NovaLinhaItau("IPVA") +
      Cola("dbeRenavamItau", " 12345678901 ", "12345678901") +
      Cola("dbePlacaItau", "  ABC1D23  ", "ABC1D23") +
      Cola("dbeUfItau", " SP ", "SP") +
      "type " + kModalidade + "dbeFavorecidoItau \"Oficina Central\"\n"
      "key " + kModalidade + "dbeFavorecidoItau Tab\n"
      "click " + kModalidade + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT concat_ws('|', renavam, placa, unidade_federativa, razao_social_favorecido) "
      "FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " + kTitulo +
      "\" \"12345678901|ABC1D23|SP|Oficina Central\"\n"
      + kFecha);
  EXPECT_EQ(code, 0) << out;
}

// A paste beside what the plate's box of seven already holds: the blanks around the pasted text go
// before what the box holds and the paste count against its length, so "AB" and " 12345 " make
// "AB12345", where a cut first would have stored "AB 1234".
TEST_F(HostColagens, APasteBesideTheBoxsTextLosesItsBlanksBeforeTheLengthCuts) {
  auto [code, out] = Roda(
      NovaLinhaItau("IPVA") +
      Cola("dbeRenavamItau", "12345678901", "12345678901") +
      ColaNoFim("dbePlacaItau", "AB", " 12345 ", "AB12345") +
      Cola("dbeUfItau", "SP", "SP") +
      "type " + kModalidade + "dbeFavorecidoItau \"Oficina Central\"\n"
      "key " + kModalidade + "dbeFavorecidoItau Tab\n"
      "click " + kModalidade + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT placa FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " + kTitulo +
      "\" \"AB12345\"\n" + kFecha);
  EXPECT_EQ(code, 0) << out;
}

// A PIX to an e-mail key: the favoured party's CNPJ pasted with blanks around is taken whole, where a
// cut before the trim would have made it invalid.
TEST_F(HostColagens, APastedCnpjWithBlanksAroundIsTakenWhole) {
  auto [code, out] = Roda(
      NovaLinhaItau("PIX TRANSFERÊNCIA") +
      "choose " + kModalidade + "cxTipoChave \"E-mail\"\n"
      "type " + kModalidade + "memoChave \"financeiro@ipiranga.com.br\"\n" +
      Cola("dbeCnpjFavItau", "   11.222.333/0001-81   ", "11.222.333/0001-81") +
      "type " + kModalidade + "dbeFavorecidoItau \"Oficina Central\"\n"
      "key " + kModalidade + "dbeFavorecidoItau Tab\n"
      "click " + kModalidade + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT concat_ws('|', cnpj_cpf_favorecido, razao_social_favorecido, chave_pix) "
      "FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " + kTitulo +
      "\" \"11.222.333/0001-81|Oficina Central|FINANCEIRO@IPIRANGA.COM.BR\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// The e-mail key keyed in between a web page's non-breaking blanks and a plain one, with zero-width
// blanks in it and after it: what is stored is the supplier's key, without them.
TEST_F(HostColagens, APixKeyWithBlanksAroundIsStoredWithoutThem) {
  auto [code, out] = Roda(
      NovaLinhaItau("PIX TRANSFERÊNCIA") +
      "choose " + kModalidade + "cxTipoChave \"E-mail\"\n"
      "type " + kModalidade + "memoChave \"\u00A0financeiro@ipiranga\u200B.com.br\u200B \u00A0\"\n"
      "key " + kModalidade + "memoChave Tab\n"
      "type " + kModalidade + "dbeCnpjFavItau \"11.222.333/0001-81\"\n"
      "type " + kModalidade + "dbeFavorecidoItau \"Oficina Central\"\n"
      "key " + kModalidade + "dbeFavorecidoItau Tab\n"
      "click " + kModalidade + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT chave_pix FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " +
      kTitulo + "\" \"FINANCEIRO@IPIRANGA.COM.BR\"\n" + kFecha);
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
