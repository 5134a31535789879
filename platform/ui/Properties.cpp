#include "platform/ui/Properties.h"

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

#define SETTER CLASS_SETTER
#define EVENT CLASS_EVENT
#define REFERENCE CLASS_REFERENCE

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

const ClassTable::Property kComponentProperties[] = {{"Tag", SETTER(rtl::Component, x.SetTag(ParseInt(v)))}};

const ClassTable::Property kMenuItemProperties[] = {
    {"Caption", SETTER(MenuItem, x.SetCaption(v))},
    {"Hint", SETTER(MenuItem, x.SetHint(v))},
    {"Visible", SETTER(MenuItem, x.SetVisible(ParseBool(v)))},
    {"Enabled", SETTER(MenuItem, x.SetEnabled(ParseBool(v)))},
    {"Checked", SETTER(MenuItem, x.SetChecked(ParseBool(v)))},
    {"ShortCut", SETTER(MenuItem, x.SetShortCut(v))},
    {"AutoCheck", SETTER(MenuItem, x.SetAutoCheck(ParseBool(v)))},
    {"RadioItem", SETTER(MenuItem, x.SetRadioItem(ParseBool(v)))},
    {"GroupIndex", SETTER(MenuItem, x.SetGroupIndex(ParseInt(v)))},
};
const ClassTable::Event kMenuItemEvents[] = {EVENT(MenuItem, OnClick)};
const ClassTable::Event kPopupMenuEvents[] = {EVENT(PopupMenu, OnPopup)};

const ClassTable::Property kOpenDialogProperties[] = {
    {"Title", SETTER(OpenDialog, x.Title = v)},
    {"Filter", SETTER(OpenDialog, x.Filter = v)},
    {"FileName", SETTER(OpenDialog, x.FileName = v)},
    {"DefaultExt", SETTER(OpenDialog, x.DefaultExt = v)},
};

const ClassTable::Property kTimerProperties[] = {
    {"Enabled", SETTER(Timer, x.SetEnabled(ParseBool(v)))},
    {"Interval", SETTER(Timer, x.SetInterval(ParseInt(v)))},
};
const ClassTable::Event kTimerEvents[] = {EVENT(Timer, OnTimer)};

const ClassTable::Property kControlProperties[] = {
    {"Caption", SETTER(Control, x.SetText(v))},
    {"Text", SETTER(Control, x.SetText(v))},
    {"Hint", SETTER(Control, x.SetHint(v))},
    {"Visible", SETTER(Control, x.SetVisible(ParseBool(v)))},
    {"Enabled", SETTER(Control, x.SetEnabled(ParseBool(v)))},
    {"Color", SETTER(Control, x.SetColor(StringToColor(v)))},
    {"Left", SETTER(Control, x.SetLeft(ParseInt(v)))},
    {"Top", SETTER(Control, x.SetTop(ParseInt(v)))},
    {"Width", SETTER(Control, x.SetWidth(ParseInt(v)))},
    {"Height", SETTER(Control, x.SetHeight(ParseInt(v)))},
    {"FontColor", SETTER(Control, x.SetFontColor(StringToColor(v)))},
    {"FontBold", SETTER(Control, x.SetFontBold(ParseBool(v)))},
    {"Align", SETTER(Control, x.SetAlign(ParseAlign(v)))},
    {"Bounds", SETTER(Control, const auto b = ParseBounds(v); x.SetBounds(b[0], b[1], b[2], b[3]))},
    {"ShowHint", SETTER(Control, x.SetShowHint(ParseBool(v)))},
    {"Cursor", SETTER(Control, x.SetCursor(ParseCursor(v)))},
};
const ClassTable::Event kControlEvents[] = {EVENT(Control, OnClick), EVENT(Control, OnDblClick)};
const ClassTable::Reference kControlReferences[] = {REFERENCE(Control, "PopupMenu", PopupMenu, x.SetPopupMenu(k))};

