/*
 * Turns the inputs' choice codes into the labels and sentences the report prints, and writes the
 * seismic and ground-spring derivations as formula lines with the calculation's own values put in.
 * The Print functions read the loads record, ground quantities and seismic tables held by ctx.src.
 * Of these functions, only PrintSprings checks that the records and ground are present before
 * using them. Each takes the current y, advances it through ReportLine, ctx.Block or kStepLine,
 * and returns the new y, so callers chain them down a page. PrintSprings picks one template block
 * by the loads page's spring formula and fills its fields with successive Fill calls that carry no
 * field name, so their order is what places each value.
 */
#include "report/design_texts.h"

#include <algorithm>
#include <cmath>

#include "core/cp932.h"
#include "core/number.h"
#include "draw/report_template.h"
#include "draw/report_text.h"
#include "report/check_pages.h"

namespace vaultra {

// Index 0 gives the stand type and 2 the mini gate; 1 and any other value fall to the box type.
const char* FacilityTypeName(int type_list_index) {
  switch (type_list_index) {
    case 0:
      return "スタンド型";
    case 2:
      return "ミニゲート";
    default:
      return "ボックス型";
  }
}

const char* MethodName(int method) {
  // Every method code other than kMethodSeismicCoefficient reads as the response displacement
  // method.
  return method == kMethodSeismicCoefficient ? "震度法" : "応答変位法";
}

const char* RegionName(int region) {
  static const char* const kNames[] = {"Ａ１地域", "Ａ２地域", "Ｂ１地域", "Ｂ２地域", "Ｃ地域"};
  // Clamping keeps the index inside the five names: region -1 prints "Ａ１地域" and 7 prints "Ｃ地域".
  return kNames[std::clamp(region, 0, 4)];
}

const char* SoilName(int soil) {
  // Soil codes other than 1 and 2 give an empty label.
  return soil == 1 ? "粘性土" : soil == 2 ? "砂質土" : "";
}

const char* GroundClassName(int ground_class) {
  static const char* const kNames[] = {"Ⅰ種", "Ⅱ種", "Ⅲ種"};
  // The class is 1-based: it is clamped to 1..3 and shifted to an index, so 0 prints "Ⅰ種" and 5
  // prints "Ⅲ種".
  return kNames[std::clamp(ground_class, 1, 3) - 1];
}

const char* BackfillSentence(int soil_class) {
  // Class 1 is sand and gravel and 2 is sandy soil; every other value, including 0, gives the
  // cohesive-soil sentence.
  switch (soil_class) {
    case 1:
      return "背面土は砂及び砂れきとする。";
    case 2:
      return "背面土は砂質土とする。";
    default:
      return "背面土は粘性土とする。";
  }
}

std::string SpringFormulaText(int sv1_standard, int spring_formula) {
  static const char* const kFormula[] = {"（地中式）", "（道路橋式）", "（ＦＥＭ）",
                                         "（任意入力）"};
  // Standard 1 names the sewerage guideline and any other value the parking guideline; the formula
  // is clamped to 0..3, so standard 1 with formula 1 gives "下水道指針（道路橋式）".
  return std::string(sv1_standard == 1 ? "下水道指針" : "駐車場指針") +
         kFormula[std::clamp(spring_formula, 0, 3)];
}

double PeriodFactor(const LoadsRecord& lr, int level) {
  // Under any standard other than 1, the factor is 1.25 for both levels and alpha_d is not read.
  return lr.sv1_standard == 1 ? lr.alpha_d.at(static_cast<std::size_t>(level)) : 1.25;
}

std::vector<std::string> PeriodTerms(const std::vector<GroundLayer>& layers,
                                     const GroundQuantities& g) {
  std::vector<std::string> out;
  // Only layers present in both lists get a term, so the shorter list sets the count.
  const std::size_t n = std::min(layers.size(), g.layers.size());
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(Format("%.3f/%.1f", layers[i].t, g.layers[i].vs));
  return out;
}

double PrintExpansion(ReportContext& ctx, double y, std::string_view lead,
                      const std::vector<std::string>& terms) {
  // The width is counted in bytes of the std::string, not in characters, so each full-width
  // character uses more than one unit of it.
  constexpr std::size_t kWidth = 92;
  // Continuation lines are indented by the lead's byte length, so the terms line up under the
  // first one.
  const std::string indent(lead.size(), ' ');
  std::string line(lead);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    // Each term but the last is followed by " ＋ "; the last one closes the bracket.
    const std::string piece = terms[i] + (i + 1 < terms.size() ? " ＋ " : " ）");
    // The line breaks before a piece that would pass the width, but never while it holds only the
    // lead or indent, so an overlong piece still prints and the loop cannot break forever.
    if (line.size() + piece.size() > kWidth && line.size() > lead.size()) {
      y += kStepLine;
      PrintLine(ctx.pe, 1.0, y, line);
      line = indent;
    }
    line += piece;
  }
  // The last line always prints; with no terms, that is the lead alone.
  y += kStepLine;
  PrintLine(ctx.pe, 1.0, y, line);
  return y;
}

