// Member types of the structure models. The numeric codes are what the
// project file and the frame texts store; MemberTypeCode / MemberTypeFromCode
// are the one place that converts. The predicates name the groups the
// generation, the loads, the checks and the figures ask about.
#pragma once

#include <string>

namespace vaultra {

enum class MemberType : int {
  kNone = 0,
  kLeftWall = 1,         // side wall of the left end block
  kRightWall = 2,        // side wall of the right end block
  kEndTop = 3,           // top slab of an end block
  kMidTop = 4,           // top slab of an intermediate block
  kLeftShoulder = 5,     // left shoulder drop of a block
  kRightShoulder = 6,    // right shoulder drop of a block
  kSeatLeft = 7,         // slab seat, left
  kSeatRight = 8,        // slab seat, right
  kEndUpperWall = 9,     // upper inner wall of an end block
  kMidUpperWall = 10,    // upper wall of an intermediate block
  kEndInnerWall = 11,    // inner wall of an end block
  kMidWall = 12,         // wall of an intermediate block
  kEndBottom = 13,       // bottom slab of an end block
  kMidBottom = 14,       // bottom slab of an intermediate block
  kLeftToe = 15,         // bottom slab overhang of the left side wall
  kMidToeLeft = 16,      // left bottom slab overhang of an intermediate wall
  kMidToeRight = 17,     // right bottom slab overhang of an intermediate wall
  kRightToe = 18,        // bottom slab overhang of the right side wall
  kTopSlab = 19,         // precast top slab
  kTopSlab2 = 20,        // precast top slab (2)
  kCastSlab = 21,        // cast-in-place slab
  kCastSlab2 = 22,       // cast-in-place slab (2)
  kCastSlab3 = 23,       // cast-in-place slab (3)
  kHaunch = 24,          // haunch
  kInvertUnder = 25,     // invert concrete under a block
  kInvertBetween = 26,   // invert concrete between blocks
  kInvertBetween2 = 27,  // invert concrete between blocks (2)
  kColumnBase = 28,      // column base (0.1 mm)
  kBottomInsert = 30,    // insert of the cast-in-place bottom slab (joint record)
  kTopGroup = 31,        // group label: top slab members
  kBottomGroup = 32,     // group label: bottom slab members
};

// Highest code a member type can have.
inline constexpr int kMemberTypeMaxCode = 32;

constexpr int MemberTypeCode(MemberType t) {
  return static_cast<int>(t);
}
// The type of a stored code; codes outside 0 .. 32 are kept as they are so
// that a file read and saved again keeps them.
constexpr MemberType MemberTypeFromCode(int code) {
  return static_cast<MemberType>(code);
}

constexpr bool InCodeRange(MemberType t, MemberType first, MemberType last) {
  return MemberTypeCode(t) >= MemberTypeCode(first) && MemberTypeCode(t) <= MemberTypeCode(last);
}

// Side walls of the end blocks (1, 2).
constexpr bool IsSideWall(MemberType t) {
  return t == MemberType::kLeftWall || t == MemberType::kRightWall;
}
// Inner walls of the blocks, the upper parts included (9 .. 12).
constexpr bool IsInnerWall(MemberType t) {
  return InCodeRange(t, MemberType::kEndUpperWall, MemberType::kMidWall);
}
// Full-height inner walls (11, 12).
constexpr bool IsIntermediateWall(MemberType t) {
  return t == MemberType::kEndInnerWall || t == MemberType::kMidWall;
}
// Upper inner walls (9, 10).
constexpr bool IsUpperWall(MemberType t) {
  return t == MemberType::kEndUpperWall || t == MemberType::kMidUpperWall;
}
// Every full wall: the side walls and the full-height inner walls (1, 2, 11, 12).
constexpr bool IsWall(MemberType t) {
  return IsSideWall(t) || IsIntermediateWall(t);
}
// Top slab of a block (3, 4).
constexpr bool IsBlockTop(MemberType t) {
  return t == MemberType::kEndTop || t == MemberType::kMidTop;
}
// Shoulder drops (5, 6).
constexpr bool IsShoulder(MemberType t) {
  return t == MemberType::kLeftShoulder || t == MemberType::kRightShoulder;
}
// Slab seats (7, 8).
constexpr bool IsSlabSeat(MemberType t) {
  return t == MemberType::kSeatLeft || t == MemberType::kSeatRight;
}
// Upright members: side walls, shoulder drops and inner walls (1, 2, 5, 6, 9 .. 12).
constexpr bool IsUpright(MemberType t) {
  return IsSideWall(t) || IsShoulder(t) || IsInnerWall(t);
}
// Precast top slabs laid on the blocks (19, 20).
constexpr bool IsTopSlab(MemberType t) {
  return t == MemberType::kTopSlab || t == MemberType::kTopSlab2;
}
// Cast-in-place slabs (21 .. 23).
constexpr bool IsCastInPlace(MemberType t) {
  return InCodeRange(t, MemberType::kCastSlab, MemberType::kCastSlab3);
}
// Slabs apart from the blocks: precast top slabs and cast-in-place slabs (19 .. 23).
constexpr bool IsSlab(MemberType t) {
  return IsTopSlab(t) || IsCastInPlace(t);
}
// Members of the top chord: block tops, seats and top slabs (3, 4, 7, 8, 19, 20).
constexpr bool IsTopMember(MemberType t) {
  return IsBlockTop(t) || IsSlabSeat(t) || IsTopSlab(t);
}
// Bottom slab of a block (13, 14).
constexpr bool IsBlockBottom(MemberType t) {
  return t == MemberType::kEndBottom || t == MemberType::kMidBottom;
}
// Bottom slab overhangs (15 .. 18).
constexpr bool IsToe(MemberType t) {
  return InCodeRange(t, MemberType::kLeftToe, MemberType::kRightToe);
}
// Bottom slabs of the blocks with their overhangs (13 .. 18).
constexpr bool IsBottomSlab(MemberType t) {
  return IsBlockBottom(t) || IsToe(t);
}
// Members of the bottom chord: block bottoms, overhangs, cast-in-place slabs.
constexpr bool IsBottomMember(MemberType t) {
  return IsBottomSlab(t) || IsCastInPlace(t);
}

// The name of a type as the tables and the report show it (cp932), "(n)"
// for a code without one.
std::string MemberTypeName(int code);

}  // namespace vaultra
