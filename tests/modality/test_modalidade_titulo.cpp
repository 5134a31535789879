// The payment-modality window as the title window opens it: the payment page's buttons, the row
// rules a save through the window meets, the favoured party's person kind and the PIX key's checks
// on every way of saving, asserted on the stored rows.

#include "tests/modality/ModalidadeTest.h"

#include "modality/bancos/Modalidade_rules.h"
#include "platform/data/FieldCaption.h"
#include "platform/rtl/Strings.h"

namespace {

using namespace modalidadetest;

// Maria Favorecida: a registered person, and her account 5 (Banco do Brasil 4321-0 / 55555-7) as the
// favoured account of the title's supplier.
const char* const kMariaFavorecida = R"SQL(
    INSERT INTO velor_ven.entidade VALUES (2, 'Maria Favorecida', 1);
    INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade,
        tipo_pessoa, cgc)
      VALUES (20, 'Maria Favorecida', 'Maria', 'A', 2, 'F', '12345678909');
    INSERT INTO velor_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
        codigo_banco, agencia, digito_agencia, conta, digito_conta, tipo_pessoa_favorecido)
      VALUES (5, 1, 2, 1, '4321', '0', '55555', '7', 'F');
)SQL";
const char* const kFavoreceMaria =
    "UPDATE velor_fin.titulo_pagar SET codigo_favorecido = 20, id_conta_corrente_entidade = 5;";

class PeloTitulo : public Modalidade {
 protected:
  void SetUp() override {
    Modalidade::SetUp();
    Exec(conn, "UPDATE velor.config_velor SET validar_cnpj_cpf = 0");
  }

  // The title opened for change from the list, on its payment page; script acts in the title window.
  void NoTitulo(const std::function<void()>& script) {
    AbreTitulo(101);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      user.Click(*d->TabSheet4);
      script();
      d->SetModalResult(ui::mrCancel);
    });
    f->B_AlteraClick(f->B_Altera);
  }
  // A button of the payment page opens the modality window; script acts inside it.
  void PeloBotao(ui::SpeedButton& botao, const std::function<void()>& script) {
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) { script(); });
    user.Click(botao);
  }
  // Closing the window without saving what it holds.
  void Desiste() {
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    user.Click(*w->B_Sair);
  }
  std::string Gravado(const std::string& coluna) {
    return Scalar(conn, "SELECT string_agg(coalesce(" + coluna + "::text, '-'), ',' ORDER BY id_titulo_pagar_modalidade) "
                        "FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 101");
  }
};

TEST_F(PeloTitulo, ThePaymentButtonsAddChangeAndDeleteARowThroughTheWindow) {
  NoTitulo([&] {
    PeloBotao(*d->SpeedButton1, [&] {
      EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert);
      EXPECT_EQ(w->Caption(), "Modalidade de Pagamento");
      Banco("341");
      EXPECT_EQ(AbasVisiveis(), std::vector<std::string>{"TabItau"});
      user.Choose(*w->dbFormaLancamentoItau, "DOC \"C\"");
      user.Click(*w->B_Grava);
    });
    EXPECT_EQ(Gravado("codigo_banco_modalidade || '/' || modalidade_pagamento || '/' || valor"), "341/03/100.00");
    EXPECT_EQ(d->Q_Titulo_Modalidade->RecordCount(), 1) << "the title window reads its rows again";

    PeloBotao(*d->SpeedButton2, [&] {
      EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Edit);
      EXPECT_EQ(w->DBEdit2->Text(), "341");
      EXPECT_EQ(w->dbFormaLancamentoItau->Text(), "DOC \"C\"");
      user.Choose(*w->dbFormaLancamentoItau, "TED - OUTRO TITULAR");
      user.Click(*w->B_Grava);
    });
    EXPECT_EQ(Gravado("modalidade_pagamento || '/' || descricao_modalidade"), "41/TED - OUTRO TITULAR");

    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrNo);
    user.Click(*d->SpeedButton3);
    EXPECT_EQ(Gravado("modalidade_pagamento"), "41");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
    user.Click(*d->SpeedButton3);
    EXPECT_EQ(Gravado("modalidade_pagamento"), "");
    EXPECT_TRUE(d->Q_Titulo_Modalidade->IsEmpty());
  });
}

