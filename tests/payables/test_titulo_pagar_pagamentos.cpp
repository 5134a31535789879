// The title's payment-data rows through the title window against the server: how they are read,
// what is left to cover after each reading, a new row's proposal, and the rules a row meets when it
// is posted, with a stand-in for the payment-modality window that records what the rules ask of it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/payables/PagamentosTest.h"
#include "platform/rtl/Formats.h"

namespace {

using namespace pagamentostest;

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

TEST_F(Pagamentos, TheRowsTakeTheirAccountFromTheRowThenTheSupplierThenTheEntity) {
  // One row for each source of the account. Row 301 carries its own account, 302 leaves it null on
  // title 201, whose supplier has one, and 303 leaves it null on title 202, where the account has
  // to come from the entity. The 48 digits of row 301's slip line are four runs of twelve, so
  // block 1 must read as twelve ones and block 4 as twelve fours.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
        modalidade_pagamento, codigo_banco_modalidade, codigo_banco_fornecedor, codigo_agencia_fornecedor,
        digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_pessoa_favorecido,
        linha_digitavel_boleto)
      VALUES (301, 201, 10, '01', 341, 1, 11, '0', 22, '2', 'F', '111111111111222222222222333333333333444444444444'),
             (302, 201, 10, '01', 341, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
             (303, 202, 10, '01', 341, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  )SQL");
  // Each case lists just the columns that tell the sources apart. The plain names carry the
  // account after defaulting, while the names ending in _1 carry what the row itself stores: 301
  // shows branch 11 under both names, but 302 shows bank 341 under the plain name and an empty
  // CODIGO_BANCO_FORNECEDOR_1. BANCO_CREDITO follows the stored bank too, so it is empty for 302
  // although a default bank is shown.
  struct Caso {
    int titulo, linha;
    std::vector<std::pair<const char*, const char*>> esperado;
  } casos[] = {
      {201, 301, {{"CODIGO_BANCO_FORNECEDOR", "1"}, {"CODIGO_AGENCIA_FORNECEDOR", "11"}, {"CONTA_CORRENTE_FORNECEDOR", "22"},
                  {"DIGITO_CONTA_FORNECEDOR", "2"}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"CODIGO_AGENCIA_FORNECEDOR_1", "11"},
                  {"BANCO_CREDITO", "Brasil"}, {"BANCO_MODALIDADE", "Itaú"}, {"LINHA_DIGITAVEL_BLOCO1", "111111111111"},
                  {"LINHA_DIGITAVEL_BLOCO4", "444444444444"}, {"TIPO_CHAVE", "02"}}},
      {201, 302, {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}, {"DIGITO_AGENCIA_FORNECEDOR", "1"},
                  {"CONTA_CORRENTE_FORNECEDOR", "98765"}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CHAVE_PIX", "pix@com.br"},
                  {"CODIGO_BANCO_FORNECEDOR_1", ""}, {"BANCO_CREDITO", ""}}},
      // The lowest active account of the entity; the inactive one with a lower key does not count.
      {202, 303, {{"CODIGO_BANCO_FORNECEDOR", "33"}, {"CODIGO_AGENCIA_FORNECEDOR", "5555"}, {"CONTA_CORRENTE_FORNECEDOR", "50505"},
                  {"DIGITO_CONTA_FORNECEDOR", "5"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}},
  };
  // The title is opened again for each case, so every expectation is checked on a new reading and
  // not on what an earlier case left in the query.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    Visualiza(c.titulo, [&] {
      // The rows of one title are read together, 301 and 302 both under 201, so the cursor must be
      // placed before any field is compared. A failed ASSERT leaves only this lambda, which is
      // enough to keep the comparisons below from running on the wrong row.
      ASSERT_TRUE(d->Q_Titulo_Modalidade->Locate("ID_TITULO_PAGAR_MODALIDADE", rtl::Variant(c.linha)));
      for (const auto& [coluna, valor] : c.esperado) EXPECT_EQ(Campo(coluna), valor) << coluna;
      EXPECT_EQ(d->Q_Titulo_Modalidade->FieldByName("VALOR").DisplayFormat(), "##,###,##0.00");
    });
  }
  // Saving a row writes the defaulted account, as the plain names carry it.
  Visualiza(201, [&] {
    // Row 302 is the one to save here because its stored account is null: whatever account is
    // found afterwards can only have come from the defaults. VALOR is the one field the test
    // changes, which gives the save a reason to write.
    data::Query& l = *d->Q_Titulo_Modalidade;
    ASSERT_TRUE(l.Locate("ID_TITULO_PAGAR_MODALIDADE", rtl::Variant(302)));
    l.Edit();
    l.FieldByName("VALOR").SetAsInteger(12);
    data::SaveRecord(l);
  });
  // Read back through another session, so the edit must have reached the database and not just the
  // open query. The account is the supplier's, 341/1234/98765, and the value is 12 with the
  // column's two decimals. If one of the account columns were still null, the whole concatenation
  // would be null and the comparison would fail.
  EXPECT_EQ(OtherSessionScalar("SELECT codigo_banco_fornecedor || '/' || codigo_agencia_fornecedor || '/' || conta_corrente_fornecedor "
                  "|| '/' || valor FROM velor_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 302"),
            "341/1234/98765/12.00");
}

