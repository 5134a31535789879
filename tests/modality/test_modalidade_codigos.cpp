// The slip pages and the barcode reader of the payment-modality window, through a person's hands against
// the real server: the checks on leaving the code, the cut into the row by the barcode type's layout, the
// field grid and what it writes back, and scanned codes arriving over a pseudo-terminal.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modality/ChavePix.h"
#include "modality/CodBarFEBRABAN.h"
#include "modality/CorteBoleto.h"
#include "modality/LeitorCodBar.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "modality/bancos/Modalidade_rules.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Properties.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/modality/ModalidadeTest.h"
#include "tests/serial/SerialTest.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// The 44 digits read as bank 001, currency 9, check digit 3, due-date factor 3737, value
// 0000000100 in cents (R$ 1,00) and the 25-digit free field 0500940144816060680935031. The
// expected fields in the tests below come from this cut.
const char* const kCodigoBB = "00193373700000001000500940144816060680935031";
// The same slip as its 47-digit typed line: three fields of 10, 11 and 11 digits, each ending in
// its own check digit, then the general check digit 3, the factor 3737 and the value. The free
// field is spread over the three fields as 05009, 4014481606 and 0680935031.
const char* const kLinhaBB = "00190500954014481606906809350314337370000000100";
// The same slip of R$ 100,00, the title's value, as its typed line.
const char* const kLinhaBB100 = "00190500954014481606906809350314137370000010000";

// Fixture for the code boxes: it gives the machine a known name, empties the reader's parameter
// table and looks up the default barcode type of bank 1. Tests reach the window through
// NovaLinhaBB or the base's NovaLinha and then act on its controls as a person would.
class Codigos : public modalidadetest::Modalidade {
 protected:
  // The reader's parameter row is found by this machine name, so a test that wants a reader
  // inserts a row for 'CAIXA-07'. The name is set before the base builds its part.
  void SetUp() override {
    ::setenv("ClientName", "CAIXA-07", 1);
    // The base goes first because conn, used by the statements after it, is the base's.
    Modalidade::SetUp();
    Exec(conn, "DELETE FROM velor_pcp.parametro_balanca");
    // Kept as text, since it is both written to a field with SetAsString and joined into SQL
    // strings.
    tipoBB = Scalar(conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  }
  void TearDown() override {
    ::unsetenv("ClientName");
    // Removes the rows a reader test inserted, while the base's connection can still be used.
    Exec(conn, "DELETE FROM velor_pcp.parametro_balanca");
    Modalidade::TearDown();
  }

  // A new row of Banco do Brasil for a bank slip, shown as the payment tab shows it; the script acts
  // inside the window, which then saves or is cancelled.
  void NovaLinhaBB(const char* tipo, const std::function<void()>& script, bool grava = false) {
    // The handler is only registered here; it runs when NovoRegistro at the end opens the window.
    // Capturing the arguments by reference is sound because that call returns before this function
    // does.
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
      user.Type(*w->DBEdit2, "1");
      // Leaving the bank with Tab comes before the choice of the payment kind, as each bank has a
      // combo box of its own for it.
      user.Key(*w->DBEdit2, "Tab");
      user.Choose(*w->dbFormaLancamento, tipo);
      // The favoured bank and the barcode type go straight to the row, not through controls. They
      // must be there before the script, since the barcode type selects the layout by which a code
      // is cut.
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
      // A failed ASSERT in a script returns from the script alone, so the save or the cancel below
      // still runs and the window closes.
      script();
      if (grava) {
        user.Click(*w->B_Grava);
      } else {
        // The fields set above leave the row changed, so cancelling asks whether to save it. The
        // question must be expected before the modal result is set, and the answer No leaves
        // nothing stored.
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        w->SetModalResult(ui::mrCancel);
      }
    });
    // Opens the window on a new row and returns once the handler above has closed it.
    w->NovoRegistro(*d->Q_Titulo_Modalidade);
  }
  // Replaces the whole text of the box; typing key by key is TypeKeys, used where the difference
  // counts.
  void Digita(const char* edit, const std::string& texto) { user.Type(Ctl(edit), texto); }
  // Leaving with Tab is what sets off the checks and the cut, so the box must still have the focus
  // when this is called.
  void Sai(const char* edit) { user.Key(Ctl(edit), "Tab"); }
  void Layout(const char* radio, const char* item) { user.Choose(Ctl(radio), item); }

  std::string tipoBB;
};

