// The electronic-payment parameter window, opened through its entry point on the headless
// presenter against the test database: its tabs, the DDA row's validation and the allowed users.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "tests/forms/DireitosTest.h"
#include "tests/forms/FormsTest.h"

namespace {

using epayments::F_Parametro_Pagamento_Eletronico;
using epayments::TF_Parametro_Pagamento_Eletronico;

// Seeds the rows whose keys the tests below spell out. The parameter tables are emptied and
// refilled so that counts and lists come out exact, while banks, agencies, accounts and
// occurrences are only added if absent. Bank 237 has accounts 9001 (not default) and 9002
// (default), and bank 341 has 9003 (default). The INSS description is 300 characters long on
// purpose, more than the window's field holds, and DDA row 5 starts with DDA in use, a bank and a
// layout, so it passes validation as it stands.
constexpr const char* kFixture = R"SQL(
DELETE FROM velor_fin.parametro_dda_usuario;
DELETE FROM velor_fin.parametro_eletronico_dda;
DELETE FROM velor_fin.parametro_pagamento_eletronico;
DELETE FROM velor_fin.usuario_pagamento_eletronico;
DELETE FROM velor_rh.parametro_pagamento_inss;
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco'), (341, 'Itaú') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
  VALUES (901, 237, '0100', 'A'), (902, 341, '0200', 'B') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9001, 901, '1111', 'Bradesco 1'), (9002, 901, '2222', 'Bradesco 2'), (9003, 902, '3333', 'Itaú 1')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, padrao)
  VALUES (237, 9001, 0), (237, 9002, 1), (341, 9003, 1);
INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome, envia_banco)
  VALUES (1, 'ANA', 1);
INSERT INTO velor_rh.parametro_pagamento_inss VALUES (1, '2100', repeat('x', 300));
INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao,
  tipo_modificacao, atualiza_titulo) VALUES (8801, 'Desconto DDA', 'N', 'A', 'A', 1), (8802, 'Juros DDA', 'N', 'V', 'A', 1)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout)
  VALUES (5, 1, 'BR', 'CNAB500');
)SQL";

// Gives each test a freshly seeded database and two helpers: one opens the window, the other reads
// stored values through the connection, so assertions see what was written and not what a dataset
// still holds in memory.
class ParametroPagamentoTest : public formstest::FormsTest {
 protected:
  // The base set-up runs first because the fixture is executed on the connection inherited from
  // it.
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::Exec(conn, kFixture);
  }
  // The entry point returns nothing; the window is picked up from its global pointer. The check is
  // an EXPECT because an ASSERT can only stand in a function returning void.
  TF_Parametro_Pagamento_Eletronico& Abre() {
    epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
    EXPECT_TRUE(F_Parametro_Pagamento_Eletronico);
    return *F_Parametro_Pagamento_Eletronico;
  }
  // The result is text, so counts and amounts are compared as strings such as "0" or "2.00".
  std::string Sql(const std::string& s) { return testsupport::Scalar(conn, s); }
};

// Opening puts both the account list and the DDA row in Edit without any user action. That is why
// leaving the window asks about the DDA tab even when nothing was typed, and why the other tests
// either answer that question or end the edit first.
TEST_F(ParametroPagamentoTest, OpensWithItsFourTabsAndListsAndOnlyOneAtATime) {
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  EXPECT_EQ(w.Caption(), "Parâmetros Pagamento Eletrônico");
  ASSERT_EQ(w.PageControl1->PageCount(), 4);
  const char* captions[] = {"Usuários", "Parâmetros", "Códigos de Pagamento INSS", "DDA"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.PageControl1->Pages(i)->Caption(), captions[i]);
  EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1);
  EXPECT_EQ(w.Q_Usuario_Pagamento->FieldByName("DESCRICAO_ENVIA_BANCO").AsString(), "Sim");
  // The stored text has 300 characters and the field shows 250. The last check of this test reads
  // 300 again, so the shortened text was not written back.
  EXPECT_EQ(w.Q_ParametroPagamentoINSS->FieldByName("DESCRICAO").AsString().size(), 250u);
  EXPECT_EQ(w.Q_Parametro->State(), data::DataSetState::Edit);
  EXPECT_EQ(w.Q_ParametrosDDA->State(), data::DataSetState::Edit);
  EXPECT_TRUE(w.b_adiciona->Enabled());
  // A second call brings the open window forward instead of making another.
  epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
  // Compares addresses: the global pointer must still hold the very window opened first.
  EXPECT_EQ(F_Parametro_Pagamento_Eletronico.get(), &w);
  // Closing after a visit that changed nothing writes nothing.
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrYes);
  // The answer is registered before the click, since the click itself raises the question.
  user.Click(*w.B_Sair);
  EXPECT_FALSE(w.Visible());
  // The question was answered with yes and the account list had been left in Edit, yet 9002 must
  // still be the default of bank 237 and 9001 must not.
  EXPECT_EQ(Sql("SELECT string_agg(codigo_banco || '/' || sequencial_conta_corrente || '=' || padrao, ',' ORDER BY 2) "
                "FROM velor_fin.parametro_pagamento_eletronico"),
            "237/9001=0,237/9002=1,341/9003=1");
  EXPECT_EQ(Sql("SELECT length(descricao) FROM velor_rh.parametro_pagamento_inss"), "300");
}

