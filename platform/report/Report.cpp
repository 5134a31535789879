/*
 * Holds a report as bands of items and lays it out into a paged Document. The Report owns its
 * bands and groups, each band owns its items, and an Engine made for one Prepare call walks the
 * record source. A band passes through Build, which turns it into a Box in band coordinates, then
 * through Place or PlaceFixed, which choose the page and height, and last through Emit, which
 * writes the box in page coordinates. The vertical position and the room left on the page are
 * shared state of the engine. Texts that need the page total go out provisionally and are
 * rewritten after the last page. Field values can be read through the Report only while the engine
 * runs, as it installs the callbacks and removes them.
 */
#include "platform/report/Report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <QByteArray>

#include "platform/report/Render.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace report {

// ---------------------------------------------------------------- definition

std::shared_ptr<const Picture> Image::Decoded(const std::string& data) const {
  // Empty bytes decode to no picture, as the members start. The decoder writes its own pixels, so
  // reading straight from the caller's buffer leaves nothing pointing into it.
  if (data != decodedFrom_) {
    // One picture is remembered, so an image with the same bytes on record after record is decoded
    // once, while bytes that alternate are decoded again at each change.
    decodedFrom_ = data;
    decoded_ = data.empty() ? nullptr : std::shared_ptr<const Picture>(Picture::Decode(data));
  }
  return decoded_;
}

// Shared end of the Add methods. The name is checked before the band takes the item, so on a clash
// the exception destroys the item and leaves the band as it was. The returned reference stays good
// while more items are added, because the list holds pointers and not the items themselves.
template <class T>
T& Band::Adopt(std::unique_ptr<T> item, double l, double t, double w, double h) {
  report_->CheckNewName(item->Name());
  item->band_ = this;
  item->SetBounds(l, t, w, h);
  T& ref = *item;
  items_.push_back(std::move(item));
  return ref;
}

Label& Band::AddLabel(std::string name, double l, double t, double w, double h, std::string text) {
  auto item = std::unique_ptr<Label>(new Label(std::move(name)));
  item->text = std::move(text);
  return Adopt(std::move(item), l, t, w, h);
}

DataText& Band::AddDataText(std::string name, double l, double t, double w, double h, std::string field,
                            std::string displayFormat) {
  auto item = std::unique_ptr<DataText>(new DataText(std::move(name)));
  item->field = std::move(field);
  item->displayFormat = std::move(displayFormat);
  return Adopt(std::move(item), l, t, w, h);
}

Memo& Band::AddMemo(std::string name, double l, double t, double w, double h) {
  return Adopt(std::unique_ptr<Memo>(new Memo(std::move(name))), l, t, w, h);
}

SystemVar& Band::AddSystemVar(std::string name, double l, double t, double w, double h, SystemVarKind variable,
                              std::string format) {
  auto item = std::unique_ptr<SystemVar>(new SystemVar(std::move(name)));
  item->variable = variable;
  item->format = std::move(format);
  return Adopt(std::move(item), l, t, w, h);
}

Line& Band::AddLine(std::string name, double l, double t, double w, double h, LinePosition position) {
  auto item = std::unique_ptr<Line>(new Line(std::move(name)));
  item->position = position;
  return Adopt(std::move(item), l, t, w, h);
}

Shape& Band::AddShape(std::string name, double l, double t, double w, double h, ShapeKind shape) {
  auto item = std::unique_ptr<Shape>(new Shape(std::move(name)));
  item->shape = shape;
  return Adopt(std::move(item), l, t, w, h);
}

Image& Band::AddImage(std::string name, double l, double t, double w, double h) {
  return Adopt(std::unique_ptr<Image>(new Image(std::move(name))), l, t, w, h);
}

// Destroys the item, so references that the Add methods returned for it are dead afterwards. An
// item that is not in this band is ignored.
void Band::Remove(Item& item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &item; });
  if (it != items_.end()) items_.erase(it);
}

Report::Report() = default;
Report::~Report() = default;

Band& Report::AddBand(BandKind kind, double height) {
  if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
    throw rtl::Exception("Group bands come with AddGroup");
  // There is one band of a kind outside the groups: asking for it again changes its height and
  // returns the same band with its items.
  if (Band* band = FindBand(kind)) {
    band->height = height;
    return *band;
  }
  bands_.push_back(std::unique_ptr<Band>(new Band(this, kind, height, nullptr)));
  return *bands_.back();
}

// Skips the bands that belong to a group, which are reached through their Group instead. Null
// means the report has no band of that kind.
Band* Report::FindBand(BandKind kind) const {
  for (const auto& band : bands_)
    if (band->Kind() == kind && !band->OwnerGroup()) return band.get();
  return nullptr;
}

// The order of the calls is the nesting: the first group added is the outermost. The group lives
// behind a pointer, so the address handed to its two bands stays right when more groups are added.
Group& Report::AddGroup(std::string field, double headerHeight, double footerHeight) {
  groups_.push_back(std::make_unique<Group>());
  Group& group = *groups_.back();
  group.field = std::move(field);
  bands_.push_back(std::unique_ptr<Band>(new Band(this, BandKind::GroupHeader, headerHeight, &group)));
  group.header_ = bands_.back().get();
  bands_.push_back(std::unique_ptr<Band>(new Band(this, BandKind::GroupFooter, footerHeight, &group)));
  group.footer_ = bands_.back().get();
  return group;
}

Item* Report::FindItem(std::string_view name) const {
  // An empty name finds nothing, which also lets CheckNewName accept as many unnamed items as
  // wanted.
  if (name.empty()) return nullptr;
  for (const auto& band : bands_)
    for (const auto& item : band->Items())
      if (rtl::SameText(item->Name(), name)) return item.get();
  return nullptr;
}

// Searches the bands of the whole report, so a name must be unique across bands and not just
// within its own.
void Report::CheckNewName(std::string_view name) const {
  if (FindItem(name)) throw rtl::Exception("A report item named '" + std::string(name) + "' already exists");
}

// The callback exists only during Engine::Run, so this is meant for beforePrint hooks. Inside
// group footers it answers from the last record of the group, by way of the engine's snapshot.
rtl::Variant Report::Value(std::string_view field) const {
  if (!valueOf_) throw rtl::Exception("Field values are read while the report is being prepared");
  return valueOf_(field);
}

std::string Report::DisplayText(std::string_view field) const {
  if (!textOf_) throw rtl::Exception("Field values are read while the report is being prepared");
  return textOf_(field);
}

bool Report::ExportPdf(const std::string& path) { return SavePdf(Prepare(), path); }


// ---------------------------------------------------------------- layout

namespace {

// Tolerance in millimetres for comparing positions. Heights are summed in floating point, and
// without it a band that exactly fills the page could be sent to the next one by a rounding error.
constexpr double kEps = 1e-6;

// A band as it prints once: its primitives in band coordinates (x from the left margin, y from
// the band's top) and its height after stretching.
struct Box {
  double height = 0;
  std::vector<TextRun> texts;
  // Must grow in step with texts, since SplitBox and Emit read both lists with the same index.
  std::vector<int> textPatch;  // per text: index of a page-count text to fill in at the end, or -1
  std::vector<LineRun> lines;
  std::vector<ShapeRun> shapes;
  std::vector<ImageRun> images;
};

// Moves everything at or below 'cut' out of 'box' into the returned rest (shifted up by 'cut').
// Texts and images are never cut: they go where their top is. Lines and rectangles are clipped.
Box SplitBox(Box& box, double cut) {
  // The caller's box becomes the upper part and the lower part is returned.
  Box first, rest;
  first.height = cut;
  rest.height = std::max(0.0, box.height - cut);
  for (size_t i = 0; i < box.texts.size(); ++i) {
    TextRun& run = box.texts[i];
    if (run.rect.top < cut - kEps) {
      first.texts.push_back(std::move(run));
      first.textPatch.push_back(box.textPatch[i]);
    } else {
      run.rect.top -= cut;
      rest.texts.push_back(std::move(run));
      rest.textPatch.push_back(box.textPatch[i]);
    }
  }
  for (ImageRun& image : box.images) {
    if (image.rect.top < cut - kEps) {
      first.images.push_back(std::move(image));
    } else {
      image.rect.top -= cut;
      rest.images.push_back(std::move(image));
    }
  }
  for (const LineRun& line : box.lines) {
    double lo = std::min(line.y1, line.y2), hi = std::max(line.y1, line.y2);
    // A line lying exactly on the cut stays in the upper part, whereas a text whose top is on the
    // cut goes to the rest.
    if (hi <= cut + kEps) {
      first.lines.push_back(line);
    } else if (lo >= cut - kEps) {
      LineRun moved = line;
      moved.y1 -= cut;
      moved.y2 -= cut;
      rest.lines.push_back(moved);
    } else {
      LineRun down = line;  // the direction of a line does not show: cut it top to bottom
      if (down.y1 > down.y2) {
        std::swap(down.x1, down.x2);
        std::swap(down.y1, down.y2);
      }
      // Finds where a slanted line crosses the cut. From (0,0) to (100,80) with a cut at 60, t is
      // 0.75 and xc is 75, so the first part ends at (75,60) and the second runs from (75,0) to
      // (100,20). The division is sound because the line reaches beyond the cut on both sides
      // here.
      double t = (cut - down.y1) / (down.y2 - down.y1);
      double xc = down.x1 + t * (down.x2 - down.x1);
      LineRun a = down, b = down;
      a.x2 = xc;
      a.y2 = cut;
      b.x1 = xc;
      b.y1 = 0;
      b.y2 = down.y2 - cut;
      first.lines.push_back(a);
      rest.lines.push_back(b);
    }
  }
  for (const ShapeRun& shape : box.shapes) {
    // An ellipse that starts above the cut stays whole in the upper part, because two shorter
    // rectangles would draw two ellipses and not two halves.
    if (shape.rect.Bottom() <= cut + kEps || (shape.kind == ShapeKind::Ellipse && shape.rect.top < cut - kEps)) {
      first.shapes.push_back(shape);
    } else if (shape.rect.top >= cut - kEps) {
      ShapeRun moved = shape;
      moved.rect.top -= cut;
      rest.shapes.push_back(moved);
    } else {
      // A rectangle at 40 with height 30 and a cut at 50 becomes one of height 10 above and one of
      // height 20 at the top of the rest.
      ShapeRun a = shape, b = shape;
      a.rect.height = cut - shape.rect.top;
      b.rect.top = 0;
      b.rect.height = shape.rect.Bottom() - cut;
      first.shapes.push_back(a);
      rest.shapes.push_back(b);
    }
  }
  box = std::move(first);
  return rest;
}

// The lowest y at or above 'limit' that cuts no text or image.
double FindCut(const Box& box, double limit) {
  // Raising the cut to clear one item can make it cross another, so the check repeats until
  // nothing moves. With a limit of 50, an image from 46 to 51 raises it to 46, which now crosses a
  // text from 44 to 47, so the next pass gives 44. The result is 0 when the item in the way starts
  // at the top of the box.
  double cut = limit;
  for (bool moved = true; moved;) {
    moved = false;
    auto check = [&](const RectMm& r) {
      if (r.top < cut - kEps && r.Bottom() > cut + kEps) {
        cut = r.top;
        moved = true;
      }
    };
    for (const TextRun& run : box.texts) check(run.rect);
    for (const ImageRun& image : box.images) check(image.rect);
  }
  return std::max(0.0, cut);
}

// What is needed to write a page-count text again once the total is known: its format and the page
// it was printed on.
struct PageCountText {
  SystemVarKind kind;
  std::string format;
  int page;
};

// The two placeholders cannot be confused, as the closing brace keeps "{page}" from matching
// inside "{pages}". Page 2 of 7 without a format gives "Página 2 de 7". For a plain page number
// the total is not used.
std::string PageText(SystemVarKind kind, const std::string& format, int page, int pages) {
  if (kind == SystemVarKind::PageOfPages) {
    std::string f = format.empty() ? "Página {page} de {pages}" : format;
    f = rtl::ReplaceAll(f, "{page}", std::to_string(page));
    return rtl::ReplaceAll(f, "{pages}", std::to_string(pages));
  }
  int n = kind == SystemVarKind::PageCount ? pages : page;
  return rtl::FormatFloat(format.empty() ? "0" : format, n);
}

}  // namespace

