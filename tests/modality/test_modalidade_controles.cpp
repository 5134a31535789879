// The account, purpose and document choices of the bank pages, as a person meets them on a new row of
// each bank family: the items each choice offers, the value the picked item writes into the row, and
// the defaults written when the person leaves a choice without picking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "modality/bancos/Modalidade_rules.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "tests/modality/ModalidadeTest.h"

namespace {

using testsupport::Exec;

// Drives the payment window by scripted typing, picking and key presses, then reads the row's
// fields and the controls back. The table-driven tests go through NovaDoBanco, which settles the
// bank and then the kind before the test's own script runs, so each script starts on an arranged
// page. Controls are looked up by name with Ctl and fields with Campo or Texto, which lets one
// script serve several banks. The last three tests take their control names from
// modality::Registros() instead, so a bank added there is covered without a change here.
class Controles : public modalidadetest::Modalidade {
 protected:
  // A new row of the bank with the kind picked in its selector; the script acts inside the window.
  void NovaDoBanco(const char* banco, const char* seletor, const char* tipo, const std::function<void()>& script) {
    // The order matters: the bank is typed and left with Tab first, because the selector the
    // caller names belongs to that bank's page. The script comes last, after the kind has been
    // picked.
    NovaLinha([&] {
      user.Type(*w->DBEdit2, banco);
      user.Key(*w->DBEdit2, "Tab");
      user.Choose(Ctl(seletor), tipo);
      script();
    });
  }
  // The cast is to a reference, so a name that belongs to some other kind of control throws
  // std::bad_cast instead of giving an empty list.
  std::vector<std::string> Itens(const char* radio) {
    return dynamic_cast<ui::CustomRadioGroup&>(Ctl(radio)).Items().Lines();
  }
};

// The lists are compared whole, so the order and the exact spelling of the items count. A position
// is not always the value written: "Restituição de Imposto de Renda" is the 14th item and writes
// "14", but "Outros" is the 15th and writes "99".
const std::vector<std::string> kFinalidadesDoc = {"Crédito em Conta Corrente",
                                                  "Pagamento de Aluguel/Condomínio",
                                                  "Pagamento de Duplicata/Títulos",
                                                  "Pagamento de Dividendos",
                                                  "Pagamento de Mensalidade Escolar",
                                                  "Pagamento de Salários",
                                                  "Pagamento a Fornecedores",
                                                  "Operações de Câmbios/Fundos/Bolsa de Valores",
                                                  "Repasse de Arrecadação/Pagamento de Tributos",
                                                  "Transferência Internacional em Real",
                                                  "DOC para Poupança",
                                                  "DOC para Depósito Judicial",
                                                  "Pensão Alimentícia",
                                                  "Restituição de Imposto de Renda",
                                                  "Outros"};
// Two different fields' worth of pages share this list; its second item writes a bare "2", without
// a leading zero.
const std::vector<std::string> kTipoDaConta = {"1 - Conta Corrente", "2 - Poupança"};
// The PIX pages write two digits for the account kind: the second item gives "02" and the third
// "03", unlike the "2" that kTipoDaConta's second item gives.
const std::vector<std::string> kContaPix = {"Conta Corrente", "Conta Pagamento", "Conta Poupança"};
// The values do not follow the positions here: "Conta Poupança Conjunta" is the fifth item and
// writes "12".
const std::vector<std::string> kTipoConta = {"Conta Corrente Individual",
                                             "Conta Poupança Individual",
                                             "Cota Depósito judicial/Dep. consignação Individual",
                                             "Conta Corrente Conjunta",
                                             "Conta Poupança Conjunta",
                                             "Conta depósito judicial/Dep. consignação conjunta"};
const std::vector<std::string> kTipoDocumento = {"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal",
                                                 "04 - Duplicata", "05 - Outros"};
// The leading space of the first item is part of the expected text. This list is not
// kFinalidadesDoc with more items at the end: it has no "Pensão Alimentícia" or "Restituição de
// Imposto de Renda", and its 17th and last item writes "19".
const std::vector<std::string> kPagamentoPix = {" Crédito em Conta",
                                                "Pagamento de Aluguel/Condomínio",
                                                "Pagamento de Duplicata/Títulos",
                                                "Pagamento de Dividendos",
                                                "Pagamento de Mensalidade Escolar",
                                                "Pagamento de Salários",
                                                "Pagamento a Fornecedores",
                                                "Operações de Câmbios/Fundos/Bolsa de Valores",
                                                "Repasse de Arrecadação/Pagamento de Tributos",
                                                "Transferência Internacional em Real",
                                                "DOC para Poupança",
                                                "DOC para Depósito Judicial",
                                                "Outros",
                                                "Pagamento de bolsa auxílio",
                                                "Remuneração à cooperado",
                                                "Pagamento de honorários",
                                                "Pagamento de prebenda (Remuneração a padres e sacerdotes)"};

// Each table row opens a new payment row, compares the complete item list, picks one item and
// checks both directions: the field holds the expected code, and the group still shows the picked
// item.
TEST_F(Controles, EachChoiceOffersItsItemsAndWritesThePickedValue) {
  struct Caso {
    const char* familia;
    const char* banco;
    const char* leiaute;  // the bank registry's layout of 237
    const char* seletor;
    const char* tipo;
    const char* controle;
    // A pointer to one of the lists above, so that rows testing several items of one control share
    // a single expected list.
    const std::vector<std::string>* itens;
    const char* item;
    const char* campo;
    const char* valor;
  } casos[] = {
      {"PagFor DOC", "237", "PAGFOR", "DBComboBox1", "DOC - Documento Ordem de Crédito", "ZivudiRadioGroup3",
       &kFinalidadesDoc, "Restituição de Imposto de Renda", "FINALIDADE_DOC", "14"},
      {"PagFor DOC", "237", "PAGFOR", "DBComboBox1", "DOC - Documento Ordem de Crédito", "ZivudiRadioGroup3",
       &kFinalidadesDoc, "Pensão Alimentícia", "FINALIDADE_DOC", "13"},
      {"PagFor DOC", "237", "PAGFOR", "DBComboBox1", "DOC - Documento Ordem de Crédito", "ZivudiRadioGroup3",
       &kFinalidadesDoc, "Outros", "FINALIDADE_DOC", "99"},
      {"PagFor TED", "237", "PAGFOR", "DBComboBox1", "TED STR", "ZivudiDBRadioGroup1", &kTipoConta,
       "Conta Poupança Conjunta", "TIPO_CONTA", "12"},
      {"PagFor DDA", "237", "PAGFOR", "DBComboBox1", "Rastreamento de Titulo (DDA)", "cxDBRadioGroup10", &kTipoDaConta,
       "2 - Poupança", "TIPO_CONTA", "2"},
      {"PagFor DDA", "237", "PAGFOR", "DBComboBox1", "Rastreamento de Titulo (DDA)", "cxDBRadioGroup18",
       &kTipoDocumento, "04 - Duplicata", "TIPO_DOCUMENTO", "04"},
      {"HSBC", "399", "PAGFOR", "DBComboBox2", "DOC - Documento de Crédito", "ZivudiDBRadioGroup6", &kTipoDaConta,
       "2 - Poupança", "TIPO_CONTA", "2"},
      {"Itaú PIX", "341", "PAGFOR", "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA", "rgTipoConta", &kContaPix,
       "Conta Poupança", "TIPO_CONTA", "03"},
      {"Bradesco CNAB 240 PIX", "237", "CNAB 240", "DBCBFormaLancamentoBradesco", "Pix Transferência",
       "cxDBRG_tipo_conta", &kContaPix, "Conta Pagamento", "TIPO_CONTA", "02"},
      {"Bradesco CNAB 240 PIX", "237", "CNAB 240", "DBCBFormaLancamentoBradesco", "Pix Transferência",
       "cxDBRG_tipo_do_pagamento", &kPagamentoPix, "Pagamento de prebenda (Remuneração a padres e sacerdotes)",
       "FINALIDADE_DOC", "19"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.familia) + ": " + c.controle + " " + c.item);
    // Must run before the new row is opened, since the layout decides which Bradesco page the kind
    // is picked on. The statement touches bank 237 alone, so running it for the HSBC and Itaú
    // cases too has no bearing on their own layout.
    Exec(conn, std::string("UPDATE velor_fin.banco SET leiaute_pagfor = '") + c.leiaute + "' WHERE codigo_banco = 237");
    NovaDoBanco(c.banco, c.seletor, c.tipo, [&] {
      EXPECT_TRUE(Ctl(c.controle).Visible());
      EXPECT_EQ(Itens(c.controle), *c.itens);
      user.Choose(Ctl(c.controle), c.item);
      EXPECT_EQ(Texto(c.campo), c.valor);
      auto& grupo = dynamic_cast<ui::CustomRadioGroup&>(Ctl(c.controle));
      // ItemIndex is -1 while nothing is chosen, and cast to size_t that would be a huge index on
      // which at() throws. The assertion leaves the script before that happens.
      ASSERT_GE(grupo.ItemIndex(), 0);
      EXPECT_EQ(grupo.Items().Lines().at(static_cast<size_t>(grupo.ItemIndex())), c.item);
    });
  }
  // Checked once after all cases, so a dialog that was expected or shown out of turn in one of
  // them is reported here with the presenter's own list of failures.
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// HSBC's kinds write their account kind, which its choice then shows.
TEST_F(Controles, HsbcsAccountKindsShowInItsAccountChoice) {
  struct Caso {
    const char* tipo;
    const char* codigo;
    const char* conta;
    const char* item;
  } casos[] = {
      {"Crédito em Conta Poupança", "05", "2", "2 - Poupança"},
      {"Crédito Conta Corrente", "01", "1", "1 - Conta Corrente"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    // Another kind first: a new row is already described as a current-account credit.
    NovaDoBanco("399", "DBComboBox2", "DOC - Documento de Crédito", [&] {
      // Emptied so that the value found below can only come from the pick that follows, not from
      // the DOC kind chosen first.
      Campo("TIPO_CONTA").Clear();
      user.Choose(*w->DBComboBox2, c.tipo);
      // One pick writes two fields: "Crédito em Conta Poupança" gives the kind "05" and the
      // account kind "2". The group is then read back to see that it follows the field.
      EXPECT_EQ(Texto("MODALIDADE_PAGAMENTO"), c.codigo);
      EXPECT_EQ(Texto("TIPO_CONTA"), c.conta);
      ASSERT_GE(w->ZivudiDBRadioGroup6->ItemIndex(), 0);
      EXPECT_EQ(w->ZivudiDBRadioGroup6->Items().Lines().at(static_cast<size_t>(w->ZivudiDBRadioGroup6->ItemIndex())),
                c.item);
    });
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The control that is left and the field that gets the default need not belong together: leaving
// the DDA page's cxDBRadioGroup10 writes TIPO_DOCUMENTO, the field of the group that the focus
// goes to next.
TEST_F(Controles, LeavingAChoiceWithoutAPickWritesItsDefaultAndLeadsOn) {
  struct Caso {
    const char* familia;
    const char* banco;
    const char* seletor;
    const char* tipo;
    const char* controle;
    const char* campo;
    const char* valor;
    // The test reads its first character, so a row must give a string here and never nullptr.
    const char* seguinte;  // where the focus goes, "" where it moves on by Tab
  } casos[] = {
      {"PagFor DDA", "237", "DBComboBox1", "Rastreamento de Titulo (DDA)", "cxDBRadioGroup10", "TIPO_DOCUMENTO", "01",
       "cxDBRadioGroup18"},
      {"PagFor DOC", "237", "DBComboBox1", "DOC - Documento Ordem de Crédito", "ZivudiRadioGroup3", "TIPO_CONTA",
       "01", "ZivudiDBRadioGroup1"},
      {"HSBC", "399", "DBComboBox2", "DOC - Documento de Crédito", "ZivudiDBRadioGroup6", "FINALIDADE_DOC", "20", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.familia) + ": " + c.controle);
    NovaDoBanco(c.banco, c.seletor, c.tipo, [&] {
      // The field is cleared first because the default is expected in an empty field; a value
      // already there would hide whether leaving the control wrote anything.
      Campo(c.campo).Clear();
      user.Focus(dynamic_cast<ui::WinControl&>(Ctl(c.controle)));
      user.Key(Ctl(c.controle), "Tab");
      EXPECT_EQ(Texto(c.campo), c.valor);
      if (*c.seguinte) {
        EXPECT_EQ(w->ActiveControl(), &Ctl(c.seguinte));
      }
    });
  }
  // The DDA page's document kind is defaulted only while its choice shows.
  NovaDoBanco("237", "DBComboBox1", "Rastreamento de Titulo (DDA)", [&] {
    // Same steps as the DDA case in the table, where Tab writes "01", except that the second group
    // is hidden first. The field must then stay null, not merely differ from "01".
    Ctl("cxDBRadioGroup18").SetVisible(false);
    Campo("TIPO_DOCUMENTO").Clear();
    user.Focus(*w->cxDBRadioGroup10);
    user.Key(*w->cxDBRadioGroup10, "Tab");
    EXPECT_TRUE(Campo("TIPO_DOCUMENTO").IsNull());
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Controles, F3InHsbcsInssCodeSearchesTheCodes) {
  Exec(conn, "INSERT INTO velor_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, descricao) "
             "VALUES (90007, '9901', 'Recolhimento de teste')");
  // Created before the key is pressed, because the modal script below reaches the search form
  // through this global pointer.
  frame::F_PesquisaGlobal = ui::CreateForm<forms::TF_PesquisaGlobal>(&app);
  NovaDoBanco("399", "DBComboBox2", "Arrecadação de Tributos Federais", [&] {
    // The answer to the dialog is registered before F3 is pressed: the search opens while the key
    // is being handled, and the script has to be waiting by then.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      forms::TF_PesquisaGlobal& p = *frame::F_PesquisaGlobal;
      // The search must stand on the inserted code before OK is clicked, as the current record is
      // the one that is taken over. If the code is not found, the script ends without the click.
      ASSERT_TRUE(p.Query->Locate("Código", rtl::Variant("9901")));
      user.Click(*p.B_OK);
    });
    user.Key(*w->DBEdit11, "F3");
    // All three fields come from the one picked record: code "9901", its id 90007 and its
    // description. Checking only the code would miss an id left over from another record.
    EXPECT_EQ(Texto("CODIGO_PARAMETRO_PAG_INSS"), "9901");
    EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "90007");
    EXPECT_EQ(Texto("DESCRICAO_PARAMETRO_PAG_INSS"), "Recolhimento de teste");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Controles, TheCodeCaptionsReadAsTheirPagesName) {
  EXPECT_EQ(Ctl("lblFilialCtb").Caption(), "Código Filial");
  EXPECT_EQ(Ctl("lblCodReceitaUnb").Caption(), "Código Receita (Tributo)");
  // The slip pages' caption label beside the code, as the window is made.
  for (const char* rotulo : {"lblCodBarBB", "lblCodBarSantander", "lb_Linha_Barra", "lblCodBarItau", "lblCodBarReal",
                             "Label20", "lblCodBarUnb", "lblCodBarCtb", "Label230", "lblBanrisulCodBarras",
                             "lblSafraCodBarras", "lblSofisaCodBarras", "Label296"})
    EXPECT_EQ(Ctl(rotulo).Caption(), "Código de Barra") << rotulo;
}

// Every edit a barcode is typed or scanned into stands out in the tooltip colour, on every bank's slip
// and collection page.
TEST_F(Controles, TheBarcodeEditsStandOutInTheTooltipColour) {
  for (const modality::RegistroBanco* b : modality::Registros())
    for (const char* e : {b->leitor.contas, b->leitor.outras}) {
      // A bank without such an edit has a null name in its record, which is skipped before Ctl
      // looks it up.
      if (e) {
        EXPECT_EQ(Ctl(e).GetColor(), ui::clInfoBk) << "bank " << b->codigo << ": " << e;
      }
    }
}

// A code pasted as printed, into any bank's slip or collection code box or typed-line block, is read by
// its digits.
TEST_F(Controles, EveryCodeBoxReadsAPastedCodeByItsDigits) {
  for (const modality::RegistroBanco* b : modality::Registros()) {
    // The name of the slip box, the name of the collection box and the names of the typed-line
    // blocks go through the same check. Entries that a bank does not have are null and are skipped
    // in the loop.
    std::vector<const char*> caixas = {b->boleto.edit, b->tributos.edit};
    caixas.insert(caixas.end(), b->tributos.blocos.begin(), b->tributos.blocos.end());
    for (const char* nome : caixas) {
      if (!nome) continue;
      auto& caixa = dynamic_cast<ui::CustomEdit&>(Ctl(nome));
      // Emptied first, so that the text compared below is the pasted code alone.
      caixa.SetText("");
      ui::Clipboard().SetAsText("00192.91418 (77763)-170667/8");
      caixa.PasteFromClipboard();
      // The dot, spaces, brackets, hyphen and slash drop out and the digit groups close up in
      // order: 00192, 91418, 77763, 170667 and 8 make 22 digits.
      EXPECT_EQ(caixa.Text(), "0019291418777631706678") << "bank " << b->codigo << ": " << nome;
    }
  }
}

// The window is made with every slip and collection page on "Código de Barra".
TEST_F(Controles, EveryLayoutChoiceStartsOnTheBarcode) {
  // No payment row is opened, so this sees the groups as the window was created. Only the index is
  // compared, which relies on the barcode being the first item of each group.
  for (const modality::RegistroBanco* b : modality::Registros())
    for (const char* g : {b->boleto.radio, b->tributos.radio}) {
      if (!g) continue;
      auto& grupo = dynamic_cast<ui::CustomRadioGroup&>(Ctl(g));
      EXPECT_EQ(grupo.ItemIndex(), 0) << "bank " << b->codigo << ": " << g;
    }
}

}  // namespace