// Each refusal is the row rule's own message; the row stays as entered and nothing is stored.
TEST_F(PeloTitulo, ASaveThroughTheWindowMeetsTheRowRules) {
  struct Caso {
    const char* porque;
    std::function<void()> entra;
    ui::MsgDlgType tipo;
    std::string mensagem;
    ui::WinControl* foco;  // where the refusal leaves the focus; nullptr: not asserted
  };
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237");
  const std::vector<Caso> casos = {
      {"no bank", [] {}, ui::MsgDlgType::Error, "É necessário informar o Banco! ", nullptr},
      {"more than the title",
       [&] {
         Banco("237");
         user.Type(*w->DBEdit1, "150,00");
       },
       ui::MsgDlgType::Warning, "O valor a pagar não pode ser maior que o valor do título!", w->DBEdit1},
      // The value edit of the rule is Bradesco PagFor's: on another tab the focus stays where it was.
      {"more than the title, value edit hidden",
       [&] {
         Banco("341");
         d->Q_Titulo_Modalidade->FieldByName("VALOR").SetAsFloat(150);
       },
       ui::MsgDlgType::Warning, "O valor a pagar não pode ser maior que o valor do título!", w->DBEdit2},
      {"HSBC DOC to its own bank",
       [&] {
         Banco("399");
         user.Choose(*w->DBComboBox2, "DOC - Documento de Crédito");
         user.Type(*w->DBEdit6, "399");
       },
       ui::MsgDlgType::Warning,
       "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes", nullptr},
      {"slip value differs from the title",
       [&] {
         Banco("237");
         d->Q_Titulo_Modalidade->FieldByName("VALOR_DOCUMENTO").SetAsFloat(99.5);
       },
       ui::MsgDlgType::Warning,
       "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!",
       w->DBComboBox1},
  };
  NoTitulo([&] {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.porque);
      PeloBotao(*d->SpeedButton1, [&] {
        c.entra();
        if (c.foco == w->DBEdit2) user.Focus(*w->DBEdit2);
        presenter.ExpectMessage(c.tipo, c.mensagem);
        user.Click(*w->B_Grava);
        EXPECT_TRUE(w->IsShowing()) << "the window stays open";
        EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert);
        if (c.foco) { EXPECT_EQ(w->ActiveControl(), c.foco); }
        Desiste();
      });
      EXPECT_EQ(Gravado("valor"), "");
    }
  });
}

// A title paying a registered favoured party: the row's person kind is the favoured account's, the
// favoured party's registration next, the title supplier's only when neither gives one.
TEST_F(PeloTitulo, TheFavouredPersonKindComesFromTheFavouredAccount) {
  Exec(conn, "UPDATE velor.config_velor SET validar_cnpj_cpf = 1;");
  Exec(conn, kMariaFavorecida);
  Exec(conn, kFavoreceMaria);
  struct Caso {
    const char* conta;         // the account's own person kind
    const char* favorecido;    // the favoured party's entity on the account
    std::string gravado;       // the stored row: person kind / document / bank / account
    std::string recusa;        // or the refusal of the document check
  };
  const std::vector<Caso> casos = {
      {"'F'", "2", "F/12345678909/1/55555", ""},
      {"NULL", "2", "F/12345678909/1/55555", ""},
      // Neither gives a kind: the supplier's "J" for a CPF, which the document check refuses.
      {"NULL", "NULL", "", "CNPJ do Favorecido inválido !"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.conta) + " " + c.favorecido);
    Exec(conn, std::string("DELETE FROM velor_fin.titulo_pagar_modalidade; UPDATE velor_fin.conta_corrente_entidade SET "
                           "tipo_pessoa_favorecido = ") + c.conta + ", id_entidade_favorecido = " + c.favorecido);
    if (std::string(c.favorecido) == "NULL")
      Exec(conn, "UPDATE velor_mat.fornecedor SET cgc = '12345678909' WHERE codigo_fornecedor = 20");
    NoTitulo([&] {
      PeloBotao(*d->SpeedButton1, [&] {
        Banco("1");
        user.Choose(*w->dbFormaLancamento, "Crédito em Conta Corrente");
        if (!c.recusa.empty()) presenter.ExpectMessage(ui::MsgDlgType::Error, c.recusa);
        user.Click(*w->B_Grava);
        if (!c.recusa.empty()) {
          EXPECT_EQ(Texto("TIPO_PESSOA_FAVORECIDO"), "J");
          Desiste();
        }
      });
    });
    EXPECT_EQ(Gravado("tipo_pessoa_favorecido || '/' || cnpj_cpf_favorecido || '/' || codigo_banco_fornecedor || '/' || "
                      "conta_corrente_fornecedor"),
              c.gravado);
  }
}

