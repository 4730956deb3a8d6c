/*
 * Gives each member-type code the name the tables and the report show (cp932). One constant table
 * pairs types with names, and MemberTypeName searches it by code. A code with no entry gets its
 * number in parentheses instead.
 */
#include "inputs/member_type.h"

#include "core/number.h"

namespace vaultra {

namespace {

// One row of kTypeNames. kNone and code 29 have no row, so they always fall back to "(n)".
struct TypeName {
  MemberType type;
  const char* name;
};

// The one table of member-type names.
constexpr TypeName kTypeNames[] = {
    {MemberType::kLeftWall, "左端ﾌﾞﾛｯｸ側壁"},
    {MemberType::kRightWall, "右端ﾌﾞﾛｯｸ側壁"},
    {MemberType::kEndTop, "端部ﾌﾞﾛｯｸ頂版"},
    {MemberType::kMidTop, "中間ﾌﾞﾛｯｸ頂版"},
    {MemberType::kLeftShoulder, "ﾌﾞﾛｯｸ左肩落部"},
    {MemberType::kRightShoulder, "ﾌﾞﾛｯｸ右肩落部"},
    {MemberType::kSeatLeft, "ｽﾗﾌﾞ掛部(左)"},
    {MemberType::kSeatRight, "ｽﾗﾌﾞ掛部(右)"},
    {MemberType::kEndUpperWall, "端部ﾌﾞﾛｯｸ上内壁"},
    {MemberType::kMidUpperWall, "中間ﾌﾞﾛｯｸの上壁"},
    {MemberType::kEndInnerWall, "端部ﾌﾞﾛｯｸ内壁"},
    {MemberType::kMidWall, "中間ﾌﾞﾛｯｸの壁"},
    {MemberType::kEndBottom, "端部ﾌﾞﾛｯｸ底版"},
    {MemberType::kMidBottom, "中間ﾌﾞﾛｯｸ底版"},
    {MemberType::kLeftToe, "左側壁底版張出部"},
    {MemberType::kMidToeLeft, "中壁底版左張出部"},
    {MemberType::kMidToeRight, "中壁底版右張出部"},
    {MemberType::kRightToe, "右側壁底版張出部"},
    {MemberType::kTopSlab, "頂版ｽﾗﾌﾞ"},
    {MemberType::kTopSlab2, "頂版ｽﾗﾌﾞ(2)"},
    {MemberType::kCastSlab, "現場打ちｽﾗﾌﾞ"},
    {MemberType::kCastSlab2, "現場打ちｽﾗﾌﾞ(2)"},
    {MemberType::kCastSlab3, "現場打ちｽﾗﾌﾞ(3)"},
    {MemberType::kHaunch, "ハンチ"},
    {MemberType::kInvertUnder, "ﾌﾞﾛｯｸ下ｲﾝﾊﾞｰﾄｺﾝｸﾘｰﾄ"},
    {MemberType::kInvertBetween, "ﾌﾞﾛｯｸ間ｲﾝﾊﾞｰﾄｺﾝｸﾘｰﾄ"},
    {MemberType::kInvertBetween2, "ﾌﾞﾛｯｸ間ｲﾝﾊﾞｰﾄｺﾝ.(2)"},
    {MemberType::kColumnBase, "柱底(0.1mm)"},
    {MemberType::kBottomInsert, "底版インサート"},
    {MemberType::kTopGroup, "(頂 版 部 材)"},
    {MemberType::kBottomGroup, "(底 版 部 材)"},
};

}  // namespace

// Compares the code of each of the 31 rows in order and returns a copy of the first match. For
// example, 24 gives "ハンチ".
std::string MemberTypeName(int code) {
  for (const TypeName& n : kTypeNames)
    if (MemberTypeCode(n.type) == code) return n.name;
  // Reached for 0, 29 and any code outside 0 .. 32: 29 gives "(29)" and 99 gives "(99)".
  return Format("(%d)", code);
}

}  // namespace vaultra
