#pragma once
// The custody tests: the module's entry points called on the host's own custody windows, with the
// headless presenter answering the module's dialogs, against a small set of accounts, cheques and
// one batch of three of them; a folder of their own for the files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/epayments/CustodyFixture.h"
#include "tests/forms/FormsTest.h"
#include "tests/support/TestFiles.h"

namespace custodytest {

class CustodyTest : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::Exec(conn, kFixture);
    dir = testsupport::TestFile("custody");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    FormsTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The files in the folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
};

}  // namespace custodytest
