#pragma once
// Properties by name, as a script reads and sets them ("expect F_X.B_Grava.Enabled \"False\"") and as
// translators set texts. Booleans read "True"/"False"; colours by name ("clWhite") or "$00BBGGRR".

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace ui {

// "Caption", "Text", "Hint", "Visible", "Enabled", "ReadOnly", "Checked", "State", "ItemIndex",
// "Items", "Lines", "Color", "TabVisible", "ActivePage", "TabStop", "TabOrder", "Left", "Top", "Width",
// "Height", "Tag", "Name", "ClassName", "Showing", "Focused", "Down", "Glyph", "ShortCut",
// "ModalResult", "KeyPreview", "Value", "Interval", "Title", "Filter", "FileName", "DefaultExt",
// "FontColor", "FontBold", "Cursor" (nullopt when the component has no such property).
std::optional<std::string> GetProperty(const rtl::Component& c, const std::string& property);
// The writable ones of the same list; false when the component has no such writable property.
// Raises EConvertError for a value of the wrong form.
bool SetProperty(rtl::Component& c, const std::string& property, const std::string& value);
// A component by a dotted path of names from 'root' ("Panel1" or "DateEdit1.Inner"); nullptr when absent.
rtl::Component* FindComponentPath(rtl::Component* root, const std::string& path);
// The properties GetProperty knows of a component, for error texts and tools.
std::vector<std::string> PropertyNames(const rtl::Component& c);

}  // namespace ui
