// The bank look-ups of the payment-modality window through a person's hands: the favoured bank of
// the account pages and its name in the row, the issuing bank of the slip pages with its name and
// standard barcode type, the searches over the registry, the registry opened from the window, and the
// copy of the row's account or PIX key into the supplier's registration.

#include "bank/U_Banco.h"
#include "bank/U_BancoDetalhe.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "platform/rtl/Strings.h"
#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

class Consultas : public Modalidade {
 protected:
  void SetUp() override {
    Modalidade::SetUp();
    frame::F_PesquisaGlobal = ui::CreateForm<forms::TF_PesquisaGlobal>(&app);
  }
  forms::TF_PesquisaGlobal& Pesquisa() { return *frame::F_PesquisaGlobal; }
  ui::DBEdit& Edit(const std::string& n) { return dynamic_cast<ui::DBEdit&>(*w->FindComponent(n)); }
  // A new row of the bank, its kind picked in the combo (none when empty).
  void NovaLinhaDoTipo(const std::string& banco, const std::string& combo, const std::string& item,
                       const std::function<void()>& script, bool grava = false) {
    NovaLinha(
        [&] {
          Banco(banco);
          if (!combo.empty()) user.Choose(Ctl(combo.c_str()), item);
          script();
        },
        grava);
  }
  std::string Fornecedor(const std::string& colunas) {
    std::string lista;
    for (const std::string& c : rtl::Split(colunas, ','))
      lista += (lista.empty() ? "" : ", ") + std::string("coalesce(") + rtl::Trim(c) + "::text, '')";
    return Scalar(conn, "SELECT concat_ws('|', " + lista + ") FROM velor_mat.fornecedor WHERE codigo_fornecedor = 10");
  }
  static constexpr const char* kContaFornecedor =
      "codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente";
};

struct Mensagem {
  ui::MsgDlgType tipo;
  std::string texto;
};

// Leaving a favoured-bank edit of an account page, by the kind of exit each page has.
TEST_F(Consultas, LeavingACreditBankWritesItsNameOrSaysItIsNotThere) {
  Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES "
             "(756, 'SICOOB', NULL, NULL), (422, 'SAFRA', NULL, NULL), (41, 'BANRISUL', 'CNAB 240', 'S')");
  struct Caso {
    std::string banco, leiaute, combo, item, edit, digitado;
    std::string nome;  // BANCO_CREDITO afterwards ("" for empty or null)
    std::vector<Mensagem> mensagens = {};
    std::vector<std::pair<std::string, std::string>> campos = {};  // set before typing, then expected
    bool focoFica = false;
  } casos[] = {
      {"341", "PAGFOR", "dbFormaLancamentoItau", "DOC \"C\"", "dbeCodBancoFornItau", "104", "CAIXA"},
      {"341", "PAGFOR", "dbFormaLancamentoItau", "DOC \"C\"", "dbeCodBancoFornItau", "999", ""},
      {"341", "PAGFOR", "dbFormaLancamentoItau", "DOC \"C\"", "dbeCodBancoFornItau", "", ""},
      // Banco do Brasil's own bank empties the clearing code; another bank keeps it.
      {"1", "PAGFOR", "dbFormaLancamento", "Crédito em Conta Corrente", "dbeCodBancoForn", "104", "CAIXA", {},
       {{"CODIGO_COMPENSACAO", "018"}}},
      {"1", "PAGFOR", "dbFormaLancamento", "Crédito em Conta Corrente", "dbeCodBancoForn", "1", "BANCO DO BRASIL", {},
       {{"CODIGO_COMPENSACAO", ""}}},
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "DOC/TED\t", "dbeCodBancoFornBradesco", "999", "",
       {{ui::MsgDlgType::Error, "Banco não encontrado. Verifique!"}}, {}, true},
      // 0 and below are banks the look-up does not find, told as any other.
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "DOC/TED\t", "dbeCodBancoFornBradesco", "0", "",
       {{ui::MsgDlgType::Error, "Banco não encontrado. Verifique!"}}, {}, true},
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "DOC/TED\t", "dbeCodBancoFornBradesco", "-1", "",
       {{ui::MsgDlgType::Error, "Banco não encontrado. Verifique!"}}, {}, true},
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "DOC/TED\t", "dbeCodBancoFornBradesco", "341", "ITAU"},
      {"237", "PAGFOR", "DBComboBox1", "Crédito Conta Corrente", "DBEdit19", "999", ""},
      {"237", "PAGFOR", "DBComboBox1", "Crédito Conta Corrente", "DBEdit19", "756", "SICOOB"},
      // The database-driven banks refuse a bank that is not there and keep the focus; an empty one is let be.
      {"41", "PAGFOR", "", "", "edtBanrisulBancoFornecedor", "999", "",
       {{ui::MsgDlgType::Error, "Banco do Fornecedor não Localizado! Por favor, verifique!"}}, {}, true},
      {"41", "PAGFOR", "", "", "edtBanrisulBancoFornecedor", "0", "",
       {{ui::MsgDlgType::Error, "Banco do Fornecedor não Localizado! Por favor, verifique!"}}, {}, true},
      {"41", "PAGFOR", "", "", "edtBanrisulBancoFornecedor", " -2 ", "",
       {{ui::MsgDlgType::Error, "Banco do Fornecedor não Localizado! Por favor, verifique!"}}, {}, true},
      {"41", "PAGFOR", "", "", "edtBanrisulBancoFornecedor", "422", "SAFRA"},
      {"41", "PAGFOR", "", "", "edtBanrisulBancoFornecedor", "", "ITAU"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.edit + " " + c.digitado);
    Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = '" + c.leiaute + "' WHERE codigo_banco = 237");
    AbreTitulo(101);
    NovaLinhaDoTipo(c.banco, c.combo, c.item, [&] {
      for (const auto& [campo, valor] : c.campos) Campo(campo.c_str()).SetAsString("018");
      for (const Mensagem& m : c.mensagens) presenter.ExpectMessage(m.tipo, m.texto);
      ui::DBEdit& e = Edit(c.edit);
      user.Type(e, c.digitado);
      user.Key(e, "Tab");
      EXPECT_EQ(Texto("BANCO_CREDITO"), c.nome);
      for (const auto& [campo, valor] : c.campos) EXPECT_EQ(Texto(campo.c_str()), valor) << campo;
      if (c.focoFica) { EXPECT_TRUE(e.Focused()); }
    });
  }
}

