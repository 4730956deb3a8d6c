/*
 * Turns a finished CalcRun into verdicts. Each check gives O.K., N.G. or not checked. VerdictsOf
 * gathers the member verdicts and the four check verdicts, then derives the overall verdict.
 * Failures and non-finite ratios take precedence over the checks.
 */
#include "app/calc/verdicts.h"

namespace vaultra {

const char* VerdictText(Verdict v) {
  return v == Verdict::kOk ? "O.K." : v == Verdict::kNg ? "N.G." : "not checked";
}

Verdict TransverseJointVerdict(const CalcRun& run) {
  if (!run.transverse_joint_checked) return Verdict::kNotChecked;
  return run.transverse_ok && run.transverse_joint.ok() ? Verdict::kOk : Verdict::kNg;
}

Verdict LongitudinalJointVerdict(const CalcRun& run) {
  if (!run.longitudinal_on) return Verdict::kNotChecked;
  // With the longitudinal check on, a failed analysis or unchecked joints count as N.G., not as
  // not checked. Both capacity and opening must pass at both indexes.
  if (!run.longitudinal_ok || !run.longitudinal_joint_checked) return Verdict::kNg;
  const auto& j = run.longitudinal_joint;
  const bool ok = j.capacity_ok[0] && j.capacity_ok[1] && j.opening_ok[0] && j.opening_ok[1];
  return ok ? Verdict::kOk : Verdict::kNg;
}

Verdict UpliftVerdict(const CalcRun& run) {
  if (!run.uplift.checked) return Verdict::kNotChecked;
  return run.uplift.ok ? Verdict::kOk : Verdict::kNg;
}

Verdict EndWallVerdictOfRun(const CalcRun& run) {
  if (!run.longitudinal_on) return Verdict::kNotChecked;
  if (!run.end_walls_checked) return Verdict::kNg;  // the longitudinal analysis failed
  return run.end_wall_verdict.ok ? Verdict::kOk : Verdict::kNg;
}

RunVerdicts VerdictsOf(const CalcRun& run, const StructureModel& transverse) {
  RunVerdicts out;
  out.members = MemberVerdicts(run, transverse);
  out.members_ok = true;
  for (const MemberVerdict& v : out.members) {
    // A member that is O.K. but not finite still makes members_ok false and also sets
    // some_nonfinite.
    out.members_ok = out.members_ok && v.ok && v.finite;
    out.some_nonfinite = out.some_nonfinite || !v.finite;
  }
  out.transverse_joint = TransverseJointVerdict(run);
  out.longitudinal_joint = LongitudinalJointVerdict(run);
  out.end_walls = EndWallVerdictOfRun(run);
  out.uplift = UpliftVerdict(run);
  // Only kNg blocks all_ok, so a run whose joints, end walls and uplift are all not checked can
  // still be satisfied.
  const bool all_ok = out.members_ok && out.transverse_joint != Verdict::kNg &&
                      out.longitudinal_joint != Verdict::kNg && out.end_walls != Verdict::kNg &&
                      out.uplift != Verdict::kNg;
  // A run with any recorded failure is kNotComputable even when every check reads O.K. So is a run
  // with a single non-finite member, even if all_ok would be false.
  out.overall = !run.failures.empty() || out.some_nonfinite ? OverallVerdict::kNotComputable
                : all_ok                                    ? OverallVerdict::kSatisfied
                                                            : OverallVerdict::kNotSatisfied;
  return out;
}

}  // namespace vaultra
