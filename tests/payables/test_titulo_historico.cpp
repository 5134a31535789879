// The title's payment history page through a person's hands against the real server: the grid's
// colours, the totals' formats and sources, and the printed history read from the preview's pages.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "forms/C_Preview.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"
#include "tests/forms/DireitosTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;

// Makes the process's one QGuiApplication on the first call and returns at once whenever any
// application object exists. argc and argv are static because the application keeps referring to
// them after this function returns. It is not deleted, so every later test of the process shares
// it.
void GuiApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_payables";
  static char* argv[] = {name, nullptr};
  // Qt reads the platform name while the application is constructed, so the variable must be set
  // before that. A value already in the environment wins; otherwise "offscreen" lets the tests run
  // without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(argc, argv);
}

// Gives the texts one report item printed, in the order RunsOf returns its runs. An item that
// printed nothing yields an empty vector, and a line without a run leaves no gap: four payments of
// which one has no bank give three texts, not four with a blank.
std::vector<std::string> Textos(const report::Page& p, const std::string& item) {
  std::vector<std::string> out;
  for (const report::TextRun* r : p.RunsOf(item)) out.push_back(r->text);
  return out;
}
using Linhas = std::vector<std::string>;

// The tests queue what should happen in a modal window and then trigger it: Abre queues the title
// window, and Imprime, called from Abre's script, queues the preview inside it. An expectation
// must therefore be registered before the click that opens its window or message.
class HistoricoPagamento : public formstest::DireitosTest {
 protected:
  // GuiApp runs before the base set-up so that a graphical application exists first; it does
  // nothing once a plain QCoreApplication is there. The rows are written before the list is
  // created, and Direitos is called after the base has been set up.
  void SetUp() override {
    GuiApp();
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    // 201 national with three payments (the third reverses the second) and one made through its
    // invoice; 202 without payments; 203 in dollars, paid in dollars.
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.pagamento_titulo; DELETE FROM velor_fin.movimento_bancario; DELETE FROM velor_fin.titulo_pagar;
      DELETE FROM velor_fin.conta_corrente; DELETE FROM velor_fin.agencia; DELETE FROM velor_mat.fornecedor;
      DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros;
      DELETE FROM velor_rh.funcionario; DELETE FROM velor_fin.cotacao_indice; DELETE FROM velor_fis.empresa;
      DELETE FROM velor_fin.indice; DELETE FROM velor_fin.tipo_baixa;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$'), (2, 'DOLAR', ',0.00', 'US$');
      INSERT INTO velor_fin.cotacao_indice VALUES (2, DATE '2025-03-05', 5.1), (2, current_date, 5.4);
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz Comércio Ltda', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'A', 1);
      INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO') ON CONFLICT (codigo_banco) DO NOTHING;
      INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo)
        VALUES (1, 'PAGAMENTO', 1, 'B'), (2, 'ESTORNO', 1, 'E'), (5, 'COMPENSAÇÃO', 0, 'B');
      INSERT INTO velor_fin.agencia VALUES (1, 237, '1234', 'Centro');
      INSERT INTO velor_fin.conta_corrente VALUES (1, 1, '5555-1', 'Movimento', 1);
      INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, especie,
          documento, valor, conciliado)
        VALUES (1, 1, DATE '2025-03-05', 'CH', 'CH-55', 605, 1), (2, 1, DATE '2025-03-07', 'DB', 'DB-7', 400, 0),
               (3, 1, DATE '2025-03-08', 'ES', 'ES-7', 400, 0), (4, 1, DATE '2025-03-05', 'CH', 'CH-60', 100, 1);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (201, 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', 1500, 'HP-1', 1, 1, 1, 1, 'VELOR_APP', 'D'),
             (202, 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', 80, 'HP-2', 1, 1, 1, 1, 'VELOR_APP', 'D'),
             (203, 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', 300, 'HP-3', 1, 1, 2, 1, 'VELOR_APP', 'D');
      INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, acrescimo, desconto,
          codigo_tipo_baixa, sequencial_movimento_bancario, moeda_pagamento, estorno, usuario)
        VALUES (201, DATE '2025-03-05', 600, 10, 5, 1, 1, 1, 0, 'MARIA'),
               (201, DATE '2025-03-07', 400, 0, 0, 1, 2, 1, 0, 'JOSE'),
               (201, DATE '2025-03-08', 400, 0, 0, 2, 3, 1, 1, 'JOSE'),
               (203, DATE '2025-03-05', 100, 0, 0, 1, 4, 2, 0, 'MARIA');
      INSERT INTO velor_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, codigo_tipo_baixa, valor_pago,
          moeda_pagamento) VALUES (201, DATE '2025-03-09', 5, 100, 1);
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    // The detail window is not created here: it is taken from its global once the list exists, so
    // the list must be created first. The assertion stops a test before its script could use a
    // null pointer.
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }

  // The title opened for change from the list, on its payment history page; script runs while the
  // window shows, then it closes.
  void Abre(int chave, const std::function<void()>& script) {
    titulos_teste::PosicionaLista(*f, chave, 1);
    // The callback captures script by reference, which holds because the modal run happens inside
    // the B_AlteraClick call below. An ASSERT that fails in script returns from script only, so
    // the cancel after it still closes the window.
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      user.Click(*d->TabSheet3);
      script();
      d->SetModalResult(ui::mrCancel);
    });
    // The fixture does not show the list, so the handler is called directly instead of through a
    // click on the button.
    f->B_AlteraClick(f->B_Altera);
  }

  // What the preview shows after imprime, which a person does one way or another.
  report::Document Imprime(const std::function<void()>& imprime) {
    // The document is copied into this variable while the preview is still open, so callers may
    // read its pages after the preview has gone. If no preview opens it stays default-constructed;
    // check PageCount before indexing pages.
    report::Document doc;
    presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
      // Ownership matters to the tests as well: Previews counts only the previews found among the
      // title window's components.
      EXPECT_EQ(w.Owner(), d) << "the preview belongs to the title window";
      doc = static_cast<forms::TF_Preview&>(w).Viewer.Document();
      user.Click(*static_cast<forms::TF_Preview&>(w).B_Sair);
    });
    imprime();
    return doc;
  }
  // Walks the title window's components and counts those that are previews. Zero after a print
  // means that the preview was released, not merely closed, since a closed one would still be
  // listed under its owner.
  int Previews() const {
    int n = 0;
    for (int i = 0; i < d->ComponentCount(); ++i)
      if (dynamic_cast<forms::TF_Preview*>(d->Components(i))) ++n;
    return n;
  }

  // Both pointers are borrowed and nothing in the fixture deletes them: f is created under the
  // application object, and d belongs to the global holder it was read from.
  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

