#pragma once
// The plain modal text prompt of the filter builders: a caption, a prompt and a default text.

#include <optional>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "forms/C_InputBox.form.h"

namespace forms {

class TF_InputBox : public ui::Form, public stored_forms::C_InputBox::Members {
 public:
  explicit TF_InputBox(rtl::Component* owner);
  std::string ClassName() const override { return "TF_InputBox"; }
  ui::Button* B_Cancela;
};

// The text typed, or nullopt when the person cancelled.
std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                      const std::string& padrao = "");
// The text typed; the default when the person cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& padrao = "");

}  // namespace forms
