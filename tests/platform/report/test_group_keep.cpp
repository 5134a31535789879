// A group header keeps with its group's first record: on no page of any layout is a header the
// last thing printed, whether or not the next page reprints it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/Report.h"

using namespace report;

namespace {

const MonospaceMeasurer kMono(2.0, 4.0);

struct Layout {
  bool reprint;
  bool nested;       // an outer group whose key changes with the inner one: two headers together
  bool tallDetail;   // a memo stretching the detail to two lines
  bool withFooter;   // a group footer between the groups
};

std::string Describe(const Layout& l, int lead) {
  return std::string(l.reprint ? "reprinted" : "not reprinted") + (l.nested ? ", nested" : "") +
         (l.tallDetail ? ", tall detail" : "") + (l.withFooter ? ", footer" : "") + ", " + std::to_string(lead) +
         " records before";
}

Document Prepare(const Layout& l, int lead) {
  Report report;
  // A4, 10 mm margins, a 20 mm page header and a 10 mm page footer: 247 mm of body.
  report.AddBand(BandKind::PageHeader, 20).AddLabel("lbTitle", 0, 0, 100, 5, "Title");
  Band& detail = report.AddBand(BandKind::Detail, 5);
  detail.AddDataText("dtKey", 0, 0, 20, 5, "KEY");
  detail.AddMemo("mmDesc", 30, 0, 40, 4).field = "DESC";
  report.AddBand(BandKind::PageFooter, 10).AddSystemVar("svPage", 0, 0, 60, 5, SystemVarKind::PageOfPages);
  if (l.nested) {
    Group& outer = report.AddGroup("OUTER", 7, 0);
    outer.reprintHeader = l.reprint;
    outer.Header().AddDataText("dtOuterHead", 0, 0, 40, 5, "OUTER");
  }
  Group& g = report.AddGroup("GRP", 6, l.withFooter ? 6 : 0);
  g.reprintHeader = l.reprint;
  g.Header().AddDataText("dtGrpHead", 0, 0, 40, 5, "GRP");
  if (l.withFooter) g.Footer().AddDataText("dtGrpFoot", 0, 0, 40, 5, "GRP");
  MemorySource source{{"KEY", "OUTER", "GRP", "DESC"}};
  const std::string desc = l.tallDetail ? "w001 w002 w003 w004 w005" : "x";
  auto rows = [&](int count, const char* group) {
    for (int i = 0; i < count; ++i) source.AddRow({source.RowCount() + 1, std::string("O") + group, group, desc});
  };
  rows(lead, "A");
  rows(1, "B");
  rows(2, "C");
  report.SetSource(&source);
  return report.Prepare(&kMono);
}

TEST(GroupKeep, NoPageEndsWithAGroupHeader) {
  std::vector<Layout> layouts;
  for (bool reprint : {true, false})
    for (bool nested : {false, true})
      for (bool tall : {false, true})
        for (bool footer : {false, true}) layouts.push_back({reprint, nested, tall, footer});
  for (const Layout& l : layouts) {
    // Enough records before the second group that its header lands on every height near the foot.
    const int perPage = l.tallDetail ? 27 : 49;
    for (int lead = perPage - 8; lead <= perPage + 1; ++lead) {
      SCOPED_TRACE(Describe(l, lead));
      Document doc = Prepare(l, lead);
      int records = 0;
      for (const Page& page : doc.pages) {
        // The lowest band of the body: a header there has nothing of its group after it.
        const TextRun* lowest = nullptr;
        for (const TextRun& r : page.texts) {
          if (r.band == BandKind::PageHeader || r.band == BandKind::PageFooter) continue;
          if (!lowest || r.rect.top > lowest->rect.top) lowest = &r;
          if (r.item == "dtKey") ++records;
        }
        ASSERT_NE(lowest, nullptr) << "page " << page.number << " is empty";
        EXPECT_NE(lowest->band, BandKind::GroupHeader)
            << "page " << page.number << " ends with the header " << lowest->text;
      }
      EXPECT_EQ(records, lead + 3) << "every record once";
    }
  }
}

}  // namespace
