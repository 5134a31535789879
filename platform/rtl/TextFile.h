#pragma once
// Text files in the Windows ANSI code page (cp1252), the encoding of the banks' files and of the
// original's text files. Conversion goes through iconv.

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Raise EConvertError when a character has no cp1252 form (ToAnsi) or a byte has no Unicode form (FromAnsi).
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view ansi);

// Whole file, converted to UTF-8; lines split on CR LF, LF or CR. Raise EInOutError on failure.
std::vector<std::string> ReadAnsiLines(const std::string& path);
std::string ReadAnsiFile(const std::string& path);
// Writes each line converted to cp1252 and followed by lineBreak. Raise EInOutError on failure.
void WriteAnsiLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string_view lineBreak = "\r\n");

}  // namespace rtl