// Serves a single run: Run moves the document out at the end, and the counters and lists are not
// reset for another.
class Engine {
 public:
  Engine(Report& report, const TextMeasurer& measurer) : r_(report), m_(measurer) {}

  Document Run() {
    // Page setup, title, print time and source are taken before the report's beforePrint runs, so
    // changes the hook makes to these do not reach this run. The bands are looked up after it, so
    // bands it adds are found.
    doc_.setup = r_.page;
    doc_.title = r_.title;
    // Read once, so that the date and time are the same on every page however long the run takes.
    printTime_ = r_.fixedPrintTime_ ? *r_.fixedPrintTime_ : rtl::Now();
    src_ = r_.source_;
    r_.valueOf_ = [this](std::string_view f) { return ValueOf(f); };
    r_.textOf_ = [this](std::string_view f) { return TextOf(f); };
    // Undoes the run's marks on the report on a normal return and on an exception alike. The
    // scanning flag is set after BeginScan has returned, so EndScan is called only for a scan that
    // really began.
    struct Reset {
      Engine* e;
      bool scanning = false;
      ~Reset() {
        if (scanning) e->src_->EndScan();
        e->r_.valueOf_ = nullptr;
        e->r_.textOf_ = nullptr;
        e->r_.pageNumber_ = 0;
      }
    } reset{this};

    if (r_.beforePrint) r_.beforePrint(r_);
    pageHeader_ = r_.FindBand(BandKind::PageHeader);
    title_ = r_.FindBand(BandKind::Title);
    columnHeader_ = r_.FindBand(BandKind::ColumnHeader);
    detail_ = r_.FindBand(BandKind::Detail);
    summary_ = r_.FindBand(BandKind::Summary);
    pageFooter_ = r_.FindBand(BandKind::PageFooter);
    groupActive_.assign(r_.groups_.size(), false);

    // Without a source the detail band prints once and the groups are left out. Data texts come
    // out blank.
    if (!src_) {
      StartPage();
      PlaceFlowing(detail_);
      PlaceFlowing(summary_);
      FinishPage(true);
    } else {
      CollectFields();
      src_->BeginScan();
      reset.scanning = true;
      src_->First();
      if (src_->Eof()) {
        // With printIfEmpty off the result is a document with no pages at all. With it on, the
        // page has its headers and the summary but no detail or group bands.
        if (!r_.printIfEmpty) return std::move(doc_);
        StartPage();
        PlaceFlowing(summary_);
        FinishPage(true);
      } else {
        RunRecords();
      }
    }
    FillPageCounts();
    return std::move(doc_);
  }

 private:
  // ---- records and groups
  void RunRecords() {
    const size_t n = r_.groups_.size();
    std::vector<rtl::Variant> prevKeys;
    bool first = true;
    StartPage();
    while (!src_->Eof()) {
      std::vector<rtl::Variant> keys;
      for (const auto& g : r_.groups_) keys.push_back(g->keyOf ? g->keyOf(*src_) : src_->Value(g->field));
      // Index of the outermost group whose key differs from the previous record's. That group and
      // those inside it break, even if an inner key is unchanged: with keys (North, 1) followed by
      // (South, 1) it is 0 and both groups close. For the first record it is 0, so all of them
      // open, and when nothing differs it is n and the loops below do nothing.
      size_t changed = first ? 0 : n;
      if (!first)
        for (size_t g = 0; g < n; ++g)
          if (!(keys[g] == prevKeys[g])) {
            changed = g;
            break;
          }
      if (!first && changed < n) {
        bool breakPage = false;
        // The source already stands on the first record of the next group, but the footers speak
        // of the one that ended, so field reads are turned to the snapshot.
        useSnapshot_ = true;
        // Closes from the innermost group outwards. With n at 3 and changed at 1 it visits 2 and
        // then 1; testing before decrementing keeps the unsigned index from wrapping at zero.
        for (size_t g = n; g-- > changed;) {
          PlaceFlowing(&r_.groups_[g]->Footer());
          // Cleared after the footer is placed, so a footer that runs onto a new page still gets
          // its group's header reprinted there, with the old values because the snapshot is on.
          groupActive_[g] = false;
          breakPage = breakPage || r_.groups_[g]->newPage;
        }
        useSnapshot_ = false;
        // Done after the snapshot is switched off and the closed groups are marked inactive, so
        // the new page does not reprint their headers. A page that holds nothing but its headers
        // is used as it is, which avoids a blank page.
        if (breakPage && !PageIsFresh()) NewPage();
      }
      // A group header keeps with the first record after it.
      std::vector<std::pair<size_t, Box>> headers;
      double together = 0;
      for (size_t g = changed; g < n; ++g)
        if (auto box = Build(r_.groups_[g]->Header())) {
          together += box->height;
          headers.emplace_back(g, std::move(*box));
        } else {
          // A hidden header still gets an empty box, so that its group is marked active with the
          // others below.
          headers.emplace_back(g, Box{});
        }
      std::optional<Box> detail = detail_ ? Build(*detail_) : std::nullopt;
      // With headers of 10, a detail of 8 and 12 left on the page, the headers alone would fit but
      // be parted from their record, so a new page comes first. If the 18 would not fit on a fresh
      // page either, no page is started here and Place deals with the pieces.
      if (!headers.empty() && together > 0) {
        double withDetail = together + (detail ? detail->height : 0);
        if (!PageIsFresh() && withDetail > Avail() + kEps && withDetail <= FreshAvail() + kEps) NewPage();
      }
      for (auto& [g, box] : headers) {
        Place(std::move(box));
        // Set after the header is placed. Were it set before, a page break caused by the header
        // itself would make StartPage print it there and Place print it again.
        groupActive_[g] = true;
      }
      if (detail) Place(std::move(*detail));
      // Has to come before Next, since the record's values can no longer be read from the source
      // once it has moved.
      TakeSnapshot();
      prevKeys = std::move(keys);
      first = false;
      src_->Next();
    }
    // Stays on to the end of the run: the source is at its end now, so the summary and the last
    // page footer would otherwise meet the "No current record" exception.
    useSnapshot_ = true;
    for (size_t g = n; g-- > 0;) {
      PlaceFlowing(&r_.groups_[g]->Footer());
      groupActive_[g] = false;
    }
    PlaceFlowing(summary_);
    FinishPage(true);
  }

