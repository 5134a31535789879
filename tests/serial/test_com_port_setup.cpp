// The port set-up dialog through the headless presenter: what it shows, what OK keeps and what Cancel
// leaves alone.

#include <gtest/gtest.h>

#include "platform/serial/ComPort.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/User.h"

namespace {

// An application on a headless presenter, with a simulated user to work the dialog. Members are
// destroyed in reverse order, the presenter before the application, so the destructor detaches it
// first.
struct Ambiente {
  ui::Application app;
  ui::HeadlessPresenter presenter;
  ui::User user;
  Ambiente() { app.SetPresenter(&presenter); }
  ~Ambiente() { app.SetPresenter(nullptr); }
  ui::Control& C(ui::Form& f, const char* nome) { return ui::User::FindControl(f, nome); }
};

}  // namespace

TEST(ComPortSetup, OkKeepsWhatWasChosenForThePort) {
  Ambiente a;
  serial::ComPort port(nullptr);
  port.SetPort("/dev/ttyUSB0");
  // Registered before the dialog is asked for, because ShowSetupDialog is modal: this function
  // plays the user while it is up. It first checks that the dialog opens with the port's own
  // settings, of which only the name was set above, then changes all six.
  a.presenter.ExpectModal("F_ComPortSetup", [&](ui::Form& f) {
    EXPECT_EQ(f.Caption(), "Setup");
    EXPECT_EQ(a.C(f, "cbPort").Text(), "/dev/ttyUSB0");
    EXPECT_EQ(a.C(f, "cbBaudRate").Text(), "9600");
    EXPECT_EQ(a.C(f, "cbDataBits").Text(), "8");
    EXPECT_EQ(a.C(f, "cbStopBits").Text(), "1");
    EXPECT_EQ(a.C(f, "cbParity").Text(), "None");
    EXPECT_EQ(a.C(f, "cbFlowControl").Text(), "Hardware");
    a.user.Type(a.C(f, "cbPort"), "COM3");
    a.user.Choose(a.C(f, "cbBaudRate"), "19200");
    a.user.Choose(a.C(f, "cbDataBits"), "7");
    a.user.Choose(a.C(f, "cbStopBits"), "2");
    a.user.Choose(a.C(f, "cbParity"), "Even");
    a.user.Choose(a.C(f, "cbFlowControl"), "Software");
    a.user.Click(a.C(f, "B_OK"));
  });
  EXPECT_TRUE(port.ShowSetupDialog());
  EXPECT_EQ(port.Settings(), (serial::PortSettings{"COM3", 19200, 7, serial::StopBits::Two, serial::Parity::Even,
                                                    serial::FlowControl::Software}));
  // Keeping new settings does not open the port.
  EXPECT_FALSE(port.Connected());
  EXPECT_TRUE(a.presenter.Verify()) << ::testing::PrintToString(a.presenter.Failures());
}

TEST(ComPortSetup, CancelChangesNothing) {
  Ambiente a;
  serial::ComPort port(nullptr);
  const serial::PortSettings antes = port.Settings();
  // Two fields are changed before Cancel, so the equal settings afterwards show that the edits
  // were discarded, not that there were none.
  a.presenter.ExpectModal("F_ComPortSetup", [&](ui::Form& f) {
    a.user.Type(a.C(f, "cbPort"), "COM7");
    a.user.Choose(a.C(f, "cbParity"), "Odd");
    a.user.Click(a.C(f, "B_Cancel"));
  });
  EXPECT_FALSE(port.ShowSetupDialog());
  EXPECT_EQ(port.Settings(), antes);
  EXPECT_TRUE(a.presenter.Verify()) << ::testing::PrintToString(a.presenter.Failures());
}
