/*
 * Builds the static load tables for the frame: cover pressure for each distinct cover depth, side
 * earth and water pressure down each side, external and internal water, member self-weights, cover
 * soil and rear-wheel loads. While rows are built, depths are handled as whole millimetres, so
 * that layer boundaries, the water table and the top and bottom of a side compare exactly.
 * PrepareStaticTables drives the rest. GroupCoverDepths must run first, because the cover_group it
 * stores on each member is later used by CoverLoadPerCategory to index the cover records, which
 * are pushed in group order. Each cover and side table is built twice, once from the single
 * backfill values and once from the ground strata.
 */
#include "model/pressure.h"

#include <algorithm>
#include <cmath>

#include "core/number.h"
#include "model/geometry.h"

namespace vaultra {

namespace {

const DimensionSet& Dims(const BlockRow& row, int k) {
  return row.At(std::clamp(k, 1, kMaxBlocks)).working_set;
}

// Metres to rounded whole millimetres, e.g. 2.3456 m gives 2346, so depths can be compared as
// integers.
int Mm(double z) {
  return static_cast<int>(RoundTo0(z * 1000));
}

// Runs once a side table is complete. Water pressure grows linearly below zw and is zero above it.
// The half columns rescale each level's increment and total by kh/k, with k floored at 0.001 so a
// zero coefficient cannot divide by zero.
void Totals(SidePressureTable& t, const std::array<double, 3>& k, const std::array<double, 3>& kh,
            double gamma_w, double zw) {
  for (SideRow& r : t.rows) {
    r.water = r.z > zw ? (r.z - zw) * gamma_w : 0;
    for (int l = 0; l < 3; ++l) {
      const auto i = static_cast<std::size_t>(l);
      const double ratio = kh[i] / std::max(k[i], 0.001);
      r.half_inc[i] = r.inc[i] * ratio;
      r.half_p[i] = r.p[i] * ratio;
    }
  }
}

}  // namespace

// Only block tops, slab seats and top slabs get a depth; all other members keep cover_group 0, as
// does any member whose midpoint lies in no span. Groups are numbered from 1 in the order they are
// first met.
void GroupCoverDepths(const BlockRow& row, StructureModel& tm, std::vector<CoverGroup>& groups) {
  groups.clear();
  for (int k = 1; k <= tm.member_count; ++k) {
    ModelMember& mb = tm.Member(k);
    mb.cover_group = 0;
    double t = 0;
    switch (mb.type) {
      case MemberType::kEndTop:
      case MemberType::kMidTop:
        t = Dims(row, mb.block).f();
        break;
      case MemberType::kSeatLeft:
        // A seat takes the thickness of the slab beside it: the previous member for a left seat,
        // the next one for a right seat, and zero at either end of the list.
        t = k > 1 ? Dims(row, tm.Member(k - 1).block).b() : 0;
        break;
      case MemberType::kSeatRight:
        t = k < tm.member_count ? Dims(row, tm.Member(k + 1).block).b() : 0;
        break;
      case MemberType::kTopSlab:
      case MemberType::kTopSlab2:
        t = Dims(row, mb.block).b();
        break;
      default:
        continue;
    }
    // Depth is depth_of_bottom_axis less extents[7] and the member thickness, rounded to
    // millimetres and floored at zero. Members whose depths round to the same millimetre share one
    // group.
    const double dc = (tm.depth_of_bottom_axis - tm.extents[7]) - t;
    const int mm = std::max(0, Mm(dc));
    const double x = (tm.Node(mb.node_i).x + tm.Node(mb.node_j).x) / 2;
    for (int q = 1; q <= tm.span_count && q + 1 <= tm.wall_count; ++q) {
      const double x0 = tm.walls.at(static_cast<std::size_t>(q)).x,
                   x1 = tm.walls.at(static_cast<std::size_t>(q + 1)).x;
      if (x < x0 || x > x1) continue;
      int found = 0;
      for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].depth_mm == mm) found = static_cast<int>(i) + 1;
      if (found > 0) {
        ++groups[static_cast<std::size_t>(found - 1)].members;
        mb.cover_group = found;
      } else {
        groups.push_back({mm, 1});
        mb.cover_group = static_cast<int>(groups.size());
      }
    }
  }
}

