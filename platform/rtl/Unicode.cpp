#include <QChar>
#include <QString>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

enum class Mark { Keep, Blank, Drop };

Mark MarkOf(char32_t cp) {
  switch (QChar::category(cp)) {
    case QChar::Other_Control:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return Mark::Blank;
    case QChar::Other_Format: return Mark::Drop;
    default: return Mark::Keep;
  }
}

// Each character as its mark says; with digits, a decimal digit of any script as its digit.
std::string ByMarks(std::string_view s, bool digits) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += b < 0x20 || b == 0x7f ? ' ' : s[i];
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      out += s[i++];
      continue;
    }
    const Mark mark = MarkOf(cp);
    if (mark == Mark::Blank) out += ' ';
    else if (mark == Mark::Keep && digits && QChar::category(cp) == QChar::Number_DecimalDigit)
      out += static_cast<char>('0' + QChar::digitValue(cp));
    else if (mark == Mark::Keep && QChar::decompositionTag(cp) == QChar::Wide)
      out += QChar::decomposition(cp).toStdString();  // a full-width letter, digit or sign: its width is all
    else if (mark == Mark::Keep) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

bool Ascii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string OneLineText(std::string_view s) { return ByMarks(s, false); }

std::string PlainCode(std::string_view s) {
  // The marks go first, so that a letter and its accent that a mark kept apart compose.
  const std::string marked = ByMarks(s, false);
  if (Ascii(marked)) return marked;
  const QString text = QString::fromUtf8(marked.data(), static_cast<qsizetype>(marked.size()));
  // A text with bytes that are not UTF-8 would come back with replacement characters: it keeps its form.
  if (text.toStdString() != marked) return ByMarks(marked, true);
  return ByMarks(text.normalized(QString::NormalizationForm_KC).toStdString(), true);
}

}  // namespace rtl
