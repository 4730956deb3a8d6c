#include "app/calc/calculation_ops.h"

#include "app/calc/other_checks_run.h"
#include "app/calc/pipeline.h"
#include "app/pages/other_checks_page.h"
#include "app/ui.h"
#include "core/fileio.h"

namespace vaultra {

void CalculationOps::CommitInputs(Page page) {
  if (const std::optional<FormId> id = FormOfPage(page)) logic_.CommitInputs(state_, *id);
}

// The other-checks page's two steps are the pipeline's first stage
// (CommitOtherChecksStage), split where the page switch calls them apart.
void CalculationOps::OtherChecksPrepare() {
  vaultra::PrepareOtherChecks(state_);
}
void CalculationOps::OtherChecksInput() {
  vaultra::CommitOtherChecksInputs(state_);
}
void CalculationOps::OtherChecksResultRefresh() {
  vaultra::OtherChecksResultRefresh(state_);
}

void CalculationOps::RecomputeOtherChecks() {
  CommitOtherChecksStage(state_);
  if (analysed_) RunOtherChecks(state_, md_, ws_, run_);
}

void CalculationOps::BuildModels() {
  ++build_count_;
  analysed_ = false;
  CalcRefusal refusal = CalcRefusal::kNone;
  if (std::optional<FolderLock> lock = LockWorkFolder(folders_.work_dir, &refusal, &build_error_))
    refusal = ModelsStage(state_, md_, folders_.work_dir, true, ws_, &build_error_);
  models_built_ = refusal == CalcRefusal::kNone;
  if (!models_built_) ui_.Tell(MsgKind::kError, build_error_);
}

void CalculationOps::RunAnalysis(bool internal_solver) {
  // Without models of the current inputs there is nothing honest to
  // analyse: the previous results would belong to other inputs.
  if (!models_built_) {
    run_ = CalcRun{};
    analysed_ = false;
    return;
  }
  ++run_count_;
  run_ = CalcRun{};
  // Another run writing into the same working folder would mix its files
  // with these.
  std::string lock_error;
  const std::optional<FolderLock> lock = FolderLock::Acquire(folders_.work_dir, &lock_error);
  if (!lock) {
    run_.failures.push_back(lock_error);
    ui_.Tell(MsgKind::kError, lock_error);
    analysed_ = false;
    return;
  }
  // The navigator has already decided the solver (demo mode or Ctrl).
  const RunAnalysisOptions opt = RunOptionsFor(folders_, internal_solver, &library_, &ui_);
  AnalysisStage(state_, md_, ws_, opt, run_);
  analysed_ = true;
}

void CalculationOps::RunSectionChecks(const CheckOverrideValues& v) {
  if (!analysed_) return;
  const CheckOverrides overrides{v[0], v[1], v[2], v[3], v[4]};
  RecheckMembers(state_, md_, run_, overrides);
}

RunVerdicts CalculationOps::verdicts() const {
  return analysed_ ? VerdictsOf(run_, state_.transverse) : RunVerdicts{};
}

int CalculationOps::BuildReport(PrintEngine& pe, ReportBuild& build, ReportOptions opt) const {
  opt.print_master_dir = folders_.print_master_dir;
  opt.internal_solver = run_.use_internal;
  return BuildReportPages(pe, ReportSourcesOf(state_, ws_, run_, md_), opt, build);
}

void CalculationOps::SaveResumeFile() {
  if (folders_.resume_file.empty()) return;  // no resume file (start-up incomplete)
  vaultra::SaveResumeFile(state_, folders_.resume_file, logic_, ui_);
}

}  // namespace vaultra
