/*
 * Turns facility input into a row of blocks and a frame of nodes and members, for either the stand
 * or the box layout. UpdateModelGeometry drives the work: it rebuilds the block row when that is
 * invalid, then, if the member table is invalid, it clamps slab widths and calls BuildStandMembers
 * or BuildBoxMembers. The builders work on copies: they place the blocks and cast-in-place zones
 * with PlaceBlocks, lay members through MemberMaker, and commit model and row in FinishMembers
 * only once the frame is closed. ComputeMemberGeometry then sets lengths, extents and derived
 * quantities. Blocks, nodes and members are numbered from 1, and nodes are shared by coordinate
 * through FindOrAddNode.
 */
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number.h"
#include "model/points_of_interest.h"

namespace vaultra {

namespace {

// Two points within this distance in both x and y share one node, so member ends computed by
// different sums still meet.
constexpr double kSameNode = 0.00001;

const DimensionSet& Dim(const BlockRow& row, int k) {
  return row.At(k).working_set;
}

// Adds one member; false when the table is full or a node could not be added.
struct MemberMaker {
  StructureModel& m;
  // Once false, every later Add returns 0 without touching the model, so builders can chain adds
  // and test ok once at the end.
  bool ok = true;

  int Add(int block, MemberType type, double xi, double yi, double xj, double yj,
          int code_node_i = 0, int code_node_j = 0) {
    if (!ok) return 0;
    if (m.member_count >= kMaxMembers) {
      ok = false;
      return 0;
    }
    // A node code applies only when positive, so a member that reuses an existing node keeps that
    // node's support.
    const int ni = FindOrAddNode(m, xi, yi, code_node_i);
    const int nj = FindOrAddNode(m, xj, yj, code_node_j);
    const int k = AppendMember(m, block, type, ni, nj);
    if (k == 0) ok = false;
    return k;
  }
  // Callers use this only when ok is true, when the highest member is the one Add just appended.
  ModelMember& Last() { return m.Member(m.member_count); }
};

// Block counts and all other model fields are kept; only the node and member tables are reset.
void ClearNodesAndMembers(StructureModel& m) {
  for (ModelNode& n : m.nodes) n = ModelNode{};
  for (ModelMember& mb : m.members) mb = ModelMember{};
  m.node_count = 0;
  m.member_count = 0;
}

// Every member end must meet another member or a support; a frame with a
// loose end cannot be analysed and would silently drop its loads.
bool FrameIsClosed(const StructureModel& m, std::string* error) {
  // ends[n] counts the member ends that reach node n; index 0 stays unused.
  std::vector<int> ends(static_cast<std::size_t>(m.node_count) + 1, 0);
  for (int k = 1; k <= m.member_count; ++k) {
    ++ends.at(static_cast<std::size_t>(m.Member(k).node_i));
    ++ends.at(static_cast<std::size_t>(m.Member(k).node_j));
  }
  for (int k = 1; k <= m.member_count; ++k) {
    for (int node : {m.Member(k).node_i, m.Member(k).node_j}) {
      // Example: a wall top that misses the slab seat by more than the node tolerance is reached
      // by one end only, and it has no support, so the build fails here.
      if (ends.at(static_cast<std::size_t>(node)) < 2 && m.Node(node).support() == kSupportNone) {
        if (error)
          *error = Format(
              "部材 %d の端(節点 %d)がどの部材にもつながりません。ブロック寸法を見直して下さい。",
              k, node);
        return false;
      }
    }
  }
  return true;
}

// The slot behind the last member holds the joint record of the
// cast-in-place bottom slab: a copy of the last cast-in-place member.
void PlaceJointRecord(StructureModel& m) {
  const int count = m.member_count;
  // The search runs backwards so the copy is of the highest-numbered cast-in-place member. The
  // copy sits in slot count+1, outside member_count, so it is not counted as a member. If there is
  // no cast-in-place member, nothing is placed.
  for (int k = count; k >= 1; --k) {
    const MemberType type = m.Member(k).type;
    if (IsCastInPlace(type)) {
      ModelMember& joint = m.Member(count + 1);
      joint = m.Member(k);
      joint.number = count + 1;
      joint.type = MemberType::kBottomInsert;
      joint.length = 1.0;
      m.last_member_of_type[MemberTypeCode(MemberType::kBottomInsert)] = count + 1;
      return;
    }
  }
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Lays the seat on the left block, the precast slab s and the seat on the
// right block at level y, starting at the left axis u; the seats rest on the
// slab's end dimension d and on the neighbours' seat dimension (e for the
// stand layout, h for the box layout). Returns the right axis, or a negative
// value when the lengths do not come out positive.
double AddSlabSpan(MemberMaker& mk, const BlockRow& r, int s, double u, double y,
                   double (DimensionSet::*seat)() const, std::string* error) {
  const DimensionSet& ds = Dim(r, s);
  const DimensionSet& dl = Dim(r, s - 1);
  const DimensionSet& dr = Dim(r, s + 1);
  // Worked example (seat = e): u=0, dl.a=0.6, ds.d=0.2, dl.e=0.4 gives v=0.3 and u1=0.6. With
  // ds.B=3.0, dr.e=0.4 and dr.a=0.6, w=0.3, u2=3.0 and u3=3.6, the axis of the right neighbour.
  const double v = (ds.d() + (dl.*seat)()) / 2;
  const double w = ((dr.*seat)() + ds.d()) / 2;
  const double u1 = u + dl.a() / 2 + v;
  const double u2 = u1 + ds.B() - (v + w);
  const double u3 = u2 + w + dr.a() / 2;
  if (!(u1 > u && u2 > u1 && u3 > u2)) {
    Fail(error,
         Format("スラブ %d の掛部とスラブの長さが正になりません。寸法を見直して下さい。", s));
    return -1;
  }
  // Seats are numbered to the neighbouring blocks s-1 and s+1, and the slab to s. End code 1 goes
  // on every end where a seat meets the slab.
  mk.Add(s - 1, MemberType::kSeatRight, u, y, u1, y);
  if (mk.ok) mk.Last().code_j = 1;
  mk.Add(s, MemberType::kTopSlab, u1, y, u2, y);
  if (mk.ok) mk.Last().code_i = mk.Last().code_j = 1;
  mk.Add(s + 1, MemberType::kSeatLeft, u2, y, u3, y);
  if (mk.ok) {
    mk.Last().code_i = 1;
    mk.Last().mirrored = 1;
  }
  return u3;
}

// The bottom slab under slab block s, from right to left: the overhang of the
// block on its right, the cast-in-place zone `zone`, the overhang of the block
// on its left, each as long as the blocks' `overhang` dimension says. Returns
// the left end (which may be 0 or just below it at the frame's left wall),
// or NaN after an error.
double AddBottomSlabSpan(MemberMaker& mk, const BlockRow& r, int s, double u, int zone,
                         double (DimensionSet::*overhang)() const, MemberType right_type,
                         MemberType left_type, std::string* error) {
  const DimensionSet& ds = Dim(r, s);
  const DimensionSet& dl = Dim(r, s - 1);
  const DimensionSet& dr = Dim(r, s + 1);
  // Worked example: u=10, dr.a=0.6, overhang 0.5 gives u1=9.2. ds.B=3 with both overhangs 0.5
  // gives u2=7.2. dl.a=0.6 with dl's overhang 0.5 gives u3=6.4. The bottom slab always lies at
  // y=0.
  const double u1 = u - (dr.a() / 2 + (dr.*overhang)());
  const double u2 = u1 - (ds.B() - ((dl.*overhang)() + (dr.*overhang)()));
  const double u3 = u2 - (dl.a() / 2 + (dl.*overhang)());
  if (!(u1 < u && u2 < u1 && u3 < u2)) {
    Fail(error, Format("スラブ %d の下の底版の長さが正になりません。寸法を見直して下さい。", s));
    // NaN, not a negative value, signals the error, because a valid left end may fall just below
    // 0.
    return std::nan("");
  }
  mk.Add(s + 1, right_type, u, 0, u1, 0);
  mk.Add(zone, MemberType::kCastSlab, u1, 0, u2, 0);
  if (mk.ok) mk.Last().mirrored = 1;
  mk.Add(s - 1, left_type, u2, 0, u3, 0);
  if (mk.ok) mk.Last().mirrored = 1;
  return u3;
}

// The last steps of both layouts: the tables held everything, the frame is
// closed, the joint record placed; only then the model and row are replaced.
bool FinishMembers(MemberMaker& mk, StructureModel& m, BlockRow& r, StructureModel& model,
                   BlockRow& row, std::string* error) {
  // The builders have filled only their copies m and r, so on any failure here the caller's model
  // and row stay as they were.
  if (!mk.ok) return Fail(error, "節点または部材の数が上限を超えるため、構造モデルを作れません");
  if (!FrameIsClosed(m, error)) return false;
  PlaceJointRecord(m);
  model = std::move(m);
  row = std::move(r);
  return true;
}

}  // namespace

// Example: box layout with centre_blocks=2 gives 7 blocks; stand layout with top_slabs=3 also
// gives 7. Inputs outside the limits are clamped first.
int RealBlockCount(const FacilityInput& in) {
  if (in.layout == kLayoutBox)
    return 2 * std::clamp(in.centre_blocks, kMinCentreBlocks, kMaxCentreBlocks) + 3;
  return 2 * std::clamp(in.top_slabs, kMinTopSlabs, kMaxTopSlabs) + 1;
}

// Returns the matching node, or the next free number when none matches; 0 when that number would
// exceed kMaxNodes. A matched node is rewritten with the new coordinates, and node_count only
// grows.
int FindOrAddNode(StructureModel& model, double x, double y, int code) {
  int answer = model.node_count + 1;
  for (int k = 1; k <= model.node_count; ++k) {
    const ModelNode& n = model.Node(k);
    if (std::fabs(x - n.x) < kSameNode && std::fabs(y - n.y) < kSameNode) {
      answer = k;
      break;
    }
  }
  if (answer > kMaxNodes) return 0;
  ModelNode& n = model.Node(answer);
  n.x = x;
  n.y = y;
  if (code > 0) n.support() = code;
  n.number = answer;
  model.node_count = std::max(model.node_count, answer);
  return answer;
}

bool RebuildBlockRow(const FacilityInput& in, BlockRow& row, StructureModel& model) {
  const int n = RealBlockCount(in);
  // The row must hold the real blocks plus one cast-in-place zone per slab block, of which there
  // are (n-1)/2. Example: n=7 needs 10 slots.
  if (n + (n - 1) / 2 > kMaxBlocks) return false;
  for (int k = 1; k <= n; ++k) {
    BlockRecord& b = row.At(k);
    b = BlockRecord{};
    b.number = k;
    // Pattern: block 1 is the left end, block n the right end, even blocks are slabs and the
    // remaining odd blocks are intermediates. The default set starts as a copy of the working set.
    if (k == 1) {
      b.working_set = in.end_set;
      b.working_set.kind = kBlockLeftEnd;
    } else if (k == n) {
      b.working_set = in.end_set;
      b.working_set.kind = kBlockRightEnd;
    } else if (k % 2 == 0) {
      b.working_set = in.slab_set;
      b.working_set.kind = kBlockSlab;
    } else {
      b.working_set = in.mid_set;
      b.working_set.kind = kBlockIntermediate;
    }
    b.default_set = b.working_set;
  }
  // Clearing the tail also drops zones appended by an earlier PlaceBlocks.
  for (int k = n + 1; k <= kMaxBlocks; ++k) row.At(k) = BlockRecord{};
  model.real_block_count = n;
  model.block_count = n;
  model.member_count = 0;
  return true;
}

double MinimumSlabWidth(const FacilityInput& in) {
  // Example: a stand layout with end-set d=0.3 needs slabs at least 0.7 wide; the box layout needs
  // only 0.1.
  return in.layout == kLayoutBox ? 0.1 : 2 * in.end_set.d() + 0.1;
}

void ClampSlabWidths(const FacilityInput& in, BlockRow& row, const StructureModel& model) {
  const double minimum = MinimumSlabWidth(in);
  for (int k = 1; k <= model.real_block_count; ++k) {
    DimensionSet& s = row.At(k).working_set;
    // Slabs are only widened, never narrowed, and only the working set changes.
    if (s.kind == kBlockSlab && s.B() < minimum) s.B() = minimum;
  }
}

bool PlaceBlocks(int layout, BlockRow& row, StructureModel& model, std::string* error) {
  const int n = model.real_block_count;
  // The row must be odd, at least 3 long, start and end with end blocks, and alternate slab (even)
  // and intermediate (odd) in between.
  if (n < 3 || n % 2 == 0 || n > kMaxBlocks)
    return Fail(error, Format("ブロック数 %d では構造モデルを作れません", n));
  if (Dim(row, 1).kind != kBlockLeftEnd || Dim(row, n).kind != kBlockRightEnd)
    return Fail(error,
                Format("ブロック列の両端が端部ブロックではありません([KZ1_BLKTBL] ブロック 1 の"
                       "種類 %d、ブロック %d の種類 %d)",
                       Dim(row, 1).kind, n, Dim(row, n).kind));
  for (int k = 2; k < n; ++k) {
    const int kind = Dim(row, k).kind;
    const bool slab = k % 2 == 0;
    if (slab ? kind != kBlockSlab : kind != kBlockIntermediate)
      return Fail(error, Format("ブロック %d の種類 %d がブロック列の並びに合いません", k, kind));
  }
  const bool box = layout == kLayoutBox;
  BlockRecord& first = row.At(1);
  // The first block sets the reference: odd blocks share its z, and slab blocks sit ps.c()+ps.H()
  // above it.
  first.x = box ? (Dim(row, 1).a() + Dim(row, 1).B()) / 2 : 0;
  first.z = -Dim(row, 1).c() / 2;
  for (int k = 2; k <= n; ++k) {
    BlockRecord& b = row.At(k);
    const BlockRecord& p = row.At(k - 1);
    const DimensionSet& s = b.working_set;
    const DimensionSet& ps = p.working_set;
    if (k % 2 == 1) {
      // Stand example: a slab at x=2 with B=3 followed by a stand with a=0.6 puts the stand at
      // x=3.8.
      b.x = box ? p.x + ps.B() / 2 + s.a() + s.B() / 2 : p.x + ps.B() / 2 + s.a() / 2;
      b.z = first.z;
    } else {
      b.x = box ? p.x + ps.B() / 2 + ps.a() + s.B() / 2 : p.x + ps.a() / 2 + s.B() / 2;
      b.z = ps.c() + ps.H() + first.z;
    }
  }
  // Cast-in-place zones, the rightmost slab first.
  int count = n;
  // Zones take numbers n+1, n+2, … starting from the rightmost slab, which matches the zone
  // numbering the builders use for the bottom slab. The capacity test comes before each increment.
  for (int s = n; s >= 1; --s) {
    if (Dim(row, s).kind != kBlockSlab) continue;
    if (count >= kMaxBlocks) return Fail(error, "現場打ち部を含むブロック数が上限を超えます");
    const BlockRecord& left = row.At(s - 1);
    const BlockRecord& right = row.At(s + 1);
    const DimensionSet& ls = left.working_set;
    const DimensionSet& rs = right.working_set;
    // Each zone copies its slab's record, becomes cast-in-place, and gets its width from the gap
    // l..r between the neighbours' inner faces, centred at the midpoint.
    BlockRecord zone = row.At(s);
    zone.working_set.kind = kBlockCastInPlace;
    zone.z = first.z;
    double l = 0;
    double r = 0;
    if (box) {
      l = left.x + ls.B() / 2 + ls.a() + ls.h();
      r = right.x - (rs.B() / 2 + rs.a() + rs.h());
    } else {
      l = left.x + ls.a() / 2 + ls.d();
      r = right.x - (rs.a() / 2 + rs.d());
      // Only the stand layout stores the left neighbour's c in a(); both layouts store the right
      // neighbour's c in b().
      zone.working_set.a() = ls.c();
    }
    zone.working_set.b() = rs.c();
    zone.x = (l + r) / 2;
    zone.working_set.B() = std::fabs(l - r);
    zone.default_set = zone.working_set;
    zone.number = ++count;
    row.At(count) = zone;
  }
  model.block_count = count;
  return true;
}

bool BuildStandMembers(BlockRow& row, StructureModel& model, std::string* error) {
  StructureModel m = model;
  BlockRow r = row;
  if (!PlaceBlocks(kLayoutStand, r, m, error)) return false;
  ClearNodesAndMembers(m);
  const int n = m.real_block_count;
  // The top axis level Y is the left end's H plus the mean of its c and the first slab's b. A
  // non-positive Y stops the build before any member is added.
  const double Y = Dim(r, 1).H() + (Dim(r, 1).c() + Dim(r, 2).b()) / 2;
  if (!(Y > 0))
    return Fail(error, "頂版の軸の高さが正になりません。ブロック寸法を見直して下さい。");
  MemberMaker mk{m};
  // The left wall rises from a pinned base at the origin. Slab spans follow left to right; the
  // right axis of each span is the next stand's axis and is collected.
  mk.Add(1, MemberType::kLeftWall, 0, 0, 0, Y, kSupportPinned);
  double u = 0;
  std::vector<double> stand_axes;
  for (int s = 2; s <= n - 1; ++s) {
    if (Dim(r, s).kind != kBlockSlab) continue;
    const double u3 = AddSlabSpan(mk, r, s, u, Y, &DimensionSet::e, error);
    if (u3 < 0) return false;
    stand_axes.push_back(u3);
    u = u3;
  }
  // The right wall runs down from the top, with a roller at its base at (u, 0), where the bottom
  // slab starts.
  mk.Add(n, MemberType::kRightWall, u, Y, u, 0, 0, kSupportRoller);
  if (mk.ok) mk.Last().mirrored = 1;
  // Bottom slab spans are laid right to left from u, numbered n+1, … in the same order PlaceBlocks
  // numbered the zones.
  int zone = n + 1;
  for (int s = n; s >= 1; --s) {
    if (Dim(r, s).kind != kBlockSlab) continue;
    const MemberType right =
        Dim(r, s + 1).kind == kBlockRightEnd ? MemberType::kRightToe : MemberType::kMidToeLeft;
    const MemberType left =
        Dim(r, s - 1).kind == kBlockLeftEnd ? MemberType::kLeftToe : MemberType::kMidToeRight;
    u = AddBottomSlabSpan(mk, r, s, u, zone++, &DimensionSet::d, right, left, error);
    if (std::isnan(u)) return false;
  }
  // The last collected axis is where the right wall already stands, so it is skipped. Example:
  // three slabs give axes at stands 3, 5 and 7, and mid walls on blocks 3 and 5.
  for (std::size_t l = 1; l + 1 <= stand_axes.size() && mk.ok; ++l) {
    const double x = stand_axes[l - 1];
    mk.Add(2 * static_cast<int>(l) + 1, MemberType::kMidWall, x, 0, x, Y, kSupportRoller);
  }
  return FinishMembers(mk, m, r, model, row, error);
}

bool BuildBoxMembers(BlockRow& row, StructureModel& model, std::string* error) {
  StructureModel m = model;
  BlockRow r = row;
  if (!PlaceBlocks(kLayoutBox, r, m, error)) return false;
  ClearNodesAndMembers(m);
  const int n = m.real_block_count;
  const DimensionSet& d1 = Dim(r, 1);
  // Y is the left end's H plus the mean of its f and c; t tracks the level of the node the next
  // member starts from.
  const double Y = d1.H() + (d1.f() + d1.c()) / 2;
  if (!(Y > 0))
    return Fail(error, "頂版の軸の高さが正になりません。ブロック寸法を見直して下さい。");
  MemberMaker mk{m};
  mk.Add(1, MemberType::kLeftWall, 0, 0, 0, Y, kSupportPinned);
  double u = 0;
  double t = Y;
  // Wall axes of the inner walls with the level of their seat node, so that
  // every inner wall ends where its slab seat begins.
  struct Axis {
    double x;
    double level;
  };
  std::vector<Axis> axes;
  for (int j = 1; j <= n; ++j) {
    const DimensionSet& dj = Dim(r, j);
    if (dj.kind != kBlockSlab) {
      if (j != 1) {
        // Every box after the first starts with a left shoulder from the seat level t up to Y, and
        // its axis is recorded for an inner wall.
        mk.Add(j, MemberType::kLeftShoulder, u, t, u, Y);
        axes.push_back({u, t});
        t = Y;
      }
      const double width = dj.B() + dj.a();
      if (!(width > 0)) return Fail(error, Format("ブロック %d の幅が正になりません", j));
      mk.Add(j, dj.kind == kBlockIntermediate ? MemberType::kMidTop : MemberType::kEndTop, u, t,
             u + width, Y);
      u += width;
      if (j != n) {
        // Example: f=0.4 and g=0.6 put the right seat node 0.5 below Y; a non-positive level means
        // the seat would reach the bottom slab.
        const double t2 = Y - (dj.f() + dj.g()) / 2;
        if (!(t2 > 0))
          return Fail(
              error,
              Format("ブロック %d のスラブ掛部が底版より下になります。寸法を見直して下さい。", j));
        mk.Add(j, MemberType::kRightShoulder, u, Y, u, t2);
        if (mk.ok) mk.Last().mirrored = 1;
        axes.push_back({u, t2});
        t = t2;
      }
    } else {
      // A slab span is laid at the seat level t left by the preceding right shoulder.
      const double u3 = AddSlabSpan(mk, r, j, u, t, &DimensionSet::h, error);
      if (u3 < 0) return false;
      u = u3;
    }
  }
  // The right end block adds no right shoulder, so the member marked here is its top member.
  if (mk.ok) mk.Last().mirrored = 1;
  mk.Add(n, MemberType::kRightWall, u, Y, u, 0, 0, kSupportRoller);
  if (mk.ok) mk.Last().mirrored = 1;
  int zone = n + 1;
  int right_bottom = 0;
  int left_bottom = 0;
  // The bottom is laid right to left at y=0: each box covers B+a, and each slab adds a bottom slab
  // span with its zone.
  for (int j = n; j >= 1; --j) {
    const DimensionSet& dj = Dim(r, j);
    if (dj.kind != kBlockSlab) {
      const int k =
          mk.Add(j, dj.kind == kBlockIntermediate ? MemberType::kMidBottom : MemberType::kEndBottom,
                 u, 0, u - (dj.B() + dj.a()), 0);
      if (mk.ok && dj.kind != kBlockRightEnd) mk.Last().mirrored = 1;
      if (dj.kind == kBlockRightEnd) right_bottom = k;
      if (dj.kind == kBlockLeftEnd) left_bottom = k;
      u -= dj.B() + dj.a();
    } else {
      // Each overhang belongs to the box it projects from, so that its
      // thickness and the zone edges follow that box: the one next to box
      // j + 1 first, the one next to box j - 1 last.
      u = AddBottomSlabSpan(mk, r, j, u, zone++, &DimensionSet::h, MemberType::kMidToeLeft,
                            MemberType::kMidToeRight, error);
      if (std::isnan(u)) return false;
    }
  }
  if (!mk.ok) return Fail(error, "節点または部材の数が上限を超えるため、構造モデルを作れません");
  // The member right after the right end's bottom is the overhang of block n, and the one before
  // the left end's bottom is the overhang of block 1; these two are retyped as toes.
  if (right_bottom > 0 && right_bottom + 1 <= m.member_count)
    m.Member(right_bottom + 1).type = MemberType::kRightToe;
  if (left_bottom > 1) m.Member(left_bottom - 1).type = MemberType::kLeftToe;
  const int k = static_cast<int>(axes.size());
  for (int l = 1; l <= k && mk.ok; ++l) {
    const Axis& axis = axes[static_cast<std::size_t>(l - 1)];
    // The wall belongs to the box whose shoulder drop made the axis: the
    // right wall of box l (odd l) or the left wall of box l + 1 (even l).
    const int block = 2 * (l / 2) + 1;
    const MemberType type = (l == 1 || l == k) ? MemberType::kEndInnerWall : MemberType::kMidWall;
    // Odd axes come from a right shoulder and run down to a roller base, marked mirrored. Even
    // axes rise from a roller base to the seat.
    if (l % 2 == 1) {
      mk.Add(block, type, axis.x, axis.level, axis.x, 0, 0, kSupportRoller);
      if (mk.ok) mk.Last().mirrored = 1;
    } else {
      mk.Add(block, type, axis.x, 0, axis.x, axis.level, kSupportRoller);
    }
  }
  return FinishMembers(mk, m, r, model, row, error);
}

// Writes the outline of one block into p and returns the point count. It returns 0 when capacity
// is too small or the kind has no outline. Rectangles run from bottom-left to bottom-right,
// top-right and top-left.
int BlockOutline(int layout, const BlockRecord& block, OutlinePoint* p, int capacity) {
  const DimensionSet& s = block.working_set;
  const double x = block.x;
  const double z = block.z;
  auto rect = [&](double x0, double y0, double x1, double y1) {
    if (capacity < 4) return 0;
    p[0] = {x0, y0};
    p[1] = {x1, y0};
    p[2] = {x1, y1};
    p[3] = {x0, y1};
    return 4;
  };
  switch (s.kind) {
    case kBlockSlab:
      return rect(x - s.B() / 2, z, x + s.B() / 2, z + s.b());
    case kBlockCastInPlace:
      return rect(x - s.B() / 2, z, x + s.B() / 2, z + std::max(s.b(), s.a()));
    case kBlockLeftEnd:
    case kBlockIntermediate:
    case kBlockRightEnd:
      if (layout == kLayoutBox)
        return rect(x - s.B() / 2 - s.a(), z, x + s.B() / 2 + s.a(), z + s.c() + s.H() + s.f());
      {
        // A stand: footing of b + 2d (at least B) and the wall on it up to
        // the seat and its head.
        if (capacity < 8) return 0;
        // Example: B=2, b=0.6, d=0.5 gives a footing half-width of max(2, 1.6)/2 = 1.0.
        const double foot = std::max(s.B(), s.b() + 2 * s.d()) / 2;
        const double wall = std::max(s.a(), s.b()) / 2 + s.e();
        const double top = z + s.c() + s.H() + std::max(s.f(), s.g());
        p[0] = {x - foot, z};
        p[1] = {x + foot, z};
        p[2] = {x + foot, z + s.c()};
        p[3] = {x + wall, z + s.c()};
        p[4] = {x + wall, top};
        p[5] = {x - wall, top};
        p[6] = {x - wall, z + s.c()};
        p[7] = {x - foot, z + s.c()};
        return 8;
      }
    default:
      return 0;
  }
}

// Even-odd test: a horizontal ray to +x from (x, y) toggles the result at each edge crossing to
// its right. Edges with both ends on the same side of y are skipped, which also avoids dividing by
// zero on horizontal edges. With count 0 the result is false.
bool PointInPolygon(const OutlinePoint* p, int count, double x, double y) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    if ((p[i].y > y) != (p[j].y > y)) {
      const double cross = p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (x < cross) inside = !inside;
    }
  }
  return inside;
}

