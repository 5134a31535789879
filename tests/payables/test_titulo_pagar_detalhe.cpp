// The title's record window through a person's hands against the real server: the DDA window's view,
// the list's openings, and the title's fields as they are typed and saved, checked from a second
// connection.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR_Controles.h"
#include "forms/C_PesquisaGlobal5.h"
#include "platform/rtl/Formats.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/AbreAnexo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/data/Field.h"
#include "platform/ui/Properties.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

// Shared ground for the window tests: SetUp rewrites the tables it needs and builds the list and
// detail windows. A test registers what it expects from the presenter first and then opens the
// window, because ShowModal and the list's buttons return only once the handler has closed it.
class TituloDetalhe : public formstest::DireitosTest {
 protected:
  // The base fixture runs first because the rest uses what it provides, such as the connection and
  // the application object. Only then is the data stored, and the windows are created last, so
  // they start from rows already in place.
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    // The deletes go from dependent rows to the rows they refer to, and the inserts go the other
    // way. The gaps in the data matter: index 2 has only yesterday's quotation and index 4 has
    // none, species 3 has no row for VELOR_APP, and supplier 12 is active while its entity is not.
    // Later tests count on each of these.
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.cotacao_indice;
      DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario;
      DELETE FROM velor_fin.parametro_local_cobranca; DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice;
      DELETE FROM velor_fin.ocorrencia_pagar;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$'), (2, 'DOLAR', ',0.00', 'US$'), (4, 'IENE', ',0.00', '¥');
      INSERT INTO velor_fin.cotacao_indice VALUES (2, current_date - 1, 5.25);
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1), (2, 'Filial', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1), (2, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'NFS', 'NOTA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP'), (2, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1), (2, 'Inativo', 0);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 1), (11, 'Fornecedor Parado', 'Parado', 'I', 1),
               (12, 'Entidade Inativa', 'EI', 'A', 2);
      -- 101 national, with a cost line and an occurrence; 102 in dollars.
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem, observacao)
      VALUES (101, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP',
              'D', 'nota antiga'),
             (102, 10, current_date - 5, current_date + 25, current_date + 25, 40, 'US-2', 1, 1, 2, 1, 'VELOR_APP',
              'D', NULL);
      INSERT INTO velor_fin.custo_titulo_pagar VALUES (1, 101, 7, 3, 100, 100);
      INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (1, 'Prorrogação');
      INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
          usuario, complemento) VALUES (1, 1, 101, 'VELOR_APP', 'dez dias');
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    // The payables code reaches the list through this global, so it has to follow whichever list
    // the fixture currently holds.
    payables::F_Titulo_Pagar = f;
    // The detail window is not created here: making the list leaves it in its own global holder,
    // and d only borrows it. Whoever recreates the list must read this pointer again.
    d = payables::F_Titulo_Pagar_Detalhe.get();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
    // dereference a null window.
    ASSERT_NE(d, nullptr);
  }

  // As the DDA window's "&Título" opens a title: the list on that title, the window made view-only.
  void AbreComoDDA(int chave) {
    // The list must stand on the title before the window opens, because the detail window shows
    // the list's current row of Q_TituloPagar.
    titulos_teste::PosicionaLista(*f, chave, 1);
    // The blanket disabling comes first; the lines below then give back the few controls the view
    // still needs. Run later, it would undo B_Sair and the two memos.
    frame::HabilitaControles(d, false);
    d->AtivaOuDesativa = false;
    d->altera_distribuicao = false;
    // Without this the view would have no usable exit button, and the handlers close the window by
    // clicking it.
    d->B_Sair->SetEnabled(true);
    d->Novo1->SetVisible(false);
    // This flag marks the view for the next showing only. It is still true while the window is up
    // and false once it has closed, so it has to be set again before each ShowModal.
    d->aprovacao = true;
    d->ZivudiDBCalcEdit4->Properties().SetReadOnly(true);
    d->Grava1->SetVisible(false);
    d->TabSheet4->SetEnabled(false);
    // The popup's entries are menu items, set one by one here beside the blanket call on the
    // window's controls.
    for (ui::MenuItem* m : {d->Adiciona1, d->Modifica1, d->Exclui1}) m->SetEnabled(false);
    for (ui::DBMemo* m : {d->edmObservacao, d->edmObservacaoPagEletronico}) {
      // Enabled but read-only lets a person still read the whole text, while typing into it raises
      // an exception. The face colour shows that it takes no input.
      m->SetEnabled(true);
      m->SetReadOnly(true);
      m->SetColor(ui::clBtnFace);
    }
  }

  // Created with the application as its owner. A test that frees it must replace this pointer, the
  // global and d together, as JanelaNova does.
  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

// The charges and discount fields carry the captions a person reads beside them: the label above its
// edit, the daily discount's span to its right.
TEST_F(TituloDetalhe, TheChargesAndDiscountFieldsCarryTheirCaptions) {
  // One row pairs a label with the field it describes. DBEdit16 appears twice, once for the label
  // above it and once for the one at its right, which is what aoLado tells apart.
  struct Caso {
    ui::Label* rotulo;
    ui::Control* campo;
    const char* texto;
    bool aoLado;
  } casos[] = {
      {d->Label18, d->DBEdit12, "Valor Juros", false},      {d->Label20, d->dbEdtTaxaBoleto, "Taxa de Boleto", false},
      {d->Label23, d->DBDateEdit4, "Até", false},           {d->Label24, d->DBEdit16, "Desconto Diário", false},
      {d->lblAteVencimento, d->DBEdit16, "Até Vencimento", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(c.rotulo->Caption(), c.texto);
    // Left and Top are measured from the parent, so the position checks below mean something only
    // when label and field share one.
    EXPECT_EQ(c.rotulo->Parent(), c.campo->Parent());
    if (c.aoLado) {
      // Beside means that the label starts at or after the field's right edge and that its top
      // lies above the field's bottom, so the two cannot overlap sideways.
      EXPECT_GE(c.rotulo->Left(), c.campo->Left() + c.campo->Width());
      EXPECT_LT(c.rotulo->Top(), c.campo->Top() + c.campo->Height());
    } else {
      // Above means the same left edge and a smaller top.
      EXPECT_EQ(c.rotulo->Left(), c.campo->Left());
      EXPECT_LT(c.rotulo->Top(), c.campo->Top());
    }
  }
  // Nothing else of the row sits under the new caption.
  for (ui::Control* outro : {static_cast<ui::Control*>(d->Label25), static_cast<ui::Control*>(d->DBEdit11)})
    EXPECT_GE(outro->Left(), d->lblAteVencimento->Left() + d->lblAteVencimento->Width());
}

// Opens the same view on a title in national currency and on one in dollars, and looks at it from
// inside the modal handler. The stored row is read at the end through another session, so a change
// held only in this connection's cache could not pass for a stored one.
TEST_F(TituloDetalhe, TheDdaViewShowsTheTitlesDetailAndChangesNothing) {
  for (int chave : {101, 102}) {
    SCOPED_TRACE(chave);
    AbreComoDDA(chave);
    // The handler is registered before ShowModal and runs while the window is up; the click on
    // B_Sair at its end is what lets ShowModal return.
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& m = *f->Q_TituloPagar;
      EXPECT_EQ(m.State(), data::DataSetState::Browse) << "a national title does not enter edit";
      EXPECT_FALSE(m.UpdatesPending());
      EXPECT_TRUE(d->aprovacao) << "the showing keeps the caller's view";
      EXPECT_TRUE(d->Q_Custo_Titulo_Pagar->Active());
      // Only 101 was given a cost line and an occurrence, so 102 proves that the detail queries
      // follow the title and do not keep the rows of the one shown before.
      EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), chave == 101 ? 1 : 0);
      EXPECT_EQ(d->Q_HistoricoOcorrencia->RecordCount(), chave == 101 ? 1 : 0);
      EXPECT_TRUE(d->Q_Titulo_Modalidade->Active());
      EXPECT_TRUE(d->Q_Baixa->Active());
      EXPECT_EQ(d->pnlFechamentoCambio->Visible(), chave == 102) << "the exchange closing of a foreign title";
      // Nothing that changes data can be used.
      EXPECT_TRUE(d->DBEdit1->ReadOnly());
      EXPECT_TRUE(d->DBEdit7->ReadOnly());
      // The list's type is spelled out because the controls have different classes and the
      // compiler could not deduce a common element type. The effective state is asked for, since a
      // control also takes no input when the page holding it is disabled.
      for (ui::Control* c : std::initializer_list<ui::Control*>{d->RG_Origem, d->b_Fornecedor, d->b_adiciona,
                                                               d->DBDateEdit3, d->B_Grava, d->B_Novo})
        EXPECT_FALSE(c->IsEffectivelyEnabled()) << c->Name();
      EXPECT_FALSE(d->Grava1->Visible());
      EXPECT_FALSE(d->SpeedButton1->IsEffectivelyEnabled()) << "the modality page takes no input";
      // The memo is enabled, so its read-only state is what has to stop the typing. The check
      // after it shows that the refused text did not replace the stored one; for 102 the stored
      // NULL reads as an empty text.
      EXPECT_THROW(user.Type(*d->edmObservacao, "outra"), rtl::Exception);
      EXPECT_EQ(d->edmObservacao->Text(), chave == 101 ? "nota antiga" : "");
      // Its lookups and exits write nothing.
      d->b_FornecedorClick(d->b_Fornecedor);
      // The handlers are called directly because a person cannot reach them in this view. They
      // must still leave the dataset in browse without a pending change, as leaving a field or
      // changing page can run them.
      d->DBEdit4Exit(d->DBEdit4);
      d->DBDateEdit2Exit(d->DBDateEdit2);
      user.Click(*d->TabSheet3);
      EXPECT_FALSE(m.UpdatesPending());
      EXPECT_EQ(m.State(), data::DataSetState::Browse);
      // Closing asks nothing: the presenter fails on any question.
      user.Click(*d->B_Sair);
    });
    d->ShowModal();
    // Had the flag survived the closing, a later ordinary opening of the same window object would
    // be taken for a view.
    EXPECT_FALSE(d->aprovacao) << "the next opening starts from the list's own modes";
    EXPECT_FALSE(f->Q_TituloPagar->UpdatesPending());
  }
  // NULLs are turned into '-' because joining a NULL with || would make the whole text NULL. The
  // last part stays '-' as long as no exchange closing date was stored.
  EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo || '/' || coalesce(observacao, '-') || '/' || "
                  "coalesce(to_char(data_fechamento_cambio, 'DD'), '-') FROM velor_fin.titulo_pagar "
                  "WHERE sequencial_titulo_pagar = 101"),
            "AB-1/nota antiga/-");
}

}  // namespace