TEST_F(Pagamentos, TheTotalsLeaveOutRejectedRowsAndCountSettledOnes) {
  // Three rows that add up to 100, each in a different state: 311 of 50 has the return 'R', 312 of
  // 30 has the return 'O', and 313 of 20 has no return but a payment linked to it. The amounts
  // differ so that a row counted in the wrong total shows in the figure.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
        modalidade_pagamento, codigo_banco_modalidade)
      VALUES (311, 201, 50, '01', 341), (312, 201, 30, '01', 341), (313, 201, 20, '01', 341);
    INSERT INTO velor_fin.item_pagamento_eletronico (sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)
      VALUES (201, 311, 'R'), (201, 312, 'O');
    INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, id_titulo_pagar_modalidade, data_pagamento, valor_pago)
      VALUES (201, 313, current_date, 20);
  )SQL");
  // The launched total takes all three rows, 50 + 30 + 20 = 100, including the rejected one. The
  // settled total of 30 comes from the 'O' return alone; the payment linked to row 313 is reported
  // separately, as 20 in VALOR_MODALIDADE_BAIXADA. VALOR_TOTAL is what remains without the
  // rejected row: 100 - 50 = 50.
  Visualiza(201, [&] {
    EXPECT_EQ(Campo("VALOR_TOTAL_LANCADO"), "100");
    EXPECT_EQ(Campo("VALOR_TOTAL_REJEITADO"), "50");
    EXPECT_EQ(Campo("VALOR_TOTAL_LIQUIDADO"), "30");
    // The totals query repeats its sums on each line, so callers may read them from whichever line
    // is current, but must not add the lines up: that would give 150 here in place of 50.
    data::Query& t = *d->Q_Total_Modalidade;
    EXPECT_EQ(t.RecordCount(), 3) << "one equal line per stored row";
    EXPECT_EQ(t.FieldByName("VALOR_TOTAL").AsString(), "50");
    EXPECT_EQ(t.FieldByName("VALOR_MODALIDADE_BAIXADA").AsString(), "20");
  });
  // Title 202 has no payment rows in this test. As the totals query gives one line per row, it is
  // then empty and does not hold a line of zeros, so code that reads it has to allow for having no
  // line at all.
  Visualiza(202, [&] {
    EXPECT_TRUE(d->Q_Total_Modalidade->IsEmpty());
    // The list's quotation of the day shows the day as the workstation writes dates.
    EXPECT_EQ(f->Q_TituloPagar->FieldByName("COTACAO_DIA").AsString(), rtl::DateToStr(rtl::Date()) + " - 1,000");
  });
}

