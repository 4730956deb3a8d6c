// vaultra figure PROJECT.vt1 KIND -o OUT.png|OUT.pdf [--direction transverse|longitudinal]
//                [--case N] [--component M|S|N] [--blocks FIRST,COUNT] [--screen]
//                [--work-dir DIR] [--internal]:
// one figure of a project (section, ground, frame, points, loads, forces) on
// a report page (grey) or, with --screen, on a screen-sized canvas in colour.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/calc/pipeline.h"
#include "app/calc/run_analysis.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/open_project.h"
#include "cli/report_run.h"
#include "core/cp932.h"
#include "core/fileio.h"
#include "core/number.h"
#include "draw/force_diagrams.h"
#include "draw/pdf_file.h"
#include "draw/report_text.h"
#include "render/render.h"

namespace vaultra::cli {

// Defined in cmd_draw.cpp; report-page figures reuse its PDF/PNG writer.
int WriteReportOutput(const PrintEngine& pe, const std::vector<int>& page_slots,
                      const std::string& out_utf8);

namespace {

// Size of the screen canvas: 10 pixels per page millimetre, as the report
// page, so that the PDF replay keeps its proportions.
constexpr int kScreenWidth = 1800;
constexpr int kScreenHeight = 1200;

// Errors found after the arguments parse go through Fail, with a "figure:" prefix and exit status
// 2; syntax errors use UsageError instead.
int Fail(const std::string& message_utf8) {
  std::fprintf(stderr, "vaultra: figure: %s\n", message_utf8.c_str());
  return kExitBadInput;
}

// Rejects an empty string, trailing characters ("12x" stops at 'x') and values beyond ±1,000,000,
// so the cast to int cannot overflow.
bool ParseInt(const std::string& s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int CmdFigure(const ArgList& argv) {
  std::string error;
  auto args =
      ParseArgs(argv, {"-o", "--direction", "--case", "--component", "--blocks", "--work-dir"},
                {"--screen", "--internal"}, &error);
  if (!args) return UsageError(error);
  if (args->positional.size() != 2) return UsageError("figure needs PROJECT.vt1 and KIND");
  const std::string kind = args->positional[1];
  if (kind != "section" && kind != "ground" && kind != "frame" && kind != "points" &&
      kind != "loads" && kind != "forces")
    return UsageError("figure KIND is one of section, ground, frame, points, loads, forces");
  const auto out = args->Option("-o");
  if (!out) return UsageError("figure needs -o OUT.png|OUT.pdf");
  const std::string direction = args->Option("--direction").value_or("transverse");
  if (direction != "transverse" && direction != "longitudinal")
    return UsageError("--direction is transverse or longitudinal");
  const bool longitudinal = direction == "longitudinal";
  // Section and ground figures exist only for the transverse direction.
  if (longitudinal && (kind == "section" || kind == "ground"))
    return Fail("the " + kind + " figure has no longitudinal direction");
  int case_number = 1;
  if (auto c = args->Option("--case"); c && !ParseInt(*c, case_number))
    return Fail("--case needs a case number, not \"" + *c + "\"");
  // one_component records that --component was given explicitly. In report mode this draws a
  // single diagram instead of the full force page.
  int component = kCompM;
  bool one_component = false;
  if (auto c = args->Option("--component")) {
    one_component = true;
    if (*c == "M")
      component = kCompM;
    else if (*c == "S")
      component = kCompS;
    else if (*c == "N")
      component = kCompN;
    else
      return Fail("no component \"" + *c + "\": the components are M, S and N");
  }
  // FIRST 0 selects all blocks. For example, --blocks 3,2 later shows blocks 3 to 4 (3 + 2 - 1).
  int first = 0, count = 0;
  if (auto b = args->Option("--blocks")) {
    const std::size_t comma = b->find(',');
    if (comma == std::string::npos || !ParseInt(b->substr(0, comma), first) ||
        !ParseInt(b->substr(comma + 1), count) || first < 0 || count < 1)
      return Fail("--blocks needs FIRST,COUNT (FIRST 0 for all blocks, COUNT at least 1)");
  }
  const bool screen = args->Has("--screen");

  CliProject project(args->Option("--work-dir"));
  if (!project.Open(args->positional[0])) return kExitBadInput;
  ProjectState& state = project.state;

  // What the kind needs: the frame models for loads, the analysis for forces
  // (the longitudinal model itself is built with the frame models).
  CalcResult calc;
  // The calculation runs only when the figure needs it. For section, ground, and transverse frame
  // or points figures, calc stays default-constructed, and the ws and run bound below are its
  // defaults.
  if (kind == "loads" || kind == "forces" || longitudinal) {
    const AppFolders& folders = project.folders;
    FrameSdkLibrary library;
    CalcOptions opt;
    // Forces need the analysis run through to the verdicts. Loads and the longitudinal model need
    // only the frame models.
    opt.up_to = kind == "forces" ? CalcStage::kVerdicts : CalcStage::kModels;
    opt.work_dir = folders.work_dir;
    opt.analysis = RunOptionsFor(folders, args->Has("--internal"), &library, &project.ui);
    calc = RunCalculation(state, project.master, opt);
    if (calc.refusal == CalcRefusal::kWorkFolder)
      return Fail("cannot create the working folder " + Cp932ToUtf8(folders.work_dir));
    if (calc.refused()) return Fail(Cp932ToUtf8(calc.error));
    const CalcRun& run = calc.run;
    // A forces figure needs its own direction's analysis to have succeeded. When it has not, the
    // failures are listed, and a longitudinal direction whose check is off gets a separate
    // message.
    if (kind == "forces" && !(longitudinal ? run.longitudinal_ok : run.transverse_ok)) {
      for (const std::string& f : run.failures)
        std::fprintf(stderr, "vaultra: %s\n", Cp932ToUtf8(f).c_str());
      return Fail(longitudinal && !run.longitudinal_on
                      ? "the longitudinal direction is not analysed (its check is off)"
                      : "the analysis failed");
    }
  }
  const CalcWorkspace& ws = calc.ws;
  const CalcRun& run = calc.run;
  const StructureModel& model = longitudinal ? state.longitudinal : state.transverse;
  if (!model.member_table_valid()) return Fail("the project has no structure model");
  Figure fig = FigureOf(model, state.block_row, state.records.model, longitudinal);
  const AnalysisResults& results = longitudinal ? run.longitudinal : run.transverse;
  const FrameModel& frame = longitudinal ? ws.longitudinal_frame : ws.transverse_frame;
  if (kind == "forces") {
    // Cases are numbered load cases first, then combinations. For example, max_load_case 5 with 3
    // combinations allows 1 to 8, and HasCase must still confirm that the case was stored.
    const int last = results.max_load_case + results.combination_count;
    if (case_number < 1 || case_number > last || !results.HasCase(case_number))
      return Fail(Format("no case %d: the results hold cases 1 to %d", case_number, last));
  }
  // FindByNumber returning 0 is treated as no load case with that number.
  if (kind == "loads" && FindByNumber(frame.load_cases, case_number) == 0)
    return Fail(Format("no load case %d: the frame model holds %d load cases", case_number,
                       frame.load_cases.Count()));

  PrintEngine pe;
  // Without a calculation, run is default-constructed, so use_internal keeps its default value.
  pe.internal_solver = run.use_internal;
  // The page canvas: the window's replay target painting into an image,
  // recorded as well so that a PDF can replay it.
  std::optional<QImage> image;
  std::optional<QPainter> painter;
  std::optional<render::PainterTarget> canvas;
  // The screen branch paints into a white RGB image through a painter target. EnsureGuiApplication
  // is called before the image and painter are created. Recording is switched on into
  // kFirstBodySlot so that a PDF can replay the same drawing.
  if (screen) {
    render::EnsureGuiApplication();
    image.emplace(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image->fill(Qt::white);
    painter.emplace(&*image);
    canvas.emplace(*painter);
    pe.recording = true;
    pe.records().Select(kFirstBodySlot);
    SetupFigure(pe, fig, kFigureNew, kScreenWidth, kScreenHeight, 0, &*canvas);
    if (kind == "section") {
      DrawSectionFigure(pe, fig, SectionFigureOf(state.records.model), 10, 10, 170, 110);
    } else if (kind == "ground") {
      DrawGroundColumn(pe,
                       GroundColumnOf(state.records.ground, state.records.model, state.transverse),
                       40, 8, 140, 112);
    } else if (kind == "frame") {
      DrawModelFigure(pe, fig, kShowStandard | kShowNodeNumbers);
      DrawFigureLegend(pe, fig, kScreenWidth, kScreenHeight, false);
    } else if (kind == "points") {
      // Points figures hide member numbers, draw node numbers separately, and pass true to the
      // legend.
      DrawModelFigure(pe, fig, kShowStandard & ~kShowMemberNumbers);
      DrawNodeNumbers(pe, fig);
      DrawFigureLegend(pe, fig, kScreenWidth, kScreenHeight, true);
    } else if (kind == "loads") {
      // Longitudinal load figures omit member numbers.
      DrawModelFigure(pe, fig,
                      kShowBlocks | kShowMembers | kShowNodes | kShowNodeNumbers |
                          (longitudinal ? 0u : kShowMemberNumbers));
      DrawLoadState(pe, fig, frame, case_number);
      DrawFigureLegend(pe, fig, kScreenWidth, kScreenHeight, false);
    } else {
      DrawForceDiagram(pe, fig, results, case_number, component, 0, 1);
      DrawFigureLegend(pe, fig, kScreenWidth, kScreenHeight, false);
    }
  } else {
    pe.BeginReportPages(1800, 2700);
    pe.SelectPageSlot(kFirstBodySlot);
    pe.NewPage();
    const double y = 10;
    if (kind == "section") {
      PrintLine(pe, 8.2, y, "横断面図");
      DrawSectionFigure(pe, fig, SectionFigureOf(state.records.model), 30, y + 20, 160, y + 80);
    } else if (kind == "ground") {
      PrintLine(pe, 8.2, y, "地層構造図");
      DrawGroundColumn(pe,
                       GroundColumnOf(state.records.ground, state.records.model, state.transverse),
                       40, y + 10, 140, y + 220);
    } else if (kind == "frame" || kind == "points") {
      PrintLine(pe, 8.2, y, "骨組み");
      if (kind == "frame") {
        PrintFrameFigure(pe, y, fig);
      } else {
        double x0, x1;
        // first <= 0 shows blocks 1 to kMaxBlocks; otherwise blocks first to first + count - 1.
        // BlockGroupRange returns the model x-extent x0..x1 of that range. SetWindow maps it into
        // the page rectangle, with frame_height at the top edge and 0 at the bottom.
        SetVisibleBlocks(fig, first <= 0 ? 1 : first, first <= 0 ? kMaxBlocks : first + count - 1);
        BlockGroupRange(fig, first, count, x0, x1);
        pe.SetWindow(20, y + 8, 160, y + 60, x0, model.frame_height, x1, 0);
        DrawModelFigure(pe, fig,
                        kShowBlocks | kShowMembers | kShowNodes | kShowMemberNumbers |
                            kShowNodeNumbers | kShowBlockNumbers);
      }
    } else if (kind == "loads") {
      PrintLoadStatePage(pe, y, fig, frame, case_number, first, count);
    } else if (one_component) {
      // The title is picked by component - 1, so kCompM, kCompS and kCompN must select indices 0,
      // 1 and 2 in that order.
      static const char* const kTitles[3] = {"・モーメント図", "・せん断力図", "・軸力図"};
      PrintLine(pe, 8.2, y, kTitles[component - 1]);
      double x0, x1;
      SetVisibleBlocks(fig, first <= 0 ? 1 : first, first <= 0 ? kMaxBlocks : first + count - 1);
      BlockGroupRange(fig, first, count, x0, x1);
      pe.SetWindow(20, y + 20, 160, y + 100, x0, model.frame_height, x1, 0);
      DrawForceDiagram(pe, fig, results, case_number, component, 0, 1);
    } else {
      PrintForceDiagramPage(pe, y, fig, results, case_number, first, count);
    }
  }
  // The page writer prints the notices itself.
  if (!screen) return WriteReportOutput(pe, {pe.records().current()}, *out);
  PrintNotices(pe);
  // The canvas is flushed and the painter ended before saving, so every stroke has landed in the
  // image.
  canvas->Flush();
  painter->end();
  const std::string path = Utf8ToCp932(*out);
  // The suffix test is case-insensitive, and ends() requires a name longer than the suffix, so an
  // output named just ".png" is refused.
  const std::string lower = [&] {
    std::string l = *out;
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return l;
  }();
  auto ends = [&](const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
  };
  std::string werr;
  if (ends(".png")) {
    if (!render::SaveImagePng(*image, path, &werr)) return Fail(werr);
  } else if (ends(".pdf")) {
    // The PDF replays the recorded kFirstBodySlot, not the painted image.
    if (!WritePdfFile(pe.records(), {kFirstBodySlot}, path, 300, &werr)) return Fail(werr);
  } else {
    return UsageError("the output must end in .pdf or .png");
  }
  return kExitOk;
}

}  // namespace vaultra::cli