  // Gathers the fields named by the items of the bands, each once whatever its letter case. A
  // field that just a hook reads is not among them, so in a footer that read goes on to the source
  // itself.
  void CollectFields() {
    std::set<std::string> seen;
    auto add = [&](const std::string& f) {
      if (!f.empty() && seen.insert(rtl::UpperCase(f)).second) fields_.push_back(f);
    };
    for (Band* band : r_.AllBands())
      for (const auto& item : band->Items()) {
        if (auto* d = dynamic_cast<DataText*>(item.get())) add(d->field);
        if (auto* mm = dynamic_cast<Memo*>(item.get())) add(mm->field);
        if (auto* im = dynamic_cast<Image*>(item.get())) add(im->field);
      }
  }

  // The last record's fields, for the footers that print after the source has moved past it.
  void TakeSnapshot() {
    snapshot_.clear();
    for (const std::string& f : fields_) {
      // A name the source does not have is left out, so that taking the snapshot does not ask for
      // it. The question reaches the source when an item prints it.
      if (!src_->HasField(f)) continue;
      snapshot_[rtl::UpperCase(f)] = {src_->Value(f), src_->DisplayText(f)};
    }
  }

  // Null when the snapshot is off or lacks the field, and the caller then turns to the source. The
  // pointer is good until the next TakeSnapshot.
  const std::pair<rtl::Variant, std::string>* Snap(std::string_view f) const {
    if (!useSnapshot_) return nullptr;
    auto it = snapshot_.find(rtl::UpperCase(f));
    return it == snapshot_.end() ? nullptr : &it->second;
  }

  rtl::Variant ValueOf(std::string_view f) const {
    if (auto* s = Snap(f)) return s->first;
    if (!src_ || src_->Eof()) throw rtl::EDatabaseError("No current record");
    return src_->Value(f);
  }

  std::string TextOf(std::string_view f) const {
    if (auto* s = Snap(f)) return s->second;
    if (!src_ || src_->Eof()) throw rtl::EDatabaseError("No current record");
    return src_->DisplayText(f);
  }

  // ---- pages
  double PaperBottom() const { return doc_.setup.Height() - doc_.setup.margins.bottom; }
  double Avail() const { return bottom_ - cursor_; }
  double FreshAvail() const { return bottom_ - bodyTop_; }
  // True while nothing has been placed below the page's headers. Callers use it to avoid starting
  // a page when the present one has no body yet.
  bool PageIsFresh() const { return cursor_ <= bodyTop_ + kEps; }

  void StartPage() {
    doc_.pages.emplace_back();
    // One list of patches per page, in the same order as the pages.
    pagePatches_.emplace_back();
    doc_.pages.back().number = static_cast<int>(doc_.pages.size());
    r_.pageNumber_ = doc_.pages.back().number;
    cursor_ = doc_.setup.margins.top;
    // The footer's room is held back on pages where it will not print, too, so the body area does
    // not depend on knowing which page is last. With paper 297 high, a bottom margin of 10 and a
    // footer of 15, the body ends at 272.
    bottom_ = PaperBottom() - (pageFooter_ && pageFooter_->visible ? pageFooter_->height : 0);
    bodyTop_ = cursor_;
    const bool firstPage = doc_.pages.size() == 1;
    if (pageHeader_ && (!firstPage || pageHeader_->printOnFirstPage)) PlaceFixed(*pageHeader_);
    if (title_ && firstPage) PlaceFixed(*title_);
    if (columnHeader_) PlaceFixed(*columnHeader_);
    // Groups that are open across the break have their headers repeated, outermost first. On the
    // first page none is active yet.
    for (size_t g = 0; g < r_.groups_.size(); ++g)
      if (groupActive_[g] && r_.groups_[g]->reprintHeader) PlaceFixed(r_.groups_[g]->Header());
    // What was printed up to here counts as page furniture. Taking the mark before these bands
    // would make a page with headers look used, and Place could then ask for new pages over and
    // over.
    bodyTop_ = cursor_;
  }

