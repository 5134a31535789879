/*
 * Gives components text access by property name: text is parsed into typed setter calls, and typed
 * values are turned back into text. The parse functions serve constant tables, one set per class.
 * The ListedClass objects tie each set to a type test, a base class and, for some, a form name and
 * a maker, and are built on the registry that WindowClasses returns. GetProperty, SetProperty and
 * PropertyNames then ask that registry about the object they are given. Text that the parsers here
 * refuse leaves as EConvertError, while an unknown name is reported through the return value.
 */
#include "platform/ui/Properties.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ClassTable.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"

namespace ui {

namespace {

// Writes the two words that ParseBool reads, so a boolean taken from a getter can be written back
// unchanged.
std::string B(bool v) { return v ? "True" : "False"; }

// Nothing is trimmed, so besides True, False, 1 and 0 all text throws: an empty string, "yes", or
// " True" with a blank in front.
bool ParseBool(const std::string& s) {
  if (rtl::SameText(s, "True") || s == "1") return true;
  if (rtl::SameText(s, "False") || s == "0") return false;
  throw rtl::EConvertError("'" + s + "' is not a valid boolean value");
}

// Converts in 64 bits and narrows only after the range check, so "3000000000" is refused with the
// same error as "abc" instead of wrapping round to a negative number.
int ParseInt(const std::string& s) {
  int64_t v;
  if (rtl::TryStrToInt(s, v) && v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  throw rtl::EConvertError("'" + s + "' is not a valid integer value");
}

// Serves the Items and Lines getters: the list as one string, without the break that closes its
// last line.
std::string JoinLines(const rtl::StringList& l) {
  std::string s = l.Text();
  // Two characters go, which fits lines ended by CR LF: a CR LF b CR LF becomes a CR LF b. Without
  // the size test, an empty text would make the unsigned subtraction wrap to a huge length.
  if (s.size() >= 2) s.resize(s.size() - 2);
  return s;
}

// An enumerated value by its stored name ("alTop"), without regard to case.
template <class E>
E ParseEnum(const std::string& v, std::initializer_list<std::pair<const char*, E>> names) {
  // The first match wins. Each caller spells out its own list, so an enumerator left out of that
  // list cannot be set by name.
  for (const auto& [n, e] : names)
    if (rtl::SameText(v, n)) return e;
  // No default stands in for an unknown name. The exception leaves while the setter's argument is
  // still being worked out, so the object is not touched and keeps its old value.
  throw rtl::EConvertError("'" + v + "' is not a valid value");
}

// "[biSystemMenu,biMinimize]" into bits.
template <class Bits>
Bits ParseSet(const std::string& v, std::initializer_list<std::pair<const char*, Bits>> names) {
  // Blanks outside the brackets are allowed. The size test must come first, because front and back
  // need a string that is not empty.
  std::string inner = rtl::Trim(v);
  if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']')
    throw rtl::EConvertError("'" + v + "' is not a set ([a, b])");
  // Starts from no bits, so the text states the whole set: a name left out is a bit switched off,
  // and "[]" clears them all.
  Bits out = 0;
  for (const std::string& part : rtl::Split(inner.substr(1, inner.size() - 2), ',')) {
    const std::string e = rtl::Trim(part);
    // Skipping empty parts is what lets "[]" and "[biHelp,]" through; ParseEnum would throw on the
    // empty name.
    if (e.empty()) continue;
    // Order and repeats make no difference: "[biHelp,biHelp]" gives the same bits as "[biHelp]".
    // One unknown name throws, and the bits gathered so far are lost with it.
    out |= ParseEnum<Bits>(e, names);
  }
  return out;
}

// Takes names only; a number such as "1" throws here, unlike in ParseCursor and ParseModalResult.
Align ParseAlign(const std::string& v) {
  return ParseEnum<Align>(v, {{"alNone", Align::None}, {"alTop", Align::Top}, {"alBottom", Align::Bottom},
                              {"alLeft", Align::Left}, {"alRight", Align::Right}, {"alClient", Align::Client}});
}

// Shared by the panel, label and number edit tables, so a name added here becomes valid for all
// three.
Alignment ParseAlignment(const std::string& v) {
  return ParseEnum<Alignment>(v, {{"taLeftJustify", Alignment::LeftJustify},
                                  {"taRightJustify", Alignment::RightJustify}, {"taCenter", Alignment::Center}});
}

// Serves both the outer and the inner bevel of a panel, which take the same four names.
PanelBevel ParsePanelBevel(const std::string& v) {
  return ParseEnum<PanelBevel>(v, {{"bvNone", PanelBevel::None}, {"bvLowered", PanelBevel::Lowered},
                                   {"bvRaised", PanelBevel::Raised}, {"bvSpace", PanelBevel::Space}});
}

// Shared by the form and edit tables without telling them apart: "bsDialog" parses for an edit
// too, and it is then up to that edit's SetBorderStyle what to make of it.
BorderStyle ParseBorderStyle(const std::string& v) {
  return ParseEnum<BorderStyle>(v, {{"bsNone", BorderStyle::None}, {"bsSingle", BorderStyle::Single},
                                    {"bsSizeable", BorderStyle::Sizeable}, {"bsDialog", BorderStyle::Dialog},
                                    {"bsToolWindow", BorderStyle::ToolWindow},
                                    {"bsSizeToolWin", BorderStyle::SizeToolWin}});
}

// Reads a number or a name. The number form is needed because the ModalResult getters return
// std::to_string of the value, and what GetProperty gives should be accepted by SetProperty again.
ModalResult ParseModalResult(const std::string& v) {
  int64_t n;
  // A number is not compared with the names below, so "100" passes although no name in the list
  // stands for it.
  if (rtl::TryStrToInt(v, n)) return static_cast<ModalResult>(n);
  return ParseEnum<ModalResult>(v, {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
                                    {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}});
}

// "Left, Top, Width, Height".
std::array<int, 4> ParseBounds(const std::string& v) {
  // Reads exactly four parts, with rest holding the text not yet read. For "8, 16, 200, 25" the
  // first pass takes "8" and leaves " 16, 200, 25"; the result is {8, 16, 200, 25}.
  std::array<int, 4> out{};
  std::string_view rest = v;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    // A comma must follow each of the first three parts and none may follow the fourth. "1,2,3"
    // fails at i = 2, where no comma is left, and "1,2,3,4,5" fails at i = 3, where one still is.
    if ((comma == std::string_view::npos) != (i == 3))
      throw rtl::EConvertError("'" + v + "' is not Left, Top, Width, Height");
    // On the last pass comma is npos, and as a length that takes everything left. The loops below
    // strip blanks and control characters from both ends; without the cast, bytes above 127 could
    // compare as negative and be stripped as well.
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && static_cast<unsigned char>(part.front()) <= ' ') part.remove_prefix(1);
    while (!part.empty() && static_cast<unsigned char>(part.back()) <= ' ') part.remove_suffix(1);
    int64_t n;
    // Applies the same range rule as ParseInt. This error quotes only the part that failed, while
    // the one above quotes the whole text because its shape is wrong.
    if (!rtl::TryStrToInt(part, n) || n < INT_MIN || n > INT_MAX)
      throw rtl::EConvertError("'" + std::string(part) + "' is not a valid integer value");
    out[i] = static_cast<int>(n);
    // Steps over the comma too, so the next search starts behind it. The blank that often follows
    // is left for the trimming of the next pass.
    if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
  }
  return out;
}