namespace {

using payables::ValoresTitulo;

// Day numbers of the workstation calendar: 46006 is Monday 14/12/2025.
constexpr double kSegunda = 46006;

// Covers the net value as a pure calculation, without window or database. A due date on a weekend
// moves to Monday only for deciding whether the title is late; once late, the days count from the
// original date. Due on Saturday and paid on Tuesday is three days: 1000 + 20 + 3 * 2 = 1026.
TEST(TituloDetalheContas, TheNetValueOverWeekendsDiscountsAndFees) {
  struct Caso {
    const char* nome;
    // Runs after the common values are set, so a case can override them as well as add its own.
    std::function<void(ValoresTitulo&)> prepara;
    double hoje;
    double esperado;
  };
  // Value 1000, fine 20, 2 a day of arrears.
  auto base = [](ValoresTitulo& t) {
    // The due date is left at its default, which is what the case without a due date relies on: it
    // counts as day zero and is therefore long past.
    t.valor = 1000;
    t.multa = 20;
    t.moraDiaria = 2;
  };
  // Dates are written as distances from a Monday, so the weekday can be read from the offset: -1
  // is Sunday, -2 and -9 are Saturdays. The one nine days back would have moved to the Monday a
  // week earlier, already past, so it costs 1000 + 20 + 18 = 1038.
  const std::vector<Caso> casos = {
      {"due on the Saturday before a Monday: not late", [](ValoresTitulo& t) { t.vencimentoOriginal = kSegunda - 2; },
       kSegunda, 1000},
      {"due on the Sunday before a Monday: not late", [](ValoresTitulo& t) { t.vencimentoOriginal = kSegunda - 1; },
       kSegunda, 1000},
      {"the Tuesday after a Saturday: three days and the fine",
       [](ValoresTitulo& t) { t.vencimentoOriginal = kSegunda - 2; }, kSegunda + 1, 1000 + 20 + 3 * 2},
      {"a Saturday nine days before a Monday stays late from that Saturday",
       [](ValoresTitulo& t) { t.vencimentoOriginal = kSegunda - 9; }, kSegunda, 1000 + 20 + 9 * 2},
      {"due today: not late", [](ValoresTitulo& t) { t.vencimentoOriginal = kSegunda + 3; }, kSegunda + 3, 1000},
      {"settled: nothing to pay", [](ValoresTitulo& t) {
         // The title is also thirty days overdue, so the zero shows that being settled is decided
         // before any fine or arrears are added.
         t.baixado = true;
         t.vencimentoOriginal = kSegunda - 30;
       },
       kSegunda, 0},
      {"no due date: late from day zero, so the fine and every day since",
       [](ValoresTitulo& t) { t.moraDiaria = 0; }, kSegunda, 1020},
      {"discount until a later day, as an amount", [](ValoresTitulo& t) {
         // The limit lies five days ahead, so the whole amount comes off: 1000 - 50 = 950. The
         // title is not yet due, so the fine and the arrears set for every case stay out.
         t.vencimentoOriginal = kSegunda + 10;
         t.desconto = 50;
         t.dataDesconto = kSegunda + 5;
       },
       kSegunda, 950},
      {"discount as a percentage of the value", [](ValoresTitulo& t) {
         // Five per cent of 1000 is 50. The limit is today itself, which still grants the
         // discount; the time of day added at the call must not push it past.
         t.vencimentoOriginal = kSegunda + 10;
         t.desconto = 5;
         t.descontoPercentual = true;
         t.dataDesconto = kSegunda;
       },
       kSegunda, 950},
      {"a discount whose limit has passed", [](ValoresTitulo& t) {
         // A limit one day back is already too late, and the full 1000 is owed. Together with the
         // case before, this fixes the limit as inclusive.
         t.vencimentoOriginal = kSegunda + 10;
         t.desconto = 50;
         t.dataDesconto = kSegunda - 1;
       },
       kSegunda, 1000},
      {"without a rebate both discounts", [](ValoresTitulo& t) {
         // The daily discount is earned for each day left until the due date: 1 a day for ten days
         // is 10, on top of the 50, giving 940.
         t.vencimentoOriginal = kSegunda + 10;
         t.desconto = 50;
         t.dataDesconto = kSegunda + 5;
         t.descontoDiario = 1;
       },
       kSegunda, 1000 - 50 - 10},
      {"with a rebate only the discount", [](ValoresTitulo& t) {
         // The rebate of 100 comes off first, leaving 900. The ordinary discount then shuts out
         // the daily one, so the result is 850 and not 840.
         t.vencimentoOriginal = kSegunda + 10;
         t.abatimento = 100;
         t.desconto = 50;
         t.dataDesconto = kSegunda + 5;
         t.descontoDiario = 1;
       },
       kSegunda, 900 - 50},
      {"with a rebate and no discount the daily one", [](ValoresTitulo& t) {
         // With no ordinary discount to shut it out, the daily one counts beside the rebate: 1000
         // - 100 - 10 = 890.
         t.vencimentoOriginal = kSegunda + 10;
         t.abatimento = 100;
         t.descontoDiario = 1;
       },
       kSegunda, 900 - 10},
      {"the bank-slip fee comes last", [](ValoresTitulo& t) {
         // The interest value is owed even though the title is not late, unlike the fine and the
         // daily arrears: 1000 + 7 + 3.5 = 1010.5.
         t.vencimentoOriginal = kSegunda + 10;
         t.valorJuros = 7;
         t.taxaBoleto = 3.5;
       },
       kSegunda, 1010.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ValoresTitulo t;
    // A fresh record for each case keeps one case's fields out of the next, and the common values
    // go in before the case's own so that the case wins.
    base(t);
    c.prepara(t);
    // The 0.6 is a time of day. It has to be dropped before dates are compared: otherwise a title
    // due today, or a discount ending today, would already count as past.
    EXPECT_DOUBLE_EQ(payables::ValorLiquidoDoTitulo(t, c.hoje + 0.6), c.esperado);
  }
}

TEST(TituloDetalheContas, RoundingTheIndexAndTheTitleNumber) {
  struct Arredondamento {
    int decimais;
    double valor, esperado;
  } arredondamentos[] = {
      {2, 0.125, 0.12}, {2, 0.135, 0.14}, {2, 2.675, 2.68}, {2, -0.125, -0.12}, {2, 10.0, 10.0},
      {0, 2.5, 2},      {0, 3.5, 4},      {1, 0.25, 0.2},   {3, 1.23456, 1.235},
  };
  for (const auto& a : arredondamentos)
    EXPECT_DOUBLE_EQ(payables::Arredonda(a.decimais, a.valor), a.esperado) << a.decimais << " " << a.valor;
  // The flag decides before the value does: when it is false the result is 1 even with a quotation
  // of 2.5 at hand.
  EXPECT_EQ(payables::ValorIndiceOuUm(false, rtl::Variant(2.5)), 1);
  EXPECT_EQ(payables::ValorIndiceOuUm(true, rtl::Variant::Null()), 1) << "a missing quotation is 1";
  EXPECT_EQ(payables::ValorIndiceOuUm(true, rtl::Variant(5.25)), 5.25);
  // Refused symbols become a dot, accented vowels lose their accent, and Ç, ñ and Ñ stay. White
  // space is trimmed at both ends, while a tab inside becomes one space each. In " º1 " the blanks
  // go and the symbol turns into a dot, giving ".1".
  const std::pair<const char*, const char*> numeros[] = {
      {"Nº ÁGUA-Ç", "N. AGUA-Ç"}, {"$1@2^3`4~5ª6´7º", ".1.2.3.4.5.6.7."}, {"àéîõü ÀÉÎÕÜ ñÑ", "aeiou AEIOU ñÑ"},
      {"", ""}, {"NF-123/A", "NF-123/A"}, {" NF 79103 ", "NF 79103"}, {"\tNF 1\r\n", "NF 1"}, {"   ", ""},
      {" º1 ", ".1"}, {"NF\t\t1", "NF  1"}};
  for (const auto& [de, para] : numeros) EXPECT_EQ(payables::NumeroTituloPermitido(de), para) << de;
}

}  // namespace

namespace {

// What the title's settlements not tied to a payment-data row have paid: each payment adds, each
// reversal takes its amount back.
TEST_F(TituloDetalhe, ThePaidValueWithoutPaymentDataSubtractsTheReversals) {
  // The last case ties payments to row 71, so that row has to exist before any of them is stored.
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar)"
             " VALUES (71, 101)");
  // The payments are SQL value rows in the order named beside the field, with 1 in the middle for
  // a reversal. Amounts are stored positive in both directions, so the sum has to take its sign
  // from that flag: 30 - 12.5 + 20 = 37.5.
  const struct Caso {
    const char* nome;
    const char* pagamentos;  // (value, reversal, payment-data row) of title 101
    double pago;
  } casos[] = {
      {"no settlement", "", 0},
      {"two payments", "(30, 0, NULL), (20, 0, NULL)", 50},
      {"a payment and its reversal", "(30, 0, NULL), (30, 1, NULL)", 0},
      {"a reversal among payments", "(30, 0, NULL), (12.5, 1, NULL), (20, 0, NULL)", 37.5},
      {"a payment of a payment-data row does not count", "(30, 0, NULL), (15, 0, 71), (15, 1, 71)", 30},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, "DELETE FROM velor_fin.pagamento_titulo");
    // An empty list is skipped because VALUES with no row is not valid SQL. The cast on the third
    // column is needed because a column holding only NULL would otherwise be taken as text.
    if (*c.pagamentos)
      Exec(conn, std::string("INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago,"
                             " estorno, id_titulo_pagar_modalidade) SELECT 101, current_date - 1, v, e, m::numeric FROM (VALUES ") +
                     c.pagamentos + ") AS p(v, e, m)");
    // The window is opened anew for each case, after the payments were replaced, so the value is
    // not asked from rows loaded for the case before.
    AbreComoDDA(101);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      EXPECT_DOUBLE_EQ(d->RetornaValorPagoSemModalidade(), c.pago);
      user.Click(*d->B_Sair);
    });
    d->ShowModal();
  }
}