namespace {

constexpr auto& Fill = FillNext;

// The spring table: Kh, Kv, Kss, Ksb rows, each for level 1 and level 2.
void FillSpringTable(PrintEngine& pe, const SpringSet& s) {
  // This fills eight values in the order Kh, Kv, Kss, Ksb, each with level 1 then level 2; index 0
  // of each set is not printed.
  for (const auto* row : {&s.kh, &s.kv, &s.kss, &s.ksb})
    for (std::size_t l = 1; l <= 2; ++l) Fill(pe, (*row)[l]);
}

// Two numbers as a checker reads them: half-up to d decimals.
std::string Num(double x, int d) {
  return Format("%.*f", d, ForPrint(x, d));
}

// The areas of the "道路橋式" springs and Kh, Kv with the values put in.
double PrintRoadBridgeTerms(ReportContext& ctx, double y, const RoadBridgeBasis& b,
                            const SpringSet& s, bool longitudinal) {
  // This needs ctx.src.ground set; PrintSprings returns early without it before calling here.
  const GroundQuantities& g = *ctx.src.ground;
  // Ａs = Ｌ·ｈs, Ａb = Ｌ·ｗ (Ｌ the block length; along the row Ｗl).
  const double w =
      longitudinal ? (ctx.src.longitudinal ? ctx.src.longitudinal->extents[8] : 0) : g.width;
  // Along the row, the length is Ｗl and the length, height and width are capped at 999.0 for
  // printing; the transverse values print as they stand. The longitudinal width is extents[8], or
  // 0 without a longitudinal record.
  const std::string len = longitudinal ? "Ｗl" : "Ｌ";
  const double l = longitudinal ? std::min(999.0, g.wl) : g.len;
  const double h = longitudinal ? std::min(999.0, g.hs) : g.hs;
  // The areas are the stored ones, not l × h, so the printed result is the value the calculation
  // used.
  const double areas[2] = {longitudinal ? g.long_side_area : g.as,
                           longitudinal ? g.long_bottom_area : g.ab};
  y = ReportLine(ctx, y,
                 "    Ａs ＝ " + len + "・ｈs ＝ " + Num(l, 3) + " × " + Num(h, 3) + " ＝ " +
                     Num(areas[0], 3) + " [m2]   （ｈs：側壁の高さ）");
  y = ReportLine(ctx, y,
                 "    Ａb ＝ " + len + "・ｗ ＝ " + Num(l, 3) + " × " +
                     Num(longitudinal ? std::min(999.0, w) : w, 3) + " ＝ " + Num(areas[1], 3) +
                     " [m2]   （ｗ：底版の幅）");
  // The transverse roots are rounded to 0.001 before use, the longitudinal
  // ones are not: printed to 0.000001 there.
  const struct {
    const char* name;
    double k0, root, k;
  } rows[] = {{"Ｋh ＝ ｋho（ＢＨ／0.3）^(－3/4) ＝ ", b.k0h, b.root_side, s.kh[1]},
              {"Ｋv ＝ ｋvo（ＢＶ／0.3）^(－3/4) ＝ ", b.k0v, b.root_bottom, s.kv[1]}};
  // Each row prints ｋo × (root／0.3)^(−3/4) ＝ K with the level 1 spring only.
  for (const auto& r : rows)
    y = ReportLine(ctx, y,
                   std::string("    ") + r.name + Num(r.k0, 2) + " ×（" +
                       Num(r.root, longitudinal ? 6 : 3) + "／0.3）^(－3/4) ＝ " + Num(r.k, 2) +
                       " [kN/m3]");
  return y;
}

}  // namespace

