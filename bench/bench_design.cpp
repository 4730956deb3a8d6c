// The reinforcement proposal of vaultra design over a finished run of each
// sample (the run itself is bench_calc's): the checks rerun per candidate,
// the analysis not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/calc/build_models.h"
#include "app/calc/design_run.h"
#include "app/calc/run_analysis.h"
#include "app/document/project_file.h"
#include "app/pages/other_checks_page.h"
#include "app/pages/page_logic_impl.h"
#include "app/ui.h"
#include "inputs/master_data.h"

namespace vaultra {
namespace {

// Only ProposeReinforcement is timed. The master data, the sample, the models and the analysis are
// prepared once before the loop, so every iteration reruns the proposal over the same finished
// run.
void BM_Design(benchmark::State& st, const char* sample) {
  RecordingUi ui;
  const MasterData md = LoadMasterData(std::string(VAULTRA_SOURCE_DIR) + "/Master/材料/", ui);
  InputPageLogic logic(md);
  ProjectState state = DefaultProjectState();
  // Only the loaded flag is tested here; messages the logic gathers while opening the sample are
  // not looked at.
  if (!LoadProjectFile(state, std::string(VAULTRA_SOURCE_DIR) + "/samples/" + sample, logic).loaded)
    return st.SkipWithError("cannot open the sample");
  // The other-check inputs are prepared and then committed, and both steps come before the models
  // are built and analysed.
  PrepareOtherChecks(state);
  CommitOtherChecksInputs(state);
  const auto dir = std::filesystem::temp_directory_path() / "vaultra_bench_design";
  std::filesystem::create_directories(dir);
  CalcWorkspace ws;
  if (!BuildModels(state, md, dir.string(), ws).empty()) return st.SkipWithError("no models");
  CalcRun run;
  RunAnalysis(state, md, ws, RunAnalysisOptions{}, run);
  // A run whose members were not checked is skipped rather than timed.
  if (!run.members_checked) return st.SkipWithError("not checked");
  double after = 0;
  for (auto _ : st) {
    const DesignProposal p = ProposeReinforcement(state, md, run);
    // after keeps the last proposal's mass for the label, and std::to_string prints it with six
    // decimals.
    after = p.mass_after;
    benchmark::DoNotOptimize(p.faces.data());
  }
  st.SetLabel(std::to_string(state.transverse.member_count) + " members, " + std::to_string(after) +
              " kg/m proposed");
}
BENCHMARK_CAPTURE(BM_Design, box_groundwater_stored, "box_groundwater_stored.vt1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, box_three_boxes, "box_three_boxes.vt1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, mini_gate, "mini_gate.vt1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, stand_two_slabs, "stand_two_slabs.vt1")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vaultra
