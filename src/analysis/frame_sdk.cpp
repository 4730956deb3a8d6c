/*
 * Loads a frame analysis library from a folder at run time and runs one analysis of a frame text
 * through it, writing the result files beside the text. FrameSdkLibrary owns the library handle
 * and the three resolved function pointers, and keeps them until another folder is loaded or it is
 * destroyed. RunFrameSdk saves the current folder, then RunOnce loads the library, checks that the
 * program file exists, reads the text, calls calc, and either saves and frees the result or asks
 * err for a code and message. Each step returns an empty string on success or a message, which
 * RunFrameSdk wraps in a Status naming the text file.
 */
#include "analysis/frame_sdk.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "analysis/frame_file.h"
#include "core/fileio.h"
#include "core/number.h"

namespace vaultra {

FrameSdkLibrary::~FrameSdkLibrary() {
  Unload();
}

void FrameSdkLibrary::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  calc = nullptr;
  err = nullptr;
  free_result = nullptr;
  dir_.clear();
}

std::string FrameSdkLibrary::Load(const std::string& sdk_dir) {
  // A repeat call for the same folder keeps the open handle; any other folder closes the old one
  // first, so the pointers never refer into a closed library.
  if (handle_ && dir_ == sdk_dir) return {};
  Unload();
  std::string path = sdk_dir + kFrameSdkFile;
  std::string missing =
      "PlaneFrame SDK がインストールされていません．" + std::string("\n･･･") + path;
  void* h = dlopen(ToFsPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return missing + " が有りません．";
  auto* c = reinterpret_cast<FrameCalcFn>(dlsym(h, "FrameCalc"));
  auto* e = reinterpret_cast<FrameErrFn>(dlsym(h, "FrameErr"));
  auto* f = reinterpret_cast<FrameResMemFreeFn>(dlsym(h, "FrameResMemFree"));
  // Names the first missing symbol in order; the handle is then closed, so a partly resolved
  // library is never kept.
  const char* absent = !c ? "FrameCalc" : !e ? "FrameErr" : !f ? "FrameResMemFree" : nullptr;
  if (absent) {
    dlclose(h);
    return missing + " に " + absent + " が有りません．";
  }
  // Members are set only after all three symbols resolve.
  handle_ = h;
  dir_ = sdk_dir;
  calc = c;
  err = e;
  free_result = f;
  return {};
}

namespace {

// Puts the current folder back when it goes out of scope.
class CurrentDirGuard {
 public:
  // If reading the current folder fails, ec_ stays set and the destructor restores nothing.
  CurrentDirGuard() { saved_ = std::filesystem::current_path(ec_); }
  ~CurrentDirGuard() {
    if (!ec_) {
      std::error_code ec;
      std::filesystem::current_path(saved_, ec);
    }
  }

 private:
  std::error_code ec_;
  std::filesystem::path saved_;
};

std::string RunOnce(FrameSdkLibrary& library, const FrameSdkFolders& folders,
                    const std::string& text_path, WriteMode mode) {
  std::string msg = library.Load(folders.sdk_dir);
  if (!msg.empty()) return msg;
  std::string program = folders.frame_dir + kFrameProgramFile;
  if (!FileExists(program))
    return "PlaneFrameがインストールされていません．" + std::string("\n･･･") + program +
           " が有りません．";
  FrameTextFile file;
  FR_SDK_MAINDATA data;
  if (!file.LoadFromFile(text_path, data)) {
    std::string m = text_path + "を正常に読めません";
    if (!file.error().empty() && file.error() != m) m += "\n" + file.error();
    return m;
  }
  FR_SDK_MAINRES* res = library.calc(folders.frame_dir.c_str(), &data);
  // The result is released with free_result whether or not saving succeeded; msg is still empty
  // from Load, so success returns empty.
  if (res) {
    if (!file.SaveToFile(ChangeExtension(text_path, ""), res, kAllResultFiles, mode))
      msg = text_path + "に保存できません";
    library.free_result(res);
    return msg;
  }
  const char* text = nullptr;
  // With no result, err supplies the code and text; a null text falls back to a fixed message.
  int code = library.err(&text);
  return Format("[%d] %s", code, text ? text : "(FrameErr がエラーの内容を返しませんでした)");
}

}  // namespace

Status RunFrameSdk(FrameSdkLibrary& library, const FrameSdkFolders& folders,
                   const std::string& text_path, WriteMode mode) {
  // Built before RunOnce so the folder is restored on every return, error paths included.
  CurrentDirGuard guard;
  std::string msg = RunOnce(library, folders, text_path, mode);
  if (msg.empty()) return {};
  return Status::Fail(std::move(msg), text_path);
}

}  // namespace vaultra