// A missing quotation must give 1 and not zero, since the value serves as a factor. Yesterday's
// 5.25 is accepted for today because no later one exists. An index that is not registered, such as
// 9, has an empty currency symbol.
TEST_F(TituloDetalhe, TheIndexValueOfTodayIsOneWithoutAQuotation) {
  EXPECT_EQ(d->RetornaValorIndice(rtl::Variant(4)), 1) << "no quotation at all";
  EXPECT_EQ(d->RetornaValorIndice(rtl::Variant(2)), 5.25);
  EXPECT_EQ(d->RetornaValorIndice(rtl::Variant(1)), 1);
  EXPECT_EQ(d->RetornaCifraMoeda(rtl::Variant(2)), "US$");
  EXPECT_EQ(d->RetornaCifraMoeda(rtl::Variant(9)), "");
}

// Another session changed the stored title: the reload takes the stored values as the row's own,
// writes nothing and leaves the pending changes of other titles pending.
TEST_F(TituloDetalhe, AReloadTakesTheStoredTitleAndWritesNothing) {
  data::Query& q = *f->Q_TituloPagar;
  // Set by hand because this test never opens the window, while the reload works on the table held
  // here.
  d->MainTable = &q;
  f->Show();
  f->CheckBox3->SetChecked(true);
  user.Click(*f->B_Pesquisa);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", rtl::Variant(102)));
  // This change on 102 stays in the dataset's cache: Post ends the edit but sends nothing to the
  // server, as the last check from the other session confirms. It is the change the reload must
  // not lose.
  q.Edit();
  q.FieldByName("NUMERO_TITULO").SetAsString("US-2 PENDENTE");
  q.Post();
  // The reload acts on the current row, so the cursor has to leave 102 and return to 101 first.
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", rtl::Variant(101)));
  // Written straight to the table, behind the dataset's back, so the row in memory is now out of
  // date: it holds 100 where 130 is stored.
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 130, numero_titulo = 'AB-1R' WHERE sequencial_titulo_pagar = 101");
  // Counted before the reload and compared after it, to show that fetching the title leaves no
  // extra rows in this table.
  const std::string clausulas = OtherSessionScalar("SELECT count(*) FROM velor.clausula_in");
  d->RecarregaTitulo();
  EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 130);
  EXPECT_EQ(q.FieldByName("NUMERO_TITULO").AsString(), "AB-1R");
  EXPECT_EQ(q.FieldByName("NUMERO_TITULO").OldValue().AsString(), "AB-1R") << "the stored value is the old one too";
  // If the fresh values went in as an ordinary edit, the row would count as modified and the next
  // save would write them back over the stored title.
  EXPECT_EQ(q.UpdateStatus(), data::UpdateStatus::Unmodified);
  EXPECT_TRUE(q.UpdatesPending()) << "the other title's change still waits";
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor.clausula_in"), clausulas);
  EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 102"), "US-2");
  EXPECT_FALSE(d->DBEdit7->Enabled());
  EXPECT_FALSE(d->TabSheet6->TabVisible());
}

// The right is looked up in the employee row whose username is the connected user. Without such a
// row the change is refused, just as it is when the flag is 0. The operation number chooses the
// verb in the message: 0 names adding and 2 names deleting.
TEST_F(TituloDetalhe, TheCostSplitNeedsTheEmployeesRights) {
  d->MainTable = f->Q_TituloPagar;
  f->Show();
  struct Caso {
    const char* nome;
    const char* funcionario;  // SQL of the employee row, or empty for none
    int operacao;
    const char* mensagem;     // empty: allowed
  } casos[] = {
      {"no employee row", "", 0, "Usuário não possui permissão para adicionar a Distribuição Financeira !"},
      {"not allowed", "INSERT INTO velor_rh.funcionario (id_funcionario, username, permite_excluir_distrib_fin) "
                      "VALUES (1, 'VELOR_APP', 0)",
       2, "Usuário não possui permissão para excluir a Distribuição Financeira !"},
      {"allowed", "INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (1, 'VELOR_APP')", 1, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case decides alone which employee row exists, so the one left by the case before has to
    // go.
    Exec(conn, "DELETE FROM velor_rh.funcionario");
    if (*c.funcionario) Exec(conn, c.funcionario);
    // The message must be expected before the call that shows it. The refusal then leaves by
    // EAbort, which stops the caller's action without a second error box.
    if (*c.mensagem) {
      presenter.ExpectMessage(ui::MsgDlgType::Information, c.mensagem);
      EXPECT_THROW(d->VerificaPermissaoDistribuicao(c.operacao), rtl::EAbort);
    } else {
      EXPECT_TRUE(d->VerificaPermissaoDistribuicao(c.operacao));
    }
  }
}

}  // namespace

namespace {

// A new title typed field by field: each exit step fills, refuses or clears as a person meets it.
TEST_F(TituloDetalhe, TheFieldsOfANewTitleAsTheyAreTyped) {
  // The supplier search is a window of its own kept in a global, and F3 in the supplier field
  // opens it, so it has to exist beforehand.
  app.CreateForm(frame::F_PesquisaGlobal5);
  f->Show();
  // The whole dialogue with the new title happens in this handler, which runs only when B_Novo is
  // clicked at the end of the test.
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    data::Query& m = *f->Q_TituloPagar;
    // Reads the field as text, which uses the local decimal comma; this is why the amounts
    // expected below are written as "0,33".
    auto campo = [&](const char* c) { return m.FieldByName(c).AsString(); };
    // The supplier through its search: F3, one row found and chosen at once.
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
      // The search window is modal too, so its handler is registered before the F3 that opens it.
      // Enter both searches and picks the row, since only one supplier matches.
      user.Type(*frame::F_PesquisaGlobal5->Word_Search, "aços");
      user.Key(*frame::F_PesquisaGlobal5->Word_Search, "Enter");
    });
    user.Key(*d->DBEdit2, "F3");
    EXPECT_EQ(campo("CODIGO_FORNECEDOR"), "10");
    EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR"), "Aços Paulista Ltda");
    // One step of the dialogue: what is typed, the message its exit should bring, whether the
    // focus must stay, and the fields as they read afterwards.
    struct Caso {
      const char* nome;
      ui::WinControl* controle;
      const char* texto;
      ui::MsgDlgType tipo;
      const char* mensagem;  // empty: none
      bool ficaNoCampo;
      std::vector<std::pair<const char*, const char*>> esperado;
    };
    // The steps build on one another, so their order cannot change. The value of 1000 is the base
    // for the percentages: 2 gives a fine of 20, 0,033 gives 0,33 a day and 0,1 gives 1 a day. The
    // later steps rely on what is already filled in, as the daily discount clears the 50 typed two
    // steps before.
    const std::vector<Caso> casos = {
        {"the number's refused characters", d->DBEdit1, "Nº ÁGUA-Ç", ui::MsgDlgType::Information, "", false,
         {{"NUMERO_TITULO", "N. AGUA-Ç"}}},
        {"a species the user may not use", d->DBEdit15, "NFS", ui::MsgDlgType::Information,
         "Espécie de título não permitida para o usuário! Por favor, verifique!", true,
         {{"CODIGO_ESPECIE", ""}, {"DESCRICAO_ESPECIE_TITULO", ""}}},
        {"a species left empty", d->DBEdit15, "", ui::MsgDlgType::Information,
         "Espécie de título não permitida para o usuário! Por favor, verifique!", true, {{"CODIGO_ESPECIE", ""}}},
        {"an allowed species", d->DBEdit15, "TIT", ui::MsgDlgType::Information, "", false,
         {{"DESCRICAO_ESPECIE_TITULO", "TÍTULO"}}},
        {"an inactive supplier is not found", d->DBEdit2, "11", ui::MsgDlgType::Information, "", false,
         {{"RAZAO_SOCIAL_FORNECEDOR", ""}}},
        {"a supplier of an inactive entity", d->DBEdit2, "12", ui::MsgDlgType::Error,
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true,
         {{"RAZAO_SOCIAL_FORNECEDOR", "Entidade Inativa"}}},
        {"an active supplier", d->DBEdit2, "10", ui::MsgDlgType::Information, "", false,
         {{"RAZAO_SOCIAL_FORNECEDOR", "Aços Paulista Ltda"}}},
        {"the value", d->DBEdit7, "1000", ui::MsgDlgType::Information, "", false,
         {{"VALOR_TOTAL", "1000"}, {"VALOR_ABERTO", "1000"}}},
        {"a fine percentage gives the fine", d->dbMultaPerc, "2", ui::MsgDlgType::Information, "", false,
         {{"MULTA", "20"}}},
        {"a daily interest percentage gives the daily amount", d->dbMoraPerc, "0,033", ui::MsgDlgType::Information,
         "", false, {{"MORA_DIARIA", "0,33"}}},
        {"an interest value clears the daily interest", d->DBEdit12, "15", ui::MsgDlgType::Information, "", false,
         {{"MORA_DIARIA", "0"}, {"JUROS_MORA", "0"}, {"VALOR_JUROS", "15"}}},
        {"a daily interest clears the interest value again", d->dbMoraPerc, "0,1", ui::MsgDlgType::Information, "",
         false, {{"MORA_DIARIA", "1"}, {"VALOR_JUROS", "0"}}},
        {"a discount", d->ZivudiDBCalcEdit4, "50", ui::MsgDlgType::Information, "", false, {{"DESCONTO", "50"}}},
        {"a discount limit after the due date", d->DBDateEdit4, "01/01/2099", ui::MsgDlgType::Information,
         "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!", false,
         {{"DATA_DESCONTO", ""}}},
        {"a daily discount clears the discount", d->DBEdit16, "2", ui::MsgDlgType::Information, "", false,
         {{"DESCONTO", "0"}, {"DESCONTO_DIARIO", "2"}}},
        {"an empty due date", d->DBDateEdit3, "", ui::MsgDlgType::Information,
         "Atenção! Informe a data de vencimento! ", true, {{"DATA_VENCIMENTO", ""}}},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      user.Type(*c.controle, c.texto);
      // Registered between typing and leaving, because the exit caused by Tab is what shows the
      // message. The check after it fails when an expected message never came.
      if (*c.mensagem) presenter.ExpectMessage(c.tipo, c.mensagem);
      user.Key(*c.controle, "Tab");
      EXPECT_TRUE(presenter.Verify());
      for (const auto& [coluna, valor] : c.esperado) EXPECT_EQ(campo(coluna), valor) << coluna;
      // A refused exit would hold the focus and block each later step. The field is first given a
      // value it accepts, namely a date forty days ahead, supplier 10 or species DUP, and is then
      // left normally.
      if (c.ficaNoCampo) {
        EXPECT_EQ(d->ActiveControl(), c.controle) << "the exit keeps the focus";
        if (c.controle == d->DBDateEdit3) user.Type(*d->DBDateEdit3, rtl::DateToStr(rtl::Date() + 40));
        if (c.controle == d->DBEdit2) user.Type(*d->DBEdit2, "10");
        if (c.controle == d->DBEdit15) user.Type(*d->DBEdit15, "DUP");
        user.Key(*c.controle, "Tab");
      }
    }
    // Without a supplier neither the favoured party nor the contract is searched.
    user.Click(*d->tbFavorecido);
    // Emptied in the dataset and not in the edit, so that the supplier field's own exit rules do
    // not step in before the button is tried.
    m.FieldByName("CODIGO_FORNECEDOR").Clear();
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Informe o Fornecedor!");
    user.Click(*d->btnFavorecido);
    // With a supplier back in place, the next refusal can come only from the favoured party typed:
    // 12, whose entity is inactive.
    m.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "Favorecido inválido, ou não ativo no Sistema!");
    user.Type(*d->edtFavorecido, "12");
    user.Key(*d->edtFavorecido, "Tab");
    // Closing with unsaved data asks this question, and answering no is what makes the count after
    // the window stay at the two titles stored by SetUp.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    d->SetModalResult(ui::mrCancel);
  });
  user.Click(*f->B_Novo);
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar"), "2") << "nothing was saved";
}

