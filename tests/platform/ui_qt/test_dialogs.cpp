// Modal windows, message and file dialogs, the clipboard, the screen cursor and timers, with the
// real Qt dialogs a person answers.

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>

#include "QtUiTest.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Translation.h"
#include "platform/ui/qt/QtDialogs.h"
#include "tests/support/TestFiles.h"

namespace uiqttest {
namespace {

using Log = std::vector<std::string>;

// Runs 'act' on the first visible top-level widget of type T once one shows.
template <class T>
void WhenShown(std::function<void(T*)> act) {
  // WhenShown has to be called before the statement that opens the dialog. That statement blocks,
  // but its own event loop lets this timer tick every 10 ms. The action is copied into the
  // connection, while whatever it captures by reference must still be alive when the dialog shows.
  auto* poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
        // The timer stops before the action runs: clicking or typing in the dialog can process
        // events, and another tick would run the action a second time. It is freed with
        // deleteLater because this code is running inside its own signal.
        poll->stop();
        poll->deleteLater();
        act(t);
        return;
      }
  });
  poll->start();
}

// A modal window that refuses to close while no reason is typed, and counts how often it was
// asked.
class TF_Confirma : public ui::Form {
 public:
  explicit TF_Confirma(rtl::Component* owner) : Form(owner) {
    SetName("F_Confirma");
    SetCaption("Confirma");
    SetBounds(100, 100, 240, 90);
    SetPosition(ui::FormPosition::ScreenCenter);
    E_Motivo = new ui::Edit(this);
    E_Motivo->SetName("E_Motivo");
    E_Motivo->SetParent(this);
    E_Motivo->SetBounds(8, 8, 220, 21);
    B_OK = new ui::Button(this);
    B_OK->SetName("B_OK");
    B_OK->SetCaption("OK");
    // The modal result makes a click on this button try to end the modal window with mrOk; no
    // click handler is needed.
    B_OK->SetModalResult(ui::mrOk);
    B_OK->SetParent(this);
    B_OK->SetBounds(150, 50, 80, 25);
    // The count goes up for refused attempts as well, so one refusal followed by one success gives
    // 2.
    OnCloseQuery = [this](rtl::Component*, bool& can) {
      ++queries;
      can = !E_Motivo->Text().empty();
    };
  }
  ui::Edit* E_Motivo;
  ui::Button* B_OK;
  int queries = 0;
};

