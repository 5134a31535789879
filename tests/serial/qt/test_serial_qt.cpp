/*
 * Shows the port set-up dialog in real Qt widgets, filled from given settings, and checks that the
 * baud rate reaches its combo box and that the saved picture can be read.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>

#include <filesystem>

#include "platform/serial/ComPortSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/QtPresenter.h"
#include "tests/support/QtShow.h"
#include "tests/support/TestFiles.h"

TEST(SerialQt, ThePortSetUpDialog) {
  ui::Application app;
  ui::qt::QtPresenter presenter;
  app.SetPresenter(&presenter);
  {
    // The inner block destroys the dialog while the presenter is still attached.
    serial::TF_ComPortSetup f(nullptr);
    f.Mostra(serial::PortSettings{"/dev/ttyUSB0", 19200, 7, serial::StopBits::Two, serial::Parity::Even,
                                  serial::FlowControl::Software});
    QWidget* w = testsupport::ShowAndWait(presenter, f);
    ASSERT_NE(w, nullptr);
    auto* baud = qobject_cast<QComboBox*>(presenter.WidgetOf(*f.cbBaudRate));
    ASSERT_NE(baud, nullptr);
    EXPECT_EQ(baud->currentText().toStdString(), "19200");
    const std::string path = testsupport::TestFile("F_ComPortSetup.png");
    EXPECT_TRUE(presenter.SaveScreenshot(f, path));
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
    f.Close();
  }
  // Declared after the application, the presenter is destroyed first, so it is detached here.
  app.SetPresenter(nullptr);
}