// Leaving the group of origins for one without invoices unlinks the title's invoices only when the
// title is saved, by the window's own save or by the one the cost split's buttons make before a
// line; a title closed without saving keeps them.
TEST_F(TituloDetalhe, TheInvoicesGoWithTheSavedOriginOnly) {
  // The employee row leaves its rights at the column defaults, which permit changing the cost
  // split. Without it the cost line case would be refused before any save.
  Exec(conn, R"SQL(
    INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, valor_total)
      VALUES (900, 1, 10, 4512, 100);
    INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (1, 'VELOR_APP');
  )SQL");
  // Puts both halves of the link into one text, the title's own invoice key and the number of due
  // dates pointing to it. "900/1" is fully linked and "-/0" fully unlinked, so a half-done
  // unlinking matches neither.
  const std::string ligacao =
      "SELECT coalesce(t.sequencial_nota_entrada::text, '-') || '/' || (SELECT count(*) FROM velor_mat.vencimentos_nota "
      "v WHERE v.sequencial_titulo_pagar = 101) FROM velor_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = 101";
  // The three ways out of the window after the origin was changed. The last one saves as a side
  // effect of another button.
  enum class Saida { SemGravar, Grava, LinhaDeCusto };
  struct Caso {
    const char* nome;
    Saida saida;
    const char* ligacao;
    const char* origem;
  } casos[] = {
      {"closed without saving", Saida::SemGravar, "900/1", "M"},
      {"saved", Saida::Grava, "-/0", "D"},
      {"saved before a cost line", Saida::LinhaDeCusto, "-/0", "D"},
  };
  // The list holds the title without being shown, as when another window opens it.
  data::Query& q = *f->Q_TituloPagar;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Restores the linked title before each case, since the cases that save have undone the link.
    Exec(conn, "UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 900 WHERE sequencial_titulo_pagar = 101;"
               "DELETE FROM velor_mat.vencimentos_nota; INSERT INTO velor_mat.vencimentos_nota VALUES (900, 101, current_date + 25, 100)");
    // The query is closed while its parameters change, so that Open runs it with the new ones and
    // picks up the row just restored.
    q.Close();
    q.ParamByName("CHAVE").SetAsInteger(101);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.ParamByName(p).SetAsString("S");
    q.Open();
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      EXPECT_EQ(d->Q_NotaEntrada->RecordCount(), 1);
      // The warning comes as soon as the origin is chosen, so it is expected before the choice.
      // Answering yes only agrees to the deletion; the check from the other session shows that
      // both links still stand.
      presenter.ExpectMessage(ui::MsgDlgType::Warning,
                              "As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?", ui::mrYes);
      // The choice is enabled by hand so that a person can pick it whatever state the opening left
      // it in.
      d->RG_Origem->Buttons(d->IndiceOrigem("D"))->SetEnabled(true);
      user.Choose(*d->RG_Origem, "Outras Despesas");
      EXPECT_EQ(f->Q_TituloPagar->FieldByName("ORIGEM").AsString(), "D");
      EXPECT_EQ(OtherSessionScalar(ligacao), "900/1") << "nothing happens before the save";
      switch (c.saida) {
        case Saida::SemGravar:
          presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
          user.Click(*d->B_Sair);
          break;
        case Saida::Grava:
          user.Click(*d->B_Grava);
          break;
        case Saida::LinhaDeCusto:
          user.Click(*d->TabSheet2);
          // The title has to be stored before a line can belong to it, so b_adiciona saves it
          // first. Looking from inside the line's window shows that the unlinking came with that
          // save and not with the line, which is then given up.
          presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Custo", [&](ui::Form& linha) {
            EXPECT_EQ(OtherSessionScalar(ligacao), "-/0") << "unlinked with the title's save, before the line";
            presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
            user.Click(*dynamic_cast<payables::TF_Titulo_Pagar_Detalhe_Custo&>(linha).B_Sair);
          });
          user.Click(*d->b_adiciona);
          // No question is expected here: the title was already saved by the button, so closing
          // has nothing left to ask.
          user.Click(*d->B_Sair);
          break;
      }
    });
    f->B_AlteraClick(f->B_Altera);
    // An expected window or question that never appeared would still be counted here, so a step
    // that was silently skipped cannot pass.
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    EXPECT_EQ(OtherSessionScalar(ligacao), c.ligacao);
    EXPECT_EQ(OtherSessionScalar("SELECT origem FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 101"), c.origem);
  }
}

}  // namespace

