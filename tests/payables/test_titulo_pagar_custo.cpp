// The title's cost split through the title window and its line dialog against the server: a new
// line's proposal, the rules a line meets, the totals check on closing, deleting with the amount
// still to distribute, the split regenerated from the incoming invoice after the line is saved, and
// the lines an apportionment table adds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Exceptions.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::F_Titulo_Pagar_Detalhe_Custo;
using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

// Shared ground for the cost tests: a title 401 of 1.000,00, the title window and its detail
// window, and two helpers, Altera to work inside the detail window and NovaLinha to enter a line
// through the line dialog. Expectations are queued on the presenter before the click that triggers
// them, because the modal's script runs during that click.
class Custo : public formstest::DireitosTest {
 protected:
  // The base SetUp runs first, since the SQL below already needs its connection. Data is wiped and
  // rebuilt for each test, so a test may change settings and rows freely as long as the ones
  // changed are rebuilt here.
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    // The pairings drive the refusals tested below. Commitment 7 is paired with objects 3, 0 and
    // 4, commitment 8 with none, and commitment 9 with 3 but in a group of type X. The user is
    // employee 1, linked to object 3 alone, so object 4 exists and is paired yet is not the
    // user's. The title runs 30 days, from 5 days ago to 25 ahead, which clears a 15-day minimum
    // until a case moves the due date.
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo;
      DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario; DELETE FROM velor_fin.parametro_local_cobranca;
      DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice; DELETE FROM velor_ger.objeto_custo_funcionario;
      DELETE FROM velor_ger.empenho_conta; DELETE FROM velor_ger.objeto_custo; DELETE FROM velor_ger.empenho;
      DELETE FROM velor_ger.grupo_empenho; DELETE FROM velor_mat.nota_entrada_custo; DELETE FROM velor.log_chamada_host;
      UPDATE velor.config_velor SET calculo_faturamento = 'METODO_A', data_sistema_custo_ne = NULL;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      UPDATE velor.config_velor SET moeda_nacional = '1';
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao,
          obrigatorio_rateio_custo_pagar) VALUES (1, 'DUP', 'DUPLICATA', 0);
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
        VALUES (10, 'Aços Ltda', 'A', 1);
      INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D'), (2, 'Outros', 'X');
      INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho)
        VALUES (7, 'Material', 1), (8, 'Sem conta', 1), (9, 'Receita', 2);
      INSERT INTO velor_ger.objeto_custo VALUES (3, 'Obra', 1), (4, 'Alheio', 1);
      INSERT INTO velor_ger.objeto_custo_funcionario VALUES (3, 1);
      INSERT INTO velor_ger.empenho_conta VALUES (7, 1, 3, NULL), (7, 1, 0, NULL), (9, 1, 3, NULL), (7, 1, 4, NULL);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (401, 10, current_date - 5, current_date + 25, current_date + 25, 1000, 'C-1', 1, 1, 1, 1, 'VELOR_APP', 'D');
    )SQL");
    // The search form and the title window are created before the detail window is fetched; the
    // global F_Titulo_Pagar is pointed at this test's window so that code reaching it through the
    // global finds the same one.
    app.CreateForm(frame::F_PesquisaGlobal2);
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    // Borrowed through get(), so the fixture must not free it. The assertions stop the test here,
    // before a null window or line dialog is dereferenced in a script.
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(F_Titulo_Pagar_Detalhe_Custo);
  }

  // Opens title `chave` for editing and runs `script` while the detail window is modal. The script
  // is held by reference and runs inside B_AlteraClick, so locals captured by the caller are still
  // alive. Once the script ends the window is closed with mrCancel. With `pergunta` set, the
  // question about unsaved changes is expected too and answered No.
  void Altera(int chave, const std::function<void()>& script, bool pergunta = false) {
    titulos_teste::PosicionaLista(*f, chave, 1);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      script();
      if (pergunta)
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      // Ends the modal loop directly, without going through B_Sair, so the totals check that
      // B_Sair makes is not met here.
      d->SetModalResult(ui::mrCancel);
    });
    f->B_AlteraClick(f->B_Altera);
  }

  // One line typed into the dialog and saved.
  void NovaLinha(const char* valorProposto, const char* empenho, const char* objeto, const char* valor) {
    // The proposal is checked before anything is typed over it, which is why the caller passes it
    // as display text ("400,00") and the new amount as typed text ("399,99").
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Custo", [&](ui::Form&) {
      auto& c = *F_Titulo_Pagar_Detalhe_Custo;
      EXPECT_EQ(c.DBEdit1->Text(), valorProposto);
      // The zero total can be checked just for the first line: once a line is stored the total
      // query has a row and the caption shows that sum instead.
      if (d->Q_Total_Custo->IsEmpty()) {
        EXPECT_EQ(c.DBText13->Caption(), "0,00") << "nothing distributed yet";
      }
      EXPECT_FALSE(c.Panelhistorico->Visible()) << "no history setting";
      EXPECT_EQ(c.Label3->Caption(), "Empenho");
      // Commitment before object, because the object is looked up against the commitment already
      // entered. Tab leaves each box and so triggers its look-up; typing alone would not. An empty
      // `objeto` passes through the same steps and stores a line without an object.
      user.Type(*c.DBEdit1, valor);
      user.Type(*c.DBEdit3, empenho);
      user.Key(*c.DBEdit3, "Tab");
      user.Type(*c.DBEdit2, objeto);
      user.Key(*c.DBEdit2, "Tab");
      EXPECT_EQ(c.L_Conta_Contabil->Caption(), "");
      user.Click(*c.B_Grava);
    });
    // Comes last: the click opens the line dialog, and the script queued above answers it before
    // the click returns.
    user.Click(*d->b_adiciona);
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

