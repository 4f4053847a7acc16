/*
 * Shows one table through four views of a single model: a corner, a top and a left view that hold
 * the fixed cells, and a body whose hidden scroll bars drive the rest. Row and column numbers are
 * the same in all four. Changes of size, merge or shape are marked by scheduleLayout and applied
 * by flushLayout, so code that measures cells flushes first. Cursor moves from keys, mouse or code
 * meet in moveCurrent, which settles an open editor or box before the cell changes. m_inMove stops
 * the view's cursor and the grid's from answering each other.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// One of the four views of the grid: no headers, no scroll bars of its own.
class FlexView : public QTableView {
public:
    explicit FlexView(QWidget* parent) : QTableView(parent)
    {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        // A header's usual minimum would hold narrow columns and thin rows wider than the size
        // asked for.
        horizontalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setMinimumSectionSize(0);
        horizontalHeader()->setDefaultSectionSize(FlexGrid::twipsToPixels(FlexGrid::kDefaultColWidth));
        verticalHeader()->setDefaultSectionSize(FlexGrid::twipsToPixels(FlexGrid::kDefaultRowHeight));
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // setTopRow and setLeftCol write pixel positions into the scroll bars, and the frozen
        // views copy the body's value, so scrolling has to count in pixels, not in rows or
        // columns.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        // With this off the view does not follow its own cursor; showCurrentCell does the
        // scrolling after a move.
        setAutoScroll(false);
        setCornerButtonEnabled(false);
        // Tab leaves the grid: the cursor moves by arrows, Enter and the editors.
        setTabKeyNavigation(false);
    }
};

QString colourText(const QColor& c) { return c.name(QColor::HexRgb); }

} // namespace

struct FlexGrid::Views {
    FlexView* corner;
    FlexView* top;
    FlexView* left;
    FlexView* body;
    QScrollBar* vbar;
    QScrollBar* hbar;
    // The views and bars are child widgets of the grid, so this struct only points at them. Work
    // that concerns each view loops over this list; the bars are not in it.
    QList<FlexView*> all() const { return {corner, top, left, body}; }
};

// ---------------------------------------------------------------------------

int FlexGrid::twipsToPixels(int twips) { return twips <= 0 ? 0 : qMax(1, qRound(twips / double(kTwipsPerPixel))); }
// The way there and back can change a value: twipsToPixels rounds, and lifts a tiny positive size
// to one pixel, so a given width is kept in twips and not read back from the screen.
int FlexGrid::pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Red sits in the lowest byte: 255 gives pure red and 0xFF0000 pure blue, the reverse of the usual
// RGB order.
QColor FlexGrid::fromVbColor(long bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The inverse of fromVbColor; the alpha of c is dropped.
long FlexGrid::toVbColor(const QColor& c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// Gives the Windows virtual key code that KeyDown handlers compare with, such as 13 for Enter or
// 113 for F2 (112 + 1). A key without an entry gives 0, and handleKey then emits no KeyDown for
// it. Qt uses one key value for both sets of digits, so a keypad 5 arrives as 53 too.
int FlexGrid::keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

// The bits add up: Ctrl+Shift gives 3, and Ctrl+Alt gives 6.
int FlexGrid::shiftOf(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// ---------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QFrame(parent), m_model(new FlexGridModel(this)), m_v(new Views)
{
    setFrameShape(QFrame::StyledPanel);
    // Enter in the grid or its editors belongs to the grid, not to the form's move-on.
    setProperty("enterMovesFocus", false);

    m_v->corner = new FlexView(this);
    m_v->top = new FlexView(this);
    m_v->left = new FlexView(this);
    m_v->body = new FlexView(this);
    m_v->vbar = new QScrollBar(Qt::Vertical, this);
    m_v->hbar = new QScrollBar(Qt::Horizontal, this);
    for (FlexView* v : m_v->all()) {
        v->setModel(m_model);
        // Mouse and wheel events arrive at the viewport, keys and focus changes at the view
        // itself; that is why the body gets a second filter below.
        v->viewport()->installEventFilter(this);
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { onViewClicked(i, false); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { onViewClicked(i, true); });
        if (v != m_v->body) {
            // The keyboard stays with the body, so the cursor and the selection exist in one view
            // only.
            v->setFocusPolicy(Qt::NoFocus);
            v->setSelectionMode(QAbstractItemView::NoSelection);
            // Moves are then reported with no button held, which eventFilter needs to change the
            // cursor over a column border.
            v->viewport()->setMouseTracking(true);
        }
    }
    m_v->body->setSelectionMode(QAbstractItemView::SingleSelection);
    m_v->body->installEventFilter(this);
    setFocusProxy(m_v->body);
    showFocus(false);

    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_v->corner, 0, 0);
    lay->addWidget(m_v->top, 0, 1);
    lay->addWidget(m_v->left, 1, 0);
    lay->addWidget(m_v->body, 1, 1);
    // The vertical bar spans the fixed rows as well as the body, and the horizontal bar spans the
    // fixed columns. Only the body's row and column stretch, so extra room goes to the body.
    lay->addWidget(m_v->vbar, 0, 2, 2, 1);
    lay->addWidget(m_v->hbar, 2, 0, 1, 2);
    lay->setRowStretch(1, 1);
    lay->setColumnStretch(1, 1);

    // The body's own (hidden) scroll bars carry the ranges; the grid's bars and
    // the frozen views follow them.
    auto follow = [this](QScrollBar* inner, QScrollBar* outer, QScrollBar* frozen) {
        connect(inner, &QScrollBar::rangeChanged, this, [inner, outer](int min, int max) {
            outer->setRange(min, max);
            outer->setPageStep(inner->pageStep());
            outer->setSingleStep(inner->singleStep());
            outer->setVisible(max > min);
        });
        // Inner and outer bar set each other. The loop ends by itself, because setValue with the
        // value already held emits nothing. Scroll is emitted from the inner bar, so it comes once
        // per change whichever side began it.
        connect(inner, &QScrollBar::valueChanged, this, [this, outer, frozen](int v) {
            outer->setValue(v);
            frozen->setValue(v);
            emit Scroll();
        });
        connect(outer, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
        outer->setVisible(false);
    };
    follow(m_v->body->verticalScrollBar(), m_v->vbar, m_v->left->verticalScrollBar());
    for (FlexView* v : {m_v->top, m_v->corner}) {
        QScrollBar* bar = v->verticalScrollBar();
        // applyHidden leaves the rows below the fixed ones unhidden in these two views, so a
        // vertical scroll of their own would bring body rows into the caption strip.
        connect(bar, &QScrollBar::valueChanged, bar, [bar](int value) {
            if (value != 0)
                bar->setValue(0);
        });
    }
    follow(m_v->body->horizontalScrollBar(), m_v->hbar, m_v->top->horizontalScrollBar());

    // setModel gave the body its selection model in the loop above, so this connection has to come
    // after it. Another setModel would bring a new selection model that is not connected here.
    connect(m_v->body->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FlexGrid::onViewCurrentChanged);

    setRows(2);
    setCols(2);
    // The two calls above only queue a layout; this applies it now, so the grid can be measured as
    // soon as it is built.
    flushLayout();
}

FlexGrid::~FlexGrid()
{
    if (m_editor)
        m_editor->removeEventFilter(this);
    // Only the struct of pointers goes here; the views and bars are children of the grid and are
    // deleted by the base class.
    delete m_v;
}

QTableView* FlexGrid::view() const { return m_v->body; }

// Throws std::out_of_range, with what as the name of the caller. Functions that concern a row
// alone pass column 0, and those for a column pass row 0, so they also need a grid with at least
// one column or row.
void FlexGrid::checkCell(int row, int col, const char* what) const
{
    if (row < 0 || row >= rows())
        throw std::out_of_range(std::string(what) + ": row out of range");
    if (col < 0 || col >= cols())
        throw std::out_of_range(std::string(what) + ": column out of range");
}

// --- shape -------------------------------------------------------------------

int FlexGrid::rows() const { return m_model->rowCount(); }
int FlexGrid::cols() const { return m_model->columnCount(); }
int FlexGrid::fixedRows() const { return m_model->fixedRows; }
int FlexGrid::fixedCols() const { return m_model->fixedCols; }

// Grows or cuts the grid at its end; a negative count is taken as 0. An open editor is ended with
// false, where moveCurrent passes true to commit. A current row that is cut off moves to the last
// one left (row 9 after setRows(5) becomes 4) with no LeaveCell or EnterCell.
void FlexGrid::setRows(int n)
{
    n = qMax(0, n);
    if (m_editor)
        finishEditor(false);
    {
        // The views move their own cursor as rows go; the grid's current cell is set below.
        const bool wasInMove = m_inMove;
        m_inMove = true;
        m_model->setShape(n, cols());
        // Put back, not cleared: a handler that runs during a move from the view may call this
        // while the flag is already set.
        m_inMove = wasInMove;
    }
    // These arrays run parallel to the model's rows and must keep its length, since they are
    // indexed without a check of their own. A height of -1 means the default, and 0 a hidden row.
    m_rowHeight.resize(n, -1);
    m_mergeRow.resize(n, false);
    m_rowData.resize(n);
    if (m_model->fixedRows > n)
        m_model->fixedRows = n;
    if (m_row >= n)
        m_row = qMax(0, n - 1);
    syncCurrentToView();
    scheduleLayout();
}

// The counterpart of setRows for columns, with the same treatment of the editor and of a current
// column that is cut off.
void FlexGrid::setCols(int n)
{
    n = qMax(0, n);
    if (m_editor)
        finishEditor(false);
    {
        // The views move their own cursor as rows go; the grid's current cell is set below.
        const bool wasInMove = m_inMove;
        m_inMove = true;
        m_model->setShape(rows(), n);
        m_inMove = wasInMove;
    }
    m_colWidth.resize(n, -1);
    // Pixels a figure needs on the screen: 0 while none has asked for more than the given width,
    // -1 once the user has dragged the column.
    m_fitPx.resize(n, 0);
    m_mergeColFlag.resize(n, false);
    m_colData.resize(n);
    if (m_model->fixedCols > n)
        m_model->fixedCols = n;
    if (m_col >= n)
        m_col = qMax(0, n - 1);
    syncCurrentToView();
    scheduleLayout();
}

void FlexGrid::setFixedRows(int n)
{
    n = qMax(0, n);
    // A grid with fewer rows than it is to fix grows to hold them. The reverse holds in setRows,
    // which lowers the fixed count, so fixed rows stay within the rows.
    if (n > rows())
        setRows(n);
    m_model->fixedRows = n;
    m_model->touchAll();
    scheduleLayout();
}

void FlexGrid::setFixedCols(int n)
{
    n = qMax(0, n);
    if (n > cols())
        setCols(n);
    m_model->fixedCols = n;
    m_model->touchAll();
    scheduleLayout();
}

// --- current cell ------------------------------------------------------------

void FlexGrid::setRow(int row) { setRowCol(row, m_col); }
void FlexGrid::setCol(int col) { setRowCol(m_row, col); }

void FlexGrid::setRowCol(int row, int col)
{
    checkCell(row, col, "FlexGrid::setRowCol");
    // A move from code tells moveCurrent that the view does not know of it yet, so the view's
    // cursor is brought along.
    moveCurrent(row, col, false);
}

// The one place where the current cell changes with its events. LeaveCell is emitted while m_row
// and m_col still name the old cell, EnterCell and RowColChange once they name the new one.
// fromView says the view's cursor has already moved, so a refused move has to put it back. Nothing
// is emitted when the cell stays the same.
void FlexGrid::moveCurrent(int row, int col, bool fromView)
{
    if (row == m_row && col == m_col) {
        if (!fromView)
            syncCurrentToView();
        return;
    }
    // A move made while the editor is being committed (by the form's
    // CellEdited) goes ahead; any other move commits the editor first.
    if (m_editor && !m_finishing) {
        // A refusal already known ends the test at once. Otherwise finishEditor tries to commit,
        // and an editor still standing afterwards means that its value was refused.
        if (m_refusedOnLeave || (finishEditor(true), m_editor)) {
            // The check refused the value: the cursor stays with the editor.
            if (fromView)
                QTimer::singleShot(0, this, [this] { syncCurrentToView(); });
            return;
        }
    }
    // A box of the form's open over its cell keeps the cursor there when a
    // click elsewhere found its text refused: the focus went back to it as
    // the click took it away, or the form refused it as the cell was left.
    const auto boxKeepsCell = [this] {
        // A hidden box, or one whose cell is no longer the current one, holds nothing. So a
        // handler lets the cursor go by hiding the box.
        return m_box && !m_box->isHidden() && std::pair(m_row, m_col) == std::pair(m_boxRow, m_boxCol);
    };
    // Asked only after boxKeepsCell, which has established that m_box is set.
    const auto inBox = [this] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == m_box || m_box->isAncestorOf(f));
    };
    if (fromView && boxKeepsCell() && inBox()) {
        QTimer::singleShot(0, this, [this] { syncCurrentToView(); });
        return;
    }
    emit LeaveCell();
    // Asked a second time because a LeaveCell handler may have read the box and left it open as
    // refused. In that case no EnterCell follows the LeaveCell already sent. Moves made by code
    // are not held back by a box.
    if (fromView && boxKeepsCell()) {
        QTimer::singleShot(0, this, [this] { syncCurrentToView(); });
        return;
    }
    m_row = row;
    m_col = col;
    if (!fromView)
        syncCurrentToView();
    // Scrolls before EnterCell, so a handler that places a box over the cell measures it where it
    // will stay.
    showCurrentCell();
    emit EnterCell();
    emit RowColChange();
}

// Ties a form's own box to the cell that is current at this moment, so the cursor has to be on the
// box's cell before the call.
void FlexGrid::holdCellFor(QWidget* box)
{
    m_editorSeen = true;
    m_box = box;
    m_boxRow = m_row;
    m_boxCol = m_col;
}

// The cell the box was opened on, which need not be the current one; (-1, -1) when there is no box
// or it is hidden.
std::pair<int, int> FlexGrid::boxCell() const
{
    if (m_box && !m_box->isHidden())
        return {m_boxRow, m_boxCol};
    return {-1, -1};
}

void FlexGrid::syncCurrentToView()
{
    if (m_inMove)
        return;
    // The flag makes onViewCurrentChanged ignore the change caused here; without it this would
    // come back as a move by the user. A current cell among the fixed ones is skipped, because the
    // body does not show it.
    m_inMove = true;
    if (m_row >= fixedRows() && m_col >= fixedCols() && m_row < rows() && m_col < cols())
        m_v->body->selectionModel()->setCurrentIndex(m_model->index(m_row, m_col),
                                                     QItemSelectionModel::ClearAndSelect);
    m_inMove = false;
}

void FlexGrid::showCurrentCell()
{
    // The view's own scrolling is off (a drag would scroll it): the cursor
    // moved onto a cell past the window's edge brings that cell in, so every
    // column the cursor reaches can be seen.
    if (!m_redraw || m_row < fixedRows() || m_col < fixedCols() || m_row >= rows() || m_col >= cols()
        || colWidth(m_col) == 0 || rowHeight(m_row) == 0)
        return;
    // scrollTo reads the sizes held by the view's headers, which a waiting layout may still
    // change.
    flushLayout();
    m_v->body->scrollTo(m_model->index(m_row, m_col), QAbstractItemView::EnsureVisible);
}

// Takes a cursor move made by the view through a key or the mouse. m_inMove stays set while the
// grid's handlers run, so the changes they cause in the view do not start a second move from here.
void FlexGrid::onViewCurrentChanged(const QModelIndex& now, const QModelIndex&)
{
    if (m_inMove || !now.isValid())
        return;
    m_inMove = true;
    moveCurrent(now.row(), now.column(), true);
    m_inMove = false;
}

int FlexGrid::topRow() const
{
    const_cast<FlexGrid*>(this)->flushLayout();
    const int r = m_v->body->rowAt(0);
    // No row at the top pixel, as in a grid without body rows, gives the first row a body could
    // have.
    return r < 0 ? fixedRows() : r;
}

void FlexGrid::setTopRow(int row)
{
    if (rows() <= fixedRows())
        return;
    flushLayout();
    row = qBound(fixedRows(), row, rows() - 1);
    // Fixed rows are hidden in the body and take no height there, so the first body row lies at
    // position 0. The scroll bar stops at its maximum, so a row near the end comes into view
    // without reaching the top.
    m_v->body->verticalScrollBar()->setValue(m_v->body->verticalHeader()->sectionPosition(row));
}

int FlexGrid::leftCol() const
{
    const_cast<FlexGrid*>(this)->flushLayout();
    const int c = m_v->body->columnAt(0);
    return c < 0 ? fixedCols() : c;
}

void FlexGrid::setLeftCol(int col)
{
    if (cols() <= fixedCols())
        return;
    flushLayout();
    col = qBound(fixedCols(), col, cols() - 1);
    // As with rows, the position leaves out the fixed columns, and the bar's maximum limits how
    // far a late column can go.
    m_v->body->horizontalScrollBar()->setValue(m_v->body->horizontalHeader()->sectionPosition(col));
}

// --- texts -------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col, "FlexGrid::textMatrix");
    return m_model->text(row, col);
}

// Saves callers the test for "no row chosen": a row of -1 gives an empty text. A column past the
// last still throws.
QString FlexGrid::textOrEmpty(int row, int col) const
{
    return row >= 0 && row < rows() && col >= 0 ? textMatrix(row, col) : QString();
}

// Ignores row 0 and anything negative. Rows are added up to the one asked for, so row 12 in a grid
// of 10 makes 13; columns are not added, and one past the last throws.
void FlexGrid::setTextAddingRows(int row, int col, const QString& text)
{
    if (col < 0 || row < 1)
        return;
    if (rows() <= row)
        setRows(row + 1);
    setTextMatrix(row, col, text);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col, "FlexGrid::setTextMatrix");
    QString& c = m_model->textForEdit(row, col);
    // Writing the same text again costs no repaint and no new layout, which matters to forms that
    // refill a whole grid.
    if (c == text)
        return;
    c = text;
    if (row >= fixedRows())
        fitFigure(col, text);
    // With redraw off the views repaint in full when it comes back on.
    if (m_redraw)
        m_model->touch(row, col);
    // Merged blocks consist of equal neighbouring texts, so one new text can join or split them.
    // Spans left from an earlier setting need a layout too, to be taken down.
    if (m_mergeCells != flexMergeNever || !m_spans.isEmpty())
        scheduleLayout();
}

void FlexGrid::fitFigure(int col, const QString& text)
{
    // A figure is shown whole or not at all: "2500.75" cut to "2500..." reads
    // as another figure. Only the screen widens: the width given (read by
    // prints, report layouts and saved layouts) stays; a hidden column stays
    // hidden.
    if (m_fitPx[col] < 0 || colWidth(col) == 0 || text.size() < 2 || !typedFigure(text))
        return;
    // The item delegate leaves the focus frame margin plus one pixel on either side of a text; two
    // more are added to spare. A style margin of 2 gives 2 * 3 + 2 = 8 pixels.
    const int margin = 2 * (m_v->body->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_v->body) + 1) + 2;
    const int need = m_v->body->fontMetrics().horizontalAdvance(text) + margin;
    // The width only grows here: a shorter figure written later leaves the column as wide as the
    // longest one made it.
    if (need <= shownWidthPx(col))
        return;
    m_fitPx[col] = need;
    scheduleLayout();
}

int FlexGrid::shownWidthPx(int col) const
{
    const int px = twipsToPixels(colWidth(col));
    // A given width of 64 pixels with a figure needing 80 shows 80; a fit of 0 or -1 loses to the
    // given width. A hidden column answers 0 whatever figure it holds.
    return px > 0 ? std::max(px, m_fitPx[col]) : 0;
}

void FlexGrid::setRowMaker(std::function<void(int row, QString* cells)> maker)
{
    m_model->setRowMaker(std::move(maker));
}

void FlexGrid::deferRows(int from, int to)
{
    m_model->deferRows(from, to);
    // With redraw off nothing needs repainting yet, as setRedraw(true) does it for the whole grid;
    // an empty range changes nothing to be seen.
    if (m_redraw && from < to)
        m_model->touchAll();
}

// Throws when the grid has no rows or columns, as the current cell then does not exist.
QString FlexGrid::text() const { return textMatrix(m_row, m_col); }
void FlexGrid::setText(const QString& t) { setTextMatrix(m_row, m_col, t); }

// The form addItem reads back: cells joined by tabs, hidden and fixed columns included. A tab
// inside a cell would come back as two cells.
QString FlexGrid::rowText(int row) const
{
    QStringList parts;
    for (int c = 0; c < cols(); ++c)
        parts << textMatrix(row, c);
    return parts.join(QLatin1Char('\t'));
}

// Row data moves with its row when addItem or removeItem shifts it, so it can identify a line
// better than its number.
QVariant FlexGrid::rowData(int row) const { checkCell(row, 0, "FlexGrid::rowData"); return m_rowData[row]; }
void FlexGrid::setRowData(int row, const QVariant& v) { checkCell(row, 0, "FlexGrid::setRowData"); m_rowData[row] = v; }
QVariant FlexGrid::colData(int col) const { checkCell(0, col, "FlexGrid::colData"); return m_colData[col]; }
void FlexGrid::setColData(int col, const QVariant& v) { checkCell(0, col, "FlexGrid::setColData"); m_colData[col] = v; }

// --- sizes -------------------------------------------------------------------

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        throw std::out_of_range("FlexGrid::colWidth: column out of range");
    // -1 stores "not set" and reads as the default width; 0 is a real value and hides the column.
    return m_colWidth[col] < 0 ? kDefaultColWidth : m_colWidth[col];
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        throw std::out_of_range("FlexGrid::setColWidth: column out of range");
    // Each negative width means the default again. The room a figure asked for in m_fitPx is left
    // alone, so the column may be shown wider than the width given here.
    m_colWidth[col] = twips < 0 ? -1 : twips;
    scheduleLayout();
}

int FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        throw std::out_of_range("FlexGrid::rowHeight: row out of range");
    return m_rowHeight[row] < 0 ? kDefaultRowHeight : m_rowHeight[row];
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows())
        throw std::out_of_range("FlexGrid::setRowHeight: row out of range");
    m_rowHeight[row] = twips < 0 ? -1 : twips;
    scheduleLayout();
}

// Sums the rows from fromRow up to, but not including, toRow. Each height is rounded to pixels
// before it is added, as applySizes does for each section; rounding the sum instead could differ
// from the screen by some pixels.
int FlexGrid::visibleHeightPx(int fromRow, int toRow) const
{
    int h = 0;
    for (int r = fromRow; r < toRow && r < rows(); ++r)
        h += twipsToPixels(rowHeight(r));
    return h;
}

int FlexGrid::visibleWidthPx(int fromCol, int toCol) const
{
    int w = 0;
    for (int c = fromCol; c < toCol && c < cols(); ++c)
        w += shownWidthPx(c);
    return w;
}

// The rectangle in the grid's own coordinates, for a widget placed over the cell. A body cell
// follows the scrolling and may lie outside the window. A merged block is not considered: the size
// is that of the one cell.
QRect FlexGrid::cellRect(int row, int col) const
{
    checkCell(row, col, "FlexGrid::cellRect");
    const_cast<FlexGrid*>(this)->flushLayout();
    const QPoint origin = m_v->corner->geometry().topLeft();   // inside the frame
    // With a frame of 1 pixel and a left view 40 wide, the body starts at 41; a column at 64 in
    // its viewport gives 41 - 1 + 64 = 104, and the frame added below makes 105.
    const int x = col < fixedCols() ? visibleWidthPx(0, col)
                                    : m_v->body->x() - origin.x() + m_v->body->columnViewportPosition(col);
    const int y = row < fixedRows() ? visibleHeightPx(0, row)
                                    : m_v->body->y() - origin.y() + m_v->body->rowViewportPosition(row);
    return QRect(origin.x() + x, origin.y() + y, shownWidthPx(col), twipsToPixels(rowHeight(row)));
}

bool FlexGrid::colIsVisible(int col) const
{
    if (col < 0 || col >= cols() || colWidth(col) == 0)
        return false;
    if (col < fixedCols())
        return true;
    const_cast<FlexGrid*>(this)->flushLayout();
    const int x = m_v->body->columnViewportPosition(col);
    // Judged by the left edge: a column cut off on the right counts as visible, one partly
    // scrolled out on the left does not.
    return x >= 0 && x < m_v->body->viewport()->width();
}

bool FlexGrid::rowIsVisible(int row) const
{
    if (row < 0 || row >= rows() || rowHeight(row) == 0)
        return false;
    if (row < fixedRows())
        return true;
    const_cast<FlexGrid*>(this)->flushLayout();
    const int y = m_v->body->rowViewportPosition(row);
    // The top edge decides here, so a row cut off at the bottom still counts as visible.
    return y >= 0 && y < m_v->body->viewport()->height();
}

// Measured on row 0, so it throws in a grid without rows. Like the other positions it includes the
// frame and, for a body column, the scrolling.
int FlexGrid::colPos(int col) const { return pixelsToTwips(cellRect(0, col).x()); }
int FlexGrid::rowPos(int row) const { return pixelsToTwips(cellRect(row, 0).y()); }
int FlexGrid::cellLeft() const { return pixelsToTwips(cellRect(m_row, m_col).x()); }
int FlexGrid::cellTop() const { return pixelsToTwips(cellRect(m_row, m_col).y()); }
int FlexGrid::cellWidth() const
{
    // The cell as shown, for an editor placed over it.
    const int given = colWidth(m_col);
    // The given twips are returned untouched unless a figure widened the column, which avoids the
    // rounding of a trip through pixels. A hidden column gives 0.
    return given > 0 && m_fitPx[m_col] > twipsToPixels(given) ? pixelsToTwips(m_fitPx[m_col]) : given;
}
int FlexGrid::cellHeight() const { return rowHeight(m_row); }
int FlexGrid::gridWidth() const { return pixelsToTwips(width()); }
int FlexGrid::gridHeight() const { return pixelsToTwips(height()); }

// --- merges, wrap, redraw ----------------------------------------------------

void FlexGrid::setMergeCells(int setting)
{
    m_mergeCells = qBound(0, setting, 5);
    scheduleLayout();
}

bool FlexGrid::mergeRow(int row) const { checkCell(row, 0, "FlexGrid::mergeRow"); return m_mergeRow[row]; }
// The flag alone merges nothing: computeMerges also needs a setting other than flexMergeNever, and
// one that lets rows merge across.
void FlexGrid::setMergeRow(int row, bool on) { checkCell(row, 0, "FlexGrid::setMergeRow"); m_mergeRow[row] = on; scheduleLayout(); }
bool FlexGrid::mergeCol(int col) const { checkCell(0, col, "FlexGrid::mergeCol"); return m_mergeColFlag[col]; }
void FlexGrid::setMergeCol(int col, bool on) { checkCell(0, col, "FlexGrid::setMergeCol"); m_mergeColFlag[col] = on; scheduleLayout(); }

bool FlexGrid::wordWrap() const { return m_model->wordWrap; }

void FlexGrid::setWordWrap(bool on)
{
    m_model->wordWrap = on;
    for (FlexView* v : m_v->all())
        v->setWordWrap(on);
}

// A switch, not a counter: after two calls with false, a single true turns drawing on again. Code
// that turns it off around its own work has to consider whether its caller had done so already.
void FlexGrid::setRedraw(bool on)
{
    const bool was = m_redraw;
    m_redraw = on;
    setUpdatesEnabled(on);
    // Texts written while redraw was off were not reported to the views, so they are all told at
    // once here.
    if (on && !was)
        m_model->touchAll();
    // The queued timer does nothing while redraw is off and leaves m_layoutPending set, so the
    // waiting layout has to be applied here.
    if (on)
        flushLayout();
}

// Rebuilds m_spans from the texts and the merge flags. Each span is a QRect with x as the column
// and y as the row. Runs down the columns are found first, and runs across the rows then avoid the
// cells they took, since a cell can belong to one span only.
void FlexGrid::computeMerges()
{
    m_spans.clear();
    if (m_mergeCells == flexMergeNever)
        return;
    const int R = rows(), C = cols(), fr = fixedRows(), fc = fixedCols();
    const bool fixedOnly = m_mergeCells == flexMergeFixedOnly;
    const bool down = m_mergeCells != flexMergeRestrictRows;
    const bool across = m_mergeCells != flexMergeRestrictColumns;
    const bool restrictDown = m_mergeCells == flexMergeRestrictColumns || m_mergeCells == flexMergeRestrictAll;
    const bool restrictAcross = m_mergeCells == flexMergeRestrictRows || m_mergeCells == flexMergeRestrictAll;
    auto eligible = [&](int r, int c) { return !fixedOnly || r < fr || c < fc; };
    auto txt = [&](int r, int c) -> const QString& { return m_model->text(r, c); };

    // Vertical runs first: top[r][c] = first row of the run holding (r, c).
    QVector<QVector<int>> runTop(R, QVector<int>(C));
    // Each cell starts as a run of its own. A column without the merge flag stays that way and so
    // yields no span below.
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            runTop[r][c] = r;
    QVector<bool> covered(R * C, false);
    if (down) {
        int prevMerged = -1;   // nearest mergeable column to the left
        for (int c = 0; c < C; ++c) {
            if (!m_mergeColFlag[c])
                continue;
            for (int r = 1; r < R; ++r) {
                // A run stops at the edge of the fixed rows, because the rows on either side are
                // drawn by different views and a span cannot reach across two.
                if ((r < fr) != (r - 1 < fr) || !eligible(r, c) || !eligible(r - 1, c))
                    continue;
                if (txt(r, c) != txt(r - 1, c))
                    continue;
                // In the restricted settings a run also breaks where the mergeable column to its
                // left breaks. With X, X, Y on the left and A, A, A here, the first two rows merge
                // and the third stands alone.
                if (restrictDown && prevMerged >= 0 && runTop[r][prevMerged] != runTop[r - 1][prevMerged])
                    continue;
                // Copying the top from the row above carries it down the run: A, A, B in rows 1 to
                // 3 gives tops 1, 1, 3.
                runTop[r][c] = runTop[r - 1][c];
            }
            prevMerged = c;
        }
        for (int c = 0; c < C; ++c)
            for (int r = 0; r < R;) {
                int end = r + 1;
                while (end < R && runTop[end][c] == r)
                    ++end;
                if (end - r > 1) {
                    // The tops 1, 1, 3 in column 1 end up as QRect(1, 1, 1, 2), that is rows 1 and
                    // 2. A run of one row is no span.
                    m_spans.push_back(QRect(c, r, 1, end - r));
                    for (int k = r; k < end; ++k)
                        covered[k * C + c] = true;
                }
                r = end;
            }
    }
    if (across) {
        for (int r = 0; r < R; ++r) {
            if (!m_mergeRow[r])
                continue;
            for (int c = 0; c < C;) {
                int end = c + 1;
                // Cells join to the right while they are in the same view, free of a vertical span
                // and equal in text. In the restricted settings the row above, when it carries the
                // merge flag too, must also have equal texts at that same joint.
                while (end < C && (end < fc) == (c < fc) && !covered[r * C + end] && !covered[r * C + c]
                       && eligible(r, end) && txt(r, end) == txt(r, c)
                       && (!restrictAcross || r == 0 || !m_mergeRow[r - 1]
                           || txt(r - 1, end) == txt(r - 1, end - 1)))
                    ++end;
                if (end - c > 1)
                    m_spans.push_back(QRect(c, r, end - c, 1));
                c = end;
            }
        }
    }
}

// --- layout ------------------------------------------------------------------

void FlexGrid::scheduleLayout()
{
    // Many changes in a row share one layout: the first queues it, the others find it waiting.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_redraw)
            flushLayout();
    });
}

// Applies a waiting layout now and does nothing when none waits, so it is cheap to call before
// each measurement. It works with redraw off too, which lets code place a box while the grid is
// not drawn.
void FlexGrid::flushLayout()
{
    if (!m_layoutPending)
        return;
    // Cleared first, so a change that arrives during the work below queues a layout of its own.
    m_layoutPending = false;
    applySizes();
    applyHidden();
    computeMerges();
    const int fr = fixedRows(), fc = fixedCols();
    // Spans are cleared in each view, not just where new ones go: a change of the fixed counts can
    // move a block from one view to another.
    for (FlexView* v : m_v->all())
        v->clearSpans();
    for (const QRect& s : m_spans) {
        // The top left cell is enough to choose the view, since computeMerges does not let a run
        // cross a fixed edge.
        const bool fixedR = s.y() < fr, fixedC = s.x() < fc;
        FlexView* v = fixedR ? (fixedC ? m_v->corner : m_v->top) : (fixedC ? m_v->left : m_v->body);
        v->setSpan(s.y(), s.x(), s.height(), s.width());
    }
    applyFrozenGeometry();
    for (FlexView* v : m_v->all())
        v->doItemsLayout();
    // Laying out may have followed a change of shape in which the view lost its cursor, so the
    // current cell is set again.
    syncCurrentToView();
}

void FlexGrid::applySizes()
{
    for (FlexView* v : m_v->all()) {
        QHeaderView* hh = v->horizontalHeader();
        for (int c = 0; c < cols(); ++c) {
            const int px = shownWidthPx(c);
            // A size of 0 is left to applyHidden, which hides the section instead. Comparing first
            // spares the header a relayout for each column that has not changed.
            if (px > 0 && hh->sectionSize(c) != px)
                hh->resizeSection(c, px);
        }
        QHeaderView* vh = v->verticalHeader();
        // The two caption views size just the fixed rows, for they are no taller than these and
        // show nothing below them.
        const int lastRow = (v == m_v->top || v == m_v->corner) ? fixedRows() : rows();
        for (int r = 0; r < lastRow; ++r) {
            const int px = twipsToPixels(rowHeight(r));
            if (px > 0 && vh->sectionSize(r) != px)
                vh->resizeSection(r, px);
        }
    }
}

void FlexGrid::applyHidden()
{
    const int fr = fixedRows(), fc = fixedCols();
    for (FlexView* v : m_v->all()) {
        const bool frozenRows = v == m_v->top || v == m_v->corner;     // shows the fixed rows
        const bool frozenCols = v == m_v->left || v == m_v->corner;
        QHeaderView* hh = v->horizontalHeader();
        for (int c = 0; c < cols(); ++c) {
            // With one fixed column out of five, the left and corner views show column 0, and the
            // top and body views show columns 1 to 4. A column of width 0 is hidden in all four.
            const bool hide = colWidth(c) == 0 || (frozenCols ? c >= fc : c < fc);
            if (hh->isSectionHidden(c) != hide)
                hh->setSectionHidden(c, hide);
        }
        QHeaderView* vh = v->verticalHeader();
        // A frozen-row view is as tall as the fixed rows and pinned at the top,
        // so its other rows are never seen: hiding thousands of them one by one
        // would relayout the header each time.
        const int lastRow = frozenRows ? std::min(fr, rows()) : rows();
        for (int r = 0; r < lastRow; ++r) {
            // The body and the left view leave out the fixed rows, so their first row lies right
            // under the caption strip.
            const bool hide = rowHeight(r) == 0 || (!frozenRows && r < fr);
            if (vh->isSectionHidden(r) != hide)
                vh->setSectionHidden(r, hide);
        }
    }
}

void FlexGrid::applyFrozenGeometry()
{
    const int h = visibleHeightPx(0, fixedRows());
    const int w = visibleWidthPx(0, fixedCols());
    // The frozen views get exactly the room of their fixed cells, and the layout gives the rest to
    // the body. A view with no room is hidden, the corner when either side is missing.
    m_v->top->setFixedHeight(h);
    m_v->corner->setFixedHeight(h);
    m_v->left->setFixedWidth(w);
    m_v->corner->setFixedWidth(w);
    m_v->top->setVisible(h > 0);
    m_v->corner->setVisible(h > 0 && w > 0);
    m_v->left->setVisible(w > 0);
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The cells can shift under an open editor when the grid changes size, so it is committed
    // rather than carried along.
    if (m_editor)
        finishEditor(true);
}

// --- rows --------------------------------------------------------------------

void FlexGrid::addItem(const QString& item, int index)
{
    // An index outside the grid, such as -1, appends the row at the end.
    if (index < 0 || index > rows())
        index = rows();
    if (m_editor)
        finishEditor(true);
    m_model->insertRowAt(index);
    // The three row arrays take the new row at the same index as the model, or heights, flags and
    // data would belong to the wrong lines.
    m_rowHeight.insert(index, -1);
    m_mergeRow.insert(index, false);
    m_rowData.insert(index, QVariant());
    const QStringList parts = item.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped, and a short item leaves the rest of the row as the
    // model made it.
    for (int c = 0; c < parts.size() && c < cols(); ++c) {
        m_model->textForEdit(index, c) = parts[c];
        if (index >= fixedRows())
            fitFigure(c, parts[c]);
    }
    m_model->touchAll();
    // The cursor stays on the line it was on: with row 5 current, an insert at 3 makes it 6. No
    // cell events are emitted for this.
    if (m_row >= index && m_row + 1 < rows())
        ++m_row;
    scheduleLayout();
}

void FlexGrid::removeItem(int index)
{
    checkCell(index, 0, "FlexGrid::removeItem");
    if (m_editor)
        finishEditor(false);
    m_model->removeRowAt(index);
    m_rowHeight.remove(index);
    m_mergeRow.remove(index);
    m_rowData.remove(index);
    // With row 5 current, removing row 3 makes it 4. Removing row 5 itself keeps the number, which
    // then names the line that moved up, or steps back if it was the last.
    if (m_row > index || m_row >= rows())
        m_row = qMax(0, m_row - 1);
    scheduleLayout();
}

// Widths, heights, merge flags and row data are held outside the cells and stay as they are.
void FlexGrid::clear()
{
    if (m_editor)
        finishEditor(false);
    m_model->clearCells();
    scheduleLayout();
}

// Appends at least one row and returns the number of the first new one: a grid of 10 rows given a
// block of 3 returns 10 and ends with 13.
int FlexGrid::addLineBlock(int rowsPerLine)
{
    const int first = rows();
    setRows(first + qMax(1, rowsPerLine));
    return first;
}

void FlexGrid::setDataSource(db::Recordset& rs)
{
    // At least one fixed row is needed, as the field names go into row 0.
    const int fr = qMax(1, fixedRows());
    const int fc = fixedCols();
    setRows(fr + rs.recordCount());
    setCols(fc + rs.fieldCount());
    m_model->fixedRows = fr;
    // The old texts go after the new shape stands and before anything is written. Fixed columns
    // are left blank for the form to fill, since the fields start to their right.
    clear();
    for (int f = 0; f < rs.fieldCount(); ++f)
        m_model->textForEdit(0, fc + f) = rs.fieldInfo(f).name;
    const auto data = rs.rows();
    // Writes straight into the model without reporting each cell, which is why touchAll follows. A
    // record with fewer values than fields leaves its last cells blank.
    for (int r = 0; r < data.size(); ++r)
        for (int f = 0; f < rs.fieldCount() && f < data[r].size(); ++f)
            m_model->textForEdit(fr + r, fc + f) = vb::textOf(data[r][f]);
    m_model->touchAll();
    scheduleLayout();
}

// --- events ------------------------------------------------------------------

void FlexGrid::onViewClicked(const QModelIndex& index, bool dbl)
{
    if (!index.isValid())
        return;
    // Recorded before the signals, so that a handler can ask which cell was clicked; a fixed cell
    // can be clicked without becoming the current one.
    m_mouseRow = index.row();
    m_mouseCol = index.column();
    if (dbl) {
        emit DblClick();
        // Tested after DblClick, whose handler may have opened an editor or moved the cursor. A
        // double click on a fixed cell other than the current one opens nothing.
        if (m_editorFor && !m_editor && m_row == index.row() && m_col == index.column())
            openEditorFor(32);
    } else {
        emit Click();
    }
}

// Where the cursor should land on row when it comes from above in column col: a line with a text
// in some body column, hidden ones included, keeps col, and a blank line gives its first shown
// column.
int FlexGrid::lineEntryCol(int row, int col) const
{
    if (row < fixedRows() || row >= rows())
        return col;
    for (int c = fixedCols(); c < cols(); ++c)
        if (!textMatrix(row, c).trimmed().isEmpty())
            return col;
    for (int c = fixedCols(); c < cols(); ++c)
        if (colWidth(c) > 0)
            return c;
    return col;
}

// Takes a key before the body view sees it; true means that it is used up. The order is KeyDown,
// then the grid's own Up and Down, then KeyPress, then opening an editor. What returns false goes
// on to the view, whose cursor move comes back through onViewCurrentChanged.
bool FlexGrid::handleKey(QKeyEvent* ke)
{
    // The view's cursor follows the grid's current cell (a reset of the
    // model loses it), so an arrow key moves on from the current cell.
    if (m_row >= fixedRows() && m_col >= fixedCols() && m_row < rows() && m_col < cols()) {
        const QModelIndex cur = m_v->body->currentIndex();
        if (!cur.isValid() || cur.row() != m_row || cur.column() != m_col)
            syncCurrentToView();
    }
    int keyCode = keyCodeOf(ke);
    if (keyCode != 0) {
        emit KeyDown(keyCode, shiftOf(ke->modifiers()));
        // The handler works on keyCode itself and sets it to 0 to swallow the key.
        if (keyCode == 0)
            return true;
    }
    // Up and Down pass over hidden rows and the thin rule rows that part the
    // line blocks (no text fits there, so the cursor never stops on one). The
    // view moves no cursor that stands in a hidden column either (a list
    // whose first column is hidden): the row is moved here in both cases.
    if ((ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) && m_col >= 0
        && m_col < cols() && m_row >= fixedRows() && m_row < rows()) {
        const int step = ke->key() == Qt::Key_Down ? 1 : -1;
        const auto passed = [this](int r) { return rowHeight(r) < kRuleRowTwips; };
        // From row 4 with a thin row 5, Down tries 5, passes it and lands on 6. A hidden row has
        // height 0 and is passed in the same way.
        int r = m_row + step;
        while (r >= fixedRows() && r < rows() && passed(r))
            r += step;
        if (colWidth(m_col) == 0 || r != m_row + step) {
            // With no row left to land on, the key is still used up and the cursor stays. Going up
            // keeps the column, while going down may start a blank line at its first cell.
            if (r >= fixedRows() && r < rows())
                setRowCol(r, step > 0 ? lineEntryCol(r, m_col) : m_col);
            return true;
        }
        // Down onto a new, blank line: it starts at its first cell, so what is
        // typed next is its first entry, never a figure in another column.
        if (step > 0 && r < rows() && lineEntryCol(r, m_col) != m_col) {
            setRowCol(r, lineEntryCol(r, m_col));
            return true;
        }
    }
    int ascii = 0;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        ascii = 13;
    else if (ke->key() == Qt::Key_Escape)
        ascii = 27;
    else if (ke->key() == Qt::Key_Backspace)
        ascii = 8;
    else if ((ke->modifiers() & Qt::ControlModifier) && !(ke->modifiers() & Qt::AltModifier)
             && ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z)
        ascii = 1 + ke->key() - Qt::Key_A;   // Ctrl+letter: the control character
    else if (!(ke->modifiers() & Qt::AltModifier) && !ke->text().isEmpty() && ke->text().at(0).isPrint())
        ascii = ke->text().at(0).unicode();   // Alt+letter is a command that no button took, never typing
    if (ascii != 0) {
        const QWidget* focusBefore = QApplication::focusWidget();
        emit KeyPress(ascii);
        // As with KeyDown, a handler that sets ascii to 0 has dealt with the key. It may also
        // change the character, and the editor below is then opened with the changed one.
        if (ascii == 0)
            return true;
        // The handler took the key into an editor of its own: the view must
        // not also search its rows for it, or the cursor jumps to a line
        // starting with that letter while the editor stands for this one.
        if (ascii >= 32 && QApplication::focusWidget() != focusBefore)
            return true;
    }
    const bool plain = !ke->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    // Enter and F2 open the editor with 13, a character with itself. A space is left out because
    // its code 32 is not above the limit.
    if (m_editorFor && !m_editor && (ascii == 13 || ascii > 32 || keyCode == 113 /* F2 */) && plain
        && openEditorFor(ascii == 13 || keyCode == 113 ? 13 : ascii))
        return true;
    // Ctrl+V on a closed cell opens its editor with what is pasted in it.
    if (m_editorFor && !m_editor && ascii == 22 && openEditorFor(22))
        return true;
    // A character that opened no editor here is ignored: the row search
    // would move the cursor to another line, where the next keys go.
    if (ascii >= 32 && plain && editsCells())
        return true;
    // So is an Enter: passed on, the window's dialog would press its default
    // button, the one a clerk pressed last (a receipt's Select Issue No.,
    // whose list then left with Esc takes every line away).
    if (ascii == 13 && plain && editsCells())
        return true;
    return false;
}

