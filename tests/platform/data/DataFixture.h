#pragma once
// A database copy bound to the test's connection as the host would hand it over.

#include <memory>
#include <string>

#include "platform/data/Database.h"
#include "platform/rtl/Strings.h"
#include "platform/data/Query.h"
#include "platform/rtl/Formats.h"
#include "tests/support/TestDb.h"

namespace datatest {

class DataTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    savedFormats = rtl::Formats();
  }
  void TearDown() override {
    rtl::Formats() = savedFormats;
    db.reset();
    DbTest::TearDown();
  }

  // An ownerless query over "data_base" (as the system's helper routines make them).
  std::unique_ptr<data::Query> NewQuery(const std::string& sql) {
    auto q = std::make_unique<data::Query>(nullptr);
    q->SetDatabaseName("data_base");
    q->SetSQL(sql);
    return q;
  }
  std::string Scalar(const std::string& sql) { return testsupport::Scalar(conn, sql); }
  void Exec(const std::string& sql) { testsupport::Exec(conn, sql); }

  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
  rtl::FormatSettings savedFormats;
};

}  // namespace datatest
