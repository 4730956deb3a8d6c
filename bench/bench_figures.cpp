// Every figure of a sample as the report draws it: the cross-section, the
// ground column, the frame, the load-state figures of all transverse load
// cases and the three force diagrams of each combination in both
// directions, recorded on report pages; and the window's screen figures
// (frame with markers, one force diagram) recorded on a page canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/calc/build_models.h"
#include "app/calc/run_analysis.h"
#include "app/document/project_file.h"
#include "app/pages/other_checks_page.h"
#include "app/pages/page_logic_impl.h"
#include "app/ui.h"
#include "draw/force_diagrams.h"
#include "inputs/master_data.h"

namespace vaultra {
namespace {

// One analysed sample shared by the figure benchmarks. ok stays false if opening, building or
// analysing fails, and callers skip on it.
struct Analysed {
  RecordingUi ui;
  MasterData md;
  ProjectState state = DefaultProjectState();
  std::unique_ptr<InputPageLogic> logic;
  CalcWorkspace ws;
  CalcRun run;
  bool ok = false;

  explicit Analysed(const std::string& sample) {
    const auto dir = std::filesystem::temp_directory_path() / ("vaultra_bench_fig_" + sample);
    std::filesystem::create_directories(dir);
    md = LoadMasterData(std::string(VAULTRA_SOURCE_DIR) + "/Master/材料/", ui);
    // The logic is held by pointer because it must be constructed from md, and md is only loaded
    // inside the constructor body.
    logic = std::make_unique<InputPageLogic>(md);
    if (!LoadProjectFile(state, std::string(VAULTRA_SOURCE_DIR) + "/samples/" + sample + ".vt1",
                         *logic)
             .loaded)
      return;
    PrepareOtherChecks(state);
    CommitOtherChecksInputs(state);
    // The work folder is passed with a trailing slash.
    if (!BuildModels(state, md, dir.string() + "/", ws).empty()) return;
    RunAnalysisOptions opt;
    opt.demo_mode = true;
    RunAnalysis(state, md, ws, opt, run);
    // Only the transverse result decides ok. The longitudinal result is checked separately where
    // it is drawn.
    ok = run.transverse_ok;
  }
};

// Each sample is analysed once per process and then cached. For box_three_boxes, ReportFigures and
// ScreenFigures share one Analysed, so the second benchmark to run pays no analysis cost.
Analysed& Get(const std::string& sample) {
  static std::map<std::string, std::unique_ptr<Analysed>> cache;
  auto& a = cache[sample];
  if (!a) a = std::make_unique<Analysed>(sample);
  return *a;
}

void ReportFigures(benchmark::State& bs, const std::string& sample) {
  Analysed& a = Get(sample);
  if (!a.ok) {
    bs.SkipWithError(("cannot analyse " + sample).c_str());
    return;
  }
  // The ground column input depends only on the analysed state, so it is built once outside the
  // timed loop.
  const GroundColumnInput ground =
      GroundColumnOf(a.state.records.ground, a.state.records.model, a.state.transverse);
  std::size_t commands = 0;
  for (auto _ : bs) {
    // A fresh engine each iteration makes every pass record its pages from empty.
    PrintEngine pe;
    pe.BeginReportPages(1800, 2700);
    pe.SelectPageSlot(kFirstBodySlot);
    Figure tf = FigureOf(a.state.transverse, a.state.block_row, a.state.records.model, false);
    Figure lf = FigureOf(a.state.longitudinal, a.state.block_row, a.state.records.model, true);
    pe.NewPage();
    DrawSectionFigure(pe, tf, SectionFigureOf(a.state.records.model), 30, 30, 160, 90);
    PrintFrameFigure(pe, 120, tf);
    pe.NewPage();
    DrawGroundColumn(pe, ground, 40, 20, 140, 230);
    // Chapter 19: four load-state figures a page.
    const FrameModel& tframe = a.ws.transverse_frame;
    for (int c = 1; c <= tframe.load_cases.Count(); ++c) {
      // Four cases share a page at x = 10 + 60 * slot: cases 1 to 4 land at 10, 70, 130 and 190,
      // and case 5 opens a new page at 10.
      if ((c - 1) % 4 == 0) pe.NewPage();
      PrintLoadStatePage(pe, 10 + 60 * ((c - 1) % 4), tf, tframe, tframe.load_cases.At(c).number, 0,
                         0);
    }
    // Chapter 22 and its longitudinal twin: a page per combination.
    for (int dir = 0; dir < 2; ++dir) {
      // Combinations are numbered after the load cases, so k = 1 draws combination max_load_case +
      // 1. At most three are drawn per direction.
      const AnalysisResults& r = dir == 0 ? a.run.transverse : a.run.longitudinal;
      if (dir == 1 && !a.run.longitudinal_ok) break;
      for (int k = 1; k <= std::min(3, r.combination_count); ++k) {
        pe.NewPage();
        PrintForceDiagramPage(pe, 10, dir == 0 ? tf : lf, r, r.max_load_case + k, 0, 0);
      }
    }
    // The counter reports the command count of the last iteration.
    commands = pe.records().CommandCount();
    benchmark::DoNotOptimize(commands);
  }
  bs.counters["commands"] = static_cast<double>(commands);
}

void ScreenFigures(benchmark::State& bs, const std::string& sample) {
  Analysed& a = Get(sample);
  if (!a.ok) {
    bs.SkipWithError(("cannot analyse " + sample).c_str());
    return;
  }
  // A target that discards every command, so the time is spent building the figures and not
  // rendering them.
  struct Null : DrawTarget {
    void Execute(const PageCommand&) override {}
  } canvas;
  // Unlike ReportFigures, one engine is reused across iterations. Only the first SetupFigure call
  // is given the canvas.
  PrintEngine pe;
  for (auto _ : bs) {
    Figure fig = FigureOf(a.state.transverse, a.state.block_row, a.state.records.model, false);
    SetupFigure(pe, fig, kFigureNew, 1600, 900, 0, &canvas);
    DrawModelFigure(pe, fig, kShowStandard | kShowNodeNumbers);
    DrawFigureLegend(pe, fig, 1600, 900, true);
    SetupFigure(pe, fig, kFigureZoomIn, 800, 450, 0);
    // Draws component kCompM of the first combination, max_load_case + 1.
    DrawForceDiagram(pe, fig, a.run.transverse, a.run.transverse.max_load_case + 1, kCompM, 0, 1);
    SetupFigure(pe, fig, kFigurePan, 20, 10, 0);
    DrawLoadState(pe, fig, a.ws.transverse_frame, 2);
  }
}

// Names are given without the extension because Analysed appends .vt1.
BENCHMARK_CAPTURE(ReportFigures, box_three_boxes, std::string("box_three_boxes"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportFigures, stand_two_slabs, std::string("stand_two_slabs"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportFigures, box_groundwater_stored, std::string("box_groundwater_stored"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScreenFigures, box_three_boxes, std::string("box_three_boxes"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaultra
