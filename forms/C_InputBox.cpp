#include "forms/C_InputBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/forms/StoredForm.h"

namespace forms {

namespace {
using T = TF_InputBox;
}  // namespace

TF_InputBox::TF_InputBox(rtl::Component* owner) : Form(owner) {
  stored_forms::C_InputBox::Load(*this);
  // One line of plain text: a caller that takes a number reads it by its column in its own words.
  ui::NameEntry(*E_Valor, data::EntryMark::Text);
}

std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt, const std::string& padrao) {
  auto* f = ui::CreateForm<TF_InputBox>(ui::Application::Current());
  std::optional<std::string> r;
  try {
    f->SetCaption(caption);
    f->L_Prompt->SetCaption(prompt);
    f->E_Valor->SetText(padrao);
    f->SetActiveControl(f->E_Valor);
    if (f->ShowModal() == ui::mrOk) r = ui::ReadBox(*f->E_Valor);
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
  return r;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& padrao) {
  return InputQuery(caption, prompt, padrao).value_or(padrao);
}

}  // namespace forms
