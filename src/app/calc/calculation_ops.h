// The calculation side of the page switch without a window: commits the
// input pages, then takes the stages of the calculation pipeline
// (app/calc/pipeline.h) one at a time as the navigator calls them, and
// keeps their results for the result pages. The navigator decides when a
// stage runs, the pipeline how. Tests drive a Navigator with it directly.
#pragma once

#include <string>

#include "analysis/frame_sdk.h"
#include "app/calc/app_folders.h"
#include "app/calc/build_models.h"
#include "app/calc/navigator.h"
#include "app/calc/pipeline.h"
#include "app/calc/run_analysis.h"
#include "app/calc/verdicts.h"
#include "app/document/project_file.h"
#include "app/document/project_state.h"
#include "draw/print_engine.h"
#include "inputs/master_data.h"
#include "report/build_report.h"

namespace vaultra {

class Ui;

class CalculationOps : public NavigationOps {
 public:
  CalculationOps(ProjectState& state, const MasterData& md, PageLogic& logic,
                 const AppFolders& folders, Ui& ui)
      : state_(state), md_(md), logic_(logic), folders_(folders), ui_(ui) {}

  void CommitInputs(Page page) override;
  void OtherChecksPrepare() override;
  void OtherChecksInput() override;
  void OtherChecksResultRefresh() override;
  void BuildModels() override;
  void RunAnalysis(bool internal_solver) override;
  void SaveResumeFile() override;
  void RunSectionChecks(const CheckOverrideValues& overrides) override;

  // Records the report of the last run as the preview and the PDF show it
  // (cover, contents, body); `opt` brings the print options, the folders
  // and the solver stamp are filled in here. Returns the body pages.
  int BuildReport(PrintEngine& pe, ReportBuild& build, ReportOptions opt) const;
  // Moves with every model build and every run: a report built at another
  // generation is out of date.
  int generation() const { return build_count_ + run_count_; }

  // The other-checks page's recompute after one of its inputs changed: the
  // preparation step, the commit, and the joint and end-wall checks again
  // over the results of the last run (nothing is checked without them).
  void RecomputeOtherChecks();

  // The models of the last BuildModels; false when it was refused.
  bool models_built() const { return models_built_; }
  // Why the last BuildModels was refused (cp932), empty when it was not.
  const std::string& build_error() const { return build_error_; }
  // Whether the last run analysed models of the current build.
  bool analysed() const { return analysed_; }
  int build_count() const { return build_count_; }
  int run_count() const { return run_count_; }

  const CalcWorkspace& workspace() const { return ws_; }
  const CalcRun& run() const { return run_; }
  // The run as a rebar edit changes it (its member checks are rerun).
  CalcRun& mutable_run() { return run_; }
  // The verdicts of the last run as it stands now (a rebar edit reruns its
  // member checks), the overall one included: the rule the command line
  // reports. Empty without an analysis of the current models.
  RunVerdicts verdicts() const;

 private:
  ProjectState& state_;
  const MasterData& md_;
  PageLogic& logic_;
  AppFolders folders_;
  Ui& ui_;
  CalcWorkspace ws_;
  CalcRun run_;
  FrameSdkLibrary library_;
  bool models_built_ = false;
  bool analysed_ = false;
  std::string build_error_;
  int build_count_ = 0;
  int run_count_ = 0;
};

}  // namespace vaultra