// This reads the loads record and the ground quantities with no null check, so callers must have
// both.
double PrintSeismicCoefficientTerms(ReportContext& ctx, double y) {
  const LoadsRecord& lr = ctx.src.records->loads;
  const GroundQuantities& g = *ctx.src.ground;
  // The earth coefficient is a + b·kh, with a and b chosen by the backfill soil class.
  const auto [a, b] = EarthCoefficients(lr.soil_class);
  const bool sewer = lr.sv1_standard == 1;
  // Under the sewerage guideline the printed product gains "× 1.1"; the result shown is always the
  // stored kh1.
  y = ReportLine(ctx, y,
                 "    ｋh1 ＝ " + Num(g.cz, 2) + " × " + Num(g.cg, 2) + " × 0.20" +
                     (sewer ? " × 1.1" : "") + " ＝ " + Num(g.kh1, 3));
  // cs·kh2o is recomputed only to tell whether the stored kh2 was raised by the floor.
  const double product = g.kh2_base * lr.cs;
  std::string kh2 = "    ｋh2 ＝ ｃs・ｋh2o ＝ " + Num(lr.cs, 2) + " × " + Num(g.kh2_base, 3) +
                    " ＝ " + Num(product, 3);
  // The floor note appears only when the stored kh2 differs from the product: cs 0.5 and kh2o 0.5
  // give 0.250, and a stored 0.300 adds "＜ 0.3 … ｋh2 ＝ 0.300".
  if (g.kh2 != product) kh2 += " ＜ 0.3 （ｃs ＜ 1）より ｋh2 ＝ " + Num(g.kh2, 3);
  y = ReportLine(ctx, y, kh2 + "   （ｃs：靭性係数）");
  y = ReportLine(ctx, y,
                 "    ＫE1 ＝ " + Num(a, 2) + " ＋ " + Num(b, 2) + " × " + Num(g.kh1, 3) + " ＝ " +
                     Num(g.k[1], 3));
  // KE2 is built from the unfloored kh2o, then multiplied by cs.
  return ReportLine(ctx, y,
                    "    ＫE2 ＝ （" + Num(a, 2) + " ＋ " + Num(b, 2) + " × " + Num(g.kh2_base, 3) +
                        "）× " + Num(lr.cs, 2) + " ＝ " + Num(g.k[2], 3));
}

double PrintPeriodLevels(ReportContext& ctx, double y) {
  const GroundQuantities& g = *ctx.src.ground;
  // Entry 0 is empty so that level numbers 1 and 2 index the names directly.
  static const char* const kLevel[] = {"", "レベル１", "レベル２"};
  for (int l = 1; l <= 2; ++l)
    y = ReportLine(ctx, y,
                   std::string("    ") + kLevel[l] + "： Ｔs ＝ " +
                       Num(PeriodFactor(ctx.src.records->loads, l), 3) + " × " + Num(g.tg, 3) +
                       " ＝ " + Num(g.ts[static_cast<std::size_t>(l)], 3) + " [s]");
  return y;
}