// The PIX key is checked and upper-cased on whichever way the row is saved, though the person never
// leaves the key memo (the toolbar's buttons take no focus).
TEST_F(PeloTitulo, ThePixKeyIsCheckedOnEveryWayOfSaving) {
  struct Caso {
    const char* porque;
    std::string chave;
    std::function<void()> grava;
    std::string gravado;  // "" : refused with the e-mail message
  };
  const std::vector<Caso> casos = {
      {"save button", "pagamentos@acos.com.br", [&] { user.Click(*w->B_Grava); }, "02/PAGAMENTOS@ACOS.COM.BR"},
      {"new and save",
       "novo@acos.com.br",
       [&] {
         user.Click(*w->B_Novo);
         EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert) << "the next new row";
         Desiste();
       },
       "02/NOVO@ACOS.COM.BR"},
      {"the close question",
       "fecha@acos.com.br",
       [&] {
         presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrYes);
         user.Click(*w->B_Sair);
       },
       "02/FECHA@ACOS.COM.BR"},
      {"e-mail without @",
       "semarroba.acos.com.br",
       [&] {
         presenter.ExpectMessage(ui::MsgDlgType::Error, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
         user.Click(*w->B_Grava);
         EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert);
         Desiste();
       },
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
    NoTitulo([&] {
      PeloBotao(*d->SpeedButton1, [&] {
        Banco("341");
        user.Choose(*w->dbFormaLancamentoItau, "PIX TRANSFERÊNCIA");
        EXPECT_EQ(Texto("TIPO_CHAVE"), "02") << "the supplier's key kind";
        user.Type(*w->memoChave, c.chave);
        c.grava();
      });
    });
    EXPECT_EQ(Gravado("tipo_chave || '/' || chave_pix"), c.gravado);
  }
}

// What the window copies from a registry into a new row is kept, its letter in upper case, however
// the digit's rule would take it typed: the window opens every time, and the save judges the row
// against its bank, naming the account and the digit.
struct CopiaDaConta {
  const char* banco;     // the account's bank in the registry
  const char* digito;    // its agency digit there
  const char* pagador;   // the row's paying bank and kind
  const char* forma;
  std::string gravado;   // the stored row's bank / agency digit; "" when the save refuses...
  const char* regra = "";  // ... with the bank's rule
};

// Where a box of the window can mend the digit, the clerk is sent to it; a favoured party's, which no
// box can change, is sent to that party's registry.
std::string RecusaDaConta(const std::string& conta, const std::string& digito, const std::string& caixa,
                          const std::string& regra, const std::string& onde) {
  return "Atenção! A conta do favorecido (" + conta + "): '" + digito + "' não é um dígito válido para o campo \"" +
         caixa + "\": o banco " + regra + ". " + onde;
}