const ClassTable::Property kWinControlProperties[] = {{"TabStop", SETTER(WinControl, x.SetTabStop(ParseBool(v)))}};
const ClassTable::Event kWinControlEvents[] = {EVENT(WinControl, OnEnter), EVENT(WinControl, OnExit),
                                               EVENT(WinControl, OnKeyDown), EVENT(WinControl, OnKeyUp),
                                               EVENT(WinControl, OnKeyPress)};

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
    {"ModalResult", SETTER(Form, x.SetModalResult(ParseModalResult(v)))},
    {"KeyPreview", SETTER(Form, x.SetKeyPreview(ParseBool(v)))},
};
const ClassTable::Event kFormEvents[] = {EVENT(Form, OnCreate),     EVENT(Form, OnShow),  EVENT(Form, OnActivate),
                                         EVENT(Form, OnDeactivate), EVENT(Form, OnCloseQuery), EVENT(Form, OnClose),
                                         EVENT(Form, OnHide),       EVENT(Form, OnDestroy)};
const ClassTable::Reference kFormReferences[] = {REFERENCE(Form, "Menu", MainMenu, x.SetMenu(k)),
                                                 REFERENCE(Form, "ActiveControl", WinControl, x.SetActiveControl(k))};

const ClassTable::Property kCustomPanelProperties[] = {
    {"BevelOuter", SETTER(CustomPanel, x.SetBevelOuter(ParsePanelBevel(v)))},
    {"BevelInner", SETTER(CustomPanel, x.SetBevelInner(ParsePanelBevel(v)))},
    {"Alignment", SETTER(CustomPanel, x.SetAlignment(ParseAlignment(v)))},
};

const ClassTable::Property kToolBarProperties[] = {
    {"ButtonWidth", SETTER(ToolBar, x.SetButtonWidth(ParseInt(v)))},
    {"ButtonHeight", SETTER(ToolBar, x.SetButtonHeight(ParseInt(v)))},
    {"Flat", SETTER(ToolBar, x.SetFlat(ParseBool(v)))},
    {"ShowCaptions", SETTER(ToolBar, x.SetShowCaptions(ParseBool(v)))},
};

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
    {"Down", SETTER(SpeedButton, x.SetDown(ParseBool(v)))},
    {"Glyph", SETTER(SpeedButton, x.SetGlyph(v))},
};

const ClassTable::Property kToolButtonProperties[] = {
    {"Style", SETTER(ToolButton, x.SetStyle(ParseEnum<ToolButtonStyle>(
                                     v, {{"tbsButton", ToolButtonStyle::Button}, {"tbsCheck", ToolButtonStyle::Check},
                                         {"tbsDropDown", ToolButtonStyle::DropDown},
                                         {"tbsSeparator", ToolButtonStyle::Separator},
                                         {"tbsDivider", ToolButtonStyle::Divider}})))},
    {"ImageIndex", SETTER(ToolButton, x.SetImageIndex(ParseInt(v)))},
};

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
const ClassTable::Reference kCustomLabelReferences[] = {
    REFERENCE(CustomLabel, "FocusControl", WinControl, x.SetFocusControl(k))};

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
    {"Items", SETTER(CustomComboBox, x.Items().SetText(v))},
    {"Lines", SETTER(CustomComboBox, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomComboBox, x.SetItemIndex(ParseInt(v)))},
};
const ClassTable::Event kCustomComboBoxEvents[] = {EVENT(CustomComboBox, OnChange), EVENT(CustomComboBox, OnSelect),
                                                   EVENT(CustomComboBox, OnDropDown),
                                                   EVENT(CustomComboBox, OnCloseUp)};

const ClassTable::Property kButtonProperties[] = {
    {"Default", SETTER(Button, x.SetDefault(ParseBool(v)))},
    {"Cancel", SETTER(Button, x.SetCancel(ParseBool(v)))},
    {"ModalResult", SETTER(Button, x.SetModalResult(ParseModalResult(v)))},
};

