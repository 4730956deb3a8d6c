/*
 * Turns the material page's materials record into the check materials and safety-factor rows the
 * section checks read. The FromForm variants first commit the page's controls into a fresh record,
 * so each of their calls rebuilds that record.
 */
#include "app/calc/check_inputs.h"

#include "app/pages/material_inputs.h"

namespace vaultra {

namespace {
MaterialsRecord Committed(const FormState& f) {
  MaterialsRecord rec;
  CommitMaterialInputs(f, rec);
  return rec;
}
}  // namespace

CheckMaterial CheckMaterialOf(const MaterialColumn& c) {
  CheckMaterial m;
  m.sigma_ck = c.sigma_ck;
  m.normal = {c.n_sca, c.n_ta, c.n_ssa};
  m.seismic = {c.g_sca, c.g_ta, c.g_ssa};
  m.Ec = c.ec;
  m.Es = c.es;
  m.fck = c.f1ck;
  m.fyk = c.fyk;
  m.fwyk = c.fwyd;
  return m;
}

// Material columns are numbered 1 to 4, so column g fills slot g - 1.
std::array<CheckMaterial, 4> CheckMaterialsOf(const MaterialsRecord& rec) {
  std::array<CheckMaterial, 4> out;
  for (int g = 1; g <= 4; ++g)
    out[static_cast<std::size_t>(g - 1)] = CheckMaterialOf(rec.Column(g));
  return out;
}

// The record's factors are read from index 1 with at(), leaving index 0 unread; row c - 1 gets
// column c.
std::array<SafetyFactorRow, 3> SafetyFactorsOf(const MaterialsRecord& rec) {
  std::array<SafetyFactorRow, 3> rows;
  for (int c = 1; c <= kSafetyFactorColumns; ++c)
    for (int k = 1; k <= kSafetyFactors; ++k)
      rows[static_cast<std::size_t>(c - 1)].f[static_cast<std::size_t>(k - 1)] =
          rec.factors.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(k));
  return rows;
}

CheckMaterial CheckMaterialFromForm(const FormState& f, int g) {
  return CheckMaterialOf(Committed(f).Column(g));
}

std::array<CheckMaterial, 4> CheckMaterialsFromForm(const FormState& f) {
  return CheckMaterialsOf(Committed(f));
}

std::array<SafetyFactorRow, 3> SafetyFactorsFromForm(const FormState& f) {
  return SafetyFactorsOf(Committed(f));
}

}  // namespace vaultra