// Each reading recomputes what no row covers yet; the title is saved only when that changed, in any
// change (a locked one too: an approved title opened from the list), and never from the DDA's view.
TEST_F(Pagamentos, TheWalletValueIsWhatNoRowCoversYet) {
  // Altera and Bloqueado are opened by the same call further down; the lock comes from the
  // approval stored by the case's SQL. Bloqueado only adds a check that the window noticed it.
  // Visao is the one mode that opens the title differently.
  enum class Modo { Altera, Bloqueado, Visao };
  // The cases build on one another, as nothing is undone between them, so their order matters. Of
  // the title's 100, case one settles 30 and leaves 70; case two adds a row of 70 and leaves 0;
  // case three rejects that row and 70 is open again. The later cases first store a wrong wallet
  // value, 5 or 1, to show whether opening the title corrects it (5 becomes 70) or leaves it alone
  // (1 stays 1).
  struct Caso {
    const char* nome;
    const char* dados;
    Modo modo;
    const char* carteira;
    bool adiciona;
  } casos[] = {
      {"30.00 settled outside rows", "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, "
                                     "valor_pago) VALUES (201, current_date, 30)",
       Modo::Altera, "70.00", true},
      {"rows of 70.00 cover the rest", "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
                                       "sequencial_titulo_pagar, valor, codigo_banco_modalidade) VALUES (321, 201, 70, 341)",
       Modo::Altera, "0.00", false},
      {"a rejected row does not cover", "INSERT INTO velor_fin.item_pagamento_eletronico (sequencial_titulo_pagar, "
                                        "id_titulo_pagar_modalidade, retorno) VALUES (201, 321, 'R')",
       Modo::Altera, "70.00", true},
      {"a locked change stores it", "UPDATE velor_fin.titulo_pagar SET valor_carteira = 5 WHERE sequencial_titulo_pagar = 201;"
                                    "INSERT INTO velor_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)"
                                    " VALUES (201, 'A', 'VELOR_APP', current_date)",
       Modo::Bloqueado, "70.00", true},
      {"the view writes nothing", "DELETE FROM velor_fin.titulo_pagar_aprovacao;"
                                  "UPDATE velor_fin.titulo_pagar SET valor_carteira = 1 WHERE sequencial_titulo_pagar = 201",
       Modo::Visao, "1.00", false},  // nor offers a row to add
      {"a settled title keeps its value", "UPDATE velor_fin.titulo_pagar SET data_baixa = current_date WHERE "
                                          "sequencial_titulo_pagar = 201",
       Modo::Altera, "1.00", false},
  };
  // A case cannot be moved, removed or run alone without working out again the carteira of those
  // after it. The third one, for example, rejects row 321, which the second one inserted.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, c.dados);
    // Runs while the window is open, since the button states exist only then; the stored value is
    // compared after it has closed.
    auto verifica = [&] {
      // The add button follows the amount still open, but that is not enough by itself: in the
      // last two cases the title has 1.00 in its wallet and the button is still off, once because
      // it is a view and once because the title is settled.
      EXPECT_EQ(d->SpeedButton1->Enabled(), c.adiciona);
      // Holds from the second case on, when row 321 exists. A rejected row still counts as a row
      // here: it frees its amount, but does not give the party button back.
      if (!d->Q_Titulo_Modalidade->IsEmpty()) {
        EXPECT_FALSE(d->btnFavorecido->Enabled()) << "a party only without rows";
      }
      if (c.modo == Modo::Bloqueado) {
        EXPECT_FALSE(d->AtivaOuDesativa) << "opened as a locked change";
      }
    };
    // Only the view needs its own way in. The locked case goes through Altera like an ordinary
    // change, which is what lets it store the recomputed 70.00 over the 5 despite the approval.
    if (c.modo == Modo::Visao) Visualiza(201, verifica);
    else Altera(201, verifica);
    // Another session reads the column, so this is the value really saved. In the view case an
    // unchanged 1.00 is the proof that nothing was written, as a recomputation would have given
    // 70.00.
    EXPECT_EQ(OtherSessionScalar("SELECT valor_carteira FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 201"), c.carteira);
  }
}

// ---------------------------------------------------------------------------------------------
// A new row
// ---------------------------------------------------------------------------------------------