// c is the cover depth and w the water depth, both in mm. Rows run downwards: moist backfill to
// the water table or the cover base, then submerged backfill. E.g. c = 1500 and w = 1000 give a γt
// row of 0–1.0 m (water_row 1) and a γsub row of 1.0–1.5 m. With w = 2000 there is one γt row of
// 0–1.5 m, and water_row 999 marks water below the cover.
CoverRecord CoverPressureBackfill(const LoadsRecord& lr, int c, int w) {
  CoverRecord r;
  auto add = [&](int from, int to, double gamma) {
    CoverRow row;
    row.bottom = to * 0.001;
    row.gamma = gamma;
    row.t = (to - from) * 0.001;
    row.weight = gamma * row.t;
    row.cumulative = (r.rows.empty() ? 0 : r.rows.back().cumulative) + row.weight;
    row.vertical = lr.kav * row.weight;
    r.rows.push_back(row);
  };
  // With w = 0 and c > 0 the moist row is skipped, so the whole cover becomes one submerged row.
  if (w > 0 || c <= 0) {
    add(0, std::min(c, w), lr.gamma_t);
    if (std::min(c, w) == w) r.water_row = static_cast<int>(r.rows.size());
  }
  if (w < c) add(w, c, lr.gamma_sub);
  if (w >= c && w != 0 && r.water_row == 0) r.water_row = 999;
  double total = 0;
  for (const CoverRow& row : r.rows) {
    r.sigma_v += row.weight;
    total += row.t;
  }
  r.pv = lr.kav * r.sigma_v;
  r.zc = total;
  r.c = lr.cohesion;
  r.phi = lr.friction;
  r.s = ShearStrength(r.c, r.sigma_v, r.phi);
  return r;
}

// Layers are walked top down in mm and clipped at the cover depth c; layers of zero or negative
// thickness are skipped. A layer crossing the water table is not split: its whole row takes γsub
// when the row's bottom lies below w. Cohesion and friction come from the last layer reached.
CoverRecord CoverPressureStrata(const LoadsRecord& lr, const std::vector<GroundLayer>& layers,
                                int c, int w) {
  CoverRecord r;
  int g = 0;
  for (const GroundLayer& l : layers) {
    if (g >= c) break;
    const int len = Mm(l.t);
    if (len <= 0) continue;
    const int e = std::min(g + len, c);
    if (e - g > 0) {
      CoverRow row;
      row.bottom = e * 0.001;
      row.gamma = e > w ? l.gamma_sub : l.gamma;
      row.t = (e - g) * 0.001;
      row.weight = row.gamma * row.t;
      row.cumulative = (r.rows.empty() ? 0 : r.rows.back().cumulative) + row.weight;
      row.vertical = lr.kav * row.weight;
      r.rows.push_back(row);
      if (e == w) r.water_row = static_cast<int>(r.rows.size());
    }
    r.c = l.cohesion;
    r.phi = l.friction;
    g = e;
  }
  // When no layer contributes, one empty row keeps the table non-empty and the strength parameters
  // are zero.
  if (r.rows.empty()) {
    r.rows.push_back(CoverRow{});
    r.c = r.phi = 0;
  }
  for (const CoverRow& row : r.rows) r.sigma_v += row.weight;
  r.pv = lr.kav * r.sigma_v;
  // The depth actually reached, which is less than c when the layers run out first.
  r.zc = g * 0.001;
  r.s = ShearStrength(r.c, r.sigma_v, r.phi);
  return r;
}

