/*
 * Moves text between UTF-8 in memory and cp1252 files. Reading takes the raw bytes, converts them
 * as a whole and then splits the lines through StringList; writing converts line by line into one
 * buffer before it opens the file. Each conversion opens its own iconv descriptor, and input that
 * does not convert raises an error with its offset.
 */
#include "platform/rtl/TextFile.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

namespace rtl {

namespace {

// Owns one iconv descriptor for its lifetime; copying is deleted because two owners would close it
// twice.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open reports failure as -1, not as null. Throwing from the constructor skips the
    // destructor, so the invalid descriptor is not closed.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw EConvertError(std::string("No conversion from ") + from + " to " + to + " on this system");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of 'in'; on a character that does not convert, returns false with 'bad' at its offset.
  bool Convert(std::string_view in, std::string& out, size_t& bad) {
    out.clear();
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
      if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
        if (errno == E2BIG) {
          size_t used = static_cast<size_t>(dst - out.data());
          // The resize may move the buffer, so dst is rebuilt from the count of bytes already
          // written; src and srcLeft already stand at the first unread character.
          out.resize(out.size() * 2);
          dst = out.data() + used;
          dstLeft = out.size() - used;
          continue;
        }
        // iconv stops with src at the character it could not convert, or at one cut off by the end
        // of the input. The output is unfinished then, so callers may use it only after true.
        bad = static_cast<size_t>(src - in.data());
        return false;
      }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return true;
  }

 private:
  iconv_t cd_;
};

std::string Hex(unsigned v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", width, v);
  return buf;
}

// Names the UTF-8 character at 'pos' for the error message ("U+2713 '✓'"), or its bad byte.
std::string DescribeUtf8At(std::string_view s, size_t pos) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(pos);
  size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return "the invalid UTF-8 byte 0x" + Hex(c, 2);
  // The shift leaves the payload bits of the lead byte: for E2 9C 93 the mask is 0x0F and cp
  // starts as 2, becomes 0x9C and then 0x2713.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if ((byte(pos + k) & 0xC0) != 0x80) return "the invalid UTF-8 byte 0x" + Hex(c, 2);
    cp = (cp << 6) | (byte(pos + k) & 0x3F);
  }
  return "the character U+" + Hex(static_cast<unsigned>(cp), 4) + " '" + std::string(s.substr(pos, len)) + "'";
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError(FileErrorMessage(FileAction::Open, path, SystemErrorText(errno)));
  std::ostringstream ss;
  // With an empty file this sets failbit on ss, not on in, so the result is "" and no error is
  // raised.
  ss << in.rdbuf();
  if (in.bad()) throw EInOutError(FileErrorMessage(FileAction::Read, path));
  return ss.str();
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  // The target has no //TRANSLIT suffix, so iconv is not asked to swap a character for a similar
  // one.
  Iconv cv("CP1252", "UTF-8");
  std::string out;
  size_t bad = 0;
  if (!cv.Convert(utf8, out, bad))
    throw EConvertError("Cannot write " + DescribeUtf8At(utf8, bad) + " at offset " + std::to_string(bad) +
                        " in the Windows-1252 code page");
  return out;
}

std::string Cp1252ToUtf8(std::string_view ansi) {
  Iconv cv("UTF-8", "CP1252");
  std::string out;
  size_t bad = 0;
  if (!cv.Convert(ansi, out, bad))
    throw EConvertError("The byte 0x" + Hex(static_cast<unsigned char>(ansi[bad]), 2) + " at offset " +
                        std::to_string(bad) + " is not a character of the Windows-1252 code page");
  return out;
}

std::string ReadAnsiFile(const std::string& path) { return Cp1252ToUtf8(ReadBytes(path)); }

std::vector<std::string> ReadAnsiLines(const std::string& path) {
  StringList lines;
  lines.SetText(ReadAnsiFile(path));
  return lines.Lines();
}

void WriteAnsiLines(const std::string& path, const std::vector<std::string>& lines, std::string_view lineBreak) {
  // Everything is converted before the file is touched, so a bad character leaves no half-written file.
  std::string data;
  for (const auto& l : lines) {
    data += Utf8ToCp1252(l);
    data += lineBreak;
  }
  // Binary mode keeps lineBreak exactly as given. Opening also empties an existing file.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EInOutError(FileErrorMessage(FileAction::Create, path, SystemErrorText(errno)));
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The error code is saved before fclose can overwrite it. A failing fclose counts as a failed
  // write too, since buffered bytes may go out only then.
  int err = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) throw EInOutError(FileErrorMessage(FileAction::Write, path, SystemErrorText(err)));
}

}  // namespace rtl
