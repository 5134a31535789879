// String lists, text helpers and cp1252 text files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"
#include "tests/support/TestFiles.h"

using namespace rtl;

namespace {

// Text() closes each line with CRLF, the last one too. An empty item therefore shows as a bare
// CRLF in the middle, and a list without items gives "" with no break at all.
TEST(StringList, TextJoinsWithCrLf) {
  StringList l;
  EXPECT_EQ(l.Text(), "");
  l.Add("select 1");
  l.Add("");
  l.Add("from dual");
  EXPECT_EQ(l.Text(), "select 1\r\n\r\nfrom dual\r\n");
}

TEST(StringList, SetTextSplitsOnEveryBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    // A break ends a line instead of separating two: "a\r\n" is one line, and "a\r\n\r\n" is two,
    // the second empty. CRLF counts as one break, while "\n\r" counts as two, which puts an empty
    // line between a and b.
    StringList l(c.text);
    EXPECT_EQ(l.Lines(), c.lines) << c.text;
  }
  // The text must end in a break to survive the trip unchanged. "x\r\ny" would come back with a
  // final CRLF added.
  StringList round("x\r\ny\r\n");
  EXPECT_EQ(StringList(round.Text()).Text(), round.Text());
}

TEST(StringList, NameValueLines) {
  StringList p;
  // These lines take indexes 0 to 4, which the checks by index below depend on: Expr is 2, novalue
  // is 3 and the line with the empty name is 4.
  p.SetText("SERVER NAME=host:1521\r\nUSER NAME=app\r\nExpr=a=b\r\nnovalue\r\n=empty name\r\n");
  EXPECT_EQ(p.Value("server name"), "host:1521");
  EXPECT_EQ(p.Value("User Name"), "app");
  EXPECT_EQ(p.Value("EXPR"), "a=b");  // the value is what follows the first '='
  EXPECT_EQ(p.Value("novalue"), "");  // a line without '=' has no name
  EXPECT_EQ(p.IndexOfName("novalue"), -1);
  // An empty name matches a line that begins with '='. The line at 3 has no '=' and so no name to
  // match, which is why the search goes past it to 4.
  EXPECT_EQ(p.IndexOfName(""), 4);
  EXPECT_EQ(p.Value("absent"), "");
  EXPECT_EQ(p.Name(2), "Expr");
  EXPECT_EQ(p.ValueFromIndex(2), "a=b");
  EXPECT_EQ(p.Name(3), "");
  EXPECT_EQ(p.ValueFromIndex(3), "");
  // IndexOf compares the whole line without regard to ASCII case, so part of a line is no match.
  // IndexOfName looks just at what precedes the first '='.
  EXPECT_EQ(p.IndexOf("NOVALUE"), 3);
  EXPECT_EQ(p.IndexOf("nova"), -1);
  // Names match ASCII case only.
  StringList accented("AÇÃO=1");
  EXPECT_EQ(accented.IndexOfName("ação"), -1);
  EXPECT_EQ(accented.Value("AÇÃO"), "1");
}

TEST(StringList, SetValueReplacesAddsAndDeletes) {
  StringList p("A=1\r\nB=2\r\n");
  int changes = 0;
  p.OnChange = [&] { ++changes; };
  // The name is found without regard to case, but the line is rewritten with the name as passed:
  // "B=2" becomes "b=3" and keeps its place.
  p.SetValue("b", "3");
  EXPECT_EQ(p.Text(), "A=1\r\nb=3\r\n");
  p.SetValue("C", "x=y");
  EXPECT_EQ(p.Text(), "A=1\r\nb=3\r\nC=x=y\r\n");
  // Setting an empty value removes the line, so SetValue cannot be used to store "A=".
  p.SetValue("a", "");
  EXPECT_EQ(p.Text(), "b=3\r\nC=x=y\r\n");
  p.SetValue("absent", "");
  // One notification for each real change: b replaced, C added and A deleted make 3. Removing a
  // name that is not there must not notify.
  EXPECT_EQ(changes, 3);
  p.Clear();
  p.Clear();
  // The first Clear raises the count from 3 to 4. The second finds the list already empty and
  // stays silent.
  EXPECT_EQ(changes, 4);
}