// Short names for the table macros, valid until the #undef lines below. In the expressions x is
// the object, seen as the class given first, v is the text being written, and k is the component a
// reference is to point to. A setter may hold more than one statement, as the one for Bounds does.
#define SETTER CLASS_SETTER
#define EVENT CLASS_EVENT
#define REFERENCE CLASS_REFERENCE
#define GETTER CLASS_GETTER

// Tries a number before the names, because the Cursor getter returns the number. A number that
// matches none of the ten names is passed on unchanged.
Cursor ParseCursor(const std::string& v) {
  int64_t n;
  if (rtl::TryStrToInt(v, n)) return static_cast<Cursor>(n);
  return ParseEnum<Cursor>(v, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crCross", crCross},
                               {"crIBeam", crIBeam}, {"crHourGlass", crHourGlass}, {"crSQLWait", crSQLWait},
                               {"crNo", crNo}, {"crHelp", crHelp}, {"crHandPoint", crHandPoint},
                               {"crSizeAll", crSizeAll}});
}

// Turns a missing result into the EConvertError that the other parsers throw, so a caller needs to
// catch only one type for a bad boolean, integer, name or number.
double ParseNumber(const std::string& v) {
  auto d = rtl::ParseCanonicalFloat(v);
  if (!d) throw rtl::EConvertError("'" + v + "' is not a number");
  return *d;
}

// A row holds a name, a setter and a getter. With nullptr as its setter it can only be read, like
// Name and ClassName; a row that stops after the setter can only be written, and PropertyNames
// leaves it out. These rows are the root of the chain, so they also serve the classes based on
// kComponentClass.
const ClassTable::Property kComponentProperties[] = {
    {"Name", nullptr, GETTER(rtl::Component, x.Name())},
    {"ClassName", nullptr, GETTER(rtl::Component, x.ClassName())},
    {"Tag", SETTER(rtl::Component, x.SetTag(ParseInt(v))), GETTER(rtl::Component, std::to_string(x.Tag()))},
};

// ShortCut goes in as text and comes back through ShortCutToText, so the spelling read may differ
// from the spelling written. AutoCheck, RadioItem and GroupIndex can be written but not read.
const ClassTable::Property kMenuItemProperties[] = {
    {"Caption", SETTER(MenuItem, x.SetCaption(v)), GETTER(MenuItem, x.Caption())},
    {"Hint", SETTER(MenuItem, x.SetHint(v)), GETTER(MenuItem, x.Hint())},
    {"Visible", SETTER(MenuItem, x.SetVisible(ParseBool(v))), GETTER(MenuItem, B(x.Visible()))},
    {"Enabled", SETTER(MenuItem, x.SetEnabled(ParseBool(v))), GETTER(MenuItem, B(x.Enabled()))},
    {"Checked", SETTER(MenuItem, x.SetChecked(ParseBool(v))), GETTER(MenuItem, B(x.Checked()))},
    {"ShortCut", SETTER(MenuItem, x.SetShortCut(v)), GETTER(MenuItem, ShortCutToText(x.ShortCut()))},
    {"AutoCheck", SETTER(MenuItem, x.SetAutoCheck(ParseBool(v)))},
    {"RadioItem", SETTER(MenuItem, x.SetRadioItem(ParseBool(v)))},
    {"GroupIndex", SETTER(MenuItem, x.SetGroupIndex(ParseInt(v)))},
};
// Events have tables of their own, apart from the properties; PropertyNames walks only the
// property rows, so no event turns up in its list.
const ClassTable::Event kMenuItemEvents[] = {EVENT(MenuItem, OnClick)};
const ClassTable::Event kPopupMenuEvents[] = {EVENT(PopupMenu, OnPopup)};

// These rows assign the dialog's members directly instead of calling setters. kSaveDialogClass
// names kOpenDialogClass as its base and so shares them; a change here affects both dialogs.
const ClassTable::Property kOpenDialogProperties[] = {
    {"Title", SETTER(OpenDialog, x.Title = v), GETTER(OpenDialog, x.Title)},
    {"Filter", SETTER(OpenDialog, x.Filter = v), GETTER(OpenDialog, x.Filter)},
    {"FileName", SETTER(OpenDialog, x.FileName = v), GETTER(OpenDialog, x.FileName)},
    {"DefaultExt", SETTER(OpenDialog, x.DefaultExt = v), GETTER(OpenDialog, x.DefaultExt)},
};

const ClassTable::Property kTimerProperties[] = {
    {"Enabled", SETTER(Timer, x.SetEnabled(ParseBool(v))), GETTER(Timer, B(x.Enabled()))},
    {"Interval", SETTER(Timer, x.SetInterval(ParseInt(v))), GETTER(Timer, std::to_string(x.Interval()))},
};
const ClassTable::Event kTimerEvents[] = {EVENT(Timer, OnTimer)};

