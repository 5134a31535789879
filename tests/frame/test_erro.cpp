// The error dialog and the accounting-inconsistency window, through the application's exception
// handler against the real server: the host's message, the technical text and its copy, the
// handler's own failures, re-entry, and the online-accounting errors with their clean-up and report.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/report/Printer.h"
#include "platform/data/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "tests/forms/FormsTest.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;
using testsupport::Scalar;

// Reports need a Gui application for their fonts.
void GuiApp() {
  // Qt allows one application object per process, so the first test that needs it creates it and
  // later calls return here.
  if (QCoreApplication::instance()) return;
  // QApplication keeps references to argc and argv for as long as it lives, so they are static and
  // not locals of this call.
  static int argc = 1;
  static char name[] = "test_frame";
  static char* argv[] = {name, nullptr};
  // Without a platform chosen from outside, the offscreen one is used, so that the tests run on a
  // machine with no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// A window with a button whose handler runs a statement, as any window's action would.
class TF_Acao : public ui::Form {
 public:
  // The statement is copied into the window, because the handler runs only at the click, after the
  // constructor's argument is gone.
  TF_Acao(rtl::Component* owner, std::string sql) : Form(owner), sql_(std::move(sql)) {
    SetName("F_Acao");
    B_Executa = new ui::Button(this);
    B_Executa->SetName("B_Executa");
    B_Executa->SetParent(this);
    // Nothing is caught here: an error from ExecSQL leaves the handler and reaches the
    // application's OnException, which is the path under test.
    B_Executa->OnClick = [this](rtl::Component*) {
      data::Query q;
      q.SetDatabaseName("Data_Base");
      q.SQL().SetText(sql_);
      q.ExecSQL();
    };
  }
  ui::Button* B_Executa;

 private:
  std::string sql_;
};

class Erro : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // CreateForm fills the global F_Erro. The handler below reads that global on each error, so
    // the dialog must exist before the first one arrives.
    app.CreateForm(frame::F_Erro);
    app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
    // The call log is emptied so that Chamadas counts only the calls made by the current test.
    Exec(conn, "DELETE FROM velor.log_chamada_host");
  }
  void TearDown() override {
    // Tests that print replace the device factory with one that writes a PDF. It is put back here
    // so that the next test starts with the factory it had.
    report::PrintDevice() = previous_;
    FormsTest::TearDown();
  }
  // Runs the statement from a button of a shown window; its error reaches the handler.
  void Aciona(const std::string& sql) {
    // The click returns only after the error dialog has been answered, so a test must queue its
    // ExpectModal before calling Aciona.
    auto* w = ui::CreateForm<TF_Acao>(&app, sql);
    w->Show();
    user.Click(*w->B_Executa);
    w->Free();
  }
  // Asks the host's package directly for the message that the dialog should show. On a failed
  // query the result is empty, which can't match a filled memo. The text is copied out before
  // PQclear releases the result.
  std::string MensagemDoHost(const std::string& texto) {
    const char* v[1] = {texto.c_str()};
    PGresult* r = PQexecParams(conn, "SELECT velor__pkg_erro.mensagem_erro($1)", 1, nullptr, v, nullptr, nullptr, 0);
    std::string s = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return s;
  }
  // The host logs its routines by name, so a count of rows tells whether, and how often, the
  // application called one.
  int Chamadas(const std::string& rotina) {
    return std::stoi(Scalar(conn, "SELECT count(*) FROM velor.log_chamada_host WHERE rotina = '" + rotina + "'"));
  }
  // Taken when the fixture is constructed, before SetUp or any test can replace the factory.
  report::PrintDeviceFactory previous_ = report::PrintDevice();
};

// Builds the clipboard text expected from the dialog: heading, shown message, blank line, second
// heading, technical text. Lines end in CR LF, including the last, while line breaks inside the
// two texts stay as they are.
std::string Copia(const std::string& exibida, const std::string& tecnica) {
  return "****** Mensagem Exibida ******\r\n" + exibida + "\r\n\r\n****** Mensagem Técnica ******\r\n" + tecnica +
         "\r\n";
}

