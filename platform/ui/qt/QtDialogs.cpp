/*
 * Turns the model's requests for messages, files and printing into Qt dialogs and their outcome
 * back into plain results. For each, a Build function sets up a dialog without showing it, and a
 * Run function executes that dialog and reads the answer while it still exists. The link between
 * the two is handed over through optional out parameters: the button results of a message box and
 * the filter texts of a file dialog. A cancelled file or print dialog gives back values taken from
 * the request, while a message box answers with the request's escape result. The snapshot function
 * shows the print dialog without running it and draws it over a picture of a form.
 */
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtPresenter.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QStringList>
#include <QTreeView>
#include <map>

#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/QtLanguage.h"

namespace ui::qt {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// CR LF pairs are replaced before lone CRs; the other order would show each pair as two breaks.
QString PlainLines(const std::string& text) {
  QString t = Q(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

QMessageBox::Icon IconOf(MsgDlgType t) {
  switch (t) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: return QMessageBox::NoIcon;
  }
  // Reached only by a value outside the enumeration.
  return QMessageBox::NoIcon;
}

// The role lets Qt place the button by the platform's habits; the answer does not depend on it, as
// it is looked up by button.
QMessageBox::ButtonRole RoleOf(MsgDlgButtons b) {
  switch (b) {
    case mbYes:
    case mbYesToAll: return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll: return QMessageBox::NoRole;
    case mbOK:
    case mbAll:
    case mbIgnore: return QMessageBox::AcceptRole;
    case mbRetry: return QMessageBox::ActionRole;
    case mbCancel:
    case mbAbort:
    case mbClose: return QMessageBox::RejectRole;
    case mbHelp: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
  }
}

}  // namespace

// The box owns the buttons used as keys in results, so the map is of use only while the box lives.
// A null results skips the record.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& r, QWidget* parent,
                                             std::map<QAbstractButton*, ModalResult>* results) {
  QString title = Q(r.Title);
  if (title.isEmpty())
    if (Application* app = Application::Current()) title = Q(app->Title());
  auto box = std::make_unique<QMessageBox>(IconOf(r.Type), title, PlainLines(r.Text), QMessageBox::NoButton, parent);
  box->setTextFormat(Qt::PlainText);
  std::vector<MsgDlgButtons> order = ButtonsInOrder(r.Buttons);
  QAbstractButton* escape = nullptr;
  QPushButton* preferred = nullptr;
  // Higher than the ranks given below, so the first button is taken as default until a better one
  // comes.
  int preferredRank = 100;
  ModalResult escapeResult = EscapeResult(r.Buttons);
  for (size_t i = 0; i < order.size(); ++i) {
    MsgDlgButtons b = order[i];
    // Captions pair with buttons by their place in the order computed above, not in the order of
    // the request's flags. A missing caption falls back to the result's name, and an empty one
    // does so on the next line.
    std::string caption = i < r.ButtonCaptions.size() ? r.ButtonCaptions[i] : ModalResultName(ButtonResult(b));
    if (caption.empty()) caption = b == mbHelp ? "Help" : ModalResultName(ButtonResult(b));
    QPushButton* button = box->addButton(Q(caption), RoleOf(b));
    ModalResult result = ButtonResult(b);
    if (results) (*results)[button] = result;
    if (result == escapeResult && !escape) escape = button;
    // The default button, as the original picks it: OK, else Yes, else Retry, else the first.
    int rank = b == mbOK ? 0 : b == mbYes ? 1 : b == mbRetry ? 2 : 3 + static_cast<int>(i);
    // For Abort, Retry, Ignore in that order the ranks are 3, 2 and 5, so Retry wins; for No,
    // Cancel they are 3 and 4, so the first button stays.
    if (rank < preferredRank) {
      preferredRank = rank;
      preferred = button;
    }
  }
  if (preferred) box->setDefaultButton(preferred);
  // Makes Esc and the window's close button count as a press of this button.
  if (escape) box->setEscapeButton(escape);
  return box;
}

ModalResult RunMessageBox(const MessageRequest& r, QWidget* parent) {
  std::map<QAbstractButton*, ModalResult> results;
  std::unique_ptr<QMessageBox> box = BuildMessageBox(r, parent, &results);
  box->exec();
  // If no recorded button was clicked, the lookup finds nothing and the escape result answers.
  auto it = results.find(box->clickedButton());
  return it == results.end() ? EscapeResult(r.Buttons) : it->second;
}