// Each case spoils one thing: a digit short, the general check digit, a letter among the digits,
// or the check digit of one field of the typed line. The message tells which check caught it.
TEST_F(Codigos, LeavingAWrongCodeIsRefusedWithThePagesMessageAndKeepsTheFocus) {
  // Index 4 is the barcode's general check digit: 3 is right for this code, so 4 must be refused.
  std::string dv = kCodigoBB;
  dv[4] = '4';
  // Index 20 lies in the free field. A letter there leaves the length at 44, so the count check
  // passes and the check-digit message is the one expected.
  std::string letra = kCodigoBB;
  letra[20] = 'A';
  // Index 31 is the last digit of the typed line's third field, its own check digit; 4 becomes 5
  // while the general check digit stays right.
  std::string campo = kLinhaBB;
  campo[31] = '5';
  struct Caso {
    const char* layout;
    std::string texto;
    const char* mensagem;
  };
  // Grouped by layout: the box starts on the barcode, so the layout changes only once, before the
  // fourth case.
  const Caso casos[] = {
      {"Código de Barra", std::string(kCodigoBB).substr(0, 43), modality::kMsgQtdCodigoBarra},
      {"Código de Barra", dv, modality::kMsgDvCodigoBarra},
      {"Código de Barra", letra, modality::kMsgDvCodigoBarra},
      {"Linha Digitável", std::string(kLinhaBB).substr(0, 46), modality::kMsgQtdLinhaDigitavel},
      {"Linha Digitável", campo, modality::kMsgDacLinhaDigitavel},
  };
  // All cases share one window, so each one also shows that a refusal leaves the box ready for the
  // next text.
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.texto);
      if (Ctl("rgTipoLayoutBB").Text() != c.layout) {
        // The clear button takes no focus: the refused text is not checked again on the way out.
        user.Click(Ctl("btnApagaCodBarBB"));
        EXPECT_EQ(Ctl("edtCodBarBB").Text(), "");
        Layout("rgTipoLayoutBB", c.layout);
      }
      Digita("edtCodBarBB", c.texto);
      // Messages are queued before the act that raises them, since the dialog is answered while
      // Sai is still running.
      presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      Sai("edtCodBarBB");
      EXPECT_EQ(w->ActiveControl(), &Ctl("edtCodBarBB"));
      EXPECT_EQ(Ctl("edtCodBarBB").Text(), c.texto);
      // The row must still be empty after every case, which also shows that no earlier refusal
      // wrote part of a code.
      EXPECT_TRUE(Campo("CODIGO_BANCO").IsNull());
      EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, ABarcodeAndATypedLineAreCutIntoTheRowAndTheGridOnLeavingAndOnEnter) {
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    Digita("edtCodBarBB", kCodigoBB);
    Sai("edtCodBarBB");
    EXPECT_EQ(Texto("CAMPO_LIVRE"), "0500940144816060680935031") << "leaving the box cuts the barcode";
    // Emptied so that the next checks can only pass if Enter cuts the code again by itself.
    Campo("CAMPO_LIVRE").Clear();
    user.Key(Ctl("edtCodBarBB"), "Enter");
    EXPECT_EQ(Texto("CODIGO_BANCO"), "1");
    EXPECT_EQ(Texto("MOEDA"), "9");
    EXPECT_EQ(Texto("FATOR_VENCIMENTO"), "3737");
    // The value digits 0000000100 are cents, so they give 1.00, and the canonical form drops the
    // trailing zeros.
    EXPECT_EQ(Campo("VALOR_DOCUMENTO").AsCurrency().ToCanonical(), "1");
    EXPECT_EQ(Texto("CAMPO_LIVRE"), "0500940144816060680935031");
    data::MemDataSet& grade = *w->Q_Grid;
    ASSERT_TRUE(grade.Active());
    EXPECT_GE(grade.RecordCount(), 5);
    // The grid holds one line per layout entry, found here by the row's field name and not by its
    // caption.
    ASSERT_TRUE(grade.Locate("NOME_CAMPO", rtl::Variant("CAMPO_LIVRE")));
    EXPECT_EQ(grade.FieldByName("VALOR_CAMPO").AsString(), "0500940144816060680935031");

    // Emptied again, so that the value read further down must come from the typed line and not
    // from the barcode before it.
    Campo("CAMPO_LIVRE").Clear();
    Layout("rgTipoLayoutBB", "Linha Digitável");
    EXPECT_EQ(Ctl("lblCodBarBB").Caption(), "Linha Digitável");
    Digita("edtCodBarBB", kLinhaBB);
    Sai("edtCodBarBB");
    EXPECT_EQ(Texto("CAMPO_LIVRE"), "0500940144816060680935031");
    // The general check digit is the 33rd digit of the typed line but the 5th of the barcode; both
    // give 3.
    EXPECT_EQ(Texto("DIGITO_CODIGO_BARRA"), "3");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, TheFieldGridShowsFivePanelsOfCaptionAndValueAndAValueTypedOnOneReachesTheRow) {
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    Digita("edtCodBarBB", kCodigoBB);
    user.Key(Ctl("edtCodBarBB"), "Enter");
    auto& grid = dynamic_cast<ui::DBCtrlGrid&>(Ctl("dbgCampoBoletoBB"));
    const ui::Control& rotulo = Ctl("txtCampoBoletoBB");
    ui::Control& valor = Ctl("dbeCampoBoletoBB");
    data::MemDataSet& grade = *w->Q_Grid;
    // More lines than panels are needed, or the scrolling at the end of the test would have
    // nothing to move.
    ASSERT_GT(grade.RecordCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.PanelCount(), 5);
    EXPECT_EQ(grid.ActivePanel(), 0);
    // Column indexes are taken once because DisplayTextAt reads a record by number without moving
    // the current line, which would also move the grid's active panel.
    const int descricao = grade.FieldByName("DESCRICAO_CAMPO").Index();
    const int conteudo = grade.FieldByName("VALOR_CAMPO").Index();
    const int nome = grade.FieldByName("NOME_CAMPO").Index();
    for (int p = 0; p < 5; ++p) {
      SCOPED_TRACE(p);
      // Panels count from 0 and records from 1, so before any scrolling panel 0 shows record 1.
      const int r = grid.RecordOfPanel(p);
      EXPECT_EQ(r, p + 1);
      EXPECT_FALSE(grid.PanelText(p, rotulo).empty());
      EXPECT_EQ(grid.PanelText(p, rotulo), grade.DisplayTextAt(r, descricao));
      EXPECT_EQ(grid.PanelText(p, valor), grade.DisplayTextAt(r, conteudo));
    }
    // A value typed on the third panel is in the row once another panel is clicked.
    const std::string campo = grade.DisplayTextAt(3, nome);
    // Panel 2 is the third, showing record 3. The name of the field behind it was read beforehand,
    // so the test does not depend on which field the layout puts there.
    grid.ClickPanel(2);
    EXPECT_EQ(grid.ActivePanel(), 2);
    EXPECT_EQ(valor.Text(), grade.DisplayTextAt(3, conteudo));
    user.Type(valor, "7");
    // Clicking another panel posts the line being left and carries its value to the row.
    grid.ClickPanel(0);
    EXPECT_EQ(Texto(campo.c_str()), "7") << campo;
    EXPECT_EQ(grid.PanelText(2, valor), "7");
    // The last line scrolls the panels so that its own is the last one shown.
    grade.Last();
    // With five panels the last record sits in panel 4, so panel 0 shows the record four before
    // it: of 8 lines, the 4th.
    EXPECT_EQ(grid.ActivePanel(), 4);
    EXPECT_EQ(grid.RecordOfPanel(0), grade.RecordCount() - 4);
    grid.ClickPanel(0);
    EXPECT_EQ(grade.RecNo(), grade.RecordCount() - 4);
    EXPECT_EQ(grid.ActivePanel(), 0);
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The typed line has eight lines for five panels: the keys and the scroll bar reach every one, and
// a value typed on a line past the fifth reaches the row and the database.
TEST_F(Codigos, TheFieldGridFollowsTheKeysAndTheScrollBarToEveryLine) {
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    Layout("rgTipoLayoutBB", "Linha Digitável");
    // The line of R$ 100,00 is used because this row is saved at the end and the slip must agree
    // with the title's value.
    Digita("edtCodBarBB", kLinhaBB100);
    Sai("edtCodBarBB");
    auto& grid = dynamic_cast<ui::DBCtrlGrid&>(Ctl("dbgCampoBoletoBB"));
    auto& valor = dynamic_cast<ui::WinControl&>(Ctl("dbeCampoBoletoBB"));
    data::MemDataSet& grade = *w->Q_Grid;
    ASSERT_EQ(grade.RecordCount(), 8);
    EXPECT_EQ(grid.LineCount(), 8);
    const int nome = grade.FieldByName("NOME_CAMPO").Index();
    int fator = 0;
    // The factor's line is looked up by field name, as its place depends on the order of the
    // layout.
    for (int r = 1; r <= 8; ++r)
      if (grade.DisplayTextAt(r, nome) == "FATOR_VENCIMENTO") fator = r;
    ASSERT_GT(fator, 5) << "the due-date factor is past the fifth panel";
    // Focusing the edit alone must leave the grid on its first line.
    user.Focus(valor);
    EXPECT_EQ(grade.RecNo(), 1);
    // Down to the factor's line: the panels follow once the current line passes the fifth.
    for (int r = 2; r <= fator; ++r) {
      user.Key(valor, "Down");
      EXPECT_EQ(grade.RecNo(), r);
      // The top line stays at 1 while r is at most 5 and then follows one by one: for r = 6 it is
      // 2, and the active panel is 6 - 2 = 4, the last one.
      EXPECT_EQ(grid.TopLine(), std::max(1, r - 4));
      EXPECT_EQ(grid.ActivePanel(), r - grid.TopLine());
    }
    EXPECT_EQ(valor.Text(), "3737");
    EXPECT_EQ(w->ActiveControl(), &valor) << "the edit keeps the focus from line to line";
    // The new factor is only in the edit until the line is left; the Up key that follows is what
    // posts it.
    user.Type(valor, "4000");
    user.Key(valor, "Up");
    EXPECT_EQ(Texto("FATOR_VENCIMENTO"), "4000") << "the line left went back to the row";
    // Going up one line did not scroll, so the edited line is still shown, now one panel below the
    // active one.
    EXPECT_EQ(grid.PanelText(fator - grid.TopLine(), valor), "4000");
    // A panelful at a time, as far as there are lines; with Shift or Ctrl the keys are the edit's.
    user.Key(valor, "PgDn");
    EXPECT_EQ(grade.RecNo(), 8);
    EXPECT_EQ(grid.TopLine(), 4);
    EXPECT_EQ(grid.ActivePanel(), 4);
    user.Key(valor, "Shift+Up");
    user.Key(valor, "Ctrl+PgUp");
    EXPECT_EQ(grade.RecNo(), 8);
    user.Key(valor, "PgUp");
    EXPECT_EQ(grade.RecNo(), 3);
    EXPECT_EQ(grid.TopLine(), 3);
    user.Key(valor, "PgUp");
    EXPECT_EQ(grade.RecNo(), 1);
    EXPECT_EQ(grid.TopLine(), 1);
    // The scroll bar moves the panels; the current line stays on a shown one, the nearest.
    grid.ScrollTo(3);
    EXPECT_EQ(grid.TopLine(), 3);
    EXPECT_EQ(grade.RecNo(), 3);
    EXPECT_EQ(grid.ActivePanel(), 0);
    // A position past the end is held at the last full set of panels: 8 lines less 5 panels plus 1
    // gives 4.
    grid.ScrollTo(99);
    EXPECT_EQ(grid.TopLine(), 4);
    EXPECT_EQ(grade.RecNo(), 4);
    grid.ScrollTo(1);
    EXPECT_EQ(grid.TopLine(), 1);
    EXPECT_EQ(grade.RecNo(), 4);
    EXPECT_EQ(grid.ActivePanel(), 3);
  }, true);
  // Read back from the table, so the edit made past the fifth panel is proved to survive the save
  // and not just to reach the row in memory.
  EXPECT_EQ(Scalar(conn, "SELECT fator_vencimento FROM velor_fin.titulo_pagar_modalidade"), "4000");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A grid line is the person's entry into the row's field it shows: read under that field's kind and
