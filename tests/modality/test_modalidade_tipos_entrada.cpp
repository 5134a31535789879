// The payment row's boxes under the table of each kind's awkward texts: the favoured party's bank (a
// code), its account copy (a code kept in text, bounded by its column's line), the account's check
// digit (whose letter is the bank's), each text typed and pasted, saved through the window's own button
// and read back from the database.

#include <gtest/gtest.h>

#include <string>

#include "platform/data/FieldCaption.h"
#include "tests/forms/CasosPorTipo.h"
#include "tests/modality/ModalidadeTest.h"

namespace {

using formstest::CaixaDoTipo;
using formstest::SaiSemGravar;
using testsupport::Exec;
using testsupport::Scalar;

class ModalidadeTiposEntrada : public modalidadetest::Modalidade {
 protected:
  // A new row of that bank and kind, its value given; the step acts inside the window.
  CaixaDoTipo Caixa(data::EntryMark tipo, const char* caixa, const char* campo, const char* coluna, int digitos,
                    const char* banco, const char* modalidade, std::string rotulo = {}) {
    CaixaDoTipo b{tipo, rotulo.empty() ? data::CaptionOf(Campo(campo)) : rotulo, digitos};
    b.prepara = [this] { Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade"); };
    b.abre = [this, banco, modalidade](const std::function<void()>& passo) {
      AbreTitulo(101);
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
        Banco(banco);
        user.Type(*w->DBEdit1, "10,00");
        user.Key(*w->DBEdit1, "Tab");
        user.Choose(*w->DBComboBox1, modalidade);
        passo();
      });
      w->NovoRegistro(*d->Q_Titulo_Modalidade);
    };
    b.caixa = [this, caixa]() -> ui::CustomEdit& { return dynamic_cast<ui::CustomEdit&>(Ctl(caixa)); };
    b.grava = [this] { user.Click(*w->B_Grava); };
    b.desiste = [this] { SaiSemGravar(presenter, user, *w->B_Sair); };
    b.guardado = [this, coluna = std::string(coluna)] {
      return Scalar(conn, "SELECT coalesce(max(" + coluna + ")::text, '') FROM velor_fin.titulo_pagar_modalidade");
    };
    return b;
  }
  void Percorre(const CaixaDoTipo& caixa) {
    formstest::PercorreTipo(presenter, user, caixa);
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  }
  static constexpr const char* kDoc = "DOC - Documento Ordem de Crédito";
};

TEST_F(ModalidadeTiposEntrada, TheFavouredBankTakesWhatACodeTakes) {
  Percorre(Caixa(data::EntryMark::Code, "DBEdit19", "CODIGO_BANCO_FORNECEDOR", "codigo_banco_fornecedor", 3, "237",
                 kDoc, "Banco"));
}

TEST_F(ModalidadeTiposEntrada, TheAccountCopyTakesWhatACodeTakesUpToItsLinesDigits) {
  Percorre(Caixa(data::EntryMark::Code, "dbeContaPagFor", "CONTA_CORRENTE_FORNECEDOR", "conta_corrente_fornecedor", 15,
                 "237", kDoc, "Conta Corrente"));
}

TEST_F(ModalidadeTiposEntrada, TheAccountsCheckDigitTakesWhatADigitTakesAndItsBankTheLetter) {
  CaixaDoTipo digito = Caixa(data::EntryMark::Digit, "dbeDigContaPagFor", "DIGITO_CONTA_FORNECEDOR",
                             "digito_conta_fornecedor", 1, "237", kDoc);
  digito.daJanela = {
      {"x", "'X' não é um dígito válido para o campo \"" + digito.rotulo + "\": o banco 341 aceita um só algarismo."}};
  Percorre(digito);
}

}  // namespace
