// The internal solver: the fast banded path against the literal dense
// algorithm, singular systems, hand-worked values and lookups by number.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "frame_builders.h"
#include "solver/frame_solver.h"

namespace vaultra::testing {
namespace {

// A closed box of one cell with a mid node in every slab and wall.
FrameBuilder Box(double kspring) {
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(2.5, 0), n3 = b.Node(5, 0), n4 = b.Node(5, 1.75),
      n5 = b.Node(5, 3.5), n6 = b.Node(2.5, 3.5), n7 = b.Node(0, 3.5), n8 = b.Node(0, 1.75);
  int ring[] = {n1, n2, n3, n4, n5, n6, n7, n8, n1};
  for (int k = 0; k < 8; ++k) b.Member(ring[k], ring[k + 1], 0.3, 0.3 * 0.09 / 12);
  for (int e = 1; e <= 8; ++e) b.Divide(e, 4);
  int s = b.SupportCase(
      {SpringSupport(n1, kspring, kspring, 0), SpringSupport(n3, kspring, kspring, 0)});
  auto& lc = b.LoadCase(0, s);
  lc.items.Add(FrameBuilder::Item(14, 5, -40, -40, 0, 0, 6));
  lc.items.Add(FrameBuilder::Item(13, 7, 10, 30, 0.2, 0.1, 8));
  lc.items.Add(FrameBuilder::Item(27, 5, 12, 0, 0.7));
  lc.items.Add(FrameBuilder::Item(21, 1, 8, 0, 1.1));
  lc.items.Add(FrameBuilder::Item(31, 2, 15));
  return b;
}

// The box on ground springs with the supports of a seismic case (one
// spring support of zero stiffness) and a spring case: two passes.
FrameBuilder BoxOnGround() {
  FrameBuilder b = Box(0);
  b.model.materials[1].alpha = 1e-5;
  int k = b.SpringCase(
      {{1, 8000, 500}, {2, 8000, 500}, {3, 3000, 0}, {4, 3000, 0}, {7, 3000, 0}, {8, 3000, 0}});
  b.model.load_cases[1].spring_case = k;
  auto& lc = b.LoadCase(k, 1);
  lc.items.Add(FrameBuilder::Item(14, 5, -50, -50, 0, 0, 6));
  lc.items.Add(FrameBuilder::Item(13, 7, 20, 40, 0, 0, 8));
  lc.items.Add(FrameBuilder::Item(22, 1, -30, 0, 1.0));
  b.Combination({1, 2});
  return b;
}

// A portal frame with one pinned beam end, fixed feet.
FrameBuilder Portal() {
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(0, 4), n3 = b.Node(6, 4), n4 = b.Node(6, 0);
  b.Member(n1, n2, 0.12, 0.0004);
  b.Member(n2, n3, 0.15, 0.0006, kEndRigid, kEndPin);
  b.Member(n3, n4, 0.12, 0.0004);
  for (int e = 1; e <= 3; ++e) b.Divide(e, 6);
  int s = b.SupportCase({Fixed(n1), Fixed(n4)});
  auto& lc = b.LoadCase(0, s);
  lc.items.Add(FrameBuilder::Item(14, 2, -20, -5, 0.5, 1.0));
  lc.items.Add(FrameBuilder::Item(23, 1, 15, 0, 2.2));
  lc.items.Add(FrameBuilder::Item(27, 2, -9, 0, 4.0));
  return b;
}

double CaseMax(const AnalysisResults& r, int c, int comp) {
  double m = 0;
  for (int e = 1; e <= r.member_count; ++e)
    for (int k = 1; k <= r.At(c, e).count; ++k)
      m = std::max(m, std::fabs(r.At(c, e).points[k][comp]));
  return m;
}

// Largest difference of two results, relative to the case's largest value
// of each quantity.
double RelativeDifference(const AnalysisResults& a, const AnalysisResults& b) {
  double worst = 0;
  int cases = a.load_case_count + a.combination_count;
  for (int c = 1; c <= cases; ++c) {
    for (int comp = kCompM; comp <= kCompDefl; ++comp) {
      double scale = std::max(CaseMax(a, c, comp), 1e-300);
      for (int e = 1; e <= a.member_count; ++e)
        for (int k = 1; k <= a.At(c, e).count; ++k)
          worst = std::max(
              worst, std::fabs(a.At(c, e).points[k][comp] - b.At(c, e).points[k][comp]) / scale);
    }
    double dscale = 1e-300;
    for (int p = 1; p <= a.node_count; ++p)
      dscale = std::max({dscale, std::fabs(a.Disp(c, p).dx), std::fabs(a.Disp(c, p).dy)});
    for (int p = 1; p <= a.node_count; ++p)
      worst = std::max({worst, std::fabs(a.Disp(c, p).dx - b.Disp(c, p).dx) / dscale,
                        std::fabs(a.Disp(c, p).dy - b.Disp(c, p).dy) / dscale});
  }
  return worst;
}

TEST(FrameSolver, FastPathAgreesWithDenseReference) {
  struct Case {
    const char* name;
    std::function<FrameBuilder()> make;
  };
  const Case cases[] = {
      {"box on support springs", [] { return Box(5e4); }},
      {"box on ground springs, two passes", BoxOnGround},
      {"portal with a pinned end and a couple", Portal},
      // Springs of 10 kN/m under members of ~3e6 kN/m: condition ~1e6. (At
      // 0.1 kN/m the two paths still agree to 3e-8, at 1e-3 kN/m to 2e-6:
      // the limit of double precision, not of either algorithm.)
      {"box on nearly vanishing support springs", [] { return Box(10); }},
  };
  for (const auto& c : cases) {
    FrameModel fast_model = c.make().model, dense_model = fast_model;
    AnalysisResults fast, dense;
    ASSERT_EQ(SolveFrame(fast_model, fast), "") << c.name;
    ASSERT_EQ(SolveFrame(dense_model, dense, {true}), "") << c.name;
    EXPECT_LT(RelativeDifference(fast, dense), 1e-9) << c.name;
  }
}

TEST(FrameSolver, SingularSystemIsReportedOnBothPaths) {
  struct Case {
    const char* name;
    std::function<FrameBuilder()> make;
  };
  const Case cases[] = {
      {"box without any support",
       [] {
         FrameBuilder b = Box(0);
         b.model.support_cases[1].supports.Clear();
         return b;
       }},
      {"sway mechanism: beam pinned on pinned columns",
       [] {
         FrameBuilder b;
         int n1 = b.Node(0, 0), n2 = b.Node(0, 3), n3 = b.Node(4, 3), n4 = b.Node(4, 0);
         b.Member(n1, n2, 0.1, 0.001, kEndPin, kEndRigid);
         b.Member(n2, n3, 0.1, 0.001, kEndPin, kEndPin);
         b.Member(n3, n4, 0.1, 0.001, kEndRigid, kEndPin);
         int s = b.SupportCase({Pin(n1), Pin(n4)});
         b.LoadCase(0, s).items.Add(FrameBuilder::Item(24, 2, -10, 0, 2));
         return b;
       }},
  };
  for (const auto& c : cases) {
    for (bool dense : {false, true}) {
      FrameModel model = c.make().model;
      AnalysisResults r;
      std::string msg = SolveFrame(model, r, {dense});
      EXPECT_FALSE(msg.empty()) << c.name << (dense ? " (dense)" : " (fast)");
      EXPECT_TRUE(r.failed) << c.name;
      EXPECT_EQ(r.member_count, 0) << "a failed solve leaves the record cleared: " << c.name;
    }
  }
}

// Beam theory by hand: L = 6, EI = 2.5e7 * 0.0025 = 62500.
TEST(FrameSolver, MatchesHandWorkedBeams) {
  const double L = 6, EI = 2.5e7 * 0.0025, q = 10, P = 12;
  struct Case {
    const char* name;
    int end_i, end_j;
    FrameLoadItem item;
    double x;        // output position
    double moment;   // M at x (sagging positive)
    double defl_mm;  // deflection at x, downward positive
  };
  const Case cases[] = {
      // Both members ends rigid on fixed supports: fixed-end beam.
      {"fixed beam, uniform", 0, 0, FrameBuilder::Item(14, 1, -q, -q), 3, q * L * L / 24,
       1000 * q * std::pow(L, 4) / (384 * EI)},
      {"fixed beam, uniform, end", 0, 0, FrameBuilder::Item(14, 1, -q, -q), 0, -q * L * L / 12, 0},
      // Pinned at both ends: simple beam.
      {"simple beam, point load at 2", 1, 1, FrameBuilder::Item(24, 1, -P, 0, 2), 2, P * 2 * 4 / L,
       1000 * P * 4 * 2 * (L * L - 16 - 4) / (6 * EI * L)},
      // Pinned at i, rigid at j: propped cantilever.
      {"propped cantilever, uniform, fixed end", 1, 0, FrameBuilder::Item(14, 1, -q, -q), 6,
       -q * L * L / 8, 0},
      {"propped cantilever, uniform, x = 3", 1, 0, FrameBuilder::Item(14, 1, -q, -q), 3,
       3 * q * L / 8 * 3 - q * 9 / 2, 1000 * q * 3 * (216 - 3 * 6 * 9 + 2 * 27) / (48 * EI)},
      // Couple M0 at a = 2 on a propped cantilever: end moment M0 (1 - 3 (a/L)^2) / 2.
      {"propped cantilever, couple, fixed end", 1, 0, FrameBuilder::Item(27, 1, 9, 0, 2), 6,
       9 * (1 - 3.0 / 9) / 2, 0},
  };
  for (const auto& c : cases) {
    FrameBuilder b;
    int n1 = b.Node(0, 0), n2 = b.Node(L, 0);
    b.Member(n1, n2, 0.3, 0.0025, c.end_i, c.end_j);
    b.model.specified.Add({});
    b.model.specified[1].member = 1;
    b.model.specified[1].positions.Add({c.x, ""});
    int s = b.SupportCase({Fixed(n1), Fixed(n2)});
    b.LoadCase(0, s).items.Add(c.item);
    AnalysisResults r;
    ASSERT_EQ(SolveFrame(b.model, r), "") << c.name;
    const auto& m = r.At(1, 1);
    int k = 1;
    while (k <= m.count && std::fabs(m.points[k][kCompX] - c.x) > 1e-9) ++k;
    ASSERT_LE(k, m.count) << c.name;
    EXPECT_NEAR(m.points[k][kCompM], c.moment, 2e-3) << c.name;
    EXPECT_NEAR(m.points[k][kCompDefl], c.defl_mm, 2e-4) << c.name;
  }
}

TEST(FrameSolver, DisplacementsInMetresAndCombinationFactors) {
  // Cantilever, tip load P: tip deflection P L^3 / (3 EI) in m.
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(2, 0);
  b.Member(n1, n2, 0.2, 0.001);
  int s = b.SupportCase({Fixed(n1)});
  b.LoadCase(0, s).items.Add(FrameBuilder::Item(24, 1, -5, 0, 2));
  b.LoadCase(0, s).items.Add(FrameBuilder::Item(23, 1, 40, 0, 2));
  FrameCombination co;
  co.number = 1;
  co.entries.Add({1, 2.0});
  co.entries.Add({2, 1.0});
  co.entries.Add({99, 1.0});  // no such load case: skipped
  b.model.combinations.Add(co);
  AnalysisResults r;
  ASSERT_EQ(SolveFrame(b.model, r), "");
  double EI = 2.5e7 * 0.001, EA = 2.5e7 * 0.2;
  EXPECT_NEAR(r.Disp(1, 2).dy, -5 * 8 / (3 * EI), 1e-12);
  EXPECT_NEAR(r.Disp(1, 2).rot, -5 * 4 / (2 * EI), 1e-12);
  EXPECT_NEAR(r.Disp(2, 2).dx, 40 * 2 / EA, 1e-12);
  EXPECT_NEAR(r.Disp(3, 2).dy, 2 * r.Disp(1, 2).dy, 1e-12);
  EXPECT_NEAR(r.Disp(3, 2).dx, r.Disp(2, 2).dx, 1e-12);
  EXPECT_NEAR(r.At(3, 1).points[1][kCompM], 2 * -5 * 2, 1e-9);
  EXPECT_NEAR(r.At(3, 1).points[1][kCompN], 40, 1e-9);
}

TEST(FrameSolver, OutputPointsAndLookupsByNumber) {
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(1, 0);
  b.Member(n1, n2, 0.2, 0.001);
  b.model.equal_divisions.Add({1, 0, 3});  // last 0: the first member only
  b.model.equal_divisions.Add({7, 9, 2});  // no such members: skipped
  FrameSpecifiedPositions sp;
  sp.member = 1;
  for (double x : {0.5, 0.50004, 0.3345, 0.9})  // 0.50004 is within 0.0001 of 0.5
    sp.positions.Add({x, ""});
  b.model.specified.Add(sp);
  int s = b.SupportCase({Fixed(n1), {99, {}, 4}});  // node 99 does not exist
  auto& lc = b.LoadCase(0, s);
  lc.items.Add(FrameBuilder::Item(14, 5, -1, -1));  // member 5 does not exist
  lc.items.Add(FrameBuilder::Item(24, 1, -1, 0, 1));
  AnalysisResults r;
  ASSERT_EQ(SolveFrame(b.model, r), "");
  const auto& m = r.At(1, 1);
  const double expected[] = {0, 0.333, 0.334, 0.5, 0.667, 0.9, 1};
  ASSERT_EQ(m.count, 7);
  for (int k = 1; k <= 7; ++k) EXPECT_DOUBLE_EQ(m.points[k][kCompX], expected[k - 1]);
  EXPECT_NEAR(m.points[1][kCompM], -1, 1e-12);
  EXPECT_EQ(r.members[1].count, 7);
  EXPECT_DOUBLE_EQ(r.members[1].length, 1);
}

TEST(FrameSolver, RefusesModelsBeyondTheResultRecord) {
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(1, 0);
  b.Member(n1, n2, 0.2, 0.001);
  int s = b.SupportCase({Fixed(n1)});
  for (int c = 0; c < 32; ++c) b.LoadCase(0, s);
  AnalysisResults r;
  EXPECT_FALSE(SolveFrame(b.model, r).empty());
  EXPECT_TRUE(r.failed);
}

}  // namespace
}  // namespace vaultra::testing