  void FinishPage(bool last) {
    const bool firstPage = doc_.pages.size() == 1;
    // A report of one page is both first and last, so its footer prints only if both flags allow
    // it.
    if (pageFooter_ && (!firstPage || pageFooter_->printOnFirstPage) && (!last || pageFooter_->printOnLastPage))
      if (auto box = Build(*pageFooter_)) {
        double h = box->height;
        // Hangs from the bottom margin and not from the cursor, whatever space the body left
        // unused.
        Emit(std::move(*box), PaperBottom() - h);
      }
  }

  void NewPage() {
    // The footer must be built before StartPage raises the page number, or it would show the
    // number of the following page.
    FinishPage(false);
    StartPage();
  }

  // Page furniture: printed where it falls, never broken.
  void PlaceFixed(Band& band) {
    if (auto box = Build(band)) {
      double h = box->height;
      Emit(std::move(*box), cursor_);
      cursor_ += h;
    }
  }

  void PlaceFlowing(Band* band) {
    if (!band) return;
    if (auto box = Build(*band)) Place(std::move(*box));
  }

  // A band that does not fit goes to the next page whole when a page can hold it; one taller
  // than a page is split between lines, starting where it is when anything of it fits there.
  void Place(Box box) {
    for (;;) {
      // Each turn of the loop places the whole box, starts a page, or prints a first part and goes
      // on with the rest.
      if (box.height <= Avail() + kEps) {
        double h = box.height;
        Emit(std::move(box), cursor_);
        cursor_ += h;
        return;
      }
      const bool fresh = PageIsFresh();
      if (!fresh && box.height <= FreshAvail() + kEps) {
        NewPage();
        continue;
      }
      double avail = std::max(0.0, Avail());
      double cut = FindCut(box, avail);
      // A first part without a word or picture would leave only a sliver of rules behind.
      auto holdsContent = [&](double y) {
        for (const TextRun& t : box.texts)
          if (t.rect.top < y - kEps && !t.text.empty()) return true;
        for (const ImageRun& i : box.images)
          if (i.rect.top < y - kEps) return true;
        return false;
      };
      // The box is left whole and tried again on a new page, where it will be split if it is still
      // too tall. Empty texts do not count as content.
      if (!fresh && !holdsContent(cut)) {
        NewPage();
        continue;
      }
      if (cut <= kEps) {
        // Something taller than a whole page: it prints on this page, cut off by the paper.
        cut = box.height;
        // On a fresh page with 200 available, a box of 300 holding an image from 0 to 260 has no
        // clean cut. The cut becomes 260: the image is emitted whole and runs past the body area,
        // and the last 40 go to the next page.
        for (const TextRun& t : box.texts)
          if (t.rect.top < kEps) cut = std::min(cut, std::max(avail, t.rect.Bottom()));
        for (const ImageRun& i : box.images)
          if (i.rect.top < kEps) cut = std::min(cut, std::max(avail, i.rect.Bottom()));
        // A cut of zero would leave the rest as tall as before, so at least 1 mm is taken off, or
        // the whole box if it is smaller.
        if (cut <= kEps) cut = std::min(box.height, std::max(avail, 1.0));
      }
      Box rest = SplitBox(box, cut);
      Emit(std::move(box), cursor_);
      cursor_ += cut;
      NewPage();
      box = std::move(rest);
    }
  }

  // Moves the box from band to page coordinates by adding the left margin and y. The patch of each
  // text is appended along with it, because FillPageCounts finds the text on the page by the
  // patch's position.
  void Emit(Box box, double y) {
    const double x = doc_.setup.margins.left;
    Page& page = doc_.pages.back();
    for (ShapeRun& s : box.shapes) {
      s.rect.left += x;
      s.rect.top += y;
      page.shapes.push_back(std::move(s));
    }
    for (ImageRun& i : box.images) {
      i.rect.left += x;
      i.rect.top += y;
      page.images.push_back(std::move(i));
    }
    for (LineRun& l : box.lines) {
      l.x1 += x;
      l.x2 += x;
      l.y1 += y;
      l.y2 += y;
      page.lines.push_back(l);
    }
    for (size_t i = 0; i < box.texts.size(); ++i) {
      TextRun& t = box.texts[i];
      t.rect.left += x;
      t.rect.top += y;
      page.texts.push_back(std::move(t));
      pagePatches_.back().push_back(box.textPatch[i]);
    }
  }

  void FillPageCounts() {
    const int pages = doc_.PageCount();
    for (size_t p = 0; p < doc_.pages.size(); ++p)
      for (size_t i = 0; i < pagePatches_[p].size(); ++i)
        if (int k = pagePatches_[p][i]; k >= 0) {
          const PageCountText& pending = pageCountTexts_[static_cast<size_t>(k)];
          // Replaces just the characters of the run. Its rectangle and font stay as they were laid
          // out with the provisional text, so no page changes after the total is known.
          doc_.pages[p].texts[i].text = PageText(pending.kind, pending.format, pending.page, pages);
        }
  }

