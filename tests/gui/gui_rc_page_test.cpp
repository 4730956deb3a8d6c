// The RC check and rebar page in the window: a bar count typed into the
// inline editor and left by a click elsewhere changes the ratio at once,
// survives the save, and `vaultra calc` on the saved file agrees; the
// controls carry their captions; both tabs render on the samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/calc/design_run.h"
#include "app/document/project_file.h"
#include "app/pages/page_logic_impl.h"
#include "core/cp932.h"
#include "core/number.h"
#include "gui/main_window.h"
#include "gui/rc_page_view.h"
#include "gui_support.h"

namespace vaultra::gui {
namespace {

namespace fs = std::filesystem;

struct RcWindow : test::WindowFixture {
  RcWindow() : WindowFixture("rcgui") {}

  // The window on the RC page of a sample, calculated through the page switch.
  std::unique_ptr<MainWindow> Open(const char* sample) {
    auto w = Window(sample);
    w->resize(1280, 768);
    w->show();
    w->PageButton(Page::kRcCheck)->click();
    QApplication::processEvents();
    return w;
  }
  // A click elsewhere: the focus leaves the editor.
  static void ClickElsewhere(RcPageView* v) {
    QWidget* other = v->tabs()->tabBar();
    other->setFocusPolicy(Qt::StrongFocus);
    other->setFocus();
    QApplication::processEvents();
    if (v->editor()->isVisible()) {  // no window focus on this platform: the event itself
      QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
      QApplication::sendEvent(v->editor(), &out);
    }
  }
  static int RowOf(const RebarList& l, int m) {
    for (std::size_t i = 0; i < l.pair_member.size(); ++i)
      if (l.pair_member[i] == m) return 2 + 2 * static_cast<int>(i);
    return -1;
  }
};

double JsonRatio(const fs::path& json, int member, int combination) {
  std::ifstream in(json);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const std::regex re("\\{\"member\": " + std::to_string(member) + ",[^\\n]*\"combination\": " +
                      std::to_string(combination) + ",[^\\n]*\"ratio\": ([-0-9.e+]+)");
  std::smatch m;
  return std::regex_search(text, m, re) ? std::stod(m[1]) : -1;
}

TEST_F(RcWindow, EditedBarCountChangesTheRatioOnFocusLossAndCalcOfTheSavedFileAgrees) {
  auto w = Open("box_three_boxes.vt1");
  RcPageView* v = w->rc_page();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(w->calculation().analysed());
  ASSERT_FALSE(v->rebar_list().failed);
  // An end-block side wall, outer face.
  int m = 0;
  for (int k = 1; k <= state.transverse.member_count && !m; ++k)
    if (MemberTypeCode(state.transverse.Member(k).type) == 1) m = k;
  ASSERT_NE(m, 0);
  const int row = RowOf(v->rebar_list(), m) + 1;
  const QString before = v->rebar_grid()->item(row, 8)->text();
  const double count = state.transverse.Section(m).Current(7);

  emit v->rebar_grid()->cellClicked(row, 4);  // the count of layer 1
  ASSERT_TRUE(v->editor()->isVisible());
  EXPECT_EQ(v->editor()->text(), QString::fromStdString(Format("%0.2f", count)));
  v->editor()->setText(QString::number(count / 2));
  ClickElsewhere(v);
  EXPECT_FALSE(v->editor()->isVisible());
  EXPECT_DOUBLE_EQ(state.transverse.Section(m).Current(7), count / 2);
  const QString after = v->rebar_grid()->item(row, 8)->text();
  EXPECT_GT(after.toDouble(), before.toDouble() * 1.3) << before.toStdString();

  // A value typed and not left is taken by the save.
  emit v->rebar_grid()->cellClicked(row, 6);
  v->editor()->setText(QStringLiteral("0"));
  const fs::path saved = dir / "edited.vt1";
  w->SetSaveDialog([&] { return std::optional<std::string>(saved.string()); });
  w->SaveAs();
  ASSERT_TRUE(fs::exists(saved));

  // The window's verdict of the member equals the command line's on the saved file.
  const std::vector<MemberVerdict> verdicts =
      MemberVerdicts(w->calculation().run(), state.transverse);
  double window_ratio = -1;
  for (const MemberVerdict& mv : verdicts)
    if (mv.member == m && mv.combination == 0) window_ratio = mv.ratio;
  const fs::path json = dir / "calc.json";
  // The window here runs in demo mode: the command line runs the same solver.
  const std::string cmd = std::string(VAULTRA_EXE) + " calc --internal '" + saved.string() +
                          "' --json '" + json.string() + "' --work-dir '" + (dir / "cli").string() +
                          "' > /dev/null 2>&1";
  (void)std::system(cmd.c_str());
  ASSERT_TRUE(fs::exists(json));
  const double cli_ratio = JsonRatio(json, m, 0);
  ASSERT_GT(cli_ratio, 0);
  EXPECT_NEAR(window_ratio, cli_ratio, 1e-5 * std::max(1.0, cli_ratio));
}

TEST_F(RcWindow, TheTypedValueIsTakenBeforeAPageSwitch) {
  auto w = Open("stand_two_slabs.vt1");
  RcPageView* v = w->rc_page();
  const int m = 1;
  const int row = RowOf(v->rebar_list(), m);
  emit v->rebar_grid()->cellClicked(row, 2);  // inner cover
  v->editor()->setText(QStringLiteral("66"));
  w->PageButton(Page::kOtherChecks)->click();
  QApplication::processEvents();
  EXPECT_EQ(state.transverse.Section(m).Current(18), 66);
  // Enter moves on to the next column with the editor open there.
  w->PageButton(Page::kRcCheck)->click();
  QApplication::processEvents();
  const int r2 = RowOf(v->rebar_list(), m);
  emit v->rebar_grid()->cellClicked(r2, 3);
  v->editor()->setText(QStringLiteral("14"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(v->editor(), &enter);
  EXPECT_EQ(state.transverse.Section(m).Current(14), 16);
  EXPECT_TRUE(v->editor()->isVisible());
}

TEST_F(RcWindow, ControlsCarryTheirCaptionsAndStepsStayWithinTheMembers) {
  auto w = Open("stand_two_slabs.vt1");
  RcPageView* v = w->rc_page();
  const std::vector<std::u16string> names = {u"配筋変更", u"応力度表",   u"常 時",     u"L1地震時",
                                             u"L2地震時", u"モーメント", u"せん断力",  u"(+)",
                                             u"(-)",      u"部材切替",   u"配筋の入力"};
  for (const std::u16string& n : names) {
    bool hit = false;
    for (QWidget* c : v->findChildren<QWidget*>())
      if (c->accessibleName() == QString::fromStdU16String(n)) hit = true;
    EXPECT_TRUE(hit) << QString::fromStdU16String(n).toStdString();
  }
  EXPECT_EQ(v->rebar_grid()->accessibleName(), QStringLiteral(u"配筋変更"));
  EXPECT_EQ(v->stress_grid()->accessibleName(), QStringLiteral(u"応力度表"));

  v->tabs()->setCurrentIndex(1);
  EXPECT_GT(v->stress_grid()->columnCount(), 3);
  v->StepMember(-1);  // from member 1 back to the last long member
  EXPECT_EQ(v->page().selected_member(), state.transverse.member_count);
  EXPECT_EQ(v->stress_grid()->item(0, 2)->text(),
            QString::fromStdString(Format("No%3d", state.transverse.member_count)));

  // Screenshots of both tabs for a look, when asked for.
  if (const char* shots = std::getenv("VAULTRA_RC_SHOTS")) {
    for (const char* sample : {"stand_two_slabs", "box_three_boxes"}) {
      auto s = Open((std::string(sample) + ".vt1").c_str());
      for (int tab = 0; tab < 2; ++tab) {
        s->rc_page()->tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        s->grab().save(QString::fromStdString(std::string(shots) + "/" + sample +
                                              (tab ? "_stress.png" : "_rebar.png")));
      }
    }
  }
}

// "配筋の提案" on the stand sample, which fails in the normal state: a
// refusal keeps every bar, an acceptance writes the proposal as one undo
// step after which the window's member verdicts all pass, the saved file
// passes `vaultra calc` too, one undo brings back every bar as it was and
// a redo the proposal.
TEST_F(RcWindow, ProposalIsShownAppliedOnConfirmationAndUndoneInOneStep) {
  auto w = Open("stand_two_slabs.vt1");
  RcPageView* v = w->rc_page();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(w->calculation().analysed());
  QPushButton* button = v->propose_button();
  EXPECT_EQ(button->accessibleName(), button->text());
  EXPECT_EQ(button->text(), QStringLiteral(u"配筋の提案"));
  EXPECT_TRUE(button->isEnabled());
  auto failing = [&] {
    int n = 0;
    for (const MemberVerdict& mv : MemberVerdicts(w->calculation().run(), state.transverse))
      if (mv.analysed && !mv.ok) ++n;
    return n;
  };
  ASSERT_GT(failing(), 0) << "the sample was expected to fail before the proposal";
  const std::vector<std::string> before = ProjectFileLines(state, "", logic);
  const int steps = w->undo_steps();

  // Refused: the table was shown, nothing changes.
  QStringList shown;
  bool offered = false;
  v->SetProposalConfirm([&](const QStringList& t, bool changes) {
    shown = t;
    offered = changes;
    return false;
  });
  button->click();
  QApplication::processEvents();
  EXPECT_TRUE(offered);
  ASSERT_GE(shown.size(), 3);  // heading, a face at least, the total
  EXPECT_TRUE(shown.front().contains(QStringLiteral(u"部材群")));
  EXPECT_TRUE(shown.back().startsWith(QStringLiteral(u"合計")));
  EXPECT_EQ(ProjectFileLines(state, "", logic), before);
  EXPECT_EQ(w->undo_steps(), steps);

  // Accepted: every member passes, and the change is one step.
  v->SetProposalConfirm([](const QStringList&, bool changes) { return changes; });
  button->click();
  QApplication::processEvents();
  const std::vector<std::string> proposed = ProjectFileLines(state, "", logic);
  EXPECT_NE(proposed, before);
  EXPECT_EQ(failing(), 0);
  // The work before the proposal may be a step of its own (the run's
  // geometry); the proposal itself is the last one.
  EXPECT_GE(w->undo_steps(), steps + 1);
  EXPECT_TRUE(v->error_label()->text().isEmpty()) << v->error_label()->text().toStdString();

  w->Undo();
  QApplication::processEvents();
  EXPECT_EQ(ProjectFileLines(state, "", logic), before);
  EXPECT_GT(failing(), 0) << "the run's checks follow the restored bars";
  w->Redo();
  QApplication::processEvents();
  EXPECT_EQ(ProjectFileLines(state, "", logic), proposed);

  // The command line agrees on the saved proposal: every check passes (exit 0).
  const fs::path saved = dir / "proposed.vt1";
  w->SetSaveDialog([&] { return std::optional<std::string>(saved.string()); });
  w->SaveAs();
  ASSERT_TRUE(fs::exists(saved));
  const std::string cmd = std::string(VAULTRA_EXE) + " calc --internal '" + saved.string() +
                          "' --work-dir '" + (dir / "cli").string() + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace vaultra::gui
