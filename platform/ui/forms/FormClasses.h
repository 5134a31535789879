#pragma once
// What the loader needs to know per class beyond the properties by name: events, collections and the
// properties that name another component. Layer internals.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/ClassTable.h"
#include "platform/ui/Properties.h"
#include "platform/ui/forms/FormTree.h"

namespace ui::stored {

using ui::EventFit;
// Binds the handler (a std::function in a std::any) to the component's event of that name; with a
// null handler, only tells whether the event exists.
EventFit SetEvent(rtl::Component& c, std::string_view event, const std::any* handler);
// The class's row of that event (nullptr when none), which a caller binding it on many components of
// the class keeps.
const ClassTable::Event* FindEvent(const rtl::Component& c, std::string_view event);

// A property whose value names a component of the window, set once every component exists.
bool IsReference(const rtl::Component& c, std::string_view property);
// false when the component has no such reference property or the target is of the wrong kind.
bool SetReference(rtl::Component& c, std::string_view property, rtl::Component* target);

// A collection (grid columns, dataset fields): the file's items replace the collection's. The error
// callback names the item's line and what is wrong; false when the component has no such collection.
using ui::ItemError;
bool SetCollection(rtl::Component& c, std::string_view property, const std::vector<Item>& items, ItemError error,
                   void* ctx);

// Places a created component in the object the file nests it in: a control on its parent (appended
// to a tool bar), a menu item in its menu. Controls on a tool bar are placed after their properties.
void Place(rtl::Component& child, rtl::Component& parent, bool propertiesApplied);

// The properties by name of the layers below the window layer's own (datasets, data-aware controls, grids)
// on top of ui::SetProperty's. FindAnySetter resolves a (class, property) once; nullptr when unknown.
PropertySetter FindAnySetter(const rtl::Component& c, std::string_view property);
bool SetAnyProperty(rtl::Component& c, const std::string& property, const std::string& value);

// The table of a class of a layer above this one (the serial port, its packets and lamps) that stored
// forms name, made by its formName. Registered at start-up, before any form naming it is loaded;
// registering the same table again changes nothing.
void RegisterClassTable(const ClassTable* table);
// The names of every class a stored form may name (ClassTable::formName), for tools and checks.
std::vector<std::string> ClassNames();

}  // namespace ui::stored