double PrintResponseVelocityTerms(ReportContext& ctx, double y) {
  const GroundQuantities& g = *ctx.src.ground;
  static const char* const kLevel[] = {"", "レベル１", "レベル２"};
  y = ReportLine(ctx, y, "  設計応答速度 Ｓv [m/s]");
  for (int l = 1; l <= 2; ++l) {
    const auto k = static_cast<std::size_t>(l);
    const ResponseVelocityBasis& v = g.sv_basis[k];
    const std::string ts = Num(g.ts[k], 3);
    std::string line = std::string("    ") + kLevel[l] + "： ";
    // Kind 1 is the log formula, kind 2 the constant past the 0.5 or 0.7 s threshold of its level,
    // and any other kind the linear formula scaled by cz.
    switch (v.kind) {
      case 1:
        // The sign of c is chosen in the text and its magnitude printed with %g, so c ＝ −1.2 reads
        // "－ 1.2".
        line += "Ｓv ＝ 10^（" + Num(v.b, 5) + " × log10(" + ts + ") " + (v.c < 0 ? "－ " : "＋ ") +
                Format("%g", std::fabs(v.c)) + "）";
        break;
      case 2:
        line += "Ｔs ＝ " + ts + (l == 1 ? " ≧ 0.5" : " ≧ 0.7") + " より Ｓv ＝ " + Num(v.v0, 3);
        break;
      default:
        line += "Ｓv ＝ （" + Num(v.v0, 2) + " ＋ （" + ts + " － " + Num(v.t0, 1) + "）× " +
                Num(v.slope, 2) + "）× ｃz " + Num(v.cz, 2);
        break;
    }
    // The result shown is the stored Sv, whichever branch produced it.
    y = ReportLine(ctx, y, line + " ＝ " + Num(g.sv[k], 3));
  }
  return y;
}

double PrintDisplacementTerms(ReportContext& ctx, double y, int level) {
  const GroundQuantities& g = *ctx.src.ground;
  const SeismicTables& st = *ctx.src.seismic;
  const auto k = static_cast<std::size_t>(level);
  // H is floored at 0.001 for the printed divisor only.
  const std::string h = Num(std::max(g.H, 0.001), 3);
  const std::string head = "2／π^2×" + Num(g.sv[k], 3) + "×" + Num(g.ts[k], 3) + "×cos(π×";
  // u(z) is shown at response row 1, and u(zb) at the depth of row 5.
  const ResponseRow& top = st.response[1];
  y = ReportLine(ctx, y,
                 std::string(level == 1 ? "  レベル１" : "  レベル２") +
                     "： ｕ(ｚ) ＝ ２／π^2・Ｓv・Ｔs・cos（π・ｚ／（２Ｈ））");
  y = ReportLine(ctx, y, "    Ｈ ＝ " + h + " [m]（基盤面の深さ）、 ｋh：水平方向地盤ばね Ｋh");
  y = ReportLine(ctx, y,
                 "    ｕ(" + Num(top.z, 3) + ") ＝ " + head + Num(top.z, 3) + "／(2×" + h +
                     ")) ＝ " + Format("%.8f", top.u[k]) + " [m]");
  y = ReportLine(ctx, y,
                 "    ｕ(ｚb) ＝ " + head + Num(st.response[5].z, 3) + "／(2×" + h + ")) ＝ " +
                     Format("%.8f", top.ub[k]) + " [m]");
  // Rows 1 to 5 each print Δu ＝ u − ub and p ＝ kh × Δu at the chosen level.
  for (int i = 1; i <= 5; ++i) {
    const ResponseRow& r = st.response[static_cast<std::size_t>(i)];
    y = ReportLine(
        ctx, y,
        Format("    No%d： Δｕ ＝ %.8f － %.8f ＝ %.8f [m]、 ｐ ＝ ", i, r.u[k], r.ub[k], r.du[k]) +
            Num(r.kh[k], 2) + Format(" × %.8f ＝ ", r.du[k]) + Num(r.p[k], 3));
  }
  return y;
}