namespace {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;

// What each opening lets a person use, read from the window as it is shown: the list's new and
// change buttons, a locked change, the DDA window's view, each with the titles whose origin,
// approval or source change the rules. Every case starts from a window made for it.
class TituloDetalheModos : public TituloDetalhe {
 protected:
  enum class Modo { Novo, Altera, Bloqueado, DDA };
  // A missing control or property comes back as a marker text, so the failed comparison names what
  // was not found and the remaining checks still run. The read-only state of RG_Origem is asked
  // from the control itself.
  std::string Propriedade(const std::string& nome, const std::string& propriedade) {
    rtl::Component* c = d->FindComponent(nome);
    if (!c) return "<sem " + nome + ">";
    if (c == d->RG_Origem && propriedade == "ReadOnly") return d->RG_Origem->ReadOnly() ? "True" : "False";
    return ui::GetProperty(*c, propriedade).value_or("<sem propriedade>");
  }
  // Freeing the list and making another clears whatever an earlier opening left on the controls.
  // The local pointer, the global and d are renewed together, since the old addresses must not be
  // used after Free.
  void JanelaNova() {
    f->Free();
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
  }
};

TEST_F(TituloDetalheModos, EachOpeningEnablesShowsAndLocksWhatItsRulesSay) {
  // Stores both the approval row and the title's status, which belong together. It ends with a
  // semicolon so that a case can append further statements.
  const std::string aprovado =
      "INSERT INTO velor_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data) "
      "VALUES (101, 'A', 'CHEFE', current_date); UPDATE velor_fin.titulo_pagar SET situacao_aprovacao = 'A';";
  // The sql field prepares the stored state that should trigger the rule, and esperado lists only
  // the properties that the rule is about.
  struct Caso {
    const char* nome;
    Modo modo;
    std::string sql;
    std::vector<std::string> esperado;  // "Control.Property=value"
  };
  // The origin letter drives most of the differences. M locks the supplier but leaves the number
  // open, L locks the number, the value and the dates, and A locks the origin group. A locked
  // change still allows b_adiciona, unless the employee's own flag forbids changing the split.
  const std::vector<Caso> casos = {
      {"new title", Modo::Novo, "",
       {"RG_Origem.Enabled=True", "DBEdit20.Enabled=True", "DBEdit1.Enabled=True", "DBEdit7.Enabled=True",
        "DBEdit2.Enabled=True", "b_adiciona.Enabled=True", "B_Novo.Visible=True", "B_Novo.Enabled=True",
        "b_parcela.Enabled=True", "edmObservacao.ReadOnly=False", "TabSheet6.TabVisible=False",
        "Label32.Visible=False"}},
      {"change of other expenses", Modo::Altera, "",
       {"RG_Origem.Enabled=True", "RG_Origem.ReadOnly=False", "DBEdit1.Enabled=True", "DBEdit7.Enabled=True",
        "DBEdit4.Enabled=True", "b_adiciona.Enabled=True", "b_parcela.Enabled=True", "B_Novo.Visible=True",
        "DBComboBox1.Enabled=True"}},
      {"change of an invoice's title", Modo::Altera, "UPDATE velor_fin.titulo_pagar SET origem = 'M'",
       {"DBEdit20.Enabled=False", "DBEdit2.Enabled=False", "b_Fornecedor.Enabled=False", "DBEdit1.Enabled=True",
        "TabSheet6.TabVisible=True", "Label32.Visible=True", "DBEdit20.Color=clBtnFace"}},
      {"change of a contract's title", Modo::Altera, "UPDATE velor_fin.titulo_pagar SET origem = 'T'",
       {"B_Novo.Visible=False", "B_Novo.Enabled=False", "Novo1.Visible=False", "Novo1.Enabled=False",
        "Novo1.ShortCut=", "TabSheet6.TabVisible=True"}},
      {"change of an advance", Modo::Altera, "UPDATE velor_fin.titulo_pagar SET origem = 'A'",
       {"RG_Origem.Enabled=False", "DBEdit2.Enabled=False", "b_parcela.Enabled=False", "DBEdit1.Enabled=True",
        "TabSheet6.TabVisible=True"}},
      {"change of a payroll title", Modo::Altera, "UPDATE velor_fin.titulo_pagar SET origem = 'L'",
       {"DBEdit1.Enabled=False", "DBEdit7.Enabled=False", "DBEdit8.Enabled=False", "DBDateEdit3.Enabled=False",
        "edmObservacao.Enabled=False", "edmObservacaoPagEletronico.ReadOnly=False", "RG_Origem.Enabled=False",
        "DBEdit1.Color=clBtnFace"}},
      {"change of a conversion's title", Modo::Altera, "UPDATE velor_fin.titulo_pagar SET origem = 'O'",
       {"RG_Origem.Enabled=False", "DBEdit1.Enabled=True"}},
      {"change with data replication", Modo::Altera, "UPDATE velor.config_velor SET utiliza_replicacao_dados = 1",
       {"DBEdit20.Enabled=False", "DBEdit20.ReadOnly=True", "b_Empresa.Enabled=False", "DBEdit1.Enabled=True"}},
      {"change of a tax entry's title", Modo::Altera,
       "UPDATE velor_fin.titulo_pagar SET sequencial_tributacao_entrada = 5;"
       // A payment-data row for its buttons to act on.
       "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar) "
       "VALUES (73, 101) ON CONFLICT DO NOTHING",
       {"DBEdit1.ReadOnly=True", "DBEdit7.ReadOnly=True", "b_adiciona.Enabled=False", "b_exclui.Enabled=False",
        "b_modifica.Enabled=True", "b_parcela.Enabled=False", "SpeedButton2.Enabled=True",
        "SpeedButton3.Enabled=True", "b_add_ocorrencia.Enabled=True", "edmObservacao.Enabled=True"}},
      {"locked change", Modo::Bloqueado, aprovado,
       {"DBEdit1.Enabled=False", "DBEdit7.Enabled=False", "DBEdit2.Enabled=False", "DBEdit13.Enabled=False",
        "DBEdit4.Enabled=False", "DBEdit8.Enabled=False", "RG_Origem.ReadOnly=True", "B_Novo.Enabled=False",
        "Novo1.Enabled=False", "b_parcela.Enabled=True", "b_adiciona.Enabled=True",
        "edmObservacao.ReadOnly=True", "edmObservacaoPagEletronico.ReadOnly=True", "DBComboBox1.Color=clMenu"}},
      {"locked change of an approved title", Modo::Bloqueado,
       aprovado + "UPDATE velor.config_velor SET aprovacao_pagamento = 1;",
       {"RG_Origem.Enabled=False", "DBEdit1.Enabled=False", "DBEdit7.Enabled=False", "TabSheet6.TabVisible=True",
        "b_adiciona.Enabled=True", "edmObservacao.ReadOnly=True"}},
      {"locked change of an approved title by an employee who may not change its split", Modo::Bloqueado,
       aprovado + "UPDATE velor.config_velor SET aprovacao_pagamento = 1;"
                  "INSERT INTO velor_rh.funcionario (id_funcionario, username, alterar_distribuicao) "
                  "VALUES (1, 'VELOR_APP', 0);",
       {"b_adiciona.Enabled=False", "b_modifica.Enabled=False", "b_exclui.Enabled=False"}},
      {"locked change of a visaed forecast", Modo::Bloqueado,
       "INSERT INTO velor_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data) "
       "VALUES (101, 'V', 'CHEFE', current_date);"
       "UPDATE velor_fin.titulo_pagar SET situacao_aprovacao = 'V', origem = 'P';"
       "UPDATE velor.config_velor SET aprovacao_pagamento = 1;",
       {"RG_Origem.Enabled=True", "TabSheet6.TabVisible=False", "DBEdit1.Enabled=False"}},
      {"the DDA window's view", Modo::DDA, "",
       {"DBEdit1.ReadOnly=True", "DBEdit7.ReadOnly=True", "RG_Origem.Enabled=False", "B_Grava.Enabled=False",
        "B_Novo.Enabled=False", "b_adiciona.Enabled=False", "DBComboBox1.Enabled=False", "DBComboBox1.Color=clMenu",
        "Grava1.Visible=False", "TabSheet4.Enabled=False", "edmObservacao.ReadOnly=True",
        "TabSheet6.TabVisible=False", "b_parcela.Enabled=False"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The common state is restored first and the case's SQL is appended, so the case overrides it.
    // Switches and rows set by an earlier case would otherwise leak into the following ones.
    Exec(conn,
         "UPDATE velor.config_velor SET aprovacao_pagamento = 0, utiliza_replicacao_dados = 0;"
         "DELETE FROM velor_fin.titulo_pagar_aprovacao; DELETE FROM velor_rh.funcionario;"
         "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar NOT IN (101, 102);"
         "UPDATE velor_fin.titulo_pagar SET origem = 'D', situacao_aprovacao = 'N', "
         "sequencial_tributacao_entrada = NULL WHERE sequencial_titulo_pagar = 101;" + c.sql);
    // Made after the SQL, so that anything the window reads while it is being created already
    // belongs to this case.
    JanelaNova();
    if (c.modo == Modo::DDA) {
      AbreComoDDA(101);
    } else {
      titulos_teste::PosicionaLista(*f, 101);
    }
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      for (const std::string& e : c.esperado) {
        // Splits the text at the first dot and the first equals sign. In "RG_Origem.Enabled=True"
        // they stand at 9 and 17, giving the name, the seven letters of "Enabled" and the value
        // "True". "Novo1.ShortCut=" expects an empty value.
        const size_t ponto = e.find('.'), igual = e.find('=');
        EXPECT_EQ(Propriedade(e.substr(0, ponto), e.substr(ponto + 1, igual - ponto - 1)), e.substr(igual + 1)) << e;
      }
      // An opening that may have put the title in edit must drop it before leaving, or closing
      // would ask whether to save and the presenter would fail on the unexpected question.
      if (c.modo != Modo::DDA && c.modo != Modo::Bloqueado) d->Cancela();
      // A locked opening may or may not have entered edit, so the state is looked at first and the
      // dataset is cancelled directly.
      if (c.modo == Modo::Bloqueado && f->Q_TituloPagar->State() != data::DataSetState::Browse)
        f->Q_TituloPagar->Cancel();
      user.Click(*d->B_Sair);
    });
    // Altera and Bloqueado press the same button: what locks the window is the stored title and
    // settings, not the way it is opened. Only the DDA view is shown directly, after AbreComoDDA
    // has prepared it.
    switch (c.modo) {
      case Modo::Novo: f->B_NovoClick(f->B_Novo); break;
      case Modo::Altera:
      case Modo::Bloqueado: f->B_AlteraClick(f->B_Altera); break;
      case Modo::DDA: d->ShowModal(); break;
    }
  }
}

}  // namespace

