// Showing a stored payment-data row for change, and the rules the showing and the saving add: the
// PIX kinds' account clearing, a title's registered favoured party, Banco do Brasil's kind taken
// again from its description, and Banrisul's PIX checks.

#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

// Stores payment rows with Linha, opens them with AlteraLinha or starts new ones with NovaLinha,
// and checks what the window changes, locks or refuses. Stored values are chosen to disagree with
// the expected result, so that a field left untouched fails the test. The second fixture adds
// Banrisul and drives the save button, where the row must survive a refusal. This constant is a
// piece of an SQL assignment list that gives a stored row a complete supplier account; callers
// append further fields after a comma.
const char* const kConta =
    "codigo_banco_fornecedor = 341, codigo_agencia_fornecedor = 1234, digito_agencia_fornecedor = '5', "
    "conta_corrente_fornecedor = 98765, digito_conta_fornecedor = '4'";

TEST_F(Modalidade, PixKindsLoseTheAccountOnlyWhereTheyPayToAKey) {
  // Bank 41 is inserted here because two of the cases below store rows for it.
  Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) "
             "VALUES (41, 'BANRISUL', 'CNAB 240', 'S')");
  struct Caso {
    int id, banco;
    std::string codigo, chave;
    // True where the supplier's bank and account must survive the opening of the row.
    bool contaFica;
    std::string qrcode, tipoChave;  // what is left of them
  };
  const std::vector<Caso> casos = {
      {1, 341, "45", "02", false, "", "02"},  // a transfer pays to the key
      {2, 341, "47", "02", false, "QR", ""},  // a stored QR code row keeps the code, not the key
      {3, 41, "45", "05", true, "QR", "05"},  // Banrisul's "Dados Bancários" pays to the account
      {4, 41, "45", "01", false, "", "01"},
      {5, 409, "45", "02", true, "QR", "02"},  // Unibanco's own "45" is no PIX kind
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    // Every row starts with a full account, a key and a QR code, so an empty field afterwards was
    // cleared by the window. Cases 3 and 4 differ only in the key kind: "05" keeps the account and
    // the QR code, "01" loses both.
    Linha(c.id, c.banco, c.codigo, "PIX", std::string(kConta) + ", tipo_chave = '" + c.chave +
                                             "', chave_pix = 'k', pix_qrcode = 'QR'");
    AlteraLinha(c.id, [&] {
      // Comparing emptiness with the negated flag checks both directions: the account must be gone
      // where it should go and still there where it should stay.
      EXPECT_EQ(Texto("CONTA_CORRENTE_FORNECEDOR").empty(), !c.contaFica);
      EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR").empty(), !c.contaFica);
      EXPECT_EQ(Texto("PIX_QRCODE"), c.qrcode);
      EXPECT_EQ(Texto("TIPO_CHAVE"), c.tipoChave);
    });
  }
}

TEST_F(Modalidade, AStoredBancoDoBrasilRowTakesItsKindAgainFromItsDescription) {
  // The stored code "99" contradicts the description on purpose: the "21" expected below can only
  // have been taken from the text. The parameter id 7 is there to be seen emptied.
  Linha(1, 1, "99", "Tributo - DARJ", "id_parametro_pagamento_inss = 7");
  // 2.140's default description belongs to no Banco do Brasil item: the kind stays as stored.
  Linha(2, 1, "01", "Crédito Conta Corrente");
  AlteraLinha(1, [&] {
    EXPECT_EQ(Texto("MODALIDADE_PAGAMENTO"), "21");
    EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "");
    EXPECT_EQ(w->pgFormaLancBB->ActivePage(), w->TabTributoBB);
    EXPECT_EQ(w->lblExercicioBB->Caption(), "Exercício (MMAAAA) / N° Parcela");
  });
  AlteraLinha(2, [&] {
    EXPECT_EQ(Texto("MODALIDADE_PAGAMENTO"), "01");
    // With no matching item the selector shows nothing chosen, and that must not overwrite the
    // stored "01".
    EXPECT_EQ(w->dbFormaLancamento->ItemIndex(), -1);
  });
}

