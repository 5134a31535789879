#include "platform/ui/Properties.h"

#include <climits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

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

}  // namespace

rtl::Component* FindComponentPath(rtl::Component* root, const std::string& path) {
  rtl::Component* c = root;
  for (const std::string& part : rtl::Split(path, '.')) {
    if (!c) return nullptr;
    rtl::Component* next = c->FindComponent(part);
    if (!next && rtl::SameText(part, "Inner"))
      if (auto* e = dynamic_cast<CustomTextEditor*>(c)) next = e->InnerEdit();
    c = next;
  }
  return c;
}

std::optional<std::string> GetProperty(const rtl::Component& comp, const std::string& p) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Name")) return comp.Name();
  if (is("ClassName")) return comp.ClassName();
  if (is("Tag")) return std::to_string(comp.Tag());

  if (auto* item = dynamic_cast<const MenuItem*>(&comp)) {
    if (is("Caption")) return item->Caption();
    if (is("Visible")) return B(item->Visible());
    if (is("Enabled")) return B(item->Enabled());
    if (is("Checked")) return B(item->Checked());
    if (is("ShortCut")) return ShortCutToText(item->ShortCut());
    if (is("Hint")) return item->Hint();
    return std::nullopt;
  }
  if (auto* d = dynamic_cast<const OpenDialog*>(&comp)) {
    if (is("Title")) return d->Title;
    if (is("Filter")) return d->Filter;
    if (is("FileName")) return d->FileName;
    if (is("DefaultExt")) return d->DefaultExt;
    return std::nullopt;
  }
  if (auto* t = dynamic_cast<const Timer*>(&comp)) {
    if (is("Enabled")) return B(t->Enabled());
    if (is("Interval")) return std::to_string(t->Interval());
    return std::nullopt;
  }
  auto* c = dynamic_cast<const Control*>(&comp);
  if (!c) return std::nullopt;
  if (is("Caption") || is("Text")) return c->Text();
  if (is("Hint")) return c->Hint();
  if (is("Visible")) return B(c->Visible());
  if (is("Enabled")) return B(c->Enabled());
  if (is("Showing")) return B(c->IsShowing());
  if (is("Color")) {
    if (auto* e = dynamic_cast<const CustomEditor*>(c)) return ColorToString(e->Style().GetColor());
    return ColorToString(c->GetColor());
  }
  if (is("Left")) return std::to_string(c->Left());
  if (is("Top")) return std::to_string(c->Top());
  if (is("Width")) return std::to_string(c->Width());
  if (is("Height")) return std::to_string(c->Height());
  if (is("Cursor")) return std::to_string(c->GetCursor());
  if (is("FontColor")) return ColorToString(c->GetFont().FontColor);
  if (is("FontBold")) return B(c->GetFont().Bold);
  if (auto* w = dynamic_cast<const WinControl*>(c)) {
    if (is("TabStop")) return B(w->TabStop());
    if (is("TabOrder")) return std::to_string(w->TabOrder());
    if (is("Focused")) return B(w->Focused());
  }
  if (is("ReadOnly")) {
    if (auto* e = dynamic_cast<const CustomEdit*>(c)) return B(e->ReadOnly());
    if (auto* e = dynamic_cast<const CustomEditor*>(c)) return B(e->Properties().ReadOnly());
    return std::nullopt;
  }
  if (is("Checked")) {
    if (auto* b = dynamic_cast<const CustomCheckBox*>(c)) return B(b->Checked());
    if (auto* b = dynamic_cast<const RadioButton*>(c)) return B(b->Checked());
    if (auto* b = dynamic_cast<const SpeedButton*>(c)) return B(b->Down());
    return std::nullopt;
  }
  if (is("State"))
    if (auto* b = dynamic_cast<const CustomCheckBox*>(c))
      return b->State() == CheckBoxState::Checked ? "cbChecked" : b->State() == CheckBoxState::Grayed ? "cbGrayed" : "cbUnchecked";
  if (is("Down"))
    if (auto* b = dynamic_cast<const SpeedButton*>(c)) return B(b->Down());
  if (is("Glyph"))
    if (auto* b = dynamic_cast<const SpeedButton*>(c)) return b->Glyph();
  if (is("ItemIndex") || is("Items")) {
    const rtl::StringList* items = nullptr;
    int index = -1;
    if (auto* x = dynamic_cast<const CustomComboBox*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = dynamic_cast<const CustomRadioGroup*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = dynamic_cast<const CustomListBox*>(c)) items = &x->Items(), index = x->ItemIndex();
    else if (auto* x = dynamic_cast<const PageControl*>(c); x && is("ItemIndex")) return std::to_string(x->ActivePageIndex());
    if (!items) return std::nullopt;
    return is("Items") ? JoinLines(*items) : std::to_string(index);
  }
  if (is("Lines"))
    if (auto* m = dynamic_cast<const CustomMemo*>(c)) return JoinLines(m->Lines());
  if (is("TabVisible"))
    if (auto* t = dynamic_cast<const TabSheet*>(c)) return B(t->TabVisible());
  if (is("ActivePage"))
    if (auto* pc = dynamic_cast<const PageControl*>(c)) return pc->ActivePage() ? pc->ActivePage()->Name() : "";
  if (is("ModalResult")) {
    if (auto* f = dynamic_cast<const Form*>(c)) return std::to_string(f->ModalResult());
    if (auto* b = dynamic_cast<const Button*>(c)) return std::to_string(b->ModalResult());
  }
  if (is("KeyPreview"))
    if (auto* f = dynamic_cast<const Form*>(c)) return B(f->KeyPreview());
  if (is("Value")) {
    if (auto* e = dynamic_cast<const CustomCalcEdit*>(c)) return e->Text();
    if (auto* e = dynamic_cast<const CustomDateEdit*>(c)) return e->Text();
  }
  return std::nullopt;
}

