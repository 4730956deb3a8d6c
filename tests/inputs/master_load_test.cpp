// Loading the whole catalogue: the shipped folder, missing files and the
// workbook rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "core/cp932.h"
#include "core/fileio.h"
#include "core/number.h"
#include "inputs/master_data.h"
#include "inputs/xls_reader.h"

namespace vaultra {
namespace {

namespace fs = std::filesystem;

// cp932 path of the shipped material master folder.
std::string ShippedFolder() {
  // Built from the VAULTRA_SOURCE_DIR macro, so the tests read the catalogue in the source tree.
  // The trailing slash lets callers append file names directly.
  return std::string(VAULTRA_SOURCE_DIR) + "/Master/材料/";
}

// A fresh temporary folder (cp932 path, trailing slash), removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps test processes that run at once apart. The per-process counter keeps
    // two TempFolder objects in one run apart.
    path_ = fs::temp_directory_path() /
            ("vaultra_master_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // Clears anything left by an earlier run that reused the same pid and counter, so every folder
    // starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Converts the native path back to the cp932 form the loader takes. The slash is added because
  // folder arguments to LoadMasterData and MasterCsvPath end in one.
  std::string cp932() const { return FromFsPath(path_) + "/"; }
  // Copies every file of the shipped folder into this one.
  void CopyShipped() const {
    // Only regular files are copied; subfolders are skipped. copy_file with default options fails
    // if the target already exists, and the fresh folder rules that out.
    for (const auto& e : fs::directory_iterator(ToFsPath(ShippedFolder())))
      if (e.is_regular_file()) fs::copy_file(e.path(), path_ / e.path().filename());
  }

 private:
  // Incremented once per TempFolder constructed, never reset.
  static inline int counter_ = 0;
  fs::path path_;
};

// Shorthand that names a sheet's CSV inside the given folder.
std::string Csv(const std::string& folder, const char* sheet) {
  return MasterCsvPath(folder, sheet);
}

bool Mentions(const MasterData& md, const std::string& text) {
  // Returns true at the first notice of any kind whose text contains the given text.
  for (const auto& m : md.notices)
    if (FindText(m.text, text) != std::string::npos) return true;
  return false;
}

// The arrangement codes the section records build (stand and box layouts).
std::string StandCode(double H, int s, char w, double L) {
  // Worked example: H = 2.0, s = 3, w = 'N', L = 2.0 gives 20, 30, 'N', 20, so the code is
  // "2030N20". The +0.1 keeps a product such as 10 * 0.3 that lands just under an integer from
  // truncating one too low. %2d pads single digits with a space.
  return Format("%2d%2d%c%2d", static_cast<int>(10 * H + 0.1), 10 * s, w,
                static_cast<int>(10 * L + 0.1));
}
std::string BoxCode(double B, double H, int s, char w) {
  // Worked example: B = 2.0, H = 2.0, s = 3, w = 'N' gives "202030N". This is the name the
  // hand-made box records in the reading tests use.
  return Format("%2d%2d%2d%c", static_cast<int>(10 * B + 0.1), static_cast<int>(10 * H + 0.1),
                10 * s, w);
}

// Any notice at all fails the test, with its text converted to UTF-8 for the log. The counts below
// are only lower bounds.
TEST(MasterLoad, ShippedCatalogueLoadsWithoutMessages) {
  MasterData md = LoadMasterData(ShippedFolder());
  for (const auto& m : md.notices) ADD_FAILURE() << Cp932ToUtf8(m.text);
  EXPECT_GE(md.stand.count(), 8);
  EXPECT_GE(md.box.count(), 8);
  EXPECT_GE(md.mini_gate.count(), 8);
  EXPECT_GE(md.slab.count(), 8);
  EXPECT_GT(md.rebar.count(), 0);
  EXPECT_GT(md.end_walls.count(), 0);
  EXPECT_GT(md.materials.count(), 0);
  EXPECT_EQ(md.member_type_names[4], "中間ﾌﾞﾛｯｸ頂版");
}

TEST(MasterLoad, ShippedBarAndBoltAreasAreTheNominalOnes) {
  MasterData md = LoadMasterData(ShippedFolder());
  // JIS G 3112 nominal areas of deformed bars (mm2).
  const struct {
    int d;
    double mm2;
  } bars[] = {{6, 31.67},  {10, 71.33}, {13, 126.7}, {16, 198.6}, {19, 286.5},
              {22, 387.1}, {25, 506.7}, {29, 642.4}, {32, 794.2}, {35, 956.6},
              {38, 1140},  {41, 1340},  {51, 2027}};
  // With a 1e-9 tolerance, the stored values must be exactly these. BarAreaMm2 scales the cm2
  // table by 100: 1.267 becomes 126.7.
  for (const auto& b : bars) EXPECT_NEAR(md.BarAreaMm2(b.d), b.mm2, 1e-9) << "D" << b.d;
  // The nominal area follows from the nominal diameter: pi d^2 / 4 to 4 digits.
  for (const auto& r : md.rebar_sizes) {
    // Only names starting with 'D' are bars. value1 is the area in cm2 and value2 the nominal
    // diameter in mm. Example: D13 has value2 12.7, so pi * 12.7^2 / 4 = 126.68, within 0.06 %
    // (about 0.076) of 126.7.
    if (r.name[0] != 'D') continue;
    double d = r.value2;
    EXPECT_NEAR(100 * r.value1, M_PI * d * d / 4, 0.0006 * M_PI * d * d / 4) << r.name;
  }
  // ISO 898 stress areas of coarse threads (mm2), as bolts and as inserts.
  const struct {
    int m;
    double mm2;
  } bolts[] = {{12, 84.3}, {16, 157}, {20, 245}, {22, 303}, {24, 353}, {27, 459}, {30, 561}};
  for (const auto& b : bolts) EXPECT_NEAR(md.BoltAreaMm2(b.m), b.mm2, 1e-9) << "M" << b.m;
  bool m24 = false;
  for (const auto& b : md.bolt_sizes) {
    if (b.name == "M24") {
      m24 = true;
      // value1 is in cm2: 3.53 * 100 = 353 mm2.
      EXPECT_DOUBLE_EQ(100 * b.value1, 353);  // AB of the joint defaults
      // F8T long-term allowable tension: 250 N/mm2 on the shank area pi 24^2 / 4.
      EXPECT_NEAR(b.value2, 250 * M_PI * 24 * 24 / 4 / 1000, 0.05);
    }
  }
  // Without this check, a table lacking M24 would let the loop above check nothing.
  EXPECT_TRUE(m24);
  // Every joint-insert size the rebar page offers has an area.
  for (int m : {10, 12, 16, 20, 22, 24, 27, 30, 33, 36, 39}) EXPECT_GT(md.AreaByBoltSize(m), 0);
  for (int d : {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51}) EXPECT_GT(md.AreaByDiameter(d), 0);
}

TEST(MasterLoad, ShippedPcBarsBoltsAndMortar) {
  MasterData md = LoadMasterData(ShippedFolder());
  bool sbpr = false;
  for (const auto& p : md.pc_strengths) {
    if (p.name == "SBPR930/1080") {
      sbpr = true;
      EXPECT_DOUBLE_EQ(p.value1, 1080);  // Ppu, tensile strength
      EXPECT_DOUBLE_EQ(p.value2, 930);   // Ppy, yield
    }
    // Checked on every row, so any row read with its two columns swapped fails.
    EXPECT_GT(p.value1, p.value2) << p.name;
  }
  EXPECT_TRUE(sbpr);
  bool phi13 = false;
  for (const auto& p : md.pc_sizes) {
    // value1 is the diameter in mm and value2 the area in mm2, allowed 0.5 % apart.
    EXPECT_NEAR(p.value2, M_PI * p.value1 * p.value1 / 4, 0.005 * p.value2) << p.value1;
    // Matching the printed text avoids an exact double comparison. A diameter such as 13.0 or 13.5
    // sets the flag.
    if (Format("%5.1f mm", p.value1).find("13.") != std::string::npos) phi13 = true;
  }
  EXPECT_TRUE(phi13);
  bool ss400 = false;
  for (const auto& b : md.bolt_types) ss400 |= b.name.find("SS400") != std::string::npos;
  EXPECT_TRUE(ss400);
  bool mortar20 = false;
  for (const auto& m : md.materials) {
    // Class 5 rows are compared by their strength printed to two decimals, so 20.00 matches.
    if (m.class_number == 5 && Format("%7.2f", m.strength).find("20.") != std::string::npos) {
      mortar20 = true;
      EXPECT_DOUBLE_EQ(m.Column(9), 9.0);  // sigma_ga
    }
  }
  EXPECT_TRUE(mortar20);
  bool d13 = false;
  for (const auto& r : md.rebar_sizes) {
    // Stops at the first name containing 'M', so D13 must come before any bolt-size row.
    if (r.name.find('M') != std::string::npos) break;  // the distribution-bar list stops here
    d13 |= r.name == "D13";
  }
  EXPECT_TRUE(d13);
}

TEST(MasterLoad, ShippedMaterialClassesFollowTheAllowableStressRules) {
  MasterData md = LoadMasterData(ShippedFolder());
  std::set<int> classes;
  for (const auto& m : md.materials) {
    classes.insert(m.class_number);
    // The allowable-stress rules below are checked for classes 1 to 4 only.
    if (m.class_number == 5) continue;
    const double sck = m.strength;
    // A 17 % band: for sck = 40, sck/3 = 13.33 ± 2.27, which takes the 14.0 checked below.
    EXPECT_NEAR(m.Column(4), sck / 3, 0.17 * sck / 3) << sck;  // sigma_ca about sck/3
    EXPECT_DOUBLE_EQ(m.Column(9), 1.5 * m.Column(4));          // L1: 1.5 times
    EXPECT_DOUBLE_EQ(m.Column(11), 1.5 * m.Column(6));
    EXPECT_DOUBLE_EQ(m.Column(13), 1.5 * m.Column(8));
    EXPECT_DOUBLE_EQ(m.Column(14), sck);  // f'ck
    EXPECT_DOUBLE_EQ(m.Column(16), 1.5 * m.Column(15));
    EXPECT_DOUBLE_EQ(m.Column(20), 24.5);    // gamma_c
    EXPECT_DOUBLE_EQ(m.Column(21), 200000);  // Es
    EXPECT_GT(m.Column(19), 20000);          // Ec
    EXPECT_LT(m.Column(19), 35000);
    if (m.name == "SD345") {
      EXPECT_DOUBLE_EQ(m.Column(17), 345);
    }
    if (m.name == "SD295") {
      EXPECT_DOUBLE_EQ(m.Column(17), 295);
    }
    // A name must be at most 15 bytes with no half-width blank. The line splitter strips blanks,
    // so a blank here would mean the reading went wrong.
    EXPECT_LE(m.name.size(), 15u);
    EXPECT_EQ(m.name.find(' '), std::string::npos);
    if (sck == 40 && m.name == "SD345") {
      EXPECT_DOUBLE_EQ(m.Column(4), 14.0);
      EXPECT_DOUBLE_EQ(m.Column(6), 0.55);
      EXPECT_DOUBLE_EQ(m.Column(19), 31000);
    }
  }
  // The classes must be exactly 1 to 5, with none missing and none extra.
  EXPECT_EQ(classes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(MasterLoad, EveryShippedProductFindsItsArrangementEndWallAndSlabs) {
  MasterData md = LoadMasterData(ShippedFolder());
  auto has_arrangement = [&](const std::string& code) {
    for (const auto& r : md.rebar)
      if (r.name == code) return true;
    return false;
  };
  auto end_wall = [&](const std::string& code) -> const EndWallRecord* {
    for (const auto& w : md.end_walls)
      if (w.name == code) return &w;
    return nullptr;
  };
  struct Layout {
    const FixedTable<ProductRecord, 80>* stand;
    const FixedTable<ProductRecord, 50>* box;
  };
  // Layout 0 checks the stands and layout 1 the boxes. The two differ only where the code branches
  // on layout.
  for (int layout = 0; layout < 2; ++layout) {
    std::vector<const ProductRecord*> products;
    if (layout == 0)
      for (const auto& p : md.stand) products.push_back(&p);
    else
      for (const auto& p : md.box) products.push_back(&p);
    for (const ProductRecord* p : products) {
      const DimensionSet& e = p->set1;
      const DimensionSet& m = p->set2;
      // Every failure in this scope carries the product's name.
      SCOPED_TRACE(Cp932ToUtf8(p->name));
      EXPECT_EQ(e.kind, 1);
      EXPECT_EQ(m.kind, 2);
      // Within the model page's ranges, so choosing the product turns nothing red.
      for (double v : {e.v[kDimB], e.v[kDimH], e.v[kDimL]}) {
        EXPECT_GE(v, 0.5);
        EXPECT_LE(v, 10);
      }
      // The slab list of this product: same L, the layout's sub-kind.
      char want = layout == 0 ? 'S' : 'B';
      int slabs = 0;
      for (const auto& s : md.slab) {
        // The scan ends at the first slab whose width is zero.
        if (s.set1.v[kDimB] == 0) break;
        // Only slabs with the same L and sub-kind S (stand) or B (box) count toward this product.
        if (s.set1.v[kDimL] != e.v[kDimL] || s.sub_kind != want) continue;
        ++slabs;
        const double W = s.set1.v[kDimB];
        if (layout == 0) {
          EXPECT_GE(W, 2 * e.v[kDimD] + 0.1);  // no slab-width clamp needed
        }
        // C must equal W - 2D. For example, W = 2.0 and D = 0.1 need C = 1.8.
        EXPECT_NEAR(s.set1.v[kDimC], W - 2 * s.set1.v[kDimD], 1e-9);
        EXPECT_GE(s.set1.v[kDimD], 0);
        EXPECT_LE(s.set1.v[kDimD], 0.1);
      }
      EXPECT_GE(slabs, 3);
      // Sub-kind 'W' stays 'W'; every other sub-kind builds codes with 'N'.
      char w = p->sub_kind == 'W' ? 'W' : 'N';
      // Three codes per product, for s = 2, 3 and 4. Each must have both an arrangement and an end
      // wall.
      for (int s = 2; s <= 4; ++s) {
        std::string code = layout == 0 ? StandCode(e.v[kDimH], s, w, e.v[kDimL])
                                       : BoxCode(e.v[kDimB], e.v[kDimH], s, w);
        EXPECT_TRUE(has_arrangement(code)) << code;
        const EndWallRecord* wall = end_wall(code);
        // ASSERT ends the whole test before a null wall could be dereferenced.
        ASSERT_NE(wall, nullptr) << code;
        EXPECT_GE(wall->thickness_upper, 0.2);
        EXPECT_LE(wall->thickness_upper, 2);
        EXPECT_GE(wall->thickness_lower, wall->thickness_upper);
        // The first entry's size times its real must exceed 0.1. D16 with 8 gives 128.
        EXPECT_GT(wall->entries[0].size1 * wall->entries[0].real1, 0.1);
      }
      if (layout == 1) {
        EXPECT_DOUBLE_EQ(e.v[kDimHh], e.v[kDimE]);  // the box keeps h = e
        EXPECT_DOUBLE_EQ(e.v[kDimB2], e.v[kDimA]);
      } else {
        // A stand's lower wall thickness b2 may only equal or exceed its top thickness a.
        EXPECT_GE(e.v[kDimB2], e.v[kDimA]);  // the stand wall thickens downward
      }
      // Openings leave wall between them (types 11, 12: L - (r12 + 0.1) > 0).
      EXPECT_GT(m.v[kDimL] - (m.v[kDimR12] + 0.1), 0.5);
    }
  }
  // Every bar of every arrangement has an area.
  for (const auto& r : md.rebar) {
    // Rows 1 to 4 and entries 0 to 7. Entry reads out-of-range positions as empty.
    for (int t = 1; t <= 4; ++t) {
      for (int v = 0; v < 8; ++v) {
        const RebarEntry& e = r.Entry(t, v);
        auto area = [&](int size) {
          // Entry 7 holds insert sizes, looked up as bolts; entries 0 to 6 are bar diameters.
          return v == 7 ? md.AreaByBoltSize(size) : md.AreaByDiameter(size);
        };
        // A size of zero means no bar, so it needs no area.
        if (e.size1 != 0) {
          EXPECT_GT(area(e.size1), 0) << Cp932ToUtf8(r.name);
        }
        if (e.size2 != 0) {
          EXPECT_GT(area(e.size2), 0) << Cp932ToUtf8(r.name);
        }
      }
    }
  }
}

TEST(MasterLoad, MissingCsvWithoutWorkbookNamesTheFile) {
  TempFolder dir;
  dir.CopyShipped();
  // With the workbook gone, the missing CSV has no source to be rebuilt from. The loader therefore
  // reports an error rather than an update notice.
  ASSERT_TRUE(RemoveFile(MasterPrefix(dir.cp932()) + ".xls"));
  ASSERT_TRUE(RemoveFile(Csv(dir.cp932(), "鉄筋表")));
  MasterData md = LoadMasterData(dir.cp932());
  // Exactly one notice: the other eight CSV files still load without one.
  ASSERT_EQ(md.notices.size(), 1u);
  EXPECT_EQ(md.notices[0].kind, MsgKind::kError);
  EXPECT_TRUE(Mentions(md, "Orvaneﾏｽﾀｰ鉄筋表.csv"));
  EXPECT_EQ(md.rebar.count(), 0);
  EXPECT_GT(md.stand.count(), 0);  // the other tables are read
  EXPECT_GT(md.end_walls.count(), 0);
  // The failed load must not create the CSV.
  EXPECT_FALSE(FileExists(Csv(dir.cp932(), "鉄筋表")));
}

TEST(MasterLoad, EmptyFolderGivesEmptyTablesAndOneMessagePerFile) {
  TempFolder dir;
  // A folder that does not exist: every sheet's CSV and the workbook are missing, so each sheet
  // gets one notice.
  MasterData md = LoadMasterData(dir.cp932() + "missing/");
  EXPECT_EQ(md.notices.size(), static_cast<std::size_t>(kMasterSheetCount));
  EXPECT_EQ(md.stand.count() + md.rebar.count() + md.materials.count() + md.rebar_sizes.count(), 0);
  // Member-type names are filled even when no file loads.
  EXPECT_EQ(md.member_type_names[1], "左端ﾌﾞﾛｯｸ側壁");
}

TEST(MasterLoad, DeletedCsvIsRebuiltFromTheWorkbookAsShipped) {
  TempFolder dir;
  dir.CopyShipped();
  // The rebuild needs the workbook copied in beside the CSV files.
  ASSERT_TRUE(FileExists(MasterPrefix(dir.cp932()) + ".xls"));
  const std::string dims = Csv(dir.cp932(), "寸法表");
  ASSERT_TRUE(RemoveFile(dims));
  MasterData md = LoadMasterData(dir.cp932());
  ASSERT_EQ(md.notices.size(), 1u);
  EXPECT_EQ(md.notices[0].text, "Orvaneﾏｽﾀｰ寸法表.csvを更新します.");
  EXPECT_EQ(md.notices[0].kind, MsgKind::kInfo);
  std::optional<std::string> rebuilt = ReadFileBytes(dims);
  std::optional<std::string> shipped = ReadFileBytes(Csv(ShippedFolder(), "寸法表"));
  ASSERT_TRUE(rebuilt && shipped);
  // The rebuilt file must match the shipped CSV byte for byte.
  EXPECT_EQ(*rebuilt, *shipped);
  EXPECT_EQ(md.stand.count(), LoadMasterData(ShippedFolder()).stand.count());
}

TEST(MasterLoad, AllNineCsvFilesRebuildToTheShippedTables) {
  TempFolder dir;
  dir.CopyShipped();
  for (const char* sheet : kMasterSheetNames) ASSERT_TRUE(RemoveFile(Csv(dir.cp932(), sheet)));
  MasterData rebuilt = LoadMasterData(dir.cp932());
  ASSERT_EQ(rebuilt.notices.size(), static_cast<std::size_t>(kMasterSheetCount));
  for (int k = 0; k < kMasterSheetCount; ++k) {
    // One update notice per sheet, in the order of kMasterSheetNames.
    EXPECT_EQ(rebuilt.notices[k].text,
              std::string("Orvaneﾏｽﾀｰ") + kMasterSheetNames[k] + ".csvを更新します.");
    std::optional<std::string> a = ReadFileBytes(Csv(dir.cp932(), kMasterSheetNames[k]));
    std::optional<std::string> b = ReadFileBytes(Csv(ShippedFolder(), kMasterSheetNames[k]));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b) << Cp932ToUtf8(kMasterSheetNames[k]);
  }
  MasterData shipped = LoadMasterData(ShippedFolder());
  EXPECT_EQ(rebuilt.rebar.count(), shipped.rebar.count());
  // The whole area-by-diameter table is compared, not just its count.
  EXPECT_EQ(rebuilt.area_by_diameter, shipped.area_by_diameter);
  ASSERT_EQ(rebuilt.materials.count(), shipped.materials.count());
  for (int i = 0; i < shipped.materials.count(); ++i)
    EXPECT_EQ(rebuilt.materials[i].values, shipped.materials[i].values);
}

TEST(MasterLoad, UnreadableWorkbookIsToldAndWritesNoCsv) {
  TempFolder dir;
  dir.CopyShipped();
  const std::string book = MasterPrefix(dir.cp932()) + ".xls";
  // Replaces the workbook with plain text that cannot be parsed as one.
  ASSERT_TRUE(WriteFileAtomic(book, "this is not a workbook"));
  const std::string sizes = Csv(dir.cp932(), "鉄筋の断面積");
  ASSERT_TRUE(RemoveFile(sizes));
  MasterData md = LoadMasterData(dir.cp932());
  ASSERT_EQ(md.notices.size(), 2u);  // the update notice, then why it failed
  EXPECT_EQ(md.notices[0].text, "Orvaneﾏｽﾀｰ鉄筋の断面積.csvを更新します.");
  EXPECT_EQ(md.notices[1].kind, MsgKind::kError);
  EXPECT_TRUE(Mentions(md, "Orvaneﾏｽﾀｰ.xls"));
  // The failed rebuild leaves no partial CSV behind.
  EXPECT_FALSE(FileExists(sizes));
  EXPECT_EQ(md.rebar_sizes.count(), 0);
  // With the size table empty, area lookups return zero.
  EXPECT_EQ(md.AreaByDiameter(13), 0);
}

TEST(MasterXls, MissingWorksheetIsReported) {
  // The "stale" line checks that a failed read clears the output.
  std::vector<std::string> lines{"stale"};
  std::string error;
  EXPECT_FALSE(ReadXlsFile(lines, MasterPrefix(ShippedFolder()) + ".xls", "無いシート", &error));
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(FindText(error, "無いシート"), std::string::npos);
}

TEST(MasterXls, NumbersShowAsTheSpreadsheetShowsThem) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{2000, "2000"}, {126.7, "126.7"},   {0.125, "0.125"}, {-3, "-3"},
               {0, "0"},       {0.1 + 0.2, "0.3"}, {1e20, "1e+20"},  {1.267, "1.267"}};
  // SpreadsheetNumberText gives the shortest text for a value. 0.1 + 0.2 shows as "0.3", and 1e20
  // uses exponent form.
  for (const auto& c : cases) EXPECT_EQ(SpreadsheetNumberText(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace vaultra
