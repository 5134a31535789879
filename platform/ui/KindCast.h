#pragma once
// dynamic_cast that remembers, per target type, which component classes are not of it. The properties
// and events by name try a chain of kinds for each name; a failed dynamic_cast walks the whole class
// hierarchy comparing type names, and a window from its stored form makes thousands of them.

#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ui {

template <class T, class From>
  requires std::is_pointer_v<T> && std::is_polymorphic_v<From>
T KindCast(From* from) {
  if (!from) return nullptr;
  struct Seen {
    const std::type_info* type;  // by address: two copies of one type_info only cost a second entry
    bool is;
  };
  thread_local std::vector<Seen> seen;
  const std::type_info* type = &typeid(*from);
  for (const Seen& s : seen)
    if (s.type == type) return s.is ? dynamic_cast<T>(from) : nullptr;
  T to = dynamic_cast<T>(from);
  seen.push_back({type, to != nullptr});
  return to;
}

}  // namespace ui