TEST_F(QtUiTest, ModalWindowEndsWhenTheModelEndsIt) {
  auto* owner = ui::CreateForm<TF_Cliente>(&app, &log);
  ShowAndWait(*owner);
  auto* dlg = ui::CreateForm<TF_Confirma>(&app);
  int clicks = 0;
  // A person clicks OK twice: the first closing is refused (no reason typed), so the window stays
  // modal; then types a reason and clicks again.
  std::function<void()> click = [&] {
    QWidget* ok = presenter.WidgetOf(*dlg->B_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(presenter.WindowOf(*dlg)->isModal());
    ++clicks;
    // Only the second round types a reason, so the first click meets an empty edit and is refused.
    if (clicks == 2) {
      QTest::mouseClick(presenter.WidgetOf(*dlg->E_Motivo), Qt::LeftButton);
      QTest::keyClicks(presenter.WidgetOf(*dlg->E_Motivo), "ok");
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    // The next round is queued, not called directly, so the first click is fully dealt with and
    // the window is back in its modal loop before it is clicked again. The function refers to
    // itself by reference and stays alive because ShowModal returns only after the last round.
    if (clicks < 2) QTimer::singleShot(20, click);
  };
  // Queued before ShowModal, which does not return until the window ends; the timer fires inside
  // its loop.
  QTimer::singleShot(0, click);
  int result = dlg->ShowModal();
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(dlg->queries, 2);
  EXPECT_FALSE(presenter.WindowOf(*dlg)->isVisible());
  EXPECT_EQ(dlg->E_Motivo->Text(), "ok");
  // The close box of a modal window ends it with Cancel.
  QTimer::singleShot(0, [&] { presenter.WindowOf(*dlg)->close(); });
  // The edit still holds "ok" from the first run, so the close query lets the close box through.
  // With an empty edit the window would stay open and this call would not return.
  EXPECT_EQ(dlg->ShowModal(), ui::mrCancel);
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, MessageDialogShowsTheModelsTextsAndGivesTheAnswer) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->B_Gravar->OnClick = [w](rtl::Component*) {
    ui::ModalResult r = ui::MessageDlg("Deseja excluir o cliente?\r\nEsta operação não pode ser desfeita.",
                                       ui::MsgDlgType::Confirmation, ui::mbYesNo);
    w->Note("answer " + ui::ModalResultName(r));
  };
  QWidget* top = ShowAndWait(*w);
  // What the box shows is copied out while it is open, because the box itself need not exist any
  // more when the checks run.
  QString text, title;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* parent = nullptr;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    parent = box->parentWidget();
    QAbstractButton* no = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      buttons << b->text();
      // The button is found by its caption, so this also checks that the answers are in
      // Portuguese.
      if (b->text() == "&Não") no = b;
    }
    // A failed assertion leaves only this lambda, not the test. The message lists the captions
    // that were found.
    ASSERT_NE(no, nullptr) << buttons.join(",").toStdString();
    QTest::mouseClick(no, Qt::LeftButton);
  });
  // The click returns only after the message box has been answered, since the handler waits inside
  // MessageDlg. The log is therefore complete on the next line.
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"answer No"}));
  // The model's text separates lines with \r\n; the box has to show a plain \n.
  EXPECT_EQ(text, "Deseja excluir o cliente?\nEsta operação não pode ser desfeita.");
  EXPECT_EQ(title, "Confirmação");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_TRUE(buttons.contains("&Sim") && buttons.contains("&Não"));
  EXPECT_EQ(parent, top);

  // Esc gives what the original's Esc gives; an error from a handler shows the error dialog.
  log.clear();
  WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"answer No"}));
  // With no handler set, the application shows the exception itself. The fixture's handler would
  // have put it in errors and no box would appear.
  app.OnException = nullptr;
  w->B_Gravar->OnClick = [](rtl::Component*) { throw rtl::Exception("Cliente sem CPF"); };
  QString shown;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->buttons().front()->click();
  });
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  // The error dialog ends the message with a full stop that the exception did not have.
  EXPECT_EQ(shown, "Cliente sem CPF.");
}

TEST_F(QtUiTest, FileDialogUsesTheModelsRequest) {
  QString dir = QString::fromStdString(testsupport::TestFolder().string());
  QStringList filters;
  QString selected;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    selected = d->selectedNameFilter();
    // The name is given without an extension; the ".xls" expected below has to come from
    // DefaultExt.
    d->selectFile(dir + "/exportado");
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  ui::SaveDialog save(nullptr);
  save.Title = "Exportar";
  // Label and pattern alternate between the bars, and FilterIndex counts the pairs from 1: index 2
  // is "Excel 97 (*.xls)".
  save.Filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel 97 (*.xls)|*.XLS";
  save.FilterIndex = 2;
  save.DefaultExt = "xls";
  save.InitialDir = dir.toStdString();
  ASSERT_TRUE(save.Execute());
  // Each pattern is offered in upper and lower case, so files match either way where case matters,
  // and the pattern within the label gives way to that pair instead of appearing twice.
  EXPECT_EQ(filters, (QStringList{"Excel XLSX (*.XLSX *.xlsx)", "Excel 97 (*.XLS *.xls)"}));
  EXPECT_EQ(selected, "Excel 97 (*.XLS *.xls)");
  EXPECT_EQ(save.FileName, (dir + "/exportado.xls").toStdString());
  EXPECT_EQ(save.FilterIndex, 2);
  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(save.Execute());
}