namespace {

// The invoice page of a title: the invoice's due dates and its attachments with those of the titles
// that pay it, each in its own window opened from the page's buttons.
class TituloNotaEntrada : public TituloDetalhe {
 protected:
  // Adds to the base data an invoice, 900, and links title 101 to it directly. Title 102 gets
  // another origin and no link, so each test decides how it becomes tied to the invoice.
  void SetUp() override {
    TituloDetalhe::SetUp();
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.nota_entrada_anexos; DELETE FROM velor_fin.titulo_pagar_anexos;
      INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada,
          especie, serie, valor_total) VALUES (900, 1, 10, 4512, 'NF', '1', 140);
      UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 900 WHERE sequencial_titulo_pagar = 101;
      UPDATE velor_fin.titulo_pagar SET origem = 'T', data_emissao = current_date - 9 WHERE sequencial_titulo_pagar = 102;
    )SQL");
  }
  // The list's change of a title, with 'dentro' run while the window is up.
  void Altera(const std::function<void()>& dentro, int chave = 101) {
    // The steps given by the caller run between opening and cancelling, so no test using this
    // helper saves the title. Clicks inside them reach a window that is really up.
    titulos_teste::PosicionaLista(*f, chave);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      dentro();
      d->Cancela();
      user.Click(*d->B_Sair);
    });
    f->B_AlteraClick(f->B_Altera);
  }
};

TEST_F(TituloNotaEntrada, TheDueDatesListTheDirectTitlesWithoutDueDatesAndEveryTitleADueDatePointsTo) {
  // A title's page lists the invoice when the title is linked to it directly and the invoice has no
  // due dates, or when a due date points to the title.
  struct Caso {
    const char* nome;
    const char* sql;
    int titulo;
    // The text expected for each grid row in order, with the columns joined by a bar. The values
    // are display texts, so the money format is checked along with the numbers.
    std::vector<std::string> linhas;  // origin | key | species | number | value | open | paid
  };
  // Title 101 is worth 100 and had 30 paid, hence 70 open in every case, while 102 has no payment
  // and stays at 40. In the second case 102 has two due dates and is listed twice, and 101 is
  // still listed because its direct link has no due date to replace it.
  const Caso casos[] = {
      {"an invoice without due dates: its own titles", "UPDATE velor_fin.titulo_pagar SET sequencial_nota_entrada = 900", 101,
       {"Contatos|102|DUP|US-2|40,00|40,00|0,00", "Notas de Entradas|101|DUP|AB-1|100,00|70,00|30,00"}},
      {"due dates: the titles they point to, twice when twice, and the direct title without one",
       "UPDATE velor_fin.titulo_pagar SET origem = 'A' WHERE sequencial_titulo_pagar = 102;"
       "INSERT INTO velor_mat.vencimentos_nota VALUES (900, 102, current_date + 10, 20), (900, 102, current_date + 40, 20)", 102,
       {"Adiantamentos|102|DUP|US-2|40,00|40,00|0,00", "Adiantamentos|102|DUP|US-2|40,00|40,00|0,00",
        "Notas de Entradas|101|DUP|AB-1|100,00|70,00|30,00"}},
      {"a direct title that a due date points to is listed once",
       "INSERT INTO velor_mat.vencimentos_nota VALUES (900, 101, current_date + 10, 100)", 101,
       {"Notas de Entradas|101|DUP|AB-1|100,00|70,00|30,00"}},
  };
  Exec(conn, "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago) "
             "VALUES (101, current_date - 1, 30)");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Removes the due dates and unlinks 102 before the case's own SQL, so the link each case
    // describes is the only one in force. The payment stored before the loop stays.
    Exec(conn, std::string("DELETE FROM velor_mat.vencimentos_nota;"
                           "UPDATE velor_fin.titulo_pagar SET origem = 'T', sequencial_nota_entrada = NULL "
                           "WHERE sequencial_titulo_pagar = 102;") + c.sql);
    Altera([&] {
      // A failed ASSERT leaves only this lambda. Altera then still cancels and closes the window,
      // so the failure does not leave it open.
      ASSERT_EQ(d->Q_NotaEntrada->RecordCount(), 1);
      EXPECT_EQ(d->Q_NotaEntrada->FieldByName("VALOR_TOTAL").DisplayText(), "140,00");
      // Filled while the inner window is up and compared only after the click has returned. If the
      // window never opened, the empty list would fail the comparison.
      std::vector<std::string> vistas;
      presenter.ExpectModal("F_Titulo_Pagar_Vencimentos_Notas_Entrada", [&](ui::Form& janela) {
        EXPECT_EQ(janela.Caption(), "Vencimentos da Nota de Entrada");
        auto& v = dynamic_cast<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada&>(janela);
        data::Query& q = *v.Q_VencimentosNotaEntrada;
        for (q.First(); !q.Eof(); q.Next()) {
          std::string linha;
          for (const char* campo : {"ORIGEM", "SEQUENCIAL_TITULO_PAGAR", "CODIGO_ESPECIE", "NUMERO_TITULO", "VALOR",
                                    "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            linha += (linha.empty() ? "" : "|") + q.FieldByName(campo).DisplayText();
          vistas.push_back(linha);
        }
        user.Click(*v.B_Sair);
      });
      user.Click(*d->TabSheet6);
      user.Click(*d->Vencimentos1);
      EXPECT_EQ(vistas, c.linhas);
    }, c.titulo);
  }
}

TEST_F(TituloNotaEntrada, TheInvoicesAttachmentsComeFromTheInvoiceAndItsTitlesAndOpenFromTheirTable) {
  std::vector<std::string> abertos;
  // Replaces the step that hands a file to the system with one that reads it and keeps its
  // content. The content tells which attachment was really written out, which the path alone would
  // not.
  payables::DefineAbridorArquivo([&](const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    abertos.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
    return true;
  });
  Altera([&] {
    user.Click(*d->TabSheet6);
    EXPECT_TRUE(d->B_AnexosNotaEntrada->Enabled()) << "the page lists an invoice";
    // No attachment is stored yet, so the button answers with a warning and no window opens.
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "ATENÇÃO! A Nota Fiscal selecionada não possue anexos.");
    user.Click(*d->B_AnexosNotaEntrada);
  });
  // Three attachments reach the invoice by different routes: its own table, title 101 linked
  // directly, and title 102 through settlement 5, which joins the invoice to that title. The first
  // two share the key 1, so opening by key alone could fetch the wrong one.
  Exec(conn, R"SQL(
    INSERT INTO velor_mat.nota_entrada_anexos VALUES (1, 900, 'Nota digitalizada', 'C:\docs\nota.pdf', 'da nota');
    INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo,
        arquivo) VALUES (1, 101, 'Boleto', 'boleto.pdf', 'do titulo');
    INSERT INTO velor_pec.acerto VALUES (5, current_date);
    INSERT INTO velor_pec.acerto_nota_fiscal VALUES (5, 900);
    INSERT INTO velor_pec.acerto_forma_pagamento VALUES (5, 102);
    INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo,
        arquivo) VALUES (2, 102, 'Acerto', 'acerto.txt', 'do acerto');
  )SQL");
  Altera([&] {
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada", [&](ui::Form& janela) {
      auto& a = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada&>(janela);
      EXPECT_EQ(a.Caption(), "Titulo Pagar Detalhe Anexos Nota Entrada");
      data::Query& q = *a.Q_NotaEntradaAnexos;
      std::vector<std::string> linhas;
      for (q.First(); !q.Eof(); q.Next()) {
        linhas.push_back(q.FieldByName("ORIGEM").AsString() + "|" + q.FieldByName("DESCRICAO").AsString());
        // The click on the file name is called for each row in turn, so the handler has to take
        // its file from the query's current row.
        a.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
      }
      EXPECT_EQ(linhas, (std::vector<std::string>{"Nota Entrada|Nota digitalizada", "Título - AB-1|Boleto",
                                                   "Título - US-2|Acerto"}));
      user.Click(*a.B_Sair);
    });
    user.Click(*d->TabSheet6);
    user.Click(*d->B_AnexosNotaEntrada);
  });
  // The contents come in the order of the rows, which shows that each one was read from the table
  // its origin names.
  EXPECT_EQ(abertos, (std::vector<std::string>{"da nota", "do titulo", "do acerto"}));
  // The replacement holds references to local variables of this test, so it has to be removed
  // before they go out of scope.
  payables::DefineAbridorArquivo(nullptr);
}

}  // namespace

