/*
 * Derives the ground and seismic design quantities and the tables the load generators read.
 * ComputeGroundQuantities fills GroundQuantities from the ground layers, the loads page and the
 * model geometry: velocities, ground period and class, seismic coefficients, ground constants and
 * springs. ComputeSeismicTables must follow it, because it reads the periods, cz, springs, shear
 * moduli and layer velocities from that result. It also writes the response velocities back into
 * it, then builds the response-displacement, shear, inertia and hydrodynamic tables. Both need
 * non-null rec, row and transverse pointers; the longitudinal model may be null.
 */
#include "model/seismic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number.h"
#include "model/geometry.h"

namespace vaultra {

namespace {

constexpr double kPi = std::numbers::pi;

// Out-of-range block indices, including 0, read block 1 or the last block.
const DimensionSet& Dims(const BlockRow& row, int k) {
  return row.At(std::clamp(k, 1, kMaxBlocks)).working_set;
}

// Springs of one direction by formula. Heights and widths in m, areas in m2.
void FormulaSprings(const LoadsRecord& lr, const GroundQuantities& g, double height, double width,
                    double side_area, double bottom_area, bool round, SpringSet& s) {
  // Rounding applies only when round is set; the transverse call rounds and the longitudinal one
  // does not.
  auto r = [&](double v, int k) { return round ? RoundTo(v, k) : v; };
  for (int lv = 1; lv <= 2; ++lv) {
    const auto l = static_cast<std::size_t>(lv);
    if (lr.spring_formula == kSpringUnderground) {
      const double den = 1 - g.nu * g.nu;
      // kh = E·π / (4(1 − ν²)·height), with the denominator floored at 0.0001 so a zero height or
      // ν = 1 stays finite; the shear springs are a third.
      s.kh[l] = r(g.e[l] * kPi / std::max(den * 4 * height, 0.0001), 2);
      s.kv[l] = r(g.e[l] * kPi / std::max(den * 4 * width, 0.0001), 2);
      s.kss[l] = r(s.kh[l] / 3, 1);
      s.ksb[l] = r(s.kv[l] / 3, 1);
    } else {
      const RoadBridgeBasis b = RoadBridgeSpringBasis(lr, g, side_area, bottom_area, round);
      // k = k0·(√A / 0.3)^−0.75, so √A = 0.3 gives k0 itself and √A = 1.2 gives k0 / 2.83.
      const double kh = b.k0h * std::pow(std::max(b.root_side, 0.001) / 0.3, -0.75);
      const double kv = b.k0v * std::pow(std::max(b.root_bottom, 0.001) / 0.3, -0.75);
      s.kh[l] = r(kh, 2);
      s.kv[l] = r(kv, 2);
      s.kss[l] = r(0.3 * kh, 1);
      s.ksb[l] = r(0.3 * kv, 1);
    }
  }
}

}  // namespace

// Any class other than 1 and 2, including 0, gets (0.25, 1.07).
std::pair<double, double> EarthCoefficients(int soil_class) {
  switch (soil_class) {
    case 1:
      return {0.21, 0.90};
    case 2:
      return {0.24, 1.08};
    default:
      return {0.25, 1.07};
  }
}

RoadBridgeBasis RoadBridgeSpringBasis(const LoadsRecord& lr, const GroundQuantities& g,
                                      double side_area, double bottom_area, bool round) {
  // Indexed by eo_method clamped to 1..4, so index 0 is never read; the seismic coefficient method
  // doubles α.
  static constexpr double kAlphaRd[5] = {1, 1, 4, 4, 1};
  static constexpr double kAlphaSc[5] = {2, 2, 8, 8, 2};
  RoadBridgeBasis b;
  const int m = std::clamp(lr.eo_method, 1, 4);
  b.alpha = lr.method == kMethodSeismicCoefficient ? kAlphaSc[m] : kAlphaRd[m];
  // Eo method 4 derives Eo from N: the mean N for the side and the bottom N for the base.
  b.eoh = m == 4 ? 2800 * g.nm : lr.eoh;
  b.eov = m == 4 ? 2800 * g.nb : lr.eov;
  b.k0h = b.alpha * b.eoh / 0.3;
  b.k0v = b.alpha * b.eov / 0.3;
  // A zero area would make the power infinite.
  b.root_side = std::sqrt(std::max(side_area, 0.001));
  b.root_bottom = std::sqrt(std::max(bottom_area, 0.001));
  if (round) {
    b.root_side = RoundTo3(b.root_side);
    b.root_bottom = RoundTo3(b.root_bottom);
  }
  return b;
}

double ShearWaveVelocity(int soil, double n_value) {
  // N is capped at 99 for soil 1 and at 50 otherwise; soil 2 with N 8 gives 80·2 = 160 m/s.
  const double n = soil == 1 ? std::clamp(n_value, 0.0, 99.0) : std::clamp(n_value, 0.0, 50.0);
  // A zero N would give zero velocity and divide by zero in h/Vs, so it maps to 50 m/s.
  if (n == 0) return 50;
  return (soil == 1 ? 100.0 : 80.0) * std::cbrt(n);
}

ResponseVelocityBasis ResponseVelocityTerms(int level, double ts, int sv1_standard, int region,
                                            double cz) {
  ResponseVelocityBasis r;
  // The period is floored so log10 stays finite.
  const double t = std::max(ts, 0.001);
  auto power = [&](double b, double c) {
    r.kind = 1;
    r.b = b;
    r.c = c;
    r.raw = std::pow(10.0, b * std::log10(t) + c);
  };
  auto plateau = [&](double v) {
    r.kind = 2;
    r.v0 = v;
    r.raw = v;
  };
  if (level == 1 && sv1_standard == 1) {
    // Regions up to 1 form group 0, 2 and 3 group 1, and the rest group 2.
    const int group = region <= 1 ? 0 : region <= 3 ? 1 : 2;
    static constexpr double kLow[3][2] = {
        {1.28873, 0.0088825}, {1.28671, -0.063956}, {1.28998, -0.14418}};
    static constexpr double kMid[3][2] = {
        {0.48904, -0.47257}, {0.49252, -0.54211}, {0.48543, -0.62856}};
    static constexpr double kPlateau[3] = {0.24, 0.204, 0.168};
    if (t >= 0.5)
      plateau(kPlateau[group]);
    else if (t <= 0.25)
      power(kLow[group][0], kLow[group][1]);
    else
      power(kMid[group][0], kMid[group][1]);
  } else if (level == 1) {
    // A piecewise linear velocity in the period, scaled by cz; from 1.0 s on it is flat at
    // 0.25·cz.
    r.kind = 3;
    r.cz = cz;
    if (t < 0.2) {
      r.t0 = 0.1, r.v0 = 0.02, r.slope = 0.3;
    } else if (t < 1.0) {
      r.t0 = 0.2, r.v0 = 0.05, r.slope = 0.25;
    } else {
      r.t0 = 1.0, r.v0 = 0.25, r.slope = 0;
    }
    // The first segment extended toward zero period would turn negative.
    r.raw = std::max(r.v0 + (t - r.t0) * r.slope, 0.0) * cz;
  } else if (t < 0.7) {
    power(1.18329, 0.086385);
  } else {
    plateau(0.8);
  }
  return r;
}

double ResponseVelocity(int level, double ts, int sv1_standard, int region, double cz) {
  return RoundTo3(ResponseVelocityTerms(level, ts, sv1_standard, region, cz).raw);
}

double CoverInertiaCoefficient(const GroundQuantities& g, int level, double cover_depth) {
  // The reduction uses half the cover depth, the cover's mid-depth.
  return (1 - 0.015 * cover_depth / 2) * (level == 1 ? g.kh1 : g.kh2);
}

double ShearStrength(double c, double sigma_v, double phi_degrees) {
  return c + sigma_v * std::tan(phi_degrees * kPi / 180);
}

double HydroCoefficient(double ratio) {
  // The 4.0001 point makes ratios above 4 end on 1.0; ratio 0.75 gives 0.397 + 0.273·0.5 = 0.5335.
  static constexpr double kX[] = {0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 4.0001};
  static constexpr double kY[] = {0, 0.397, 0.67, 0.835, 0.921, 0.983, 0.996, 1.0};
  if (ratio <= 0) return 0;
  for (int i = 1; i < 8; ++i)
    if (ratio <= kX[i])
      return kY[i - 1] + (kY[i] - kY[i - 1]) * (ratio - kX[i - 1]) / (kX[i] - kX[i - 1]);
  return 1.0;
}

void ComputeGroundQuantities(const SeismicContext& ctx, GroundQuantities& g) {
  const InputRecords& rec = *ctx.rec;
  const LoadsRecord& lr = rec.loads;
  const StructureModel& tm = *ctx.transverse;
  const BlockRow& row = *ctx.row;
  const std::vector<GroundLayer>& layers = rec.ground.layers;
  // Resets the whole result so nothing from an earlier call survives.
  g = GroundQuantities{};
  for (const GroundLayer& l : layers) g.H += l.t;
  // Without groundwater the depth is taken as 999 and then clamped to H, so every layer counts as
  // above water.
  const double water = rec.model.ground_water ? rec.model.ground_water_depth : 999;
  g.zw = std::min(water, g.H);

  // Velocities and the ground period.
  double sum = 0, depth = 0;
  g.layers.resize(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    LayerSeismic& ls = g.layers[i];
    ls.vs = ShearWaveVelocity(layers[i].soil, layers[i].n_value);
    // Each h/Vs is rounded before summing; tg = 4·Σ h/Vs then sets class 1 below 0.2, 2 below 0.6,
    // else 3.
    ls.h_over_vs = RoundTo5(layers[i].t / ls.vs);
    depth += layers[i].t;
    ls.bottom = depth;
    ls.below_water = depth > g.zw + 0.001;
    sum += ls.h_over_vs;
  }
  g.tg = RoundTo3(4 * sum);
  g.ground_class = g.tg < 0.2 ? 1 : g.tg < 0.6 ? 2 : 3;
  g.cg = g.ground_class == 1 ? 0.8 : g.ground_class == 2 ? 1.0 : 1.2;
  static constexpr double kCz[5] = {1.0, 1.0, 0.85, 0.85, 0.7};
  // The region is clamped to 0..4 before indexing.
  g.cz = kCz[std::clamp(lr.region, 0, 4)];

  // Seismic coefficients.
  g.kh1 = 0.2 * g.cz * g.cg * (lr.sv1_standard == 1 ? 1.1 : 1.0);
  g.kh2_base = g.ground_class == 1 ? 0.8 : 0.6;
  g.kh2 = g.kh2_base * lr.cs;
  // The 0.3 floor on kh2 applies only when cs is below 1.
  if (lr.cs < 1 && g.kh2 < 0.3) g.kh2 = 0.3;
  const auto [a, b] = EarthCoefficients(lr.soil_class);
  g.k = {lr.kah, b * g.kh1 + a, (b * g.kh2_base + a) * lr.cs};
  for (int i = 0; i < 3; ++i)
    g.k_half[static_cast<std::size_t>(i)] = g.k[static_cast<std::size_t>(i)] / 2;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // Layers of soil 1 use the class 0 coefficients and all others class 2.
    const auto [la, lb] = EarthCoefficients(layers[i].soil == 1 ? 0 : 2);
    g.layers[i].ke = {lr.kah, lb * g.kh1 + la, (lb * g.kh2_base + la) * lr.cs};
  }