void DeriveModelQuantities(int layout, const FacilityInput& in, const BlockRow& row,
                           StructureModel& m) {
  const bool box = layout == kLayoutBox;
  // 1. Extents of all block outlines.
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int k = 1; k <= m.block_count; ++k) {
    OutlinePoint pts[12];
    const int np = BlockOutline(layout, row.At(k), pts, 12);
    for (int i = 0; i < np; ++i) {
      if (!any) {
        x0 = x1 = pts[i].x;
        y0 = y1 = pts[i].y;
        any = true;
      }
      x0 = std::min(x0, pts[i].x);
      y0 = std::min(y0, pts[i].y);
      x1 = std::max(x1, pts[i].x);
      y1 = std::max(y1, pts[i].y);
    }
  }
  m.extents = {};
  m.extents[0] = x0;
  m.extents[1] = y0;
  m.extents[2] = x1;
  m.extents[3] = y1;
  m.extents[8] = x1 - x0;
  m.extents[9] = y1 - y0;
  // 2. Blocks by kind.
  m.left_end_block = m.right_end_block = m.first_slab_block = m.second_slab_block = 0;
  for (int k = 1; k <= m.real_block_count; ++k) {
    const int kind = row.At(k).working_set.kind;
    if (kind == kBlockLeftEnd && m.left_end_block == 0) m.left_end_block = k;
    if (kind == kBlockRightEnd && m.right_end_block == 0) m.right_end_block = k;
    if (kind == kBlockSlab) {
      if (m.first_slab_block == 0)
        m.first_slab_block = k;
      else if (m.second_slab_block == 0)
        m.second_slab_block = k;
    }
  }
  // Zones exist only after PlaceBlocks has appended them past the real blocks; otherwise both zone
  // indices are 0.
  m.first_zone = m.block_count > m.real_block_count ? m.real_block_count + 1 : 0;
  m.last_zone = m.block_count > m.real_block_count ? m.block_count : 0;
  m.cover_depth = in.cover_depth;
  // 3. Spans.
  m.span_count = box ? 2 * in.centre_blocks + 3 : std::max(in.top_slabs, 1);
  // 4. Members by type and class.
  m.last_member_of_type = {};
  m.left_wall_member = m.right_wall_member = 0;
  m.first_top_slab_member = m.last_top_slab_member = 0;
  m.first_top_member = m.last_top_member = 0;
  m.first_bottom_member = m.last_bottom_member = 0;
  // first takes the first match and last only a later one, so with a single match last stays 0.
  auto mark = [](int k, int& first, int& last) {
    if (first == 0)
      first = k;
    else
      last = k;
  };
  for (int k = 1; k <= m.member_count; ++k) {
    const MemberType type = m.Member(k).type;
    const int code = MemberTypeCode(type);
    if (code >= 0 && code <= kMaxMemberType)
      m.last_member_of_type[static_cast<std::size_t>(code)] = k;
    if (type == MemberType::kLeftWall) m.left_wall_member = k;
    if (type == MemberType::kRightWall) m.right_wall_member = k;
    if (IsTopSlab(type)) mark(k, m.first_top_slab_member, m.last_top_slab_member);
    if (IsTopMember(type)) mark(k, m.first_top_member, m.last_top_member);
    if (IsBottomMember(type)) mark(k, m.first_bottom_member, m.last_bottom_member);
  }
  // Records the joint slot that PlaceJointRecord left behind the last member.
  if (m.member_count + 1 <= kMaxMembers + 1 &&
      m.Member(m.member_count + 1).type == MemberType::kBottomInsert)
    m.last_member_of_type[MemberTypeCode(MemberType::kBottomInsert)] = m.member_count + 1;
  // 5. Depths of the axes.
  const ModelMember* axis_member = nullptr;
  for (int k = 1; k <= m.member_count; ++k) {
    const ModelMember& mb = m.Member(k);
    // Box layouts take the first left wall and stop; stand layouts keep looping, so the last top
    // slab wins.
    if (box ? mb.type == MemberType::kLeftWall : mb.type == MemberType::kTopSlab) axis_member = &mb;
    if (box && axis_member) break;
  }
  double half = 0;
  if (axis_member && axis_member->block >= 1 && axis_member->block <= kMaxBlocks) {
    const DimensionSet& s = row.At(axis_member->block).working_set;
    half = box ? s.f() / 2 : s.b() / 2;
  }
  m.depth_of_top_axis = in.cover_depth + half;
  // frame_height comes from Lengths, which must run before this function.
  m.depth_of_bottom_axis = m.depth_of_top_axis + m.frame_height;
  // 6. Wall list.
  m.wall_count = 0;
  for (WallEntry& w : m.walls) w = WallEntry{};
  for (int k = 1; k <= m.member_count && m.wall_count < kMaxWalls; ++k) {
    const ModelMember& mb = m.Member(k);
    if (!IsWall(mb.type)) continue;
    const DimensionSet& s = row.At(mb.block).working_set;
    m.walls.at(static_cast<std::size_t>(++m.wall_count)) = {m.Node(mb.node_i).x, s.a(), s.b()};
  }
  // Walls are sorted by the x of their i-node in slots 1..wall_count.
  for (int i = 1; i <= m.wall_count; ++i)
    for (int j = i + 1; j <= m.wall_count; ++j)
      if (m.walls[static_cast<std::size_t>(i)].x > m.walls[static_cast<std::size_t>(j)].x)
        std::swap(m.walls[static_cast<std::size_t>(i)], m.walls[static_cast<std::size_t>(j)]);
  // 7. Bottom-right node.
  m.bottom_right_node = 0;
  // frame_width also comes from Lengths; the first node within 1e-6 of (frame_width, 0) is used.
  for (int k = 1; k <= m.node_count; ++k)
    if (std::fabs(m.Node(k).x - m.frame_width) < 0.000001 && std::fabs(m.Node(k).y) < 0.000001) {
      m.bottom_right_node = k;
      break;
    }
  // 8. Inner floor and ceiling of the left end block.
  const int left = m.left_end_block > 0 ? m.left_end_block : 1;
  const DimensionSet& ls = row.At(left).working_set;
  m.extents[4] = ls.a() / 2;
  m.extents[5] = ls.c() / 2;
  m.extents[6] = m.frame_width - ls.a() / 2;
  m.extents[7] = ls.c() / 2 + ls.H();
  // 9. Mean span.
  double sum = 0;
  int count = 0;
  for (int k = 1; k <= m.real_block_count; ++k) {
    const DimensionSet& s = row.At(k).working_set;
    // Box layouts average B over every real block, stand layouts over slab blocks only. Count is
    // floored at 1, so a stand row with no slab gives 0.
    if (box || s.kind == kBlockSlab) {
      sum += s.B();
      ++count;
    }
  }
  m.mean_span = sum / std::max(count, 1);
  // 10. Structure bottom.
  m.depth_of_bottom = m.depth_of_bottom_axis + ls.c() / 2;
}