// Follows one split through its life: 1.000,00 proposed and 600 entered, 400,00 proposed and
// 399,99 entered, a cent short on closing, then both lines deleted. Each step depends on the lines
// left by the one before it, so the order cannot be changed.
TEST_F(Custo, ANewLineProposesWhatIsLeftAndTheTotalsFollow) {
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    // The amount still to distribute comes from two fields. Without lines the total query has no
    // row to show, so the label is bound to the title's VALOR; with the first line it is rebound
    // to A_DISTRIBUIR.
    EXPECT_EQ(d->DBText37->DataField(), "VALOR") << "no line yet: the whole value";
    EXPECT_EQ(d->DBText37->Caption(), "1.000,00");
    EXPECT_EQ(d->DBText36->Caption(), "0,00") << "nothing distributed is an amount too";
    NovaLinha("1.000,00", "7", "3", "600");
    EXPECT_EQ(d->DBText36->Caption(), "600,00");
    EXPECT_EQ(F_Titulo_Pagar_Detalhe_Custo->DBText13->Caption(), "600,00");
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), 1);
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->FieldByName("DESCRICAO_EMPENHO").AsString(), "(7) Material");
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Obra");
    EXPECT_EQ(d->DBText37->DataField(), "A_DISTRIBUIR");
    // Title value less the lines stored: 1000 - 600 = 400, which is also what the next line must
    // propose.
    EXPECT_EQ(d->Q_Total_Custo->FieldByName("A_DISTRIBUIR").AsFloat(), 400);
    // Deliberately one cent under the 400,00 proposed, so that the closing check meets the
    // smallest possible difference.
    NovaLinha("400,00", "7", "", "399,99");
    // Read from another session, which sees committed rows alone: both lines are on the server
    // while the detail window is still open. Ordering by amount puts 399.99 ahead of the 600.00
    // entered first.
    EXPECT_EQ(OtherSessionScalar("SELECT string_agg(valor || '/' || codigo_empenho || '/' || coalesce(codigo_objeto_custo::text, '-'),"
                    " ' ' ORDER BY valor) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 401"),
              "399.99/7/- 600.00/7/3");
    // Closing checks the split against the value, where the species asks for a split.
    Exec(conn, "UPDATE velor_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 1");
    // 600,00 + 399,99 = 999,99 against 1.000,00. The species' flag was switched on with the window
    // already open, so the message depends on the flag being read when closing.
    presenter.ExpectMessage(ui::MsgDlgType::Error,
                            "O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !");
    user.Click(*d->B_Sair);
    EXPECT_TRUE(presenter.Verify());
    EXPECT_TRUE(d->IsShowing()) << "the window stays open";
    // Back to optional, so the deletions that follow are not held to the complete split the
    // closing check demands.
    Exec(conn, "UPDATE velor_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 0");
    // The last line deleted: the whole value is missing again.
    ASSERT_TRUE(d->Q_Custo_Titulo_Pagar->Locate("VALOR", rtl::Variant(600)));
    // With the 600 line gone 399,99 stays distributed, and 1.000,00 - 399,99 = 600,01 is what the
    // warning must name. The delete acts on the current row, hence the Locate before it.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "Atenção! Faltam 600,01 a serem distribuídos na apuração dos custos!!!");
    user.Click(*d->b_exclui);
    // No Locate is needed now, as a single line remains. Without it the missing amount is the
    // title's whole value again.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Warning,
                            "Atenção! Faltam 1.000,00 a serem distribuídos na apuração dos custos!!!");
    user.Click(*d->b_exclui);
    // Counted from another session before the window closes, so each delete has been committed by
    // itself and does not wait for the title to be saved.
    EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.custo_titulo_pagar"), "0");
  }, false);
}

