/*
 * Builds a report once into a PrintEngine through the source's build callback, then replays its
 * recorded pages as images sized to the page area. The scroll bar counts kPreviewSteps per page.
 * Redraw turns the position into a first page and a fraction, fills two page caches, and copies
 * their rows into image_. The area's event filter then paints image_. Rebuild must run before
 * Redraw, because Redraw reads pages_, engine_ and build_; the source's generation decides whether
 * showing or reactivating the window rebuilds. Printing and the PDF replay engine_->records() by
 * slot, so the report is not built again for them.
 */
#include "gui/preview_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <cstring>

#include "draw/pdf_file.h"
#include "draw/report_text.h"
#include "gui/qt_ui.h"
#include "render/render.h"

namespace vaultra::gui {

namespace {

// The packed value is converted by render::ToQColor, and every fill in this file goes through it.
QColor Colour(std::uint32_t bbggrr) {
  return render::ToQColor(bbggrr);
}

// The jump list's own painting: level-1 headings bold with a green top
// line, the others regular; the selected entry on light green.
class JumpDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The chapter flag comes from UserRole + 1, as stored by FillJumpList. A non-chapter row draws
  // its top line in the unselected fill colour, so the line disappears on unselected rows. The
  // text sits 1 px in from the left and 2 px down from the top.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool chapter = index.data(Qt::UserRole + 1).toBool();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, Colour(selected ? 0xA0FF80 : 0xCAE095));
    p->setPen(Colour(chapter ? 0x008000 : 0xCAE095));
    p->drawLine(r.topLeft(), r.topRight());
    QFont f = option.font;
    f.setBold(chapter);
    p->setFont(f);
    p->setPen(Qt::black);
    p->drawText(r.adjusted(1, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  // The height is the font height plus 2, which covers the text's 2 px top offset, and never less
  // than 14 px. Because the list uses uniform item sizes, this one hint serves every row.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(14, QFontMetrics(option.font).height() + 2));
    return s;
  }
};

}  // namespace

// The engine starts empty so that engine() and records() are valid before the first Open. The page
// area has no painting of its own: painting, resizing and the wheel are all handled in
// eventFilter.
PreviewWindow::PreviewWindow(PreviewSource source, QWidget* parent)
    : QWidget(parent, Qt::Window),
      source_(std::move(source)),
      engine_(std::make_unique<PrintEngine>()) {
  setObjectName(QStringLiteral("FmPriPrev"));
  setWindowTitle(QStringLiteral(u"印刷プレビュー"));
  setAccessibleName(QStringLiteral(u"印刷プレビュー"));

  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("Panel2"));
  area_->setAccessibleName(QStringLiteral(u"ページ"));
  area_->setMinimumSize(120, 160);
  // PaintArea fills the whole rectangle, so Qt need not clear the background first.
  area_->setAttribute(Qt::WA_OpaquePaintEvent);
  area_->installEventFilter(this);
  h->addWidget(area_, 1);
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName(QStringLiteral("ScrollBar1"));
  bar_->setAccessibleName(QStringLiteral(u"ページ位置"));
  // One page step is one page in scroll units; ScrollChanged snaps such a step to the top of a
  // page.
  bar_->setPageStep(kPreviewSteps);
  bar_->setSingleStep(1);
  connect(bar_, &QScrollBar::valueChanged, this, &PreviewWindow::ScrollChanged);
  h->addWidget(bar_);

