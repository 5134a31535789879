#include "platform/ui/Properties.h"

#include <array>
#include <climits>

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
  const std::vector<std::string> parts = rtl::Split(v, ',');
  if (parts.size() != 4) throw rtl::EConvertError("'" + v + "' is not Left, Top, Width, Height");
  std::array<int, 4> out{};
  for (size_t i = 0; i < 4; ++i) out[i] = ParseInt(rtl::Trim(parts[i]));
  return out;
}

// The properties a stored form sets that a script does not read back: layout and kinds.
bool SetDesignProperty(Control& c, const std::string& p, const std::string& v) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Align")) c.SetAlign(ParseAlign(v));
  else if (is("Bounds")) {
    const auto b = ParseBounds(v);
    c.SetBounds(b[0], b[1], b[2], b[3]);
  } else if (is("ShowHint")) c.SetShowHint(ParseBool(v));
  else if (is("Cursor")) {
    int64_t n;
    c.SetCursor(rtl::TryStrToInt(v, n) ? static_cast<Cursor>(n)
                                       : ParseEnum<Cursor>(v, {{"crDefault", crDefault}, {"crArrow", crArrow},
                                                               {"crCross", crCross}, {"crIBeam", crIBeam},
                                                               {"crHourGlass", crHourGlass}, {"crSQLWait", crSQLWait},
                                                               {"crNo", crNo}, {"crHelp", crHelp},
                                                               {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}}));
  } else if (auto* f = KindCast<Form*>(&c)) {
    if (is("ClientWidth")) f->SetClientWidth(ParseInt(v));
    else if (is("ClientHeight")) f->SetClientHeight(ParseInt(v));
    else if (is("BorderStyle")) f->SetBorderStyle(ParseBorderStyle(v));
    else if (is("BorderIcons"))
      f->SetBorderIcons(ParseSet<BorderIcons>(v, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                                  {"biMaximize", biMaximize}, {"biHelp", biHelp}}));
    else if (is("Position"))
      f->SetPosition(ParseEnum<FormPosition>(
          v, {{"poDesigned", FormPosition::Designed}, {"poDefault", FormPosition::Default},
              {"poDefaultPosOnly", FormPosition::DefaultPosOnly}, {"poDefaultSizeOnly", FormPosition::DefaultSizeOnly},
              {"poScreenCenter", FormPosition::ScreenCenter}, {"poDesktopCenter", FormPosition::DesktopCenter},
              {"poMainFormCenter", FormPosition::MainFormCenter},
              {"poOwnerFormCenter", FormPosition::OwnerFormCenter}}));
    else if (is("FormStyle"))
      f->SetFormStyle(ParseEnum<FormStyle>(v, {{"fsNormal", FormStyle::Normal}, {"fsMDIChild", FormStyle::MDIChild},
                                               {"fsMDIForm", FormStyle::MDIForm}, {"fsStayOnTop", FormStyle::StayOnTop}}));
    else if (is("WindowState"))
      f->SetWindowState(ParseEnum<WindowState>(
          v, {{"wsNormal", WindowState::Normal}, {"wsMinimized", WindowState::Minimized},
              {"wsMaximized", WindowState::Maximized}}));
    else if (is("ModalResult")) f->SetModalResult(ParseModalResult(v));
    else return false;
  } else if (auto* x = KindCast<CustomPanel*>(&c)) {
    if (is("BevelOuter")) x->SetBevelOuter(ParsePanelBevel(v));
    else if (is("BevelInner")) x->SetBevelInner(ParsePanelBevel(v));
    else if (is("Alignment")) x->SetAlignment(ParseAlignment(v));
    else return false;
  } else if (auto* x = KindCast<ToolBar*>(&c)) {
    if (is("ButtonWidth")) x->SetButtonWidth(ParseInt(v));
    else if (is("ButtonHeight")) x->SetButtonHeight(ParseInt(v));
    else if (is("Flat")) x->SetFlat(ParseBool(v));
    else if (is("ShowCaptions")) x->SetShowCaptions(ParseBool(v));
    else return false;
  } else if (auto* x = KindCast<SpeedButton*>(&c)) {
    if (is("Flat")) x->SetFlat(ParseBool(v));
    else if (is("GroupIndex")) x->SetGroupIndex(ParseInt(v));
    else if (is("AllowAllUp")) x->SetAllowAllUp(ParseBool(v));
    else if (is("NumGlyphs")) x->SetNumGlyphs(ParseInt(v));
    else if (is("Layout"))
      x->SetLayout(ParseEnum<ButtonLayout>(v, {{"blGlyphLeft", ButtonLayout::GlyphLeft},
                                               {"blGlyphRight", ButtonLayout::GlyphRight},
                                               {"blGlyphTop", ButtonLayout::GlyphTop},
                                               {"blGlyphBottom", ButtonLayout::GlyphBottom}}));
    else return false;
  } else if (auto* x = KindCast<ToolButton*>(&c)) {
    if (is("Style"))
      x->SetStyle(ParseEnum<ToolButtonStyle>(v, {{"tbsButton", ToolButtonStyle::Button},
                                                 {"tbsCheck", ToolButtonStyle::Check},
                                                 {"tbsDropDown", ToolButtonStyle::DropDown},
                                                 {"tbsSeparator", ToolButtonStyle::Separator},
                                                 {"tbsDivider", ToolButtonStyle::Divider}}));
    else if (is("ImageIndex")) x->SetImageIndex(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<Bevel*>(&c)) {
    if (is("Shape"))
      x->SetShape(ParseEnum<BevelShape>(v, {{"bsBox", BevelShape::Box}, {"bsFrame", BevelShape::Frame},
                                            {"bsTopLine", BevelShape::TopLine}, {"bsBottomLine", BevelShape::BottomLine},
                                            {"bsLeftLine", BevelShape::LeftLine},
                                            {"bsRightLine", BevelShape::RightLine}, {"bsSpacer", BevelShape::Spacer}}));
    else if (is("Style"))
      x->SetStyle(ParseEnum<BevelKind>(v, {{"bsLowered", BevelKind::Lowered}, {"bsRaised", BevelKind::Raised}}));
    else return false;
  } else if (auto* x = KindCast<CustomLabel*>(&c)) {
    if (is("AutoSize")) x->SetAutoSize(ParseBool(v));
    else if (is("WordWrap")) x->SetWordWrap(ParseBool(v));
    else if (is("Transparent")) x->SetTransparent(ParseBool(v));
    else if (is("Alignment")) x->SetAlignment(ParseAlignment(v));
    else return false;
  } else if (auto* x = KindCast<CustomComboBox*>(&c)) {
    if (is("Style"))
      x->SetStyle(ParseEnum<ComboBoxStyle>(v, {{"csDropDown", ComboBoxStyle::DropDown},
                                               {"csSimple", ComboBoxStyle::Simple},
                                               {"csDropDownList", ComboBoxStyle::DropDownList},
                                               {"csOwnerDrawFixed", ComboBoxStyle::OwnerDrawFixed},
                                               {"csOwnerDrawVariable", ComboBoxStyle::OwnerDrawVariable}}));
    else if (is("Sorted")) x->SetSorted(ParseBool(v));
    else if (is("DropDownCount")) x->SetDropDownCount(ParseInt(v));
    else if (is("MaxLength")) x->SetMaxLength(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<Button*>(&c)) {
    if (is("Default")) x->SetDefault(ParseBool(v));
    else if (is("Cancel")) x->SetCancel(ParseBool(v));
    else if (is("ModalResult")) x->SetModalResult(ParseModalResult(v));
    else return false;
  } else if (auto* x = KindCast<NumEdit*>(&c)) {
    auto number = [&] {
      auto d = rtl::ParseCanonicalFloat(v);
      if (!d) throw rtl::EConvertError("'" + v + "' is not a number");
      return *d;
    };
    if (is("Value")) x->SetValue(number());
    else if (is("Decimals")) x->SetDecimals(ParseInt(v));
    else if (is("Alignment")) x->SetAlignment(ParseAlignment(v));
    else if (is("ShowSeparator")) x->SetShowSeparator(ParseBool(v));
    else if (is("MinValue")) x->SetMinValue(number());
    else if (is("MaxValue")) x->SetMaxValue(number());
    else if (is("AutoSelect")) x->SetAutoSelect(ParseBool(v));
    else if (is("MaxLength")) x->SetMaxLength(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<CustomEdit*>(&c)) {
    auto* memo = KindCast<CustomMemo*>(x);
    if (is("MaxLength")) x->SetMaxLength(ParseInt(v));
    else if (is("AutoSelect")) x->SetAutoSelect(ParseBool(v));
    else if (is("CharCase"))
      x->SetCharCase(ParseEnum<EditCharCase>(v, {{"ecNormal", EditCharCase::Normal},
                                                 {"ecUpperCase", EditCharCase::UpperCase},
                                                 {"ecLowerCase", EditCharCase::LowerCase}}));
    else if (is("BorderStyle")) x->SetBorderStyle(ParseBorderStyle(v));
    else if (memo && is("WantReturns")) memo->SetWantReturns(ParseBool(v));
    else if (memo && is("WantTabs")) memo->SetWantTabs(ParseBool(v));
    else if (memo && is("WordWrap")) memo->SetWordWrap(ParseBool(v));
    else if (memo && is("ScrollBars"))
      memo->SetScrollBars(ParseEnum<ScrollStyle>(v, {{"ssNone", ScrollStyle::None},
                                                     {"ssHorizontal", ScrollStyle::Horizontal},
                                                     {"ssVertical", ScrollStyle::Vertical},
                                                     {"ssBoth", ScrollStyle::Both}}));
    else if (auto* m = KindCast<CustomMaskEdit*>(x); m && is("EditMask")) m->SetEditMask(v);
    else return false;
  } else if (auto* x = KindCast<CustomCheckBox*>(&c)) {
    if (is("AllowGrayed")) x->SetAllowGrayed(ParseBool(v));
    else return false;
  } else if (auto* x = KindCast<CustomRadioGroup*>(&c)) {
    if (is("Columns")) x->SetColumns(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<Image*>(&c)) {
    if (is("Stretch")) x->SetStretch(ParseBool(v));
    else if (is("Center")) x->SetCenter(ParseBool(v));
    else if (is("Transparent")) x->SetTransparent(ParseBool(v));
    else if (is("Picture")) x->SetPicture(v);
    else return false;
  } else if (auto* x = KindCast<TabSheet*>(&c)) {
    if (is("PageIndex")) x->SetPageIndex(ParseInt(v));
    else if (is("ImageIndex")) x->SetImageIndex(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<Splitter*>(&c)) {
    if (is("MinSize")) x->SetMinSize(ParseInt(v));
    else return false;
  } else if (auto* x = KindCast<StatusBar*>(&c)) {
    if (is("SimplePanel")) x->SetSimplePanel(ParseBool(v));
    else if (is("SimpleText")) x->SetSimpleText(v);
    else return false;
  } else if (auto* x = KindCast<CustomListBox*>(&c)) {
    if (is("Sorted")) x->SetSorted(ParseBool(v));
    else return false;
  } else {
    return false;
  }
  return true;
}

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

bool SetProperty(rtl::Component& comp, const std::string& p, const std::string& v) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Tag")) {
    comp.SetTag(ParseInt(v));
    return true;
  }
  if (auto* item = KindCast<MenuItem*>(&comp)) {
    if (is("Caption")) item->SetCaption(v);
    else if (is("Hint")) item->SetHint(v);
    else if (is("Visible")) item->SetVisible(ParseBool(v));
    else if (is("Enabled")) item->SetEnabled(ParseBool(v));
    else if (is("Checked")) item->SetChecked(ParseBool(v));
    else if (is("ShortCut")) item->SetShortCut(v);
    else if (is("AutoCheck")) item->SetAutoCheck(ParseBool(v));
    else if (is("RadioItem")) item->SetRadioItem(ParseBool(v));
    else if (is("GroupIndex")) item->SetGroupIndex(ParseInt(v));
    else return false;
    return true;
  }
  if (auto* d = KindCast<OpenDialog*>(&comp)) {
    if (is("Title")) d->Title = v;
    else if (is("Filter")) d->Filter = v;
    else if (is("FileName")) d->FileName = v;
    else if (is("DefaultExt")) d->DefaultExt = v;
    else return false;
    return true;
  }
  if (auto* t = KindCast<Timer*>(&comp)) {
    if (is("Enabled")) t->SetEnabled(ParseBool(v));
    else if (is("Interval")) t->SetInterval(ParseInt(v));
    else return false;
    return true;
  }
  auto* c = KindCast<Control*>(&comp);
  if (!c) return false;
  if (is("Caption") || is("Text")) c->SetText(v);
  else if (is("Hint")) c->SetHint(v);
  else if (is("Visible")) c->SetVisible(ParseBool(v));
  else if (is("Enabled")) c->SetEnabled(ParseBool(v));
  else if (is("Color")) {
    if (auto* e = KindCast<CustomEditor*>(c)) e->Style().SetColor(StringToColor(v));
    else c->SetColor(StringToColor(v));
  } else if (is("Left")) c->SetLeft(ParseInt(v));
  else if (is("Top")) c->SetTop(ParseInt(v));
  else if (is("Width")) c->SetWidth(ParseInt(v));
  else if (is("Height")) c->SetHeight(ParseInt(v));
  else if (is("FontColor")) c->SetFontColor(StringToColor(v));
  else if (is("FontBold")) c->SetFontBold(ParseBool(v));
  else if (is("TabStop") && KindCast<WinControl*>(c)) static_cast<WinControl*>(c)->SetTabStop(ParseBool(v));
  else if (is("ReadOnly") && KindCast<CustomEdit*>(c)) static_cast<CustomEdit*>(c)->SetReadOnly(ParseBool(v));
  else if (is("ReadOnly") && KindCast<CustomEditor*>(c))
    static_cast<CustomEditor*>(c)->Properties().SetReadOnly(ParseBool(v));
  else if (is("Checked") && KindCast<CustomCheckBox*>(c)) static_cast<CustomCheckBox*>(c)->SetChecked(ParseBool(v));
  else if (is("Checked") && KindCast<RadioButton*>(c)) static_cast<RadioButton*>(c)->SetChecked(ParseBool(v));
  else if (is("Down") && KindCast<SpeedButton*>(c)) static_cast<SpeedButton*>(c)->SetDown(ParseBool(v));
  else if (is("Glyph") && KindCast<SpeedButton*>(c)) static_cast<SpeedButton*>(c)->SetGlyph(v);
  else if (is("TabVisible") && KindCast<TabSheet*>(c)) static_cast<TabSheet*>(c)->SetTabVisible(ParseBool(v));
  else if (is("Items") || is("Lines")) {
    if (auto* x = KindCast<CustomComboBox*>(c)) x->Items().SetText(v);
    else if (auto* x = KindCast<CustomRadioGroup*>(c)) x->Items().SetText(v);
    else if (auto* x = KindCast<CustomListBox*>(c)) x->Items().SetText(v);
    else if (auto* x = KindCast<CustomMemo*>(c)) x->Lines().SetText(v);
    else return false;
  } else if (is("ItemIndex")) {
    if (auto* x = KindCast<CustomComboBox*>(c)) x->SetItemIndex(ParseInt(v));
    else if (auto* x = KindCast<CustomRadioGroup*>(c)) x->SetItemIndex(ParseInt(v));
    else if (auto* x = KindCast<CustomListBox*>(c)) x->SetItemIndex(ParseInt(v));
    else return false;
  } else if (is("KeyPreview") && KindCast<Form*>(c)) static_cast<Form*>(c)->SetKeyPreview(ParseBool(v));
  else return SetDesignProperty(*c, p, v);
  return true;
}

std::vector<std::string> PropertyNames(const rtl::Component& c) {
  std::vector<std::string> out;
  for (const char* n : kNames)
    if (GetProperty(c, n)) out.emplace_back(n);
  return out;
}

}  // namespace ui