// Caption and Text are two names for one string, so writing either changes both. Visible can be
// set, while Showing reports IsShowing and is read-only. Bounds places the control with a single
// SetBounds call, where Left, Top, Width and Height would take four; it has no getter, so read
// those four instead.
const ClassTable::Property kControlProperties[] = {
    {"Caption", SETTER(Control, x.SetText(v)), GETTER(Control, x.Text())},
    {"Text", SETTER(Control, x.SetText(v)), GETTER(Control, x.Text())},
    {"Hint", SETTER(Control, x.SetHint(v)), GETTER(Control, x.Hint())},
    {"Visible", SETTER(Control, x.SetVisible(ParseBool(v))), GETTER(Control, B(x.Visible()))},
    {"Enabled", SETTER(Control, x.SetEnabled(ParseBool(v))), GETTER(Control, B(x.Enabled()))},
    {"Showing", nullptr, GETTER(Control, B(x.IsShowing()))},
    {"Color", SETTER(Control, x.SetColor(StringToColor(v))), GETTER(Control, ColorToString(x.GetColor()))},
    {"Left", SETTER(Control, x.SetLeft(ParseInt(v))), GETTER(Control, std::to_string(x.Left()))},
    {"Top", SETTER(Control, x.SetTop(ParseInt(v))), GETTER(Control, std::to_string(x.Top()))},
    {"Width", SETTER(Control, x.SetWidth(ParseInt(v))), GETTER(Control, std::to_string(x.Width()))},
    {"Height", SETTER(Control, x.SetHeight(ParseInt(v))), GETTER(Control, std::to_string(x.Height()))},
    {"FontColor", SETTER(Control, x.SetFontColor(StringToColor(v))), GETTER(Control, ColorToString(x.GetFont().FontColor))},
    {"FontBold", SETTER(Control, x.SetFontBold(ParseBool(v))), GETTER(Control, B(x.GetFont().Bold))},
    {"Align", SETTER(Control, x.SetAlign(ParseAlign(v)))},
    {"Bounds", SETTER(Control, const auto b = ParseBounds(v); x.SetBounds(b[0], b[1], b[2], b[3]))},
    {"ShowHint", SETTER(Control, x.SetShowHint(ParseBool(v)))},
    {"Cursor", SETTER(Control, x.SetCursor(ParseCursor(v))), GETTER(Control, std::to_string(x.GetCursor()))},
};
// Clicks and resizing belong to this level, focus and keys to kWinControlEvents. A label or speed
// button is based on kControlClass without passing through kWinControlClass, so it gets OnClick
// from here but no OnEnter or OnKeyDown.
const ClassTable::Event kControlEvents[] = {EVENT(Control, OnClick), EVENT(Control, OnDblClick),
                                            EVENT(Control, OnResize)};
// A reference points to another component instead of holding text, which is why it is not a
// property row. The third argument is the class of the target, and k reaches the setter as that
// class.
const ClassTable::Reference kControlReferences[] = {REFERENCE(Control, "PopupMenu", PopupMenu, x.SetPopupMenu(k))};

// TabOrder and Focused can be read but not written by name. To choose the focused control of a
// form, there is the ActiveControl reference in kFormReferences.
const ClassTable::Property kWinControlProperties[] = {
    {"TabStop", SETTER(WinControl, x.SetTabStop(ParseBool(v))), GETTER(WinControl, B(x.TabStop()))},
    {"TabOrder", nullptr, GETTER(WinControl, std::to_string(x.TabOrder()))},
    {"Focused", nullptr, GETTER(WinControl, B(x.Focused()))},
};
const ClassTable::Event kWinControlEvents[] = {EVENT(WinControl, OnEnter), EVENT(WinControl, OnExit),
                                               EVENT(WinControl, OnKeyDown), EVENT(WinControl, OnKeyUp),
                                               EVENT(WinControl, OnKeyPress)};

// Only ModalResult and KeyPreview can be read back from these rows. ModalResult comes back as a
// number even when it was written as a name such as "mrOk". BorderIcons replaces the whole set:
// "[biSystemMenu]" also switches off the minimize, maximize and help icons.
const ClassTable::Property kFormProperties[] = {
    {"ClientWidth", SETTER(Form, x.SetClientWidth(ParseInt(v)))},
    {"ClientHeight", SETTER(Form, x.SetClientHeight(ParseInt(v)))},
    {"BorderStyle", SETTER(Form, x.SetBorderStyle(ParseBorderStyle(v)))},
    {"BorderIcons", SETTER(Form, x.SetBorderIcons(ParseSet<BorderIcons>(
                                     v, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                         {"biMaximize", biMaximize}, {"biHelp", biHelp}})))},
    {"Position", SETTER(Form, x.SetPosition(ParseEnum<FormPosition>(
                                  v, {{"poDesigned", FormPosition::Designed}, {"poDefault", FormPosition::Default},
                                      {"poDefaultPosOnly", FormPosition::DefaultPosOnly},
                                      {"poDefaultSizeOnly", FormPosition::DefaultSizeOnly},
                                      {"poScreenCenter", FormPosition::ScreenCenter},
                                      {"poDesktopCenter", FormPosition::DesktopCenter},
                                      {"poMainFormCenter", FormPosition::MainFormCenter},
                                      {"poOwnerFormCenter", FormPosition::OwnerFormCenter}})))},
    {"FormStyle", SETTER(Form, x.SetFormStyle(ParseEnum<FormStyle>(
                                   v, {{"fsNormal", FormStyle::Normal}, {"fsMDIChild", FormStyle::MDIChild},
                                       {"fsMDIForm", FormStyle::MDIForm}, {"fsStayOnTop", FormStyle::StayOnTop}})))},
    {"WindowState", SETTER(Form, x.SetWindowState(ParseEnum<WindowState>(
                                     v, {{"wsNormal", WindowState::Normal}, {"wsMinimized", WindowState::Minimized},
                                         {"wsMaximized", WindowState::Maximized}})))},
    {"ModalResult", SETTER(Form, x.SetModalResult(ParseModalResult(v))), GETTER(Form, std::to_string(x.ModalResult()))},
    {"KeyPreview", SETTER(Form, x.SetKeyPreview(ParseBool(v))), GETTER(Form, B(x.KeyPreview()))},
};
const ClassTable::Event kFormEvents[] = {EVENT(Form, OnCreate),     EVENT(Form, OnShow),  EVENT(Form, OnActivate),
                                         EVENT(Form, OnDeactivate), EVENT(Form, OnCloseQuery), EVENT(Form, OnClose),
                                         EVENT(Form, OnHide),       EVENT(Form, OnDestroy)};
// Menu and ActiveControl have no property row in the tables here, so they are to be set with the
// component itself and not with its name as text.
const ClassTable::Reference kFormReferences[] = {REFERENCE(Form, "Menu", MainMenu, x.SetMenu(k)),
                                                 REFERENCE(Form, "ActiveControl", WinControl, x.SetActiveControl(k))};

// None of the three has a getter, so for a panel PropertyNames lists just what the base tables
// offer.
const ClassTable::Property kCustomPanelProperties[] = {
    {"BevelOuter", SETTER(CustomPanel, x.SetBevelOuter(ParsePanelBevel(v)))},
    {"BevelInner", SETTER(CustomPanel, x.SetBevelInner(ParsePanelBevel(v)))},
    {"Alignment", SETTER(CustomPanel, x.SetAlignment(ParseAlignment(v)))},
};

// ParseInt checks only that a number fits an int, so zero and negative button sizes reach the
// setters as written.
const ClassTable::Property kToolBarProperties[] = {
    {"ButtonWidth", SETTER(ToolBar, x.SetButtonWidth(ParseInt(v)))},
    {"ButtonHeight", SETTER(ToolBar, x.SetButtonHeight(ParseInt(v)))},
    {"Flat", SETTER(ToolBar, x.SetFlat(ParseBool(v)))},
    {"ShowCaptions", SETTER(ToolBar, x.SetShowCaptions(ParseBool(v)))},
};

