// The parameter window's three record dialogs, opened from its tabs on the headless presenter
// against the test database: their fields on the window's datasets, the look-ups through the
// shared search dialog (button and F3), the exit steps and the two payment-date flags.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Erro.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "tests/forms/FormsTest.h"

namespace {

using epayments::F_Parametro_Pagamento_Eletronico;
using epayments::TF_Parametro_Pagamento_Eletronico;

constexpr const char* kFixture = R"SQL(
DELETE FROM velor_fin.parametro_dda_usuario;
DELETE FROM velor_fin.parametro_eletronico_dda;
DELETE FROM velor_fin.parametro_pagamento_eletronico;
DELETE FROM velor_fin.usuario_pagamento_eletronico;
DELETE FROM velor_rh.parametro_pagamento_inss;
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco'), (341, 'Itaú'), (104, 'Caixa')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
  VALUES (901, 237, '0100', 'A'), (902, 341, '0200', 'B') ON CONFLICT DO NOTHING;
-- 1111 is an account number of both banks.
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9001, 901, '1111', 'Bradesco 1'), (9002, 901, '2222', 'Bradesco 2'), (9003, 902, '3333', 'Itaú 1'),
         (9004, 902, '1111', 'Itaú 2')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.tipo_baixa VALUES (0, 'Nenhuma'), (1, 'Débito em conta') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.historico_bancario VALUES (5, 'Pagamento fornecedor') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_movimento VALUES ('DB', 'Débito') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, padrao,
  filtra_data_pagamento, permite_titulos_vencidos) VALUES (237, 9001, 0, 0, 1), (341, 9003, 1, 0, 0);
INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome) VALUES (901, 'ANA');
INSERT INTO velor_rh.parametro_pagamento_inss VALUES (900, '2100', repeat('x', 300));
INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao,
  tipo_modificacao, atualiza_titulo) VALUES (8801, 'Desconto DDA', 'N', 'A', 'A', 1), (8802, 'Juros DDA', 'N', 'V', 'A', 1)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout,
  utiliza_similaridade, margem_valor) VALUES (5, 1, 'BR', 'CNAB500', 1, 2);
)SQL";

const char* const kPerguntaDDA = "Deseja gravar os dados alterados na aba \"DDA\"?";

class ParametroDetalhes : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::Exec(conn, kFixture);
    app.CreateForm(frame::F_PesquisaGlobal);
    epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
    ASSERT_TRUE(F_Parametro_Pagamento_Eletronico);
    w = F_Parametro_Pagamento_Eletronico.get();
  }
  void TearDown() override {
    if (w && w->Visible()) {
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaDDA, ui::mrNo);
      user.Click(*w->B_Sair);
    }
    FormsTest::TearDown();
  }
  std::string Sql(const std::string& s) { return testsupport::Scalar(conn, s); }
  forms::TF_PesquisaGlobal& Pesquisa() { return *frame::F_PesquisaGlobal; }
  // Opens the bank-account row of that account in its dialog; the script acts on it.
  void ModificaConta(int conta, const std::function<void(epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco&)>& acao) {
    user.Click(*w->TabSheet2);
    ASSERT_TRUE(w->Q_Parametro->Locate("SEQUENCIAL_CONTA_CORRENTE", rtl::Variant(conta)));
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form&) { acao(*w->F_Detalhe_Banco); });
    user.Click(*w->SpeedButton2);
  }
  std::string Campo(const char* nome) { return w->Q_Parametro->FieldByName(nome).AsString(); }

  TF_Parametro_Pagamento_Eletronico* w = nullptr;
};

TEST_F(ParametroDetalhes, EachDialogHasItsCaptionAndEditsTheWindowsDataset) {
  struct Caso {
    ui::SpeedButton* botao;
    ui::Form* dialogo;
    const char* caption;
    data::DataSource* fonte;
    ui::WinControl* primeiro;
  } casos[] = {
      {w->b_modifica, w->F_Detalhe, "Detalhes Parâmetros Usuários", w->DS_Usuario_Pagamento, w->F_Detalhe->DBEdit1},
      {w->SpeedButton2, w->F_Detalhe_Banco, "Detalhes Parâmetro Pagamento Eletrônico", w->DS_Parametro,
       w->F_Detalhe_Banco->DBEdit2},
      {w->SpeedButton5, w->F_INSS, "Detalhes dos Códigos de Pagamento do INSS", w->DS_ParametroPagamentoINSS,
       w->F_INSS->DBEdit1},
  };
  ui::TabSheet* abas[] = {w->TabSheet1, w->TabSheet2, w->TabSheet3};
  for (int i = 0; i < 3; ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.dialogo->Owner(), w);
    user.Click(*abas[i]);
    presenter.ExpectModal(c.dialogo->Name(), [&](ui::Form& f) {
      EXPECT_EQ(f.Caption(), c.caption);
      EXPECT_TRUE(c.primeiro->Focused());
      EXPECT_EQ(dynamic_cast<ui::DataBound*>(c.primeiro)->DataSource(), c.fonte);
      // Leaving without a change asks nothing and writes nothing.
      user.Click(*static_cast<forms::TF_DetailGrid2&>(f).B_Sair);
    });
    user.Click(*c.botao);
  }
  EXPECT_EQ(epayments::F_Parametro_Pagamento_Eletronico_Detalhe_Banco.get(), w->F_Detalhe_Banco);
  EXPECT_EQ(Sql("SELECT string_agg(concat(sequencial_conta_corrente, '=', padrao, permite_titulos_vencidos), ',' "
                "ORDER BY sequencial_conta_corrente) FROM velor_fin.parametro_pagamento_eletronico"),
            "9001=01,9003=10");
}