// Qt's print dialog asks for the printer and the copies; Cancel prints nothing. Its picture is what
// a person sees over the window.
TEST_F(QtUiTest, PrintDialogGivesTheCopiesChosenAndCancelGivesNothing) {
  int offered = 0;
  WhenShown<QPrintDialog>([&](QPrintDialog* d) {
    // The copies box is recognised by its value: it shows the 2 copies that were offered and is
    // set to 3.
    offered = d->printer()->copyCount();
    // The person sets the copies in the dialog's own box.
    for (QSpinBox* box : d->findChildren<QSpinBox*>())
      if (box->value() == offered) box->setValue(3);
    QMetaObject::invokeMethod(d, "accept");
  });
  std::string printer;
  // copies goes in as the number to offer and comes out as the number chosen: 2 becomes 3 here,
  // and the cancelled dialog below leaves it at 3.
  int copies = 2;
  ASSERT_TRUE(ui::ExecutePrintDialog(printer, copies));
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(copies, 3);
  WhenShown<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
  EXPECT_FALSE(ui::ExecutePrintDialog(printer, copies));
  EXPECT_EQ(copies, 3) << "a cancelled dialog changes nothing";

  const std::string path = testsupport::TestFile("print_dialog.png");
  ASSERT_TRUE(ui::qt::SnapshotPrintDialog(nullptr, ui::PrintDialogRequest{"", 2, ""}, path));
  // Reading the file back shows more than its existence: QImage is null when the file is missing
  // or is not a picture.
  EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

// Qt's own dialogs and buttons speak the module's language, and follow the dispatcher when it switches.
TEST_F(QtUiTest, QtsOwnDialogsSpeakTheModulesLanguage) {
  // Collects the texts of buttons, labels and group boxes wherever they sit in the dialog, so the
  // checks depend on the words and not on Qt's layout or object names.
  auto textos = [](QWidget* w) {
    std::vector<std::string> t;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) t.push_back(b->text().toStdString());
    for (QLabel* l : w->findChildren<QLabel*>()) t.push_back(l->text().toStdString());
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) t.push_back(g->title().toStdString());
    return t;
  };
  auto tem = [](const std::vector<std::string>& t, const std::string& s) {
    return std::find(t.begin(), t.end(), s) != t.end();
  };
  // Used in failure messages only: it shows which texts the dialog did have.
  auto lista = [](const std::vector<std::string>& t) {
    std::string all;
    for (const std::string& s : t) all += " [" + s + "]";
    return all;
  };
  const struct {
    int language;
    std::vector<std::string> print, file;
  } cases[] = {
      {3, {"&Print", "Cancel", "P&roperties", "Printer", "&Options >>"}, {"&Open", "Cancel"}},
      {1, {"&Imprimir", "Cancelar", "P&ropriedades", "Impressora", "&Opções >>"}, {"&Abrir", "Cancelar"}},
      {2, {"Im&primir", "Cancelar", "P&ropiedades", "Impresora", "&Opciones >>"},
       {"&Abrir", "Cancelar", "&Nombre de fichero:"}},
  };
  ui::LangDispatcher* dispatcher = new ui::LangDispatcher(&app);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher->SetActiveLanguage(c.language);
    // A new dialog is built in each round, after the language has been set, and events are
    // processed once it is shown so that its texts are in place when they are read.
    std::unique_ptr<QPrintDialog> print = ui::qt::BuildPrintDialog(ui::PrintDialogRequest{"", 1, ""}, nullptr);
    print->show();
    QApplication::processEvents();
    const std::vector<std::string> p = textos(print.get());
    for (const std::string& s : c.print) EXPECT_TRUE(tem(p, s)) << s << " among" << lista(p);
    if (c.language == 1) {
      EXPECT_TRUE(ui::qt::SnapshotPrintDialog(nullptr, ui::PrintDialogRequest{"", 1, ""},
                                              testsupport::TestFile("print_dialog_pt.png")));
    }
    print->hide();
    ui::FileDialogRequest open;
    open.Filters = {{"Texto", "*.txt"}};
    std::unique_ptr<QFileDialog> file = ui::qt::BuildFileDialog(open, nullptr);
    file->show();
    QApplication::processEvents();
    const std::vector<std::string> f = textos(file.get());
    for (const std::string& s : c.file) EXPECT_TRUE(tem(f, s)) << s << " among" << lista(f);
    file->hide();
  }
  // The last case leaves Spanish active; language 1 is put back before the dispatcher goes, so
  // that the case's language does not stay behind.
  dispatcher->SetActiveLanguage(1);
  delete dispatcher;
}

