/*
 * Ties the class, property and event names used in stored forms to the C++ classes of the data
 * layer and its controls. Static tables join the shared list behind FormClasses() while the
 * program initialises, and Registry turns those with a form name into factories. A caller finds a
 * factory by class name, makes the component, puts it into its parent with Place and sets the rest
 * by name through the functions in stored. Text becomes typed values in the Parse functions, which
 * throw on bad input; the collection setters pass such failures to an error callback with a line
 * number.
 */
#include "platform/ui/forms/FormClasses.h"

#include <map>
#include <typeinfo>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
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
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBSpinEdit.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/forms/StoredForm.h"

namespace ui {

namespace {

using stored::Item;
using stored::Property;

// Orders names by their upper-case form, so that "tdbgrid" in a form finds the entry "TDBGrid" and
// two spellings of one class cannot become two entries in the map.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return rtl::AnsiUpperCase(a) < rtl::AnsiUpperCase(b);
  }
};

// Makes either kind of view and hands it to its grid at once. The factories in the class tables
// take just an owner and a parent, so the two view classes reach this through small lambdas that
// fix the last argument.
rtl::Component* MakeView(rtl::Component* owner, rtl::Component* parent, bool banded) {
  auto* grid = dynamic_cast<cxGrid*>(parent);
  // Tested before anything is created, so a view nested in the wrong place, or in nothing, leaves
  // no half-attached object behind.
  if (!grid) throw rtl::Exception("a grid view is nested in its cxGrid");
  cxCustomGridView* v = banded ? new cxGridDBBandedTableView(owner) : new cxGridDBTableView(owner);
  grid->AddView(v);
  return v;
}

// The owner is not used: the view creates the column itself, so a column belongs to a view from
// the start. AddSummaryFooter relies on this when it goes through the column's GridView(). A
// banded view passes the cast as well, being a kind of table view.
rtl::Component* MakeColumn(rtl::Component* owner, rtl::Component* parent) {
  auto* view = dynamic_cast<cxGridDBTableView*>(parent);
  if (!view) throw rtl::Exception("a grid column is nested in its view");
  return view->CreateColumn();
}

// Accepts the two words True and False and nothing else: "1", "yes" or an empty text raises
// EConvertError instead of counting as false.
bool ParseBool(const std::string& s) {
  if (rtl::SameText(s, "True")) return true;
  if (rtl::SameText(s, "False")) return false;
  throw rtl::EConvertError("'" + s + "' is not a valid boolean value");
}

// Text that is not a whole number, the empty one included, raises EConvertError with the text
// quoted, so a mistyped width is reported and not taken as 0.
int ParseInt(const std::string& s) {
  int64_t v;
  if (!rtl::TryStrToInt(s, v)) throw rtl::EConvertError("'" + s + "' is not a valid integer value");
  return static_cast<int>(v);
}

// Takes the names as forms write them, with their "ta" prefix; "Center" alone is refused.
Alignment ParseAlignment(const std::string& v) {
  if (rtl::SameText(v, "taLeftJustify")) return Alignment::LeftJustify;
  if (rtl::SameText(v, "taRightJustify")) return Alignment::RightJustify;
  if (rtl::SameText(v, "taCenter")) return Alignment::Center;
  throw rtl::EConvertError("'" + v + "' is not a valid alignment");
}

// Looks the name up in a small fixed list. A type added to data::FieldType can be used in a stored
// form once it has a row here; until then its name raises EConvertError.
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

#define SETTER CLASS_SETTER
#define EVENT CLASS_EVENT
#define REFERENCE CLASS_REFERENCE

// The window layer's classes and, joining this list where they are defined, the data layers' on top.
ClassTables& FormClasses() {
  // A function-local static is built on the first call, so the list exists whichever static table
  // asks for it first, also when that table is defined in another source file whose initialisation
  // runs earlier.
  static ClassTables t(&WindowClasses());
  return t;
}

// "skCount, 'Total:,0'": the footer's kind, then its format (which may hold commas).
void AddSummaryFooter(cxGridDBColumn& c, const std::string& v) {
  // Just the first comma separates; later ones belong to the format. "skSum,#,##0.00" has its
  // comma at 5, which gives the kind "skSum" and the format "#,##0.00".
  const size_t comma = v.find(',');
  const std::string kind = rtl::Trim(v.substr(0, comma));
  static const std::pair<const char*, SummaryKind> kKinds[] = {{"skSum", SummaryKind::Sum},     {"skMin", SummaryKind::Min},
                                                               {"skMax", SummaryKind::Max},     {"skCount", SummaryKind::Count},
                                                               {"skAverage", SummaryKind::Average}};
  for (const auto& [n, k] : kKinds)
    if (rtl::SameText(kind, n)) {
      // A missing comma needs its own case: npos + 1 wraps round to 0, and substr(0) would pass
      // the kind's name as the format. Text after the comma goes on untrimmed. This adds a footer
      // to the view's summary and does not look for one the column may already have.
      c.GridView().DataController().Summary().AddFooter(&c, k, comma == std::string::npos ? "" : v.substr(comma + 1));
      return;
    }
  throw rtl::EConvertError("'" + kind + "' is not a summary kind");
}

// The names here are those of the editor kinds without a prefix, as written in a column's
// Properties.Kind.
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

// Reads a set such as "[dgTitles, dgTabs]" into a bit mask, here dgTitles | dgTabs. The result is
// the whole set, not a change to the present one: an option left out of the brackets is off, and
// "[]" gives 0.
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
  // The size is tested first because front() and back() need a character to look at, and because a
  // lone "[" would otherwise leave nothing sensible to cut between the brackets.
  if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']')
    throw rtl::EConvertError("'" + v + "' is not a set ([a, b])");
  DBGridOptions o = 0;
  for (const std::string& part : rtl::Split(inner.substr(1, inner.size() - 2), ',')) {
    const std::string e = rtl::Trim(part);
    // An empty part counts as found, which lets "[]" and a trailing comma as in "[dgTabs, ]"
    // through without an error.
    bool found = e.empty();
    for (const auto& [n, bit] : kOptions)
      if (rtl::SameText(e, n)) o |= bit, found = true;
    // One unknown name refuses the whole set, so the caller does not get a mask with some of the
    // options missing.
    if (!found) throw rtl::EConvertError("'" + e + "' is not a grid option");
  }
  return o;
}

