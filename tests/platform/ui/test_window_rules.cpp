// Rules of focus and modal use the windows' handlers rely on: a refused exit keeps the focus and
// enters nothing, a modal window hidden by its handler gives back the result the handler set, and a
// button's modal result is set before its click handler runs.

#include "UiTest.h"

#include <functional>

#include "platform/rtl/Exceptions.h"

namespace uitest {
namespace {

class WindowRules : public UiTest {
 protected:
  WindowRules() : w(ui::CreateForm<TF_Amostra>(&app, &log)) {}
  TF_Amostra* w;
};

TEST_F(WindowRules, ARefusedExitKeepsTheFocusAndRunsNoEnterStep) {
  struct Case {
    const char* what;
    ui::WinControl* refusing;  // whose exit step refuses
    std::function<void()> refuse;
    const char* message;  // what the person is shown ("" for nothing)
    std::function<void()> move;
  };
  const Case cases[] = {
      {"a silent abort, Tab", w->E_Codigo, [] { rtl::Abort(); }, "", [&] { user.Key(*w, "Tab"); }},
      {"a silent abort, a click elsewhere", w->E_Codigo, [] { rtl::Abort(); }, "",
       [&] { user.Focus(*w->M_Obs); }},
      {"an error, typing elsewhere", w->E_Codigo, [] { throw rtl::Exception("Código inválido."); },
       "Código inválido.", [&] { user.Type(*w->E_Nome, "x"); }},
      {"the container refuses", w->Panel1, [] { throw rtl::Exception("Painel incompleto."); }, "Painel incompleto.",
       [&] { user.Focus(*w->M_Obs); }},
  };
  w->Show();
  for (ui::WinControl* c : {static_cast<ui::WinControl*>(w->Panel1), static_cast<ui::WinControl*>(w->E_Nome),
                            static_cast<ui::WinControl*>(w->M_Obs)})
    c->OnEnter = [this, c](rtl::Component*) { log.push_back("enter " + c->Name()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(w->E_Codigo->Focused());
    log.clear();
    c.refusing->OnExit = [&](rtl::Component*) { c.refuse(); };
    if (*c.message) presenter.ExpectMessage(ui::MsgDlgType::Error, c.message);
    c.move();
    EXPECT_TRUE(w->E_Codigo->Focused());
    EXPECT_EQ(w->ActiveControl(), w->E_Codigo);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(w->E_Nome->Text(), "");
    c.refusing->OnExit = nullptr;
  }
  // Once the exit step lets it go, the focus moves and the enter steps run.
  log.clear();
  user.Focus(*w->M_Obs);
  EXPECT_TRUE(w->M_Obs->Focused());
  EXPECT_EQ(log, std::vector<std::string>{"enter M_Obs"});
}

TEST_F(WindowRules, AModalWindowHiddenByItsHandlerReturnsTheResultTheHandlerSet) {
  struct Case {
    const char* what;
    ui::ModalResult set;
    bool onActivation;  // the window ends itself as it comes up, before the person can act
  };
  const Case cases[] = {
      {"a click, Yes", ui::mrYes, false},
      {"a click, OK", ui::mrOk, false},
      {"on activation, Abort", ui::mrAbort, true},
      {"on activation, OK", ui::mrOk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto endIt = [&](rtl::Component*) {
      w->SetModalResult(c.set);
      w->Hide();
    };
    w->B_Grava->OnClick = c.onActivation ? ui::NotifyEvent() : ui::NotifyEvent(endIt);
    w->OnActivate = c.onActivation ? ui::NotifyEvent(endIt) : ui::NotifyEvent();
    if (!c.onActivation) presenter.ExpectModal("F_Amostra", [&](ui::Form&) { user.Click(*w->B_Grava); });
    EXPECT_EQ(w->ShowModal(), c.set);
    EXPECT_FALSE(w->Visible());
  }
}

TEST_F(WindowRules, AButtonSetsItsModalResultBeforeItsClickHandlerRuns) {
  std::vector<ui::ModalResult> seen;
  bool keepOpen = true;
  w->B_OK->OnClick = [&](rtl::Component*) {
    seen.push_back(w->ModalResult());
    // The handler finds the entry incomplete and keeps the window open.
    if (keepOpen) w->SetModalResult(ui::mrNone);
  };
  presenter.ExpectModal("F_Amostra", [&](ui::Form& f) {
    user.Click(*w->B_OK);
    app.ProcessMessages();
    EXPECT_TRUE(f.Visible()) << "the handler took the result back";
    keepOpen = false;
    user.Click(*w->B_OK);
  });
  EXPECT_EQ(w->ShowModal(), ui::mrOk);
  EXPECT_EQ(seen, (std::vector<ui::ModalResult>{ui::mrOk, ui::mrOk}));
}

}  // namespace
}  // namespace uitest
