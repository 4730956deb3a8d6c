// The quantities chapter prints the run's quantities record: one row per
// block and per block kind, the bars by size, and totals that are the
// facility's; the record follows a change of the bars (the RC page's
// recheck), so the chapter never shows the bars of an earlier run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/number.h"
#include "draw/report_test_util.h"
#include "draw/report_text.h"
#include "report/build_report.h"
#include "sample_run.h"

namespace vaultra {
namespace {

// The rows of the body pages from the chapter heading on.
std::vector<std::string> ChapterRows(const PrintEngine& pe) {
  std::vector<std::string> out;
  bool in = false;
  for (int slot = kFirstBodySlot + 1; slot <= pe.records().highest(); ++slot)
    for (const std::string& row : test::PageTextRows(pe, slot)) {
      if (row.find("数量表") != std::string::npos && row.find(".") != std::string::npos) in = true;
      if (in) out.push_back(row);
    }
  return out;
}

bool AnyRowHas(const std::vector<std::string>& rows, std::initializer_list<std::string> parts) {
  for (const std::string& r : rows) {
    bool all = true;
    for (const std::string& p : parts) all = all && r.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

TEST(QuantitiesChapter, EveryRowIsTheRecordsAndTheTotalsTheFacilitys) {
  for (const char* sample : {"box_three_boxes.vt1", "stand_two_slabs.vt1"}) {
    SCOPED_TRACE(sample);
    SampleRun s(sample);
    ASSERT_TRUE(s.built);
    const Quantities& q = s.run.quantities;
    ASSERT_FALSE(q.blocks.empty());
    ASSERT_GT(q.steel_kg, 0);
    PrintEngine pe;
    ReportBuild b;
    BuildReportPages(pe, ReportSourcesOf(s.state, s.ws, s.run, s.md), s.opt, b);
    const std::vector<std::string> rows = ChapterRows(pe);
    ASSERT_FALSE(rows.empty());
    // The chapter is numbered and in the contents, with its three tables.
    int listed = 0;
    for (const ContentsEntry& e : SortedContents(pe))
      if (e.text.find("数量") != std::string::npos) ++listed;
    EXPECT_EQ(listed, 4);
    for (const BlockQuantity& bq : q.blocks) {
      SCOPED_TRACE(bq.block);
      EXPECT_TRUE(AnyRowHas(
          rows, {Format("%d ", bq.block), Format("%.4f", bq.area_m2), Format("%.3f", bq.length_m),
                 Format("%.3f", bq.concrete_m3), Format("%.2f", bq.steel_kg)}));
    }
    for (const auto& [kind, bq] : q.by_kind)
      EXPECT_TRUE(AnyRowHas(rows, {Format("%.3f", bq.concrete_m3), Format("%.2f", bq.steel_kg)}))
          << kind;
    for (const auto& [d, bar] : q.facility.bars)
      EXPECT_TRUE(AnyRowHas(
          rows, {Format("D%d", d), Format("%.2f", bar.length_m), Format("%.2f", bar.mass_kg)}))
          << d;
    // The total rows: the facility's concrete and steel, as calc --json
    // reports them.
    EXPECT_TRUE(AnyRowHas(
        rows, {"計", Format("%.3f", q.concrete_m3), Format("%.2f", ForPrint(q.steel_kg, 2))}));
  }
}

TEST(QuantitiesChapter, TheRecordFollowsABarEditRecheck) {
  SampleRun s("box_three_boxes.vt1");
  ASSERT_TRUE(s.built);
  const double before = s.run.quantities.steel_kg;
  // One more outer bar per metre on member 1: its steel grows by one bar
  // of its length plus a development length over the frame width.
  MemberSection& sec = s.state.transverse.Section(1);
  const int d = static_cast<int>(sec.Current(6));
  ASSERT_GT(d, 0);
  sec.Current(7) += 1;
  RecheckMembers(s.state, s.md, s.run);
  const double grown = s.run.quantities.steel_kg - before;
  const double bar_kg_per_m = s.md.BarAreaMm2(d) * 7850e-6;  // kg per m of one bar
  const double width = sec.Current(0) / 1000, length = s.state.transverse.Member(1).length;
  // The bar is the member's length plus one development length of at least
  // 20 diameters and, for SD390 in concrete of 21 N/mm² (the weakest pair
  // of the catalogue), 390 / (4 · 0.28 · 21^(2/3) / 1.3) = 59.5 diameters.
  EXPECT_GE(grown, width * (length + 20.0 * d / 1000) * bar_kg_per_m * (1 - 1e-9));
  EXPECT_LE(grown, width * (length + 59.5 * d / 1000) * bar_kg_per_m);
}

}  // namespace
}  // namespace vaultra
