#pragma once
// Message and file dialogs shown with Qt's own dialogs, from the model's requests.

#include "platform/ui/Presenter.h"

class QWidget;
class QString;

namespace ui::qt {

ModalResult RunMessageBox(const MessageRequest& request, QWidget* parent);
FileDialogResult RunFileDialog(const FileDialogRequest& request, QWidget* parent);
// A model filter as Qt shows it: "Excel XLSX (*.xlsx)" with the patterns in both letter cases.
QString NameFilter(const FileFilter& filter);

}  // namespace ui::qt
