#include "platform/ui/Properties.h"

#include <array>
#include <climits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"

namespace ui {

namespace {

std::string B(bool v) { return v ? "True" : "False"; }

bool ParseBool(const std::string& s) {
  if (rtl::SameText(s, "True") || s == "1") return true;
  if (rtl::SameText(s, "False") || s == "0") return false;
  throw rtl::EConvertError("'" + s + "' is not a valid boolean value");
}

int ParseInt(const std::string& s) {
  int64_t v;
  if (rtl::TryStrToInt(s, v) && v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  throw rtl::EConvertError("'" + s + "' is not a valid integer value");
}

std::string JoinLines(const rtl::StringList& l) {
  std::string s = l.Text();
  if (s.size() >= 2) s.resize(s.size() - 2);
  return s;
}

const char* const kNames[] = {"Name", "ClassName", "Tag", "Caption", "Text", "Hint", "Visible", "Enabled",
                              "Showing", "Color", "Left", "Top", "Width", "Height", "Cursor", "FontColor",
                              "FontBold", "ReadOnly", "Checked", "State", "ItemIndex", "Items", "Lines",
                              "TabVisible", "ActivePage", "TabStop", "TabOrder", "Focused", "Down", "Glyph",
                              "ShortCut", "ModalResult", "KeyPreview", "Value", "Interval", "Title", "Filter",
                              "FileName", "DefaultExt"};

// An enumerated value by its stored name ("alTop"), without regard to case.
template <class E>
E ParseEnum(const std::string& v, std::initializer_list<std::pair<const char*, E>> names) {
  for (const auto& [n, e] : names)
    if (rtl::SameText(v, n)) return e;
  throw rtl::EConvertError("'" + v + "' is not a valid value");
}

// "[biSystemMenu,biMinimize]" into bits.
template <class Bits>
Bits ParseSet(const std::string& v, std::initializer_list<std::pair<const char*, Bits>> names) {
  std::string inner = rtl::Trim(v);
  if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']')
    throw rtl::EConvertError("'" + v + "' is not a set ([a, b])");
  Bits out = 0;
  for (const std::string& part : rtl::Split(inner.substr(1, inner.size() - 2), ',')) {
    const std::string e = rtl::Trim(part);
    if (e.empty()) continue;
    out |= ParseEnum<Bits>(e, names);
  }
  return out;
}

Align ParseAlign(const std::string& v) {
  return ParseEnum<Align>(v, {{"alNone", Align::None}, {"alTop", Align::Top}, {"alBottom", Align::Bottom},
                              {"alLeft", Align::Left}, {"alRight", Align::Right}, {"alClient", Align::Client}});
}

Alignment ParseAlignment(const std::string& v) {
  return ParseEnum<Alignment>(v, {{"taLeftJustify", Alignment::LeftJustify},
                                  {"taRightJustify", Alignment::RightJustify}, {"taCenter", Alignment::Center}});
}

PanelBevel ParsePanelBevel(const std::string& v) {
  return ParseEnum<PanelBevel>(v, {{"bvNone", PanelBevel::None}, {"bvLowered", PanelBevel::Lowered},
                                   {"bvRaised", PanelBevel::Raised}, {"bvSpace", PanelBevel::Space}});
}

BorderStyle ParseBorderStyle(const std::string& v) {
  return ParseEnum<BorderStyle>(v, {{"bsNone", BorderStyle::None}, {"bsSingle", BorderStyle::Single},
                                    {"bsSizeable", BorderStyle::Sizeable}, {"bsDialog", BorderStyle::Dialog},
                                    {"bsToolWindow", BorderStyle::ToolWindow},
                                    {"bsSizeToolWin", BorderStyle::SizeToolWin}});
}

ModalResult ParseModalResult(const std::string& v) {
  int64_t n;
  if (rtl::TryStrToInt(v, n)) return static_cast<ModalResult>(n);
  return ParseEnum<ModalResult>(v, {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
                                    {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}});
}

// "Left, Top, Width, Height".
std::array<int, 4> ParseBounds(const std::string& v) {
  std::array<int, 4> out{};
  std::string_view rest = v;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    if ((comma == std::string_view::npos) != (i == 3))
      throw rtl::EConvertError("'" + v + "' is not Left, Top, Width, Height");
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && static_cast<unsigned char>(part.front()) <= ' ') part.remove_prefix(1);
    while (!part.empty() && static_cast<unsigned char>(part.back()) <= ' ') part.remove_suffix(1);
    int64_t n;
    if (!rtl::TryStrToInt(part, n) || n < INT_MIN || n > INT_MAX)
      throw rtl::EConvertError("'" + std::string(part) + "' is not a valid integer value");
    out[i] = static_cast<int>(n);
    if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
  }
  return out;
}