TEST_F(ParametroPagamentoTest, SortingATitleOrdersTheListByThatColumnAscending) {
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  // Ends the edit that opening started, so the list is re-sorted from Browse.
  w.Q_Parametro->Cancel();
  // The same title is sorted twice: the second pass must neither add a second clause nor turn the
  // order to descending.
  for (int clique = 0; clique < 2; ++clique) w.OrdenaColunaGrid(w.DBGrid2->Columns(0));
  EXPECT_NE(w.Q_Parametro->SQL().Text().find("/* Clausula ORDER BY */\r\nORDER BY \"CODIGO_BANCO\""), std::string::npos);
  const std::string texto = w.Q_Parametro->SQL().Text();
  // Equal first and last positions mean the marker occurs exactly once, given that the check above
  // already found it.
  EXPECT_EQ(texto.find("/* Clausula ORDER BY */"), texto.rfind("/* Clausula ORDER BY */"));
  // Of the rows 237, 237 and 341, ascending order puts 237 at the start and 341 at the end.
  w.Q_Parametro->First();
  EXPECT_EQ(w.Q_Parametro->FieldByName("CODIGO_BANCO").AsString(), "237");
  w.Q_Parametro->Last();
  EXPECT_EQ(w.Q_Parametro->FieldByName("CODIGO_BANCO").AsString(), "341");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrNo);
  user.Click(*w.B_Sair);
}

// Pins which defaults a new default clears. Before the post the accounts stand at 9001=0, 9002=1,
// 9003=1; after 9001 of bank 237 is marked they stand at 1, 1, 0. The row of bank 341 loses its
// mark, and 9002, of the same bank as 9001, keeps it.
TEST_F(ParametroPagamentoTest, DefaultAccountClearsOnlyTheOtherBanksDefaults) {
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  w.Q_Parametro->Cancel();
  // Must succeed before the edit, otherwise the mark would be set on whichever row happens to be
  // current.
  ASSERT_TRUE(w.Q_Parametro->Locate("SEQUENCIAL_CONTA_CORRENTE", rtl::Variant(9001)));
  w.Q_Parametro->Edit();
  w.Q_Parametro->FieldByName("PADRAO").SetAsInteger(1);
  w.Q_Parametro->Post();
  EXPECT_EQ(Sql("SELECT string_agg(sequencial_conta_corrente || '=' || padrao, ',' ORDER BY sequencial_conta_corrente) "
                "FROM velor_fin.parametro_pagamento_eletronico"),
            "9001=1,9002=1,9003=0");
  // The post leaves the list in Browse, so the only question left on closing is the one about the
  // DDA row.
  EXPECT_EQ(w.Q_Parametro->State(), data::DataSetState::Browse);
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrNo);
  user.Click(*w.B_Sair);
}

