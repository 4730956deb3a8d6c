// Loading arbitrary bytes as a report template file and running every
// labelled section of it onto report pages never crashes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fileio.h"
#include "draw/print_engine.h"
#include "draw/report_template.h"
#include "fuzz_scratch.h"

namespace {
constexpr const char* kExtension = ".c";
using vaultra::fuzz::ScratchPath;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vaultra;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The template loader reads from a path, so the bytes are first written to a scratch file; if
  // that write fails, the run ends without testing anything.
  if (!WriteFileAtomic(ScratchPath(kExtension), bytes, nullptr, WriteMode::kScratch)) return 0;
  PrintEngine pe;
  // A template that fails to load is not run.
  if (!LoadTemplateFile(pe, ScratchPath(kExtension))) return 0;
  pe.BeginReportPages(1800, 2700);
  pe.SelectPageSlot(kFirstBodySlot);
  for (char c = 'A'; c <= 'Z'; c += 3) SetLetter(pe, c);
  pe.NewPage();
  const std::vector<std::string> lines = pe.templates.lines;
  int sections = 0;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = LabelWords(line);
    // Lines with no label words are skipped without being counted; from the ninth labelled line
    // on, every section is skipped, which bounds the work of one run.
    if (words.empty() || ++sections > 8) continue;
    PrintSection(pe, 0, words.front(), words.size() > 1 ? words[1] : "", 99);
  }
  return 0;
}