TEST_F(ParametroDetalhes, ANewUserFromThePickListWithOneRightIsStored) {
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe", [&](ui::Form&) {
    epayments::TF_Parametro_Pagamento_Eletronico_Detalhe& d = *w->F_Detalhe;
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      // Only accounts holding a role; the typed text is matched in upper case.
      EXPECT_TRUE(Pesquisa().Panel1->IsShowing());
      user.Type(*Pesquisa().Word_Search, "velor_a");
      user.Click(*Pesquisa().B_Pesquisa);
      EXPECT_EQ(Pesquisa().Query->RecordCount(), 1);
      EXPECT_EQ(Pesquisa().Query->Fields(0)->AsString(), "VELOR_APP");
      user.Click(*Pesquisa().B_OK);
    });
    user.Key(*d.DBEdit1, "F3");
    EXPECT_EQ(d.DBEdit1->Text(), "VELOR_APP");
    user.Click(*d.DBCheckBox4);
    user.Click(*d.B_Grava);
  });
  user.Click(*w->b_adiciona);
  EXPECT_EQ(Sql("SELECT concat(ajuste_lista_titulo, aprova_pagamento, cancela_aprovacao, envia_banco, processa_retorno) "
                "FROM velor_fin.usuario_pagamento_eletronico WHERE nome = 'VELOR_APP'"),
            "00010");
  ASSERT_TRUE(w->Q_Usuario_Pagamento->Locate("NOME", rtl::Variant("VELOR_APP")));
  EXPECT_EQ(w->Q_Usuario_Pagamento->FieldByName("DESCRICAO_ENVIA_BANCO").AsString(), "Sim");
  EXPECT_EQ(w->Q_Usuario_Pagamento->FieldByName("DESCRICAO_APROVA_PAGAMENTO").AsString(), "Não");
}

// A user typed, not picked: a new row's name, or a stored row's new name, must be an account the
// pick list offers, matched as the pick list matches (letter case and blanks around aside) and
// stored as the pick list writes it; each refusal keeps the clerk in the dialog on the name with the
// rights ticked, and stores nothing. "ANA", stored before the check, is no account: the row keeps
// its name and takes a change of its rights, but no row takes that name anew. An account stored
// once, in whatever case, is refused as taken however it is typed.
TEST_F(ParametroDetalhes, AUserIsAnAccountThePickListOffersStoredOnceAsItWritesIt) {
  const char* const kNaoEConta = "O usuário %1 não é uma conta do banco de dados! Escolha-o na lista de usuários.";
  const char* const kTomada = "O usuário VELOR_APP já está cadastrado!";
  auto naoEConta = [&](const std::string& nome) { return rtl::ReplaceAll(kNaoEConta, "%1", nome); };
  const struct {
    const char* what;
    ui::SpeedButton* botao;
    const char* nome;
    std::string mensagem;  // empty: stored
    const char* linhas;    // the rows afterwards
  } casos[] = {
      {"no account", w->b_adiciona, "FULANO", naoEConta("FULANO"), "ANA:0"},
      {"an account that holds no role", w->b_adiciona, "velor_user", naoEConta("velor_user"), "ANA:0"},
      {"a pattern is no name", w->b_adiciona, "VELOR%", naoEConta("VELOR%"), "ANA:0"},
      {"no name", w->b_adiciona, "  ", epayments::kMsgUsuarioVazio, "ANA:0"},
      {"a stored row renamed to no account", w->b_modifica, "BEATRIZ", naoEConta("BEATRIZ"), "ANA:0"},
      {"a stored row's name that is no account, on a new row", w->b_adiciona, "ANA", naoEConta("ANA"), "ANA:0"},
      {"a stored row keeping its name changes its rights", w->b_modifica, "ANA", "", "ANA:1"},
      {"its name typed with blanks around is still its name", w->b_modifica, " ANA ", "", "ANA:0"},
      {"typed in small letters, stored as the pick list writes it", w->b_adiciona, " velor_app ", "",
       "ANA:0,VELOR_APP:1"},
      {"the same account in another case", w->b_adiciona, "Velor_App", kTomada, "ANA:0,VELOR_APP:1"},
      {"the same account typed again", w->b_adiciona, "VELOR_APP", kTomada, "ANA:0,VELOR_APP:1"},
      {"the same account in small letters with blanks around", w->b_adiciona, " velor_app ", kTomada,
       "ANA:0,VELOR_APP:1"},
      {"a stored row renamed to an account another row holds", w->b_modifica, "velor_app", kTomada,
       "ANA:0,VELOR_APP:1"},
  };
  auto rows = [&] {
    return Sql(
        "SELECT string_agg(concat(nome, ':', envia_banco), ',' ORDER BY nome) "
        "FROM velor_fin.usuario_pagamento_eletronico");
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(w->Q_Usuario_Pagamento->Locate("NOME", rtl::Variant("ANA")));
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe", [&](ui::Form& f) {
      auto& d = *w->F_Detalhe;
      user.Type(*d.DBEdit1, c.nome);
      user.Click(*d.DBCheckBox4);
      if (c.mensagem.empty()) {
        user.Click(*d.B_Grava);
        EXPECT_FALSE(f.Visible());
        return;
      }
      const bool marcada = d.DBCheckBox4->Checked();
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*d.B_Grava);
      EXPECT_TRUE(f.Visible()) << "the dialog stays open";
      EXPECT_TRUE(d.DBEdit1->Focused());
      if (!rtl::Trim(c.nome).empty()) {
        EXPECT_EQ(d.DBEdit1->Text(), rtl::Trim(c.nome)) << "the box keeps the name, without its blanks around";
      }
      EXPECT_EQ(d.DBCheckBox4->Checked(), marcada);
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*d.B_Sair);
    });
    user.Click(*c.botao);
    EXPECT_EQ(rows(), c.linhas);
  }
  // The stored account's own row takes a change of its rights, and of its name's case.
  ASSERT_TRUE(w->Q_Usuario_Pagamento->Locate("NOME", rtl::Variant("VELOR_APP")));
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe", [&](ui::Form&) {
    user.Type(*w->F_Detalhe->DBEdit1, "velor_App");
    user.Click(*w->F_Detalhe->DBCheckBox4);
    user.Click(*w->F_Detalhe->B_Grava);
  });
  user.Click(*w->b_modifica);
  EXPECT_EQ(rows(), "ANA:0,VELOR_APP:0");
  // An account stored in small letters before the check is taken all the same.
  testsupport::Exec(conn, "UPDATE velor_fin.usuario_pagamento_eletronico SET nome = 'velor_app' WHERE nome = 'VELOR_APP'");
  w->Q_Usuario_Pagamento->Close();
  w->Q_Usuario_Pagamento->Open();
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe", [&](ui::Form&) {
    user.Type(*w->F_Detalhe->DBEdit1, "VELOR_APP");
    presenter.ExpectMessage(ui::MsgDlgType::Error, kTomada);
    user.Click(*w->F_Detalhe->B_Grava);
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    user.Click(*w->F_Detalhe->B_Sair);
  });
  user.Click(*w->b_adiciona);
  EXPECT_EQ(rows(), "ANA:0,velor_app:0");
}