bool SetProperty(rtl::Component& comp, const std::string& p, const std::string& v) {
  auto is = [&](const char* name) { return rtl::SameText(p, name); };
  if (is("Tag")) {
    comp.SetTag(ParseInt(v));
    return true;
  }
  if (auto* item = dynamic_cast<MenuItem*>(&comp)) {
    if (is("Caption")) item->SetCaption(v);
    else if (is("Hint")) item->SetHint(v);
    else if (is("Visible")) item->SetVisible(ParseBool(v));
    else if (is("Enabled")) item->SetEnabled(ParseBool(v));
    else if (is("Checked")) item->SetChecked(ParseBool(v));
    else if (is("ShortCut")) item->SetShortCut(v);
    else return false;
    return true;
  }
  if (auto* d = dynamic_cast<OpenDialog*>(&comp)) {
    if (is("Title")) d->Title = v;
    else if (is("Filter")) d->Filter = v;
    else if (is("FileName")) d->FileName = v;
    else if (is("DefaultExt")) d->DefaultExt = v;
    else return false;
    return true;
  }
  if (auto* t = dynamic_cast<Timer*>(&comp)) {
    if (is("Enabled")) t->SetEnabled(ParseBool(v));
    else if (is("Interval")) t->SetInterval(ParseInt(v));
    else return false;
    return true;
  }
  auto* c = dynamic_cast<Control*>(&comp);
  if (!c) return false;
  if (is("Caption") || is("Text")) c->SetText(v);
  else if (is("Hint")) c->SetHint(v);
  else if (is("Visible")) c->SetVisible(ParseBool(v));
  else if (is("Enabled")) c->SetEnabled(ParseBool(v));
  else if (is("Color")) {
    if (auto* e = dynamic_cast<CustomEditor*>(c)) e->Style().SetColor(StringToColor(v));
    else c->SetColor(StringToColor(v));
  } else if (is("Left")) c->SetLeft(ParseInt(v));
  else if (is("Top")) c->SetTop(ParseInt(v));
  else if (is("Width")) c->SetWidth(ParseInt(v));
  else if (is("Height")) c->SetHeight(ParseInt(v));
  else if (is("FontColor")) c->SetFontColor(StringToColor(v));
  else if (is("FontBold")) c->SetFontBold(ParseBool(v));
  else if (is("TabStop") && dynamic_cast<WinControl*>(c)) static_cast<WinControl*>(c)->SetTabStop(ParseBool(v));
  else if (is("ReadOnly") && dynamic_cast<CustomEdit*>(c)) static_cast<CustomEdit*>(c)->SetReadOnly(ParseBool(v));
  else if (is("ReadOnly") && dynamic_cast<CustomEditor*>(c))
    static_cast<CustomEditor*>(c)->Properties().SetReadOnly(ParseBool(v));
  else if (is("Checked") && dynamic_cast<CustomCheckBox*>(c)) static_cast<CustomCheckBox*>(c)->SetChecked(ParseBool(v));
  else if (is("Checked") && dynamic_cast<RadioButton*>(c)) static_cast<RadioButton*>(c)->SetChecked(ParseBool(v));
  else if (is("Down") && dynamic_cast<SpeedButton*>(c)) static_cast<SpeedButton*>(c)->SetDown(ParseBool(v));
  else if (is("Glyph") && dynamic_cast<SpeedButton*>(c)) static_cast<SpeedButton*>(c)->SetGlyph(v);
  else if (is("TabVisible") && dynamic_cast<TabSheet*>(c)) static_cast<TabSheet*>(c)->SetTabVisible(ParseBool(v));
  else if (is("Items") || is("Lines")) {
    if (auto* x = dynamic_cast<CustomComboBox*>(c)) x->Items().SetText(v);
    else if (auto* x = dynamic_cast<CustomRadioGroup*>(c)) x->Items().SetText(v);
    else if (auto* x = dynamic_cast<CustomListBox*>(c)) x->Items().SetText(v);
    else if (auto* x = dynamic_cast<CustomMemo*>(c)) x->Lines().SetText(v);
    else return false;
  } else if (is("ItemIndex")) {
    if (auto* x = dynamic_cast<CustomComboBox*>(c)) x->SetItemIndex(ParseInt(v));
    else if (auto* x = dynamic_cast<CustomRadioGroup*>(c)) x->SetItemIndex(ParseInt(v));
    else if (auto* x = dynamic_cast<CustomListBox*>(c)) x->SetItemIndex(ParseInt(v));
    else return false;
  } else if (is("KeyPreview") && dynamic_cast<Form*>(c)) static_cast<Form*>(c)->SetKeyPreview(ParseBool(v));
  else return false;
  return true;
}

std::vector<std::string> PropertyNames(const rtl::Component& c) {
  std::vector<std::string> out;
  for (const char* n : kNames)
    if (GetProperty(c, n)) out.emplace_back(n);
  return out;
}

}  // namespace ui