const ClassTable::Property kNumEditProperties[] = {
    {"Value", SETTER(NumEdit, x.SetValue(ParseNumber(v)))},
    {"Decimals", SETTER(NumEdit, x.SetDecimals(ParseInt(v)))},
    {"Alignment", SETTER(NumEdit, x.SetAlignment(ParseAlignment(v)))},
    {"ShowSeparator", SETTER(NumEdit, x.SetShowSeparator(ParseBool(v)))},
    {"MinValue", SETTER(NumEdit, x.SetMinValue(ParseNumber(v)))},
    {"MaxValue", SETTER(NumEdit, x.SetMaxValue(ParseNumber(v)))},
    {"AutoSelect", SETTER(NumEdit, x.SetAutoSelect(ParseBool(v)))},
    {"MaxLength", SETTER(NumEdit, x.SetMaxLength(ParseInt(v)))},
};

const ClassTable::Property kCustomEditProperties[] = {
    {"MaxLength", SETTER(CustomEdit, x.SetMaxLength(ParseInt(v)))},
    {"AutoSelect", SETTER(CustomEdit, x.SetAutoSelect(ParseBool(v)))},
    {"CharCase", SETTER(CustomEdit, x.SetCharCase(ParseEnum<EditCharCase>(
                                        v, {{"ecNormal", EditCharCase::Normal},
                                            {"ecUpperCase", EditCharCase::UpperCase},
                                            {"ecLowerCase", EditCharCase::LowerCase}})))},
    {"BorderStyle", SETTER(CustomEdit, x.SetBorderStyle(ParseBorderStyle(v)))},
    {"ReadOnly", SETTER(CustomEdit, x.SetReadOnly(ParseBool(v)))},
};
const ClassTable::Event kCustomEditEvents[] = {EVENT(CustomEdit, OnChange)};

const ClassTable::Property kCustomMemoProperties[] = {
    {"WantReturns", SETTER(CustomMemo, x.SetWantReturns(ParseBool(v)))},
    {"WantTabs", SETTER(CustomMemo, x.SetWantTabs(ParseBool(v)))},
    {"WordWrap", SETTER(CustomMemo, x.SetWordWrap(ParseBool(v)))},
    {"ScrollBars", SETTER(CustomMemo, x.SetScrollBars(ParseEnum<ScrollStyle>(
                                          v, {{"ssNone", ScrollStyle::None}, {"ssHorizontal", ScrollStyle::Horizontal},
                                              {"ssVertical", ScrollStyle::Vertical}, {"ssBoth", ScrollStyle::Both}})))},
    {"Lines", SETTER(CustomMemo, x.Lines().SetText(v))},
    {"Items", SETTER(CustomMemo, x.Lines().SetText(v))},
};

const ClassTable::Property kCustomMaskEditProperties[] = {{"EditMask", SETTER(CustomMaskEdit, x.SetEditMask(v))}};

const ClassTable::Property kCustomEditorProperties[] = {
    {"Color", SETTER(CustomEditor, x.Style().SetColor(StringToColor(v)))},
    {"ReadOnly", SETTER(CustomEditor, x.Properties().SetReadOnly(ParseBool(v)))},
};
const ClassTable::Event kCustomEditorEvents[] = {EVENT(CustomEditor, OnChange)};

const ClassTable::Property kCustomCheckBoxProperties[] = {
    {"AllowGrayed", SETTER(CustomCheckBox, x.SetAllowGrayed(ParseBool(v)))},
    {"Checked", SETTER(CustomCheckBox, x.SetChecked(ParseBool(v)))},
};

const ClassTable::Property kRadioButtonProperties[] = {{"Checked", SETTER(RadioButton, x.SetChecked(ParseBool(v)))}};

const ClassTable::Property kCustomRadioGroupProperties[] = {
    {"Columns", SETTER(CustomRadioGroup, x.SetColumns(ParseInt(v)))},
    {"Items", SETTER(CustomRadioGroup, x.Items().SetText(v))},
    {"Lines", SETTER(CustomRadioGroup, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomRadioGroup, x.SetItemIndex(ParseInt(v)))},
};

