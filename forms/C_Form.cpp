#include "forms/C_Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace forms {

std::string NomeFormAtual;

void TrataEnter(ui::Form& form, ui::Char& key, EnterMode mode) {
  if (key != 13) return;
  ui::WinControl* focused = form.ActiveControl();
  if (auto* grid = dynamic_cast<ui::DBGrid*>(focused); grid && mode.gridColumnStepping) {
    // The grid still gets the Enter (it writes a pending cell).
    const int n = grid->ColumnCount();
    if (n > 0) grid->SetSelectedIndex(grid->SelectedIndex() + 1 < n ? grid->SelectedIndex() + 1 : 0);
    return;
  }
  if (mode.memoException && (dynamic_cast<ui::CustomMemo*>(focused) || dynamic_cast<ui::cxDBMemo*>(focused)))
    return;
  key = 0;
  form.SelectNext(focused, true, true);
}

void CloseOnce::Close(ui::Form& form) {
  // A window already on its way out (hidden, or a modal one whose result is set) is not closed
  // again, so its close handlers run once.
  if (closing_ || !form.Visible() || (form.Modal() && form.ModalResult() != ui::mrNone)) return;
  closing_ = true;
  try {
    form.Close();
  } catch (...) {
    closing_ = false;
    throw;
  }
  closing_ = false;
}

TF_Single_Form::TF_Single_Form(rtl::Component* owner) : SimpleWindow(owner, kEnterSingleForm) {
  stored_forms::C_Form::Load(*this);
}

}  // namespace forms
