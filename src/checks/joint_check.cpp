/*
 * Computes the transverse joint check between blocks and derives the joint page's values from the
 * master tables. CheckTransverseJoints works out a compression and a tension capacity from the
 * bolt and mortar inputs, finds each level's extreme top-slab axial forces and formats four
 * coloured verdict labels. BuildJointLists fills the page lists by walking each master table from
 * its start until a blank entry, so a list index names the same master entry. The exception is the
 * mortar list, which skips materials of other classes; MortarStress therefore finds its material
 * by reading the item text. ResetJointDefaults finds items in those lists by their text and then
 * uses the list-change functions to fill the fields.
 */
#include "checks/joint_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/cp932.h"
#include "core/number.h"
#include "inputs/master_data.h"

namespace vaultra {

// ---- Transverse joint check ----

bool TransverseJointResult::ok() const {
  // The joint passes only when neither level fails in compression or tension.
  for (const auto& l : level)
    if (l.ng_compression || l.ng_tension) return false;
  return true;
}

TransverseJointResult CheckTransverseJoints(const TransverseJointInput& in) {
  TransverseJointResult r;
  // Bolt resistance is Ps·nB·AB. Compression also counts the mortar, σga·Ac·100 with Ac in cm²
  // turned to mm², and ×0.001 converts to kN. With the defaults, Ps 160, nB 1.33, AB 3.53 gives
  // 751.18, and σga 9.0 with Ac 2000 adds 1,800,000. That makes na_compression 1800.75 and
  // na_tension 0.75.
  const double bolts = in.Ps * in.nB * in.AB;
  r.na_compression = (bolts + in.sigma_ga * in.Ac * 100) * 0.001;
  r.na_tension = bolts * 0.001;
  for (int lv = 0; lv < 2; ++lv) {
    // Starting both extremes at 0 means a level whose forces are all tensile reports a compression
    // of 0, and the reverse.
    double smallest = 0, largest = 0;  // 0 when every force is of the other sign
    bool finite = true;
    for (const MemberEndAxial& m : in.members[lv]) {
      // Only top-slab members take part; every other member of the level is skipped.
      if (!IsTopSlab(m.type)) continue;
      for (double n : {m.first, m.last}) {
        // A single non-finite end force at a level makes both of that level's demands NaN, and the
        // comparisons below then fail it.
        finite = finite && std::isfinite(n);
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
      }
    }
    TransverseJointLevel& l = r.level[lv];
    // Compression is negative in the input, so the demand is the magnitude of the most negative
    // force.
    l.nmax_compression = finite ? std::fabs(smallest) : std::numeric_limits<double>::quiet_NaN();
    l.nmax_tension = finite ? largest : std::numeric_limits<double>::quiet_NaN();
    // Written so that a force or capacity that is no number fails.
    l.ng_compression = !(l.nmax_compression <= r.na_compression);
    l.ng_tension = !(l.nmax_tension <= r.na_tension);
  }
  // The order is level 1 compression, level 1 tension, level 2 compression, level 2 tension; each
  // label shows capacity, demand and verdict.
  static const char* const kFormats[4] = {
      "Lv1.圧縮  %9.1f  %9.1f   %s", "Lv1.引張  %9.1f  %9.1f   %s", "Lv2.圧縮  %9.1f  %9.1f   %s",
      "Lv2.引張  %9.1f  %9.1f   %s"};
  for (int k = 0; k < 4; ++k) {
    // k / 2 selects the level and an odd k selects tension, matching the order of kFormats.
    const TransverseJointLevel& l = r.level[k / 2];
    const bool tension = k % 2 == 1;
    const bool ng = tension ? l.ng_tension : l.ng_compression;
    r.labels[k] = Format(kFormats[k], tension ? r.na_tension : r.na_compression,
                         tension ? l.nmax_tension : l.nmax_compression, ng ? "N.G." : "O.K.");
    r.colours[k] = ng ? kColourRed : kColourBlue;
  }
  return r;
}

JointErrorTexts JointErrors(const std::array<bool, 2>& capacity_ok,
                            const std::array<bool, 2>& opening_ok) {
  JointErrorTexts t;
  // Each failing level appends its text once, so failing at both levels repeats it. err_bolt is
  // never filled here.
  for (int lv = 0; lv < 2; ++lv) {
    if (!capacity_ok[lv]) t.err_pc += "縦方向耐力エラー";
    if (!opening_ok[lv]) t.err_bosui += "防水性能エラー";
  }
  return t;
}

// ---- Preparation step ----

double PolygonArea(const std::vector<Point2>& pts) {
  // Shoelace formula; the index (i + 1) % n closes the polygon back to its first point. For the
  // unit square (0,0),(1,0),(1,1),(0,1) the terms are 0, 1, 1 and 0, which gives 2 / 2 = 1. An
  // empty list gives 0, and fabs makes the winding direction irrelevant.
  double s = 0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2& a = pts[i];
    const Point2& b = pts[(i + 1) % n];
    s += a.first * b.second - b.first * a.second;
  }
  return std::fabs(s) / 2;
}