// Down and Checked read the same state, but only Down can write it. With the extra name a caller
// can ask for "Checked" just as it would on a menu item, check box or radio button. Glyph is
// passed on as text without parsing.
const ClassTable::Property kSpeedButtonProperties[] = {
    {"Flat", SETTER(SpeedButton, x.SetFlat(ParseBool(v)))},
    {"GroupIndex", SETTER(SpeedButton, x.SetGroupIndex(ParseInt(v)))},
    {"AllowAllUp", SETTER(SpeedButton, x.SetAllowAllUp(ParseBool(v)))},
    {"NumGlyphs", SETTER(SpeedButton, x.SetNumGlyphs(ParseInt(v)))},
    {"Layout", SETTER(SpeedButton, x.SetLayout(ParseEnum<ButtonLayout>(
                                       v, {{"blGlyphLeft", ButtonLayout::GlyphLeft},
                                           {"blGlyphRight", ButtonLayout::GlyphRight},
                                           {"blGlyphTop", ButtonLayout::GlyphTop},
                                           {"blGlyphBottom", ButtonLayout::GlyphBottom}})))},
    {"Down", SETTER(SpeedButton, x.SetDown(ParseBool(v))), GETTER(SpeedButton, B(x.Down()))},
    {"Checked", nullptr, GETTER(SpeedButton, B(x.Down()))},
    {"Glyph", SETTER(SpeedButton, x.SetGlyph(v)), GETTER(SpeedButton, x.Glyph())},
};

// A tool button is based on kControlClass and not on the speed button, so Down, Glyph and
// GroupIndex are not offered for it. Its picture is chosen by number through ImageIndex.
const ClassTable::Property kToolButtonProperties[] = {
    {"Style", SETTER(ToolButton, x.SetStyle(ParseEnum<ToolButtonStyle>(
                                     v, {{"tbsButton", ToolButtonStyle::Button}, {"tbsCheck", ToolButtonStyle::Check},
                                         {"tbsDropDown", ToolButtonStyle::DropDown},
                                         {"tbsSeparator", ToolButtonStyle::Separator},
                                         {"tbsDivider", ToolButtonStyle::Divider}})))},
    {"ImageIndex", SETTER(ToolButton, x.SetImageIndex(ParseInt(v)))},
};

// Shape and Style share the prefix bs with the border styles, but each row accepts only its own
// list: "bsLowered" is valid as Style and throws as Shape, and "bsSingle" throws for both.
const ClassTable::Property kBevelProperties[] = {
    {"Shape", SETTER(Bevel, x.SetShape(ParseEnum<BevelShape>(
                                v, {{"bsBox", BevelShape::Box}, {"bsFrame", BevelShape::Frame},
                                    {"bsTopLine", BevelShape::TopLine}, {"bsBottomLine", BevelShape::BottomLine},
                                    {"bsLeftLine", BevelShape::LeftLine}, {"bsRightLine", BevelShape::RightLine},
                                    {"bsSpacer", BevelShape::Spacer}})))},
    {"Style", SETTER(Bevel, x.SetStyle(ParseEnum<BevelKind>(
                                v, {{"bsLowered", BevelKind::Lowered}, {"bsRaised", BevelKind::Raised}})))},
};

const ClassTable::Property kCustomLabelProperties[] = {
    {"AutoSize", SETTER(CustomLabel, x.SetAutoSize(ParseBool(v)))},
    {"WordWrap", SETTER(CustomLabel, x.SetWordWrap(ParseBool(v)))},
    {"Transparent", SETTER(CustomLabel, x.SetTransparent(ParseBool(v)))},
    {"Alignment", SETTER(CustomLabel, x.SetAlignment(ParseAlignment(v)))},
};
// The target has to be a WinControl, the level that has TabStop and Focused; another label, which
// is based on kControlClass, does not qualify.
const ClassTable::Reference kCustomLabelReferences[] = {
    REFERENCE(CustomLabel, "FocusControl", WinControl, x.SetFocusControl(k))};

// Items and Lines hand their text to the same list. Only Items has a getter, so the list is
// readable under one name and PropertyNames shows it once.
const ClassTable::Property kCustomComboBoxProperties[] = {
    {"Style", SETTER(CustomComboBox, x.SetStyle(ParseEnum<ComboBoxStyle>(
                                         v, {{"csDropDown", ComboBoxStyle::DropDown},
                                             {"csSimple", ComboBoxStyle::Simple},
                                             {"csDropDownList", ComboBoxStyle::DropDownList},
                                             {"csOwnerDrawFixed", ComboBoxStyle::OwnerDrawFixed},
                                             {"csOwnerDrawVariable", ComboBoxStyle::OwnerDrawVariable}})))},
    {"Sorted", SETTER(CustomComboBox, x.SetSorted(ParseBool(v)))},
    {"DropDownCount", SETTER(CustomComboBox, x.SetDropDownCount(ParseInt(v)))},
    {"MaxLength", SETTER(CustomComboBox, x.SetMaxLength(ParseInt(v)))},
    {"Items", SETTER(CustomComboBox, x.Items().SetText(v)), GETTER(CustomComboBox, JoinLines(x.Items()))},
    {"Lines", SETTER(CustomComboBox, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomComboBox, x.SetItemIndex(ParseInt(v))),
     GETTER(CustomComboBox, std::to_string(x.ItemIndex()))},
};
const ClassTable::Event kCustomComboBoxEvents[] = {EVENT(CustomComboBox, OnChange), EVENT(CustomComboBox, OnSelect),
                                                   EVENT(CustomComboBox, OnDropDown),
                                                   EVENT(CustomComboBox, OnCloseUp)};

// ModalResult takes the same names and numbers as the form's row, through the same parser, and
// also reads back as a number. Default and Cancel can only be written.
const ClassTable::Property kButtonProperties[] = {
    {"Default", SETTER(Button, x.SetDefault(ParseBool(v)))},
    {"Cancel", SETTER(Button, x.SetCancel(ParseBool(v)))},
    {"ModalResult", SETTER(Button, x.SetModalResult(ParseModalResult(v))),
     GETTER(Button, std::to_string(x.ModalResult()))},
};

