// The bank-slip layout rows of a bank: the grid on the bank dialog, the row dialog with its order
// and field-name check, and the copy of one bank's rows to another.

#include <gtest/gtest.h>

#include <string>

#include "bank/U_BancoConfigBoleto.h"
#include "bank/U_BancoCopiaConfigBoleto.h"
#include "tests/bank/BancoTest.h"

namespace {

using banktest::BancoTest;
using bank::F_BancoConfigBoleto;
using bank::F_BancoCopiaConfigBoleto;

// Works through a bank's slip-layout rows from its dialog: listing, adding, changing, deleting,
// picking a field name and copying to another bank. NoBanco opens the registry at a bank and runs
// the test's script inside the modal dialog, where further dialogs and messages are expected
// before the click that brings them up. Linhas turns a bank's stored rows into one ordered text,
// so a test can compare the database before and after. Copia reuses both helpers and runs one test
// body over a table of cases.
class ConfigBoleto : public BancoTest {
 protected:
  // Opens bank 237's dialog and runs the script inside it; the dialog is left with "Sair".
  void NoBanco(int codigo, const std::function<void(bank::TF_BancoDetalhe&)>& script) {
    bank::TF_Banco& f = Abre();
    VaiPara(f, codigo);
    // Registered before the click on B_Altera, since that click opens the dialog and runs this
    // script before it returns. Code after a NoBanco call therefore sees the dialog already left.
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      script(Detalhe());
      // No question is expected here, so a script has to finish with its layout row saved or given
      // up.
      user.Click(*Detalhe().B_Sair);
    });
    user.Click(*f.B_Altera);
  }
  // One row reads "kind:order:name:position:size", as in "0:0:VALOR_DOCUMENTO:10:10", with commas
  // between rows. The coalesce gives "" for a bank without rows, where string_agg yields null. The
  // key and the description are left out, so copied rows compare equal to their source although
  // their keys differ. A row with a null in one of the five columns would drop out of the text,
  // because joining with null gives null and string_agg skips it.
  std::string Linhas(int banco) {
    return Sql("SELECT coalesce(string_agg(tipo || ':' || ordem || ':' || nome_campo || ':' || posicao || ':' || tamanho, "
               "',' ORDER BY tipo, ordem, nome_campo), '') FROM velor_fin.config_boleto WHERE codigo_banco = " +
               std::to_string(banco));
  }
};

TEST_F(ConfigBoleto, TheGridListsTheBanksRowsByKindThenOrder) {
  NoBanco(237, [&](bank::TF_BancoDetalhe& d) {
    EXPECT_EQ(d.DBGrid1->RowCount(), std::stoi(Sql("SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 237")));
    const char* titulos[] = {"Ordem", "Descrição", "Campo", "Posição", "Tamanho", "Tipo"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.DBGrid1->Columns(i).TitleCaption(), titulos[i]);
    // Kind 0 sorts before kind 1, so the first row is a barcode row and the last a typed-line row.
    d.Q_Config_Boleto->First();
    EXPECT_EQ(d.Q_Config_Boleto->FieldByName("NOME_CAMPO").AsString(), "CODIGO_BANCO");
    EXPECT_EQ(d.Q_Config_Boleto->FieldByName("TIPO").AsString(), "0");
    d.Q_Config_Boleto->Last();
    EXPECT_EQ(d.Q_Config_Boleto->FieldByName("TIPO").AsString(), "1");
    EXPECT_EQ(d.Q_Config_Boleto->FieldByName("DESCRICAO_TIPO_CODBAR").AsString(), "PADRÃO FEBRABAN");
  });
}