TEST_F(Erro, ShowsTheHostsMessageKeepsTheRawTextAndCopiesFiveLines) {
  // Filled inside the dialog's callback and compared afterwards, when the dialog is closed and the
  // test can call the host itself.
  std::string memo, tecnica, copia;
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    EXPECT_EQ(e.Caption(), "Mensagem");
    EXPECT_EQ(e.SpeedButton1->Caption(), "&OK");
    EXPECT_EQ(e.Copiarinformaestcnicas1->Caption(), "Copiar informações técnicas");
    EXPECT_EQ(e.Fechar1->Caption(), "Fechar");
    memo = e.Memo1->Text();
    tecnica = e.MensagemTecnica();
    user.Click(*e.Copiarinformaestcnicas1);
    copia = ui::Clipboard().AsText();
    user.Key(w, "Enter");  // Fechar
  });
  Aciona("SELECT * FROM velor.tabela_que_nao_existe");
  // Counted before MensagemDoHost runs, because that helper calls the same host function and could
  // add a row to the log.
  EXPECT_EQ(Chamadas("velor.pkg_erro.mensagem_erro"), 1);
  ASSERT_FALSE(tecnica.empty());
  EXPECT_NE(tecnica.find("tabela_que_nao_existe"), std::string::npos) << tecnica;
  // A class without a message of the layer's: the host's message for the server's text, and the
  // server's words with their SQLSTATE as the technical text.
  EXPECT_EQ(memo, MensagemDoHost(tecnica.substr(0, tecnica.find('\n'))));
  // The SQLSTATE stands on a line of its own after the server's words. The comparison above
  // therefore cuts the technical text at its first line break, to hand the host only the server's
  // text.
  EXPECT_NE(tecnica.find("\nSQLSTATE 42P01"), std::string::npos) << tecnica;
  EXPECT_EQ(memo.rfind("Erro: ", 0), 0u);
  EXPECT_EQ(copia, Copia(memo, tecnica));
  EXPECT_EQ(frame::F_Erro->ModalResult(), ui::mrOk);
  EXPECT_FALSE(frame::F_Erro->Visible());
}

TEST_F(Erro, TwoErrorsInARowTheSecondReplacesBothTexts) {
  // Expectations are used up in order: this one just closes the first error, and the next one
  // checks that nothing of it is left in either text or in the copy.
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) { user.Click(*static_cast<frame::TF_Erro&>(w).SpeedButton1); });
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    EXPECT_EQ(e.Memo1->Text(), "Erro: segundo erro");
    EXPECT_EQ(e.MensagemTecnica(), "segundo erro");
    user.Click(*e.Copiarinformaestcnicas1);
    EXPECT_EQ(ui::Clipboard().AsText(), Copia("Erro: segundo erro", "segundo erro"));
    user.Click(*e.SpeedButton1);
  });
  // The exception is handed over as a pointer, so the handler can be tested without a window or a
  // throw. The sender is null, as there is no control behind it.
  app.HandleException(nullptr, std::make_exception_ptr(rtl::Exception("primeiro erro")));
  app.HandleException(nullptr, std::make_exception_ptr(rtl::Exception("segundo erro")));
}

// Laid out as the package lays it out, so that an error reads the same whether it answered or not.
TEST_F(Erro, AFailingErrorPackageShowsTheRawText) {
  // This setting makes the host's message function fail. The last argument, false, keeps it for
  // the whole session and not only for the current transaction.
  Exec(conn, "SELECT set_config('velor.falha_mensagem_erro', 'on', false)");
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    EXPECT_EQ(e.Memo1->Text(), "Erro: ORA-01403: no data found");
    EXPECT_EQ(e.MensagemTecnica(), "ORA-01403: no data found");
    user.Click(*e.SpeedButton1);
  });
  app.HandleException(nullptr, std::make_exception_ptr(rtl::Exception("ORA-01403: no data found")));
}

// Whether the host's error package answers or cannot be reached, the dialog reads the same.
TEST_F(Erro, TheDialogReadsTheSameWithOrWithoutTheErrorPackage) {
  // The texts cover what the package would reshape: a server prefix, a trailing line break, outer
  // blanks, accents and an empty message.
  for (const char* bruto : {"ERROR:  duplicate key value violates unique constraint \"banco_pkey\"\n",
                            "FATAL:  terminating connection", "  ORA-00001: unique constraint violated  ",
                            "A conexão com o banco de dados foi perdida e a operação não foi concluída.", ""}) {
    std::string memos[2];
    // Round 0 lets the package answer and round 1 makes it fail. Each round stores the memo under
    // its own index, to be compared once both are in.
    for (int falha = 0; falha < 2; ++falha) {
      Exec(conn, std::string("SELECT set_config('velor.falha_mensagem_erro', '") + (falha ? "on" : "off") + "', false)");
      presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
        auto& e = static_cast<frame::TF_Erro&>(w);
        memos[falha] = e.Memo1->Text();
        user.Click(*e.SpeedButton1);
      });
      app.HandleException(nullptr, std::make_exception_ptr(rtl::Exception(bruto)));
    }
    // The two results are compared with each other and not with a fixed text, so the dialog's own
    // layout must follow the package's for every input.
    EXPECT_EQ(memos[1], memos[0]) << bruto;
  }
}

