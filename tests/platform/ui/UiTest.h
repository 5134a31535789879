#pragma once
// Shared set-up of the window layer's tests: one application object with a headless presenter whose
// failures fail the test, a person to act, and a small window declared the way every window is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Properties.h"
#include "platform/ui/Translation.h"
#include "platform/ui/User.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    presenter.OnFailure = [this](const std::string& m) {
      if (!expectFailures) ADD_FAILURE() << "presenter: " << m;
    };
    app.SetPresenter(&presenter);
  }
  void TearDown() override {
    if (!expectFailures) {
      EXPECT_TRUE(presenter.Verify());
    }
  }

  // Declared before the application, so that windows it frees at the end can still write to it.
  std::vector<std::string> log;  // what the handlers saw, in order
  ui::HeadlessPresenter presenter;
  ui::Application app;
  ui::User user;
  bool expectFailures = false;   // a test about failures inspects them itself
};

// A window declared as the system's windows are: components as members, built in the constructor
// (its stored form), handlers bound by name, handlers as members.
class TF_Amostra : public ui::Form {
 public:
  explicit TF_Amostra(rtl::Component* owner, std::vector<std::string>* log = nullptr) : Form(owner), log_(log) {
    BuildForm();
  }
  std::string ClassName() const override { return "TF_Amostra"; }

  ui::Panel* Panel1;
  ui::Edit* E_Codigo;
  ui::Edit* E_Nome;
  ui::Memo* M_Obs;
  ui::SpeedButton* B_Grava;
  ui::Button* B_OK;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* Sair1;

  void B_GravaClick(rtl::Component*) { Note("B_Grava.Click"); }
  void Sair1Click(rtl::Component*) { Close(); }

 protected:
  void Note(const std::string& s) {
    if (log_) log_->push_back(s);
  }

 private:
  void BuildForm() {
    SetName("F_Amostra");
    SetCaption("Amostra");
    SetKeyPreview(true);
    Panel1 = new ui::Panel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    E_Codigo = new ui::Edit(this);
    E_Codigo->SetName("E_Codigo");
    E_Codigo->SetParent(Panel1);
    E_Nome = new ui::Edit(this);
    E_Nome->SetName("E_Nome");
    E_Nome->SetParent(Panel1);
    M_Obs = new ui::Memo(this);
    M_Obs->SetName("M_Obs");
    M_Obs->SetParent(this);
    B_Grava = new ui::SpeedButton(this);
    B_Grava->SetName("B_Grava");
    B_Grava->SetCaption("&Grava");
    B_Grava->SetParent(this);
    B_OK = new ui::Button(this);
    B_OK->SetName("B_OK");
    B_OK->SetCaption("&OK");
    B_OK->SetModalResult(ui::mrOk);
    B_OK->SetParent(this);
    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Sair1 = ui::NewItem(this, PopupMenu1->Items(), "Sair1", "&Sair", "Esc");
    SetPopupMenu(PopupMenu1);
    // Events last, as a stored form binds them once its components exist.
    B_Grava->OnClick = ui::Method(this, &TF_Amostra::B_GravaClick);
    Sair1->OnClick = ui::Method(this, &TF_Amostra::Sair1Click);
  }
  std::vector<std::string>* log_;
};

// Records a control's enter and exit steps into the log as "enter NAME" / "exit NAME".
inline void TraceFocus(ui::WinControl* c, std::vector<std::string>& log) {
  c->OnEnter = [&log, c](rtl::Component*) { log.push_back("enter " + c->Name()); };
  c->OnExit = [&log, c](rtl::Component*) { log.push_back("exit " + c->Name()); };
}

}  // namespace uitest