// t, b and w are the top, bottom and water depths in mm. water_row starts at 0 for no water and at
// 999 for water not yet met. E.g. t = 2000, b = 6000, w = 3000 give γt 0–2.0 m (top_row 1), γt
// 2.0–3.0 m (water_row 2) and γsub 3.0–6.0 m. Each row's increment is k·γ·thickness per level, and
// p accumulates it.
SidePressureTable SidePressureBackfill(const LoadsRecord& lr, const GroundQuantities& gq, int t,
                                       int b, int w, double q) {
  SidePressureTable tb;
  tb.q = q;
  tb.water_row = w == 0 ? 0 : 999;
  auto add = [&](int from, int to, double gamma) {
    SideRow r;
    r.z = to * 0.001;
    r.gamma = gamma;
    r.t = (to - from) * 0.001;
    for (int l = 0; l < 3; ++l) {
      const auto i = static_cast<std::size_t>(l);
      r.inc[i] = gq.k[i] * gamma * r.t;
      r.p[i] = (tb.rows.empty() ? 0 : tb.rows.back().p[i]) + r.inc[i];
    }
    tb.rows.push_back(r);
    return tb.Count();
  };
  if (w >= 1) {
    const int k = add(0, std::min(t, w), lr.gamma_t);
    if (w <= t) tb.water_row = k;
    if (t <= w) tb.top_row = k;
  }
  if (w < t) tb.top_row = add(w, t, lr.gamma_sub);
  if (t < w) {
    const int to = std::min(b, w);
    const int k = add(t, to, lr.gamma_t);
    if (to == w) tb.water_row = k;
  }
  // The submerged bottom row starts at the deeper of the water table and the top, so it never
  // overlaps a row above.
  if (w < b) add(std::max(t, std::min(b, w)), b, lr.gamma_sub);
  Totals(tb, gq.k, gq.k_half, lr.gamma_w, w * 0.001);
  return tb;
}

// A layer that straddles the top depth t is split there and walked again, so that top_row falls on
// a row boundary. E.g. layers of 1.5 m and 2.0 m with t = 2500 and b = 5000 give rows ending at
// 1.5, 2.5 (top_row 2) and 3.5 m; the table stops there because the layers run out before b. The
// row count is capped at kMaxPressureRows.
SidePressureTable SidePressureStrata(const LoadsRecord& lr, const GroundQuantities& gq,
                                     const std::vector<GroundLayer>& layers, int t, int b, int w,
                                     double q) {
  SidePressureTable tb;
  tb.q = q;
  tb.water_row = w == 0 ? 0 : 999;
  bool top_found = false;
  int d = 0, carry = 0;
  std::size_t i = 0;
  while (i < layers.size() && d < b && tb.Count() < kMaxPressureRows) {
    const GroundLayer& l = layers[i];
    const int len = Mm(l.t);
    if (len <= 0) {
      ++i;
      continue;
    }
    int e = d + len - carry;
    carry = 0;
    bool again = false;
    if (d < t && t < e) {
      // Equal to the old carry plus t − d, i.e. the total length of this layer taken so far, so
      // the next pass uses only the remainder.
      carry = t - d + (len - (e - d));  // the part of the layer used so far
      e = t;
      again = true;
    }
    e = std::min(e, b);
    if (e - d > 0) {
      SideRow r;
      r.z = e * 0.001;
      r.gamma = e > w ? l.gamma_sub : l.gamma;
      r.t = (e - d) * 0.001;
      // Uses the layer's own coefficients when the ground quantities hold them, otherwise the
      // overall k.
      const std::array<double, 3>& k = i < gq.layers.size() ? gq.layers[i].ke : gq.k;
      for (int lv = 0; lv < 3; ++lv) {
        const auto j = static_cast<std::size_t>(lv);
        r.inc[j] = k[j] * r.gamma * r.t;
        r.p[j] = (tb.rows.empty() ? 0 : tb.rows.back().p[j]) + r.inc[j];
      }
      tb.rows.push_back(r);
      if (e == w) tb.water_row = tb.Count();
      if (e == t) {
        tb.top_row = tb.Count();
        top_found = true;
      }
    }
    d = e;
    if (!again) ++i;
  }
  // When t never falls on a row boundary (e.g. t = 0, or the layers end above it), the top is
  // taken as row 1.
  if (!top_found) tb.top_row = 1;
  Totals(tb, gq.k, gq.k_half, lr.gamma_w, w * 0.001);
  return tb;
}

