#pragma once
// Text helpers with the original platform's meaning. All text is UTF-8 in memory.

#include <string>
#include <cstddef>
#include <string_view>
#include <vector>

namespace rtl {

std::string Trim(std::string_view s);        // removes characters <= ' ' at both ends, as the original
// One line of text as Unicode's tables tell blanks and marks: a control character (tab, line break) and
// every space or line separator (the non-breaking blank of a PDF or a web page among them) is a blank;
// a format character (zero-width blanks and joiners, direction marks, soft hyphen, byte-order mark) is
// dropped, as a person sees nothing of it; a full-width character is its plain one, its width all
// that sets it apart. UTF-8 in and out; bytes that are not UTF-8 are kept.
std::string OneLineText(std::string_view s);
// The same for a code, a key or a number, read as its plain form: every compatibility form (an ordinal
// sign, a ligature, a superscript) as its plain characters, a decimal digit of any script as its digit.
// A name or a note keeps them.
std::string PlainCode(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s);   // ASCII letters only
std::string LowerCase(std::string_view s);   // ASCII letters only
std::string AnsiUpperCase(std::string_view s);  // every letter of the Windows ANSI range (á -> Á, ç -> Ç)
std::string AnsiLowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);      // ASCII case-insensitive equality
bool AnsiSameText(std::string_view a, std::string_view b);  // ANSI-range case-insensitive equality
bool StartsText(std::string_view prefix, std::string_view s);  // ASCII case-insensitive
bool ContainsText(std::string_view s, std::string_view sub);   // ASCII case-insensitive; "" is in every text
// Every occurrence, left to right, inserted text never rescanned; an empty 'from' changes nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Always one part more than separators: "" gives one empty part, "a,,b" gives a, "", b.
std::vector<std::string> Split(std::string_view s, char sep);
bool IsDigits(std::string_view s);            // non-empty and only '0'..'9'
// One UTF-8 sequence at s[i]: its length, or 0 when the bytes there are not valid UTF-8 (truncated,
// overlong, a surrogate or past U+10FFFF), leaving cp untouched; each caller chooses how to recover.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);  // cp is not checked: a surrogate is written as given

}  // namespace rtl
