// Every test writes in a folder of its own: the folder's name, what TMPDIR names, the names a test
// may ask for, a folder another test holds, and no test building a path of its own elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::TestFile;
using testsupport::TestFolder;

TEST(TestFiles, TheFolderIsNamedAfterTheTestAndHoldsItsTemporaries) {
  EXPECT_EQ(TestFolder(), testsupport::TestFilesRoot() / "TestFiles.TheFolderIsNamedAfterTheTestAndHoldsItsTemporaries");
  ASSERT_NE(std::getenv("TMPDIR"), nullptr);
  EXPECT_EQ(fs::path(std::getenv("TMPDIR")), TestFolder());
  EXPECT_EQ(fs::temp_directory_path(), TestFolder());
  EXPECT_EQ(fs::path(TestFile("a/b.png")), TestFolder() / "a" / "b.png");
  EXPECT_TRUE(fs::is_directory(TestFolder() / "a"));
}

TEST(TestFiles, AFolderIsEmptiedWhenItsTestStarts) {
  // What an earlier run of this test left is gone; the marker of its owner is all there is.
  const std::string left = TestFile("left-over.txt");
  EXPECT_FALSE(fs::exists(left)) << "an earlier run's file survived";
  std::ofstream(left) << "x";
}

TEST(TestFiles, NamesStayInsideTheTestsFolder) {
  for (const char* name : {"/etc/passwd", "../other.png", "a/../../other.png", "..", ""})
    EXPECT_THROW(TestFile(name), std::invalid_argument) << name;
  for (const char* name : {"shot.png", "a/./b.pdf", "a/../b.pdf", "dir/"})
    EXPECT_EQ(TestFile(name).rfind(TestFolder().string() + "/", 0), 0u) << name;
}

TEST(TestFiles, ParameterisedNamesMapToFoldersOfTheirOwn) {
  struct Case {
    const char *suite, *test, *folder;
  } cases[] = {
      {"Suite", "Test", "Suite.Test"},
      {"Prefix/Suite", "Test/3", "Prefix-Suite.Test-3"},
      {"Suite", "Test/Cnab_240", "Suite.Test-Cnab_240"},
      {"A_B", "C", "A_B.C"},
      {"A", "B_C", "A.B_C"},
  };
  for (const Case& c : cases) EXPECT_EQ(testsupport::TestFolderName(c.suite, c.test), c.folder) << c.suite << "." << c.test;
}

TEST(TestFiles, AFolderAnotherTestHoldsIsRefused) {
  const fs::path folder = TestFile("held");
  EXPECT_EQ(testsupport::ClaimTestFolder(folder, "Outro.Teste"), "");
  std::ofstream(folder / "dele.png") << "x";
  EXPECT_EQ(testsupport::ClaimTestFolder(folder, "Meu.Teste"),
            "the test folder " + folder.string() + " belongs to Outro.Teste, not to Meu.Teste");
  EXPECT_TRUE(fs::exists(folder / "dele.png")) << "the other test's files are left alone";
  EXPECT_EQ(testsupport::ClaimTestFolder(folder, "Outro.Teste"), "") << "its own test claims it again";
  EXPECT_FALSE(fs::exists(folder / "dele.png"));
}

// A path made outside the helper (the system's temporary folder by hand, gtest's shared TempDir, a
// folder of the build shared by every test of an executable) is a path two tests can name.
TEST(TestFiles, NoTestMakesAnOutputPathOfItsOwn) {
  const std::regex made(R"(temp_directory_path|testing::TempDir|mkstemp|mkdtemp|tmpnam|tempPath\(|VELOR_SHOT_DIR|CMAKE_CURRENT_BINARY_DIR)");
  const fs::path tests = fs::path(VELOR_SOURCE_DIR) / "tests";
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(tests)) {
    const fs::path& p = e.path();
    const std::string ext = p.extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && p.filename() != "CMakeLists.txt")) continue;
    if (p.parent_path() == tests / "support") continue;  // the helper and what it builds on
    std::ifstream in(p);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, made)) found.push_back(fs::relative(p, tests).string() + ":" + std::to_string(n) + ": " + line);
  }
  std::string all;
  for (const std::string& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << "name these files with testsupport::TestFile:\n" << all;
}
