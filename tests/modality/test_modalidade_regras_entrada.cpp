// The edges of what the payment-modality window takes, through a person's hands against the real
// server: a row's amount, the slip's own bank kept at the save, the due years a collection code may
// give and the phone numbers a PIX key may be.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/Rotinas.h"
#include "modality/ChavePix.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Formats.h"
#include "tests/modality/ModalidadeTest.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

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
      if (c.guardada) EXPECT_EQ(Texto("CHAVE_PIX"), c.guardada);
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}
