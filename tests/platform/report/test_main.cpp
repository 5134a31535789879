// Reports measure and paint text with Qt's fonts, which need a QGuiApplication: one for the run.
#include <cstdlib>
#include <filesystem>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "tests/platform/report/ReportTestSupport.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (!getenv("VELOR_KEEP_TEST_FILES")) {
    std::error_code ignored;
    std::filesystem::remove_all(report_test::TempDir(), ignored);
  }
  return rc;
}