// Writing Value rewrites the text of the box, so it also changes what Text reads. Writing MinValue
// or MaxValue only stores the bound; the value already in the box is not checked at that moment.
// AutoSelect and MaxLength call the same inherited setters as the rows in kCustomEditProperties,
// so keep the two tables in step.
const ClassTable::Property kNumEditProperties[] = {
    {"Value", SETTER(NumEdit, x.SetValue(ParseNumber(v))), GETTER(NumEdit, rtl::FloatToStr(x.Value()))},
    {"Decimals", SETTER(NumEdit, x.SetDecimals(ParseInt(v)))},
    {"Alignment", SETTER(NumEdit, x.SetAlignment(ParseAlignment(v)))},
    {"ShowSeparator", SETTER(NumEdit, x.SetShowSeparator(ParseBool(v)))},
    {"MinValue", SETTER(NumEdit, x.SetMinValue(ParseNumber(v)))},
    {"MaxValue", SETTER(NumEdit, x.SetMaxValue(ParseNumber(v)))},
    {"AutoSelect", SETTER(NumEdit, x.SetAutoSelect(ParseBool(v)))},
    {"MaxLength", SETTER(NumEdit, x.SetMaxLength(ParseInt(v)))},
};

// ReadOnly is the one row here with a getter; the text itself is read through the Text row of
// kControlProperties.
const ClassTable::Property kCustomEditProperties[] = {
    {"MaxLength", SETTER(CustomEdit, x.SetMaxLength(ParseInt(v)))},
    {"AutoSelect", SETTER(CustomEdit, x.SetAutoSelect(ParseBool(v)))},
    {"CharCase", SETTER(CustomEdit, x.SetCharCase(ParseEnum<EditCharCase>(
                                        v, {{"ecNormal", EditCharCase::Normal},
                                            {"ecUpperCase", EditCharCase::UpperCase},
                                            {"ecLowerCase", EditCharCase::LowerCase}})))},
    {"BorderStyle", SETTER(CustomEdit, x.SetBorderStyle(ParseBorderStyle(v)))},
    {"ReadOnly", SETTER(CustomEdit, x.SetReadOnly(ParseBool(v))), GETTER(CustomEdit, B(x.ReadOnly()))},
};
const ClassTable::Event kCustomEditEvents[] = {EVENT(CustomEdit, OnChange)};

// Lines is the readable name here and Items the write-only second one, the reverse of the combo
// box and the list box. Both write the same list.
const ClassTable::Property kCustomMemoProperties[] = {
    {"WantReturns", SETTER(CustomMemo, x.SetWantReturns(ParseBool(v)))},
    {"WantTabs", SETTER(CustomMemo, x.SetWantTabs(ParseBool(v)))},
    {"WordWrap", SETTER(CustomMemo, x.SetWordWrap(ParseBool(v)))},
    {"ScrollBars", SETTER(CustomMemo, x.SetScrollBars(ParseEnum<ScrollStyle>(
                                          v, {{"ssNone", ScrollStyle::None}, {"ssHorizontal", ScrollStyle::Horizontal},
                                              {"ssVertical", ScrollStyle::Vertical}, {"ssBoth", ScrollStyle::Both}})))},
    {"Lines", SETTER(CustomMemo, x.Lines().SetText(v)), GETTER(CustomMemo, JoinLines(x.Lines()))},
    {"Items", SETTER(CustomMemo, x.Lines().SetText(v))},
};

// The mask is passed on as written; no parser here looks at it first.
const ClassTable::Property kCustomMaskEditProperties[] = {{"EditMask", SETTER(CustomMaskEdit, x.SetEditMask(v))}};

// Color also has a row in kControlProperties, but this one goes to the editor's Style object
// instead of the control's own SetColor, and ReadOnly goes to its Properties object. Both Color
// rows can be read, so PropertyNames meets the name twice for an editor and keeps one.
const ClassTable::Property kCustomEditorProperties[] = {
    {"Color", SETTER(CustomEditor, x.Style().SetColor(StringToColor(v))),
     GETTER(CustomEditor, ColorToString(x.Style().GetColor()))},
    {"ReadOnly", SETTER(CustomEditor, x.Properties().SetReadOnly(ParseBool(v))),
     GETTER(CustomEditor, B(x.Properties().ReadOnly()))},
};
const ClassTable::Event kCustomEditorEvents[] = {EVENT(CustomEditor, OnChange)};

// State tells all three states apart, where Checked knows only True and False. It has no setter,
// so the grayed state can be seen but not set by name. Text that is neither checked nor grayed
// needs no test of its own: it falls through to cbUnchecked.
const ClassTable::Property kCustomCheckBoxProperties[] = {
    {"AllowGrayed", SETTER(CustomCheckBox, x.SetAllowGrayed(ParseBool(v)))},
    {"Checked", SETTER(CustomCheckBox, x.SetChecked(ParseBool(v))), GETTER(CustomCheckBox, B(x.Checked()))},
    {"State", nullptr, GETTER(CustomCheckBox, x.State() == CheckBoxState::Checked  ? "cbChecked"
                                              : x.State() == CheckBoxState::Grayed ? "cbGrayed"
                                                                                   : "cbUnchecked")},
};

// A table of its own is needed although the row looks like the check box's, because
// kRadioButtonClass is based on kWinControlClass and inherits nothing from kCustomCheckBoxClass.
const ClassTable::Property kRadioButtonProperties[] = {
    {"Checked", SETTER(RadioButton, x.SetChecked(ParseBool(v))), GETTER(RadioButton, B(x.Checked()))}};

// ItemIndex passes any int on, "-1" included, so the meaning of an index outside the list is left
// to SetItemIndex.
const ClassTable::Property kCustomRadioGroupProperties[] = {
    {"Columns", SETTER(CustomRadioGroup, x.SetColumns(ParseInt(v)))},
    {"Items", SETTER(CustomRadioGroup, x.Items().SetText(v)), GETTER(CustomRadioGroup, JoinLines(x.Items()))},
    {"Lines", SETTER(CustomRadioGroup, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomRadioGroup, x.SetItemIndex(ParseInt(v))),
     GETTER(CustomRadioGroup, std::to_string(x.ItemIndex()))},
};

// The list rows repeat those of the combo box, since the two classes share no base below
// kWinControlClass. A change in how Items or ItemIndex is handled has to be made in both tables,
// and in the radio group's.
const ClassTable::Property kCustomListBoxProperties[] = {
    {"Sorted", SETTER(CustomListBox, x.SetSorted(ParseBool(v)))},
    {"Items", SETTER(CustomListBox, x.Items().SetText(v)), GETTER(CustomListBox, JoinLines(x.Items()))},
    {"Lines", SETTER(CustomListBox, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomListBox, x.SetItemIndex(ParseInt(v))),
     GETTER(CustomListBox, std::to_string(x.ItemIndex()))},
};