  // Ground constants.
  double gh = 0;
  for (const GroundLayer& l : layers) gh += RoundTo2(l.gamma * l.t);
  // H is floored at 1 for the depth averages.
  const double hd = std::max(g.H, 1.0);
  g.gamma_m = RoundTo3(gh / hd);
  // ν is the depth-weighted mean of 0.5 below water and 0.45 above.
  g.nu = RoundTo3(((g.H - g.zw) * 0.5 + g.zw * 0.45) / hd);
  for (int lv = 1; lv <= 2; ++lv) {
    const auto l = static_cast<std::size_t>(lv);
    // Per level, Ts = αd·tg under standard 1, else 1.25·tg; then Vsd = 4H / Ts, G = γm·Vsd² / 9.8
    // and E = 2(1 + ν)G.
    g.ts[l] = lr.sv1_standard == 1 ? RoundTo3(lr.alpha_d[l] * g.tg) : RoundTo3(1.25 * g.tg);
    g.vsd[l] = RoundTo3(4 * g.H / std::max(g.ts[l], 0.001));
    g.g[l] = RoundTo3(g.gamma_m * g.vsd[l] * g.vsd[l] / 9.8);
    g.e[l] = RoundTo3(2 * (1 + g.nu) * g.g[l]);
  }

  // Mean N over the structure's depth range, N at the structure bottom.
  double tn = 0, tt = 0, top = 0;
  // nb stays 10 without layers; otherwise it ends as the N of the deepest layer whose top lies
  // above the structure bottom.
  g.nb = 10;
  for (const GroundLayer& l : layers) {
    const double bot = top + l.t;
    // The overlap of the layer with the span between cover depth and structure bottom; nm weights
    // N by it and is 0 when no layer overlaps.
    const double t =
        std::max(0.0, std::min(bot, tm.depth_of_bottom) - std::max(top, tm.cover_depth));
    tn += RoundTo2(t * l.n_value);
    tt += t;
    if (top < tm.depth_of_bottom) g.nb = l.n_value;
    top = bot;
  }
  g.nm = tt > 0 ? tn / tt : 0;