// Qt's file list dates and sizes its files in the session's language and formats, and its headings
// and dates show whole.
TEST_F(QtUiTest, TheFileDialogsListSpeaksTheSessionsLanguageAndShowsItsColumnsWhole) {
  const std::string pasta = testsupport::TestFile("arquivos/");
  const QString arquivo = QString::fromStdString(pasta) + "retorno.ret";
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 1536 bytes are 1.5 times 1024, which gives the "1,50 KiB" or "1.50 KiB" expected below.
    f.write(QByteArray(1536, 'x'));
    f.close();
    // The time is set in a second opening, after the content has been written and closed, so that
    // the write cannot replace it with the current time. ReadWrite keeps the 1536 bytes, where
    // WriteOnly would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
  }
  // The same moment and the same size in three notations: 14:07 on 5 March becomes "05/03/2026
  // 14:07", "5/3/26 14:07" and "3/5/26 2:07 PM", and the decimal sign changes from comma to point.
  const struct {
    int language;
    const char* heading;
    const char* date;
    const char* size;
  } cases[] = {
      {1, "Data de modificação", "05/03/2026 14:07", "1,50 KiB"},
      {2, "Última modificación", "5/3/26 14:07", "1,50 KiB"},
      {3, "Date Modified", "3/5/26 2:07 PM", "1.50 KiB"},
  };
  ui::LangDispatcher* dispatcher = new ui::LangDispatcher(&app);
  for (const auto& c : cases) {
    for (const ui::FileDialogKind kind : {ui::FileDialogKind::Open, ui::FileDialogKind::Save}) {
      const bool save = kind == ui::FileDialogKind::Save;
      SCOPED_TRACE(std::to_string(c.language) + (save ? " save" : " open"));
      dispatcher->SetActiveLanguage(c.language);
      ui::FileDialogRequest request;
      request.Kind = kind;
      request.Title = save ? "Exportar" : "Importar";
      request.InitialDir = pasta;
      request.Filters = {{"Retorno", "*.ret"}};
      std::unique_ptr<QFileDialog> file = ui::qt::BuildFileDialog(request, nullptr);
      file->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(file.get()));
      // "treeView" is the object name Qt gives the detailed list in its own file dialog. A native
      // system dialog has no such child, so the assertion below would stop the test.
      auto* tree = file->findChild<QTreeView*>("treeView");
      ASSERT_NE(tree, nullptr);
      // Qt reads the folder in the background, so the row for retorno.ret may not be there yet
      // when the window appears.
      ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 1; }));
      // The columns of Qt's file model are name 0, size 1, type 2 and date 3; sibling cells are
      // taken from this row by those numbers.
      const QModelIndex linha = tree->model()->index(0, 0, tree->rootIndex());
      EXPECT_EQ(linha.data().toString().toStdString(), "retorno.ret");
      EXPECT_EQ(linha.siblingAtColumn(3).data().toString().toStdString(), c.date);
      EXPECT_EQ(linha.siblingAtColumn(1).data().toString().toStdString(), c.size);
      QHeaderView* header = tree->header();
      EXPECT_EQ(tree->model()->headerData(3, Qt::Horizontal).toString().toStdString(), c.heading);
      // Once the folder is read, every heading and every cell but the name shows whole, and every
      // column is in sight.
      const int margens = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
      // True when three things hold: each column is at least as wide as its heading needs, each
      // cell after the first column fits with its margins, and all columns together fit the
      // visible width. The file name may be cut short, since names have no upper width, but its
      // heading may not.
      auto inteiras = [&] {
        int all = 0;
        for (int col = 0; col < header->count(); ++col) {
          const int texto =
              tree->fontMetrics().horizontalAdvance(linha.siblingAtColumn(col).data().toString()) + margens;
          if (header->sectionSize(col) < header->sectionSizeHint(col) || (col > 0 && header->sectionSize(col) < texto))
            return false;
          all += header->sectionSize(col);
        }
        return all <= tree->viewport()->width();
      };
      // The check is repeated until it holds or the wait runs out, because the widths can change
      // after the first row has arrived.
      EXPECT_TRUE(QTest::qWaitFor(inteiras));
      file->grab().save(QString::fromStdString(
          testsupport::TestFile(std::string(save ? "salvar_" : "abrir_") + std::to_string(c.language) + ".png")));
      file->hide();
    }
  }
  dispatcher->SetActiveLanguage(1);
  delete dispatcher;
}