// Min and Max have no setters of their own; each row passes the other two values through SetParams
// as they are. With Position 5, Min 0 and Max 100, writing "10" to Min calls SetParams(5, 10,
// 100). Position is therefore handed over again with each change of a limit.
const ClassTable::Property kScrollBarProperties[] = {
    {"Kind", SETTER(ScrollBar, x.SetKind(ParseEnum<ScrollBarKind>(
                                  v, {{"sbHorizontal", ScrollBarKind::Horizontal}, {"sbVertical", ScrollBarKind::Vertical}})))},
    {"Min", SETTER(ScrollBar, x.SetParams(x.Position(), ParseInt(v), x.Max())), GETTER(ScrollBar, std::to_string(x.Min()))},
    {"Max", SETTER(ScrollBar, x.SetParams(x.Position(), x.Min(), ParseInt(v))), GETTER(ScrollBar, std::to_string(x.Max()))},
    {"Position", SETTER(ScrollBar, x.SetPosition(ParseInt(v))), GETTER(ScrollBar, std::to_string(x.Position()))},
    {"PageSize", SETTER(ScrollBar, x.SetPageSize(ParseInt(v))), GETTER(ScrollBar, std::to_string(x.PageSize()))},
    {"SmallChange", SETTER(ScrollBar, x.SetSmallChange(ParseInt(v)))},
    {"LargeChange", SETTER(ScrollBar, x.SetLargeChange(ParseInt(v)))},
};
const ClassTable::Event kScrollBarEvents[] = {EVENT(ScrollBar, OnChange)};

// Picture is handed over as plain text. None of these rows can be read back, so a caller has to
// remember what it wrote.
const ClassTable::Property kImageProperties[] = {
    {"Stretch", SETTER(Image, x.SetStretch(ParseBool(v)))},
    {"Center", SETTER(Image, x.SetCenter(ParseBool(v)))},
    {"Transparent", SETTER(Image, x.SetTransparent(ParseBool(v)))},
    {"Picture", SETTER(Image, x.SetPicture(v))},
};

// TabVisible is separate from the Visible row in kControlProperties: each calls its own setter.
// PageIndex and ImageIndex can be written but not read.
const ClassTable::Property kTabSheetProperties[] = {
    {"PageIndex", SETTER(TabSheet, x.SetPageIndex(ParseInt(v)))},
    {"ImageIndex", SETTER(TabSheet, x.SetImageIndex(ParseInt(v)))},
    {"TabVisible", SETTER(TabSheet, x.SetTabVisible(ParseBool(v))), GETTER(TabSheet, B(x.TabVisible()))},
};
const ClassTable::Event kTabSheetEvents[] = {EVENT(TabSheet, OnShow), EVENT(TabSheet, OnHide)};

// ItemIndex answers with the active page's index, so the same name works as on a list. ActivePage
// gives the page's name, or an empty string when there is no active page; without that test a null
// page would be followed. Both are read-only: a page is activated through the reference below,
// which takes the TabSheet itself.
const ClassTable::Property kPageControlProperties[] = {
    {"ItemIndex", nullptr, GETTER(PageControl, std::to_string(x.ActivePageIndex()))},
    {"ActivePage", nullptr, GETTER(PageControl, x.ActivePage() ? x.ActivePage()->Name() : "")},
};
const ClassTable::Event kPageControlEvents[] = {EVENT(PageControl, OnChange), EVENT(PageControl, OnChanging)};
const ClassTable::Reference kPageControlReferences[] = {
    REFERENCE(PageControl, "ActivePage", TabSheet, x.SetActivePage(k))};

// What is typed in them, as their value.
const ClassTable::Property kCustomDateEditProperties[] = {{"Value", nullptr, GETTER(CustomDateEdit, x.Text())}};
// Value is the text as it stands, not converted to a number. "Properties.DisplayFormat" is a
// single row name with a dot in it, not a path of the kind that FindComponentPath splits.
const ClassTable::Property kCustomCalcEditProperties[] = {
    {"Value", nullptr, GETTER(CustomCalcEdit, x.Text())},
    {"Properties.DisplayFormat", SETTER(CustomCalcEdit, x.SetDisplayFormat(v)),
     GETTER(CustomCalcEdit, x.DisplayFormat())}};

const ClassTable::Property kSplitterProperties[] = {{"MinSize", SETTER(Splitter, x.SetMinSize(ParseInt(v)))}};

// SimpleText has its own setter and is not another name for the Text and Caption rows that a
// status bar gets from kControlProperties.
const ClassTable::Property kStatusBarProperties[] = {
    {"SimplePanel", SETTER(StatusBar, x.SetSimplePanel(ParseBool(v)))},
    {"SimpleText", SETTER(StatusBar, x.SetSimpleText(v))},
};

}  // namespace

// The registry is built on the first call, not at a fixed point of start-up. The ListedClass
// objects are globals that need it in their constructors, and the order in which globals of
// different sources are built is not defined; a plain global registry could be used before it
// exists.
ClassTables& WindowClasses() {
  static ClassTables t;
  return t;
}

// The entries from here to kCustomPanelClass have neither formName nor make: they describe what
// derived classes share and serve as their base. The designated members must follow the order in
// which the struct declares them, so a new entry has to keep the order used here, and a member
// left out keeps its default.
const ListedClass kComponentClass{WindowClasses(), {.is = IsA<rtl::Component>, .properties = kComponentProperties}};
// Globals of one source are built from top to bottom, so a base that stands higher up is ready
// before the class that points to it. Put a new class below its base.
const ListedClass kControlClass{WindowClasses(),
                                {.is = IsA<Control>,
                                 .base = &kComponentClass,
                                 .properties = kControlProperties,
                                 .events = kControlEvents,
                                 .references = kControlReferences}};
const ListedClass kWinControlClass{
    WindowClasses(),
    {.is = IsA<WinControl>, .base = &kControlClass, .properties = kWinControlProperties, .events = kWinControlEvents}};
// Has no rows of its own. It is a step in the chain that the radio group, the panels and the group
// box name as their base.
const ListedClass kCustomControlClass{WindowClasses(), {.is = IsA<CustomControl>, .base = &kWinControlClass}};
const ListedClass kCustomEditClass{WindowClasses(),
                                   {.is = IsA<CustomEdit>,
                                    .base = &kWinControlClass,
                                    .properties = kCustomEditProperties,
                                    .events = kCustomEditEvents}};
// Adds only EditMask; MaxLength, ReadOnly and OnChange come from kCustomEditClass.
const ListedClass kCustomMaskEditClass{
    WindowClasses(), {.is = IsA<CustomMaskEdit>, .base = &kCustomEditClass, .properties = kCustomMaskEditProperties}};
const ListedClass kCustomMemoClass{
    WindowClasses(), {.is = IsA<CustomMemo>, .base = &kCustomEditClass, .properties = kCustomMemoProperties}};
const ListedClass kCustomLabelClass{WindowClasses(),
                                    {.is = IsA<CustomLabel>,
                                     .base = &kControlClass,
                                     .properties = kCustomLabelProperties,
                                     .references = kCustomLabelReferences}};
const ListedClass kCustomCheckBoxClass{
    WindowClasses(), {.is = IsA<CustomCheckBox>, .base = &kWinControlClass, .properties = kCustomCheckBoxProperties}};