// Depths in metres. The table stays empty when the water is at or below the bottom, within 1 mm.
// E.g. zw = 2, zt = 3, zb = 6 and γw = 10 give rows at 2 (0), 2 (0), 3 (10) and 6 (40), with dp
// values of 10 and 30.
ExternalWaterTable BuildExternalWaterTable(double zw, double zt, double zb, double gamma_w) {
  ExternalWaterTable t;
  if (zw + 0.001 > zb) return t;
  t.rows.push_back({"", zw, 0, 0, gamma_w, 0});
  auto add = [&](const char* name, double z) {
    WaterRow r;
    r.name = name;
    r.z = z;
    r.gamma_w = gamma_w;
    r.p = (z - zw) * gamma_w;
    r.dz = z - t.rows.back().z;
    r.dp = r.p - t.rows.back().p;
    t.rows.push_back(r);
  };
  add("地下水位", std::min(zb, zw));
  if (zt > zw) add("側面上部", zt);
  add("側面下部", zb);
  return t;
}

void ComputeMemberWeights(int layout, const BlockRow& row, const StructureModel& tm, double gamma1,
                          WeightTable& wt) {
  wt = WeightTable{};
  const bool box = layout == kLayoutBox;
  const double W = tm.frame_width;
  auto type_of = [&](int k) {
    return k >= 1 && k <= tm.member_count ? tm.Member(k).type : MemberType::kNone;
  };
  auto b_of = [&](int k) {
    return k >= 1 && k <= tm.member_count ? Dims(row, tm.Member(k).block).b() : 0.0;
  };
  for (int k = 1; k <= tm.member_count; ++k) {
    const ModelMember& mb = tm.Member(k);
    const double t0 = tm.Section(k).Current(1) / 1000, l0 = mb.length;
    const double xa = tm.Node(mb.node_i).x, xb = tm.Node(mb.node_j).x;
    // Ends within 1 mm of x = 0 or of the frame width mark a member on the left or right end.
    const bool left = std::min(xa, xb)<0.001, right = std::max(xa, xb)> W - 0.001;
    int r = 0;
    const char *name = "", *sym = "";
    double t = t0, l = l0;
    switch (mb.type) {
      case MemberType::kLeftWall:
      case MemberType::kRightWall:
        r = 1, name = "端部側壁", sym = "Ｗs1";
        // In the stand layout, end side walls use the mean of block 1's a and b as thickness
        // instead of the section value.
        t = box ? t0 : (Dims(row, 1).a() + Dims(row, 1).b()) / 2;
        break;
      case MemberType::kEndTop:
      case MemberType::kMidTop:
        r = 3, name = "頂版(ﾌﾞﾛｯｸ)", sym = "Ｗu1";
        break;
      case MemberType::kSeatRight:
      case MemberType::kSeatLeft: {
        const int other = mb.type == MemberType::kSeatRight ? k + 1 : k - 1;
        // A seat's thickness includes the b of the slab beside it.
        t = t0 + b_of(other);
        const bool slab = type_of(other) == MemberType::kTopSlab;
        if (box) {
          r = slab ? 7 : 8, name = slab ? "ｽﾗﾌﾞ掛部" : "ｽﾗﾌﾞ掛部(2)", sym = "Ｗu3";
        } else if (mb.type == MemberType::kSeatRight && left) {
          r = 5, name = "ｽﾗﾌﾞ掛部(端部ﾌﾞﾛｯｸ) ", sym = "Ｗu3-1";
        } else if (mb.type == MemberType::kSeatLeft && right) {
          // The right-end seat gets row 6 when its slab's b differs from block 2's b by at least
          // 0.1 mm; otherwise it shares row 5 with the left-end seat.
          const bool differ = std::fabs(Dims(row, 2).b() - b_of(other)) >= 0.0001;
          r = differ ? 6 : 5, name = differ ? "ｽﾗﾌﾞ掛部(端部ﾌﾞﾛｯｸ2)" : "ｽﾗﾌﾞ掛部(端部ﾌﾞﾛｯｸ) ",
          sym = "Ｗu3-1";
        } else {
          r = slab ? 7 : 8, name = slab ? "ｽﾗﾌﾞ掛部(中間ﾌﾞﾛｯｸ) " : "ｽﾗﾌﾞ掛部(中間ﾌﾞﾛｯｸ2)",
          sym = "Ｗu3-2";
        }
        break;
      }
      case MemberType::kEndUpperWall:
      case MemberType::kMidUpperWall:
        r = 9, name = "中間壁(上部)", sym = "Ｗs2";
        break;
      case MemberType::kEndInnerWall:
      case MemberType::kMidWall:
        // Inner walls are weighed over the full frame height rather than the member length.
        r = 11, name = "中間壁", sym = "Ｗs2", l = tm.frame_height;
        break;
      case MemberType::kEndBottom:
      case MemberType::kMidBottom:
        r = 13, name = "ﾌﾞﾛｯｸ底版部", sym = "Ｗb2";
        break;
      case MemberType::kLeftToe:
      case MemberType::kMidToeLeft:
      case MemberType::kMidToeRight:
      case MemberType::kRightToe:
        if (box)
          r = 15, name = "ﾌﾞﾛｯｸ底版張出部", sym = "Ｗb2";
        else if (left || right)
          r = 15, name = "端部ﾌﾞﾛｯｸ底版張出部", sym = "Ｗb2-1";
        else
          r = 17, name = "中間ﾌﾞﾛｯｸ底版張出部", sym = "Ｗb2-2";
        break;
      case MemberType::kTopSlab:
        r = 19, name = "頂版(ｽﾗﾌﾞ)", sym = "Ｗu2";
        break;
      case MemberType::kTopSlab2:
        r = 20, name = "頂版(ｽﾗﾌﾞ･2)", sym = "Ｗu2'";
        break;
      case MemberType::kCastSlab:
        r = 21, name = "底版ｺﾝｸﾘｰﾄ", sym = "Ｗb2";
        break;
      case MemberType::kCastSlab2:
        r = 22, name = "底版ｺﾝｸﾘｰﾄ(2)", sym = "Ｗb2'";
        break;
      case MemberType::kCastSlab3:
        r = 23, name = "底版ｺﾝｸﾘｰﾄ(3)", sym = "Ｗb2'";
        break;
      default:
        continue;
    }
    // Each member overwrites its row's t and len while n counts members, so wc uses the last
    // member's values for every member counted in that row.
    WeightRow& w = wt.rows.at(static_cast<std::size_t>(r));
    w.used = true;
    w.name = name;
    w.symbol = sym;
    w.t = t;
    w.len = l;
    w.w = RoundTo3(t * gamma1);
    ++w.n;
  }
  for (int r = 1; r <= 32; ++r) {
    WeightRow& w = wt.rows.at(static_cast<std::size_t>(r));
    w.wc = RoundTo3(w.w * w.len * w.n);
    wt.total += w.wc;
  }
  // Total weight spread over the frame width, with the width floored at 0.001, gives one reaction
  // used for all three levels.
  const double reaction = wt.total / std::max(W, 0.001);
  wt.reaction = {reaction, reaction, reaction};
}

