// The material columns and safety factors the member checks read, taken from
// the material page's form.
#include "app/calc/check_inputs.h"

#include <gtest/gtest.h>

#include "app/document/project_state.h"

namespace vaultra {
namespace {

TEST(CheckInputs, MaterialColumnsAndFactorsComeFromTheMaterialPage) {
  FormState f = DefaultMaterialForm();
  f.At("Kjn3").SetItems({" 24.00", " 30.00"});
  f.At("Kjn3").SetIndex(1);
  f.SetText("nSsa3", "180.00");
  f.SetText("Gi2", "1.15");
  const auto mats = CheckMaterialsFromForm(f);
  EXPECT_DOUBLE_EQ(mats[2].sigma_ck, 30);
  EXPECT_DOUBLE_EQ(mats[2].normal.sigma_sa, 180);
  EXPECT_DOUBLE_EQ(mats[0].seismic.tau_a1, 0.825);
  EXPECT_DOUBLE_EQ(mats[0].Es, 200000);
  EXPECT_DOUBLE_EQ(SafetyFactorsFromForm(f)[1].gamma_i(), 1.15);
}

}  // namespace
}  // namespace vaultra