// Covers the two ways a history can be empty: already so when the window opens, where the button
// is disabled, and emptied while the window shows it, where the button still answers but only with
// a message.
TEST_F(HistoricoPagamento, AnEmptyHistoryPrintsNothing) {
  // Without payments the print cannot be asked for, neither by the button nor by its shortcut.
  Abre(202, [&] {
    EXPECT_EQ(d->Q_Baixa->RecordCount(), 0);
    EXPECT_FALSE(d->b_imprimir->Enabled());
    user.Key(*d->DBGrid1, "Ctrl+P");
  });
  // Another desk undoes the payments while the window shows them: the history read again is empty.
  Abre(201, [&] {
    ASSERT_TRUE(d->b_imprimir->Enabled());
    // Both tables must be emptied because the history joins them: title 201 has three rows in
    // pagamento_titulo and one in pagamento_fatura, and the latter left behind would still be a
    // line to print.
    Exec(conn, "DELETE FROM velor_fin.pagamento_titulo WHERE sequencial_titulo_pagar = 201;"
               "DELETE FROM velor_fin.pagamento_fatura WHERE sequencial_titulo_pagar = 201");
    // Leaving the history page and coming back is what makes the window read the payments again;
    // until then it would still hold the four rows it had.
    user.Click(*d->TabSheet4);
    user.Click(*d->TabSheet3);
    EXPECT_EQ(d->Q_Baixa->RecordCount(), 0);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Não há Dados para Imprimir! ");
    user.Click(*d->b_imprimir);
  });
  // The log is searched as well as the components, because a preview that opened and was released
  // would also leave a count of zero.
  for (const std::string& l : presenter.Log()) EXPECT_EQ(l.find("F_Preview"), std::string::npos) << l;
  EXPECT_EQ(Previews(), 0);
}