double LargestBlockWeight(const std::vector<BlockShape>& blocks, bool box_layout, double gamma_c1,
                          double L1) {
  double largest = 0;
  for (const BlockShape& b : blocks) {
    // Only blocks whose kind lies between kBlockLeftEnd and kBlockRightEnd are weighed.
    if (b.kind < kBlockLeftEnd || b.kind > kBlockRightEnd) continue;
    double area = PolygonArea(b.outer);
    if (box_layout) area -= PolygonArea(b.opening);
    // The largest weight per unit length is kept and multiplied by L1 once at the end. No
    // qualifying block gives 0.
    largest = std::max(largest, area * gamma_c1);
  }
  return largest * L1;
}

double InitialTensileStress(double block_weight, double Ap) {
  // The divisor is floored at 0.1. Ap 1.33 gives 2.66, so a 50 kN block gives 50000 / 2.66 ≈
  // 18797. Ap 0.02 would give 0.04, which is raised to 0.1.
  double divisor = 2 * Ap;
  if (divisor < 0.1) divisor = 0.1;
  return block_weight * 1000 / divisor;
}

// ---- Lists ----

JointLists BuildJointLists(const MasterData& md) {
  JointLists l;
  // Each list stops at its first entry with a zero value or an empty name, and each item gets a
  // leading space.
  for (const NamedPair& p : md.bolt_types) {
    if (p.value1 == 0) break;
    l.bolt_types.push_back(" " + p.name);
  }
  for (const NamedPair& p : md.bolt_sizes) {
    if (p.name.empty()) break;
    l.bolt_sizes.push_back(" " + p.name);
  }
  // index counts every material, not only mortar, so mortar_record holds master-table indexes.
  int index = 0;
  for (const MaterialClass& m : md.materials) {
    if (m.class_number == 5) {
      // A strength of 20 becomes "   20.00"; ResetJointDefaults searches for "20." and
      // MortarStress reads the number back.
      l.mortar.push_back(Format(" %7.2f", m.strength));
      l.mortar_record.push_back(index);
    }
    ++index;
  }
  for (const NamedPair& p : md.pc_strengths) {
    if (p.value1 == 0) break;
    l.pc_kinds.push_back(" " + p.name);
  }
  for (const PcBarSize& p : md.pc_sizes) {
    if (p.value1 == 0) break;
    l.pc_sizes.push_back(Format("%5.1f mm", p.value1));
  }
  for (const NamedPair& p : md.rebar_sizes) {
    // The rebar list also ends at the first name containing "M".
    if (p.name.empty() || FindText(p.name, "M") != std::string::npos) break;
    l.rebar_sizes.push_back(" " + p.name);
  }
  return l;
}

