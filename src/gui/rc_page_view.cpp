/*
 * Shows the reinforced-concrete check page: a force-diagram canvas above two tabs, one with an
 * editable rebar table and one with the stress table of one member. Every view is rebuilt from
 * state_, md_ and the run returned by run_(), which may be null. FillRebarList, FillStressTable
 * and a canvas update follow each change. The rebar table is edited in place: OpenEditor places
 * edit1_ over a cell, and Commit hands the text to page_ and refills everything, with the opening_
 * and committing_ flags stopping re-entry from focus events. The widget reports edits, proposal
 * application and detail requests through its signals. page_ holds the selected member and the
 * edited flag.
 */
#include "gui/rc_page_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

#include "app/calc/design_run.h"
#include "app/calc/navigator.h"
#include "draw/force_diagrams.h"
#include "gui/figure_canvas.h"
#include "gui/qt_ui.h"
#include "render/render.h"

namespace vaultra::gui {

namespace {

// Buttons get ids 0, 1, … in list order, and the first is checked. items must not be empty, since
// button 0 is used unconditionally.
QButtonGroup* Radios(QWidget* parent, QBoxLayout* into, const QString& name, const QString& title,
                     const QStringList& items) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  box->setAccessibleName(title);
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(4, 2, 4, 2);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setAccessibleName(items[i]);
    group->addButton(b, i);
    l->addWidget(b);
  }
  group->button(0)->setChecked(true);
  into->addWidget(box);
  return group;
}

// The header rows belong to the table's own rows, so Qt's headers are hidden. The grid only
// displays: it has no editing or selection, and it takes focus on click only.
QTableWidget* MakeGrid(QWidget* parent, const QString& name, const QString& caption) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  g->setAccessibleName(caption);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  g->setFocusPolicy(Qt::ClickFocus);
  return g;
}

// Fills a table widget from the page's table: texts split at "," into
// lines, colours, bold cells.
void FillGrid(QTableWidget* g, const RcTable& t, int header_rows) {
  g->setRowCount(t.rows);
  g->setColumnCount(t.cols);
  // Columns without a width entry keep their default width.
  for (int c = 0; c < t.cols && c < static_cast<int>(t.widths.size()); ++c)
    g->setColumnWidth(c, t.widths[static_cast<std::size_t>(c)]);
  for (int r = 0; r < t.rows; ++r) {
    // With two header rows, the first row is 16 px high; every other row is 18 px.
    g->setRowHeight(r, r == 0 && header_rows == 2 ? 16 : 18);
    for (int c = 0; c < t.cols; ++c) {
      const RcCell& cell = t.At(c, r);
      // Items are reused across refills and created only for cells not yet filled.
      auto* item = g->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        g->setItem(r, c, item);
      }
      item->setText(Q(cell.shown).replace(QLatin1Char(','), QLatin1Char('\n')));
      item->setTextAlignment(Qt::AlignCenter);
      item->setBackground(render::ToQColor(cell.bg));
      item->setForeground(render::ToQColor(cell.fg));
      QFont f = item->font();
      f.setBold(cell.bold);
      item->setFont(f);
    }
  }
}

