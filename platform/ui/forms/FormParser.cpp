/*
 * Turns the text of a form into a tree of nodes, properties and values by recursive descent. The
 * lexer hands out one token at a time and the parser looks at just one, cur_; a parse method
 * starts on the first token of its construct and returns with cur_ on the token after it. Errors
 * are thrown as ParseError with a line number, so no partial tree is returned. When the caller
 * passes a comment list, the lexer also collects comments and the parser keeps the atoms of values
 * as written; otherwise both are dropped.
 */
#include <algorithm>
#include <cctype>

#include "platform/ui/forms/FormTree.h"

// Needs nothing but the standard library: the build's form tool compiles this file on its own.
namespace ui::stored {

namespace {

// Ignores case but needs equal length: "End" matches "end", "ending" does not.
bool SameWord(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

bool Blank(std::string_view l) {
  return std::all_of(l.begin(), l.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

enum class Tok { Ident, String, Number, Punct, Block, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;
  int line = 0;
  int endLine = 0;  // a text block's last line that holds text
};

// The cast matters: the <cctype> functions are undefined for negative char values, which bytes of
// accented letters can be.
bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The dot is part of the name, so "Font.Size" is one token.
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

class Lexer {
 public:
  // The lexer keeps a view, so the text must live as long as it does; comments may be null.
  Lexer(std::string_view s, std::vector<Comment>* comments) : s_(s), comments_(comments) {}

  Token Next() {
    SkipBlank();
    Token t;
    t.line = t.endLine = line_;
    // The default kind is End, so calls past the end of the text keep returning End.
    if (p_ >= s_.size()) return t;
    const char c = s_[p_];
    if (IdentStart(c)) {
      const size_t b = p_;
      while (p_ < s_.size() && IdentChar(s_[p_])) ++p_;
      t.kind = Tok::Ident;
      t.text = s_.substr(b, p_ - b);
      return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && p_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_ + 1])))) {
      const size_t b = p_++;
      while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) ++p_;
      t.kind = Tok::Number;
      t.text = s_.substr(b, p_ - b);
      return t;
    }
    if (c == '\'') {
      t.kind = Tok::String;
      ++p_;
      for (;;) {
        // A string may not run over a line end.
        if (p_ >= s_.size() || s_[p_] == '\n') throw ParseError{line_, "unterminated string"};
        if (s_[p_] == '\'') {
          // A doubled quote stands for one: 'it''s' yields it's.
          if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
            t.text += '\'';
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        t.text += s_[p_++];
      }
      return t;
    }
    if (c == '|') {
      ++p_;
      t.kind = Tok::Block;
      // ReadBlock moves endLine to the last line with text; for an empty block it stays on the
      // line of the '|'.
      t.text = ReadBlock(t.endLine);
      return t;
    }
    if (std::string_view("=:;,[]()<>").find(c) != std::string_view::npos) {
      ++p_;
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      return t;
    }
    throw ParseError{line_, std::string("unexpected character '") + c + "'"};
  }

 private:
  void SkipBlank() {
    while (p_ < s_.size()) {
      const char c = s_[p_];
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '#') {
        // This runs only between tokens, so a '#' inside a quoted string or a text block is
        // ordinary text.
        const size_t b = p_;
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
        if (comments_) {
          std::string_view text = s_.substr(b, p_ - b);
          while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
          // The comment has a line to itself when only indentation precedes it: "  # x" has
          // indentation 2 and offset 2, while "A = 1 # x" has 0 and 6.
          comments_->push_back({line_, IndentOfLineAt(b) == b - LineStart(b), std::string(text)});
        }
      } else {
        break;
      }
    }
  }

  size_t LineStart(size_t pos) const {
    if (pos == 0) return 0;
    // Searching from pos - 1 keeps a '\n' at pos itself with the line it ends, which ReadBlock
    // needs when '|' is directly followed by the line end.
    const size_t b = s_.rfind('\n', pos - 1);
    return b == std::string_view::npos ? 0 : b + 1;
  }

  // Indentation of the line holding position 'pos'.
  size_t IndentOfLineAt(size_t pos) const {
    const size_t b = LineStart(pos);
    size_t i = b;
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
    return i - b;
  }