// Builds Qt's form of one filter. "Excel (*.xlsx)" with the patterns "*.xlsx;*.xls" becomes "Excel
// (*.xlsx *.XLSX *.xls *.XLS)".
QString NameFilter(const FileFilter& f) {
  QString description = Q(f.Description).trimmed();
  // The description usually names its patterns already ("Excel (*.xlsx)"); Qt reads the last
  // parenthesised group as the patterns, so it is replaced by the model's own.
  static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  description.remove(trailing);
  QStringList patterns;
  for (const QString& p : Q(f.Patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    QString t = p.trimmed();
    // The lower and upper case forms are added for places where file names differ by case. Repeats
    // are dropped, so "*" stays a single pattern.
    for (const QString& v : {t, t.toLower(), t.toUpper()})
      if (!patterns.contains(v)) patterns << v;
  }
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  // Also the case when the description was nothing but a parenthesised group, which was removed
  // above.
  if (description.isEmpty()) description = patterns.join(QLatin1Char(' '));
  return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {

constexpr int kSizeColumn = 1, kDateColumn = 3;  // of Qt's file model

// Qt's file model writes sizes and dates in the system's locale, whatever the session speaks: the
// dialog's list shows them in the session's.
class FilesInLocale : public QIdentityProxyModel {
 public:
  FilesInLocale(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), locale_(locale) {}
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Other roles, such as icons, pass through unchanged, and so does everything when the source
    // is not Qt's file model.
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == kDateColumn) return locale_.toString(files->lastModified(file), QLocale::ShortFormat);
    // A folder has no size to format and keeps what the file model shows for it.
    if (index.column() == kSizeColumn && !files->isDir(file)) return locale_.formattedDataSize(files->size(file));
    return QIdentityProxyModel::data(index, role);
  }

 private:
  QLocale locale_;
};

// Qt sizes the list's columns for English headings and dates: each but the name is widened to its
// heading, its widest date and what it shows, and the list kept wide enough for all of them.
void FitColumns(QTreeView& tree, const QLocale& locale) {
  QHeaderView* header = tree.header();
  const int padding = 2 * tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 12;
  // A sample with two digits in day, month and hour, so that dates with shorter numbers fit as
  // well.
  const QString widest = locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
  const QAbstractItemView& view = tree;  // the view's own hint, public through its base
  // The name column keeps its width but counts in the sum. The others start from their present
  // width, so calling this again after a folder loads can widen a column but not shrink it.
  int all = header->sectionSize(0);
  for (int c = 1; c < header->count(); ++c) {
    int width = std::max({header->sectionSize(c), header->sectionSizeHint(c), view.sizeHintForColumn(c)});
    if (c == kDateColumn) width = std::max(width, tree.fontMetrics().horizontalAdvance(widest) + padding);
    header->resizeSection(c, width);
    all += width;
  }
  // Columns adding up to 450 with a frame of 1 and a scroll bar of 16 need 468 pixels. If the list
  // is 400 wide in a visible window, the window grows by the missing 68.
  const int needed = all + 2 * tree.frameWidth() + tree.verticalScrollBar()->sizeHint().width();
  tree.setMinimumWidth(needed);
  // A dialog on screen grows by what its list now lacks.
  QWidget* window = tree.window();
  if (window->isVisible() && tree.width() < needed)
    window->resize(window->width() + needed - tree.width(), window->height());
}

// The side list of places keeps every name whole ("Computador", a folder's), however much room the
// file list takes beside it.
void FitSidebar(QFileDialog& dialog) {
  // Found by the object name Qt gives the list inside its own dialog; where there is no such
  // child, nothing is changed.
  auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (!side || !side->model()) return;
  const int widest = side->sizeHintForColumn(0);
  if (widest <= 0) return;
  side->setMinimumWidth(widest + 2 * side->frameWidth() + side->verticalScrollBar()->sizeHint().width());
}

}  // namespace

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& r, QWidget* parent, QStringList* shown) {
  auto dialog = std::make_unique<QFileDialog>(parent, Q(r.Title), Q(r.InitialDir));
  // The proxy model and the lookups of child widgets below work only on Qt's own dialog, not on
  // the system's.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  const QLocale locale = LanguageLocale(rtl::MessageLanguage());
  dialog->setLocale(locale);
  // The dialog is the proxy's parent and deletes it.
  auto* proxy = new FilesInLocale(locale, dialog.get());
  dialog->setProxyModel(proxy);
  bool save = r.Kind == FileDialogKind::Save;
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a new name whatever the other options say. When opening, multiple selection is
  // tested first, and its mode asks for existing files too.
  if (save) dialog->setFileMode(QFileDialog::AnyFile);
  else if (r.Options & ofAllowMultiSelect) dialog->setFileMode(QFileDialog::ExistingFiles);
  else if (r.Options & ofFileMustExist) dialog->setFileMode(QFileDialog::ExistingFile);
  else dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !(r.Options & ofOverwritePrompt));
  QStringList filters;
  for (const FileFilter& f : r.Filters) filters << NameFilter(f);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    // The request counts filters from 1: index 2 of 3 selects filters[1]. Zero or a number out of
    // range selects the first.
    int index = r.FilterIndex >= 1 && r.FilterIndex <= filters.size() ? r.FilterIndex - 1 : 0;
    dialog->selectNameFilter(filters[index]);
  }
  QString ext = Q(r.DefaultExt);
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (!ext.isEmpty()) dialog->setDefaultSuffix(ext);
  if (!r.FileName.empty()) dialog->selectFile(Q(r.FileName));
  FitSidebar(*dialog);
  if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    FitColumns(*tree, locale);
    // Folders load in the background, so their widest entries are not known yet. The timer of 0
    // waits until the events at hand are done before measuring again, and the tree as context
    // cancels both the connection and the timer when it goes.
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
      QObject::connect(files, &QFileSystemModel::directoryLoaded, tree,
                       [tree, locale] { QTimer::singleShot(0, tree, [tree, locale] { FitColumns(*tree, locale); }); });
  }
  if (shown) *shown = filters;
  return dialog;
}