// Each code typed and left: the description (and for the account its key) the row then holds.
TEST_F(ParametroDetalhes, TheExitStepsFillTheDescriptions) {
  struct Caso {
    const char* edit;
    const char* texto;
    const char* campo;
    const char* valor;  // "" for null
    const char* campo2 = nullptr;
    const char* valor2 = nullptr;
  } casos[] = {
      {"DBEdit2", "341", "BANCO", "Itaú"},
      {"DBEdit2", "999", "BANCO", ""},
      {"DBEdit2", "237", "BANCO", "Bradesco"},
      {"DBEdit3", "2222", "NOME_CONTA", "Bradesco 2", "SEQUENCIAL_CONTA_CORRENTE", "9002"},
      // Only the row's bank counts: another bank's number clears the name and the key.
      {"DBEdit3", "3333", "NOME_CONTA", "", "SEQUENCIAL_CONTA_CORRENTE", ""},
      {"DBEdit3", "1111", "NOME_CONTA", "Bradesco 1", "SEQUENCIAL_CONTA_CORRENTE", "9001"},
      {"DBEdit2", "341", "BANCO", "Itaú"},
      {"DBEdit3", "1111", "NOME_CONTA", "Itaú 2", "SEQUENCIAL_CONTA_CORRENTE", "9004"},
      {"DBEdit5", "1", "DESCRICAO_BAIXA", "Débito em conta"},
      {"DBEdit5", "77", "DESCRICAO_BAIXA", ""},
      {"DBEdit5", "", "DESCRICAO_BAIXA", "Nenhuma"},  // no code is looked up as 0
      {"DBEdit6", "5", "HISTORICO", "Pagamento fornecedor"},
      {"DBEdit6", "", "HISTORICO", ""},
      {"DBEdit7", "DB", "TIPO_ESPECIE", "Débito"},
      {"DBEdit7", "ZZ", "TIPO_ESPECIE", ""},
  };
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.edit) + " " + c.texto);
      auto& edit = static_cast<ui::DBEdit&>(ui::User::FindControl(d, c.edit));
      user.Type(edit, c.texto);
      user.Key(edit, "Tab");
      EXPECT_FALSE(edit.Focused());
      EXPECT_EQ(Campo(c.campo), c.valor);
      if (c.campo2) {
        EXPECT_EQ(Campo(c.campo2), c.valor2);
      }
    }
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    user.Click(*d.B_Sair);
  });
  EXPECT_EQ(Sql("SELECT coalesce(codigo_tipo_baixa::text, '-') FROM velor_fin.parametro_pagamento_eletronico "
                "WHERE sequencial_conta_corrente = 9001"),
            "-");
}

TEST_F(ParametroDetalhes, PickListsFillCodeAndDescriptionAndTheRowIsSaved) {
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    // F3 in the bank edit: every bank, no search box.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      EXPECT_FALSE(Pesquisa().Panel1->IsShowing());
      ASSERT_TRUE(Pesquisa().Query->Locate("Banco", rtl::Variant("Itaú")));
      user.DoubleClick(*Pesquisa().DBGrid1);
    });
    user.Key(*d.DBEdit2, "F3");
    EXPECT_EQ(Campo("CODIGO_BANCO"), "341");
    EXPECT_EQ(Campo("BANCO"), "Itaú");
    // The accounts of the row's bank only.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      EXPECT_EQ(Pesquisa().Query->RecordCount(), 2);
      ASSERT_TRUE(Pesquisa().Query->Locate("Conta", rtl::Variant("1111")));
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(*d.SpeedButton2);
    EXPECT_TRUE(d.DBEdit3->Focused());
    EXPECT_EQ(Campo("NUMERO_CONTA"), "1111");
    EXPECT_EQ(Campo("NOME_CONTA"), "Itaú 2");
    EXPECT_EQ(Campo("SEQUENCIAL_CONTA_CORRENTE"), "9004");
    // A cancelled pick changes nothing.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) { user.Click(*Pesquisa().B_Cancela); });
    user.Key(*d.DBEdit5, "F3");
    EXPECT_EQ(Campo("CODIGO_TIPO_BAIXA"), "");
    for (auto [botao, codigo, campo, descricao] :
         {std::tuple{d.b_tipo_baixa, "1", "DESCRICAO_BAIXA", "Débito em conta"},
          std::tuple{d.b_historico, "5", "HISTORICO", "Pagamento fornecedor"},
          std::tuple{d.b_especie, "DB", "TIPO_ESPECIE", "Débito"}}) {
      presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
        ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant(codigo)));
        user.Click(*Pesquisa().B_OK);
      });
      user.Click(*botao);
      EXPECT_EQ(Campo(campo), descricao);
    }
    user.Type(*d.DBEdit1, "3");
    user.Type(*d.DBEdit9, "/srv/remessa");
    user.Click(*d.chkPadrao);
    user.Click(*d.B_Grava);
  });
  // The row moved to the other bank's account 1111 and became a default; the same bank's other
  // default stays.
  EXPECT_EQ(Sql("SELECT concat(codigo_banco, '/', sequencial_conta_corrente, ':', quantidade_aprovacao, ':', "
                "codigo_tipo_baixa, codigo_historico_bancario, codigo_especie_movimento, ':', "
                "diretorio_arquivo_remessa, ':', padrao) FROM velor_fin.parametro_pagamento_eletronico "
                "WHERE sequencial_conta_corrente = 9004"),
            "341/9004:3:15DB:/srv/remessa:1");
  EXPECT_EQ(Sql("SELECT string_agg(sequencial_conta_corrente || '=' || padrao, ',' ORDER BY sequencial_conta_corrente) "
                "FROM velor_fin.parametro_pagamento_eletronico"),
            "9003=1,9004=1");
}

