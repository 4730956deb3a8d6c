/*
 * Prints messages and questions to stderr with their cp932 texts converted to UTF-8, and wraps
 * LoadMasterData so that its notices reach a Ui.
 */
#include "app/ui.h"

#include <cstdio>

#include "core/cp932.h"

namespace vaultra {

void StderrUi::Tell(MsgKind kind, const std::string& text) {
  // Errors are counted before printing, so ErrorCount includes every error told.
  if (kind == MsgKind::kError) ++errors_;
  const char* prefix = kind == MsgKind::kError     ? "error: "
                       : kind == MsgKind::kWarning ? "warning: "
                                                   : "";
  std::fprintf(stderr, "%s%s\n", prefix, Cp932ToUtf8(text).c_str());
}

bool StderrUi::Ask(const std::string& text) {
  std::fprintf(stderr, "%s -> %s\n", Cp932ToUtf8(text).c_str(), answer_ ? "OK" : "Cancel");
  return answer_;
}

void TellNotices(Ui& ui, const Notices& notices) {
  for (const Notice& n : notices) ui.Tell(n.kind, n.text);
}

MasterData LoadMasterData(std::string_view folder, Ui& ui) {
  ui.Hourglass(true);
  MasterData md = LoadMasterData(folder);
  // The hourglass goes off before the notices are told.
  ui.Hourglass(false);
  TellNotices(ui, md.notices);
  return md;
}

}  // namespace vaultra
