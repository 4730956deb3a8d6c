/*
 * Runs the window-independent part of opening and closing the window. StartUp resolves the
 * folders, warns when the working folder cannot be made, shows the demo notice, sets the caption,
 * runs load_master and then loads the resume file. CloseDown takes StartUp's result and writes the
 * resume file only when start-up got that far. DroppedProjectFile chooses which dropped path, if
 * any, to open.
 */
#include "app/calc/start_up.h"

#include "app/calc/version_history.h"
#include "core/fileio.h"

namespace vaultra {

const char* const kAppTitle = "Vaultra";
const char* const kDemoModeMessage =
    "PlaneFrame,SDKがインストールされていません\nデモ計算モードで起動します．";

StartUpResult StartUp(ProjectState& state, const FolderEnvironment& env, PageLogic& logic, Ui& ui,
                      const std::function<void()>& load_master) {
  StartUpResult r;
  r.folders = ResolveAppFolders(env);
  if (!MakeDirs(r.folders.work_dir))
    ui.Tell(MsgKind::kWarning, "作業フォルダ\n" + r.folders.work_dir + "\nを作成できません。");
  if (r.folders.demo_mode) ui.Tell(MsgKind::kInfo, std::string(kAppTitle) + kDemoModeMessage);
  r.caption = AppCaption();
  // The hourglass is switched on and off even when load_master is empty and the call is skipped.
  ui.Hourglass(true);
  if (load_master) load_master();
  ui.Hourglass(false);
  LoadResumeFile(state, r.folders.resume_file, r.folders.default_resume_file, logic, ui);
  // Set only after the resume file has been loaded, so CloseDown writes no resume file for a
  // start-up that never reached this point.
  r.complete = true;
  return r;
}

void CloseDown(ProjectState& state, const StartUpResult& started, PageLogic& logic, Ui& ui) {
  if (started.complete) SaveResumeFile(state, started.folders.resume_file, logic, ui);
}

std::optional<std::string> DroppedProjectFile(
    const std::vector<std::string>& files,
    const std::function<bool(const std::string&)>& file_exists) {
  if (files.empty()) return std::nullopt;
  const std::string& first = files.front();
  const std::string name = FileNameOf(first);
  // The last dot counts, so "a.b.VT1" gives ".VT1"; a name without a dot is refused.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string ext = name.substr(dot);
  // Lowers ASCII letters only, so ".VT1" and ".Vt1" both match ".vt1".
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext != ".vt1" || !file_exists(first)) return std::nullopt;
  return first;
}

}  // namespace vaultra
