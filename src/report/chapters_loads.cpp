// Chapters 13 to 21 (loads, analysis model, load states, combinations and
// supports, points of interest) and the longitudinal load and model
// chapters. Every value is the one the load generators and the frame
// assembly kept; nothing is worked out again for print.
#include <algorithm>
#include <cmath>

#include "core/number.h"
#include "draw/report_template.h"
#include "draw/report_text.h"
#include "model/load_cases.h"
#include "report/chapters.h"
#include "report/check_pages.h"
#include "report/design_texts.h"
#include "report/load_tables.h"

namespace vaultra {

namespace {

// Fill and Text are short names for FillNext and FillNextText. The calls carry no field name, so
// each one fills the next field in turn, and the order of calls in every chapter below is the
// order of the block's fields.
constexpr auto& Fill = FillNext;
constexpr auto& Text = FillNextText;
// Turns an int index into a size_t subscript. A negative index would wrap to a huge value, so
// every caller passes indices from zero upward.
std::size_t U(int i) {
  return static_cast<std::size_t>(i);
}

// Loads are printable only when all four sources are present. Without them the load chapters print
// at most their heading block.
bool HasLoads(const ReportContext& ctx) {
  return ctx.src.records && ctx.src.pressure && ctx.src.seismic && ctx.src.transverse;
}

// ---- chapter 13: surcharge and self weight ----
void Chapter13(ReportContext& ctx, double y) {
  PrintEngine& pe = ctx.pe;
  // The heading is placed before the check, so the chapter heading shows even when there are no
  // loads.
  y = ctx.Block(y, "荷重");
  if (!HasLoads(ctx)) return;
  const LoadsRecord& lr = ctx.src.records->loads;
  const PressureReport& rep = ctx.src.pressure->report;
  if (!ctx.opt.formulas) SetLetter(pe, 'Y');
  y = ctx.Block(y, "載荷荷重");
  Fill(pe, rep.q);
  // With formulas on, Ka and q fill two more fields after q. The field sequence therefore depends
  // on the option.
  if (ctx.opt.formulas) {
    Fill(pe, lr.kah);
    Fill(pe, rep.q);
  }
  Fill(pe, rep.kah_q);
  const WeightTable& w = ctx.src.pressure->weights;
  // Row 0 of the weight table is skipped. used keeps the indices of the flagged rows, so the
  // printed table runs 0..used.size()-1 and maps each printed row back through used.
  std::vector<int> used;
  for (int r = 1; r < static_cast<int>(w.rows.size()); ++r)
    if (w.rows[U(r)].used) used.push_back(r);
  y = PrintTableRows(ctx, y, "自重", static_cast<int>(used.size()), [&](int i) {
    const WeightRow& row = w.rows[U(used[U(i)])];
    Text(pe, row.name);
    Text(pe, row.symbol);
    Fill(pe, row.t);
    Fill(pe, row.len);
    Fill(pe, row.n);
    Fill(pe, row.w);
    Fill(pe, row.wc);
  });
  // The total block's y is not kept, because nothing in this chapter is placed below it.
  ctx.Block(y, "自重 合計");
  Fill(pe, w.total);
  // Only the normal state loads the bottom slab with the reaction; the
  // seismic cases stand on the ground springs and carry none.
  Fill(pe, w.reaction[0]);
  Text(pe, "－");
  Text(pe, "－");
}

// ---- chapter 14: earth pressure, rear wheel, water (one page run) ----
void Chapter14(ReportContext& ctx, double y) {
  if (!HasLoads(ctx)) return;
  PrintEngine& pe = ctx.pe;
  // Earth pressure of state 0 for the transverse direction. Chapter 15 prints state 1 in its
  // response-displacement branch.
  y = PrintEarthPressure(ctx, y, 0, kTransverse);
  const LoadsRecord& lr = ctx.src.records->loads;
  const RearWheelReport& rw = ctx.src.pressure->report.rear_wheel;
  const int n = static_cast<int>(rw.entries.size());
  // The block is sized for at least one row, so an empty wheel list still reserves the row that
  // the three zeros fill.
  y = ctx.Block(y, "後輪荷重", 1, std::max(n, 1));
  Fill(pe, lr.ps);
  Fill(pe, lr.pb);
  for (const WheelReportEntry& e : rw.entries) {
    Fill(pe, e.pw);
    Fill(pe, e.width);
    Fill(pe, e.count);
  }
  // With no entries, three zeros stand in the pw, width and count fields of the reserved row. This
  // keeps total and per_width in their own fields.
  if (n == 0)
    for (int k = 0; k < 3; ++k) Fill(pe, 0);
  Fill(pe, rw.total);
  Fill(pe, rw.per_width);
  if (ctx.opt.formulas)
    for (std::size_t k = 0; k < rw.entries.size(); ++k) {
      const WheelZone& z = rw.entries[k].zone;
      // The numbers are the stored zone values, not recomputed. For example, P 100, i 0.3, β 0.9
      // and w 2.2 give 234／6.05 ≈ 38.678. Likewise D 1.0 gives w 2.2.
      y = ReportLine(
          ctx, y,
          Format("  [式] No.%d  ｐw ＝ 2・Ｐ・(1＋ｉ)・β／(2.75・ｗ) ＝ 2×%.2f×(1＋%.2f)×%.2f"
                 "／(2.75×%.3f) ＝ %.3f",
                 static_cast<int>(k) + 1, z.P, z.impact, z.beta, z.width, z.pw));
      y = ReportLine(
          ctx, y,
          Format("        ｗ ＝ 2・Ｄ＋0.2 ＝ 2×%.3f＋0.2 ＝ %.3f m   （Ｄ：部材上の土被り、"
                 "ｉ：衝撃係数、β：低減係数）",
                 z.cover, z.width));
    }
  PrintWaterPressure(ctx, y);
}

// ---- chapter 15: seismic loads by method ----
double Chapter15(ReportContext& ctx) {
  PrintEngine& pe = ctx.pe;
  // The heading sits at the top line of its page.
  double y = ctx.Block(0, "地震時荷重");
  if (!HasLoads(ctx)) return y;
  const PressureTables& p = *ctx.src.pressure;
  // Selects the side-pressure table: index 1 when the strata flag is set, else 0. The longitudinal
  // chapter uses the same rule.
  const std::size_t v = ctx.src.records->loads.strata ? 1 : 0;
  // Without response displacement, the seismic side pressure prints once per level, and level 2
  // starts on a fresh page.
  if (!ctx.response_displacement()) {
    static const char* const kLevel[] = {"", "（レベル１地震動時）", "（レベル２地震動時）"};
    for (int l = 1; l <= 2; ++l) {
      if (l == 2) y = ctx.BreakPage();
      // titled makes the level title fill only with the first row. A table with no rows prints no
      // title.
      bool titled = false;
      const SidePressureTable& t = p.side[v][0];
      y = PrintTableRows(ctx, y, "地震時水平土圧", t.Count(), [&](int i) {
        if (!titled) FillTextNamed(pe, kLevel[l], "TITLE", true);
        titled = true;
        const SideRow& r = t.rows[U(i)];
        Fill(pe, r.z);
        Fill(pe, r.gamma);
        Fill(pe, r.t);
        // p and half_p are indexed by the level itself (1 or 2), so index 0 is not read here.
        Fill(pe, r.p[U(l)]);
        Fill(pe, r.half_p[U(l)]);
      });
    }
  } else if (ctx.src.records->loads.strata) {
    // With response displacement, state-1 earth pressure prints only when strata is set. Otherwise
    // the water block follows directly.
    y = PrintEarthPressure(ctx, y, 1, kTransverse);
  }
  y = ctx.Block(y, "地震時水圧");
  // Returns the y after the water pressure, so chapter 16 can continue on the same page run.
  return PrintWaterPressure(ctx, y);
}

// ---- chapter 16: response-displacement loads or inertia and cover inertia ----
void Chapter16(ReportContext& ctx, double y) {
  if (!HasLoads(ctx)) return;
  PrintEngine& pe = ctx.pe;
  const SeismicTables& s = *ctx.src.seismic;
  const std::vector<CoverRecord>& cover = ctx.src.pressure->cover[0];
  if (ctx.response_displacement()) {
    // When chapter 15's run has passed y 50, the response pressure starts a fresh page.
    if (y > 50) y = ctx.BreakPage();
    y = PrintResponsePressure(ctx, y, s.response);
    // The formula terms need the ground quantities. Without src.ground they are skipped even with
    // formulas on.
    if (ctx.opt.formulas && ctx.src.ground) {
      y = PrintResponseVelocityTerms(ctx, y);
      for (int l = 1; l <= 2; ++l) y = PrintDisplacementTerms(ctx, y, l);
    }
    y = PrintInertia(ctx, y, s.inertia);
    y = ctx.Block(y, "地震時周面せん断力");
    // The side-wall column prints the value the frame applies.
    for (int l = 1; l <= 2; ++l) {
      // Four shear values per level fill first, then the side-wall value. Levels are 1 and 2;
      // index 0 is unused.
      for (int k = 0; k < 4; ++k) Fill(pe, s.shear[U(l)][U(k)]);
      Fill(pe, s.SideWallShear(l));
    }
    // Only index 1 of the top and bottom strengths is printed.
    Fill(pe, s.strength_top[1]);
    Fill(pe, s.strength_bottom[1]);
    if (ctx.opt.formulas && ctx.src.ground) PrintShearTerms(ctx, y);
    return;
  }
  y = PrintInertia(ctx, y, s.inertia);
  // Only the first cover record is printed, and an empty list prints none.
  if (cover.empty()) return;
  PrintCoverInertia(ctx, y, cover.front());
}

// ---- chapter 17: hydrodynamic pressure ----
void Chapter17(ReportContext& ctx, double y) {
  // Nothing of its own here. The caller runs it only when there is a water depth and loads.
  PrintHydrodynamic(ctx, y, kTransverse);
}

// ---- chapter 18: the analysis model ----
void Chapter18(ReportContext& ctx, double y) {
  // Without both the model and its frame, only the heading block prints.
  if (!ctx.src.transverse || !ctx.src.transverse_frame) {
    ctx.Block(y, "解析モデル");
    return;
  }
  PrintAnalysisModel(ctx, y, *ctx.src.transverse, *ctx.src.transverse_frame, false);
}

// ---- chapter 19: load states ----
void Chapter19(ReportContext& ctx, double y) {
  const ReportSources& src = ctx.src;
  // A model with no members also falls back to the bare heading.
  if (!src.transverse || !src.transverse_frame || !src.block_row ||
      src.transverse->member_count == 0) {
    ctx.Block(y, "荷重状態図");
    return;
  }
  Figure fig =
      MakeFigure(*src.transverse, *src.block_row, ctx.stand() ? kLayoutStand : kLayoutBox, false);
  PrintLoadStates(ctx, y, fig, *src.transverse_frame);
}

// "1～7" style lists of the load cases of a combination.
std::string CaseList(const FrameCombination& c) {
  // Consecutive case numbers collapse into runs. Tracing entries 1,2,3,5,7,8: 2 and 3 extend the
  // run, 5 flushes "1～3", 7 flushes "5", 8 extends, and the final flush gives "1～3, 5, 7～8".
  // Unsorted entries such as 3,2 print as "3, 2".
  std::string out;
  int run_start = 0, prev = 0;
  auto flush = [&] {
    if (run_start == 0) return;
    if (!out.empty()) out += ", ";
    out += prev > run_start ? Format("%d～%d", run_start, prev) : Format("%d", run_start);
  };
  for (const FrameCombinationEntry& e : c.entries) {
    if (run_start != 0 && e.load_case == prev + 1) {
      prev = e.load_case;
      continue;
    }
    flush();
    run_start = prev = e.load_case;
  }
  flush();
  return out;
}

// Maps support type codes 1 to 5 to their names; any other code gives an empty name. Type 5 is the
// only one whose three values print.
const char* SupportName(int type) {
  switch (type) {
    case 1:
      return "ピン（水平・鉛直）";
    case 2:
      return "ローラー（鉛直）";
    case 3:
      return "ローラー（水平）";
    case 4:
      return "固定";
    case 5:
      return "ばね支持";
    default:
      return "";
  }
}

// "min～max" of a spring constant over a spring case, or the one value.
std::string SpringRange(const FrameSpringCase& c, double FrameSpring::*k) {
  // An empty spring case prints nothing. lo and hi start from the first spring (the collection is
  // 1-based).
  if (c.springs.Empty()) return "";
  double lo = c.springs.At(1).*k, hi = lo;
  for (const FrameSpring& s : c.springs) {
    lo = std::min(lo, s.*k);
    hi = std::max(hi, s.*k);
  }
  // The tolerance matches the %.0f print. For example, 1200.2 and 1200.6 both round to "1200" and
  // print once, while 1200 and 1201 print "1200～1201".
  return std::fabs(hi - lo) < 0.5 ? Format("%.0f", lo) : Format("%.0f～%.0f", lo, hi);
}

// ---- chapter 20: combinations, supports and ground springs ----
void Chapter20(ReportContext& ctx, double y) {
  PrintEngine& pe = ctx.pe;
  const FrameModel* f = ctx.src.transverse_frame;
  // Without a frame, only the combination heading prints, sized for one row.
  if (!f) {
    ctx.Block(y, "荷重の組合せ 表", 1, 1);
    return;
  }
  y = PrintTableRows(ctx, y, "荷重の組合せ 表", f->combinations.Count(), [&](int i) {
    const FrameCombination& c = f->combinations.At(i + 1);
    Text(pe, c.name);
    Text(pe, CaseList(c));
  });
  y = ctx.Block(y, "支点条件及び地震時の地盤ばね");
  // Only the first support case is printed. Its absence fills the SUPPORT field with the
  // no-support text.
  const FrameSupportCase* normal = f->support_cases.Empty() ? nullptr : &f->support_cases.At(1);
  FillTextNamed(pe, normal ? "" : "（支点なし）", "SUPPORT", true);
  if (normal)
    y = PrintTableRows(ctx, y, "支点条件 表", normal->supports.Count(), [&](int i) {
      const FrameSupport& s = normal->supports.At(i + 1);
      Fill(pe, s.node);
      Text(pe, SupportName(s.type));
      for (int k = 0; k < 3; ++k)
        Text(pe, s.type == 5 ? Format("%9.3e", s.values[U(k)]) : std::string("－"));
    });
  const int n = f->spring_cases.Count();
  if (n == 0) return;
  // Reserves room for the heading and up to three rows, so the table does not open alone at the
  // page foot.
  y = ctx.EnsureRoom(y, BlockHeight(ReportBlock("地震時の地盤ばね"), std::min(n, 3)));
  PrintTableRows(ctx, y, "地震時の地盤ばね", n, [&](int i) {
    const FrameSpringCase& c = f->spring_cases.At(i + 1);
    Text(pe, c.name);
    Fill(pe, c.springs.Count());
    Text(pe, SpringRange(c, &FrameSpring::k_normal));
    Text(pe, SpringRange(c, &FrameSpring::k_tangent));
  });
}

// ---- chapter 21: points of interest ----

// The members of the table (those with a point of interest), vertical or
// horizontal ones only when split is set.
std::vector<int> InterestMembers(const StructureModel& m, int split) {
  std::vector<int> out;
  for (int k = 1; k <= m.member_count; ++k) {
    const ModelMember& mm = m.Member(k);
    bool any = false;
    // A member enters the table only when at least one point distance is positive.
    for (double d : mm.points) any = any || d > 0;
    if (!any) continue;
    const ModelNode& a = m.Node(mm.node_i);
    const ModelNode& b = m.Node(mm.node_j);
    // The comparison counts a member as vertical when its horizontal extent is no larger than its
    // vertical one, so a 45° member counts as vertical. split 0 keeps both kinds.
    const bool vertical = std::fabs(a.x - b.x) <= std::fabs(a.y - b.y);
    if (split == 1 && !vertical) continue;
    if (split == 2 && vertical) continue;
    out.push_back(k);
  }
  return out;
}

double PrintInterestTable(ReportContext& ctx, double y, const StructureModel& m,
                          const std::vector<int>& members) {
  PrintEngine& pe = ctx.pe;
  // Two rows per member: distances from the i-end, then from the j-end.
  y = PrintTableRows(ctx, y, "着目点位置 表", 2 * static_cast<int>(members.size()), [&](int i) {
    // Printed row i belongs to member i/2. Even rows read points 0 to 3 (i-end) and odd rows read
    // points 4 to 7 (j-end).
    const ModelMember& mm = m.Member(members[U(i / 2)]);
    const int e = i % 2 == 0 ? 0 : 4;
    const auto P = [&](int k) { return ForPrint(mm.points[U(e + k)], 3); };
    Text(pe, Format("%3d %s", mm.number, e == 0 ? "i端" : "j端"));
    Fill(pe, mm.length);
    Text(pe, Format("%0.3f", P(0)));
    Text(pe, Format("%0.3f, %0.3f", P(1), P(2)));
    // The fourth point also shows its distance from the other end. For example, length 5.000 with
    // point 1.200 prints "1.200 <3.800>".
    Text(pe, Format("%0.3f <%0.3f>", P(3), ForPrint(mm.length - mm.points[U(e + 3)], 3)));
  });
  // The cast-in-place bottom slab is checked at its ends: its two points sit
  // 0.004 m and 0.002 m inside each end, not at 2·d.
  std::string slabs;
  for (int k : members)
    if (IsCastInPlace(m.Member(k).type)) slabs += Format(" %d", k);
  if (!slabs.empty())
    y = ReportLine(ctx, y,
                   "    部材" + slabs +
                       "（現場打ち底版）の２ｄ欄は、部材端の断面で照査するための点（端から 0.004 "
                       "m、0.002 m）");
  return y;
}

// The output points without a label that hold a member's largest ratio of a
// check: they are checked and printed like the points of interest.
double PrintGoverningOutputPoints(ReportContext& ctx, double y) {
  const MemberCheckTables* t = ctx.src.checks;
  if (!t) return y;
  std::vector<std::string> lines;
  for (int m = 1; m <= t->member_count; ++m)
    for (int kind = 0; kind < kCheckCombinations; ++kind) {
      const MemberCheckTable& tb = t->At(kind, m);
      const int governing = GoverningRowOf(tb).row;
      for (GoverningCheck c :
           {GoverningCheck::kFlexure, GoverningCheck::kShear, GoverningCheck::kCapacityDesign}) {
        const int p = LargestRatioRow(tb, c);
        // Row 0 means the check has no row. Labelled rows are the points of interest already
        // tabled, so only unlabelled output points are listed.
        if (p == 0 || !tb.Row(p).label.empty()) continue;
        lines.push_back(Format("    部材No.%-3d %s  %s  %s 照査比 %.3f%s", m,
                               PointName(tb.Row(p), p).c_str(), StateName(kind),
                               GoverningName(c, kind).c_str(), CheckRatio(tb.Row(p), c),
                               p == governing ? "  (部材の最大照査比)" : ""));
      }
    }
  // With nothing to list, not even the blank line or the title is printed.
  if (lines.empty()) return y;
  y = ReportLine(ctx, y, "");
  y = ReportLine(ctx, y, "  着目点のほかに、照査比が最大となる出力点（照査位置として印刷する）");
  for (const std::string& line : lines) y = ReportLine(ctx, y, line);
  return y;
}

void Chapter21(ReportContext& ctx, double y) {
  const StructureModel* m = ctx.src.transverse;
  // A stand prints one table of all members. A box splits vertical members onto one page and
  // horizontal members onto the next.
  if (ctx.stand()) {
    y = PrintSection(ctx.pe, y, "着目点位置", "ｽﾀﾝﾄﾞ", 99);
    if (m) y = PrintInterestTable(ctx, y, *m, InterestMembers(*m, 0));
    PrintGoverningOutputPoints(ctx, y);
    return;
  }
  y = PrintSection(ctx.pe, y, "着目点位置", "ﾎﾞｯｸｽ-1", 99);
  // The first box table's y is dropped because a new page follows.
  if (m) PrintInterestTable(ctx, y, *m, InterestMembers(*m, 1));
  ctx.NewPage();
  y = PrintSection(ctx.pe, 0, "着目点位置", "ﾎﾞｯｸｽ-2", 99);
  if (m) y = PrintInterestTable(ctx, y, *m, InterestMembers(*m, 2));
  PrintGoverningOutputPoints(ctx, y);
}

}  // namespace

void PrintLoadChapters(ReportContext& ctx) {
  ctx.NewPage();
  Chapter13(ctx, 0);
  ctx.NewPage();
  Chapter14(ctx, 0);
  ctx.NewPage();
  // Chapter 16 follows on the page run of chapter 15.
  Chapter16(ctx, Chapter15(ctx));
  // The hydrodynamic chapter needs a water depth and the loads. Otherwise it gets no page.
  if (ctx.build.water_depth_max != 0 && HasLoads(ctx)) {
    ctx.NewPage();
    Chapter17(ctx, 0);
  }
  ctx.NewPage();
  Chapter18(ctx, 0);
  ctx.NewPage();
  Chapter19(ctx, 0);
  ctx.NewPage();
  Chapter20(ctx, 0);
  ctx.NewPage();
  Chapter21(ctx, 0);
}

void PrintLongitudinalLoadChapters(ReportContext& ctx) {
  PrintEngine& pe = ctx.pe;
  const ReportSources& src = ctx.src;
  // 3. Loads of the longitudinal model.
  ctx.NewPage();
  double y = ctx.Block(0, "固定荷重");
  if (HasLoads(ctx) && src.longitudinal_tables) {
    const LongitudinalTables& lt = *src.longitudinal_tables;
    // Four sections are read from indices 1 to 4; index 0 is skipped.
    y = PrintTableRows(ctx, y, "縦方向 断面", 4, [&](int i) {
      const LongSection& s = lt.sections[U(i + 1)];
      Text(pe, s.name);
      Fill(pe, s.B);
      Fill(pe, s.t);
      Fill(pe, s.wl);
      Fill(pe, s.A);
      Fill(pe, s.I);
    });
    for (int k = 1; k <= 4; ++k) Fill(pe, lt.v[U(k)]);
    // The balance line needs at least load case 1. The weight's sign is flipped for print, so a
    // weight of -500 against a reaction of 500 prints ΣW 500 and a difference of 0.
    if (src.longitudinal_frame && src.longitudinal_frame->load_cases.Count() >= 1) {
      // The self weight is carried by the ground under the bottom members alone.
      const FrameLoadCase& c1 = src.longitudinal_frame->load_cases.At(1);
      y = ReportLine(
          ctx, y,
          Format("  自重の釣合い  ΣW = %.3f kN   底版反力 ΣR = %.3f kN   ΣW − ΣR = "
                 "%.3f kN  (点支承の負担なし)",
                 -c1.own_weight, c1.balancing_reaction, -c1.own_weight - c1.balancing_reaction));
    }
    {
      // The surcharge of the longitudinal model is its own input, not the q
      // of the transverse chapter.
      const LoadsRecord& lr = src.records->loads;
      const double q = SurchargeOf(lr, kLongitudinal);
      y = ReportLine(
          ctx, y,
          Format("  上載荷重  ｑ ＝ %.3f [kN/m2]（縦方向の上載荷重）   側方荷重  Ｋa・ｑ ＝ "
                 "%.3f × %.3f ＝ %.3f [kN/m2]",
                 ForPrint(q, 3), ForPrint(lr.kah, 3), ForPrint(q, 3), ForPrint(lr.kah * q, 3)));
    }
    y = PrintEarthPressure(ctx, y, 0, kLongitudinal);
    y = PrintWaterPressure(ctx, y);
    if (ctx.response_displacement()) {
      y = ctx.Block(y, "地震動荷重");
      y = PrintResponsePressure(ctx, y, lt.response);
      y = PrintInertia(ctx, y, lt.inertia);
      ctx.Block(y, "周面せん断力");
    } else {
      // Without response displacement, the longitudinal seismic loads start their own page and
      // print the side table [v][1] for levels 1 and 2.
      ctx.NewPage();
      y = ctx.Block(0, "地震時荷重");
      y = PrintSidePressure(ctx, y, "地震時水平土圧",
                            src.pressure->side[src.records->loads.strata ? 1 : 0][1], 1);
      y = PrintSidePressure(ctx, y, "地震時水平土圧",
                            src.pressure->side[src.records->loads.strata ? 1 : 0][1], 2);
      y = PrintInertia(ctx, y, lt.inertia);
      if (!src.pressure->cover[0].empty()) {
        PrintCoverInertia(ctx, y, src.pressure->cover[0].front());
      }
    }
  }
  // 4. Hydrodynamic pressure of the longitudinal direction.
  if (ctx.build.water_depth_max != 0 && HasLoads(ctx)) {
    ctx.NewPage();
    PrintHydrodynamic(ctx, 0, kLongitudinal);
  }
  // 5. The longitudinal model.
  ctx.NewPage();
  // The longitudinal model needs both the model and its frame. Otherwise only its heading prints.
  if (src.longitudinal && src.longitudinal_frame)
    PrintAnalysisModel(ctx, 0, *src.longitudinal, *src.longitudinal_frame, true);
  else
    ctx.Block(0, "縦方向・解析モデル");
}

}  // namespace vaultra
