/*
 * Translates display patterns for numbers and dates into a spreadsheet's cell format codes.
 * SheetNumberFormat splits a pattern into its positive, negative and zero sections, and
 * ConvertNumberSection cuts each into tokens and rebuilds the digits around the literal text.
 * SheetDateFormat hands its pattern to ConvertDate, which calls itself for the patterns that
 * rtl::Formats holds. Both send literal text through AppendLiteral, and a pattern that leaves
 * nothing becomes "General".
 */
#include "platform/export/NumberFormat.h"

#include <cctype>
#include <vector>

#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace xport {
namespace {

// Literal text in the file's language: runs of harmless characters stay bare, anything else is quoted
// (a bare '%' would scale by 100, a bare '/' would make a fraction, letters may be codes).
void AppendLiteral(std::string& out, std::string_view text, std::string_view bareChars) {
  // All or nothing: one character outside bareChars and the whole text is quoted.
  bool bare = !text.empty();
  for (char c : text)
    if (bareChars.find(c) == std::string_view::npos) bare = false;
  if (bare) {
    out += text;
    return;
  }
  bool open = false;
  for (char c : text) {
    if (c == '"') {
      // A quote mark cannot stand inside a quoted run, so the run is closed and the mark escaped:
      // 5"x becomes "5"\""x".
      if (open) out += '"';
      open = false;
      out += "\\\"";
      continue;
    }
    if (!open) out += '"';
    open = true;
    out += c;
  }
  if (open) out += '"';
}

// Splits at ';' outside quotes.
std::vector<std::string> SplitSections(std::string_view pattern) {
  // Starts with one section, so "0;" gives "0" and an empty one. Quote marks stay in the text, for
  // the converters to read.
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

struct NumToken {
  enum Kind { Literal, Digit, Point, Exponent } kind;
  std::string text;
};

// One section of a number pattern. Placement of the original's ',' means nothing beyond "group
// thousands", and its digit counts are ruled by the outermost '0's, so the digits are rebuilt in the
// canonical spreadsheet form rather than copied.
std::string ConvertNumberSection(std::string_view s) {
  std::vector<NumToken> tokens;
  bool thousands = false;
  bool seenPoint = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"' || c == '\'') {
      size_t end = s.find(c, i + 1);
      // A quote left open runs to the end of the section.
      if (end == std::string_view::npos) end = s.size();
      tokens.push_back({NumToken::Literal, std::string(s.substr(i + 1, end - i - 1))});
      i = end;
    } else if (c == '0' || c == '#') {
      tokens.push_back({NumToken::Digit, std::string(1, c)});
    } else if (c == '.') {
      // A second point is dropped; the digits after it still count as fraction.
      if (!seenPoint) tokens.push_back({NumToken::Point, "."});
      seenPoint = true;
    } else if (c == ',') {
      thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      std::string exp = {'E', s[i + 1]};
      size_t j = i + 2;
      size_t zeros = 0;
      // Takes up to four zeros and writes at least one, so "E+" becomes "E+0". An E without a sign
      // after it is literal text.
      while (j < s.size() && s[j] == '0' && zeros < 4) { ++j; ++zeros; }
      exp.append(zeros ? zeros : 1, '0');
      tokens.push_back({NumToken::Exponent, exp});
      i = j - 1;
    } else {
      tokens.push_back({NumToken::Literal, std::string(1, c)});
    }
  }

  // Digits before the point (or the exponent) are the integer part, the rest the fraction.
  std::vector<size_t> intDigits, fracDigits;
  bool afterPoint = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == NumToken::Point || tokens[i].kind == NumToken::Exponent) afterPoint = true;
    if (tokens[i].kind == NumToken::Digit) (afterPoint ? fracDigits : intDigits).push_back(i);
  }
  // The leftmost '0' sets the least number of integer digits: "#0##" gives 3, written "000".
  size_t minInt = 0;
  for (size_t k = 0; k < intDigits.size(); ++k)
    if (tokens[intDigits[k]].text == "0") { minInt = intDigits.size() - k; break; }
  // In the fraction the rightmost '0' rules: ".#0#" gives 2 fixed places and 1 optional, written
  // "00#".
  size_t minDec = 0;
  for (size_t k = fracDigits.size(); k > 0; --k)
    if (tokens[fracDigits[k - 1]].text == "0") { minDec = k; break; }

  std::string intPart;
  if (!intDigits.empty()) {
    if (thousands) {
      // At least four places, so that a comma has somewhere to stand: one required digit gives
      // "###0" and then "#,##0", five give "00,000".
      size_t width = std::max<size_t>(4, minInt);
      std::string digits = std::string(width - minInt, '#') + std::string(minInt, '0');
      for (size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in where the digits still to come are a multiple of three.
        if (k > 0 && (digits.size() - k) % 3 == 0) intPart += ',';
        intPart += digits[k];
      }
    } else {
      intPart = minInt ? std::string(minInt, '0') : "#";
    }
  }
  std::string fracPart = std::string(minDec, '0') + std::string(fracDigits.size() - minDec, '#');

  std::string out;
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) AppendLiteral(out, literal, " -+()");
    literal.clear();
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const NumToken& t = tokens[i];
    if (t.kind == NumToken::Literal) {
      literal += t.text;
      continue;
    }
    flush();
    if (t.kind == NumToken::Digit) {
      // The integer part goes out whole at its first digit, and the fraction likewise; the other
      // digit tokens add nothing.
      if (!intDigits.empty() && i == intDigits.front()) out += intPart;
      if (!fracDigits.empty() && i == fracDigits.front()) out += fracPart;
    } else if (t.kind == NumToken::Point) {
      // A point with no digits after it is left out: "0." becomes "0".
      if (!fracDigits.empty()) out += '.';
    } else {
      out += t.text;
    }
  }
  flush();
  return out;
}