// A new row takes the next key, kind 0, the bank, and one more than the largest order of all banks
// (0 in an empty table); B_Novo saves and starts the next one.
TEST_F(ConfigBoleto, ANewRowTakesTheNextOrderOfTheWholeTable) {
  // Emptying the table for all banks, not just 748, is what makes the first order 0.
  testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto");
  NoBanco(748, [&](bank::TF_BancoDetalhe& d) {
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
      bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
      EXPECT_EQ(r.Caption(), "Detalhes Pagamento Eletrônico");
      EXPECT_TRUE(r.DBEdit2->Focused());
      EXPECT_EQ(r.DBEdit1->Text(), "0");
      EXPECT_EQ(r.DBRadioGroup1->ItemIndex(), 0);
      user.Type(*r.DBEdit2, "valor_documento");
      // Typed in small letters and expected in capitals in the database, as is the description on
      // the next line.
      user.Type(*r.DBEdit3, "valor do documento");
      user.Type(*r.DBEdit4, "10");
      user.Type(*r.DBEdit5, "10");
      // Saves the first row with order 0 and opens the next with 0 + 1 = 1, without leaving the
      // dialog.
      user.Click(*r.B_Novo);
      EXPECT_EQ(r.DBEdit1->Text(), "1");
      user.Type(*r.DBEdit2, "CAMPO_LIVRE");
      user.Type(*r.DBEdit4, "20");
      user.Type(*r.DBEdit5, "25");
      user.Choose(*r.DBRadioGroup1, "Linha Digitável");
      user.Click(*r.B_Grava);
    });
    user.Click(*d.B_Adiciona);
    EXPECT_EQ(d.DBGrid1->RowCount(), 2);  // the grid is read again when the row dialog closes
  });
  // The second row was given kind 1 by the radio group, so it sorts last; its order 1 comes from
  // the whole table and does not start again for each kind.
  EXPECT_EQ(Linhas(748), "0:0:VALOR_DOCUMENTO:10:10,1:1:CAMPO_LIVRE:20:25");
  EXPECT_EQ(Sql("SELECT descricao FROM velor_fin.config_boleto WHERE ordem = 0"), "VALOR DO DOCUMENTO");
  EXPECT_EQ(Sql("SELECT count(DISTINCT sequencial_config_boleto) FROM velor_fin.config_boleto"), "2");
  // Another bank's new row continues the table's order.
  NoBanco(237, [&](bank::TF_BancoDetalhe& d) {
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
      // Bank 237 has no rows left, yet the order is 2: the largest in the table is 1, on a row of
      // bank 748.
      EXPECT_EQ(F_BancoConfigBoleto->DBEdit1->Text(), "2");
      // Closing runs the field's exit step: the empty name is refused, then the question.
      presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome de Campo Inválido!");
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      user.Click(*F_BancoConfigBoleto->B_Sair);
    });
    user.Click(*d.B_Adiciona);
  });
}

// A name that is not a column of the title is refused, on leaving the field and on saving, and
// nothing is stored; a column in any letter case with blanks around it passes.
TEST_F(ConfigBoleto, TheFieldNameMustBeAColumnOfThePayableTitle) {
  // The valid names are in mixed case or have blanks around them. The one with a quote and SQL
  // inside must be handled as plain text, and the count of four banks at the end of the test shows
  // that the bank table is intact.
  struct Caso {
    const char* nome;
    bool valido;
  } casos[] = {{"valor_documento", true}, {" Campo_Livre ", true}, {"NAO_E_COLUNA", false},
               {"X'; DROP TABLE velor_fin.banco; --", false}, {"", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Read again for each case, because the delete at the end of the loop changes what bank 748
    // has.
    const std::string antes = Linhas(748);
    NoBanco(748, [&](bank::TF_BancoDetalhe& d) {
      presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
        bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
        user.Type(*r.DBEdit2, c.nome);
        // The first of three refusals for a bad name: on Tab, on the save and on leaving the
        // dialog. Each is registered just before the action that causes it.
        if (!c.valido) presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome de Campo Inválido!");
        user.Key(*r.DBEdit2, "Tab");
        // A refused name keeps the focus in its box; a valid one lets Tab move on.
        EXPECT_EQ(r.DBEdit2->Focused(), !c.valido);
        if (c.valido) {
          // Position 1 and size 3 are within range, so the name is the only thing the save could
          // object to.
          user.Type(*r.DBEdit4, "1");
          user.Type(*r.DBEdit5, "3");
        }
        // The save: one message for the attempt; the dialog stays, the row in insert.
        if (!c.valido) presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome de Campo Inválido!");
        user.Click(*r.B_Grava);
        EXPECT_EQ(r.Visible(), !c.valido);
        if (!c.valido) {
          EXPECT_TRUE(r.DBEdit2->Focused());
          EXPECT_EQ(d.Q_Config_Boleto->State(), data::DataSetState::Insert);
          // The refused row is still being inserted, so leaving first checks the name again and
          // then asks about saving. Answering no drops the row, and the text from Linhas must
          // match the one taken before.
          presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome de Campo Inválido!");
          presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
          user.Click(*r.B_Sair);
        }
      });
      user.Click(*d.B_Adiciona);
    });
    if (c.valido) EXPECT_NE(Linhas(748), antes);
    else EXPECT_EQ(Linhas(748), antes);
    testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
  }
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.banco"), "4");
}