TEST_F(ParametroPagamentoTest, EmptyListsAndNoDdaRowStartNoRowAndStoreNothing) {
  // Runs after the fixture and before the window opens, because the window decides on opening
  // whether there is a row to edit.
  testsupport::Exec(conn, "DELETE FROM velor_fin.parametro_eletronico_dda; DELETE FROM velor_fin.parametro_pagamento_eletronico;"
                          "DELETE FROM velor_rh.parametro_pagamento_inss;");
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  // With no row to edit the datasets stay in Browse; no blank row is started in its place. The DDA
  // tab is disabled for the same reason.
  EXPECT_EQ(w.Q_Parametro->State(), data::DataSetState::Browse);
  EXPECT_EQ(w.Q_ParametrosDDA->State(), data::DataSetState::Browse);
  EXPECT_FALSE(w.TabSheet4->Enabled());
  // Changing or deleting on an empty list opens no dialog and asks nothing.
  user.Click(*w.TabSheet2);
  // No modal or message is registered for these clicks, so they are expected to do nothing at all.
  for (ui::SpeedButton* b : {w.SpeedButton2, w.SpeedButton3}) user.Click(*b);
  user.Click(*w.TabSheet3);
  for (ui::SpeedButton* b : {w.SpeedButton5, w.SpeedButton6}) user.Click(*b);
  // A row the DDA dataset has no statement to insert is refused loudly, never passed for saved.
  w.Q_ParametrosDDA->Append();
  // Goes straight to the dataset, since the tab is disabled. DDA is set to 0 so that the
  // validation, which asks for a bank and a layout only when DDA is in use, lets the post reach
  // the missing insert statement.
  w.Q_ParametrosDDA->FieldByName("ID_PARAMETRO_ELETRONICO_DDA").SetAsInteger(7);
  w.Q_ParametrosDDA->FieldByName("UTILIZA_DDA").SetAsInteger(0);
  // A try block instead of EXPECT_THROW, so that the message can be compared as well as the type.
  try {
    w.Q_ParametrosDDA->Post();
    ADD_FAILURE() << "an insert without an insert statement passed";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "The update object has no insert statement: the change cannot be saved");
  }
  // Drops the refused row; after that the window closes without a question.
  w.Q_ParametrosDDA->CancelUpdates();
  w.Close();
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.parametro_eletronico_dda"), "0");
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.parametro_pagamento_eletronico"), "0");
}

// One set of values for the DDA row. A null pointer means the field is cleared, which differs from
// "0": the first two cases tell a stored zero from a null. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct CasoDDA {
  const char* nome;
  const char* utiliza, *banco, *layout, *similaridade, *margem, *desconto, *acrescimo;
  const char* aviso;  // nullptr: accepted
};

// GoogleTest finds this by argument lookup in the same namespace and prints the case's name;
// without it a failing case would be shown as raw bytes.
void PrintTo(const CasoDDA& c, std::ostream* os) { *os << c.nome; }

class ValidacaoDDA : public ParametroPagamentoTest, public ::testing::WithParamInterface<CasoDDA> {};

// Fills the row through the dataset, not the controls, and posts it. A refused case must warn,
// raise EAbort and stay in Edit; an accepted one is read back from the database.
TEST_P(ValidacaoDDA, RefusesWithItsMessageAndKeepsTheRowInEdit) {
  const CasoDDA& c = GetParam();
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  data::DataSet& d = *w.Q_ParametrosDDA;
  // Needs no call to Edit first, because opening the window already put the row in that state. A
  // null clears the field instead of storing an empty text.
  auto poe = [&](const char* campo, const char* v) {
    if (v) d.FieldByName(campo).SetAsString(v); else d.FieldByName(campo).Clear();
  };
  poe("UTILIZA_DDA", c.utiliza);
  poe("TIPO_BANCO", c.banco);
  poe("LAYOUT", c.layout);
  poe("UTILIZA_SIMILARIDADE", c.similaridade);
  // Set as a number, so the field's own reading of typed text plays no part in this test.
  if (c.margem) d.FieldByName("MARGEM_VALOR").SetAsFloat(std::stod(c.margem));
  else d.FieldByName("MARGEM_VALOR").Clear();
  poe("OCORRENCIA_DESCONTO", c.desconto);
  poe("OCORRENCIA_ACRESCIMO", c.acrescimo);
  if (c.aviso) {
    presenter.ExpectMessage(ui::MsgDlgType::Warning, c.aviso);
    // EAbort is the silent exception: the user has already had the warning, and no second message
    // may follow.
    EXPECT_THROW(d.Post(), rtl::EAbort);
    EXPECT_EQ(d.State(), data::DataSetState::Edit);
    // Leaves Edit, so that closing below finds nothing to ask about.
    d.Cancel();
  } else {
    d.Post();
    // Nulls are read as empty text to match the expected string. For the case whose DDA flag was
    // cleared the result must be "0||", the null having been stored as zero.
    EXPECT_EQ(Sql("SELECT utiliza_dda || '|' || coalesce(tipo_banco, '') || '|' || coalesce(layout, '') "
                  "FROM velor_fin.parametro_eletronico_dda"),
              std::string(c.utiliza ? c.utiliza : "0") + "|" + (c.banco ? c.banco : "") + "|" + (c.layout ? c.layout : ""));
  }
  w.Close();
}

