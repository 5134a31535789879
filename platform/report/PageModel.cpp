/*
 * Gives the paper's size in millimetres and reads the texts of a laid-out page back for searching
 * and comparing. The sizes are kept for upright paper, and PageSetup swaps the sides for
 * landscape, so the printable sizes derived from them follow the orientation. The searches hand
 * out pointers into the page's own texts, which hold only while that vector is unchanged.
 */
#include "platform/report/PageModel.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {
struct PaperSize {
  double w, h;
};
PaperSize SizeOf(Paper paper) {
  switch (paper) {
    case Paper::Letter: return {215.9, 279.4};
    case Paper::Legal: return {215.9, 355.6};
    case Paper::A4: break;
  }
  // A4, and also a value outside the enumeration.
  return {210.0, 297.0};
}
}  // namespace

double PageSetup::Width() const {
  PaperSize s = SizeOf(paper);
  // Landscape Letter is 279.4 wide and 215.9 high.
  return orientation == Orientation::Portrait ? s.w : s.h;
}

double PageSetup::Height() const {
  PaperSize s = SizeOf(paper);
  return orientation == Orientation::Portrait ? s.h : s.w;
}

const char* BandKindName(BandKind kind) {
  switch (kind) {
    case BandKind::Title: return "Title";
    case BandKind::PageHeader: return "PageHeader";
    case BandKind::ColumnHeader: return "ColumnHeader";
    case BandKind::GroupHeader: return "GroupHeader";
    case BandKind::Detail: return "Detail";
    case BandKind::GroupFooter: return "GroupFooter";
    case BandKind::Summary: return "Summary";
    case BandKind::PageFooter: return "PageFooter";
  }
  return "?";
}

const TextRun* Page::FindText(std::string_view text) const {
  for (const TextRun& run : texts)
    if (run.text == text) return &run;
  return nullptr;
}

std::vector<const TextRun*> Page::RunsOf(std::string_view item) const {
  std::vector<const TextRun*> out;
  for (const TextRun& run : texts)
    if (run.item == item) out.push_back(&run);
  return out;
}

std::string Page::PlainText() const {
  std::vector<const TextRun*> runs;
  for (const TextRun& run : texts)
    if (!run.text.empty()) runs.push_back(&run);
  // Runs whose tops lie within a quarter of a line of each other read as one line.
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) { return a->rect.top < b->rect.top; });
  // Each run is compared with the first run of the line, not with its neighbour, so a line cannot
  // drift downwards. With runs 4 mm high the tolerance is 1 mm: tops 10 and 10.8 share a line,
  // while 11.2 starts another, being 1.2 from the first.
  std::vector<std::vector<const TextRun*>> lines;
  for (const TextRun* run : runs) {
    if (lines.empty() || std::fabs(run->rect.top - lines.back().front()->rect.top) > run->rect.height / 4)
      lines.emplace_back();
    lines.back().push_back(run);
  }
  std::string out;
  for (auto& line : lines) {
    // The sort by top left runs of slightly different heights out of reading order; runs with the
    // same left edge keep the order they had.
    std::stable_sort(line.begin(), line.end(), [](const TextRun* a, const TextRun* b) { return a->rect.left < b->rect.left; });
    for (size_t i = 0; i < line.size(); ++i) {
      if (i) out += ' ';
      out += line[i]->text;
    }
    out += '\n';
  }
  return out;
}

}  // namespace report