void SetCoverShear(CoverRecord& r, const GroundQuantities& g) {
  // The coefficients the frame's top-slab shear takes (kh1, kh2 with its
  // floor of 0.3, at the cover's mid-depth), so the table prints the load
  // that is applied.
  for (std::size_t l = 0; l < 2; ++l) {
    CoverShear& sh = r.shear[l];
    const int level = static_cast<int>(l) + 1;
    sh.k = level == 1 ? g.kh1 : g.kh2;
    sh.kh = CoverInertiaCoefficient(g, level, r.zc);
    sh.tau = sh.kh * r.sigma_v;
    // Keeps the smaller of the seismic shear and the cover's shear strength s.
    sh.governing = std::min(sh.tau, r.s);
  }
}

// Block tops and stand-layout walls take pb; top slabs take ps. The load spreads over a width of
// 2·cover + 0.2 centred on the member's midpoint. E.g. P = 100 and cover = 1.5 give β = 0.9, a
// width of 3.2 and pw = 2·100·1.3·0.9 / (2.75·3.2) ≈ 26.59.
std::vector<WheelZone> RearWheelZones(int layout, const BlockRow& row, const StructureModel& tm,
                                      const LoadsRecord& lr, double cover_depth) {
  const bool box = layout == kLayoutBox;
  std::vector<WheelZone> zones;
  for (int k = 1; k <= tm.member_count; ++k) {
    const ModelMember& mb = tm.Member(k);
    if (mb.length < 0.001) continue;
    const bool stand_wall = !box && (IsSideWall(mb.type) || mb.type == MemberType::kMidWall);
    int kind = 0;
    if (mb.type == MemberType::kTopSlab) kind = 1;
    if (mb.type == MemberType::kTopSlab2) kind = 2;
    if (IsBlockTop(mb.type) || stand_wall) kind = 3;
    if (kind == 0) continue;
    const double P = kind == 3 ? lr.pb : lr.ps;
    double cover = cover_depth;
    // A slab's cover is reduced by how much its b exceeds the reference thickness: block 1's f in
    // the box layout, block 2's b otherwise.
    if (kind != 3)
      cover -= box ? Dims(row, mb.block).b() - Dims(row, 1).f()
                   : Dims(row, mb.block).b() - Dims(row, 2).b();
    // A negative cover would make the distribution width zero or negative.
    cover = std::max(cover, 0.0);
    const double bw = stand_wall ? 1.0 : Dims(row, mb.block).B();
    double beta = 0.9;
    // β drops to 0.9 only for P = 100 when the cover exceeds 1 m or the block's B is under 4.
    if ((cover <= 1 && bw >= 4) || P != 100) beta = 1.0;
    constexpr double kImpact = 0.3;
    const double w = 2 * cover + 0.2;
    const double pw = 2 * P * (1 + kImpact) * beta / (2.75 * w);
    const double x = (tm.Node(mb.node_i).x + tm.Node(mb.node_j).x) / 2;
    zones.push_back({k, x - w / 2, x + w / 2, pw, P, kImpact, beta, cover, w});
  }
  return zones;
}

