// The words of the bank records at their edges, as a person meets them in the payment-modality window: an empty
// token of a code list stands for a row without a kind, a row without a favoured bank pays no other bank, the PIX
// clearing leaves the account of the key kind that pays the account itself, and a radio index set only while none is
// chosen leaves a group on its first item.

#include <string>
#include <vector>

#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

class Motor : public Modalidade {
 protected:
  void SetUp() override {
    Modalidade::SetUp();
    Exec(conn, R"SQL(
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (41, 'BANRISUL', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S');
      DELETE FROM velor_fin.modalidade_pagamento_banco;
      INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade) VALUES
        (41, '01', 'Crédito em Conta Corrente'), (41, '45', 'Transferência PIX'),
        (422, 'CC', 'Crédito em Conta'), (422, 'COB', 'Cobrança de Outros Bancos');
    )SQL");
  }
};

// Unibanco's order-of-payment buttons are for kind "04" and for a row that has no kind yet.
TEST_F(Motor, AnEmptyTokenOfACodeListIsTheRowWithoutAKind) {
  const struct {
    int id;
    const char* codigo;  // nullptr: none stored
    bool ordem;
  } casos[] = {{1, nullptr, true}, {2, "04", true}, {3, "02", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    Linha(c.id, 409, c.codigo ? c.codigo : "", "");
    if (!c.codigo)
      Exec(conn,
           "UPDATE velor_fin.titulo_pagar_modalidade SET modalidade_pagamento = NULL WHERE "
           "id_titulo_pagar_modalidade = 1");
    AlteraLinha(c.id, [&] {
      for (const char* b : {"rgTipoServicoUnb#4", "rgTipoServicoUnb#5"}) EXPECT_EQ(Habilitado(b), c.ordem) << b;
      EXPECT_EQ(Habilitado("rgTipoServicoUnb#0"), !c.ordem);
    });
  }
}

// Bradesco's DDA tracking page shows the favoured bank's panel only for a bank that is given and is not Bradesco.
TEST_F(Motor, ARowWithoutAFavouredBankPaysNoOtherBank) {
  Exec(conn,
       "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237;"
       "UPDATE velor_mat.fornecedor SET codigo_banco = NULL");
  const struct {
    int id;
    const char* favorecido;
    bool painel;
  } casos[] = {{1, "NULL", false}, {2, "341", true}, {3, "237", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.favorecido);
    Linha(c.id, 237, "30", "Rastreamento de Titulo (DDA)", std::string("codigo_banco_fornecedor = ") + c.favorecido);
    AlteraLinha(c.id, [&] {
      EXPECT_EQ(w->Panel14->Visible(), c.painel);
      EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), std::string(c.favorecido) == "NULL" ? "" : c.favorecido);
    });
  }
}

// Banrisul's PIX clearing of a new row: a key kind pays to the key, and the row loses the account; "Dados Bancários"
// (the fifth kind) pays to the account itself, and the row keeps both the account and the key. The window's page
// routine empties a new row's key kind before it clears, so the clearing routine is run here on the kind the person
// chose afterwards.
TEST_F(Motor, ThePixClearingKeepsTheAccountOfTheKeyKindThatPaysTheAccount) {
  const struct {
    const char* tipoChave;
    bool fica;
  } casos[] = {{"Dados Bancários", true}, {"Chave Aleatória", false}, {"Telefone", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipoChave);
    NovaLinha([&] {
      Banco("41");
      user.Choose(*w->cmbBanrisulModalidade, "Transferência PIX");
      user.Choose(*w->ckb_Banrisul_tipo_chave_pix, c.tipoChave);
      for (const auto& [campo, valor] : {std::pair{"CODIGO_BANCO_FORNECEDOR", "41"},
                                         {"CONTA_CORRENTE_FORNECEDOR", "555"},
                                         {"CHAVE_PIX", "minha-chave"}})
        Campo(campo).SetAsString(valor);
      const std::string tipo = Texto("TIPO_CHAVE");
      w->LimpaCamposBanco(*modality::RegistroDe(41, "CNAB 240"));
      EXPECT_EQ(Texto("CONTA_CORRENTE_FORNECEDOR"), c.fica ? "555" : "");
      EXPECT_EQ(Texto("CODIGO_BANCO_FORNECEDOR"), c.fica ? "41" : "");
      EXPECT_EQ(Texto("CODIGO_COMPENSACAO"), "009");
      if (c.fica) {
        EXPECT_EQ(Texto("TIPO_CHAVE"), tipo);
        EXPECT_EQ(Texto("CHAVE_PIX"), "minha-chave");
      } else {
        EXPECT_EQ(Texto("CHAVE_PIX"), "financeiro@acos.com.br") << "the supplier's key again";
      }
    });
  }
}

// Safra's collection of other banks proposes "Outros" as the document kind only while the row has none: a row on the
// first item ("Nota Fiscal") keeps it, and so does any other.
TEST_F(Motor, ARadioIndexSetOnlyWhileNoneIsChosenLeavesAGroupOnItsFirstItem) {
  const struct {
    int id;
    const char* tipo;
    int indice;
  } casos[] = {{1, "NF", 0}, {2, "DUP", 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    Linha(c.id, 422, "COB", "Cobrança de Outros Bancos", std::string("tipo_documento = '") + c.tipo + "'");
    AlteraLinha(c.id, [&] {
      EXPECT_EQ(w->rgSafraTipoDocumentoTT->ItemIndex(), c.indice);
      EXPECT_EQ(Texto("TIPO_DOCUMENTO"), c.tipo);
    });
  }
  NovaLinha([&] {
    Banco("422");
    user.Choose(*w->cmbSafraModalidade, "Cobrança de Outros Bancos");
    EXPECT_EQ(w->rgSafraTipoDocumentoTT->ItemIndex(), 5) << "none chosen: \"Outros\"";
    EXPECT_EQ(Texto("TIPO_DOCUMENTO"), "OUT");
  });
}

}  // namespace