const char* const kBanco = "É necessário informar a Entidade Financeira da Aba \"DDA\" .Por favor verifique!";
const char* const kLeiaute = "É necessário informar o Leiaute da Aba \"DDA\" .Por favor verifique!";
const char* const kMargem = "O valor do campo \"Margem\" na aba \"DDA\" deve ser maior que zero";
const char* const kDesconto = "É necessário informar o campo \"Ocorrência Desconto\" na aba \"DDA\"";
const char* const kAcrescimo = "É necessário informar o campo \"Ocorrência Acréscimo\" na aba \"DDA\"";

// Each refused case breaks one rule only, so its message cannot come from another. With similarity
// at 0 the margin and the occurrences may be null; with 1 they are needed, and the margin must
// exceed zero: null, 0 and -1 are refused and 0.01 passes.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidacaoDDA,
    ::testing::Values(CasoDDA{"SemDDASemBanco", "0", nullptr, nullptr, "0", nullptr, nullptr, nullptr, nullptr},
                      CasoDDA{"NuloViraZero", nullptr, nullptr, nullptr, "0", nullptr, nullptr, nullptr, nullptr},
                      CasoDDA{"SemBanco", "1", nullptr, "CNAB240", "0", nullptr, nullptr, nullptr, kBanco},
                      CasoDDA{"SemLeiaute", "1", "BR", nullptr, "0", nullptr, nullptr, nullptr, kLeiaute},
                      CasoDDA{"MargemNula", "1", "BR", "CNAB240", "1", nullptr, "8801", "8802", kMargem},
                      CasoDDA{"MargemZero", "1", "BR", "CNAB240", "1", "0", "8801", "8802", kMargem},
                      CasoDDA{"MargemNegativa", "1", "BR", "CNAB240", "1", "-1", "8801", "8802", kMargem},
                      CasoDDA{"SemDesconto", "1", "BR", "CNAB240", "1", "0.01", nullptr, "8802", kDesconto},
                      CasoDDA{"SemAcrescimo", "1", "SA", "CNAB240", "1", "0.01", "8801", nullptr, kAcrescimo},
                      CasoDDA{"Completo", "1", "SA", "CNAB600", "1", "0.01", "8801", "8802", nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ParametroPagamentoTest, SimilarityBoxStaysOnWhileUsersAreAllowedAndSwitchesTheControls) {
  // Makes row 5 complete for similarity and allows one user on it; the 5 in the insert is that
  // row's key. With the user present the box may not be switched off.
  testsupport::Exec(conn,
                    "UPDATE velor_fin.parametro_eletronico_dda SET utiliza_similaridade = 1, margem_valor = 2, "
                    "ocorrencia_desconto = 8801, ocorrencia_acrescimo = 8802;"
                    "INSERT INTO velor_fin.parametro_dda_usuario VALUES (1, 5, 'ANA');");
  TF_Parametro_Pagamento_Eletronico& w = Abre();
  user.Click(*w.TabSheet4);
  EXPECT_TRUE(w.edt_Margem->Enabled());
  presenter.ExpectMessage(ui::MsgDlgType::Warning,
                          "Para desatiovar o parâmetro \"Utiliza similaridade na identificação do Título a Pagar\", é "
                          "necessário remover todos os \"Usuários Permitidos\" primeiro.");
  // The click is undone by the window: after the warning the box is checked again and the margin
  // stays enabled.
  user.Click(*w.cbUtilizaSimilaridade);
  EXPECT_TRUE(w.cbUtilizaSimilaridade->Checked());
  EXPECT_TRUE(w.edt_Margem->Enabled());
  // The user goes after the question, stored at once; then the box switches the controls off.
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir o usuário?", ui::mrYes);
  user.Click(*w.sbExcluirUsuario);
  // Read before the DDA row is saved, which shows that the deletion does not wait for the save on
  // leaving.
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.parametro_dda_usuario"), "0");
  // The same click as before, now without a warning, since no allowed user is left.
  user.Click(*w.cbUtilizaSimilaridade);
  EXPECT_FALSE(w.edt_Margem->Enabled());
  EXPECT_TRUE(w.Q_ParametrosDDA->FieldByName("OCORRENCIA_DESCONTO").IsNull());
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrYes);
  user.Click(*w.B_Sair);
  // Switching off clears the discount occurrence, read here as "-", but keeps the margin at 2.00.
  EXPECT_EQ(Sql("SELECT utiliza_similaridade || '|' || margem_valor || '|' || coalesce(ocorrencia_desconto::text, '-') "
                "FROM velor_fin.parametro_eletronico_dda"),
            "0|2.00|-");
}