// Qt's file dialog names a folder in the session's language, where Qt's own catalogs leave it in
// English, and its side list of places shows every name whole beside the widened file list.
TEST_F(QtUiTest, TheFileDialogNamesAFolderInTheSessionsLanguageAndItsPlacesWhole) {
  const std::string pasta = testsupport::TestFile("lugares/");
  // The only entry in the folder is this subfolder. The Excel filters below do not hide it, as
  // name filters apply to files and not to folders, so exactly one row is expected.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(pasta) + "lotes"));
  const struct {
    int language;
    const char* folder;
  } cases[] = {{1, "Pasta"}, {2, "Carpeta"}, {3, "Folder"}};
  ui::LangDispatcher* dispatcher = new ui::LangDispatcher(&app);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher->SetActiveLanguage(c.language);
    ui::FileDialogRequest request;
    request.Kind = ui::FileDialogKind::Save;
    request.Title = "Exportar dados do grid";
    request.InitialDir = pasta;
    request.Filters = {{"Excel XLSX", "*.xlsx"}, {"Excel XLS", "*.xls"}};
    std::unique_ptr<QFileDialog> file = ui::qt::BuildFileDialog(request, nullptr);
    file->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file.get()));
    auto* tree = file->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 1; }));
    const QModelIndex lotes = tree->model()->index(0, 0, tree->rootIndex());
    EXPECT_EQ(lotes.data().toString().toStdString(), "lotes");
    // Column 2 is the type column, where a folder is named in words.
    EXPECT_EQ(lotes.siblingAtColumn(2).data().toString().toStdString(), c.folder);
    // "sidebar" is Qt's object name for the list of places at the left of its file dialog.
    auto* lugares = file->findChild<QListView*>("sidebar");
    ASSERT_NE(lugares, nullptr);
    // Without at least one place the loop below would check nothing and still pass.
    ASSERT_GT(lugares->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    for (int r = 0; r < lugares->model()->rowCount(); ++r) {
      const QModelIndex lugar = lugares->model()->index(r, 0);
      SCOPED_TRACE(lugar.data().toString().toStdString());
      // The viewport is the part of the list that can show text, so a width hint no larger than it
      // means the name is not cut.
      EXPECT_GE(lugares->viewport()->width(), lugares->sizeHintForIndex(lugar).width()) << "the name whole";
    }
    EXPECT_TRUE(file->grab().save(
        QString::fromStdString(testsupport::TestFile("pastas_" + std::to_string(c.language) + ".png"))));
    file->hide();
  }
  dispatcher->SetActiveLanguage(1);
  delete dispatcher;
}

// The calendar of a date box names its months and weekdays in the session's language.
TEST_F(QtUiTest, TheDateBoxsCalendarSpeaksTheSessionsLanguage) {
  const struct {
    int language;
    const char* month;
    const char* monday;
  } cases[] = {{1, "março", "seg."}, {2, "marzo", "lun"}, {3, "March", "Mon"}};
  ui::LangDispatcher* dispatcher = new ui::LangDispatcher(&app);
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  ShowAndWait(*w);
  // The date makes the calendar open on March, the month whose name is looked for in each
  // language.
  w->DE_Nascimento->SetDate(rtl::EncodeDate(2026, 3, 5));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher->SetActiveLanguage(c.language);
    // The tool button inside the date box is the arrow that opens the calendar.
    auto* seta = presenter.WidgetOf(*w->DE_Nascimento)->findChild<QToolButton*>();
    ASSERT_NE(seta, nullptr);
    QTest::mouseClick(seta, Qt::LeftButton);
    QCalendarWidget* calendario = nullptr;
    // The calendar pops up as a window of its own, so it is looked for among the top-level widgets
    // and not among the children of the date box.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<QCalendarWidget*>(t); k && k->isVisible()) calendario = k;
      return calendario != nullptr;
    }));
    std::vector<std::string> textos;
    // The calendar's navigation bar shows the month as the text of a tool button.
    for (QToolButton* b : calendario->findChildren<QToolButton*>()) textos.push_back(b->text().toStdString());
    EXPECT_NE(std::find(textos.begin(), textos.end(), c.month), textos.end()) << c.month;
    // The first row of the calendar's table holds the weekday names. All its columns are searched,
    // so the check does not depend on which day the week starts with.
    QAbstractItemModel* dias = calendario->findChild<QTableView*>()->model();
    std::vector<std::string> semana;
    for (int col = 0; col < dias->columnCount(); ++col) semana.push_back(dias->index(0, col).data().toString().toStdString());
    std::string todos;
    for (const std::string& d : semana) todos += " [" + d + "]";
    EXPECT_NE(std::find(semana.begin(), semana.end(), c.monday), semana.end()) << c.monday << " among" << todos;
    if (c.language == 1) calendario->grab().save(QString::fromStdString(testsupport::TestFile("calendario.png")));
    // The calendar is closed and events are processed before the next language, so the next search
    // cannot find this one still visible.
    calendario->close();
    QApplication::processEvents();
  }
  dispatcher->SetActiveLanguage(1);
  delete dispatcher;
}