// Each zone is clipped to [0, width], and zones with no overlap are dropped. Zones with equal pw
// and equal clipped width merge into one counted entry that keeps the first zone. per_width
// divides the summed pw × width by the width, floored at 0.1.
RearWheelReport SummariseWheelZones(const std::vector<WheelZone>& zones, double width) {
  RearWheelReport r;
  for (const WheelZone& z : zones) {
    const double w = std::min(z.right, width) - std::max(z.left, 0.0);
    if (w <= 0) continue;
    auto same = [&](const WheelReportEntry& e) {
      return std::fabs(e.pw - z.pw) < 0.0001 && std::fabs(e.width - w) < 0.0001;
    };
    auto it = std::find_if(r.entries.begin(), r.entries.end(), same);
    if (it != r.entries.end())
      ++it->count;
    else
      r.entries.push_back({z.pw, w, 1, z});
    r.total += z.pw * w;
  }
  r.per_width = r.total / std::max(width, 0.1);
  return r;
}

// Later checks override earlier ones, so a member matching more than one kind is filed under the
// last matching category. Pressure comes from the member's 1-based cover group and is 0 when the
// group is 0 or out of range. Entries merge on equal name, pressure and length.
CoverLoadTable CoverLoadPerCategory(const StructureModel& tm,
                                    const std::vector<CoverRecord>& cover) {
  CoverLoadTable t;
  for (int k = 1; k <= tm.member_count; ++k) {
    const ModelMember& mb = tm.Member(k);
    const char* name = nullptr;
    if (IsBlockTop(mb.type)) name = "ブロック頂版";
    if (IsTopSlab(mb.type)) name = "頂版スラブ";
    if (IsSlabSeat(mb.type)) name = "スラブ掛部";
    if (name == nullptr) continue;
    const int g = mb.cover_group;
    const double p = g >= 1 && g <= static_cast<int>(cover.size())
                         ? cover[static_cast<std::size_t>(g - 1)].pv
                         : 0;
    const double len = mb.length;
    auto same = [&](const CoverLoadEntry& e) {
      return e.name == name && std::fabs(e.p - p) < 0.0001 && std::fabs(e.len - len) < 0.0001;
    };
    auto it = std::find_if(t.entries.begin(), t.entries.end(), same);
    if (it != t.entries.end()) {
      it->force += p * len;
      ++it->count;
    } else {
      t.entries.push_back({name, p, len, p * len, 1});
    }
    t.total += p * len;
  }
  t.width = tm.frame_width;
  t.per_width = t.total / std::max(t.width, 0.1);
  return t;
}

