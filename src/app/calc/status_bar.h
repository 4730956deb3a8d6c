// The status-bar texts of the 100 ms timer and the colours of its reset
// indicators.
#pragma once

#include <array>
#include <string>

#include "app/document/project_state.h"

namespace vaultra {

struct StatusTexts {
  std::string type;         // lbType
  std::string name;         // lbName
  std::string spring;       // lbBane
  std::string block_count;  // lbBlockSu
  std::string calc;         // lbCalcTime
};

StatusTexts MakeStatusTexts(const ProjectState& state);

// The four reset indicators of the status bar, in this order.
enum class ResetIndicator { kSize, kRebar, kCover, kEndWall };
constexpr int kResetIndicatorCount = 4;
extern const std::array<const char*, kResetIndicatorCount> kResetIndicatorCaptions;

// Countdowns of the reset indicators: a reset flashes its label red for 13
// ticks of the 100 ms timer; during the first 19 ticks nothing flashes.
class ResetIndicators {
 public:
  static constexpr int kFlashTicks = 13;
  static constexpr int kQuietTicks = 19;
  static constexpr int kRed = 255;
  static constexpr int kDarkGreen = 0xB100;

  void Flash(ResetIndicator which) { countdown_[static_cast<std::size_t>(which)] = kFlashTicks; }
  void Tick();
  bool Active(ResetIndicator which) const {
    return countdown_[static_cast<std::size_t>(which)] != 0;
  }
  int Colour(ResetIndicator which) const { return Active(which) ? kRed : kDarkGreen; }
  int Countdown(ResetIndicator which) const { return countdown_[static_cast<std::size_t>(which)]; }

 private:
  std::array<int, kResetIndicatorCount> countdown_{};
  long ticks_ = 0;
};

}  // namespace vaultra