// A setter for components of class T: 'x' is the component, 'v' the value. Captures nothing, so that
// it is a plain function pointer kept per (class, property).
#define SETTER(T, ...) \
  +[](rtl::Component& c_, [[maybe_unused]] const std::string& v) { [[maybe_unused]] auto& x = static_cast<T&>(c_); __VA_ARGS__; }

Cursor ParseCursor(const std::string& v) {
  int64_t n;
  if (rtl::TryStrToInt(v, n)) return static_cast<Cursor>(n);
  return ParseEnum<Cursor>(v, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crCross", crCross},
                               {"crIBeam", crIBeam}, {"crHourGlass", crHourGlass}, {"crSQLWait", crSQLWait},
                               {"crNo", crNo}, {"crHelp", crHelp}, {"crHandPoint", crHandPoint},
                               {"crSizeAll", crSizeAll}});
}

double ParseNumber(const std::string& v) {
  auto d = rtl::ParseCanonicalFloat(v);
  if (!d) throw rtl::EConvertError("'" + v + "' is not a number");
  return *d;
}

// The properties a stored form sets that a script does not read back: layout and kinds.
PropertySetter DesignSetterOf(const Control& c, std::string_view p) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Align")) return SETTER(Control, x.SetAlign(ParseAlign(v)));
  if (is("Bounds")) return SETTER(Control, const auto b = ParseBounds(v); x.SetBounds(b[0], b[1], b[2], b[3]));
  if (is("ShowHint")) return SETTER(Control, x.SetShowHint(ParseBool(v)));
  if (is("Cursor")) return SETTER(Control, x.SetCursor(ParseCursor(v)));
  if (KindCast<const Form*>(&c)) {
    if (is("ClientWidth")) return SETTER(Form, x.SetClientWidth(ParseInt(v)));
    if (is("ClientHeight")) return SETTER(Form, x.SetClientHeight(ParseInt(v)));
    if (is("BorderStyle")) return SETTER(Form, x.SetBorderStyle(ParseBorderStyle(v)));
    if (is("BorderIcons"))
      return SETTER(Form, x.SetBorderIcons(ParseSet<BorderIcons>(
                              v, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                  {"biMaximize", biMaximize}, {"biHelp", biHelp}})));
    if (is("Position"))
      return SETTER(Form, x.SetPosition(ParseEnum<FormPosition>(
                              v, {{"poDesigned", FormPosition::Designed}, {"poDefault", FormPosition::Default},
                                  {"poDefaultPosOnly", FormPosition::DefaultPosOnly},
                                  {"poDefaultSizeOnly", FormPosition::DefaultSizeOnly},
                                  {"poScreenCenter", FormPosition::ScreenCenter},
                                  {"poDesktopCenter", FormPosition::DesktopCenter},
                                  {"poMainFormCenter", FormPosition::MainFormCenter},
                                  {"poOwnerFormCenter", FormPosition::OwnerFormCenter}})));
    if (is("FormStyle"))
      return SETTER(Form, x.SetFormStyle(ParseEnum<FormStyle>(
                              v, {{"fsNormal", FormStyle::Normal}, {"fsMDIChild", FormStyle::MDIChild},
                                  {"fsMDIForm", FormStyle::MDIForm}, {"fsStayOnTop", FormStyle::StayOnTop}})));
    if (is("WindowState"))
      return SETTER(Form, x.SetWindowState(ParseEnum<WindowState>(
                              v, {{"wsNormal", WindowState::Normal}, {"wsMinimized", WindowState::Minimized},
                                  {"wsMaximized", WindowState::Maximized}})));
    if (is("ModalResult")) return SETTER(Form, x.SetModalResult(ParseModalResult(v)));
    return nullptr;
  }
  if (KindCast<const CustomPanel*>(&c)) {
    if (is("BevelOuter")) return SETTER(CustomPanel, x.SetBevelOuter(ParsePanelBevel(v)));
    if (is("BevelInner")) return SETTER(CustomPanel, x.SetBevelInner(ParsePanelBevel(v)));
    if (is("Alignment")) return SETTER(CustomPanel, x.SetAlignment(ParseAlignment(v)));
    return nullptr;
  }
  if (KindCast<const ToolBar*>(&c)) {
    if (is("ButtonWidth")) return SETTER(ToolBar, x.SetButtonWidth(ParseInt(v)));
    if (is("ButtonHeight")) return SETTER(ToolBar, x.SetButtonHeight(ParseInt(v)));
    if (is("Flat")) return SETTER(ToolBar, x.SetFlat(ParseBool(v)));
    if (is("ShowCaptions")) return SETTER(ToolBar, x.SetShowCaptions(ParseBool(v)));
    return nullptr;
  }
  if (KindCast<const SpeedButton*>(&c)) {
    if (is("Flat")) return SETTER(SpeedButton, x.SetFlat(ParseBool(v)));
    if (is("GroupIndex")) return SETTER(SpeedButton, x.SetGroupIndex(ParseInt(v)));
    if (is("AllowAllUp")) return SETTER(SpeedButton, x.SetAllowAllUp(ParseBool(v)));
    if (is("NumGlyphs")) return SETTER(SpeedButton, x.SetNumGlyphs(ParseInt(v)));
    if (is("Layout"))
      return SETTER(SpeedButton, x.SetLayout(ParseEnum<ButtonLayout>(
                                     v, {{"blGlyphLeft", ButtonLayout::GlyphLeft},
                                         {"blGlyphRight", ButtonLayout::GlyphRight},
                                         {"blGlyphTop", ButtonLayout::GlyphTop},
                                         {"blGlyphBottom", ButtonLayout::GlyphBottom}})));
    return nullptr;
  }
  if (KindCast<const ToolButton*>(&c)) {
    if (is("Style"))
      return SETTER(ToolButton, x.SetStyle(ParseEnum<ToolButtonStyle>(
                                    v, {{"tbsButton", ToolButtonStyle::Button}, {"tbsCheck", ToolButtonStyle::Check},
                                        {"tbsDropDown", ToolButtonStyle::DropDown},
                                        {"tbsSeparator", ToolButtonStyle::Separator},
                                        {"tbsDivider", ToolButtonStyle::Divider}})));
    if (is("ImageIndex")) return SETTER(ToolButton, x.SetImageIndex(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const Bevel*>(&c)) {
    if (is("Shape"))
      return SETTER(Bevel, x.SetShape(ParseEnum<BevelShape>(
                               v, {{"bsBox", BevelShape::Box}, {"bsFrame", BevelShape::Frame},
                                   {"bsTopLine", BevelShape::TopLine}, {"bsBottomLine", BevelShape::BottomLine},
                                   {"bsLeftLine", BevelShape::LeftLine}, {"bsRightLine", BevelShape::RightLine},
                                   {"bsSpacer", BevelShape::Spacer}})));
    if (is("Style"))
      return SETTER(Bevel, x.SetStyle(ParseEnum<BevelKind>(
                               v, {{"bsLowered", BevelKind::Lowered}, {"bsRaised", BevelKind::Raised}})));
    return nullptr;
  }
  if (KindCast<const CustomLabel*>(&c)) {
    if (is("AutoSize")) return SETTER(CustomLabel, x.SetAutoSize(ParseBool(v)));
    if (is("WordWrap")) return SETTER(CustomLabel, x.SetWordWrap(ParseBool(v)));
    if (is("Transparent")) return SETTER(CustomLabel, x.SetTransparent(ParseBool(v)));
    if (is("Alignment")) return SETTER(CustomLabel, x.SetAlignment(ParseAlignment(v)));
    return nullptr;
  }
  if (KindCast<const CustomComboBox*>(&c)) {
    if (is("Style"))
      return SETTER(CustomComboBox, x.SetStyle(ParseEnum<ComboBoxStyle>(
                                        v, {{"csDropDown", ComboBoxStyle::DropDown},
                                            {"csSimple", ComboBoxStyle::Simple},
                                            {"csDropDownList", ComboBoxStyle::DropDownList},
                                            {"csOwnerDrawFixed", ComboBoxStyle::OwnerDrawFixed},
                                            {"csOwnerDrawVariable", ComboBoxStyle::OwnerDrawVariable}})));
    if (is("Sorted")) return SETTER(CustomComboBox, x.SetSorted(ParseBool(v)));
    if (is("DropDownCount")) return SETTER(CustomComboBox, x.SetDropDownCount(ParseInt(v)));
    if (is("MaxLength")) return SETTER(CustomComboBox, x.SetMaxLength(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const Button*>(&c)) {
    if (is("Default")) return SETTER(Button, x.SetDefault(ParseBool(v)));
    if (is("Cancel")) return SETTER(Button, x.SetCancel(ParseBool(v)));
    if (is("ModalResult")) return SETTER(Button, x.SetModalResult(ParseModalResult(v)));
    return nullptr;
  }
  if (KindCast<const NumEdit*>(&c)) {
    if (is("Value")) return SETTER(NumEdit, x.SetValue(ParseNumber(v)));
    if (is("Decimals")) return SETTER(NumEdit, x.SetDecimals(ParseInt(v)));
    if (is("Alignment")) return SETTER(NumEdit, x.SetAlignment(ParseAlignment(v)));
    if (is("ShowSeparator")) return SETTER(NumEdit, x.SetShowSeparator(ParseBool(v)));
    if (is("MinValue")) return SETTER(NumEdit, x.SetMinValue(ParseNumber(v)));
    if (is("MaxValue")) return SETTER(NumEdit, x.SetMaxValue(ParseNumber(v)));
    if (is("AutoSelect")) return SETTER(NumEdit, x.SetAutoSelect(ParseBool(v)));
    if (is("MaxLength")) return SETTER(NumEdit, x.SetMaxLength(ParseInt(v)));
    return nullptr;
  }
  if (auto* edit = KindCast<const CustomEdit*>(&c)) {
    const bool memo = KindCast<const CustomMemo*>(edit);
    if (is("MaxLength")) return SETTER(CustomEdit, x.SetMaxLength(ParseInt(v)));
    if (is("AutoSelect")) return SETTER(CustomEdit, x.SetAutoSelect(ParseBool(v)));
    if (is("CharCase"))
      return SETTER(CustomEdit, x.SetCharCase(ParseEnum<EditCharCase>(
                                    v, {{"ecNormal", EditCharCase::Normal}, {"ecUpperCase", EditCharCase::UpperCase},
                                        {"ecLowerCase", EditCharCase::LowerCase}})));
    if (is("BorderStyle")) return SETTER(CustomEdit, x.SetBorderStyle(ParseBorderStyle(v)));
    if (memo && is("WantReturns")) return SETTER(CustomMemo, x.SetWantReturns(ParseBool(v)));
    if (memo && is("WantTabs")) return SETTER(CustomMemo, x.SetWantTabs(ParseBool(v)));
    if (memo && is("WordWrap")) return SETTER(CustomMemo, x.SetWordWrap(ParseBool(v)));
    if (memo && is("ScrollBars"))
      return SETTER(CustomMemo, x.SetScrollBars(ParseEnum<ScrollStyle>(
                                    v, {{"ssNone", ScrollStyle::None}, {"ssHorizontal", ScrollStyle::Horizontal},
                                        {"ssVertical", ScrollStyle::Vertical}, {"ssBoth", ScrollStyle::Both}})));
    if (KindCast<const CustomMaskEdit*>(edit) && is("EditMask")) return SETTER(CustomMaskEdit, x.SetEditMask(v));
    return nullptr;
  }
  if (KindCast<const CustomCheckBox*>(&c)) {
    if (is("AllowGrayed")) return SETTER(CustomCheckBox, x.SetAllowGrayed(ParseBool(v)));
    return nullptr;
  }
  if (KindCast<const CustomRadioGroup*>(&c)) {
    if (is("Columns")) return SETTER(CustomRadioGroup, x.SetColumns(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const Image*>(&c)) {
    if (is("Stretch")) return SETTER(Image, x.SetStretch(ParseBool(v)));
    if (is("Center")) return SETTER(Image, x.SetCenter(ParseBool(v)));
    if (is("Transparent")) return SETTER(Image, x.SetTransparent(ParseBool(v)));
    if (is("Picture")) return SETTER(Image, x.SetPicture(v));
    return nullptr;
  }
  if (KindCast<const TabSheet*>(&c)) {
    if (is("PageIndex")) return SETTER(TabSheet, x.SetPageIndex(ParseInt(v)));
    if (is("ImageIndex")) return SETTER(TabSheet, x.SetImageIndex(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const Splitter*>(&c)) {
    if (is("MinSize")) return SETTER(Splitter, x.SetMinSize(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const StatusBar*>(&c)) {
    if (is("SimplePanel")) return SETTER(StatusBar, x.SetSimplePanel(ParseBool(v)));
    if (is("SimpleText")) return SETTER(StatusBar, x.SetSimpleText(v));
    return nullptr;
  }
  if (KindCast<const CustomListBox*>(&c)) {
    if (is("Sorted")) return SETTER(CustomListBox, x.SetSorted(ParseBool(v)));
    return nullptr;
  }
  return nullptr;
}

// Every writable property by name; the chain runs once per (class, property).
PropertySetter SetterOf(const rtl::Component& comp, std::string_view p) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Tag")) return SETTER(rtl::Component, x.SetTag(ParseInt(v)));
  if (KindCast<const MenuItem*>(&comp)) {
    if (is("Caption")) return SETTER(MenuItem, x.SetCaption(v));
    if (is("Hint")) return SETTER(MenuItem, x.SetHint(v));
    if (is("Visible")) return SETTER(MenuItem, x.SetVisible(ParseBool(v)));
    if (is("Enabled")) return SETTER(MenuItem, x.SetEnabled(ParseBool(v)));
    if (is("Checked")) return SETTER(MenuItem, x.SetChecked(ParseBool(v)));
    if (is("ShortCut")) return SETTER(MenuItem, x.SetShortCut(v));
    if (is("AutoCheck")) return SETTER(MenuItem, x.SetAutoCheck(ParseBool(v)));
    if (is("RadioItem")) return SETTER(MenuItem, x.SetRadioItem(ParseBool(v)));
    if (is("GroupIndex")) return SETTER(MenuItem, x.SetGroupIndex(ParseInt(v)));
    return nullptr;
  }
  if (KindCast<const OpenDialog*>(&comp)) {
    if (is("Title")) return SETTER(OpenDialog, x.Title = v);
    if (is("Filter")) return SETTER(OpenDialog, x.Filter = v);
    if (is("FileName")) return SETTER(OpenDialog, x.FileName = v);
    if (is("DefaultExt")) return SETTER(OpenDialog, x.DefaultExt = v);
    return nullptr;
  }
  if (KindCast<const Timer*>(&comp)) {
    if (is("Enabled")) return SETTER(Timer, x.SetEnabled(ParseBool(v)));
    if (is("Interval")) return SETTER(Timer, x.SetInterval(ParseInt(v)));
    return nullptr;
  }
  auto* c = KindCast<const Control*>(&comp);
  if (!c) return nullptr;
  if (is("Caption") || is("Text")) return SETTER(Control, x.SetText(v));
  if (is("Hint")) return SETTER(Control, x.SetHint(v));
  if (is("Visible")) return SETTER(Control, x.SetVisible(ParseBool(v)));
  if (is("Enabled")) return SETTER(Control, x.SetEnabled(ParseBool(v)));
  if (is("Color")) {
    if (KindCast<const CustomEditor*>(c)) return SETTER(CustomEditor, x.Style().SetColor(StringToColor(v)));
    return SETTER(Control, x.SetColor(StringToColor(v)));
  }
  if (is("Left")) return SETTER(Control, x.SetLeft(ParseInt(v)));
  if (is("Top")) return SETTER(Control, x.SetTop(ParseInt(v)));
  if (is("Width")) return SETTER(Control, x.SetWidth(ParseInt(v)));
  if (is("Height")) return SETTER(Control, x.SetHeight(ParseInt(v)));
  if (is("FontColor")) return SETTER(Control, x.SetFontColor(StringToColor(v)));
  if (is("FontBold")) return SETTER(Control, x.SetFontBold(ParseBool(v)));
  if (is("TabStop") && KindCast<const WinControl*>(c)) return SETTER(WinControl, x.SetTabStop(ParseBool(v)));
  if (is("ReadOnly") && KindCast<const CustomEdit*>(c)) return SETTER(CustomEdit, x.SetReadOnly(ParseBool(v)));
  if (is("ReadOnly") && KindCast<const CustomEditor*>(c))
    return SETTER(CustomEditor, x.Properties().SetReadOnly(ParseBool(v)));
  if (is("Checked") && KindCast<const CustomCheckBox*>(c))
    return SETTER(CustomCheckBox, x.SetChecked(ParseBool(v)));
  if (is("Checked") && KindCast<const RadioButton*>(c)) return SETTER(RadioButton, x.SetChecked(ParseBool(v)));
  if (is("Down") && KindCast<const SpeedButton*>(c)) return SETTER(SpeedButton, x.SetDown(ParseBool(v)));
  if (is("Glyph") && KindCast<const SpeedButton*>(c)) return SETTER(SpeedButton, x.SetGlyph(v));
  if (is("TabVisible") && KindCast<const TabSheet*>(c)) return SETTER(TabSheet, x.SetTabVisible(ParseBool(v)));
  if (is("Items") || is("Lines")) {
    if (KindCast<const CustomComboBox*>(c)) return SETTER(CustomComboBox, x.Items().SetText(v));
    if (KindCast<const CustomRadioGroup*>(c)) return SETTER(CustomRadioGroup, x.Items().SetText(v));
    if (KindCast<const CustomListBox*>(c)) return SETTER(CustomListBox, x.Items().SetText(v));
    if (KindCast<const CustomMemo*>(c)) return SETTER(CustomMemo, x.Lines().SetText(v));
    return nullptr;
  }
  if (is("ItemIndex")) {
    if (KindCast<const CustomComboBox*>(c)) return SETTER(CustomComboBox, x.SetItemIndex(ParseInt(v)));
    if (KindCast<const CustomRadioGroup*>(c)) return SETTER(CustomRadioGroup, x.SetItemIndex(ParseInt(v)));
    if (KindCast<const CustomListBox*>(c)) return SETTER(CustomListBox, x.SetItemIndex(ParseInt(v)));
    return nullptr;
  }
  if (is("KeyPreview") && KindCast<const Form*>(c)) return SETTER(Form, x.SetKeyPreview(ParseBool(v)));
  return DesignSetterOf(*c, p);
}

#undef SETTER

}  // namespace

rtl::Component* FindComponentPath(rtl::Component* root, const std::string& path) {
  rtl::Component* c = root;
  for (const std::string& part : rtl::Split(path, '.')) {
    if (!c) return nullptr;
    rtl::Component* next = c->FindComponent(part);
    if (!next && rtl::SameText(part, "Inner"))
      if (auto* e = KindCast<CustomTextEditor*>(c)) next = e->InnerEdit();
    c = next;
  }
  return c;
}

std::optional<std::string> GetProperty(const rtl::Component& comp, const std::string& p) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Name")) return comp.Name();
  if (is("ClassName")) return comp.ClassName();
  if (is("Tag")) return std::to_string(comp.Tag());

  if (auto* item = KindCast<const MenuItem*>(&comp)) {
    if (is("Caption")) return item->Caption();
    if (is("Visible")) return B(item->Visible());
    if (is("Enabled")) return B(item->Enabled());
    if (is("Checked")) return B(item->Checked());
    if (is("ShortCut")) return ShortCutToText(item->ShortCut());
    if (is("Hint")) return item->Hint();
    return std::nullopt;
  }
  if (auto* d = KindCast<const OpenDialog*>(&comp)) {
    if (is("Title")) return d->Title;
    if (is("Filter")) return d->Filter;
    if (is("FileName")) return d->FileName;
    if (is("DefaultExt")) return d->DefaultExt;
    return std::nullopt;
  }
  if (auto* t = KindCast<const Timer*>(&comp)) {
    if (is("Enabled")) return B(t->Enabled());
    if (is("Interval")) return std::to_string(t->Interval());
    return std::nullopt;
  }
  auto* c = KindCast<const Control*>(&comp);
  if (!c) return std::nullopt;
  if (is("Caption") || is("Text")) return c->Text();
  if (is("Hint")) return c->Hint();
  if (is("Visible")) return B(c->Visible());
  if (is("Enabled")) return B(c->Enabled());
  if (is("Showing")) return B(c->IsShowing());
  if (is("Color")) {
    if (auto* e = KindCast<const CustomEditor*>(c)) return ColorToString(e->Style().GetColor());
    return ColorToString(c->GetColor());
  }
  if (is("Left")) return std::to_string(c->Left());
  if (is("Top")) return std::to_string(c->Top());
  if (is("Width")) return std::to_string(c->Width());
  if (is("Height")) return std::to_string(c->Height());
  if (is("Cursor")) return std::to_string(c->GetCursor());
  if (is("FontColor")) return ColorToString(c->GetFont().FontColor);
  if (is("FontBold")) return B(c->GetFont().Bold);
  if (auto* w = KindCast<const WinControl*>(c)) {
    if (is("TabStop")) return B(w->TabStop());
    if (is("TabOrder")) return std::to_string(w->TabOrder());
    if (is("Focused")) return B(w->Focused());
  }
  if (is("ReadOnly")) {
    if (auto* e = KindCast<const CustomEdit*>(c)) return B(e->ReadOnly());
    if (auto* e = KindCast<const CustomEditor*>(c)) return B(e->Properties().ReadOnly());
    return std::nullopt;
  }
  if (is("Checked")) {
    if (auto* b = KindCast<const CustomCheckBox*>(c)) return B(b->Checked());
    if (auto* b = KindCast<const RadioButton*>(c)) return B(b->Checked());
    if (auto* b = KindCast<const SpeedButton*>(c)) return B(b->Down());
    return std::nullopt;
  }
  if (is("State"))
    if (auto* b = KindCast<const CustomCheckBox*>(c))
      return b->State() == CheckBoxState::Checked ? "cbChecked" : b->State() == CheckBoxState::Grayed ? "cbGrayed" : "cbUnchecked";
  if (is("Down"))
    if (auto* b = KindCast<const SpeedButton*>(c)) return B(b->Down());
  if (is("Glyph"))
    if (auto* b = KindCast<const SpeedButton*>(c)) return b->Glyph();
  if (is("ItemIndex") || is("Items")) {
    const rtl::StringList* items = nullptr;
    int index = -1;
    if (auto* x = KindCast<const CustomComboBox*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = KindCast<const CustomRadioGroup*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = KindCast<const CustomListBox*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = KindCast<const PageControl*>(c); x && is("ItemIndex")) return std::to_string(x->ActivePageIndex());
    if (!items) return std::nullopt;
    return is("Items") ? JoinLines(*items) : std::to_string(index);
  }
  if (is("Lines"))
    if (auto* m = KindCast<const CustomMemo*>(c)) return JoinLines(m->Lines());
  if (is("TabVisible"))
    if (auto* t = KindCast<const TabSheet*>(c)) return B(t->TabVisible());
  if (is("ActivePage"))
    if (auto* pc = KindCast<const PageControl*>(c)) return pc->ActivePage() ? pc->ActivePage()->Name() : "";
  if (is("ModalResult")) {
    if (auto* f = KindCast<const Form*>(c)) return std::to_string(f->ModalResult());
    if (auto* b = KindCast<const Button*>(c)) return std::to_string(b->ModalResult());
  }
  if (is("KeyPreview"))
    if (auto* f = KindCast<const Form*>(c)) return B(f->KeyPreview());
  if (is("Value")) {
    if (auto* e = KindCast<const CustomCalcEdit*>(c)) return e->Text();
    if (auto* e = KindCast<const CustomDateEdit*>(c)) return e->Text();
    if (auto* e = KindCast<const NumEdit*>(c)) return rtl::FloatToStr(e->Value());
  }
  return std::nullopt;
}

PropertySetter FindPropertySetter(const rtl::Component& c, std::string_view property) {
  // By class and name as the file or script spells it: a handful of spellings per property.
  struct Key {
    const std::type_info* type;
    std::string name;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.type) ^ std::hash<std::string>()(k.name); }
  };
  thread_local std::unordered_map<Key, PropertySetter, Hash> known;  // as KindCast: per thread, no lock
  Key key{&typeid(c), std::string(property)};
  auto it = known.find(key);
  if (it == known.end()) it = known.emplace(std::move(key), SetterOf(c, property)).first;
  return it->second;
}

bool SetProperty(rtl::Component& c, const std::string& p, const std::string& v) {
  PropertySetter set = FindPropertySetter(c, p);
  if (!set) return false;
  set(c, v);
  return true;
}

std::vector<std::string> PropertyNames(const rtl::Component& c) {
  std::vector<std::string> out;
  for (const char* n : kNames)
    if (GetProperty(c, n)) out.emplace_back(n);
  return out;
}

}  // namespace ui