// A code typed that its pick list does not hold is refused on save naming the box and the value as
// typed, with the clerk put back on that box and the row kept as typed; nothing is stored. The
// account is one of the row's bank, looked for again when only the bank changed.
// An account another row has is refused the same way, with the number and the bank as typed (the
// database would name the account by its key).
TEST_F(ParametroDetalhes, ACodeThePickListDoesNotHoldIsRefusedNamingTheBoxAndWhatWasTyped) {
  auto naoAchado = [](const std::string& rotulo, const std::string& valor) {
    return "O valor \"" + valor + "\" do campo \"" + rotulo + "\" não foi encontrado! Escolha-o na lista.";
  };
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> digitado;  // edit, text
    const char* edit;                                           // refused here
    std::string mensagem;
  } casos[] = {
      {"a bank", {{"DBEdit2", "999"}}, "DBEdit2", naoAchado("Banco", "999")},
      {"an account no bank has", {{"DBEdit3", "9999"}}, "DBEdit3", naoAchado("Conta Corrente", "9999")},
      {"another bank's account", {{"DBEdit3", "3333"}}, "DBEdit3", naoAchado("Conta Corrente", "3333")},
      {"a bank without the account", {{"DBEdit2", "104"}}, "DBEdit3", naoAchado("Conta Corrente", "1111")},
      {"a settlement type", {{"DBEdit5", "77"}}, "DBEdit5", naoAchado("Tipo Baixa", "77")},
      {"a bank history", {{"DBEdit6", "99"}}, "DBEdit6", naoAchado("Histórico Bancário", "99")},
      {"a kind of movement", {{"DBEdit7", "ZZ"}}, "DBEdit7", naoAchado("Espécie Movimento", "ZZ")},
      {"the first box refused first", {{"DBEdit7", "ZZ"}, {"DBEdit5", "77"}}, "DBEdit5", naoAchado("Tipo Baixa", "77")},
      {"an account another row has", {{"DBEdit2", "341"}, {"DBEdit3", "3333"}}, "DBEdit3",
       "A \"Conta Corrente\" 3333 do \"Banco\" 341 já está cadastrada!"},
  };
  const char* kLinhas =
      "SELECT string_agg(concat(codigo_banco, '/', sequencial_conta_corrente, ':', codigo_tipo_baixa, ':', "
      "codigo_historico_bancario, ':', codigo_especie_movimento), ',' ORDER BY sequencial_conta_corrente) "
      "FROM velor_fin.parametro_pagamento_eletronico";
  const std::string antes = Sql(kLinhas);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
      for (const auto& [nome, texto] : c.digitado) {
        auto& edit = static_cast<ui::DBEdit&>(ui::User::FindControl(d, nome));
        user.Type(edit, texto);
        user.Key(edit, "Tab");
      }
      auto& edit = static_cast<ui::DBEdit&>(ui::User::FindControl(d, c.edit));
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*d.B_Grava);
      EXPECT_TRUE(d.Visible()) << "the dialog stays open";
      EXPECT_TRUE(edit.Focused());
      for (const auto& [nome, texto] : c.digitado)
        EXPECT_EQ(static_cast<ui::DBEdit&>(ui::User::FindControl(d, nome)).Text(), texto);
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*d.B_Sair);
    });
    EXPECT_EQ(Sql(kLinhas), antes) << "nothing was stored";
  }
}

// A new row with its bank or its account left empty: the database refuses the box left empty, named
// as the dialog shows it, and the dialog keeps the row.
TEST_F(ParametroDetalhes, ABankOrAnAccountLeftEmptyIsRefusedAsRequired) {
  app.CreateForm(frame::F_Erro);
  app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  const struct {
    const char* what;
    const char* banco;
    const char* conta;
    const char* memo;
  } casos[] = {
      {"no bank", "", "1111", "Erro: O campo \"Banco\" é obrigatório."},
      {"no account", "237", "", "Erro: O campo \"Conta Corrente\" é obrigatório."},
  };
  user.Click(*w->TabSheet2);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    std::string memo;
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form&) {
      auto& d = *w->F_Detalhe_Banco;
      for (auto [edit, texto] : {std::pair{d.DBEdit2, c.banco}, {d.DBEdit3, c.conta}}) {
        user.Type(*edit, texto);
        user.Key(*edit, "Tab");
      }
      presenter.ExpectModal("F_Erro", [&](ui::Form&) {
        memo = frame::F_Erro->Memo1->Text();
        user.Click(*frame::F_Erro->SpeedButton1);
      });
      user.Click(*d.B_Grava);
      EXPECT_TRUE(d.Visible()) << "the dialog stays open";
      EXPECT_EQ(d.DBEdit2->Text(), c.banco);
      EXPECT_EQ(d.DBEdit3->Text(), c.conta);
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*d.B_Sair);
    });
    user.Click(*w->SpeedButton1);
    EXPECT_EQ(memo, c.memo);
    EXPECT_EQ(Sql("SELECT string_agg(sequencial_conta_corrente::text, ',' ORDER BY 1) "
                  "FROM velor_fin.parametro_pagamento_eletronico"),
              "9001,9003");
  }
}