// Posts lines straight into the dataset, without the line dialog, so what is tested is the rules
// that run on Post. Each case opens the title anew, but the database carries over from one case to
// the next: some cases rely on a setting left by an earlier one, so neither the order nor a
// `depois` can be changed alone.
TEST_F(Custo, ALineIsPostedOnlyWithACommitmentAndObjectTheUserMayCharge) {
  struct Caso {
    const char* nome;
    // Runs before the title is opened, so the window loads the values it sets. Its effect lasts
    // into later cases unless something undoes it.
    const char* preparo;  // SQL run first, or empty
    const char* empenho;
    const char* objeto;   // empty: none
    // Read just for refused cases; for a case that posts it is a filler.
    ui::MsgDlgType tipo;
    const char* mensagem;  // empty: posts
    // Runs after the line's pending changes are dropped and while the window is still open, to
    // clear what the following cases must not find.
    const char* depois = "";  // SQL run once the line was tried
    const char* valor = "";   // the line's amount, empty: the one proposed
  };
  const auto W = ui::MsgDlgType::Warning;
  // Limits are tested on both sides. With 600 stored, 400,01 more makes 1000,01 and is refused
  // while 400 makes exactly 1000 and posts. With a minimum of 15 days a period of 15 posts and one
  // of 14 is refused, unless the commitment has its own minimum of 0. An invoice entered after the
  // configured date, or on that very day, owns the split. The METODO_C setting is undone by the
  // case after it, and the commitment's own minimum by the first invoice case.
  const std::vector<Caso> casos = {
      {"a commitment no object of the user is paired with", "", "8", "", W,
       "Empenho Inexistente ou não permitido para o usuário!"},
      {"an object that is not the user's", "", "7", "4", W, "Objeto Custo Inexistente ou não permitido para o usuário!"},
      {"a commitment of a group other than expenses", "", "9", "3", ui::MsgDlgType::Error,
       "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"},
      {"with billing method C the user's restriction is skipped, the pairing still counts",
       "UPDATE velor.config_velor SET calculo_faturamento = 'METODO_C'", "8", "", W,
       "Empenho não cadastrado ou não permitido para o objeto de custo!"},
      {"an allowed line", "UPDATE velor.config_velor SET calculo_faturamento = 'METODO_A'", "7", "3", W, ""},
      {"a line of no amount", "", "7", "3", W, payables::kMsgValorDistribuicao, "", "0"},
      {"a negative line", "", "7", "3", W, payables::kMsgValorDistribuicao, "", "-214,56"},
      {"a line over the title's value", "", "7", "3", W, payables::kMsgDistribuicaoAcimaDoTitulo, "", "1000,01"},
      {"lines that together pass the title's value",
       "INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, "
       "codigo_objeto_custo, valor) VALUES (70, 401, 7, 3, 600)",
       "7", "3", W, payables::kMsgDistribuicaoAcimaDoTitulo, "DELETE FROM velor_fin.custo_titulo_pagar", "400,01"},
      {"lines that together make the title's value",
       "INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, "
       "codigo_objeto_custo, valor) VALUES (70, 401, 7, 3, 600)",
       "7", "3", W, "", "DELETE FROM velor_fin.custo_titulo_pagar", "400"},
      {"a due period of exactly the minimum",
       "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 15; "
       "UPDATE velor_fin.titulo_pagar SET data_vencimento = data_emissao + 15",
       "7", "3", W, ""},
      {"a due period one day under the minimum", "UPDATE velor_fin.titulo_pagar SET data_vencimento = data_emissao + 14",
       "7", "3", ui::MsgDlgType::Information, "O prazo de vencimento deve ser maior que 15 dias!",
       "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 0"},
      {"ten days against a minimum of fifteen", "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 15; "
                                               "UPDATE velor_fin.titulo_pagar SET data_vencimento = data_emissao + 10",
       "7", "3", ui::MsgDlgType::Information, "O prazo de vencimento deve ser maior que 15 dias!",
       "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 0"},
      {"a commitment's own minimum of 0 lifts it",
       "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 15; "
       "INSERT INTO velor_fin.parametros_empenho SELECT id_parametro, 7, 0 FROM velor_fin.parametros", "7", "3", W, "",
       "UPDATE velor_fin.parametros SET dias_minimo_vencimento = 0"},
      {"a split that belongs to the invoice",
       "DELETE FROM velor_fin.parametros_empenho;"
       "INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, data_entrada, origem)"
       " VALUES (900, 1, 1, current_date, 'M');"
       "UPDATE velor.config_velor SET data_sistema_custo_ne = current_date - 30;"
       "UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 900",
       "7", "3", ui::MsgDlgType::Error,
       "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
       "necessário ajustar a Distribuição Financeira da Nota!"},
      {"an invoice entered on the configured day itself owns its split",
       "UPDATE velor.config_velor SET data_sistema_custo_ne = current_date", "7", "3", ui::MsgDlgType::Error,
       "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
       "necessário ajustar a Distribuição Financeira da Nota!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // An empty `preparo` is skipped, not sent to the server; the case then runs on whatever the
    // earlier ones left.
    if (*c.preparo) Exec(conn, c.preparo);
    Altera(401, [&] {
      data::Query& l = *d->Q_Custo_Titulo_Pagar;
      l.Insert();
      l.FieldByName("CODIGO_EMPENHO").SetAsString(c.empenho);
      // An object left out stays null, which is not the same as entering an empty code.
      if (*c.objeto) l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsString(c.objeto);
      // Without an amount of its own the case keeps the one proposed on Insert, the part of the
      // title not yet distributed.
      if (*c.valor) l.FieldByName("VALOR").SetAsString(c.valor);
      if (*c.mensagem) {
        presenter.ExpectMessage(c.tipo, c.mensagem);
        // A refusal shows its message and then raises EAbort, which cancels the Post. The line has
        // to remain in Insert, so the person can correct it instead of typing it all again.
        EXPECT_THROW(l.Post(), rtl::EAbort);
        EXPECT_EQ(l.State(), data::DataSetState::Insert);
      } else {
        l.Post();
      }
      EXPECT_TRUE(presenter.Verify());
      // Drops the line whether it was refused or posted. A posted line is still a cached change at
      // this point, so it does not reach the table, and the next case starts with an empty split.
      l.CancelUpdates();
      if (*c.depois) Exec(conn, c.depois);
    });
  }
  // The accepted lines were cancelled before being applied and the rows with id 70 were deleted by
  // their own cases, so nothing may be left over.
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.custo_titulo_pagar"), "0");
}

// The commitment and the cost object are looked up: 0 and below are ones the look-up does not find,
// told in its words as any code of no commitment or object; the line is saved once both are found.
TEST_F(Custo, ACommitmentOrObjectOfZeroOrBelowIsOneNotFound) {
  // The same sentence is expected for a code of 0, a negative one and an unknown one, so a special
  // message for any of them would fail the test.
  const char* const kEmpenho =
      "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não ser "
      "um empenho financeiro! Verifique no cadastro de empenho!";
  const char* const kObjeto =
      "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
      "não pertencer a este empenho! Verifique no cadastro de empenho!";
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Custo", [&](ui::Form&) {
      auto& l = *F_Titulo_Pagar_Detalhe_Custo;
      // Pairs a look-up box with its refusal and with a code it does accept. The commitment comes
      // first, since the object is searched among those that belong to it.
      const struct {
        ui::DBEdit* caixa;
        const char* mensagem;
        const char* achado;
      } consultas[] = {{l.DBEdit3, kEmpenho, "7"}, {l.DBEdit2, kObjeto, "3"}};
      for (const auto& c : consultas) {
        // 99 is the plain unknown code that the others are measured against; " -2 " has spaces
        // around it to show that they do not change the outcome.
        for (const char* codigo : {"0", "-1", " -2 ", "99"}) {
          SCOPED_TRACE(codigo);
          user.Type(*c.caixa, codigo);
          presenter.ExpectMessage(ui::MsgDlgType::Warning, c.mensagem);
          user.Key(*c.caixa, "Tab");
          EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
          // A refused code keeps the focus, which lets the next code be typed over it at once.
          EXPECT_TRUE(c.caixa->Focused());
        }
        // The accepted code ends the round. For the commitment this matters to the second round as
        // well: the object box is tried with commitment 7 already in place.
        user.Type(*c.caixa, c.achado);
        user.Key(*c.caixa, "Tab");
        EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      }
      // Saves after eight refusals, showing that a refused code leaves nothing behind that blocks
      // a valid line.
      user.Click(*l.B_Grava);
    });
    user.Click(*d->b_adiciona);
  });
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  // A null object would make the whole concatenation null and string_agg would skip it, so "7/3"
  // also proves that the object was stored.
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(codigo_empenho || '/' || codigo_objeto_custo, ' ') "
                               "FROM velor_fin.custo_titulo_pagar"),
            "7/3");
}