namespace vaultra::testing {
namespace {

// Every value of two results, bit for bit.
void ExpectIdentical(const AnalysisResults& a, const AnalysisResults& b, const char* what) {
  ASSERT_EQ(a.member_count, b.member_count) << what;
  for (int c = 1; c <= a.load_case_count + a.combination_count; ++c) {
    for (int p = 1; p <= a.node_count; ++p) {
      EXPECT_EQ(a.Disp(c, p).dx, b.Disp(c, p).dx) << what;
      EXPECT_EQ(a.Disp(c, p).rot, b.Disp(c, p).rot) << what;
    }
    for (int e = 1; e <= a.member_count; ++e) {
      ASSERT_EQ(a.At(c, e).count, b.At(c, e).count) << what << " " << c << "/" << e;
      for (int k = 1; k <= a.At(c, e).count; ++k)
        for (int comp = kCompX; comp <= kCompDefl; ++comp)
          ASSERT_EQ(std::memcmp(&a.At(c, e).points[k][comp], &b.At(c, e).points[k][comp], 8), 0)
              << what << " case " << c << " member " << e << " point " << k;
    }
    const auto& sa = a.cases[static_cast<std::size_t>(c)].springs;
    const auto& sb = b.cases[static_cast<std::size_t>(c)].springs;
    ASSERT_EQ(sa.size(), sb.size()) << what << " case " << c;
    for (std::size_t i = 0; i < sa.size(); ++i) {
      ASSERT_EQ(sa[i].member, sb[i].member) << what;
      ASSERT_EQ(sa[i].count, sb[i].count) << what;
      EXPECT_EQ(std::memcmp(&sa[i].points, &sb[i].points, sizeof sa[i].points), 0)
          << what << " spring reactions, case " << c << " member " << sa[i].member;
    }
  }
}

// The cache of the maximum search: a model with other output points reuses
// the solutions and gives the values a fresh solve gives; a model whose
// loads, springs or sections differ is solved afresh.
TEST(FrameSolver, CachedSolutionsGiveTheFreshValues) {
  FrameSolveCache cache;
  FrameSolveOptions cached;
  cached.cache = &cache;
  FrameModel first = BoxOnGround().model;
  first.solver_mode = 2;
  AnalysisResults r;
  ASSERT_EQ(SolveFrame(first, r, cached), "");
  ASSERT_FALSE(cache.key.empty());

  auto check = [&](FrameModel m, const char* what) {
    m.solver_mode = 2;
    for (auto& member : m.members) member.length = member.angle = 0;  // the solver sets them
    FrameModel fresh_model = m;
    AnalysisResults with_cache, fresh;
    ASSERT_EQ(SolveFrame(m, with_cache, cached), "") << what;
    ASSERT_EQ(SolveFrame(fresh_model, fresh), "") << what;
    ExpectIdentical(with_cache, fresh, what);
    // The member data comes from the cache; the lengths and angles the
    // solver puts on the model's members are still there.
    for (int e = 1; e <= m.members.Count(); ++e) {
      EXPECT_EQ(m.members[e].length, fresh_model.members[e].length) << what << " member " << e;
      EXPECT_EQ(m.members[e].angle, fresh_model.members[e].angle) << what << " member " << e;
    }
  };
  FrameModel points = first;
  points.equal_divisions.Clear();
  FrameSpecifiedPositions sp;
  sp.member = 5;
  for (double x : {0.3, 0.77, 1.25, 2.0}) sp.positions.Add({x, {}});
  points.specified.Add(sp);
  check(points, "other output points");
  check(first, "the first points again");
  FrameModel loads = points;
  loads.load_cases[2].items[1].d1 = -51;
  check(loads, "another load");
  FrameModel springs = points;
  springs.spring_cases[1].springs[1].k_normal = 8100;
  check(springs, "another spring");
  FrameModel section = points;
  section.sections[3].inertia *= 1.01;
  check(section, "another section");
  FrameModel support = points;
  support.support_cases[1].supports[1].values[0] = 5;
  check(support, "another support spring");
}

}  // namespace
}  // namespace vaultra::testing