TEST_F(Erro, AnErrorWhileTheDialogIsUpIsShownPlainly) {
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    presenter.ExpectMessage(ui::MsgDlgType::Error, "durante o diálogo");
    // A second Translate while the dialog is modal must not open it again or overwrite its texts.
    // The new error goes to a plain message box, and the first error stays on view.
    e.Translate(nullptr, rtl::Exception("durante o diálogo"));
    EXPECT_EQ(e.Memo1->Text(), "Erro: primeiro");
    EXPECT_EQ(e.MensagemTecnica(), "primeiro");
    EXPECT_TRUE(e.Modal());
    // The dialog is still modal after the inner error, so it needs its own click to let the outer
    // Translate return.
    user.Click(*e.SpeedButton1);
  });
  frame::F_Erro->Translate(nullptr, rtl::Exception("primeiro"));
  // Once closed, the dialog serves the next error again.
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) { user.Click(*static_cast<frame::TF_Erro&>(w).SpeedButton1); });
  frame::F_Erro->Translate(nullptr, rtl::Exception("depois"));
  // The form outlives its closing and keeps the last texts, so the technical text can be read
  // after the dialog is gone.
  EXPECT_EQ(frame::F_Erro->MensagemTecnica(), "depois");
}

// ------------------------------------------------------------------------ CTB_ONLINE

class Contabilizacao : public Erro {
 protected:
  // Adds what the accounting errors need: an application object for the report's fonts, company
  // 77, and that company set in the session. Base SetUp comes first because it opens the
  // connection used here.
  void SetUp() override {
    Erro::SetUp();
    GuiApp();
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa = 77");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (77, 'Indústria Teste Ltda')");
    Exec(conn, "SELECT set_config('velor.empresa', '77', false)");
  }
  int Linhas(const char* tabela) {
    return std::stoi(Scalar(conn, std::string("SELECT count(*) FROM ") + tabela));
  }
};

