#pragma once
// Properties by name, as a script reads and sets them ("expect F_X.B_Grava.Enabled \"False\"") and as
// translators set texts. Booleans read "True"/"False"; colours by name ("clWhite") or "$00BBGGRR".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"

namespace ui {

// A readable property as its class's table reads it ("Caption", "Enabled", "ItemIndex", ...; "Name",
// "ClassName" and "Tag" of every component); nullopt when the component has no such property.
std::optional<std::string> GetProperty(const rtl::Component& c, const std::string& property);
// The writable ones of the same list; false when the component has no such writable property.
// Raises EConvertError for a value of the wrong form.
bool SetProperty(rtl::Component& c, const std::string& property, const std::string& value);
// One writable property of one class: sets the value as SetProperty would. Raises EConvertError.
using PropertySetter = void (*)(rtl::Component& c, const std::string& value);
// One readable property of one class, as GetProperty gives it.
using PropertyGetter = std::string (*)(const rtl::Component& c);
// The setter SetProperty uses for the component's class and that property name (nullptr when there is
// none), found once per class and name; a caller that sets the same property on many components of a
// class (a stored form's windows) keeps it.
PropertySetter FindPropertySetter(const rtl::Component& c, std::string_view property);
// A component by a dotted path of names from 'root' ("Panel1" or "DateEdit1.Inner"); nullptr when absent.
rtl::Component* FindComponentPath(rtl::Component* root, const std::string& path);
// The properties GetProperty knows of a component (its class's first), for error texts and tools.
std::vector<std::string> PropertyNames(const rtl::Component& c);

}  // namespace ui