// The current cell shows the selection colour only while the grid holds the
// keyboard; otherwise a pale grey, so the eye finds which grid keys go to.
void FlexGrid::showFocus(bool focused)
{
    QPalette p = m_v->body->palette();
    const QPalette app = QApplication::palette(m_v->body);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, focused ? app.color(QPalette::Active, QPalette::Highlight) : QColor(215, 215, 215));
        p.setColor(g, QPalette::HighlightedText,
                   focused ? app.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::black));
    }
    m_v->body->setPalette(p);
}

// Sees the editor's events first, then the body's keys and focus, then the mouse and wheel over
// the frozen views. Focus changes are only observed: they run on to the base class, so the view
// still handles them itself.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && watched == m_editor)
        return editorEvent(event);
    if (watched == m_v->body && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event));
    if (watched == m_v->body && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showFocus(event->type() == QEvent::FocusIn);
    // The view's own cursor starts where the grid's current cell is, so the
    // first arrow key moves from there rather than from the top.
    if (watched == m_v->body && event->type() == QEvent::FocusIn) {
        const QModelIndex cur = m_v->body->currentIndex();
        if (m_row >= fixedRows() && m_col >= fixedCols()) {
            if (!cur.isValid() || cur.row() != m_row || cur.column() != m_col)
                syncCurrentToView();
        } else if (!cur.isValid() && rows() > fixedRows() && cols() > fixedCols()) {
            // The current cell is a fixed one: the cursor starts on the first body cell of its line.
            m_v->body->selectionModel()->setCurrentIndex(
                m_model->index(qMax(m_row, fixedRows()), qMax(m_col, fixedCols())), QItemSelectionModel::ClearAndSelect);
        }
    }

    // Frozen views: wheel scrolls the body; borders in the fixed rows resize columns.
    const bool frozenViewport = watched == m_v->top->viewport() || watched == m_v->corner->viewport()
                                || watched == m_v->left->viewport();
    if (frozenViewport && event->type() == QEvent::Wheel) {
        // Handled by the frozen view, the wheel would scroll that view alone. Sent to the body, it
        // moves the body's bars, which take the frozen views along.
        QApplication::sendEvent(m_v->body->viewport(), event);
        return true;
    }
    const bool captionViewport = watched == m_v->top->viewport() || watched == m_v->corner->viewport();
    if (captionViewport && m_userResize) {
        FlexView* v = watched == m_v->top->viewport() ? m_v->top : m_v->corner;
        auto* me = static_cast<QMouseEvent*>(event);
        // Finds the shown column whose right border lies within 3 pixels of x: a border at 64
        // answers from 61 to 67. The first such column wins; -1 means none.
        auto borderAt = [&](int x) {
            for (int c = 0; c < cols(); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                const int edge = v->columnViewportPosition(c) + v->columnWidth(c);
                if (qAbs(edge - x) <= 3)
                    return c;
            }
            return -1;
        };
        switch (event->type()) {
        case QEvent::MouseMove: {
            const int x = int(me->position().x());
            if (m_resizeCol >= 0 && (me->buttons() & Qt::LeftButton)) {
                // The clerk's width stands, narrower than a figure too.
                m_fitPx[m_resizeCol] = -1;
                // The width is worked out from where the drag began: a column of 64 pixels pressed
                // at 62 and dragged to 92 becomes 94. It stops at 1 pixel, because 0 would hide
                // the column in the middle of the drag.
                setColWidth(m_resizeCol, pixelsToTwips(qMax(1, m_resizeStartW + x - m_resizeStartX)));
                // Applied at once, so the border keeps up with the mouse instead of waiting for
                // the timer.
                flushLayout();
                return true;
            }
            if (borderAt(x) >= 0)
                v->viewport()->setCursor(Qt::SplitHCursor);
            else
                v->viewport()->unsetCursor();
            return false;
        }
        case QEvent::MouseButtonPress: {
            const int x = int(me->position().x());
            const int c = borderAt(x);
            if (c >= 0 && me->button() == Qt::LeftButton) {
                m_resizeCol = c;
                m_resizeStartX = x;
                m_resizeStartW = v->columnWidth(c);
                // The view does not see this press, so starting a resize does not count as a click
                // on the caption.
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (m_resizeCol >= 0) {
                m_resizeCol = -1;
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// --- snapshot ----------------------------------------------------------------

QString FlexGrid::snapshot() const
{
    // The merges and the hidden cells are written as laid out, so a waiting change has to be
    // applied first.
    const_cast<FlexGrid*>(this)->flushLayout();
    QStringList out;
    out << QStringLiteral("Rows=%1 Cols=%2 FixedRows=%3 FixedCols=%4 Row=%5 Col=%6 MergeCells=%7")
               .arg(rows()).arg(cols()).arg(fixedRows()).arg(fixedCols()).arg(m_row).arg(m_col).arg(m_mergeCells);
    QStringList widths, hiddenCols, heights, hiddenRows;
    for (int c = 0; c < cols(); ++c) {
        // Only sizes that were set are listed, in twips as given; a column widened on the screen
        // for a figure does not show here.
        if (m_colWidth[c] >= 0)
            widths << QStringLiteral("%1=%2").arg(c).arg(m_colWidth[c]);
        if (colWidth(c) == 0)
            hiddenCols << QString::number(c);
    }
    for (int r = 0; r < rows(); ++r) {
        if (m_rowHeight[r] >= 0)
            heights << QStringLiteral("%1=%2").arg(r).arg(m_rowHeight[r]);
        if (rowHeight(r) == 0)
            hiddenRows << QString::number(r);
    }
    out << QStringLiteral("ColWidth: ") + widths.join(QLatin1Char(' '));
    out << QStringLiteral("Hidden cols: ") + hiddenCols.join(QLatin1Char(' '));
    out << QStringLiteral("RowHeight: ") + heights.join(QLatin1Char(' '));
    out << QStringLiteral("Hidden rows: ") + hiddenRows.join(QLatin1Char(' '));
    QStringList merges;
    // Blocks are written as first and last cell, both included, row before column: QRect(1, 1, 1,
    // 2) reads (1,1)-(2,1).
    for (const QRect& s : m_spans)
        merges << QStringLiteral("(%1,%2)-(%3,%4)").arg(s.y()).arg(s.x()).arg(s.y() + s.height() - 1).arg(s.x() + s.width() - 1);
    out << QStringLiteral("Merges: ") + merges.join(QLatin1Char(' '));
    for (int r = 0; r < rows(); ++r)
        out << QStringLiteral("%1: %2").arg(r).arg(rowText(r).replace(QLatin1Char('\t'), QLatin1Char('|')));
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c) {
            // Colours and bold are listed only for the cells that carry them, so a plain grid adds
            // no lines here.
            const CellFormat cell = m_model->format(r, c);
            if (cell.hasBack)
                out << QStringLiteral("back (%1,%2) %3").arg(r).arg(c).arg(colourText(cell.back()));
            if (cell.hasFore)
                out << QStringLiteral("fore (%1,%2) %3").arg(r).arg(c).arg(colourText(cell.fore()));
            if (cell.bold)
                out << QStringLiteral("bold (%1,%2)").arg(r).arg(c);
        }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace ui