// With the unified chart the commitment is a ledger account: the line dialog names it so, an account
// with a cost centre and a single paired object fills and locks the object, one with several keeps
// the object open to the objects paired with it, and each refusal names the chart's register.
TEST_F(Custo, TheUnifiedChartTakesTheLedgerAccountAndItsObjects) {
  // Account 7 lists objects 3 and 4, account 8 just object 3, and account 9 has no ledger row.
  // Object 5 belongs to the user but is listed by neither account, so its refusal can come only
  // from the missing pairing. The number typed and stored is `conta` (7), not the row's key
  // (1007).
  Exec(conn, R"SQL(
    UPDATE velor.config_velor SET plano_contas_unificado = 1;
    INSERT INTO velor_ger.objeto_custo VALUES (5, 'Fora da conta', 1);
    INSERT INTO velor_ger.objeto_custo_funcionario VALUES (5, 1);
    INSERT INTO velor_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa, possui_centro_custo)
      VALUES (1007, 7, 'Material', 1, 1), (1008, 8, 'Serviços', 1, 1);
    INSERT INTO velor_fis.conta_contabil_objeto_custo VALUES (1007, 3), (1007, 4), (1008, 3);
  )SQL");
  const char* const kObjetoForaDaConta =
      "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
      "não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!";
  const char* const kContaInvalida =
      "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível para o "
      "módulo financeiro! Verifique o cadastro de Conta Contábil!";
  // One row per path through the line dialog: `objetoLivre` tells whether the object may still be
  // chosen after the account, and `gravada` decides whether the case ends by saving or by leaving.
  struct Caso {
    const char* nome;
    const char* conta;
    bool objetoLivre;        // the object edit and its button usable after the account
    const char* objetoDaConta;  // the object the account put in, "" none
    const char* objeto;      // typed when free, "" none
    const char* mensagem;    // "" saved
    const char* gravada;     // the stored line, "" none
  } casos[] = {
      {"two objects: the object stays to choose", "7", true, "", "3", "", "1000.00/7/3"},
      {"one object: filled and locked", "8", false, "3", "", "", "1000.00/8/3"},
      {"an object the account does not list", "7", true, "", "5", kObjetoForaDaConta, ""},
      {"an account the chart does not show", "9", true, "", "", kContaInvalida, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Removes the line stored by the previous case. Otherwise the next one would propose a smaller
    // amount than 1000.00, and the stored text would hold two lines.
    Exec(conn, "DELETE FROM velor_fin.custo_titulo_pagar");
    Altera(401, [&] {
      user.Click(*d->TabSheet2);
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Custo", [&](ui::Form&) {
        auto& l = *F_Titulo_Pagar_Detalhe_Custo;
        EXPECT_EQ(l.Label3->Caption(), "Conta Contábil");
        EXPECT_FALSE(l.L_Conta_Contabil->Visible());
        user.Type(*l.DBEdit3, c.conta);
        // The same `mensagem` field serves two moments, so its text decides which: an invalid
        // account is warned of on leaving the account box, an object outside the account on
        // leaving the object box.
        const bool recusaConta = std::string(c.mensagem) == kContaInvalida;
        if (recusaConta) presenter.ExpectMessage(ui::MsgDlgType::Warning, c.mensagem);
        user.Key(*l.DBEdit3, "Tab");
        EXPECT_TRUE(presenter.Verify());
        if (recusaConta) {
          EXPECT_TRUE(l.DBEdit3->Focused());
        } else {
          // Button and edit must agree: with a single paired object the button is disabled and the
          // edit read-only, with several both are usable. Account 7 leaves the object open
          // although object 4 is not linked to the user.
          EXPECT_EQ(l.b_objeto->Enabled(), c.objetoLivre);
          EXPECT_EQ(l.DBEdit2->ReadOnly(), !c.objetoLivre);
          EXPECT_EQ(d->Q_Custo_Titulo_Pagar->FieldByName("CODIGO_OBJETO_CUSTO").AsString(), c.objetoDaConta);
          if (*c.objetoDaConta) {
            EXPECT_EQ(d->Q_Custo_Titulo_Pagar->FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Obra");
          }
        }
        if (*c.objeto) {
          user.Type(*l.DBEdit2, c.objeto);
          if (*c.mensagem) presenter.ExpectMessage(ui::MsgDlgType::Warning, c.mensagem);
          user.Key(*l.DBEdit2, "Tab");
          EXPECT_TRUE(presenter.Verify());
        }
        if (*c.gravada) {
          user.Click(*l.B_Grava);
        } else {
          // A refused line is still an unsaved change, so leaving asks about it. Answering No
          // discards it, and the stored text expected below is empty.
          presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
          user.Click(*l.B_Sair);
        }
      });
      user.Click(*d->b_adiciona);
    });
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    // string_agg gives null when there are no rows; the outer coalesce turns that into the empty
    // text the refused cases expect.
    EXPECT_EQ(OtherSessionScalar("SELECT coalesce(string_agg(valor || '/' || codigo_empenho || '/' || "
                                 "coalesce(codigo_objeto_custo::text, '-'), ' '), '') FROM velor_fin.custo_titulo_pagar"),
              c.gravada);
  }
}