int FindItemContaining(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (FindText(items[i], text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

double BarDiameterOfItem(const std::string& item) {
  return SizeNumber(Trim(item));
}

// ---- List changes ----

double BoltShearStress(const MasterData& md, int index) {
  // The list index is used directly as the master-table index. This holds because each list is
  // built from the table's leading entries in order; an index outside the table is not checked.
  return md.bolt_types[index].value1;
}

double BoltArea(const MasterData& md, int index) {
  return 100 * md.bolt_sizes[index].value1;
}

std::optional<double> MortarStress(const MasterData& md, const std::string& item) {
  const std::optional<double> v = TryReadReal(item);
  if (!v) return std::nullopt;
  for (const MaterialClass& m : md.materials)
    if (m.class_number == 5 && std::fabs(m.strength - *v) < 0.001) return m.Column(9);
  return std::nullopt;
}

std::pair<double, double> PcStrengths(const MasterData& md, int index) {
  return {md.pc_strengths[index].value1, md.pc_strengths[index].value2};
}

double PcBarArea(const MasterData& md, int index) {
  return md.pc_sizes[index].value2;
}

double PcBarCount(bool box_layout) {
  return box_layout ? 4 : 3;
}

double DistributionBarArea(const MasterData& md, int index) {
  return 100 * md.rebar_sizes[index].value1;
}

double ConnectingBoltForce(const MasterData& md, int index) {
  return md.bolt_sizes[index].value2;
}

double AnchorPerimeter(const std::string& item) {
  const std::size_t p = FindText(item, "D");
  // Reads the number after the first "D", or 0 when there is none. "D16" gives 16 × 3.001 × 0.1 =
  // 4.8016, which RoundTo0 brings to a whole number before it is multiplied by 10.
  const double D = p == std::string::npos ? 0 : ReadReal(std::string_view(item).substr(p + 1));
  return 10 * RoundTo0(D * 3.001 * 0.1);
}

// ---- Defaults ----

void ResetJointDefaults(JointDefaults& f, const MasterData& md, const JointLists& lists,
                        bool box_layout, double L1, double Ac) {
  // Each default is applied only when its item is found; otherwise the selection and its value
  // stay as they were.
  if (int k = FindItemContaining(lists.bolt_types, "SS400"); k >= 0) {
    f.bolt_type = k;
    f.Ps = BoltShearStress(md, k);
  }
  if (int k = FindItemContaining(lists.bolt_sizes, "M24"); k >= 0) {
    f.bolt_size = k;
    f.AB = BoltArea(md, k);
  }
  // Two bolts per metre for L1 of at least 1.6, 1.33 otherwise.
  f.nB = L1 >= 1.6 ? 2.0 : 1.33;
  if (int k = FindItemContaining(lists.mortar, "20."); k >= 0) {
    f.mortar = k;
    // σga changes only when the item reads as a number and a class-5 material has that strength.
    if (const auto s = MortarStress(md, lists.mortar[static_cast<std::size_t>(k)])) f.sigma_ga = *s;
  }
  f.Ac = Ac;
  // pc_kind itself is not reset; its strengths are refreshed only when it indexes the current
  // list.
  if (f.pc_kind >= 0 && f.pc_kind < static_cast<int>(lists.pc_kinds.size())) {
    const auto [ppu, ppy] = PcStrengths(md, f.pc_kind);
    f.Ppu = ppu;
    f.Ppy = ppy;
  }
  if (int k = FindItemContaining(lists.pc_sizes, "13."); k >= 0) {
    f.pc_size = k;
    f.Ap = PcBarArea(md, k);
    f.np = PcBarCount(box_layout);
  }
  if (int k = FindItemContaining(lists.rebar_sizes, "D13"); k >= 0) {
    f.dist_bar = k;
    f.As = DistributionBarArea(md, k);
  }
}

double JointEffectiveArea(const BlockRow& row, int real_block_count) {
  // Starting at 1000 caps the result at 10,000,000 when there are no slab blocks and no block 1.
  double m = 1000;
  // k stops before real_block_count, so the last block is excluded, and it also stops at
  // kMaxBlocks.
  for (int k = 1; k < real_block_count && k <= kMaxBlocks; ++k) {
    const DimensionSet& s = row.At(k).working_set;
    if (s.kind == kBlockSlab) m = std::min(m, s.b());
  }
  if (real_block_count >= 1) m = std::min(m, row.At(1).working_set.f());
  // A smallest b of 0.2 gives 2000, the same as the default Ac.
  return 10000 * m;
}

std::optional<double> DistributionBarCount(const BlockRow& row, int first_zone, int last_zone) {
  std::optional<double> ns;
  // Zones before 1 are skipped, and the range stops at kMaxBlocks.
  for (int k = std::max(first_zone, 1); k <= last_zone && k <= kMaxBlocks; ++k) {
    const DimensionSet& s = row.At(k).working_set;
    if (s.kind != kBlockCastInPlace) continue;
    // The max with 1 keeps narrow zones at one bar. For B 0.1 the term is 0.333 − 1 + 0.4999 ≈
    // −0.167, which rounds to no more than 0, so 1 is used.
    const double v = std::max(1.0, 2 * RoundTo0(s.B() / 0.3 - 1 + 0.4999));
    // The largest count over the cast-in-place zones wins; with no such zone the result stays
    // empty.
    ns = ns ? std::max(*ns, v) : v;
  }
  return ns;
}

}  // namespace vaultra
