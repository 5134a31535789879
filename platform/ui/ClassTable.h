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
  struct Property {
    const char* name;
    PropertySetter set;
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
  return dynamic_cast<const T*>(&c) != nullptr;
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

// A list of class tables to look names up in.
class ClassTables {
 public:
  explicit ClassTables(std::vector<const ClassTable*> tables) : tables_(std::move(tables)) {}
  std::span<const ClassTable* const> All() const { return tables_; }
  // Adds a table (once); what was found of a class before is found again.
  void Add(const ClassTable* table);
  // The component's tables, the most derived first.
  std::span<const ClassTable* const> Of(const rtl::Component& c) const;
  PropertySetter FindProperty(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Event* FindEvent(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Reference* FindReference(const rtl::Component& c, std::string_view name) const;
  const ClassTable::Collection* FindCollection(const rtl::Component& c, std::string_view name) const;

 private:
  std::vector<const ClassTable*> tables_;
  int generation_ = 0;
};

// The window layer's own classes (controls, menus, dialogs, timers).
const ClassTables& WindowClasses();
// Tables other layers' classes take as their base.
extern const ClassTable kComponentClass, kControlClass, kWinControlClass, kCustomControlClass, kCustomEditClass,
    kCustomMaskEditClass, kCustomMemoClass, kCustomLabelClass, kCustomCheckBoxClass, kCustomComboBoxClass,
    kCustomRadioGroupClass, kCustomEditorClass, kCustomTextEditorClass, kCustomDateEditClass, kCustomCalcEditClass,
    kCustomPanelClass;

}  // namespace ui