  // ---- one band
  // number: the text is a number's (a data text of a numeric value).
  std::string TextOfItem(TextItem& item, int& patch, bool& number) {
    patch = -1;
    number = false;
    switch (item.Kind()) {
      case ItemKind::Label: return static_cast<Label&>(item).text;
      case ItemKind::DataText: {
        auto& d = static_cast<DataText&>(item);
        // Without a source the text is blank, where ValueOf would throw.
        if (d.field.empty() || !src_) return "";
        const rtl::Variant value = ValueOf(d.field);
        // Tells Build to shrink a number that is too wide before cutting it, as digits cut off
        // would read as a different value.
        number = value.IsNumeric();
        return d.displayFormat.empty() ? TextOf(d.field) : FormatValue(value, d.displayFormat);
      }
      case ItemKind::Memo: {
        auto& mm = static_cast<Memo&>(item);
        if (mm.field.empty()) return mm.text;
        if (!src_) return "";
        rtl::Variant v = ValueOf(mm.field);
        return v.IsNullOrEmpty() ? "" : v.AsString();
      }
      case ItemKind::SystemVar: {
        auto& s = static_cast<SystemVar&>(item);
        switch (s.variable) {
          case SystemVarKind::PrintDate:
            return rtl::FormatDateTime(s.format.empty() ? rtl::Formats().ShortDateFormat : s.format, printTime_);
          case SystemVarKind::PrintTime:
            return rtl::FormatDateTime(s.format.empty() ? rtl::Formats().LongTimeFormat : s.format, printTime_);
          case SystemVarKind::PrintDateTime:
            return rtl::FormatDateTime(
                s.format.empty() ? rtl::Formats().ShortDateFormat + " " + rtl::Formats().LongTimeFormat : s.format,
                printTime_);
          case SystemVarKind::PageNumber: return PageText(s.variable, s.format, r_.pageNumber_, 0);
          case SystemVarKind::PageCount:
          case SystemVarKind::PageOfPages:
            // The index of the new entry travels with the text as its patch, through any
            // splitting, until FillPageCounts uses it.
            pageCountTexts_.push_back({s.variable, s.format, r_.pageNumber_});
            patch = static_cast<int>(pageCountTexts_.size()) - 1;
            // Measured as if the total had as many digits as the page number.
            return PageText(s.variable, s.format, r_.pageNumber_, r_.pageNumber_);
        }
        return "";
      }
      default: return "";
    }
  }

  std::optional<Box> Build(Band& band) {
    // Runs before the visibility test and before the height is read, so the hook can hide, show or
    // resize the band for each record.
    if (band.beforePrint) band.beforePrint(band);
    if (!band.visible) return std::nullopt;
    const double designH = band.height;
    double h = designH;

    // Texts are measured in a first pass and drawn in a second, because lines, shapes and other
    // items that stretch with the band need its final height, which is known only after the last
    // text.
    struct TextPlan {
      TextItem* item;
      std::vector<std::string> lines;
      double left, width, height, lineHeight;
      int patch;
      Font font;
    };
    std::vector<TextPlan> texts;
    std::vector<Item*> printed;
    // A copy of the list, so that a hook adding an item does not disturb the loop. Such an item is
    // first printed the next time the band is built.
    std::vector<Item*> items;
    for (const auto& it : band.Items()) items.push_back(it.get());
    for (Item* item : items) {
      if (item->beforePrint) item->beforePrint(*item);
      // A hidden item neither prints nor stretches the band nor pushes others down.
      if (!item->visible) continue;
      printed.push_back(item);
      auto* ti = dynamic_cast<TextItem*>(item);
      if (!ti) continue;
      // The plan has its own font, which FitWidth may shrink for this print while the item's font
      // stays as designed. The line height is that of the designed font, so the spacing does not
      // shrink with it.
      TextPlan plan{ti, {}, ti->left, ti->width, ti->height, m_.LineHeight(ti->font), -1, ti->font};
      bool number = false;
      std::string text = TextOfItem(*ti, plan.patch, number);
      plan.lines = BreakLines(text, ti->width, ti->font, m_, ti->wordWrap);
      if (!ti->autoSize) FitWidth(plan.lines, plan.font, plan.width, ti->shrinkToFit || number, ti->markCut);
      // Keeps a page-count text that came out without lines as one empty run, since FillPageCounts
      // needs a run to write into.
      if (plan.lines.empty() && plan.patch >= 0) plan.lines.emplace_back();
      if (ti->autoSize && !ti->wordWrap && !plan.lines.empty()) {
        // The box closes in on the widest line while keeping the aligned edge. At left 10 and
        // width 40 with a line of 25, right alignment gives 25 and centring gives 17.5.
        double w = 0;
        for (const auto& l : plan.lines) w = std::max(w, m_.Width(l, ti->font));
        if (ti->align == HAlign::Right)
          plan.left = ti->left + ti->width - w;
        else if (ti->align == HAlign::Center)
          plan.left = ti->left + (ti->width - w) / 2;
        plan.width = w;
      }
      const double need = static_cast<double>(plan.lines.size()) * plan.lineHeight;
      if (ti->stretch) {
        plan.height = std::max(ti->height, need);
        // The band grows by as much as the text does, which keeps the designed gap below it: a
        // band of 20 with a text of 5 that needs 15 becomes 30. Texts side by side do not add up
        // here; the tallest result counts.
        h = std::max(h, designH + plan.height - ti->height);
      } else {
        // Lines that do not fit whole are dropped, but one is kept even in a box lower than a
        // line. A height of 10 with lines of 4 keeps 2.
        size_t fit = static_cast<size_t>(std::max(1.0, std::floor((ti->height + kEps) / plan.lineHeight)));
        if (plan.lines.size() > fit) plan.lines.resize(fit);
      }
      texts.push_back(std::move(plan));
    }
    // May raise h, so it has to come before the box height, the frames and the growth are worked
    // out from it.
    const std::vector<double> shifts = Shifts(printed, texts, h, designH);

    Box box;
    box.height = h;
    const double width = doc_.setup.PrintableWidth();
    if (band.background) box.shapes.push_back({ShapeKind::Rectangle, {0, 0, width, h}, 0, Color::Black(), true, *band.background});
    if (band.frameTop) box.lines.push_back({0, 0, width, 0, 0.2, Color::Black()});
    if (band.frameBottom) box.lines.push_back({0, h, width, h, 0.2, Color::Black()});
    const double grow = h - designH;

    // Walks the plans in step with the printed items. This holds because the first pass added both
    // in the same order and the default case below takes exactly the text items, so a new kind
    // that is not a text needs a case of its own.
    size_t nextText = 0;
    for (size_t k = 0; k < printed.size(); ++k) {
      Item* item = printed[k];
      const double dy = shifts[k];
      const double itemH = item->height + (item->stretchWithBand ? grow : 0);
      switch (item->Kind()) {
        case ItemKind::Line: {
          auto& l = static_cast<Line&>(*item);
          const double top = l.top + dy;
          // The item's rectangle is given and the position picks which edge, or the falling
          // diagonal, is drawn. The vertical ones follow the band's growth if the item stretches
          // with it.
          double x1 = l.left, y1 = top, x2 = l.left + l.width, y2 = top;
          switch (l.position) {
            case LinePosition::Top: break;
            case LinePosition::Bottom: y1 = y2 = top + itemH; break;
            case LinePosition::Left:
              x2 = x1;
              y2 = top + itemH;
              break;
            case LinePosition::Right:
              x1 = x2;
              y2 = top + itemH;
              break;
            case LinePosition::Diagonal: y2 = top + itemH; break;
          }
          box.lines.push_back({x1, y1, x2, y2, l.penWidth, l.color});
          break;
        }
        case ItemKind::Shape: {
          auto& s = static_cast<Shape&>(*item);
          box.shapes.push_back({s.shape,
                                {s.left, s.top + dy, s.width, itemH},
                                s.penWidth,
                                s.pen,
                                s.fill.has_value(),
                                s.fill.value_or(Color::White())});
          break;
        }
        case ItemKind::Image: {
          auto& im = static_cast<Image&>(*item);
          if (auto run = ImageOf(im, itemH)) {
            run->rect.top += dy;
            box.images.push_back(std::move(*run));
          }
          break;
        }
        default: {
          TextPlan& plan = texts[nextText++];
          TextItem& ti = *plan.item;
          // Used for the background alone: a stretching text is as high as its own lines need,
          // others may follow the band.
          double boxH = ti.stretch ? plan.height : itemH;
          const double top = ti.top + dy;
          if (ti.background)
            box.shapes.push_back(
                {ShapeKind::Rectangle, {plan.left, top, plan.width, boxH}, 0, Color::Black(), true, *ti.background});
          // One run per line, so that FindCut can break a tall text between its lines. The
          // page-count patch belongs to the first line.
          for (size_t i = 0; i < plan.lines.size(); ++i) {
            TextRun run;
            run.text = std::move(plan.lines[i]);
            run.rect = {plan.left, top + static_cast<double>(i) * plan.lineHeight, plan.width, plan.lineHeight};
            run.font = plan.font;
            run.align = ti.align;
            run.color = ti.color;
            run.item = ti.Name();
            run.band = band.Kind();
            box.texts.push_back(std::move(run));
            box.textPatch.push_back(i == 0 ? plan.patch : -1);
          }
        }
      }
    }
    return box;
  }