TEST_F(Modalidade, TheStoredLayoutArrangesBradescoPagForAndHsbc) {
  // Set before the rows are opened, since the layout decides which Bradesco tab is shown.
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237");
  Linha(1, 237, "31", "Título de Terceiro (Boleto Bancário)");
  Linha(2, 399, "31", "Liquidação de Títulos em Carteira em outros Bancos");
  Linha(3, 399, "07", "Emissão de Cheque Salário");
  AlteraLinha(1, [&] {
    // The whole list of visible tabs is compared, so another bank's tab left showing fails as
    // well.
    EXPECT_EQ(AbasVisiveis(), std::vector<std::string>{"TabBradesco"});
    EXPECT_TRUE(w->TabSheet_terceiro->TabVisible());
    EXPECT_FALSE(w->TabSheet_cc->TabVisible());
    EXPECT_TRUE(w->DBEdit1->ReadOnly());
  });
  AlteraLinha(2, [&] {
    EXPECT_EQ(w->PageControl3->ActivePage(), w->TabSheet2);
    EXPECT_EQ(w->TabSheet2->Caption(), "Liquidação de Títulos em Carteira em outros Bancos");
  });
  AlteraLinha(3, [&] {
    // The lock is selective: the account edit turns read-only and takes the menu colour, while the
    // radio group on the same row stays open to change.
    EXPECT_TRUE(w->DBEdit7->ReadOnly());
    EXPECT_EQ(w->DBEdit7->GetColor(), ui::clMenu);
    EXPECT_FALSE(w->ZivudiDBRadioGroup12->ReadOnly());
  });
}

TEST_F(Modalidade, ARegisteredFavouredPartyLocksTheAccountEverywhere) {
  // The order follows the references: the entity first, then supplier 20 that names it, then the
  // titles that name the supplier. The update has no condition, so it reaches every title in the
  // table.
  Exec(conn, R"SQL(
    INSERT INTO velor_ven.entidade VALUES (2, 'Maria Favorecida', 1);
    INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade,
        tipo_pessoa, cgc)
      VALUES (20, 'Maria Favorecida', 'Maria', 'A', 2, 'J', '12345678909');
    UPDATE velor_fin.titulo_pagar SET codigo_favorecido = 20;
  )SQL");
  // Opened after the update, so that the title is read with its favoured party.
  AbreTitulo(101);
  NovaLinha([&] {
    Banco("1");
    EXPECT_FALSE(w->B_AtualizaCadForn->Enabled());
    // Only bank 1 is chosen, yet edits such as dbAgFornItau are checked too: the lock must hold on
    // pages that are not in use, because the person may still change the bank.
    for (ui::DBEdit* e : {w->dbeCodBancoForn, w->dbCcFornBB, w->dbeFavorecidoBB, w->DBEdit19, w->DBEdit7,
                          w->dbAgFornItau, w->dbeCnpjFavBB})
      EXPECT_TRUE(e->ReadOnly()) << e->Name();
    EXPECT_EQ(w->dbCcFornBB->GetColor(), ui::clBtnFace);
    EXPECT_TRUE(w->rgTipoPessoaBB->ReadOnly());
    for (ui::SpeedButton* b : {w->psqBancoBB1, w->psqBancoItau1, w->SpeedButton29}) EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(Texto("RAZAO_SOCIAL_FAVORECIDO"), "Maria Favorecida");
    EXPECT_EQ(Texto("CNPJ_CPF_FAVORECIDO"), "12345678909");
  });
}

TEST_F(Modalidade, TheCommonStepsFillTheDrawerAndThePayerFromTheTitle) {
  NovaLinha([&] {
    Banco("341");
    // Without a favoured party of its own, the title gives the supplier's name to both the
    // favoured party and the drawer; the test above shows the registered party's name in the first
    // of them instead.
    EXPECT_EQ(Texto("RAZAO_SOCIAL_FAVORECIDO"), "Aços Paulista Ltda");
    EXPECT_EQ(Texto("RAZAO_SOCIAL_SACADOR"), "Aços Paulista Ltda");
    EXPECT_EQ(Texto("CNPJ_CPF_SACADOR"), "60701190000104");
    EXPECT_EQ(Texto("RAZAO_SOCIAL_PAGADOR"), "Matriz Comércio Ltda");
    EXPECT_EQ(Texto("CNPJ_CPF_PAGADOR"), "11222333000181");
    EXPECT_EQ(Texto("TIPO_PESSOA_PAGADOR"), "J");
    // The supplier's account on a new row.
    EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), "341");
    EXPECT_EQ(Texto("CONTA_CORRENTE_FORNECEDOR"), "98765");
  });
}

