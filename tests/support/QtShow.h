#pragma once
// Showing a window on real Qt widgets in a test: Qt maps and activates it asynchronously, so a test
// that goes on at once would act on a window that is not there yet.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtPresenter.h"

namespace testsupport {

// Shows a window and waits until Qt has it on screen and active.
inline QWidget* ShowAndWait(ui::qt::QtPresenter& presenter, ui::Form& f) {
  f.Show();
  QWidget* top = presenter.WindowOf(f);
  EXPECT_NE(top, nullptr);
  if (top) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
  }
  return top;
}

}  // namespace testsupport