namespace vaultra::testing {
namespace {

// Global force (x, y) and moment about the origin of a model's load items
// (distributed and point loads in global axes, normal point loads and
// couples), worked out from the items alone.
std::array<double, 3> LoadResultant(const FrameModel& m, const FrameLoadCase& lc) {
  std::array<double, 3> r{};
  for (const auto& it : lc.items) {
    const FrameMember& e = m.members[it.first_member];
    const FrameNode &a = m.nodes[e.node_i], &b = m.nodes[e.node_j];
    double L = std::hypot(b.x - a.x, b.y - a.y), c = (b.x - a.x) / L, s = (b.y - a.y) / L;
    double F = 0, h = 0, gx = 0, gy = 0;
    if (it.type == 13 || it.type == 14) {  // trapezoid d1..d2 over [d3, L - d4]
      double l = L - it.d4 - it.d3;
      F = l * (it.d1 + it.d2) / 2;
      h = it.d3 + l * (it.d1 + 2 * it.d2) / (3 * (it.d1 + it.d2));
    } else if (it.type >= 22 && it.type <= 24) {
      F = it.d1;
      h = it.d3;
    } else if (it.type == 27) {
      r[2] += it.d1;
      continue;
    }
    if (it.type == 13 || it.type == 23) gx = 1;
    if (it.type == 14 || it.type == 24) gy = 1;
    if (it.type == 22) gx = -s, gy = c;
    double px = a.x + c * h, py = a.y + s * h;
    r[0] += F * gx;
    r[1] += F * gy;
    r[2] += px * F * gy - py * F * gx;
  }
  return r;
}

// The support reactions balance the loads: forces and moments, on fixed
// feet, on a pinned and a roller foot, and on support springs, for load
// cases and for a combination (which sums them).
TEST(FrameSolver, SupportReactionsBalanceTheLoads) {
  FrameBuilder b = Portal();
  auto& lc = b.model.load_cases[1];
  lc.items.Add(FrameBuilder::Item(13, 3, 4, 8, 0.5, 0.25));
  lc.items.Add(FrameBuilder::Item(24, 2, -30, 0, 1.5));
  lc.items.Add(FrameBuilder::Item(22, 3, 12, 0, 1.0));
  const auto items = lc.items;  // adding load cases moves the list
  int pinned = b.SupportCase({Pin(1), Fixed(4)});
  b.LoadCase(0, pinned).items = items;
  // Node 4 in two entries: one reaction of the pin and the rotation spring.
  int springs =
      b.SupportCase({SpringSupport(1, 1e5, 2e5, 3e4), Pin(4), SpringSupport(4, 0, 0, 5e3)});
  b.LoadCase(0, springs).items = items;
  b.Combination({1, 2});
  for (bool reference : {false, true}) {
    FrameModel m = b.model;
    AnalysisResults r;
    FrameSolveOptions options;
    options.dense_reference = reference;
    ASSERT_EQ(SolveFrame(m, r, options), "");
    std::array<double, 3> combined{};
    for (int c = 1; c <= 4; ++c) {
      const auto& reactions = r.cases[static_cast<std::size_t>(c)].reactions;
      ASSERT_EQ(reactions.size(), 2u) << c;
      std::array<double, 3> sum{};
      for (const SupportReaction& re : reactions) {
        const FrameNode& n = m.nodes[re.node];
        sum[0] += re.values[0];
        sum[1] += re.values[1];
        sum[2] += re.values[2] + n.x * re.values[1] - n.y * re.values[0];
      }
      std::array<double, 3> load = c <= 3 ? LoadResultant(m, m.load_cases[c]) : combined;
      if (c <= 2)
        for (int d = 0; d < 3; ++d) combined[d] += load[d];
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(sum[d], -load[d], 1e-6 * (1 + std::fabs(load[d])))
            << "case " << c << " component " << d << (reference ? " (reference)" : "");
    }
    // A pin takes no moment; a spring's force follows its displacement.
    EXPECT_EQ(r.cases[2].reactions[0].values[2], 0);
    EXPECT_DOUBLE_EQ(r.cases[3].reactions[0].values[1], -2e5 * r.Disp(3, 1).dy);
    EXPECT_DOUBLE_EQ(r.cases[3].reactions[1].values[2], -5e3 * r.Disp(3, 4).rot);
  }
}

}  // namespace
}  // namespace vaultra::testing

