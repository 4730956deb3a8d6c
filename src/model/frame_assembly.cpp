/*
 * Builds the analysis frame for one direction from a structure model, its material records and its
 * ground springs. The frame is cleared first. Then come four materials, one section per member
 * from the member's current dimensions, the nodes, and the members with their division counts.
 * Named positions at the points of interest are added for the transverse direction only. Six
 * spring cases and three support cases follow, and GenerateLoadCases runs last. Section, member
 * and division numbers all equal the model's member number k, so each frame member points at its
 * own section.
 */
#include "model/frame_assembly.h"

#include <algorithm>
#include <cmath>

#include "core/cp932.h"
#include "core/number.h"
#include "inputs/master_data.h"

namespace vaultra {

namespace {

// Indexed by spring case number 1..6; slot 0 is empty so that case n reads kSpringNames[n]
// directly.
const char* const kSpringNames[7] = {"",
                                     "L1-底版のみ",
                                     "L1-底版+端壁",
                                     "L2-底版のみ",
                                     "L2-底版+端壁",
                                     "L1-底版+右壁",
                                     "L2-底版+右壁"};
// Indexed by support case number 1..3 in the same way.
const char* const kSupportNames[4] = {"", "常時荷重", "地震時・固定荷重", "地震時荷重"};

}  // namespace

void FillFrameModel(FrameModel& f, const StructureModel& m, Direction dir, int format_index,
                    const LoadInputs& in) {
  static constexpr const char* kTags[4] = {"FRAME-00", "FRAME-01", "FRAME-02", "FRAME-03"};
  f.Clear();
  // An out-of-range index is clamped, so -1 gives FRAME-00 and 7 gives FRAME-03.
  f.format_tag = kTags[std::clamp(format_index, 0, 3)];
  f.opt_mmax = 1;
  f.title = TruncateBytes(in.rec->model.name, kFrameTitleBytes);
  const MaterialsRecord& mat = in.rec->materials;
  // Material groups 1..4 take their modulus from column g of the materials record, scaled by 1000.
  for (int g = 1; g <= 4; ++g) f.materials.Add({g, mat.Column(g).ec * 1000, 0.00001, 0});
  for (int k = 1; k <= m.member_count; ++k) {
    const MemberSection& s = m.Section(k);
    // Dimensions are converted from millimetres to metres, and L is floored at 0.001 so the
    // divisions below never divide by zero. Example: b=1000, h=500, L=1000 gives h*b/L=0.5 and
    // b*h^3/(12L)=0.0104167.
    const double h = s.Current(1) * 0.001, b = s.Current(0) * 0.001,
                 L = std::max(s.Current(3) * 0.001, 0.001);
    f.sections.Add({k, h * b / L, b * h * h * h / (12 * L)});
  }
  for (int k = 1; k <= m.node_count; ++k) f.nodes.Add({k, m.Node(k).x, m.Node(k).y});
  for (int k = 1; k <= m.member_count; ++k) {
    const ModelMember& mb = m.Member(k);
    FrameMember fm;
    fm.number = k;
    fm.node_i = mb.node_i;
    fm.node_j = mb.node_j;
    fm.end_i = mb.code_i;
    fm.end_j = mb.code_j;
    fm.section = k;
    fm.name = in.master ? TruncateBytes(in.master->MemberTypeName(mb.type), kFrameMemberNameBytes)
                        : std::string();
    // The material number depends on direction: transverse uses 2 for top slabs, longitudinal uses
    // 4 for side walls, both use 3 for cast-in-place members and 1 otherwise.
    if (dir == kTransverse)
      fm.material = IsTopSlab(mb.type) ? 2 : IsCastInPlace(mb.type) ? 3 : 1;
    else
      fm.material = IsSideWall(mb.type) ? 4 : IsCastInPlace(mb.type) ? 3 : 1;
    f.members.Add(fm);
    int parts = 4;
    // Example: a transverse member 1.2 long gets 2 divisions, a longitudinal side or mid wall gets
    // 8, and everything else keeps 4.
    if (dir == kTransverse && mb.length <= 1.4) parts = 2;
    if (dir == kLongitudinal && (IsSideWall(mb.type) || mb.type == MemberType::kMidWall)) parts = 8;
    f.equal_divisions.Add({k, k, parts});
  }
  // Specified positions at the points of interest (transverse only).
  if (dir == kTransverse)
    for (int k = 1; k <= m.member_count; ++k) {
      const ModelMember& mb = m.Member(k);
      if (mb.length < 0.001) continue;
      const auto& p = mb.points;
      const double L = mb.length;
      std::vector<double> xs;
      // Entries 0..3 are distances from end i and are used as they are. Entries 4..7 are distances
      // from end j and become L - v. A zero entry means no point.
      for (double v : {p[0], p[3], p[2], p[1]})
        if (v != 0) xs.push_back(v);
      for (double v : {p[4], p[7], p[6], p[5]})
        if (v != 0) xs.push_back(L - v);
      if (xs.empty()) continue;
      std::sort(xs.begin(), xs.end());
      FrameSpecifiedPositions sp;
      sp.member = k;
      for (double x : xs) {
        FramePosition pos;
        pos.x = RoundTo3(x);
        // Later labels overwrite earlier ones, so where two points coincide the last matching test
        // wins, with the end-j h/2 position taking precedence.
        auto near = [&](double v) { return v != 0 && std::fabs(pos.x - v) < 0.001; };
        if (near(p[0])) pos.name = "ハンチ";
        if (near(p[2])) pos.name = "内鉄筋2･d";
        if (near(p[1])) pos.name = "外鉄筋2･d";
        if (near(p[3])) pos.name = "h/2";
        if (p[4] != 0 && near(L - p[4])) pos.name = "ハンチ";
        if (p[6] != 0 && near(L - p[6])) pos.name = "内鉄筋2･d";
        if (p[5] != 0 && near(L - p[5])) pos.name = "外鉄筋2･d";
        if (p[7] != 0 && near(L - p[7])) pos.name = "h/2";
        sp.positions.Add(pos);
      }
      f.specified.Add(sp);
    }
  // Spring cases 1..6.
  const SpringSet& sp = in.ground->springs[static_cast<std::size_t>(dir)];
  for (int n = 1; n <= 6; ++n) {
    // Cases 1, 2 and 5 use spring level 1; cases 3, 4 and 6 use level 2. Cases 1 and 3 put only
    // vertical springs on bottom members (shear spring 0) and none on walls. Cases 2 and 4 add the
    // left wall. The right wall gets springs in cases 2, 4, 5 and 6.
    const int level = (n == 1 || n == 2 || n == 5) ? 1 : 2;
    const bool bottom_only = n == 1 || n == 3;
    const bool both_walls = n == 2 || n == 4;
    const auto l = static_cast<std::size_t>(level);
    FrameSpringCase sc;
    sc.number = n;
    sc.name = kSpringNames[n];
    for (int k = 1; k <= m.member_count; ++k) {
      const MemberType t = m.Member(k).type;
      if (IsBottomMember(t))
        sc.springs.Add({k, sp.kv[l], bottom_only ? 0.0 : sp.ksb[l]});
      else if ((t == MemberType::kLeftWall && both_walls) ||
               (t == MemberType::kRightWall && !bottom_only))
        sc.springs.Add({k, sp.kh[l], sp.kss[l]});
    }
    f.spring_cases.Add(sc);
  }
  // Support cases.
  FrameSupportCase s1;
  s1.number = 1;
  s1.name = kSupportNames[1];
  // Only pinned and roller nodes enter the first support case; all other nodes get no entry.
  for (int k = 1; k <= m.node_count; ++k) {
    const int code = m.Node(k).support();
    if (code == kSupportPinned) s1.supports.Add({k, {-1, -1, 0, 1, 1, 1}, 1});
    if (code == kSupportRoller) s1.supports.Add({k, {0, -1, 0, 1, 1, 1}, 2});
  }
  f.support_cases.Add(s1);
  FrameSupportCase s2;
  s2.number = 2;
  s2.name = kSupportNames[2];
  // Cases 2 and 3 each hold the bottom-right node alone; DeriveModelQuantities sets it and leaves
  // it 0 when no node lies at (frame width, 0).
  s2.supports.Add({m.bottom_right_node, {-1, 0, 0, 0, 0, 0}, 3});
  f.support_cases.Add(s2);
  FrameSupportCase s3;
  s3.number = 3;
  s3.name = kSupportNames[3];
  s3.supports.Add({m.bottom_right_node, {0, 0, 0, 0, 0, 0}, 5});
  f.support_cases.Add(s3);
  // Load cases are generated last, once the members, springs and supports of the frame exist.
  GenerateLoadCases(f, m, dir, in);
}

}  // namespace vaultra