// Backfill above the water table uses γt and below it γsub. Rows whose value is zero or negative
// are omitted, so with D ≤ zw only the first row appears. sum holds the running total.
CoverSoilRows CoverSoil(const LoadsRecord& lr, double D, double zw) {
  CoverSoilRows r;
  auto add = [&](const char* name, double t, double gamma) {
    const double value = lr.kav * t * gamma;
    if (value <= 0) return;
    r.rows.push_back({name, lr.kav, 0, t, gamma, value, 0});
    r.total += value;
    r.rows.back().sum = r.total;
  };
  add("埋戻土", std::min(D, zw), lr.gamma_t);
  add("地下水位", std::max(D - zw, 0.0), lr.gamma_sub);
  return r;
}

// Three cases by water depth: case 2 when the water lies above the side top, case 3 when it lies
// between top and bottom, and case 1 when it is at or below the bottom. Each row adds
// kah·γ·thickness to the running sum.
StaticEarthRows StaticEarthPressure(const LoadsRecord& lr, double zt, double zb, double zw) {
  StaticEarthRows r;
  auto add = [&](const char* name, double z, double gamma) {
    const double t = z - (r.rows.empty() ? 0.0 : r.rows.back().z);
    const double inc = lr.kah * gamma * t;
    r.rows.push_back(
        {name, lr.kah, z, t, gamma, inc, (r.rows.empty() ? 0 : r.rows.back().sum) + inc});
  };
  if (zt > zw) {
    r.case_mark = 2;
    add("地下水位", zw, lr.gamma_t);
    add("側面上部", zt, lr.gamma_sub);
    add("側面下部", zb, lr.gamma_sub);
  } else if (zw < zb) {
    r.case_mark = 3;
    add("側面上部", zt, lr.gamma_t);
    add("地下水位", zw, lr.gamma_t);
    add("側面下部", zb, lr.gamma_sub);
  } else {
    r.case_mark = 1;
    add("側面上部", zt, lr.gamma_t);
    add("側面下部", zb, lr.gamma_t);
  }
  return r;
}

