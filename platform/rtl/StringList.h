#pragma once
// A list of text lines with name=value access, as the original's string lists: the SQL of a query,
// the parameter list of a database.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

// An index outside the list ("List index out of bounds (5)").
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

class StringList {
 public:
  StringList() = default;
  explicit StringList(std::string_view text) { SetText(text); }

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](int index) const;   // raises EStringListError when out of range
  void Set(int index, std::string line);
  void Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear();
  void Assign(const StringList& other);
  const std::vector<std::string>& Lines() const { return lines_; }

  // Lines joined, each followed by "\r\n" (as the original's Text).
  std::string Text() const;
  // Splits on "\r\n", "\n" or "\r"; a final line break adds no empty line.
  void SetText(std::string_view text);

  // name=value lines: the name is the text before the first '=', matched without regard to ASCII case.
  int IndexOf(std::string_view line) const;          // exact line, case-insensitive
  int IndexOfName(std::string_view name) const;      // -1 when absent
  std::string Name(int index) const;                 // "" for a line without '='
  std::string ValueFromIndex(int index) const;       // "" for a line without '='
  std::string Value(std::string_view name) const;    // "" when absent
  void SetValue(std::string_view name, std::string_view value);  // empty value deletes the line

  // Runs after every change made through this interface.
  std::function<void()> OnChange;

 private:
  void Changed();
  std::vector<std::string> lines_;
};

}  // namespace rtl
