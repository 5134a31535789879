#include "frame/Campos.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Control.h"

namespace frame {

double Numero(const data::Field& f) { return f.IsNull() ? 0 : f.AsFloat(); }

bool Vazio(const data::Field& f) { return f.IsNull() || rtl::Trim(f.AsString()).empty(); }

void Recusa(const std::string& texto, ui::MsgDlgType tipo, ui::WinControl* foco) {
  ui::MessageDlg(texto, tipo, ui::mbOK);
  if (foco && foco->CanFocus()) foco->SetFocus();
  rtl::Abort();
}

}  // namespace frame