// For each level the floor pressure is h·γw, spread over the frame width across the spans; e.g. h
// = 1, γw = 9.8, two spans of 3 m and a width of 7 give 9.8·6/7 = 8.4.
std::array<InternalWaterLevel, 3> InternalWaterSummary(const ModelRecord& model,
                                                       const StructureModel& tm, double gamma_w) {
  std::array<InternalWaterLevel, 3> out{};
  for (std::size_t l = 0; l < 3; ++l) {
    InternalWaterLevel& w = out[l];
    w.h = model.water_level[l];
    w.floor = w.h * gamma_w;
    w.reaction = tm.span_count * tm.mean_span * w.floor / std::max(tm.frame_width, 0.001);
  }
  return out;
}

// Resets all tables first. Cover and side tables are indexed by v (0 for backfill, 1 for strata),
// and side tables also by direction, using the transverse or the longitudinal model's top and
// bottom depths.
void PrepareStaticTables(const SeismicContext& ctx, StructureModel& tm, const StructureModel& lm,
                         const GroundQuantities& g, PressureTables& p) {
  const InputRecords& rec = *ctx.rec;
  const LoadsRecord& lr = rec.loads;
  p = PressureTables{};
  GroupCoverDepths(*ctx.row, tm, p.groups);
  // Cover and side tables use g.zw rounded to mm; static earth and external water below use
  // water_depth instead.
  const int w = Mm(RoundTo3(g.zw));
  for (int v = 0; v < 2; ++v) {
    for (const CoverGroup& grp : p.groups)
      p.cover[static_cast<std::size_t>(v)].push_back(
          v == 0 ? CoverPressureBackfill(lr, grp.depth_mm, w)
                 : CoverPressureStrata(lr, rec.ground.layers, grp.depth_mm, w));
    for (int d = 0; d < 2; ++d) {
      const StructureModel& m = d == kTransverse ? tm : lm;
      const int top = Mm(m.depth_of_top_axis), bottom = Mm(m.depth_of_bottom_axis);
      // Surcharge applies only to the transverse sides; longitudinal side tables get 0.
      const double q = d == kTransverse ? lr.q : 0.0;
      p.side[static_cast<std::size_t>(v)][static_cast<std::size_t>(d)] =
          v == 0 ? SidePressureBackfill(lr, g, top, bottom, w, q)
                 : SidePressureStrata(lr, g, rec.ground.layers, top, bottom, w, q);
    }
  }
  PressureReport& rep = p.report;
  for (std::size_t v = 0; v < 2; ++v) rep.cover_load[v] = CoverLoadPerCategory(tm, p.cover[v]);
  for (auto& variant : p.cover)
    for (CoverRecord& r : variant) SetCoverShear(r, g);
  rep.q = lr.q;
  rep.kah_q = lr.kah * lr.q;
  ComputeMemberWeights(ctx.layout, *ctx.row, tm, rec.materials.Column(1).gamma_c, p.weights);
  rep.cover_soil = CoverSoil(lr, rec.model.cover_depth, w * 0.001);
  double total = 0;
  for (const GroundLayer& l : rec.ground.layers) total += l.t;
  // Without ground water, 999 stands in so that the smaller value, normally the total layer
  // thickness, becomes water_depth.
  const double water = rec.model.ground_water ? rec.model.ground_water_depth : 999;
  p.water_depth = std::min(total, water);
  // Both directions share one table, built from the transverse model's depths.
  rep.static_earth[kTransverse] = rep.static_earth[kLongitudinal] =
      StaticEarthPressure(lr, tm.depth_of_top_axis, tm.depth_of_bottom_axis, p.water_depth);
  p.water = BuildExternalWaterTable(p.water_depth, tm.depth_of_top_axis, tm.depth_of_bottom_axis,
                                    lr.gamma_w);
  rep.internal_water = InternalWaterSummary(rec.model, tm, lr.gamma_w);
  rep.rear_wheel = SummariseWheelZones(
      RearWheelZones(ctx.layout, *ctx.row, tm, lr, rec.model.cover_depth), tm.frame_width);
}

}  // namespace vaultra
