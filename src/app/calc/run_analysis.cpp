/*
 * Drives one analysis run over both directions and gathers everything into a CalcRun. RunAnalysis
 * picks the solver and analyses the transverse model, then the longitudinal one when its check is
 * on. It then re-checks the members through RecheckMembers, writes the check dumps, runs the other
 * checks and computes the envelopes. Each failure is told to the Ui when one is given and appended
 * to run.failures. The flags it sets (transverse_ok, members_checked, the joint and end-wall
 * flags) decide what ReportSourcesOf exposes and how MemberVerdicts scores each member.
 */
#include "app/calc/run_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/calc/check_inputs.h"
#include "app/calc/design_run.h"
#include "app/calc/other_checks_run.h"
#include "app/ui.h"
#include "core/fileio.h"
#include "core/number.h"

namespace vaultra {

const char* const kTransverseFailedMessage = "！！！　横方向の計算ができません.　！！！";
const char* const kLongitudinalFailedMessage = "！！！　縦向の計算ができません.　！！！";

namespace {

constexpr const char* kProgressChecks = "!! 部材応力度・計算中  ";
constexpr const char* kWorkFilesFailedMessage = "作業フォルダに計算結果を書き込めません:";

// The Ui sees only the banner. The failure list gets the banner joined to the detail by a space,
// or the banner alone when the detail is empty.
void Fail(CalcRun& run, const RunAnalysisOptions& opt, const char* banner,
          const std::string& detail) {
  if (opt.ui) opt.ui->Tell(MsgKind::kError, banner);
  run.failures.push_back(detail.empty() ? std::string(banner) : std::string(banner) + " " + detail);
}

// A solver's message names the frame text it was solving.
std::string InFrameText(const std::string& path, const std::string& message) {
  // A passing status's empty message stays empty; otherwise only the file name of the path is
  // prefixed.
  if (message.empty() || path.empty()) return message;
  return FileNameOf(path) + ": " + message;
}

}  // namespace

MemberCheckInput CheckInputOf(const ProjectState& state) {
  const ModelRecord& rec = state.records.model;
  MemberCheckInput in;
  // Facility type 0 gives layout 0, and every other type gives layout 1.
  in.layout = rec.facility_type == 0 ? 0 : 1;
  in.two_d_option = rec.shear_at_2d;
  in.cast_cover = rec.cast_cover;
  in.seismic_coefficient_method = state.records.loads.method == kMethodSeismicCoefficient;
  in.Cs = state.records.loads.cs;
  in.materials = CheckMaterialsOf(state.records.materials);
  in.factors = SafetyFactorsOf(state.records.materials);
  // Only rule 1 selects constant axial force; any other stored value falls back to constant
  // eccentricity.
  in.flexure_rule = state.records.materials.flexure_rule == 1 ? FlexureRule::kConstantAxialForce
                                                              : FlexureRule::kConstantEccentricity;
  return in;
}

// Either flag selects the internal solver; RunAnalysis also switches to it when no library is
// loaded.
bool UseInternalSolver(bool demo_mode, bool internal_key) {
  return demo_mode || internal_key;
}

MaxSearchMembers MaxSearchMembersOf(const StructureModel& model) {
  // Indexed by member number: member_count + 1 slots, with slot 0 left at its default; a negative
  // count still yields one slot.
  MaxSearchMembers out(static_cast<std::size_t>(std::max(model.member_count, 0)) + 1);
  for (int m = 1; m <= model.member_count; ++m) {
    const ModelMember& mem = model.Member(m);
    out[static_cast<std::size_t>(m)] = {mem.length, mem.type, mem.poi_flag != 0};
  }
  return out;
}

void ComputeEnvelopes(AnalysisResults& results) {
  const int last = results.max_load_case + results.combination_count;
  // Cases run from 1 to the largest load case plus the combinations, stopping at the first case
  // without results; later cases keep whatever envelope they already had.
  for (int c = 1; c <= last && results.HasCase(c); ++c) {
    std::array<double, 4> mx{};
    for (int m = 1; m <= results.member_count; ++m) {
      const MemberCaseResult& v = results.At(c, m);
      // The point count is clamped to 0 .. kResultMaxPoints + 1 before points are indexed.
      const int n = std::clamp(v.count, 0, kResultMaxPoints + 1);
      for (int p = 1; p <= n; ++p)
        for (int k = 1; k <= 4; ++k) {
          const double a =
              std::fabs(v.points[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)]);
          // Component k (1..4) goes to slot k − 1, starting from 0; for example, values −3 and 2
          // for M leave 3.
          if (a >= mx[static_cast<std::size_t>(k - 1)]) mx[static_cast<std::size_t>(k - 1)] = a;
        }
    }
    results.cases[static_cast<std::size_t>(c)].envelope = mx;
  }
}