TEST_F(Pagamentos, ANewRowProposesWhatTheStoredRowsDoNotHold) {
  // Row 331 holds 40 of the title's 100. Row 332 has the return 'R', so its 25 must stay out of
  // the sum; if it counted, the proposal would be 35 and not 60.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
        codigo_banco_modalidade)
      VALUES (331, 201, 40, 341), (332, 201, 25, 341);
    INSERT INTO velor_fin.item_pagamento_eletronico (sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)
      VALUES (201, 332, 'R');
  )SQL");
  // Two supplier account kinds are tried so that TIPO_CONTA is seen to follow the supplier: a
  // fixed default could match one of them, but not both.
  for (const char* conta : {"2", "1"}) {
    SCOPED_TRACE(conta);
    Exec(conn, std::string("UPDATE velor_mat.fornecedor SET tipo_conta = '") + conta + "' WHERE codigo_fornecedor = 10");
    // Counts the calls of the hook. The expectations about the new row sit inside it, so without
    // this count the test would pass when the button never reached the modality window.
    int incluiu = 0;
    // Stands in for what the modality window does when a row is added. The proposal is filled in
    // by Insert itself, which is why the fields can be read straight after it. The lambda refers
    // to variables of this pass of the loop, so it is assigned again on each pass and must not be
    // called after the pass ends.
    janela->aoIncluir = [&](data::Query& l) {
      ++incluiu;
      l.Insert();
      EXPECT_EQ(Campo("SEQUENCIAL_TITULO_PAGAR"), "201");
      EXPECT_FALSE(l.FieldByName("ID_TITULO_PAGAR_MODALIDADE").IsNull());
      EXPECT_EQ(Campo("MODALIDADE_PAGAMENTO"), "01");
      EXPECT_EQ(Campo("DESCRICAO_MODALIDADE"), "Crédito Conta Corrente");
      EXPECT_EQ(Campo("CODIGO_INDICE"), "1");
      EXPECT_EQ(Campo("PAGAMENTO_FGTS"), "0");
      EXPECT_EQ(Campo("VALOR"), "60") << "100 less the 40 stored; the rejected 25 does not count";
      EXPECT_EQ(Campo("TIPO_CONTA"), conta);
      // The row is dropped before it is saved, so the second account kind starts from the same
      // stored rows and again proposes 60.
      l.Cancel();
    };
    // The title is reopened after the supplier's account kind was changed, so the window reads the
    // new kind.
    Altera(201, [&] {
      ASSERT_TRUE(d->SpeedButton1->Enabled());
      // The payment-data tab is brought to the front before its button is pressed, as a user would
      // have to do.
      user.Click(*d->TabSheet4);
      user.Click(*d->SpeedButton1);
      EXPECT_EQ(f->Q_TituloPagar->State(), data::DataSetState::Edit) << "the title goes back into edit";
    });
    EXPECT_EQ(incluiu, 1);
  }
}

// A new title is saved before its first payment row, so the row has a stored title.
TEST_F(Pagamentos, AddingPaymentDataToANewTitleSavesTheTitleFirst) {
  // The key of the new title is not known beforehand. The hook takes it from the title's query,
  // and the checks after the window has closed use it to find the title.
  std::string chave;
  // Runs in the middle of the button's click, the one moment that shows the order of the two
  // saves. Checking the title only at the end could not tell whether it had been stored before or
  // after its payment row.
  janela->aoIncluir = [&](data::Query& l) {
    chave = f->Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString();
    // The count comes from another session, so the title has to be committed by now, not merely
    // posted in the window's own transaction.
    EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + chave), "1");
    l.Insert();
    // The bank is given because a row without one is refused on posting, and 25 stays well within
    // the title's 100. The row is saved for real here, unlike in the proposal test, since the
    // final check reads it from the server.
    l.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(341);
    l.FieldByName("VALOR").SetAsInteger(25);
    data::SaveRecord(l);
  };
  f->Show();
  // The expected window is registered before the click on B_Novo, because that click opens it and
  // does not come back until it is closed.
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    data::Query& m = *f->Q_TituloPagar;
    // Fills in the title through its fields before payment data is added, since pressing the
    // button saves the title and the save needs them.
    for (auto [c, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODIGO_FORNECEDOR", "10"}, {"NUMERO_TITULO", "NOVO-1"}, {"CODIGO_ESPECIE", "DUP"}, {"VALOR", "100"},
             {"SEQUENCIAL_ESPECIE_TITULO", "1"}, {"RAZAO_SOCIAL_FORNECEDOR", "Com Banco Ltda"}})
      m.FieldByName(c).SetAsString(v);
    m.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
    m.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(rtl::Date() + 30);
    user.Click(*d->TabSheet4);
    user.Click(*d->SpeedButton1);
    EXPECT_EQ(d->Q_Titulo_Modalidade->RecordCount(), 1);
    // Closing with cancel is deliberate: the title and its row were already saved by the button,
    // so both must still be found after the window is dismissed.
    d->SetModalResult(ui::mrCancel);
  });
  user.Click(*f->B_Novo);
  // An empty key means that the hook never ran. Stopping here gives a clear failure, where the
  // query below would be left with nothing after its equals sign.
  ASSERT_FALSE(chave.empty());
  EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo || '/' || (SELECT sum(valor) FROM velor_fin.titulo_pagar_modalidade m "
                  "WHERE m.sequencial_titulo_pagar = t.sequencial_titulo_pagar) FROM velor_fin.titulo_pagar t "
                  "WHERE sequencial_titulo_pagar = " + chave),
            "NOVO-1/25.00");
}

