#pragma once
// Message, file and print dialogs shown with Qt's own dialogs, from the model's requests.

#include <QStringList>
#include <map>
#include <memory>

#include "platform/ui/Presenter.h"
#include "platform/ui/PrintDialogs.h"

class QAbstractButton;
class QFileDialog;
class QPrintDialog;
class QPrinter;
class QMessageBox;
class QWidget;

namespace ui::qt {

ModalResult RunMessageBox(const MessageRequest& request, QWidget* parent);
FileDialogResult RunFileDialog(const FileDialogRequest& request, QWidget* parent);
PrintDialogResult RunPrintDialog(const PrintDialogRequest& request, QWidget* parent);
// The same dialogs built and not run (for a picture of them); 'results' gets what each button gives.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* parent,
                                             std::map<QAbstractButton*, ModalResult>* results = nullptr);
std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, QWidget* parent,
                                             QStringList* filters = nullptr);
// The print dialog over its own printer (the dialog owns it).
std::unique_ptr<QPrintDialog> BuildPrintDialog(const PrintDialogRequest& request, QWidget* parent);
// What a person would see with the print dialog up: the form as QtPresenter::Snapshot draws it, the
// dialog over it (the dialog alone without a form). False when nothing could be drawn or written.
bool SnapshotPrintDialog(Form* form, const PrintDialogRequest& request, const std::string& path);
// A model filter as Qt shows it: "Excel XLSX (*.xlsx)" with the patterns in both letter cases.
QString NameFilter(const FileFilter& filter);

}  // namespace ui::qt
