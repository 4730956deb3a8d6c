/*
 * Builds a check table for each check combination and member from the analysis results and the
 * model's sections, and evaluates every row with CheckPoint before applying the user overrides.
 * For each combination CheckMembers fills the rows with forces at chosen output points and with
 * section values k[…]. In the box layout it appends shoulder rows to their walls. It then adds a
 * refined maximum row, adjusts section heights for haunches and tapered side walls, and sets
 * correction flags and check bits by member type before evaluating. The point rows found for
 * combination 0 are reused by every later combination. Section areas are refreshed in
 * out.sections, which StoreCheckedSections writes back to the model.
 */
#include "checks/member_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/number.h"

namespace vaultra {

// Groups 13 and 15 change which output points the rows take their forces from; types not listed
// give 0.
int CheckGroupOf(MemberType t) {
  switch (t) {
    case MemberType::kLeftWall:
    case MemberType::kRightWall:
      return 1;
    case MemberType::kEndTop:
      return 2;
    case MemberType::kEndUpperWall:
      return 3;
    case MemberType::kEndInnerWall:
      return 4;
    case MemberType::kEndBottom:
      return 5;
    case MemberType::kLeftToe:
    case MemberType::kRightToe:
      return 6;
    case MemberType::kMidTop:
      return 7;
    case MemberType::kMidUpperWall:
      return 8;
    case MemberType::kMidWall:
      return 9;
    case MemberType::kMidBottom:
      return 10;
    case MemberType::kMidToeLeft:
    case MemberType::kMidToeRight:
      return 11;
    case MemberType::kLeftShoulder:
    case MemberType::kRightShoulder:
      return 12;
    case MemberType::kSeatLeft:
    case MemberType::kSeatRight:
      return 13;
    case MemberType::kTopSlab:
    case MemberType::kTopSlab2:
      return 14;
    case MemberType::kCastSlab:
    case MemberType::kCastSlab2:
    case MemberType::kCastSlab3:
      return 15;
    case MemberType::kHaunch:
      return 16;
    case MemberType::kInvertUnder:
    case MemberType::kInvertBetween:
    case MemberType::kInvertBetween2:
      return 17;
    default:
      return 0;
  }
}

// The column is 1-based; CheckMembers uses column − 1 to index in.materials.
int MaterialColumnOf(MemberType t) {
  if (IsTopSlab(t)) return 2;
  if (IsCastInPlace(t)) return 3;
  return 1;
}

// Copying goes through the assignment so the copy gets the same reserved capacity.
MemberCheckTable::Rows::Rows(const Rows& other) {
  *this = other;
}

// A non-empty copy reserves the full kCheckTableRows + 1 first. This keeps Row from reallocating
// later, so references held into the copy stay valid.
MemberCheckTable::Rows& MemberCheckTable::Rows::operator=(const Rows& other) {
  if (this == &other) return *this;
  made.clear();
  if (!other.made.empty()) {
    made.reserve(kCheckTableRows + 1);
    made.assign(other.made.begin(), other.made.end());
  }
  return *this;
}

// Rows are created on first use; an index outside 0..kCheckTableRows throws.
CheckPointRecord& MemberCheckTable::Row(int p) {
  if (p < 0 || p > kCheckTableRows) throw std::out_of_range("MemberCheckTable row");
  const auto at = static_cast<std::size_t>(p);
  std::vector<CheckPointRecord>& made = rows_.made;
  if (at >= made.size()) {
    made.reserve(kCheckTableRows + 1);  // never again: references stay valid
    made.resize(at + 1);
  }
  return made[at];
}

const CheckPointRecord& MemberCheckTable::Row(int p) const {
  if (p < 0 || p > kCheckTableRows) throw std::out_of_range("MemberCheckTable row");
  // Rows never written are read as a shared default record without growing the table.
  static const CheckPointRecord kEmpty{};
  const auto at = static_cast<std::size_t>(p);
  return at < rows_.made.size() ? rows_.made[at] : kEmpty;
}

// Everything is cleared first, so an out-of-range count leaves empty tables and returns false.
// Slot 0 of each combination is unused, because members count from 1.
bool MemberCheckTables::Reset(int members) {
  tables.clear();
  member_count = 0;
  sections.clear();
  if (members < 0 || members >= kCheckTableMembers) return false;
  tables.resize(static_cast<std::size_t>(kCheckCombinations * (members + 1)));
  sections.resize(static_cast<std::size_t>(members + 1));
  member_count = members;
  return true;
}

MemberCheckTable& MemberCheckTables::At(int k, int m) {
  // Tables are stored combination by combination, members + 1 to a combination. For example,
  // combination 1, member 3 of a 10-member table is at 1·11 + 3 = 14.
  const int per = static_cast<int>(tables.size()) / kCheckCombinations;  // members + 1
  if (k < 0 || k >= kCheckCombinations || m < 1 || m >= per)
    throw std::out_of_range("MemberCheckTables combination/member");
  return tables[static_cast<std::size_t>(k * per + m)];
}
const MemberCheckTable& MemberCheckTables::At(int k, int m) const {
  // The const version reuses the non-const one so both share the same range check.
  return const_cast<MemberCheckTables*>(this)->At(k, m);
}

// The profile feeds SectionHeightAt: a thickness T that applies from x = −pi/2 to Lm + pj/2, plus
// haunch zones of length zi from the start and zj from the end. A block index out of range leaves
// everything but Lm at its default.
ThicknessProfile BuildThicknessProfile(int layout, const StructureModel& model, const BlockRow& row,
                                       int m) {
  ThicknessProfile p;
  const ModelMember& mem = model.Member(m);
  p.Lm = mem.length;
  const int b = mem.block;
  if (b < 0 || b > kMaxBlocks) return p;
  const DimensionSet& s = row.At(b).working_set;
  const DimensionSet& s1 = row.At(1).working_set;
  // s3 is block 3, or the last block when kMaxBlocks is smaller.
  const DimensionSet& s3 = row.At(std::min(3, kMaxBlocks)).working_set;
  p.eh = s.e();
  auto set = [&](double T, double pi, double pj, double zi, double zj) {
    p.Ti = p.Tj = T;
    p.pi = pi;
    p.pj = pj;
    p.zi = zi;
    p.zj = zj;
  };
  const MemberType t = mem.type;
  const double a = s.a(), bb = s.b(), c = s.c(), e = s.e(), f = s.f(), g = s.g();
  // Layout 0 gives walls the mean of a and b; the other layout takes a alone. Types not listed get
  // an all-zero profile.
  if (layout == 0) {
    if (IsSideWall(t) || IsIntermediateWall(t))
      set((a + bb) / 2, c, f, c / 2 + e, f / 2 + g + e);
    else if (t == MemberType::kLeftToe || t == MemberType::kRightToe)
      set(c, s1.b(), s3.a(), s1.a() / 2 + e, s3.a() / 2 + e);
    else if (t == MemberType::kMidToeLeft || t == MemberType::kMidToeRight)
      set(c, s3.a(), 0, s3.a() / 2 + e, 0);
    else
      set(0, 0, 0, 0, 0);
  } else {
    if (IsSideWall(t))
      set(a, c, f, c / 2 + e, f / 2 + e);
    else if (IsShoulder(t))
      set(a, 0, f, 0, f / 2 + e);
    else if (IsIntermediateWall(t))
      set(a, c, g, c / 2 + e, g / 2 + e);
    else if (IsBlockTop(t))
      set(f, a, a, a / 2 + e, a / 2 + e);
    else if (IsBlockBottom(t) || t == MemberType::kLeftToe || t == MemberType::kRightToe)
      set(c, a, a, a / 2 + e, a / 2 + e);
    else if (t == MemberType::kMidToeLeft || t == MemberType::kMidToeRight)
      set(c, a, 0, a / 2 + e, 0);
    else
      set(0, 0, 0, 0, 0);
  }
  return p;
}

double SectionHeightAt(const ThicknessProfile& p, double x) {
  // BuildThicknessProfile always sets Ti equal to Tj, so for its profiles the base is simply T
  // rounded to 0.001.
  const double base = RoundTo3(Lerp(x, -p.pi / 2, p.Ti, p.Lm + p.pj / 2, p.Tj));
  // slope is 1/3 whenever eh is at least 0.001 and falls toward 0 for smaller eh. With eh 0.3, zi
  // 0.4 and x 0.2 the rise is 0.2 × 1/3 ≈ 0.067.
  const double slope = std::min(p.eh / std::max(p.eh, 0.001), 1.0 / 3.0);
  double r = 0;
  // The start zone is tested first, so a point inside both zones gets the start rise.
  if (x < p.zi)
    r = std::min(p.zi - x, p.eh) * slope;
  else if (p.Lm - x < p.zj)
    r = std::min(p.zj - (p.Lm - x), p.eh) * slope;
  return base + RoundTo3(r);
}

int FindPointAt(const MemberCaseResult& values, int n, double x, bool reversed) {
  n = std::min(n, kResultMaxPoints);
  // Output positions are rounded to 0.001 m: compare on that grid so that a
  // point of interest is never missed by a rounding residue.
  const double target = RoundTo3(x);
  // The end points 1 and n are never matched. With reversed, a match at i = 3 of n = 11 gives 9;
  // no match gives 0.
  for (int i = 2; i <= n - 1; ++i) {
    if (std::fabs(RoundTo3(values.points[static_cast<std::size_t>(i)][kCompX]) - target) < 0.0005)
      return reversed ? n - i + 1 : i;
  }
  return 0;
}

namespace {

constexpr int kMaxRow = kCheckTableRows;

bool ValidRow(int r, int n) {
  // Row n + 1 is the refined maximum, so it counts as valid while it fits in the table.
  return r >= 1 && r <= std::min(n + 1, kMaxRow);
}

// Copies x, M, S, N of output point c of a member's results into a row.
void TakeForces(CheckPointRecord& r, const MemberCaseResult& v, int c, int n, bool mirrored,
                double L) {
  // Mirrored members read points from the far end and measure x from the other end too.
  const int cc = mirrored ? n - c + 1 : c;
  if (cc < 1 || cc > kResultMaxPoints + 1) return;
  const auto& pt = v.points[static_cast<std::size_t>(cc)];
  r.x = mirrored ? L - pt[kCompX] : pt[kCompX];
  r.M = pt[kCompM];
  r.S = pt[kCompS];
  r.N = pt[kCompN];
}

// The derived areas of a section of a member of type t, from its bars; a
// cast-in-place joint member (21, 22) without a cast cover whose inner area
// is set has no outer bars.
void RefreshSectionAreas(MemberSection& sec, MemberType t, const MasterData& md, int Kg) {
  auto k = [&](int i) -> double& { return sec.Current(i); };
  // k(20) here is the inner area left by the previous refresh, since it is recomputed only below.
  // Zeroing k6..k10 removes the outer bars before the outer area is computed.
  if ((t == MemberType::kCastSlab || t == MemberType::kCastSlab2) && Kg == 0 && k(20) != 0)
    for (int i = 6; i <= 10; ++i) k(i) = 0;
  // A(i) is the master bar area for the whole number held in k(i).
  auto A = [&](int i) { return md.BarAreaMm2(RealToInt(k(i))); };
  // Outer area k12 comes from the size and count pairs k6/k7 and k8/k9, inner area k20 from
  // k14/k15 and k16/k17, and k25 from k22 and k24.
  k(12) = A(6) * k(7) + A(8) * k(9);
  k(20) = A(14) * k(15) + A(16) * k(17);
  k(25) = A(22) * k(24);
  k(26) = 90;
}

// Rows s0 .. s7 of member m from the combination-0 results.
std::array<int, 8> PointRows(const ModelMember& mem, const MemberCaseResult& v, int n) {
  std::array<int, 8> s{};
  const double L = mem.length;
  // s0..s3 are measured from the start and s4..s7 from the far end. Mirrored members swap the two
  // sets and count indexes from the other end, matching TakeForces. 0 marks a point that was not
  // found.
  if (!mem.mirrored) {
    for (int i = 0; i < 4; ++i) {
      s[i] = FindPointAt(v, n, mem.points[i], false);
      s[4 + i] = FindPointAt(v, n, L - mem.points[4 + i], false);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      s[i] = FindPointAt(v, n, L - mem.points[4 + i], true);
      s[4 + i] = FindPointAt(v, n, mem.points[i], true);
    }
  }
  return s;
}

void SetHeight(CheckPointRecord& r, double h) {
  r.k[1] = r.k[2] = h;
}

}  // namespace

GoverningCheck GoverningCheckOf(const CheckPointRecord& r) {
  // Capacity design governs when ratio_vmu exceeds the overall ratio; otherwise shear governs only
  // when strictly above flexure, so ties go to flexure.
  return r.ratio_vmu > r.ratio             ? GoverningCheck::kCapacityDesign
         : r.ratio_shear > r.ratio_flexure ? GoverningCheck::kShear
                                           : GoverningCheck::kFlexure;
}

GoverningRow GoverningRowOf(const MemberCheckTable& tb) {
  GoverningRow g;
  for (int p = 1; p <= LastCheckedRow(tb); ++p) {
    const CheckPointRecord& r = tb.Row(p);
    // failed gathers every row, including rows after a non-finite one.
    g.failed = g.failed || RowFailed(r);
    if (!std::isfinite(r.ratio) || !std::isfinite(r.ratio_vmu)) {
      // The first non-finite row becomes the governing row with a NaN ratio, and later rows no
      // longer change it.
      if (g.finite) g.row = p;
      g.finite = false;
      g.ratio = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    if (!g.finite) continue;
    const double ratio = std::max(r.ratio, r.ratio_vmu);
    // The first row wins ties; a row always replaces the initial row 0.
    if (g.row == 0 || ratio > g.ratio) {
      g.row = p;
      g.ratio = ratio;
      g.governs = GoverningCheckOf(r);
    }
  }
  return g;
}

double CheckRatio(const CheckPointRecord& r, GoverningCheck check) {
  switch (check) {
    case GoverningCheck::kFlexure:
      return r.ratio_flexure;
    case GoverningCheck::kShear:
      return r.ratio_shear;
    case GoverningCheck::kCapacityDesign:
      return r.ratio_vmu;
    default:
      return 0;
  }
}

int LargestRatioRow(const MemberCheckTable& tb, GoverningCheck check) {
  // Only ratios above 0 count, so the result is 0 when no row has a positive ratio.
  int best = 0;
  double largest = 0;
  for (int p = 1; p <= LastCheckedRow(tb); ++p) {
    const double v = CheckRatio(tb.Row(p), check);
    if (v > largest) {
      largest = v;
      best = p;
    }
  }
  return best;
}

bool RowFailed(const CheckPointRecord& r) {
  return r.ng || r.not_finite || !std::isfinite(r.ratio) || !std::isfinite(r.ratio_vmu) ||
         r.ng_sigma_c || r.ng_sigma_s || r.ng_shear || r.ng_flexure || r.ng_shear_vcd ||
         r.ng_shear_l2 || r.ng_capacity_design;
}

int LastCheckedRow(const MemberCheckTable& tb) {
  // A count of 2 or more includes the refined maximum row: 11 points give 12 rows. A count of 0 or
  // 1 is used as it is.
  return tb.count >= 2 ? std::min(tb.count + 1, kCheckTableRows)
                       : std::clamp(tb.count, 0, kCheckTableRows);
}

// A zero override value means no override. Levels other than 2 take σs and τc, level 2 takes Mud,
// Vcd and Vsd. Verdicts are recomputed only when the row's check bits include that check.
void ApplyCheckOverrides(CheckPointRecord& row, int kind, const CheckOverrides& ov) {
  const bool bending = row.check_bits & kCheckBending;
  const bool shear = row.check_bits & kCheckShear;
  if (kind != kKindLevel2) {
    if (ov.sigma_s != 0) {
      // The σs override goes to the outer stress when one is set, else to the inner stress.
      if (row.sigma_s_outer != 0)
        row.sigma_s_outer = ov.sigma_s;
      else
        row.sigma_s_inner = ov.sigma_s;
      if (bending) {
        row.ng_sigma_s = std::max(row.sigma_s_inner, row.sigma_s_outer) > row.sigma_sa;
        // ng is rebuilt from the stress verdicts alone, keeping ng_sigma_c as CheckPoint left it.
        row.ng = row.ng_sigma_s || row.ng_sigma_c;
        row.ratio_flexure =
            std::max(row.sigma_s_inner, row.sigma_s_outer) / std::max(row.sigma_sa, 0.01);
      }
    }
    if (ov.tau_c != 0) {
      row.tau = ov.tau_c;
      if (shear) {
        row.needs_shear_steel = row.ng_shear = false;
        // Above tau_a1p shear steel is needed and tau_a2 becomes the limit; otherwise tau_a1p is
        // the limit and the row passes.
        if (row.tau > row.tau_a1p) {
          row.needs_shear_steel = true;
          row.tau_a = row.tau_a2;
          row.ng_shear = row.tau > row.tau_a2;
        } else {
          row.tau_a = row.tau_a1p;
        }
        // τ 0.5 against a limit of 0.4 gives 1.25, unless the required stirrup ratio over k25
        // (floored at 1) is larger.
        row.ratio_shear = std::max(row.tau / std::max(row.tau_a, 0.001),
                                   row.req_stirrup / std::max(row.k[25], 1.0));
      }
    }
  } else {
    if (ov.Mud != 0) {
      row.Mud = ov.Mud;
      // Mrd = Mud / γb with γb floored at 0.1.
      row.Mrd = row.Mud / std::max(row.gamma_b, 0.1);
      if (bending) {
        row.ratio_flexure = row.gamma_i * std::fabs(row.M) / std::max(row.Mrd, 0.1);
        row.ng_flexure = row.ratio_flexure >= 1;
      }
    }
    if (ov.Vcd != 0 || ov.Vsd != 0) {
      if (ov.Vcd != 0) row.Vcd = ov.Vcd;
      if (shear) {
        // The concrete term is tried alone first, and Vsd is added only when that fails. With γi
        // 1, S 300 and Vcd 250 the ratio is 1.2. Adding Vsd 100 gives 300 / 350 ≈ 0.86, which
        // clears ng_shear_l2 while ng_shear_vcd stays set.
        row.Vyd = row.Vcd;
        const double vsd = ov.Vsd != 0 ? ov.Vsd : row.Vsd;
        row.Vsd = 0;
        row.ng_shear_vcd = row.ng_shear_l2 = false;
        row.ratio_shear = row.gamma_i * std::fabs(row.S) / std::max(row.Vyd, 0.1);
        if (row.ratio_shear >= 1) {
          row.ng_shear_vcd = row.ng_shear_l2 = true;
          if (row.k[25] > 0.1 || ov.Vsd != 0) {
            row.Vsd = vsd;
            row.Vyd = row.Vcd + vsd;
            row.ratio_shear = row.gamma_i * std::fabs(row.S) / std::max(row.Vyd, 0.1);
            row.ng_shear_l2 = row.ratio_shear >= 1;
          }
        }
      }
    }
  }
  // The overall ratio is refreshed even when no override applied.
  row.ratio = std::max(row.ratio_flexure, row.ratio_shear);
}

void StoreCheckedSections(const MemberCheckTables& checked, StructureModel& model) {
  // Only members present in both the tables and the model are written back.
  const int members = std::min(checked.member_count, model.member_count);
  for (int m = 1; m <= members && m < static_cast<int>(checked.sections.size()); ++m)
    model.Section(m) = checked.sections[static_cast<std::size_t>(m)];
}

Status CheckMembers(const AnalysisResults& results, const StructureModel& model,
                    const BlockRow& block_row, const MasterData& md, const MemberCheckInput& in,
                    MemberCheckTables& out) {
  // Resetting first means that an early return leaves empty tables.
  out.Reset(0);
  const int members = model.member_count;
  if (members <= 0) return {};
  // The second bound also keeps every member index inside s_first below.
  if (members > results.member_count || members >= kCheckTableMembers)
    return Status::Fail(
        Format("部材数 %d が計算結果 (%d) と合いません.", members, results.member_count));
  // The last check combination must exist in the results.
  if (!results.HasCase(results.max_load_case + kCheckCombinations))
    return Status::Fail("照査用の組合せの計算結果がありません.");
  out.Reset(members);
  const bool box = in.layout == 1;
  const bool d2 = in.two_d_option;

  std::vector<ThicknessProfile> profiles(static_cast<std::size_t>(members) + 1);
  for (int m = 1; m <= members; ++m)
    profiles[static_cast<std::size_t>(m)] = BuildThicknessProfile(in.layout, model, block_row, m);
  const DimensionSet& blk1 = block_row.At(1).working_set;
  // The joint bolt record sits right after the last member.
  const int joint = members + 1;

  std::array<int, 8> s_first[kCheckTableMembers];
  for (int k = 0; k < kCheckCombinations; ++k) {
    const int D = results.max_load_case + k + 1;
    // Rows and forces.
    for (int m = 1; m <= members; ++m) {
      const ModelMember& mem = model.Member(m);
      const MemberCaseResult& v = results.At(D, m);
      MemberCheckTable& tb = out.At(k, m);
      // Output points beyond the table's capacity are dropped.
      const int n = std::clamp(v.count, 0, kMaxRow);
      const MemberType t = mem.type;
      const int grp = CheckGroupOf(t);
      const double L = mem.length;
      // Rows are located once from combination 0's points, so every combination checks the same
      // sections.
      if (k == 0) s_first[m] = PointRows(mem, results.At(results.max_load_case + 1, m), n);
      tb.s = s_first[m];
      tb.max_index = v.max_index;
      tb.count = n;
      tb.type_code = t;
      tb.length = L;
      // Each combination refreshes the areas of the section the one before
      // it left, starting from the model's record.
      MemberSection& sec = out.sections[static_cast<std::size_t>(m)];
      if (k == 0) sec = model.Section(m);
      RefreshSectionAreas(sec, t, md, in.cast_cover);
      // Rows 0..n + 1 are reset. Outside the 2D option, slab seats take their height from block 1
      // except at row 1: e 0.3 and g 0.2 give 1000 × (0.1 + 0.2) = 300.
      for (int p = 0; p <= std::min(n + 1, kMaxRow); ++p) {
        CheckPointRecord& r = tb.Row(p);
        r = CheckPointRecord();
        r.member = m;
        r.type_code = t;
        for (int i = 0; i < kSectionHalf; ++i) r.k[static_cast<std::size_t>(i)] = sec.Current(i);
        if (IsSlabSeat(t) && !d2 && p != 1)
          SetHeight(r, RoundTo0(1000 * (blk1.e() / 3 + blk1.g())));
        // These depths are provisional; they are recomputed from rounded values once the heights
        // are final.
        r.k[11] = r.k[1] - r.k[10];
        r.k[19] = r.k[1] - r.k[18];
        r.k[4] = RoundTo0(r.k[4]);
      }
      for (int p = 1; p <= n; ++p) {
        int c = p;
        // Group 13 row 2 repeats point 1. Group 15 rows 2 and 3 repeat point 1, and rows n − 2 and
        // n − 1 repeat point n.
        if (grp == 13 && p == 2) c = 1;
        if (grp == 15 && (p == n - 2 || p == n - 1)) c = n;
        if (grp == 15 && (p == 2 || p == 3)) c = 1;
        TakeForces(tb.Row(p), v, c, n, mem.mirrored != 0, L);
      }
      if (d2) {
        for (int e = 0; e < 2; ++e) {
          const int from = tb.s[2 + 4 * e], to = tb.s[1 + 4 * e];
          // With the 2D option, rows s1 and s5 take the forces of s2 and s6 when that row's moment
          // is positive.
          if (ValidRow(from, n) && ValidRow(to, n) && tb.Row(from).M > 0) {
            CheckPointRecord& dst = tb.Row(to);
            const CheckPointRecord& src = tb.Row(from);
            dst.x = src.x;
            dst.M = src.M;
            dst.S = src.S;
            dst.N = src.N;
          }
        }
      }
    }
    // Box layout: each shoulder member's rows follow those of the wall of
    // the same rank.
    if (box) {
      std::vector<int> shoulders, walls;
      for (int m = 1; m <= members; ++m) {
        const MemberType t = model.Member(m).type;
        if (IsShoulder(t)) shoulders.push_back(m);
        if (IsIntermediateWall(t)) walls.push_back(m);
      }
      for (std::size_t i = 0; i < std::min(shoulders.size(), walls.size()); ++i) {
        MemberCheckTable& sh = out.At(k, shoulders[i]);
        MemberCheckTable& w = out.At(k, walls[i]);
        const int former = w.count;
        // The shoulder's rows are appended to the wall, limited to the room left in the table,
        // with x shifted by the wall length. Its far-end point rows are renumbered to match.
        const int added = std::min(sh.count, kMaxRow - former);
        for (int p = 1; p <= added; ++p) {
          CheckPointRecord r = sh.Row(p);
          r.x += w.length;
          r.type_code = w.type_code;
          w.Row(former + p) = r;
        }
        for (int e = 4; e < 8; ++e)
          if (sh.s[e] != 0 && sh.s[e] <= added) w.s[e] = sh.s[e] + former;
        if (w.max_index != 0) w.max_index += added;
        w.count = former + added;
        w.length += sh.length;
        sh.partner = walls[i];
        w.partner = shoulders[i];
        sh.former_count = w.former_count = former;
      }
    }
    for (int m = 1; m <= members; ++m) {
      const ModelMember& mem = model.Member(m);
      MemberCheckTable& tb = out.At(k, m);
      const int n = tb.count;
      const MemberType t = tb.type_code;
      // The refined maximum (no room when the member has 21 points).
      if (n + 1 <= kMaxRow && n >= 2) {
        CheckPointRecord& r = tb.Row(n + 1);
        r = tb.Row(2);
        const auto& ref = results.At(D, m).refined;
        r.x = mem.mirrored ? mem.length - ref[0] : ref[0];
        r.M = ref[1];
        r.S = ref[2];
        r.N = ref[3];
      }
      if (box && IsIntermediateWall(t) && n >= 1) {
        // In the box layout, the last row of an intermediate wall takes the bar values of section
        // 2 or 8.
        const int src = t == MemberType::kEndInnerWall ? 2 : 8;
        if (src <= members + 1) {
          const MemberSection& s2 = model.Section(src);
          auto& kk = tb.Row(n).k;
          kk[7] = s2.Current(13);
          kk[9] = s2.Current(15);
          kk[15] = s2.Current(21);
          kk[17] = s2.Current(23);
        }
      }
      if (IsCastInPlace(t) && n >= 1) {
        // The joint record holds its bolts as the members hold their bars
        // (k6 … k9 outer, k14 … k17 inner) and their areas in k12 and k20,
        // computed from the bolt-area table when the record was built.
        const MemberSection& js = model.Section(joint);
        // Rows 1 and n take the joint record's bars only where its area is smaller than the row's
        // own.
        const double outer = js.Current(12);
        const double inner = js.Current(20);
        for (int p : {1, n}) {
          CheckPointRecord& r = tb.Row(p);
          if (outer < r.k[12]) {
            for (int i = 6; i <= 9; ++i) r.k[static_cast<std::size_t>(i)] = js.Current(i);
            r.k[12] = outer;
            r.outer_joint_bars = true;
          }
          if (inner < r.k[20]) {
            for (int i = 14; i <= 17; ++i) r.k[static_cast<std::size_t>(i)] = js.Current(i);
            r.k[20] = inner;
            r.inner_joint_bars = true;
          }
        }
      }

      // Section height at the ends from the haunch.
      const ThicknessProfile& prof = profiles[static_cast<std::size_t>(m)];
      // h is the profile height in mm at the row's x, and d its difference from k1. double_delta
      // applies 2d instead of d; k18 always follows d, and k10 does so only when both_covers is
      // set.
      auto apply_end = [&](int p, bool double_delta, bool both_covers) {
        if (!ValidRow(p, n)) return;
        CheckPointRecord& r = tb.Row(p);
        const double h = RoundTo0(1000 * SectionHeightAt(prof, r.x));
        const double d = h - r.k[1];
        if (std::fabs(d) <= 0.0001) return;
        SetHeight(r, double_delta ? r.k[1] + 2 * d : h);
        r.k[18] += d;
        if (both_covers) r.k[10] += d;
      };
      if (IsIntermediateWall(t)) {
        apply_end(1, true, true);
        // Outside the box layout both ends of an intermediate wall use the doubled change; in the
        // box layout the far end takes h as it is.
        if (!box)
          apply_end(n, true, true);
        else
          apply_end(n, false, false);
      }
      const bool ends = IsSideWall(t) || IsBlockBottom(t) || (box && IsBlockTop(t));
      if (ends) {
        apply_end(1, false, false);
        if (n != 1) apply_end(n, false, false);
      }
      // Outside the box layout member 2 adjusts its first row and every other end top slab its
      // last row.
      if (!box && t == MemberType::kEndTop) apply_end(m == 2 ? 1 : n, false, false);
      if (IsToe(t)) apply_end(1, false, false);
      // Outside the 2D option, a side wall's s7 row with negative moment gets the unrounded height
      // difference added to k1 and k2.
      if (!d2 && IsSideWall(t) && ValidRow(tb.s[7], n) && tb.Row(tb.s[7]).M < 0) {
        CheckPointRecord& r = tb.Row(tb.s[7]);
        const double d = 1000 * SectionHeightAt(prof, r.x) - r.k[1];
        if (std::fabs(d) > 0.0001) {
          r.k[1] += d;
          r.k[2] += d;
        }
      }
      if (IsSideWall(t)) {
        const int b = mem.block;
        if (b >= 0 && b <= kMaxBlocks) {
          const DimensionSet& bs = block_row.At(b).working_set;
          // A side wall whose a and b differ gets a linear extra height along x: a 0.4 and b 0.6
          // give X = 100 mm, going from +X at x = W to −X at c/2 + H + f.
          if (std::fabs(bs.a() - bs.b()) > 0.001) {
            const double X = 1000 * (bs.b() - bs.a()) / 2;
            const double W = model.extents[1];
            for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) {
              CheckPointRecord& r = tb.Row(p);
              const double add = RoundTo0(Lerp(r.x, W, X, bs.c() / 2 + bs.H() + bs.f(), -X));
              r.k[1] += add;
              r.k[2] += add;
            }
          }
        }
      }
      // Depths are recomputed from rounded values now that the heights are final.
      for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) {
        auto& kk = tb.Row(p).k;
        kk[11] = RoundTo0(kk[1]) - RoundTo0(kk[10]);
        kk[19] = RoundTo0(kk[1]) - RoundTo0(kk[18]);
      }

      // Row settings.
      const int col = MaterialColumnOf(t);
      const CheckMaterial& mat = in.materials[static_cast<std::size_t>(col - 1)];
      // k28 carries σck of the member's material column.
      for (int p = 0; p <= std::min(n + 1, kMaxRow); ++p) tb.Row(p).k[28] = mat.sigma_ck;
      auto set_flag = [&](int p, bool CheckPointRecord::*flag) {
        if (ValidRow(p, n)) tb.Row(p).*flag = true;
      };
      // Without the 2D option the listed rows get shear correction; with it they get allowable
      // doubling instead.
      if (!d2) {
        set_flag(tb.s[3], &CheckPointRecord::shear_correction);
        set_flag(tb.s[7], &CheckPointRecord::shear_correction);
        if (IsSlabSeat(t))
          for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p)
            set_flag(p, &CheckPointRecord::shear_correction);
        if (IsCastInPlace(t)) {
          set_flag(3, &CheckPointRecord::shear_correction);
          set_flag(n - 2, &CheckPointRecord::shear_correction);
        }
      } else {
        auto dbl = [&](int p) { set_flag(p, &CheckPointRecord::allowable_doubling); };
        if (IsSideWall(t) || IsIntermediateWall(t)) {
          dbl(1);
          if (box) dbl(n);
        } else if (IsBlockTop(t) || IsBlockBottom(t)) {
          dbl(1);
          dbl(n);
        } else if (IsSlabSeat(t)) {
          dbl(1);
          dbl(2);
        } else if (IsUpperWall(t)) {
          dbl(n);
        } else if (IsToe(t)) {
          dbl(1);
        }
      }

      // Check bits.
      auto bits = [&](int p) -> int* { return ValidRow(p, n) ? &tb.Row(p).check_bits : nullptr; };
      auto set_bits = [&](int p, int v) {
        if (int* b = bits(p)) *b = v;
      };
      auto clear_bits = [&](int p, int v) {
        if (int* b = bits(p)) *b &= ~v;
      };
      // Every row starts with both checks. set_bits replaces the bits and clear_bits removes some;
      // invalid rows, such as a point row of 0, are ignored.
      for (int p = 0; p <= std::min(n + 1, kMaxRow); ++p)
        tb.Row(p).check_bits = kCheckBending | kCheckShear;
      const auto& s = tb.s;
      if (d2) {
        for (int i : {1, 2, 5, 6}) set_bits(s[i], kCheckShear);
      } else {
        set_bits(s[3], kCheckShear);
        set_bits(s[7], kCheckShear);
      }
      // The s0 and s4 rows are never checked for shear.
      clear_bits(s[0], kCheckShear);
      clear_bits(s[4], kCheckShear);
      if (IsSideWall(t) || IsBlockTop(t) || IsIntermediateWall(t) || IsBottomSlab(t)) {
        if (d2) {
          for (int i : {1, 2, 5, 6}) clear_bits(s[i], kCheckBending);
        } else {
          clear_bits(1, kCheckShear);
          clear_bits(n, kCheckShear);
          clear_bits(s[3], kCheckBending);
          clear_bits(s[7], kCheckBending);
        }
        // Outside mid walls, a refined maximum with negative moment is not checked for bending.
        if (t != MemberType::kMidWall && ValidRow(n + 1, n) && tb.Row(n + 1).M < 0)
          clear_bits(n + 1, kCheckBending);
      } else if (IsShoulder(t)) {
        for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) set_bits(p, kCheckBending);
      } else if (IsSlabSeat(t)) {
        clear_bits(1, kCheckShear);
        if (ValidRow(1, n) && tb.Row(1).M >= 0) clear_bits(1, kCheckBending);
        set_bits(2, kCheckShear);
        // Slab seat rows from 3 on are not checked at all.
        for (int p = 3; p <= std::min(n + 1, kMaxRow); ++p) set_bits(p, 0);
        if (!d2) set_bits(s[0], kCheckShear);
      } else if (IsTopSlab(t)) {
        if (d2) {
          clear_bits(1, kCheckBending);
          clear_bits(n, kCheckBending);
        } else {
          // Outside the 2D option, the end rows of a top slab are not checked.
          set_bits(1, 0);
          set_bits(n, 0);
        }
      } else if (IsCastInPlace(t)) {
        for (int p : {1, 2, n - 1, n}) set_bits(p, kCheckBending);
        set_bits(3, kCheckShear);
        set_bits(n - 2, kCheckShear);
        // Rows 2, 3, n − 2 and n − 1 take row 1's section values, including any joint-bar
        // substitution made there.
        if (ValidRow(1, n))
          for (int p : {2, 3, n - 2, n - 1})
            if (ValidRow(p, n) && p <= n) tb.Row(p).k = tb.Row(1).k;
      }
      // The maximum row is a bending row (and keeps a bending bit removed above).
      if (IsSlabSeat(t))
        set_bits(n + 1, 0);
      else
        clear_bits(n + 1, kCheckShear);
      for (int p = 0; p <= std::min(n + 1, kMaxRow); ++p) {
        CheckPointRecord& r = tb.Row(p);
        // The level-2 shear check applies only to combination 2 under the seismic coefficient
        // method with Cs below 1, on shear rows that are not slab seats or top slabs.
        r.l2_shear_check = k == 2 && in.seismic_coefficient_method && in.Cs < 1 &&
                           (r.check_bits & kCheckShear) && !IsSlabSeat(t) && !IsTopSlab(t);
      }