TEST_F(HistoricoPagamento, ThePrintHoldsTheTitleOneLinePerPaymentAndTheTotals) {
  // The expected open value is asked of the server's own function in a second session, for the
  // current date, and formatted with the report's formatter. The print is thus compared with the
  // host's figure and not with a sum made in the test.
  const std::string aberto = report::FormatValue(
      rtl::Variant(std::stod(OtherSessionScalar("SELECT velor_fin__pkg_titulo_pagar.valor_aberto(201, current_date)"))),
      "#,0.00");
  Abre(201, [&] {
    // Three payments made directly on the title and one made through its invoice.
    ASSERT_EQ(d->Q_Baixa->RecordCount(), 4);
    const report::Document doc = Imprime([&] { user.Click(*d->b_imprimir); });
    ASSERT_EQ(doc.PageCount(), 1);
    const report::Page& p = doc.pages[0];
    EXPECT_NE(p.FindText("Histórico Pagamento"), nullptr);
    EXPECT_EQ(Textos(p, "ppEmpresa"), Linhas{"1 - Matriz Comércio Ltda"});
    EXPECT_EQ(Textos(p, "ppNumeroTitulo"), Linhas{"HP-1"});
    EXPECT_EQ(Textos(p, "ppFornecedor"), Linhas{"10 - Aços Paulista Ltda"});
    EXPECT_EQ(Textos(p, "ppVencimento"), Linhas{"10/03/2025"});
    EXPECT_EQ(Textos(p, "ppValor"), Linhas{"1.500,00"});
    for (const char* t : {"Empresa:", "N° Título:", "Fornecedor:", "Vencimento:", "Valor:", "Conc.", "Data", "Tipo",
                          "Moeda", "Bruto", "Acréscimos", "Descontos", "Líquido", "Banco", "Agência", "Conta",
                          "Documento", "Usuário", "Emissão :", "Velor ERP - Financeiro"})
      EXPECT_NE(p.FindText(t), nullptr) << t;
    // In the order of their days; the reversal and the invoice's payment too.
    EXPECT_EQ(Textos(p, "ppDBCONCILIADO"), (Linhas{"S", "N", "N", "N"}));
    // The lines below are lists in this same date order, so the position in each list is the
    // payment: first 05/03, then 07/03, the reversal of 08/03 and the invoice's payment of 09/03.
    EXPECT_EQ(Textos(p, "ppDBDATA_PAGAMENTO"), (Linhas{"05/03/2025", "07/03/2025", "08/03/2025", "09/03/2025"}));
    EXPECT_EQ(Textos(p, "ppDBTIPO"), (Linhas{"PAGAMENTO", "PAGAMENTO", "ESTORNO", "COMPENSAÇÃO"}));
    EXPECT_EQ(Textos(p, "ppDBMOEDA"), (Linhas{"R$", "R$", "R$", "R$"}));
    EXPECT_EQ(Textos(p, "ppDBVALOR_BRUTO"), (Linhas{"600,00", "400,00", "400,00", "100,00"}));
    EXPECT_EQ(Textos(p, "ppDBACRESCIMOS"), (Linhas{"10,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(Textos(p, "ppDBDESCONTOS"), (Linhas{"5,00", "0,00", "0,00", "0,00"}));
    // The net value is the gross plus additions less discounts: 600 + 10 - 5 = 605 for the first
    // payment. The others have neither, so their net equals their gross.
    EXPECT_EQ(Textos(p, "ppDBVALOR_LIQUIDO"), (Linhas{"605,00", "400,00", "400,00", "100,00"}));
    // Three texts for four lines: the invoice's payment has no bank movement, so its bank, branch
    // and account print nothing. Its user is likewise absent from the list further down.
    EXPECT_EQ(Textos(p, "ppDBCODIGO_BANCO"), (Linhas{"237", "237", "237"}));
    EXPECT_EQ(Textos(p, "ppDBCODIGO_AGENCIA"), (Linhas{"1234", "1234", "1234"}));
    EXPECT_EQ(Textos(p, "ppDBNUMERO_CONTA"), (Linhas{"5555-1", "5555-1", "5555-1"}));
    // A payment with a bank movement shows that movement's species and document. The invoice's
    // payment has none and shows the title's own species and number instead, "(DUP) HP-1".
    EXPECT_EQ(Textos(p, "ppDBDOCUMENTO"), (Linhas{"(CH) CH-55", "(DB) DB-7", "(ES) ES-7", "(DUP) HP-1"}));
    EXPECT_EQ(Textos(p, "ppDBUSUARIO"), (Linhas{"MARIA", "JOSE", "JOSE"}));
    // The reversal takes back what it reverses; the open value is the host's.
    EXPECT_EQ(Textos(p, "ppValorOriginal"), Linhas{"1.500,00"});
    EXPECT_EQ(Textos(p, "ppLabelLiquidadoNacional"), Linhas{"Liquidado"});
    // Gross values count here, with the reversal subtracted: 600 + 400 - 400 + 100 = 700. The
    // first payment enters as 600 and not as its net 605, which leaves 1500 - 700 = 800 open.
    EXPECT_EQ(Textos(p, "ppValorLiquidadoNacional"), Linhas{"700,00"});
    EXPECT_EQ(Textos(p, "ppValorEmAberto"), Linhas{aberto});
    EXPECT_EQ(aberto, "800,00") << "what was settled and what is open make up the title";
    EXPECT_EQ(d->DBText11->Caption(), aberto);
  });
  EXPECT_EQ(Previews(), 0) << "released after it closed";
}

// Where the summary's lines print, in mm from the "Original" line (13.494 in its band).
double Desde(const report::Page& p, const char* item) {
  // The "Original" line is the reference because the tests expect it in every summary; measuring
  // from it makes the result independent of where the band falls on the page.
  const auto base = p.RunsOf("ppLabelOriginal");
  const auto linha = p.RunsOf(item);
  // A missing item gives -1, the same mark the case table uses for "not printed", so one
  // comparison checks both absence and position.
  if (base.empty() || linha.empty()) return -1;
  // Adding 13.494 turns the distance from the reference into a position in the band: an item 4.233
  // mm below it gives 17.727. Rounding to thousandths lets the callers compare with the literals
  // by plain equality.
  return std::round((linha[0]->rect.top - base[0]->rect.top + 13.494) * 1000) / 1000;
}

// The summary's lines stand about 4.233 mm apart, at 17.727, 21.96 and 26.194. When a total is
// left out the ones below move up one step: without the foreign line the open value goes from
// 26.194 to 21.96, and without the national line the foreign one takes 17.727.
TEST_F(HistoricoPagamento, TheSummaryLeavesOutTheTotalsTheWindowHides) {
  struct Caso {
    const char* nome;
    // An SQL statement run after the foreign currency has been set to 2; an empty string keeps
    // that setting.
    const char* configuracao;
    int chave;
    bool semNacional;  // the window's national total hidden
    double nacional, estrangeira, emAberto;  // -1: not printed
    const char* legendaEstrangeira;
  } casos[] = {
      {"a national installation", "UPDATE velor.config_velor SET moeda_estrangeira1 = NULL", 201, false, 17.727, -1,
       21.96, nullptr},
      {"a foreign currency configured", "", 201, false, 17.727, 21.96, 26.194, "Liquidado (US$) "},
      {"a title paid in dollars", "", 203, false, 17.727, 21.96, 26.194, "Liquidado (US$) "},
      // No rule of the window hides its national line today; the case hides it as one would.
      {"the national total hidden", "", 203, true, -1, 17.727, 21.96, "Liquidado (US$) "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The setting outlives a case, and the first case clears it, so each case starts by putting
    // the foreign currency back.
    Exec(conn, "UPDATE velor.config_velor SET moeda_estrangeira1 = 2");
    if (*c.configuracao) Exec(conn, c.configuracao);
    Abre(c.chave, [&] {
      if (c.semNacional) {
        // The label and its amount are hidden together, before the print, as the layout follows
        // what the window shows at that moment. Nothing in the test shows them again, so a case
        // added after this one could inherit the hidden line.
        d->LbNacional->SetVisible(false);
        d->DBText10->SetVisible(false);
      }
      // The window itself must agree with the table first; otherwise a wrong print could come from
      // the window's rule and not from the report.
      EXPECT_EQ(d->LbEstrangeira1->Visible(), c.estrangeira >= 0);
      const report::Document doc = Imprime([&] { user.Click(*d->b_imprimir); });
      ASSERT_EQ(doc.PageCount(), 1);
      const report::Page& p = doc.pages[0];
      EXPECT_EQ(Desde(p, "ppLabelLiquidadoNacional"), c.nacional);
      EXPECT_EQ(Desde(p, "ppValorLiquidadoNacional"), c.nacional);
      EXPECT_EQ(Desde(p, "ppLabelLiquidadoEstrangeira"), c.estrangeira);
      EXPECT_EQ(Desde(p, "ppValorLiquidadoEstrangeira"), c.estrangeira);
      EXPECT_EQ(Desde(p, "ppLabelEmAberto"), c.emAberto);
      EXPECT_EQ(Desde(p, "ppValorEmAberto"), c.emAberto);
      if (c.legendaEstrangeira) {
        EXPECT_EQ(Textos(p, "ppLabelLiquidadoEstrangeira"), Linhas{c.legendaEstrangeira});
      }
      if (c.chave == 203) {
        // The amount stays in the currency it was paid in: the 100 dollars print as 100,00 even
        // though a rate of 5.1 exists for that day.
        EXPECT_EQ(Textos(p, "ppValorLiquidadoEstrangeira"), Linhas{"100,00"});
        EXPECT_EQ(Textos(p, "ppDBMOEDA"), Linhas{"US$"});
      }
      // The designed positions are where the next print starts from.
      EXPECT_DOUBLE_EQ(d->RB_Relatorio().Find<report::Label>("ppLabelEmAberto")->top, c.emAberto);
    });
  }
}

TEST_F(HistoricoPagamento, ThePopupItemAndItsShortcutPrintLikeTheButton) {
  Abre(201, [&] {
    // Three ways to ask for the same print, each paired with the name that a failure reports. Each
    // one goes through Imprime, so each must open its own preview and give the same four lines.
    const std::pair<const char*, std::function<void()>> modos[] = {
        {"Im&prime", [&] { user.Click(*d->b_imprimir); }},
        {"Imprime of the pop-up menu", [&] { user.Click(*d->MenuItem6); }},
        {"Ctrl+P in the grid", [&] { user.Key(*d->DBGrid1, "Ctrl+P"); }},
    };
    for (const auto& [nome, imprime] : modos) {
      SCOPED_TRACE(nome);
      const report::Document doc = Imprime(imprime);
      ASSERT_EQ(doc.PageCount(), 1);
      EXPECT_EQ(Textos(doc.pages[0], "ppDBVALOR_BRUTO"), (Linhas{"600,00", "400,00", "400,00", "100,00"}));
    }
    // Disabled, the button takes neither.
    d->b_imprimir->SetEnabled(false);
    // No preview is expected at this point, so the menu item and the shortcut must respect the
    // button's disabled state instead of printing by a route of their own.
    user.Click(*d->MenuItem6);
    user.Key(*d->DBGrid1, "Ctrl+P");
  });
  EXPECT_EQ(Previews(), 0);
}

TEST_F(HistoricoPagamento, APrintThatFailsReportsTheErrorAndItsPreviewGoes) {
  Abre(201, [&] {
    // A history read without one of the printed columns cannot be laid out.
    data::Query& b = *d->Q_Baixa;
    // The query is closed before its text is replaced and opened again afterwards. The substitute
    // returns one row, so the print is not stopped as empty, and it keeps the eight amounts that
    // take display formats plus the reversal mark; only the print misses its columns.
    b.Close();
    b.SQL().SetText(
        "SELECT 1 acrescimos, 0 descontos, 1 valor_liquido, 1 valor_bruto, 0 desconto_diario, 0 valor_aberto, "
        "0 valor_cotacao, 0 valor_liquidado, 0 estorno FROM dual");
    b.Open();
    // The error reaches the person as the preview opens; the preview, left empty, is closed and goes.
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Q_Baixa: Field 'CONCILIADO' not found.");
    // The preview's expectation is queued along with the error's before the click, since both
    // arise within that one call. The viewer must hold no document, and Esc is what ends its modal
    // run.
    presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
      EXPECT_FALSE(static_cast<forms::TF_Preview&>(w).Viewer.HasDocument());
      user.Key(w, "Esc");
    });
    user.Click(*d->b_imprimir);
    EXPECT_EQ(Previews(), 0);
  });
}

TEST_F(HistoricoPagamento, TheCompanysLogoIsReadAtTheFirstPrintOnly) {
  // A tiny picture made in memory serves as the logo, so the test depends on no image file.
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  // The pointer and the size are taken only after the picture has been saved, because the byte
  // array may move as the buffer writes into it.
  const char* valores[1] = {png.constData()};
  const int tamanhos[1] = {static_cast<int>(png.size())};
  // Format 1 sends the parameter as binary. PNG data contains zero bytes, which would end a text
  // parameter early; in binary the given length decides how much is sent.
  const int formatos[1] = {1};
  PGresult* r = PQexecParams(conn, "UPDATE velor_fis.empresa SET logotipo = $1::bytea WHERE codigo_empresa = 1", 1,
                             nullptr, valores, tamanhos, formatos, 0);
  ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
  PQclear(r);
  Abre(201, [&] {
    const report::Document primeira = Imprime([&] { user.Click(*d->b_imprimir); });
    ASSERT_EQ(primeira.PageCount(), 1);
    ASSERT_EQ(primeira.pages[0].images.size(), 1u);
    EXPECT_EQ(primeira.pages[0].images[0].item, "ppImage1");
    // The logo is removed between two prints of the same open window. The second print still has
    // its image, so it must come from what the first print loaded and not from the database.
    Exec(conn, "UPDATE velor_fis.empresa SET logotipo = NULL");
    const report::Document segunda = Imprime([&] { user.Click(*d->b_imprimir); });
    EXPECT_EQ(segunda.pages[0].images.size(), 1u) << "not read again";
  });
}

TEST_F(HistoricoPagamento, AReversalIsRedTheOthersBlackAndTheSelectedCellWhite) {
  Abre(201, [&] {
    ui::DBGrid& g = *d->DBGrid1;
    user.Focus(g);
    ASSERT_EQ(g.RowCount(), 4);
    // One colour per payment in date order: the third row, of 08/03, is the reversal and is the
    // only red one.
    const ui::Color esperadas[] = {ui::clBlack, ui::clBlack, ui::clRed, ui::clBlack};
    // Any column other than the selected one, used to see the row's own colour beside the white
    // cell.
    const int outra = g.SelectedIndex() == 0 ? 1 : 0;
    for (int linha = 0; linha < 4; ++linha) {
      SCOPED_TRACE(linha);
      // SelectRow counts rows from 1, while CellDrawing and CellLook count from 0.
      grids.SelectRow(g, linha + 1);
      EXPECT_EQ(g.CellDrawing(linha, g.SelectedIndex()).FontColor, ui::clWhite);
      EXPECT_EQ(g.CellLook(linha, g.SelectedIndex()).FontColor, ui::clWhite);
      EXPECT_EQ(g.CellDrawing(linha, outra).FontColor, esperadas[linha]);
      for (int l = 0; l < 4; ++l)
        if (l != linha) {
          // In the selected column the white belongs to the current row only; the same column in
          // the other rows keeps each payment's colour.
          EXPECT_EQ(g.CellLook(l, g.SelectedIndex()).FontColor, esperadas[l]) << l;
        }
    }
    // Without the focus no cell is selected: the reversal's row is red in every column.
    user.Focus(*d->DBEdit1);
    EXPECT_EQ(g.CellLook(2, g.SelectedIndex()).FontColor, ui::clRed);
  });
}

TEST_F(HistoricoPagamento, TheHistoryAndItsTotalsTakeTheirFormatsAndTheOpenValueItsSource) {
  Abre(201, [&] {
    data::Query& b = *d->Q_Baixa;
    // The history's amounts and the summary's totals carry different format strings, so the two
    // groups are checked apart.
    for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO",
                          "VALOR_COTACAO", "VALOR_LIQUIDADO"})
      EXPECT_EQ(b.FieldByName(c).DisplayFormat(), "##,###,##0.00") << c;
    // The first row is the payment of 05/03, whose net of 605 shows that the format is applied to
    // the displayed text and not just stored on the field.
    b.First();
    EXPECT_EQ(b.FieldByName("VALOR_LIQUIDO").DisplayText(), "605,00");
    for (const char* c : {"valor_liquidado_n", "valor_liquidado1_e", "valor_liquidado2_e", "valor_liquidado1_n",
                          "valor_liquidado2_n"})
      EXPECT_EQ(d->Q_Resumo->FieldByName(c).DisplayFormat(), ",0.00") << c;
    EXPECT_EQ(d->DBText10->Caption(), "700,00");
    // A foreign line shows its two amounts in one form.
    for (ui::DBText* t : {d->DBText27, d->DBText41, d->DBText15, d->DBText43})
      EXPECT_EQ(t->Caption(), "0,00") << t->Name();
    // The open value's text changes both its source and its field: the history's VALOR_ABERTO when
    // there are payments, the list's VALOR_ATUALIZADO when there are none. Changing one without
    // the other would look for a field in the wrong query.
    EXPECT_EQ(d->DBText11->DataSource(), d->DSQ_Baixa);
    EXPECT_EQ(d->DBText11->DataField(), "VALOR_ABERTO");
  });
  // Without payments the open value is the title's updated value.
  Abre(202, [&] {
    EXPECT_EQ(d->DBText11->DataSource(), f->DS_TituloPagar);
    EXPECT_EQ(d->DBText11->DataField(), "VALOR_ATUALIZADO");
    EXPECT_EQ(d->DBText11->Caption(), f->Q_TituloPagar->FieldByName("VALOR_ATUALIZADO").DisplayText());
    // Two blank texts would also be equal, so the comparison above needs this check to mean
    // anything.
    EXPECT_FALSE(d->DBText11->Caption().empty());
  });
}

}  // namespace

