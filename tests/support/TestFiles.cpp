/*
 * Gives each test a private folder through a gtest listener and builds the paths tests ask for
 * inside it. Before a test runs, the listener claims its folder on disk and redirects TMPDIR;
 * afterwards it puts the variable back. Path requests find the same folder again from gtest's
 * current test, so nothing is passed between the two sides.
 */
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Who owns a folder, so that a second test meeting it (a name mapping that stopped being one to
// one, a test writing into another's folder) fails instead of racing the first.
constexpr const char* kOwnerFile = ".test";

std::string FullName(const ::testing::TestInfo& t) {
  return std::string(t.test_suite_name()) + "." + t.name();
}

// gtest has no current test outside a test's run, as in SetUpTestSuite, so a path request there
// throws.
const ::testing::TestInfo& Running() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!t) throw std::logic_error("a test's own file was asked for while no test runs");
  return *t;
}

fs::path FolderOf(const ::testing::TestInfo& t) {
  return TestFilesRoot() / TestFolderName(t.test_suite_name(), t.name());
}

// A missing folder or marker reads as "", which the claim takes as unowned.
std::string OwnerOf(const fs::path& folder) {
  std::ifstream in(folder / kOwnerFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empties the test's folder, claims it and points TMPDIR at it.
class FolderListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& t) override {
    const fs::path folder = FolderOf(t);
    if (const std::string refusal = ClaimTestFolder(folder, FullName(t)); !refusal.empty()) ADD_FAILURE() << refusal;
    // Saved once, since each test's end restores it; hadTmp_ tells an unset variable from an empty
    // one.
    if (!savedTmp_) {
      const char* old = std::getenv("TMPDIR");
      savedTmp_ = true;
      hadTmp_ = old != nullptr;
      if (old) oldTmp_ = old;
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (hadTmp_) ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

  bool savedTmp_ = false, hadTmp_ = false;
  std::string oldTmp_;
};

// Registers during static initialisation, before tests run; gtest owns the listener once appended.
const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderListener);
  return true;
}();

}  // namespace

std::string ClaimTestFolder(const fs::path& folder, const std::string& test) {
  // Read before the emptying below, which deletes the marker too.
  const std::string owner = OwnerOf(folder);
  if (!owner.empty() && owner != test)
    return "the test folder " + folder.string() + " belongs to " + owner + ", not to " + test;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::ofstream(folder / kOwnerFile) << test;
  return "";
}

fs::path TestFilesRoot() {
  return VELOR_TEST_FILES_ROOT;
}

std::string TestFolderName(const std::string& suite, const std::string& test) {
  std::string name = suite + "." + test;
  for (char& c : name)
    if (c == '/') c = '-';
  return name;
}

fs::path TestFolder() {
  (void)kListening;
  const fs::path folder = FolderOf(Running());
  fs::create_directories(folder);
  return folder;
}

std::string TestFile(const std::string& name) {
  // Normalising first lets "a/../b.pdf" through as "b.pdf", while "a/../../other.png" becomes
  // "../other.png" and is refused. The empty check must precede *rel.begin(), as an empty path has
  // no first element.
  const fs::path rel = fs::path(name).lexically_normal();
  if (name.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == "..")
    throw std::invalid_argument("a test's file stays in its own folder: \"" + name + "\"");
  const fs::path path = TestFolder() / rel;
  fs::create_directories(path.parent_path());
  return path.string();
}

std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || std::string(reinterpret_cast<char*>(h), 8) != std::string("\x89PNG\r\n\x1a\n", 8)) return {0, 0};
  // PNG stores sizes big-endian, width at byte 16 and height at 20: bytes 0, 0, 3, 32 give 3 * 256
  // + 32 = 800.
  auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

}  // namespace testsupport