// What the row held before is not asked again: a stored code its table no longer has stays while
// other boxes change; a bank changed alone takes that bank's account of the same number; a new row
// of known codes is stored.
TEST_F(ParametroDetalhes, CodesTheRowHeldBeforeAndCodesFoundAreStored) {
  testsupport::Exec(conn, "UPDATE velor_fin.parametro_pagamento_eletronico SET codigo_tipo_baixa = 77, "
                          "codigo_especie_movimento = 'ZZ' WHERE sequencial_conta_corrente = 9001");
  w->Q_Parametro->Close();
  w->Q_Parametro->Open();
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    user.Type(*d.DBEdit1, "4");
    user.Click(*d.B_Grava);
    EXPECT_FALSE(d.Visible());
  });
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    user.Type(*d.DBEdit2, "341");
    user.Key(*d.DBEdit2, "Tab");
    user.Click(*d.B_Grava);
    EXPECT_FALSE(d.Visible());
  });
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form&) {
    auto& d = *w->F_Detalhe_Banco;
    for (auto [edit, texto] : {std::pair{d.DBEdit2, "237"}, {d.DBEdit3, "2222"}, {d.DBEdit5, "1"}, {d.DBEdit6, "5"},
                               {d.DBEdit7, "DB"}}) {
      user.Type(*edit, texto);
      user.Key(*edit, "Tab");
    }
    user.Click(*d.B_Grava);
    EXPECT_FALSE(d.Visible());
  });
  user.Click(*w->SpeedButton1);
  EXPECT_EQ(Sql("SELECT string_agg(concat(codigo_banco, '/', sequencial_conta_corrente, ':', quantidade_aprovacao, ':', "
                "codigo_tipo_baixa, ':', codigo_historico_bancario, ':', codigo_especie_movimento), ',' "
                "ORDER BY sequencial_conta_corrente) FROM velor_fin.parametro_pagamento_eletronico"),
            "237/9002::1:5:DB,341/9003::::,341/9004:4:77::ZZ");
}

TEST_F(ParametroDetalhes, FilteringByPaymentDateClearsAndLocksOverdueTitles) {
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    EXPECT_TRUE(d.CkB_Permite_Titulos_Vencidos->Enabled());
    EXPECT_TRUE(d.CkB_Permite_Titulos_Vencidos->Checked());
    EXPECT_EQ(d.DBCheckBox1->Hint(),
              "Utilizado para indicar se somente deverá aparecer os títulos que vencem na data de pagamento informada.");
    user.Click(*d.DBCheckBox1);
    EXPECT_FALSE(d.CkB_Permite_Titulos_Vencidos->Enabled());
    EXPECT_FALSE(d.CkB_Permite_Titulos_Vencidos->Checked());
    EXPECT_EQ(Campo("PERMITE_TITULOS_VENCIDOS"), "0");
    user.Click(*d.DBCheckBox1);
    EXPECT_TRUE(d.CkB_Permite_Titulos_Vencidos->Enabled());
    EXPECT_FALSE(d.CkB_Permite_Titulos_Vencidos->Checked());
    user.Click(*d.DBCheckBox1);
    user.Click(*d.B_Grava);
  });
  EXPECT_EQ(Sql("SELECT concat(filtra_data_pagamento, permite_titulos_vencidos) FROM velor_fin.parametro_pagamento_eletronico "
                "WHERE sequencial_conta_corrente = 9001"),
            "10");
  // A stored row holding both flags is shown with the overdue one cleared and locked.
  testsupport::Exec(conn, "UPDATE velor_fin.parametro_pagamento_eletronico SET permite_titulos_vencidos = 1 "
                          "WHERE sequencial_conta_corrente = 9001");
  w->Q_Parametro->Close();
  w->Q_Parametro->Open();
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    EXPECT_FALSE(d.CkB_Permite_Titulos_Vencidos->Enabled());
    EXPECT_EQ(Campo("PERMITE_TITULOS_VENCIDOS"), "0");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrYes);
    user.Click(*d.B_Sair);
  });
  EXPECT_EQ(Sql("SELECT concat(filtra_data_pagamento, permite_titulos_vencidos) FROM velor_fin.parametro_pagamento_eletronico "
                "WHERE sequencial_conta_corrente = 9001"),
            "10");
}

TEST_F(ParametroDetalhes, AnInssCodeChangedInItsDialogKeepsItsLongDescription) {
  user.Click(*w->TabSheet3);
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form&) {
    EXPECT_EQ(w->F_INSS->DBEdit2->Text().size(), 250u);
    user.Type(*w->F_INSS->DBEdit1, "2101");
    user.Click(*w->F_INSS->B_Grava);
  });
  user.Click(*w->SpeedButton5);
  EXPECT_EQ(Sql("SELECT codigo || ':' || length(descricao) FROM velor_rh.parametro_pagamento_inss"), "2101:300");
  // A new code through "Novo" of the dialog, then another saved and closed.
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form&) {
    user.Type(*w->F_INSS->DBEdit1, "1007");
    user.Type(*w->F_INSS->DBEdit2, "Contribuinte individual");
    user.Click(*w->F_INSS->B_Novo);
    EXPECT_TRUE(w->F_INSS->DBEdit1->Focused());
    user.Type(*w->F_INSS->DBEdit1, "2003");
    user.Type(*w->F_INSS->DBEdit2, "Simples");
    user.Click(*w->F_INSS->B_Grava);
  });
  user.Click(*w->SpeedButton4);
  EXPECT_EQ(Sql("SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo) FROM velor_rh.parametro_pagamento_inss "
                "WHERE id_parametro_pagamento_inss <> 900"),
            "1007:Contribuinte individual,2003:Simples");
}

