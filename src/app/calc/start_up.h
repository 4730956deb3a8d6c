// Start-up and close of the window without the window, and the project
// file dropped on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/app_folders.h"
#include "app/document/project_file.h"
#include "app/document/project_state.h"
#include "app/ui.h"

namespace vaultra {

struct StartUpResult {
  AppFolders folders;
  std::string caption;    // the window caption
  bool complete = false;  // start-up finished; closing then writes the resume file
};

extern const char* const kAppTitle;
extern const char* const kDemoModeMessage;

// The window-independent part of start-up: folders (the working folder is
// created), the demo-mode notice, the caption, the master data
// (load_master, may be empty) and the resume file (or the default resume
// file).
StartUpResult StartUp(ProjectState& state, const FolderEnvironment& env, PageLogic& logic, Ui& ui,
                      const std::function<void()>& load_master);

// Closing the window: the resume file keeps the state when start-up completed.
void CloseDown(ProjectState& state, const StartUpResult& started, PageLogic& logic, Ui& ui);

// The project file dropped on the window: the first file only, when it
// exists and its extension is ".vt1" in any case.
std::optional<std::string> DroppedProjectFile(
    const std::vector<std::string>& files,
    const std::function<bool(const std::string&)>& file_exists);

}  // namespace vaultra
