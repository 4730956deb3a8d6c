/*
 * Fills the points page's node and member grids from the transverse model and finds the member
 * nearest a point of the drawing. The member table skips members shorter than 0.002 and numbers
 * its rows densely, so RowOfMember searches column 0 for a member number instead of indexing by
 * it. The highlight flags are indexed directly by member number, and slot 0 is never set.
 */
#include "app/pages/points_page.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number.h"

namespace vaultra {

// Slot 0 is never set, and flags_ holds kCapacity + 1 entries, so member kCapacity is the last
// valid index.
bool MemberHighlight::Set(int member) {
  if (member < 1 || member > kCapacity) return false;
  flags_[static_cast<std::size_t>(member)] = 1;
  return true;
}

bool MemberHighlight::IsSet(int member) const {
  return member >= 1 && member <= kCapacity && flags_[static_cast<std::size_t>(member)] != 0;
}

bool ShownReversed(MemberType t) {
  return t == MemberType::kRightWall || IsToe(t) || IsCastInPlace(t);
}

void FillNodeTable(const StructureModel& m, GridData& grid) {
  // There are at least two rows, header row 0 and one data row, even when node_count is 0.
  grid.SetRowCount(std::max(m.node_count + 1, 2));
  for (int k = 1; k <= m.node_count; ++k) {
    const ModelNode& n = m.Node(k);
    grid.SetCell(0, k, Format("%d", k));
    grid.SetCell(1, k, Format("%6.4f", n.x));
    grid.SetCell(2, k, Format("%6.4f", n.y));
    grid.SetCell(3, k, Format("%d", n.support()));
  }
}

void FillMemberTable(const StructureModel& m, GridData& grid) {
  // Rows are added as members qualify; the count is set at the end.
  grid.SetRowCount(std::max(m.member_count + 1, 2));
  int r = 0;
  for (int k = 1; k <= m.member_count; ++k) {
    const ModelMember& mb = m.Member(k);
    // Members shorter than 0.002 get no row, and r counts only the rows written, so after the
    // first skip the row numbers and member numbers no longer match.
    if (mb.length < 0.002) continue;
    ++r;
    grid.SetCell(0, r, Format("%.4d", k));
    grid.SetCell(1, r, Format("%d", mb.node_i));
    grid.SetCell(2, r, Format("%d", mb.node_j));
    grid.SetCell(3, r, Format("%6.3f", mb.length));
    grid.SetCell(4, r, Format("%d", MemberTypeCode(mb.type)));
    // Columns 5 to 13 all start as "---". The point values placed below overwrite some of them.
    for (int c = 5; c <= 13; ++c) grid.SetCell(c, r, "---");
    const bool reversed = ShownReversed(mb.type);
    for (int end = 0; end < 2; ++end) {
      // Each end holds up to four point values at points[end*4 .. end*4+3]. Zero values are
      // dropped, so n is 0 to 4.
      std::vector<double> v;
      for (int p = 0; p < 4; ++p)
        if (mb.points[static_cast<std::size_t>(end * 4 + p)] != 0)
          v.push_back(mb.points[static_cast<std::size_t>(end * 4 + p)]);
      const int n = static_cast<int>(v.size());
      // For end 0 of a member that is not reversed, or end 1 of a reversed one, values are sorted
      // ascending and placed from column 5 on. Otherwise they are sorted descending and
      // right-aligned so the last one lands in column 13. For example, n = 3 on that end fills
      // columns 11, 12 and 13.
      const bool shown_first = (end == 0) != reversed;  // this end is I'
      for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
          if (shown_first ? v[a] > v[b] : v[a] < v[b]) std::swap(v[a], v[b]);
      for (int kk = 1; kk <= n; ++kk) {
        const int col = shown_first ? 4 + kk : 13 - (n - kk);
        grid.SetCell(col, r, Format("%5.3f", v[static_cast<std::size_t>(kk - 1)]));
      }
    }
    // "max" in column 9 replaces any point value already placed there.
    if (mb.poi_flag) grid.SetCell(9, r, "max");
  }
  // The table shrinks to the rows actually written, keeping at least two.
  grid.SetRowCount(std::max(r + 1, 2));
}

void FillPointsTables(ProjectState& state) {
  FillMemberTable(state.transverse, state.points.At("Grid_Bzi").grid);
  FillNodeTable(state.transverse, state.points.At("Grid_Pos").grid);
}

double PointSegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // t is the foot of the perpendicular as a fraction along a-b. A zero-length segment gets -1,
  // which sends it to the end-point branch.
  const double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : -1;
  // The cross product divided by the length is the perpendicular distance.
  if (t >= 0 && t <= 1) return std::fabs((x - ax) * dy - (y - ay) * dx) / std::sqrt(len2);
  return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by));
}

int NearestMember(const StructureModel& m, double x, double y, double limit) {
  int best = 0;
  // Starting best_d at limit means a member counts only when its distance is strictly below limit.
  // Each later member must also be strictly nearer to win.
  double best_d = limit;
  for (int k = 1; k <= m.member_count; ++k) {
    const ModelMember& mb = m.Member(k);
    // Members whose node numbers fall outside 1..node_count are skipped, not dereferenced.
    if (mb.node_i < 1 || mb.node_i > m.node_count || mb.node_j < 1 || mb.node_j > m.node_count)
      continue;
    const ModelNode& a = m.Node(mb.node_i);
    const ModelNode& b = m.Node(mb.node_j);
    const double d = PointSegmentDistance(x, y, a.x, a.y, b.x, b.y);
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  return best;
}

int PickMember(const StructureModel& m, double x, double y) {
  return NearestMember(m, x, y, 300);
}

int RowOfMember(const GridData& grid, int member) {
  // Row 0 is the header. The empty check keeps a blank cell from matching even if ReadInt turns it
  // into the member number sought.
  for (int r = 1; r < grid.row_count(); ++r)
    if (ReadInt(grid.Cell(0, r)) == member && !grid.Cell(0, r).empty()) return r;
  return 0;
}

}  // namespace vaultra
