#pragma once
// Simple window of the "2" family: a close button, Esc, and Enter as Tab. The Enter handling is
// shared with the record and list windows, which pick their variant through TrataEnter.

#include <string>

#include "forms/C_Global_Form.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "forms/C_Form.form.h"

namespace forms {

// How Enter behaves in a window: a memo keeps its Enter (a line break) when memoException; in a
// classic data grid the selected column steps right, wrapping, when gridColumnStepping.
struct EnterMode {
  bool memoException;
  bool gridColumnStepping;
};
inline constexpr EnterMode kEnterSingleForm{false, true};
inline constexpr EnterMode kEnterSingleForm5{true, true};  // also TFilter and the record windows
inline constexpr EnterMode kEnterEntryGrid5{false, true};
inline constexpr EnterMode kEnterEntryGrid2{false, false};

// The window's key-preview handler body: only Enter (13) is looked at; other keys pass unchanged.
void TrataEnter(ui::Form& form, ui::Char& key, EnterMode mode);

// Runs a close once: a second click while the first close is under way (or after it) does nothing.
class CloseOnce {
 public:
  void Close(ui::Form& form);

 private:
  bool closing_ = false;
};

// The name of the window shown last by a window of the simple families; cleared when such a window
// is destroyed.
extern std::string NomeFormAtual;

// What the simple windows of both families add to their family's root: the close button and Esc,
// the creation step, the Enter handling of the family and the name of the shown window. The
// family's files (C_Form.form, C_Form5.form) build B_Sair, PopupMenu3 and Sair1 (Parts = [SimpleWindow]).
template <class Root>
class SimpleWindow : public Root, public stored_forms::SimpleWindow_Part {
 public:
  void B_SairClick(rtl::Component*) { close_.Close(*this); }
  void Sair1Click(rtl::Component*) { B_Sair->Click(); }
  // Lets the messages pending on the calling thread run before the window shows.
  void FormCreate(rtl::Component*) {
    if (ui::Application* app = ui::Application::Current()) app->ProcessMessages();
  }
  void FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, mode_); }

 protected:
  SimpleWindow(rtl::Component* owner, EnterMode mode) : Root(owner), mode_(mode) {}
  void DoShow() override {
    NomeFormAtual = this->Name();
    Root::DoShow();
  }
  void DoDestroy() override {
    NomeFormAtual.clear();
    Root::DoDestroy();
  }

 private:
  CloseOnce close_;
  EnterMode mode_;
};

class TF_Single_Form : public SimpleWindow<TF_Global_Form>, public stored_forms::C_Form::Members {
 public:
  explicit TF_Single_Form(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Single_Form"; }
};

}  // namespace forms