  // Spring geometry, transverse.
  const DimensionSet& b1 = Dims(row, 1);
  if (ctx.layout == kLayoutBox) {
    // The box layout takes c + H + f of block 1; otherwise the mean of the two slab thicknesses
    // plus c + H.
    g.hs = b1.c() + b1.H() + b1.f();
  } else {
    const DimensionSet& s1 = Dims(row, tm.first_slab_block);
    const DimensionSet& s2 =
        Dims(row, tm.second_slab_block > 0 ? tm.second_slab_block : tm.first_slab_block);
    g.hs = (s1.b() + s2.b()) / 2 + b1.c() + b1.H();
  }
  g.len = RoundTo3(Dims(row, tm.left_end_block).L());
  g.width = RoundTo3(tm.extents[8]);
  // The cap flags are recorded before the values are limited to 999.
  g.hs_capped = g.hs > 999;
  g.len_capped = g.len > 999;
  g.width_capped = g.width > 999;
  g.hs = std::min(g.hs, 999.0);
  g.len = std::min(g.len, 999.0);
  g.width = std::min(g.width, 999.0);
  g.as = RoundTo3(g.len * g.hs);
  g.ab = RoundTo3(g.len * g.width);

  // Span measure of the longitudinal strip.
  g.wl = 0;
  g.wl_block = 0;
  // Over intermediate blocks only, keeps the largest span measure; the strict comparison keeps the
  // first block on ties.
  for (int k = 1; k <= tm.real_block_count; ++k) {
    const DimensionSet& s = Dims(row, k);
    if (s.kind != kBlockIntermediate) continue;
    const double bp = k > 1 ? Dims(row, k - 1).B() : 0;
    // The next block's width is read only below kMaxBlocks.
    const double bn = k < kMaxBlocks ? Dims(row, k + 1).B() : 0;
    const double e =
        ctx.layout == kLayoutBox ? bp / 2 + s.B() + 2 * s.a() + bn / 2 : bp / 2 + s.a() + bn / 2;
    if (e > g.wl) {
      g.wl = e;
      g.wl_block = k;
    }
  }
  if (g.wl_block > 0) {
    const DimensionSet& s = Dims(row, g.wl_block);
    g.wc = ctx.layout == kLayoutBox ? g.wl - (s.B() + 2 * s.a() + 2 * s.e())
                                    : g.wl - (s.a() + 2 * s.d());
  }

