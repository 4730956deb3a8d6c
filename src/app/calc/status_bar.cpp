/*
 * Builds the status-bar texts from the project state and drives the reset indicators. Flash starts
 * a countdown, Tick runs once per timer tick, and Colour reads red while the countdown is nonzero.
 */
#include "app/calc/status_bar.h"

#include "core/number.h"

namespace vaultra {

StatusTexts MakeStatusTexts(const ProjectState& s) {
  StatusTexts t;
  t.type = s.model.At("CoBox0").SelectedText();
  t.name = s.model.Text("EdModelName");
  switch (s.loads.Index("GBoxBaneSiki")) {
    case 0:
      t.spring = "地中式";
      break;
    case 1:
      t.spring = "道路橋式";
      break;
    case 2:
      t.spring = "FEMで算出";
      break;
    // Index 3 and every other value, including a negative one, show the free-input text.
    default:
      t.spring = "任意値入力";
      break;
  }
  t.block_count = Format("ﾌﾞﾛｯｸ数 %d/%d 　部材数 %d", s.transverse.real_block_count,
                         s.transverse.block_count, s.transverse.member_count);
  t.calc = Format("<< %d >>", s.other_checks.Index("RHari12"));
  return t;
}

const std::array<const char*, kResetIndicatorCount> kResetIndicatorCaptions = {
    "製品寸法.ﾘｾｯﾄ", "横・鉄筋量.ﾘｾｯﾄ", "横・被り.ﾘｾｯﾄ", "端壁の鉄筋量などﾘｾｯﾄ"};

void ResetIndicators::Tick() {
  ++ticks_;
  for (int& c : countdown_)
    if (c > 0) --c;
  // ticks_ is raised first, so ticks 1 to 19 zero every countdown and a Flash made then never
  // shows; from tick 20 a Flash stays red for 13 ticks.
  if (ticks_ <= kQuietTicks) countdown_.fill(0);
}

}  // namespace vaultra
