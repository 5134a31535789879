/*
 * Edits a port's settings in a modal form. ShowSetupDialog fills the form with Mostra and, on OK,
 * stores what Le reads back; Le starts from the former settings and replaces just the fields whose
 * text it can use.
 */
#include "platform/serial/ComPortSetup.h"

#include <memory>

#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace serial {

TF_ComPortSetup::TF_ComPortSetup(rtl::Component* owner) : ui::Form(owner) { stored_forms::ComPortSetup::Load(*this); }

// A port or baud rate missing from its list is added before it is selected, so an unusual value
// already in use can still be shown.
void TF_ComPortSetup::Mostra(const PortSettings& s) {
  if (cbPort->IndexOfItem(s.port) < 0 && !s.port.empty()) cbPort->Items().Add(s.port);
  cbPort->SetText(s.port);
  const std::string baud = std::to_string(s.baudRate);
  if (cbBaudRate->IndexOfItem(baud) < 0) cbBaudRate->Items().Add(baud);
  cbBaudRate->SetText(baud);
  cbDataBits->SetText(std::to_string(s.dataBits));
  cbStopBits->SetText(StopBitsName(s.stopBits));
  cbParity->SetText(ParityName(s.parity));
  cbFlowControl->SetText(FlowControlName(s.flowControl));
}

PortSettings TF_ComPortSetup::Le(const PortSettings& anterior) const {
  PortSettings s = anterior;
  if (const std::string port = rtl::Trim(cbPort->Text()); !port.empty()) s.port = port;
  int64_t n = 0;
  // Text that is no number, or a rate of zero or less, keeps the former rate; data bits outside 5
  // to 8, the range Open accepts, are likewise ignored.
  if (rtl::TryStrToInt(cbBaudRate->Text(), n) && n > 0) s.baudRate = static_cast<int>(n);
  if (rtl::TryStrToInt(cbDataBits->Text(), n) && n >= 5 && n <= 8) s.dataBits = static_cast<int>(n);
  // Reverses StopBitsName by trying each value; text matching none leaves the setting alone.
  for (StopBits b : {StopBits::One, StopBits::OneAndHalf, StopBits::Two})
    if (cbStopBits->Text() == StopBitsName(b)) s.stopBits = b;
  for (Parity p : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
    if (cbParity->Text() == ParityName(p)) s.parity = p;
  for (FlowControl f : {FlowControl::None, FlowControl::Hardware, FlowControl::Software})
    if (cbFlowControl->Text() == FlowControlName(f)) s.flowControl = f;
  return s;
}

bool ComPort::ShowSetupDialog() {
  // The form has no owner, so the unique_ptr alone deletes it on either return.
  auto dialogo = std::make_unique<TF_ComPortSetup>(nullptr);
  dialogo->Mostra(settings_);
  if (dialogo->ShowModal() != ui::mrOk) return false;
  settings_ = dialogo->Le(settings_);
  return true;
}

}  // namespace serial