void ConvertDate(std::string_view s, std::string& out, int depth) {
  const rtl::FormatSettings& fs = rtl::Formats();
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) AppendLiteral(out, literal, " -.,()/:");
    literal.clear();
  };
  auto expand = [&](const std::string& nested) {
    // The literal text collected so far must go out before the nested pattern, to stay in front of
    // it.
    flush();
    // Two levels of nesting at most, so settings that refer to each other, or to themselves,
    // cannot recurse forever.
    if (depth < 2) ConvertDate(nested, out, depth + 1);
  };
  for (size_t i = 0; i < s.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    size_t run = 1;
    while (i + run < s.size() && std::tolower(static_cast<unsigned char>(s[i + run])) == c) ++run;
    if (c == '"' || c == '\'') {
      size_t end = s.find(s[i], i + 1);
      if (end == std::string_view::npos) end = s.size();
      literal += s.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // Tested before the single letters, since the 'm' and '/' in these marks would otherwise be
    // read as a month and a date separator.
    if (rtl::StartsText("am/pm", s.substr(i)) || rtl::StartsText("ampm", s.substr(i))) {
      flush();
      out += "AM/PM";
      i += rtl::StartsText("ampm", s.substr(i)) ? 4 : 5;
      continue;
    }
    if (rtl::StartsText("a/p", s.substr(i))) {
      flush();
      out += "A/P";
      i += 3;
      continue;
    }
    switch (c) {
      case 'c':
        expand(fs.ShortDateFormat);
        out += ' ';
        expand(fs.LongTimeFormat);
        // Moves one letter whatever the run, so "cc" expands twice.
        i += 1;
        continue;
      case 'd':
        // The cap also limits how far i moves: seven d's are read as six, the long date, and then
        // one more as a day.
        run = std::min<size_t>(run, 6);
        if (run == 5) expand(fs.ShortDateFormat);
        else if (run == 6) expand(fs.LongDateFormat);
        else { flush(); out.append(run, 'd'); }
        break;
      case 'm':
        run = std::min<size_t>(run, 4);
        flush();
        out.append(run, 'm');
        break;
      case 'n':
        run = std::min<size_t>(run, 2);
        flush();
        // A sheet writes minutes as 'm' too, and reads it as minutes next to hours or seconds.
        out.append(run, 'm');
        break;
      case 'y':
        flush();
        // The year run is not capped: three or more letters are taken together and give "yyyy".
        out += run <= 2 ? "yy" : "yyyy";
        break;
      case 'h':
      case 's':
        run = std::min<size_t>(run, 2);
        flush();
        out.append(run, c);
        break;
      case 'z':
        run = std::min<size_t>(run, 3);
        flush();
        // Fractions of a second are zeros in a sheet: "ss.zzz" becomes "ss.000".
        out.append(run, '0');
        break;
      case 't':
        run = std::min<size_t>(run, 2);
        expand(run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
        break;
      case '/':
        // Replaced by the separator from the settings, which AppendLiteral quotes when it is not
        // among the bare characters.
        literal.append(run, fs.DateSeparator);
        break;
      case ':':
        literal.append(run, fs.TimeSeparator);
        break;
      default:
        literal += s.substr(i, run);
        break;
    }
    i += run;
  }
  flush();
}

}  // namespace

std::string SheetNumberFormat(std::string_view pattern) {
  if (pattern.empty()) return "General";
  std::vector<std::string> sections = SplitSections(pattern);
  // Sections past the third are dropped before the empty ones at the end are trimmed: "0;;" ends
  // up as the single section "0".
  if (sections.size() > 3) sections.resize(3);
  // An empty negative or zero section falls back to the positive one (with its sign, for negatives).
  while (sections.size() > 1 && sections.back().empty()) sections.pop_back();
  std::string pos = ConvertNumberSection(sections[0]);
  if (sections.size() == 1) return pos.empty() ? "General" : pos;
  // A sheet adds no sign of its own when there is a negative section, so it is written here:
  // "0;;x" gives 0;-0;"x".
  std::string neg = sections[1].empty() ? "-" + pos : ConvertNumberSection(sections[1]);
  std::string out = pos + ";" + neg;
  if (sections.size() == 3) out += ";" + ConvertNumberSection(sections[2]);
  return out;
}

std::string SheetDateFormat(std::string_view pattern) {
  if (pattern.empty()) return "General";
  std::string out;
  ConvertDate(pattern, out, 0);
  return out.empty() ? "General" : out;
}

}  // namespace xport