std::vector<MemberEndAxial> MemberEndAxials(const AnalysisResults& results,
                                            const StructureModel& model, int D) {
  std::vector<MemberEndAxial> out;
  for (int m = 1; m <= model.member_count; ++m) {
    MemberEndAxial e;
    e.type = model.Member(m).type;
    // A member with no results in case D is still listed with only its type set, so the vector
    // keeps one entry per member, in order.
    if (results.HasCase(D) && results.HasMember(m)) {
      const MemberCaseResult& v = results.At(D, m);
      const int n = std::clamp(v.count, 0, kResultMaxPoints + 1);
      if (n >= 1) {
        e.first = v.points[1][kCompN];
        e.last = v.points[static_cast<std::size_t>(n)][kCompN];
      }
    }
    out.push_back(e);
  }
  return out;
}

void RunAnalysis(ProjectState& state, const MasterData& md, CalcWorkspace& ws,
                 const RunAnalysisOptions& opt, CalcRun& run) {
  run.use_internal = UseInternalSolver(opt.demo_mode, opt.internal_key);
  // Failures from an earlier run are dropped, so the list describes this run only.
  run.failures.clear();
  FrameAnalysisContext ctx;
  ctx.folders = opt.folders;
  ctx.use_internal = run.use_internal;
  ctx.library = opt.library;
  Notices notices;
  ctx.notices = &notices;
  // The lambda captures opt by reference, so opt must outlive every call that uses ctx.
  if (opt.ui) ctx.progress = [&opt](const std::string& text) { opt.ui->Progress(text); };
  // The solver's errors of one direction, told before its banner.
  auto tell_notices = [&] {
    if (opt.ui) TellNotices(*opt.ui, notices);
    notices.clear();
  };
  // With neither flag set and no loaded library, the run falls back to the internal solver and
  // records that in run.use_internal too.
  if (!ctx.use_internal && !ctx.library) ctx.use_internal = run.use_internal = true;

  // Transverse direction.
  const MaxSearchMembers tm = MaxSearchMembersOf(state.transverse);
  const Status transverse = AnalyseWithMaxSearch(run.transverse, run.search1, run.search2,
                                                 ws.transverse_path, ws.transverse_frame, tm, ctx);
  run.transverse_ok = transverse.ok();
  // Notices are told and cleared before this direction's banner, so each direction's solver errors
  // appear ahead of its failure and are not repeated with the next direction.
  tell_notices();
  if (!run.transverse_ok)
    Fail(run, opt, kTransverseFailedMessage, InFrameText(ws.transverse_path, transverse.message()));

  // Longitudinal direction, when its check is on.
  run.longitudinal_on = state.records.model.longitudinal_check;
  // Reset so that a run with the check off never reports an earlier success.
  run.longitudinal_ok = false;
  if (run.longitudinal_on) {
    const MaxSearchMembers lm = MaxSearchMembersOf(state.longitudinal);
    const Status longitudinal =
        AnalyseWithMaxSearch(run.longitudinal, run.search1, run.search2, ws.longitudinal_path,
                             ws.longitudinal_frame, lm, ctx);
    run.longitudinal_ok = longitudinal.ok();
    tell_notices();
    if (!run.longitudinal_ok)
      Fail(run, opt, kLongitudinalFailedMessage,
           InFrameText(ws.longitudinal_path, longitudinal.message()));
  }

  if (opt.ui) opt.ui->Progress(kProgressChecks);

  // Member checks of the three transverse combinations and their summaries
  // (CheckMembers clears the tables first).
  const std::string check_msg = RecheckMembers(state, md, run);
  // members_checked is false either because the transverse analysis failed (message empty, already
  // recorded) or because CheckMembers refused.
  if (!run.members_checked) {
    // Without a failed analysis to blame, a refusal is a failure of its own.
    if (run.transverse_ok) run.failures.push_back(check_msg);
  } else {
    // Dumps are written only after an accepted check and only when a working folder is given; an
    // empty returned message means they were written.
    if (!opt.work_dir.empty()) {
      const std::string dump =
          WriteCheckDumps(opt.work_dir, run.checks, run.summaries, state.transverse);
      // A working folder that cannot take the run's files (a full disk) is
      // a failed run, not a warning under a verdict.
      if (!dump.empty()) Fail(run, opt, kWorkFilesFailedMessage, dump);
    }
  }

  // The end-wall and joint checks: transverse joint, longitudinal joint, end walls.
  RunOtherChecks(state, md, ws, run);

  // Envelopes; each record over its own members and combinations.
  ComputeEnvelopes(run.transverse);
  ComputeEnvelopes(run.longitudinal);
}

std::string RecheckMembers(ProjectState& state, const MasterData& md, CalcRun& run,
                           const CheckOverrides& overrides) {
  // The quantities follow every change of the bars, with or without results.
  run.quantities = QuantitiesOf(state, md);
  // No verdict from transverse results that failed.
  if (!run.transverse_ok) {
    run.members_checked = false;
    return {};
  }
  // The overrides go into a local copy of the project's check input, so they affect this check
  // only.
  MemberCheckInput in = CheckInputOf(state);
  in.overrides = overrides;
  const std::string msg =
      CheckMembers(run.transverse, state.transverse, state.block_row, md, in, run.checks).message();
  // An empty refusal message is the only sign that the check was accepted.
  run.members_checked = msg.empty();
  if (run.members_checked) {
    // The project keeps the sections as checked (their areas) and the
    // required stirrups: the rebar page, the design mode and the project
    // file read them from its sections.
    StoreCheckedSections(run.checks, state.transverse);
    SummaryInput si;
    si.layout = in.layout;
    si.two_d_option = in.two_d_option;
    run.summaries = BuildCheckSummaries(run.checks, state.transverse, state.block_row, si);
    StoreRequiredStirrups(run.summaries, state.transverse);
  }
  return msg;
}