// The proposal's table in a fixed-pitch font (its columns are aligned by
// characters), "適用" and "キャンセル"; true when applied. Without changes
// only "閉じる".
bool ConfirmProposal(QWidget* parent, const QStringList& table, bool changes) {
  QDialog dlg(parent);
  const QString title = QStringLiteral(u"配筋の提案");
  dlg.setWindowTitle(title);
  dlg.setAccessibleName(title);
  auto* v = new QVBoxLayout(&dlg);
  auto* lead = new QLabel(changes ? QStringLiteral(u"次の配筋に変更しますか？")
                                  : QStringLiteral(u"変更する配筋はありません。"),
                          &dlg);
  lead->setAccessibleName(lead->text());
  v->addWidget(lead);
  auto* text = new QPlainTextEdit(&dlg);
  text->setObjectName(QStringLiteral("ProposalTable"));
  text->setAccessibleName(title);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("IPAGothic"));
  mono.setStyleHint(QFont::Monospace);
  mono.setFixedPitch(true);
  text->setFont(mono);
  text->setPlainText(table.join(QLatin1Char('\n')));
  v->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(&dlg);
  if (changes) {
    QPushButton* ok = buttons->addButton(QStringLiteral(u"適用"), QDialogButtonBox::AcceptRole);
    ok->setAccessibleName(ok->text());
    QPushButton* no =
        buttons->addButton(QStringLiteral(u"キャンセル"), QDialogButtonBox::RejectRole);
    no->setAccessibleName(no->text());
    // Making cancel the default button means Enter alone changes nothing.
    no->setDefault(true);  // Enter alone changes nothing
  } else {
    QPushButton* close =
        buttons->addButton(QStringLiteral(u"閉じる"), QDialogButtonBox::RejectRole);
    close->setAccessibleName(close->text());
  }
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  v->addWidget(buttons);
  // Wide enough for a whole line, within the screen.
  const QFontMetrics fm(mono);
  int w = 0;
  for (const QString& l : table) w = std::max(w, fm.horizontalAdvance(l));
  // With no parent screen, a 1280 × 720 area is assumed.
  const QRect screen =
      parent && parent->screen() ? parent->screen()->availableGeometry() : QRect(0, 0, 1280, 720);
  // Width is the widest line plus 60, at most the screen width minus 40. Height is (lines + 2)
  // line spacings plus 110, at most the screen height minus 80. For 10 lines at 16 px spacing: 16
  // · 12 + 110 = 302.
  dlg.resize(std::min(w + 60, screen.width() - 40),
             std::min(fm.lineSpacing() * (static_cast<int>(table.size()) + 2) + 110,
                      screen.height() - 80));
  // Without changes, only a reject button exists, and the result is false even if the dialog were
  // accepted.
  return dlg.exec() == QDialog::Accepted && changes;
}

}  // namespace