// The favoured bank's name follows its code however the code is set: by the kind (Banco do Brasil's
// account credit pays within bank 1), by the supplier's account on the next new row, by a pick; on
// every row, beside the code, at once.
TEST_F(Consultas, TheFavouredBanksNameFollowsItsCodeOnEveryRow) {
  Exec(conn, "UPDATE velor_mat.fornecedor SET codigo_banco = 237 WHERE codigo_fornecedor = 10");
  NovaLinha([&] {
    Banco("1");
    EXPECT_EQ(Texto("BANCO_CREDITO"), "BRADESCO") << "the supplier's bank";
    user.Choose(*w->dbFormaLancamento, "Crédito em Conta Corrente");
    EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), "1");
    EXPECT_EQ(Ctl("dbtBancoCreditoBB").Caption(), "BANCO DO BRASIL");
    Campo("VALOR").SetAsString("60");
    user.Click(*w->B_Novo);
    ASSERT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert) << "the next new row";
    // The next row takes the supplier's bank when the window shows it.
    EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), "237");
    EXPECT_EQ(Texto("BANCO_CREDITO"), "BRADESCO");
    Banco("1");
    user.Choose(*w->dbFormaLancamento, "DOC/TED - Documento de Crédito");
    EXPECT_EQ(Ctl("dbtBancoCreditoBB").Caption(), "BRADESCO");
    // A pick from the search.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      user.Click(*Pesquisa().B_Pesquisa);
      ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant(104)));
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(Ctl("psqBancoBB1"));
    EXPECT_EQ(Ctl("dbtBancoCreditoBB").Caption(), "CAIXA");
    Campo("VALOR").SetAsString("40");
  }, true);
  // The rows hold the codes whose names were shown.
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(m.modalidade_pagamento || ':' || m.codigo_banco_fornecedor || ':' || b.nome, "
                         "',' ORDER BY m.id_titulo_pagar_modalidade) FROM velor_fin.titulo_pagar_modalidade m JOIN "
                         "velor_fin.banco b ON b.codigo_banco = m.codigo_banco_fornecedor"),
            "01:1:BANCO DO BRASIL,03:104:CAIXA");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The DDA tracking page: the favoured bank's panel shows for a bank other than Bradesco itself.
