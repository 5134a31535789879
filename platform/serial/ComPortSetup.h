#pragma once
// The port set-up dialog a port shows (ComPort::ShowSetupDialog): the port name, typed or picked, and
// its line settings.

#include <string>

#include "platform/serial/ComPort.h"
#include "platform/serial/ComPortSetup.form.h"
#include "platform/ui/Forms.h"

namespace serial {

class TF_ComPortSetup : public ui::Form, public stored_forms::ComPortSetup::Members {
 public:
  explicit TF_ComPortSetup(rtl::Component* owner);
  std::string ClassName() const override { return "TF_ComPortSetup"; }
  void Mostra(const PortSettings& s);
  // The settings shown; what cannot be read back (an empty port name) keeps the given one's.
  PortSettings Le(const PortSettings& anterior) const;
};

}  // namespace serial