RcPageView::RcPageView(ProjectState& state, const MasterData& md, std::function<CalcRun*()> run,
                       QWidget* parent)
    : QWidget(parent), state_(state), md_(md), run_(std::move(run)) {
  setAccessibleName(QStringLiteral(u"応力照査・鉄筋"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  auto* split = new QSplitter(Qt::Vertical, this);
  v->addWidget(split);

  canvas_ = new FigureCanvas(split);
  canvas_->setObjectName(QStringLiteral("Paint1"));
  canvas_->setAccessibleName(QStringLiteral(u"断面力図"));
  canvas_->setMinimumHeight(200);
  // The canvas paints through DrawFigure, and its picks select a member in Picked.
  canvas_->SetDraw([this](QPainter& p, const QRect& r) { DrawFigure(p, r); });
  connect(canvas_, &FigureCanvas::picked, this, &RcPageView::Picked);
  split->addWidget(canvas_);

  tabs_ = new QTabWidget(split);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  split->addWidget(tabs_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);

  // Tab "配筋変更".
  auto* t1 = new QWidget(tabs_);
  t1->setAccessibleName(QStringLiteral(u"配筋変更"));
  auto* v1 = new QVBoxLayout(t1);
  auto* row1 = new QHBoxLayout;
  v1->addLayout(row1);
  js1_ =
      Radios(t1, row1, QStringLiteral("RgJs1"), QStringLiteral(u"荷重状態"),
             {QStringLiteral(u"常 時"), QStringLiteral(u"L1地震時"), QStringLiteral(u"L2地震時")});
  ms1_ = Radios(t1, row1, QStringLiteral("RgMS1"), QStringLiteral(u"断面力"),
                {QStringLiteral(u"モーメント"), QStringLiteral(u"せん断力")});
  tk_err_ = new QLabel(t1);
  tk_err_->setObjectName(QStringLiteral("TkErr"));
  tk_err_->setAccessibleName(QStringLiteral(u"照査結果"));
  row1->addWidget(tk_err_, 1);
  auto* note = new QLabel(QStringLiteral(u"赤字部が鉄筋量の不足箇所です。"), t1);
  note->setStyleSheet(QStringLiteral("color:red"));
  row1->addWidget(note);
  propose_ = new QPushButton(QStringLiteral(u"配筋の提案"), t1);
  propose_->setObjectName(QStringLiteral("BtnPropose"));
  propose_->setAccessibleName(propose_->text());
  propose_->setToolTip(
      QStringLiteral(u"すべての照査を満たす最も軽い配筋を求め、確認のうえ適用します"));
  row1->addWidget(propose_);
  connect(propose_, &QPushButton::clicked, this, &RcPageView::Propose);
  // confirm_ is a replaceable callback. By default it shows the modal ConfirmProposal dialog with
  // this widget as parent.
  confirm_ = [this](const QStringList& table, bool changes) {
    return ConfirmProposal(this, table, changes);
  };
  kaburi_ = new QLabel(Q(kCoverMessage), t1);
  kaburi_->setObjectName(QStringLiteral("lbKaburiMsg"));
  kaburi_->setAccessibleName(Q(kCoverMessage));
  kaburi_->hide();
  v1->addWidget(kaburi_);
  grid1_ = MakeGrid(t1, QStringLiteral("Grid1"), QStringLiteral(u"配筋変更"));
  v1->addWidget(grid1_, 1);
  // The editor is a child of the grid's viewport, so visualRect's coordinates place it directly
  // over a cell.
  edit1_ = new QLineEdit(grid1_->viewport());
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setAccessibleName(QStringLiteral(u"配筋の入力"));
  edit1_->setAlignment(Qt::AlignCenter);
  edit1_->hide();
  edit1_->installEventFilter(this);
  // cellClicked delivers (row, column), while OpenEditor takes (column, row).
  connect(grid1_, &QTableWidget::cellClicked, this, [this](int r, int c) { OpenEditor(c, r); });
  tabs_->addTab(t1, QStringLiteral(u"配筋変更"));

  // Tab "応力度表".
  auto* t2 = new QWidget(tabs_);
  t2->setAccessibleName(QStringLiteral(u"応力度表"));
  auto* v2 = new QVBoxLayout(t2);
  auto* row2 = new QHBoxLayout;
  v2->addLayout(row2);
  js2_ =
      Radios(t2, row2, QStringLiteral("RgJs2"), QStringLiteral(u"荷重状態"),
             {QStringLiteral(u"常時"), QStringLiteral(u"Lv1.地震"), QStringLiteral(u"Lv2.地震")});
  ms2_ = Radios(t2, row2, QStringLiteral("RgMS2"), QStringLiteral(u"断面力"),
                {QStringLiteral(u"モーメント"), QStringLiteral(u"せん断力")});
  auto* members = new QGroupBox(QStringLiteral(u"部材切替"), t2);
  members->setAccessibleName(QStringLiteral(u"部材切替"));
  auto* ml = new QHBoxLayout(members);
  back_ = new QPushButton(QStringLiteral("(-)"), members);
  back_->setObjectName(QStringLiteral("BziBack"));
  back_->setAccessibleName(QStringLiteral("(-)"));
  fore_ = new QPushButton(QStringLiteral("(+)"), members);
  fore_->setObjectName(QStringLiteral("BziFore"));
  fore_->setAccessibleName(QStringLiteral("(+)"));
  ml->addWidget(back_);
  ml->addWidget(fore_);
  row2->addWidget(members);
  stress_note_ = new QLabel(t2);
  stress_note_->setObjectName(QStringLiteral("lbStressNote"));
  stress_note_->setAccessibleName(QStringLiteral(u"照査結果"));
  stress_note_->setStyleSheet(QStringLiteral("color:red"));
  row2->addWidget(stress_note_, 1);
  grid2_ = MakeGrid(t2, QStringLiteral("Grid2"), QStringLiteral(u"応力度表"));
  v2->addWidget(grid2_, 1);
  connect(grid2_, &QTableWidget::cellPressed, this, &RcPageView::StressCellClicked);
  connect(fore_, &QPushButton::clicked, this, [this] { StepMember(1); });
  connect(back_, &QPushButton::clicked, this, [this] { StepMember(-1); });
  tabs_->addTab(t2, QStringLiteral(u"応力度表"));

  auto redraw_list = [this] {
    FillRebarList();
    canvas_->update();
  };
  connect(js1_, &QButtonGroup::idClicked, this, redraw_list);
  connect(ms1_, &QButtonGroup::idClicked, this, redraw_list);
  // The moment radios on the stress tab refill the rebar list and repaint the canvas, whose
  // diagram follows Component().
  connect(ms2_, &QButtonGroup::idClicked, this, [this] {
    FillRebarList();
    canvas_->update();
  });
  // A new load state refills the stress table, and focus moves to the (+) button for stepping
  // through members.
  connect(js2_, &QButtonGroup::idClicked, this, [this] {
    FillStressTable();
    canvas_->update();
    fore_->setFocus();
  });
  // Any value left in the editor is committed before the tab changes. The canvas is refitted,
  // because the stress tab also marks the selected member.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    CommitEditor();
    FillStressTable();
    canvas_->Fit();
    canvas_->update();
  });
}