// A pick is read as its box reads a typed value: a registry that keeps its key in a CHAR column hands
// the key over blank-padded, and the row stores it without the blanks, so the window's view finds its
// name again.
TEST_F(ParametroDetalhes, AKeyARegistryKeepsBlankPaddedIsStoredWithoutItsBlanks) {
  // The kinds of movement keyed by a CHAR column, as the registry's owner changes it (the window's view
  // stands on the column); put back as it was afterwards, for the suite's other tests.
  auto chaveDoRegistro = [&](const char* tipo) {
    PGconn* dono = PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=" + Db().Name()).c_str());
    testsupport::Exec(dono, std::string(R"SQL(
DO $$
DECLARE def text := pg_get_viewdef('velor_fin.v_parametro_pagamento'::regclass);
BEGIN
  DROP VIEW velor_fin.v_parametro_pagamento;
  ALTER TABLE velor_fin.especie_movimento ALTER COLUMN codigo_especie_movimento TYPE )SQL") + tipo + R"SQL(;
  EXECUTE 'CREATE VIEW velor_fin.v_parametro_pagamento AS ' || def;
  GRANT SELECT ON velor_fin.v_parametro_pagamento TO velor_user;
END $$;
)SQL");
    PQfinish(dono);
  };
  chaveDoRegistro("char(3)");
  struct Volta {
    std::function<void()> f;
    ~Volta() { f(); }
  } volta{[&] { chaveDoRegistro("varchar(3)"); }};
  testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.especie_movimento VALUES ('CR', 'Crédito');
)SQL");
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      ASSERT_TRUE(Pesquisa().Query->Locate("Tipo", rtl::Variant("Crédito")));
      EXPECT_EQ(Pesquisa().Query->FieldByName("Código").AsString(), "CR ") << "the registry's key, blank-padded";
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(*d.b_especie);
    EXPECT_EQ(d.DBEdit7->Text(), "CR");
    user.Click(*d.B_Grava);
  });
  EXPECT_EQ(Sql("SELECT '[' || codigo_especie_movimento || ']' || tipo_especie FROM velor_fin.v_parametro_pagamento "
                "WHERE sequencial_conta_corrente = 9001"),
            "[CR]Crédito");
}

// An occurrence whose number the DDA row's column cannot hold is refused with the message the box gives
// for the same number typed, and the row keeps the occurrence it had.
TEST_F(ParametroDetalhes, AnOccurrenceTheColumnCannotHoldIsRefusedAsTheBoxRefusesItTyped) {
  testsupport::Exec(conn, "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, "
                          "campo_modificacao, tipo_modificacao, atualiza_titulo) "
                          "VALUES (1234567890123, 'DESCONTO LONGO', 'N', 'A', 'A', 1)");
  user.Click(*w->TabSheet4);
  auto escolhe = [&](const char* palavra) {
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      user.Type(*Pesquisa().Word_Search, palavra);
      user.Click(*Pesquisa().B_Pesquisa);
      EXPECT_EQ(Pesquisa().Query->RecordCount(), 1);
      user.Click(*Pesquisa().B_OK);
    });
    user.Key(*w->edt_OcorrenciaDesconto, "F3");
  };
  escolhe("dda");
  ASSERT_EQ(w->Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").AsString(), "8801");
  // What the box says of the long number typed, and then of the same number picked.
  std::vector<std::string> ditas;
  presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
    ditas.push_back(r.Text);
    return ui::mrOk;
  };
  user.Type(*w->edt_OcorrenciaDesconto, "1234567890123");
  user.Key(*w->edt_OcorrenciaDesconto, "Tab");
  w->edt_OcorrenciaDesconto->SetText(w->edt_OcorrenciaDesconto->Field()->Text());
  w->edt_OcorrenciaDesconto->DataLink().Reset();
  escolhe("longo");
  presenter.OnMessage = nullptr;
  const std::string recusa =
      "Valor numérico grande demais para o campo \"Ocorrência Desconto\": ele aceita até 12 dígitos antes da vírgula.";
  EXPECT_EQ(ditas, (std::vector<std::string>{recusa, recusa}));
  EXPECT_EQ(w->Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").AsString(), "8801");
  EXPECT_EQ(w->DBT_OrorrenciaDesconto->Caption(), "Desconto DDA");
  user.Type(*w->edt_OcorrenciaAcrescimo, "8802");
  user.Key(*w->edt_OcorrenciaAcrescimo, "Tab");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaDDA, ui::mrYes);
  user.Click(*w->B_Sair);
  EXPECT_EQ(Sql("SELECT ocorrencia_desconto FROM velor_fin.parametro_eletronico_dda"), "8801");
}

TEST_F(ParametroDetalhes, OccurrencesOfTheDdaTabByF3AndByTypingFollowTheirFilter) {
  user.Click(*w->TabSheet4);
  presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
    user.Type(*Pesquisa().Word_Search, "dda");
    user.Click(*Pesquisa().B_Pesquisa);
    EXPECT_EQ(Pesquisa().Query->RecordCount(), 1);  // only discount occurrences
    user.Click(*Pesquisa().B_OK);
  });
  user.Key(*w->edt_OcorrenciaDesconto, "F3");
  EXPECT_EQ(w->Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").AsString(), "8801");
  EXPECT_EQ(w->DBT_OrorrenciaDesconto->Caption(), "Desconto DDA");
  // A surcharge occurrence typed as the discount is refused; it is taken as the surcharge.
  presenter.ExpectMessage(ui::MsgDlgType::Warning, "Ocorrência não encontrada");
  user.Type(*w->edt_OcorrenciaDesconto, "8802");
  user.Key(*w->edt_OcorrenciaDesconto, "Tab");
  EXPECT_TRUE(w->Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").IsNull());
  user.Type(*w->edt_OcorrenciaAcrescimo, "8802");
  user.Key(*w->edt_OcorrenciaAcrescimo, "Tab");
  EXPECT_EQ(w->DBT_OcorrenciaAcrescimo->Caption(), "Juros DDA");
}

}  // namespace