// ---------------------------------------------------------------------------------------------
// Posting a row
// ---------------------------------------------------------------------------------------------

TEST_F(Pagamentos, ARowIsPostedOnlyWhenItsBankAndModalityRulesPass) {
  // Row 341 holds 60 of the title's 100 and the rejected 342 holds nothing, so 40 is left for a
  // new row: 40 posts, 40,01 does not. A stored row is compared without its own old amount: 341
  // raised to 70 fits, though 60 + 70 would be 130. Raising 342 to 45 fails, since 60 + 45 = 105.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
        codigo_banco_modalidade, modalidade_pagamento)
      VALUES (341, 201, 60, 341, '01'), (342, 201, 30, 341, '01');
    INSERT INTO velor_fin.item_pagamento_eletronico (sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)
      VALUES (201, 342, 'R');
  )SQL");
  // Bank 237's text names the account kind among the required fields and bank 341's text for the
  // same modality does not, so the two cannot share one constant.
  const char* kPix45_237 =
      "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade "
      "45.\r\nFavor Verificar!";
  // Cases that post also pass E, but only to reach the values after it in the list; with an empty
  // message no dialog is expected.
  const auto E = ui::MsgDlgType::Error;
  // A case gives its name, the fields typed into the row, whether the document-check setting is
  // on, the dialog's kind and text, the fields to find afterwards, and the calls expected on the
  // modality window. An explicit {} for the calls is an empty list, while leaving it out takes the
  // default declared with Caso. Fields found after a refusal show the order of steps: at 341/45,
  // TIPO_CONTA is already 01 when the e-mail key is refused. A field with "ID" picks a stored row
  // to edit.
  const std::vector<Caso> casos = {
      {"237/45: an e-mail key without @",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a.b"}},
       0, E, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", {}, {}},
      {"237/45: a kind without a key",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "01"}},
       0, ui::MsgDlgType::Warning, "O tipo de chave está marcado, necessário informar a chave pix.", {}, {}},
      {"237/45: a CPF/CNPJ key of 12 characters",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "123456789012"}},
       0, E, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", {}, {}},
      {"237/45: an 11-character key and account kind 2 posts as 02",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"},
        {"CHAVE_PIX", "12345678901"}, {"TIPO_CONTA", "2"}, {"FINALIDADE_DOC", "01"}},
       0, E, "", {{"TIPO_CONTA", "02"}}},
      {"237/45: a 14-character key",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"},
        {"CHAVE_PIX", "12345678901234"}, {"FINALIDADE_DOC", "01"}},
       0, E, "", {{"TIPO_CONTA", "01"}}},
      {"237/45: the account kind cleared",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"},
        {"CHAVE_PIX", "12345678901"}, {"TIPO_CONTA", ""}, {"FINALIDADE_DOC", "01"}},
       0, ui::MsgDlgType::Warning, kPix45_237, {}, {}},
      {"237/47: no QR code",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "01"}}, 0,
       ui::MsgDlgType::Warning,
       "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor "
       "Verificar!",
       {}, {}},
      {"341/45: an e-mail key without @, after the account kind",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "x"}},
       0, E, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", {{"TIPO_CONTA", "01"}}, {}},
      {"341/45: no type of service",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a@b"}},
       0, ui::MsgDlgType::Warning,
       "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!",
       {}, {}},
      {"341/47: a QR code without type of service",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "47"}, {"PIX_QRCODE", "000201"}}, 0,
       ui::MsgDlgType::Warning,
       "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!", {}, {}},
      {"399/03 between accounts of the same bank",
       {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", "399"}}, 0,
       ui::MsgDlgType::Warning, "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"},
      {"399/30 between two banks",
       {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BANCO_FORNECEDOR", "341"}}, 0,
       ui::MsgDlgType::Warning, "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"},
      {"409/02 to bank 341",
       {{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", "341"}}, 0,
       ui::MsgDlgType::Warning,
       "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."},
      {"409/02 to bank 409",
       {{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_BANCO_FORNECEDOR", "409"}}},
      {"33/01 drops a barcode left on the row",
       {{"CODIGO_BANCO_MODALIDADE", "33"}, {"CODIGO_BARRA_BOLETO", "23790000000000000000000000000000000000000000"}}, 0,
       E, "", {{"CODIGO_BARRA_BOLETO", ""}}},
      {"a document value of 0 skips the slip comparison",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"VALOR_DOCUMENTO", "0"}, {"VALOR", "10"}}},
      {"100,004 matches a title of 100,00",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"VALOR_DOCUMENTO", "100,004"}, {"VALOR", "10"}}},
      {"a slip of another value",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"VALOR_DOCUMENTO", "90"}, {"VALOR", "10"}}, 0, ui::MsgDlgType::Warning,
       "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!", {},
       {"boleto(todas)", "foco DBComboBox1"}},
      {"more than the title", {{"CODIGO_BANCO_MODALIDADE", "341"}, {"VALOR", "40,01"}}, 0, ui::MsgDlgType::Warning,
       "O valor a pagar não pode ser maior que o valor do título!", {}, {"boleto(todas)", "foco DBEdit1"}},
      {"exactly what is left", {{"CODIGO_BANCO_MODALIDADE", "341"}, {"VALOR", "40"}}},
      {"a stored row raised from 60 to 70 is counted once", {{"ID", "341"}, {"VALOR", "70"}}},
      {"a rejected row raised from 30 to 45 never counted", {{"ID", "342"}, {"VALOR", "45"}}, 0, ui::MsgDlgType::Warning,
       "O valor a pagar não pode ser maior que o valor do título!", {}, {"boleto(todas)", "foco DBEdit1"}},
      {"no bank", {{"VALOR", "10"}}, 0, E, "É necessário informar o Banco! "},
      {"237 CNAB 240, slip without a barcode",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", "10"}}, 0, E,
       "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", {{"CODIGO_BANCO", "237"}}},
      {"237 CNAB 240, slip without its due date",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", "10"}, {"CODIGO_BARRA_BOLETO", "1"}},
       0, E, "Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."},
      {"756 slip without its payment date",
       {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", "10"}, {"CODIGO_BARRA_BOLETO", "1"},
        {"DATA_VENCIMENTO_BOLETO", "20/12/2026"}},
       0, E, "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."},
      {"756 outside modality 16 drops the INSS code",
       {{"CODIGO_BANCO_MODALIDADE", "756"}, {"VALOR", "10"}, {"NUMERO_REFERENCIA_TRIBUTO", "99"},
        {"ID_PARAMETRO_PAGAMENTO_INSS", "4"}},
       0, E, "", {{"NUMERO_REFERENCIA_TRIBUTO", ""}, {"ID_PARAMETRO_PAGAMENTO_INSS", ""}, {"CODIGO_BANCO", "756"}}},
      {"237/31 to Bradesco computes the digits",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "31"}, {"VALOR", "10"},
        {"CODIGO_BANCO_FORNECEDOR", "237"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}, {"CONTA_CORRENTE_FORNECEDOR", "98765"}},
       0, E, "", {{"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"DIGITO_CONTA_FORNECEDOR", "4"}}},
      {"237/31 refuses an account with a dash",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "31"}, {"VALOR", "10"},
        {"CODIGO_BANCO_FORNECEDOR", "237"}, {"CONTA_CORRENTE_FORNECEDOR", "987-6"}},
       0, ui::MsgDlgType::Warning,
       "Atenção! A Conta Corrente informada(987-6) possui caracteres especiais. Verifique o cadastro de Entidades!"},
      // The favoured party's document, where the bank and modality check it.
      {"without the setting an invalid CPF posts",
       {{"CODIGO_BANCO_MODALIDADE", "1"}, {"VALOR", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"CNPJ_CPF_FAVORECIDO", "1"}}},
      {"with the setting, no name and no document posts", {{"CODIGO_BANCO_MODALIDADE", "1"}, {"VALOR", "10"}}, 1},
      {"a name without a CPF",
       {{"CODIGO_BANCO_MODALIDADE", "1"}, {"VALOR", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"TIPO_PESSOA_FAVORECIDO", "F"}},
       1, E, "CPF do Favorecido inválido !", {}, {}},
      {"an invalid CNPJ",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"VALOR", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana SA"},
        {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11.222.333/0001-82"}},
       1, E, "CNPJ do Favorecido inválido !", {}, {}},
      {"a valid CNPJ",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"VALOR", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana SA"},
        {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11.222.333/0001-81"}},
       1},
      {"a valid CPF", {{"CODIGO_BANCO_MODALIDADE", "1"}, {"VALOR", "10"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana"},
                       {"TIPO_PESSOA_FAVORECIDO", "F"}, {"CNPJ_CPF_FAVORECIDO", "529.982.247-25"}}, 1},
      {"bank 1 modality 11 is not checked",
       {{"CODIGO_BANCO_MODALIDADE", "1"}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", "10"},
        {"RAZAO_SOCIAL_FAVORECIDO", "Ana"}},
       1},
      {"HSBC's type of service 22 is not checked",
       {{"CODIGO_BANCO_MODALIDADE", "399"}, {"VALOR", "10"}, {"FINALIDADE_DOC", "22"}, {"RAZAO_SOCIAL_FAVORECIDO", "Ana"},
        {"CODIGO_BANCO_FORNECEDOR", "399"}},
       1},
  };
  // The digits expected for Bradesco are modulo 11 with weights from 2 upwards, starting at the
  // right. Branch 1234 gives 8 + 9 + 8 + 5 = 30, remainder 8, digit 11 - 8 = 3. Account 98765
  // gives 10 + 18 + 28 + 40 + 54 = 150, remainder 7, digit 4. In those two cases 237 is the
  // favoured bank; the paying bank is 341.
  Posta(casos);
  // The two seeded rows are all that is left. This matters for the table as well: a case that
  // stayed in the database would lower the 40 that the later cases count on.
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar_modalidade"), "2") << "no case was written";
}

// The checks that depend on the paying or the favoured bank, one case or more per bank's record.
TEST_F(Pagamentos, EachBanksSaveChecksApplyOnlyToItsOwnRows) {
  const auto E = ui::MsgDlgType::Error;
  const char* kCpf = "CPF do Favorecido inválido !";
  // A named person without a CPF, which the document check must refuse. With the setting on, these
  // fields therefore show whether the check ran: the CPF message if it did, a clean post if the
  // bank and modality are exempt.
  const Campos kAna = {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"TIPO_PESSOA_FAVORECIDO", "F"}};
  // Takes the fields by value and appends the party to the copy, so each case keeps its own list
  // and kAna stays as it is.
  auto com = [&](Campos c) {
    c.insert(c.end(), kAna.begin(), kAna.end());
    return c;
  };
  // Most banks appear in pairs, one row the rule catches and one it leaves alone, so a rule
  // applied too widely fails as surely as one that is missing. The Santander slip, for instance,
  // posts with a document value of 90 against a title of 100, which the same paying bank refuses
  // in the previous test. Only the two PagFor cases give the eighth value; a new case for bank 237
  // has to choose between that and Caso's default.
  const std::vector<Caso> casos = {
      {"275 checks the document", com({{"CODIGO_BANCO_MODALIDADE", "275"}, {"MODALIDADE_PAGAMENTO", "01"}}), 1, E, kCpf,
       {}, {}},
      {"275 leaves its tax kinds alone", com({{"CODIGO_BANCO_MODALIDADE", "275"}, {"MODALIDADE_PAGAMENTO", "25"}}), 1},
      {"409 checks the document", com({{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "01"}}), 1, E, kCpf,
       {}, {}},
      {"409 leaves kind 5 alone", com({{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "05"}}), 1},
      {"341 checks the document", com({{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "01"}}), 1, E, kCpf,
       {}, {}},
      {"341 leaves its DARF alone", com({{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "16"}}), 1},
      {"756 checks the document once the row has passed its common steps",
       com({{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "16"}}), 1, E, kCpf},
      {"756 kind 16 keeps its INSS code",
       {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "16"}, {"NUMERO_REFERENCIA_TRIBUTO", "99"}},
       0, E, "", {{"NUMERO_REFERENCIA_TRIBUTO", "99"}, {"CODIGO_BANCO", "756"}}},
      {"399 kind 01 to its own bank",
       {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "399"}}},
      {"399 kind 31 to another bank",
       {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", "341"}}},
      {"33 keeps the barcode of a slip",
       {{"CODIGO_BANCO_MODALIDADE", "33"}, {"MODALIDADE_PAGAMENTO", "30"}, {"CODIGO_BARRA_BOLETO", "2379"}}, 0, E, "",
       {{"CODIGO_BARRA_BOLETO", "2379"}}},
      {"a slip to a Santander account is not held against the title's values",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"CODIGO_BANCO_FORNECEDOR", "33"}, {"VALOR_DOCUMENTO", "90"}}},
      {"237 PagFor asks no barcode of a slip",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "11"}}, 0, E, "", {{"CODIGO_BANCO", ""}},
       {"boleto(todas)"}, ""},
      {"237 PagFor checks PIX keys too",
       {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "x"}},
       0, E, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", {}, {}, ""},
      {"another kind to Bradesco keeps the digits",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
        {"CONTA_CORRENTE_FORNECEDOR", "98765"}, {"DIGITO_CONTA_FORNECEDOR", "9"}},
       0, E, "", {{"DIGITO_CONTA_FORNECEDOR", "9"}}},
      // Outside kind 31 a dash is not Bradesco's to refuse: the account's box refuses it, as no number.
      {"another kind to Bradesco refuses an account with a dash as its box does",
       {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
        {"CONTA_CORRENTE_FORNECEDOR", "987-6"}, {"DIGITO_CONTA_FORNECEDOR", "9"}},
       0, E,
       "Atenção! A conta do favorecido (banco 237, conta 987-6): '987-6' não é um número inteiro válido: o campo "
       "\"Conta Corrente Fornecedor\" aceita só números inteiros. Verifique o cadastro do fornecedor!"},
      {"a bank with no record checks nothing of its own",
       com({{"CODIGO_BANCO_MODALIDADE", "104"}, {"MODALIDADE_PAGAMENTO", "11"}}), 1},
  };
  Posta(casos);
  // No payment row is seeded in this test, so the table must still be empty, where the previous
  // test expects its two.
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar_modalidade"), "0") << "no case was written";
}