  // Lines wider than their box: the font made smaller until every line fits (to a floor where
  // nothing would be legible), else each line cut at the box's edge (marked, with mark).
  void FitWidth(std::vector<std::string>& lines, Font& font, double width, bool shrink, bool mark) const {
    constexpr double kMinSize = 4, kSizeStep = 0.25;
    auto widest = [&](const Font& f) {
      double w = 0;
      for (const std::string& l : lines) w = std::max(w, m_.Width(l, f));
      return w;
    };
    double w = widest(font);
    // Nothing is done when the widest line fits or the box has no width to fit into.
    if (w <= width + kEps || width <= 0) return;
    if (shrink) {
      Font smaller = font;
      // The first guess scales by the ratio and rounds down to a step: size 10 with a line of 41
      // in a width of 30 gives 7.317, hence 7.25. Text width does not follow the size exactly, so
      // the loop goes on down in steps until it fits or reaches the floor. The widest line decides
      // one size for them all.
      smaller.size = std::max(kMinSize, std::floor(font.size * width / w / kSizeStep) * kSizeStep);
      while (smaller.size > kMinSize && widest(smaller) > width + kEps)
        smaller.size = std::max(kMinSize, smaller.size - kSizeStep);
      font = smaller;
      if (widest(font) <= width + kEps) return;
    }
    for (std::string& l : lines) l = mark ? CutMarked(l, font, width) : CutToWidth(l, font, width);
  }

  // The longest start of the line that fits the width with "…" after it.
  std::string CutMarked(const std::string& line, const Font& font, double width) const {
    static const std::string kMark = "\u2026";
    if (m_.Width(line, font) <= width + kEps) return line;
    const double room = width - m_.Width(kMark, font);
    // If the mark alone fills the width, the line is cut without it.
    return room > 0 ? CutToWidth(line, font, room) + kMark : CutToWidth(line, font, width);
  }

