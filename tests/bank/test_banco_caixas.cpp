// The bank registry's boxes of numbers as a clerk types them: a bank's number, the cheque layout's
// line count and width and a slip-layout row's order are whole numbers read with the session's
// separators, never rounded; a number and the counts start at 1, the order at 0; names lose their
// blanks around. Each refusal names the box and keeps the focus there; what is taken is stored.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bank/U_BancoConfigBoleto.h"
#include "bank/U_BancoDetalheCheque.h"
#include "platform/ui/data/DBControls.h"
#include "tests/bank/BancoTest.h"
#include "tests/forms/EntryCases.h"

namespace {

using banktest::BancoTest;
using formstest::AbaixoDeUm;
using formstest::Negativo;
using formstest::NaoInteiro;



class BancoCaixas : public BancoTest {
 protected:
  // The suites share the database: bank 237's cheque layout and bank 748's slip layout as found.
  void SetUp() override {
    BancoTest::SetUp();
    cheque237 = Sql("SELECT concat(quantidade_linhas, ',', largura) FROM velor_fin.banco WHERE codigo_banco = 237");
  }
  void TearDown() override {
    testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
    const size_t v = cheque237.find(',');
    auto valor = [](const std::string& s) { return s.empty() ? std::string("NULL") : s; };
    testsupport::Exec(conn, "UPDATE velor_fin.banco SET quantidade_linhas = " + valor(cheque237.substr(0, v)) +
                                ", largura = " + valor(cheque237.substr(v + 1)) + " WHERE codigo_banco = 237");
    BancoTest::TearDown();
  }
  std::string cheque237;
  // Each text typed and left; a refused one is taken back as the box's Esc does.
  void Confere(ui::Form& janela, const std::vector<formstest::CasoDeCaixa>& casos) {
    formstest::ConfereCaixas(presenter, user, janela, casos);
  }
};

TEST_F(BancoCaixas, ANewBanksNumberIsAWholeNumberFromOneAndItsNameLosesItsBlanks) {
  bank::TF_Banco& f = Abre();
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form& janela) {
    bank::TF_BancoDetalhe& d = Detalhe();
    Confere(janela, {
                        {d.DBEdit1, "0", AbaixoDeUm("0", "Banco")},
                        {d.DBEdit1, "-1", AbaixoDeUm("-1", "Banco")},
                        {d.DBEdit1, "1,5", NaoInteiro("1,5", "Banco")},
                        {d.DBEdit1, "4.22", NaoInteiro("4.22", "Banco")},
                        {d.DBEdit1, " 422 ", ""},
                        {d.DBEdit2, " Banco Safra ", ""},
                    });
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(Sql("SELECT string_agg(codigo_banco || ':' || nome, ',') FROM velor_fin.banco WHERE codigo_banco < 10 "
                "OR codigo_banco = 422 OR nome ILIKE '%safra%'"),
            "1:BANCO DO BRASIL S.A.,422:BANCO SAFRA");
}

TEST_F(BancoCaixas, TheChequeLayoutsLinesAndWidthAreWholeNumbersFromOne) {
  bank::TF_Banco& f = Abre();
  VaiPara(f, 237);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    bank::TF_BancoDetalhe& d = Detalhe();
    presenter.ExpectModal("F_BancoDetalheCheque", [&](ui::Form& janela) {
      bank::TF_BancoDetalheCheque& w = *bank::F_BancoDetalheCheque;
      Confere(janela, {
                          {w.DBEdit1, "0", AbaixoDeUm("0", "Quantidade Linhas")},
                          {w.DBEdit1, "-24", AbaixoDeUm("-24", "Quantidade Linhas")},
                          {w.DBEdit1, "24,5", NaoInteiro("24,5", "Quantidade Linhas")},
                          {w.DBEdit1, "1.234", ""},
                          {w.DBEdit2, "-80", AbaixoDeUm("-80", "Largura")},
                          {w.DBEdit2, "80,4", NaoInteiro("80,4", "Largura")},
                          {w.DBEdit2, "80", ""},
                      });
      user.Click(*w.B_Sair);
    });
    d.PageControl1->SetActivePage(d.TabSheet2);
    user.Click(*d.B_Cheque);
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Altera);
  EXPECT_EQ(Sql("SELECT quantidade_linhas || '/' || largura FROM velor_fin.banco WHERE codigo_banco = 237"),
            "1234/80");
}

TEST_F(BancoCaixas, ASlipLayoutRowsOrderIsAWholeNumberFromZeroAndItsPositionAndSizeWholeNumbers) {
  testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
  bank::TF_Banco& f = Abre();
  VaiPara(f, 748);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    bank::TF_BancoDetalhe& d = Detalhe();
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form& janela) {
      bank::TF_BancoConfigBoleto& r = *bank::F_BancoConfigBoleto;
      user.Type(*r.DBEdit2, "VALOR_DOCUMENTO");
      user.Type(*r.DBEdit3, " valor ");
      user.Type(*r.DBEdit4, "10");
      user.Type(*r.DBEdit5, "10");
      Confere(janela, {
                          {r.DBEdit1, "1,5", NaoInteiro("1,5", "Ordem")},
                          {r.DBEdit1, "-1", Negativo("-1", "Ordem")},
                          {r.DBEdit1, "0", ""},
                          {r.DBEdit4, "2,5", NaoInteiro("2,5", "Posição")},
                          {r.DBEdit5, "2,5", NaoInteiro("2,5", "Tamanho")},
                      });
      user.Click(*r.B_Grava);
    });
    user.Click(*d.B_Adiciona);
    user.Click(*d.B_Sair);
  });
  user.Click(*f.B_Altera);
  EXPECT_EQ(Sql("SELECT ordem || ':' || descricao FROM velor_fin.config_boleto WHERE codigo_banco = 748"), "0:VALOR");
}

}  // namespace
