#pragma once
// The base windows' tests: an application with a headless presenter whose failures fail the test,
// a person, and the module's "Data_Base" bound to the test database's connection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/User.h"
#include "platform/ui/data/GridUser.h"
#include "tests/support/TestDb.h"

namespace formstest {

class FormsTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    handle_ = VelorHostDb{"Default", conn};
    db_ = std::make_unique<data::Database>();
    db_->SetDatabaseName("Data_Base");
    db_->SetHandle(&handle_);
  }
  void TearDown() override {
    EXPECT_TRUE(presenter.Verify());
    app_.reset();  // the windows and their queries go before the database
    db_.reset();
    DbTest::TearDown();
  }

  ui::HeadlessPresenter presenter;
  std::unique_ptr<ui::Application> app_ = [this] {
    auto a = std::make_unique<ui::Application>();
    presenter.OnFailure = [](const std::string& m) { ADD_FAILURE() << "presenter: " << m; };
    a->SetPresenter(&presenter);
    return a;
  }();
  ui::Application& app = *app_;
  ui::User user;
  ui::GridUser grids;
  VelorHostDb handle_{};
  std::unique_ptr<data::Database> db_;
};

}  // namespace formstest