// A row whose piece runs past the code of its kind (44 characters of the barcode, 47 of the typed
// line) is refused on saving, naming the field; the dialog keeps it, with the focus on the position.
TEST_F(ConfigBoleto, AFieldMustEndInsideTheCodeOfItsKind) {
  // A piece ends at position + size - 1. From 20 with size 25 it ends at 44, the barcode's last
  // position, and with size 26 at 45, one too far. From 38 with size 10 it ends at 47, which is
  // refused for the barcode but just fits the typed line; from 1 with size 48 it ends at 48 and
  // fits neither.
  const struct {
    const char* tipo;
    const char* posicao;
    const char* tamanho;
    const char* mensagem;  // nullptr: stored
  } casos[] = {
      {"Código Barra", "20", "25", nullptr},
      {"Código Barra", "20", "26",
       "Atenção! O campo CAMPO LIVRE (CAMPO_LIVRE) vai até a posição 45 e o código de barras possui apenas 44 "
       "posições!\rVerifique a posição e o tamanho do campo."},
      {"Código Barra", "38", "10",
       "Atenção! O campo CAMPO LIVRE (CAMPO_LIVRE) vai até a posição 47 e o código de barras possui apenas 44 "
       "posições!\rVerifique a posição e o tamanho do campo."},
      {"Linha Digitável", "38", "10", nullptr},
      {"Linha Digitável", "1", "48",
       "Atenção! O campo CAMPO LIVRE (CAMPO_LIVRE) vai até a posição 48 e a linha digitável possui apenas 47 "
       "posições!\rVerifique a posição e o tamanho do campo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.posicao + "/" + c.tamanho);
    // Bank 748 starts each case without rows, so Linhas shows the row of this case or nothing.
    testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
    NoBanco(748, [&](bank::TF_BancoDetalhe& d) {
      presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
        bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
        user.Type(*r.DBEdit2, "CAMPO_LIVRE");
        user.Type(*r.DBEdit3, "campo livre");
        user.Type(*r.DBEdit4, c.posicao);
        user.Type(*r.DBEdit5, c.tamanho);
        user.Choose(*r.DBRadioGroup1, c.tipo);
        if (c.mensagem) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
        user.Click(*r.B_Grava);
        EXPECT_EQ(r.Visible(), c.mensagem != nullptr);
        // A stored row has closed the dialog, so the checks below, which need it open, apply only
        // to a refusal.
        if (!c.mensagem) return;
        EXPECT_TRUE(r.DBEdit4->Focused());
        EXPECT_EQ(d.Q_Config_Boleto->State(), data::DataSetState::Insert);
        EXPECT_EQ(r.DBEdit5->Text(), c.tamanho) << "the row keeps what was typed";
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        user.Click(*r.B_Sair);
      });
      user.Click(*d.B_Adiciona);
    });
    // The expected kind is read from the first letter of the choice: "Linha Digitável" gives 1 and
    // "Código Barra" gives 0. The new row took the highest order in the table, so max(ordem) is
    // its own order.
    EXPECT_EQ(Linhas(748), c.mensagem ? ""
                                      : std::string(c.tipo[0] == 'L' ? "1" : "0") + ":" +
                                            Sql("SELECT max(ordem) FROM velor_fin.config_boleto") +
                                            ":CAMPO_LIVRE:" + c.posicao + ":" + c.tamanho);
  }
  // A stored row changed past the typed line: Banco do Brasil's first piece of the free field.
  const std::string antes = Linhas(1);
  NoBanco(1, [&](bank::TF_BancoDetalhe& d) {
    // ASSERT_TRUE returns only from this script when the row isn't found; NoBanco still closes the
    // bank dialog afterwards.
    ASSERT_TRUE(d.Q_Config_Boleto->Locate("DESCRICAO", rtl::Variant("CAMPO LIVRE 1")));
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
      bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
      // The row starts at position 5, so size 50 would end it at 5 + 50 - 1 = 54, past the typed
      // line's 47.
      user.Type(*r.DBEdit5, "50");
      presenter.ExpectMessage(ui::MsgDlgType::Error,
                              "Atenção! O campo CAMPO LIVRE 1 (CAMPO_LIVRE) vai até a posição 54 e a linha digitável "
                              "possui apenas 47 posições!\rVerifique a posição e o tamanho do campo.");
      user.Click(*r.B_Grava);
      EXPECT_TRUE(r.Visible());
      // Read while the dialog is still open: the refused size has not reached the database.
      EXPECT_EQ(Linhas(1), antes);
      // The row's own size again, so this save goes through and the rows end up equal to the text
      // taken at the start.
      user.Type(*r.DBEdit5, "5");
      user.Click(*r.B_Grava);
      EXPECT_FALSE(r.Visible());
    });
    user.Click(*d.B_Modifica);
  });
  EXPECT_EQ(Linhas(1), antes);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A position or a size that is not a whole number from 1 is refused on saving, naming the field; the