// A combo box is not an edit in this chain, as its base is kWinControlClass. That is why its
// tables carry their own MaxLength and OnChange.
const ListedClass kCustomComboBoxClass{WindowClasses(),
                                       {.is = IsA<CustomComboBox>,
                                        .base = &kWinControlClass,
                                        .properties = kCustomComboBoxProperties,
                                        .events = kCustomComboBoxEvents}};
const ListedClass kCustomRadioGroupClass{
    WindowClasses(),
    {.is = IsA<CustomRadioGroup>, .base = &kCustomControlClass, .properties = kCustomRadioGroupProperties}};
// These editors stand beside kCustomEditClass, not under it, so rows such as MaxLength, CharCase
// and EditMask do not apply to them.
const ListedClass kCustomEditorClass{WindowClasses(),
                                     {.is = IsA<CustomEditor>,
                                      .base = &kWinControlClass,
                                      .properties = kCustomEditorProperties,
                                      .events = kCustomEditorEvents}};
// Adds no rows, but the type counts elsewhere: FindComponentPath can step from a CustomTextEditor
// to its inner edit.
const ListedClass kCustomTextEditorClass{WindowClasses(), {.is = IsA<CustomTextEditor>, .base = &kCustomEditorClass}};
const ListedClass kCustomDateEditClass{
    WindowClasses(),
    {.is = IsA<CustomDateEdit>, .base = &kCustomTextEditorClass, .properties = kCustomDateEditProperties}};
const ListedClass kCustomCalcEditClass{
    WindowClasses(),
    {.is = IsA<CustomCalcEdit>, .base = &kCustomTextEditorClass, .properties = kCustomCalcEditProperties}};
const ListedClass kCustomPanelClass{
    WindowClasses(), {.is = IsA<CustomPanel>, .base = &kCustomControlClass, .properties = kCustomPanelProperties}};

namespace {

// From here on the entries are private to this source. Those with a formName and a make describe
// classes that can be created by that name; kFormClass and kCustomListBoxClass have neither.
const ListedClass kMenuItemClass{WindowClasses(),
                                 {.is = IsA<MenuItem>,
                                  .base = &kComponentClass,
                                  .properties = kMenuItemProperties,
                                  .events = kMenuItemEvents,
                                  .formName = "TMenuItem",
                                  .make = MakeA<MenuItem>}};
// The base is kComponentClass and not kMenuItemClass, so Caption, Checked and OnClick belong to
// the items of a menu and not to the menu itself.
const ListedClass kPopupMenuClass{WindowClasses(),
                                  {.is = IsA<PopupMenu>,
                                   .base = &kComponentClass,
                                   .events = kPopupMenuEvents,
                                   .formName = "TPopupMenu",
                                   .make = MakeA<PopupMenu>}};
// Made needs only the class, its form name and its base, which suits a class without tables of its
// own. As soon as such a class gets a property or event, its entry has to be written out like the
// one for kOpenDialogClass.
const ListedClass kMainMenuClass{WindowClasses(), Made<MainMenu>("TMainMenu", kComponentClass)};
const ListedClass kOpenDialogClass{WindowClasses(),
                                   {.is = IsA<OpenDialog>,
                                    .base = &kComponentClass,
                                    .properties = kOpenDialogProperties,
                                    .formName = "TOpenDialog",
                                    .make = MakeA<OpenDialog>}};
const ListedClass kSaveDialogClass{WindowClasses(), Made<SaveDialog>("TSaveDialog", kOpenDialogClass)};
// No table goes with it, so by name a print dialog offers just the component rows: Name, ClassName
// and Tag.
const ListedClass kPrintDialogClass{WindowClasses(), Made<PrintDialog>("TPrintDialog", kComponentClass)};
const ListedClass kTimerClass{WindowClasses(),
                              {.is = IsA<Timer>,
                               .base = &kComponentClass,
                               .properties = kTimerProperties,
                               .events = kTimerEvents,
                               .formName = "TTimer",
                               .make = MakeA<Timer>}};
// Without formName and make, this entry gives no way to create a form by name; it only lets the
// properties, events and references of an existing form be reached.
const ListedClass kFormClass{WindowClasses(),
                             {.is = IsA<Form>,
                              .base = &kWinControlClass,
                              .properties = kFormProperties,
                              .events = kFormEvents,
                              .references = kFormReferences}};
const ListedClass kPanelClass{WindowClasses(), Made<Panel>("TPanel", kCustomPanelClass)};
const ListedClass kToolBarClass{WindowClasses(),
                                {.is = IsA<ToolBar>,
                                 .base = &kWinControlClass,
                                 .properties = kToolBarProperties,
                                 .formName = "TToolBar",
                                 .make = MakeA<ToolBar>}};
const ListedClass kSpeedButtonClass{WindowClasses(),
                                    {.is = IsA<SpeedButton>,
                                     .base = &kControlClass,
                                     .properties = kSpeedButtonProperties,
                                     .formName = "TSpeedButton",
                                     .make = MakeA<SpeedButton>}};
const ListedClass kToolButtonClass{WindowClasses(),
                                   {.is = IsA<ToolButton>,
                                    .base = &kControlClass,
                                    .properties = kToolButtonProperties,
                                    .formName = "TToolButton",
                                    .make = MakeA<ToolButton>}};
const ListedClass kBevelClass{WindowClasses(),
                              {.is = IsA<Bevel>,
                               .base = &kControlClass,
                               .properties = kBevelProperties,
                               .formName = "TBevel",
                               .make = MakeA<Bevel>}};
const ListedClass kLabelClass{WindowClasses(), Made<Label>("TLabel", kCustomLabelClass)};
const ListedClass kComboBoxClass{WindowClasses(), Made<ComboBox>("TComboBox", kCustomComboBoxClass)};
const ListedClass kButtonClass{WindowClasses(),
                               {.is = IsA<Button>,
                                .base = &kWinControlClass,
                                .properties = kButtonProperties,
                                .formName = "TButton",
                                .make = MakeA<Button>}};
// Default, Cancel and ModalResult come from kButtonClass. Glyph does not: it is a row of the speed
// button, which is not in this chain.
const ListedClass kBitBtnClass{WindowClasses(), Made<BitBtn>("TBitBtn", kButtonClass)};
// CharCase, BorderStyle, ReadOnly and OnChange come from kCustomEditClass; the own table adds the
// numeric rows.
const ListedClass kNumEditClass{WindowClasses(),
                                {.is = IsA<NumEdit>,
                                 .base = &kCustomEditClass,
                                 .properties = kNumEditProperties,
                                 .formName = "TNumEdit",
                                 .make = MakeA<NumEdit>}};
const ListedClass kEditClass{WindowClasses(), Made<Edit>("TEdit", kCustomEditClass)};
const ListedClass kMaskEditClass{WindowClasses(), Made<MaskEdit>("TMaskEdit", kCustomMaskEditClass)};
const ListedClass kMemoClass{WindowClasses(), Made<Memo>("TMemo", kCustomMemoClass)};
const ListedClass kCheckBoxClass{WindowClasses(), Made<CheckBox>("TCheckBox", kCustomCheckBoxClass)};
const ListedClass kRadioButtonClass{WindowClasses(),
                                    {.is = IsA<RadioButton>,
                                     .base = &kWinControlClass,
                                     .properties = kRadioButtonProperties,
                                     .formName = "TRadioButton",
                                     .make = MakeA<RadioButton>}};
const ListedClass kRadioGroupClass{WindowClasses(), Made<RadioGroup>("TRadioGroup", kCustomRadioGroupClass)};
const ListedClass kGroupBoxClass{WindowClasses(), Made<GroupBox>("TGroupBox", kCustomControlClass)};
// Unlike the other Custom classes, this one stands inside the unnamed namespace, so only entries
// in this source can use it as a base.
const ListedClass kCustomListBoxClass{
    WindowClasses(), {.is = IsA<CustomListBox>, .base = &kWinControlClass, .properties = kCustomListBoxProperties}};
const ListedClass kListBoxClass{WindowClasses(), Made<ListBox>("TListBox", kCustomListBoxClass)};
const ListedClass kImageClass{WindowClasses(),
                              {.is = IsA<Image>,
                               .base = &kControlClass,
                               .properties = kImageProperties,
                               .formName = "TImage",
                               .make = MakeA<Image>}};
const ListedClass kSplitterClass{WindowClasses(),
                                 {.is = IsA<Splitter>,
                                  .base = &kControlClass,
                                  .properties = kSplitterProperties,
                                  .formName = "TSplitter",
                                  .make = MakeA<Splitter>}};
const ListedClass kScrollBarClass{WindowClasses(),
                                  {.is = IsA<ScrollBar>,
                                   .base = &kWinControlClass,
                                   .properties = kScrollBarProperties,
                                   .events = kScrollBarEvents,
                                   .formName = "TScrollBar",
                                   .make = MakeA<ScrollBar>}};
const ListedClass kScrollBoxClass{WindowClasses(), Made<ScrollBox>("TScrollBox", kWinControlClass)};
const ListedClass kTabSheetClass{WindowClasses(),
                                 {.is = IsA<TabSheet>,
                                  .base = &kWinControlClass,
                                  .properties = kTabSheetProperties,
                                  .events = kTabSheetEvents,
                                  .formName = "TTabSheet",
                                  .make = MakeA<TabSheet>}};
const ListedClass kPageControlClass{WindowClasses(),
                                    {.is = IsA<PageControl>,
                                     .base = &kWinControlClass,
                                     .properties = kPageControlProperties,
                                     .events = kPageControlEvents,
                                     .references = kPageControlReferences,
                                     .formName = "TPageControl",
                                     .make = MakeA<PageControl>}};
const ListedClass kStatusBarClass{WindowClasses(),
                                  {.is = IsA<StatusBar>,
                                   .base = &kWinControlClass,
                                   .properties = kStatusBarProperties,
                                   .formName = "TStatusBar",
                                   .make = MakeA<StatusBar>}};
// An example of a full chain: a date edit gets Value from kCustomDateEditClass, nothing from
// kCustomTextEditorClass, Color and ReadOnly from kCustomEditorClass, then the rows of
// kWinControlClass, kControlClass and kComponentClass.
const ListedClass kDateEditClass{WindowClasses(), Made<DateEdit>("TDateEdit", kCustomDateEditClass)};
const ListedClass kCalcEditClass{WindowClasses(), Made<CalcEdit>("TCalcEdit", kCustomCalcEditClass)};

#undef SETTER
#undef EVENT
#undef REFERENCE
#undef GETTER

}  // namespace