      // Evaluation.
      CheckPointContext ctx;
      ctx.material = mat;
      ctx.factors = in.factors;
      ctx.seismic_coefficient_method = in.seismic_coefficient_method;
      ctx.Cs = in.Cs;
      ctx.two_d_option = d2;
      ctx.correction_switches = in.correction_switches;
      ctx.flexure_rule = in.flexure_rule;
      if (k == 2) {
        // The capacity-design check takes its shear span at the member's
        // governing flexural section, the same for every row of the member.
        std::vector<const CheckPointRecord*> member_rows;
        bool any = false;
        for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) {
          member_rows.push_back(&tb.Row(p));
          any = any || tb.Row(p).l2_shear_check;
        }
        // When no row needs the capacity-design check, every row gets an empty basis.
        const CapacityDesignBasis basis =
            any ? MemberCapacityDesignBasis(member_rows, ctx) : CapacityDesignBasis{};
        for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) tb.Row(p).cd_basis = basis;
      }
      // The combination index is passed as the kind to both CheckPoint and ApplyCheckOverrides.
      for (int p = 1; p <= std::min(n + 1, kMaxRow); ++p) {
        CheckPoint(tb.Row(p), k, ctx);
        ApplyCheckOverrides(tb.Row(p), k, in.overrides);
      }
    }
  }
  return {};
}

}  // namespace vaultra
