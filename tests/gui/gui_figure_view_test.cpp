// The figures on screen: the report's overlap test on the recording of each
// page's figure (no label printed over another label or a number), the
// least text height, and the view keys and zoom of the canvas: a zoomed
// world figure keeps its texts' size while its geometry spreads, so the
// 24-centre-block facility crowded at the fitted scale reads when zoomed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/number.h"
#include "draw/report_test_util.h"
#include "gui/figure_canvas.h"
#include "gui/form_page.h"
#include "gui/main_window.h"
#include "gui/rc_page_view.h"
#include "gui_support.h"

namespace vaultra::gui {
namespace {

struct FigureView : test::WindowFixture {
  FigureView() : WindowFixture("figview") {}

  static FigureCanvas* CanvasOf(MainWindow* w, Page p) {
    if (p == Page::kRcCheck) return w->rc_page() ? w->rc_page()->canvas() : nullptr;
    FormPage* fp = w->FormPageOf(p);
    return fp ? fp->canvas() : nullptr;
  }
  // The canvas of a page painted once with its recording on.
  static const PrintEngine* Paint(MainWindow* w, Page p) {
    w->PageButton(p)->click();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    FigureCanvas* c = CanvasOf(w, p);
    if (!c) return nullptr;
    c->SetRecording(true);
    c->grab();
    c->SetRecording(false);
    return c->recorded();
  }
  // The report's overlap test over the glyphs that lie on the canvas (a
  // zoomed figure records the ones beyond its edges too).
  static std::vector<std::string> VisibleOverprints(const PrintEngine& pe, QSize size) {
    PrintEngine shown;
    shown.records().Select(11);
    for (const PageCommand& c : pe.records().Slot(11))
      if (c.cmd == Cmd::kSetFont || (c.cmd == Cmd::kGlyph && c.v[0] >= 0 && c.v[1] >= 0 &&
                                     c.v[0] < size.width() && c.v[1] < size.height()))
        shown.records().Append(c);
    return vaultra::test::Overprints(shown, 11, 0, 1 << 30, 3);
  }
  // The least font height (pixels) a glyph of the recording is drawn in.
  static int LeastTextHeight(const PrintEngine& pe) {
    int least = 1 << 30, height = 0;
    for (const PageCommand& c : pe.records().Slot(11)) {
      if (c.cmd == Cmd::kSetFont) height = c.v[0];
      if (c.cmd == Cmd::kGlyph && c.text != " ") least = std::min(least, height);
    }
    return least;
  }
};

constexpr Page kFigurePages[] = {Page::kModel, Page::kDimensions,  Page::kPoints,
                                 Page::kLoads, Page::kMemberForce, Page::kRcCheck};

// Fitted at both laptop sizes, on a box and a stand facility: no two texts
// of any page's figure overprint and none is smaller than 12 pixels (2 mm
// of the 180 mm the figure spans across about 1100 pixels).
TEST_F(FigureView, FittedFiguresHaveNoOverprintAndLegibleTexts) {
  for (const char* sample : {"box_three_boxes.vt1", "stand_two_slabs.vt1"}) {
    auto w = Window(sample);
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
      w->resize(size);
      w->show();
      for (Page p : kFigurePages) {
        SCOPED_TRACE(std::string(sample) + " page " + std::to_string(static_cast<int>(p)) + " " +
                     std::to_string(size.width()));
        const PrintEngine* pe = Paint(w.get(), p);
        ASSERT_NE(pe, nullptr);
        EXPECT_GT(vaultra::test::Glyphs(*pe, 11).size(), 10u);
        const std::vector<std::string> hits = VisibleOverprints(*pe, CanvasOf(w.get(), p)->size());
        EXPECT_TRUE(hits.empty()) << hits.size() << " first " << Cp932ToUtf8(hits.front());
        EXPECT_GE(LeastTextHeight(*pe), 12);
        // Screenshots for a look, when asked for.
        if (const char* shots = std::getenv("VAULTRA_FIG_SHOTS"))
          w->grab().save(QString::fromStdString(
              Format("%s/%s_%d_%d.png", shots, sample, static_cast<int>(p), size.width())));
      }
    }
  }
}

// 24 centre blocks: fitted, the frame's labels crowd (the test sees it);
// zoomed eight times about the middle of the canvas the same pages show no
// overprint, with the texts at their fitted size; "全体表示" (Ctrl+0) and
// the view keys bring the fitted view back.
TEST_F(FigureView, CrowdedFacilityReadsWhenZoomed) {
  auto w = Window("box_three_boxes.vt1");
  w->resize(1280, 720);
  w->show();
  FormPage* model = w->FormPageOf(Page::kModel);
  auto* su = qobject_cast<QLineEdit*>(model->WidgetOf("Ed_blkSu"));
  ASSERT_NE(su, nullptr);
  su->setText(QStringLiteral("24"));
  emit model->edited(QStringLiteral("Ed_blkSu"));
  ASSERT_GT(state.transverse.member_count, 200);
  for (Page p : {Page::kModel, Page::kLoads, Page::kMemberForce, Page::kRcCheck}) {
    SCOPED_TRACE(static_cast<int>(p));
    const PrintEngine* fitted = Paint(w.get(), p);
    FigureCanvas* c = CanvasOf(w.get(), p);
    ASSERT_NE(fitted, nullptr);
    const int fitted_height = LeastTextHeight(*fitted);
    EXPECT_GT(VisibleOverprints(*fitted, c->size()).size(), 20u);
    c->ZoomAt(QPointF(c->width() * 0.5, c->height() * 0.5), 8);
    EXPECT_NEAR(c->zoom(), 8, 1e-9);
    const PrintEngine* zoomed = Paint(w.get(), p);
    const std::vector<std::string> hits = VisibleOverprints(*zoomed, c->size());
    EXPECT_TRUE(hits.empty()) << hits.size() << " first " << Cp932ToUtf8(hits.front());
    EXPECT_EQ(LeastTextHeight(*zoomed), fitted_height);
    // The wheel zooms about the mouse, within the limits; Ctrl+0 fits.
    for (int i = 0; i < 40; ++i) {
      QWheelEvent wheel(QPointF(10, 10), c->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(c, &wheel);
    }
    EXPECT_NEAR(c->zoom(), FigureCanvas::kMaxZoom, 1e-9);
    QAction* fit = nullptr;
    for (QAction* a : c->actions())
      if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_0)) fit = a;
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), QStringLiteral(u"全体表示"));
    fit->trigger();
    EXPECT_TRUE(c->view().isIdentity());
  }
}

}  // namespace
}  // namespace vaultra::gui