namespace {

// Lengths are rounded to three decimals, and a member with a node number out of range gets length
// 0. frame_width and frame_height are the largest node coordinates, floored at 0.
void Lengths(StructureModel& m) {
  m.frame_width = 0;
  m.frame_height = 0;
  for (int k = 1; k <= m.member_count; ++k) {
    ModelMember& mb = m.Member(k);
    if (mb.node_i < 1 || mb.node_i > kMaxNodes || mb.node_j < 1 || mb.node_j > kMaxNodes) {
      mb.length = 0;
      continue;
    }
    const ModelNode& a = m.Node(mb.node_i);
    const ModelNode& b = m.Node(mb.node_j);
    const double r = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    mb.length = r > 0 ? RoundTo3(std::sqrt(r)) : 0;
    MemberSection& sec = m.Section(k);
    sec.Current(11) = sec.Current(1) - sec.Current(10);
    sec.Current(19) = sec.Current(1) - sec.Current(18);
    m.frame_width = std::max({m.frame_width, a.x, b.x});
    m.frame_height = std::max({m.frame_height, a.y, b.y});
  }
}

}  // namespace

void ComputeMemberGeometry(int layout, const FacilityInput& in, const BlockRow& row,
                           StructureModel& transverse, StructureModel& longitudinal) {
  // Only the transverse model gets the derived quantities and points of interest; both models get
  // lengths first, because the derivation reads frame_width and frame_height.
  Lengths(transverse);
  Lengths(longitudinal);
  DeriveModelQuantities(layout, in, row, transverse);
  if (layout == kLayoutBox)
    SetBoxPointsOfInterest(row, transverse, in.shear_at_2d);
  else
    SetStandPointsOfInterest(row, transverse, in.shear_at_2d);
}

UpdateResult UpdateModelGeometry(const FacilityInput& in, BlockRow& row, StructureModel& model) {
  UpdateResult result;
  if (!model.block_row_valid()) {
    if (!RebuildBlockRow(in, row, model)) {
      result.failed = true;
      result.error = "ブロック数が上限を超えるため、ブロック列を作れません";
      return result;
    }
    result.block_row_rebuilt = true;
  }
  if (model.member_table_valid()) return result;
  // The clamp edits row in place before building, so widened slab widths stay even if the build
  // fails.
  ClampSlabWidths(in, row, model);
  // The zones are rebuilt from the real blocks.
  model.block_count = model.real_block_count;
  const bool ok = in.layout == kLayoutBox ? BuildBoxMembers(row, model, &result.error)
                                          : BuildStandMembers(row, model, &result.error);
  result.failed = !ok;
  result.members_rebuilt = ok;
  return result;
}

}  // namespace vaultra
