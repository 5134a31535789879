// A bank saved under another number keeps its bank-slip layout: the layout rows follow the number
// in the same save, and a save that fails leaves the bank and its rows on the old number.

#include <gtest/gtest.h>

#include <string>

#include "bank/U_BancoConfigBoleto.h"
#include "tests/bank/BancoTest.h"

namespace {

using banktest::BancoTest;

class BancoNumero : public BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    ErrosNoTF_Erro();
    // Bank 748 (nothing else refers to it) gets a layout of its own; bank 1 has the host's standard
    // rows: a move must not mix the two banks' rows.
    testsupport::Exec(conn, "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, "
                            "descricao, tipo) VALUES (900, 748, 'VALOR_DOCUMENTO', 10, 10, 'VALOR', 0), "
                            "(901, 748, 'CAMPO_LIVRE', 20, 25, 'LIVRE', 1)");
    linhas748 = Linhas(748);
    linhas1 = Linhas(1);
  }
  // The bank's layout rows, as a text to compare.
  std::string Linhas(int banco) {
    return Sql("SELECT coalesce(string_agg(sequencial_config_boleto || ':' || nome_campo, ',' ORDER BY "
               "sequencial_config_boleto), '') FROM velor_fin.config_boleto WHERE codigo_banco = " +
               std::to_string(banco));
  }
  std::string linhas748, linhas1;
};

TEST_F(BancoNumero, TheLayoutRowsFollowTheBanksNewNumberOrStayWhenTheSaveFails) {
  struct Caso {
    const char* numero;  // typed over 748
    bool falha;          // the save is refused (the number is another bank's)
  } casos[] = {{"749", false}, {"1", true}, {"748", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    testsupport::Exec(conn, "UPDATE velor_fin.banco SET codigo_banco = 748 WHERE codigo_banco = 749");
    testsupport::Exec(conn, "UPDATE velor_fin.config_boleto SET codigo_banco = 748 WHERE codigo_banco = 749");
    bank::TF_Banco& f = Abre();
    VaiPara(f, 748);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      bank::TF_BancoDetalhe& d = Detalhe();
      EXPECT_EQ(d.Q_Config_Boleto->RecordCount(), 2);
      user.Type(*d.DBEdit1, c.numero);
      if (c.falha) {
        presenter.ExpectMessage(ui::MsgDlgType::Error, "O banco 1 já está cadastrado!");
        user.Click(*d.B_Grava);
        EXPECT_TRUE(d.Visible()) << "the dialog stays open with the number typed";
        EXPECT_EQ(d.DBEdit1->Text(), c.numero);
        user.Type(*d.DBEdit1, "748");
      }
      user.Click(*d.B_Grava);
    });
    user.Click(*f.B_Altera);
    const int onde = c.falha ? 748 : std::stoi(c.numero);
    EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = " + std::to_string(onde)), "SICREDI");
    EXPECT_EQ(Linhas(onde), linhas748);
    if (onde != 748) { EXPECT_EQ(Linhas(748), ""); }
    EXPECT_EQ(Linhas(1), linhas1);
    // The registry opened again shows the rows under the bank's number.
    bank::F_Banco->Free();
    bank::TF_Banco& outra = Abre();
    VaiPara(outra, onde);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      EXPECT_EQ(Detalhe().DBGrid1->RowCount(), std::stoi(Sql("SELECT count(*) FROM velor_fin.config_boleto "
                                                             "WHERE codigo_banco = " + std::to_string(onde))));
      EXPECT_GT(Detalhe().DBGrid1->RowCount(), 0);
      user.Click(*Detalhe().B_Sair);
    });
    user.Click(*outra.B_Altera);
    bank::F_Banco->Free();
  }
}

// The number changed in the dialog and saved before a layout row is added: the new row and the old
// ones are all the bank's under its new number.
TEST_F(BancoNumero, TheSaveBeforeALayoutRowMovesTheRowsToo) {
  bank::TF_Banco& f = Abre();
  VaiPara(f, 748);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    bank::TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "749");
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
      presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome de Campo Inválido!");
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*bank::F_BancoConfigBoleto->B_Sair);
    });
    user.Click(*d.B_Adiciona);
    EXPECT_EQ(Linhas(749), linhas748);
    EXPECT_EQ(d.DBGrid1->RowCount(), 2);
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Altera);
  EXPECT_EQ(Linhas(748), "");
  EXPECT_EQ(Linhas(749), linhas748);
}

}  // namespace
