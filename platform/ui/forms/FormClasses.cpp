#include "platform/ui/forms/FormClasses.h"

#include <map>
#include <typeinfo>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/Properties.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Translation.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/forms/StoredForm.h"

namespace ui {

namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return rtl::AnsiUpperCase(a) < rtl::AnsiUpperCase(b);
  }
};

template <class T>
rtl::Component* Make(rtl::Component* owner, rtl::Component*) {
  return new T(owner);
}

rtl::Component* MakeView(rtl::Component* owner, rtl::Component* parent, bool banded) {
  auto* grid = dynamic_cast<cxGrid*>(parent);
  if (!grid) throw rtl::Exception("a grid view is nested in its cxGrid");
  cxCustomGridView* v = banded ? new cxGridDBBandedTableView(owner) : new cxGridDBTableView(owner);
  grid->AddView(v);
  return v;
}

rtl::Component* MakeColumn(rtl::Component* owner, rtl::Component* parent) {
  auto* view = dynamic_cast<cxGridDBTableView*>(parent);
  if (!view) throw rtl::Exception("a grid column is nested in its view");
  return view->CreateColumn();
}

std::map<std::string, ComponentFactory, NoCase>& Registry() {
  static std::map<std::string, ComponentFactory, NoCase> r = [] {
    std::map<std::string, ComponentFactory, NoCase> m;
    m["TLabel"] = Make<Label>;
    m["TEdit"] = Make<Edit>;
    m["TNumEdit"] = Make<NumEdit>;
    m["TMaskEdit"] = Make<MaskEdit>;
    m["TMemo"] = Make<Memo>;
    m["TButton"] = Make<Button>;
    m["TBitBtn"] = Make<BitBtn>;
    m["TSpeedButton"] = Make<SpeedButton>;
    m["TCheckBox"] = Make<CheckBox>;
    m["TRadioButton"] = Make<RadioButton>;
    m["TRadioGroup"] = Make<RadioGroup>;
    m["TGroupBox"] = Make<GroupBox>;
    m["TComboBox"] = Make<ComboBox>;
    m["TListBox"] = Make<ListBox>;
    m["TPanel"] = Make<Panel>;
    m["TBevel"] = Make<Bevel>;
    m["TImage"] = Make<Image>;
    m["TSplitter"] = Make<Splitter>;
    m["TScrollBox"] = Make<ScrollBox>;
    m["TPageControl"] = Make<PageControl>;
    m["TTabSheet"] = Make<TabSheet>;
    m["TToolBar"] = Make<ToolBar>;
    m["TToolButton"] = Make<ToolButton>;
    m["TStatusBar"] = Make<StatusBar>;
    m["TDateEdit"] = Make<DateEdit>;
    m["TCalcEdit"] = Make<CalcEdit>;
    m["TTimer"] = Make<Timer>;
    m["TMainMenu"] = Make<MainMenu>;
    m["TPopupMenu"] = Make<PopupMenu>;
    m["TMenuItem"] = Make<MenuItem>;
    m["TOpenDialog"] = Make<OpenDialog>;
    m["TSaveDialog"] = Make<SaveDialog>;
    m["TPrintDialog"] = Make<PrintDialog>;
    m["TLangDispatcher"] = Make<LangDispatcher>;
    m["TTranslator"] = Make<Translator>;
    m["TDBEdit"] = Make<DBEdit>;
    m["TDBMemo"] = Make<DBMemo>;
    m["TDBDateEdit"] = Make<DBDateEdit>;
    m["TDBText"] = Make<DBText>;
    m["TDBCheckBox"] = Make<DBCheckBox>;
    m["TDBRadioGroup"] = Make<DBRadioGroup>;
    m["TDBComboBox"] = Make<DBComboBox>;
    m["TDBLookupComboBox"] = Make<DBLookupComboBox>;
    m["TcxDBTextEdit"] = Make<cxDBTextEdit>;
    m["TcxDBMemo"] = Make<cxDBMemo>;
    m["TcxDBDateEdit"] = Make<cxDBDateEdit>;
    m["TcxDBCalcEdit"] = Make<cxDBCalcEdit>;
    m["TcxDBCheckBox"] = Make<cxDBCheckBox>;
    m["TcxRadioGroup"] = Make<cxRadioGroup>;
    m["TcxDBRadioGroup"] = Make<cxDBRadioGroup>;
    m["TcxDBLookupComboBox"] = Make<cxDBLookupComboBox>;
    m["TDBGrid"] = Make<DBGrid>;
    m["TcxGrid"] = Make<cxGrid>;
    m["TcxGridDBTableView"] = [](rtl::Component* o, rtl::Component* p) { return MakeView(o, p, false); };
    m["TcxGridDBBandedTableView"] = [](rtl::Component* o, rtl::Component* p) { return MakeView(o, p, true); };
    m["TcxGridDBColumn"] = MakeColumn;
    m["TQuery"] = Make<data::Query>;
    m["TDataSource"] = Make<data::DataSource>;
    m["TDatabase"] = Make<data::Database>;
    m["TUpdateSQL"] = Make<data::UpdateSQL>;
    return m;
  }();
  return r;
}

template <class F>
stored::EventFit Put(F& slot, const std::any* h) {
  using stored::EventFit;
  if (!h) return EventFit::Bound;
  if (const F* f = std::any_cast<F>(h)) {
    slot = *f;
    return EventFit::Bound;
  }
  return EventFit::WrongType;
}

bool ParseBool(const std::string& s) {
  if (rtl::SameText(s, "True")) return true;
  if (rtl::SameText(s, "False")) return false;
  throw rtl::EConvertError("'" + s + "' is not a valid boolean value");
}

int ParseInt(const std::string& s) {
  int64_t v;
  if (!rtl::TryStrToInt(s, v)) throw rtl::EConvertError("'" + s + "' is not a valid integer value");
  return static_cast<int>(v);
}

Alignment ParseAlignment(const std::string& v) {
  if (rtl::SameText(v, "taLeftJustify")) return Alignment::LeftJustify;
  if (rtl::SameText(v, "taRightJustify")) return Alignment::RightJustify;
  if (rtl::SameText(v, "taCenter")) return Alignment::Center;
  throw rtl::EConvertError("'" + v + "' is not a valid alignment");
}

data::FieldType ParseFieldType(const std::string& v) {
  static const std::pair<const char*, data::FieldType> kTypes[] = {
      {"ftString", data::FieldType::String},     {"ftSmallint", data::FieldType::SmallInt},
      {"ftInteger", data::FieldType::Integer},   {"ftLargeint", data::FieldType::LargeInt},
      {"ftFloat", data::FieldType::Float},       {"ftBCD", data::FieldType::BCD},
      {"ftCurrency", data::FieldType::Currency}, {"ftDate", data::FieldType::Date},
      {"ftDateTime", data::FieldType::DateTime}, {"ftBoolean", data::FieldType::Boolean},
      {"ftMemo", data::FieldType::Memo},         {"ftBlob", data::FieldType::Blob}};
  for (const auto& [n, t] : kTypes)
    if (rtl::SameText(v, n)) return t;
  throw rtl::EConvertError("'" + v + "' is not a field type");
}

// A setter for components of class T: 'x' is the component, 'v' the value (see ui::PropertySetter).
#define SETTER(T, ...) \
  +[](rtl::Component& c_, [[maybe_unused]] const std::string& v) { [[maybe_unused]] auto& x = static_cast<T&>(c_); __VA_ARGS__; }

PropertySetter ViewOptionSetter(std::string_view p) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  using V = cxGridDBTableView;
  if (is("OptionsView.Footer")) return SETTER(V, x.OptionsView().Footer = ParseBool(v));
  if (is("OptionsView.GroupByBox")) return SETTER(V, x.OptionsView().GroupByBox = ParseBool(v));
  if (is("OptionsView.Header")) return SETTER(V, x.OptionsView().Header = ParseBool(v));
  if (is("OptionsView.Indicator")) return SETTER(V, x.OptionsView().Indicator = ParseBool(v));
  if (is("OptionsView.ColumnAutoWidth")) return SETTER(V, x.OptionsView().ColumnAutoWidth = ParseBool(v));
  if (is("OptionsView.GroupFooters")) return SETTER(V, x.OptionsView().GroupFooters = ParseBool(v));
  if (is("OptionsData.Editing")) return SETTER(V, x.OptionsData().Editing = ParseBool(v));
  if (is("OptionsData.Inserting")) return SETTER(V, x.OptionsData().Inserting = ParseBool(v));
  if (is("OptionsData.Deleting")) return SETTER(V, x.OptionsData().Deleting = ParseBool(v));
  if (is("OptionsData.Appending")) return SETTER(V, x.OptionsData().Appending = ParseBool(v));
  if (is("OptionsCustomize.ColumnSorting")) return SETTER(V, x.OptionsCustomize().ColumnSorting = ParseBool(v));
  if (is("OptionsCustomize.ColumnFiltering")) return SETTER(V, x.OptionsCustomize().ColumnFiltering = ParseBool(v));
  if (is("OptionsCustomize.ColumnGrouping")) return SETTER(V, x.OptionsCustomize().ColumnGrouping = ParseBool(v));
  if (is("OptionsCustomize.ColumnMoving")) return SETTER(V, x.OptionsCustomize().ColumnMoving = ParseBool(v));
  if (is("OptionsSelection.CellSelect")) return SETTER(V, x.OptionsSelection().CellSelect = ParseBool(v));
  if (is("OptionsSelection.MultiSelect")) return SETTER(V, x.OptionsSelection().MultiSelect = ParseBool(v));
  if (is("OptionsSelection.InvertSelect")) return SETTER(V, x.OptionsSelection().InvertSelect = ParseBool(v));
  if (is("OptionsBehavior.ImmediateEditor")) return SETTER(V, x.OptionsBehavior().ImmediateEditor = ParseBool(v));
  if (is("OptionsBehavior.IncSearch")) return SETTER(V, x.OptionsBehavior().IncSearch = ParseBool(v));
  if (is("OptionsBehavior.FocusCellOnTab")) return SETTER(V, x.OptionsBehavior().FocusCellOnTab = ParseBool(v));
  if (is("OptionsBehavior.GoToNextCellOnEnter"))
    return SETTER(V, x.OptionsBehavior().GoToNextCellOnEnter = ParseBool(v));
  if (is("Styles.ContentEven")) return SETTER(V, x.Styles().ContentEven = StringToColor(v));
  if (is("DataController.KeyFieldNames")) return SETTER(V, x.DataController().SetKeyFieldNames(v));
  return nullptr;
}

// "skCount, 'Total:,0'": the footer's kind, then its format (which may hold commas).
void AddSummaryFooter(cxGridDBColumn& c, const std::string& v) {
  const size_t comma = v.find(',');
  const std::string kind = rtl::Trim(v.substr(0, comma));
  static const std::pair<const char*, SummaryKind> kKinds[] = {{"skSum", SummaryKind::Sum},     {"skMin", SummaryKind::Min},
                                                               {"skMax", SummaryKind::Max},     {"skCount", SummaryKind::Count},
                                                               {"skAverage", SummaryKind::Average}};
  for (const auto& [n, k] : kKinds)
    if (rtl::SameText(kind, n)) {
      c.GridView().DataController().Summary().AddFooter(&c, k, comma == std::string::npos ? "" : v.substr(comma + 1));
      return;
    }
  throw rtl::EConvertError("'" + kind + "' is not a summary kind");
}

ColumnEditor ParseColumnEditor(const std::string& v) {
  static const std::pair<const char*, ColumnEditor> kKinds[] = {
      {"Text", ColumnEditor::Text},         {"CheckBox", ColumnEditor::CheckBox},
      {"ButtonEdit", ColumnEditor::ButtonEdit}, {"CalcEdit", ColumnEditor::CalcEdit},
      {"DateEdit", ColumnEditor::DateEdit}, {"Memo", ColumnEditor::Memo},
      {"ComboBox", ColumnEditor::ComboBox}, {"LookupComboBox", ColumnEditor::LookupComboBox}};
  for (const auto& [n, k] : kKinds)
    if (rtl::SameText(v, n)) return k;
  throw rtl::EConvertError("'" + v + "' is not an editor kind");
}

PropertySetter ColumnSetter(std::string_view p) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  using C = cxGridDBColumn;
  if (is("Caption")) return SETTER(C, x.SetCaption(v));
  if (is("Visible")) return SETTER(C, x.SetVisible(ParseBool(v)));
  if (is("Width")) return SETTER(C, x.SetWidth(ParseInt(v)));
  if (is("HeaderAlignmentHorz")) return SETTER(C, x.SetHeaderAlignmentHorz(ParseAlignment(v)));
  if (is("BandIndex")) return SETTER(C, x.SetBandIndex(ParseInt(v)));
  if (is("DataBinding.FieldName")) return SETTER(C, x.DataBinding().SetFieldName(v));
  if (is("Summary.Footer")) return SETTER(C, AddSummaryFooter(x, v));
  if (is("Options.Editing")) return SETTER(C, x.Options().Editing = ParseBool(v));
  if (is("Options.Focusing")) return SETTER(C, x.Options().Focusing = ParseBool(v));
  if (is("Options.Sorting")) return SETTER(C, x.Options().Sorting = ParseBool(v));
  if (is("Options.Filtering")) return SETTER(C, x.Options().Filtering = ParseBool(v));
  if (is("Options.Grouping")) return SETTER(C, x.Options().Grouping = ParseBool(v));
  if (is("Options.Moving")) return SETTER(C, x.Options().Moving = ParseBool(v));
  if (is("Properties.ReadOnly")) return SETTER(C, x.Properties().ReadOnly = ParseBool(v));
  if (is("Properties.DisplayFormat")) return SETTER(C, x.Properties().DisplayFormat = v);
  if (is("Properties.ValueChecked")) return SETTER(C, x.Properties().ValueChecked = v);
  if (is("Properties.ValueUnchecked")) return SETTER(C, x.Properties().ValueUnchecked = v);
  if (is("Properties.Items")) return SETTER(C, x.Properties().Items = rtl::StringList(v).Lines());
  if (is("Properties.Alignment"))
    return SETTER(C, x.Properties().Alignment = ParseAlignment(v); x.Properties().AlignmentSet = true);
  if (is("Properties.Kind")) return SETTER(C, x.Properties().Kind = ParseColumnEditor(v));
  return nullptr;
}

bool SetGridColumnProperty(DBGridColumn& c, const std::string& p, const std::string& v) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  if (is("FieldName")) c.SetFieldName(v);
  else if (is("Title.Caption") || is("Title")) c.SetTitleCaption(v);
  else if (is("Visible")) c.SetVisible(ParseBool(v));
  else if (is("Width")) c.SetWidth(ParseInt(v));
  else if (is("Alignment")) c.SetAlignment(ParseAlignment(v));
  else if (is("ReadOnly")) c.SetReadOnly(ParseBool(v));
  else return false;
  return true;
}

bool SetFieldProperty(data::Field& f, const std::string& p, const std::string& v) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  if (is("DisplayLabel")) f.SetDisplayLabel(v);
  else if (is("DisplayFormat")) f.SetDisplayFormat(v);
  else if (is("EditFormat")) f.SetEditFormat(v);
  else if (is("Visible")) f.SetVisible(ParseBool(v));
  else if (is("ReadOnly")) f.SetReadOnly(ParseBool(v));
  else if (is("Required")) f.SetRequired(ParseBool(v));
  else if (is("Precision")) f.SetPrecision(ParseInt(v));
  else return false;
  return true;
}

DataBound* AsDataBound(rtl::Component& c) { return KindCast<DataBound*>(&c); }

}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory) {
  Registry()[className] = std::move(factory);
}

const ComponentFactory* FindComponentClass(std::string_view className) {
  auto& r = Registry();
  auto it = r.find(std::string(className));
  return it == r.end() ? nullptr : &it->second;
}

namespace stored {

EventFit SetEvent(rtl::Component& c, std::string_view e, const std::any* h) {
  auto is = [&](const char* n) { return rtl::SameText(e, n); };
  if (e.size() < 5) return EventFit::NoSuchEvent;
  if (auto* f = KindCast<Form*>(&c)) {
    if (is("OnCreate")) return Put(f->OnCreate, h);
    if (is("OnShow")) return Put(f->OnShow, h);
    if (is("OnActivate")) return Put(f->OnActivate, h);
    if (is("OnDeactivate")) return Put(f->OnDeactivate, h);
    if (is("OnCloseQuery")) return Put(f->OnCloseQuery, h);
    if (is("OnClose")) return Put(f->OnClose, h);
    if (is("OnHide")) return Put(f->OnHide, h);
    if (is("OnDestroy")) return Put(f->OnDestroy, h);
  }
  if (auto* m = KindCast<MenuItem*>(&c)) {
    if (is("OnClick")) return Put(m->OnClick, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* m = KindCast<PopupMenu*>(&c)) {
    if (is("OnPopup")) return Put(m->OnPopup, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* t = KindCast<Timer*>(&c)) {
    if (is("OnTimer")) return Put(t->OnTimer, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* d = KindCast<data::DataSet*>(&c)) {
    static const std::pair<const char*, data::DataSet::Event data::DataSet::*> kEvents[] = {
        {"BeforeOpen", &data::DataSet::BeforeOpen},     {"AfterOpen", &data::DataSet::AfterOpen},
        {"BeforeClose", &data::DataSet::BeforeClose},   {"AfterClose", &data::DataSet::AfterClose},
        {"BeforeInsert", &data::DataSet::BeforeInsert}, {"AfterInsert", &data::DataSet::AfterInsert},
        {"BeforeEdit", &data::DataSet::BeforeEdit},     {"AfterEdit", &data::DataSet::AfterEdit},
        {"BeforePost", &data::DataSet::BeforePost},     {"AfterPost", &data::DataSet::AfterPost},
        {"BeforeCancel", &data::DataSet::BeforeCancel}, {"AfterCancel", &data::DataSet::AfterCancel},
        {"BeforeDelete", &data::DataSet::BeforeDelete}, {"AfterDelete", &data::DataSet::AfterDelete},
        {"BeforeScroll", &data::DataSet::BeforeScroll}, {"AfterScroll", &data::DataSet::AfterScroll},
        {"OnNewRecord", &data::DataSet::OnNewRecord}};
    for (const auto& [n, slot] : kEvents)
      if (is(n)) return Put(d->*slot, h);
    if (is("OnUpdateRecord")) return Put(d->OnUpdateRecord, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* s = KindCast<data::DataSource*>(&c)) {
    if (is("OnDataChange")) return Put(s->OnDataChange, h);
    if (is("OnStateChange")) return Put(s->OnStateChange, h);
    if (is("OnUpdateData")) return Put(s->OnUpdateData, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* v = KindCast<cxGridDBTableView*>(&c)) {
    if (is("OnFocusedRecordChanged")) return Put(v->OnFocusedRecordChanged, h);
    if (is("OnCellClick")) return Put(v->OnCellClick, h);
    if (is("OnColumnHeaderClick")) return Put(v->OnColumnHeaderClick, h);
    if (is("OnFocusedItemChanged")) return Put(v->OnFocusedItemChanged, h);
    return EventFit::NoSuchEvent;
  }
  if (auto* col = KindCast<cxGridDBColumn*>(&c)) {
    if (is("Properties.OnButtonClick")) return Put(col->Properties().OnButtonClick, h);
    if (is("Properties.OnValidate")) return Put(col->Properties().OnValidate, h);
    if (is("Properties.OnChange")) return Put(col->Properties().OnChange, h);
    return EventFit::NoSuchEvent;
  }
  auto* ctl = KindCast<Control*>(&c);
  if (!ctl) return EventFit::NoSuchEvent;
  if (is("OnClick")) return Put(ctl->OnClick, h);
  if (is("OnDblClick")) return Put(ctl->OnDblClick, h);
  if (auto* g = KindCast<DBGrid*>(&c)) {
    if (is("OnTitleClick")) return Put(g->OnTitleClick, h);
    if (is("OnCellClick")) return Put(g->OnCellClick, h);
    if (is("OnColEnter")) return Put(g->OnColEnter, h);
    if (is("OnDrawColumnCell")) return Put(g->OnDrawColumnCell, h);
    if (is("OnMouseUp")) return Put(g->OnMouseUp, h);
  }
  if (auto* w = KindCast<WinControl*>(&c)) {
    if (is("OnEnter")) return Put(w->OnEnter, h);
    if (is("OnExit")) return Put(w->OnExit, h);
    if (is("OnKeyDown")) return Put(w->OnKeyDown, h);
    if (is("OnKeyUp")) return Put(w->OnKeyUp, h);
    if (is("OnKeyPress")) return Put(w->OnKeyPress, h);
  }
  if (is("OnChange")) {
    if (auto* x = KindCast<CustomEdit*>(&c)) return Put(x->OnChange, h);
    if (auto* x = KindCast<CustomComboBox*>(&c)) return Put(x->OnChange, h);
    if (auto* x = KindCast<CustomEditor*>(&c)) return Put(x->OnChange, h);
    if (auto* x = KindCast<PageControl*>(&c)) return Put(x->OnChange, h);
    if (auto* x = KindCast<DBRadioGroup*>(&c)) return Put(x->OnChange, h);
  }
  if (auto* x = KindCast<CustomComboBox*>(&c)) {
    if (is("OnSelect")) return Put(x->OnSelect, h);
    if (is("OnDropDown")) return Put(x->OnDropDown, h);
    if (is("OnCloseUp")) return Put(x->OnCloseUp, h);
  }
  if (auto* x = KindCast<DBLookupComboBox*>(&c))
    if (is("OnCloseUp")) return Put(x->OnCloseUp, h);
  if (auto* x = KindCast<PageControl*>(&c))
    if (is("OnChanging")) return Put(x->OnChanging, h);
  if (auto* x = KindCast<TabSheet*>(&c)) {
    if (is("OnShow")) return Put(x->OnShow, h);
    if (is("OnHide")) return Put(x->OnHide, h);
  }
  return EventFit::NoSuchEvent;
}

bool IsReference(const rtl::Component& c, std::string_view p) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  if (is("PopupMenu") || is("FocusControl") || is("ActivePage") || is("Menu") || is("ActiveControl"))
    return KindCast<const Control*>(&c);
  if (is("DataSource") || is("ListSource"))
    return KindCast<const DataBound*>(&c) || KindCast<const DBGrid*>(&c) ||
           KindCast<const data::Query*>(&c) || KindCast<const DBLookupComboBox*>(&c) ||
           KindCast<const cxDBLookupComboBox*>(&c);
  if (is("DataSet")) return KindCast<const data::DataSource*>(&c) || KindCast<const data::UpdateSQL*>(&c);
  if (is("UpdateObject")) return KindCast<const data::DataSet*>(&c);
  if (is("DataController.DataSource")) return KindCast<const cxGridDBTableView*>(&c);
  return false;
}

bool SetReference(rtl::Component& c, std::string_view p, rtl::Component* target) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  auto kind = [&](auto* typed) { return !target || typed; };
  if (is("PopupMenu")) {
    auto* m = KindCast<PopupMenu*>(target);
    if (!kind(m)) return false;
    static_cast<Control&>(c).SetPopupMenu(m);
    return true;
  }
  if (is("Menu")) {
    auto* f = KindCast<Form*>(&c);
    auto* m = KindCast<MainMenu*>(target);
    if (!f || !kind(m)) return false;
    f->SetMenu(m);
    return true;
  }
  if (is("ActiveControl")) {
    auto* f = KindCast<Form*>(&c);
    auto* w = KindCast<WinControl*>(target);
    if (!f || !kind(w)) return false;
    f->SetActiveControl(w);
    return true;
  }
  if (is("FocusControl")) {
    auto* l = KindCast<CustomLabel*>(&c);
    auto* w = KindCast<WinControl*>(target);
    if (!l || !kind(w)) return false;
    l->SetFocusControl(w);
    return true;
  }
  if (is("ActivePage")) {
    auto* pc = KindCast<PageControl*>(&c);
    auto* t = KindCast<TabSheet*>(target);
    if (!pc || !kind(t)) return false;
    pc->SetActivePage(t);
    return true;
  }
  if (is("DataSource") || is("ListSource") || is("DataController.DataSource")) {
    auto* s = KindCast<data::DataSource*>(target);
    if (!kind(s)) return false;
    if (is("ListSource")) {
      if (auto* x = KindCast<DBLookupComboBox*>(&c)) return x->SetListSource(s), true;
      if (auto* x = KindCast<cxDBLookupComboBox*>(&c)) return x->SetListSource(s), true;
      return false;
    }
    if (auto* v = KindCast<cxGridDBTableView*>(&c)) return v->DataController().SetDataSource(s), true;
    if (auto* d = AsDataBound(c)) return d->SetDataSource(s), true;
    if (auto* g = KindCast<DBGrid*>(&c)) return g->SetDataSource(s), true;
    if (auto* q = KindCast<data::Query*>(&c)) return q->SetDataSource(s), true;
    return false;
  }
  if (is("DataSet")) {
    auto* d = KindCast<data::DataSet*>(target);
    if (!kind(d)) return false;
    if (auto* s = KindCast<data::DataSource*>(&c)) return s->SetDataSet(d), true;
    if (auto* u = KindCast<data::UpdateSQL*>(&c)) return u->SetDataSet(d), true;
    return false;
  }
  if (is("UpdateObject")) {
    auto* u = KindCast<data::UpdateSQL*>(target);
    if (!kind(u)) return false;
    static_cast<data::DataSet&>(c).SetUpdateObject(u);
    return true;
  }
  return false;
}

bool SetCollection(rtl::Component& c, std::string_view p, const std::vector<Item>& items, ItemError error,
                   void* ctx) {
  auto apply = [&](const Item& it, auto&& set) {
    for (const Property& prop : it.properties) {
      bool ok = false;
      try {
        ok = set(prop);
      } catch (const rtl::Exception& e) {
        error(ctx, prop.line, c.Name() + "." + std::string(p) + "." + prop.name + ": " + e.Message());
      }
      if (!ok) error(ctx, prop.line, c.Name() + "." + std::string(p) + ": an item has no property '" + prop.name + "'");
    }
  };
  if (auto* g = KindCast<DBGrid*>(&c); g && rtl::SameText(p, "Columns")) {
    g->ClearColumns();
    for (const Item& it : items) {
      DBGridColumn& col = g->AddColumn("");
      apply(it, [&](const Property& prop) { return SetGridColumnProperty(col, prop.name, prop.value.text); });
    }
    return true;
  }
  if (auto* v = KindCast<cxGridDBBandedTableView*>(&c); v && rtl::SameText(p, "Bands")) {
    v->Bands().clear();
    for (const Item& it : items) {
      GridBand& band = v->Bands().emplace_back();
      apply(it, [&](const Property& prop) {
        if (rtl::SameText(prop.name, "Caption")) band.Caption = prop.value.text;
        else if (rtl::SameText(prop.name, "Color")) band.Color = StringToColor(prop.value.text);
        else if (rtl::SameText(prop.name, "Width")) band.Width = ParseInt(prop.value.text);
        else if (rtl::SameText(prop.name, "Visible")) band.Visible = ParseBool(prop.value.text);
        else return false;
        return true;
      });
    }
    return true;
  }
  if (auto* t = KindCast<Translator*>(&c)) {
    // Captions, Hints and DialogCaptions: Name (one or more, by commas) and Texts (Portuguese, Spanish,
    // English); Strings: Name and Texts; Properties: Name, Property and Texts.
    const bool captions = rtl::SameText(p, "Captions"), hints = rtl::SameText(p, "Hints"),
               dialogs = rtl::SameText(p, "DialogCaptions"), strings = rtl::SameText(p, "Strings"),
               props = rtl::SameText(p, "Properties");
    if (!captions && !hints && !dialogs && !strings && !props) return false;
    for (const Item& it : items) {
      std::string names, property;
      const Property* texts = nullptr;
      for (const Property& prop : it.properties) {
        if (rtl::SameText(prop.name, "Name")) names = prop.value.text;
        else if (rtl::SameText(prop.name, "Property") && props) property = prop.value.text;
        else if (rtl::SameText(prop.name, "Texts")) texts = &prop;
        else error(ctx, prop.line, c.Name() + "." + std::string(p) + ": an item has no property '" + prop.name + "'");
      }
      if (names.empty() || !texts || (props && property.empty()))
        error(ctx, it.line, c.Name() + "." + std::string(p) + ": an item needs Name" +
                                (props ? ", Property" : "") + " and Texts");
      const std::vector<std::string> l =
          texts->value.lines.empty() ? rtl::StringList(texts->value.text).Lines() : texts->value.lines;
      if (l.size() != 3)
        error(ctx, texts->line, c.Name() + "." + std::string(p) + ": Texts are three: Portuguese, Spanish, English");
      const LangTexts lt{l[0], l[1], l[2]};
      for (const std::string& n : rtl::Split(names, ',')) {
        const std::string name = rtl::Trim(n);
        if (captions) t->AddCaption(name, lt);
        else if (hints) t->AddHint(name, lt);
        else if (dialogs) t->AddDialogCaption(name, lt);
        else if (strings) t->AddString(name, lt);
        else t->AddProperty(name, property, lt);
      }
    }
    return true;
  }
  if (auto* d = KindCast<data::DataSet*>(&c); d && rtl::SameText(p, "Fields")) {
    for (const Item& it : items) {
      std::string name;
      data::FieldType type = data::FieldType::String;
      int size = 0;
      Item rest;
      try {
        for (const Property& prop : it.properties) {
          if (rtl::SameText(prop.name, "FieldName")) name = prop.value.text;
          else if (rtl::SameText(prop.name, "DataType")) type = ParseFieldType(prop.value.text);
          else if (rtl::SameText(prop.name, "Size")) size = ParseInt(prop.value.text);
          else rest.properties.push_back(prop);
        }
      } catch (const rtl::Exception& e) {
        error(ctx, it.line, c.Name() + ".Fields: " + e.Message());
      }
      if (name.empty()) error(ctx, it.line, c.Name() + ".Fields: an item without FieldName");
      data::Field& f = d->AddField(name, type, size);
      apply(rest, [&](const Property& prop) { return SetFieldProperty(f, prop.name, prop.value.text); });
    }
    return true;
  }
  return false;
}

namespace {

enum class Placing { Nothing, InMenu, InMenuItem, NotInMenu, OnToolBar, OnPageControl, NotInWinControl, OnParent };

// Depends only on the two classes: found once per pair, so that a window's components are placed
// without walking the class hierarchy each time.
Placing PlacingOf(const rtl::Component& child, const rtl::Component& parent) {
  if (KindCast<const MenuItem*>(&child)) {
    if (KindCast<const Menu*>(&parent)) return Placing::InMenu;
    if (KindCast<const MenuItem*>(&parent)) return Placing::InMenuItem;
    return Placing::NotInMenu;
  }
  auto* ctl = KindCast<const Control*>(&child);
  if (!ctl) return Placing::Nothing;
  auto* host = KindCast<const WinControl*>(&parent);
  if (!host) return Placing::NotInWinControl;
  if (KindCast<const ToolBar*>(host)) return Placing::OnToolBar;
  if (KindCast<const TabSheet*>(ctl))
    return KindCast<const PageControl*>(host) ? Placing::OnPageControl : Placing::Nothing;
  return Placing::OnParent;
}

Placing CachedPlacingOf(const rtl::Component& child, const rtl::Component& parent) {
  struct Entry {
    const std::type_info* child;
    const std::type_info* parent;
    Placing placing;
  };
  static std::vector<Entry> known;
  const std::type_info* c = &typeid(child);
  const std::type_info* p = &typeid(parent);
  for (const Entry& e : known)
    if (e.child == c && e.parent == p) return e.placing;
  const Placing placing = PlacingOf(child, parent);
  known.push_back({c, p, placing});
  return placing;
}

}  // namespace

void Place(rtl::Component& child, rtl::Component& parent, bool propertiesApplied) {
  switch (CachedPlacingOf(child, parent)) {
    case Placing::Nothing: return;
    case Placing::InMenu:
      if (!propertiesApplied) static_cast<Menu&>(parent).Items()->Add(static_cast<MenuItem*>(&child));
      return;
    case Placing::InMenuItem:
      if (!propertiesApplied) static_cast<MenuItem&>(parent).Add(static_cast<MenuItem*>(&child));
      return;
    case Placing::NotInMenu:
      if (propertiesApplied) return;
      throw rtl::Exception("a menu item is nested in its menu or item");
    case Placing::NotInWinControl: throw rtl::Exception("a control is nested in a windowed control");
    case Placing::OnToolBar:
      // Appended after its own properties, so that its width is known.
      if (propertiesApplied) static_cast<ToolBar&>(parent).Append(static_cast<Control*>(&child));
      return;
    case Placing::OnPageControl:
      if (!propertiesApplied) static_cast<TabSheet&>(child).SetPageControl(static_cast<PageControl*>(&parent));
      return;
    case Placing::OnParent:
      if (!propertiesApplied) static_cast<Control&>(child).SetParent(static_cast<WinControl*>(&parent));
      return;
  }
}

namespace {

DBGridOptions ParseGridOptions(const std::string& v) {
  static const std::pair<const char*, DBGridOptions> kOptions[] = {
      {"dgEditing", dgEditing},           {"dgAlwaysShowEditor", dgAlwaysShowEditor},
      {"dgTitles", dgTitles},             {"dgIndicator", dgIndicator},
      {"dgColumnResize", dgColumnResize}, {"dgColLines", dgColLines},
      {"dgRowLines", dgRowLines},         {"dgTabs", dgTabs},
      {"dgRowSelect", dgRowSelect},       {"dgAlwaysShowSelection", dgAlwaysShowSelection},
      {"dgConfirmDelete", dgConfirmDelete}, {"dgCancelOnExit", dgCancelOnExit},
      {"dgMultiSelect", dgMultiSelect},   {"dgTitleClick", dgTitleClick},
      {"dgTitleHotTrack", dgTitleHotTrack}};
  std::string inner = rtl::Trim(v);
  if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']')
    throw rtl::EConvertError("'" + v + "' is not a set ([a, b])");
  DBGridOptions o = 0;
  for (const std::string& part : rtl::Split(inner.substr(1, inner.size() - 2), ',')) {
    const std::string e = rtl::Trim(part);
    bool found = e.empty();
    for (const auto& [n, bit] : kOptions)
      if (rtl::SameText(e, n)) o |= bit, found = true;
    if (!found) throw rtl::EConvertError("'" + e + "' is not a grid option");
  }
  return o;
}

}  // namespace

PropertySetter FindAnySetter(const rtl::Component& c, std::string_view p) {
  if (PropertySetter s = FindPropertySetter(c, p)) return s;
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  if (KindCast<const data::Query*>(&c)) {
    if (is("DatabaseName")) return SETTER(data::Query, x.SetDatabaseName(v));
    if (is("SQL")) return SETTER(data::Query, x.SetSQL(v));
    if (is("CachedUpdates")) return SETTER(data::Query, x.SetCachedUpdates(ParseBool(v)));
    if (is("ReadOnly")) return SETTER(data::Query, x.SetReadOnly(ParseBool(v)));
    return nullptr;
  }
  if (KindCast<const data::UpdateSQL*>(&c)) {
    if (is("ModifySQL")) return SETTER(data::UpdateSQL, x.ModifySQL().SetText(v));
    if (is("InsertSQL")) return SETTER(data::UpdateSQL, x.InsertSQL().SetText(v));
    if (is("DeleteSQL")) return SETTER(data::UpdateSQL, x.DeleteSQL().SetText(v));
    return nullptr;
  }
  if (KindCast<const data::DataSource*>(&c)) {
    if (is("AutoEdit")) return SETTER(data::DataSource, x.SetAutoEdit(ParseBool(v)));
    if (is("Enabled")) return SETTER(data::DataSource, x.SetEnabled(ParseBool(v)));
    return nullptr;
  }
  if (KindCast<const data::Database*>(&c)) {
    if (is("DatabaseName")) return SETTER(data::Database, x.SetDatabaseName(v));
    if (is("DriverName")) return SETTER(data::Database, x.SetDriverName(v));
    if (is("LoginPrompt")) return SETTER(data::Database, x.SetLoginPrompt(ParseBool(v)));
    if (is("SessionName")) return SETTER(data::Database, x.SetSessionName(v));
    if (is("Params")) return SETTER(data::Database, x.SetParams(rtl::StringList(v)));
    return nullptr;
  }
  if (KindCast<const cxGridDBTableView*>(&c)) return ViewOptionSetter(p);
  if (KindCast<const cxGridDBColumn*>(&c)) return ColumnSetter(p);
  if (KindCast<const DBGrid*>(&c)) {
    if (is("ReadOnly")) return SETTER(DBGrid, x.SetReadOnly(ParseBool(v)));
    if (is("Options")) return SETTER(DBGrid, x.SetOptions(ParseGridOptions(v)));
    return nullptr;
  }
  if (KindCast<const DataBound*>(&c) && is("DataField"))
    return +[](rtl::Component& x, const std::string& v) { AsDataBound(x)->SetDataField(v); };
  if (dynamic_cast<const DBCheckBox*>(&c)) {
    if (is("ValueChecked")) return SETTER(DBCheckBox, x.SetValueChecked(v));
    if (is("ValueUnchecked")) return SETTER(DBCheckBox, x.SetValueUnchecked(v));
  }
  if (KindCast<const DBLookupComboBox*>(&c)) {
    if (is("ListField")) return SETTER(DBLookupComboBox, x.SetListField(v));
    if (is("KeyField")) return SETTER(DBLookupComboBox, x.SetKeyField(v));
  }
  return nullptr;
}

bool SetAnyProperty(rtl::Component& c, const std::string& p, const std::string& v) {
  PropertySetter set = FindAnySetter(c, p);
  if (!set) return false;
  set(c, v);
  return true;
}

#undef SETTER

}  // namespace stored
}  // namespace ui