  // Springs.
  const double long_width = ctx.longitudinal ? ctx.longitudinal->extents[8] : 0;
  g.long_side_area = std::min(999.0, g.wl) * std::min(999.0, g.hs);
  g.long_bottom_area = std::min(999.0, g.wl) * std::min(999.0, long_width);
  // FEM and typed formulas take the springs from the loads page; FEM also computes per-layer
  // constants for the report.
  if (lr.spring_formula == kSpringFem || lr.spring_formula == kSpringTyped) {
    g.springs = lr.typed;
    if (lr.spring_formula == kSpringFem)
      for (std::size_t i = 0; i < layers.size(); ++i) {
        LayerSeismic& ls = g.layers[i];
        ls.nu = ls.below_water ? 0.5 : 0.45;
        ls.vsd_factor = ls.vs >= 300 ? 1.0 : 0.8;
        ls.vsd = ls.vsd_factor * ls.vs;
        ls.g = layers[i].gamma * ls.vsd * ls.vsd / 9.8;
        ls.e = 2 * (1 + ls.nu) * ls.g;
      }
  } else {
    FormulaSprings(lr, g, g.hs, g.width, g.as, g.ab, true, g.springs[kTransverse]);
    FormulaSprings(lr, g, g.hs, long_width, g.long_side_area, g.long_bottom_area, false,
                   g.springs[kLongitudinal]);
  }
}

