/*
 * Runs the calculation in a fixed order: lock the working folder when files are written, commit
 * the other-checks inputs, build the models and their texts, then analyse and derive the verdicts.
 * Each stage reports a CalcRefusal, and RunCalculation returns early with the refusal and its
 * message kept in CalcResult. The lock lives in a local optional, so it is held until
 * RunCalculation returns.
 */
#include "app/calc/pipeline.h"

#include "app/pages/other_checks_page.h"

namespace vaultra {

RunAnalysisOptions RunOptionsFor(const AppFolders& folders, bool internal_key,
                                 FrameSdkLibrary* library, Ui* ui) {
  RunAnalysisOptions opt;
  opt.demo_mode = folders.demo_mode;
  opt.internal_key = internal_key;
  opt.folders = {folders.frame_sdk_dir, folders.frame_app_dir};
  opt.library = library;
  opt.ui = ui;
  opt.work_dir = folders.work_dir;
  return opt;
}

void CommitOtherChecksStage(ProjectState& state) {
  PrepareOtherChecks(state);
  CommitOtherChecksInputs(state);
}

std::optional<FolderLock> LockWorkFolder(const std::string& work_dir, CalcRefusal* refusal,
                                         std::string* error) {
  // A folder that is missing and cannot be made is refused before any lock is tried.
  if (!DirExists(work_dir) && !MakeDirs(work_dir)) {
    *refusal = CalcRefusal::kWorkFolder;
    *error = "作業フォルダを作成できません: " + work_dir;
    return std::nullopt;
  }
  std::optional<FolderLock> lock = FolderLock::Acquire(work_dir, error);
  *refusal = lock ? CalcRefusal::kNone : CalcRefusal::kLocked;
  return lock;
}

CalcRefusal ModelsStage(ProjectState& state, const MasterData& md, const std::string& work_dir,
                        bool write_texts, CalcWorkspace& ws, std::string* error) {
  *error = write_texts ? BuildModels(state, md, work_dir, ws) : CheckedFrameModels(state, md, ws);
  // Both model builders report success with an empty message.
  return error->empty() ? CalcRefusal::kNone : CalcRefusal::kModels;
}

RunVerdicts AnalysisStage(ProjectState& state, const MasterData& md, CalcWorkspace& ws,
                          const RunAnalysisOptions& opt, CalcRun& run) {
  RunAnalysis(state, md, ws, opt, run);
  return VerdictsOf(run, state.transverse);
}

CalcResult RunCalculation(ProjectState& state, const MasterData& md, const CalcOptions& opt) {
  CalcResult out;
  const bool write_texts = opt.up_to != CalcStage::kModels;
  // Models alone write no file and take no lock.
  const std::optional<FolderLock> lock =
      write_texts ? LockWorkFolder(opt.work_dir, &out.refusal, &out.error) : std::nullopt;
  // Only a run that writes texts can be refused here; kModels never locks.
  if (write_texts && !lock) return out;
  CommitOtherChecksStage(state);
  out.refusal = ModelsStage(state, md, opt.work_dir, write_texts, out.ws, &out.error);
  // kFrameTexts stops here after the texts are written, leaving analysed false.
  if (out.refused() || opt.up_to != CalcStage::kVerdicts) return out;
  out.verdicts = AnalysisStage(state, md, out.ws, opt.analysis, out.run);
  out.analysed = true;
  return out;
}

}  // namespace vaultra