FileDialogResult RunFileDialog(const FileDialogRequest& r, QWidget* parent) {
  FileDialogResult result;
  result.FilterIndex = r.FilterIndex;
  QStringList filters;
  std::unique_ptr<QFileDialog> dialog = BuildFileDialog(r, parent, &filters);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return result;
  result.Accepted = true;
  result.FileName = S(dialog->selectedFiles().front());
  // Turns the chosen text back into the request's count from 1. With no filters, or a text not
  // among them, the request's index stays.
  int chosen = static_cast<int>(filters.indexOf(dialog->selectedNameFilter()));
  if (chosen >= 0) result.FilterIndex = chosen + 1;
  return result;
}

namespace {

// The dialog's printer lives as long as the dialog.
class OwnPrintDialog : public QPrintDialog {
 public:
  // The base class is built before the member, so it takes the raw pointer while the parameter
  // still owns the printer. Moving the ownership afterwards leaves the printer at the same
  // address.
  OwnPrintDialog(std::unique_ptr<QPrinter> printer, QWidget* parent)
      : QPrintDialog(printer.get(), parent), printer_(std::move(printer)) {}

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace

std::unique_ptr<QPrintDialog> BuildPrintDialog(const PrintDialogRequest& r, QWidget* parent) {
  auto printer = std::make_unique<QPrinter>();
  // An empty name leaves the printer that QPrinter picks by default.
  if (!r.Printer.empty()) printer->setPrinterName(Q(r.Printer));
  // A file standing in for the printer: the dialog offers printing to that file, named.
  if (!r.OutputFile.empty()) {
    // The format is set explicitly, so it does not hang on the file name's ending.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Q(r.OutputFile));
  }
  // A request for 0 or fewer copies is offered as 1.
  printer->setCopyCount(std::max(1, r.Copies));
  auto dialog = std::make_unique<OwnPrintDialog>(std::move(printer), parent);
  // The pages are the report's to choose; the dialog asks for a printer and copies.
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog;
}

PrintDialogResult RunPrintDialog(const PrintDialogRequest& r, QWidget* parent) {
  PrintDialogResult result;
  result.Printer = r.Printer;
  result.Copies = r.Copies;
  std::unique_ptr<QPrintDialog> dialog = BuildPrintDialog(r, parent);
  if (dialog->exec() != QDialog::Accepted) return result;
  QPrinter* printer = dialog->printer();
  result.Accepted = true;
  // A printer's name is given only for native output. When a PDF is chosen the name is empty and
  // the output file is filled in instead, which is how the caller can tell them apart.
  result.Printer = printer->outputFormat() == QPrinter::NativeFormat ? S(printer->printerName()) : std::string();
  result.Copies = std::max(1, printer->copyCount());
  if (printer->outputFormat() == QPrinter::PdfFormat) result.OutputFile = S(printer->outputFileName());
  return result;
}

bool SnapshotPrintDialog(Form* form, const PrintDialogRequest& r, const std::string& path) {
  // Widgets need a full QApplication; with a plainer application object, or none, this gives up
  // before building the dialog.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  std::unique_ptr<QPrintDialog> dialog = BuildPrintDialog(r, nullptr);
  dialog->show();
  // Lets the shown dialog lay itself out and paint before it is grabbed; show does not wait as
  // exec would.
  QCoreApplication::processEvents();
  const QPixmap over = dialog->grab();
  dialog->hide();
  QPixmap all;
  // The form's picture is written to the final path and read back from there; the combined picture
  // later overwrites it.
  if (form && QtPresenter::Snapshot(form, path)) all.load(Q(path));
  // Without a form's picture the dialog is saved alone, and a failed grab counts as failure.
  if (all.isNull()) return !over.isNull() && over.save(Q(path), "PNG");
  QPainter painter(&all);
  // Centres the dialog: 500 wide on 800 starts at 150. A dialog larger than the form gets a
  // negative start and is cut at the edges.
  painter.drawPixmap((all.width() - over.width()) / 2, (all.height() - over.height()) / 2, over);
  // Painting has to be finished before the pixmap is saved.
  painter.end();
  return all.save(Q(path), "PNG");
}

}  // namespace ui::qt
