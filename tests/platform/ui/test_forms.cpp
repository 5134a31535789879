// The steps of a window's life in the original's order, modal use, closing actions and release.

#include "UiTest.h"

#include "platform/rtl/Exceptions.h"

namespace uitest {

// A window that traces every step, and a derived one that adds its own handlers after the base's.
class TF_Base : public ui::Form {
 public:
  // The constructor only builds the edit and attaches handlers; none of the steps is logged here.
  // CreateForm runs the creation step once the object is complete.
  TF_Base(rtl::Component* owner, std::vector<std::string>* log) : Form(owner), log_(log) {
    SetName("F_Base");
    Edit1 = new ui::Edit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->OnEnter = [this](rtl::Component*) { Note("enter Edit1"); };
    // Bound through a pointer to a virtual member, the call reaches the override of the actual
    // class. TF_Derived therefore needs no handler of its own attached and calls the inherited
    // method itself.
    OnCreate = ui::Method(this, &TF_Base::FormCreate);
    OnShow = ui::Method(this, &TF_Base::FormShow);
    OnActivate = [this](rtl::Component*) { Note("activate"); };
    OnDeactivate = [this](rtl::Component*) { Note("deactivate"); };
    OnCloseQuery = [this](rtl::Component*, bool& can) {
      Note("closequery");
      // Read at the moment of each close, so a test can change allowClose while the window is
      // open, even from inside a modal script.
      can = allowClose;
    };
    OnClose = ui::Method(this, &TF_Base::FormClose);
    OnHide = [this](rtl::Component*) { Note("hide"); };
    OnDestroy = ui::Method(this, &TF_Base::FormDestroy);
  }
  std::string ClassName() const override { return "TF_Base"; }
  virtual void FormCreate(rtl::Component*) { Note("create base"); }
  virtual void FormShow(rtl::Component*) { Note("show base"); }
  virtual void FormClose(rtl::Component*, ui::CloseAction& action) {
    Note("close");
    // The action comes by reference; what is written here decides what Close does after the
    // handler returns.
    action = closeAction;
  }
  virtual void FormDestroy(rtl::Component*) { Note("destroy base"); }

  ui::Edit* Edit1;
  bool allowClose = true;
  ui::CloseAction closeAction = ui::CloseAction::Hide;

 protected:
  void Note(const std::string& s) { log_->push_back(s); }