TEST(StringList, EditingAndBounds) {
  StringList l;
  l.Add("b");
  l.Insert(0, "a");
  // Insert takes an index equal to the count, which appends. Reading, Set and Delete stop at the
  // count minus one, so with two items left index 2 is refused there, while Insert first fails at
  // 3.
  l.Insert(2, "c");
  l.Set(1, "B");
  EXPECT_EQ(l.Text(), "a\r\nB\r\nc\r\n");
  l.Delete(1);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l[1], "c");
  EXPECT_THROW(l[2], EStringListError);
  EXPECT_THROW(l[-1], EStringListError);
  EXPECT_THROW(l.Insert(3, "x"), EStringListError);
  EXPECT_THROW(l.Delete(2), EStringListError);
  EXPECT_THROW(l.Set(5, "x"), EStringListError);
  EXPECT_THROW(l.Name(9), EStringListError);
  try {
    l.Delete(5);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  StringList other;
  other.Assign(l);
  EXPECT_EQ(other.Lines(), l.Lines());
  // Assigning a list to itself must keep its items. An Assign that cleared the target before
  // copying would leave 0 here.
  other.Assign(other);
  EXPECT_EQ(other.Count(), 2);
}

TEST(Strings, TrimRemovesControlsAndBlanks) {
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  abc  ", "abc", "abc  ", "  abc"},
      {"\t\r\n abc\x01", "abc", "abc\x01", "\t\r\n abc"},
      {"    ", "", "", ""},
      {"", "", "", ""},
      {" ação ", "ação", "ação ", " ação"},  // UTF-8 bytes are above ' ' and stay
      {"a b", "a b", "a b", "a b"},
  };
  for (const auto& c : cases) {
    // Blanks inside the text stay; just the ends are cut, and \x01 goes the same way as a tab or a
    // line break.
    EXPECT_EQ(Trim(c.in), c.both) << c.in;
    EXPECT_EQ(TrimLeft(c.in), c.left) << c.in;
    EXPECT_EQ(TrimRight(c.in), c.right) << c.in;
  }
}