TEST_F(Consultas, TheDdaPagesBankShowsItsPanelForAnotherBank) {
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237");
  NovaLinhaDoTipo("237", "DBComboBox1", "Rastreamento de Titulo (DDA)", [&] {
    for (const auto& [banco, painel] : std::vector<std::pair<std::string, bool>>{{"341", true}, {"237", false}}) {
      user.Type(*w->DBEdit115, banco);
      user.Key(*w->DBEdit115, "Tab");
      EXPECT_EQ(w->Panel14->Visible(), painel) << banco;
      EXPECT_EQ(Texto("BANCO_CREDITO"), banco == "341" ? "ITAU" : "BRADESCO");
    }
  });
}

// Searching the bank: F3 or the button, the registry's banks filtered by the typed name; the pick
// goes into the row and the edit's exit runs; a cancel changes nothing.
TEST_F(Consultas, TheSearchesListTheRegistryAndThePickRunsTheExit) {
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237");
  struct Caso {
    std::string banco, combo, item, edit, botao;
    bool f3;
    std::string palavra, escolhido;  // "" cancels
    std::string campo, valor, nome;  // the field the pick goes to, then BANCO_CREDITO or the name label
    std::string rotulo = {};         // the label that shows the name on a slip page
  } casos[] = {
      {"341", "dbFormaLancamentoItau", "DOC \"C\"", "dbeCodBancoFornItau", "psqBancoItau1", true, "cai", "104",
       "CODIGO_BANCO_FORNECEDOR", "104", "CAIXA"},
      {"341", "dbFormaLancamentoItau", "DOC \"C\"", "dbeCodBancoFornItau", "psqBancoItau1", false, "", "",
       "CODIGO_BANCO_FORNECEDOR", "", ""},
      // The DOC page's edit has no exit: the account edit above names the bank.
      {"237", "DBComboBox1", "DOC - Documento Ordem de Crédito", "DBEdit26", "SpeedButton3", true, "itau", "341",
       "CODIGO_BANCO_FORNECEDOR", "341", "ITAU"},
      {"1", "dbFormaLancamento", "Pagamento de Títulos de outros Bancos", "dbtCodBancoFornBB", "psqBancoBB", true,
       "santander", "33", "CODIGO_BANCO_FORNECEDOR", "33", "SANTANDER", "lblBancoForn"},
      // The modality bank lists only the banks enabled for electronic remittance.
      {"", "", "", "DBEdit2", "SpeedButton6", true, "", "341", "CODIGO_BANCO_MODALIDADE", "341", "ITAU"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.botao + " " + c.escolhido);
    AbreTitulo(101);
    NovaLinha([&] {
      if (!c.banco.empty()) {
        Banco(c.banco);
        user.Choose(Ctl(c.combo.c_str()), c.item);
      }
      if (c.campo == "CODIGO_BANCO_FORNECEDOR")
        for (const char* f : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"}) Campo(f).Clear();
      presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
        EXPECT_TRUE(Pesquisa().Panel1->IsShowing());
        if (c.botao == "SpeedButton6") { EXPECT_FALSE(Pesquisa().Query->Locate("Código", rtl::Variant(104))); }
        user.Type(*Pesquisa().Word_Search, c.palavra);
        user.Click(*Pesquisa().B_Pesquisa);
        if (c.escolhido.empty()) {
          user.Click(*Pesquisa().B_Cancela);
          return;
        }
        ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant(std::stoi(c.escolhido))));
        user.Click(*Pesquisa().B_OK);
      });
      if (c.f3) user.Key(Edit(c.edit), "F3");
      else user.Click(Ctl(c.botao.c_str()));
      EXPECT_EQ(Texto(c.campo.c_str()), c.valor);
      if (!c.rotulo.empty()) EXPECT_EQ(Ctl(c.rotulo.c_str()).Caption(), c.nome);
      else if (c.campo == "CODIGO_BANCO_MODALIDADE") EXPECT_EQ(Texto("BANCO_MODALIDADE"), c.nome);
      else EXPECT_EQ(Texto("BANCO_CREDITO"), c.nome);
      if (c.escolhido.empty()) { EXPECT_TRUE(Edit(c.edit).Focused()); }
    });
  }
}

