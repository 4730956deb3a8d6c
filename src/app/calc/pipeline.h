// The calculation as one headless pipeline: the committed input records →
// both frame models → their frame texts → the analysis → member checks →
// joints, end walls, uplift → envelopes → verdicts, the overall one
// included. The command line calls RunCalculation once per run; the
// window's page switch takes the same stages one at a time
// (CalculationOps), deciding only when each one runs.
#pragma once

#include <optional>
#include <string>

#include "app/calc/app_folders.h"
#include "app/calc/build_models.h"
#include "app/calc/run_analysis.h"
#include "app/calc/verdicts.h"
#include "app/document/project_state.h"
#include "core/fileio.h"
#include "inputs/master_data.h"

namespace vaultra {

class Ui;

// The run options of an analysis from the program's folders: the frame
// folders and demo mode, the working folder for the check dumps.
RunAnalysisOptions RunOptionsFor(const AppFolders& folders, bool internal_key,
                                 FrameSdkLibrary* library, Ui* ui);

// How far a calculation goes.
enum class CalcStage {
  kModels,      // both frame models and their tables, no file written
  kFrameTexts,  // and their frame texts in the working folder
  kVerdicts,    // and the analysis, the checks and the verdicts
};

// What a calculation reads besides the project and the catalogue.
struct CalcOptions {
  CalcStage up_to = CalcStage::kVerdicts;
  std::string work_dir;         // frame texts, result files, check dumps (cp932)
  RunAnalysisOptions analysis;  // the solver, the outside library, messages
};

// Why a calculation stopped before its last stage.
enum class CalcRefusal {
  kNone,
  kWorkFolder,  // the working folder cannot be made
  kLocked,      // another run holds the working folder
  kModels,      // the inputs or the catalogue cannot be calculated, or no text written
};

struct CalcResult {
  CalcRefusal refusal = CalcRefusal::kNone;
  std::string error;  // why refused (cp932), empty otherwise
  CalcWorkspace ws;
  CalcRun run;
  bool analysed = false;  // the analysis stage ran (its failures are in run.failures)
  RunVerdicts verdicts;   // when analysed
  bool refused() const { return refusal != CalcRefusal::kNone; }
};

// The first stage: the other-checks page's preparation (block weight, Po)
// and its inputs taken into their record, as entering the result pages does.
void CommitOtherChecksStage(ProjectState& state);

// The working folder made when missing and locked for the length of a run;
// nullopt with the refusal and its reason (cp932) when it cannot be.
std::optional<FolderLock> LockWorkFolder(const std::string& work_dir, CalcRefusal* refusal,
                                         std::string* error);

// The models stage: both frame models (CheckedFrameModels), and their texts
// with `write_texts`. Refusal kModels with the reason when refused. The
// caller holds the folder lock when texts are written.
CalcRefusal ModelsStage(ProjectState& state, const MasterData& md, const std::string& work_dir,
                        bool write_texts, CalcWorkspace& ws, std::string* error);

// The analysis stage over models of the current inputs: the analysis, the
// checks, the envelopes (RunAnalysis), then the verdicts. The caller holds
// the folder lock.
RunVerdicts AnalysisStage(ProjectState& state, const MasterData& md, CalcWorkspace& ws,
                          const RunAnalysisOptions& opt, CalcRun& run);

// The whole calculation of a project whose form state is loaded: every
// stage up to `opt.up_to`, under one lock of the working folder when a file
// is written. Refuses (never aborts) with the reason in the result.
CalcResult RunCalculation(ProjectState& state, const MasterData& md, const CalcOptions& opt);

}  // namespace vaultra