HydroTable BuildHydroTable(double width, double stored_depth, double inner_height,
                           double kh_surface, double bottom_depth, double gamma_w) {
  HydroTable t;
  // The surface coefficient is reduced linearly with the bottom depth, and the water height is
  // limited to the inner height.
  t.kh = (1 - 0.015 * bottom_depth) * kh_surface;
  t.h = std::min(stored_depth, inner_height);
  // A level without stored water has no hydrodynamic pressure.
  if (t.h <= 0 || width <= 0) return t;
  t.pf = gamma_w * t.kh * width / 2;
  auto pressure = [&](double f, double h, double z) {
    // Westergaard-type pressure 7/8·f·γw·kh·√(h·z), never above the plateau pf.
    return std::min(7.0 / 8.0 * f * gamma_w * t.kh * std::sqrt(std::max(h * z, 0.0)), t.pf);
  };
  // (h + 0.25)·2 truncated and clamped to 1..4: h 0.6 gives 1 segment and h 1.3 gives 3.
  auto segments = [](double h) { return std::clamp(static_cast<int>((h + 0.25) * 2), 1, 4); };
  double curve_h = t.h;
  // Mode 1 applies when the water fills the inner height to within 0.01, giving a uniform pf.
  if (t.h >= inner_height - 0.01) {
    t.mode = 1;
    t.f = HydroCoefficient(width / t.h);
    t.rows = {{0, t.pf}, {t.h, t.pf}};
  } else if (t.h <= 1.5 * width * 0.5) {
    t.mode = 2;
    t.f = HydroCoefficient(width / t.h);
    const int n = segments(t.h);
    for (int k = 0; k <= n; ++k) {
      const double z = t.h * k / n;
      t.rows.push_back({z, pressure(t.f, t.h, z)});
    }
  } else {
    t.mode = 3;
    // Mode 3 samples the curve down to hf (about 0.71·width), then holds pf from hf to the full
    // depth.
    const double hf = 1.69 * (50.0 / 119.0) * width;
    curve_h = hf;
    t.f = HydroCoefficient(width / hf);
    const int n = segments(hf);
    for (int k = 0; k < n; ++k) {
      const double z = hf * k / n;
      t.rows.push_back({z, pressure(t.f, hf, z)});
    }
    t.rows.push_back({hf, t.pf});
    t.rows.push_back({t.h, t.pf});
  }
  // The report curve carries the unit weight of water like the pressure.
  for (int i = 0; i < 12; ++i)
    t.curve[static_cast<std::size_t>(i)] = pressure(t.f, curve_h, 0.5 * i);
  return t;
}