RcPageView::~RcPageView() = default;

// The radios of the current tab are read. checkedId is −1 when nothing is checked, which becomes
// 0.
int RcPageView::Combination() const {
  const QButtonGroup* g = tabs_->currentIndex() == 1 ? js2_ : js1_;
  return std::clamp(g->checkedId(), 0, 2);
}

int RcPageView::Component() const {
  const QButtonGroup* g = tabs_->currentIndex() == 1 ? ms2_ : ms1_;
  // Shear (id 1) maps to component 2; anything else maps to component 1.
  return g->checkedId() == 1 ? 2 : 1;
}

// page_.Enter() runs first, so the refill below sees its state. The canvas is fitted only after
// the content is refreshed.
void RcPageView::Enter() {
  page_.Enter();
  tabs_->setCurrentIndex(0);
  Refresh();
  canvas_->Fit();
}

void RcPageView::Refresh() {
  FillRebarList();
  FillStressTable();
  canvas_->update();
}

void RcPageView::ShowCoverMessage(bool visible) {
  // Shown this way, the cover message is black; after a rebar edit, Commit and Propose show it in
  // red.
  kaburi_->setStyleSheet(QStringLiteral("color:black"));
  kaburi_->setVisible(visible);
}

void RcPageView::FillRebarList() {
  // The layout index is 1 for a box layout and 0 otherwise. run_() may be null, and the builders
  // receive it as it is. The list always follows the first tab's load state.
  RcSources src{&state_.transverse, &state_.block_row, &md_, IsBoxLayout(state_) ? 1 : 0, run_()};
  list_ = BuildRebarList(src, std::clamp(js1_->checkedId(), 0, 2));
  FillGrid(grid1_, list_.table, 2);
  tk_err_->setText(Q(list_.error_summary));
  // The proposal button is enabled only when the run's checks can be used.
  propose_->setEnabled(RcChecksUsable(run_()));
  // A failed or missing run is never shown as a pass.
  tk_err_->setStyleSheet(list_.failed || !list_.error_summary.empty()
                             ? QStringLiteral("color:red;font-weight:bold")
                             : QString());
}

void RcPageView::FillStressTable() {
  RcSources src{&state_.transverse, &state_.block_row, &md_, IsBoxLayout(state_) ? 1 : 0, run_()};
  // The table is for the member held by page_, under the second tab's load state.
  stress_ = BuildStressTable(src, page_.selected_member(), std::clamp(js2_->checkedId(), 0, 2));
  FillGrid(grid2_, stress_.table, 1);
  stress_note_->setText(Q(stress_.failure));
}

// ---- inline editor ------------------------------------------------------------------

void RcPageView::OpenEditor(int col, int row) {
  // opening_ blocks re-entry. The commit below refills the grid and moves focus, and the resulting
  // FocusOut of the editor must not commit again.
  if (opening_) return;
  opening_ = true;
  CommitEditor();  // a value typed elsewhere is taken first
  edit1_->hide();
  const bool visible_tab = tabs_->currentIndex() == 0 && isVisible();
  // The editor opens only on an editable cell while the rebar tab is current and the widget is
  // visible. Otherwise the edit position is reset to 0, meaning no editor is open.
  if (RebarCellEditable(col, row, list_.table.rows) && visible_tab) {
    const QRect r = grid1_->visualRect(grid1_->model()->index(row, col));
    // The editor sits one pixel below the cell's top edge.
    edit1_->setGeometry(r.left(), r.top() + 1, r.width(), r.height());
    edit_col_ = col;
    edit_row_ = row;
    const RcCell& cell = list_.table.At(col, row);
    std::string text = cell.text;
    // A leading '+' in the cell text is removed before the text goes into the editor.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    edit1_->setText(Q(text));
    edit1_->show();
    edit1_->setFocus();
    edit1_->selectAll();
  } else {
    edit_col_ = edit_row_ = 0;
  }
  opening_ = false;
}

