/*
 * Builds the section records of the transverse model's members from block dimensions, a standard
 * rebar arrangement and the covers of the input. ArrangementCode forms a code from the end-block
 * set, the slab width and the water mark, and FindArrangement looks that code up among the master
 * arrangements. RebuildSectionRecords walks members 1 to count + 1. For each it takes width and
 * thickness from the member's block, bars from the arrangement rows and entry chosen by member
 * type, and covers from the input. A cast slab member copies itself into the slot behind the last
 * member as the joint record, which the same loop then fills last. previous_width carries the slab
 * width between calls.
 */
#include "model/section_records.h"

#include <algorithm>
#include <cmath>

#include "core/number.h"

namespace vaultra {

namespace {

// Scales by 10 and truncates, adding 0.1 so a value such as 2.3 held as 2.2999… still gives 23;
// 1.5 gives 15.1, then 15.
int Trunc10(double x) {
  return static_cast<int>(10 * x + 0.1);
}

// Selects two arrangement rows and an entry index; row1 = 0 keeps the default bar values.
struct RowsEntry {
  int row1 = 0;  // 0: default bars
  int row2 = 0;
  int entry = 0;
};

}  // namespace

std::string ArrangementCode(const SectionInput& in, double& previous_width) {
  double w = in.slab_width;
  // A width that is zero, negative or NaN falls back to the width of the last call.
  if (!(w > 0)) w = previous_width;
  previous_width = w;
  // Rounds the width up to a whole number and clamps it to 2..4: 2.3 gives 3, 0.5 gives 2, 4.5
  // gives 4.
  const int s = std::clamp(static_cast<int>(w + 0.9999), 2, 4);
  const char mark = in.water ? 'W' : 'N';
  const DimensionSet& e = in.end_set;
  // Two-character fields, e.g. H 1.5, s 3, L 2.0 with no water give "1530N20"; the box layout puts
  // B first and the mark last.
  if (in.layout == 0) return Format("%2d%2d%c%2d", Trunc10(e.H()), 10 * s, mark, Trunc10(e.L()));
  return Format("%2d%2d%2d%c", Trunc10(e.B()), Trunc10(e.H()), 10 * s, mark);
}

int FindArrangement(const MasterData& md, const std::string& code) {
  // A later match overwrites an earlier one, so duplicates resolve to the last; no match leaves
  // arrangement 1.
  int found = 1;
  for (int k = 1; k <= md.rebar.count(); ++k)
    if (md.rebar[k].name == code) found = k;
  return found;
}

double SlabWidthFromListItem(const std::string& item) {
  return item.size() > 3 ? ReadReal(std::string_view(item).substr(3)) : 0.0;
}

int RebuildSectionRecords(StructureModel& model, const BlockRow& row, const MasterData& md,
                          const SectionInput& in, int flags, double& previous_width) {
  const int count = model.member_count;
  // The joint record lives in the slot behind the last member.
  if (count <= 0 || count + 1 > kMaxMembers + 1) return 0;
  const std::string code = ArrangementCode(in, previous_width);
  const RebarArrangement& arr = md.rebar[FindArrangement(md, code)];
  double lw = 1;
  // Runs one past the member count so the joint slot, filled by a cast slab member earlier in the
  // loop, is processed last.
  for (int m = 1; m <= count + 1; ++m) {
    ModelMember& mb = model.Member(m);
    // Members with a block outside 1..kMaxBlocks get an all-default dimension set.
    const bool in_row = mb.block >= 1 && mb.block <= kMaxBlocks;
    const DimensionSet s = in_row ? row.At(mb.block).working_set : DimensionSet{};
    double width = s.L();
    double t = 0.001;
    const bool end_block = s.kind == kBlockLeftEnd || s.kind == kBlockRightEnd;
    RowsEntry re;
    bool cast = false;
    switch (mb.type) {
      case MemberType::kLeftWall:
      case MemberType::kRightWall:
        t = (s.a() + s.b()) / 2;
        re = {1, 2, 1};
        // lw is the divisor of Current(4) for every later member, so members before the first wall
        // divide by 1.
        lw = s.L();
        break;
      case MemberType::kEndTop:
        t = s.f();
        re = {1, 2, 0};
        break;
      case MemberType::kMidTop:
        t = s.f();
        re = {3, 4, 0};
        break;
      case MemberType::kLeftShoulder:
      case MemberType::kRightShoulder:
        t = s.a();
        re = end_block ? RowsEntry{1, 2, 2} : RowsEntry{3, 4, 2};
        break;
      case MemberType::kSeatLeft:
      case MemberType::kSeatRight:
        t = s.g();
        re = end_block ? RowsEntry{1, 2, 4} : RowsEntry{3, 4, 4};
        break;
      case MemberType::kEndUpperWall:
      case MemberType::kEndInnerWall:
        t = s.a();
        re = {1, 2, 2};
        // The inner wall's width is the block length less r(12) + 0.1.
        if (mb.type == MemberType::kEndInnerWall) width = s.L() - (s.r(12) + 0.1);
        break;
      case MemberType::kMidUpperWall:
      case MemberType::kMidWall:
        t = s.a();
        re = {3, 4, 2};
        if (mb.type == MemberType::kMidWall) width = s.L() - (s.r(12) + 0.1);
        break;
      case MemberType::kEndBottom:
      case MemberType::kLeftToe:
      case MemberType::kRightToe:
        t = s.c();
        re = {1, 2, 3};
        break;
      case MemberType::kMidBottom:
      case MemberType::kMidToeLeft:
      case MemberType::kMidToeRight:
        t = s.c();
        re = {3, 4, 3};
        break;
      case MemberType::kTopSlab:
      case MemberType::kTopSlab2:
        t = s.b();
        re = {1, 2, 5};
        break;
      case MemberType::kCastSlab:
      case MemberType::kCastSlab2:
      case MemberType::kCastSlab3:
        t = s.b();
        re = {1, 2, 6};
        cast = true;
        // Only real members write the joint slot; with several cast slabs the last one's copy
        // remains, renumbered, retyped and given length 1.
        if (m <= count) {
          ModelMember& joint = model.Member(count + 1);
          joint = mb;
          joint.number = count + 1;
          joint.type = kJointRecordType;
          joint.length = 1.0;
          model.last_member_of_type[MemberTypeCode(kJointRecordType)] = count + 1;
        }
        break;
      case kJointRecordType:
        t = s.b();
        re = {1, 2, 7};
        cast = true;
        break;
      default:
        t = s.a();
        break;
    }
    MemberSection& sec = model.Section(m);
    // Width, thickness and length are scaled by 1000, and the length is floored at 100.
    sec.Current(0) = 1000 * width;
    sec.Current(1) = sec.Current(2) = 1000 * t;
    sec.Current(3) = std::max(1000 * s.L(), 100.0);
    sec.Current(4) = sec.Current(0) / SafeDivisor(lw);
    if (flags & kRebuildBars) {
      // These values stay in place for member types whose entry keeps row1 at 0.
      double bars[8] = {6, 1, 0, 0, 6, 1, 0, 0};
      if (re.row1 != 0) {
        const RebarEntry& e1 = arr.Entry(re.row1, re.entry);
        const RebarEntry& e2 = arr.Entry(re.row2, re.entry);
        bars[0] = e1.size2;
        bars[1] = e1.real2;
        bars[2] = e2.size2;
        bars[3] = e2.real2;
        bars[4] = e1.size1;
        bars[5] = e1.real1;
        bars[6] = e2.size1;
        bars[7] = e2.real1;
      }
      // Slots 6..9 take the size2/real2 pairs of both rows, and slots 14..17 take the size1/real1
      // pairs.
      for (int i = 0; i < 4; ++i) {
        sec.Current(6 + i) = bars[i];
        sec.Current(14 + i) = bars[4 + i];
      }
    }
    // The joint record totals bolt area times count over rows 1 and 2 of entry 7, for each face.
    if (mb.type == kJointRecordType) {
      // Bar sizes index the bounds-checked area table.
      double outer = 0;
      double inner = 0;
      for (int r = 1; r <= 2; ++r) {
        const RebarEntry& e = arr.Entry(r, 7);
        outer += md.BoltAreaMm2(e.size2) * e.real2;
        inner += md.BoltAreaMm2(e.size1) * e.real1;
      }
      sec.Current(12) = outer;
      sec.Current(20) = inner;
    }
    if (flags & kRebuildCovers) {
      if (!cast) {
        // The precast cover plus half the larger bar size of the face, rounded: cover 30 with bars
        // 19 and 16 gives 30 + RoundTo0(9.505).
        sec.Current(10) =
            in.precast_cover + RoundTo0((std::max(sec.Current(6), sec.Current(8)) + 0.01) / 2);
        sec.Current(18) =
            in.precast_cover + RoundTo0((std::max(sec.Current(14), sec.Current(16)) + 0.01) / 2);
      } else if (in.cast_cover == 0) {
        // A cast member with zero cover puts the cover at mid-thickness.
        sec.Current(10) = sec.Current(18) = 1000 * t / 2;
      } else {
        sec.Current(10) = sec.Current(18) = in.cast_cover;
      }
      // Effective depths are the thickness less the cover of each face.
      sec.Current(11) = sec.Current(1) - sec.Current(10);
      sec.Current(19) = sec.Current(1) - sec.Current(18);
      for (int k : {10, 11, 18, 19}) sec.Default(k) = sec.Current(k);
    }
    // Only when both flags are set do all first-half current values become the defaults.
    if ((flags & kRebuildBars) && (flags & kRebuildCovers))
      for (int k = 0; k < kSectionHalf; ++k) sec.Default(k) = sec.Current(k);
  }
  return count + 1;
}

}  // namespace vaultra