// A PDF file standing in for the printer: the dialog offers printing to that file and names it in its
// own file line; the file the person leaves there is the one printing writes.
TEST_F(QtUiTest, PrintDialogNamesThePdfFileThatStandsForThePrinter) {
  const std::string pdf = testsupport::TestFile("impressora.pdf");
  const std::string outro = testsupport::TestFile("outro.pdf");
  // Finds the visible line edit that holds exactly this path, or gives null when the dialog does
  // not name the file.
  auto linhaDoArquivo = [](QPrintDialog* d, const std::string& nome) -> QLineEdit* {
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
      if (e->isVisible() && e->text() == QString::fromStdString(nome)) return e;
    return nullptr;
  };
  struct Caso {
    const char* what;
    std::string typed;  // "" leaves the file as offered
    std::string written;
  };
  // In the first case the offered path has to come back unchanged; in the second the typed one has
  // to replace it.
  const Caso casos[] = {{"as offered", "", pdf}, {"another file typed", outro, outro}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    bool named = false;
    WhenShown<QPrintDialog>([&](QPrintDialog* d) {
      QLineEdit* linha = linhaDoArquivo(d, pdf);
      named = linha != nullptr;
      // A missing file line does not stop the lambda: the dialog is still accepted, so the blocked
      // call returns, and the failure is reported through named afterwards.
      if (linha && !c.typed.empty()) linha->setText(QString::fromStdString(c.typed));
      QMetaObject::invokeMethod(d, "accept");
    });
    // file works in both directions: it goes in as the PDF to offer and comes out as the name left
    // in the dialog.
    std::string printer, file = pdf;
    int copies = 1;
    ASSERT_TRUE(ui::ExecutePrintDialog(printer, copies, &file));
    EXPECT_TRUE(named) << "the dialog's file line names " << pdf;
    EXPECT_EQ(file, c.written);
  }
  const std::string path = testsupport::TestFile("print_dialog_pdf.png");
  ASSERT_TRUE(ui::qt::SnapshotPrintDialog(nullptr, ui::PrintDialogRequest{"", 1, pdf}, path));
}

TEST_F(QtUiTest, ClipboardCursorAndTimersGoThroughQt) {
  // The text is copied in each direction, once from the model to Qt and once from Qt to the model,
  // so both sides have to share one clipboard.
  ui::Clipboard().SetAsText("12.345.678/0001-90");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "12.345.678/0001-90");
  QGuiApplication::clipboard()->setText("colado");
  EXPECT_EQ(ui::Clipboard().AsText(), "colado");
  {
    // The wait cursor lasts as long as this guard: the block ends, the guard is destroyed and Qt
    // has no override cursor left.
    ui::CursorGuard busy;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  auto* timer = new ui::Timer(w);
  timer->SetInterval(5);
  int ticks = 0;
  timer->OnTimer = [&](rtl::Component*) {
    // Only the third tick throws. Waiting for a fourth shows that the timer goes on after the
    // exception, and the single entry in errors shows that it was reported once.
    if (++ticks == 3) throw rtl::Exception("falha no relógio");
  };
  ASSERT_NE(presenter.TimerOf(*timer), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 4; }));
  EXPECT_EQ(errors, (Log{"falha no relógio"})) << "a timer's exception goes to the application";
  timer->SetEnabled(false);
  EXPECT_FALSE(presenter.TimerOf(*timer)->isActive());
  // The handler refers to the local tick count, so the timer is deleted here, while that still
  // exists, and not left for the form to free later.
  delete timer;
}

}  // namespace
}  // namespace uiqttest