// dialog keeps what was typed, with the focus on the box at fault, and nothing is stored (the column
// would round "2,5" to 3, and a piece before position 1 would be cut shorter).
TEST_F(ConfigBoleto, APositionAndASizeAreWholeNumbersFromOne) {
  // The messages are put together from these parts. An empty box gets "informada" or "informado",
  // agreeing with posição or tamanho, while a number below 1 is quoted back as typed.
  const std::string posicao = "Atenção! A posição do campo CAMPO LIVRE (CAMPO_LIVRE) deve ser ";
  const std::string tamanho = "Atenção! O tamanho do campo CAMPO LIVRE (CAMPO_LIVRE) deve ser ";
  const std::string verifique = "!\rVerifique a posição e o tamanho do campo.";
  // The first case is the widest piece a barcode takes, 1 + 44 - 1 = 44, and is stored. Each of
  // the others has one box at fault and a valid value in the other, so the message and the focus
  // can point to one box only.
  const struct {
    const char* posicao;
    const char* tamanho;
    std::string mensagem;  // empty: stored
    // Cases that leave this out expect the focus on the position; the three with a bad size set it
    // to true.
    bool focoNoTamanho = false;
  } casos[] = {
      {"1", "44", ""},
      {"0", "5", posicao + "um número inteiro a partir de 1, e não 0" + verifique},
      {"-3", "5", posicao + "um número inteiro a partir de 1, e não -3" + verifique},
      {"", "5", posicao + "informada: um número inteiro a partir de 1" + verifique},
      {"20", "0", tamanho + "um número inteiro a partir de 1, e não 0" + verifique, true},
      {"20", "-5", tamanho + "um número inteiro a partir de 1, e não -5" + verifique, true},
      {"20", "", tamanho + "informado: um número inteiro a partir de 1" + verifique, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.posicao) + "/" + c.tamanho);
    testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 748");
    NoBanco(748, [&](bank::TF_BancoDetalhe& d) {
      presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
        bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
        user.Type(*r.DBEdit2, "CAMPO_LIVRE");
        user.Type(*r.DBEdit3, "campo livre");
        user.Type(*r.DBEdit4, c.posicao);
        user.Type(*r.DBEdit5, c.tamanho);
        if (!c.mensagem.empty()) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
        user.Click(*r.B_Grava);
        // The dialog stays open exactly when a message was expected.
        EXPECT_EQ(r.Visible(), !c.mensagem.empty());
        if (c.mensagem.empty()) return;
        EXPECT_TRUE((c.focoNoTamanho ? r.DBEdit5 : r.DBEdit4)->Focused());
        EXPECT_EQ(d.Q_Config_Boleto->State(), data::DataSetState::Insert);
        // The box must show the typed text itself, including an empty one, and not a corrected
        // number.
        EXPECT_EQ(r.DBEdit4->Text(), c.posicao) << "the row keeps what was typed";
        EXPECT_EQ(r.DBEdit5->Text(), c.tamanho);
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        user.Click(*r.B_Sair);
      });
      user.Click(*d.B_Adiciona);
    });
    // The kind is not chosen in this test, so a stored row keeps the new row's default kind 0, and
    // its order is again the highest in the table.
    EXPECT_EQ(Linhas(748), c.mensagem.empty() ? "0:" + Sql("SELECT max(ordem) FROM velor_fin.config_boleto") +
                                                    ":CAMPO_LIVRE:" + c.posicao + ":" + c.tamanho
                                              : "");
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(ConfigBoleto, ThePickListOffersTheTitlesColumns) {
  NoBanco(237, [&](bank::TF_BancoDetalhe& d) {
    // B_Modifica edits the grid's current row, so this picks the row that the query at the end
    // reads with LIMIT 1.
    d.Q_Config_Boleto->First();
    presenter.ExpectModal("F_BancoConfigBoleto", [&](ui::Form&) {
      bank::TF_BancoConfigBoleto& r = *F_BancoConfigBoleto;
      // Expected before F3 is pressed, since that key opens the search from inside the row dialog.
      presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
        EXPECT_FALSE(Busca().Panel1->Visible());
        EXPECT_EQ(Busca().DBGrid1->Columns(0).TitleCaption(), "Nome do Campo");
        // The list is measured against the database's own catalogue, so a column added to
        // titulo_pagar needs no change here.
        EXPECT_EQ(Busca().DBGrid1->RowCount(),
                  std::stoi(Sql("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'velor_fin' "
                                "AND table_name = 'titulo_pagar'")));
        // Moves the search to the wanted column name; Enter then takes the current row and puts
        // its name into DBEdit2.
        ASSERT_TRUE(Busca().Query->Locate("Nome do Campo", rtl::Variant("FATOR_VENCIMENTO")));
        user.Key(*Busca().DBGrid1, "Enter");
      });
      user.Key(*r.DBEdit2, "F3");
      EXPECT_EQ(r.DBEdit2->Text(), "FATOR_VENCIMENTO");
      // No message is expected, so a name taken from the list also has to pass the check that
      // typed names go through.
      user.Click(*r.B_Grava);
    });
    user.Click(*d.B_Modifica);
  });
  EXPECT_EQ(Sql("SELECT nome_campo FROM velor_fin.config_boleto WHERE codigo_banco = 237 ORDER BY tipo, ordem LIMIT 1"),
            "FATOR_VENCIMENTO");
}