  auto* side = new QWidget(this);
  side->setFixedWidth(300);
  auto* v = new QVBoxLayout(side);
  v->setContentsMargins(4, 0, 0, 0);
  print_panel_ = new QGroupBox(QStringLiteral(u"印刷"), side);
  print_panel_->setAutoFillBackground(true);
  auto* g = new QGridLayout(print_panel_);
  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, print_panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    return b;
  };
  print_all_ = button(QStringLiteral(u"全てのページを印刷"), "BtnPrintAll");
  print_current_ = button(QStringLiteral(u"現在ページの印刷"), "BtnPrintCurrent");
  print_range_ = button(QStringLiteral(u"指定の範囲を印刷"), "BtnPrintHanni");
  save_pdf_ = button(QStringLiteral(u"PDF に保存"), "BtnSavePdf");
  // Each field gets a label in column 0 and the edit in column 1 of the given grid row, and the
  // label is the field's buddy.
  auto edit = [this, g](const QString& caption, const QString& text, const char* name, int row) {
    auto* l = new QLabel(caption, print_panel_);
    auto* e = new QLineEdit(text, print_panel_);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setMaximumWidth(70);
    l->setBuddy(e);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1);
    // Enter moves on to the next control.
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
  };
  g->addWidget(print_all_, 0, 0, 1, 2);
  g->addWidget(print_current_, 1, 0, 1, 2);
  // The start and end texts are only read when the range button is pressed, and they are passed to
  // PrintRange after conversion by Cp.
  range_start_ = edit(QStringLiteral(u"開始ページ"), QStringLiteral("   1"), "EdPrintTop", 2);
  range_end_ = edit(QStringLiteral(u"終了ページ"), QStringLiteral(" 999"), "EdPrintEnd", 3);
  g->addWidget(print_range_, 4, 0, 1, 2);
  g->addWidget(save_pdf_, 5, 0, 1, 2);
  v->addWidget(print_panel_);
  page_by_page_ = new QCheckBox(QStringLiteral(u"ページ単位の表示"), side);
  page_by_page_->setObjectName(QStringLiteral("ckPageDisp"));
  page_by_page_->setAccessibleName(page_by_page_->text());
  page_by_page_->setChecked(true);
  v->addWidget(page_by_page_);
  auto* jl = new QLabel(QStringLiteral(u"目次"), side);
  v->addWidget(jl);
  jump_list_ = new QListWidget(side);
  jump_list_->setObjectName(QStringLiteral("ListJump"));
  jump_list_->setAccessibleName(QStringLiteral(u"目次"));
  jump_list_->setItemDelegate(new JumpDelegate(jump_list_));
  jump_list_->setUniformItemSizes(true);
  QFont mono(QStringLiteral("IPAGothic"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(12);
  jump_list_->setFont(mono);
  jl->setBuddy(jump_list_);
  v->addWidget(jump_list_, 1);
  status_ = new QLabel(side);
  status_->setObjectName(QStringLiteral("lbPages"));
  status_->setAccessibleDescription(QStringLiteral("lbPages"));
  v->addWidget(status_);
  h->addWidget(side);

  connect(print_all_, &QPushButton::clicked, this, &PreviewWindow::PrintAllPages);
  connect(print_current_, &QPushButton::clicked, this, &PreviewWindow::PrintCurrentPage);
  connect(print_range_, &QPushButton::clicked, this, &PreviewWindow::PrintPageRange);
  connect(save_pdf_, &QPushButton::clicked, this, &PreviewWindow::SavePdfClicked);
  // DisplayedPage depends on this box, so the cached page images are dropped and the view is laid
  // out again.
  connect(page_by_page_, &QCheckBox::toggled, this, [this] {
    InvalidateCache();
    Redraw();
  });
  connect(jump_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { JumpClicked(jump_list_->row(item)); });

  // The height is the primary screen's available height minus 64, never less than 400, and 900
  // when there is no screen.
  int height = 900;
  if (QScreen* s = QGuiApplication::primaryScreen()) height = s->availableGeometry().height() - 64;
  resize(1000, std::max(height, 400));
}

PreviewWindow::~PreviewWindow() = default;

// Open always rebuilds. The showEvent that follows calls Refresh, which then finds the generation
// current and only redraws.
void PreviewWindow::Open() {
  Rebuild();
  show();
  raise();
  activateWindow();
}

// Without a generation callback, the pages are never rebuilt here.
void PreviewWindow::Refresh() {
  if (source_.generation && source_.generation() != built_generation_) {
    Rebuild();
    return;
  }
  InvalidateCache();
  Redraw();
}

// Replacing the engine drops the previous build's records. builds_ counts every build, whether or
// not the source has a build callback.
void PreviewWindow::Rebuild() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  engine_ = std::make_unique<PrintEngine>();
  build_ = ReportBuild{};
  if (source_.build) source_.build(*engine_, build_);
  built_generation_ = source_.generation ? source_.generation() : 0;
  ++builds_;
  pages_.contents = build_.contents_pages;
  pages_.body = build_.body_pages;
  pages_.contents_slots = build_.contents_slots;
  jumps_ = JumpEntries(SortedContents(*engine_), pages_.contents);
  FillJumpList();
  status_->setText(
      QStringLiteral(u"表紙・目次 %1 頁・本文 %2 頁").arg(pages_.contents + 1).arg(pages_.body));
  InvalidateCache();
  {
    // The range and value are set without firing ScrollChanged, which would redraw against the old
    // previous_position_. That field is reset below, so the snap test starts from page 0.
    const QSignalBlocker block(bar_);
    bar_->setRange(0, pages_.ScrollMaximum());
    bar_->setValue(0);
  }
  previous_position_ = 0;
  QGuiApplication::restoreOverrideCursor();
  // A hidden window draws when it is shown, at its laid-out size.
  if (isVisible()) Redraw();
}

