// The page switch without the window: which calculation step runs when
// the user moves between pages or asks for the report preview. The steps
// themselves are CalculationOps' (app/calc/calculation_ops.h).
#pragma once

#include <array>
#include <string>

#include "app/calc/page_table.h"
#include "app/ui.h"

namespace vaultra {

// The five check overrides of the report preview (σs, τc, Mud, Vcd, Vsd).
constexpr int kOverrideCount = 5;
using CheckOverrideValues = std::array<double, kOverrideCount>;

// The calculation steps the page switch takes; CalculationOps
// (app/calc/calculation_ops) implements them. Every step does nothing here.
class CalculationSteps {
 public:
  virtual ~CalculationSteps() = default;
  virtual void CommitInputs(Page) {}
  virtual void OtherChecksPrepare() {}        // block weight and Po
  virtual void OtherChecksInput() {}          // the other-checks page's CommitInputs
  virtual void OtherChecksResultRefresh() {}  // after the analysis
  virtual void BuildModels() {}
  virtual void RunAnalysis(bool /*internal_solver*/) {}
  virtual void SaveResumeFile() {}
};

// The steps by name, for whoever shows their progress.
enum class CalcStep {
  kCommitInputs,
  kOtherChecksPrepare,
  kOtherChecksInput,
  kOtherChecksResultRefresh,
  kBuildModels,
  kRunAnalysis,
  kSaveResumeFile,
};

// What else the page switch calls: the window's part, told before and after
// every step. A navigator built on one NavigationOps takes its steps from it
// as well (tests record them so). Every operation does nothing here.
class NavigationOps : public CalculationSteps {
 public:
  virtual void StepStarting(CalcStep) {}
  virtual void StepDone(CalcStep) {}
  virtual bool ShearCheckAt2d() const { return false; }  // the model page's "２･ｄ" option
  virtual void ShowCoverMessage(bool /*visible*/) {}  // the RC check page's cover note, drawn black
  virtual void FormShow(Page, int /*selector*/) {}    // 2 enter, 1 leave
  virtual void SetOpenEnabled(bool) {}
  virtual void SetPreviewEnabled(bool) {}
  virtual void RepaintMemberForce() {}
  virtual void RefreshRcCheckPage() {}  // refresh and repaint
  // The transverse section checks, with the preview's check overrides
  // (σs, τc, Mud, Vcd, Vsd; a non-zero value replaces the computed one).
  virtual void RunSectionChecks(const CheckOverrideValues& /*overrides*/) {}
  virtual void ShowPreview() {}  // builds the report and shows it
};

// Which control started the report preview.
enum class PreviewSender { kButton, kPrintSwK, kPrintSwT };

class Navigator {
 public:
  Navigator(NavigationOps& ops, Ui& ui, bool demo_mode) : Navigator(ops, ops, ui, demo_mode) {}
  // The steps from `steps`, everything else from `ops`.
  Navigator(CalculationSteps& steps, NavigationOps& ops, Ui& ui, bool demo_mode)
      : steps_(steps), ops_(ops), ui_(ui), demo_mode_(demo_mode) {}

  // The page switch (buttons 1..11).
  void PageSelectClick(Page sender);
  // Recompute the current page.
  void DemoModeClick();
  // The report preview. Overrides typed with Alt held reach the checks of
  // this one report build only: they are cleared after it, and the checks
  // run again without them, so no later page or calculation sees them.
  void PreviewClick(PreviewSender sender);

  // The RC check page marks its rebar inputs as edited.
  void SetRebarEdited() { rebar_edited_ = true; }

  Page current() const { return current_; }
  bool rebar_edited() const { return rebar_edited_; }
  bool open_enabled() const { return open_enabled_; }
  bool preview_enabled() const { return preview_enabled_; }
  bool demo_mode() const { return demo_mode_; }
  // The solver choice of the last RunAnalysis.
  bool internal_solver() const { return internal_solver_; }
  // The overrides in force (zero except while a preview is being built).
  const std::array<double, kOverrideCount>& overrides() const { return overrides_; }

 private:
  void RunAnalysisNow();
  void AfterAnalysis();
  // One step, with the window told before and after it.
  void Step(CalcStep step, Page page = Page::kModel);

  CalculationSteps& steps_;
  NavigationOps& ops_;
  Ui& ui_;
  bool demo_mode_;
  Page current_ = Page::kModel;
  bool rebar_edited_ = false;
  bool open_enabled_ = true;
  bool preview_enabled_ = false;
  bool internal_solver_ = false;
  std::array<double, kOverrideCount> overrides_{};
  std::string override_text_;  // the previous answer of the override box
};

extern const char* const kCoverMessage;

}  // namespace vaultra
