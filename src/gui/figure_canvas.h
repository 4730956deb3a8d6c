// The canvas of a page's picture: the page draws its figure fitted into the
// canvas ("fit" pixels); the canvas keeps the user's view on top of it —
// wheel zoom about the mouse (1.1 a notch), pan by a left-button drag,
// "全体表示" (Ctrl+0) back to the fitted view, "拡大" (Ctrl++) and "縮小"
// (Ctrl+-) about the centre, the three also in the context menu — and turns
// a click that did not drag into a pick. Each view key (one per model
// shown) keeps its own view.
//
// A world figure takes the view into its world window (SetupCanvasFigure):
// the geometry zooms and the texts keep their size, so labels crowded at
// the fitted scale come apart. A picture drawn in page millimetres (the
// ground column) is zoomed by the painter instead (SetPainterZoom).
#pragma once

#include <QPointF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

class QToolButton;

namespace vaultra {
class PrintEngine;
struct Figure;
class DrawTarget;
}  // namespace vaultra

namespace vaultra::gui {

class FigureCanvas : public QWidget {
  Q_OBJECT
 public:
  using DrawFn = std::function<void(QPainter&, const QRect&)>;
  explicit FigureCanvas(QWidget* parent = nullptr);

  void SetDraw(DrawFn draw) { draw_ = std::move(draw); }
  // Selects the stored view of a model ("yoko", "tate", ...).
  void SetViewKey(const std::string& key);
  const QTransform& view() const { return views_[key_]; }
  void Fit();
  // Zoom by `factor` about a canvas point (kept within kMinZoom..kMaxZoom of
  // the fitted scale); pan by a pixel offset.
  void ZoomAt(QPointF at, double factor);
  void PanBy(QPointF delta);
  // A canvas point in fit pixels (the view undone); nullopt-like false when
  // the view cannot be undone.
  bool ToFit(QPointF canvas, QPointF* fit) const;
  // The view's scale against the fitted figure (1: fitted).
  double zoom() const;
  // True: the painter applies the view (a picture in page millimetres).
  void SetPainterZoom(bool on) { painter_zoom_ = on; }
  bool painter_zoom() const { return painter_zoom_; }
  int paint_count() const { return paint_count_; }
  // Tests: the world figures painted on this canvas also record their
  // commands in slot 11 of their engine, the last paint's engine kept.
  void SetRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  const PrintEngine* recorded() const { return recorded_; }

  static constexpr int kClickSlop = 5;  // a click moves at most this far
  static constexpr int kDragStart = 6;  // a drag starts beyond this
  static constexpr double kMinZoom = 0.5, kMaxZoom = 40;

 signals:
  // A click, in the pixels the figure was drawn in: the canvas's own for a
  // world figure (its window holds the view), fit pixels with painter zoom.
  void picked(QPointF at);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  DrawFn draw_;
  mutable std::map<std::string, QTransform> views_;
  std::string key_ = "default";
  QPointF down_, last_;
  bool pressed_ = false, dragging_ = false;
  int paint_count_ = 0;
  bool painter_zoom_ = false;
  bool recording_ = false;
  mutable const PrintEngine* recorded_ = nullptr;
  friend bool SetupCanvasFigure(PrintEngine&, Figure&, const FigureCanvas&, const QRect&,
                                DrawTarget*);
  QToolButton* fit_button_ = nullptr;
};

// Sets a world figure up on a canvas's paint (SetupFigure's kFigureNew
// into rect r): fitted, then with the canvas's view as its world window.
// False when the canvas has no room (nothing is drawn).
bool SetupCanvasFigure(PrintEngine& pe, Figure& fig, const FigureCanvas& canvas, const QRect& r,
                       DrawTarget* target);

}  // namespace vaultra::gui