TEST_F(ConfigBoleto, ExcluiDeletesTheRowAfterTheQuestion) {
  const std::string antes = Sql("SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 237");
  NoBanco(237, [&](bank::TF_BancoDetalhe& d) {
    // Answered with yes, so the grid's current row is deleted. The dialog is then left without
    // saving the bank, and the count must already be one lower.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
    user.Click(*d.B_Exclui);
  });
  EXPECT_EQ(std::stoi(Sql("SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 237")), std::stoi(antes) - 1);
}

// ---------------------------------------------------------------- the copy

struct Pergunta {
  ui::MsgDlgType tipo;
  const char* texto;
  // The button the presenter presses for this message; mrOk is used where there is nothing to
  // decide.
  ui::ModalResult resposta;
};

struct CasoCopia {
  // Shown in failures, and also picks the source: a name that starts with "from 748" opens bank
  // 748, any other opens bank 237. Renaming a case can therefore change what it tests.
  const char* nome;
  const char* destino;      // typed into "Banco Destino"
  bool barras, digitavel;   // the boxes as the person leaves them
  // The messages in the order they must appear, from the click on B_Ok to the end of that attempt.
  std::vector<Pergunta> perguntas;
  const char* destinoDepois;  // bank 1's rows afterwards: "" as before, "ORIGEM" bank 237's, "DIGITAVEL" its
                              // own barcode row and 237's typed-line rows
};

// ConfigBoleto already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class Copia : public ConfigBoleto, public ::testing::WithParamInterface<CasoCopia> {};