void ComputeSeismicTables(const SeismicContext& ctx, GroundQuantities& g, SeismicTables& s) {
  const InputRecords& rec = *ctx.rec;
  const LoadsRecord& lr = rec.loads;
  const StructureModel& tm = *ctx.transverse;
  const BlockRow& row = *ctx.row;
  const std::vector<GroundLayer>& layers = rec.ground.layers;
  s = SeismicTables{};
  for (int lv = 1; lv <= 2; ++lv) {
    const auto l = static_cast<std::size_t>(lv);
    // Writes the basis and rounded Sv back into g, which is why g is taken non-const.
    g.sv_basis[l] = ResponseVelocityTerms(lv, g.ts[l], lr.sv1_standard, lr.region, g.cz);
    g.sv[l] = RoundTo3(g.sv_basis[l].raw);
  }
  const double zt = tm.depth_of_top_axis, zb = tm.depth_of_bottom_axis;
  const double H = std::max(g.H, 0.001);

  // 1. Response-displacement earth pressure.
  for (int k = 1; k <= 5; ++k) {
    ResponseRow& r = s.response[static_cast<std::size_t>(k)];
    // Five rows spaced evenly from the top axis to the bottom axis, so row 5 has zero relative
    // displacement.
    r.z = zt + (zb - zt) * (k - 1) / 4;
    for (int lv = 1; lv <= 2; ++lv) {
      const auto l = static_cast<std::size_t>(lv);
      const double f = 2 / (kPi * kPi) * g.sv[l] * g.ts[l];
      // Unrounded: the relative displacement is a small difference of two
      // displacements, and a 0.01 mm grid would move the pressure by tenths
      // near the top of a shallow structure. The table rounds for print.
      r.u[l] = f * std::cos(kPi * r.z / (2 * H));
      r.ub[l] = f * std::cos(kPi * zb / (2 * H));
      r.du[l] = r.u[l] - r.ub[l];
      r.kh[l] = g.springs[kTransverse].kh[l];
      r.p[l] = r.kh[l] * r.du[l];
    }
  }

  // 2. Circumferential shear.
  auto layer_at = [&](double z) -> int {
    double top = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      // Depths beyond the last layer map to the last layer; -1 only when there are no layers.
      if (z < top + layers[i].t || i + 1 == layers.size()) return static_cast<int>(i);
      top += layers[i].t;
    }
    return -1;
  };
  // The seismic coefficient method without strata uses the loads page's unit weights and cohesion
  // instead of the layers.
  const bool backfill = lr.method == kMethodSeismicCoefficient && !lr.strata;
  auto overburden = [&](double z) {
    // Unit weight above the groundwater depth and submerged weight below it.
    if (backfill) return lr.gamma_t * std::min(z, g.zw) + lr.gamma_sub * std::max(z - g.zw, 0.0);
    double sv = 0, top = 0;
    for (const GroundLayer& l : layers) {
      const double bot = std::min(top + l.t, z);
      if (bot > top) {
        const double above = std::max(0.0, std::min(bot, g.zw) - top);
        sv += l.gamma * above + l.gamma_sub * (bot - top - above);
      }
      top += l.t;
      if (top >= z) break;
    }
    return sv;
  };
  // The cohesion and friction angle at depth z: the loads page's backfill
  // values in the seismic coefficient method, else those of the layer.
  auto soil_of = [&](double z, double& c, double& phi) {
    c = lr.cohesion;
    phi = lr.friction;
    if (backfill) return;
    const int i = layer_at(z);
    c = i >= 0 ? layers[static_cast<std::size_t>(i)].cohesion : 0;
    phi = i >= 0 ? layers[static_cast<std::size_t>(i)].friction : 0;
  };
  // γ and Vsd of the layer at depth z (Vsd = Vs, times 0.8 below 300 m/s).
  auto layer_constants = [&](double z, double& gamma, double& vsd) {
    const int i = layer_at(z);
    // Without layers the outputs keep their earlier values, which are 0 after the reset.
    if (i < 0) return;
    const double vs = g.layers[static_cast<std::size_t>(i)].vs;
    gamma = layers[static_cast<std::size_t>(i)].gamma;
    vsd = vs < 300 ? 0.8 * vs : vs;
  };
  // What the shear rows are made of, kept for the report.
  s.shear_z_top = zt;
  s.shear_z_bottom = zb;
  s.sigma_v_top = overburden(zt);
  s.sigma_v_bottom = overburden(zb);
  soil_of(zt, s.c_top, s.phi_top);
  soil_of(zb, s.c_bottom, s.phi_bottom);
  s.layer_modulus = lr.spring_formula != kSpringUnderground;
  if (s.layer_modulus) {
    layer_constants(tm.cover_depth, s.gamma_top, s.vsd_top);
    layer_constants(tm.depth_of_bottom, s.gamma_bottom, s.vsd_bottom);
  }
  for (int lv = 1; lv <= 2; ++lv) {
    const auto l = static_cast<std::size_t>(lv);
    // With "地中式" G(λ) at both depths, else γ·Vsd²/9.8 of the layer there.
    const double gt = s.layer_modulus ? s.gamma_top * s.vsd_top * s.vsd_top / 9.8 : g.g[l];
    const double gb = s.layer_modulus ? s.gamma_bottom * s.vsd_bottom * s.vsd_bottom / 9.8 : g.g[l];
    s.shear_g_top[l] = gt;
    s.shear_g_bottom[l] = gb;
    // τ = G / (πH)·Sv·Ts·sin(πz / 2H) at the top and bottom axis depths.
    double tau_top = gt / (kPi * H) * g.sv[l] * g.ts[l] * std::sin(kPi * zt / (2 * H));
    const double tau_bot = gb / (kPi * H) * g.sv[l] * g.ts[l] * std::sin(kPi * zb / (2 * H));
    // The seismic coefficient method replaces τtop with overburden times the cover inertia
    // coefficient at zt.
    if (lr.method == kMethodSeismicCoefficient) {
      s.cover_shear_depth = zt;
      s.cover_shear_sigma_v = s.sigma_v_top;
      s.cover_shear_kh[l] = CoverInertiaCoefficient(g, lv, zt);
      tau_top = s.cover_shear_sigma_v * s.cover_shear_kh[l];
    }
    s.strength_top[l] = ShearStrength(s.c_top, s.sigma_v_top, s.phi_top);
    s.strength_bottom[l] = ShearStrength(s.c_bottom, s.sigma_v_bottom, s.phi_bottom);
    auto& sh = s.shear[l];
    sh[0] = tau_top;
    sh[1] = tau_bot;
    // Rows 2 and 3 cap each shear by the soil strength at its depth.
    sh[2] = std::min(tau_top, s.strength_top[l]);
    sh[3] = std::min(tau_bot, s.strength_bottom[l]);
    sh[4] = (sh[2] + sh[3]) / 2;
  }

  // 3. Inertia.
  const MaterialsRecord& mat = rec.materials;
  const double g1 = mat.Column(1).gamma_c, g2 = mat.Column(2).gamma_c, g3 = mat.Column(3).gamma_c;
  const bool box = ctx.layout == kLayoutBox;
  // The block of the last member of a type, or 0 when the type is absent; callers then fall back
  // to another block.
  auto block_of_last = [&](int type) {
    const int m = tm.last_member_of_type[static_cast<std::size_t>(type)];
    return m > 0 ? tm.Member(m).block : 0;
  };
  const DimensionSet& lb = Dims(row, tm.left_end_block);
  const DimensionSet& sl = Dims(row, tm.first_slab_block);
  const int s2_block = block_of_last(20);
  const DimensionSet& s2 = Dims(row, s2_block > 0 ? s2_block : tm.first_slab_block);
  const int i_block = block_of_last(12);
  const DimensionSet& bi = Dims(row, i_block > 0 ? i_block : tm.left_end_block);
  const DimensionSet& bz = Dims(row, tm.first_zone > 0 ? tm.first_zone : tm.left_end_block);
  auto has = [&](int type) { return tm.last_member_of_type[static_cast<std::size_t>(type)] > 0; };
  auto add = [&](int r, bool upper, double z, double t, double gamma, const char* name) {
    // Rows whose member type does not occur in the model are skipped, leaving zeros.
    if (!has(r)) return;
    InertiaEntry e;
    e.row = r;
    e.upper = upper;
    e.name = name;
    e.z = z;
    e.t = t;
    e.gamma = gamma;
    e.w = t * gamma;
    for (int lv = 1; lv <= 2; ++lv) {
      const auto l = static_cast<std::size_t>(lv);
      // kh falls by 1.5 % per unit of depth, so z = 2 gives 0.97·kh; the load is rounded w·kh.
      e.kh[l] = RoundTo4((1 - 0.015 * z) * (lv == 1 ? g.kh1 : g.kh2));
      e.q[l] = RoundTo3(e.w * e.kh[l]);
      (upper ? s.inertia.upper : s.inertia.lower).at(static_cast<std::size_t>(r))[l] = e.q[l];
    }
    s.inertia.entries.push_back(e);
  };
  add(1, true, zt, lb.a(), g1, "端部側壁上");
  add(1, false, zb, lb.b(), g1, "端部側壁下");
  add(12, true, zt, box ? lb.a() : bi.a(), g1, "中間壁上");
  add(12, false, zb, box ? lb.a() : bi.a(), g1, "中間壁下");
  add(7, true, box ? zb - (lb.c() / 2 + lb.H() - lb.g() / 2) : zt, lb.g() + sl.b(), g1, "ｽﾗﾌﾞ掛部");
  // The second slab row is added only when its thickness differs from the first.
  if (std::fabs(s2.b() - sl.b()) >= 0.0001) add(8, true, zt, lb.g() + s2.b(), g1, "ｽﾗﾌﾞ掛部(2)");
  add(3, true, zt, lb.f(), g1, "頂版(ﾌﾞﾛｯｸ)");
  add(19, true, box ? zb - (lb.c() / 2 + lb.H() + sl.b() / 2) : zt, sl.b(), g2, "頂版(ｽﾗﾌﾞ)");
  add(20, true, box ? zb - (lb.c() / 2 + lb.H() + s2.b() / 2) : zt, s2.b(), g2, "頂版(ｽﾗﾌﾞ2)");
  add(box ? 13 : 15, true, zb, bz.b(), g1, "底版(ﾌﾞﾛｯｸ)");
  add(21, true, zb, bz.b(), g3, "底版(現場打ち部)");
  if (!box) {
    // In the stand layout row 13 repeats the values computed for row 15.
    s.inertia.upper[13] = s.inertia.upper[15];
    s.inertia.lower[13] = s.inertia.lower[15];
  }

  // 4. Hydrodynamic pressure per direction and level.
  const double inner = tm.extents[7] - tm.extents[5];
  const double long_width = RoundTo1(Dims(row, 1).L()) * rec.model.longitudinal_blocks;
  for (int d = 0; d < 2; ++d)
    for (int lv = 1; lv <= 2; ++lv) {
      const StructureModel* m = d == kTransverse ? ctx.transverse : ctx.longitudinal;
      // Without a longitudinal model the longitudinal tables use the transverse bottom axis depth.
      const double bottom = m ? m->depth_of_bottom_axis : zb;
      s.hydro[static_cast<std::size_t>(d)][static_cast<std::size_t>(lv)] =
          BuildHydroTable(d == kTransverse ? tm.mean_span : long_width, rec.model.water_level[lv],
                          inner, lv == 1 ? g.kh1 : g.kh2, bottom, lr.gamma_w);
    }
}

}  // namespace vaultra