double PrintShearTerms(ReportContext& ctx, double y) {
  const GroundQuantities& g = *ctx.src.ground;
  const SeismicTables& st = *ctx.src.seismic;
  const std::string h = Num(std::max(g.H, 0.001), 3);
  y = ReportLine(ctx, y, "    τ ＝ Ｇ／（π・Ｈ）・Ｓv・Ｔs・sin（π・ｚ／（２Ｈ））");
  // With layer_modulus set, G is shown derived from γ and Vsd of the top and bottom layers, with
  // level 1 results; otherwise G is only named.
  if (st.layer_modulus) {
    y = ReportLine(ctx, y,
                   "    Ｇ ＝ γ・Ｖsd^2／9.8（上面：土被り位置の層、下面：構造物下端の層）");
    y = ReportLine(ctx, y,
                   "      上面 " + Num(st.gamma_top, 2) + " × " + Num(st.vsd_top, 3) +
                       "^2／9.8 ＝ " + Num(st.shear_g_top[1], 3) + "、 下面 " +
                       Num(st.gamma_bottom, 2) + " × " + Num(st.vsd_bottom, 3) + "^2／9.8 ＝ " +
                       Num(st.shear_g_bottom[1], 3) + " [kN/m2]");
  } else {
    y = ReportLine(ctx, y, "    Ｇ：表層地盤の動的せん断弾性係数 Ｇ（各レベル）");
  }
  static const char* const kLevel[] = {"", "Ｌ１", "Ｌ２"};
  // This prints four τ lines in the order L1 top, L1 bottom, L2 top, L2 bottom; shear[k][0] is the
  // top and [1] the bottom.
  for (int l = 1; l <= 2; ++l) {
    const auto k = static_cast<std::size_t>(l);
    const struct {
      const char* side;
      double g, z, tau;
    } rows[] = {{"上面", st.shear_g_top[k], st.shear_z_top, st.shear[k][0]},
                {"下面", st.shear_g_bottom[k], st.shear_z_bottom, st.shear[k][1]}};
    for (const auto& r : rows)
      y = ReportLine(ctx, y,
                     std::string("    ") + kLevel[l] + r.side + " τ ＝ " + Num(r.g, 3) + "／(π×" +
                         h + ")×" + Num(g.sv[k], 3) + "×" + Num(g.ts[k], 3) + "×sin(π×" +
                         Num(r.z, 3) + "／(2×" + h + ")) ＝ " + Num(r.tau, 3));
  }
  const struct {
    const char* side;
    double c, sv, phi, s;
  } strengths[] = {{"上面", st.c_top, st.sigma_v_top, st.phi_top, st.strength_top[1]},
                   {"下面", st.c_bottom, st.sigma_v_bottom, st.phi_bottom, st.strength_bottom[1]}};
  // The strengths are shown once, with level 1 values.
  for (const auto& r : strengths)
    y = ReportLine(ctx, y,
                   std::string("    せん断強度 ") + r.side + " ＝ ｃ ＋ σv・tanφ ＝ " +
                       Num(r.c, 2) + " ＋ " + Num(r.sv, 3) + " × tan" + Num(r.phi, 1) + "° ＝ " +
                       Num(r.s, 3) + " [kN/m2]");
  return y;
}