// Bank 1 starts with one barcode and one typed-line row of its own; bank 748 has none.
TEST_P(Copia, CopiesTheKindsTickedReplacingTheDestinationsRowsInOneGo) {
  const CasoCopia& c = GetParam();
  testsupport::Exec(conn, "DELETE FROM velor_fin.config_boleto WHERE codigo_banco = 1;"
                          "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, tipo) "
                          "VALUES (500, 1, 'MOEDA', 4, 1, 0), (501, 1, 'MOEDA', 4, 1, 1)");
  const std::string antes = Linhas(1);
  const std::string origem = Linhas(237);
  // The text expected when only the typed line is copied: bank 1 keeps its own kind 0 row and
  // takes bank 237's kind 1 rows. It is read before the copy and sorted as Linhas sorts, or the
  // texts could not be compared.
  const std::string soDigitavel = Sql(
      "SELECT string_agg(tipo || ':' || ordem || ':' || nome_campo || ':' || posicao || ':' || tamanho, ',' "
      "ORDER BY tipo, ordem, nome_campo) FROM velor_fin.config_boleto "
      "WHERE (codigo_banco = 1 AND tipo = 0) OR (codigo_banco = 237 AND tipo = 1)");
  NoBanco(std::string(c.nome).starts_with("from 748") ? 748 : 237, [&](bank::TF_BancoDetalhe& d) {
    presenter.ExpectModal("F_BancoCopiaConfigBoleto", [&](ui::Form& w) {
      bank::TF_BancoCopiaConfigBoleto& k = *F_BancoCopiaConfigBoleto;
      EXPECT_EQ(w.Caption(), "Copiar Configuração do Boleto de um Banco para Outro");
      EXPECT_TRUE(k.CheckBox1->Focused());
      EXPECT_TRUE(k.CheckBox1->Checked() && k.CheckBox2->Checked());
      user.Type(*k.NumEdit1, c.destino);
      user.Key(*k.NumEdit1, "Tab");
      // Both boxes start ticked, so a click is needed only for a kind the case leaves out.
      if (!c.barras) user.Click(*k.CheckBox1);
      if (!c.digitavel) user.Click(*k.CheckBox2);
      for (const Pergunta& p : c.perguntas) presenter.ExpectMessage(p.tipo, p.texto, p.resposta);
      user.Click(*k.B_Ok);
      EXPECT_TRUE(w.Visible());  // the dialog stays open after a copy or a stop
      user.Click(*k.B_Cancel);
    });
    user.Click(*d.B_Copia);
  });
  // An empty destinoDepois means no change and is replaced by the rows read before the copy; the
  // two marker words are turned into their texts in the next check.
  const std::string depois = *c.destinoDepois ? c.destinoDepois : antes;
  EXPECT_EQ(Linhas(1), depois == "ORIGEM" ? origem : depois == "DIGITAVEL" ? soDigitavel : depois);
  // Whatever the outcome, bank 237's rows are the same as before.
  EXPECT_EQ(Linhas(237), origem);
  // Copied rows take keys of their own.
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.config_boleto WHERE sequencial_config_boleto IS NULL"), "0");
  // PostgreSQL gives a true comparison back as the text "t".
  EXPECT_EQ(Sql("SELECT count(DISTINCT sequencial_config_boleto) = count(*) FROM velor_fin.config_boleto"), "t");
}

