#pragma once
// The parsed form of a .form file, and the parser. Layer internals: windows use StoredForm.h.

#include <memory>
#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "platform/ui/ClassTable.h"
#include "platform/ui/Properties.h"
#include "platform/ui/forms/StoredForm.h"

namespace ui::stored {

struct Item;

struct Value {
  enum Kind { Text, Ident, Number, Set, Lines, Items };
  Kind kind = Text;
  std::string text;         // every kind but Items: what the properties layer is given
  std::vector<Item> items;  // Items
  std::vector<std::string> lines;  // Lines given as quoted strings, each kept (an empty last one too)
  bool block = false;              // Lines given as a text block
  std::vector<std::string> atoms;  // only when parsed with its comments: each atom or element as written
};

// How a property reaches its component, found once for the component's class on the first window
// and kept with the tree: the later windows of the form go straight to it.
enum class Route { Unresolved, Event, Collection, Reference, Plain };

struct Property {
  std::string name;
  Value value;
  int line = 0, endLine = 0;
  mutable const std::type_info* routedFor = nullptr;
  mutable Route route = Route::Unresolved;
  mutable PropertySetter setter = nullptr;        // Plain: the class's setter of the property
  mutable const ClassTable::Event* event = nullptr;  // Event: the class's row of the event,
  mutable const Bindings* handlerOf = nullptr;    // Event: the bindings the handler was found in,
  mutable const Binding* handler = nullptr;       // and the handler
};

struct Item {
  std::vector<Property> properties;
  int line = 0, endLine = 0;
};

struct Node {
  bool inherited = false;
  std::string name, className;  // className may be empty on an inherited node
  int line = 0, endLine = 0;  // endLine: the line of its 'end'
  std::vector<Property> properties;
  std::vector<Node> children;
  mutable const ComponentFactory* factory = nullptr;  // looked up on the first window of the form
};

// A syntax error: its line and what was wrong.
struct ParseError {
  int line;
  std::string message;
};

// A comment of the file: its text from the '#', and whether it has its line to itself.
struct Comment {
  int line;
  bool ownLine;
  std::string text;
};

// Parses a whole file: one root object. Throws ParseError.
Node Parse(std::string_view text);
// The same, for a tool that rewrites the file: keeps its comments and each value's atoms as written.
Node Parse(std::string_view text, std::vector<Comment>& comments);

}  // namespace ui::stored