const ClassTable::Property kCustomListBoxProperties[] = {
    {"Sorted", SETTER(CustomListBox, x.SetSorted(ParseBool(v)))},
    {"Items", SETTER(CustomListBox, x.Items().SetText(v))},
    {"Lines", SETTER(CustomListBox, x.Items().SetText(v))},
    {"ItemIndex", SETTER(CustomListBox, x.SetItemIndex(ParseInt(v)))},
};

const ClassTable::Property kImageProperties[] = {
    {"Stretch", SETTER(Image, x.SetStretch(ParseBool(v)))},
    {"Center", SETTER(Image, x.SetCenter(ParseBool(v)))},
    {"Transparent", SETTER(Image, x.SetTransparent(ParseBool(v)))},
    {"Picture", SETTER(Image, x.SetPicture(v))},
};

const ClassTable::Property kTabSheetProperties[] = {
    {"PageIndex", SETTER(TabSheet, x.SetPageIndex(ParseInt(v)))},
    {"ImageIndex", SETTER(TabSheet, x.SetImageIndex(ParseInt(v)))},
    {"TabVisible", SETTER(TabSheet, x.SetTabVisible(ParseBool(v)))},
};
const ClassTable::Event kTabSheetEvents[] = {EVENT(TabSheet, OnShow), EVENT(TabSheet, OnHide)};

const ClassTable::Event kPageControlEvents[] = {EVENT(PageControl, OnChange), EVENT(PageControl, OnChanging)};
const ClassTable::Reference kPageControlReferences[] = {
    REFERENCE(PageControl, "ActivePage", TabSheet, x.SetActivePage(k))};

const ClassTable::Property kSplitterProperties[] = {{"MinSize", SETTER(Splitter, x.SetMinSize(ParseInt(v)))}};

const ClassTable::Property kStatusBarProperties[] = {
    {"SimplePanel", SETTER(StatusBar, x.SetSimplePanel(ParseBool(v)))},
    {"SimpleText", SETTER(StatusBar, x.SetSimpleText(v))},
};

}  // namespace

const ClassTable kComponentClass{.is = IsA<rtl::Component>, .properties = kComponentProperties};
const ClassTable kControlClass{.is = IsA<Control>, .base = &kComponentClass, .properties = kControlProperties,
                               .events = kControlEvents, .references = kControlReferences};
const ClassTable kWinControlClass{.is = IsA<WinControl>, .base = &kControlClass, .properties = kWinControlProperties,
                                  .events = kWinControlEvents};
const ClassTable kCustomControlClass{.is = IsA<CustomControl>, .base = &kWinControlClass};
const ClassTable kCustomEditClass{.is = IsA<CustomEdit>, .base = &kWinControlClass,
                                  .properties = kCustomEditProperties, .events = kCustomEditEvents};
const ClassTable kCustomMaskEditClass{.is = IsA<CustomMaskEdit>, .base = &kCustomEditClass,
                                      .properties = kCustomMaskEditProperties};
const ClassTable kCustomMemoClass{.is = IsA<CustomMemo>, .base = &kCustomEditClass,
                                  .properties = kCustomMemoProperties};
const ClassTable kCustomLabelClass{.is = IsA<CustomLabel>, .base = &kControlClass,
                                   .properties = kCustomLabelProperties, .references = kCustomLabelReferences};
const ClassTable kCustomCheckBoxClass{.is = IsA<CustomCheckBox>, .base = &kWinControlClass,
                                      .properties = kCustomCheckBoxProperties};
const ClassTable kCustomComboBoxClass{.is = IsA<CustomComboBox>, .base = &kWinControlClass,
                                      .properties = kCustomComboBoxProperties, .events = kCustomComboBoxEvents};
const ClassTable kCustomRadioGroupClass{.is = IsA<CustomRadioGroup>, .base = &kCustomControlClass,
                                        .properties = kCustomRadioGroupProperties};
const ClassTable kCustomEditorClass{.is = IsA<CustomEditor>, .base = &kWinControlClass,
                                    .properties = kCustomEditorProperties, .events = kCustomEditorEvents};
