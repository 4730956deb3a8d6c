// vaultra template FILE LABEL -o OUT.pdf|OUT.png: one labelled section of a
// report template file on report pages, with optional values for its fields.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/comma_text.h"
#include "core/cp932.h"
#include "core/fileio.h"
#include "core/number.h"
#include "draw/print_engine.h"
#include "draw/report_template.h"
#include "draw/report_text.h"

namespace vaultra::cli {

// Its result is returned as the command's exit status.
int WriteReportOutput(const PrintEngine& pe, const std::vector<int>& page_slots,
                      const std::string& out_utf8);

int CmdTemplate(const ArgList& argv) {
  std::string error;
  auto args =
      ParseArgs(argv, {"-o", "--type", "--letters", "--values", "--named"}, {"--internal"}, &error);
  if (!args) return UsageError(error);
  if (args->positional.size() != 2) return UsageError("template needs a template file and a label");
  const auto out = args->Option("-o");
  if (!out) return UsageError("template needs -o OUT.pdf|OUT.png");
  const std::string path = Utf8ToCp932(args->positional[0]);
  const std::string title = Utf8ToCp932(args->positional[1]);
  const std::string type = Utf8ToCp932(args->Option("--type").value_or(""));
  PrintEngine pe;
  pe.internal_solver = args->Has("--internal");
  if (!LoadTemplateFile(pe, path)) {
    std::fprintf(stderr, "vaultra: cannot read %s\n", args->positional[0].c_str());
    return kExitBadInput;
  }
  // With no --type the type is empty; a negative index means no section has that label and type.
  if (FindSection(pe, title, type) < 0) {
    std::fprintf(stderr, "vaultra: no section labelled '%s' in %s\n", args->positional[1].c_str(),
                 args->positional[0].c_str());
    return kExitBadInput;
  }
  pe.BeginReportPages(1800, 2700);
  // Only the capitals A to Z are used, and anything else is ignored silently: "AbC" sets A and C.
  for (char c : args->Option("--letters").value_or(""))
    if (c >= 'A' && c <= 'Z') SetLetter(pe, c);
  pe.SelectPageSlot(kFirstBodySlot);
  ResetHeadingNumbers(pe);
  pe.NewPage();
  PrintSection(pe, 0, title, type, 99);
  // Values fill the sequential fields in drawing order: numbers right-aligned,
  // anything else as text. Named values are LABEL=VALUE pairs.
  for (const std::string& v : SplitCommaText(Utf8ToCp932(args->Option("--values").value_or("")))) {
    // A value that ParseRealStrict accepts, such as 12.5, is filled as a number; one it rejects is
    // filled as text.
    if (auto number = ParseRealStrict(v))
      FillNumber(pe, -1, *number, true);
    else
      FillText(pe, -1, v, true);
  }
  for (const std::string& pair :
       SplitCommaText(Utf8ToCp932(args->Option("--named").value_or("")))) {
    // The pair is split at the first '=', so "A=B=C" gives label A and value "B=C". A pair with no
    // '=' ends the command after the earlier values were filled, and nothing is written.
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) return UsageError("--named takes LABEL=VALUE pairs");
    const std::string label = pair.substr(0, eq), value = pair.substr(eq + 1);
    if (auto number = ParseRealStrict(value))
      FillNumberNamed(pe, label, *number, true);
    else
      FillTextNamed(pe, value, label, true);
  }
  // The body slot is read before BuildContentsPages runs, so any change that call makes to the
  // current record does not move it.
  const int body = pe.records().current();
  const int contents = BuildContentsPages(pe);
  std::vector<int> page_slots;
  // The suffix test is case-sensitive and accepts only ".png" or ".PNG": "out.Png" takes the PDF
  // branch.
  const bool png = out->size() >= 4 && (out->compare(out->size() - 4, 4, ".png") == 0 ||
                                        out->compare(out->size() - 4, 4, ".PNG") == 0);
  // A PNG gets only the section's page. A PDF gets contents slots 1 to contents and then the body:
  // with 2 contents pages the list is {1, 2, body}, and with 0 it is just {body}.
  if (png) {
    page_slots.push_back(body);
  } else {
    for (int k = 1; k <= contents; ++k) page_slots.push_back(k);
    page_slots.push_back(body);
  }
  return WriteReportOutput(pe, page_slots, *out);
}

}  // namespace vaultra::cli
