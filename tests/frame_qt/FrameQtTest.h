#pragma once
// The module's windows on real Qt widgets over a copy of the test database: an application shown
// by the Qt presenter, the module's "Data_Base" bound to the test connection, and helpers to wait
// for windows and read screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtPresenter.h"
#include "tests/support/QtShow.h"
#include "tests/support/TestDb.h"

namespace frameqttest {

class FrameQtTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>();
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    app_ = std::make_unique<ui::Application>();
    app_->SetPresenter(&presenter);
    app_->OnException = [this](rtl::Component*, const rtl::Exception& e) { errors.push_back(e.Message()); };
  }
  void TearDown() override {
    app_.reset();  // the windows and their queries go before the database
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    db.reset();
    DbTest::TearDown();
  }
  ui::Application& app() { return *app_; }

  QWidget* ShowAndWait(ui::Form& f) { return testsupport::ShowAndWait(presenter, f); }

  // Runs 'act' once 'ready' holds, polling from the event loop (a modal loop included); after
  // 'patience' milliseconds without it, 'giveUp' runs instead so a test never hangs.
  static void When(std::function<bool()> ready, std::function<void()> act, std::function<void()> giveUp,
                   int patience = 20000) {
    auto* poll = new QTimer();
    poll->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act, giveUp, waited, patience] {
      *waited += 10;
      const bool ok = ready();
      if (!ok && *waited < patience) return;
      poll->stop();
      poll->deleteLater();
      if (ok) act();
      else if (giveUp) giveUp();
    });
    poll->start();
  }

  static int DistinctColours(const QImage& img) {
    std::set<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y));
    return static_cast<int>(seen.size());
  }

  // Pixels inside 'r' that differ from 'background'.
  static int PaintedPixels(const QImage& img, const QRect& r, QColor background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (QColor(img.pixel(x, y)) != background) ++n;
    return n;
  }

  std::vector<std::string> errors;  // what reached the application's exception handler
  // Declared before the application: the application frees the windows the presenter shows.
  ui::qt::QtPresenter presenter;
  std::unique_ptr<ui::Application> app_;
  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
};

}  // namespace frameqttest