TEST_F(Modalidade, TheDispatcherRefusesToWriteIntoARowThatIsNotBeingEdited) {
  Linha(1, 341, "01", "CRÉDITO EM CONTA CORRENTE NO ITAÚ");
  AbreTitulo(101);
  // Makes sure of the precondition: opening the title leaves the row in Browse, so the exception
  // below comes from the missing edit state.
  ASSERT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Browse);
  EXPECT_THROW(w->MostraFormaLancamento(), rtl::Exception);
}

}  // namespace

namespace {

class Banrisul : public Modalidade {
 protected:
  // The base set-up runs first because the statements below use its connection and change its
  // supplier.
  void SetUp() override {
    Modalidade::SetUp();
    Exec(conn, R"SQL(
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico)
        VALUES (41, 'BANRISUL', 'CNAB 240', 'S');
      INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade)
        VALUES (41, '01', 'Crédito em Conta Corrente'), (41, '03', 'DOC/TED'), (41, '45', 'Transferências via PIX');
      -- A supplier without a registered key: a PIX transfer's key is the person's to give.
      UPDATE velor_mat.fornecedor SET tipo_chave = NULL, chave_pix = NULL;
    )SQL");
  }
  // A new Banrisul row of that kind and compensation, saved with the save button.
  void Salva(const std::string& tipo, const std::string& camara, const std::string& chave,
             const std::string& textoChave, const std::string& recusa) {
    NovaLinha(
        [&] {
          Banco("41");
          user.Choose(*w->cmbBanrisulModalidade, tipo);
          // These kinds lock the chamber; a stored row may still hold another one.
          if (w->rgpBanrisulCamaraCompensacao->Enabled()) user.Choose(*w->rgpBanrisulCamaraCompensacao, camara);
          else Campo("CODIGO_COMPENSACAO").SetAsString(camara == "DOC" ? "700" : camara == "TED" ? "018" : "009");
          // An empty argument leaves the control untouched. Two spaces are not empty, so they are
          // typed and reach the check made on saving.
          if (!chave.empty()) user.Choose(*w->ckb_Banrisul_tipo_chave_pix, chave);
          if (!textoChave.empty()) user.Type(*w->edt_Banrisul_chave_pix, textoChave);
          // Registered before the click, since the message appears while the save is being
          // handled.
          if (!recusa.empty()) presenter.ExpectMessage(ui::MsgDlgType::Information, recusa);
          user.Click(*w->B_Grava);
          EXPECT_EQ(presenter.Messages().back().Title, ".:: Opção Não Disponível ::.");
          EXPECT_EQ(d->Q_Titulo_Modalidade->State(), data::DataSetState::Insert) << "the row stays as entered";
        },
        false);
  }
};

// Each case is refused for one reason, and the order shows: with neither key kind nor key given,
// the missing kind is what is reported.
TEST_F(Banrisul, PixIsRefusedOutsideThePixTransferAndNeedsItsKey) {
  const std::string soPix =
      "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"";
  const std::string semTipo = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                              "\"Tipo PIX\" prenchido! Por favor verifique";
  const std::string semChave = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                               "\"CHAVE PIX\" prenchido! Por favor verifique";
  struct Caso {
    std::string tipo, camara, chave, texto, recusa;
  };
  // The last two cases pick a key kind but type only spaces, which must count as no key at all.
  const std::vector<Caso> casos = {
      {"DOC/TED", "PIX", "", "", soPix},
      {"Transferências via PIX", "PIX", "", "", semTipo},
      {"Transferências via PIX", "TED", "", "", semTipo},  // checked for the key, not refused for TED
      {"Transferências via PIX", "PIX", "E-mail", "  ", semChave},
      {"Transferências via PIX", "PIX", "Chave Aleatória", "  ", semChave},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo + " " + c.camara + " " + c.chave);
    Salva(c.tipo, c.camara, c.chave, c.texto, c.recusa);
    // Counts the whole table, so it proves that the refused save stored nothing; no case may store
    // a row of its own beforehand.
    EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor_fin.titulo_pagar_modalidade"), "0");
  }
}

}  // namespace
