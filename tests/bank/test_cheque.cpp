// The cheque print layout: each drawn item opens the dialog of its own pair of columns; nothing
// there saves, the bank dialog does.

#include <gtest/gtest.h>

#include <string>

#include "bank/U_BancoDetalheCheque.h"
#include "platform/ui/data/DBSpinEdit.h"
#include "tests/bank/BancoTest.h"

namespace {

using banktest::BancoTest;

class Cheque : public BancoTest {
 protected:
  // Bank 237's dialog, its cheque window open; the script runs inside the cheque window, which it
  // leaves with "&Sair"; then the bank is saved.
  void NoCheque(const std::function<void(bank::TF_BancoDetalheCheque&)>& script) {
    bank::TF_Banco& f = Abre();
    VaiPara(f, 237);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      bank::TF_BancoDetalhe& d = Detalhe();
      presenter.ExpectModal("F_BancoDetalheCheque", [&](ui::Form& w) {
        EXPECT_EQ(w.Caption(), "Cheque");
        script(*bank::F_BancoDetalheCheque);
        user.Click(*bank::F_BancoDetalheCheque->B_Sair);
      });
      d.PageControl1->SetActivePage(d.TabSheet2);
      user.Click(*d.B_Cheque);
      EXPECT_EQ(d.Banco().MainTable->State(), data::DataSetState::Edit);
      user.Click(*d.B_Grava);
    });
    user.Click(*f.B_Altera);
  }
  std::string Banco237(const std::string& coluna) {
    return Sql("SELECT coalesce(" + coluna + "::text, 'null') FROM velor_fin.banco WHERE codigo_banco = 237");
  }
};

TEST_F(Cheque, EachItemOpensTheDialogOfItsOwnLineAndColumn) {
  const struct {
    const char* caption;  // the item's button on the drawn cheque
    const char* titulo;   // its dialog's caption
  } itens[] = {
      {"&R$ 1.234,78", "Informe os valores..."},
      {"(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ", "Informe os Valores..."},
      {"&Oito Centavos)*********************************************************************************",
       "Informe os Valores..."},
      {"Nome da Empresa", "Informe o Valor..."},
      {"Cidade, Dia de Mês ", "Informe os Valores..."},
      {"Ano", "Informe os Valores..."},
  };
  NoCheque([&](bank::TF_BancoDetalheCheque& w) {
    for (size_t i = 0; i < bank::kItensCheque.size(); ++i) {
      const bank::ItemCheque& item = bank::kItensCheque[i];
      SCOPED_TRACE(item.nome);
      auto* botao = dynamic_cast<ui::SpeedButton*>(w.FindComponent(item.botao));
      ASSERT_NE(botao, nullptr);
      EXPECT_EQ(botao->Caption(), itens[i].caption);
      presenter.ExpectModal(item.nome, [&](ui::Form& dlg) {
        auto& v = static_cast<bank::TCF_BancoDetalheChequeValores&>(dlg);
        EXPECT_EQ(dlg.ClassName(), item.classe);
        EXPECT_EQ(dlg.Caption(), itens[i].titulo);
        EXPECT_TRUE(v.SpinEdit1->Focused());
        EXPECT_EQ(v.SpinEdit1->DataField(), item.linha);
        EXPECT_EQ(v.SpinEdit2->DataField(), item.coluna);
        user.Type(*v.SpinEdit1, std::to_string(10 + i));
        user.Type(*v.SpinEdit2, std::to_string(20 + i));
        // "&Cancela" keeps what was typed: the values are already in the bank's row.
        user.Click(i % 2 ? *v.B_Cancela : *v.B_Ok);
      });
      user.Click(*botao);
    }
    user.Type(*w.DBEdit1, "12");
    user.Type(*w.DBEdit2, "80");  // "&Sair" with the width still being typed
  });
  for (size_t i = 0; i < bank::kItensCheque.size(); ++i) {
    EXPECT_EQ(Banco237(bank::kItensCheque[i].linha), std::to_string(10 + i));
    EXPECT_EQ(Banco237(bank::kItensCheque[i].coluna), std::to_string(20 + i));
  }
  EXPECT_EQ(Banco237("quantidade_linhas"), "12");
  EXPECT_EQ(Banco237("largura"), "80");
  // The second and third cheque keep what they had.
  EXPECT_EQ(Banco237("coluna_valor_cheque2"), "41");
  EXPECT_EQ(Banco237("coluna_ano_cheque3"), "77");
  EXPECT_EQ(Banco237("coluna_nominal_cheque2"), "null");
  EXPECT_EQ(Banco237("quantidade_cheques"), "3");
}

// "Linha" and "Coluna" are spin edits for whole numbers without bounds: Up and Down add and take
// one as typing the number would, anything but digits and a minus is refused.
TEST_F(Cheque, LineAndColumnSpinUpAndDownWithoutBounds) {
  NoCheque([&](bank::TF_BancoDetalheCheque& w) {
    presenter.ExpectModal("F_BancoDetalheChequeValores", [&](ui::Form& dlg) {
      auto& v = static_cast<bank::TCF_BancoDetalheChequeValores&>(dlg);
      EXPECT_EQ(v.SpinEdit1->ClassName(), "TDBSpinEdit");
      const struct {
        ui::DBSpinEdit* spin;
        const char* step;  // a text typed, or a key
        const char* shows;
      } steps[] = {
          {v.SpinEdit1, "\"5", "5"},  {v.SpinEdit1, "Up", "6"},   {v.SpinEdit1, "Up", "7"},
          {v.SpinEdit1, "Down", "6"}, {v.SpinEdit1, "A", "6"},    {v.SpinEdit2, "\"0", "0"},
          {v.SpinEdit2, "Down", "-1"}, {v.SpinEdit2, "Down", "-2"}, {v.SpinEdit2, "Space", "-2"},
      };
      for (const auto& st : steps) {
        SCOPED_TRACE(st.step);
        if (st.step[0] == '"') user.Type(*st.spin, st.step + 1);
        else user.Key(*st.spin, st.step);
        EXPECT_EQ(st.spin->Text(), st.shows);
      }
      user.Click(*v.B_Cancela);
    });
    user.Click(*w.B_Valor);
  });
  EXPECT_EQ(Banco237("linha_valor"), "6");
  EXPECT_EQ(Banco237("coluna_valor"), "-2");
}

TEST_F(Cheque, NothingReachesTheDatabaseUntilTheBankIsSaved) {
  bank::TF_Banco& f = Abre();
  VaiPara(f, 237);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    bank::TF_BancoDetalhe& d = Detalhe();
    presenter.ExpectModal("F_BancoDetalheCheque", [&](ui::Form&) {
      user.Type(*bank::F_BancoDetalheCheque->DBEdit2, "64");
      user.Click(*bank::F_BancoDetalheCheque->B_Sair);
    });
    d.PageControl1->SetActivePage(d.TabSheet2);
    user.Click(*d.B_Cheque);
    EXPECT_EQ(d.Banco().MainTable->FieldByName("LARGURA").AsString(), "64");
    EXPECT_EQ(Banco237("largura"), "null");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    user.Click(*d.B_Sair);
  });
  user.Click(*f.B_Altera);
  EXPECT_EQ(Banco237("largura"), "null");
}

}  // namespace
