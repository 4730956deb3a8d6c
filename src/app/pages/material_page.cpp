/*
 * Builds each member group's strength-class and rebar-type lists from the master catalogue, and
 * fills a group's value fields from the catalogue record that matches both list choices. Every
 * scan stops at the first record of class 0. Each list drops duplicates and holds at most
 * kMaxMaterialListEntries items. SetConcList refills the lists while keeping their selected
 * positions, and ViewKyoudo then reads the selected texts. Whether a field takes its 2d column or
 * its other column depends on shear_at_2d, which the caller supplies.
 */
#include "app/pages/material_page.h"

#include <cmath>

#include "app/pages/material_inputs.h"
#include "core/cp932.h"
#include "core/format_by_tag.h"
#include "core/number.h"

namespace vaultra {

namespace {

// Drops every space, so padded list items such as " 24.00" or " D13" compare with unpadded values.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The master records up to the first one of class 0.
template <typename F>
void ForEachClass(const MasterData& md, F f) {
  for (const MaterialClass& m : md.materials) {
    if (m.class_number == 0) break;
    f(m);
  }
}

// One value field: the control name prefix, the master column read when shear is checked at 2d,
// and the column read otherwise.
struct FieldColumn {
  const char* name;
  int column_2d;
  int column_h2;
};
// For group 2, "nSca" names control "nSca2", filled from column 4 when shear_at_2d and from column
// 5 otherwise. Fields such as "nSfa" read the same column in both cases.
constexpr FieldColumn kFields[] = {
    {"nSca", 4, 5},   {"nTa", 6, 7},    {"nSfa", 8, 8},   {"gSca", 9, 10},  {"gTa", 11, 12},
    {"gSfa", 13, 13}, {"f1ck", 14, 14}, {"nSsa", 15, 15}, {"gSsa", 16, 16}, {"fyk", 17, 17},
    {"fwyd", 18, 18}, {"Ec", 19, 19},   {"Gc", 20, 20},   {"Es", 21, 21},
};

}  // namespace

std::vector<std::string> StrengthList(const MasterData& md, int group) {
  std::vector<double> seen;
  std::vector<std::string> items;
  ForEachClass(md, [&](const MaterialClass& m) {
    // Records of other groups are skipped, and nothing more is added once the list holds 32 items.
    if (m.class_number != group || static_cast<int>(items.size()) >= kMaxMaterialListEntries)
      return;
    // Strengths within 0.001 of one already listed are dropped, so 24.0 and 24.0005 give one item,
    // formatted as " 24.00".
    for (double s : seen)
      if (std::fabs(s - m.strength) < 0.001) return;
    seen.push_back(m.strength);
    items.push_back(Format("%6.2f", m.strength));
  });
  return items;
}

std::vector<std::string> RebarTypeList(const MasterData& md, int group) {
  std::vector<std::string> items;
  ForEachClass(md, [&](const MaterialClass& m) {
    if (m.class_number != group || static_cast<int>(items.size()) >= kMaxMaterialListEntries)
      return;
    // An item is one leading space and the name cut to 15 bytes, so names that agree in their
    // first 15 bytes give one item.
    const std::string item = std::string(" ").append(TruncateBytes(m.name, kMaxRebarTypeBytes));
    for (const std::string& s : items)
      if (s == item) return;
    items.push_back(item);
  });
  return items;
}

void SetConcList(FormState& form, const MasterData& md) {
  for (int g = 1; g <= kMaterialGroups; ++g) {
    // Only the selected position is kept across the refill, not the selected text.
    Control& k = form.At(Format("Kjn%d", g));
    const int ki = k.index;
    k.items = StrengthList(md, g);
    k.index = ki;
    Control& s = form.At(Format("Syurui%d", g));
    const int si = s.index;
    s.items = RebarTypeList(md, g);
    s.index = si;
  }
}

bool ViewKyoudo(FormState& form, const MasterData& md, int group, bool shear_at_2d) {
  const std::string strength = WithoutBlanks(form.At(Format("Kjn%d", group)).SelectedText());
  const std::string type = WithoutBlanks(form.At(Format("Syurui%d", group)).SelectedText());
  // With either list unselected, no field is touched.
  if (strength.empty() || type.empty()) return false;
  const double value = ReadReal(strength);
  const MaterialClass* found = nullptr;
  // The first record of the group wins when its strength is within 0.001 and its cut name equals
  // the blank-free type text.
  ForEachClass(md, [&](const MaterialClass& m) {
    if (!found && m.class_number == group && std::fabs(m.strength - value) < 0.001 &&
        TruncateBytes(m.name, kMaxRebarTypeBytes) == type)
      found = &m;
  });
  if (!found) return false;
  for (const FieldColumn& f : kFields) {
    Control& c = form.At(Format("%s%d", f.name, group));
    // Each text is formatted by the tag of the control that receives it.
    c.text = NumberTextByTag(found->Column(shear_at_2d ? f.column_2d : f.column_h2), c.tag);
  }
  return true;
}

void ResetMaterialDefaults(FormState& form, const MasterData& md, bool shear_at_2d) {
  // Results are ignored, so a group without a matching record keeps its current field values.
  for (int g = 1; g <= kMaterialGroups; ++g) ViewKyoudo(form, md, g, shear_at_2d);
}

void CommitMaterialInputs(ProjectState& state) {
  CommitMaterialInputs(state.material, state.records.materials);
}

}  // namespace vaultra
