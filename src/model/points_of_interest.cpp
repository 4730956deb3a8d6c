/*
 * Places the points of interest along each member of a structure model, for the stand layout and
 * for the box layout. Each member holds a small array of distances in metres: the first four slots
 * belong to the i end and the next four to the j end, namely the haunch, outer 2·d, inner 2·d and
 * h/2 positions. End writes one end's set, while SlabPoints and CornerPoint handle slabs and the
 * short seat members. Block dimensions come from the row's working set. Both setters clear every
 * member's points before filling them, so they can be rerun after the model changes, and they
 * finish by setting poi_flag for the member kinds that carry points.
 */
#include "model/points_of_interest.h"

#include <algorithm>

#include "core/number.h"

namespace vaultra {

namespace {

// Block numbers outside 1..kMaxBlocks are clamped, so a block field left at 0 reads block 1
// instead of indexing outside the row.
const DimensionSet& Dims(const BlockRow& row, int k) {
  return row.At(std::clamp(k, 1, kMaxBlocks)).working_set;
}

// Neighbour lookups at k-1 or k+1 can step past either end of the member list; those give kNone,
// so the caller's comparison simply fails.
MemberType TypeOf(const StructureModel& tm, int k) {
  return k >= 1 && k <= tm.member_count ? tm.Member(k).type : MemberType::kNone;
}

// One end: haunch, then either the two 2·d values or h/2.
// Precast top slabs (19, 20) are checked at the middle of their seat
// length b; cast-in-place slabs (21..23) at fixed small distances from
// both ends. The same in both layouts.
void SlabPoints(std::array<double, kMemberPoints>& p, MemberType type, const DimensionSet& block) {
  if (IsTopSlab(type)) {
    p[kPoiHalfI] = p[kPoiHalfJ] = block.b() / 2;
    return;
  }
  p[kPoiInnerI] = 0.002;
  p[kPoiOuterI] = 0.004;
  p[kPoiOuterJ] = 0.004;
  p[kPoiInnerJ] = 0.002;
}

// The j-end slots sit four places after the i-end ones. The haunch slot is always written; with
// two_d the h/2 slot stays zero, and without it the two 2·d slots stay zero.
void End(std::array<double, kMemberPoints>& p, bool j_end, double haunch, bool two_d, double outer,
         double inner, double half) {
  const int o = j_end ? 4 : 0;
  p[static_cast<std::size_t>(o + kPoiHaunchI)] = haunch;
  if (two_d) {
    p[static_cast<std::size_t>(o + kPoiOuterI)] = outer;
    p[static_cast<std::size_t>(o + kPoiInnerI)] = inner;
  } else {
    p[static_cast<std::size_t>(o + kPoiHalfI)] = half;
  }
}

// The short members beside a top corner (7 before the corner, 8 after it):
// with 2·d the point lies just inside the corner; with h/2 at half the
// thickness of the wall they meet, the side wall's A or the inner wall's.
void CornerPoint(std::array<double, kMemberPoints>& p, MemberType type, bool two_d,
                 const StructureModel& tm, int k, double side_wall, double inner_wall) {
  const bool before = type == MemberType::kSeatLeft;
  if (two_d) {
    p[before ? kPoiInnerJ : kPoiInnerI] = 0.002;
    return;
  }
  // Only the member on the wall side of the corner decides: k+1 for the member before it, k-1 for
  // the member after it.
  const bool beside_side_wall = before ? TypeOf(tm, k + 1) == MemberType::kRightWall
                                       : TypeOf(tm, k - 1) == MemberType::kLeftWall;
  p[before ? kPoiHaunchJ : kPoiHaunchI] = (beside_side_wall ? side_wall : inner_wall) / 2;
}

}  // namespace

void SetStandPointsOfInterest(const BlockRow& row, StructureModel& tm, bool two_d) {
  const DimensionSet& lb = Dims(row, tm.left_end_block);
  const double E = lb.e(), A = lb.a(), C = lb.c(), Bw = lb.b(), G = lb.g();
  const double Bs = Dims(row, tm.first_slab_block).b();
  // Falls back to the end block's A when no member is a middle wall; otherwise the block of the
  // first middle wall found sets one thickness used for every inner wall.
  double Di = A;
  for (int k = 1; k <= tm.member_count; ++k)
    if (tm.Member(k).type == MemberType::kMidWall) {
      Di = Dims(row, tm.Member(k).block).a();
      break;
    }
  for (int k = 1; k <= tm.member_count; ++k) {
    ModelMember& mb = tm.Member(k);
    const MemberSection& s = tm.Section(k);
    // Both give 2·(t − c) in metres from a section value held in millimetres; e.g. t = 0.5 m and
    // 70 mm give 2·(0.5 − 0.07) = 0.86 m.
    auto out2d = [&](double t) { return 2 * (t - s.Current(10) / 1000); };
    auto in2d = [&](double t) { return 2 * (t - s.Current(18) / 1000); };
    auto& p = mb.points;
    // Cleared for each member, so slots that no case writes stay zero rather than keeping values
    // from an earlier run.
    p = {};
    const double len = mb.length;
    if (IsSlab(mb.type)) SlabPoints(p, mb.type, Dims(row, mb.block));
    switch (mb.type) {
      case MemberType::kLeftWall:
        End(p, false, E, two_d, out2d(Bw), in2d(Bw), (E + C + Bw) / 2);
        End(p, true, E, two_d, out2d(A), in2d(A), G + (E + Bs + A) / 2);
        break;
      case MemberType::kRightWall:
        End(p, false, E, two_d, out2d(A), in2d(A), G + (E + Bs + A) / 2);
        End(p, true, E, two_d, out2d(Bw), in2d(Bw), (E + C + Bw) / 2);
        break;
      case MemberType::kSeatLeft:
      case MemberType::kSeatRight:
        CornerPoint(p, mb.type, two_d, tm, k, A, Di);
        break;
      case MemberType::kEndInnerWall:
      case MemberType::kMidWall:
        End(p, false, E, two_d, out2d(Di), in2d(Di), E + (C + Di) / 2);
        End(p, true, E, two_d, out2d(Di), in2d(Di), E + G + (Bs + Di) / 2);
        break;
      case MemberType::kLeftToe:
      case MemberType::kMidToeLeft:
      case MemberType::kMidToeRight:
      case MemberType::kRightToe: {
        // Toes take points only at the end joined to a wall: j for the left toe and the mid toe
        // right, i for the other two. Every distance is capped at the toe's length so no point
        // lies past its free end.
        const bool j_end = mb.type == MemberType::kLeftToe || mb.type == MemberType::kMidToeRight;
        const double w =
            (mb.type == MemberType::kMidToeLeft || mb.type == MemberType::kMidToeRight) ? Di : Bw;
        End(p, j_end, E, two_d, std::min(out2d(C), len), std::min(in2d(C), len),
            std::min((E + C + w) / 2, len));
        break;
      }
      default:
        break;
    }
    mb.poi_flag = (IsSideWall(mb.type) || IsToe(mb.type) || IsSlab(mb.type)) ? 1 : 0;
  }
}

void SetBoxPointsOfInterest(const BlockRow& row, StructureModel& tm, bool two_d) {
  const DimensionSet& lb = Dims(row, tm.left_end_block);
  const double E = lb.e(), A = lb.a(), C = lb.c(), Bw = lb.b(), F = lb.f(), G = lb.g();
  const double A3 = Dims(row, 3).a();
  // Member 3's length is the offset for the inner walls' seat end below; with fewer than three
  // members it is zero.
  const double l3 = tm.member_count >= 3 ? tm.Member(3).length : 0;
  const double I = (E + C + Bw) / 2, R = (E + F + A) / 2, T = (E + F + A3) / 2;
  for (int k = 1; k <= tm.member_count; ++k) {
    ModelMember& mb = tm.Member(k);
    const MemberSection& s = tm.Section(k);
    // In this layout the 2·d distances are 2 × section value / 1000 directly, not reduced from a
    // thickness as in the stand layout.
    const double out = 0.002 * s.Current(11), in = 0.002 * s.Current(19);
    auto& p = mb.points;
    p = {};
    const double len = mb.length;
    if (IsSlab(mb.type)) SlabPoints(p, mb.type, Dims(row, mb.block));
    switch (mb.type) {
      case MemberType::kLeftWall:
        End(p, false, E, two_d, out, in, I);
        End(p, true, E, two_d, out, in, R);
        break;
      case MemberType::kRightWall:
        End(p, false, E, two_d, out, in, R);
        End(p, true, E, two_d, out, in, I);
        break;
      case MemberType::kEndTop:
      case MemberType::kMidTop:
        End(p, false, E, two_d, out, in, (E + F + Bw) / 2);
        End(p, true, E, two_d, out, in, (E + F + Bw) / 2);
        break;
      case MemberType::kLeftShoulder:
        End(p, true, E, two_d, out, in, (E + G + A3) / 2);
        // Only j-end points are set on the left shoulder; any that reaches the member length after
        // rounding is zeroed, since it would sit at or past the far end.
        for (int i = 4; i < 8; ++i)
          if (RoundTo3(p[static_cast<std::size_t>(i)]) >= len) p[static_cast<std::size_t>(i)] = 0;
        break;
      case MemberType::kRightShoulder:
        End(p, false, E, two_d, out, in, T);
        // Mirror of the left shoulder: the i-end points are set and trimmed in the same way.
        for (int i = 0; i < 4; ++i)
          if (RoundTo3(p[static_cast<std::size_t>(i)]) >= len) p[static_cast<std::size_t>(i)] = 0;
        break;
      case MemberType::kSeatLeft:
      case MemberType::kSeatRight:
        CornerPoint(p, mb.type, two_d, tm, k, A, A3);
        break;
      case MemberType::kEndInnerWall:
      case MemberType::kMidWall: {
        // The seat end is j unless the member is mirrored. Its distances are shortened by member
        // 3's length, and any value that becomes zero or negative after rounding is cleared.
        const bool seat_j = mb.mirrored == 0;
        End(p, seat_j, E - l3, two_d, out - l3, in - l3, T - l3);
        End(p, !seat_j, E, two_d, out, in, (E + A3 + C) / 2);
        for (double& v : p)
          if (RoundTo3(v) <= 0) v = 0;
        break;
      }
      case MemberType::kEndBottom:
      case MemberType::kMidBottom:
        End(p, false, E, two_d, out, in, I);
        End(p, true, E, two_d, out, in, I);
        break;
      default:
        break;
    }
    // The tiny addition before rounding to three decimals lifts values lying just under a halfway
    // step, e.g. 0.0124999 becomes 0.013 instead of 0.012.
    for (double& v : p) v = RoundTo3(v + 0.00001);
    const MemberType t = mb.type;
    mb.poi_flag = (IsSideWall(t) || IsBlockTop(t) || IsBlockBottom(t) || IsSlab(t)) ? 1 : 0;
  }
}

}  // namespace vaultra