// A slip bank: its name beside it and, for a new bank, its standard barcode type; the same bank
// typed again keeps the type the person chose, a bank without a standard type keeps the old one.
TEST_F(Consultas, TheSlipBankShowsItsNameAndDerivesTheBarcodeTypeOnlyForANewBank) {
  Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (748, 'SICREDI')");
  const std::string padrao1 = Scalar(conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 "
                                           "AND codigo_barra_padrao = 1");
  const std::string padrao341 = Scalar(conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = "
                                             "341 AND codigo_barra_padrao = 1");
  Exec(conn, "INSERT INTO velor_fin.tipo_codbar (codigo_banco, descricao) VALUES (341, 'ITAU OUTRO')");
  const std::string outro341 = Scalar(conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE descricao = 'ITAU OUTRO'");
  NovaLinhaDoTipo("1", "dbFormaLancamento", "Pagamento de Títulos de outros Bancos", [&] {
    auto sai = [&](const std::string& banco) {
      user.Type(*w->dbtCodBancoFornBB, banco);
      user.Key(*w->dbtCodBancoFornBB, "Tab");
    };
    sai("1");
    EXPECT_EQ(w->lblBancoForn->Caption(), "BANCO DO BRASIL");
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), padrao1);
    sai("341");
    EXPECT_EQ(w->lblBancoForn->Caption(), "ITAU");
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), padrao341);
    user.Type(*w->dbtTipoCodBarBB, outro341);
    user.Key(*w->dbtTipoCodBarBB, "Tab");
    EXPECT_EQ(w->lblTipoCodBarBB->Caption(), "ITAU OUTRO");
    sai("341");
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), outro341) << "the person's type stays";
    sai("748");
    EXPECT_EQ(w->lblBancoForn->Caption(), "SICREDI");
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), outro341) << "no standard type: the old one stays";
    sai("999");
    EXPECT_EQ(w->lblBancoForn->Caption(), "");
  });
  // Bradesco CNAB 240 says a slip bank that is not there, and goes on.
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237");
  NovaLinhaDoTipo("237", "DBCBFormaLancamentoBradesco", "Pagamento de Títulos de Outros Bancos", [&] {
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Banco não encontrado. Verifique!");
    user.Type(*w->dbtCodBancoFornBradesco, "999");
    user.Key(*w->dbtCodBancoFornBradesco, "Tab");
    EXPECT_TRUE(w->dbtCodBancoFornBradesco->Focused());
    EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), "999");
    // 0 and below are such banks too.
    for (const char* banco : {"0", "-1"}) {
      SCOPED_TRACE(banco);
      presenter.ExpectMessage(ui::MsgDlgType::Error, "Banco não encontrado. Verifique!");
      user.Type(*w->dbtCodBancoFornBradesco, banco);
      user.Key(*w->dbtCodBancoFornBradesco, "Tab");
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      EXPECT_TRUE(w->dbtCodBancoFornBradesco->Focused());
      EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), banco);
    }
  });
}

// The registry opened from the window: a bank added there is found by the look-ups and the search
// of the slip page, and the row is saved with it.
TEST_F(Consultas, ABankAddedInTheRegistryIsPickedAndTheRowSaved) {
  NovaLinhaDoTipo(
      "1", "dbFormaLancamento", "Pagamento de Títulos de outros Bancos",
      [&] {
        presenter.ExpectModal("F_Banco", [&](ui::Form&) {
          EXPECT_EQ(bank::F_Banco->Caption(), "Banco");
          presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
            user.Type(*bank::F_BancoDetalhe->DBEdit1, "77");
            user.Type(*bank::F_BancoDetalhe->DBEdit2, "banco inter");
            user.Click(*bank::F_BancoDetalhe->B_Grava);
          });
          user.Click(*bank::F_Banco->B_Novo);
          user.Click(*bank::F_Banco->B_Sair);
        });
        user.Click(*w->cadBanco);
        EXPECT_EQ(bank::F_Banco.get(), nullptr) << "the registry is released when it closes";
        presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
          user.Type(*Pesquisa().Word_Search, "inter");
          user.Click(*Pesquisa().B_Pesquisa);
          EXPECT_EQ(Pesquisa().Query->RecordCount(), 1);
          user.Click(*Pesquisa().B_OK);
        });
        user.Click(*w->psqBancoBB);
        EXPECT_EQ(w->lblBancoForn->Caption(), "BANCO INTER");
        user.Type(*w->edtCodBarBB, "");
      },
      true);
  EXPECT_EQ(Scalar(conn, "SELECT nome FROM velor_fin.banco WHERE codigo_banco = 77"), "BANCO INTER");
  EXPECT_EQ(Scalar(conn, "SELECT codigo_banco_modalidade || '|' || modalidade_pagamento || '|' || "
                         "codigo_banco_fornecedor FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 101"),
            "1|31|77");
}