namespace {

// A payment of the most its columns hold: every text of its line prints whole, and beside each its
// neighbour stands clear of it, "Líquido" and "Banco" too, on the page and in the PDF read back.
TEST_F(HistoricoPagamento, ThePrintKeepsAGapBetweenColumnsAtTheirLongestValues) {
  // Gross, addition and discount all hold the largest amount, and the net does too, because adding
  // and subtracting the same value cancels out. All four amount columns are thus at their widest
  // on one line.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, especie,
        documento, valor, conciliado)
      VALUES (9, 1, DATE '2025-03-06', 'CH', 'CH-999999', 9999999999999.99, 1);
    INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
        data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
        codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (204, 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', 1500, 'HP-4', 1, 1, 1, 1,
              'VELOR_APP', 'D');
    INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, acrescimo, desconto,
        codigo_tipo_baixa, sequencial_movimento_bancario, moeda_pagamento, estorno, usuario)
      VALUES (204, DATE '2025-03-06', 9999999999999.99, 9999999999999.99, 9999999999999.99, 5, 9, 1, 0, 'MARIA');
  )SQL");
  const std::string maior = "9.999.999.999.999,99";
  Abre(204, [&] {
    const report::Document doc = Imprime([&] { user.Click(*d->b_imprimir); });
    ASSERT_EQ(doc.PageCount(), 1);
    const report::Page& p = doc.pages[0];
    const report::TextMeasurer& medida = report::QtMeasurer();
    // Gathers the texts of the single payment line. Thirteen is one text for each printed column,
    // which works because this payment has a bank movement and a user; the pointers stay valid
    // while doc is unchanged.
    std::vector<const report::TextRun*> linha;
    for (const report::TextRun& r : p.texts)
      if (r.band == report::BandKind::Detail) linha.push_back(&r);
    ASSERT_EQ(linha.size(), 13u);
    // Sorted from left to right, so that the entries i and i + 1 are neighbours on the page.
    std::sort(linha.begin(), linha.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
    // Where the ink of a text stands in its box.
    auto tinta = [&](const report::TextRun& r) {
      // The measured width is placed in the box according to the alignment. Centred, a text 8 wide
      // in a box that starts at 10 and is 20 wide occupies 16 to 24.
      const double w = medida.Width(r.text, r.font);
      if (r.align == report::HAlign::Right) return std::pair{r.rect.Right() - w, r.rect.Right()};
      if (r.align == report::HAlign::Center)
        return std::pair{r.rect.left + (r.rect.width - w) / 2, r.rect.left + (r.rect.width + w) / 2};
      return std::pair{r.rect.left, r.rect.left + w};
    };
    for (size_t i = 0; i < linha.size(); ++i) {
      SCOPED_TRACE(linha[i]->item + " \"" + linha[i]->text + "\"");
      EXPECT_LE(medida.Width(linha[i]->text, linha[i]->font), linha[i]->rect.width + 1e-6) << "whole";
      if (i + 1 < linha.size()) {
        // The gap is taken between the inks, not the boxes: a right-aligned amount followed by a
        // left-aligned text is the tightest pair, as both stand at the edges that face each other.
        EXPECT_GE(tinta(*linha[i + 1]).first - tinta(*linha[i]).second, 2.0) << "apart";
      }
    }
    EXPECT_EQ(Textos(p, "ppDBVALOR_LIQUIDO"), Linhas{maior});
    EXPECT_EQ(Textos(p, "ppDBCODIGO_BANCO"), Linhas{"237"});
    // Equal sizes rule out that the amount fits only because it was printed smaller than its
    // neighbours.
    EXPECT_EQ(p.RunsOf("ppDBVALOR_LIQUIDO")[0]->font.size, p.RunsOf("ppDBCODIGO_BANCO")[0]->font.size)
        << "at the print's own size";

    const std::string pdf = testsupport::TestFile("historico_largo.pdf");
    ASSERT_TRUE(report::SavePdf(doc, pdf));
    EXPECT_TRUE(report::RenderPageImage(doc, 0, 150)
                    .save(QString::fromStdString(testsupport::TestFile("historico_largo.png"))));
    const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
    ASSERT_EQ(lido.code, 0) << lido.output;
    // With -layout the tool renders horizontal distance as blanks. At least two are required
    // between amount, bank and branch, so that columns a single blank apart do not pass as
    // separate.
    EXPECT_TRUE(std::regex_search(lido.output, std::regex("9\\.999\\.999\\.999\\.999,99 {2,}237 {2,}1234")))
        << lido.output;
    // At these amounts the showing leaves the title changed: closing asks, and keeps nothing.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
  });
}