// A plain TEST without the fixture: both functions work on the text alone and need no window or
// server.
TEST(PagamentosDocumentos, CnpjAndCpfCheckDigits) {
  // The check digits of 112223330001 come out as follows: the weighted sum is 102, remainder 3 by
  // 11, so the first is 8; with that 8 included the sum is 120, remainder 10, so the second is 1.
  // That makes 81 right and 82 wrong. The other cases show that punctuation is optional, and that
  // 13 digits, a letter in the last place or an empty text are refused.
  const std::pair<const char*, bool> cnpjs[] = {{"11.222.333/0001-81", true}, {"11222333000181", true},
                                                {"11.222.333/0001-82", false}, {"1122233300018", false},
                                                {"11.222.333/0001-8A", false}, {"", false}};
  for (const auto& [doc, ok] : cnpjs) EXPECT_EQ(payables::CNPJValido(doc), ok) << doc;
  // For 529982247 the weighted sum is 295, remainder 9 by 11, giving 2; with that 2 included it is
  // 347, remainder 6, giving 5. Hence 25 passes and 24 fails, and a text of ten digits is refused
  // for its length.
  const std::pair<const char*, bool> cpfs[] = {{"529.982.247-25", true}, {"52998224725", true},
                                               {"529.982.247-24", false}, {"5299822472", false}, {"", false}};
  for (const auto& [doc, ok] : cpfs) EXPECT_EQ(payables::CPFValido(doc), ok) << doc;
}

}  // namespace
