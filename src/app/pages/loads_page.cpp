/*
 * Keeps the load page's form buttons consistent, regenerates the frame models of both directions
 * into the page, and fills the load table of the shown case and direction. Edits follow one order:
 * buttons corrected, inputs committed, models regenerated, table refilled. The table pairs the
 * page's regenerated frame loads with the state's structure models for member lengths and types.
 * Items are selected 1-based from the table or drawing, 0 meaning none.
 */
#include "app/pages/loads_page.h"

#include <algorithm>

#include "app/pages/loads_inputs.h"
#include "core/cp932.h"
#include "core/number.h"
#include "model/frame_model.h"

namespace vaultra {

void CommitLoadsInputs(ProjectState& state) {
  CommitLoadsInputs(state.loads, state.records.loads);
}

// Only the RbCalcSindo case touches the form; another method leaves the buttons as they were.
void MethodChanged(FormState& f) {
  if (f.Checked("RbCalcSindo")) {
    f.At("PhUm").checked = true;
    f.At("PhSo").checked = false;
    f.At("GBoxSisin").SetIndex(1);
  }
}

// Keeps item 0 of GBoxSisin and item 0 of GBoxBaneSiki from being selected together by moving the
// formula to item 1.
void Sv1StandardChanged(FormState& f) {
  if (f.Index("GBoxSisin") == 0 && f.Index("GBoxBaneSiki") == 0) f.At("GBoxBaneSiki").SetIndex(1);
}

// For the two strata groups the shown case moves to the first item containing "･土圧" unless it
// already has one; with no such item it stays. Otherwise PhUm and PhSo are kept opposite, PhUm
// deciding when it is the sender and PhSo for any other sender.
void KeepStrataButtons(FormState& f, const std::string& sender) {
  if (sender == "RgKea3" || sender == "RgSindoPa3") {
    Control& shown = f.At("RgKajyuType");
    if (FindText(shown.SelectedText(), "･土圧") == std::string::npos) {
      for (std::size_t i = 0; i < shown.items.size(); ++i)
        if (FindText(shown.items[i], "･土圧") != std::string::npos) {
          shown.index = static_cast<int>(i);
          break;
        }
    }
    return;
  }
  if (sender == "PhUm")
    f.At("PhSo").checked = !f.Checked("PhUm");
  else
    f.At("PhUm").checked = !f.Checked("PhSo");
}

// Unlike ShownForceCase the text is not trimmed; "3) ..." gives 3, while no ")" or a number of 0
// or less gives 1.
int ShownLoadCase(const FormState& f) {
  const std::string text = f.At("RgKajyuType").SelectedText();
  const std::size_t paren = text.find(')');
  if (paren == std::string::npos) return 1;
  const std::optional<double> v = ParseRealStrict(text.substr(0, paren));
  if (!v || *v <= 0) return 1;
  return RealToInt(*v);
}

bool ShownTransverse(const FormState& f) {
  return f.Checked("RbYoko");
}

bool TypedSpringsEnabled(const FormState& f) {
  const int formula = f.Index("GBoxBaneSiki");
  return formula == 2 || formula == 3;
}

// Ten entries separated by ┃, one per table column; each starts with a number before its colon,
// followed by its captions.
const char* const kLoadTableHeaderSpec =
    "32:,No┃42:荷重,ﾀｲﾌﾟ┃36:部材,No┃36:部材,No┃58:部材長,(m)┃68:始点側荷,重(kN/m)┃"
    "68:終点側荷,重(kN/m)┃68:始点荷重,位置(m)┃68:終点荷重,位置(m)┃158:,部$材┃";

namespace {

// The load type as the table's list shows it.
std::string LoadTypeLabel(int code) {
  // Codes outside 0 .. 20 show as the nearer end, so 25 shows "20"; only 11, 13 and 14 carry a
  // letter.
  code = std::clamp(code, 0, 20);
  if (code == 11) return "11=N";
  if (code == 13) return "13=X";
  if (code == 14) return "14=Y";
  return Format("%d", code);
}

bool InModel(const StructureModel& m, int member) {
  return member >= 1 && member <= m.member_count;
}

const FrameLoadCase* ShownCase(const ProjectState& state, const LoadsPageState& page) {
  const FrameModel& f = ShownFrame(state, page);
  const int n = ShownLoadCase(state.loads);
  return f.load_cases.InRange(n) ? &f.load_cases.At(n) : nullptr;
}

// Without a model nothing is shown rather than the loads of an older one.
void RegenerateShownModels(ProjectState& state, const MasterData& md, LoadsPageState& page) {
  page.error = PrepareFrameModels(state, md, page.models);
  if (!page.error.empty()) {
    page.models.transverse_frame.Clear();
    page.models.longitudinal_frame.Clear();
  }
}

int LastMemberOf(const FrameLoadItem& it) {
  return it.last_member > 0 ? it.last_member : it.first_member;
}

}  // namespace

int FillLoadTable(const FrameModel& frame, const StructureModel& model, int load_case,
                  const MasterData& md, GridData& grid) {
  grid = GridData{};
  grid.fixed_rows = 1;
  grid.fixed_cols = 1;
  grid.SetColCount(kLoadTableCols);
  const int width = SetupGridHeader(grid, 0, kLoadTableHeaderSpec, FixedWidthMeasure()) + 32;
  const FrameLoadCase* c =
      frame.load_cases.InRange(load_case) ? &frame.load_cases.At(load_case) : nullptr;
  const int n = c != nullptr ? c->items.Count() : 0;
  // One header row, the n items and one blank row, but at least 3 rows, so an empty or missing
  // case still has two body rows.
  grid.SetRowCount(std::max(n + 2, 3));
  for (int k = 1; k <= n; ++k) {
    const FrameLoadItem& it = c->items.At(k);
    const bool known = InModel(model, it.first_member);
    MemberType type = known ? model.Member(it.first_member).type : MemberType::kNone;
    // A range item shows as a top or bottom group by whether its last member's i-node has y of 0.1
    // or more; an i-node outside the model counts as bottom.
    if (it.last_member > 0 && InModel(model, it.last_member)) {
      const int node = model.Member(it.last_member).node_i;
      const bool top = node >= 1 && node <= model.node_count && model.Node(node).y >= 0.1;
      type = top ? MemberType::kTopGroup : MemberType::kBottomGroup;
    }
    grid.SetCell(0, k, Format("%d", k));
    grid.SetCell(1, k, LoadTypeLabel(it.type));
    grid.SetCell(2, k, Format("%d", it.first_member));
    grid.SetCell(3, k, Format("%d", it.last_member));
    grid.SetCell(4, k, Format("%5.3f", known ? model.Member(it.first_member).length : 0.0));
    grid.SetCell(5, k, Format("%7.3f", it.d1));
    grid.SetCell(6, k, Format("%7.3f", it.d2));
    grid.SetCell(7, k, Format("%6.3f", it.d3));
    grid.SetCell(8, k, Format("%6.3f", it.d4));
    grid.SetCell(9, k, md.MemberTypeName(type));
  }
  return width;
}

const FrameModel& ShownFrame(const ProjectState& state, const LoadsPageState& page) {
  return ShownTransverse(state.loads) ? page.models.transverse_frame
                                      : page.models.longitudinal_frame;
}

const StructureModel& ShownModel(const ProjectState& state) {
  return ShownTransverse(state.loads) ? state.transverse : state.longitudinal;
}

int ShownItemCount(const ProjectState& state, const LoadsPageState& page) {
  const FrameLoadCase* c = ShownCase(state, page);
  return c != nullptr ? c->items.Count() : 0;
}

void ChangeLoadDisplay(const ProjectState& state, const MasterData& md, LoadsPageState& page) {
  // Keeps the selection inside the new case's items: item 5 becomes 3 when the case has 3 items.
  page.selected_item = std::clamp(page.selected_item, 0, ShownItemCount(state, page));
  page.table_width = FillLoadTable(ShownFrame(state, page), ShownModel(state),
                                   ShownLoadCase(state.loads), md, page.table);
}

void RecomputeLoadsPage(ProjectState& state, const MasterData& md, LoadsPageState& page,
                        const std::string& sender, bool started) {
  if (!started) return;
  // The buttons are corrected first so the commit stores the corrected form.
  KeepStrataButtons(state.loads, sender);
  CommitLoadsInputs(state);
  // The table shows the models as regenerated here, not those of the
  // previous tables.
  RegenerateShownModels(state, md, page);
  ChangeLoadDisplay(state, md, page);
}

void EnterLoadsPage(ProjectState& state, const MasterData& md, LoadsPageState& page) {
  // Cleared before the table is filled; afterwards the first item is selected when the case has
  // any.
  page.selected_item = 0;
  Sv1StandardChanged(state.loads);
  CommitLoadsInputs(state);
  RegenerateShownModels(state, md, page);
  ChangeLoadDisplay(state, md, page);
  page.selected_item = ShownItemCount(state, page) > 0 ? 1 : 0;
}

void LeaveLoadsPage(ProjectState& state, LoadsPageState& page) {
  page.selected_item = 0;
  CommitLoadsInputs(state);
}

bool ClickLoadTable(const ProjectState& state, LoadsPageState& page, int row) {
  // Row 0 (the header), rows past the shown items and the already selected row change nothing and
  // return false.
  if (row < 1 || row > ShownItemCount(state, page) || row == page.selected_item) return false;
  page.selected_item = row;
  return true;
}

bool ClickLoadDrawing(const ProjectState& state, LoadsPageState& page, double x, double y,
                      int moved_pixels) {
  if (moved_pixels >= 6) return false;
  const int member = NearestMember(ShownModel(state), x, y, 0.3);
  const FrameLoadCase* c = ShownCase(state, page);
  if (member == 0 || c == nullptr) return false;
  // The first item whose member range holds the member wins, so overlapping items resolve to the
  // lower number.
  for (int k = 1; k <= c->items.Count(); ++k) {
    const FrameLoadItem& it = c->items.At(k);
    if (member >= it.first_member && member <= LastMemberOf(it)) {
      page.selected_item = k;
      return true;
    }
  }
  return false;
}

void HighlightSelectedItem(const ProjectState& state, const LoadsPageState& page,
                           MemberHighlight& flags) {
  // Cleared first, so no selection or one beyond the case's items leaves nothing highlighted.
  flags.Clear();
  const FrameLoadCase* c = ShownCase(state, page);
  if (c == nullptr || !c->items.InRange(page.selected_item)) return;
  const FrameLoadItem& it = c->items.At(page.selected_item);
  for (int m = it.first_member; m <= LastMemberOf(it); ++m) flags.Set(m);
}

}  // namespace vaultra
