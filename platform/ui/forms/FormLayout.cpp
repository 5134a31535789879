/*
 * Rewrites the text of a form in one fixed layout. The text is parsed into a tree plus a list of
 * comments, and a single pass over the tree then builds the output string. Blank lines and
 * comments are not in the tree, so the writer finds them again by source line number. Before()
 * runs ahead of an entry to bring over what stood above it, and last_ must then move to the last
 * source line that entry covered, or the next search for blank lines starts at the wrong place.
 */
#include "platform/ui/forms/FormLayout.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "platform/ui/forms/FormTree.h"

namespace ui::stored {

namespace {

constexpr size_t kWidth = 120;
constexpr size_t kFewProperties = 3;

// Columns, not bytes: the forms hold accented captions.
size_t Columns(std::string_view s) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte "é"
  // is one column.
  return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

// A parenthesised list of strings still counts as simple; collections and '|' blocks need lines of
// their own.
bool Simple(const Value& v) { return v.kind != Value::Items && !v.block; }

std::string Inline(const Value& v) {
  if (v.kind == Value::Set) return "[" + Join(v.atoms, ", ") + "]";
  if (v.kind == Value::Lines) return "(" + Join(v.atoms, " ") + ")";
  return Join(v.atoms, ", ");
}

class Writer {
 public:
  Writer(std::string_view text, const std::vector<Comment>& comments) : comments_(comments) {
    blank_.push_back(false);  // lines count from 1
    for (size_t b = 0; b <= text.size();) {
      size_t e = text.find('\n', b);
      if (e == std::string_view::npos) e = text.size();
      const std::string_view l = text.substr(b, e - b);
      // A '\r' counts as blank, so an empty line of a CR LF file is recognised too.
      blank_.push_back(std::all_of(l.begin(), l.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }));
      b = e + 1;
    }
  }

  std::string File(const Node& root) {
    WriteNode(root, 0);
    // INT_MAX lies past every comment, so this flushes those after the root's last line.
    Before(INT_MAX, 0, false);
    return out_;
  }

 private:
  void Line(size_t indent, const std::string& text) {
    // An empty line gets no indentation, so blank lines inside a text block carry no trailing
    // spaces.
    if (!text.empty()) out_.append(indent, ' ').append(text);
    out_ += '\n';
  }
  bool Fits(size_t indent, const std::string& text) const { return indent + Columns(text) <= kWidth; }

  // The comments and a blank line the file has before source line 'line'; a comment that followed code
  // on its line stays at the end of the line written last.
  void Before(int line, size_t indent, bool blankLine = true) {
    while (next_ < comments_.size() && comments_[next_].line < line) {
      const Comment& c = comments_[next_++];
      if (!c.ownLine && !out_.empty()) {
        // Line() ends everything it writes with '\n', so size() - 1 is the spot just in front of
        // that newline.
        out_.insert(out_.size() - 1, " " + c.text);
      } else {
        BlankBefore(c.line);
        Line(indent, c.text);
      }
      last_ = c.line;
    }
    if (blankLine && line != INT_MAX) BlankBefore(line);
  }
  void BlankBefore(int line) {
    if (out_.empty() || out_.ends_with("\n\n")) return;
    for (int l = last_ + 1; l < line && l < static_cast<int>(blank_.size()); ++l)
      if (blank_[l]) {
        out_ += '\n';
        return;
      }
  }
  // The range is half open: a comment on the closing line itself does not prevent joining, because
  // it can follow the joined line.
  bool CommentWithin(int from, int to) const {
    return std::any_of(comments_.begin() + next_, comments_.end(),
                       [&](const Comment& c) { return c.line >= from && c.line < to; });
  }

  // "A = 1; B = 2" when the properties may share one line.
  std::optional<std::string> OneLine(const std::vector<Property>& props, bool leaf, int from, int to) const {
    // nullopt means the entry needs several lines, while an empty string means it has no
    // properties and may still be joined.
    if (!leaf || props.size() > kFewProperties || CommentWithin(from, to)) return std::nullopt;
    std::vector<std::string> parts;
    for (const Property& p : props) {
      if (!Simple(p.value)) return std::nullopt;
      parts.push_back(p.name + " = " + Inline(p.value));
    }
    return Join(parts, "; ");
  }

  void WriteNode(const Node& n, size_t indent) {
    Before(n.line, indent);
    const std::string head =
        (n.inherited ? "inherited " : "object ") + n.name + (n.className.empty() ? "" : ": " + n.className);
    if (auto one = OneLine(n.properties, n.children.empty(), n.line, n.endLine)) {
      const std::string l = head + (one->empty() ? "" : " " + *one) + " end";
      if (Fits(indent, l)) {
        Line(indent, l);
        // The joined line stands for the source through 'end', so blank lines inside the object
        // are not looked at again.
        last_ = n.endLine;
        return;
      }
    }
    Line(indent, head);
    last_ = n.line;
    for (const Property& p : n.properties) WriteProperty(p, indent + 2);
    for (const Node& c : n.children) WriteNode(c, indent + 2);
    Close(n.endLine, indent, "end");
  }

  void WriteItem(const Item& it, size_t indent) {
    Before(it.line, indent);
    if (auto one = OneLine(it.properties, true, it.line, it.endLine)) {
      const std::string l = "item " + (one->empty() ? "" : *one + " ") + "end";
      if (Fits(indent, l)) {
        Line(indent, l);
        last_ = it.endLine;
        return;
      }
    }
    Line(indent, "item");
    last_ = it.line;
    for (const Property& p : it.properties) WriteProperty(p, indent + 2);
    Close(it.endLine, indent, "end");
  }

  void Close(int line, size_t indent, const char* word) {
    // Comments ahead of the closing word belong to the contents and are indented with them; no
    // blank line is put before the word itself.
    Before(line, indent + 2, false);
    Line(indent, word);
    last_ = line;
  }

  void WriteProperty(const Property& p, size_t indent) {
    Before(p.line, indent);
    const std::string head = p.name + " = ";
    const Value& v = p.value;
    // Set before the value is written, so that the first item of a collection measures its blank
    // lines from here.
    last_ = p.line;
    if (v.kind == Value::Items) {
      if (v.items.empty()) {
        Line(indent, head + "<>");
      } else {
        Line(indent, head + "<");
        for (const Item& it : v.items) WriteItem(it, indent + 2);
        Close(p.endLine, indent, ">");
      }
    } else if (v.block) {
      Line(indent, head + "|");
      // The parser joined the block's lines with CR LF; they are split again there and indented
      // under the property. An empty block writes just the '|'.
      for (size_t b = 0; b < v.text.size();) {
        size_t e = v.text.find("\r\n", b);
        if (e == std::string::npos) e = v.text.size();
        Line(indent + 2, v.text.substr(b, e - b));
        b = e + 2;
      }
    } else if (v.kind == Value::Lines && !Fits(indent, head + Inline(v))) {
      Line(indent, head + "(");
      for (const std::string& a : v.atoms) Line(indent + 2, a);
      Line(indent, ")");
    } else {
      Line(indent, head + Inline(v));
    }
    last_ = p.endLine;
  }

  // Only a reference, so the caller's vector must outlive the writer.
  const std::vector<Comment>& comments_;
  std::vector<bool> blank_;
  size_t next_ = 0;
  int last_ = 0;  // the last source line written
  std::string out_;
};

}  // namespace

std::string Layout(std::string_view text) {
  std::vector<Comment> comments;
  // Parsing has to come first, since it fills the comments the writer walks through.
  const Node root = Parse(text, comments);
  return Writer(text, comments).File(root);
}

}  // namespace ui::stored