// What a blank and an invisible mark are comes from Unicode's tables: every control character and
// space or line separator is a blank, every format character is dropped, a full-width character is
// its plain one; a code's plain form also takes every other compatibility form and the digits of any
// script as plain. A name keeps its ordinals and ligatures; bytes that are not UTF-8 stay as they came.
TEST(Strings, OneLineAndPlainCodeFollowUnicodesTables) {
  struct Case {
    const char* in;
    // Expected from OneLineText. Each control character becomes its own blank, so CR LF gives two,
    // and nothing is trimmed or collapsed.
    const char* linha;
    // Expected from PlainCode, which goes further: it also turns Arabic-Indic digits into 0-9,
    // splits the fi ligature and composes "e" plus an accent into one character.
    const char* codigo;
  } cases[] = {
      {"NF 9U01", "NF 9U01", "NF 9U01"},
      {"NF\t9U\r\n01\x7f", "NF 9U  01 ", "NF 9U  01 "},
      {"NF 9U\u200B01", "NF 9U01", "NF 9U01"},             // zero-width blank
      {"NF 9U\u00AD01", "NF 9U01", "NF 9U01"},             // soft hyphen
      {"\u200FNF\u200E 9U01\u061C", "NF 9U01", "NF 9U01"},  // direction marks
      {"\u202ANF 9U01\u202C\u2066\u2069", "NF 9U01", "NF 9U01"},  // an embedding, an isolate
      {"N\u200DF\u200C 9U\u206001\uFEFF", "NF 9U01", "NF 9U01"},  // joiners, word joiner, byte-order mark
      {"NF\u00A09U\u200701\u3000", "NF 9U 01 ", "NF 9U 01 "},      // blanks of other widths
      {"NF\u20289U\u202901\u0085", "NF 9U 01 ", "NF 9U 01 "},      // line and paragraph separators, NEL
      {"\uFF2E\uFF26 9U01", "NF 9U01", "NF 9U01"},                    // full-width letters
      {"\uFF10\uFF11\uFF0D\uFF41", "01-a", "01-a"},                   // full-width digits and signs
      {"\u0661\u0662\u06F3\u0967", "\u0661\u0662\u06F3\u0967", "1231"},  // Arabic-Indic, Persian, Devanagari
      {"1\u00AA via \uFB01m, n\u00BA 3", "1\u00AA via \uFB01m, n\u00BA 3", "1a via fim, no 3"},
      {"e\u200B\u0301", "e\u0301", "\u00E9"},  // an accent a mark kept apart composes
      {"a\xE7\xE3o\u200B", "a\xE7\xE3o", "a\xE7\xE3o"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // The row with bytes that are not UTF-8 still loses its zero-width blank, so one broken byte
    // must not make either function hand back the whole string untouched.
    EXPECT_EQ(OneLineText(c.in), c.linha) << c.in;
    EXPECT_EQ(PlainCode(c.in), c.codigo) << c.in;
  }
}

TEST(Strings, CaseMapping) {
  EXPECT_EQ(UpperCase("ação abc"), "AçãO ABC");
  EXPECT_EQ(LowerCase("AÇÃO ABC"), "aÇÃo abc");
  // ÿ, š, œ and ž do not sit 32 code points above their capitals as à to þ do, so a fixed offset
  // would miss them.
  EXPECT_EQ(AnsiUpperCase("ação, café, pão, über, ñ, ÿ, š, œ, ž, à-þ"),
            "AÇÃO, CAFÉ, PÃO, ÜBER, Ñ, Ÿ, Š, Œ, Ž, À-Þ");
  EXPECT_EQ(AnsiLowerCase("AÇÃO, CAFÉ, Ÿ, Š, Œ, Ž, À-Þ"), "ação, café, ÿ, š, œ, ž, à-þ");
  // No case in cp1252: the sharp s, the multiplication and division signs, the micro sign.
  EXPECT_EQ(AnsiUpperCase("ß÷µ"), "ß÷µ");
  EXPECT_EQ(AnsiLowerCase("×"), "×");
  // Letters outside the Windows range and broken UTF-8 pass unchanged.
  EXPECT_EQ(AnsiUpperCase("ωя"), "ωя");
  // The \xC3 is followed by a plain b, which must still become B: mapping resumes right after the
  // broken byte. The literal is split because "\xC3b" would read b as another hex digit.
  EXPECT_EQ(AnsiUpperCase(std::string("a\xC3") + "b\xFF"), std::string("A\xC3") + "B\xFF");
  EXPECT_TRUE(AnsiSameText("Ação", "AÇÃO"));
  EXPECT_FALSE(SameText("Ação", "AÇÃO"));
  EXPECT_TRUE(SameText("Data_Base", "DATA_BASE"));
  EXPECT_FALSE(SameText("abc", "abcd"));
}

TEST(Strings, SearchReplaceSplit) {
  // StartsText takes the prefix first and the text second; ContainsText takes them the other way
  // round.
  EXPECT_TRUE(StartsText("sel", "SELECT"));
  EXPECT_FALSE(StartsText("selects", "SELECT"));
  EXPECT_TRUE(StartsText("", "x"));
  EXPECT_TRUE(ContainsText("ORA-20001: CTB_ONLINE", "ctb_online"));
  EXPECT_FALSE(ContainsText("abc", "abcd"));
  EXPECT_TRUE(ContainsText("abc", ""));

  struct Case {
    const char* s;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"aaa", "aa", "b", "ba"}, {"a", "a", "aa", "aa"}, {"aaa", "a", "aa", "aaaaaa"}, {"abc", "", "x", "abc"},
      {"abc", "B", "x", "abc"}, {"a:b:c", ":", "::", "a::b::c"}, {"", "a", "b", ""},
  };
  // The scan runs left to right and does not revisit what it inserted: "aa" to "b" turns "aaa"
  // into "ba", and "a" to "aa" stops at six letters. An empty search text changes nothing, and
  // case counts.
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.result) << c.s << " " << c.from;

  // The result has one piece more than there are separators, so "" still yields one empty piece
  // and not an empty vector.
  EXPECT_EQ(Split("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(Split(",", ','), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(IsDigits("0123"));
  EXPECT_FALSE(IsDigits(""));
  EXPECT_FALSE(IsDigits("12a"));
  EXPECT_FALSE(IsDigits("-1"));
}

// Owns one file on disk for the length of a test: the constructor creates it empty and the
// destructor removes it, even when an assertion ends the test early.
class TempFile {
 public:
  TempFile() {
    // Shared by all instances in the process, so two objects get different paths.
    static int seq = 0;
    path_ = testsupport::TestFile("textfile-" + std::to_string(++seq));
    // Opening for output also empties a file left under the same name. The temporary stream closes
    // at the end of the statement.
    std::ofstream(path_, std::ios::binary);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }
  // Reads in binary so that CR and LF reach the assertions exactly as they are on disk.
  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Replaces the whole content. The stream is closed before the call returns, so a read that
  // follows sees every byte.
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

 private:
  std::string path_;
};

TEST(Cp1252, AccentedTextRoundTrip) {
  struct Case {
    // A std::string because one row holds a NUL: with its length of 3 given, the text does not end
    // after "a".
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"ação", "a\xE7\xE3o"},
      {"Ç É ü ñ ß ÿ", "\xC7 \xC9 \xFC \xF1 \xDF \xFF"},
      {"€ ‚ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ",
       "\x80 \x82 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B \x8C \x8E \x91 \x92 \x93 \x94 \x95 \x96 \x97 \x98 \x99 "
       "\x9A \x9B \x9C \x9E \x9F"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(c.ansi), c.utf8) << c.utf8;
  }
}

