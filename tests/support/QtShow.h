#pragma once
// Showing a window on real Qt widgets in a test: Qt maps and activates it asynchronously, so a test
// that goes on at once would act on a window that is not there yet. And reading what it drew.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>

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

// Pixels of the image that a text of the colour would paint (antialiasing only lightens them).
inline int PixelsLike(const QImage& img, const std::function<bool(QColor)>& like) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (like(QColor(img.pixel(x, y)))) ++n;
  return n;
}

}  // namespace testsupport