// A title of an incoming invoice asks the invoice's package for its split after each line: the
// person's line is stored first and the package then runs, its commit outside the line's save.
TEST_F(Custo, TheInvoicePackageRunsAfterTheLineIsSaved) {
  // The invoice came in before the date its split is kept from, so the title's own line is allowed;
  // it has no split of its own to copy.
  Exec(conn, R"SQL(
    INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, data_entrada, origem)
      VALUES (901, 1, 2, current_date - 60, 'M');
    UPDATE velor.config_velor SET data_sistema_custo_ne = current_date - 30;
    UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 901;
  )SQL");
  // The invoice was entered 60 days ago and splits are kept by invoices from 30 days ago on, so
  // this title may still take its own line.
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    // Clears the calls logged while the title was opening, so the count further down starts from
    // the click that adds the line.
    Exec(conn, "DELETE FROM velor.log_chamada_host");
    NovaLinha("1.000,00", "7", "", "1000");
    // The line must survive the package call and the refresh after it, with the dataset back in
    // Browse and no change left to apply.
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), 1);
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->State(), data::DataSetState::Browse);
    EXPECT_FALSE(d->Q_Custo_Titulo_Pagar->UpdatesPending());
    EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.custo_titulo_pagar"), "1") << "stored before the package ran";
  });
  // Once for the title's save before the dialog opens, once for the saved line.
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor.log_chamada_host WHERE rotina = "
                  "'velor_mat.pkg_nota_entrada_custo.gera_custo_titulo_pagar'"),
            "2");
  // The latest call is the one made for the saved line. It must carry the invoice, the title and
  // the due date; the server works out the expected date from the same current_date that SetUp
  // used.
  EXPECT_EQ(OtherSessionScalar("SELECT argumentos FROM velor.log_chamada_host WHERE rotina = "
                  "'velor_mat.pkg_nota_entrada_custo.gera_custo_titulo_pagar' ORDER BY id DESC LIMIT 1"),
            "sequencial_nota_entrada=901, sequencial_titulo_pagar=401, data_vencimento=" +
                OtherSessionScalar("SELECT to_char(current_date + 25, 'YYYY-MM-DD')"));
  // The missing origin marks the stored row as the person's own line, unchanged by the package,
  // which had no invoice split to copy.
  EXPECT_EQ(OtherSessionScalar("SELECT valor || '/' || codigo_empenho || '/' || coalesce(origem, '-') FROM velor_fin.custo_titulo_pagar"),
            "1000.00/7/-");
}

}  // namespace

