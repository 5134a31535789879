#pragma once
// What each class of components takes by name, as a stored form or a script sets it: one table per
// class with its own properties, events, references to other components and collections, on top of
// its base's. A component's tables are found once for its class, the most derived first (a class's
// row of a name hides its base's), so a lookup is a walk of a few short tables; a new control kind is
// one table beside its family's.

#include <any>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Properties.h"

namespace ui {

namespace stored {
struct Item;
}

enum class EventFit { NoSuchEvent, Bound, WrongType };

// A collection's fault: the item's line and what is wrong (the callback does not return).
using ItemError = void (*)(void* ctx, int line, const std::string& message);

struct ClassTable {
  // A property is read, written or both: a row without a setter (or a getter) leaves that side to
  // the base's row of the same name, if any.
  struct Property {
    const char* name;
    PropertySetter set;
    PropertyGetter get = nullptr;
  };
  struct Event {
    const char* name;
    // Binds the handler (a std::function in a std::any); with a null one, only says the event is there.
    EventFit (*bind)(rtl::Component& c, const std::any* handler);
  };
  struct Reference {
    const char* name;
    // false when the target is not of a kind the property takes (a null one clears it).
    bool (*set)(rtl::Component& c, rtl::Component* target);
  };
  struct Collection {
    const char* name;
    // The file's items replace the collection's; name is the collection's as the file spells it.
    void (*set)(rtl::Component& c, std::string_view name, const std::vector<stored::Item>& items, ItemError error,
                void* ctx);
  };
  using Factory = rtl::Component* (*)(rtl::Component* owner, rtl::Component* parent);

  bool (*is)(const rtl::Component& c);  // the component is of the class
  const ClassTable* base = nullptr;      // a mixin has none
  std::span<const Property> properties = {};
  std::span<const Event> events = {};
  std::span<const Reference> references = {};
  std::span<const Collection> collections = {};
  const char* formName = nullptr;  // a class a stored form names ("TEdit"), made by make
  Factory make = nullptr;
};

template <class T>
bool IsA(const rtl::Component& c) {
  if constexpr (std::is_base_of_v<T, rtl::Component>) return true;
  else return dynamic_cast<const T*>(&c) != nullptr;
}

template <class T>
rtl::Component* MakeA(rtl::Component* owner, rtl::Component*) {
  return new T(owner);
}

// Binds a handler to an event slot of type F.
template <class F>
EventFit PutHandler(F& slot, const std::any* h) {
  if (!h) return EventFit::Bound;
  if (const F* f = std::any_cast<F>(h)) {
    slot = *f;
    return EventFit::Bound;
  }
  return EventFit::WrongType;
}

// Rows of a class T's table: 'x' is the component, 'v' the value, 'k' the referenced component.
// They capture nothing, so that each is a plain function pointer.
#define CLASS_SETTER(T, ...)                                                  \
  +[](rtl::Component& c_, [[maybe_unused]] const std::string& v) {            \
    [[maybe_unused]] auto& x = static_cast<T&>(c_);                           \
    __VA_ARGS__;                                                              \
  }
#define CLASS_GETTER(T, ...)                                                \
  +[](const rtl::Component& c_) -> std::string {                            \
    [[maybe_unused]] const auto& x = static_cast<const T&>(c_);             \
    return __VA_ARGS__;                                                     \
  }
#define CLASS_EVENT(T, E)                                                                           \
  ::ui::ClassTable::Event {                                                                         \
    #E, +[](rtl::Component& c, const std::any* h) { return ::ui::PutHandler(static_cast<T&>(c).E, h); } \
  }
// A reference to a component of kind K (a null target clears it).
#define CLASS_REFERENCE(T, Name, K, ...)                        \
  ::ui::ClassTable::Reference {                                 \
    Name, +[](rtl::Component& c_, rtl::Component* target) {     \
      auto* k = ::ui::KindCast<K*>(target);                     \
      if (target && !k) return false;                           \
      [[maybe_unused]] auto& x = static_cast<T&>(c_);           \
      __VA_ARGS__;                                              \
      return true;                                              \
    }                                                           \
  }

// A list of class tables to look names up in. A table joins its list where it is defined (ListedClass),
// so that a new class is its table and nothing else.
class ClassTables {
 public:
  // 'below': a list whose classes this one has too, found before its own.
  explicit ClassTables(const ClassTables* below = nullptr) : below_(below) {}
  ClassTables(const ClassTables&) = delete;
  ClassTables& operator=(const ClassTables&) = delete;
  // Adds a table (once); what was found of a class before is found again.
  void Add(const ClassTable* table);
  // Every table, the list below's first.
  std::vector<const ClassTable*> All() const;
  // Changes whenever a table joins this list or the one below.
  int Generation() const { return generation_ + (below_ ? below_->Generation() : 0); }
  // The component's tables, the most derived first.
  std::span<const ClassTable* const> Of(const rtl::Component& c) const;
  PropertySetter FindProperty(const rtl::Component& c, std::string_view name) const;
  PropertyGetter FindGetter(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Event* FindEvent(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Reference* FindReference(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Collection* FindCollection(const rtl::Component& c, std::string_view name) const;

 private:
  const ClassTables* below_;
  std::vector<const ClassTable*> tables_;
  int generation_ = 0;
};

// A class table that joins 'list' as it is defined:
//   const ListedClass kLabelClass{WindowClasses(), Made<Label>("TLabel", kCustomLabelClass)};
// It must live in a unit its library links anyway (its family's), so that it is there before main.
struct ListedClass : ClassTable {
  ListedClass(ClassTables& list, const ClassTable& table) : ClassTable(table) { list.Add(this); }
};

// A class a stored form names, with no rows of its own.
template <class T>
constexpr ClassTable Made(const char* formName, const ClassTable& base) {
  return {.is = IsA<T>, .base = &base, .formName = formName, .make = MakeA<T>};
}

// The window layer's own classes (controls, menus, dialogs, timers), which scripts and translators
// read and set properties through.
ClassTables& WindowClasses();
// Tables other layers' classes take as their base.
extern const ListedClass kComponentClass, kControlClass, kWinControlClass, kCustomControlClass, kCustomEditClass,
    kCustomMaskEditClass, kCustomMemoClass, kCustomLabelClass, kCustomCheckBoxClass, kCustomComboBoxClass,
    kCustomRadioGroupClass, kCustomEditorClass, kCustomTextEditorClass, kCustomDateEditClass, kCustomCalcEditClass,
    kCustomPanelClass;

}  // namespace ui
