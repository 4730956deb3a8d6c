// The change history shown by the history window and the version date
// the window caption takes from it.
#pragma once

#include <string>
#include <string_view>

namespace vaultra {

// The change history shown by the history window (cp932, CR LF lines).
const std::string& ChangeHistoryText();
// The text from the first "20" of the history, at most 80 bytes, trimmed.
std::string VersionDate(std::string_view history);
// "Vaultra Ver." + version date + " ()", the window caption (cp932).
std::string AppCaption();

}  // namespace vaultra