const ClassTable kCustomTextEditorClass{.is = IsA<CustomTextEditor>, .base = &kCustomEditorClass};
const ClassTable kCustomDateEditClass{.is = IsA<CustomDateEdit>, .base = &kCustomTextEditorClass};
const ClassTable kCustomCalcEditClass{.is = IsA<CustomCalcEdit>, .base = &kCustomTextEditorClass};
const ClassTable kCustomPanelClass{.is = IsA<CustomPanel>, .base = &kCustomControlClass,
                                   .properties = kCustomPanelProperties};

namespace {

template <class T>
constexpr ClassTable Made(const char* formName, const ClassTable& base) {
  return {.is = IsA<T>, .base = &base, .formName = formName, .make = MakeA<T>};
}

const ClassTable kMenuItemClass{.is = IsA<MenuItem>, .base = &kComponentClass, .properties = kMenuItemProperties,
                                .events = kMenuItemEvents, .formName = "TMenuItem", .make = MakeA<MenuItem>};
const ClassTable kPopupMenuClass{.is = IsA<PopupMenu>, .base = &kComponentClass, .events = kPopupMenuEvents,
                                 .formName = "TPopupMenu", .make = MakeA<PopupMenu>};
const ClassTable kMainMenuClass = Made<MainMenu>("TMainMenu", kComponentClass);
const ClassTable kOpenDialogClass{.is = IsA<OpenDialog>, .base = &kComponentClass,
                                  .properties = kOpenDialogProperties, .formName = "TOpenDialog",
                                  .make = MakeA<OpenDialog>};
const ClassTable kSaveDialogClass = Made<SaveDialog>("TSaveDialog", kOpenDialogClass);
const ClassTable kPrintDialogClass = Made<PrintDialog>("TPrintDialog", kComponentClass);
const ClassTable kTimerClass{.is = IsA<Timer>, .base = &kComponentClass, .properties = kTimerProperties,
                             .events = kTimerEvents, .formName = "TTimer", .make = MakeA<Timer>};
const ClassTable kFormClass{.is = IsA<Form>, .base = &kWinControlClass, .properties = kFormProperties,
                            .events = kFormEvents, .references = kFormReferences};
const ClassTable kPanelClass = Made<Panel>("TPanel", kCustomPanelClass);
const ClassTable kToolBarClass{.is = IsA<ToolBar>, .base = &kWinControlClass, .properties = kToolBarProperties,
                               .formName = "TToolBar", .make = MakeA<ToolBar>};
const ClassTable kSpeedButtonClass{.is = IsA<SpeedButton>, .base = &kControlClass,
                                   .properties = kSpeedButtonProperties, .formName = "TSpeedButton",
                                   .make = MakeA<SpeedButton>};
const ClassTable kToolButtonClass{.is = IsA<ToolButton>, .base = &kControlClass,
                                  .properties = kToolButtonProperties, .formName = "TToolButton",
                                  .make = MakeA<ToolButton>};
const ClassTable kBevelClass{.is = IsA<Bevel>, .base = &kControlClass, .properties = kBevelProperties,
                             .formName = "TBevel", .make = MakeA<Bevel>};
const ClassTable kLabelClass = Made<Label>("TLabel", kCustomLabelClass);
const ClassTable kComboBoxClass = Made<ComboBox>("TComboBox", kCustomComboBoxClass);
const ClassTable kButtonClass{.is = IsA<Button>, .base = &kWinControlClass, .properties = kButtonProperties,
                              .formName = "TButton", .make = MakeA<Button>};
const ClassTable kBitBtnClass = Made<BitBtn>("TBitBtn", kButtonClass);
const ClassTable kNumEditClass{.is = IsA<NumEdit>, .base = &kCustomEditClass, .properties = kNumEditProperties,
                               .formName = "TNumEdit", .make = MakeA<NumEdit>};
const ClassTable kEditClass = Made<Edit>("TEdit", kCustomEditClass);
const ClassTable kMaskEditClass = Made<MaskEdit>("TMaskEdit", kCustomMaskEditClass);
const ClassTable kMemoClass = Made<Memo>("TMemo", kCustomMemoClass);
const ClassTable kCheckBoxClass = Made<CheckBox>("TCheckBox", kCustomCheckBoxClass);
const ClassTable kRadioButtonClass{.is = IsA<RadioButton>, .base = &kWinControlClass,
                                   .properties = kRadioButtonProperties, .formName = "TRadioButton",
                                   .make = MakeA<RadioButton>};
const ClassTable kRadioGroupClass = Made<RadioGroup>("TRadioGroup", kCustomRadioGroupClass);
const ClassTable kGroupBoxClass = Made<GroupBox>("TGroupBox", kCustomControlClass);
const ClassTable kCustomListBoxClass{.is = IsA<CustomListBox>, .base = &kWinControlClass,
                                     .properties = kCustomListBoxProperties};
const ClassTable kListBoxClass = Made<ListBox>("TListBox", kCustomListBoxClass);
const ClassTable kImageClass{.is = IsA<Image>, .base = &kControlClass, .properties = kImageProperties,
                             .formName = "TImage", .make = MakeA<Image>};
const ClassTable kSplitterClass{.is = IsA<Splitter>, .base = &kControlClass, .properties = kSplitterProperties,
                                .formName = "TSplitter", .make = MakeA<Splitter>};
const ClassTable kScrollBoxClass = Made<ScrollBox>("TScrollBox", kWinControlClass);
const ClassTable kTabSheetClass{.is = IsA<TabSheet>, .base = &kWinControlClass, .properties = kTabSheetProperties,
                                .events = kTabSheetEvents, .formName = "TTabSheet", .make = MakeA<TabSheet>};
const ClassTable kPageControlClass{.is = IsA<PageControl>, .base = &kWinControlClass, .events = kPageControlEvents,
                                   .references = kPageControlReferences, .formName = "TPageControl",
                                   .make = MakeA<PageControl>};
const ClassTable kStatusBarClass{.is = IsA<StatusBar>, .base = &kWinControlClass,
                                 .properties = kStatusBarProperties, .formName = "TStatusBar",
                                 .make = MakeA<StatusBar>};
const ClassTable kDateEditClass = Made<DateEdit>("TDateEdit", kCustomDateEditClass);
const ClassTable kCalcEditClass = Made<CalcEdit>("TCalcEdit", kCustomCalcEditClass);

#undef SETTER
#undef EVENT
#undef REFERENCE

}  // namespace

const ClassTables& WindowClasses() {
  static const ClassTables t({&kComponentClass,     &kControlClass,        &kWinControlClass,
                              &kCustomControlClass, &kCustomEditClass,     &kCustomMaskEditClass,
                              &kCustomMemoClass,    &kCustomLabelClass,    &kCustomCheckBoxClass,
                              &kCustomComboBoxClass, &kCustomRadioGroupClass, &kCustomEditorClass,
                              &kCustomTextEditorClass, &kCustomDateEditClass, &kCustomCalcEditClass,
                              &kMenuItemClass,      &kPopupMenuClass,      &kMainMenuClass,
                              &kOpenDialogClass,    &kSaveDialogClass,     &kPrintDialogClass,
                              &kTimerClass,         &kFormClass,           &kCustomPanelClass,
                              &kPanelClass,         &kToolBarClass,        &kSpeedButtonClass,
                              &kToolButtonClass,    &kBevelClass,          &kLabelClass,
                              &kComboBoxClass,      &kButtonClass,         &kBitBtnClass,
                              &kNumEditClass,       &kEditClass,           &kMaskEditClass,
                              &kMemoClass,          &kCheckBoxClass,       &kRadioButtonClass,
                              &kRadioGroupClass,    &kGroupBoxClass,       &kCustomListBoxClass,
                              &kListBoxClass,       &kImageClass,          &kSplitterClass,
                              &kScrollBoxClass,     &kTabSheetClass,       &kPageControlClass,
                              &kStatusBarClass,     &kDateEditClass,       &kCalcEditClass});
  return t;
}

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
  return WindowClasses().FindProperty(c, property);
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