// bound and named by the line's caption. A refused line leaves the field as it was and the focus on
// the line; what is taken reaches the row and the database.
TEST_F(Codigos, EachGridLineIsReadUnderItsFieldsKindNamedByItsCaption) {
  // Builds the expected message without its final full stop, which the comparison below adds.
  auto abaixoDeUm = [](const char* t, const char* l) {
    return std::string("'") + t + "' não é um valor válido para o campo \"" + l + "\": ele aceita só números a partir de 1";
  };
  auto naoInteiro = [](const char* t, const char* l) {
    return std::string("'") + t + "' não é um número inteiro válido: o campo \"" + l + "\" aceita só números inteiros";
  };
  // One entry typed on one line. The cases run in order on the same row, so guardado for a refused
  // entry is the value an earlier case or the scan left there.
  struct Caso {
    const char* linha;
    const char* texto;
    std::string mensagem;  // empty: taken
    const char* campo;
    const char* guardado;  // the field afterwards
  };
  // The value 1 after the refused bank entries comes from the barcode, as do 3, 9 and 3737 further
  // down. The factor 0042 must keep its leading zeros, since it is held as text.
  const Caso casos[] = {
      // The line is the slip's own field as the code was read: a correction of it is taken, blanks around
      // dropped; the page's bank rules judge the favoured bank at the save. Each line ends taken: the
      // save copies every line the person changed.
      {"BANCO", "0", abaixoDeUm("0", "BANCO"), "CODIGO_BANCO", "1"},
      {"BANCO", "-1", abaixoDeUm("-1", "BANCO"), "CODIGO_BANCO", "1"},
      {"BANCO", " 237 ", "", "CODIGO_BANCO", "237"},
      {"DIGITO VERIFICADOR GERAL", "-1",
       "'-1' não é um valor válido para o campo \"DIGITO VERIFICADOR GERAL\": ele não aceita valores negativos",
       "DIGITO_CODIGO_BARRA", "3"},
      {"DIGITO VERIFICADOR GERAL", "4", "", "DIGITO_CODIGO_BARRA", "4"},
      {"MOEDA", "x", naoInteiro("x", "MOEDA"), "MOEDA", "9"},
      {"MOEDA", "99", "\"MOEDA\"", "MOEDA", "9"},
      {"MOEDA", "9", "", "MOEDA", "9"},
      {"FATOR DE VENCIMENTO", "ab", naoInteiro("ab", "FATOR DE VENCIMENTO"), "FATOR_VENCIMENTO", "3737"},
      {"FATOR DE VENCIMENTO", "0042", "", "FATOR_VENCIMENTO", "0042"},
      {"VALOR DO DOCUMENTO", "1520,004",
       "'1520,004' não é um valor válido para o campo \"VALOR DO DOCUMENTO\": ele aceita no máximo 2 casas decimais",
       "VALOR_DOCUMENTO", "1"},
      // The title's own value, as the save wants the slip's.
      {"VALOR DO DOCUMENTO", " 100,00 ", "", "VALOR_DOCUMENTO", "100"},
  };
  std::vector<std::string> mensagens;
  // Collects error texts instead of expecting them one by one, so that a case can count them: one
  // for a refusal, none for a taken value. Messages of other types get no answer here.
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    if (m.Type != ui::MsgDlgType::Error) return std::nullopt;
    mensagens.push_back(m.Text);
    return ui::mrOk;
  };
  NovaLinhaBB("Liquidação de Títulos do próprio Banco", [&] {
    Digita("edtCodBarBB", kCodigoBB);
    user.Key(Ctl("edtCodBarBB"), "Enter");
    data::MemDataSet& grade = *w->Q_Grid;
    auto& valor = dynamic_cast<ui::WinControl&>(Ctl("dbeCampoBoletoBB"));
    auto& grid = dynamic_cast<ui::DBCtrlGrid&>(Ctl("dbgCampoBoletoBB"));
    const int descricao = grade.FieldByName("DESCRICAO_CAMPO").Index();
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.linha) + " \"" + c.texto + "\"");
      // Emptied for each case, so messages of an earlier one are not counted again.
      mensagens.clear();
      // The line's panel, clicked unless it is the current one.
      int painel = -1;
      // Only the shown panels are searched, so every line named in the cases has to be among the
      // first five.
      for (int p = 0; p < grid.PanelCount(); ++p)
        if (grade.DisplayTextAt(grid.RecordOfPanel(p), descricao) == c.linha) painel = p;
      ASSERT_GE(painel, 0);
      if (grid.ActivePanel() != painel) grid.ClickPanel(painel);
      // Remembered so that a refusal can be shown to keep the grid on this same line.
      const int linha = grade.RecNo();
      user.Type(valor, c.texto);
      user.Key(valor, "Tab");
      EXPECT_EQ(Texto(c.campo), c.guardado);
      if (c.mensagem.empty()) {
        EXPECT_TRUE(mensagens.empty()) << ::testing::PrintToString(mensagens);
        continue;
      }
      ASSERT_EQ(mensagens.size(), 1u);
      // An expected text that begins with a double quote is a fragment to be found anywhere in the
      // message; it is used for '99' in MOEDA, where only the caption is checked. The full
      // messages begin with a single quote and must match exactly.
      if (c.mensagem[0] == '"') {
        EXPECT_NE(mensagens[0].find(c.mensagem), std::string::npos) << mensagens[0];
      } else {
        EXPECT_EQ(mensagens[0], c.mensagem + ".");
      }
      EXPECT_EQ(w->ActiveControl(), &valor) << "the refused line keeps the focus";
      EXPECT_EQ(grade.RecNo(), linha);
      // Moving to another line with the keys refuses it again and stays on it.
      mensagens.clear();
      // The refused text is still in the edit, so the key must run the same check, give one more
      // message and leave both line and field alone.
      user.Key(valor, "Down");
      EXPECT_EQ(mensagens.size(), 1u);
      EXPECT_EQ(grade.RecNo(), linha);
      EXPECT_EQ(Texto(c.campo), c.guardado);
    }
  }, true);
  // The last case clears the list and is taken, so an error found here would come from the save.
  EXPECT_TRUE(mensagens.empty()) << ::testing::PrintToString(mensagens);
  // Each line's final accepted value has to be in the table. concat_ws skips nulls, so a lost
  // field would shorten the text and fail the comparison.
  EXPECT_EQ(Scalar(conn, "SELECT concat_ws('|', codigo_banco, moeda, digito_codigo_barra, fator_vencimento, valor_documento) "
                         "FROM velor_fin.titulo_pagar_modalidade"),
            "237|9|4|0042|100.00");
}

