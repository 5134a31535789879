#pragma once
// dynamic_cast that remembers, per target type, which component classes are of it and which are not. The
// properties and events by name try a chain of kinds for each name; a dynamic_cast walks the class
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
    bool fixed;  // the cast is a fixed offset, as a static_cast computes it
  };
  thread_local std::vector<Seen> seen;
  const std::type_info* type = &typeid(*from);
  for (const Seen& s : seen)
    if (s.type == type) {
      if (!s.is) return nullptr;
      if constexpr (requires { static_cast<T>(from); })
        if (s.fixed) return static_cast<T>(from);
      return dynamic_cast<T>(from);
    }
  T to = dynamic_cast<T>(from);
  bool fixed = false;
  if constexpr (requires { static_cast<T>(from); }) fixed = to && to == static_cast<T>(from);
  seen.push_back({type, to != nullptr, fixed});
  return to;
}

}  // namespace ui