// Walks a dotted path, looking up each part in the component found for the part before.
// "Panel1.Edit1.Inner" finds Panel1 in root, Edit1 in Panel1, and then, if Edit1 is a
// CustomTextEditor with no component called Inner, its inner edit. A part that is not found makes
// the whole result null.
rtl::Component* FindComponentPath(rtl::Component* root, const std::string& path) {
  rtl::Component* c = root;
  for (const std::string& part : rtl::Split(path, '.')) {
    // Covers a null root as well as a part that was not found while more parts follow. A missing
    // last part needs no test, as c is then null and is returned below.
    if (!c) return nullptr;
    rtl::Component* next = c->FindComponent(part);
    // Tried only after the normal look-up failed, so a real component named Inner takes
    // precedence. For a component that is not a CustomTextEditor the cast gives null, and next
    // stays null.
    if (!next && rtl::SameText(part, "Inner"))
      if (auto* e = KindCast<CustomTextEditor*>(c)) next = e->InnerEdit();
    c = next;
  }
  return c;
}

// An empty optional means there is no getter for the name, either because it is unknown or because
// its row can only be written. A property whose value is empty gives an empty string instead, so
// callers must not treat the two alike.
std::optional<std::string> GetProperty(const rtl::Component& c, const std::string& p) {
  if (PropertyGetter get = WindowClasses().FindGetter(c, p)) return get(c);
  return std::nullopt;
}

// The look-up half of SetProperty, for a caller that wants to know whether a name can be written
// before it has a value, or that calls the setter itself.
PropertySetter FindPropertySetter(const rtl::Component& c, std::string_view property) {
  return WindowClasses().FindProperty(c, property);
}

// False means only that no setter was found, and then the component is unchanged. A value that
// does not parse is not reported this way: writing "maybe" to Visible finds the setter, and the
// EConvertError from ParseBool passes through to the caller.
bool SetProperty(rtl::Component& c, const std::string& p, const std::string& v) {
  PropertySetter set = FindPropertySetter(c, p);
  if (!set) return false;
  set(c, v);
  return true;
}

// Lists the names that can be read, in the order in which the registry gives the object's tables.
// Rows without a getter, such as Align or Bounds, are left out, and so are events and references.
std::vector<std::string> PropertyNames(const rtl::Component& c) {
  std::vector<std::string> out;
  // A name may stand in several tables of one object, as Color does for an editor. It is kept
  // where it first appears and compared without regard to case; each new name is checked against
  // the whole list so far, which is fine for lists of this size.
  for (const ClassTable* t : WindowClasses().Of(c))
    for (const ClassTable::Property& r : t->properties)
      if (r.get && std::none_of(out.begin(), out.end(), [&](const std::string& n) { return rtl::SameText(n, r.name); }))
        out.emplace_back(r.name);
  return out;
}

}  // namespace ui