namespace {

std::string CodigoNaoNumerico(const std::string& digitado) {
  return "O código de pagamento do INSS deve ser numérico (informado: \"" + digitado + "\")!";
}

}  // namespace

// A code that is not a number, a code another row has and an empty description are refused with a
// message, the clerk stays in the dialog with what was typed, and nothing is stored; the corrected
// row is then saved.
TEST_F(ParametroDetalhes, AnInssCodeThatIsNoNumberIsTakenOrHasNoDescriptionIsRefused) {
  const struct {
    const char* what;
    const char* codigo;
    const char* descricao;
    std::string mensagem;
    bool focoNoCodigo;
  } casos[] = {
      {"letters", "21A0", "Empregado", CodigoNaoNumerico("21A0"), true},
      {"spaces only", "  ", "Empregado", CodigoNaoNumerico(""), true},
      {"a sign", "-2100", "Empregado", CodigoNaoNumerico("-2100"), true},
      {"taken", "2100", "Empregado", "O código de pagamento do INSS 2100 já está cadastrado!", true},
      {"taken, with spaces", " 2100 ", "Empregado", "O código de pagamento do INSS 2100 já está cadastrado!", true},
      {"no description", "2200", "", epayments::kMsgDescricaoINSS, false},
      {"a blank description", "2200", "   ", epayments::kMsgDescricaoINSS, false},
  };
  user.Click(*w->TabSheet3);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form& d) {
      auto& inss = *w->F_INSS;
      user.Type(*inss.DBEdit1, c.codigo);
      user.Type(*inss.DBEdit2, c.descricao);
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*inss.B_Grava);
      EXPECT_TRUE(d.Visible()) << "the dialog stays open";
      if (std::string(c.codigo).find(' ') == std::string::npos) {
        EXPECT_EQ(inss.DBEdit1->Text(), c.codigo);
      }
      EXPECT_TRUE((c.focoNoCodigo ? inss.DBEdit1 : inss.DBEdit2)->Focused());
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*inss.B_Sair);
    });
    user.Click(*w->SpeedButton4);
    EXPECT_EQ(Sql("SELECT count(*) FROM velor_rh.parametro_pagamento_inss"), "1") << "nothing was stored";
  }
  // The same row changed keeps its own code.
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form&) {
    user.Type(*w->F_INSS->DBEdit2, "Empregado doméstico");
    user.Click(*w->F_INSS->B_Grava);
  });
  user.Click(*w->SpeedButton5);
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form&) {
    user.Type(*w->F_INSS->DBEdit1, "2208");
    user.Type(*w->F_INSS->DBEdit2, "Segurado especial");
    user.Click(*w->F_INSS->B_Grava);
  });
  user.Click(*w->SpeedButton4);
  EXPECT_EQ(Sql("SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo) FROM velor_rh.parametro_pagamento_inss"),
            "2100:Empregado doméstico,2208:Segurado especial");
}

// The code is kept in a text of ten: eleven digits are refused whole at the box, never cut into
// another payment code, and the clerk stays on the box with what was typed; ten are stored.
TEST_F(ParametroDetalhes, AnInssCodePastItsTextIsRefusedWhole) {
  user.Click(*w->TabSheet3);
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form& d) {
    auto& inss = *w->F_INSS;
    user.Type(*inss.DBEdit1, "21000000001");
    presenter.ExpectMessage(ui::MsgDlgType::Error,
                            "Texto longo demais para o campo \"Código\": ele aceita até 10 caracteres.");
    user.Click(*inss.B_Grava);
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    EXPECT_TRUE(d.Visible()) << "the dialog stays open";
    EXPECT_EQ(inss.DBEdit1->Text(), "21000000001");
    EXPECT_TRUE(inss.DBEdit1->Focused());
    EXPECT_EQ(Sql("SELECT count(*) FROM velor_rh.parametro_pagamento_inss WHERE codigo LIKE '2100000000%'"), "0");
    user.Type(*inss.DBEdit1, "2100000001");
    user.Type(*inss.DBEdit2, "Contribuinte individual");
    user.Click(*inss.B_Grava);
  });
  user.Click(*w->SpeedButton4);
  EXPECT_EQ(Sql("SELECT codigo FROM velor_rh.parametro_pagamento_inss WHERE descricao = 'Contribuinte individual'"),
            "2100000001");
}

// The account's kind of movement is a code kept in a text of three: "DEBX" typed, keyed one by one or
// pasted is refused whole at the box, naming it, never cut into the kind "DEB"; nothing is stored.
TEST_F(ParametroDetalhes, AMovementKindPastItsTextIsRefusedWhole) {
  const char* kEspecie = "SELECT codigo_especie_movimento FROM velor_fin.parametro_pagamento_eletronico "
                         "WHERE sequencial_conta_corrente = 9001";
  const std::string antes = Sql(kEspecie);
  ModificaConta(9001, [&](epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco& d) {
    const std::pair<const char*, std::function<void()>> vias[] = {
        {"typed", [&] { user.Type(*d.DBEdit7, "DEBX"); }},
        {"keyed", [&] {
           user.Type(*d.DBEdit7, "");
           user.TypeKeys(*d.DBEdit7, "DEBX");
         }},
        {"pasted", [&] {
           user.Type(*d.DBEdit7, "");
           ui::Clipboard().SetAsText("DEBX");
           d.DBEdit7->PasteFromClipboard();
         }},
    };
    for (const auto& [via, entra] : vias) {
      SCOPED_TRACE(via);
      entra();
      presenter.ExpectMessage(ui::MsgDlgType::Error,
                              "Texto longo demais para o campo \"Espécie Movimento\": ele aceita até 3 caracteres.");
      user.Key(*d.DBEdit7, "Tab");
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      EXPECT_EQ(d.DBEdit7->Text(), "DEBX");
      EXPECT_TRUE(d.DBEdit7->Focused());
      EXPECT_EQ(Campo("CODIGO_ESPECIE_MOVIMENTO"), antes) << "the row keeps its kind";
    }
    user.Type(*d.DBEdit7, antes);  // taken back: the dialog leaves with nothing to ask
    user.Click(*d.B_Sair);
  });
  EXPECT_EQ(Sql(kEspecie), antes) << "nothing was stored";
}