// Each column of the print takes the room its longest value needs: a TED's 28-character document and
// a 30-character user print whole on the landscape page, every line's texts apart; only where the page
// cannot hold every longest value are the widest texts cut, to one width, each marked so.
TEST_F(HistoricoPagamento, EachColumnTakesTheRoomItsLongestValueNeedsAndOnlyWhatCannotFitIsCut) {
  // especie is printed in brackets before the document, so the 28 characters of the first case
  // become 34 on the page. The second case fills the texts with wide letters and the amounts with
  // the largest value, more than the page can hold.
  const struct {
    const char* nome;
    const char* especie;
    const char* documento;
    const char* usuario;
    const char* valor;
    bool cabe;
  } casos[] = {
      {"ted", "TED", "TED-123456789012345678901234", "USUARIO_MUITO_LONGO_DA_EMPRESA", "1500", true},
      {"largo", "WWWWW", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "9999999999999.99", false},
  };
  const report::TextMeasurer& medida = report::QtMeasurer();
  // One number serves as the key of the title and of its bank movement and as part of the title's
  // number. It starts above the keys SetUp inserts and grows with each case, as earlier cases'
  // rows remain.
  int chave = 205;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, "INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data,"
               " especie, documento, valor, conciliado) VALUES (" + std::to_string(chave) + ", 1, DATE '2025-03-06', '" +
               c.especie + "', '" + c.documento + "', " + c.valor + ", 1);"
               "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,"
               " data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,"
               " codigo_indice, codigo_empresa_local, usuario_criacao, origem) VALUES (" + std::to_string(chave) +
               ", 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', " + c.valor + ", 'HP-" +
               std::to_string(chave) + "', 1, 1, 1, 1, 'VELOR_APP', 'D');"
               "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, acrescimo,"
               " desconto, codigo_tipo_baixa, sequencial_movimento_bancario, moeda_pagamento, estorno, usuario) VALUES (" +
               std::to_string(chave) + ", DATE '2025-03-06', " + c.valor + ", " + c.valor + ", " + c.valor + ", 1, " +
               std::to_string(chave) + ", 1, 0, '" + c.usuario + "')");
    const std::string documento = std::string("(") + c.especie + ") " + c.documento;
    Abre(chave, [&] {
      const report::Document doc = Imprime([&] { user.Click(*d->b_imprimir); });
      ASSERT_EQ(doc.PageCount(), 1);
      const report::Page& p = doc.pages[0];
      std::vector<const report::TextRun*> linha;
      for (const report::TextRun& r : p.texts)
        if (r.band == report::BandKind::Detail) linha.push_back(&r);
      ASSERT_EQ(linha.size(), 13u);
      std::sort(linha.begin(), linha.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
      for (size_t i = 0; i < linha.size(); ++i) {
        SCOPED_TRACE(linha[i]->item + " \"" + linha[i]->text + "\"");
        EXPECT_LE(medida.Width(linha[i]->text, linha[i]->font), linha[i]->rect.width + 1e-6) << "inside its box";
        EXPECT_LE(linha[i]->rect.Right(), doc.setup.Width() - doc.setup.margins.right + 1e-6) << "on the page";
        if (i + 1 < linha.size()) {
          // Here the distance is between the boxes themselves. Together with the check that each
          // text lies inside its box, this also keeps the inks apart.
          EXPECT_GE(linha[i + 1]->rect.left - linha[i]->rect.Right(), 2.0) << "apart";
        }
      }
      const std::string marca = "\u2026";
      const auto doc_ = Textos(p, "ppDBDOCUMENTO"), usr = Textos(p, "ppDBUSUARIO");
      ASSERT_EQ(doc_.size(), 1u);
      ASSERT_EQ(usr.size(), 1u);
      if (c.cabe) {
        EXPECT_EQ(doc_[0], documento);
        EXPECT_EQ(usr[0], c.usuario);
      } else {
        for (const std::string& t : {doc_[0], usr[0]}) {
          // The length is compared first, because subtracting the mark's size from a shorter text
          // would wrap around. The mark takes three bytes in UTF-8, and the comparison is made on
          // bytes.
          EXPECT_TRUE(t.size() > marca.size() && t.compare(t.size() - marca.size(), marca.size(), marca) == 0) << t;
          // Sizes are in bytes with the mark included, so more than 10 means that at least eight
          // bytes of the original text remain.
          EXPECT_GT(t.size(), 10u) << "cut at the room the page leaves, not before";
        }
        EXPECT_NEAR(p.RunsOf("ppDBDOCUMENTO")[0]->rect.width, p.RunsOf("ppDBUSUARIO")[0]->rect.width, 1e-6)
            << "the widest texts give way to each other equally";
        EXPECT_EQ(Textos(p, "ppDBVALOR_LIQUIDO"), Linhas{"9.999.999.999.999,99"}) << "an amount is never cut";
      }
      // The case's name is part of the file names, so the second case does not overwrite the first
      // one's PDF and picture.
      const std::string pdf = testsupport::TestFile(std::string("historico_") + c.nome + ".pdf");
      ASSERT_TRUE(report::SavePdf(doc, pdf));
      EXPECT_TRUE(report::RenderPageImage(doc, 0, 150)
                      .save(QString::fromStdString(testsupport::TestFile(std::string("historico_") + c.nome + ".png"))));
      const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
      ASSERT_EQ(lido.code, 0) << lido.output;
      if (c.cabe) {
        // The brackets are escaped because they would otherwise form a group. The user's name can
        // go into the pattern as it is, since it holds only letters and underscores.
        EXPECT_TRUE(std::regex_search(lido.output, std::regex("\\(TED\\) TED-123456789012345678901234 {2,}" +
                                                              std::string(c.usuario))))
            << lido.output;
      } else {
        // The cut texts are searched literally, mark included, so the mark must survive into the
        // PDF as readable text.
        EXPECT_NE(lido.output.find(doc_[0]), std::string::npos) << lido.output;
        EXPECT_NE(lido.output.find(usr[0]), std::string::npos) << lido.output;
      }
      // The showing leaves these titles changed, as the large amounts' above: closing asks, and keeps nothing.
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
    });
    ++chave;
  }
}

}  // namespace