 private:
  // Not owned. The log has to outlive the window, because the destroy step still writes to it.
  std::vector<std::string>* log_;
};

class TF_Derived : public TF_Base {
 public:
  TF_Derived(rtl::Component* owner, std::vector<std::string>* log) : TF_Base(owner, log) { SetName("F_Derived"); }
  std::string ClassName() const override { return "TF_Derived"; }
  void FormCreate(rtl::Component* s) override {
    TF_Base::FormCreate(s);
    Note("create derived " + whole);  // the derived window is whole when its creation step runs
  }
  void FormShow(rtl::Component* s) override {
    TF_Base::FormShow(s);
    Note("show derived");
  }
  void FormDestroy(rtl::Component* s) override {
    // The inherited step comes first here too, unlike C++ destructors, which run the derived class
    // before its base.
    TF_Base::FormDestroy(s);
    Note("destroy derived " + whole);
  }
  // Its text is appended to the create and destroy notes. It would be missing if those steps ran
  // from the base's constructor or destructor, when this member does not exist yet or any more.
  std::string whole = "whole";
};

namespace {

using Steps = std::vector<std::string>;

TEST_F(UiTest, StepsRunInTheOriginalOrderWithTheInheritedHandlerFirst) {
  // The guarded variable turns empty once the window is destroyed, so the tests can ask whether
  // the window still exists without touching a dead pointer.
  rtl::Guarded<TF_Derived> w = ui::CreateForm<TF_Derived>(&app, &log);
  EXPECT_EQ(log, (Steps{"create base", "create derived whole"}));
  log.clear();
  w->Show();
  EXPECT_EQ(log, (Steps{"show base", "show derived", "activate", "enter Edit1"}));
  log.clear();
  w->Close();
  // Close first asks, then lets OnClose pick the action. The default is Hide, and only then do
  // deactivate and hide follow; the destroy step waits for the window to be freed.
  EXPECT_EQ(log, (Steps{"closequery", "close", "deactivate", "hide"}));
  log.clear();
  FreeAndNil(w);  // the guarded window variable, unqualified as the system writes it
  EXPECT_EQ(log, (Steps{"destroy base", "destroy derived whole"}));
  EXPECT_FALSE(w);
}

TEST_F(UiTest, CloseQueryRefusesAndCloseActionsDecide) {
  struct Case {
    const char* what;
    bool allow;
    ui::CloseAction action;
    bool visibleAfter, existsAfterMessages;
    Steps steps;
  };
  // Minimise leaves the window visible and changes its state alone. Free also leaves it visible
  // when Close returns, without a deactivate or hide step; the window goes when messages are
  // processed.
  const Case cases[] = {
      {"refused", false, ui::CloseAction::Hide, true, true, {"closequery"}},
      {"none", true, ui::CloseAction::None, true, true, {"closequery", "close"}},
      {"hide", true, ui::CloseAction::Hide, false, true, {"closequery", "close", "deactivate", "hide"}},
      {"minimise", true, ui::CloseAction::Minimize, true, true, {"closequery", "close"}},
      {"free", true, ui::CloseAction::Free, true, false, {"closequery", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window per case, since closing changes its state and one case destroys it.
    rtl::Guarded<TF_Base> w = ui::CreateForm<TF_Base>(&app, &log);
    w->allowClose = c.allow;
    w->closeAction = c.action;
    w->Show();
    log.clear();
    w->Close();
    EXPECT_EQ(log, c.steps);
    EXPECT_EQ(w->Visible(), c.visibleAfter);
    if (c.action == ui::CloseAction::Minimize) {
      EXPECT_EQ(w->GetWindowState(), ui::WindowState::Minimized);
    }
    app.ProcessMessages();
    EXPECT_EQ(bool(w), c.existsAfterMessages);
    // In the "free" case the window has already gone and the guard is empty here; in the other
    // cases this call destroys it.
    ui::FreeAndNil(w);
  }
}

TEST_F(UiTest, ShowModalReturnsTheResultTheScriptLeaves) {
  // One window serves the four cases, so each ShowModal must leave it hidden and no longer modal
  // for the next to start from the same state.
  auto* w = ui::CreateForm<TF_Amostra>(&app);
  struct Case {
    const char* what;
    std::function<void(ui::Form&)> script;
    ui::ModalResult result;
  };
  const Case cases[] = {
      {"a button with a modal result", [&](ui::Form&) { user.Click(*w->B_OK); }, ui::mrOk},
      {"a modal result set by code", [&](ui::Form& f) { f.SetModalResult(ui::mrYes); }, ui::mrYes},
      {"Esc through the pop-up menu", [&](ui::Form&) { user.Key(*w, "Esc"); }, ui::mrCancel},
      {"the close box", [&](ui::Form& f) { user.CloseWindow(f); }, ui::mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter.ExpectModal("F_Amostra", c.script);
    EXPECT_EQ(w->ShowModal(), c.result);
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->Modal());
  }
}

// A record window's closing question answered Cancel keeps it open; the script goes on inside it.
TEST_F(UiTest, ARefusedModalCloseKeepsTheWindowOpenUntilItMayClose) {
  rtl::Guarded<TF_Base> w = ui::CreateForm<TF_Base>(&app, &log);
  w->allowClose = false;
  presenter.ExpectModal("F_Base", [&](ui::Form& f) {
    // Closing a modal window sets its result, but allowClose is false, so the result goes back to
    // mrNone and the modal loop continues. Only the second attempt, after allowClose turns true,
    // ends ShowModal with mrCancel.
    f.Close();
    app.ProcessMessages();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.ModalResult(), ui::mrNone) << "a refused close puts the result back";
    w->allowClose = true;
    user.CloseWindow(f);
    EXPECT_FALSE(f.Visible());
  });
  EXPECT_EQ(w->ShowModal(), ui::mrCancel);
}

TEST_F(UiTest, AnExceptionOfTheCloseHandlerKeepsAModalWindowOpenAndReachesTheApplication) {
  rtl::Guarded<TF_Base> w = ui::CreateForm<TF_Base>(&app, &log);
  bool fail = true;
  // Replaces the handler attached by the TF_Base constructor. fail is captured by reference so
  // that the script can switch the error off while the window is open.
  w->OnClose = [&](rtl::Component*, ui::CloseAction&) {
    if (fail) throw rtl::EDatabaseError("falha ao gravar");
  };
  presenter.ExpectModal("F_Base", [&](ui::Form& f) {
    // Has to be expected before the failing close. The exception text has no full stop; the
    // message shown has one.
    presenter.ExpectMessage(ui::MsgDlgType::Error, "falha ao gravar.");
    user.Click(*w->Edit1);
    // The close this asks for runs into the exception, the message is shown and the window stays.
    // After fail is cleared the result has to be set again, and that second request closes the
    // window with mrOk.
    f.SetModalResult(ui::mrOk);
    app.ProcessMessages();
    EXPECT_TRUE(f.Visible());
    fail = false;
    f.SetModalResult(ui::mrOk);
  });
  EXPECT_EQ(w->ShowModal(), ui::mrOk);
}

TEST_F(UiTest, ModalWindowsNestAndOnlyTheTopOneIsReachable) {
  auto* outer = ui::CreateForm<TF_Amostra>(&app);
  auto* inner = ui::CreateForm<TF_Base>(&app, &log);
  // The click does not return until inner is closed, so the second ShowModal runs inside the first
  // one's script. Only afterwards can the script go on to click B_OK and end outer.
  outer->B_Grava->OnClick = [&](rtl::Component*) { log.push_back("inner " + std::to_string(inner->ShowModal())); };
  presenter.ExpectModal("F_Amostra", [&](ui::Form&) {
    user.Click(*outer->B_Grava);
    user.Click(*outer->B_OK);
  });
  presenter.ExpectModal("F_Base", [&](ui::Form& f) {
    EXPECT_THROW(user.Click(*outer->B_OK), ui::EUserAction) << "the window below a modal one";
    f.SetModalResult(ui::mrNo);
  });
  EXPECT_EQ(outer->ShowModal(), ui::mrOk);
  // The log also holds inner's own steps, hence a search rather than a comparison of the whole. 7
  // is the number of mrNo, the result the inner script set.
  EXPECT_NE(std::find(log.begin(), log.end(), "inner 7"), log.end());
}

TEST_F(UiTest, ReleaseIsDeferredUntilMessagesAreProcessedOutsideAnyHandler) {
  rtl::Guarded<TF_Base> w = ui::CreateForm<TF_Base>(&app, &log);
  auto* caller = ui::CreateForm<TF_Amostra>(&app);
  caller->B_Grava->OnClick = [&](rtl::Component*) {
    // Release only marks the window for destruction. The ProcessMessages below is called within a
    // click handler and so leaves it alone; it goes when the outermost action, user.Click, ends.
    w->Release();
    app.ProcessMessages();  // inside a handler: the window must survive the rest of it
    EXPECT_TRUE(w);
    w->SetCaption("still here");
  };
  caller->Show();
  user.Click(*caller->B_Grava);  // the action ends: the released window goes
  EXPECT_FALSE(w);
  EXPECT_EQ(log.back(), "destroy base");
}

TEST_F(UiTest, AWindowFreedByItsModalCloseGoesAfterShowModalReturns) {
  rtl::Guarded<TF_Base> w = ui::CreateForm<TF_Base>(&app, &log);
  w->closeAction = ui::CloseAction::Free;
  presenter.ExpectModal("F_Base", [&](ui::Form& f) { f.SetModalResult(ui::mrOk); });
  // The closing action is Free, yet the window is kept past the return, so that a caller can read
  // fields from it. The next ProcessMessages destroys it.
  EXPECT_EQ(w->ShowModal(), ui::mrOk);
  EXPECT_TRUE(w) << "ShowModal may still read it";
  app.ProcessMessages();
  EXPECT_FALSE(w);
}

TEST_F(UiTest, AWindowGoesWithTheWindowThatOwnsItThroughItsOwnSteps) {
  auto* owned = ui::CreateForm<TF_Derived>(&app, &log);
  // This window takes owned as its owner, so freeing owned takes it along. The log shows the two
  // steps of owned first, then the single "destroy base" of the window below it.
  ui::CreateForm<TF_Base>(owned, &log);
  log.clear();
  owned->Free();
  EXPECT_EQ(log, (Steps{"destroy base", "destroy derived whole", "destroy base"}));
}

// A plain TEST, because the UiTest fixture already holds an application and a second one cannot be
// created beside it.
TEST(Application, FreesItsWindowsLastFirstThroughTheirSteps) {
  // The log and the presenter are declared outside the block, so they are still there when the
  // application's destructor runs the windows' destroy steps.
  std::vector<std::string> log;
  ui::HeadlessPresenter presenter;
  {
    ui::Application app;
    app.SetPresenter(&presenter);
    auto* first = ui::CreateForm<TF_Base>(&app, &log);
    first->SetName("F_Primeira");
    auto* second = ui::CreateForm<TF_Derived>(&app, &log);
    second->Show();
    // Cleared as the last act in the block, so what follows comes from the destructor alone:
    // second with its two steps, then first with one. second is still shown, yet no deactivate or
    // hide is logged.
    log.clear();
  }
  EXPECT_EQ(log, (Steps{"destroy base", "destroy derived whole", "destroy base"}));
  EXPECT_EQ(ui::Application::Current(), nullptr);
}

TEST_F(UiTest, OnlyOneApplicationPerModule) { EXPECT_THROW(ui::Application second, ui::EInvalidOperation); }

TEST_F(UiTest, ShowingAgainBringsToFrontWithoutRunningOnShowTwice) {
  auto* a = ui::CreateForm<TF_Base>(&app, &log);
  auto* b = ui::CreateForm<TF_Amostra>(&app);
  a->Show();
  b->Show();
  EXPECT_EQ(app.Screen().ActiveForm(), b);
  log.clear();
  a->Show();
  EXPECT_EQ(app.Screen().ActiveForm(), a);
  // Neither "show base" nor "enter Edit1" appears: a was never hidden, and Edit1 is still its
  // active control. Its deactivation, when b came up, was logged before the clear.
  EXPECT_EQ(log, (Steps{"activate"})) << "reactivation enters no control again";
  b->Hide();
  a->Hide();
  // With both windows hidden the screen must report none, rather than keep a pointer to the last
  // active one.
  EXPECT_EQ(app.Screen().ActiveForm(), nullptr);
}

}  // namespace
}  // namespace uitest