// ---- the items of collections: a table per kind of item, as the classes' own

template <class T>
struct ItemProperty {
  const char* name;
  // A plain function pointer, so that the rows can be constant tables of lambdas without captures.
  // It returns nothing; a value that cannot be read is told by an exception from the Parse
  // functions.
  void (*set)(T& x, const std::string& v);
};

// Runs the setter of the first row whose name matches. False means that the item has no such
// property; a bad value leaves as an exception instead, and ApplyItem words the two cases
// differently.
template <class T>
bool SetItemProperty(std::span<const ItemProperty<T>> rows, T& x, const std::string& name, const std::string& v) {
  for (const ItemProperty<T>& r : rows)
    if (rtl::SameText(r.name, name)) return r.set(x, v), true;
  return false;
}

// Builds a row's setter: x is the item and v the stored text. The variable arguments let the body
// contain commas, and the unary plus turns the lambda into a function pointer.
#define ITEM(T, ...) +[]([[maybe_unused]] T& x, [[maybe_unused]] const std::string& v) { __VA_ARGS__; }

// "Title" and "Title.Caption" are two spellings of one setting; when an item has both, the later
// one in the form wins, because properties are applied in the order they are stored.
const ItemProperty<DBGridColumn> kGridColumnItem[] = {
    {"FieldName", ITEM(DBGridColumn, x.SetFieldName(v))},
    {"Title.Caption", ITEM(DBGridColumn, x.SetTitleCaption(v))},
    {"Title", ITEM(DBGridColumn, x.SetTitleCaption(v))},
    {"Visible", ITEM(DBGridColumn, x.SetVisible(ParseBool(v)))},
    {"Width", ITEM(DBGridColumn, x.SetWidth(ParseInt(v)))},
    {"Alignment", ITEM(DBGridColumn, x.SetAlignment(ParseAlignment(v)))},
    {"ReadOnly", ITEM(DBGridColumn, x.SetReadOnly(ParseBool(v)))},
};

// What can be set once the field exists. FieldName, DataType and Size are missing here on purpose
// of order: SetFields needs them to create the field and takes them out before this table is used.
const ItemProperty<data::Field> kFieldItem[] = {
    {"DisplayLabel", ITEM(data::Field, x.SetDisplayLabel(v))},
    {"DisplayFormat", ITEM(data::Field, x.SetDisplayFormat(v))},
    {"EditFormat", ITEM(data::Field, x.SetEditFormat(v))},
    {"Visible", ITEM(data::Field, x.SetVisible(ParseBool(v)))},
    {"ReadOnly", ITEM(data::Field, x.SetReadOnly(ParseBool(v)))},
    {"Required", ITEM(data::Field, x.SetRequired(ParseBool(v)))},
    {"Precision", ITEM(data::Field, x.SetPrecision(ParseInt(v)))},
};

// A band is plain data, so its rows assign members directly where those for columns and fields
// call setters.
const ItemProperty<GridBand> kBandItem[] = {
    {"Caption", ITEM(GridBand, x.Caption = v)},
    {"Color", ITEM(GridBand, x.Color = StringToColor(v))},
    {"Width", ITEM(GridBand, x.Width = ParseInt(v))},
    {"Visible", ITEM(GridBand, x.Visible = ParseBool(v))},
};

#undef ITEM

// Sets an item's properties through its table; what fails is told on the property's line.
template <class T>
void ApplyItem(const rtl::Component& c, std::string_view collection, const std::vector<Property>& properties,
               std::span<const ItemProperty<T>> rows, T& x, ItemError error, void* ctx) {
  // Properties are applied in stored order, and what was set before a failing one stays set. The
  // callers name T explicitly, since the compiler cannot deduce it from an array passed as a span.
  for (const Property& prop : properties) {
    bool ok = false;
    try {
      ok = SetItemProperty(rows, x, prop.name, prop.value.text);
    } catch (const rtl::Exception& e) {
      // The message leads from the component to the property, for example "Grid1.Columns.Width:
      // 'wide' is not a valid integer value", and carries the property's line, not the item's.
      error(ctx, prop.line, c.Name() + "." + std::string(collection) + "." + prop.name + ": " + e.Message());
    }
    if (!ok)
      error(ctx, prop.line, c.Name() + "." + std::string(collection) + ": an item has no property '" + prop.name + "'");
  }
}

void SetGridColumns(rtl::Component& c, std::string_view name, const std::vector<Item>& items, ItemError error,
                    void* ctx) {
  auto& g = static_cast<DBGrid&>(c);
  // The stored columns replace those the grid has; without this, setting the collection a second
  // time would add them again.
  g.ClearColumns();
  // Each column starts without a field and receives its name from the item's own FieldName, so
  // columns follow the order of the items.
  for (const Item& it : items)
    ApplyItem<DBGridColumn>(c, name, it.properties, kGridColumnItem, g.AddColumn(""), error, ctx);
}

// Reached through the table of the banded view, whose class test comes before the static_cast. As
// with grid columns, the stored bands replace the present ones; a band is filled in before the
// next is added, so the reference from emplace_back is used while it is fresh.
void SetBands(rtl::Component& c, std::string_view name, const std::vector<Item>& items, ItemError error, void* ctx) {
  auto& v = static_cast<cxGridDBBandedTableView&>(c);
  v.Bands().clear();
  for (const Item& it : items) ApplyItem<GridBand>(c, name, it.properties, kBandItem, v.Bands().emplace_back(), error, ctx);
}

// Works in two steps, because a field's name, type and size must be known when it is created. An
// item with FieldName Total, DataType ftFloat and a DisplayFormat first gives AddField("Total",
// Float, 0), then the format is set on the new field. Unlike the grid's columns, fields the
// dataset already has are not cleared.
void SetFields(rtl::Component& c, std::string_view name, const std::vector<Item>& items, ItemError error, void* ctx) {
  auto& d = static_cast<data::DataSet&>(c);
  for (const Item& it : items) {
    std::string field;
    // The defaults for an item that says nothing about them: a string field of size 0.
    data::FieldType type = data::FieldType::String;
    int size = 0;
    // Properties other than the three for creation wait here, in their stored order and with their
    // own lines, until there is a field to apply them to.
    std::vector<Property> rest;
    try {
      for (const Property& prop : it.properties) {
        if (rtl::SameText(prop.name, "FieldName")) field = prop.value.text;
        else if (rtl::SameText(prop.name, "DataType")) type = ParseFieldType(prop.value.text);
        else if (rtl::SameText(prop.name, "Size")) size = ParseInt(prop.value.text);
        else rest.push_back(prop);
      }
    } catch (const rtl::Exception& e) {
      // A bad DataType or Size is told on the item's line, since the whole first step shares this
      // handler; errors in the waiting properties still get their own lines from ApplyItem.
      error(ctx, it.line, c.Name() + "." + std::string(name) + ": " + e.Message());
    }
    if (field.empty()) error(ctx, it.line, c.Name() + "." + std::string(name) + ": an item without FieldName");
    ApplyItem<data::Field>(c, name, rest, kFieldItem, d.AddField(field, type, size), error, ctx);
  }
}

// A translator's lists. Captions, Hints and DialogCaptions: Name (one or more, by commas) and Texts
// (Portuguese, Spanish, English); Strings: Name and Texts; Properties: Name, Property and Texts.
enum class TextList { Captions, Hints, DialogCaptions, Strings, Properties };

// One body for the translator's five collections. The list is a template argument because a
// collection's table row holds a plain function pointer with no room for an extra parameter; each
// instantiation is a function of its own.
template <TextList kList>
void SetTexts(rtl::Component& c, std::string_view name, const std::vector<Item>& items, ItemError error, void* ctx) {
  auto& t = static_cast<Translator&>(c);
  const bool props = kList == TextList::Properties;
  const std::string where = c.Name() + "." + std::string(name);
  for (const Item& it : items) {
    std::string names, property;
    // Points into the item being read, which the caller's vector keeps alive; a pointer also tells
    // a missing Texts from an empty one.
    const Property* texts = nullptr;
    for (const Property& prop : it.properties) {
      // "Property" is understood in the Properties list alone; in the other four it falls through
      // to the last branch and is reported like an unknown name.
      if (rtl::SameText(prop.name, "Name")) names = prop.value.text;
      else if (rtl::SameText(prop.name, "Property") && props) property = prop.value.text;
      else if (rtl::SameText(prop.name, "Texts")) texts = &prop;
      else error(ctx, prop.line, where + ": an item has no property '" + prop.name + "'");
    }
    if (names.empty() || !texts || (props && property.empty()))
      error(ctx, it.line, where + ": an item needs Name" + (props ? ", Property" : "") + " and Texts");
    // Texts may arrive as separate lines or as one text holding line breaks; the second form is
    // split here so that both are counted and read the same way.
    const std::vector<std::string> l =
        texts->value.lines.empty() ? rtl::StringList(texts->value.text).Lines() : texts->value.lines;
    if (l.size() != 3) error(ctx, texts->line, where + ": Texts are three: Portuguese, Spanish, English");
    // The languages are told apart by position alone, so swapping two lines in a form swaps the
    // translations without an error.
    const LangTexts lt{l[0], l[1], l[2]};
    // One set of texts can serve several names: "Label1, Label2" becomes two entries with the same
    // three texts, the spaces round each name being trimmed.
    for (const std::string& n : rtl::Split(names, ',')) {
      const std::string each = rtl::Trim(n);
      switch (kList) {
        case TextList::Captions: t.AddCaption(each, lt); break;
        case TextList::Hints: t.AddHint(each, lt); break;
        case TextList::DialogCaptions: t.AddDialogCaption(each, lt); break;
        case TextList::Strings: t.AddString(each, lt); break;
        case TextList::Properties: t.AddProperty(each, property, lt); break;
      }
    }
  }
}

// ---- the data layers' classes

const ClassTable::Event kDataSetEvents[] = {
    EVENT(data::DataSet, BeforeOpen),   EVENT(data::DataSet, AfterOpen),    EVENT(data::DataSet, BeforeClose),
    EVENT(data::DataSet, AfterClose),   EVENT(data::DataSet, BeforeInsert), EVENT(data::DataSet, AfterInsert),
    EVENT(data::DataSet, BeforeEdit),   EVENT(data::DataSet, AfterEdit),    EVENT(data::DataSet, BeforePost),
    EVENT(data::DataSet, AfterPost),    EVENT(data::DataSet, BeforeCancel), EVENT(data::DataSet, AfterCancel),
    EVENT(data::DataSet, BeforeDelete), EVENT(data::DataSet, AfterDelete),  EVENT(data::DataSet, BeforeScroll),
    EVENT(data::DataSet, AfterScroll),  EVENT(data::DataSet, OnNewRecord),  EVENT(data::DataSet, OnUpdateRecord)};
// The link between a dataset and its UpdateSQL can be stored from this side or from the other, as
// the UpdateSQL table has a DataSet reference.
const ClassTable::Reference kDataSetReferences[] = {
    REFERENCE(data::DataSet, "UpdateObject", data::UpdateSQL, x.SetUpdateObject(k))};
const ClassTable::Collection kDataSetCollections[] = {{"Fields", SetFields}};
// Has neither a form name nor a factory, so Registry passes it over and a form cannot ask for a
// bare dataset. It is there as the base of the query and the in-memory dataset, which get their
// events, update object and fields from it.
const ListedClass kDataSetClass{FormClasses(),
                                {.is = IsA<data::DataSet>,
                                 .base = &kComponentClass,
                                 .events = kDataSetEvents,
                                 .references = kDataSetReferences,
                                 .collections = kDataSetCollections}};

// DatabaseName is plain text here, not a reference: a query names its database and is not linked
// to a component in the form.
const ClassTable::Property kQueryProperties[] = {
    {"DatabaseName", SETTER(data::Query, x.SetDatabaseName(v))},
    {"SQL", SETTER(data::Query, x.SetSQL(v))},
    {"CachedUpdates", SETTER(data::Query, x.SetCachedUpdates(ParseBool(v)))},
    {"ReadOnly", SETTER(data::Query, x.SetReadOnly(ParseBool(v)))},
};
const ClassTable::Reference kQueryReferences[] = {
    REFERENCE(data::Query, "DataSource", data::DataSource, x.SetDataSource(k))};
// Naming the dataset's table as base means that this one lists just what a query adds. A base has
// to be defined above the tables that point to it.
const ListedClass kQueryClass{FormClasses(),
                              {.is = IsA<data::Query>,
                               .base = &kDataSetClass,
                               .properties = kQueryProperties,
                               .references = kQueryReferences,
                               .formName = "TQuery",
                               .make = MakeA<data::Query>}};

// A dataset whose records the window builds in memory (a grid of values that never reach the server).
const ListedClass kMemDataSetClass{
    FormClasses(),
    {.is = IsA<data::MemDataSet>, .base = &kDataSetClass, .formName = "TMemDataSet", .make = MakeA<data::MemDataSet>}};

// The three statements are string lists, so the stored text replaces a list's whole content
// through SetText.
const ClassTable::Property kUpdateSQLProperties[] = {
    {"ModifySQL", SETTER(data::UpdateSQL, x.ModifySQL().SetText(v))},
    {"InsertSQL", SETTER(data::UpdateSQL, x.InsertSQL().SetText(v))},
    {"DeleteSQL", SETTER(data::UpdateSQL, x.DeleteSQL().SetText(v))},
};
const ClassTable::Reference kUpdateSQLReferences[] = {
    REFERENCE(data::UpdateSQL, "DataSet", data::DataSet, x.SetDataSet(k))};
const ListedClass kUpdateSQLClass{FormClasses(),
                                  {.is = IsA<data::UpdateSQL>,
                                   .base = &kComponentClass,
                                   .properties = kUpdateSQLProperties,
                                   .references = kUpdateSQLReferences,
                                   .formName = "TUpdateSQL",
                                   .make = MakeA<data::UpdateSQL>}};

const ClassTable::Property kDataSourceProperties[] = {
    {"AutoEdit", SETTER(data::DataSource, x.SetAutoEdit(ParseBool(v)))},
    {"Enabled", SETTER(data::DataSource, x.SetEnabled(ParseBool(v)))},
};
const ClassTable::Event kDataSourceEvents[] = {EVENT(data::DataSource, OnDataChange),
                                               EVENT(data::DataSource, OnStateChange),
                                               EVENT(data::DataSource, OnUpdateData)};
const ClassTable::Reference kDataSourceReferences[] = {
    REFERENCE(data::DataSource, "DataSet", data::DataSet, x.SetDataSet(k))};
const ListedClass kDataSourceClass{FormClasses(),
                                   {.is = IsA<data::DataSource>,
                                    .base = &kComponentClass,
                                    .properties = kDataSourceProperties,
                                    .events = kDataSourceEvents,
                                    .references = kDataSourceReferences,
                                    .formName = "TDataSource",
                                    .make = MakeA<data::DataSource>}};

// Params is one stored text that StringList breaks into lines before it is handed over;
// LoginPrompt goes through ParseBool, the others are taken as written.
const ClassTable::Property kDatabaseProperties[] = {
    {"DatabaseName", SETTER(data::Database, x.SetDatabaseName(v))},
    {"DriverName", SETTER(data::Database, x.SetDriverName(v))},
    {"LoginPrompt", SETTER(data::Database, x.SetLoginPrompt(ParseBool(v)))},
    {"SessionName", SETTER(data::Database, x.SetSessionName(v))},
    {"Params", SETTER(data::Database, x.SetParams(rtl::StringList(v)))},
};
const ListedClass kDatabaseClass{FormClasses(),
                                 {.is = IsA<data::Database>,
                                  .base = &kComponentClass,
                                  .properties = kDatabaseProperties,
                                  .formName = "TDatabase",
                                  .make = MakeA<data::Database>}};

// ---- the data-aware controls

// A mixin: every data-aware control, whatever its class.
const ClassTable::Property kDataBoundProperties[] = {
    {"DataField", +[](rtl::Component& c, const std::string& v) { KindCast<DataBound*>(&c)->SetDataField(v); }}};
// Written out by hand because DataBound is not a component class: the way from a Component to it
// is a KindCast, where a static_cast would not compile. The result is used without a test, which
// holds as long as the setter is reached through the IsA<DataBound> table.
const ClassTable::Reference kDataBoundReferences[] = {{"DataSource", +[](rtl::Component& c, rtl::Component* target) {
                                                         auto* k = KindCast<data::DataSource*>(target);
                                                         // A target of another class is refused before
                                                         // anything changes. A null target is not refused, so
                                                         // a data source can also be taken away.
                                                         if (target && !k) return false;
                                                         KindCast<DataBound*>(&c)->SetDataSource(k);
                                                         return true;
                                                       }}};
// Stands outside the chain of bases: it has no base, no form name and no factory, and matches by
// its class test. The edit and combo tables below can therefore leave out DataField and
// DataSource. A new control that derives from DataBound needs no rows for them either.
const ListedClass kDataBoundClass{
    FormClasses(), {.is = IsA<DataBound>, .properties = kDataBoundProperties, .references = kDataBoundReferences}};

const ClassTable::Property kDBCheckBoxProperties[] = {
    {"ValueChecked", SETTER(DBCheckBox, x.SetValueChecked(v))},
    {"ValueUnchecked", SETTER(DBCheckBox, x.SetValueUnchecked(v))},
};
const ListedClass kDBCheckBoxClass{FormClasses(),
                                   {.is = IsA<DBCheckBox>,
                                    .base = &kCustomCheckBoxClass,
                                    .properties = kDBCheckBoxProperties,
                                    .formName = "TDBCheckBox",
                                    .make = MakeA<DBCheckBox>}};

// ListField and KeyField name fields of the list's own dataset, reached through ListSource; the
// field being edited and its source come from the DataBound table.
const ClassTable::Property kDBLookupComboBoxProperties[] = {
    {"ListField", SETTER(DBLookupComboBox, x.SetListField(v))},
    {"KeyField", SETTER(DBLookupComboBox, x.SetKeyField(v))},
    {"DropDownRows", SETTER(DBLookupComboBox, x.SetDropDownRows(ParseInt(v)))},
};
const ClassTable::Event kDBLookupComboBoxEvents[] = {EVENT(DBLookupComboBox, OnCloseUp)};
const ClassTable::Reference kDBLookupComboBoxReferences[] = {
    REFERENCE(DBLookupComboBox, "ListSource", data::DataSource, x.SetListSource(k))};
const ListedClass kDBLookupComboBoxClass{FormClasses(),
                                         {.is = IsA<DBLookupComboBox>,
                                          .base = &kCustomControlClass,
                                          .properties = kDBLookupComboBoxProperties,
                                          .events = kDBLookupComboBoxEvents,
                                          .references = kDBLookupComboBoxReferences,
                                          .formName = "TDBLookupComboBox",
                                          .make = MakeA<DBLookupComboBox>}};

const ClassTable::Reference kcxDBLookupComboBoxReferences[] = {
    REFERENCE(cxDBLookupComboBox, "ListSource", data::DataSource, x.SetListSource(k))};
const ListedClass kcxDBLookupComboBoxClass{FormClasses(),
                                           {.is = IsA<cxDBLookupComboBox>,
                                            .base = &kCustomTextEditorClass,
                                            .references = kcxDBLookupComboBoxReferences,
                                            .formName = "TcxDBLookupComboBox",
                                            .make = MakeA<cxDBLookupComboBox>}};

// Values holds one stored value per line, set as a whole.
const ClassTable::Property kDBRadioGroupProperties[] = {{"Values", SETTER(DBRadioGroup, x.Values().SetText(v))}};
const ClassTable::Event kDBRadioGroupEvents[] = {EVENT(DBRadioGroup, OnChange)};
const ListedClass kDBRadioGroupClass{FormClasses(),
                                     {.is = IsA<DBRadioGroup>,
                                      .base = &kCustomRadioGroupClass,
                                      .properties = kDBRadioGroupProperties,
                                      .events = kDBRadioGroupEvents,
                                      .formName = "TDBRadioGroup",
                                      .make = MakeA<DBRadioGroup>}};

// Made lists a class that adds no properties, events or references of its own: the form name and
// the base's table are enough.
const ListedClass kDBEditClass{FormClasses(), Made<DBEdit>("TDBEdit", kCustomEditClass)};
const ClassTable::Property kDBSpinEditProperties[] = {
    {"Increment", SETTER(DBSpinEdit, x.SetIncrement(ParseInt(v)))},
    {"MinValue", SETTER(DBSpinEdit, x.SetMinValue(ParseInt(v)))},
    {"MaxValue", SETTER(DBSpinEdit, x.SetMaxValue(ParseInt(v)))}};
// Has three properties of its own, so it is written out in full. Its base is the table of DBEdit
// just above, not the one of the plain edit.
const ListedClass kDBSpinEditClass{FormClasses(),
                                   {.is = IsA<DBSpinEdit>,
                                    .base = &kDBEditClass,
                                    .properties = kDBSpinEditProperties,
                                    .formName = "TDBSpinEdit",
                                    .make = MakeA<DBSpinEdit>}};
const ListedClass kDBMemoClass{FormClasses(), Made<DBMemo>("TDBMemo", kCustomMemoClass)};
const ListedClass kDBDateEditClass{FormClasses(), Made<DBDateEdit>("TDBDateEdit", kCustomMaskEditClass)};
const ListedClass kDBTextClass{FormClasses(), Made<DBText>("TDBText", kCustomLabelClass)};
const ListedClass kDBComboBoxClass{FormClasses(), Made<DBComboBox>("TDBComboBox", kCustomComboBoxClass)};
const ListedClass kcxDBTextEditClass{FormClasses(), Made<cxDBTextEdit>("TcxDBTextEdit", kCustomTextEditorClass)};
const ListedClass kcxDBMemoClass{FormClasses(), Made<cxDBMemo>("TcxDBMemo", kCustomTextEditorClass)};
const ListedClass kcxDBDateEditClass{FormClasses(), Made<cxDBDateEdit>("TcxDBDateEdit", kCustomDateEditClass)};
const ListedClass kcxDBCalcEditClass{FormClasses(), Made<cxDBCalcEdit>("TcxDBCalcEdit", kCustomCalcEditClass)};
const ListedClass kcxDBCheckBoxClass{FormClasses(), Made<cxDBCheckBox>("TcxDBCheckBox", kCustomEditorClass)};
const ListedClass kcxRadioGroupClass{FormClasses(), Made<cxRadioGroup>("TcxRadioGroup", kCustomEditorClass)};
const ListedClass kcxDBRadioGroupClass{FormClasses(), Made<cxDBRadioGroup>("TcxDBRadioGroup", kCustomEditorClass)};

// ---- the grids

const ClassTable::Property kDBGridProperties[] = {
    {"ReadOnly", SETTER(DBGrid, x.SetReadOnly(ParseBool(v)))},
    {"Options", SETTER(DBGrid, x.SetOptions(ParseGridOptions(v)))},
};
const ClassTable::Event kDBGridEvents[] = {EVENT(DBGrid, OnTitleClick), EVENT(DBGrid, OnCellClick),
                                           EVENT(DBGrid, OnColEnter), EVENT(DBGrid, OnDrawColumnCell),
                                           EVENT(DBGrid, OnMouseUp)};
// The grid lists its own DataSource, and its columns name the fields, so there is no DataField row
// here.
const ClassTable::Reference kDBGridReferences[] = {
    REFERENCE(DBGrid, "DataSource", data::DataSource, x.SetDataSource(k))};
const ClassTable::Collection kDBGridCollections[] = {{"Columns", SetGridColumns}};
const ListedClass kDBGridClass{FormClasses(),
                               {.is = IsA<DBGrid>,
                                .base = &kCustomControlClass,
                                .properties = kDBGridProperties,
                                .events = kDBGridEvents,
                                .references = kDBGridReferences,
                                .collections = kDBGridCollections,
                                .formName = "TDBGrid",
                                .make = MakeA<DBGrid>}};
// RowCount and the data source are what a form can set on this grid itself; the rest comes from
// the base's table.
const ClassTable::Property kDBCtrlGridProperties[] = {{"RowCount", SETTER(DBCtrlGrid, x.SetRowCount(ParseInt(v)))}};
const ClassTable::Reference kDBCtrlGridReferences[] = {
    REFERENCE(DBCtrlGrid, "DataSource", data::DataSource, x.SetDataSource(k))};
const ListedClass kDBCtrlGridClass{FormClasses(),
                                   {.is = IsA<DBCtrlGrid>,
                                    .base = &kCustomControlClass,
                                    .properties = kDBCtrlGridProperties,
                                    .references = kDBCtrlGridReferences,
                                    .formName = "TDBCtrlGrid",
                                    .make = MakeA<DBCtrlGrid>}};
// Nothing about data is set on this grid: source, options and columns belong to the views nested
// in it, which MakeView attaches.
const ListedClass kcxGridClass{FormClasses(), Made<cxGrid>("TcxGrid", kCustomControlClass)};

// Makes a row that sets one boolean member of an option group: VIEW_OPTION("OptionsView.Footer",
// OptionsView, Footer) gives a setter doing x.OptionsView().Footer = ParseBool(v). The dotted name
// is one flat key, so an option without a row here cannot be set from a form, even if the group
// has such a member.
#define VIEW_OPTION(Name, Group, Member) \
  { Name, SETTER(cxGridDBTableView, x.Group().Member = ParseBool(v)) }
const ClassTable::Property kTableViewProperties[] = {
    VIEW_OPTION("OptionsView.Footer", OptionsView, Footer),
    VIEW_OPTION("OptionsView.GroupByBox", OptionsView, GroupByBox),
    VIEW_OPTION("OptionsView.Header", OptionsView, Header),
    VIEW_OPTION("OptionsView.Indicator", OptionsView, Indicator),
    VIEW_OPTION("OptionsView.ColumnAutoWidth", OptionsView, ColumnAutoWidth),
    VIEW_OPTION("OptionsView.GroupFooters", OptionsView, GroupFooters),
    VIEW_OPTION("OptionsData.Editing", OptionsData, Editing),
    VIEW_OPTION("OptionsData.Inserting", OptionsData, Inserting),
    VIEW_OPTION("OptionsData.Deleting", OptionsData, Deleting),
    VIEW_OPTION("OptionsData.Appending", OptionsData, Appending),
    VIEW_OPTION("OptionsCustomize.ColumnSorting", OptionsCustomize, ColumnSorting),
    VIEW_OPTION("OptionsCustomize.ColumnFiltering", OptionsCustomize, ColumnFiltering),
    VIEW_OPTION("OptionsCustomize.ColumnGrouping", OptionsCustomize, ColumnGrouping),
    VIEW_OPTION("OptionsCustomize.ColumnMoving", OptionsCustomize, ColumnMoving),
    VIEW_OPTION("OptionsSelection.CellSelect", OptionsSelection, CellSelect),
    VIEW_OPTION("OptionsSelection.MultiSelect", OptionsSelection, MultiSelect),
    VIEW_OPTION("OptionsSelection.InvertSelect", OptionsSelection, InvertSelect),
    VIEW_OPTION("OptionsBehavior.ImmediateEditor", OptionsBehavior, ImmediateEditor),
    VIEW_OPTION("OptionsBehavior.IncSearch", OptionsBehavior, IncSearch),
    VIEW_OPTION("OptionsBehavior.FocusCellOnTab", OptionsBehavior, FocusCellOnTab),
    VIEW_OPTION("OptionsBehavior.GoToNextCellOnEnter", OptionsBehavior, GoToNextCellOnEnter),
    {"Styles.ContentEven", SETTER(cxGridDBTableView, x.Styles().ContentEven = StringToColor(v))},
    {"DataController.KeyFieldNames", SETTER(cxGridDBTableView, x.DataController().SetKeyFieldNames(v))},
};
#undef VIEW_OPTION
const ClassTable::Event kTableViewEvents[] = {
    EVENT(cxGridDBTableView, OnFocusedRecordChanged), EVENT(cxGridDBTableView, OnCellClick),
    EVENT(cxGridDBTableView, OnColumnHeaderClick), EVENT(cxGridDBTableView, OnFocusedItemChanged)};
const ClassTable::Reference kTableViewReferences[] = {
    REFERENCE(cxGridDBTableView, "DataController.DataSource", data::DataSource, x.DataController().SetDataSource(k))};
// A view is listed as a component and not as a control, so Place does nothing for it; its tie to
// the grid is made in the factory.
const ListedClass kTableViewClass{
    FormClasses(),
    {.is = IsA<cxGridDBTableView>,
     .base = &kComponentClass,
     .properties = kTableViewProperties,
     .events = kTableViewEvents,
     .references = kTableViewReferences,
     .formName = "TcxGridDBTableView",
     .make = +[](rtl::Component* o, rtl::Component* p) { return MakeView(o, p, false); }}};

const ClassTable::Collection kBandedViewCollections[] = {{"Bands", SetBands}};
// With the table view as its base, a banded view takes the same options, events and data source,
// and adds just its bands.
const ListedClass kBandedViewClass{
    FormClasses(),
    {.is = IsA<cxGridDBBandedTableView>,
     .base = &kTableViewClass,
     .collections = kBandedViewCollections,
     .formName = "TcxGridDBBandedTableView",
     .make = +[](rtl::Component* o, rtl::Component* p) { return MakeView(o, p, true); }}};

// Derives both the key and the member from one word: COLUMN_OPTION(Moving) gives the name
// "Options.Moving" and sets x.Options().Moving. The spelling of the member is thus the spelling
// forms must use, apart from case.
#define COLUMN_OPTION(Member) \
  { "Options." #Member, SETTER(cxGridDBColumn, x.Options().Member = ParseBool(v)) }
// These are applied one at a time to a column that is already part of its view. Alignment under
// Properties takes two steps: it stores the value and raises AlignmentSet, so that a chosen left
// alignment can be told from none chosen. A new setter for it must keep both.
const ClassTable::Property kColumnProperties[] = {
    {"Caption", SETTER(cxGridDBColumn, x.SetCaption(v))},
    {"Visible", SETTER(cxGridDBColumn, x.SetVisible(ParseBool(v)))},
    {"Width", SETTER(cxGridDBColumn, x.SetWidth(ParseInt(v)))},
    {"HeaderAlignmentHorz", SETTER(cxGridDBColumn, x.SetHeaderAlignmentHorz(ParseAlignment(v)))},
    {"BandIndex", SETTER(cxGridDBColumn, x.SetBandIndex(ParseInt(v)))},
    {"DataBinding.FieldName", SETTER(cxGridDBColumn, x.DataBinding().SetFieldName(v))},
    {"Summary.Footer", SETTER(cxGridDBColumn, AddSummaryFooter(x, v))},
    COLUMN_OPTION(Editing),
    COLUMN_OPTION(Focusing),
    COLUMN_OPTION(Sorting),
    COLUMN_OPTION(Filtering),
    COLUMN_OPTION(Grouping),
    COLUMN_OPTION(Moving),
    {"Properties.ReadOnly", SETTER(cxGridDBColumn, x.Properties().ReadOnly = ParseBool(v))},
    {"Properties.DisplayFormat", SETTER(cxGridDBColumn, x.Properties().DisplayFormat = v)},
    {"Properties.ValueChecked", SETTER(cxGridDBColumn, x.Properties().ValueChecked = v)},
    {"Properties.ValueUnchecked", SETTER(cxGridDBColumn, x.Properties().ValueUnchecked = v)},
    {"Properties.Items", SETTER(cxGridDBColumn, x.Properties().Items = rtl::StringList(v).Lines())},
    {"Properties.Alignment",
     SETTER(cxGridDBColumn, x.Properties().Alignment = ParseAlignment(v); x.Properties().AlignmentSet = true)},
    {"Properties.Kind", SETTER(cxGridDBColumn, x.Properties().Kind = ParseColumnEditor(v))},
};
#undef COLUMN_OPTION
// The editor's events live in the column's Properties, not in the column, so the usual EVENT rows
// do not reach them. PutHandler's answer tells SetEvent's caller whether the handler fitted.
#define COLUMN_EVENT(E)                                                     \
  ClassTable::Event {                                                       \
    "Properties." #E, +[](rtl::Component& c, const std::any* h) {           \
      return PutHandler(static_cast<cxGridDBColumn&>(c).Properties().E, h); \
    }                                                                       \
  }
const ClassTable::Event kColumnEvents[] = {COLUMN_EVENT(OnButtonClick), COLUMN_EVENT(OnValidate),
                                           COLUMN_EVENT(OnChange)};
#undef COLUMN_EVENT
// The factory is MakeColumn and not MakeA, because a column has to be created by its view.
const ListedClass kColumnClass{FormClasses(),
                               {.is = IsA<cxGridDBColumn>,
                                .base = &kComponentClass,
                                .properties = kColumnProperties,
                                .events = kColumnEvents,
                                .formName = "TcxGridDBColumn",
                                .make = MakeColumn}};

// ---- translation

const ClassTable::Collection kTranslatorCollections[] = {
    {"Captions", SetTexts<TextList::Captions>},
    {"Hints", SetTexts<TextList::Hints>},
    {"DialogCaptions", SetTexts<TextList::DialogCaptions>},
    {"Strings", SetTexts<TextList::Strings>},
    {"Properties", SetTexts<TextList::Properties>},
};
// The texts come as collections, which is why this table has no properties; the five rows above
// differ in the template argument.
const ListedClass kTranslatorClass{FormClasses(),
                                   {.is = IsA<Translator>,
                                    .base = &kComponentClass,
                                    .collections = kTranslatorCollections,
                                    .formName = "TTranslator",
                                    .make = MakeA<Translator>}};
const ListedClass kLangDispatcherClass{FormClasses(), Made<LangDispatcher>("TLangDispatcher", kComponentClass)};

#undef SETTER
#undef EVENT
#undef REFERENCE

// The classes by the name stored forms give them, brought up to date when a table joins the list.
// Entries are only added or replaced, so that a factory found stays where it is.
std::map<std::string, ComponentFactory, NoCase>& Registry() {
  static std::map<std::string, ComponentFactory, NoCase> r;
  // Starts at -1 so that the first call does not take the empty map for an up-to-date one, as long
  // as generations count from 0 or more.
  static int generation = -1;
  if (generation != FormClasses().Generation()) {
    // Tables without a form name, such as those for DataSet and DataBound, are passed over. If two
    // tables carry one name, the later in the list's order supplies the factory.
    for (const ClassTable* c : FormClasses().All())
      if (c->formName) r[c->formName] = c->make;
    generation = FormClasses().Generation();
  }
  return r;
}

}  // namespace

// Returns null for an unknown class. The pointer leads into the map, whose nodes do not move when
// others are added, so it can be kept; the factory behind it may still be exchanged when a later
// table brings the same name. The name is copied because the map's comparison works on
// std::string.
const ComponentFactory* FindComponentClass(std::string_view className) {
  auto& r = Registry();
  auto it = r.find(std::string(className));
  return it == r.end() ? nullptr : &it->second;
}

namespace stored {

// Lets other layers add classes. There is no need to refresh anything afterwards, since Registry
// compares generations on its next call.
void RegisterClassTable(const ClassTable* table) { FormClasses().Add(table); }

// Lists the names a form can use to create something, in the map's order, which is alphabetical
// without regard to case. Base tables without a form name do not appear.
std::vector<std::string> ClassNames() {
  std::vector<std::string> out;
  for (const auto& [name, make] : Registry()) out.push_back(name);
  return out;
}

// Goes by the component's actual class, so the answer covers the events of its base tables and of
// the mixins it matches.
const ClassTable::Event* FindEvent(const rtl::Component& c, std::string_view e) {
  return FormClasses().FindEvent(c, e);
}

// The handler comes type-erased in a std::any, and bind checks it against the event. The result
// keeps two failures apart: an event the class does not have, and whatever bind says about a
// handler that does not fit.
EventFit SetEvent(rtl::Component& c, std::string_view e, const std::any* h) {
  const ClassTable::Event* event = FormClasses().FindEvent(c, e);
  return event ? event->bind(c, h) : EventFit::NoSuchEvent;
}

// Tests for a row and sets nothing, so it can be asked before the component referred to exists.
bool IsReference(const rtl::Component& c, std::string_view p) { return FormClasses().FindReference(c, p); }

// False covers two cases, a name that is no reference of this class and a target the setter
// refuses. A caller that must word them differently asks IsReference first.
bool SetReference(rtl::Component& c, std::string_view p, rtl::Component* target) {
  const ClassTable::Reference* r = FormClasses().FindReference(c, p);
  return r && r->set(c, target);
}

// True means that the class has such a collection, not that its items were in order: faults in
// items go to the error callback, with ctx handed through untouched for the callback's own use.
bool SetCollection(rtl::Component& c, std::string_view p, const std::vector<Item>& items, ItemError error,
                   void* ctx) {
  const ClassTable::Collection* collection = FormClasses().FindCollection(c, p);
  if (!collection) return false;
  collection->set(c, p, items, error, ctx);
  return true;
}

namespace {

// What Place has to do for a child in a parent. The two values beginning with NotIn stand for
// wrong nesting and lead to an exception; Nothing is for pairs that need no placing.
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
  // Datasets, data sources and the like have no place on the screen; being owned is enough,
  // whatever they are nested in.
  if (!ctl) return Placing::Nothing;
  auto* host = KindCast<const WinControl*>(&parent);
  if (!host) return Placing::NotInWinControl;
  if (KindCast<const ToolBar*>(host)) return Placing::OnToolBar;
  // A sheet is tied to its page control through SetPageControl, not through SetParent as other
  // controls are. In another windowed parent it is left as it is, without an error.
  if (KindCast<const TabSheet*>(ctl))
    return KindCast<const PageControl*>(host) ? Placing::OnPageControl : Placing::Nothing;
  return Placing::OnParent;
}

// Remembers the answer per pair of classes, so fifty labels on one kind of panel cost a single
// walk through PlacingOf. The list is searched from the front, which suits the small number of
// different pairs in a program's windows.
Placing CachedPlacingOf(const rtl::Component& child, const rtl::Component& parent) {
  struct Entry {
    const std::type_info* child;
    const std::type_info* parent;
    Placing placing;
  };
  static std::vector<Entry> known;
  // typeid on a reference to a polymorphic object gives its actual class, so a descendant of a
  // listed control gets an entry of its own.
  const std::type_info* c = &typeid(child);
  const std::type_info* p = &typeid(parent);
  // Compares addresses, not names. Should one class have two type_info objects, the worst result
  // is a second entry with the same answer.
  for (const Entry& e : known)
    if (e.child == c && e.parent == p) return e.placing;
  const Placing placing = PlacingOf(child, parent);
  known.push_back({c, p, placing});
  return placing;
}

}  // namespace

// Meant to be called twice for a component, before its properties are applied and again after, and
// each kind of placing acts in one of the two calls. Making the first call twice would add a menu
// item twice; leaving out the second would leave toolbar buttons off their bar. The static_casts
// rest on the class tests in PlacingOf.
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
      // Raised in the first call alone, so the second stays silent for a pair that has already
      // been refused. The case below raises in both.
      if (propertiesApplied) return;
      throw rtl::Exception("a menu item is nested in its menu or item");
    case Placing::NotInWinControl: throw rtl::Exception("a control is nested in a windowed control");
    case Placing::OnToolBar:
      // Appended after its own properties, so that its width is known.
      if (propertiesApplied) static_cast<ToolBar&>(parent).Append(static_cast<Control*>(&child));
      return;
    case Placing::OnPageControl:
      // Like a control's parent below, the page control is set before the sheet's properties,
      // which can then count on it being there.
      if (!propertiesApplied) static_cast<TabSheet&>(child).SetPageControl(static_cast<PageControl*>(&parent));
      return;
    case Placing::OnParent:
      if (!propertiesApplied) static_cast<Control&>(child).SetParent(static_cast<WinControl*>(&parent));
      return;
  }
}

// Gives the setter without running it, so that a caller can look a property up once, or merely
// check its name. The result tests as false when no table for the class has the name.
PropertySetter FindAnySetter(const rtl::Component& c, std::string_view p) { return FormClasses().FindProperty(c, p); }

// False stands for an unknown name and nothing else. A value that cannot be read leaves as the
// setter's exception, for example EConvertError from ParseBool, so a caller has to deal with both.
bool SetAnyProperty(rtl::Component& c, const std::string& p, const std::string& v) {
  PropertySetter set = FindAnySetter(c, p);
  if (!set) return false;
  set(c, v);
  return true;
}

}  // namespace stored
}  // namespace ui