TEST(Cp1252, RefusesWhatItCannotHold) {
  try {
    Utf8ToCp1252("Pagamento ✓ ok");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    // The message must show the refused character both as a code point and as itself.
    EXPECT_NE(e.Message().find("U+2713"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("✓"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(Utf8ToCp1252("Ω"), EConvertError);
  EXPECT_THROW(Utf8ToCp1252("😀"), EConvertError);
  EXPECT_THROW(Utf8ToCp1252("a\xC3"), EConvertError);  // broken UTF-8
  // Five byte values have no character in cp1252.
  for (char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) EXPECT_THROW(Cp1252ToUtf8(std::string(1, b)), EConvertError);
}

TEST(AnsiFile, WriteAndReadLines) {
  TempFile f;
  WriteAnsiLines(f.Path(), {"Remessa", "Ação Nº 1", ""});
  EXPECT_EQ(f.Bytes(), "Remessa\r\nA\xE7\xE3o N\xBA 1\r\n\r\n");
  // The three breaks in the file give three lines: the last break closes the empty line and does
  // not open a fourth.
  EXPECT_EQ(ReadAnsiLines(f.Path()), (std::vector<std::string>{"Remessa", "Ação Nº 1", ""}));
  EXPECT_EQ(ReadAnsiFile(f.Path()), "Remessa\r\nAção Nº 1\r\n\r\n");
  WriteAnsiLines(f.Path(), {"a", "b"}, "\n");
  EXPECT_EQ(f.Bytes(), "a\nb\n");
  f.Write("x\ry\nz");
  EXPECT_EQ(ReadAnsiLines(f.Path()), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(AnsiFile, AConversionErrorLeavesTheFileAlone) {
  TempFile f;
  f.Write("old");
  // The first line converts and the second fails, so all lines have to be converted before the
  // file is opened for writing. Writing line by line would have replaced "old" with "fine".
  EXPECT_THROW(WriteAnsiLines(f.Path(), {"fine", "bad ✓"}), EConvertError);
  EXPECT_EQ(f.Bytes(), "old");
}

TEST(AnsiFile, InputOutputErrors) {
  EXPECT_THROW(ReadAnsiLines("/nonexistent/dir/file.txt"), EInOutError);
  EXPECT_THROW(WriteAnsiLines("/nonexistent/dir/file.txt", {"a"}), EInOutError);
  TempFile f;
  // The file opens and reads normally, but this byte has no cp1252 character, so the error is one
  // of conversion and not of input.
  f.Write("\x81");
  EXPECT_THROW(ReadAnsiFile(f.Path()), EConvertError);
}

}  // namespace
