// Opening the shipped samples regenerates their structure models; a resave
// is stable; an edited project reopens to the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/document/project_file.h"
#include "core/fileio.h"
#include "sample_builder.h"

namespace vaultra {
namespace {

namespace fs = std::filesystem;
using testing::BuildSample;
using testing::SampleSpecs;
using testing::ShippedMaster;

std::string SamplePath(const std::string& file) {
  return std::string(VAULTRA_SOURCE_DIR) + "/samples/" + file;
}

struct Opened {
  ProjectState state = DefaultProjectState();
  LoadResult result;
};

Opened Open(const std::string& path, const MasterData& md) {
  Opened o;
  InputPageLogic logic(md);
  o.result = LoadProjectFile(o.state, path, logic);
  EXPECT_TRUE(logic.TakeMessages().empty());
  return o;
}

void ExpectConnected(const StructureModel& m) {
  std::map<int, int> ends;
  for (int k = 1; k <= m.member_count; ++k) {
    ++ends[m.Member(k).node_i];
    ++ends[m.Member(k).node_j];
  }
  for (const auto& [node, count] : ends)
    EXPECT_TRUE(count >= 2 || m.Node(node).support() != 0) << "node " << node;
}

TEST(Samples, OpeningEachSampleRegeneratesItsModel) {
  const MasterData md = ShippedMaster();
  struct Expected {
    const char* file;
    int type;
    int blocks, all_blocks, nodes, members;
  };
  // Stand with S slabs: 2S + 1 blocks, S zones, 6S + 2 nodes, 7S + 1 members.
  // Box with N centre boxes: 2N + 3 blocks, N + 1 zones, 10N + 14 nodes, 12N + 16 members.
  const Expected cases[] = {
      {"stand_two_slabs.vt1", 0, 5, 7, 14, 15},
      {"box_three_boxes.vt1", 1, 5, 7, 24, 28},
      {"mini_gate.vt1", 1, 7, 10, 34, 40},
      {"box_groundwater_stored.vt1", 1, 5, 7, 24, 28},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.file);
    Opened o = Open(SamplePath(e.file), md);
    ASSERT_TRUE(o.result.loaded);
    EXPECT_TRUE(o.result.errors.empty());
    const StructureModel& m = o.state.transverse;
    EXPECT_EQ(o.state.records.model.facility_type, e.type);
    EXPECT_EQ(m.real_block_count, e.blocks);
    EXPECT_EQ(m.block_count, e.all_blocks);
    EXPECT_EQ(m.node_count, e.nodes);
    EXPECT_EQ(m.member_count, e.members);
    EXPECT_EQ(MemberTypeCode(m.Member(m.member_count + 1).type), 30);
    ExpectConnected(m);
    // Every section record was filled: thickness and width positive.
    for (int k = 1; k <= m.member_count; ++k) {
      EXPECT_GT(m.Section(k).Current(1), 0) << k;
      EXPECT_GT(m.Section(k).Current(0), 0) << k;
    }
    EXPECT_FALSE(o.state.records.ground.layers.empty());
    EXPECT_GE(o.state.records.ground.total_depth, m.depth_of_bottom);
  }
}

TEST(Samples, BoxSampleHasTheCatalogueGeometry) {
  // ﾎﾞｯｸｽ2500x2000: B 2.5, H 2.0, a 0.25, c 0.3, f 0.3, g 0.2; slab B-W4000.
  // Y = 2.0 + (0.3 + 0.3)/2 = 2.3; box top B + a = 2.75; the slab span
  // a/2 + W + a/2 = 4.25; W = 3 * 2.75 + 2 * 4.25 = 16.75.
  const MasterData md = ShippedMaster();
  Opened o = Open(SamplePath("box_three_boxes.vt1"), md);
  const StructureModel& m = o.state.transverse;
  EXPECT_NEAR(m.frame_width, 16.75, 1e-9);
  EXPECT_NEAR(m.frame_height, 2.3, 1e-9);
  // Depth of the structure bottom: D + f/2 + Y + c/2 = 1.0 + 0.15 + 2.3 + 0.15.
  EXPECT_NEAR(m.depth_of_bottom, 3.6, 1e-9);
  // Symmetric row: every node has its mirror image.
  for (int k = 1; k <= m.node_count; ++k) {
    bool found = false;
    for (int j = 1; j <= m.node_count && !found; ++j)
      found = std::fabs(m.Node(j).x - (m.frame_width - m.Node(k).x)) < 1e-6 &&
              std::fabs(m.Node(j).y - m.Node(k).y) < 1e-6;
    EXPECT_TRUE(found) << "node " << k;
  }
}

TEST(Samples, GroundwaterSampleSplitsTheLayerAtTheWaterLevel) {
  const MasterData md = ShippedMaster();
  Opened o = Open(SamplePath("box_groundwater_stored.vt1"), md);
  const GroundTable& g = o.state.records.ground;
  // Layers 1.0, 2.5, 3.5, 4.0 with water at 1.5: 1.0, 0.5, 2.0, 3.5, 4.0.
  ASSERT_EQ(g.layers.size(), 5u);
  EXPECT_NEAR(g.layers[1].t, 0.5, 1e-9);
  EXPECT_NEAR(g.layers[1].bottom, 1.5, 1e-9);
  EXPECT_NEAR(g.layers[2].t, 2.0, 1e-9);
  EXPECT_TRUE(o.state.records.model.ground_water);
  EXPECT_LT(o.state.records.model.ground_water_depth, o.state.transverse.depth_of_bottom);
  EXPECT_NEAR(o.state.records.model.water_level[0], 2.0, 1e-9);
}

class Resave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vaultra_pages_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(Resave, SecondSaveOfEverySampleIsByteIdentical) {
  const MasterData md = ShippedMaster();
  for (const auto& spec : SampleSpecs()) {
    SCOPED_TRACE(spec.file);
    Opened first = Open(SamplePath(spec.file), md);
    InputPageLogic logic(md);
    ASSERT_TRUE(SaveProjectFile(first.state, P("a.vt1"), logic));
    Opened second = Open(P("a.vt1"), md);
    ASSERT_TRUE(SaveProjectFile(second.state, P("a.vt1"), logic));
    const std::string once = ReadFileBytes(P("a.vt1")).value_or("");
    Opened third = Open(P("a.vt1"), md);
    ASSERT_TRUE(SaveProjectFile(third.state, P("a.vt1"), logic));
    EXPECT_EQ(ReadFileBytes(P("a.vt1")).value_or("x"), once);
    // The shipped sample is already the resaved text (apart from its path line).
    const std::string shipped = ReadFileBytes(SamplePath(spec.file)).value_or("");
    const auto body = [](const std::string& t) {
      return t.substr(t.find("\r\n", t.find("\r\n") + 2));
    };
    EXPECT_EQ(body(shipped), body(once));
  }
}

TEST_F(Resave, EditedProjectReopensToTheSameState) {
  const MasterData md = ShippedMaster();
  Opened o = Open(SamplePath("box_three_boxes.vt1"), md);
  InputPageLogic logic(md);
  // A dimension edit of the centre box (thicker walls) and a bar edit.
  o.state.block_row.At(3).working_set.a() = 0.3;
  o.state.transverse.member_count = 0;
  logic.UpdateModelFromDimensionsPage(o.state);
  ASSERT_EQ(o.state.transverse.member_count, 28);
  o.state.transverse.Section(2).Current(6) = 19;
  logic.CommitInputs(o.state, FormId::kModel);
  logic.UpdateModelFromModelPage(o.state);
  ASSERT_TRUE(SaveProjectFile(o.state, P("e.vt1"), logic));
  Opened r = Open(P("e.vt1"), md);
  EXPECT_EQ(r.state.block_row, o.state.block_row);
  EXPECT_EQ(r.state.transverse.nodes, o.state.transverse.nodes);
  EXPECT_EQ(r.state.transverse.member_count, o.state.transverse.member_count);
  for (int k = 1; k <= 29; ++k) {
    EXPECT_EQ(r.state.transverse.Member(k).node_i, o.state.transverse.Member(k).node_i) << k;
    EXPECT_EQ(r.state.transverse.Member(k).type, o.state.transverse.Member(k).type) << k;
    for (int v = 0; v < kSectionValues; ++v)
      EXPECT_NEAR(r.state.transverse.Section(k).v[static_cast<std::size_t>(v)],
                  o.state.transverse.Section(k).v[static_cast<std::size_t>(v)], 0.0006)
          << k << " " << v;
  }
  EXPECT_NEAR(r.state.block_row.At(3).working_set.a(), 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(r.state.transverse.Section(2).Current(6), 19);
  EnterModelPage(o.state);
  EXPECT_TRUE(r.state.model.Checked("CbxLock"));  // an edited block locks the product choice
  EXPECT_EQ(r.state.model, o.state.model);
}

TEST_F(Resave, MiniGateIsRecordedAsTheBoxType) {
  const MasterData md = ShippedMaster();
  const std::string text = ReadFileBytes(SamplePath("mini_gate.vt1")).value_or("");
  EXPECT_EQ(text.rfind("Orvane設計書(ボックス型) = 1.01\r\n", 0), 0u);
  EXPECT_NE(text.find("ModelIndex =     1\r\n"), std::string::npos);
  Opened o = Open(SamplePath("mini_gate.vt1"), md);
  EXPECT_EQ(o.state.records.model.facility_type, 1);
  EXPECT_EQ(o.state.model.Index("CoBox0"), 1);
  // The box products are listed.
  EXPECT_EQ(o.state.model.At("CoBox1").items.size(), 8u);
}

// Writes the shipped samples: run with --gtest_also_run_disabled_tests and
// VAULTRA_WRITE_SAMPLES set to the samples folder, then resave each file
// with `vaultra resave`.
TEST(SampleWriter, DISABLED_WriteSamples) {
  const char* out = std::getenv("VAULTRA_WRITE_SAMPLES");
  ASSERT_NE(out, nullptr);
  const MasterData md = ShippedMaster();
  for (const auto& spec : SampleSpecs()) {
    InputPageLogic logic(md);
    ProjectState s = BuildSample(spec, md, logic);
    ASSERT_TRUE(logic.TakeMessages().empty());
    ASSERT_TRUE(SaveProjectFile(s, std::string(out) + "/" + spec.file, logic));
  }
}

}  // namespace
}  // namespace vaultra
