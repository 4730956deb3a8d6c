// The program's folders: the catalogues beside the program, the working
// folder, the resume files and the outside frame program's folders.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vaultra {

// All folder paths are cp932 and end in "/".
struct AppFolders {
  std::string exe_path;  // the executable without its extension
  std::string program_dir;
  std::string material_master_dir;  // program + "Master/材料/"
  std::string print_master_dir;     // program + "Master/印刷/"
  std::string work_dir;             // $XDG_DATA_HOME/Vaultra/$O1/ or --work-dir
  std::string resume_file;          // work + "#vaultra.ini"
  std::string default_resume_file;  // program + "vaultra.ini"
  std::string folder_list_file;     // program + "PlaneFrame.txt"
  std::string frame_app_dir;        // the frame program's folder
  std::string frame_sdk_dir;        // the frame library's folder
  std::string fixed_sdk_path;
  bool demo_mode = true;  // a frame folder is missing
};

// What the folders are derived from; the real system or a test supplies it.
struct FolderEnvironment {
  std::string exe_path;                                // UTF-8 file system path of the executable
  std::optional<std::string> work_dir;                 // --work-dir, UTF-8
  std::string xdg_data_home;                           // UTF-8, may be empty
  std::string home;                                    // UTF-8
  std::function<bool(const std::string&)> dir_exists;  // cp932 path
  std::function<std::optional<std::string>(const std::string&)> read;  // cp932 path -> bytes
};

// The running program's environment (/proc/self/exe, XDG_DATA_HOME, HOME).
FolderEnvironment SystemFolderEnvironment(std::optional<std::string> work_dir_utf8);

AppFolders ResolveAppFolders(const FolderEnvironment& env);

}  // namespace vaultra
