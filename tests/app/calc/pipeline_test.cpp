// The headless pipeline: the window's page switch and the command line end
// in the same verdicts; a broken input or a busy working folder is refused
// with a message, never aborted; the overall verdict rule over hand-made runs.
#include "app/calc/pipeline.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/calc/calculation_ops.h"
#include "app/calc/navigator.h"
#include "app/pages/page_logic_impl.h"
#include "app/ui.h"
#include "inputs/master_data.h"

namespace vaultra {
namespace {

namespace fs = std::filesystem;

struct Pipeline : ::testing::Test {
  Pipeline() {
    dir = fs::temp_directory_path() /
          ("vaultra_pipe_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    md = LoadMasterData(std::string(VAULTRA_SOURCE_DIR) + "/Master/材料/", ui);
  }
  ~Pipeline() override { fs::remove_all(dir); }

  static std::string Sample(const char* name) {
    return std::string(VAULTRA_SOURCE_DIR) + "/samples/" + name + ".vt1";
  }
  bool Load(ProjectState& state, const char* name) {
    InputPageLogic logic(md);
    return LoadProjectFile(state, Sample(name), logic).loaded;
  }
  CalcOptions Options(const std::string& sub) const {
    CalcOptions opt;
    opt.work_dir = (dir / sub).string() + "/";
    opt.analysis.demo_mode = true;  // the internal solver
    return opt;
  }

  fs::path dir;
  RecordingUi ui;
  MasterData md;
};

// The window analyses when the result pages are entered from the inputs;
// the command line runs RunCalculation once over the file as loaded. Both
// must give every member ratio, every joint verdict and the overall one
// alike, and `vaultra calc` must exit with that overall verdict.
TEST_F(Pipeline, WindowAndCommandLineReachTheSameVerdicts) {
  for (const char* sample : {"box_three_boxes", "stand_two_slabs", "mini_gate"}) {
    SCOPED_TRACE(sample);
    ProjectState window_state = DefaultProjectState();
    ASSERT_TRUE(Load(window_state, sample));
    InputPageLogic logic(md);
    AppFolders folders;
    folders.work_dir = (dir / (std::string(sample) + "_window")).string() + "/";
    folders.demo_mode = true;
    CalculationOps ops(window_state, md, logic, folders, ui);
    Navigator nav(ops, ui, folders.demo_mode);
    nav.PageSelectClick(Page::kLoads);
    nav.PageSelectClick(Page::kMemberForce);
    ASSERT_TRUE(ops.analysed()) << ops.build_error();
    const RunVerdicts window = ops.verdicts();

    ProjectState cli_state = DefaultProjectState();
    ASSERT_TRUE(Load(cli_state, sample));
    const CalcResult cli = RunCalculation(cli_state, md, Options(std::string(sample) + "_cli"));
    ASSERT_FALSE(cli.refused()) << cli.error;
    ASSERT_TRUE(cli.analysed);

    ASSERT_EQ(window.members.size(), cli.verdicts.members.size());
    ASSERT_FALSE(window.members.empty());
    for (std::size_t i = 0; i < window.members.size(); ++i) {
      EXPECT_EQ(window.members[i].ratio, cli.verdicts.members[i].ratio) << i;
      EXPECT_EQ(window.members[i].ok, cli.verdicts.members[i].ok) << i;
    }
    EXPECT_EQ(window.transverse_joint, cli.verdicts.transverse_joint);
    EXPECT_EQ(window.longitudinal_joint, cli.verdicts.longitudinal_joint);
    EXPECT_EQ(window.end_walls, cli.verdicts.end_walls);
    EXPECT_EQ(window.uplift, cli.verdicts.uplift);
    EXPECT_EQ(window.overall, cli.verdicts.overall);

    const std::string cmd = std::string(VAULTRA_EXE) + " calc \"" + Sample(sample) +
                            "\" --internal --work-dir \"" + (dir / "exe").string() +
                            "\" >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    const int want = cli.verdicts.overall == OverallVerdict::kSatisfied      ? 0
                     : cli.verdicts.overall == OverallVerdict::kNotSatisfied ? 1
                                                                             : 2;
    EXPECT_EQ(WEXITSTATUS(rc), want);
  }
}

TEST_F(Pipeline, RefusesAnUnusableInputWithItsFieldNamed) {
  ProjectState state = DefaultProjectState();
  ASSERT_TRUE(Load(state, "box_three_boxes"));
  // The unit weight of water as text: the calculation cannot use it.
  state.loads.At("Ed_Gw").text = "abc";
  const CalcOptions opt = Options("broken");
  const CalcResult r = RunCalculation(state, md, opt);
  EXPECT_EQ(r.refusal, CalcRefusal::kModels);
  EXPECT_NE(r.error.find("Ed_Gw"), std::string::npos) << r.error;
  EXPECT_FALSE(r.analysed);
  EXPECT_FALSE(fs::exists(fs::path(opt.work_dir) / "Yoko0.$O1"));
}

TEST_F(Pipeline, RefusesAWorkingFolderHeldByAnotherRun) {
  ProjectState state = DefaultProjectState();
  ASSERT_TRUE(Load(state, "box_three_boxes"));
  const CalcOptions opt = Options("busy");
  fs::create_directories(opt.work_dir);
  // The lock is taken through a separate descriptor; flock refuses a second
  // one even within the same process.
  std::string error;
  const std::optional<FolderLock> held = FolderLock::Acquire(opt.work_dir, &error);
  ASSERT_TRUE(held) << error;
  const CalcResult r = RunCalculation(state, md, opt);
  EXPECT_EQ(r.refusal, CalcRefusal::kLocked);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(fs::exists(fs::path(opt.work_dir) / "Yoko0.$O1"));
  // Models alone write nothing and need no lock.
  CalcOptions models = opt;
  models.up_to = CalcStage::kModels;
  const CalcResult m = RunCalculation(state, md, models);
  EXPECT_FALSE(m.refused()) << m.error;
  EXPECT_GT(m.ws.transverse_frame.members.Count(), 0);
  EXPECT_FALSE(m.analysed);
}

// The overall rule over runs made by hand (no members: only the joints,
// end walls, uplift and failures decide).
TEST(OverallVerdict, JointsEndWallsUpliftAndFailuresDecide) {
  struct Case {
    const char* what;
    void (*make)(CalcRun&);
    OverallVerdict want;
  };
  const Case cases[] = {
      {"nothing checked, nothing failed", [](CalcRun&) {}, OverallVerdict::kSatisfied},
      {"a failure refuses any verdict", [](CalcRun& r) { r.failures.push_back("x"); },
       OverallVerdict::kNotComputable},
      {"transverse joints checked over a failed analysis",
       [](CalcRun& r) { r.transverse_joint_checked = true; }, OverallVerdict::kNotSatisfied},
      {"transverse joint in tension",
       [](CalcRun& r) {
         r.transverse_ok = r.transverse_joint_checked = true;
         r.transverse_joint.level[1].ng_tension = true;
       },
       OverallVerdict::kNotSatisfied},
      {"longitudinal check on, its analysis failed", [](CalcRun& r) { r.longitudinal_on = true; },
       OverallVerdict::kNotSatisfied},
      {"longitudinal joints and end walls satisfied",
       [](CalcRun& r) {
         r.longitudinal_on = r.longitudinal_ok = r.longitudinal_joint_checked = true;
         r.end_walls_checked = true;
       },
       OverallVerdict::kSatisfied},
      {"longitudinal joint opens at level 2",
       [](CalcRun& r) {
         r.longitudinal_on = r.longitudinal_ok = r.longitudinal_joint_checked = true;
         r.end_walls_checked = true;
         r.longitudinal_joint.opening_ok[1] = false;
       },
       OverallVerdict::kNotSatisfied},
      {"end walls not satisfied",
       [](CalcRun& r) {
         r.longitudinal_on = r.longitudinal_ok = r.longitudinal_joint_checked = true;
         r.end_walls_checked = true;
         r.end_wall_verdict.ok = false;
       },
       OverallVerdict::kNotSatisfied},
      {"the facility floats",
       [](CalcRun& r) {
         r.uplift.checked = true;
         r.uplift.ok = false;
       },
       OverallVerdict::kNotSatisfied},
  };
  const StructureModel no_members;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalcRun run;
    c.make(run);
    EXPECT_EQ(VerdictsOf(run, no_members).overall, c.want);
  }
}

}  // namespace
}  // namespace vaultra
