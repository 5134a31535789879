#pragma once
// Every file a test writes (screenshots, PDFs, exports, scripts, temporaries) lives in a folder of
// that test's own, so tests that run side by side never share a path. The folder is
// ROOT/Suite.Test, where a parameterised name's '/' becomes '-' (a character no C++ name holds, so
// two tests never map to one folder). While a test runs, TMPDIR names its folder: the temporary
// files of the code under test and of the programs a test starts land there too. The folder is
// emptied when its test starts and kept after it, so a person can look at what the test wrote.

#include <filesystem>
#include <string>
#include <utility>

namespace testsupport {

// The running test's folder, made if missing. Throws when no test is running.
std::filesystem::path TestFolder();

// A path inside the running test's folder; `name` is relative and stays inside (a/b.png makes a/).
// Throws std::invalid_argument for an absolute name or one that climbs out with "..".
std::string TestFile(const std::string& name);

// The folder that holds every test's folder.
std::filesystem::path TestFilesRoot();

// Empties `folder` and marks it as `test`'s; a folder that another test marked is left alone and the
// refusal is returned ("" when claimed).
std::string ClaimTestFolder(const std::filesystem::path& folder, const std::string& test);

// The folder name of a test: "Suite.Test" with '/' as '-'.
std::string TestFolderName(const std::string& suite, const std::string& test);

// Width and height of a PNG file (0, 0 when it is not one).
std::pair<int, int> PngSize(const std::string& path);

}  // namespace testsupport