  // The lines after '|' that are indented deeper than the line holding it, their common indentation
  // removed, joined by CR LF; trailing blank lines are dropped.
  std::string ReadBlock(int& lastLine) {
    const size_t own = IndentOfLineAt(p_);
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r')) ++p_;
    // Nothing but white space may follow the '|', not even a comment.
    if (p_ < s_.size() && s_[p_] != '\n') throw ParseError{line_, "a text block starts at the end of its line"};
    std::vector<std::string_view> lines;
    size_t minIndent = std::string_view::npos;
    // At the top of each round p_ stands on the '\n' before the candidate line. When the loop
    // stops at a line outside the block, that '\n' is left for SkipBlank, which counts it; line_
    // would be off by one if it were consumed here.
    while (p_ < s_.size()) {
      const size_t b = p_ + 1;  // past the '\n'
      size_t e = s_.find('\n', b);
      if (e == std::string_view::npos) e = s_.size();
      std::string_view l = s_.substr(b, e - b);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      size_t ind = 0;
      while (ind < l.size() && (l[ind] == ' ' || l[ind] == '\t')) ++ind;
      const bool blank = ind == l.size();
      // Blank lines never end a block, whatever their indentation; the first line with text that
      // is not deeper than the '|' line does.
      if (!blank && ind <= own) break;
      if (b > s_.size()) break;
      lines.push_back(l);
      ++line_;
      if (!blank) {
        minIndent = std::min(minIndent, ind);
        lastLine = line_;
      }
      p_ = e;
    }
    while (!lines.empty() && Blank(lines.back())) lines.pop_back();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) out += "\r\n";
      // With '|' on a line indented by 4 and text lines indented by 6 and 8, minIndent is 6 and
      // the second line keeps 2 spaces. Blank lines shorter than minIndent become empty.
      if (lines[i].size() > minIndent) out += lines[i].substr(minIndent);
    }
    return out;
  }

  std::string_view s_;
  std::vector<Comment>* comments_;
  size_t p_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  Parser(std::string_view s, std::vector<Comment>* comments) : lex_(s, comments), spelled_(comments != nullptr) {
    // Loads the first token, so cur_ is valid before File() tests it.
    Advance();
  }

  Node File() {
    if (!IsKeyword("object") && !IsKeyword("inherited")) Fail("a form starts with 'object' or 'inherited'");
    Node root = ParseNode();
    while (IsPunct(";")) Advance();
    if (cur_.kind != Tok::End) Fail("text after the root object's 'end'");
    return root;
  }

 private:
  void Advance() {
    // Remembers where the token being left ended; ParseProperty needs it after cur_ has moved on.
    lastEnd_ = cur_.endLine;
    cur_ = lex_.Next();
  }
  // A value's atoms as written, kept only for the layout tool.
  void Spell(Value& v, std::string atom) {
    if (spelled_) v.atoms.push_back(std::move(atom));
  }
  // Undoes the lexer's unquoting, so the layout can write the string back as a valid literal.
  static std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
  }
  [[noreturn]] void Fail(const std::string& m) const { throw ParseError{cur_.line, m}; }
  bool IsKeyword(const char* k) const { return cur_.kind == Tok::Ident && SameWord(cur_.text, k); }
  bool IsPunct(const char* p) const { return cur_.kind == Tok::Punct && cur_.text == p; }
  void Expect(const char* p) {
    if (!IsPunct(p)) Fail(std::string("'") + p + "' expected");
    Advance();
  }
  std::string Name(const char* what) {
    if (cur_.kind != Tok::Ident) Fail(std::string(what) + " expected");
    std::string n = cur_.text;
    Advance();
    return n;
  }

  // Expects cur_ on 'object' or 'inherited', which the callers have checked.
  Node ParseNode() {
    Node n;
    n.line = cur_.line;
    n.inherited = IsKeyword("inherited");
    Advance();
    n.name = Name("a component name");
    if (IsPunct(":")) {
      Advance();
      n.className = Name("a class name");
    } else if (!n.inherited) {
      Fail("'" + n.name + "': a new object names its class ('object " + n.name + ": TClass')");
    }
    for (;;) {
      // Semicolons are optional separators, and repeated ones are skipped.
      if (IsPunct(";")) {
        Advance();
      } else if (IsKeyword("end")) {
        // The keywords must be tested before the general identifier case, or 'end' would be read
        // as a property name.
        n.endLine = cur_.line;
        Advance();
        return n;
      } else if (IsKeyword("object") || IsKeyword("inherited")) {
        n.children.push_back(ParseNode());
      } else if (cur_.kind == Tok::Ident) {
        n.properties.push_back(ParseProperty());
      } else if (cur_.kind == Tok::End) {
        // Reports the line where the unclosed object begins, as the end of the text would say
        // little about which one it is.
        throw ParseError{n.line, "'" + n.name + "' has no 'end'"};
      } else {
        Fail("a property, an object or 'end' expected");
      }
    }
  }

  Property ParseProperty() {
    Property p;
    p.line = cur_.line;
    p.name = Name("a property name");
    Expect("=");
    p.value = ParseValue();
    p.endLine = lastEnd_;
    return p;
  }

  Value ParseValue() {
    Value v;
    if (IsPunct("[")) {
      Advance();
      v.kind = Value::Set;
      while (!IsPunct("]")) {
        // The text is empty only before the first element, so each later one needs a comma. "[a,
        // b]" becomes the text "[a,b]" with atoms a and b, and "[a,]" fails for want of an
        // element.
        if (!v.text.empty()) Expect(",");
        if (cur_.kind == Tok::Ident) Spell(v, cur_.text);
        v.text += (v.text.empty() ? "" : ",") + Name("a set element");
      }
      Advance();
      v.text = "[" + v.text + "]";
      return v;
    }
    if (IsPunct("(")) {
      Advance();
      v.kind = Value::Lines;
      // An empty v.text could not tell the first line from later ones, since that line may itself
      // be empty: ('' 'b') must give CR LF followed by b.
      bool first = true;
      while (!IsPunct(")")) {
        if (cur_.kind != Tok::String) Fail("a quoted line or ')' expected");
        if (!first) v.text += "\r\n";
        v.text += cur_.text;
        v.lines.push_back(cur_.text);
        Spell(v, Quoted(cur_.text));
        first = false;
        Advance();
      }
      Advance();
      return v;
    }
    if (IsPunct("<")) {
      Advance();
      v.kind = Value::Items;
      while (!IsPunct(">")) {
        if (IsPunct(";")) {
          Advance();
          continue;
        }
        if (!IsKeyword("item")) Fail("'item' or '>' expected");
        Item it;
        it.line = cur_.line;
        Advance();
        while (!IsKeyword("end")) {
          if (IsPunct(";")) {
            Advance();
            continue;
          }
          if (cur_.kind == Tok::End) throw ParseError{it.line, "an 'item' has no 'end'"};
          it.properties.push_back(ParseProperty());
        }
        it.endLine = cur_.line;
        Advance();
        v.items.push_back(std::move(it));
      }
      Advance();
      return v;
    }
    if (cur_.kind == Tok::Block) {
      v.kind = Value::Lines;
      // Shares its kind with the parenthesised list, but only text is filled; lines and atoms stay
      // empty, so users of the value must check block.
      v.block = true;
      v.text = cur_.text;
      Advance();
      return v;
    }
    int atoms = 0;
    for (;;) {
      // These words cannot be values, so a property with nothing after '=' fails here instead of
      // swallowing the 'end' that follows.
      if ((cur_.kind != Tok::String && cur_.kind != Tok::Number && cur_.kind != Tok::Ident) || IsKeyword("end") ||
          IsKeyword("object") || IsKeyword("inherited") || IsKeyword("item"))
        Fail("a value expected");
      v.kind = cur_.kind == Tok::String ? Value::Text : cur_.kind == Tok::Number ? Value::Number : Value::Ident;
      if (atoms++) v.text += ',';
      v.text += cur_.text;
      Spell(v, cur_.kind == Tok::String ? Quoted(cur_.text) : cur_.text);
      Advance();
      if (!IsPunct(",")) break;
      Advance();
    }
    // A single atom keeps the kind of its token, but a list is text: 1, 2, 3 becomes the Text
    // value "1,2,3".
    if (atoms > 1) v.kind = Value::Text;
    return v;
  }

  Lexer lex_;
  bool spelled_;
  Token cur_;
  int lastEnd_ = 0;
};

}  // namespace

Node Parse(std::string_view text) { return Parser(text, nullptr).File(); }

// Comments are appended in source order, which the layout's single forward pass over them relies
// on.
Node Parse(std::string_view text, std::vector<Comment>& comments) { return Parser(text, &comments).File(); }

}  // namespace ui::stored
