#pragma once
// Message and file dialogs shown with Qt's own dialogs, from the model's requests.

#include <QStringList>
#include <map>
#include <memory>

#include "platform/ui/Presenter.h"

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace ui::qt {

ModalResult RunMessageBox(const MessageRequest& request, QWidget* parent);
FileDialogResult RunFileDialog(const FileDialogRequest& request, QWidget* parent);
// The same dialogs built and not run (for a picture of them); 'results' gets what each button gives.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* parent,
                                             std::map<QAbstractButton*, ModalResult>* results = nullptr);
std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, QWidget* parent,
                                             QStringList* filters = nullptr);
// A model filter as Qt shows it: "Excel XLSX (*.xlsx)" with the patterns in both letter cases.
QString NameFilter(const FileFilter& filter);

}  // namespace ui::qt