using enum ui::MsgDlgType;
const char* const kRegrava = "O Banco Destino já possui configurações! Deseja regravá-las?";
// "0237" is refused as the same bank, so the destination is compared as a number. Declining the
// first question from 748 ends the attempt. Accepting both leaves no kind to copy and brings the
// same warning as unticking both boxes. The tests are named by index because the case names hold
// spaces and commas, which GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    Casos, Copia,
    ::testing::Values(
        CasoCopia{"both kinds over a destination with rows", "1", true, true,
                  {{Confirmation, kRegrava, ui::mrYes}, {Information, "Copia Efetuada!", ui::mrOk}}, "ORIGEM"},
        CasoCopia{"declining to overwrite", "1", true, true, {{Confirmation, kRegrava, ui::mrNo}}, ""},
        CasoCopia{"only the typed line", "1", false, true,
                  {{Confirmation, kRegrava, ui::mrYes}, {Information, "Copia Efetuada!", ui::mrOk}}, "DIGITAVEL"},
        CasoCopia{"the same bank with a leading zero", "0237", true, true,
                  {{Error, "Não é permitido fazer a copia para o mesmo banco!", ui::mrOk}}, ""},
        CasoCopia{"an empty destination", "", true, true,
                  {{Error, "Banco Destino não cadastrado! Por favor, verifique!", ui::mrOk}}, ""},
        CasoCopia{"an unregistered destination", "999", true, true,
                  {{Error, "Banco Destino não cadastrado! Por favor, verifique!", ui::mrOk}}, ""},
        // The box stands for a bank's code: its three digits bound it, not a whole number's eighteen.
        CasoCopia{"a destination past a bank code's digits", "1237", true, true,
                  {{Error, "Valor numérico grande demais para o campo \"Banco Destino\": ele aceita até 3 dígitos antes "
                           "da vírgula.", ui::mrOk}},
                  ""},
        CasoCopia{"neither kind", "1", false, false,
                  {{Warning, "Nenhum tipo de origem marcado para copiar! Marque Código de Barras ou Linha Digitável.",
                    ui::mrOk}},
                  ""},
        CasoCopia{"from 748, which has no rows: declining", "1", true, true,
                  {{Confirmation,
                    "O Banco Origem não possui configurações para Código de Barras! Deseja continuar mesmo assim?",
                    ui::mrNo}},
                  ""},
        CasoCopia{"from 748, which has no rows: going on with nothing", "1", true, true,
                  {{Confirmation,
                    "O Banco Origem não possui configurações para Código de Barras! Deseja continuar mesmo assim?",
                    ui::mrYes},
                   {Confirmation,
                    "O Banco Origem não possui configurações para Linha Digitável! Deseja continuar mesmo assim?",
                    ui::mrYes},
                   {Warning, "Nenhum tipo de origem marcado para copiar! Marque Código de Barras ou Linha Digitável.",
                    ui::mrOk}},
                  ""}),
    [](const ::testing::TestParamInfo<CasoCopia>& i) { return "Caso" + std::to_string(i.index); });