// The supplier's registration takes the row's account, or for a PIX transfer its key, after the
// question; a row without an account, a QR-code row and a value the registration cannot take are
// refused with the failure message and change nothing.
TEST_F(Consultas, TheSupplierUpdateWritesTheAccountOrTheKeyOnlyWhenTheRowHasOne) {
  const std::string conta = "341|1234|5|98765|4";
  const std::string chave = "02|financeiro@acos.com.br";
  struct Caso {
    std::string nome, banco, combo, item;
    std::vector<std::pair<std::string, std::string>> digitados;  // edit, text
    ui::ModalResult resposta;
    std::vector<Mensagem> mensagens;
    std::string contaDepois, chaveDepois;
    bool semFornecedor = false;  // the title names no supplier: the update finds no row
  } casos[] = {
      {"conta", "1", "dbFormaLancamento", "Crédito em Conta Corrente",
       {{"dbeCodBancoForn", "104"}, {"dbAgFornBB", "4321"}, {"dbDigAgFornBB", "3"}, {"dbCcFornBB", "555"},
        {"dbDigCcFornBB", "7"}},
       ui::mrYes, {{ui::MsgDlgType::Warning, "Dados atualizados!"}}, "104|4321|3|555|7", chave},
      {"não", "1", "dbFormaLancamento", "Crédito em Conta Corrente", {{"dbeCodBancoForn", "104"}}, ui::mrNo, {}, conta,
       chave},
      // The kind carries no account: no nulls over the supplier's.
      {"sem conta", "1", "dbFormaLancamento", "OP à disposição", {}, ui::mrYes,
       {{ui::MsgDlgType::Warning, "Não foi possível atualizar os dados no cad. do forncedor!"}}, conta, chave},
      {"pix", "341", "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA", {{"memoChave", "pagamentos@acos.com.br"}},
       ui::mrYes, {}, conta, "02|PAGAMENTOS@ACOS.COM.BR"},
      // A QR-code row has had its key cleared: the supplier's key stays.
      {"pix qr-code", "341", "dbFormaLancamentoItau", "PIX QR-CODE", {}, ui::mrYes,
       {{ui::MsgDlgType::Warning, "Não foi possível atualizar os dados no cad. do forncedor!"}}, conta, chave},
      // Empty check digits are written as they are: only the bank, agency and account are required.
      {"conta sem dígitos", "1", "dbFormaLancamento", "Crédito em Conta Corrente",
       {{"dbeCodBancoForn", "1"}, {"dbAgFornBB", "1"}, {"dbDigAgFornBB", ""}, {"dbCcFornBB", "2"}, {"dbDigCcFornBB", ""}},
       ui::mrYes,
       {{ui::MsgDlgType::Warning, "Dados atualizados!"}}, "1|1||2|", chave},
      {"título sem fornecedor", "1", "dbFormaLancamento", "Crédito em Conta Corrente",
       {{"dbeCodBancoForn", "104"}, {"dbAgFornBB", "4321"}, {"dbCcFornBB", "555"}}, ui::mrYes,
       {{ui::MsgDlgType::Warning, "Não foi possível atualizar os dados no cad. do forncedor!"}}, conta, chave, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, "UPDATE velor_mat.fornecedor SET codigo_banco = 341, codigo_agencia = 1234, digito_agencia = '5', "
               "conta_corrente_fornecedor = 98765, digito_conta_corrente = '4', tipo_chave = '02', "
               "chave_pix = 'financeiro@acos.com.br' WHERE codigo_fornecedor = 10");
    Exec(conn, std::string("UPDATE velor_fin.titulo_pagar SET codigo_fornecedor = ") +
                   (c.semFornecedor ? "NULL" : "10") + " WHERE sequencial_titulo_pagar = 101");
    AbreTitulo(101);
    NovaLinhaDoTipo(c.banco, c.combo, c.item, [&] {
      for (const auto& [edit, texto] : c.digitados) {
        user.Type(Ctl(edit.c_str()), texto);
        user.Key(Ctl(edit.c_str()), "Tab");
      }
      presenter.ExpectMessage(ui::MsgDlgType::Information,
                              "Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no "
                              "cadastro do fornecedor?",
                              c.resposta);
      for (const Mensagem& m : c.mensagens) presenter.ExpectMessage(m.tipo, m.texto);
      user.Click(*w->B_AtualizaCadForn);
    });
    EXPECT_EQ(Fornecedor(kContaFornecedor), c.contaDepois);
    EXPECT_EQ(Fornecedor("tipo_chave, chave_pix"), c.chaveDepois);
  }
}

}  // namespace
