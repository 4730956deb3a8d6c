// The report a checker reads, read back from the PDF (pdftotext) against
// `vaultra calc --json` of the same project, for every sample under both
// seismic methods: each member's governing ratio, its point and its check on
// the member's check page and in the verdict summary; the N.G. reason names
// the governing check; the derivations printed with --formulas add up when
// recomputed by hand from the printed inputs; no "-0.000", no negative
// required steel, no capacity sum that does not add up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/project_file.h"
#include "app/pages/loads_page.h"
#include "app/pages/page_logic_impl.h"
#include "app/ui.h"
#include "core/cp932.h"

namespace vaultra {
namespace {

namespace fs = std::filesystem;

// The sources are compiled to cp932; pdftotext writes UTF-8.
std::string U(const std::string& cp932) {
  return Cp932ToUtf8(cp932);
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunVaultra(const std::string& args) {
  const int rc = std::system((std::string(VAULTRA_EXE) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

struct JsonMember {
  int row = 0;
  double ratio = 0;
  std::string governs, verdict;
};
using Key = std::pair<int, int>;  // member, combination

std::map<Key, JsonMember> ReadMembers(const std::string& json) {
  std::map<Key, JsonMember> out;
  const std::regex re(
      R"re(\{"member": (\d+),[^\n]*"combination": (\d),[^\n]*"row": (\d+), "ratio": ([-0-9.e+]+|null), "governs": "(\w+)",[^\n]*?"verdict": "([^"]+)")re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), re); it != std::sregex_iterator();
       ++it) {
    JsonMember m;
    m.row = std::stoi((*it)[3]);
    m.ratio = (*it)[4] == "null" ? NAN : std::stod((*it)[4]);
    m.governs = (*it)[5];
    m.verdict = (*it)[6];
    out[{std::stoi((*it)[1]), std::stoi((*it)[2])}] = m;
  }
  return out;
}

// The text's lines with every blank removed (pdftotext spaces the glyph
// runs by their positions).
std::vector<std::string> Squeezed(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string s;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == ' ' || line[i] == '\f') continue;
      if (line.compare(i, 3, "\u3000") == 0) {  // ideographic space
        i += 2;
        continue;
      }
      s += line[i];
    }
    out.push_back(s);
  }
  return out;
}

const std::string kStates[3] = {U("常時"), U("Ｌ１"), U("Ｌ２")};
const std::string kLabels[3] = {U("(常時)"), U("(地震動時ﾚﾍﾞﾙ1)"), U("(地震動時ﾚﾍﾞﾙ2)")};

// The governing check's printed word for calc's key.
std::string GovernsWord(const std::string& key, int kind) {
  if (key == "flexure") return kind == 2 ? U("曲げ耐力") : U("曲げ(σs)");
  if (key == "shear") return kind == 2 ? U("せん断耐力") : U("せん断(τ)");
  if (key == "capacity_design") return U("耐力設計");
  return "";
}

void CheckProject(const std::string& name, const std::map<Key, JsonMember>& want,
                  const std::vector<std::string>& lines) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(want.empty());
  // 1. Every member and state: its verdict line carries calc's ratio, point
  // and check, and the check block of that point is printed and marked.
  for (const auto& [key, jm] : want) {
    const auto [m, k] = key;
    SCOPED_TRACE("member " + std::to_string(m) + " " + kStates[k]);
    const std::string head = U("部材No.") + std::to_string(m) + kStates[k] + U("判定：");
    const std::regex verdict(
        std::string("^") + head +
        U(R"((O\.K\.|N\.G\.).*照査比([0-9.]+)(>1\.000)?.*?(点(\d+))?([^点]*)x=(-?[0-9.]+)m(.*)$)"));
    int found = 0;
    std::size_t at = 0;
    std::smatch mm;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (std::regex_search(lines[i], mm, verdict)) {
        ++found;
        at = i;
        EXPECT_EQ(mm[1].str(), jm.verdict) << lines[i];
        if (std::isfinite(jm.ratio)) {
          EXPECT_NEAR(std::stod(mm[2].str()), jm.ratio, 0.0005 + 1e-9) << lines[i];
        }
        if (mm[5].matched) {
          EXPECT_EQ(std::stoi(mm[5].str()), jm.row) << lines[i];
        }
        EXPECT_NE(mm[8].str().find(GovernsWord(jm.governs, k)), std::string::npos) << lines[i];
        EXPECT_NE(mm[7].str(), "-0.000") << lines[i];
        break;
      }
    if (!std::isfinite(jm.ratio)) continue;
    ASSERT_EQ(found, 1) << head;
    // The block with the mark lies above the verdict line, after the
    // previous member/state verdict.
    bool block = false;
    for (std::size_t i = at; i-- > 0;) {
      if (lines[i].find(U("判定：")) != std::string::npos && lines[i].rfind(U("部材No."), 0) == 0)
        break;
      if (lines[i].rfind(U("■部材No.") + std::to_string(m), 0) == 0 &&
          lines[i].find(U("＊最大照査比")) != std::string::npos &&
          lines[i].find(kLabels[k]) != std::string::npos) {
        block = true;
        if (jm.row > 0 && lines[i].find(U("点")) != std::string::npos) {
          EXPECT_NE(lines[i].find(U("点") + std::to_string(jm.row) + "x="), std::string::npos)
              << lines[i];
        }
        break;
      }
    }
    EXPECT_TRUE(block) << "no marked check block before: " << lines[at];
    // An N.G. names the governing check first.
    if (jm.verdict == "N.G." && jm.ratio > 1) {
      const std::string& l = lines[at];
      const std::string reason = l.substr(l.find("N.G."));
      if (k < 2 && jm.governs == "shear") {
        EXPECT_NE(reason.find(U("τ超過")), std::string::npos) << l;
      }
      if (k < 2 && jm.governs == "flexure") {
        EXPECT_NE(reason.find(U("σs超過")), std::string::npos) << l;
      }
      if (k < 2 && jm.governs == "shear" && reason.find(U("σs超過")) != std::string::npos) {
        EXPECT_LT(reason.find(U("τ超過")), reason.find(U("σs超過"))) << l;
      }
    }
  }

