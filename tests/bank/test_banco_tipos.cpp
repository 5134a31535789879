// The bank registry's boxes under the table of each kind's awkward texts: a new bank's number (a code)
// and a slip-layout row's position (a whole number, whose range the registry names at its save), each
// text typed and pasted, saved through the registry's own buttons and read back from the database.

#include <gtest/gtest.h>

#include <string>

#include "bank/U_BancoConfigBoleto.h"
#include "bank/U_BancoDetalheCheque.h"
#include "tests/bank/BancoTest.h"
#include "tests/forms/CasosPorTipo.h"

namespace {

using formstest::CaixaDoTipo;
using formstest::SaiSemGravar;

// Types awkward texts into three number boxes and checks what the database holds after each save.
// Each test fills a CaixaDoTipo with callbacks that reset the data, open the dialogs, find the
// box, save, give up and read the stored value, then hands it to PercorreTipo. The opening
// callback gets the step as a function and calls it inside the modal script, so the box is reached
// only while its dialog is open. The fixture's own deletes run before the base TearDown, while
// conn is still in use.
class BancoTipos : public banktest::BancoTest {
 protected:
  void TearDown() override {
    testsupport::Exec(conn,
                      "DELETE FROM velor_fin.banco WHERE nome = 'BANCO TIPOS';"
                      "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
    BancoTest::TearDown();
  }
  void Percorre(const CaixaDoTipo& caixa) { formstest::PercorreTipo(presenter, user, caixa); }
};

TEST_F(BancoTipos, ANewBanksNumberTakesWhatACodeTakes) {
  bank::TF_Banco& f = Abre();
  CaixaDoTipo numero{data::EntryMark::Code, "Banco", 3};
  // The number differs from text to text, so the bank is found by its name, stored in capitals
  // though typed as "Banco Tipos". Deleting it first leaves guardado at most one row to read.
  numero.prepara = [&] { testsupport::Exec(conn, "DELETE FROM velor_fin.banco WHERE nome = 'BANCO TIPOS'"); };
  numero.abre = [&](const std::function<void()>& passo) {
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      // The name goes in before the step because a bank without one is refused, which would hide
      // the result for the number.
      user.Type(*Detalhe().DBEdit2, "Banco Tipos");
      passo();
    });
    user.Click(*f.B_Novo);
  };
  numero.caixa = [&]() -> ui::CustomEdit& { return *Detalhe().DBEdit1; };
  numero.grava = [&] { user.Click(*Detalhe().B_Grava); };
  numero.desiste = [&] { SaiSemGravar(presenter, user, *Detalhe().B_Sair); };
  numero.guardado = [&] { return Sql("SELECT codigo_banco FROM velor_fin.banco WHERE nome = 'BANCO TIPOS'"); };
  Percorre(numero);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(BancoTipos, ASlipRowsPositionTakesWhatAWholeNumberTakesAndTheRegistryItsRange) {
  bank::TF_Banco& f = Abre();
  VaiPara(f, 748);
  CaixaDoTipo posicao{data::EntryMark::Whole, "Posição", 3};
  // Builds the save's refusal around the text typed: "0" gives "a partir de 1, e não 0!" and then
  // the advice line.
  auto foraDaLinha = [](const char* v) {
    return std::string(
               "Atenção! A posição do campo VALOR (VALOR_DOCUMENTO) deve ser um número inteiro a partir de 1, "
               "e não ") +
           v + "!\rVerifique a posição e o tamanho do campo.";
  };
  // Both texts are whole numbers, so the box takes them and the refusal comes from the row
  // dialog's save.
  posicao.daJanela = {{"0", foraDaLinha("0")}, {"-1", foraDaLinha("-1")}};
  posicao.prepara = [&] { testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748"); };
  posicao.abre = [&](const std::function<void()>& passo) {
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      bank::TF_BancoDetalhe& d = Detalhe();
      presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
        bank::TF_BancoConfigBoleto& r = *bank::F_BancoConfigBoleto;
        // The other boxes get valid values, so the position alone decides whether the row is
        // stored.
        user.Type(*r.DBEdit2, "VALOR_DOCUMENTO");
        user.Type(*r.DBEdit3, "valor");
        user.Type(*r.DBEdit1, "1");
        user.Type(*r.DBEdit5, "10");
        passo();
      });
      user.Click(*d.B_Adiciona);
      user.Click(*d.B_Sair);
    });
    user.Click(*f.B_Altera);
  };
  posicao.caixa = [&]() -> ui::CustomEdit& { return *bank::F_BancoConfigBoleto->DBEdit4; };
  posicao.grava = [&] { user.Click(*bank::F_BancoConfigBoleto->B_Grava); };
  posicao.desiste = [&] { SaiSemGravar(presenter, user, *bank::F_BancoConfigBoleto->B_Sair); };
  posicao.guardado = [&] { return Sql("SELECT posicao FROM velor_fin.config_boleto WHERE codigo_banco = 748"); };
  Percorre(posicao);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The cheque layout's value line, in the dialog its button opens; the registry stores it at its save.
TEST_F(BancoTipos, TheChequeLayoutsLineTakesWhatAWholeNumberTakes) {
  bank::TF_Banco& f = Abre();
  VaiPara(f, 237);
  // Set when the values dialog opens and used by the three callbacks below, which must run inside
  // that dialog's script.
  ui::Form* valores = nullptr;
  CaixaDoTipo linha{data::EntryMark::Whole, "Linha", 4};
  linha.prepara = [&] {
    testsupport::Exec(conn, "UPDATE velor_fin.banco SET linha_valor = 5 WHERE codigo_banco = 237");
  };
  linha.abre = [&](const std::function<void()>& passo) {
    // The reset above goes straight to the database, so the table is reopened to read it and then
    // moved back to bank 237.
    f.MainTable->Close();
    f.MainTable->Open();
    VaiPara(f, 237);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      bank::TF_BancoDetalhe& d = Detalhe();
      presenter.ExpectModal("F_BancoDetalheCheque", [&](ui::Form&) {
        presenter.ExpectModal("F_BancoDetalheChequeValores", [&](ui::Form& janela) {
          valores = &janela;
          passo();
        });
        user.Click(*bank::F_BancoDetalheCheque->B_Valor);
        user.Click(*bank::F_BancoDetalheCheque->B_Sair);
      });
      d.PageControl1->SetActivePage(d.TabSheet2);
      user.Click(*d.B_Cheque);
      // The values dialog only changes the bank's row in memory; this click writes linha_valor,
      // which guardado reads.
      user.Click(*d.B_Grava);
    });
    user.Click(*f.B_Altera);
  };
  linha.caixa = [&]() -> ui::CustomEdit& {
    return dynamic_cast<ui::CustomEdit&>(*valores->FindComponent("SpinEdit1"));
  };
  linha.grava = [&] { user.Click(dynamic_cast<ui::Control&>(*valores->FindComponent("B_Ok"))); };
  linha.desiste = [&] { user.Click(dynamic_cast<ui::Control&>(*valores->FindComponent("B_Cancela"))); };
  linha.guardado = [&] { return Sql("SELECT linha_valor FROM velor_fin.banco WHERE codigo_banco = 237"); };
  Percorre(linha);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace
