#pragma once
// A banded report as the original report packs defined them: a page setup, bands (title, page
// header, column header, group header and footer, detail once per record, summary, page footer)
// holding positioned items, and the before-print events through which code fills labels at run
// time. Prepare() lays it out into a Document (PageModel.h); Render.h paints the Document.
// All positions and sizes are in millimetres; item positions are relative to their band, whose
// left edge is the left margin.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/RecordSource.h"
#include "platform/report/TextMeasure.h"
#include "platform/rtl/DateTime.h"

namespace report {

class Band;
class Report;

enum class ItemKind { Label, DataText, Memo, SystemVar, Line, Shape, Image };

class Item {
 public:
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;
  virtual ~Item() = default;
  virtual ItemKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  Band& Parent() const { return *band_; }

  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  // The item's height follows the band when a memo stretches it (vertical rules, column frames).
  bool stretchWithBand = false;
  long tag = 0;  // free for the code, as the original components' Tag
  // Runs every time the item is about to print, after its band's event; may change anything.
  std::function<void(Item&)> beforePrint;

  void SetBounds(double l, double t, double w, double h) { left = l; top = t; width = w; height = h; }

 protected:
  explicit Item(std::string name) : name_(std::move(name)) {}

 private:
  friend class Band;
  std::string name_;
  Band* band_ = nullptr;
};

// Common to everything that prints text.
class TextItem : public Item {
 public:
  Font font;
  HAlign align = HAlign::Left;
  Color color = Color::Black();
  std::optional<Color> background;  // none: transparent
  bool wordWrap = false;
  // Width follows the text (single lines only): the edge opposite the alignment stays put.
  bool autoSize = false;
  // Height follows the wrapped text and the band grows with it; without it, lines that do not
  // fit the item's height are not printed (one line always is).
  bool stretch = false;
  // With stretch: what stands wholly below the item in its band moves down by what it grew, and the
  // band grows by that as well (a list of varying length with lines following it).
  bool pushesBelow = false;
  // A line wider than the box is cut at the box's edge, so that it never runs into its neighbour.
  // With this, and always for a data text whose value is a number, it is printed smaller until it
  // fits instead: an amount cut short would read as another amount.
  bool shrinkToFit = false;
  // A line cut at the box's edge ends in "…" in place of what did not fit, so it reads as cut.
  bool markCut = false;

 protected:
  explicit TextItem(std::string name) : Item(std::move(name)) {}
};

class Label : public TextItem {
 public:
  ItemKind Kind() const override { return ItemKind::Label; }
  std::string text;

 private:
  friend class Band;
  explicit Label(std::string name) : TextItem(std::move(name)) {}
};

// A field of the current record, through a display format in the original pattern language
// (FormatFloat for numbers, FormatDateTime for dates); without one, the field's own display text.
class DataText : public TextItem {
 public:
  ItemKind Kind() const override { return ItemKind::DataText; }
  std::string field;
  std::string displayFormat;

 private:
  friend class Band;
  explicit DataText(std::string name) : TextItem(std::move(name)) {}
};

// Multi-line text, wrapped and stretching by default: the field's whole value when a field is
// named, else the fixed text.
class Memo : public TextItem {
 public:
  ItemKind Kind() const override { return ItemKind::Memo; }
  std::string text;
  std::string field;

 private:
  friend class Band;
  explicit Memo(std::string name) : TextItem(std::move(name)) { wordWrap = true; stretch = true; }
};

enum class SystemVarKind { PrintDate, PrintTime, PrintDateTime, PageNumber, PageCount, PageOfPages };

// format: a FormatDateTime pattern for the date and time kinds (by default the session's short date,
// long time, and both apart by a space), a FormatFloat pattern for the page numbers (default "0"), and for
// PageOfPages a text where {page} and {pages} are replaced (default "Página {page} de {pages}").
class SystemVar : public TextItem {
 public:
  ItemKind Kind() const override { return ItemKind::SystemVar; }
  SystemVarKind variable = SystemVarKind::PrintDate;
  std::string format;

 private:
  friend class Band;
  explicit SystemVar(std::string name) : TextItem(std::move(name)) {}
};

enum class LinePosition { Top, Bottom, Left, Right, Diagonal };

// A line along one side of its box (a horizontal rule is a box of some width at Top).
class Line : public Item {
 public:
  ItemKind Kind() const override { return ItemKind::Line; }
  LinePosition position = LinePosition::Top;
  double penWidth = 0.2;  // mm
  Color color = Color::Black();

 private:
  friend class Band;
  explicit Line(std::string name) : Item(std::move(name)) {}
};

class Shape : public Item {
 public:
  ItemKind Kind() const override { return ItemKind::Shape; }
  ShapeKind shape = ShapeKind::Rectangle;
  double penWidth = 0.2;  // mm; 0 for no outline
  Color pen = Color::Black();
  std::optional<Color> fill;

 private:
  friend class Band;
  explicit Shape(std::string name) : Item(std::move(name)) {}
};

enum class ImageFit { Stretch, KeepAspect, Natural };

// A picture from bytes (PNG, BMP, JPEG) or from a field's blob. Bytes that are not a picture are
// ignored: nothing prints and printing goes on, as with a company without a logo.
class Image : public Item {
 public:
  ItemKind Kind() const override { return ItemKind::Image; }
  std::string bytes;
  std::string field;
  ImageFit fit = ImageFit::Stretch;  // KeepAspect centres; Natural uses the picture's own dpi, top-left
  // The decoded picture of these bytes (null when they are no picture); decoded once per content.
  std::shared_ptr<const Picture> Decoded(const std::string& data) const;

 private:
  friend class Band;
  explicit Image(std::string name) : Item(std::move(name)) {}
  mutable std::string decodedFrom_;
  mutable std::shared_ptr<const Picture> decoded_;
};

class Group;

class Band {
 public:
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;
  BandKind Kind() const { return kind_; }
  Report& Owner() const { return *report_; }
  Group* OwnerGroup() const { return group_; }

  double height = 0;  // mm, as designed; memos may stretch it
  bool visible = true;
  // Page header and footer: also on the first page / on the last page.
  bool printOnFirstPage = true;
  bool printOnLastPage = true;
  std::optional<Color> background;
  bool frameTop = false, frameBottom = false;  // rules along the band's edges, across the page
  // Runs every time the band is about to print, with the record it prints current.
  std::function<void(Band&)> beforePrint;

  Label& AddLabel(std::string name, double left, double top, double width, double height, std::string text);
  DataText& AddDataText(std::string name, double left, double top, double width, double height,
                        std::string field, std::string displayFormat = "");
  Memo& AddMemo(std::string name, double left, double top, double width, double height);
  SystemVar& AddSystemVar(std::string name, double left, double top, double width, double height,
                          SystemVarKind variable, std::string format = "");
  Line& AddLine(std::string name, double left, double top, double width, double height,
                LinePosition position = LinePosition::Top);
  Shape& AddShape(std::string name, double left, double top, double width, double height,
                  ShapeKind shape = ShapeKind::Rectangle);
  Image& AddImage(std::string name, double left, double top, double width, double height);
  void Remove(Item& item);

  const std::vector<std::unique_ptr<Item>>& Items() const { return items_; }

 private:
  friend class Report;
  Band(Report* report, BandKind kind, double h, Group* group) : height(h), kind_(kind), report_(report), group_(group) {}
  template <class T>
  T& Adopt(std::unique_ptr<T> item, double left, double top, double width, double height);

  BandKind kind_;
  Report* report_;
  Group* group_;
  std::vector<std::unique_ptr<Item>> items_;
};

// Records with the same key in a row form a group: its header prints before the first of them,
// its footer after the last.
class Group {
 public:
  std::string field;                                   // the key, unless keyOf is set
  std::function<rtl::Variant(const RecordSource&)> keyOf;
  bool newPage = false;           // each group but the first starts a new page
  bool reprintHeader = true;      // the header prints again on each page the group continues on
  Band& Header() { return *header_; }
  Band& Footer() { return *footer_; }

 private:
  friend class Report;
  Band* header_ = nullptr;
  Band* footer_ = nullptr;
};

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  PageSetup page;
  std::string title;  // the document's title (PDF metadata, print job name)
  // Without records: false prints nothing (no page at all); true prints the pages' frame.
  bool printIfEmpty = true;
  // Runs once when preparation starts, before the first page.
  std::function<void(Report&)> beforePrint;

  // One band of each of the kinds Title, PageHeader, ColumnHeader, Detail, Summary and PageFooter;
  // adding one again returns the one there (with the new height).
  Band& AddBand(BandKind kind, double height);
  Band* FindBand(BandKind kind) const;
  // Groups nest in the order added: the first is the outermost.
  Group& AddGroup(std::string field, double headerHeight, double footerHeight);
  const std::vector<std::unique_ptr<Group>>& Groups() const { return groups_; }

  // Items by name without regard to case (names are unique in a report; "" is never found).
  Item* FindItem(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const { return dynamic_cast<T*>(FindItem(name)); }

  // The records; without a source the detail band prints once.
  void SetSource(RecordSource* source) { source_ = source; }
  RecordSource* Source() const { return source_; }

  // The instant the system variables print; by default the clock when preparation starts.
  void SetPrintDateTime(std::optional<rtl::TDateTime> when) { fixedPrintTime_ = when; }

  // Lays the report out. With no measurer, Qt's (a QGuiApplication must exist).
  Document Prepare(const TextMeasurer* measurer = nullptr);

  // While preparing, for the events: the page being filled, and a field of the record that the
  // band printing now belongs to (a group footer sees the last record of its group).
  int PageNumber() const { return pageNumber_; }
  rtl::Variant Value(std::string_view field) const;
  std::string DisplayText(std::string_view field) const;

  // Shortcut: Prepare, then Render.h's SavePdf (printing: Printer.h's PrintOnPrinter).
  bool ExportPdf(const std::string& path);

 private:
  friend class Band;
  friend class Engine;
  std::vector<Band*> AllBands() const;
  void CheckNewName(std::string_view name) const;

  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<Group>> groups_;
  RecordSource* source_ = nullptr;
  std::optional<rtl::TDateTime> fixedPrintTime_;
  // Preparation state seen by the events.
  int pageNumber_ = 0;
  std::function<rtl::Variant(std::string_view)> valueOf_;
  std::function<std::string(std::string_view)> textOf_;
};

}  // namespace report
