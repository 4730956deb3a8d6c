// A member verdict whose ratio is no finite number is not O.K.: a
// comparison with NaN is false, so "greater than the allowable" would
// otherwise pass it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/calc/run_analysis.h"

namespace vaultra {
namespace {

TEST(RobustChecks, AMemberWithARatioThatIsNoNumberIsNotOk) {
  StructureModel model;
  model.member_count = 1;
  model.Member(1).type = MemberTypeFromCode(3);
  CalcRun run;
  run.transverse_ok = true;
  run.members_checked = true;
  run.checks.Reset(1);
  for (int k = 0; k < kCheckCombinations; ++k) {
    MemberCheckTable& tb = run.checks.At(k, 1);
    tb.count = 2;
    tb.Row(1).ratio = 0.5;
    tb.Row(2).ratio = k == 1 ? std::numeric_limits<double>::quiet_NaN() : 0.25;
  }
  const std::vector<MemberVerdict> v = MemberVerdicts(run, model);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(v[0].ok && v[0].finite);
  EXPECT_DOUBLE_EQ(v[0].ratio, 0.5);
  EXPECT_FALSE(v[1].ok);
  EXPECT_FALSE(v[1].finite);
  EXPECT_EQ(v[1].row, 2);
  EXPECT_TRUE(std::isnan(v[1].ratio));
  EXPECT_TRUE(v[2].ok);
}

}  // namespace
}  // namespace vaultra