namespace {

// The apportionment table of the cost page: its number searched or typed, its description shown,
// and its lines added to the title by the host's package once the person confirms.
class TabelaRateio : public Custo {
 protected:
  // Builds on the title from Custo and turns the unified chart on, without which the table panel
  // is not expected to show. Table 5 splits 60/40, so 1000 gives 600 and 400. Table 6 splits into
  // near thirds, chosen so that rounding to cents leaves one cent over.
  void SetUp() override {
    Custo::SetUp();
    Exec(conn, R"SQL(
      DELETE FROM velor_ger.tabela_rateio; DELETE FROM velor_fin.custo_titulo_pagar;
      UPDATE velor.config_velor SET plano_contas_unificado = 1;
      INSERT INTO velor_ger.tabela_rateio VALUES (5, 'Obras e Manutenção'), (6, 'Administrativo');
      INSERT INTO velor_ger.tabela_rateio_item (id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual,
          sequencia) VALUES (5, 7, 3, 60, 1), (5, 7, NULL, 40, 2),
                            (6, 7, 3, 33.3333, 1), (6, 8, NULL, 33.3333, 2), (6, 7, 4, 33.3334, 3);
    )SQL");
    // Needed by the tests that search for a table: F3 and the search button open this form.
    app.CreateForm(frame::F_PesquisaGlobal5);
  }
  // The title's lines in the order they were added, as amount/commitment/object with "-" for no
  // object; empty when there are none. It reads from another session, so a line counts only once
  // it is committed.
  std::string Linhas(int chave = 401) {
    return OtherSessionScalar(
        "SELECT string_agg(valor || '/' || codigo_empenho || '/' || coalesce(codigo_objeto_custo::text, '-'), ' '"
        " ORDER BY id_custo_titulo_pagar) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " +
        std::to_string(chave));
  }
  // The opening of the question; each test adds the table's description and a question mark, which
  // checks that the table named is the one typed.
  static constexpr const char* kPergunta = "Deseja incluir a Distribuição Financeira com base na Tabela ";

  struct CasoTabela {
    const char* texto;
    const char* descricao;
    const char* aviso;  // empty: none
  };
  // Each number typed into the table box and left: the description shown, the typed text kept, and a
  // refused one warned of with the focus kept on the box.
  void ConfereTabelas(std::initializer_list<CasoTabela> casos) {
    // The cases share one box and run in order, so each also shows that the description and text
    // of the case before are replaced.
    for (const CasoTabela& c : casos) {
      SCOPED_TRACE(c.texto);
      // A marker no table has as its description: a case expecting an empty description passes
      // only if leaving the box really cleared the label.
      d->Label44->SetCaption("antes");
      user.Type(*d->Edit2, c.texto);
      if (*c.aviso) presenter.ExpectMessage(ui::MsgDlgType::Warning, c.aviso);
      user.Key(*d->Edit2, "Tab");
      EXPECT_TRUE(presenter.Verify());
      EXPECT_EQ(d->Label44->Caption(), c.descricao);
      EXPECT_EQ(d->Edit2->Text(), c.texto) << "the typed text stays";
      if (*c.aviso) {
        EXPECT_EQ(d->ActiveControl(), d->Edit2) << "refused: the focus stays";
      }
    }
  }
};

// Covers the three ways to a table's number: F3 in the box, the search button, and typing. Nothing
// here applies a table, so the split must still be empty at the end.
TEST_F(TabelaRateio, TheTableIsFoundByF3OrTypedAndItsDescriptionShown) {
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    ASSERT_TRUE(d->Panel12->Visible()) << "the unified chart shows the table";
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
      auto& p = *frame::F_PesquisaGlobal5;
      EXPECT_EQ(p.Query->RecordCount(), 2);
      EXPECT_TRUE(p.Query->FindField("Descrição"));
      // The search lists both tables, and the second is picked on purpose: confirming without
      // moving off the first row would not bring back 6.
      ASSERT_TRUE(p.Query->Locate("Tabela", rtl::Variant(6)));
      user.Click(*p.B_OK);
    });
    user.Key(*d->Edit2, "F3");
    EXPECT_EQ(d->Edit2->Text(), "6");
    EXPECT_EQ(d->Label44->Caption(), "Administrativo");
    EXPECT_EQ(d->ActiveControl(), d->Edit2);
    // Cancelled: the number stays.
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) { user.Click(*frame::F_PesquisaGlobal5->B_Cancela); });
    user.Click(*d->SpeedButton4);
    EXPECT_EQ(d->Edit2->Text(), "6");
    // Three outcomes: a known number shows its description, an unknown 99 or an empty box clears
    // it silently, and a text that is not a table number is warned of. " 6 " is read as 6, though
    // the box keeps its spaces.
    ConfereTabelas({
        {"5", "Obras e Manutenção", ""},
        {" 6 ", "Administrativo", ""},
        {"99", "", ""},
        {"", "", ""},
        {"5a", "", "Tabela de Rateio inválida: \"5a\". Informe o número da tabela."},
        {"-5", "", "Tabela de Rateio inválida: \"-5\". Informe o número da tabela."},
    });
    // The last case leaves the refused "-5" in the box; an empty box is accepted, so the window
    // can close without another warning.
    user.Type(*d->Edit2, "");
  });
  EXPECT_EQ(Linhas(), "");
}