double PrintSprings(ReportContext& ctx, double y, int direction) {
  PrintEngine& pe = ctx.pe;
  // Without records or ground quantities, nothing prints and y comes back unchanged.
  if (!ctx.src.records || !ctx.src.ground) return y;
  const LoadsRecord& lr = ctx.src.records->loads;
  const GroundQuantities& g = *ctx.src.ground;
  const bool longitudinal = direction == kLongitudinal;
  // The direction code indexes the spring sets directly.
  const SpringSet& s = g.springs[static_cast<std::size_t>(direction)];
  const std::string prefix = longitudinal ? "縦方向" : "";
  // With the formulas option off, only the inputs and the spring table are filled, not the
  // per-level derivations.
  const bool k = ctx.opt.formulas;
  switch (lr.spring_formula) {
    case kSpringUnderground: {
      const double width =
          longitudinal ? (ctx.src.longitudinal ? ctx.src.longitudinal->extents[8] : 0) : g.width;
      y = ctx.Block(y, prefix + "地盤ばね 地中式");
      // Kh's part is hs, then per level E, ν, ν, hs and Kh; Kv's part repeats this with the width
      // in place of hs.
      Fill(pe, g.hs);
      if (k)
        for (std::size_t l = 1; l <= 2; ++l) {
          Fill(pe, g.e[l]);
          Fill(pe, g.nu);
          Fill(pe, g.nu);
          Fill(pe, g.hs);
          Fill(pe, s.kh[l]);
        }
      Fill(pe, width);
      if (k)
        for (std::size_t l = 1; l <= 2; ++l) {
          Fill(pe, g.e[l]);
          Fill(pe, g.nu);
          Fill(pe, g.nu);
          Fill(pe, width);
          Fill(pe, s.kv[l]);
        }
      FillSpringTable(pe, s);
      return y;
    }
    case kSpringRoadBridge: {
      // Each direction passes its own side and bottom areas; the final flag is true for the
      // transverse direction only.
      const RoadBridgeBasis b =
          longitudinal ? RoadBridgeSpringBasis(lr, g, g.long_side_area, g.long_bottom_area, false)
                       : RoadBridgeSpringBasis(lr, g, g.as, g.ab, true);
      // eo_method is clamped to 1..4, so entry 0 is never used: 1 gives ① and 4 gives ④.
      static const char* const kMethods[] = {"①", "①", "②", "③", "④"};
      y = ctx.Block(y, prefix + "地盤ばね 道路橋式");
      Fill(pe, b.alpha);
      FillTextNamed(pe, kMethods[std::clamp(lr.eo_method, 1, 4)], "M", true);
      // Side, then bottom: Eo, the area and its root, with K also α·Eo/0.3.
      const double sides[2][4] = {
          {b.eoh, longitudinal ? g.long_side_area : g.as, b.root_side, b.k0h},
          {b.eov, longitudinal ? g.long_bottom_area : g.ab, b.root_bottom, b.k0v}};
      // Side then bottom, this fills three fields each, or six with the formulas option.
      for (const auto& side : sides) {
        Fill(pe, side[0]);
        Fill(pe, side[1]);
        Fill(pe, side[2]);
        if (k) {
          Fill(pe, b.alpha);
          Fill(pe, side[0]);
          Fill(pe, side[3]);
        }
      }
      FillSpringTable(pe, s);
      if (k) y = PrintRoadBridgeTerms(ctx, y, b, s, longitudinal);
      return y;
    }
    case kSpringFem: {
      y = ctx.Block(y, prefix + "地盤ばね定数 ＦＥＭ");
      FillSpringTable(pe, s);
      // The longitudinal direction stops after the table; the layer constants page is transverse
      // only.
      if (longitudinal) return y;
      // The layer constants of the FEM choice, on a page of their own.
      const std::vector<GroundLayer>& layers = ctx.src.records->ground.layers;
      // Only layers present in both the input and the ground quantities get a row.
      const std::size_t n = std::min(layers.size(), g.layers.size());
      y = ctx.BreakPage();
      y = ctx.Block(y, "ＦＥＭ地盤定数", 1, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        const LayerSeismic& ls = g.layers[i];
        // The soil name is blank for soil codes other than 1 and 2.
        FillText(pe, -1, SoilName(layers[i].soil), true);
        Fill(pe, ls.nu);
        Fill(pe, ls.vs);
        Fill(pe, ls.vsd);
        Fill(pe, ls.g);
        Fill(pe, ls.e);
      }
      return y;
    }
    // Any other formula code is treated as arbitrary input: the table only.
    default:
      y = ctx.Block(y, prefix + "地盤ばね定数 任意");
      FillSpringTable(pe, s);
      return y;
  }
}

}  // namespace vaultra