class ContaCopiada : public PeloTitulo {
 protected:
  // "Adiciona" twice on the payment page: each time the window opens with the copied digit in the
  // row, and the save stores it or refuses naming it.
  void Adiciona(const CopiaDaConta& c, const std::string& conta, const std::string& onde = "Verifique!") {
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez);
      Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
      NoTitulo([&] {
        PeloBotao(*d->SpeedButton1, [&] {
          Banco(c.pagador);
          user.Choose(std::string(c.pagador) == "1" ? *w->dbFormaLancamento : *w->dbFormaLancamentoItau, c.forma);
          EXPECT_EQ(Texto("DIGITO_AGENCIA_FORNECEDOR"), rtl::UpperCase(c.digito));
          if (c.gravado.empty())
            presenter.ExpectMessage(ui::MsgDlgType::Error,
                                    RecusaDaConta(conta, rtl::UpperCase(c.digito),
                                                  data::CaptionOf(Campo("DIGITO_AGENCIA_FORNECEDOR")), c.regra, onde));
          user.Click(*w->B_Grava);
          EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
          if (c.gravado.empty()) {
            EXPECT_TRUE(w->IsShowing()) << "the window stays open";
            EXPECT_EQ(Texto("DIGITO_AGENCIA_FORNECEDOR"), rtl::UpperCase(c.digito)) << "the datum stays";
            Desiste();
          }
        });
      });
      EXPECT_EQ(Gravado("codigo_banco_fornecedor || '/' || coalesce(digito_agencia_fornecedor, 'NULL')"), c.gravado);
    }
  }
};

TEST_F(ContaCopiada, TheSuppliersBankDataAreCopiedWithTheirDigit) {
  const std::vector<CopiaDaConta> casos = {
      {"237", "p", "341", "DOC \"C\"", "237/P"},
      {"237", "X", "341", "DOC \"C\"", "", "237 aceita um só algarismo ou a letra P"},
      {"1", "x", "1", "Crédito em Conta Corrente", "1/X"},
  };
  for (const CopiaDaConta& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + c.digito);
    Exec(conn, std::string("UPDATE velor_mat.fornecedor SET codigo_banco = ") + c.banco + ", digito_agencia = '" +
                   c.digito + "' WHERE codigo_fornecedor = 10");
    Adiciona(c, std::string("banco ") + c.banco + ", agência 1234, conta 98765");
  }
}

TEST_F(ContaCopiada, TheTitlesFavouredAccountIsCopiedWithItsDigit) {
  Exec(conn, kMariaFavorecida);
  Exec(conn, kFavoreceMaria);
  const std::vector<CopiaDaConta> casos = {
      {"341", "x", "341", "DOC \"C\"", "", "341 aceita um só algarismo"},
      {"1", "x", "1", "Crédito em Conta Corrente", "1/X"},
  };
  for (const CopiaDaConta& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + c.digito);
    Exec(conn, std::string("UPDATE velor_fin.conta_corrente_entidade SET codigo_banco = ") + c.banco +
                   ", digito_agencia = '" + c.digito + "'");
    Adiciona(c, std::string("banco ") + c.banco + ", agência 4321, conta 55555", "Verifique o cadastro do favorecido!");
  }
}

// What a new row copies from the registries, as a registry may hold it, driven through the window as
// a clerk adds the row: the copy keeps it as the boxes would (blanks around dropped), the save judges
// the account's data by its boxes' rules and names the account and the datum, and where no box of
// the window can mend it says which registry does. A title paying a favoured party takes that party's
// account whole: the supplier's data fill none of its fields.
struct CopiaDoCadastro {
  const char* porque;
  std::string cadastro;  // the registries' rows, as SQL
  const char* pagador;   // the row's paying bank and kind
  const char* forma;
  std::string mensagem;  // the save's refusal; "" when the row is stored...
  std::string gravado;   // ... as this: name|document|bank|agency|digit|account|digit
  std::string mostrado = "";  // the row's account as the window shows it (bank|agency|digit|account|digit)
};

class CopiaJulgada : public PeloTitulo {
 protected:
  void SetUp() override {
    PeloTitulo::SetUp();
    Exec(conn, "UPDATE velor.config_velor SET validar_cnpj_cpf = 1;");
    Exec(conn, kMariaFavorecida);
  }
  static std::string Favorecido(const std::string& conta) {
    return "UPDATE velor_fin.titulo_pagar SET codigo_favorecido = 20, id_conta_corrente_entidade = 5; "
           "UPDATE velor_fin.conta_corrente_entidade SET " +
           conta;
  }
  static std::string Recusa(const std::string& conta, const std::string& recusa, const std::string& onde) {
    return "Atenção! A conta do favorecido (" + conta + "): " + recusa + ". " + onde;
  }
};

