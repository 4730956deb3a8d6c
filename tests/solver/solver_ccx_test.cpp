// The internal solver against CalculiX on the same frames: member moments,
// shears and axial forces at the output points and node displacements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ccx_model.h"
#include "frame_builders.h"
#include "solver/frame_solver.h"

namespace vaultra::testing {
namespace {

constexpr int kSub = 80;

// Output points at the eighths of every member.
void AddOutputPoints(FrameModel& m) {
  for (int e = 1; e <= m.members.Count(); ++e) {
    m.equal_divisions.Add({e, e, 8});
  }
}

struct Gap {
  double x;  // a point load or couple lies here: shear (and moment for a couple) jump
  bool moment;
};

std::vector<Gap> Discontinuities(const FrameLoadCase& lc, int e) {
  std::vector<Gap> g;
  for (const auto& it : lc.items) {
    int last = it.last_member == 0 ? it.first_member : it.last_member;
    if (e < it.first_member || e > last) continue;
    if (it.type >= 21 && it.type <= 24) g.push_back({it.d3, false});
    if (it.type >= 11 && it.type <= 14) {  // kinks at the ends of a partial load
      g.push_back({it.d3, false});
      g.push_back({-it.d4, false});  // measured from the j-end, resolved below
    }
    if (it.type == 27) g.push_back({it.d3, true});
  }
  return g;
}

// Compares every load case of the model with ccx; returns the largest
// deviations relative to the case's largest value of each kind.
struct Deviation {
  double m = 0, s = 0, n = 0, d = 0;
};

Deviation CompareWithCcx(FrameModel model, bool fine_springs) {
  AnalysisResults r;
  std::string msg = SolveFrame(model, r);
  EXPECT_EQ(msg, "");
  Deviation worst;
  for (int c = 1; c <= model.load_cases.Count(); ++c) {
    CcxRun run = RunCcx(model, c, kSub, fine_springs);
    EXPECT_EQ(run.error, "");
    if (!run.error.empty()) continue;
    double maxm = 0, maxs = 0, maxn = 0, maxd = 0;
    for (int e = 1; e <= model.members.Count(); ++e) {
      const auto& mc = r.At(c, e);
      for (int k = 1; k <= mc.count; ++k) {
        maxm = std::max(maxm, std::fabs(mc.points[k][kCompM]));
        maxs = std::max(maxs, std::fabs(mc.points[k][kCompS]));
        maxn = std::max(maxn, std::fabs(mc.points[k][kCompN]));
      }
    }
    for (int p = 1; p <= model.nodes.Count(); ++p)
      maxd = std::max({maxd, std::fabs(r.Disp(c, p).dx), std::fabs(r.Disp(c, p).dy)});
    double maxsn = std::max(maxs, maxn);
    for (int e = 1; e <= model.members.Count(); ++e) {
      const auto& mc = r.At(c, e);
      double L = run.members[e].length, h = L / kSub;
      auto gaps = Discontinuities(model.load_cases[c], e);
      for (int k = 1; k <= mc.count; ++k) {
        double x = mc.points[k][kCompX];
        if (x < 1.5 * h || x > L - 1.5 * h) continue;  // mesh values at joints are averaged
        bool near_force = false, near_couple = false;
        // The mesh's nodal values are averages of the two elements around a
        // node, blunt at kinks and jumps: such points are not compared.
        for (const auto& g : gaps) {
          double gx = g.x < 0 || (g.x == 0 && std::signbit(g.x)) ? L + g.x : g.x;
          if (std::fabs(gx - x) < 1.5 * h) (g.moment ? near_couple : near_force) = true;
        }
        auto ref = run.At(e, x);
        double dm = std::fabs(mc.points[k][kCompM] - ref[0]) / maxm;
        double ds = std::fabs(mc.points[k][kCompS] - ref[1]) / maxsn;
        double dn = std::fabs(mc.points[k][kCompN] - ref[2]) / maxsn;
        if (!near_couple && !near_force) worst.m = std::max(worst.m, dm);
        if (!near_force && !near_couple) worst.s = std::max(worst.s, ds);
        if (!near_force) worst.n = std::max(worst.n, dn);
        if (dm > 0.005 && !near_couple && !near_force)
          ADD_FAILURE() << "case " << c << " member " << e << " x=" << x << " M "
                        << mc.points[k][kCompM] << " ccx " << ref[0];
        if (ds > 0.005 && !near_force && !near_couple)
          ADD_FAILURE() << "case " << c << " member " << e << " x=" << x << " S "
                        << mc.points[k][kCompS] << " ccx " << ref[1];
        if (dn > 0.005 && !near_force)
          ADD_FAILURE() << "case " << c << " member " << e << " x=" << x << " N "
                        << mc.points[k][kCompN] << " ccx " << ref[2];
      }
    }
    for (int p = 1; p <= model.nodes.Count(); ++p) {
      const auto& d = run.disp.at(p);
      double dd = std::max(std::fabs(r.Disp(c, p).dx - d[0]), std::fabs(r.Disp(c, p).dy - d[1]));
      worst.d = std::max(worst.d, dd / maxd);
    }
  }
  return worst;
}

#define SKIP_WITHOUT_CCX() \
  if (!HaveCcx()) GTEST_SKIP() << "CalculiX (ccx) is not installed: solver not cross-checked"

// Positions on the fine mesh: k/80 of the member length.
double At80(double L, int k) {
  return L * k / kSub;
}

TEST(SolverAgainstCalculix, PortalFrameFixedFeet) {
  SKIP_WITHOUT_CCX();
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(0, 4), n3 = b.Node(6, 4), n4 = b.Node(6, 0);
  int c1 = b.Member(n1, n2, 0.12, 0.12 * 0.0225 / 12);
  int bm = b.Member(n2, n3, 0.15, 0.15 * 0.0225 / 12);
  int c2 = b.Member(n3, n4, 0.12, 0.12 * 0.0225 / 12);
  AddOutputPoints(b.model);
  int s = b.SupportCase({Fixed(n1), Fixed(n4)});
  // Uniform gravity load on the beam.
  b.LoadCase(0, s).items.Add(FrameBuilder::Item(14, bm, -20, -20));
  // Partial trapezoid on the beam, lateral trapezoid on a column.
  auto& lc2 = b.LoadCase(0, s);
  lc2.items.Add(FrameBuilder::Item(14, bm, -5, -35, At80(6, 10), At80(6, 20)));
  lc2.items.Add(FrameBuilder::Item(13, c1, 12, 4, 0, At80(4, 20)));
  // Concentrated loads: along the beam axis, normal on a column, global X.
  auto& lc3 = b.LoadCase(0, s);
  lc3.items.Add(FrameBuilder::Item(24, bm, -50, 0, At80(6, 30)));
  lc3.items.Add(FrameBuilder::Item(22, c2, 15, 0, At80(4, 40)));
  lc3.items.Add(FrameBuilder::Item(21, bm, 10, 0, At80(6, 60)));
  auto w = CompareWithCcx(b.model, false);
  std::printf("portal: max deviation M %.4f%% S %.4f%% N %.4f%% disp %.4f%%\n", 100 * w.m,
              100 * w.s, 100 * w.n, 100 * w.d);
  EXPECT_LT(w.d, 0.005);
}

TEST(SolverAgainstCalculix, ClosedBoxOnSupportSprings) {
  SKIP_WITHOUT_CCX();
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(5, 0), n3 = b.Node(5, 3.5), n4 = b.Node(0, 3.5);
  double a = 0.15, i = 0.15 * 0.0225 / 12;  // 0.15 m deep
  int bot = b.Member(n1, n2, a, i);
  int right = b.Member(n2, n3, a, i);
  int top = b.Member(n3, n4, a, i);
  int left = b.Member(n4, n1, a, i);
  AddOutputPoints(b.model);
  int s = b.SupportCase({SpringSupport(n1, 2e4, 5e4, 0), SpringSupport(n2, 2e4, 5e4, 0)});
  // Earth pressure on both walls (antisymmetric part makes it sway), load on the top.
  auto& lc1 = b.LoadCase(0, s);
  lc1.items.Add(FrameBuilder::Item(13, left, 30, 10, 0, 0));
  lc1.items.Add(FrameBuilder::Item(13, right, -8, -25, 0, 0));
  lc1.items.Add(FrameBuilder::Item(14, top, -40, -40));
  lc1.items.Add(FrameBuilder::Item(14, bot, 60, 60));
  // A concentrated moment and a point load on the top slab; a partial
  // normal trapezoid on the bottom slab.
  auto& lc2 = b.LoadCase(0, s);
  lc2.items.Add(FrameBuilder::Item(27, top, 25, 0, At80(5, 20)));
  lc2.items.Add(FrameBuilder::Item(24, top, -30, 0, At80(5, 56)));
  lc2.items.Add(FrameBuilder::Item(12, bot, 10, 30, At80(5, 8), At80(5, 16)));
  lc2.items.Add(FrameBuilder::Item(24, bot, 30, 0, At80(5, 40)));
  auto w = CompareWithCcx(b.model, false);
  std::printf("box on springs: max deviation M %.4f%% S %.4f%% N %.4f%% disp %.4f%%\n", 100 * w.m,
              100 * w.s, 100 * w.n, 100 * w.d);
  EXPECT_LT(w.d, 0.005);
}

TEST(SolverAgainstCalculix, PinnedEndsAndCouples) {
  SKIP_WITHOUT_CCX();
  // Two bays: the left beam is pinned at both ends, the right beam at its
  // right end only (a propped cantilever), an inclined strut pinned at
  // both ends braces the left bay.
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(0, 4), n3 = b.Node(5, 4), n4 = b.Node(5, 0);
  int n5 = b.Node(11, 4), n6 = b.Node(11, 0);
  double ac = 0.12, ic = 0.12 * 0.0225 / 12;
  int c1 = b.Member(n1, n2, ac, ic);
  int b1 = b.Member(n2, n3, ac, ic, kEndPin, kEndPin);
  int c2 = b.Member(n4, n3, ac, ic);
  int b2 = b.Member(n3, n5, ac, ic, kEndRigid, kEndPin);
  int c3 = b.Member(n6, n5, ac, ic);
  int strut = b.Member(n1, n3, 0.01, 1e-6, kEndPin, kEndPin);
  (void)c1, (void)c3, (void)strut;
  AddOutputPoints(b.model);
  int s = b.SupportCase({Fixed(n1), Pin(n4), Fixed(n6)});
  auto& lc1 = b.LoadCase(0, s);
  lc1.items.Add(FrameBuilder::Item(14, b1, -20, -20));
  lc1.items.Add(FrameBuilder::Item(14, b2, -10, -30, At80(6, 8), 0));
  lc1.items.Add(FrameBuilder::Item(23, c2, 25, 0, At80(4, 60)));
  auto& lc2 = b.LoadCase(0, s);
  lc2.items.Add(FrameBuilder::Item(27, b2, 40, 0, At80(6, 30)));   // couple, one pinned end
  lc2.items.Add(FrameBuilder::Item(27, b1, -30, 0, At80(5, 50)));  // couple, both pinned
  lc2.items.Add(FrameBuilder::Item(22, b2, -25, 0, At80(6, 64)));
  auto& lc3 = b.LoadCase(0, s);
  lc3.items.Add(FrameBuilder::Item(27, c2, 15, 0, At80(4, 20)));  // couple, both rigid
  lc3.items.Add(FrameBuilder::Item(12, c2, 5, 5, At80(4, 40), 0));
  auto w = CompareWithCcx(b.model, false);
  std::printf("pinned ends: max deviation M %.4f%% S %.4f%% N %.4f%% disp %.4f%%\n", 100 * w.m,
              100 * w.s, 100 * w.n, 100 * w.d);
  EXPECT_LT(w.d, 0.005);
}

// The two-pass scheme for distributed ground springs is an approximation
// (springs lumped at the member ends, reactions fed back as loads): it is
// measured against a finely subdivided spring bed, not held to 0.5 %.
TEST(SolverAgainstCalculix, DistributedGroundSpringsApproximation) {
  SKIP_WITHOUT_CCX();
  FrameBuilder b;
  int n1 = b.Node(0, 0), n2 = b.Node(2.5, 0), n3 = b.Node(5, 0), n4 = b.Node(5, 3.5),
      n5 = b.Node(0, 3.5);
  double a = 0.3, i = 0.3 * 0.09 / 12;
  int b1 = b.Member(n1, n2, a, i);
  int b2 = b.Member(n2, n3, a, i);
  int right = b.Member(n3, n4, a, i);
  int top = b.Member(n4, n5, a, i);
  int left = b.Member(n5, n1, a, i);
  AddOutputPoints(b.model);
  int k = b.SpringCase({{b1, 8000, 0}, {b2, 8000, 0}, {left, 3000, 0}, {right, 3000, 0}});
  int s = b.SupportCase({SpringSupport(n1, 0, 0, 0)});
  auto& lc = b.LoadCase(k, s);
  lc.items.Add(FrameBuilder::Item(14, top, -50, -50));
  lc.items.Add(FrameBuilder::Item(13, left, 20, 40));
  lc.items.Add(FrameBuilder::Item(13, right, -15, -30));
  CcxRun run = RunCcx(b.model, 1, kSub, true);
  ASSERT_EQ(run.error, "");
  double worst = 0, worst_one_pass = 0;
  for (int mode : {2, 1}) {
    FrameModel model = b.model;
    model.solver_mode = mode;
    AnalysisResults r;
    ASSERT_EQ(SolveFrame(model, r), "");
    double maxm = 0;
    double& w = mode == 2 ? worst : worst_one_pass;
    for (int e = 1; e <= model.members.Count(); ++e)
      for (int p = 1; p <= r.At(1, e).count; ++p)
        maxm = std::max(maxm, std::fabs(r.At(1, e).points[p][kCompM]));
    for (int e = 1; e <= model.members.Count(); ++e) {
      const auto& mc = r.At(1, e);
      double L = run.members[e].length;
      for (int p = 1; p <= mc.count; ++p) {
        double x = mc.points[p][kCompX];
        if (x < 0.1 || x > L - 0.1) continue;
        w = std::max(w, std::fabs(mc.points[p][kCompM] - run.At(e, x)[0]) / maxm);
      }
    }
  }
  std::printf(
      "distributed springs vs spring bed: max |dM| = %.2f%% of max M with the two-pass "
      "scheme, %.2f%% with the springs lumped only (one pass)\n",
      100 * worst, 100 * worst_one_pass);
  RecordProperty("distributed_spring_deviation_percent", std::to_string(100 * worst));
  EXPECT_LT(worst, 0.25) << "the two-pass scheme is far from the spring bed";
}

}  // namespace
}  // namespace vaultra::testing