// An INSS code is its number: typed with zeros before it or the session's thousands separator it is
// stored as its digits alone, and it is the same code as one stored before with zeros; what is no
// whole number from 1 is refused showing what was typed. Nothing refused is stored, and the row stored
// with zeros keeps its code when it is saved again.
TEST_F(ParametroDetalhes, AnInssCodeIsItsNumberWithoutZerosOrSeparators) {
  testsupport::Exec(conn, "INSERT INTO velor_rh.parametro_pagamento_inss VALUES (901, '02636', 'Contribuinte')");
  w->Q_ParametroPagamentoINSS->Close();
  w->Q_ParametroPagamentoINSS->Open();
  auto cadastrado = [](const char* codigo) {
    return std::string("O código de pagamento do INSS ") + codigo + " já está cadastrado!";
  };
  const struct {
    const char* codigo;
    std::string mensagem;  // empty: stored
  } casos[] = {
      {"2636", cadastrado("2636")},
      {"0002636", cadastrado("2636")},
      {"02.636", cadastrado("2636")},
      {"26,36", CodigoNaoNumerico("26,36")},
      {"1.2.3", CodigoNaoNumerico("1.2.3")},
      {"+3100", CodigoNaoNumerico("+3100")},
      {"000", "O código de pagamento do INSS deve ser um número a partir de 1 (informado: \"000\")!"},
      {"0003100", ""},
      {"3.100", cadastrado("3100")},
  };
  user.Click(*w->TabSheet3);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form& d) {
      auto& inss = *w->F_INSS;
      user.Type(*inss.DBEdit1, c.codigo);
      user.Type(*inss.DBEdit2, "Contribuinte individual");
      if (c.mensagem.empty()) {
        user.Click(*inss.B_Grava);
        return;
      }
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*inss.B_Grava);
      EXPECT_TRUE(d.Visible()) << "the dialog stays open";
      EXPECT_EQ(inss.DBEdit1->Text(), c.codigo) << "what was typed is kept";
      EXPECT_TRUE(inss.DBEdit1->Focused());
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*inss.B_Sair);
    });
    user.Click(*w->SpeedButton4);
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  }
  // The row stored with zeros, saved again, is its own code.
  ASSERT_TRUE(w->Q_ParametroPagamentoINSS->Locate("ID_PARAMETRO_PAGAMENTO_INSS", rtl::Variant(901)));
  presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_INSS", [&](ui::Form&) {
    user.Type(*w->F_INSS->DBEdit2, "Contribuinte facultativo");
    user.Click(*w->F_INSS->B_Grava);
  });
  user.Click(*w->SpeedButton5);
  EXPECT_EQ(Sql("SELECT string_agg(codigo || ':' || left(descricao, 12), ',' ORDER BY codigo) "
                "FROM velor_rh.parametro_pagamento_inss"),
            "2100:xxxxxxxxxxxx,2636:Contribuinte,3100:Contribuinte");
}

namespace {

// A discount occurrence looked up by its number: 0 and below find no row, as any other number no row
// has, and are the look-up's "Ocorrência não encontrada", the box emptied; only what the column cannot
// hold (a decimal part) is the reader's. The row stores the occurrence then typed.
TEST_F(ParametroDetalhes, AnOccurrenceOfZeroOrBelowIsOneNoRowHas) {
  user.Click(*w->TabSheet4);
  const struct {
    const char* texto;
    const char* aviso;  // the warning's text, or the start of the reader's error
    ui::MsgDlgType tipo;
  } casos[] = {
      {"0", "Ocorrência não encontrada", ui::MsgDlgType::Warning},
      {"-1", "Ocorrência não encontrada", ui::MsgDlgType::Warning},
      {" -8801 ", "Ocorrência não encontrada", ui::MsgDlgType::Warning},
      {"000", "Ocorrência não encontrada", ui::MsgDlgType::Warning},
      {"8801,5", "'8801,5' não é um número inteiro válido", ui::MsgDlgType::Error},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    std::vector<std::string> ditas;
    presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
      ditas.push_back(r.Text);
      return ui::mrOk;
    };
    user.Type(*w->edt_OcorrenciaDesconto, c.texto);
    user.Key(*w->edt_OcorrenciaDesconto, "Tab");
    presenter.OnMessage = nullptr;
    ASSERT_FALSE(ditas.empty());
    EXPECT_EQ(ditas.front().rfind(c.aviso, 0), 0u) << ditas.front();
    if (c.tipo == ui::MsgDlgType::Error) {
      EXPECT_NE(ditas.front().find("\"Ocorrência Desconto\""), std::string::npos);
    }
    if (c.tipo == ui::MsgDlgType::Warning) {
      EXPECT_EQ(w->edt_OcorrenciaDesconto->Text(), "");
      EXPECT_TRUE(w->Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").IsNull());
    }
    w->edt_OcorrenciaDesconto->SetText("");
    w->edt_OcorrenciaDesconto->DataLink().Reset();
  }
  user.Type(*w->edt_OcorrenciaDesconto, "8801");
  user.Key(*w->edt_OcorrenciaDesconto, "Tab");
  EXPECT_EQ(w->DBT_OrorrenciaDesconto->Caption(), "Desconto DDA");
  user.Type(*w->edt_OcorrenciaAcrescimo, "8802");
  user.Key(*w->edt_OcorrenciaAcrescimo, "Tab");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaDDA, ui::mrYes);
  user.Click(*w->B_Sair);
  EXPECT_EQ(Sql("SELECT ocorrencia_desconto || '/' || ocorrencia_acrescimo FROM velor_fin.parametro_eletronico_dda"),
            "8801/8802");
}

}  // namespace