  // The longest start of the line, whole characters, that fits the width.
  std::string CutToWidth(const std::string& line, const Font& font, double width) const {
    if (m_.Width(line, font) <= width + kEps) return line;
    // In UTF-8 the bytes after the first of a character have the top bits 10, which the mask
    // tests, so a cut cannot fall inside a character. For "né", three bytes, the offsets are 1 and
    // 3.
    std::vector<size_t> ends;  // byte offsets after each code point
    for (size_t i = 0; i < line.size();) {
      ++i;
      while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
      ends.push_back(i);
    }
    // Binary search; the test above has shown that the whole line does not fit. If 5 of 8
    // characters fit, mid goes 4, 6, 5 and lo ends at 5. It may end at 0, which gives an empty
    // line.
    size_t lo = 0, hi = ends.size();  // lo characters fit, hi do not
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      if (m_.Width(std::string_view(line).substr(0, ends[mid - 1]), font) <= width + kEps) lo = mid;
      else hi = mid;
    }
    std::string cut = lo == 0 ? std::string() : line.substr(0, ends[lo - 1]);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // Spaces at the end are gone by now, so a mark added by CutMarked follows the last visible
    // character directly.
    return cut;
  }

  // How far each printed item moves down: by the growth of every pushing text wholly above it. The
  // band grows by all the pushers' growth.
  template <class Plan>
  static std::vector<double> Shifts(const std::vector<Item*>& printed, const std::vector<Plan>& texts, double& h,
                                    double designH) {
    // Growth counts only for texts that both stretch and push and that came out higher than
    // designed.
    std::vector<std::pair<double, double>> pushers;  // designed bottom, growth
    double total = 0;
    for (const Plan& p : texts)
      if (p.item->stretch && p.item->pushesBelow && p.height > p.item->height) {
        pushers.emplace_back(p.item->top + p.item->height, p.height - p.item->height);
        total += pushers.back().second;
      }
    std::vector<double> shifts(printed.size(), 0.0);
    if (pushers.empty()) return shifts;
    // Positions are compared as designed, not as shifted, so the order of the items does not
    // matter. With texts from 0 to 5 that grow by 10 and by 4, an item at 6 moves by 14 and one at
    // 3 stays where it is.
    for (size_t k = 0; k < printed.size(); ++k)
      for (const auto& [bottom, growth] : pushers)
        if (printed[k]->top + kEps >= bottom) shifts[k] += growth;
    h = std::max(h, designH + total);
    return shifts;
  }

  std::optional<ImageRun> ImageOf(const Image& im, double itemH) const {
    std::string fieldBytes;
    if (!im.field.empty()) {
      if (!src_) return std::nullopt;
      rtl::Variant v = ValueOf(im.field);
      // A field that holds neither a blob nor a string, a number for instance, prints no picture.
      if (v.Type() != rtl::VarType::Blob && !v.IsStringKind()) return std::nullopt;
      fieldBytes = v.RawString();
    }
    const std::shared_ptr<const Picture> decoded = im.Decoded(im.field.empty() ? im.bytes : fieldBytes);
    if (!decoded || im.width <= 0 || itemH <= 0) return std::nullopt;
    const QImage& picture = decoded->Image().image;
    RectMm rect{im.left, im.top, im.width, itemH};
    if (im.fit == ImageFit::KeepAspect) {
      // The smaller ratio makes both sides fit. A picture of 200 by 100 in a box of 40 by 30 gets
      // scale 0.2, so it is 40 by 20 and starts 5 below the top of the box.
      double scale = std::min(im.width / picture.width(), itemH / picture.height());
      double w = picture.width() * scale, hh = picture.height() * scale;
      rect = {im.left + (im.width - w) / 2, im.top + (itemH - hh) / 2, w, hh};
    } else if (im.fit == ImageFit::Natural) {
      // Uses the resolution stored in the picture, or 96 dots per inch when there is none, so that
      // 96 pixels are then 25.4 mm.
      auto mm = [](int px, int dpm) { return dpm > 0 ? px * 1000.0 / dpm : px * kMmPerInch / 96.0; };
      double w = std::min(im.width, mm(picture.width(), picture.dotsPerMeterX()));
      double hh = std::min(itemH, mm(picture.height(), picture.dotsPerMeterY()));
      // Cropped, not squeezed, when the box is smaller than the picture.
      QImage cropped = picture.copy(0, 0, static_cast<int>(std::lround(picture.width() * w / mm(picture.width(), picture.dotsPerMeterX()))),
                                    static_cast<int>(std::lround(picture.height() * hh / mm(picture.height(), picture.dotsPerMeterY()))));
      // Keeps the upper left part: 400 pixels that measure 100 mm in a box 50 wide become 200
      // pixels. The cropped picture is made anew for each print, as the one kept by Decoded stays
      // whole for other box sizes.
      return ImageRun{{im.left, im.top, w, hh},
                      std::make_shared<const Picture>(std::make_unique<PictureImage>(PictureImage{cropped})), im.Name()};
    }
    return ImageRun{rect, decoded, im.Name()};
  }

  Report& r_;
  const TextMeasurer& m_;
  Document doc_;
  RecordSource* src_ = nullptr;
  rtl::TDateTime printTime_ = 0;
  // Looked up once per run; null where the report has no such band.
  Band *pageHeader_ = nullptr, *title_ = nullptr, *columnHeader_ = nullptr, *detail_ = nullptr, *summary_ = nullptr,
       *pageFooter_ = nullptr;
  std::vector<bool> groupActive_;
  std::vector<std::string> fields_;
  // Keyed by the upper-cased field name, with the value and the display text side by side so that
  // ValueOf and TextOf agree on the record.
  std::map<std::string, std::pair<rtl::Variant, std::string>> snapshot_;
  bool useSnapshot_ = false;
  // Measured from the top of the paper: where the next band goes, where the body must end, and
  // where it began below the headers.
  double cursor_ = 0, bottom_ = 0, bodyTop_ = 0;
  std::vector<std::vector<int>> pagePatches_;
  std::vector<PageCountText> pageCountTexts_;
};

// In order of creation, group bands included. The report keeps ownership of them.
std::vector<Band*> Report::AllBands() const {
  std::vector<Band*> out;
  for (const auto& b : bands_) out.push_back(b.get());
  return out;
}

// Each call gets a fresh engine, so no layout state carries over from one run to the next. A null
// measurer selects the Qt one.
Document Report::Prepare(const TextMeasurer* measurer) {
  Engine engine(*this, measurer ? *measurer : QtMeasurer());
  return engine.Run();
}

}  // namespace report
