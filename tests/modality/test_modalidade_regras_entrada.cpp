// The edges of what the payment-modality window takes, through a person's hands against the real
// server: a row's amount, the slip's own bank kept at the save, the due years a collection code may
// give and the phone numbers a PIX key may be.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/Rotinas.h"
#include "modality/ChavePix.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/FieldCaption.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"
#include "tests/forms/EntryCases.h"
#include "tests/modality/ModalidadeTest.h"
#include "tests/support/Marcas.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;
using formstest::AbaixoDeUm;
using formstest::Negativo;
using formstest::NaoDigito;
using formstest::NaoInteiro;
using formstest::Casas;
using formstest::UmDigito;

// A Banco do Brasil slip of R$ 100,00, the title's value.
const char* const kCodigoBB100 = "00191373700000100000500940144816060680935031";

class RegrasEntrada : public modalidadetest::Modalidade {
 protected:
  void Sai(const char* edit) { user.Key(Ctl(edit), "Tab"); }
  std::string Linhas() {
    return Scalar(conn,
                  "SELECT coalesce(string_agg(concat(codigo_banco_modalidade, ':', valor, ':', codigo_banco), ','"
                  " ORDER BY id_titulo_pagar_modalidade), 'nenhuma') FROM velor_fin.titulo_pagar_modalidade");
  }
};

// A collection code of segment 1 (utility bill, modulus 10, R$ 150,00) whose free field gives that
// date, with its check digit.
std::string ContaComVencimento(const std::string& yyyymmdd) {
  const std::string semDigito = std::string("816") + "00000015000" + "1234" + yyyymmdd + "12345678901234567";
  return semDigito.substr(0, 3) + std::to_string(frame::CalculaDAC(semDigito, 10)) + semDigito.substr(3);
}

}  // namespace