TEST_F(CopiaJulgada, ACopiedDatumIsKeptAsItsBoxKeepsItAndJudgedAtTheSaveNamingTheAccount) {
  const std::string fornecedor = "UPDATE velor_mat.fornecedor SET ";
  const std::string doFornecedor = " WHERE codigo_fornecedor = 10";
  const std::string naoInteiro = "não é um número inteiro válido: o campo";
  const std::vector<CopiaDoCadastro> casos = {
      {"blanks around the supplier's name and CNPJ",
       fornecedor + "razao_social = '  metalúrgica ipiranga  ', cgc = ' 11222333000181 '" + doFornecedor, "341",
       "DOC \"C\"", "", "metalúrgica ipiranga|11222333000181|341|1234|5|98765|4"},
      {"non-breaking blanks around the supplier's CNPJ",
       fornecedor + "cgc = chr(160) || '11222333000181' || chr(160)" + doFornecedor, "341", "DOC \"C\"", "",
       "Aços Paulista Ltda|11222333000181|341|1234|5|98765|4"},
      {"zero-width and direction marks in the supplier's name and CNPJ",
       fornecedor + "razao_social = chr(8207) || 'metalúrgica' || chr(8203) || ' ipiranga', "
                    "cgc = '11222' || chr(8288) || '333000181' || chr(65279)" + doFornecedor,
       "341", "DOC \"C\"", "", "metalúrgica ipiranga|11222333000181|341|1234|5|98765|4"},
      {"the supplier's agency 0", fornecedor + "codigo_agencia = 0" + doFornecedor, "341", "DOC \"C\"",
       Recusa("banco 341, agência 0, conta 98765",
              "'0' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1", "Verifique!"),
       ""},
      {"the supplier's account 0", fornecedor + "conta_corrente_fornecedor = 0" + doFornecedor, "341", "DOC \"C\"",
       Recusa("banco 341, agência 1234, conta 0",
              "'0' não é um valor válido para o campo \"Conta Corrente\": ele aceita só números a partir de 1",
              "Verifique!"),
       ""},
      // HSBC's savings credit shows the agency read-only: the clerk mends it in the supplier's registry.
      {"the supplier's agency 0 in a read-only box", fornecedor + "codigo_agencia = 0" + doFornecedor, "399",
       "Crédito em Conta Poupança",
       Recusa("banco 341, agência 0, conta 98765",
              "'0' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1",
              "Verifique o cadastro do fornecedor!"),
       ""},
      {"the favoured account's agency 0", Favorecido("agencia = '0'"), "1", "Crédito em Conta Corrente",
       Recusa("banco 1, agência 0, conta 55555",
              "'0' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1",
              "Verifique o cadastro do favorecido!"),
       ""},
      {"the favoured account's agency with a point", Favorecido("agencia = '5.55'"), "1", "Crédito em Conta Corrente",
       Recusa("banco 1, agência 5.55, conta 55555", "'5.55' " + naoInteiro + " \"Agência\" aceita só números inteiros",
              "Verifique o cadastro do favorecido!"),
       ""},
      {"the favoured account's agency with a letter", Favorecido("agencia = 'A555'"), "1", "Crédito em Conta Corrente",
       Recusa("banco 1, agência A555, conta 55555", "'A555' " + naoInteiro + " \"Agência\" aceita só números inteiros",
              "Verifique o cadastro do favorecido!"),
       ""},
      {"the favoured account with its digit in it", Favorecido("conta = '12345-6'"), "1", "Crédito em Conta Corrente",
       Recusa("banco 1, agência 4321, conta 12345-6",
              "'12345-6' " + naoInteiro + " \"Conta Corrente\" aceita só números inteiros",
              "Verifique o cadastro do favorecido!"),
       ""},
      {"the favoured account 0", Favorecido("conta = '0'"), "1", "Crédito em Conta Corrente",
       Recusa("banco 1, agência 4321, conta 0",
              "'0' não é um valor válido para o campo \"Conta Corrente\": ele aceita só números a partir de 1",
              "Verifique o cadastro do favorecido!"),
       ""},
      {"the favoured account without digits", Favorecido("digito_agencia = NULL, digito_conta = NULL"), "1",
       "Crédito em Conta Corrente", "", "Maria Favorecida|12345678909|1|4321|-|55555|-", "1|4321|-|55555|-"},
      {"the favoured account's digits blank or between blanks", Favorecido("digito_agencia = ' ', digito_conta = ' 7 '"),
       "1", "Crédito em Conta Corrente", "", "Maria Favorecida|12345678909|1|4321|-|55555|7", "1|4321|-|55555|7"},
      {"the favoured account without its bank", Favorecido("codigo_banco = NULL"), "1", "Crédito em Conta Corrente", "",
       "Maria Favorecida|12345678909|-|4321|0|55555|7", "-|4321|0|55555|7"},
      {"non-breaking blanks around the favoured party's CPF",
       Favorecido("agencia = '4321'") + "; UPDATE velor_mat.fornecedor SET cgc = chr(160) || '12345678909' || chr(160) "
                                        "WHERE codigo_fornecedor = 20",
       "1", "Crédito em Conta Corrente", "", "Maria Favorecida|12345678909|1|4321|0|55555|7"},
  };
  for (const CopiaDoCadastro& c : casos) {
    SCOPED_TRACE(c.porque);
    Exec(conn,
         "DELETE FROM velor_fin.titulo_pagar_modalidade; "
         "UPDATE velor_fin.titulo_pagar SET codigo_favorecido = NULL, id_conta_corrente_entidade = NULL; "
         "UPDATE velor_mat.fornecedor SET razao_social = 'Aços Paulista Ltda', cgc = '11222333000181', "
         "codigo_agencia = 1234, conta_corrente_fornecedor = 98765 WHERE codigo_fornecedor = 10; "
         "UPDATE velor_mat.fornecedor SET cgc = '12345678909' WHERE codigo_fornecedor = 20; "
         "UPDATE velor_fin.conta_corrente_entidade SET codigo_banco = 1, agencia = '4321', digito_agencia = '0', "
         "conta = '55555', digito_conta = '7'; " +
             c.cadastro);
    NoTitulo([&] {
      PeloBotao(*d->SpeedButton1, [&] {
        if (!c.mostrado.empty()) {
          std::string conta;
          for (const char* campo : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                    "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            conta += (conta.empty() ? "" : "|") + (Texto(campo).empty() ? std::string("-") : Texto(campo));
          EXPECT_EQ(conta, c.mostrado) << "as the window shows the new row";
        }
        Banco(c.pagador);
        user.Choose(
            dynamic_cast<ui::Control&>(*w->FindComponent(modality::RegistroDe(std::stoi(c.pagador), "")->seletor)),
            c.forma);
        if (!c.mensagem.empty()) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
        user.Click(*w->B_Grava);
        EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
        if (!c.mensagem.empty()) {
          EXPECT_TRUE(w->IsShowing()) << "the window stays open";
          Desiste();
        }
      });
    });
    EXPECT_EQ(Gravado("concat_ws('|', razao_social_favorecido, cnpj_cpf_favorecido, "
                      "coalesce(codigo_banco_fornecedor::text, '-'), "
                      "codigo_agencia_fornecedor, coalesce(digito_agencia_fornecedor, '-'), conta_corrente_fornecedor, "
                      "coalesce(digito_conta_fornecedor, '-'))"),
              c.gravado);
  }
}

// A row stored before with its favoured party's CNPJ between non-breaking blanks is saved again: the
// document is judged as its box keeps it.
TEST_F(CopiaJulgada, AStoredDocumentBetweenNonBreakingBlanksIsJudgedAsItsBoxKeepsIt) {
  Linha(201, 341, "03", "DOC \"C\"",
        "razao_social_favorecido = 'Aços Paulista Ltda', tipo_pessoa_favorecido = 'J', "
        "cnpj_cpf_favorecido = chr(160) || '11222333000181' || chr(160), codigo_banco_fornecedor = 341, "
        "codigo_agencia_fornecedor = 1234, conta_corrente_fornecedor = 98765");
  NoTitulo([&] {
    PeloBotao(*d->SpeedButton2, [&] {
      EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Edit);
      user.Click(*w->B_Grava);
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      EXPECT_FALSE(w->IsShowing()) << "the row is saved";
    });
  });
  EXPECT_EQ(Gravado("modalidade_pagamento || '/' || codigo_agencia_fornecedor"), "03/1234");
}

// A row stored before with account data its boxes would not take now (put there by an older entry
// or another program) is saved again for another change. Where a box of the window can mend the datum
// the save refuses it there, naming the account; where none can (the account is the favoured party's,
// read-only here, and its registry would not mend the stored row) it is not held against the row. The
// stored data stay as they were either way.
TEST_F(CopiaJulgada, AStoredAccountNoBoxWouldTakeIsRefusedOnlyWhereTheWindowCanMendIt) {
  struct Caso {
    const char* porque;
    const char* conta;     // the stored row's account, as SQL
    const char* gravado;   // bank|agency|digit|account|digit, read back
    std::string recusa;    // the refusal where the box can mend it
  };
  const std::string conta = "Atenção! A conta do favorecido (banco 341, agência ";
  const std::string aPartirDeUm = "' não é um valor válido para o campo ";
  const std::vector<Caso> casos = {
      {"agency 0", "codigo_agencia_fornecedor = 0", "341|0|5|98765|4",
       conta + "0, conta 98765): '0" + aPartirDeUm + "\"Agência\": ele aceita só números a partir de 1. Verifique!"},
      {"account 0", "conta_corrente_fornecedor = 0", "341|1234|5|0|4",
       conta + "1234, conta 0): '0" + aPartirDeUm +
           "\"Conta Corrente\": ele aceita só números a partir de 1. Verifique!"},
      {"a digit of another bank", "digito_agencia_fornecedor = 'P'", "341|1234|P|98765|4",
       conta + "1234, conta 98765): 'P' não é um dígito válido para o campo \"Dígito\": o banco 341 aceita um só "
               "algarismo. Verifique!"},
      {"a blank digit", "digito_conta_fornecedor = ' '", "341|1234|5|98765| ",
       conta + "1234, conta 98765): ' ' não é um dígito válido para o campo \"Dígito\": o banco 341 aceita um só "
               "algarismo. Verifique!"},
  };
  for (const bool favorecido : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.porque) + (favorecido ? ", paying a favoured party" : ""));
      Exec(conn, std::string("DELETE FROM velor_fin.titulo_pagar_modalidade; UPDATE velor_fin.titulo_pagar SET ") +
                     (favorecido ? "codigo_favorecido = 20, id_conta_corrente_entidade = 5"
                                 : "codigo_favorecido = NULL, id_conta_corrente_entidade = NULL"));
      Linha(201, 341, "03", "DOC \"C\"",
            std::string("razao_social_favorecido = 'Aços Paulista Ltda', tipo_pessoa_favorecido = 'J', "
                        "cnpj_cpf_favorecido = '11222333000181', codigo_banco_fornecedor = 341, "
                        "codigo_agencia_fornecedor = 1234, digito_agencia_fornecedor = '5', "
                        "conta_corrente_fornecedor = 98765, digito_conta_fornecedor = '4'"));
      Exec(conn, std::string("UPDATE velor_fin.titulo_pagar_modalidade SET ") + c.conta);
      NoTitulo([&] {
        PeloBotao(*d->SpeedButton2, [&] {
          EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Edit);
          user.Choose(*w->dbFormaLancamentoItau, "TED - OUTRO TITULAR");
          if (!favorecido) presenter.ExpectMessage(ui::MsgDlgType::Error, c.recusa);
          user.Click(*w->B_Grava);
          EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
          EXPECT_EQ(w->IsShowing(), !favorecido) << "the row is saved, or refused with its box at hand";
          if (w->IsShowing()) Desiste();
        });
      });
      EXPECT_EQ(Gravado("modalidade_pagamento"), favorecido ? "41" : "03");
      EXPECT_EQ(Gravado("concat_ws('|', codigo_banco_fornecedor, codigo_agencia_fornecedor, "
                        "digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor)"),
                c.gravado);
    }
  }
}

}  // namespace
