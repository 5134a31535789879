/*
 * Holds text lines in one vector and reads them either by position or as name=value pairs. Every
 * edit ends in Changed(), which runs OnChange once the vector has its new content; SetValue gets
 * there through Delete, Set or Add. Lookups scan from the front, so among lines with the same name
 * the first one wins.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

[[noreturn]] void OutOfBounds(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

const std::string& StringList::operator[](int index) const {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  return lines_[static_cast<size_t>(index)];
}

void StringList::Set(int index, std::string line) {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  lines_[static_cast<size_t>(index)] = std::move(line);
  Changed();
}

void StringList::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void StringList::Insert(int index, std::string line) {
  // An index equal to Count() is allowed here, unlike in Set and Delete, and appends the line.
  if (index < 0 || index > Count()) OutOfBounds(index);
  lines_.insert(lines_.begin() + index, std::move(line));
  Changed();
}

void StringList::Delete(int index) {
  if (index < 0 || index >= Count()) OutOfBounds(index);
  lines_.erase(lines_.begin() + index);
  Changed();
}

void StringList::Clear() {
  // Clearing an empty list changes nothing, so OnChange stays silent.
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

void StringList::Assign(const StringList& other) {
  if (&other == this) return;
  // Only the lines are copied; this list keeps its own OnChange.
  lines_ = other.lines_;
  Changed();
}

std::string StringList::Text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void StringList::SetText(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break, so "a\r\n\nb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  // The new lines are complete before the old ones go, so text may point into this very list.
  lines_ = std::move(lines);
  Changed();
}

int StringList::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(lines_[static_cast<size_t>(i)], line)) return i;
  }
  return -1;
}

int StringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& l = lines_[static_cast<size_t>(i)];
    size_t eq = l.find('=');
    if (eq != std::string::npos && SameText(std::string_view(l).substr(0, eq), name)) return i;
  }
  return -1;
}

std::string StringList::Name(int index) const {
  const std::string& l = (*this)[index];
  size_t eq = l.find('=');
  return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string StringList::ValueFromIndex(int index) const {
  const std::string& l = (*this)[index];
  // Only the first '=' splits the line: "a=b=c" has the value "b=c".
  size_t eq = l.find('=');
  return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

std::string StringList::Value(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void StringList::SetValue(std::string_view name, std::string_view value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  // An existing line is rewritten whole, so it takes on the caller's spelling of the name.
  std::string line = std::string(name) + "=" + std::string(value);
  if (i >= 0) Set(i, std::move(line));
  else Add(std::move(line));
}

void StringList::Changed() {
  if (OnChange) OnChange();
}

}  // namespace rtl