// Walks the apply button through an empty box, No, an invalid text and Yes, checking after each
// that nothing was added until the Yes. The second table is then applied over the first to show
// that applying adds lines and does not replace them.
TEST_F(TabelaRateio, YesAddsTheTablesLinesNoAndAnEmptyNumberAddNothing) {
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    // Empty: nothing asked, nothing added.
    user.Click(*d->SpeedButton5);
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), 0);
    // Typed and not left (the button takes no focus): the question names the typed table.
    user.Type(*d->Edit2, "5");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, std::string(kPergunta) + "Obras e Manutenção?", ui::mrNo);
    user.Click(*d->SpeedButton5);
    EXPECT_TRUE(presenter.Verify());
    EXPECT_EQ(Linhas(), "");
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), 0);
    // A text that is no number asks nothing.
    user.Type(*d->Edit2, "cinco");
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "Tabela de Rateio inválida: \"cinco\". Informe o número da tabela.");
    user.Click(*d->SpeedButton5);
    EXPECT_TRUE(presenter.Verify());
    EXPECT_EQ(Linhas(), "");
    user.Type(*d->Edit2, "5");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, std::string(kPergunta) + "Obras e Manutenção?", ui::mrYes);
    user.Click(*d->SpeedButton5);
    EXPECT_TRUE(presenter.Verify());
    // Table 5 on 1000: 60% is 600.00 for object 3, and 40% is 400.00 without an object.
    EXPECT_EQ(Linhas(), "600.00/7/3 400.00/7/-") << "committed: another session sees them";
    data::Query& l = *d->Q_Custo_Titulo_Pagar;
    ASSERT_EQ(d->DBGrid2->RowCount(), 2);
    EXPECT_EQ(d->DBGrid2->CellText(0, 0), "600,00");
    EXPECT_EQ(d->DBGrid2->CellText(1, 0), "400,00");
    // The package wrote the lines on the server and the dataset just reread them, so there is no
    // cached change to apply.
    EXPECT_FALSE(l.UpdatesPending());
    EXPECT_EQ(d->DBText37->DataField(), "A_DISTRIBUIR");
    EXPECT_EQ(d->DBText37->Caption(), "0,00");
    EXPECT_EQ(d->DBText36->Caption(), "1.000,00");
    // A second table adds to the split; its shares' cents go to its last line.
    user.Type(*d->Edit2, "6");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, std::string(kPergunta) + "Administrativo?", ui::mrYes);
    user.Click(*d->SpeedButton5);
    // Each share of 1000 rounds to 333.33, even 33.3334%, which makes 999.99. The last line takes
    // the missing cent and becomes 333.34, so the table adds exactly 1000.00.
    EXPECT_EQ(Linhas(), "600.00/7/3 400.00/7/- 333.33/7/3 333.33/8/- 333.34/7/4");
    EXPECT_EQ(d->DBGrid2->RowCount(), 5);
    // Two full splits make 2000 against a title of 1000, so -1000 is left. The limit that refuses
    // a typed line above the title's value does not stop a table's lines.
    EXPECT_EQ(d->DBText37->Caption(), "-1.000,00");
  });
}

// Applying a table saves the title first when the package would otherwise read a title that is not
// the one on the screen: a new one, a changed value, or an unsettled title being edited.
TEST_F(TabelaRateio, TheTitleIsSavedFirstWhenItIsNewChangedInValueOrUnsettledInEdit) {
  // `grava` is the expected result: whether pressing the apply button must store the title as it
  // stands on the screen.
  struct Caso {
    const char* nome;
    const char* preparo;  // SQL run before the title opens
    const char* valor;    // typed into the value, or empty
    bool cancela;         // the title left for browsing first
    bool grava;
  };
  // The settled cases differ just in the value typed: an edited number alone does not cause a save
  // there, a changed value does. The last case clears the settlement date again, so being browsed
  // is the sole reason it is not saved.
  const Caso casos[] = {
      {"an unsettled title being edited", "", "", false, true},
      {"a settled title with its value", "UPDATE velor_fin.titulo_pagar SET data_baixa = current_date", "", false, false},
      {"a settled title whose value changed", "UPDATE velor_fin.titulo_pagar SET data_baixa = current_date", "900",
       false, true},
      {"a title being browsed", "UPDATE velor_fin.titulo_pagar SET data_baixa = NULL", "", true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Undoes what a saving case stored, the number C-1B and the value 900, before the case's own
    // SQL runs.
    Exec(conn, std::string("UPDATE velor_fin.titulo_pagar SET numero_titulo = 'C-1', valor = 1000;") + c.preparo);
    Altera(401, [&] {
      user.Click(*d->TabSheet1);
      // The changed number is the telltale: finding C-1B on the server afterwards means that the
      // button saved the title.
      user.Type(*d->DBEdit1, "C-1B");
      if (*c.valor) user.Type(*d->DBEdit7, c.valor);
      user.Key(*d->DBEdit7, "Tab");
      // Throws away the typed number and puts the title back in Browse, so the button finds
      // nothing to save.
      if (c.cancela) f->Q_TituloPagar->Cancel();
      user.Click(*d->TabSheet2);
      user.Click(*d->SpeedButton5);  // no table: only the save, if any
      EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 401"),
                c.grava ? "C-1B" : "C-1");
      EXPECT_EQ(f->Q_TituloPagar->State(), c.cancela ? data::DataSetState::Browse : data::DataSetState::Edit)
          << "saved titles go back into edit; a browsed one is left as it was";
      // A title still in edit is cancelled, so no open change is carried into the closing of the
      // window or the next case.
      if (f->Q_TituloPagar->State() != data::DataSetState::Browse) f->Q_TituloPagar->Cancel();
    });
  }
}

