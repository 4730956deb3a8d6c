// The verdicts of a finished run: one per member and combination, one per
// joint, end walls and uplift, and the overall verdict over all of them.
// The window's status line and the command line read the same rule.
#pragma once

#include <vector>

#include "app/calc/run_analysis.h"

namespace vaultra {

enum class Verdict { kOk, kNg, kNotChecked };

// "O.K.", "N.G.", "not checked".
const char* VerdictText(Verdict v);

// The transverse joints: N.G. also when the transverse analysis failed.
Verdict TransverseJointVerdict(const CalcRun& run);
// The longitudinal joints: not checked with the longitudinal check off,
// N.G. when that analysis failed or the joints could not be checked.
Verdict LongitudinalJointVerdict(const CalcRun& run);
Verdict UpliftVerdict(const CalcRun& run);
// The end walls: as the longitudinal joints.
Verdict EndWallVerdictOfRun(const CalcRun& run);

// The run as a whole: satisfied, some check not satisfied, or no verdict
// at all (a failed analysis or a ratio that is no number: an input the
// checks could not use, never reported as satisfied).
enum class OverallVerdict { kSatisfied, kNotSatisfied, kNotComputable };

struct RunVerdicts {
  std::vector<MemberVerdict> members;
  Verdict transverse_joint = Verdict::kNotChecked;
  Verdict longitudinal_joint = Verdict::kNotChecked;
  Verdict end_walls = Verdict::kNotChecked;
  Verdict uplift = Verdict::kNotChecked;
  bool members_ok = false;      // every member verdict satisfied and finite
  bool some_nonfinite = false;  // a member's governing ratio is no number
  OverallVerdict overall = OverallVerdict::kNotComputable;
};

RunVerdicts VerdictsOf(const CalcRun& run, const StructureModel& transverse);

}  // namespace vaultra