TEST_F(Codigos, ACodeShorterThanTheLayoutOrWithALetterChangesNothing) {
  // A layout row reaching position 47 of a 44-digit barcode.
  Exec(conn, "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, "
             "tipo, id_tipo_codbar) VALUES (90, 1, 'NOSSO_NUMERO', 40, 8, 'NOSSO NÚMERO', 0, " + tipoBB + ")");
  // Two refusals of the cut itself: a layout that reaches past the code, and a code that holds a
  // letter. Both times the row must stay as it was.
  NovaLinhaBB("Liquidação de Títulos do próprio Banco", [&] {
    // A mark the cut would overwrite with 9. Finding X afterwards shows the refusal came before
    // any field was written.
    Campo("MOEDA").SetAsString("X");
    // The inserted entry starts at position 40 and takes 8 digits, so it ends at 40 + 8 - 1 = 47,
    // three past the barcode's 44.
    presenter.ExpectMessage(ui::MsgDlgType::Error,
                            "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                            "desse banco!\rExistem campos parametrizados que vão até a posição 47 e o código de "
                            "barras informado possui apenas 44 posições.\rCampo parametrizado além do código "
                            "informado: NOSSO NÚMERO (NOSSO_NUMERO), posição 40 e tamanho 8.");
    Digita("edtCodBarBB", kCodigoBB);
    user.Key(Ctl("edtCodBarBB"), "Enter");
    EXPECT_EQ(Texto("MOEDA"), "X");
    EXPECT_TRUE(Campo("CODIGO_BANCO").IsNull());
    EXPECT_TRUE(Campo("NOSSO_NUMERO").IsNull());
  });
  // Removed before the second part, or the layout refusal would come up there too.
  Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE ordem = 90");
  // Enter checks nothing, but the cut takes digits only.
  NovaLinhaBB("Liquidação de Títulos do próprio Banco", [&] {
    Campo("MOEDA").SetAsString("X");
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDvCodigoBarra);
    // One character is swapped for the letter O, so the length stays 44 and only the digit check
    // can refuse the code.
    Digita("edtCodBarBB", std::string(kCodigoBB).replace(30, 1, "O"));
    user.Key(Ctl("edtCodBarBB"), "Enter");
    EXPECT_EQ(Texto("MOEDA"), "X");
    EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, OnlyTheGridLinesThePersonChangedGoBackToTheRow) {
  // Two captions of the one field: the line left alone must not undo the edited one.
  Exec(conn, "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, "
             "tipo, id_tipo_codbar) VALUES (91, 1, 'NOSSO_NUMERO', 20, 5, 'NOSSO NÚMERO', 0, " + tipoBB + "), "
             "(92, 1, 'NOSSO_NUMERO', 25, 5, 'NOSSO NÚMERO (FIM)', 0, " + tipoBB + ")");
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    Digita("edtCodBarBB", kCodigoBB);
    user.Key(Ctl("edtCodBarBB"), "Enter");
    // The two entries read positions 20 to 24 (05009) and 25 to 29 (40144). Both name the one
    // field, so their pieces are joined in layout order.
    EXPECT_EQ(Texto("NOSSO_NUMERO"), "0500940144");
    data::MemDataSet& grade = *w->Q_Grid;
    // Locates the first of the two lines by caption, since the field name would fit both.
    ASSERT_TRUE(grade.Locate("DESCRICAO_CAMPO", rtl::Variant("NOSSO NÚMERO")));
    grade.Edit();
    grade.FieldByName("VALOR_CAMPO").SetAsString("123");
    grade.Post();
    // The field becomes 123 alone: the second line still shows its 40144 but was not changed, so
    // it adds nothing.
    w->SetaValorCampoBoleto(true);
    EXPECT_EQ(Texto("NOSSO_NUMERO"), "123");
    // A grid insert is refused.
    EXPECT_THROW(grade.Append(), rtl::EAbort);
    // The kind leaves the slip page: the grid's lines are not this row's any more.
    user.Choose(*w->dbFormaLancamento, "Crédito em Conta Corrente");
    // Typed after the kind has changed; the grid's old lines must not replace it.
    Campo("NOSSO_NUMERO").SetAsString("456");
    // The choice of kind may already have closed the grid. If it is still open, a line is changed
    // on purpose, so that the write-back has something it must ignore.
    if (grade.Active()) {
      grade.Edit();
      grade.FieldByName("VALOR_CAMPO").SetAsString("789");
      grade.Post();
    }
    w->SetaValorCampoBoleto(true);
    EXPECT_EQ(Texto("NOSSO_NUMERO"), "456");
    EXPECT_FALSE(grade.Active());
  });
  // The extra layout entries are removed so that they do not change how later tests cut a barcode.
  Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE ordem IN (91, 92)");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, ScannedCodesGoToThePageOfTheRowWhileTheWindowShows) {
  serialtest::EventLoop();
  // The pseudo-terminal stands for the reader: the window opens its slave side as the port, and
  // the test writes to it what a reader would send.
  serialtest::Pty pty;
  ASSERT_TRUE(pty.Ok());
  // Two machines are given so that the speed tells which row was used: 19200 belongs to CAIXA-07,
  // 9600 to the other one.
  Exec(conn, "INSERT INTO velor_pcp.parametro_balanca VALUES (1, 'CAIXA-07', '" + pty.Slave() +
                 "', 19200, 8, 1, 'Nenhum', 'Nenhum'), (1, 'OUTRA', 'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum')");
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    // Checked inside the script because the port is opened for the window being shown.
    ASSERT_TRUE(w->ComPortLeitor->Connected());
    EXPECT_EQ(w->ComPortLeitor->BaudRate(), 19200);
    EXPECT_EQ(Ctl("lblCodBarBrasil").Caption(), modality::kLeitorAtivado);
    EXPECT_EQ(Ctl("Label20").Caption(), "Código de Barra") << "the HSBC page's caption is not a lamp's";
    EXPECT_EQ(Ctl("lblCodBarHSBC").Caption(), modality::kLeitorAtivado) << "the HSBC page's lamp label";
    // The leading STX, the blanks and the line end must be dropped. The blanks after \x02 also end
    // the escape, which would otherwise take in hexadecimal digits that follow it in the same
    // literal.
    pty.Write(std::string("\x02  ") + kCodigoBB + " \r\n");
    // The bytes arrive through the event loop, so the test pumps until the text appears instead of
    // looking at once.
    ASSERT_TRUE(serialtest::PumpUntil([&] { return Ctl("edtCodBarBB").Text() == kCodigoBB; }));
    EXPECT_EQ(Texto("CAMPO_LIVRE"), "0500940144816060680935031") << "a scan is checked and cut as a typed code";
    // A scan that fails its check digit is told and cut into nothing.
    Campo("CAMPO_LIVRE").Clear();
    // The general check digit is changed from 3 to 4, as in the typed case; the refused scan still
    // shows in the box.
    std::string errado = kCodigoBB;
    errado[4] = '4';
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDvCodigoBarra);
    pty.Write(errado + "\r\n");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return Ctl("edtCodBarBB").Text() == errado; }));
    EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
    // Puts the good code back in the box, which gives the check after the window closes a known
    // text to compare with.
    pty.Write(std::string(kCodigoBB) + "\r\n");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return Ctl("edtCodBarBB").Text() == kCodigoBB; }));
  });
  // Hidden between rows: a scan is dropped.
  pty.Write("99999\r\n");
  // Nothing is meant to change, so there is no condition to wait for; the loop is given time in
  // which a scan that was not dropped would show up.
  serialtest::Pump(150);
  EXPECT_EQ(Ctl("edtCodBarBB").Text(), kCodigoBB);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// With an empty parameter table the label keeps its resting caption and no message appears. A row
