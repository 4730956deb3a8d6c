// vaultra calc PROJECT.vt1 [--work-dir DIR] [--internal] [--json OUT.json]
//              [--sdk-dir DIR --frame-dir DIR]:
// opens a project as the program does at start-up and runs the calculation
// pipeline over it (RunCalculation, app/calc/pipeline); prints the per-member verdict
// table, the joint and end-wall verdicts with the other-checks page's texts,
// optionally writes them as JSON and the report as a PDF (--report OUT.pdf,
// with --formulas and --ts). vaultra report PROJECT.vt1 -o OUT.pdf does the
// same run quietly and writes the report (--summary OUT.txt: and the
// summary list of the section checks, one line per check, UTF-8).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/design_run.h"
#include "app/calc/pipeline.h"
#include "app/calc/run_analysis.h"
#include "app/pages/other_checks_page.h"
#include "checks/summaries.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/open_project.h"
#include "cli/report_run.h"
#include "core/cp932.h"
#include "core/fileio.h"
#include "core/number.h"
#include "inputs/master_data.h"
#include "report/build_report.h"

namespace vaultra::cli {

namespace {

// Texts of this file are cp932 at run time; stdout, stderr and JSON are UTF-8.
std::string U(const char* cp932) {
  // Every literal in this file is cp932 at run time, so each one passes through here before it
  // reaches stdout, stderr or JSON.
  return Cp932ToUtf8(cp932);
}

// The member type's name (cp932).
std::string TypeNameCp932(MemberType type_code) {
  // CheckGroupName gives a name only for groups 1 .. 15. A null or empty name falls back to "type
  // N" with the raw type code, so a type whose group has no name still prints something readable.
  const char* name = CheckGroupName(CheckGroupOf(type_code));
  return (name && *name) ? std::string(name) : Format("type %d", MemberTypeCode(type_code));
}

// This is the UTF-8 form of TypeNameCp932, used for JSON. The printed table pads the cp932 form
// instead.
std::string TypeName(MemberType type_code) {
  return U(TypeNameCp932(type_code).c_str());
}

// A table cell padded in cp932, where a byte is a column on the terminal,
// then converted for output.
std::string Cell(std::string cp932, std::size_t width) {
  // Padding happens before conversion because a cp932 byte is one terminal column. For example, a
  // two-kanji text is 4 bytes in cp932, so width 6 adds 2 spaces. After conversion the same kanji
  // are 3 bytes each in UTF-8, and padding would misalign the columns. A text already at or over
  // the width is left whole, not truncated.
  if (cp932.size() < width) cp932.resize(width, ' ');
  return U(cp932.c_str());
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += Format("\\u%04x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// %.6g keeps six significant digits, so 12345678.9 is written as 1.23457e+07. NaN and infinities
// become null because JSON has no literal for them.
std::string JsonNumber(double v) {
  return std::isfinite(v) ? Format("%.6g", v) : "null";
}
const char* JsonBool(bool b) {
  return b ? "true" : "false";
}

// The numeric fields appear only for a check that ran without a reason. A non-empty reason is
// added whether or not the check ran. The object ends with ",\n" because the envelopes always
// follow it in BuildJson.
std::string UpliftJson(const CalcRun& run) {
  const UpliftResult& u = run.uplift;
  std::string s = std::string("  \"uplift\": {\"checked\": ") + JsonBool(u.checked) +
                  ", \"verdict\": \"" + VerdictText(UpliftVerdict(run)) + "\"";
  if (u.checked && u.reason.empty())
    s += ", \"fs\": " + JsonNumber(u.fs) + ", \"required\": " + JsonNumber(u.required) +
         ", \"weight\": " + JsonNumber(u.weight) +
         ", \"soil_weight\": " + JsonNumber(u.soil_weight) +
         ", \"buoyancy\": " + JsonNumber(u.buoyancy) +
         ", \"submerged_height\": " + JsonNumber(u.submerged_height);
  if (!u.reason.empty()) s += ", \"reason\": " + JsonString(Cp932ToUtf8(u.reason));
  return s + "},\n";
}

// Cases run from 1 through the load cases plus the combinations. The loop stops at the first case
// HasCase rejects, so the entries stay contiguous from case 1. That is why "c > 1" is enough to
// place the commas, and why a missing case 1 yields an empty array. The four envelope values are
// read in the order M, S, N, deflection.
std::string EnvelopeJson(const AnalysisResults& r) {
  std::string s = "[";
  const int last = r.max_load_case + r.combination_count;
  for (int c = 1; c <= last && r.HasCase(c); ++c) {
    const auto& e = r.cases[static_cast<std::size_t>(c)].envelope;
    if (c > 1) s += ",";
    s += Format("{\"case\":%d,\"M\":", c) + JsonNumber(e[0]) + ",\"S\":" + JsonNumber(e[1]) +
         ",\"N\":" + JsonNumber(e[2]) + ",\"deflection\":" + JsonNumber(e[3]) + "}";
  }
  return s + "]";
}

// An unchecked run closes the object right after the reason, with no method or walls. Otherwise
// the method index is 1 only for the two-way method, and every other value is written as
// simple_beam.
std::string EndWallJson(const CalcRun& run) {
  static const char* const kMethods[2] = {"simple_beam", "two_way"};
  const EndWallResult& r = run.end_walls;
  std::string s = std::string("    \"end_walls\": {\"checked\": ") +
                  JsonBool(run.end_walls_checked) + ", \"verdict\": \"" +
                  VerdictText(EndWallVerdictOfRun(run)) +
                  "\", \"label\": " + JsonString(Cp932ToUtf8(run.end_wall_verdict.text));
  if (!run.end_walls_checked) {
    return s + ", \"reason\": " + JsonString(Cp932ToUtf8(run.end_wall_message)) + "}";
  }
  s += std::string(", \"method\": \"") + kMethods[r.method == kEndWallMethodTwoWay ? 1 : 0] +
       "\", \"input_error\": " + JsonBool(r.input_error) + ", \"walls\": [";
  // Each wall carries the three combinations 0 .. 2.
  for (int w = 0; w < r.wall_count; ++w) {
    s += Format("%s\n      {\"wall\": %d, \"inner_width\": ", w ? "," : "", w + 1) +
         JsonNumber(r.inner_width[w]) + ", \"span\": " + JsonNumber(r.span[w]) +
         ", \"combinations\": [";
    for (int c = 0; c < 3; ++c) {
      const EndWallCase& ec = r.walls[w][c];
      s += Format("%s\n        {\"combination\": %d, \"combination_name\": ", c ? "," : "", c) +
           JsonString(U(CombinationName(c))) + ", \"p_top\": " + JsonNumber(ec.load.top) +
           ", \"p_bottom\": " + JsonNumber(ec.load.bottom) + ", \"rows\": [";
      // Rows that do not apply are skipped. This flag, not the row index, decides the comma, so
      // skipping row 0 still leaves no leading comma.
      bool first = true;
      for (int j = 0; j < kEndWallRows; ++j) {
        const EndWallRow& row = ec.rows[j];
        if (!row.applies) continue;
        s += Format("%s{\"row\": %d, \"M\": ", first ? "" : ", ", j) + JsonNumber(row.rec.M) +
             ", \"S\": " + JsonNumber(row.rec.S) +
             ", \"ratio_flexure\": " + JsonNumber(row.rec.ratio_flexure) +
             ", \"ratio_shear\": " + JsonNumber(row.rec.ratio_shear) +
             ", \"ng_flexure\": " + JsonBool(EndWallFlexureFails(row, ec.kind)) +
             ", \"ng_shear\": " + JsonBool(EndWallShearFails(row, ec.kind)) + "}";
        first = false;
      }
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

// The quantities: per block, per block kind and the facility totals.
std::string QuantitiesJson(const Quantities& q) {
  auto bars = [](const BlockQuantity& b) {
    std::string s = "[";
    bool first = true;
    for (const auto& [d, bar] : b.bars) {
      s += Format("%s{\"diameter\": %d, \"length_m\": ", first ? "" : ", ", d) +
           JsonNumber(bar.length_m) + ", \"mass_kg\": " + JsonNumber(bar.mass_kg) + "}";
      first = false;
    }
    return s + "]";
  };
  auto entry = [&](const BlockQuantity& b) {
    return "\"concrete_m3\": " + JsonNumber(b.concrete_m3) +
           ", \"steel_kg\": " + JsonNumber(b.steel_kg) + ", \"bars\": " + bars(b);
  };
  std::string s = "  \"quantities\": {\"concrete_m3\": " + JsonNumber(q.concrete_m3) +
                  ", \"steel_kg\": " + JsonNumber(q.steel_kg) + ",\n    \"blocks\": [";
  for (std::size_t i = 0; i < q.blocks.size(); ++i)
    s += Format("%s\n      {\"block\": %d, \"kind\": %d, ", i ? "," : "", q.blocks[i].block,
                q.blocks[i].kind) +
         entry(q.blocks[i]) + "}";
  s += "],\n    \"kinds\": [";
  bool first = true;
  // Kinds appear in by_kind's iteration order, each with the same fields as a block.
  for (const auto& [kind, b] : q.by_kind) {
    s += Format("%s\n      {\"kind\": %d, ", first ? "" : ",", kind) + entry(b) + "}";
    first = false;
  }
  s += "],\n    \"facility\": {" + entry(q.facility) + "}},\n";
  return s;
}

// Each helper ends its section with ",\n", so exit_status is the only field written without a
// trailing comma.
std::string BuildJson(const std::string& project_utf8, const CalcRun& run,
                      const std::vector<MemberVerdict>& verdicts, const Quantities& quantities,
                      int status) {
  std::string s = "{\n";
  s += "  \"project\": " + JsonString(project_utf8) + ",\n";
  s += std::string("  \"solver\": \"") + (run.use_internal ? "internal" : "library") + "\",\n";
  s += std::string("  \"analysis\": {\"transverse\": {\"ok\": ") + JsonBool(run.transverse_ok) +
       "}, \"longitudinal\": {\"on\": " + JsonBool(run.longitudinal_on) +
       ", \"ok\": " + JsonBool(run.longitudinal_ok) + "}},\n";
  s += "  \"failures\": [";
  for (std::size_t i = 0; i < run.failures.size(); ++i)
    s += (i ? ", " : "") + JsonString(Cp932ToUtf8(run.failures[i]));
  s += "],\n  \"members\": [\n";
  // A member is O.K. only when its ratio is both satisfied and finite. A non-finite ratio is
  // written as null by JsonNumber and gets a reason. The shear-span fields are added only for
  // capacity-design members.
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const MemberVerdict& v = verdicts[i];
    s += Format("    {\"member\": %d, \"type\": %d, \"type_name\": ", v.member,
                MemberTypeCode(v.type_code)) +
         JsonString(TypeName(v.type_code)) +
         Format(", \"combination\": %d, \"combination_name\": ", v.combination) +
         JsonString(U(CombinationName(v.combination))) +
         Format(", \"row\": %d, \"ratio\": ", v.row) + JsonNumber(v.ratio) + ", \"governs\": \"" +
         GovernsKey(v.governs) + "\"" +
         (v.capacity_design ? ", \"shear_span\": " + JsonNumber(v.shear_span) +
                                  ", \"vmu\": " + JsonNumber(v.vmu) +
                                  ", \"shear_span_section\": {\"x\": " + JsonNumber(v.cd_x) +
                                  ", \"M\": " + JsonNumber(v.cd_M) + "}"
                            : std::string()) +
         ", \"verdict\": \"" + (v.ok && v.finite ? "O.K." : "N.G.") + "\"" +
         (v.finite ? "" : ", \"reason\": \"ratio is not a finite number\"") + "}" +
         (i + 1 < verdicts.size() ? ",\n" : "\n");
  }
  s += "  ],\n  \"joints\": {\n";
  const TransverseJointResult& tj = run.transverse_joint;
  s += std::string("    \"transverse\": {\"checked\": ") + JsonBool(run.transverse_joint_checked) +
       ", \"verdict\": \"" + VerdictText(TransverseJointVerdict(run)) +
       "\", \"na_compression\": " + JsonNumber(tj.na_compression) +
       ", \"na_tension\": " + JsonNumber(tj.na_tension) + ", \"levels\": [";
  // The transverse joint has two levels, numbered 1 and 2 in the JSON.
  for (int lv = 0; lv < 2; ++lv) {
    const TransverseJointLevel& l = tj.level[static_cast<std::size_t>(lv)];
    s += Format("%s{\"level\": %d, \"nmax_compression\": ", lv ? ", " : "", lv + 1) +
         JsonNumber(l.nmax_compression) + ", \"nmax_tension\": " + JsonNumber(l.nmax_tension) +
         ", \"ng_compression\": " + JsonBool(l.ng_compression) +
         ", \"ng_tension\": " + JsonBool(l.ng_tension) + "}";
  }
  s += "]},\n";
  const LongitudinalJointResult& lj = run.longitudinal_joint;
  s += std::string("    \"longitudinal\": {\"checked\": ") +
       JsonBool(run.longitudinal_joint_checked) + ", \"verdict\": \"" +
       VerdictText(LongitudinalJointVerdict(run)) + "\"";
  // A checked longitudinal joint gives both capacity and opening results plus Pcap and delta. An
  // unchecked one gives only its message, and nothing at all when the message is empty.
  if (run.longitudinal_joint_checked) {
    s += ", \"capacity_ok\": [" + std::string(JsonBool(lj.capacity_ok[0])) + ", " +
         JsonBool(lj.capacity_ok[1]) + "], \"opening_ok\": [" + JsonBool(lj.opening_ok[0]) + ", " +
         JsonBool(lj.opening_ok[1]) + "], \"Pcap\": " + JsonNumber(lj.Pcap) + ", \"delta\": [" +
         JsonNumber(lj.delta[0]) + ", " + JsonNumber(lj.delta[1]) + "]";
  } else if (!lj.message.empty()) {
    s += ", \"reason\": " + JsonString(Cp932ToUtf8(lj.message));
  }
  s += "},\n";
  s += EndWallJson(run) + "\n  },\n";
  s += UpliftJson(run);
  // With the longitudinal analysis off, an empty array is written rather than reading results that
  // were not produced.
  s += "  \"envelopes\": {\"transverse\": " + EnvelopeJson(run.transverse) +
       ", \"longitudinal\": " + (run.longitudinal_on ? EnvelopeJson(run.longitudinal) : "[]") +
       "},\n";
  s += QuantitiesJson(quantities);
  s += Format("  \"exit_status\": %d\n}\n", status);
  return s;
}

// The column widths are counted in cp932 bytes: 24 for the type and its code in parentheses, 6 for
// the combination, 8 for the governing check. The ratio is printed with three decimals.
void PrintVerdicts(const CalcRun& run, const std::vector<MemberVerdict>& verdicts, Verdict tj,
                   Verdict lj, Verdict ew, int status) {
  std::printf("%s\n",
              U("部材  種別                      組合せ  照査比    照査      判定").c_str());
  for (const MemberVerdict& v : verdicts) {
    std::printf(
        "%4d  %s  %s  %8.3f  %s  %s\n", v.member,
        Cell(TypeNameCp932(v.type_code) + Format(" (%d)", MemberTypeCode(v.type_code)), 24).c_str(),
        Cell(CombinationName(v.combination), 6).c_str(), v.ratio,
        Cell(GovernsName(v.governs), 8).c_str(), v.ok ? "O.K." : "N.G.");
  }
  // A joint that was not checked prints 未照査 rather than the verdict text.
  std::printf("%s %s\n", U("横方向継手:").c_str(),
              tj == Verdict::kNotChecked ? U("未照査").c_str() : VerdictText(tj));
  // The joint's message, if any, follows the not-checked mark in parentheses.
  if (lj == Verdict::kNotChecked)
    std::printf("%s %s%s\n", U("縦方向継手:").c_str(), U("未照査").c_str(),
                run.longitudinal_joint.message.empty()
                    ? ""
                    : (" (" + Cp932ToUtf8(run.longitudinal_joint.message) + ")").c_str());
  else
    std::printf("%s %s\n", U("縦方向継手:").c_str(), VerdictText(lj));
  // For end walls that were not checked, their message is always printed in parentheses, even when
  // empty.
  if (run.end_walls_checked)
    std::printf("%s %s\n", U("端壁:").c_str(), VerdictText(ew));
  else
    std::printf("%s %s (%s)\n", U("端壁:").c_str(),
                ew == Verdict::kNotChecked ? U("未照査").c_str() : VerdictText(ew),
                Cp932ToUtf8(run.end_wall_message).c_str());
  // The other-checks page's texts. Its end-wall label says O.K. for the end
  // walls alone, so it is printed under their name, and the run's verdict
  // over every check follows on a line of its own.
  const OtherChecksLabels labels = OtherChecksLabelsOf(run);
  for (const std::string& l : labels.joint) std::printf("  %s\n", Cp932ToUtf8(l).c_str());
  if (!labels.err_pc.empty()) std::printf("  %s\n", Cp932ToUtf8(labels.err_pc).c_str());
  if (!labels.err_bosui.empty()) std::printf("  %s\n", Cp932ToUtf8(labels.err_bosui).c_str());
  std::printf("  %s %s\n", U("端壁の表示:").c_str(), Cp932ToUtf8(labels.end_wall).c_str());
  const Verdict up = UpliftVerdict(run);
  std::printf("%s %s (%s)\n", U("浮上り:").c_str(),
              up == Verdict::kNotChecked ? U("未照査").c_str() : VerdictText(up),
              Cp932ToUtf8(UpliftLabel(run.uplift)).c_str());
  // Status 2 prints N.G. with the note that the calculation could not be done, so it reads
  // differently from a check that was computed and failed.
  std::printf("%s %s\n", U("総合判定:").c_str(),
              status == kExitOk             ? "O.K."
              : status == kExitNotSatisfied ? "N.G."
                                            : U("N.G. (計算できません)").c_str());
  std::printf("solver: %s\n", run.use_internal ? "internal" : "frame library");
}

}  // namespace

namespace {

// A run refused before any verdict: exit status 2, and with --json a file
// that says so and why, in place of a stale one from an earlier run.
int RefusedRun(const Args& args, const std::vector<std::string>& reasons) {
  // The file uses the project name as typed (UTF-8) and the UTF-8 reasons. Its path goes to the
  // file system in cp932. A failed write is only reported, and the status stays kExitBadInput
  // either way.
  if (auto json = args.Option("--json")) {
    std::string text = "{\n  \"project\": " + JsonString(args.positional[0]) +
                       ",\n  \"refused\": true,\n  \"errors\": [";
    for (std::size_t i = 0; i < reasons.size(); ++i)
      text += (i ? ",\n    " : "\n    ") + JsonString(reasons[i]);
    text += Format("\n  ],\n  \"exit_status\": %d\n}\n", kExitBadInput);
    std::string werr;
    if (!WriteFileAtomic(Utf8ToCp932(*json), text, &werr))
      std::fprintf(stderr, "vaultra: %s: %s\n", json->c_str(), Cp932ToUtf8(werr).c_str());
  }
  return kExitBadInput;
}

// Opens, builds, analyses and checks the project; prints the verdicts
// unless quiet; writes the report when asked. The exit status is the
// calculation's (0 satisfied, 1 some check not satisfied, 2 bad input or a
// failed analysis), or 2 when the report cannot be written.
int RunCalc(const Args& args, const std::optional<ReportRequest>& report, ReportWriter writer,
            bool quiet) {
  // The two folders must be given together, or neither; otherwise the run stops with a usage error
  // before the project is opened.
  const auto sdk = args.Option("--sdk-dir");
  const auto frame = args.Option("--frame-dir");
  if (sdk.has_value() != frame.has_value())
    return UsageError("--sdk-dir and --frame-dir go together");
  // An output over the project would lose it: refused before anything runs.
  const std::string input = Utf8ToCp932(args.positional[0]);
  // Only options the sub-command accepted can be set, so for calc "-o" and "--summary" are always
  // absent and pass this check.
  for (const char* option : {"--json", "--report", "-o", "--summary"}) {
    const auto out = args.Option(option);
    if (out && SameFile(Utf8ToCp932(*out), input)) {
      std::fprintf(stderr, "vaultra: %s %s is the project itself; nothing was done\n", option,
                   out->c_str());
      return kExitBadInput;
    }
  }
  // When the project cannot be opened, its problems become the refusal reasons and no calculation
  // runs.
  CliProject project(args.Option("--work-dir"));
  const AppFolders& folders = project.folders;
  if (!project.Open(args.positional[0])) return RefusedRun(args, project.problems);
  ProjectState& state = project.state;
  const MasterData& master = project.master;

  FrameSdkLibrary library;
  CalcOptions opt;
  opt.work_dir = folders.work_dir;
  opt.analysis = RunOptionsFor(folders, args.Has("--internal"), &library, &project.ui);
  // Demo mode is recomputed only when the folders come from the command line. It is on as soon as
  // either folder does not exist.
  if (sdk) {  // the folders given on the command line replace the folder list file's
    opt.analysis.folders.sdk_dir = WithTrailingSlash(Utf8ToCp932(*sdk));
    opt.analysis.folders.frame_dir = WithTrailingSlash(Utf8ToCp932(*frame));
    opt.analysis.demo_mode =
        !DirExists(opt.analysis.folders.sdk_dir) || !DirExists(opt.analysis.folders.frame_dir);
  }
  // A working-folder or lock refusal only prints to stderr and returns 2. A model refusal also
  // writes the refusal JSON through RefusedRun, prefixed with the project name.
  const CalcResult calc = RunCalculation(state, master, opt);
  switch (calc.refusal) {
    case CalcRefusal::kNone:
      break;
    case CalcRefusal::kWorkFolder:
      std::fprintf(stderr, "vaultra: cannot create the working folder %s\n",
                   Cp932ToUtf8(folders.work_dir).c_str());
      return kExitBadInput;
    case CalcRefusal::kLocked:
      std::fprintf(stderr, "vaultra: %s\n", Cp932ToUtf8(calc.error).c_str());
      return kExitBadInput;
    case CalcRefusal::kModels: {
      const std::string text = args.positional[0] + ": " + Cp932ToUtf8(calc.error);
      std::fprintf(stderr, "vaultra: %s\n", text.c_str());
      return RefusedRun(args, {text});
    }
  }
  const CalcRun& run = calc.run;
  const RunVerdicts& rv = calc.verdicts;
  const std::vector<MemberVerdict>& verdicts = rv.members;
  // Non-finite ratios are gathered up front and reported on stderr after the run's failures,
  // whether or not the table is printed.
  std::vector<std::string> nonfinite;  // UTF-8
  for (const MemberVerdict& v : verdicts)
    if (!v.finite)
      nonfinite.push_back(Format("member %d, %s, row %d: the ratio is not a finite number (N.G.)",
                                 v.member, U(CombinationName(v.combination)).c_str(), v.row));
  // Any overall verdict other than satisfied or not satisfied maps to exit status 2.
  const int status = rv.overall == OverallVerdict::kSatisfied      ? kExitOk
                     : rv.overall == OverallVerdict::kNotSatisfied ? kExitNotSatisfied
                                                                   : kExitBadInput;
  const Verdict tj = rv.transverse_joint;
  const Verdict lj = rv.longitudinal_joint;
  const Verdict ew = rv.end_walls;
  // The quiet flag, used by the report command, hides only the table. Failures and non-finite
  // ratios still go to stderr.
  if (!quiet) PrintVerdicts(run, verdicts, tj, lj, ew, status);
  for (const std::string& f : run.failures)
    std::fprintf(stderr, "vaultra: %s: %s\n", args.positional[0].c_str(), Cp932ToUtf8(f).c_str());

  for (const std::string& f : nonfinite) std::fprintf(stderr, "vaultra: %s\n", f.c_str());
  // The JSON is written before the report, so a failed JSON write returns 2 and the report is
  // never attempted.
  if (auto json = args.Option("--json")) {
    const std::string text = BuildJson(args.positional[0], run, verdicts, run.quantities, status);
    std::string werr;
    if (!WriteFileAtomic(Utf8ToCp932(*json), text, &werr)) {
      std::fprintf(stderr, "vaultra: %s: %s\n", json->c_str(), Cp932ToUtf8(werr).c_str());
      return kExitBadInput;
    }
  }
  // A report that cannot be written turns the result into 2 even when every check was satisfied.
  // Otherwise the calculation's status is returned.
  if (report) {
    if (writer(state, calc.ws, run, master, folders.print_master_dir, *report) != kExitOk)
      return kExitBadInput;
  }
  return status;
}

}  // namespace

// The calc command needs a report writer only when --report is given. A missing writer then
// returns -1, and this is checked before the PDF extension. Without --report, a null writer never
// matters. The summary path of the request is left empty.
int CmdCalcWith(const ArgList& argv, ReportWriter writer) {
  std::string error;
  std::optional<Args> args =
      ParseArgs(argv, {"--work-dir", "--json", "--report", "--sdk-dir", "--frame-dir"},
                {"--internal", "--formulas", "--ts"}, &error);
  if (!args) return UsageError(error);
  if (args->positional.size() != 1) return UsageError("calc needs PROJECT.vt1");
  std::optional<ReportRequest> report;
  if (auto out = args->Option("--report")) {
    report = ReportRequest{*out, args->Has("--formulas"), args->Has("--ts"), ""};
    if (!writer) return -1;
    if (!IsPdfPath(*out)) return UsageError("the report is a PDF: --report OUT.pdf");
  }
  return RunCalc(*args, report, writer, false);
}

// The report command always writes a report, so the writer is checked before parsing. It requires
// -o with a PDF path. An absent --summary becomes an empty path, and the run is quiet.
int CmdReportWith(const ArgList& argv, ReportWriter writer) {
  if (!writer) return -1;
  std::string error;
  std::optional<Args> args =
      ParseArgs(argv, {"--work-dir", "-o", "--sdk-dir", "--frame-dir", "--summary"},
                {"--internal", "--formulas", "--ts"}, &error);
  if (!args) return UsageError(error);
  if (args->positional.size() != 1) return UsageError("report needs PROJECT.vt1");
  const auto out = args->Option("-o");
  if (!out || !IsPdfPath(*out)) return UsageError("report needs -o OUT.pdf");
  return RunCalc(*args,
                 ReportRequest{*out, args->Has("--formulas"), args->Has("--ts"),
                               args->Option("--summary").value_or("")},
                 writer, true);
}

}  // namespace vaultra::cli
