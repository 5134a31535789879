#pragma once
// The parsed form of a .form file, and the parser. Layer internals: windows use StoredForm.h.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::stored {

struct Item;

struct Value {
  enum Kind { Text, Ident, Number, Set, Lines, Items };
  Kind kind = Text;
  std::string text;         // every kind but Items: what the properties layer is given
  std::vector<Item> items;  // Items
  std::vector<std::string> lines;  // Lines given as quoted strings, each kept (an empty last one too)
};

struct Property {
  std::string name;
  Value value;
  int line = 0;
};

struct Item {
  std::vector<Property> properties;
  int line = 0;
};

struct Node {
  bool inherited = false;
  std::string name, className;  // className may be empty on an inherited node
  int line = 0;
  std::vector<Property> properties;
  std::vector<Node> children;
};

// A syntax error: its line and what was wrong.
struct ParseError {
  int line;
  std::string message;
};

// Parses a whole file: one root object. Throws ParseError.
Node Parse(std::string_view text);

}  // namespace ui::stored