// Each set of buttons follows its own right, read on every showing: the delete buttons the delete
// right, whatever the right to change.
class DireitosParametro : public formstest::DireitosTest {
 protected:
  // Seeds the same rows on top of the rights fixture, which supplies the Direitos helper used
  // below.
  void SetUp() override {
    DireitosTest::SetUp();
    testsupport::Exec(conn, kFixture);
  }
};

TEST_F(DireitosParametro, EachSetOfButtonsFollowsItsOwnRight) {
  // A 1 takes the right away. The fourth case is the telling one for deletion: with neither insert
  // nor change allowed, the delete buttons must still be enabled.
  const struct Caso {
    int noInsert, noUpdate, noDelete;
  } casos[] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.noInsert) + std::to_string(c.noUpdate) + std::to_string(c.noDelete));
    // Set before the window opens, because the buttons take their state from the rights when it is
    // shown.
    Direitos(c.noInsert, c.noUpdate, c.noDelete);
    epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
    ASSERT_TRUE(F_Parametro_Pagamento_Eletronico);
    TF_Parametro_Pagamento_Eletronico& w = *F_Parametro_Pagamento_Eletronico;
    // Each group holds the matching button of the user, account and INSS tabs, in that order.
    const struct {
      std::vector<ui::SpeedButton*> botoes;
      bool habilitado;
    } grupos[] = {{{w.b_adiciona, w.SpeedButton1, w.SpeedButton4}, c.noInsert == 0},
                  {{w.b_modifica, w.SpeedButton2, w.SpeedButton5}, c.noUpdate == 0},
                  {{w.b_exclui, w.SpeedButton3, w.SpeedButton6}, c.noDelete == 0}};
    for (const auto& g : grupos)
      for (ui::SpeedButton* b : g.botoes) EXPECT_EQ(b->Enabled(), g.habilitado) << b->Name();
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrNo);
    user.Click(*w.B_Sair);
    // Lets the application handle what the closing left queued before the next round opens the
    // window again.
    app.ProcessMessages();
  }
}

// Without the right to change, a person may still delete rows, and they go.
TEST_F(DireitosParametro, RowsAreDeletedWithTheDeleteRightAlone) {
  Direitos(1, 1, 0);
  epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
  ASSERT_TRUE(F_Parametro_Pagamento_Eletronico);
  TF_Parametro_Pagamento_Eletronico& w = *F_Parametro_Pagamento_Eletronico;
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
  // The window opens on the user tab, so this button needs no tab click before it.
  user.Click(*w.b_exclui);
  user.Click(*w.TabSheet3);
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
  user.Click(*w.SpeedButton6);
  // Checked before the counts, so that a question that was never asked is reported as such. Both
  // deletions are then read from the database while the window is still open.
  EXPECT_TRUE(presenter.Verify());
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_fin.usuario_pagamento_eletronico"), "0");
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_rh.parametro_pagamento_inss"), "0");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrNo);
  user.Click(*w.B_Sair);
}

}  // namespace
