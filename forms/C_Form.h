#pragma once
// Simple window of the "2" family: a close button, Esc, and Enter as Tab. The Enter handling is
// shared with the record and list windows, which pick their variant through TrataEnter.

#include <string>

#include "forms/C_Global_Form.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"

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

// The close button at the end of ToolBar1 and the pop-up menu whose Sair1 (Esc) clicks it; the form
// gets the settings of the simple windows (sizeable, system menu and minimise, key preview).
struct CloseParts {
  ui::SpeedButton* B_Sair;
  ui::PopupMenu* PopupMenu3;
  ui::MenuItem* Sair1;
};
CloseParts BuildCloseParts(ui::Form& form, ui::ToolBar* toolBar, const char* hint, const char* sairCaption,
                           bool glyphTop);

// The name of the window shown last by a window of the simple families; cleared when such a window
// is destroyed.
extern std::string NomeFormAtual;

// What the simple windows of both families add to their family's root: the close button and Esc,
// the creation step, the Enter handling of the family and the name of the shown window.
template <class Root>
class SimpleWindow : public Root {
 public:
  ui::SpeedButton* B_Sair;
  ui::PopupMenu* PopupMenu3;
  ui::MenuItem* Sair1;

  void B_SairClick(rtl::Component*) { close_.Close(*this); }
  void Sair1Click(rtl::Component*) { B_Sair->Click(); }
  // Lets the messages pending on the calling thread run before the window shows.
  void FormCreate(rtl::Component*) {
    if (ui::Application* app = ui::Application::Current()) app->ProcessMessages();
  }
  void FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, mode_); }

 protected:
  SimpleWindow(rtl::Component* owner, const char* name, const char* hint, const char* sairCaption, bool glyphTop,
               EnterMode mode)
      : Root(owner), mode_(mode) {
    this->SetName(name);
    CloseParts p = BuildCloseParts(*this, this->ToolBar1, hint, sairCaption, glyphTop);
    B_Sair = p.B_Sair;
    PopupMenu3 = p.PopupMenu3;
    Sair1 = p.Sair1;
    B_Sair->OnClick = ui::Method(this, &SimpleWindow::B_SairClick);
    Sair1->OnClick = ui::Method(this, &SimpleWindow::Sair1Click);
    this->OnCreate = ui::Method(this, &SimpleWindow::FormCreate);
    this->OnKeyPress = ui::Method(this, &SimpleWindow::FormKeyPress);
  }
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

class TF_Single_Form : public SimpleWindow<TF_Global_Form> {
 public:
  explicit TF_Single_Form(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Single_Form"; }
};

}  // namespace forms