// The package works from the title's key on the server, so a title that has not been stored yet
// cannot take a table's lines. Altera does not fit here, as there is no row to position on; the
// script is queued for the window that B_Novo opens.
TEST_F(TabelaRateio, ANewTitleIsStoredBeforeItsTableIsApplied) {
  f->Show();
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    user.Type(*d->DBEdit1, "N-9");
    user.Key(*d->DBEdit1, "Tab");
    user.Type(*d->DBEdit15, "DUP");
    user.Key(*d->DBEdit15, "Tab");
    user.Type(*d->DBEdit2, "10");
    user.Key(*d->DBEdit2, "Tab");
    user.Type(*d->DBEdit7, "500");
    user.Key(*d->DBEdit7, "Tab");
    // Relative to today, so the due date stays in the future whenever the test is run.
    user.Type(*d->DBDateEdit3, rtl::DateToStr(rtl::Date() + 40));
    user.Key(*d->DBDateEdit3, "Tab");
    user.Click(*d->TabSheet2);
    user.Type(*d->Edit2, "5");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, std::string(kPergunta) + "Obras e Manutenção?", ui::mrYes);
    user.Click(*d->SpeedButton5);
    EXPECT_TRUE(presenter.Verify());
    EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), 2);
    EXPECT_EQ(f->Q_TituloPagar->State(), data::DataSetState::Edit);
    // The title went back into edit after its save, so closing asks once more. No discards just
    // that edit: the title and its lines were already stored by the apply button.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    d->SetModalResult(ui::mrCancel);
  });
  user.Click(*f->B_Novo);
  // The key is given when the title is stored, so the title is found again by the number typed.
  const std::string chave =
      OtherSessionScalar("SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = 'N-9'");
  // Must stop the test here: std::stoi below throws on an empty text.
  ASSERT_FALSE(chave.empty()) << "the new title was stored";
  // The amounts follow this title's own value: 60% and 40% of 500 are 300 and 200.
  EXPECT_EQ(Linhas(std::stoi(chave)), "300.00/7/3 200.00/7/-");
}

// The table's number reads as every whole-number box reads it: "1.000" is table 1000, whose lines the
// package adds; a text that is no table's number keeps the page's own words.
TEST_F(TabelaRateio, TheTablesNumberReadsAsEveryWholeNumberBox) {
  // Added to tables 5 and 6 from SetUp. The shares of 25% and 75% give amounts that neither of the
  // others would, so a wrongly read number shows in the result.
  Exec(conn, R"SQL(
    INSERT INTO velor_ger.tabela_rateio VALUES (1000, 'Mil');
    INSERT INTO velor_ger.tabela_rateio_item (id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual,
        sequencia) VALUES (1000, 7, 4, 25, 1), (1000, 8, NULL, 75, 2);
  )SQL");
  Altera(401, [&] {
    user.Click(*d->TabSheet2);
    // A point is taken as a thousands separator where three digits follow it, so "1.000" is 1000
    // while "10.00" is refused. Zero, a fraction and a sixteen-digit number are refused too, with
    // the typed text quoted unchanged in the warning.
    ConfereTabelas({
        {"1.000", "Mil", ""},
        {" 1.000 ", "Mil", ""},
        {"1000", "Mil", ""},
        {"0", "", "Tabela de Rateio inválida: \"0\". Informe o número da tabela."},
        {"1,5", "", "Tabela de Rateio inválida: \"1,5\". Informe o número da tabela."},
        {"10.00", "", "Tabela de Rateio inválida: \"10.00\". Informe o número da tabela."},
        {"1234567890123456", "", "Tabela de Rateio inválida: \"1234567890123456\". Informe o número da tabela."},
    });
    // Applied without leaving the box first, so the button itself has to read "1.000" as 1000 to
    // find the description Mil.
    user.Type(*d->Edit2, "1.000");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, std::string(kPergunta) + "Mil?", ui::mrYes);
    user.Click(*d->SpeedButton5);
    EXPECT_TRUE(presenter.Verify());
    EXPECT_EQ(Linhas(), "250.00/7/4 750.00/8/-") << "committed: another session sees them";
    ASSERT_EQ(d->DBGrid2->RowCount(), 2);
    EXPECT_EQ(d->DBGrid2->CellText(0, 0), "250,00");
    EXPECT_EQ(d->DBGrid2->CellText(1, 0), "750,00");
  });
  // The package must receive the plain number 1000, not the text with its separator, along with
  // the title's key.
  EXPECT_EQ(OtherSessionScalar("SELECT argumentos FROM velor.log_chamada_host WHERE rotina = "
                               "'velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar'"),
            "p_id_tabela_rateio=1000, p_sequencial_titulo_pagar=401");
}

}  // namespace