// An index of -1 marks a cache as empty, so the next FillCache renders its page again.
void PreviewWindow::InvalidateCache() {
  for (Cache& c : cache_) c = Cache{};
}

// Each item keeps its scroll target in UserRole and its chapter flag in UserRole + 1 for the
// delegate; screen readers get the trimmed text.
void PreviewWindow::FillJumpList() {
  jump_list_->clear();
  for (const JumpEntry& e : jumps_) {
    auto* item = new QListWidgetItem(Q(e.text), jump_list_);
    item->setData(Qt::UserRole, e.position);
    item->setData(Qt::UserRole + 1, e.chapter);
    item->setData(Qt::AccessibleTextRole, Q(e.text).trimmed());
  }
}

// Rows outside the jump entries are ignored. JumpScrollPosition turns the entry's position into a
// scroll value, taking the contents pages into account.
void PreviewWindow::JumpClicked(int row) {
  if (row < 0 || row >= static_cast<int>(jumps_.size())) return;
  ScrollTo(JumpScrollPosition(jumps_[static_cast<std::size_t>(row)].position, pages_.contents));
}

// When the value does not change, whether equal or clamped to the same end, valueChanged does not
// fire. Redrawing here means every call still redraws exactly once.
void PreviewWindow::ScrollTo(int p) {
  const int before = bar_->value();
  bar_->setValue(p);  // clamped to the range; a change redraws
  if (bar_->value() == before) Redraw();
}

int PreviewWindow::position() const {
  return bar_->value();
}

// Only a change of exactly +kPreviewSteps from the last position snaps; a step back does not. With
// steps of 20 (twentieths of a page), 25 → 45 gives 45 % 20 = 5, so the position becomes 40. The
// blocker keeps the corrected setValue from calling here again, and Redraw reads the corrected
// value.
void PreviewWindow::ScrollChanged(int value) {
  // After a large step the position snaps to the top of a page.
  if (value == previous_position_ + kPreviewSteps && value % kPreviewSteps != 0) {
    const QSignalBlocker block(bar_);
    value -= value % kPreviewSteps;
    bar_->setValue(value);
  }
  previous_position_ = value;
  Redraw();
}

// The page is rendered at twice the displayed size and then halved. A cache hit needs the same
// index and the same doubled size. For a 300 × 400 view the render is 600 × 798 and the halved
// page is 300 × 399.
void PreviewWindow::FillCache(Cache& c, int index) {
  const int w = 2 * view_.width, h = 2 * view_.height - 2;
  if (c.index == index && c.width == w && c.height == h) return;
  c.index = index;
  c.width = w;
  c.height = h;
  const int slot = pages_.SlotOf(index);
  // A negative slot from SlotOf means there is no recorded page for this index.
  if (slot < 0) {
    // Beyond the last page: an empty page in the background colour.
    c.half = QImage(w / 2, h / 2, QImage::Format_RGB32);
    c.half.fill(Colour(kPreviewBackground));
    return;
  }
  QImage big = render::RenderPage(engine_->records(), slot, w, h, 0xFFFFFF);
  {
    QPainter p(&big);
    p.setPen(Qt::black);
    // The outline's top row is h · 2 / 270, truncated; for h = 798 that is 1596 / 270 = 5.9, so
    // row 5.
    const int top = static_cast<int>(std::trunc(h * 2.0 / 270.0));
    // The outline runs along the last column and row (a QRect of w × h would
    // put them one pixel outside the image).
    p.drawRect(QRect(QPoint(0, top), QPoint(w - 2, h - 2)));
  }
  // The stride is passed in pixels: bytesPerLine divided by the 4 bytes of an RGB32 pixel.
  const std::vector<std::uint32_t> half =
      HalvePixels(reinterpret_cast<const std::uint32_t*>(big.constBits()), big.width(),
                  big.height(), static_cast<int>(big.bytesPerLine() / 4));
  c.half = QImage(big.width() / 2, big.height() / 2, QImage::Format_RGB32);
  // The halved pixels are packed at width per row, while QImage rows may have their own stride, so
  // they are copied row by row.
  for (int y = 0; y < c.half.height(); ++y)
    std::memcpy(c.half.scanLine(y), half.data() + static_cast<std::size_t>(y) * c.half.width(),
                static_cast<std::size_t>(c.half.width()) * 4);
}

