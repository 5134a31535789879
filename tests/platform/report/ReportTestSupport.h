#pragma once
// Helpers of the report tests: files in the test's own folder, pictures, and reading PDFs
// back with poppler's tools.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <unistd.h>

#include "tests/support/TestFiles.h"

namespace report_test {

inline std::string TempPath(const std::string& name) { return testsupport::TestFile(name); }

inline std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The text of each page as pdftotext -layout reads it.
inline std::vector<std::string> PdfPages(const std::string& path) {
  std::string text = Run("pdftotext -layout '" + path + "' - 2>/dev/null");
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) pages.push_back(text.substr(start, ff - start));
  if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos) pages.push_back(text.substr(start));
  return pages;
}

// A line of pdfinfo's output, such as "Pages" or "Page size".
inline std::string PdfInfo(const std::string& path, const std::string& key) {
  std::string info = Run("pdfinfo '" + path + "' 2>/dev/null");
  size_t at = info.find(key + ":");
  if (at == std::string::npos) return "";
  size_t end = info.find('\n', at);
  std::string value = info.substr(at + key.size() + 1, end - at - key.size() - 1);
  return value.substr(value.find_first_not_of(' '));
}

inline std::string ImageBytes(int w, int h, QColor color, const char* format = "PNG") {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace report_test
