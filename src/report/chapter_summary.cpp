// The verdict summary ("照査結果一覧") after the design conditions: per
// member group, combination and check the largest ratio, where it lies and
// the verdict; the joints and the end walls; the first N.G. named. Every
// number is read from the check records by the rules calc's verdicts use
// (GoverningRowOf, LargestRatioRow, RowFailed, EndWallVerdictOf).
#include <algorithm>
#include <cmath>

#include "core/number.h"
#include "draw/report_text.h"
#include "report/chapters.h"
#include "report/check_pages.h"

namespace vaultra {

namespace {

constexpr GoverningCheck kChecks[] = {GoverningCheck::kFlexure, GoverningCheck::kShear,
                                      GoverningCheck::kCapacityDesign};

// Pads on the right with spaces up to width, counting bytes of the string rather than printed
// columns. A longer string is returned whole and not cut, so it pushes every later column of its
// line to the right.
std::string Cell(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

std::string VerdictWord(bool ok) {
  return ok ? "O.K." : "N.G.";
}

// The largest ratio of one check over the members of a report group in one
// combination, with its member and row.
struct GroupMaximum {
  // A member of 0 means no member had a row for the check, since members are numbered from 1. A
  // row of 0 likewise means no row.
  int member = 0, row = 0;
  double ratio = 0;
};

// Takes the row that LargestRatioRow picks in each member and skips members where it returns 0.
// The first member with a row is always kept, even at ratio 0. After that only a strictly larger
// ratio replaces it, so a tie keeps the member listed earlier. Example: members {3, 5} with ratios
// 0.8 and 0.8 give member 3.
GroupMaximum LargestInGroup(const MemberCheckTables& t, const std::vector<int>& members, int kind,
                            GoverningCheck check) {
  GroupMaximum g;
  for (int m : members) {
    const MemberCheckTable& tb = t.At(kind, m);
    const int p = LargestRatioRow(tb, check);
    if (p == 0) continue;
    const double v = CheckRatio(tb.Row(p), check);
    if (g.member == 0 || v > g.ratio) g = {m, p, v};
  }
  return g;
}

// Has two passes over one table set. The first prints one block of lines per group and
// combination. The second fills first_ng from the members' governing rows, but only when no
// earlier caller has already set it. The caller must make sure ctx.src.checks is not null.
double TransverseSummary(ReportContext& ctx, double y, std::string& first_ng) {
  const MemberCheckTables& t = *ctx.src.checks;
  const std::vector<ReportGroup>& groups = ReportGroups(ctx.stand());
  y = ReportLine(ctx, y, "$>>(%) 横方向部材の断面照査");
  y = ReportLine(ctx, y,
                 "  部材グループ            状態  照査            最大照査比  部材     位置"
                 "                  判定");
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const std::vector<int> members = GroupMembers(t, groups, gi);
    if (members.empty()) continue;
    // The group verdict covers all checks of the state together. A single member whose governing
    // row failed or is not finite makes the whole group N.G., even on lines where that member is
    // not the largest.
    for (int kind = 0; kind < kCheckCombinations; ++kind) {
      bool group_ok = true;
      for (int m : members) {
        const GoverningRow g = GoverningRowOf(t.At(kind, m));
        group_ok = group_ok && !g.failed && g.finite;
      }
      bool first_line = true;
      for (GoverningCheck c : kChecks) {
        // The capacity-design check is listed only for the level-2 combination. The other
        // combinations show flexure and shear only.
        if (c == GoverningCheck::kCapacityDesign && kind != kKindLevel2) continue;
        const GroupMaximum g = LargestInGroup(t, members, kind, c);
        if (g.member == 0) continue;
        const CheckPointRecord& r = t.At(kind, g.member).Row(g.row);
        // Only the first printed line of a state carries the group name and the verdict. Later
        // lines leave those columns blank.
        y = ReportLine(
            ctx, y,
            Format("  %s%s%s%10.3f  No.%-4d %s %s",
                   Cell(first_line ? groups[gi].name : "", 24).c_str(),
                   Cell(StateName(kind), 6).c_str(), Cell(GoverningName(c, kind), 16).c_str(),
                   g.ratio, g.member, Cell(PointName(r, g.row), 22).c_str(),
                   first_line ? VerdictWord(group_ok).c_str() : ""));
        first_line = false;
      }
      if (first_line) {
        // No check gave a ratio above 0 in this state (a wall under axial
        // force alone: M = S = 0, σs = 0). The bending check was still made
        // where it applies: its row with the largest σc/σca is named, with
        // that ratio; a state without any evaluated row says so.
        int member = 0, row = 0;
        // This starts at -1, so a bending row whose ratio works out to 0 is still picked. member
        // stays 0 only when no checked row has the bending bit at all.
        double concrete = -1;
        for (int m : members) {
          const MemberCheckTable& tb = t.At(kind, m);
          for (int p = 1; p <= LastCheckedRow(tb); ++p) {
            const CheckPointRecord& r = tb.Row(p);
            if (!(r.check_bits & kCheckBending)) continue;
            // A σca of 0 or less gives a ratio of 0 instead of dividing by it.
            const double v = r.sigma_ca > 0 ? std::fabs(r.sigma_c) / r.sigma_ca : 0;
            if (v > concrete) member = m, row = p, concrete = v;
          }
        }
        // This line carries no verdict word, because no row was evaluated in this state.
        if (member == 0)
          y = ReportLine(ctx, y,
                         Format("  %s%s", Cell(groups[gi].name, 24).c_str(),
                                Cell(StateName(kind), 6).c_str()) +
                             "照査対象の断面力なし（この状態の照査は該当しない）");
        else {
          // The printed ratio is the literal 0.0, since no check gave a ratio above 0. The σc/σca
          // value goes on the line below it instead.
          y = ReportLine(
              ctx, y,
              Format("  %s%s%s%10.3f  No.%-4d %s %s", Cell(groups[gi].name, 24).c_str(),
                     Cell(StateName(kind), 6).c_str(),
                     Cell(GoverningName(GoverningCheck::kFlexure, kind), 16).c_str(), 0.0, member,
                     Cell(PointName(t.At(kind, member).Row(row), row), 22).c_str(),
                     VerdictWord(group_ok).c_str()));
          // Level 2 gets no stress note. A positive concrete ratio means the section is fully in
          // compression, so σs is 0, and the ratio is printed rounded to 3 places. A ratio of 0
          // means both stresses are 0.
          if (kind != kKindLevel2)
            y = ReportLine(
                ctx, y,
                Cell("", 32) + (concrete > 0 ? Format("全断面圧縮のため σs ＝ 0（σc/σca ＝ %.3f）",
                                                      ForPrint(concrete, 3))
                                             : std::string("断面力が 0 のため σs ＝ σc ＝ 0")));
        }
      }
    }
  }
  // The governing row of every member and state, in member order (calc's
  // order); the first N.G. among them is named below.
  for (int m = 1; m <= t.member_count && first_ng.empty(); ++m)
    for (int kind = 0; kind < kCheckCombinations && first_ng.empty(); ++kind) {
      const MemberCheckTable& tb = t.At(kind, m);
      const GoverningRow g = GoverningRowOf(tb);
      // Members whose governing row passed and is finite cannot be the first N.G.
      if (!g.failed && g.finite) continue;
      int p = g.row;
      // When the governing row is 0 or does not itself fail (for example, it is only non-finite),
      // the first failing checked row is named instead. If none fails, the governing row is kept.
      // If that row is 0, only the member and state are named.
      if (p == 0 || !RowFailed(tb.Row(p)))
        for (int q = 1; q <= LastCheckedRow(tb); ++q)
          if (RowFailed(tb.Row(q))) {
            p = q;
            break;
          }
      // The ratio shown is the larger of ratio and ratio_vmu.
      first_ng = p == 0 ? Format("部材No.%d %s", m, StateName(kind))
                        : Format("部材No.%d %s %s  照査比 %.3f  %s", m, StateName(kind),
                                 PointName(tb.Row(p), p).c_str(),
                                 std::max(tb.Row(p).ratio, tb.Row(p).ratio_vmu),
                                 FailedCheckName(tb.Row(p), kind).c_str());
    }
  return y;
}

// Prints no heading and returns y unchanged when there is no transverse joint result, no
// longitudinal joint result and no longitudinal failure.
double JointSummary(ReportContext& ctx, double y, std::string& first_ng) {
  const ReportSources& src = ctx.src;
  if (!src.transverse_joint && !src.longitudinal_joint && !src.longitudinal_failed) return y;
  y = ReportLine(ctx, y, "$>>(%) 接合部");
  if (const TransverseJointResult* j = src.transverse_joint) {
    // Lines run L1 compression, L1 tension, L2 compression, L2 tension. The first of these that is
    // N.G. becomes first_ng.
    for (int lv = 0; lv < 2; ++lv) {
      const TransverseJointLevel& l = j->level[static_cast<std::size_t>(lv)];
      for (int tension = 0; tension < 2; ++tension) {
        const double n = tension ? l.nmax_tension : l.nmax_compression;
        const double na = tension ? j->na_tension : j->na_compression;
        const bool ng = tension ? l.ng_tension : l.ng_compression;
        y = ReportLine(ctx, y,
                       Format("  横方向接合部  %s  %s  Nmax =%10.2f kN  Na =%10.2f kN  %s",
                              lv == 0 ? "Ｌ１" : "Ｌ２", tension ? "引張" : "圧縮", n, na,
                              VerdictWord(!ng).c_str()));
        if (ng && first_ng.empty())
          first_ng =
              Format("横方向接合部 %s %s", lv == 0 ? "Ｌ１" : "Ｌ２", tension ? "引張" : "圧縮");
      }
    }
  }
  if (const LongitudinalJointResult* j = src.longitudinal_joint) {
    // Without records both δa values are printed as 0. The opening verdicts still come from
    // opening_ok.
    const double ua[2] = {src.records ? src.records->joints.Ua1 : 0,
                          src.records ? src.records->joints.Ua2 : 0};
    for (int lv = 0; lv < 2; ++lv) {
      const std::size_t l = static_cast<std::size_t>(lv);
      y = ReportLine(
          ctx, y,
          Format("  縦方向接合部  %s  耐力 (Pa =%12.1f N/m) %s   防水 δ =%8.3f mm  "
                 "δa =%6.2f mm  %s",
                 lv == 0 ? "Ｌ１" : "Ｌ２", j->Pcap, VerdictWord(j->capacity_ok[l]).c_str(),
                 j->delta[l], ua[lv], VerdictWord(j->opening_ok[l]).c_str()));
      // Within one level, a capacity failure is named before an opening failure.
      if (first_ng.empty() && !j->capacity_ok[l])
        first_ng = Format("縦方向接合部 %s 耐力", lv == 0 ? "Ｌ１" : "Ｌ２");
      if (first_ng.empty() && !j->opening_ok[l])
        first_ng = Format("縦方向接合部 %s 防水", lv == 0 ? "Ｌ１" : "Ｌ２");
    }
  }
  if (src.longitudinal_failed) {
    y = ReportLine(ctx, y, "  縦方向接合部・端壁  縦方向の解析が失敗したため照査できません  N.G.");
    if (first_ng.empty()) first_ng = "縦方向の解析";
  }
  return y;
}

double EndWallSummary(ReportContext& ctx, double y, std::string& first_ng) {
  const EndWallResult* e = ctx.src.end_walls;
  if (!e) return y;
  y = ReportLine(ctx, y, "$>>(%) 端壁");
  // With an input error the per-wall lines and EndWallVerdictOf are both skipped. first_ng is set
  // from this branch alone.
  if (e->input_error) {
    y = ReportLine(ctx, y, "  端壁  入力値エラーのため照査していません  N.G.");
    if (first_ng.empty()) first_ng = "端壁 入力値エラー";
    return y;
  }
  for (int w = 0; w < e->wall_count; ++w) {
    // Stops at the first wall whose inner width is below 0.001. The negated form also stops on
    // NaN. Walls after it are not printed.
    if (!(e->inner_width[static_cast<std::size_t>(w)] >= 0.001)) break;
    for (int c = 0; c < 3; ++c) {
      const EndWallCase& ec = e->walls[static_cast<std::size_t>(w)][static_cast<std::size_t>(c)];
      double flex = 0, shear = 0;
      bool ok = true;
      // Only rows that apply count. A case with no applying rows prints 0 and 0 with O.K.
      for (const EndWallRow& row : ec.rows) {
        if (!row.applies) continue;
        flex = std::max(flex, row.rec.ratio_flexure);
        shear = std::max(shear, row.rec.ratio_shear);
        ok = ok && !EndWallFlexureFails(row, ec.kind) && !EndWallShearFails(row, ec.kind);
      }
      y = ReportLine(ctx, y,
                     Format("  端壁 %d  %s  曲げ %7.3f  せん断 %7.3f  %s", w + 1,
                            StateName(ec.kind), flex, shear, VerdictWord(ok).c_str()));
    }
  }
  // The named N.G. follows EndWallVerdictOf, not the per-case O.K. and N.G. words printed above.
  const EndWallVerdict v = EndWallVerdictOf(*e);
  if (!v.ok && first_ng.empty()) first_ng = v.text;
  return y;
}

}  // namespace

// first_ng is filled only while it is still empty, so the order transverse, joints, end walls
// decides which N.G. is printed as the first.
void PrintVerdictSummary(ReportContext& ctx, double y) {
  y = ReportLine(ctx, y, "$>>%.% 照査結果一覧");
  y = ReportLine(ctx, y,
                 "  各照査の最大照査比（作用値／許容値または設計耐力）とその位置"
                 "（各照査ページの判定と同じ値）。");
  std::string first_ng;
  if (ctx.src.transverse_failed) {
    // Nothing of a failed run is a verdict: the joints and end walls it
    // left are not printed as checked.
    y = ReportLine(ctx, y,
                   "  横方向部材・接合部・端壁  横方向の解析が失敗したため照査できません  N.G.");
    ReportLine(ctx, y, "  最初の N.G.：横方向の解析");
    return;
  }
  // Without check tables the transverse part is left out, but joints and end walls are still
  // listed.
  if (ctx.src.checks) y = TransverseSummary(ctx, y, first_ng);
  y = JointSummary(ctx, y, first_ng);
  y = EndWallSummary(ctx, y, first_ng);
  // The uplift check joins this list here when it is part of the run.
  ReportLine(ctx, y,
             first_ng.empty() ? std::string("  すべての照査を満足する (N.G. なし)")
                              : "  最初の N.G.：" + first_ng);
}

}  // namespace vaultra