namespace {

// What changes or deletes the current row of a detail grid is grey while the grid has no row, on
// every page alike, and comes back with the first row; what the window's mode greys stays grey.
TEST_F(TituloDetalheModos, TheRowButtonsOfAnEmptyDetailGridAreGreyOnEveryPage) {
  // Joins the states into one text such as "b_adiciona=True b_modifica=True", so a single failure
  // shows the whole group and not just the first wrong button.
  auto estado = [&](std::initializer_list<const char*> nomes) {
    std::string out;
    for (const char* n : nomes) out += std::string(out.empty() ? "" : " ") + n + "=" + Propriedade(n, "Enabled");
    return out;
  };
  // SetUp gave title 101 an occurrence; it is removed so that this page too starts without a row.
  Exec(conn, "DELETE FROM velor_fin.historico_ocorrencia");
  titulos_teste::PosicionaLista(*f, 101);
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    // 101 has a cost line, no payment data, no occurrence and no attachment.
    EXPECT_EQ(estado({"b_adiciona", "b_modifica", "b_exclui", "Modifica1", "Exclui1"}),
              "b_adiciona=True b_modifica=True b_exclui=True Modifica1=True Exclui1=True");
    // The add button stays usable on an empty grid, since it needs no current row, while the ones
    // acting on a row are grey along with their menu entries.
    EXPECT_EQ(estado({"SpeedButton1", "SpeedButton2", "SpeedButton3", "MenuItem2", "MenuItem3"}),
              "SpeedButton1=True SpeedButton2=False SpeedButton3=False MenuItem2=False MenuItem3=False");
    user.Click(*d->tabAnexos);
    EXPECT_EQ(estado({"B_AdicionaAnexos", "B_ModificaAnexos", "B_ExcluiAnexos", "MenuItem8", "MenuItem9"}),
              "B_AdicionaAnexos=True B_ModificaAnexos=False B_ExcluiAnexos=False MenuItem8=False MenuItem9=False");
    // A payment-data row stored for the title, its page read again: its buttons come back.
    Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar)"
               " VALUES (72, 101)");
    // The row was stored by direct SQL, so the open query does not know it yet. Reading it again
    // is what brings the first row in and the buttons back.
    d->Q_Titulo_Modalidade->Close();
    d->Q_Titulo_Modalidade->Open();
    EXPECT_EQ(estado({"SpeedButton2", "SpeedButton3", "MenuItem2", "MenuItem3"}),
              "SpeedButton2=True SpeedButton3=True MenuItem2=True MenuItem3=True");
    d->Cancela();
    user.Click(*d->B_Sair);
  });
  f->B_AlteraClick(f->B_Altera);

  // The DDA window's view greys them all; rows shown there give none of them back.
  JanelaNova();
  AbreComoDDA(101);
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    // Title 101 now has both a cost line and a payment-data row, so the grids are not empty and
    // the grey can come only from the view itself.
    EXPECT_EQ(estado({"b_modifica", "b_exclui", "SpeedButton2", "Modifica1"}),
              "b_modifica=False b_exclui=False SpeedButton2=False Modifica1=False");
    user.Click(*d->B_Sair);
  });
  d->ShowModal();
}

}  // namespace

namespace {

// The "Documento" page's discount shows its amount as the money boxes beside it do, whatever is
// stored or typed; while it is being typed it reads as typed.
TEST_F(TituloDetalheModos, TheDiscountShowsInTheMoneyFormOfTheBoxesBesideIt) {
  // The stored amount is an SQL literal with a decimal point, and the shown one uses the local
  // form with a dot for thousands and a comma for decimals: 1520.5 reads "1.520,50".
  struct Caso {
    const char* nome;
    const char* guardado;
    const char* mostrado;
  };
  const Caso casos[] = {
      {"no discount", "0", "0,00"},
      {"a discount with cents", "1520.5", "1.520,50"},
      {"the most the box takes", "9999999999.99", "9.999.999.999,99"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The fine receives the same amount as the discount, so the two boxes can be compared directly
    // and must read alike.
    Exec(conn, std::string("UPDATE velor_fin.titulo_pagar SET desconto = ") + c.guardado + ", multa = " + c.guardado +
                   " WHERE sequencial_titulo_pagar = 101");
    JanelaNova();
    titulos_teste::PosicionaLista(*f, 101);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      EXPECT_EQ(d->ZivudiDBCalcEdit4->Text(), c.mostrado);
      EXPECT_EQ(d->ZivudiDBCalcEdit4->Text(), d->DBEdit8->Text()) << "as \"Multa\" beside it";
      // Formatting at each keystroke would turn "12,3" into "12,30" under the typist's hands. The
      // form is applied only on leaving the field, which the Tab below brings about.
      user.Type(*d->ZivudiDBCalcEdit4, "12,3");
      EXPECT_EQ(d->ZivudiDBCalcEdit4->Text(), "12,3");
      user.Key(*d->ZivudiDBCalcEdit4, "Tab");
      EXPECT_EQ(d->ZivudiDBCalcEdit4->Text(), "12,30");
      // Cancelled so that the typed 12,3 is not stored and closing asks no question.
      d->Cancela();
      user.Click(*d->B_Sair);
    });
    f->B_AlteraClick(f->B_Altera);
  }
}

}  // namespace