ReportSources ReportSourcesOf(const ProjectState& state, const CalcWorkspace& ws,
                              const CalcRun& run, const MasterData& master) {
  // Every pointer refers into state, ws or run, so the sources stay valid only while those three
  // live.
  ReportSources s;
  s.records = &state.records;
  s.master = &master;
  s.block_row = &state.block_row;
  s.transverse = &state.transverse;
  s.longitudinal = &state.longitudinal;
  s.ground = &ws.ground;
  s.seismic = &ws.seismic;
  s.pressure = &ws.pressure;
  s.longitudinal_tables = &ws.longitudinal;
  s.transverse_frame = &ws.transverse_frame;
  s.longitudinal_frame = &ws.longitudinal_frame;
  // Results and checks only as far as the run produced them.
  s.transverse_failed = !run.transverse_ok;
  // A longitudinal direction that was switched off counts as not failed.
  s.longitudinal_failed = run.longitudinal_on && !run.longitudinal_ok;
  if (run.transverse_ok) s.transverse_results = &run.transverse;
  if (run.longitudinal_ok) s.longitudinal_results = &run.longitudinal;
  if (run.members_checked) {
    s.checks = &run.checks;
    s.summaries = &run.summaries;
  }
  if (run.transverse_joint_checked) s.transverse_joint = &run.transverse_joint;
  if (run.longitudinal_joint_checked) s.longitudinal_joint = &run.longitudinal_joint;
  if (run.end_walls_checked) s.end_walls = &run.end_walls;
  // Uplift and quantities are exposed whatever the analysis outcome.
  s.uplift = &run.uplift;
  s.quantities = &run.quantities;
  return s;
}

std::vector<MemberVerdict> MemberVerdicts(const CalcRun& run, const StructureModel& model) {
  std::vector<MemberVerdict> out;
  // Entries run member by member, with k from 0 to kCheckCombinations − 1 inside each; for
  // example, 2 members and 3 combinations give (1,0),(1,1),(1,2),(2,0),(2,1),(2,2).
  for (int m = 1; m <= model.member_count; ++m)
    for (int k = 0; k < kCheckCombinations; ++k) {
      MemberVerdict v;
      v.member = m;
      v.type_code = model.Member(m).type;
      v.combination = k;
      v.analysed = run.transverse_ok && run.members_checked;
      bool failed = false;
      // A member beyond the check tables' count keeps row 0 and ratio 0.
      if (run.members_checked && m <= run.checks.member_count) {
        const MemberCheckTable& tb = run.checks.At(k, m);
        const GoverningRow g = GoverningRowOf(tb);
        v.row = g.row;
        v.ratio = g.ratio;
        v.governs = g.governs;
        v.finite = g.finite;
        // A non-finite ratio fails the member even when GoverningRowOf did not mark it as failed.
        failed = g.failed || !g.finite;
        // Row 0 means nothing was checked, so the capacity-design fields are read only for a real
        // row.
        if (g.row > 0) {
          const CheckPointRecord& r = tb.Row(g.row);
          v.capacity_design = r.capacity_design_done;
          v.shear_span = r.shear_span;
          v.vmu = r.Vmu;
          v.cd_x = r.cd_x;
          v.cd_M = r.cd_M;
        }
      }
      // ok needs a successful transverse analysis, an accepted check, and no failed or non-finite
      // governing row.
      v.ok = v.analysed && !failed;
      out.push_back(v);
    }
  return out;
}

const char* GovernsName(MemberVerdict::Governs g) {
  switch (g) {
    case MemberVerdict::Governs::kFlexure:
      return "曲げ";
    case MemberVerdict::Governs::kShear:
      return "せん断";
    case MemberVerdict::Governs::kCapacityDesign:
      return "耐力設計";
    default:
      return "";
  }
}

const char* GovernsKey(MemberVerdict::Governs g) {
  switch (g) {
    case MemberVerdict::Governs::kFlexure:
      return "flexure";
    case MemberVerdict::Governs::kShear:
      return "shear";
    case MemberVerdict::Governs::kCapacityDesign:
      return "capacity_design";
    // kNone gives "none", so machine-read output always has a key.
    default:
      return "none";
  }
}

const char* CombinationName(int k) {
  switch (k) {
    case 0:
      return "常時";
    case 1:
      return "L1";
    case 2:
      return "L2";
    // Combination numbers outside 0..2 give an empty name.
    default:
      return "";
  }
}

}  // namespace vaultra
