#include "app/calc/navigator.h"

#include <algorithm>

#include "core/number.h"

namespace vaultra {

const char* const kCoverMessage =
    "かぶり値を変更した場合「設計書・確認」を行はないと正確な判定となりません.";

void Navigator::RunAnalysisNow() {
  // The internal solver runs in demo mode, or when Ctrl is held as the
  // analysis starts.
  internal_solver_ = demo_mode_ || ui_.Keys().ctrl;
  Step(CalcStep::kRunAnalysis);
}

void Navigator::Step(CalcStep step, Page page) {
  ops_.StepStarting(step);
  switch (step) {
    case CalcStep::kCommitInputs:
      steps_.CommitInputs(page);
      break;
    case CalcStep::kOtherChecksPrepare:
      steps_.OtherChecksPrepare();
      break;
    case CalcStep::kOtherChecksInput:
      steps_.OtherChecksInput();
      break;
    case CalcStep::kOtherChecksResultRefresh:
      steps_.OtherChecksResultRefresh();
      break;
    case CalcStep::kBuildModels:
      steps_.BuildModels();
      break;
    case CalcStep::kRunAnalysis:
      steps_.RunAnalysis(internal_solver_);
      break;
    case CalcStep::kSaveResumeFile:
      steps_.SaveResumeFile();
      break;
  }
  ops_.StepDone(step);
}

void Navigator::AfterAnalysis() {
  ops_.ShowCoverMessage(ops_.ShearCheckAt2d());
  rebar_edited_ = false;
}

void Navigator::PageSelectClick(Page sender) {
  const int sender_no = static_cast<int>(sender);
  if (sender_no < 1 || sender_no > kSwitchedPages)
    return;  // the preview button has its own handler
  const Page previous = current_;
  current_ = sender;
  const int p = PageClassOf(previous);
  const int n = PageClassOf(current_);

  if (current_ == Page::kLoads || (p == 1 && n != 1) || rebar_edited_) {
    Step(CalcStep::kCommitInputs, Page::kModel);
    // The ground page is committed twice: its default layer reaches down to
    // the structure bottom that the model commit may have moved.
    Step(CalcStep::kCommitInputs, Page::kGround);
    Step(CalcStep::kCommitInputs, Page::kGround);
    Step(CalcStep::kCommitInputs, Page::kLoads);
    Step(CalcStep::kCommitInputs, Page::kMaterial);
    Step(CalcStep::kOtherChecksPrepare);
    Step(CalcStep::kBuildModels);
  } else if (n == 3) {
    Step(CalcStep::kOtherChecksPrepare);
  }

  if (n == 3 && (p != 3 || rebar_edited_)) {
    Step(CalcStep::kOtherChecksInput);
    Step(CalcStep::kSaveResumeFile);
    RunAnalysisNow();
    AfterAnalysis();
    Step(CalcStep::kOtherChecksResultRefresh);
  }

  open_enabled_ = n == 1;
  preview_enabled_ = n == 3;
  ops_.SetOpenEnabled(open_enabled_);
  ops_.SetPreviewEnabled(preview_enabled_);
  for (int k = 1; k <= kSwitchedPages; ++k) {
    const Page page = static_cast<Page>(k);
    ops_.FormShow(page, page == current_ ? 2 : 1);
  }
}

void Navigator::DemoModeClick() {
  if (PageClassOf(current_) != 3) {
    // Simulate leaving the input pages, so that the condition-file view
    // gets rebuilt models.
    const Page was = current_;
    current_ = Page::kModel;
    PageSelectClick(was);
    return;
  }
  Step(CalcStep::kBuildModels);
  RunAnalysisNow();
  if (current_ == Page::kMemberForce) ops_.RepaintMemberForce();
  if (current_ == Page::kRcCheck) ops_.RefreshRcCheckPage();
}

void Navigator::PreviewClick(PreviewSender sender) {
  const KeyState keys = ui_.Keys();
  if (sender != PreviewSender::kButton && !keys.ctrl) return;  // the click only toggled the option

  if (rebar_edited_) {
    Step(CalcStep::kBuildModels);
    RunAnalysisNow();
    AfterAnalysis();
    ops_.RefreshRcCheckPage();
  }

  overrides_.fill(0.0);
  if (keys.alt) {
    std::optional<std::string> answer =
        ui_.InputText("応力度/耐力、入力", "応力度/耐力　σs, τc, Mud, Vcd, Vsd", override_text_);
    if (answer) {
      override_text_ = *answer;
      const std::string text = *answer + ",,,,";
      std::size_t pos = 0;
      for (int k = 0; k < kOverrideCount; ++k) {
        const std::size_t comma = text.find(',', pos);
        overrides_[static_cast<std::size_t>(k)] =
            ReadReal(std::string_view(text).substr(pos, comma - pos));
        pos = comma + 1;
      }
    }
  }
  ops_.RunSectionChecks(overrides_);
  ops_.ShowPreview();
  // The report holds its pages now; the overrides must not outlive it.
  const bool overridden =
      std::any_of(overrides_.begin(), overrides_.end(), [](double v) { return v != 0; });
  overrides_.fill(0.0);
  if (overridden) ops_.RunSectionChecks(overrides_);
}

}  // namespace vaultra