// with an unusable port is told as an error, yet the window still opens and can be used.
TEST_F(Codigos, WithoutAParameterRowTheReaderStaysClosedAndABadPortIsTold) {
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    EXPECT_FALSE(w->ComPortLeitor->Connected());
    EXPECT_EQ(Ctl("lblCodBarBrasil").Caption(), "Leitor CodBar");
  });
  for (const char* porta : {"/etc/passwd", "../../dev/ttyS0", "COM0"}) {
    SCOPED_TRACE(porta);
    // Only one row for this machine may exist at a time, or the port under test might not be the
    // one read.
    Exec(conn, "DELETE FROM velor_pcp.parametro_balanca");
    Exec(conn, std::string("INSERT INTO velor_pcp.parametro_balanca VALUES (1, 'CAIXA-07', '") + porta +
                   "', 9600, 8, 1, 'Nenhum', 'Nenhum')");
    // Expected before the window is opened, as the connection is tried while it is being shown.
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgLeitorConexao);
    NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] { EXPECT_FALSE(w->ComPortLeitor->Connected()); });
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace

namespace {

// Segment 6, value kind 8 (modulus 11), R$ 123,45, due 2026-12-31; and a utility bill (modulus 10).
const char* const kTributo = "86880000001234512345678202612310000000000002";
// Value kind 6 means modulus 10. After 8364 come the eleven value digits 00000013312, which are R$
// 133,12.
const char* const kConta = "83640000001331201380008128846271108013618155";
// The bill's 44 digits in four groups of eleven, each followed by its own check digit: 83640000001
// and 1, 33120138000 and 2, and so on.
const char* const kContaBlocos[] = {"836400000011", "331201380002", "812884627116", "080136181551"};

// Fixture for the collection page of bank 237: it gives the bank the layout 'CNAB 240' and the
// title an issue date of 2026-12-01, ahead of the due dates the barcodes carry.
class Tributos : public Codigos {
 protected:
  void SetUp() override {
    Codigos::SetUp();
    Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237;"
               "UPDATE velor_fin.titulo_pagar SET data_emissao = DATE '2026-12-01' WHERE sequencial_titulo_pagar = 101");
    // Opened after the updates, so that the window works on the changed title.
    AbreTitulo(101);
  }
  void NovaLinhaContas(const std::function<void()>& script) {
    NovaLinha([&] {
      user.Type(*w->DBEdit2, "237");
      user.Key(*w->DBEdit2, "Tab");
      // The item's text is given with a tab at its end, unlike the item of the same wording used
      // for bank 1.
      user.Choose(Ctl("DBCBFormaLancamentoBradesco"), "Pagamento de Contas e Tributos com Código de Barras\t");
      script();
    });
  }
  // Reads the property by name as text, so it serves controls of different classes without a cast.
  bool SoLeitura(const char* n) { return ui::GetProperty(Ctl(n), "ReadOnly") == "True"; }
};

}  // namespace