namespace vaultra::testing {
namespace {

const MemberSpringReaction* SpringsOf(const AnalysisResults& r, int c, int member) {
  for (const auto& s : r.cases[static_cast<std::size_t>(c)].springs)
    if (s.member == member) return &s;
  return nullptr;
}

// A free beam of three pinned-pinned members resting on uniform springs
// translates bodily under a uniform load: v = q / k at every node, so the
// springs push back with exactly the load intensity. Load case 1: normal
// springs only and a weak support spring against sliding; load case 2:
// axial springs too and an axial load; the combination sums both. With
// two passes the normal pressure carries the deflection correction
// k * phi * delta(x), worked out here from simple-beam theory.
TEST(FrameSolver, SpringReactionsOfABeamOnUniformSprings) {
  const double q = -20, p = 6, kn = 5000, kt = 800, L = 2, EI = 2.5e7 * 0.00225;
  FrameBuilder b;
  int n[4];
  for (int k = 0; k < 4; ++k) n[k] = b.Node(k * L, 0);
  for (int e = 1; e <= 3; ++e) {
    b.Member(n[e - 1], n[e], 0.3, 0.00225, kEndPin, kEndPin);
    b.Divide(e, 10);
  }
  int normal_only = b.SpringCase({{1, kn, 0}, {2, kn, 0}, {3, kn, 0}});
  int both = b.SpringCase({{3, kn, kt}, {1, kn, kt}, {2, kn, kt}});
  int weak = b.SupportCase({SpringSupport(n[0], 1, 0, 0)});
  b.LoadCase(normal_only, weak).items.Add(FrameBuilder::Item(12, 1, q, q, 0, 0, 3));
  auto& lc2 = b.LoadCase(both, 0);
  lc2.items.Add(FrameBuilder::Item(12, 1, q, q, 0, 0, 3));
  lc2.items.Add(FrameBuilder::Item(11, 1, p, p, 0, 0, 3));
  int fixed = b.SupportCase({Fixed(n[0]), Fixed(n[1]), Fixed(n[2]), Fixed(n[3])});
  b.LoadCase(0, fixed).items.Add(FrameBuilder::Item(12, 1, q, q));  // no springs: no entry
  b.Combination({1, 2, 3});

  // Simple-beam deflection under the spring load k * v = q, its scale.
  auto delta = [&](double x) {
    return q * x * (L * L * L - 2 * L * x * x + x * x * x) / (24 * EI);
  };
  double e_mean = 0;
  for (int k = 1; k <= 9; ++k) e_mean += delta(k * L / 10) / 10;
  double phi = 0.2 * (1 - e_mean / (q / kn));

  for (int mode : {1, 2}) {
    for (bool reference : {false, true}) {
      FrameModel m = b.model;
      m.solver_mode = mode;
      AnalysisResults r;
      ASSERT_EQ(SolveFrame(m, r, {reference}), "");
      std::string what = "mode " + std::to_string(mode) + (reference ? " (reference)" : "");
      ASSERT_EQ(r.cases[1].springs.size(), 3u) << what;
      ASSERT_EQ(r.cases[2].springs.size(), 3u) << what;
      EXPECT_TRUE(r.cases[3].springs.empty()) << what;
      ASSERT_EQ(r.cases[4].springs.size(), 3u) << what;
      EXPECT_EQ(r.cases[2].springs[0].member, 3) << "in the spring case's order: " << what;
      for (int c : {1, 2, 4}) {
        for (int e = 1; e <= 3; ++e) {
          const MemberSpringReaction* s = SpringsOf(r, c, e);
          ASSERT_NE(s, nullptr) << what;
          ASSERT_EQ(s->count, r.At(c, e).count) << what;
          ASSERT_EQ(s->count, 11) << what;
          for (int k = 1; k <= s->count; ++k) {
            double x = r.At(c, e).points[k][kCompX];
            double correction = mode == 2 ? kn * phi * delta(x) : 0;
            double normal = -q + correction, axial = c == 1 ? 0 : -p;
            if (c == 4) normal *= 2;
            std::string at = what + ", case " + std::to_string(c) + ", member " +
                             std::to_string(e) + ", x = " + std::to_string(x);
            // The deflection is summed over strips 0.01 m wide: ~1e-5 of
            // the correction (up to 0.15 kN/m) off the closed form.
            EXPECT_NEAR(s->points[k][0], normal, mode == 2 ? 3e-6 : 1e-10) << at;
            EXPECT_NEAR(s->points[k][1], axial, 1e-10) << at;
          }
        }
      }
      if (mode == 2) {  // the correction is there and shows in the middle
        EXPECT_GT(std::fabs(SpringsOf(r, 1, 2)->points[6][0] + q), 0.05) << what;
      }
    }
  }
}

// What the springs of a closed box on ground springs exert, integrated
// along the members, balances the loads together with the support
// reactions. With one pass the forces balance exactly (the pressures are
// those of the lumped springs the solution rests on), and so does the
// moment of the pressures lumped to the member ends as the stiffness lumps
// the springs; the moment of the distributed pressures differs from that
// by the lumping. With two passes the pressures are those of the first
// pass, corrected, while the supports take the second pass's: the balance
// holds within that scheme. Members cut into tenths, so that the pressures
// are linear between output points and the integrals exact.
TEST(FrameSolver, SpringReactionsOfABoxBalanceTheLoads) {
  FrameBuilder b = Box(0);
  b.model.equal_divisions.Clear();
  for (int e = 1; e <= 8; ++e) b.Divide(e, 10);
  int k = b.SpringCase(
      {{1, 8000, 500}, {2, 8000, 500}, {3, 3000, 0}, {4, 3000, 0}, {7, 3000, 0}, {8, 3000, 0}});
  int weak = b.SupportCase({SpringSupport(1, 50, 50, 0)});
  b.model.load_cases[1].spring_case = k;
  auto& lc = b.LoadCase(k, weak);
  lc.items.Add(FrameBuilder::Item(14, 5, -50, -50));
  lc.items.Add(FrameBuilder::Item(14, 6, -50, -30, 0.4, 0));
  lc.items.Add(FrameBuilder::Item(13, 7, 20, 40));
  lc.items.Add(FrameBuilder::Item(13, 8, 40, 45));
  lc.items.Add(FrameBuilder::Item(24, 2, -30, 0, 1.0));
  lc.items.Add(FrameBuilder::Item(23, 4, -12, 0, 0.5));
  double one_pass_moment = 0;
  for (int mode : {1, 2}) {
    FrameModel m = b.model;
    m.solver_mode = mode;
    AnalysisResults r;
    ASSERT_EQ(SolveFrame(m, r), "");
    const CaseResult& cr = r.cases[2];
    std::array<double, 3> load = LoadResultant(m, m.load_cases[2]), supports{}, springs{};
    double lumped_moment = 0;
    for (const SupportReaction& re : cr.reactions) {
      const FrameNode& nd = m.nodes[re.node];
      supports[0] += re.values[0];
      supports[1] += re.values[1];
      supports[2] += re.values[2] + nd.x * re.values[1] - nd.y * re.values[0];
    }
    ASSERT_EQ(cr.springs.size(), 6u);
    for (const MemberSpringReaction& s : cr.springs) {
      const FrameMember& e = m.members[s.member];
      const FrameNode &a = m.nodes[e.node_i], &nb = m.nodes[e.node_j];
      double L = std::hypot(nb.x - a.x, nb.y - a.y), c = (nb.x - a.x) / L, sn = (nb.y - a.y) / L;
      const auto& pts = r.At(2, s.member).points;
      auto gx = [&](int q) { return -sn * s.points[q][0] + c * s.points[q][1]; };
      auto gy = [&](int q) { return c * s.points[q][0] + sn * s.points[q][1]; };
      auto moment = [&](double x, double fx, double fy) {
        return (a.x + c * x) * fy - (a.y + sn * x) * fx;
      };
      for (int p = 1; p < s.count; ++p) {
        double x0 = pts[p][kCompX], x1 = pts[p + 1][kCompX], h = x1 - x0;
        springs[0] += h * (gx(p) + gx(p + 1)) / 2;
        springs[1] += h * (gy(p) + gy(p + 1)) / 2;
        // The moment's integrand is quadratic: Simpson's rule is exact.
        double mid = moment((x0 + x1) / 2, (gx(p) + gx(p + 1)) / 2, (gy(p) + gy(p + 1)) / 2);
        springs[2] +=
            h * (moment(x0, gx(p), gy(p)) + 4 * mid + moment(x1, gx(p + 1), gy(p + 1))) / 6;
      }
      lumped_moment += L / 2 * (moment(0, gx(1), gy(1)) + moment(L, gx(s.count), gy(s.count)));
    }
    std::array<double, 3> residual{};
    for (int d = 0; d < 3; ++d) residual[d] = load[d] + supports[d] + springs[d];
    double lumped_residual = load[2] + supports[2] + lumped_moment;
    double force = std::hypot(load[0], load[1]);
    std::printf(
        "box on springs, %d pass(es): force residual %.4f kN = %.3f%% of %.1f kN; moment "
        "residual %.3f kNm = %.2f%% of %.1f kNm (%.2g with the pressures lumped)\n",
        mode, std::hypot(residual[0], residual[1]),
        100 * std::hypot(residual[0], residual[1]) / force, force, residual[2],
        100 * std::fabs(residual[2] / load[2]), std::fabs(load[2]), lumped_residual);
    if (mode == 1) {
      for (int d = 0; d < 2; ++d) EXPECT_NEAR(residual[d], 0, 1e-9 * force) << d;
      EXPECT_NEAR(lumped_residual, 0, 1e-9 * std::fabs(load[2]));
      one_pass_moment = residual[2];
    } else {
      // Measured 0.14 % of the load, and 0.12 % of the moment beyond the
      // lumping's; a wrong sign or a lost member leaves tens of per cent.
      EXPECT_LT(std::hypot(residual[0], residual[1]), 0.005 * force);
      EXPECT_LT(std::fabs(residual[2] - one_pass_moment), 0.005 * std::fabs(load[2]));
    }
  }
}

}  // namespace
}  // namespace vaultra::testing