TEST_F(Contabilizacao, OpensTheInconsistencyListPrintsItAndCleansUp) {
  const std::string pdf = report_test::TempPath("inconsistencias.pdf");
  std::filesystem::remove(pdf);
  // Printing goes to a PDF file that the test can read back. The path is captured by copy, since
  // the factory is stored outside this scope, and the base TearDown restores the old one.
  report::PrintDevice() = [pdf] { return report::PdfPrintTarget(pdf); };
  // Makes the description longer than the 250 characters the grid shows. The FIM at its end can
  // then be found only where the whole text is printed.
  const std::string longa(300, 'x');
  // The host records its pending inconsistencies before raising, in a transaction of its own.
  Exec(conn,
       "CALL velor_fis__pkg_inconsistencia_contabil.registra_inconsistencia(77, localtimestamp(0)::oracle.date, "
       "4711, 'CTE', 'DOC-2', 'Centro de custo obrigatório " + longa + " FIM')");
  std::string periodo;
  presenter.ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](ui::Form& w) {
    auto& f = static_cast<frame::TF_ProcessarContabilizacaoInconsistencia&>(w);
    EXPECT_EQ(f.Caption(), "Inconsistências Contábeis");
    EXPECT_EQ(f.B_Imprime->Caption(), "&Imprime");
    EXPECT_EQ(f.B_Imprime->Hint(), "Imprimir o relatório");
    ui::cxGridDBTableView& v = *f.cxGrid1DBTableView1;
    // Two rows: the one recorded beforehand with key 4711 and the one recorded by the failing call
    // with key 815.
    ASSERT_EQ(v.ViewData().DataRowCount(), 2);
    EXPECT_EQ(v.DataController().Summary().FooterText(*f.cxGrid1DBTableView1CODIGO_EMPRESA), "Total:2");
    std::vector<std::string> titulos;
    for (int i = 0; i < v.ColumnCount(); ++i) titulos.push_back(v.Columns(i)->Caption());
    EXPECT_EQ(titulos, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    bool achou = false;
    for (int r = 0; r < 2; ++r)
      if (v.ViewData().DisplayText(r, *f.cxGrid1DBTableView1ESPECIE) == "CTE") {
        achou = true;
        const std::string d = v.ViewData().DisplayText(r, *f.cxGrid1DBTableView1DESCRICAO);
        size_t caracteres = 0;
        // Counts characters and not bytes by skipping UTF-8 continuation bytes, those of the form
        // 10xxxxxx. The letter ó takes two bytes but adds one to the count.
        for (unsigned char c : d) caracteres += (c & 0xC0) != 0x80;
        EXPECT_EQ(caracteres, 250u);
      }
    EXPECT_TRUE(achou);
    EXPECT_EQ(f.sEmpresaContabil, "INDÚSTRIA TESTE LTDA");
    // Kept for after the window is closed, when it is checked for its form and then searched for
    // in the printed page.
    periodo = f.sPeriodoContabil;
    user.Click(*f.B_Imprime);
    user.Click(*f.B_Sair);
  });
  Aciona(
      "BEGIN VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.falha_contabilizacao(77, 815, 'NFE', 'DOC-1', "
      "'Conta contábil não encontrada'); END;");
  // No error dialog: the list was the answer. Rows and pending records are gone; the window too.
  EXPECT_FALSE(frame::F_Erro->Visible());
  // Both tables must be empty: the listing's rows and the pending records are cleared when the
  // window is done with, so a later error doesn't show them again.
  EXPECT_EQ(Linhas("velor_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(Linhas("velor_fis.inconsistencia_pendente"), 0);
  EXPECT_EQ(Chamadas("velor_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 1);
  EXPECT_EQ(Chamadas("velor_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), 1);
  // The window is released through the message queue, so the global is checked only after the
  // pending messages have been handled.
  app.ProcessMessages();
  EXPECT_FALSE(frame::F_ProcessarContabilizacaoInconsistencia);

  std::smatch m;
  ASSERT_TRUE(std::regex_match(periodo, m, std::regex(R"((\d\d/\d\d/\d{4}) a (\d\d/\d\d/\d{4}))"))) << periodo;
  // Both rows are dated with the current day, so the period begins and ends on the same date.
  EXPECT_EQ(m[1].str(), m[2].str());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::vector<std::string> paginas = report_test::PdfPages(pdf);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(report_test::PdfInfo(pdf, "Title"), "Relação Inconsistências Contabilização");
  EXPECT_NE(report_test::PdfInfo(pdf, "Page size").find("595 x 842"), std::string::npos);  // A4 portrait
  const std::string& texto = paginas[0];
  EXPECT_NE(texto.find("Relação Inconsistências Contabilização"), std::string::npos) << texto;
  EXPECT_TRUE(std::regex_search(texto, std::regex("Empresa: +INDÚSTRIA TESTE LTDA"))) << texto;
  EXPECT_TRUE(std::regex_search(texto, std::regex("Período: +" + periodo))) << texto;
  EXPECT_TRUE(std::regex_search(texto, std::regex("Empresa +Data +Chave +Espécie +Documento +Descrição"))) << texto;
  EXPECT_TRUE(std::regex_search(texto, std::regex("77 +\\d\\d/\\d\\d/\\d{4} +815 +NFE +DOC-1 +Conta contábil não encontrada")))
      << texto;
  EXPECT_TRUE(std::regex_search(texto, std::regex("77 +\\d\\d/\\d\\d/\\d{4} +4711 +CTE +DOC-2 +Centro de custo")))
      << texto;
  // The report prints the whole description, beyond the grid's 250 characters.
  EXPECT_NE(texto.find("FIM"), std::string::npos);
  EXPECT_TRUE(std::regex_search(texto, std::regex("Emissão: +\\d\\d/\\d\\d/\\d{4}.*Pag\\.: +1"))) << texto;
  std::filesystem::remove(pdf);
}

// Many inconsistencies print over several pages: each page with the report's header, column titles
// and footer, every row once and in order, long descriptions whole and never over the footer.
TEST_F(Contabilizacao, TheReportOfManyInconsistenciesRunsOverPagesWithEveryRowWhole) {
  constexpr int kLinhas = 26;
  // Keys count up from this number, so a row's place in the listing can be worked out from its
  // key: row i has key 730001 + i.
  constexpr int kPrimeira = 730001;
  // The host records them pending, a minute apart so that the listing's order is theirs.
  Exec(conn,
       "DO $$ BEGIN FOR i IN 0.." + std::to_string(kLinhas - 1) + " LOOP"
       " CALL velor_fis__pkg_inconsistencia_contabil.registra_inconsistencia(77,"
       " (timestamp '2024-03-14 08:00' + i * interval '1 minute')::oracle.date, " + std::to_string(kPrimeira) + " + i,"
       " CASE WHEN i % 2 = 1 THEN 'NFE' ELSE 'CTE' END, 'DOC-' || (5000 + i),"
       " 'Lançamento sem conta contábil (número ' || i || ')' || CASE WHEN i % 3 = 0 THEN"
       " repeat('; o centro de custo do lançamento exige revisão técnica e aprovação da contabilidade', 10)"
       " || ' FIM-' || (" + std::to_string(kPrimeira) + " + i) ELSE '' END); END LOOP; END $$");
  const std::string pdf = report_test::TempPath("inconsistencias-paginas.pdf");
  std::filesystem::remove(pdf);
  report::PrintDevice() = [pdf] { return report::PdfPrintTarget(pdf); };
  int paginasDoModelo = 0;
  presenter.ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](ui::Form& w) {
    auto& f = static_cast<frame::TF_ProcessarContabilizacaoInconsistencia&>(w);
    // Prepare lays the report out without printing it, which gives positions and named text runs
    // to check. Its page count is later compared with that of the PDF.
    const report::Document doc = f.Relatorio.Prepare();
    paginasDoModelo = doc.PageCount();
    ASSERT_GE(doc.PageCount(), 2);
    // The height of an A4 page in millimetres, less the bottom margin and the 9 of the footer; a
    // bottom margin of 10, for example, would give 278. Description lines must end above this.
    const double rodape = 297 - f.Relatorio.page.margins.bottom - 9;  // where the page footer starts
    int proxima = kPrimeira;
    std::string memo;
    for (const report::Page& page : doc.pages) {
      SCOPED_TRACE("page " + std::to_string(page.number));
      EXPECT_NE(page.FindText("Relação Inconsistências Contabilização"), nullptr);
      EXPECT_NE(page.FindText("INDÚSTRIA TESTE LTDA"), nullptr);
      EXPECT_EQ(page.RunsOf("pplbColChave").size(), 1u);
      ASSERT_EQ(page.RunsOf("ppSysPage").size(), 1u);
      EXPECT_EQ(page.RunsOf("ppSysPage")[0]->text, std::to_string(page.number));
      for (const report::TextRun* chave : page.RunsOf("ppDBChave")) {
        // The failing call adds a row of its own with key 815 after these 26. The limit keeps it
        // out of the comparison, while the first 26 must come in order across the page breaks.
        if (proxima < kPrimeira + kLinhas) {
          EXPECT_EQ(chave->text, std::to_string(proxima++));
        }
      }
      for (const report::TextRun* linha : page.RunsOf("ppDBMemoDescricao")) {
        // Wrapped lines come as separate runs without the blank at the break. Joining them with
        // one blank, also from page to page, gives back the descriptions one after another.
        memo += (memo.empty() ? "" : " ") + linha->text;
        EXPECT_LE(linha->rect.Bottom(), rodape + 1e-6);
      }
    }
    // Reaches this value only if every one of the 26 keys was seen, so a row lost at a page break
    // shows up here.
    EXPECT_EQ(proxima, kPrimeira + kLinhas);
    // The listing's own rows, as stored, in its order.
    std::string todas;
    data::Query& q = *f.Q_Inconsistencia;
    // Walks the listing's own query from the first row to the last and joins the descriptions with
    // one blank, as was done with the printed runs, so the two strings can be compared whole.
    for (q.First(); !q.Eof(); q.Next()) todas += (todas.empty() ? "" : " ") + q.FieldByName("DESCRICAO_ERRO").AsString();
    EXPECT_EQ(memo, todas);
    // Every third row has a long description ending in a marker. The last such row is i = 24, with
    // key 730001 + 26 - 2 = 730025, and finding its marker shows that the stored text wasn't cut.
    EXPECT_NE(todas.find("FIM-" + std::to_string(kPrimeira + kLinhas - 2)), std::string::npos);
    user.Click(*f.B_Imprime);
    user.Click(*f.B_Sair);
  });
  Aciona(
      "BEGIN VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.falha_contabilizacao(77, 815, 'NFE', 'DOC-1', "
      "'Conta contábil não encontrada'); END;");
  app.ProcessMessages();
  const std::vector<std::string> paginas = report_test::PdfPages(pdf);
  // The printed file must break into as many pages as the prepared layout. The assertion stops the
  // test here, as the checks per page would mean little otherwise.
  ASSERT_EQ(paginas.size(), static_cast<size_t>(paginasDoModelo));
  std::string texto;
  for (size_t p = 0; p < paginas.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string& t = paginas[p];
    EXPECT_NE(t.find("Relação Inconsistências Contabilização"), std::string::npos);
    EXPECT_TRUE(std::regex_search(t, std::regex("Empresa +Data +Chave +Espécie +Documento +Descrição")));
    // The word boundary after the number keeps page 1 from being matched by a footer that says 10
    // or 12.
    EXPECT_TRUE(std::regex_search(t, std::regex("Emissão: +\\d\\d/\\d\\d/\\d{4}.*Pag\\.: +" + std::to_string(p + 1) + "\\b")));
    texto += t;
  }
  // Searched in the text of all pages together, since a row may be on any of them. The rows are a
  // minute apart from 08:00, so all 26 fall on 14/03/2024.
  for (int i = 0; i < kLinhas; ++i) {
    EXPECT_TRUE(std::regex_search(texto, std::regex("77 +14/03/2024 +" + std::to_string(kPrimeira + i) + " +(CTE|NFE) +DOC-" +
                                                    std::to_string(5000 + i) + " +Lançamento sem conta")))
        << i;
    if (i % 3 == 0) {
      EXPECT_NE(texto.find("FIM-" + std::to_string(kPrimeira + i)), std::string::npos) << i;
    }
  }
  std::filesystem::remove(pdf);
}

TEST_F(Contabilizacao, WithoutInconsistencyRowsTheNormalDialogShowsAfterTheCleanUp) {
  // Starts at -1, so a callback that never ran can't be taken for a count of zero.
  int zeradasAntes = -1;
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    // Read while the dialog is up: a count of 1 at this point shows that the clean-up ran before
    // the dialog opened and not after it closed.
    zeradasAntes = Chamadas("velor_fis.pkg_inconsistencia_contabil.zera_inconsistencia");
    EXPECT_EQ(e.MensagemTecnica(), "ORA-20100: CTB_ONLINE - lote não contabilizado");
    EXPECT_EQ(e.Memo1->Text(), "Erro: ORA-20100: CTB_ONLINE - lote não contabilizado");
    user.Click(*e.SpeedButton1);
  });
  app.HandleException(nullptr,
                      std::make_exception_ptr(rtl::Exception("ORA-20100: CTB_ONLINE - lote não contabilizado")));
  EXPECT_EQ(zeradasAntes, 1);
  // The error text alone starts the accounting path, so the rows are asked for once. With none
  // found, the error goes on to the normal dialog.
  EXPECT_EQ(Chamadas("velor_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 1);
  app.ProcessMessages();
  EXPECT_FALSE(frame::F_ProcessarContabilizacaoInconsistencia);
}

// The raw text, laid out as the host's error package would have laid it out.
TEST_F(Contabilizacao, WhenTheDatabaseIsGoneTheRawTextIsShownAndNothingRaises) {
  // Takes the connection away from the application's database, so neither the accounting calls nor
  // the message package can be reached. The text must still come up, in the layout the package
  // would have given it.
  db_->SetHandle(nullptr);
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) {
    auto& e = static_cast<frame::TF_Erro&>(w);
    EXPECT_EQ(e.Memo1->Text(), "Erro: CTB_ONLINE: conexão perdida");
    EXPECT_EQ(e.MensagemTecnica(), "CTB_ONLINE: conexão perdida");
    user.Click(*e.SpeedButton1);
  });
  frame::F_Erro->Translate(nullptr, rtl::Exception("CTB_ONLINE: conexão perdida"));
  app.ProcessMessages();
  EXPECT_FALSE(frame::F_ProcessarContabilizacaoInconsistencia);
  // The connection is put back before TearDown, which may still need the database.
  db_->SetHandle(&handle_);
}

TEST_F(Contabilizacao, TheTriggerTextIsCaseSensitive) {
  presenter.ExpectModal("F_Erro", [&](ui::Form& w) { user.Click(*static_cast<frame::TF_Erro&>(w).SpeedButton1); });
  app.HandleException(nullptr, std::make_exception_ptr(rtl::Exception("ctb_online em minúsculas")));
  // With the marker in small letters the accounting path isn't entered at all: the host is never
  // asked to record rows, and the ordinary dialog answers.
  EXPECT_EQ(Chamadas("velor_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 0);
}

}  // namespace