void RcPageView::CommitEditor() {
  // A column of 0 means no editor is open. This commit does not move on to the next column.
  if (edit_col_ != 0 && !committing_) Commit(false);
}

void RcPageView::Commit(bool move_on) {
  if (edit_col_ == 0 || committing_) return;
  committing_ = true;
  const int col = edit_col_, row = edit_row_;
  const std::string text = Cp(edit1_->text());
  // The position is cleared and the editor hidden before CommitEdit, so a FocusOut during the
  // refill finds nothing left to commit.
  edit_col_ = edit_row_ = 0;
  edit1_->hide();
  const bool was_edited = page_.rebar_edited();
  const RebarEditOutcome out = page_.CommitEdit(state_, md_, run_(), list_, col, row, text);
  // Only the first edit, the change from not edited to edited, shows the cover message in red.
  if (out.applied && page_.rebar_edited() && !was_edited) {
    kaburi_->setStyleSheet(QStringLiteral("color:red"));
    kaburi_->show();
  }
  // The edited flag is cleared after the signal, so each commit that changes the rebar emits
  // rebarEdited once.
  if (page_.rebar_edited()) {
    emit rebarEdited();
    page_.ClearRebarEdited();
  }
  FillRebarList();
  FillStressTable();
  canvas_->update();
  // committing_ is cleared before moving on, so the next cell's editor can commit in turn.
  committing_ = false;
  if (move_on) {
    // RebarNextColumn returns 0 when no column follows.
    const int next = RebarNextColumn(col);
    if (next != 0) OpenEditor(next, row);
  }
}

bool RcPageView::eventFilter(QObject* o, QEvent* e) {
  if (o == edit1_) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Enter commits and opens the next column in the same row. Escape drops the typed text
      // without committing.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Commit(true);
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        edit_col_ = edit_row_ = 0;
        edit1_->hide();
        return true;
      }
    }
    // A click elsewhere takes the typed value, as Enter does.
    if (e->type() == QEvent::FocusOut && !opening_) CommitEditor();
  }
  return QWidget::eventFilter(o, e);
}

// ---- stress table and members ---------------------------------------------------------

void RcPageView::StepMember(int dir) {
  // A value still in the editor is committed before the member changes. When page_ cannot step,
  // nothing is redrawn or paused.
  CommitEditor();
  if (!page_.Step(state_.transverse, dir)) return;
  canvas_->update();
  FillStressTable();
  // A short pause, so that a held key does not race through the members.
  QThread::msleep(200);
}

void RcPageView::StressCellClicked(int row, int col) {
  (void)row;
  // The first kStressCaptionCols columns hold captions; the column index past them selects an
  // entry of stress_.rows.
  const int i = col - kStressCaptionCols;
  CalcRun* run = run_();
  if (i < 0 || i >= static_cast<int>(stress_.rows.size()) || !RcChecksUsable(run)) return;
  const int m = page_.selected_member();
  const int k = std::clamp(js2_->checkedId(), 0, 2);
  // The member must lie within the run's checked members, counted from 1.
  if (m < 1 || m > run->checks.member_count) return;
  // The check record is taken for the load state, the member and the row behind the clicked
  // column. The detail inputs are built with the negated shear_at_2d flag.
  const CheckPointRecord& r = run->checks.At(k, m).Row(stress_.rows[static_cast<std::size_t>(i)]);
  emit detailRequested(
      DetailInputsOf(r, !state_.records.model.shear_at_2d, SectionDetailInputs::Initial()));
}

// ---- proposal ------------------------------------------------------------------