void PreviewWindow::Redraw() {
  const QSize area = area_->size();
  // The image is at least 1 × 1, even for an area that has not yet been laid out.
  image_ = QImage(std::max(area.width(), 1), std::max(area.height(), 1), QImage::Format_RGB32);
  image_.fill(Colour(kPreviewBackground));
  view_ = DisplayedPage(area.width(), area.height(), 0, page_by_page_->isChecked());
  const int p = bar_->value();
  if (view_.Drawable()) {
    // q is the position in pages and f the first visible page. With 20 steps and p = 30: q = 1.5
    // and f = 1. Page 1's offset is trunc(−0.5 · height), half above the top, and page 2 starts at
    // trunc(0.5 · height).
    const double q = p * (1.0 / kPreviewSteps);
    const int f = static_cast<int>(std::trunc(q));
    // After a scroll down by one page, the cache holding page f is moved to slot 0 and reused
    // without rendering; only the freed slot is filled, with page f + 1.
    if (f == cache_[0].index + 1 && cache_[0].index >= 0) std::swap(cache_[0], cache_[1]);
    int second_top = 0;
    for (int i = 0; i < 2; ++i) {
      Cache& c = cache_[static_cast<std::size_t>(i)];
      FillCache(c, f + i);
      const int offset = static_cast<int>(std::trunc((f + i - q) * view_.height));
      if (i == 1) second_top = offset;
      // ClipRows keeps the page rows that fall inside the image. The columns are clipped at the
      // image's right edge, counted from view_.left.
      const RowSpan rows = ClipRows(offset, c.half.height(), image_.height());
      const int cols = std::min(c.half.width(), image_.width() - view_.left);
      if (cols <= 0) continue;
      for (int r = 0; r < rows.count; ++r)
        std::memcpy(image_.scanLine(rows.to + r) + static_cast<std::ptrdiff_t>(view_.left) * 4,
                    c.half.constScanLine(rows.from + r), static_cast<std::size_t>(cols) * 4);
    }
    // The gap between two pages.
    const int band_top = (q == f) ? 0 : second_top;
    const RowSpan band = ClipRows(band_top, kPreviewGap, image_.height());
    if (band.count > 0) {
      QPainter painter(&image_);
      painter.fillRect(QRect(view_.left, band.to, view_.width, band.count),
                       Colour(kPreviewBackground));
    }
    current_ = CurrentPage(p, view_.height, area.height(), pages_);
  } else {
    // When the view cannot be drawn, the current page is derived from the position alone, limited
    // to 0 … pages_.Last().
    current_ = std::clamp(p / kPreviewSteps, 0, pages_.Last());
  }
  // A build error is drawn in red over the pages, so it stays visible at any scroll position.
  if (!build_.first_error.empty()) {
    QPainter painter(&image_);
    QFont f = painter.font();
    f.setPixelSize(18);
    painter.setFont(f);
    painter.setPen(Qt::red);
    painter.drawText(QPoint(4, 4 + QFontMetrics(f).ascent()), Q(build_.first_error));
  }
  // current_ counts the cover and contents pages as well; subtracting pages_.contents gives the
  // number shown on the button, which is zero or below on those pages.
  print_current_->setText(QStringLiteral(u"現在ページ(%1)の印刷").arg(current_ - pages_.contents));
  print_current_->setAccessibleName(print_current_->text());
  const int sel = JumpSelection(jumps_, pages_.contents, p);
  {
    // Moving the selection to follow the scroll must not fire the list's change signals.
    const QSignalBlocker block(jump_list_);
    if (sel >= 0 && sel != jump_list_->currentRow()) jump_list_->setCurrentRow(sel);
  }
  area_->update();
}

