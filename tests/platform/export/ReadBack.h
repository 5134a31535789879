/*
 * Runs an outside Python reader over an exported file and compares what it prints with the cells a
 * test expects. ReadBook builds the command, RunReader returns the output as lines of
 * tab-separated fields, and ReadBook turns these into a Book for ExpectCells to judge. Names,
 * texts and formats travel as hex digits, so a tab or line break inside them cannot split a line.
 * A line of unknown shape becomes a warning, and ExpectCells fails on warnings, so reader trouble
 * is not lost.
 */
#pragma once
// Reading files back with independent readers (openpyxl, xlrd) and comparing them with what was meant.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TestFiles.h"

namespace exporttest {

namespace fs = std::filesystem;

// A private folder for one test's files, removed afterwards.
class TempDir {
 public:
  // The counter gives every folder made in one process its own number, so two in the same test do
  // not share files.
  TempDir() {
    static int seq = 0;
    path_ = testsupport::TestFile("export-" + std::to_string(++seq));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken away rights on the folder, and without them its entries could not be
    // removed. The error_code forms keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }
  // Directory iteration has no defined order; sorting lets tests compare with a fixed list.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  fs::path path_;
};

// The loop variable is unsigned so that bytes from 0x80 up give an index from 0 to 15: 0xE1
// becomes "e1". A plain char could be negative there.
inline std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) { out += d[c >> 4]; out += d[c & 15]; }
  return out;
}

// Takes two digits at a time, "4f6b" giving "Ok". An odd last digit is dropped, and a pair such as
// "zz" makes stoi throw.
inline std::string Unhex(const std::string& h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

// The reader's output lines, split at tabs; a failing reader fails the test with its output.
inline std::vector<std::vector<std::string>> RunReader(const std::string& args) {
  // Error output is joined to the normal output so that a Python traceback shows up in the failure
  // message. The command goes through a shell, so callers quote their paths.
  std::string cmd = std::string("/usr/bin/python3 ") + EXPORT_READER + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string all;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  int rc = pclose(p);
  EXPECT_EQ(rc, 0) << all.substr(0, 4000);
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(all);
  std::string line;
  // An empty field in mid-line is kept, so a cell with an empty text still has its eight fields;
  // an empty field at the end of a line is dropped.
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream ls(line);
    std::string field;
    while (std::getline(ls, field, '\t')) f.push_back(field);
    lines.push_back(std::move(f));
  }
  return lines;
}

// What a cell should read back as. kind: 'n' number, 's' text, 'd' date, 'b' Boolean.
struct Expected {
  char kind = 'n';
  double number = 0;
  std::string text;
  std::string format = "General";
  bool exact = true;  // false: a double XLSX writes with 16 significant digits
  bool bold = false;
  char align = 'g';   // general, left, center, right
};

using Cells = std::map<std::pair<int, int>, Expected>;

struct Book {
  std::string sheetName;
  Cells cells;
  std::vector<std::string> warnings;
};

inline Book ReadBook(const std::string& kind, const std::string& path) {
  Book book;
  for (const auto& f : RunReader(kind + " '" + path + "'")) {
    // The field count is checked together with the first word, which guards the indexing below. A
    // cell line holds row, column, kind, value, format, bold and alignment; the value is hex for a
    // text and a plain number otherwise.
    if (f.size() == 2 && f[0] == "sheet") {
      book.sheetName = Unhex(f[1]);
    } else if (f.size() == 8 && f[0] == "cell") {
      Expected e;
      e.kind = f[3][0];
      if (e.kind == 's') e.text = Unhex(f[4]);
      else e.number = std::strtod(f[4].c_str(), nullptr);  // stod refuses denormals
      e.format = Unhex(f[5]);
      e.bold = f[6] == "1";
      e.align = f[7][0];
      book.cells[{std::stoi(f[1]), std::stoi(f[2])}] = e;
    } else if (f.size() == 2 && f[0] == "warn") {
      book.warnings.push_back(Unhex(f[1]));
    } else {
      std::string line;
      for (const auto& x : f) line += x + " ";
      book.warnings.push_back("unexpected reader output: " + line);
    }
  }
  return book;
}

// Every expected cell is there with its kind, value and number format, and no other cell is.
inline void ExpectCells(const Cells& expected, const Book& got, bool xlsx) {
  EXPECT_TRUE(got.warnings.empty()) << got.warnings.front();
  EXPECT_EQ(got.cells.size(), expected.size());
  int failures = 0;
  for (const auto& [pos, e] : expected) {
    // A wholly wrong sheet would flood the log, so the comparison stops once 21 cells have failed.
    if (failures > 20) break;
    auto it = got.cells.find(pos);
    std::string where = "cell (" + std::to_string(pos.first) + "," + std::to_string(pos.second) + ")";
    if (it == got.cells.end()) {
      ADD_FAILURE() << where << " missing";
      ++failures;
      continue;
    }
    const Expected& g = it->second;
    // Kind, format, bold and alignment must match exactly; the branches below loosen the number
    // alone, and just for XLSX. A day has 86400000 milliseconds, so a date may be off by less than
    // half of one. Dates and numbers from XLS fall to the last branch and must be equal.
    bool ok = g.kind == e.kind && g.format == e.format && g.bold == e.bold && g.align == e.align;
    if (e.kind == 's') {
      ok = ok && g.text == e.text;
    } else if (e.kind == 'd' && xlsx) {
      ok = ok && std::abs(g.number - e.number) < 0.5 / 86400000.0;  // the reader goes through microseconds
    } else if (!e.exact && xlsx) {
      ok = ok && std::abs(g.number - e.number) <= 1e-15 * std::abs(e.number);
    } else {
      ok = ok && g.number == e.number;
    }
    if (!ok) {
      ++failures;
      ADD_FAILURE() << where << ": expected " << e.kind << " "
                    << (e.kind == 's' ? e.text.substr(0, 80) : std::to_string(e.number)) << " ["
                    << e.format << (e.bold ? " bold " : " ") << e.align << "], got " << g.kind << " "
                    << (g.kind == 's' ? g.text.substr(0, 80) : std::to_string(g.number)) << " [" << g.format
                    << (g.bold ? " bold " : " ") << g.align << "]";
    }
  }
  // Continues the same failure count, so these messages also end near twenty.
  for (const auto& [pos, g] : got.cells)
    if (!expected.count(pos) && ++failures < 20)
      ADD_FAILURE() << "unexpected cell (" << pos.first << "," << pos.second << ")";
}

}  // namespace exporttest
