// No two texts of a report print over each other: over every page of every
// sample's report, both seismic methods, with and without the basis of the
// formulas, no glyph's box overlaps another's (figure pages included, the
// crowded force-diagram pages of the box facilities too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/number.h"
#include "draw/report_test_util.h"
#include "draw/report_text.h"
#include "inputs/input_records.h"
#include "report/build_report.h"
#include "sample_run.h"

namespace vaultra {
namespace {

TEST(ReportOverprint, NoTwoTextsOverlapOnAnyPage) {
  const char* const samples[] = {"stand_two_slabs.vt1", "box_three_boxes.vt1",
                                 "box_groundwater_stored.vt1", "mini_gate.vt1"};
  int pages = 0;
  for (const char* sample : samples)
    for (int method : {kMethodResponseDisplacement, kMethodSeismicCoefficient}) {
      SampleRun s(sample, true, [&](ProjectState& st) {
        if (method == kMethodSeismicCoefficient) st.loads.CheckRadio("RbCalcSindo");
      });
      ASSERT_TRUE(s.built) << sample;
      ASSERT_EQ(s.state.records.loads.method, method);
      for (bool formulas : {false, true}) {
        SCOPED_TRACE(Format("%s method %d formulas %d", sample, method, formulas));
        s.opt.formulas = formulas;
        // With the "SAMPLE" stamp of the internal solver on every body page,
        // as a run without the outside library prints: the labels must not
        // take the stamp for text to keep clear of.
        s.opt.internal_solver = true;
        PrintEngine pe;
        ReportBuild b;
        BuildReportPages(pe, ReportSourcesOf(s.state, s.ws, s.run, s.md), s.opt, b);
        for (int slot : ReportPageSlots(b)) {
          ++pages;
          // Half of a glyph both ways: a subscript tucks a quarter column
          // under the corner of its letter by design.
          // The stamp's letters (40 mm) lie under the page by design.
          const std::vector<std::string> hits = test::Overprints(pe, slot, 0, 100, 2);
          EXPECT_TRUE(hits.empty()) << "page slot " << slot << ": " << hits.size()
                                    << " overlaps, first " << Cp932ToUtf8(hits.front());
        }
      }
    }
  EXPECT_GT(pages, 800);
}

}  // namespace
}  // namespace vaultra