// Rows stored before the registry refused them are not carried to another bank: the copy names
// them after its success, and stops without a change when no row of the kinds could be copied.
TEST_F(ConfigBoleto, TheCopyLeavesTheRowsTheRegistryWouldRefuseAndNamesThem) {
  const char* const kRegravaPergunta = "O Banco Destino já possui configurações! Deseja regravá-las?";
  // Bank 341 is emptied so that the first copy meets no overwrite question. The rows to be refused
  // are written straight to the database, past the dialog's checks: a barcode piece ending at 40 +
  // 8 - 1 = 47, one with size -5, one with size 0 and a typed-line piece at position 0. Bank 748's
  // typed-line row is a good one.
  testsupport::Exec(conn, R"SQL(
    DELETE FROM velor_fin.config_boleto WHERE codigo_banco IN (341, 748);
    UPDATE velor_fin.config_boleto SET posicao = 0 WHERE codigo_banco = 237 AND tipo = 1 AND descricao = 'CAMPO LIVRE 1';
    INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo) VALUES
      (900, 237, 'NOSSO_NUMERO', 40, 8, 'NOSSO NÚMERO', 0), (901, 237, 'CARTEIRA', 24, -5, NULL, 0), (903, 748, 'MOEDA', 4, 0, NULL, 0), (904, 748, 'MOEDA', 4, 1, NULL, 1);
  )SQL");
  // The rows of 237 that should arrive: the order limit leaves out the two inserted barcode rows,
  // and the position test leaves out the typed-line row set to 0.
  const std::string bons = Sql(
      "SELECT string_agg(tipo || ':' || ordem || ':' || nome_campo || ':' || posicao || ':' || tamanho, ',' "
      "ORDER BY tipo, ordem, nome_campo) FROM velor_fin.config_boleto WHERE codigo_banco = 237 AND ordem < 900 "
      "AND posicao > 0");
  const std::string antes748 = Linhas(748);
  // Runs one copy from the given source, with the messages in the order listed. B_Cancel closes
  // the dialog, which stays open after B_Ok.
  auto copia = [&](int origem, const char* destino, bool barras, bool digitavel, const std::vector<Pergunta>& perguntas) {
    NoBanco(origem, [&](bank::TF_BancoDetalhe& d) {
      presenter.ExpectModal("F_BancoCopiaConfigBoleto", [&](ui::Form&) {
        bank::TF_BancoCopiaConfigBoleto& k = *F_BancoCopiaConfigBoleto;
        user.Type(*k.NumEdit1, destino);
        user.Key(*k.NumEdit1, "Tab");
        if (!barras) user.Click(*k.CheckBox1);
        if (!digitavel) user.Click(*k.CheckBox2);
        for (const Pergunta& p : perguntas) presenter.ExpectMessage(p.tipo, p.texto, p.resposta);
        user.Click(*k.B_Ok);
        user.Click(*k.B_Cancel);
      });
      user.Click(*d.B_Copia);
    });
  };
  // The refused barcode rows are named before the typed-line one. CARTEIRA has no description, so
  // its field name stands alone, without a second name in brackets.
  copia(237, "341", true, true,
        {{Information,
          "Copia Efetuada!\rNão foram copiadas as linhas que o cadastro recusaria: NOSSO NÚMERO (NOSSO_NUMERO) "
          "(Código Barra), posição 40 e tamanho 8; CARTEIRA (Código Barra), posição 24 e tamanho -5; CAMPO LIVRE 1 "
          "(CAMPO_LIVRE) (Linha Digitável), posição 0 e tamanho 5.",
          ui::mrOk}});
  EXPECT_EQ(Linhas(341), bons);
  // Only the typed line of 748, whose one barcode row is refused: that copy goes on; the barcode
  // alone stops, and the destination keeps its rows.
  copia(748, "341", true, false,
        {{Warning,
          "Nenhuma linha do Banco Origem pode ser copiada: o cadastro recusaria todas elas! Corrija-as no Banco "
          "Origem: MOEDA (Código Barra), posição 4 e tamanho 0.",
          ui::mrOk}});
  // Bank 341 has rows by now, yet no overwrite question was expected: with nothing to copy, the
  // attempt stops before asking.
  EXPECT_EQ(Linhas(341), bons);
  // This time a good row exists, so the overwrite question comes up. The refused barcode row is
  // not mentioned, because its kind is not ticked.
  copia(748, "341", false, true,
        {{Confirmation, kRegravaPergunta, ui::mrYes}, {Information, "Copia Efetuada!", ui::mrOk}});
  // Only kind 1 is replaced: the barcode rows that came from 237 stay, and 748's typed-line row
  // takes the place of the others. The order limit again leaves out the two barcode rows that were
  // never copied.
  EXPECT_EQ(Linhas(341), Sql("SELECT string_agg(tipo || ':' || ordem || ':' || nome_campo || ':' || posicao || ':' || "
                             "tamanho, ',' ORDER BY tipo, ordem, nome_campo) FROM velor_fin.config_boleto WHERE "
                             "(codigo_banco = 237 AND tipo = 0 AND ordem < 900) OR (codigo_banco = 748 AND tipo = 1)"));
  EXPECT_EQ(Linhas(748), antes748);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(ConfigBoleto, TheDestinationsNameShowsOnLeavingItsNumber) {
  NoBanco(237, [&](bank::TF_BancoDetalhe& d) {
    presenter.ExpectModal("F_BancoCopiaConfigBoleto", [&](ui::Form&) {
      bank::TF_BancoCopiaConfigBoleto& k = *F_BancoCopiaConfigBoleto;
      EXPECT_EQ(k.L_BancoOrigem->Caption(), "237");
      EXPECT_EQ(k.L_NomeBancoOrigem->Caption(), "BANCO BRADESCO S.A.");
      // The name appears once Tab leaves the box, not while the number is being typed.
      user.Type(*k.NumEdit1, "341");
      user.Key(*k.NumEdit1, "Tab");
      EXPECT_EQ(k.Label36->Caption(), "ITAU UNIBANCO S.A.");
      presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
        EXPECT_EQ(Busca().DBGrid1->Columns(1).TitleCaption(), "CÓDIGO");
        user.Type(*Busca().Word_Search, "sicredi");
        user.Key(*Busca().Word_Search, "Enter");
      });
      // F3 opens the search expected above; its choice fills both the number and the name, with no
      // Tab needed.
      user.Key(*k.NumEdit1, "F3");
      EXPECT_EQ(k.NumEdit1->Value(), 748);
      EXPECT_EQ(k.Label36->Caption(), "SICREDI");
      // No bank's name goes with 0, so leaving the box must clear the name left by the previous
      // choice.
      user.Type(*k.NumEdit1, "0");
      user.Key(*k.NumEdit1, "Tab");
      EXPECT_EQ(k.Label36->Caption(), "");
      user.Click(*k.B_Cancel);
    });
    user.Click(*d.B_Copia);
  });
}

}  // namespace
