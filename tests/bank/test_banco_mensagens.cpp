// What the clerk reads when a bank cannot be saved: the error window in the session's language,
// naming the value and the table, the server's own words in the technical information; the dialog
// keeps what was typed. A connection the server drops during the save: the layer's message, the
// edits kept, and the next press saves on a new connection.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "frame/U_Erro.h"
#include "platform/rtl/Messages.h"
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

TEST_F(BancoMensagens, ANumberAlreadyTakenAndANumberThatIsNoIntegerAreSaidInPortuguese) {
  bank::TF_Banco& f = Abre();
  std::string duplicado, duplicadoTecnica, letras, letrasTecnica;
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "237");
    user.Type(*d.DBEdit2, "outro bradesco");
    EsperaErro(duplicado, duplicadoTecnica);
    user.Click(*d.B_Grava);
    EXPECT_TRUE(d.Visible()) << "the dialog stays open";
    EXPECT_EQ(d.DBEdit2->Text(), "OUTRO BRADESCO");
    EsperaErro(letras, letrasTecnica);
    user.Type(*d.DBEdit1, "abc");
    user.Key(*d.DBEdit1, "Tab");
    user.Type(*d.DBEdit1, "423");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 423"), "OUTRO BRADESCO") << "the edits were kept";
  EXPECT_EQ(duplicado, "Erro: Já existe um registro com CODIGO_BANCO = 237 em VELOR_FIN.BANCO.");
  EXPECT_NE(duplicadoTecnica.find("duplicate key value violates unique constraint \"banco_pkey\""), std::string::npos)
      << duplicadoTecnica;
  EXPECT_EQ(letras.rfind("Erro: 'abc' não é um número inteiro válido: o campo ", 0), 0u) << letras;
  EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 237"), "BANCO BRADESCO S.A.");
}

TEST_F(BancoMensagens, TheSessionsLanguageComesFromTheDispatcher) {
  ui::LangDispatcher idiomas(nullptr);
  idiomas.SetActiveLanguage(2);
  bank::TF_Banco& f = Abre();
  std::string memo, tecnica;
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "1");
    user.Type(*d.DBEdit2, "otro");
    EsperaErro(memo, tecnica);
    user.Click(*d.B_Grava);
    user.Type(*d.DBEdit1, "424");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_EQ(memo, "Erro: Ya existe un registro con CODIGO_BANCO = 1 en VELOR_FIN.BANCO.");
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