  // 2. The summary: per state the largest printed ratio is calc's largest,
  // each printed group maximum is one of calc's members' ratios or below it,
  // and the first N.G. is calc's first.
  std::array<double, 3> printed_max{0, 0, 0}, json_max{0, 0, 0};
  for (const auto& [key, jm] : want)
    if (std::isfinite(jm.ratio)) json_max[key.second] = std::max(json_max[key.second], jm.ratio);
  const std::regex row(U(
      R"((常時|Ｌ１|Ｌ２)(曲げ\(σs\)|せん断\(τ\)|曲げ耐力|せん断耐力|耐力設計)([0-9.]+)No\.(\d+))"));
  bool in_summary = false;
  std::string first_ng;
  int summary_rows = 0;
  for (const std::string& l : lines) {
    if (l.find(U("照査結果一覧")) != std::string::npos) in_summary = true;
    if (!in_summary) continue;
    std::smatch mm;
    if (std::regex_search(l, mm, row)) {
      ++summary_rows;
      const int k = mm[1] == U("常時") ? 0 : mm[1] == U("Ｌ１") ? 1 : 2;
      const double v = std::stod(mm[3].str());
      printed_max[k] = std::max(printed_max[k], v);
      const auto it = want.find({std::stoi(mm[4].str()), k});
      ASSERT_NE(it, want.end()) << l;
      if (std::isfinite(it->second.ratio)) {
        EXPECT_LE(v, it->second.ratio + 0.0005) << l;
      }
    }
    if (l.find(U("最初のN.G.：")) != std::string::npos) first_ng = l;
    if (l.find(U("すべての照査を満足する")) != std::string::npos || !first_ng.empty()) break;
  }
  EXPECT_GT(summary_rows, 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(printed_max[k], json_max[k], 0.0005 + 1e-9) << k;
  for (const auto& [key, jm] : want)
    if (jm.verdict == "N.G.") {
      EXPECT_NE(first_ng.find(U("部材No.") + std::to_string(key.first) + kStates[key.second]),
                std::string::npos)
          << first_ng;
      break;
    }

  // 3. Numbers as a checker reads them.
  const std::regex sum(R"(Vyd=Vcd\+Vsd=([-0-9.]+)\+([-0-9.]+)=([-0-9.]+)kN)");
  const std::regex steel(U(R"(必要鉄筋量外側(-?[0-9.]+)内側(-?[0-9.]+)スターラップ(-?[0-9.]+))"));
  const std::regex tau(
      U(R"(\[式\]τ=S/\(b･j･d\)=([0-9.]+)×10\^3/\(([0-9.]+)×([0-9.]+)×([0-9.]+)\)=([0-9.]+)N/mm2)"));
  const std::regex tau1(
      U(R"(\[式\]τ=S/\(b･d\)=([0-9.]+)×10\^3/\(([0-9.]+)×([0-9.]+)\)=([0-9.]+)N/mm2)"));
  const std::regex corr(
      U(R"(\[式\]τa1'=Ce･Cpt･CN･τa1=([0-9.]+)×([0-9.]+)×([0-9.]+)×([0-9.]+)(×2)?=([0-9.]+))"));
  const std::regex ratio_s(U(R"(\[式\]照査比\(曲げ\)=σs/σsa=(-?[0-9.]+)/([0-9.]+)=(-?[0-9.]+))"));
  const std::regex force_row(R"(^\d+\S*?-?\d+\.\d{3}-?\d+\.\d{2}-?\d+\.\d{2}-?\d+\.\d{2}$)");
  // The rear wheel: pw = 2·P·(1 + i)·β / (2.75·w) and w = 2·D + 0.2 by hand.
  const std::regex wheel(
      U(R"(ｐw＝.*＝2×([0-9.]+)×\(1＋([0-9.]+)\)×([0-9.]+)／\(2\.75×([0-9.]+)\)＝([0-9.]+))"));
  const std::regex width(U(R"(ｗ＝2・Ｄ＋0\.2＝2×([0-9.]+)＋0\.2＝([0-9.]+)m)"));
  int derivations = 0;
  for (const std::string& l : lines) {
    // Positions on the check pages, in the summary and the member-force
    // table (the figures' labels are drawn by the figure code).
    if (l.find("x=") != std::string::npos || std::regex_search(l, force_row)) {
      EXPECT_EQ(l.find("-0.000"), std::string::npos) << l;
    }
    std::smatch mm;
    if (std::regex_search(l, mm, sum)) {
      EXPECT_NEAR(std::stod(mm[1]) + std::stod(mm[2]), std::stod(mm[3]), 0.011) << l;
    }
    if (std::regex_search(l, mm, steel)) {
      for (int i = 1; i <= 3; ++i) EXPECT_GE(std::stod(mm[i]), 0.0) << l;
    }
    // τ = S/(b·j·d) by hand from the printed S, b, j, d (their rounding
    // allows 0.2 %).
    if (std::regex_search(l, mm, tau)) {
      ++derivations;
      const double t =
          std::stod(mm[1]) * 1e3 / (std::stod(mm[2]) * std::stod(mm[3]) * std::stod(mm[4]));
      EXPECT_NEAR(t, std::stod(mm[5]), 0.002 * t + 0.0011) << l;
    }
    if (std::regex_search(l, mm, tau1)) {
      ++derivations;
      const double t = std::stod(mm[1]) * 1e3 / (std::stod(mm[2]) * std::stod(mm[3]));
      EXPECT_NEAR(t, std::stod(mm[4]), 0.002 * t + 0.0011) << l;
    }
    if (std::regex_search(l, mm, corr)) {
      ++derivations;
      double t = std::stod(mm[1]) * std::stod(mm[2]) * std::stod(mm[3]) * std::stod(mm[4]);
      if (mm[5].matched) t *= 2;
      EXPECT_NEAR(t, std::stod(mm[6]), 0.003 * t + 0.0011) << l;
    }
    if (std::regex_search(l, mm, wheel)) {
      ++derivations;
      const double pw = 2 * std::stod(mm[1]) * (1 + std::stod(mm[2])) * std::stod(mm[3]) /
                        (2.75 * std::stod(mm[4]));
      EXPECT_NEAR(pw, std::stod(mm[5]), 0.0006 + 0.0002 * pw) << l;
    }
    if (std::regex_search(l, mm, width)) {
      EXPECT_NEAR(2 * std::stod(mm[1]) + 0.2, std::stod(mm[2]), 0.0011) << l;
    }
    if (std::regex_search(l, mm, ratio_s)) {
      ++derivations;
      EXPECT_NEAR(std::stod(mm[1]) / std::stod(mm[2]), std::stod(mm[3]), 0.0011) << l;
    }
  }
  EXPECT_GT(derivations, 0);
}

// The seismic load tables recomputed by hand from their printed values
// (the layout text, blanks kept): inertia q = kh·w; the side walls carry the
// capped top shear; the cover inertia τ = kh·σv with kh = (1 − 0.015·zc/2)·K.
void CheckSeismicTables(const std::string& name, const std::string& text) {
  SCOPED_TRACE(name);
  std::istringstream in(text);
  std::string line;
  const std::string num = R"(\s+(-?[0-9]+\.[0-9]+))";
  const std::regex inertia("^\\s*\\d+\\s+\\S.*?" + num + num + num + num + num + num + num +
                           "\\s*$");
  const std::regex shear(U(R"(^\s*Ｌ\s*(１|２))") + num + num + num + num + num + "\\s*$");
  const std::regex cover(U(R"(^\s*Ｌ\s*(１|２))") + num + num + num + num + "\\s*$");
  const std::regex sigma(U(R"(σ\s*v\s*＝\s*([0-9.]+).*ｚ\s*c\s*＝\s*([0-9.]+))"));
  enum { kNone, kInertia, kShear, kCover } table = kNone;
  int inertia_rows = 0, shear_rows = 0, cover_checked = 0;
  std::vector<std::array<double, 4>> cover_rows;
  const std::regex heading(R"(^\s*\(\d+\))");
  while (std::getline(in, line)) {
    if (std::regex_search(line, heading)) table = kNone;  // a new item ends a table
    if (line.find(U("慣性力")) != std::string::npos && line.find(U("覆土")) == std::string::npos &&
        line.find(U("･･")) == std::string::npos)
      table = kInertia;
    if (line.find(U("地震時周面せん断力")) != std::string::npos &&
        line.find(U("･･")) == std::string::npos)
      table = kShear;
    if (line.find(U("覆土慣性力")) != std::string::npos &&
        line.find(U("･･")) == std::string::npos) {
      table = kCover;
      cover_rows.clear();
    }
    std::smatch m;
    if (table == kInertia && std::regex_search(line, m, inertia)) {
      ++inertia_rows;
      const double w = std::stod(m[3]), kh1 = std::stod(m[4]), q1 = std::stod(m[5]),
                   kh2 = std::stod(m[6]), q2 = std::stod(m[7]);
      EXPECT_NEAR(w * kh1, q1, 0.00051) << line;
      EXPECT_NEAR(w * kh2, q2, 0.00051) << line;
    }
    if (table == kShear && std::regex_search(line, m, shear)) {
      ++shear_rows;
      // τ top, τ bottom, capped top, capped bottom, side wall.
      EXPECT_LE(std::stod(m[4]), std::stod(m[2]) + 1e-9) << line;
      EXPECT_EQ(m[6].str(), m[4].str()) << line;
      if (shear_rows % 2 == 0) table = kNone;
    }
    if (table == kCover && std::regex_search(line, m, cover))
      cover_rows.push_back({std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    if (table == kCover && std::regex_search(line, m, sigma) && cover_rows.size() == 2) {
      const double sv = std::stod(m[1]), zc = std::stod(m[2]);
      for (const auto& r : cover_rows) {
        ++cover_checked;
        EXPECT_NEAR(r[1], r[0] * (1 - 0.015 * zc / 2), 0.00006 + 0.0005 * 0.015 * zc) << line;
        EXPECT_NEAR(r[2], r[1] * sv, 0.0006 + 0.00005 * sv) << line;
      }
      table = kNone;
    }
  }
  EXPECT_GT(inertia_rows, 0);
  // The seismic-coefficient report has the cover inertia table.
  if (name.find("coefficient") != std::string::npos) {
    EXPECT_GE(cover_checked, 2);
  }
  // The response-displacement report has the peripheral shear table.
  if (name.find("displacement") != std::string::npos) {
    EXPECT_GE(shear_rows, 2);
    EXPECT_EQ(shear_rows % 2, 0);
  }
}

// The seismic, end-wall and joint derivations printed with --formulas,
// recomputed by hand from the values printed in them. Worked example
// (box_groundwater_stored, response displacement): kh1 = 0.70 × 1.00 × 0.20
// × 1.1 = 0.154; Ts = 0.500 × 0.218 = 0.109; Sv(L1, region C, Ts ≤ 0.25) =
// 10^(1.28998·log10 0.109 − 0.14418) = 10^(−1.38588) = 0.0411 → 0.041;
// u(1.675) = 2/π² × 0.041 × 0.109 × cos(π·1.675/22) = 9.0561e-4 × 0.97153 =
// 8.798e-4 m; τ(L1, top) = 30093.061/(π·11) × 0.041 × 0.109 × sin(0.23919) =
// 870.81 × 0.004469 × 0.23692 = 0.922; Kh = 400000 × (2.530/0.3)^(−3/4) =
// 400000 × 0.20207 = 80828; Pa (stand) = (132.7·785·3 + 345·20·126.7)/4.25 =
// 1186738.5/4.25 = 279232.6 N/m; end wall p_top = (4·20.02 − 2·23.61)/1.8
// = 18.26 (18.27 from the unrounded reactions).
std::map<std::string, int> CheckDerivations(const std::string& name,
                                            const std::vector<std::string>& lines) {
  SCOPED_TRACE(name);
  std::map<std::string, int> seen;
  const std::string n = "(-?[0-9.]+)";
  const std::regex kh1(U("ｋh1＝") + n + U("×") + n + U("×0\\.20(×1\\.1)?") + U("＝") + n);
  const std::regex kh2(U("ｋh2＝ｃs・ｋh2o＝") + n + U("×") + n + U("＝") + n +
                       U("(＜0\\.3（ｃs＜1）よりｋh2＝([0-9.]+))?"));
  const std::regex ke1(U("ＫE1＝") + n + U("＋") + n + U("×") + n + U("＝") + n);
  const std::regex ke2(U("ＫE2＝（") + n + U("＋") + n + U("×") + n + U("）×") + n + U("＝") + n);
  const std::regex ts(U("：Ｔs＝") + n + U("×") + n + U("＝") + n + "\\[s\\]");
  const std::regex sv(U("Ｓv＝10\\^（") + n + U("×log10\\(") + n + U("\\)(－|＋)") + n + U("）＝") +
                      n);
  const std::regex u(U("ｕ\\(") + "[^)]*\\)" + U("＝2／π\\^2×") + n + U("×") + n + U("×cos\\(π×") +
                     n + U("／\\(2×") + n + U("\\)\\)＝") + n + "\\[m\\]");
  const std::regex du(U("Δｕ＝") + n + U("－") + n + U("＝") + n + U("\\[m\\]、ｐ＝") + n + U("×") +
                      n + U("＝") + n);
  const std::regex tau(U("τ＝") + n + U("／\\(π×") + n + U("\\)×") + n + U("×") + n +
                       U("×sin\\(π×") + n + U("／\\(2×") + n + U("\\)\\)＝") + n);
  const std::regex strength(U("せん断強度(上面|下面)＝ｃ＋σv・tanφ＝") + n + U("＋") + n +
                            U("×tan") + n + U("°＝") + n);
  const std::regex spring(U("Ｋ(h|v)＝ｋ(ho|vo).*?＝") + n + U("×（") + n +
                          U("／0\\.3）\\^\\(－3/4\\)＝") + n + "\\[kN/m3\\]");
  const std::regex area(U("Ａ(s|b)＝(Ｌ|Ｗl)・(ｈs|ｗ)＝") + n + U("×") + n + U("＝") + n);
  const std::regex pa(U("=\\(") + n + U("×") + n + U("×") + n + U("＋") + n + U("×") + n + U("×") +
                      n + U("\\)／") + n + "=" + n + "N/m");
  const std::regex react(U("Ｒ上=") + n + U("Ｒ下=") + n + U("kN/mＬ=") + n + "m");
  const std::regex press(U("ｐ上=\\(4Ｒ上－2Ｒ下\\)／Ｌ=") + n + U("ｐ下=\\(4Ｒ下－2Ｒ上\\)／Ｌ=") +
                         n);
  std::array<double, 3> r{};
  bool have_r = false;
  for (const std::string& l : lines) {
    std::smatch m;
    auto d = [&](int i) { return std::stod(m[i].str()); };
    if (std::regex_search(l, m, kh1)) {
      ++seen["kh1"];
      EXPECT_NEAR(d(1) * d(2) * 0.2 * (m[3].matched ? 1.1 : 1.0), d(4), 0.0006) << l;
    } else if (std::regex_search(l, m, kh2)) {
      ++seen["kh2"];
      EXPECT_NEAR(d(1) * d(2), d(3), 0.0006) << l;
      // Cs below 1 never takes kh2 under 0.3.
      if (m[4].matched) {
        EXPECT_LT(d(3), 0.3) << l;
        EXPECT_NEAR(d(5), 0.3, 1e-9) << l;
      }
    } else if (std::regex_search(l, m, ke1)) {
      ++seen["ke"];
      EXPECT_NEAR(d(1) + d(2) * d(3), d(4), 0.0011) << l;
    } else if (std::regex_search(l, m, ke2)) {
      ++seen["ke"];
      EXPECT_NEAR((d(1) + d(2) * d(3)) * d(4), d(5), 0.0011) << l;
    } else if (std::regex_search(l, m, ts)) {
      ++seen["ts"];
      EXPECT_NEAR(d(1) * d(2), d(3), 0.0006) << l;
    } else if (std::regex_search(l, m, sv)) {
      ++seen["sv"];
      const double c = (m[3].str() == U("－") ? -1 : 1) * d(4);
      EXPECT_NEAR(std::pow(10.0, d(1) * std::log10(d(2)) + c), d(5), 0.0006) << l;
    } else if (std::regex_search(l, m, u)) {
      ++seen["u"];
      const double v = 2 / (M_PI * M_PI) * d(1) * d(2) * std::cos(M_PI * d(3) / (2 * d(4)));
      EXPECT_NEAR(v, d(5), 1e-8 + 1e-6 * v) << l;
    } else if (std::regex_search(l, m, du)) {
      ++seen["du"];
      EXPECT_NEAR(d(1) - d(2), d(3), 1.1e-8) << l;
      EXPECT_NEAR(d(4) * d(5), d(6), 0.0006 + d(4) * 1e-8) << l;
    } else if (std::regex_search(l, m, tau)) {
      ++seen["tau"];
      const double v = d(1) / (M_PI * d(2)) * d(3) * d(4) * std::sin(M_PI * d(5) / (2 * d(6)));
      EXPECT_NEAR(v, d(7), 0.0006 + 1e-5 * v) << l;
    } else if (std::regex_search(l, m, strength)) {
      ++seen["strength"];
      EXPECT_NEAR(d(2) + d(3) * std::tan(d(4) * M_PI / 180), d(5), 0.01 + 1e-4 * d(5)) << l;
    } else if (std::regex_search(l, m, spring)) {
      ++seen["spring"];
      const double k = d(3) * std::pow(d(4) / 0.3, -0.75);
      EXPECT_NEAR(k, d(5), 0.006 + 1e-6 * k) << l;
    } else if (std::regex_search(l, m, area)) {
      ++seen["area"];
      EXPECT_NEAR(d(4) * d(5), d(6), 0.0011 + 1e-5 * d(6)) << l;
    } else if (std::regex_search(l, m, pa)) {
      ++seen["pa"];
      const double v = (d(1) * d(2) * d(3) + d(4) * d(5) * d(6)) / d(7);
      EXPECT_NEAR(v, d(8), 0.002 * v + 0.1) << l;
    } else if (std::regex_search(l, m, react)) {
      r = {d(1), d(2), d(3)};
      have_r = true;
    } else if (have_r && std::regex_search(l, m, press)) {
      ++seen["endwall"];
      // Printed reactions to 0.01 kN/m: the pressure within 0.06/L.
      EXPECT_NEAR((4 * r[0] - 2 * r[1]) / r[2], d(1), 0.01 + 0.06 / r[2]) << l;
      EXPECT_NEAR((4 * r[1] - 2 * r[0]) / r[2], d(2), 0.01 + 0.06 / r[2]) << l;
      have_r = false;
    }
  }
  // The summary never leaves a state with a bare number and no check.
  const std::regex bare(U("^\\S*?(常時|Ｌ１|Ｌ２)[0-9]+\\.[0-9]{3}(O\\.K\\.|N\\.G\\.)?$"));
  bool in_summary = false;
  for (const std::string& l : lines) {
    if (l.find(U("照査結果一覧")) != std::string::npos) in_summary = true;
    if (in_summary && l.find(U("最初のN.G.：")) != std::string::npos) break;
    if (in_summary) {
      EXPECT_FALSE(std::regex_search(l, bare)) << l;
    }
  }
  return seen;
}

TEST(ReportNumbers, GoverningChecksSummaryAndDerivationsMatchCalc) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const fs::path dir = fs::temp_directory_path() / ("vaultra_numbers_" + std::to_string(getpid()));
  fs::create_directories(dir);
  RecordingUi ui;
  const MasterData md = LoadMasterData(std::string(VAULTRA_SOURCE_DIR) + "/Master/材料/", ui);
  int projects = 0;
  std::map<std::string, int> derivations;
  for (const auto& entry : fs::directory_iterator(fs::path(VAULTRA_SOURCE_DIR) / "samples")) {
    if (entry.path().extension() != ".vt1") continue;
    for (const bool coefficient : {false, true}) {
      const std::string name =
          entry.path().stem().string() + (coefficient ? "_coefficient" : "_displacement");
      const fs::path project = dir / (name + ".vt1");
      {
        ProjectState state = DefaultProjectState();
        InputPageLogic logic(md);
        ASSERT_TRUE(LoadProjectFile(state, entry.path().string(), logic).loaded);
        state.loads.At("RbCalcHenni").checked = !coefficient;
        state.loads.At("RbCalcSindo").checked = coefficient;
        MethodChanged(state.loads);
        ASSERT_TRUE(SaveProjectFile(state, project.string(), logic));
      }
      const fs::path json = dir / (name + ".json"), pdf = dir / (name + ".pdf"),
                     txt = dir / (name + ".txt");
      RunVaultra("calc '" + project.string() + "' --json '" + json.string() + "' --report '" +
                 pdf.string() + "' --formulas --work-dir '" + (dir / "w").string() + "'");
      ASSERT_TRUE(fs::exists(json)) << name;
      ASSERT_TRUE(fs::exists(pdf)) << name;
      ASSERT_EQ(
          std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()),
          0);
      CheckProject(name, ReadMembers(ReadText(json)), Squeezed(ReadText(txt)));
      CheckSeismicTables(name, ReadText(txt));
      for (const auto& [what, count] : CheckDerivations(name, Squeezed(ReadText(txt))))
        derivations[what + (coefficient ? "" : "_rd")] += count;
      ++projects;
    }
  }
  EXPECT_EQ(projects, 8);
  // Every derivation was printed and recomputed: the coefficients and Ts
  // under both methods, Sv, u, Δu, τ and the strengths where the response
  // displacement method uses them, the springs, the joint and end walls.
  for (const char* what : {"kh1", "kh2", "ke", "ts", "sv_rd", "u_rd", "du_rd", "tau_rd",
                           "strength_rd", "spring", "area", "pa", "endwall"}) {
    int count = derivations[what];
    if (std::string(what).find("_rd") == std::string::npos)
      count += derivations[what + std::string("_rd")];
    EXPECT_GT(count, 0) << what;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vaultra