// image_ can be smaller than the area after a resize while the window is hidden, so the background
// is filled first.
void PreviewWindow::PaintArea() {
  QPainter painter(area_);
  painter.fillRect(area_->rect(), Colour(kPreviewBackground));
  if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

bool PreviewWindow::eventFilter(QObject* o, QEvent* e) {
  if (o == area_) {
    switch (e->type()) {
      case QEvent::Paint:
        PaintArea();
        return true;
      // Returning false lets the area still handle its own resize. A hidden window draws when it
      // is shown, through showEvent and Refresh.
      case QEvent::Resize:
        InvalidateCache();
        if (isVisible()) Redraw();
        return false;
      case QEvent::Wheel: {
        // Each wheel event moves exactly one scroll unit, whatever its angle. Turning the wheel up
        // moves back, and the event is consumed.
        const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (dy != 0) ScrollTo(bar_->value() + (dy > 0 ? -1 : 1));
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(o, e);
}

void PreviewWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Refresh();
}

void PreviewWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Back to the preview after a calculation: the pages follow it.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && source_.generation &&
      source_.generation() != built_generation_)
    Rebuild();
}

// ---- printing --------------------------------------------------------------------

void PreviewWindow::PrintIndices(const std::vector<int>& indices, QWidget* panel) {
  // The list is cleared first, so a cancelled, empty or failed print leaves last_printed() empty.
  last_printed_.clear();
  if (indices.empty()) return;  // an empty range prints nothing
  // The panel turns yellow while the dialog and the printing run. It is restored at the end; the
  // early return above never changes it.
  const QPalette saved = panel->palette();
  QPalette yellow = saved;
  yellow.setColor(QPalette::Window, Qt::yellow);
  panel->setPalette(yellow);
  QPrinter printer(QPrinter::HighResolution);
  printer.setColorMode(QPrinter::Color);
  printer.setDocName(windowTitle());
  bool accepted;
  // When the print_dialog_ hook is set, it sets up the printer and answers in place of the modal
  // dialog.
  if (print_dialog_) {
    accepted = print_dialog_(printer);
  } else {
    QPrintDialog dialog(&printer, this);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (accepted) {
    std::vector<int> page_slots;
    // Preview indices are mapped to the engine's recorded page slots through pages_.
    for (int i : indices) page_slots.push_back(pages_.SlotOf(i));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const bool ok = render::PrintPages(engine_->records(), page_slots, printer, &error);
    QGuiApplication::restoreOverrideCursor();
    if (ok)
      last_printed_ = indices;
    else
      QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
  }
  panel->setPalette(saved);
}

void PreviewWindow::PrintAllPages() {
  PrintIndices(PrintAll(pages_), print_panel_);
}

void PreviewWindow::PrintCurrentPage() {
  // This prints the page that the last Redraw determined to be current.
  PrintIndices({current_}, print_panel_);
}

void PreviewWindow::PrintPageRange() {
  PrintIndices(PrintRange(Cp(range_start_->text()), Cp(range_end_->text()), pages_), print_panel_);
}

bool PreviewWindow::SaveAsPdf(const std::string& path_utf8, std::string* error) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The same writer and the same pages as the command line's report.
  const PdfDocumentInfo info = ReportPdfInfo(*engine_, build_);
  // The pages come from ReportPageSlots(build_) rather than from pages_. The UTF-8 path is
  // converted with Cp for the writer.
  const bool ok = WritePdfFile(engine_->records(), ReportPageSlots(build_),
                               Cp(QString::fromStdString(path_utf8)), 300, error, &info);
  QGuiApplication::restoreOverrideCursor();
  return ok;
}

void PreviewWindow::SavePdfClicked() {
  std::optional<std::string> name;
  if (pdf_dialog_) {
    name = pdf_dialog_();
  } else {
    // The file dialog starts from the source's suggested name, or from nothing when there is no
    // pdf_name callback.
    const QString hint = source_.pdf_name ? QString::fromStdString(source_.pdf_name()) : QString();
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral(u"PDF に保存"), hint,
                                                   QStringLiteral(u"PDF (*.pdf)"));
    if (!f.isEmpty()) name = f.toStdString();
  }
  if (!name || name->empty()) return;
  std::string path = *name;
  // ".pdf" is added unless the last four characters are already ".pdf" in any case. "report"
  // becomes "report.pdf", "A.PDF" stays as it is, and names shorter than four characters always
  // get the suffix.
  if (path.size() < 4 || QString::fromStdString(path.substr(path.size() - 4)).toLower() != ".pdf")
    path += ".pdf";
  std::string error;
  if (!SaveAsPdf(path, &error))
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
}

}  // namespace vaultra::gui
