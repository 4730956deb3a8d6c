/*
 * Implements the figure canvas. Each view key has one QTransform in views_, created as the
 * identity on its first lookup; because views_ is mutable and read through operator[], const
 * readers such as view() and zoom() also create it. The wheel, the left-button drag and the three
 * actions change the current key's transform only through ZoomAt, PanBy and Fit, and each of these
 * repaints. paintEvent either applies that transform to the painter or leaves it to the draw
 * function; a world figure's draw function then calls SetupCanvasFigure to turn the transform into
 * a world window. The press, move and release handlers share down_, last_, pressed_ and dragging_
 * to tell a click, which becomes a pick, from a drag.
 */
#include "gui/figure_canvas.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "draw/figures.h"
#include "draw/print_engine.h"

namespace vaultra::gui {

FigureCanvas::FigureCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Paint1"));
  setAccessibleName(QStringLiteral(u"図"));
  setMinimumSize(200, 150);
  setMouseTracking(true);
  fit_button_ = new QToolButton(this);
  fit_button_->setText(QStringLiteral(u"全体表示"));
  fit_button_->setAccessibleName(QStringLiteral(u"全体表示"));
  fit_button_->move(4, 4);
  connect(fit_button_, &QToolButton::clicked, this, &FigureCanvas::Fit);
  // The usual view keys of a desktop program; active while the canvas's
  // page is on screen (the other pages' canvases are hidden).
  auto add = [this](const QString& text, const QList<QKeySequence>& keys, auto slot) {
    auto* a = new QAction(text, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, slot);
    addAction(a);
  };
  // Ctrl+= is bound as well as Ctrl++, for keyboards on which + is a shifted =.
  add(QStringLiteral(u"拡大"),
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      [this] { ZoomAt(QRectF(rect()).center(), 1.25); });
  add(QStringLiteral(u"縮小"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      [this] { ZoomAt(QRectF(rect()).center(), 1 / 1.25); });
  add(QStringLiteral(u"全体表示"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { Fit(); });
  // The three actions added above also make up the right-click menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  fit_button_->setToolTip(QStringLiteral(u"全体表示 (Ctrl+0)"));
}

void FigureCanvas::SetViewKey(const std::string& key) {
  if (key == key_) return;
  key_ = key;
  update();
}

void FigureCanvas::Fit() {
  // The identity transform is the fitted view, with zoom 1 and no pan.
  views_[key_] = QTransform();
  update();
}

double FigureCanvas::zoom() const {
  const QTransform& v = views_[key_];
  // For a uniform scale s the determinant is s squared, so its root gives s back: two 1.25 steps
  // give a determinant of 2.4414 and a zoom of 1.5625.
  return std::sqrt(std::fabs(v.determinant()));
}

void FigureCanvas::ZoomAt(QPointF at, double factor) {
  // Zero, negative, NaN and infinite factors leave the view unchanged.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const double now = zoom();
  // The factor is cut down so that the resulting zoom stays within 0.5..40. For example, at zoom
  // 36 a factor of 1.25 would give 45, so the factor becomes 40/36, about 1.11.
  if (now > 0) factor = std::clamp(now * factor, kMinZoom, kMaxZoom) / now;
  QTransform& v = views_[key_];
  // Scale about `at`: the point under the mouse stays where it is.
  v = v * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
      QTransform::fromTranslate(at.x(), at.y());
  update();
}

void FigureCanvas::PanBy(QPointF delta) {
  QTransform& v = views_[key_];
  // The translation is applied after the current view, so delta is in canvas pixels whatever the
  // zoom.
  v = v * QTransform::fromTranslate(delta.x(), delta.y());
  update();
}

bool FigureCanvas::ToFit(QPointF canvas, QPointF* fit) const {
  bool ok = false;
  // A singular view, such as a zero scale, cannot be undone, and no point is produced.
  const QTransform inv = views_[key_].inverted(&ok);
  if (!ok) return false;
  *fit = inv.map(canvas);
  return std::isfinite(fit->x()) && std::isfinite(fit->y());
}

void FigureCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // A canvas laid out to nothing has nothing to fit a figure into.
  if (width() < 2 || height() < 2 || !draw_) return;
  // Only paints that reach the draw function are counted.
  ++paint_count_;
  p.setRenderHint(QPainter::Antialiasing, true);
  // With painter zoom the view is applied here; otherwise the draw function gets an untransformed
  // painter and puts the view into its world window.
  if (painter_zoom_) p.setTransform(views_[key_]);
  draw_(p, rect());
}

void FigureCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  dragging_ = false;
  // down_ anchors the click and drag thresholds; last_ is the point the next pan step is measured
  // from.
  down_ = last_ = e->position();
}

void FigureCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_) return;
  const QPointF d = e->position() - down_;
  // A drag starts once the pointer is more than 6 pixels from the press on either axis; smaller
  // moves do not pan.
  if (!dragging_ && (std::abs(d.x()) > kDragStart || std::abs(d.y()) > kDragStart))
    dragging_ = true;
  if (dragging_) {
    PanBy(e->position() - last_);
    last_ = e->position();
  }
}

void FigureCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  const QPointF d = e->position() - down_;
  // Any release after a drag, or more than 5 pixels from the press, is not a pick.
  if (dragging_ || std::abs(d.x()) > kClickSlop || std::abs(d.y()) > kClickSlop) return;
  if (!painter_zoom_) {
    // The world window already holds the view, so the canvas position is the figure's own pixel.
    emit picked(e->position());
    return;
  }
  QPointF fit;
  if (ToFit(e->position(), &fit)) emit picked(fit);
}

void FigureCanvas::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  if (dy == 0) return;
  ZoomAt(e->position(), dy > 0 ? 1.1 : 1 / 1.1);
  e->accept();
}

bool SetupCanvasFigure(PrintEngine& pe, Figure& fig, const FigureCanvas& canvas, const QRect& r,
                       DrawTarget* target) {
  // Recording follows the canvas setting; slot 11 is selected before the first set-up, and the
  // canvas remembers this engine as the last one recorded.
  pe.recording = canvas.recording_;
  if (canvas.recording_) {
    pe.records().Select(11);
    canvas.recorded_ = &pe;
  }
  // The first set-up fits the figure into r. With no view, or with painter zoom, that fitted
  // window is final.
  if (!SetupFigure(pe, fig, kFigureNew, r.width(), r.height(), 0, target)) return false;
  const QTransform& v = canvas.view();
  if (v.isIdentity() || canvas.painter_zoom()) return true;
  bool ok = false;
  const QTransform inv = v.inverted(&ok);
  if (!ok) return true;
  // The fitted window's page rectangle in pixels, taken back through the
  // view: the fit pixels it is to show, and their world corners. The
  // rectangle keeps its proportions, so the fitted window maps it exactly.
  const WorldWindow& w = pe.window();
  const QRectF page(QPointF(pe.PxX(w.a), pe.PxY(w.b)), QPointF(pe.PxX(w.c), pe.PxY(w.d)));
  // The inverse view maps the page rectangle back to the part of the fitted figure that is on
  // screen; for example, a 2x zoom about the centre gives the middle half in each direction.
  const QRectF shown = inv.mapRect(page.normalized());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  PixelToWorld(pe, shown.left(), shown.top(), x0, y0);
  PixelToWorld(pe, shown.right(), shown.bottom(), x1, y1);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return true;
  FigureView view{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  // Each failure from here on keeps the fitted set-up that was already made rather than returning
  // false.
  if (view.Empty()) return true;
  if (canvas.recording_) pe.records().Select(11);  // the fitted set-up's clearing is not shown
  // The second set-up draws the computed world rectangle into the same pixel rectangle, so the
  // geometry scales while the texts keep their size.
  return SetupFigure(pe, fig, kFigureNew, r.width(), r.height(), kFigureUseStoredView, target,
                     &view);
}

}  // namespace vaultra::gui