// The barcode splits into 8688, the value 00000012345 (R$ 123,45), the company's 12345678, the
// date 20261231 and the rest. The typed line is its four groups of eleven digits, each with a
// check digit added.
TEST_F(Tributos, ABarcodeGivesItsBlocksAmountAndDueDate) {
  NovaLinhaContas([&] {
    EXPECT_FALSE(SoLeitura("edtCodBarraBradescoCtaTriComCodigoBarra"));
    EXPECT_TRUE(SoLeitura("edtLinDig1BradescoCtaTriComCodigoBarra"));
    EXPECT_TRUE(SoLeitura("edtValorCtaTriComCodigoBarra"));
    std::string errado = kTributo;
    // The fourth digit is the general check digit of a collection code; 8 becomes 3.
    errado[3] = '3';
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDvFebraban);
    Digita("edtCodBarraBradescoCtaTriComCodigoBarra", errado);
    Sai("edtCodBarraBradescoCtaTriComCodigoBarra");
    EXPECT_TRUE(Campo("LINHA_DIGITAVEL_BOLETO").IsNull());
    EXPECT_EQ(w->ActiveControl(), &Ctl("edtCodBarraBradescoCtaTriComCodigoBarra"));

    Digita("edtCodBarraBradescoCtaTriComCodigoBarra", kTributo);
    Sai("edtCodBarraBradescoCtaTriComCodigoBarra");
    EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), kTributo);
    EXPECT_EQ(Texto("LINHA_DIGITAVEL_BOLETO"), "868800000013234512345675820261231001000000000027");
    // The second block is digits 12 to 22 of the barcode, 23451234567, with its check digit 5.
    EXPECT_EQ(Ctl("edtLinDig2BradescoCtaTriComCodigoBarra").Text(), "234512345675");
    EXPECT_EQ(Campo("VALOR").AsCurrency().ToCanonical(), "123.45");
    EXPECT_EQ(Campo("DATA_VENCIMENTO_BOLETO").AsDateTime(), rtl::EncodeDate(2026, 12, 31));
    // A due date taken from the code locks the box, so it cannot be typed over.
    EXPECT_TRUE(SoLeitura("edtDataVencimentoCtaTriComCodigoBarra"));
    EXPECT_TRUE(Campo("VALOR_DOCUMENTO").IsNull()) << "only Santander's page writes the slip's value";
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Tributos, TheFourBlocksAreCheckedOneByOneAndGiveTheBarcode) {
  NovaLinhaContas([&] {
    Layout("rgTipoLayoutBradescoCtaTriComCodigoBarra", "Linha Digitável");
    // The choice of layout swaps which boxes can be typed in: the four blocks open and the barcode
    // box closes.
    EXPECT_TRUE(SoLeitura("edtCodBarraBradescoCtaTriComCodigoBarra"));
    EXPECT_FALSE(SoLeitura("edtLinDig1BradescoCtaTriComCodigoBarra"));
    // Refusals in turn: the second block before the first, a first block of 11 digits instead of
    // 12, and a first block whose check digit 1 was made 2. The first two are warnings, the last
    // an error.
    const struct {
      const char* bloco;
      std::string texto;
      ui::MsgDlgType tipo;
      const char* mensagem;
    } recusas[] = {
        {"edtLinDig2BradescoCtaTriComCodigoBarra", kContaBlocos[1], ui::MsgDlgType::Warning, modality::kMsgBloco1Primeiro},
        {"edtLinDig1BradescoCtaTriComCodigoBarra", std::string(kContaBlocos[0]).substr(0, 11), ui::MsgDlgType::Warning,
         modality::kMsgBloco12},
        {"edtLinDig1BradescoCtaTriComCodigoBarra", "836400000012", ui::MsgDlgType::Error, modality::kMsgDvBloco},
    };
    for (const auto& r : recusas) {
      SCOPED_TRACE(r.texto);
      Digita(r.bloco, r.texto);
      presenter.ExpectMessage(r.tipo, r.mensagem);
      Sai(r.bloco);
      EXPECT_EQ(w->ActiveControl(), &Ctl(r.bloco));
      // An empty block can be left without a message, which frees the focus for the next case.
      Digita(r.bloco, "");
    }
    const char* blocos[] = {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
                            "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"};
    // The order matters, as a block after the first is refused while the first is empty. With the
    // fourth one left, the check digits are dropped and 4 x 11 digits make up the barcode.
    for (int i = 0; i < 4; ++i) {
      Digita(blocos[i], kContaBlocos[i]);
      Sai(blocos[i]);
    }
    EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), kConta);
    EXPECT_EQ(Campo("VALOR").AsCurrency().ToCanonical(), "133.12");
    EXPECT_FALSE(SoLeitura("edtDataVencimentoCtaTriComCodigoBarra")) << "no due date in this bill";
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, APixKeyIsTypedAsItsKindAllowsAndLeftInUpperCase) {
  NovaLinha([&] {
    user.Type(*w->DBEdit2, "341");
    user.Key(*w->DBEdit2, "Tab");
    user.Choose(*w->dbFormaLancamentoItau, "PIX TRANSFERÊNCIA");
    auto& memo = dynamic_cast<ui::CustomMemo&>(Ctl("memoChave"));
    user.Choose(Ctl("cxTipoChave"), "Telefone");
    EXPECT_EQ(Texto("TIPO_CHAVE"), "01");
    EXPECT_TRUE(Campo("CHAVE_PIX").IsNull()) << "Itaú starts a new kind with an empty key";
    EXPECT_EQ(memo.MaxLength(), 14);
    // Sent key by key, so each character is filtered as it comes: the letter and the punctuation
    // fall out, +55 stands in front, and the 14 characters are full before the trailing 0999.
    user.TypeKeys(memo, "11a9-8(7)6543210999");
    EXPECT_EQ(memo.Text(), "+5511987654321");
    Sai("memoChave");

    user.Choose(Ctl("cxTipoChave"), "E-mail");
    EXPECT_EQ(memo.MaxLength(), 77);
    EXPECT_EQ(memo.Text(), "");
    // No at sign, so the address is refused on leaving and the focus stays in the box for the
    // correction.
    user.TypeKeys(memo, "fulano.example.com");
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgChaveEmail);
    Sai("memoChave");
    EXPECT_EQ(w->ActiveControl(), &memo);
    user.Type(memo, "fulano@example.com");
    Sai("memoChave");
    EXPECT_EQ(Texto("CHAVE_PIX"), "FULANO@EXAMPLE.COM");

    user.Choose(Ctl("cxTipoChave"), "CPF/CNPJ");
    // Twelve digits fit neither the 11 of a CPF nor the 14 of a CNPJ.
    user.Type(memo, "123456789012");
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgChaveCpfCnpj);
    Sai("memoChave");
    user.Type(memo, "12345678909");
    Sai("memoChave");
    EXPECT_EQ(Texto("CHAVE_PIX"), "12345678909");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

namespace {

// Banco do Brasil slips of R$ 100,00 (the title's value), as a barcode and as the typed line printed on
// a slip; slips of banks without a barcode layout; collection codes whose free field reads as a date.
const char* const kCodigoBB100 = "00191373700000100000500940144816060680935031";
// Without its dots and blanks this has 47 digits: the general check digit is 4, the factor 1672
// and the value 0000150950, which is R$ 1.509,50.
const char* const kLinhaImpressa = "00192.91418 77763.170667 90743.915002 4 16720000150950";
// Bank 748 with the factor 9999 and the value 0000015000, R$ 150,00; the code after it is built
// alike for bank 745.
const char* const kCodigo748 = "74898999900000150001234567890123456789012345";
const char* const kCodigo745 = "74593999900000150001234567890123456789012345";
// After the value 00000015000 and the company's 1234 comes 94580730, which reads as 30 July 9458:
// a real calendar date, but far outside any due date.
const char* const kContaAno9458 = "81690000001500012349458073012345678901234567";
// The same code with 20270730 in the date's place; the fourth digit, the general check digit,
// changes with it from 9 to 6.
const char* const kContaAno2027 = "81660000001500012342027073012345678901234567";

// Counts the whole table, so it tells whether a test stored anything only if no rows were there
// before.
int LinhasGravadas(PGconn* conn) {
  return std::stoi(Scalar(conn, "SELECT count(*) FROM velor_fin.titulo_pagar_modalidade"));
}

}  // namespace

TEST_F(Codigos, ACodeLeftWithTabOrNeverLeftIsSavedWithItsFieldsAndAPrintedLineIsReadByItsDigits) {
  // Typed and saved at once, without leaving the box.
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] { Digita("edtCodBarBB", kCodigoBB100); }, true);
  // Joining with || gives null as soon as one part is null, so a field the save failed to cut
  // would make the whole comparison fail.
  EXPECT_EQ(Scalar(conn, "SELECT codigo_banco || '/' || fator_vencimento || '/' || valor_documento || '/' || campo_livre "
                         "FROM velor_fin.titulo_pagar_modalidade"),
            "1/3737/100.00/0500940144816060680935031");
  // The typed line as printed: blanks and dots dropped, all 47 digits kept.
  NovaLinhaBB("Pagamento de Títulos de outros Bancos", [&] {
    Layout("rgTipoLayoutBB", "Linha Digitável");
    Digita("edtCodBarBB", kLinhaImpressa);
    // The printed text has 54 characters: 47 digits, three dots and four blanks. Had the box
    // stopped at 47 characters before dropping them, the last digits of the value would be lost.
    EXPECT_EQ(Ctl("edtCodBarBB").Text().size(), 47u) << "a paste is read by its digits, not cut";
    Sai("edtCodBarBB");
    EXPECT_EQ(Ctl("edtCodBarBB").Text(), "00192914187776317066790743915002416720000150950");
    EXPECT_EQ(Campo("VALOR_DOCUMENTO").AsCurrency().ToCanonical(), "1509.5");
    EXPECT_EQ(Texto("FATOR_VENCIMENTO"), "1672");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The code is refused twice, on leaving the box and again at the save, because a row without a cut
// code must not be stored.
TEST_F(Codigos, ASlipOfABankWithoutABarcodeLayoutIsRefusedAndNothingIsStored) {
  const struct {
    const char* banco;
    const char* combo;
    const char* tipo;
    const char* edit;
    const char* favorecido;
    const char* codigo;
  } casos[] = {
      {"399", "DBComboBox2", "Liquidação de Títulos em Carteira em outros Bancos", "edtCodBarHSBC", "748", kCodigo748},
      {"745", "dbFormaLancamentoCtb", "Pagamento de título bancário (Ficha de Compensação)", "edtCodBarCtb", "745",
       kCodigo745},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.edit);
    NovaLinha([&] {
      Banco(c.banco);
      user.Choose(Ctl(c.combo), c.tipo);
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString(c.favorecido);
      // Without a barcode type there is no layout to cut by, which is the state under test.
      Campo("ID_TIPO_CODBAR").Clear();
      Digita(c.edit, c.codigo);
      presenter.ExpectMessage(ui::MsgDlgType::Error, modality::MensagemSemLeiaute(c.favorecido));
      Sai(c.edit);
      EXPECT_EQ(w->ActiveControl(), &Ctl(c.edit)) << "the code stays to be mended";
      // Saving does not store the row without its code.
      presenter.ExpectMessage(ui::MsgDlgType::Error, modality::MensagemSemLeiaute(c.favorecido));
      user.Click(*w->B_Grava);
      // The refused save leaves the window open, so the person can still mend the code or cancel.
      EXPECT_TRUE(w->IsShowing());
    });
    EXPECT_EQ(LinhasGravadas(conn), 0);
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, ABancoDoBrasilCollectionCodeIsCheckedAndStoredWithItsCode) {
  std::string errado = kConta;
  // Changes the general check digit from 4 to 5 and leaves the value and the rest as they are.
  errado[3] = '5';
  NovaLinhaBB("Pagamento de Contas e Tributos com Código de Barras", [&] {
    // A different amount is put in first, so the 133.12 found later must have come from the code.
    Campo("VALOR").SetAsString("100");
    Digita("edtCodBarBB", errado);
    presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDvFebraban);
    Sai("edtCodBarBB");
    EXPECT_EQ(w->ActiveControl(), &Ctl("edtCodBarBB"));
    EXPECT_TRUE(Campo("CODIGO_BARRA_BOLETO").IsNull());
    Digita("edtCodBarBB", kConta);
    Sai("edtCodBarBB");
    EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), kConta);
    EXPECT_EQ(Texto("LINHA_DIGITAVEL_BOLETO"), std::string(kContaBlocos[0]) + kContaBlocos[1] + kContaBlocos[2] +
                                                   kContaBlocos[3]);
    EXPECT_EQ(Campo("VALOR").AsCurrency().ToCanonical(), "133.12");
  });
  // On a title that covers the bill, the row is stored with its code.
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 133.12 WHERE sequencial_titulo_pagar = 101");
  // The title is opened again so that the window sees the new value, which now equals the bill's.
  AbreTitulo(101);
  NovaLinhaBB("Pagamento de Contas e Tributos com Código de Barras", [&] {
    Digita("edtCodBarBB", kConta);
    Sai("edtCodBarBB");
  }, true);
  EXPECT_EQ(Scalar(conn, "SELECT modalidade_pagamento || '/' || codigo_barra_boleto || '/' || valor FROM "
                         "velor_fin.titulo_pagar_modalidade"),
            std::string("11/") + kConta + "/133.12");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Tributos, ADueDateReadFromTheFreeFieldIsTakenOnlyWhenItIsARealDateOfTheAcceptedYears) {
  NovaLinhaContas([&] {
    // Starts from an empty date, so finding it null afterwards shows that the code wrote none.
    Campo("DATA_VENCIMENTO_BOLETO").Clear();
    Digita("edtCodBarraBradescoCtaTriComCodigoBarra", kContaAno9458);
    Sai("edtCodBarraBradescoCtaTriComCodigoBarra");
    EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), kContaAno9458);
    EXPECT_TRUE(Campo("DATA_VENCIMENTO_BOLETO").IsNull()) << "30/07/9458 is no due date";
    // With no date taken from the code, the box stays open for the person to type one.
    EXPECT_FALSE(SoLeitura("edtDataVencimentoCtaTriComCodigoBarra"));
    Digita("edtCodBarraBradescoCtaTriComCodigoBarra", kContaAno2027);
    Sai("edtCodBarraBradescoCtaTriComCodigoBarra");
    EXPECT_EQ(rtl::DateToStr(Campo("DATA_VENCIMENTO_BOLETO").AsDateTime()), "30/07/2027");
    EXPECT_TRUE(SoLeitura("edtDataVencimentoCtaTriComCodigoBarra"));
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Codigos, PastedPixKeysAreReadAsPeopleWriteThemAndNeverCut) {
  // 88 letters and the 12 characters of the domain make 100, more than the 77 an e-mail key may
  // have.
  const std::string email100 = std::string(88, 'a') + "@exemplo.com";
  ASSERT_EQ(email100.size(), 100u);
  // The refused documents have the right length but a wrong last digit: 00 for 09 in the CPF, 80
  // for 81 in the CNPJ. The phone is taken with or without +55, and stored with it.
  const struct {
    const char* tipo;
    std::string colada;
    const char* mensagem;  // nullptr: stored as 'guardada'
    const char* guardada;
  } casos[] = {
      {"CPF/CNPJ", "11.222.333/0001-81", nullptr, "11222333000181"},
      {"CPF/CNPJ", "123.456.789-09", nullptr, "12345678909"},
      {"CPF/CNPJ", "12345678900", modality::kMsgChaveCpfCnpjDigito, nullptr},
      {"CPF/CNPJ", "11.222.333/0001-80", modality::kMsgChaveCpfCnpjDigito, nullptr},
      {"Telefone", "+55 (11) 98765-4321", nullptr, "+5511987654321"},
      {"Telefone", "(11) 98765-4321", nullptr, "+5511987654321"},
      {"Telefone", "+55 (11) 9876", modality::kMsgChaveTelefone, nullptr},
      {"E-mail", email100, modality::kMsgChaveEmailLonga, nullptr},
  };
  NovaLinha([&] {
    Banco("341");
    user.Choose(*w->dbFormaLancamentoItau, "PIX TRANSFERÊNCIA");
    auto& memo = dynamic_cast<ui::CustomMemo&>(Ctl("memoChave"));
    for (const auto& c : casos) {
      SCOPED_TRACE(c.colada);
      user.Choose(Ctl("cxTipoChave"), c.tipo);
      // The text goes in whole, as a paste does, so it is judged on leaving and not filtered key
      // by key.
      user.Type(memo, c.colada);
      if (c.mensagem) {
        presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
        Sai("memoChave");
        EXPECT_EQ(w->ActiveControl(), &memo);
        if (std::string(c.tipo) == "E-mail") {
          EXPECT_EQ(memo.Text().size(), 100u) << "never cut";
        }
        // The refused key is removed so that the box can be left and the next kind chosen without
        // the same message again.
        memo.SetText("");
        Sai("memoChave");
      } else {
        Sai("memoChave");
        EXPECT_EQ(Texto("CHAVE_PIX"), c.guardada);
      }
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A code keyed in by a reader wedged in the keyboard, typed with a tab around or pasted between the
// control characters such a reader sends is read by its digits before the window's own checks: the slip
// is cut and the collection code checked as if the digits alone had been typed, and the row is stored
// with them.
TEST_F(Codigos, ACodeWithBlanksTabsOrAReadersControlCharactersAroundIsStoredAsItsDigits) {
  // The three ways a code gets into the box: key by key, as a whole text, and from the clipboard.
  // Each must end in the same digits.
  enum class Como { Teclas, Digitado, Colado };
  const std::string boleto = kCodigoBB100, conta = kConta;
  // A slip stores its free field and leaves the collection barcode null; a collection code does
  // the opposite. The dash in guardado stands for that null.
  const struct {
    const char* what;
    const char* tipo;
    Como como;
    std::string texto;
    const char* tecla;
    const char* valorTitulo;  // the slip's or the bill's value
    std::string guardado;     // campo_livre/codigo_barra_boleto
  } casos[] = {
      {"keyed with blanks around, then Enter", "Pagamento de Títulos de outros Bancos", Como::Teclas,
       "  " + boleto + "  ", "Enter", "100", "0500940144816060680935031/-"},
      {"typed with a tab around, then Tab", "Pagamento de Títulos de outros Bancos", Como::Digitado,
       "\t" + boleto + " \t", "Tab", "100", "0500940144816060680935031/-"},
      {"pasted between a reader's STX and ETX", "Pagamento de Títulos de outros Bancos", Como::Colado,
       "\x02" + boleto + "\x03", "Tab", "100", "0500940144816060680935031/-"},
      {"a collection code pasted between STX and ETX", "Pagamento de Contas e Tributos com Código de Barras",
       Como::Colado, "\x02 " + conta + "\x03\r\n", "Tab", "133.12", "-/" + conta},
  };
  // Every slip page's code box, whichever bank's, reads under a kind of its own, as it stands for no field.
  for (const modality::PaginaBoleto* p : modality::PaginasBoleto()) {
    auto& caixa = dynamic_cast<ui::CustomEdit&>(Ctl(p->edit));
    EXPECT_FALSE(dynamic_cast<ui::DataBound*>(&caixa)) << p->edit;
    EXPECT_TRUE(ui::HasEntryKind(caixa)) << p->edit;
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    // Leaves the table empty, so the query at the end of the case finds just the row this case
    // saves.
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
    // The title's value is made equal to the value in the code, so the save is not held up by a
    // difference between the two.
    Exec(conn, std::string("UPDATE velor_fin.titulo_pagar SET valor = ") + c.valorTitulo +
                   " WHERE sequencial_titulo_pagar = 101");
    AbreTitulo(101);
    NovaLinhaBB(c.tipo, [&] {
      auto& caixa = dynamic_cast<ui::CustomEdit&>(Ctl("edtCodBarBB"));
      switch (c.como) {
        case Como::Teclas: user.TypeKeys(caixa, c.texto); break;
        case Como::Digitado: user.Type(caixa, c.texto); break;
        case Como::Colado:
          // The box is given the focus before the paste, as a person would do, so that the key
          // sent afterwards finds it there.
          user.Focus(caixa);
          ui::Clipboard().SetAsText(c.texto);
          caixa.PasteFromClipboard();
          break;
      }
      // Enter cuts the code with the focus still in the box, while Tab checks it on the way out;
      // the save follows in both cases.
      user.Key(caixa, c.tecla);
    }, true);
    // One of the two columns is null in each case, so coalesce is needed to keep the joined text
    // from becoming null.
    EXPECT_EQ(Scalar(conn, "SELECT coalesce(campo_livre, '-') || '/' || coalesce(codigo_barra_boleto, '-') "
                           "FROM velor_fin.titulo_pagar_modalidade"),
              c.guardado);
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}