// The amount a row pays must be more than nothing: exactly 0,00 is refused as a negative one is, the
// person stays on the value and nothing is stored; a cent is stored.
TEST_F(RegrasEntrada, ARowOfNoAmountIsRefusedAndACentIsStored) {
  const struct {
    const char* valor;
    bool recusa;
  } casos[] = {{"0,00", true}, {"0", true}, {"-0,01", true}, {"0,01", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    NovaLinha(
        [&] {
          Banco("237");
          user.Choose(*w->DBComboBox1, "DOC - Documento Ordem de Crédito");
          user.Type(*w->DBEdit1, c.valor);
          user.Key(*w->DBEdit1, "Tab");
          if (!c.recusa) return;
          presenter.ExpectMessage(ui::MsgDlgType::Warning, payables::kMsgValorModalidade);
          user.Click(*w->B_Grava);
          EXPECT_TRUE(w->Visible()) << "the window stays open";
          EXPECT_EQ(w->ActiveControl(), w->DBEdit1);
          EXPECT_EQ(Linhas(), "nenhuma") << "nothing was stored";
        },
        !c.recusa);
    AbreTitulo(101);
  }
  EXPECT_EQ(Linhas(), "237:0.01:");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// Bradesco under CNAB 240 writes its own number as the slip's bank only when the slip gives none: a
// Banco do Brasil slip paid through Bradesco is stored as Banco do Brasil's.
TEST_F(RegrasEntrada, ASlipPaidThroughBradescoKeepsItsOwnBank) {
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
  const std::string tipoBB = Scalar(
      conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  NovaLinha(
      [&] {
        Banco("237");
        user.Choose(Ctl("DBCBFormaLancamentoBradesco"), "Pagamento de Títulos de Outros Bancos");
        Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
        Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
        user.Type(Ctl("edtCodBarBradesco"), kCodigoBB100);
        Sai("edtCodBarBradesco");
        EXPECT_EQ(Texto("CODIGO_BANCO"), "1") << "the slip's bank, cut from its code";
      },
      true);
  EXPECT_EQ(Linhas(), "237:100.00:1");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A collection code's free field is a due date only within the years two digits reach, 1950 to 2049,
// both ends included; outside them the person types the date. A title without an issue date takes
// any date of those years.
TEST_F(RegrasEntrada, ACollectionCodeGivesADueDateOfTheYears1950To2049) {
  Exec(conn,
       "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237;"
       "UPDATE velor_fin.titulo_pagar SET data_emissao = NULL WHERE sequencial_titulo_pagar = 101");
  AbreTitulo(101);
  const struct {
    const char* data;
    const char* vencimento;  // "" when the code gives none
  } casos[] = {
      {"19491231", ""},
      {"19500101", "01/01/1950"},
      {"20491231", "31/12/2049"},
      {"20500101", ""},
  };
  NovaLinha([&] {
    Banco("237");
    user.Choose(Ctl("DBCBFormaLancamentoBradesco"), "Pagamento de Contas e Tributos com Código de Barras\t");
    for (const auto& c : casos) {
      SCOPED_TRACE(c.data);
      Campo("DATA_VENCIMENTO_BOLETO").Clear();
      const std::string codigo = ContaComVencimento(c.data);
      user.Type(Ctl("edtCodBarraBradescoCtaTriComCodigoBarra"), codigo);
      Sai("edtCodBarraBradescoCtaTriComCodigoBarra");
      EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), codigo) << "the code is taken";
      const data::Field& vencimento = Campo("DATA_VENCIMENTO_BOLETO");
      EXPECT_EQ(vencimento.IsNull() ? "" : rtl::DateToStr(vencimento.AsDateTime()), c.vencimento);
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A phone pasted as a PIX key is "+55", the area code and the number: a mobile of area code 55 is no
// number that already has its country code, and a landline's eight digits make a whole key.
TEST_F(RegrasEntrada, APhoneKeyPastedGetsItsCountryCodeAndALandlineIsAWholeKey) {
  const struct {
    const char* colada;
    const char* guardada;  // nullptr: refused
  } casos[] = {
      {"(55) 99876-5432", "+5555998765432"},
      {"55998765432", "+5555998765432"},
      {"+55 (55) 99876-5432", "+5555998765432"},
      {"5555998765432", "+5555998765432"},
      {"+55 (55) 3222-1234", "+555532221234"},
      {"(11) 3222-1234", "+551132221234"},
      {"+55 (11) 3222-123", nullptr},
  };
  NovaLinha([&] {
    Banco("341");
    user.Choose(*w->dbFormaLancamentoItau, "PIX TRANSFERÊNCIA");
    user.Choose(Ctl("cxTipoChave"), "Telefone");
    auto& memo = dynamic_cast<ui::CustomMemo&>(Ctl("memoChave"));
    for (const auto& c : casos) {
      SCOPED_TRACE(c.colada);
      user.Type(memo, c.colada);
      if (!c.guardada) {
        presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgChaveTelefone);
        Sai("memoChave");
        EXPECT_EQ(w->ActiveControl(), &memo);
        memo.SetText("");
      }
      Sai("memoChave");
      if (c.guardada) {
        EXPECT_EQ(Texto("CHAVE_PIX"), c.guardada);
      }
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

namespace {

// A box of the row as the person leaves it: "" when taken, else the refusal shown.
class CaixasDaLinha : public RegrasEntrada {
 protected:
  std::string Entra(const char* caixa, const char* texto, const char* campo) {
    std::string recusa;
    presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
      recusa = r.Text;
      return ui::mrOk;
    };
    auto& edit = dynamic_cast<ui::CustomEdit&>(Ctl(caixa));
    user.Type(edit, texto);
    user.Key(edit, "Tab");
    presenter.OnMessage = nullptr;
    if (!recusa.empty()) {
      EXPECT_EQ(w->ActiveControl(), &edit) << caixa << ": the person stays on the box";
      // Taken back, as the box's Esc does.
      edit.SetText(Campo(campo).Text());
      dynamic_cast<ui::DBEdit&>(edit).DataLink().Reset();
    }
    return recusa;
  }
  struct Caso {
    const char* caixa;
    const char* texto;
    const char* campo;
    const char* guardado;  // the field after a taken text
    std::string recusa;    // "" when taken
  };
  void Confere(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.caixa) + " \"" + c.texto + "\"");
      const std::string antes = Texto(c.campo);
      EXPECT_EQ(Entra(c.caixa, c.texto, c.campo), c.recusa);
      EXPECT_EQ(Texto(c.campo), c.recusa.empty() ? std::string(c.guardado) : antes);
    }
  }
};

std::string Digitos(const std::string& caixa, int n) {
  return "Valor numérico grande demais para o campo \"" + caixa + "\": ele aceita até " + std::to_string(n) +
         " dígitos antes da vírgula.";
}

}  // namespace

// The favoured party's bank, agency and account are whole numbers read with the session's separators,
// from 1 and within the columns' digits; their check digits are digits or letters; text boxes lose
// their blanks around. What is taken is what is stored.
TEST_F(CaixasDaLinha, TheAccountBoxesTakeWholeNumbersFromOneAndDigitsOrLetters) {
  NovaLinha(
      [&] {
        Banco("237");
        user.Choose(*w->DBComboBox1, "DOC - Documento Ordem de Crédito");
        const std::string dig = data::CaptionOf(Campo("DIGITO_AGENCIA_FORNECEDOR"));
        const std::string digConta = data::CaptionOf(Campo("DIGITO_CONTA_FORNECEDOR"));
        Confere({
            {"DBEdit19", "0", "CODIGO_BANCO_FORNECEDOR", "", AbaixoDeUm("0", "Banco")},
            {"DBEdit19", "-1", "CODIGO_BANCO_FORNECEDOR", "", AbaixoDeUm("-1", "Banco")},
            {"DBEdit19", "1,5", "CODIGO_BANCO_FORNECEDOR", "", NaoInteiro("1,5", "Banco")},
            {"DBEdit19", "1.234", "CODIGO_BANCO_FORNECEDOR", "", Digitos("Banco", 3)},
            {"DBEdit19", " 341 ", "CODIGO_BANCO_FORNECEDOR", "341", ""},
            {"dbeAgenciaPagFor", "12.34", "CODIGO_AGENCIA_FORNECEDOR", "", NaoInteiro("12.34", "Agência")},
            {"dbeAgenciaPagFor", "1.2.3", "CODIGO_AGENCIA_FORNECEDOR", "", NaoInteiro("1.2.3", "Agência")},
            {"dbeAgenciaPagFor", "12,5", "CODIGO_AGENCIA_FORNECEDOR", "", NaoInteiro("12,5", "Agência")},
            {"dbeAgenciaPagFor", "12A4", "CODIGO_AGENCIA_FORNECEDOR", "", NaoInteiro("12A4", "Agência")},
            {"dbeAgenciaPagFor", "0", "CODIGO_AGENCIA_FORNECEDOR", "", AbaixoDeUm("0", "Agência")},
            {"dbeAgenciaPagFor", "-1234", "CODIGO_AGENCIA_FORNECEDOR", "", AbaixoDeUm("-1234", "Agência")},
            {"dbeAgenciaPagFor", "123.456", "CODIGO_AGENCIA_FORNECEDOR", "", Digitos("Agência", 5)},
            {"dbeAgenciaPagFor", " 1.234 ", "CODIGO_AGENCIA_FORNECEDOR", "1234", ""},
            {"dbeContaPagFor", "98765,5", "CONTA_CORRENTE_FORNECEDOR", "", NaoInteiro("98765,5", "Conta Corrente")},
            {"dbeContaPagFor", "-98765", "CONTA_CORRENTE_FORNECEDOR", "", AbaixoDeUm("-98765", "Conta Corrente")},
            {"dbeContaPagFor", "98.765", "CONTA_CORRENTE_FORNECEDOR", "98765", ""},
            {"dbeDigAgenciaPagFor", "-1", "DIGITO_AGENCIA_FORNECEDOR", "", NaoDigito("-1", dig)},
            {"dbeDigAgenciaPagFor", " 5 ", "DIGITO_AGENCIA_FORNECEDOR", "5", ""},
            {"dbeDigContaPagFor", "-4", "DIGITO_CONTA_FORNECEDOR", "", NaoDigito("-4", digConta)},
            {"DBEdit19", " 1 ", "CODIGO_BANCO_FORNECEDOR", "1", ""},
            {"dbeDigContaPagFor", "\uFF17\u00A0", "DIGITO_CONTA_FORNECEDOR", "7", ""},
            {"dbeDigContaPagFor", " x ", "DIGITO_CONTA_FORNECEDOR", "X", ""},
            {"dbeDigContaPagFor", "10", "DIGITO_CONTA_FORNECEDOR", "", UmDigito("10", digConta)},
            {"dbeDigAgenciaPagFor", "PX", "DIGITO_AGENCIA_FORNECEDOR", "", UmDigito("PX", dig)},
            {"dbeAgenciaPagFor", "1\t2", "CODIGO_AGENCIA_FORNECEDOR", "", NaoInteiro("1 2", "Agência")},
            {"dbeAgenciaPagFor", "12345678901234567890", "CODIGO_AGENCIA_FORNECEDOR", "", Digitos("Agência", 5)},
            {"DBEdit32", "Aços\tPaulista", "RAZAO_SOCIAL_FAVORECIDO", "Aços Paulista", ""},
            {"DBEdit32", "   ", "RAZAO_SOCIAL_FAVORECIDO", "", ""},
            {"DBEdit32", " Aços Paulista ", "RAZAO_SOCIAL_FAVORECIDO", "Aços Paulista", ""},
            // A name loses the marks no one sees and keeps its ordinal sign and ligature as written.
            {"DBEdit32", "\u200BA\uFB02or n\u00BA 1\u00AD\u200F", "RAZAO_SOCIAL_FAVORECIDO", "A\uFB02or n\u00BA 1", ""},
            // A non-breaking blank, as a PDF or a web page gives it, is a blank; a full-width digit its digit.
            {"DBEdit32", "\u00A0Aços\u00A0Paulista\u00A0", "RAZAO_SOCIAL_FAVORECIDO", "Aços Paulista", ""},
            {"dbeAgenciaPagFor", "\u00A0\uFF11\uFF12\uFF13\uFF14", "CODIGO_AGENCIA_FORNECEDOR", "1234", ""},
        });
        Confere({{"DBEdit1", "0,001", "VALOR", "", Casas("0,001", data::CaptionOf(Campo("VALOR")))},
                 {"DBEdit1", "520,004", "VALOR", "", Casas("520,004", data::CaptionOf(Campo("VALOR")))},
                 // Past the column's 13 digits before the comma is too large at any length.
                 {"DBEdit1", "12345678901234", "VALOR", "", Digitos(data::CaptionOf(Campo("VALOR")), 13)},
                 {"DBEdit1", "123456789012345", "VALOR", "", Digitos(data::CaptionOf(Campo("VALOR")), 13)},
                 {"DBEdit1", "123.456.789.012.345.678,00", "VALOR", "", Digitos(data::CaptionOf(Campo("VALOR")), 13)}});
        user.Type(*w->DBEdit1, "0");
        user.Key(*w->DBEdit1, "Tab");
        presenter.ExpectMessage(ui::MsgDlgType::Warning, payables::kMsgValorModalidade);
        user.Click(*w->B_Grava);
        EXPECT_EQ(Linhas(), "nenhuma") << "a row under a cent is a row of nothing";
        user.Type(*w->DBEdit1, "10,00");
        user.Key(*w->DBEdit1, "Tab");
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT concat_ws('|', codigo_banco_fornecedor, codigo_agencia_fornecedor, "
                         "digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, "
                         "razao_social_favorecido, valor) FROM velor_fin.titulo_pagar_modalidade"),
            "1|1234|5|98765|X|Aços Paulista|10.00");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The tax pages' money boxes refuse negatives; their codes are whole numbers from 1; a Renavam of
// eleven digits typed with blanks around keeps all eleven.
TEST_F(CaixasDaLinha, TheTaxBoxesRefuseNegativesAndKeepEveryDigit) {
  NovaLinha([&] {
    Banco("1");
    user.Choose(Ctl("dbFormaLancamento"), "Tributo - DARF Simples");
    Confere({
        {"dbeReceitaTributoBB", "-100,00", "VALOR_RECEITA_BRUTA_ACUMULADA", "",
         Negativo("-100,00", data::CaptionOf(Campo("VALOR_RECEITA_BRUTA_ACUMULADA")))},
        {"dbeReceitaTributoBB", "100,00", "VALOR_RECEITA_BRUTA_ACUMULADA", "100", ""},
        {"dbeValorOutrasEntidadesBB", "-5,00", "VALOR_OUTRAS_ENTIDADES", "",
         Negativo("-5,00", data::CaptionOf(Campo("VALOR_OUTRAS_ENTIDADES")))},
        {"dbeExercicioBB", "-2026", "EXERCICIO", "", AbaixoDeUm("-2026", data::CaptionOf(Campo("EXERCICIO")))},
        // Kept in a text of 8: refused whole at the box, never cut nor left to the server.
        {"dbeExercicioBB", "0000012026", "EXERCICIO", "",
         "Texto longo demais para o campo \"" + data::CaptionOf(Campo("EXERCICIO")) + "\": ele aceita até 8 caracteres."},
        {"dbeExercicioBB", " 122026 ", "EXERCICIO", "122026", ""},
    });
  });
  AbreTitulo(101);
  NovaLinha(
      [&] {
        Banco("341");
        user.Choose(*w->dbFormaLancamentoItau, "IPVA");
        const std::string municipio = data::CaptionOf(Campo("CODIGO_MUNICIPIO"));
        auto longo = [&](const char* coluna, int n) {
          return "Texto longo demais para o campo \"" + data::CaptionOf(Campo(coluna)) + "\": ele aceita até " +
                 std::to_string(n) + " caracteres.";
        };
        Confere({
            {"dbeRenavamItau", " 12345678901 ", "RENAVAM", "12345678901", ""},
            {"dbePlacaItau", " ABC1D23 ", "PLACA", "ABC1D23", ""},
            // Codes kept in text: one character past the text is refused whole, never cut into another.
            {"dbeRenavamItau", "123456789012", "RENAVAM", "", longo("RENAVAM", 11)},
            {"dbePlacaItau", "ABC1D2345", "PLACA", "", longo("PLACA", 8)},
            {"dbeUfItau", "SPX", "UNIDADE_FEDERATIVA", "", longo("UNIDADE_FEDERATIVA", 2)},
            {"dbeMunicipioItau", "-1", "CODIGO_MUNICIPIO", "", AbaixoDeUm("-1", municipio)},
            {"dbeMunicipioItau", " 3550308 ", "CODIGO_MUNICIPIO", "3550308", ""},
        });
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT concat_ws('|', renavam, placa, codigo_municipio, valor) "
                         "FROM velor_fin.titulo_pagar_modalidade"),
            "12345678901|ABC1D23|3550308|100.00");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

namespace {

std::string DigitoDoBanco(const std::string& v, const std::string& caixa, const std::string& regra) {
  return "'" + v + "' não é um dígito válido para o campo \"" + caixa + "\": o banco " + regra + ".";
}

}  // namespace

// A check digit is one character: a digit, or the letter the account's bank writes for it (Bradesco
// P, Banco do Brasil X); any other letter, or two characters, is refused naming the box and the value.
// The save holds the digits against the bank the row has then, so a bank changed after them is met.
TEST_F(CaixasDaLinha, ACheckDigitIsADigitOrTheLetterOfTheAccountsBank) {
  Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (748, 'SICREDI')");
  NovaLinha(
      [&] {
        Banco("237");
        user.Choose(*w->DBComboBox1, "DOC - Documento Ordem de Crédito");
        user.Type(*w->DBEdit1, "10,00");
        user.Key(*w->DBEdit1, "Tab");
        const std::string ag = data::CaptionOf(Campo("DIGITO_AGENCIA_FORNECEDOR"));
        const std::string ct = data::CaptionOf(Campo("DIGITO_CONTA_FORNECEDOR"));
        const std::string bradesco = "237 aceita um só algarismo ou a letra P";
        Confere({
            {"DBEdit19", "237", "CODIGO_BANCO_FORNECEDOR", "237", ""},
            {"dbeDigAgenciaPagFor", "Q", "DIGITO_AGENCIA_FORNECEDOR", "", DigitoDoBanco("Q", ag, bradesco)},
            {"dbeDigAgenciaPagFor", "K", "DIGITO_AGENCIA_FORNECEDOR", "", DigitoDoBanco("K", ag, bradesco)},
            {"dbeDigAgenciaPagFor", "X", "DIGITO_AGENCIA_FORNECEDOR", "", DigitoDoBanco("X", ag, bradesco)},
            {"dbeDigAgenciaPagFor", "10", "DIGITO_AGENCIA_FORNECEDOR", "", UmDigito("10", ag)},
            {"dbeDigAgenciaPagFor", "PX", "DIGITO_AGENCIA_FORNECEDOR", "", UmDigito("PX", ag)},
            {"dbeDigAgenciaPagFor", "p", "DIGITO_AGENCIA_FORNECEDOR", "P", ""},
            {"DBEdit19", "1", "CODIGO_BANCO_FORNECEDOR", "1", ""},
            {"dbeDigContaPagFor", "P", "DIGITO_CONTA_FORNECEDOR", "",
             DigitoDoBanco("P", ct, "1 aceita um só algarismo ou a letra X")},
            {"dbeDigContaPagFor", "X", "DIGITO_CONTA_FORNECEDOR", "X", ""},
            {"DBEdit19", "104", "CODIGO_BANCO_FORNECEDOR", "104", ""},
            {"dbeDigContaPagFor", "Q", "DIGITO_CONTA_FORNECEDOR", "X",
             DigitoDoBanco("Q", ct, "104 aceita um só algarismo")},
            {"DBEdit19", "748", "CODIGO_BANCO_FORNECEDOR", "748", ""},
            {"dbeDigContaPagFor", "Q", "DIGITO_CONTA_FORNECEDOR", "X",
             DigitoDoBanco("Q", ct, "748 aceita um só algarismo")},
            {"dbeDigContaPagFor", "7", "DIGITO_CONTA_FORNECEDOR", "7", ""},
        });
        // Bradesco's P left on the agency of an account now at Sicredi.
        presenter.ExpectMessage(ui::MsgDlgType::Error,
                                "Atenção! A conta do favorecido (banco 748, agência 1234, conta 98765): " +
                                    DigitoDoBanco("P", ag, "748 aceita um só algarismo") + " Verifique!");
        user.Click(*w->B_Grava);
        EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
        EXPECT_EQ(w->ActiveControl(), &Ctl("dbeDigAgenciaPagFor"));
        EXPECT_EQ(Linhas(), "nenhuma");
        user.Type(dynamic_cast<ui::CustomEdit&>(Ctl("dbeDigAgenciaPagFor")), "3");
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT concat_ws('|', codigo_banco_fornecedor, digito_agencia_fornecedor, "
                         "digito_conta_fornecedor) FROM velor_fin.titulo_pagar_modalidade"),
            "748|3|7");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

namespace {

// A tax page's box as the person leaves it, the text typed or pasted.
class CodigosDaLinha : public CaixasDaLinha {
 protected:
  void Marcas(const char* caixa, const std::string& codigo, const char* campo) {
    bool colar = false;
    for (const auto& [dado, lido] : testsupport::ComMarcas(codigo)) {
      SCOPED_TRACE(std::string(caixa) + (colar ? " pasted \"" : " typed \"") + dado + "\"");
      auto& edit = dynamic_cast<ui::CustomEdit&>(Ctl(caixa));
      if (colar) {
        user.Type(edit, "");
        ui::Clipboard().SetAsText(dado);
        edit.PasteFromClipboard();
      } else {
        user.Type(edit, dado);
      }
      user.Key(edit, "Tab");
      EXPECT_EQ(Texto(campo), lido);
      EXPECT_EQ(edit.Text(), lido) << "the box shows what is kept";
      colar = !colar;
    }
  }
};

}  // namespace

// BB's GARE-SP state registration and instalment and Itaú's DARF reference reach the bank's file as
// the clerk sees them: a mark no one sees is dropped, a blank of any width around them goes, a
// full-width character or a digit of another script is its plain one; what is stored is that.
TEST_F(CodigosDaLinha, ATaxCodeIsStoredWithoutMarksInItsPlainForm) {
  NovaLinha(
      [&] {
        Banco("1");
        user.Choose(Ctl("dbFormaLancamento"), "Tributo - GARE-SP ICMS");
        Marcas("dbeIeTributoBB", "110042490114", "INSCRICAO_ESTADUAL");
        Marcas("dbeParcelaTributoBB", "2026AB07", "NUMERO_PARCELA_NOTIFICACAO");
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT concat_ws('|', inscricao_estadual, numero_parcela_notificacao) "
                         "FROM velor_fin.titulo_pagar_modalidade WHERE codigo_banco_modalidade = 1"),
            "110042490114|2026AB07");
  Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");  // the title's value is free again
  AbreTitulo(101);
  NovaLinha(
      [&] {
        Banco("341");
        user.Choose(*w->dbFormaLancamentoItau, "DARF NORMAL");
        Marcas("dbeNumReferenciaItau", "0190 1234567", "NUMERO_REFERENCIA_TRIBUTO");
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT numero_referencia_tributo FROM velor_fin.titulo_pagar_modalidade "
                         "WHERE codigo_banco_modalidade = 341"),
            "0190 1234567");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}
