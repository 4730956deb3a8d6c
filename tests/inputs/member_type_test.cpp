// The member-type predicates against what the stored codes mean: each row is
// one code as the project file and the frame texts hold it, with the groups
// its name puts it in (side wall 側壁, inner wall 壁/上壁, block top 頂版,
// slab seat 掛部, bottom slab 底版 with its overhangs 張出部, precast top slab
// 頂版ｽﾗﾌﾞ, cast-in-place slab 現場打ちｽﾗﾌﾞ).
#include "inputs/member_type.h"

#include <gtest/gtest.h>

namespace vaultra {
namespace {

struct Row {
  int code;
  bool wall, upright, top_slab, cast, bottom_slab, top_member, bottom_member;
};

// code  wall upright topslab cast bottom top bottom-chord
constexpr Row kRows[] = {
    {1, true, true, false, false, false, false, false},     // 左端ﾌﾞﾛｯｸ側壁
    {2, true, true, false, false, false, false, false},     // 右端ﾌﾞﾛｯｸ側壁
    {3, false, false, false, false, false, true, false},    // 端部ﾌﾞﾛｯｸ頂版
    {4, false, false, false, false, false, true, false},    // 中間ﾌﾞﾛｯｸ頂版
    {5, false, true, false, false, false, false, false},    // 左肩落部
    {6, false, true, false, false, false, false, false},    // 右肩落部
    {7, false, false, false, false, false, true, false},    // ｽﾗﾌﾞ掛部(左)
    {8, false, false, false, false, false, true, false},    // ｽﾗﾌﾞ掛部(右)
    {9, false, true, false, false, false, false, false},    // 端部ﾌﾞﾛｯｸ上内壁
    {10, false, true, false, false, false, false, false},   // 中間ﾌﾞﾛｯｸの上壁
    {11, true, true, false, false, false, false, false},    // 端部ﾌﾞﾛｯｸ内壁
    {12, true, true, false, false, false, false, false},    // 中間ﾌﾞﾛｯｸの壁
    {13, false, false, false, false, true, false, true},    // 端部ﾌﾞﾛｯｸ底版
    {14, false, false, false, false, true, false, true},    // 中間ﾌﾞﾛｯｸ底版
    {15, false, false, false, false, true, false, true},    // 左側壁底版張出部
    {16, false, false, false, false, true, false, true},    // 中壁底版左張出部
    {17, false, false, false, false, true, false, true},    // 中壁底版右張出部
    {18, false, false, false, false, true, false, true},    // 右側壁底版張出部
    {19, false, false, true, false, false, true, false},    // 頂版ｽﾗﾌﾞ
    {20, false, false, true, false, false, true, false},    // 頂版ｽﾗﾌﾞ(2)
    {21, false, false, false, true, false, false, true},    // 現場打ちｽﾗﾌﾞ
    {22, false, false, false, true, false, false, true},    // 現場打ちｽﾗﾌﾞ(2)
    {23, false, false, false, true, false, false, true},    // 現場打ちｽﾗﾌﾞ(3)
    {24, false, false, false, false, false, false, false},  // ハンチ
    {28, false, false, false, false, false, false, false},  // 柱底
    {30, false, false, false, false, false, false, false},  // 底版インサート
    {0, false, false, false, false, false, false, false},   // none
};

TEST(MemberType, PredicatesFollowTheMeaningOfTheStoredCodes) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.code);
    const MemberType t = MemberTypeFromCode(r.code);
    EXPECT_EQ(MemberTypeCode(t), r.code);
    EXPECT_EQ(IsWall(t), r.wall);
    EXPECT_EQ(IsUpright(t), r.upright);
    EXPECT_EQ(IsTopSlab(t), r.top_slab);
    EXPECT_EQ(IsCastInPlace(t), r.cast);
    EXPECT_EQ(IsBottomSlab(t), r.bottom_slab);
    EXPECT_EQ(IsTopMember(t), r.top_member);
    EXPECT_EQ(IsBottomMember(t), r.bottom_member);
    // A member is never both in the top and in the bottom chord.
    EXPECT_FALSE(IsTopMember(t) && IsBottomMember(t));
  }
}

TEST(MemberType, NamesComeFromTheTableAndUnknownCodesKeepTheirNumber) {
  EXPECT_EQ(MemberTypeName(1), "左端ﾌﾞﾛｯｸ側壁");
  EXPECT_EQ(MemberTypeName(21), "現場打ちｽﾗﾌﾞ");
  EXPECT_EQ(MemberTypeName(32), "(底 版 部 材)");
  EXPECT_EQ(MemberTypeName(29), "(29)");
  EXPECT_EQ(MemberTypeName(0), "(0)");
  // A code outside the known range survives a read and a write.
  EXPECT_EQ(MemberTypeCode(MemberTypeFromCode(47)), 47);
}

}  // namespace
}  // namespace vaultra
