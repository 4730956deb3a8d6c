/*
 * Derives the program's folders from a FolderEnvironment, which SystemFolderEnvironment fills from
 * /proc/self/exe, XDG_DATA_HOME, HOME and file-system callbacks, so a test can supply its own.
 * ResolveAppFolders puts the catalogue and resume paths under the executable's folder and takes
 * the working folder from the option or the XDG rule. It reads a two-line list beside the program
 * naming the frame program and library folders, falls back to fixed folders, and sets demo mode
 * while either is missing.
 */
#include "app/calc/app_folders.h"

#include <unistd.h>

#include <cstdlib>

#include "core/cp932.h"
#include "core/fileio.h"

namespace vaultra {

FolderEnvironment SystemFolderEnvironment(std::optional<std::string> work_dir_utf8) {
  FolderEnvironment env;
  char buf[4096];
  // readlink writes no terminator, so exactly n bytes are copied; on failure (-1) exe_path stays
  // empty.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) env.exe_path.assign(buf, static_cast<std::size_t>(n));
  env.work_dir = std::move(work_dir_utf8);
  if (const char* x = std::getenv("XDG_DATA_HOME")) env.xdg_data_home = x;
  if (const char* h = std::getenv("HOME")) env.home = h;
  env.dir_exists = [](const std::string& p) { return DirExists(p); };
  env.read = [](const std::string& p) { return ReadFileBytes(p); };
  return env;
}

AppFolders ResolveAppFolders(const FolderEnvironment& env) {
  AppFolders f;
  const std::string exe = FromFsPath(env.exe_path);
  f.exe_path = ChangeExtension(exe, "");
  f.program_dir = DirectoryOf(exe);
  // An empty executable path leaves no folder, so the current folder is used.
  if (f.program_dir.empty()) f.program_dir = "./";
  f.material_master_dir = f.program_dir + "Master/材料/";
  f.print_master_dir = f.program_dir + "Master/印刷/";

  // An empty option counts as absent; with XDG_DATA_HOME unset and HOME=/home/u the base becomes
  // /home/u/.local/share.
  if (env.work_dir && !env.work_dir->empty()) {
    f.work_dir = WithTrailingSlash(FromFsPath(*env.work_dir));
  } else {
    // A relative XDG_DATA_HOME is invalid and ignored.
    std::string base = (!env.xdg_data_home.empty() && env.xdg_data_home[0] == '/')
                           ? env.xdg_data_home
                           : (env.home.empty() ? std::string(".") : env.home) + "/.local/share";
    f.work_dir = WithTrailingSlash(FromFsPath(base)) + "Vaultra/$O1/";
  }
  f.resume_file = f.work_dir + "#vaultra.ini";
  f.default_resume_file = f.program_dir + "vaultra.ini";
  f.folder_list_file = f.program_dir + "PlaneFrame.txt";
  f.fixed_sdk_path = "/opt/PlaneFrameSDK/";

  auto exists = [&](const std::string& p) {
    // False for an empty path or when no dir_exists callback is set, so both cases lead to demo
    // mode.
    return !p.empty() && env.dir_exists && env.dir_exists(p);
  };
  if (env.read) {
    // An unreadable list leaves both frame folders empty, so only the fallbacks decide.
    if (std::optional<std::string> text = env.read(f.folder_list_file)) {
      const std::vector<std::string> lines = SplitLines(*text);
      // A blank line names no folder (it would otherwise become "/"); a
      // relative folder lies in the program folder, so that a package can
      // ship its frame folders beside the program under any prefix.
      auto folder = [&](std::size_t i) {
        // A missing line reads as empty; with program_dir "/usr/lib/x/" the line "frame" gives
        // "/usr/lib/x/frame/".
        const std::string t = i < lines.size() ? Trim(lines[i]) : std::string();
        if (t.empty()) return std::string();
        return WithTrailingSlash(t[0] == '/' ? t : f.program_dir + t);
      };
      f.frame_app_dir = folder(0);
      f.frame_sdk_dir = folder(1);
    }
  }
  // Fallback folders: every candidate that exists is taken, the last wins.
  if (!exists(f.frame_app_dir))
    for (const char* candidate : {"/opt/PlaneFrame/"})
      if (exists(candidate)) f.frame_app_dir = candidate;
  if (!exists(f.frame_sdk_dir))
    for (const char* candidate : {"/opt/PlaneFrameSDK/"})
      if (exists(candidate)) f.frame_sdk_dir = candidate;
  // Demo mode holds when either folder still does not exist after the fallbacks.
  f.demo_mode = !exists(f.frame_app_dir) || !exists(f.frame_sdk_dir);
  return f;
}

}  // namespace vaultra