void RcPageView::Propose() {
  CommitEditor();  // a value still in the editor is the user's: taken first
  CalcRun* run = run_();
  // Without usable checks, no proposal is computed and no dialog is shown.
  if (!RcChecksUsable(run)) return;
  DesignProposal p;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p = ProposeReinforcement(state_, md_, *run);
    QApplication::restoreOverrideCursor();
  }
  QStringList table;
  if (!p.usable) {
    // A refused proposal shows only its reason, and confirm_ is then told there are no changes.
    table << Q(p.refusal);
  } else {
    for (const std::string& line : ProposalTable(p)) table << Q(line);
  }
  bool changes = false;
  // Only feasible faces that differ from the current rebar count as changes.
  for (const DesignFace& f : p.faces) changes = changes || (f.feasible && f.Changed());
  // Nothing is applied unless the dialog was accepted, there are changes and the proposal is
  // usable; a null confirm_ also ends here.
  if (!confirm_ || !confirm_(table, changes && p.usable) || !changes || !p.usable) return;
  // proposalStarting is emitted before the state is modified. RecheckMembers then updates the
  // run's checks for the new rebar.
  emit proposalStarting();
  ApplyProposal(state_, md_, p);
  RecheckMembers(state_, md_, *run);
  // With the shear check at 2·d the points of interest follow the bars'
  // depth: rebuilt before the next results, as after an edit of the cover.
  if (state_.records.model.shear_at_2d) {
    kaburi_->setStyleSheet(QStringLiteral("color:red"));
    kaburi_->show();
    emit rebarEdited();
  }
  FillRebarList();
  FillStressTable();
  canvas_->update();
  emit proposalApplied();
}

void RcPageView::DrawFigure(QPainter& p, const QRect& r) {
  // drawn_ stays false until the whole figure is drawn, so Picked ignores clicks on a figure whose
  // setup failed.
  drawn_ = false;
  // The engine is created on the first paint and kept, because Picked converts pixels with its
  // state from the last draw.
  if (!pe_) pe_ = std::make_unique<PrintEngine>();
  const int layout = IsBoxLayout(state_) ? kLayoutBox : kLayoutStand;
  fig_ = MakeFigure(state_.transverse, state_.block_row, layout, false);
  fig_.shear_at_2d = state_.records.model.shear_at_2d;
  render::PainterTarget target(p);
  if (!SetupCanvasFigure(*pe_, fig_, *canvas_, r, &target)) return;
  const CalcRun* run = run_();
  // On the stress tab, the selected member is marked. The flags are indexed by member number, 1 …
  // kMaxMembers.
  if (tabs_->currentIndex() == 1) {
    fig_.selected_members.assign(static_cast<std::size_t>(kMaxMembers + 2), 0);
    const int m = page_.selected_member();
    if (m >= 1 && m <= kMaxMembers) fig_.selected_members[static_cast<std::size_t>(m)] = 1;
    DrawSelectedMembers(*pe_, fig_);
  }
  if (run && run->transverse_ok) {
    const AnalysisResults& res = run->transverse;
    const int comp = Component();
    double ref = 0;
    // The reference value is the largest envelope over all check combinations after max_load_case,
    // so every combination's diagram uses one scale.
    for (int k = 0; k < kCheckCombinations; ++k)
      ref = std::max(ref, CaseEnvelope(res, res.max_load_case + k + 1, comp));
    DrawForceDiagram(*pe_, fig_, res, res.max_load_case + Combination() + 1, comp, ref, 1.0);
  } else {
    DrawFrameMembers(*pe_, fig_);
  }
  target.Flush();
  // The painter target is local to this call, so the engine's canvas pointer is cleared before it
  // returns.
  DrawingState st = pe_->SaveDrawingState();
  st.canvas = nullptr;
  pe_->RestoreDrawingState(st);
  drawn_ = true;
  // The transform is reset so the notes below are placed in pixels.
  p.resetTransform();
  if (run && run->use_internal) {
    p.setPen(Qt::red);
    p.drawText(QPoint(100, 18), QStringLiteral(u"デモ･モードの計算結果です．"));
  }
  if (!RcChecksUsable(run)) {
    p.setPen(Qt::red);
    p.drawText(QPoint(100, 36), Q(RcFailureText(run)));
  }
}

void RcPageView::Picked(QPointF at) {
  if (!drawn_ || !pe_) return;
  double x = 0, y = 0;
  // Conversion uses pe_'s state from the last draw. Non-finite results, and a NearestMember result
  // of 0 (no member close enough), are ignored.
  PixelToWorld(*pe_, at.x(), at.y(), x, y);
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const int m = NearestMember(fig_, x, y, 0.3, 0.1);
  if (m == 0) return;
  page_.SelectMember(m);
  canvas_->update();
  FillStressTable();
}

}  // namespace vaultra::gui
