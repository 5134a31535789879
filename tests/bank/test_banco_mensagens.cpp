// What the clerk reads when a bank cannot be saved: the error window in the session's language,
// naming the value and the table, the server's own words in the technical information; the dialog
// keeps what was typed. A connection the server drops during the save: the layer's message, the
// edits kept, and the next press saves on a new connection.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "frame/U_Erro.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Translation.h"
#include "tests/bank/BancoTest.h"

namespace {

using banktest::BancoTest;
using bank::TF_BancoDetalhe;

class BancoMensagens : public BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    ErrosNoTF_Erro();
  }
  void TearDown() override {
    rtl::SetMessageLanguage(1);
    BancoTest::TearDown();
  }
  // The error window's message and technical text for the next error, answered with OK.
  void EsperaErro(std::string& memo, std::string& tecnica) {
    presenter.ExpectModal("F_Erro", [&](ui::Form&) {
      memo = frame::F_Erro->Memo1->Text();
      tecnica = frame::F_Erro->MensagemTecnica();
      user.Click(*frame::F_Erro->SpeedButton1);
    });
  }
  void Derruba() {
    PGconn* outra = Db().Connect();
    testsupport::Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn)) + ", 5000)");
    PQfinish(outra);
  }
};

// A bank without its number or its name, or under a number another bank has, is refused before the
// server is asked; the dialog keeps what was typed, the edit at fault has the focus, nothing is
// stored, and the corrected bank is saved from the same dialog.
TEST_F(BancoMensagens, ABankWithoutNumberOrNameOrUnderATakenNumberIsRefused) {
  const struct {
    const char* what;
    const char* codigo;
    const char* nome;
    const char* mensagem;
    bool focoNoNumero;
  } casos[] = {
      {"no name", "423", "", "Informe o nome do banco!", false},
      {"a blank name", "423", "   ", "Informe o nome do banco!", false},
      {"no number", "", "banco safra", "Informe o número do banco!", true},
      {"a number taken", "237", "outro bradesco", "O banco 237 já está cadastrado!", true},
      {"a number taken, with zeros", "001", "outro brasil", "O banco 1 já está cadastrado!", true},
  };
  bank::TF_Banco& f = Abre();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      TF_BancoDetalhe& d = Detalhe();
      user.Type(*d.DBEdit1, c.codigo);
      user.Type(*d.DBEdit2, c.nome);
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*d.B_Grava);
      EXPECT_TRUE(d.Visible()) << "the dialog stays open";
      EXPECT_EQ(d.DBEdit2->Text(), rtl::UpperCase(rtl::Trim(c.nome))) << "a name of blanks is an empty name";
      EXPECT_TRUE((c.focoNoNumero ? d.DBEdit1 : d.DBEdit2)->Focused());
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*d.B_Sair);
    });
    user.Click(*f.B_Novo);
    EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.banco"), "4") << "nothing was stored";
    EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 237"), "BANCO BRADESCO S.A.");
  }
  // A bank changed under its own number is no duplicate of itself; a name typed after the refusal saves.
  VaiPara(f, 341);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    user.Type(*Detalhe().DBEdit2, "itau unibanco");
    user.Click(*Detalhe().B_Grava);
  });
  user.Click(*f.B_Altera);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "423");
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Informe o nome do banco!");
    user.Click(*d.B_Grava);
    user.Type(*d.DBEdit2, "banco safra");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(Sql("SELECT string_agg(codigo_banco || ':' || nome, ',' ORDER BY codigo_banco) FROM velor_fin.banco"
                " WHERE codigo_banco IN (341, 423)"),
            "341:ITAU UNIBANCO,423:BANCO SAFRA");
}

TEST_F(BancoMensagens, ANumberThatIsNoIntegerIsSaidInPortugueseNamingTheFieldAsShown) {
  bank::TF_Banco& f = Abre();
  std::string letras, letrasTecnica;
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit2, "outro bradesco");
    EsperaErro(letras, letrasTecnica);
    user.Type(*d.DBEdit1, "abc");
    user.Key(*d.DBEdit1, "Tab");
    user.Type(*d.DBEdit1, "423");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 423"), "OUTRO BRADESCO") << "the edits were kept";
  EXPECT_EQ(letras, "Erro: 'abc' não é um número inteiro válido: o campo \"Banco\" aceita só números inteiros");
}

// The server's refusal in the session's language, naming the field by its caption, never the table
// or the column; the server's own words stay in the technical information.
TEST_F(BancoMensagens, TheSessionsLanguageComesFromTheDispatcher) {
  ui::LangDispatcher idiomas(nullptr);
  idiomas.SetActiveLanguage(2);
  bank::TF_Banco& f = Abre();
  std::string memo, tecnica;
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit2, "otro");
    user.Type(*d.DBEdit1, "1.234");
    EsperaErro(memo, tecnica);
    user.Click(*d.B_Grava);
    user.Type(*d.DBEdit1, "424");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(memo,
            "Erro: Valor numérico demasiado grande para el campo \"Banco\": acepta hasta 3 dígitos antes de la coma.");
  // Refused by the field before the server sees it: the digits the column takes are known.
  EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 424"), "OTRO");
}

TEST_F(BancoMensagens, AConnectionLostDuringTheSaveKeepsTheEditsAndTheNextPressSaves) {
  bank::TF_Banco& f = Abre();
  std::string memo, tecnica;
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "422");
    user.Type(*d.DBEdit2, "banco safra");
    Derruba();
    EsperaErro(memo, tecnica);
    user.Click(*d.B_Grava);
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.DBEdit1->Text(), "422");
    EXPECT_EQ(d.DBEdit2->Text(), "BANCO SAFRA");
    user.Click(*d.B_Grava);  // on a new connection
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(memo,
            "Erro: A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente de novo: a conexão "
            "será refeita.");
  EXPECT_EQ(memo.find("server closed"), std::string::npos);
  EXPECT_FALSE(tecnica.empty());
  EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 422"), "BANCO SAFRA");
}

}  // namespace
