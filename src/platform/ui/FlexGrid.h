#pragma once
// FlexGrid: the text-matrix grid every list and entry form stands on, with the
// vocabulary of a flex grid (Rows, Cols, FixedRows, TextMatrix,
// ColWidth, CellBackColor, MergeCells, ...).
//
// Units: widths, heights and positions are in twips, 1 twip = 1/15 pixel at
// 96 dpi (kTwipsPerPixel). A width or height of 0 hides the column or row;
// -1 restores the grid's default.
//
// Fixed rows and columns are part of the matrix (row 0 usually holds the
// captions) and stay in place while the rest scrolls: the grid is made of
// four views over one model (corner, fixed rows, fixed columns, body).
//
// Row and Col name the current cell. Code may make any cell current,
// including fixed ones (to colour a caption); the user moves only in the body.
//
// Merges: MergeCells chooses the mode, MergeRow/MergeCol the rows and columns
// that may merge; adjacent cells with equal text then show as one.
//  Free: both directions. RestrictRows: across rows only (cells of one row).
//  RestrictColumns: down columns only, and a cell merges with the one below
//  only while the nearest mergeable column to its left merges there too
//  (group / subgroup captions). RestrictAll: both, restricted. FixedOnly:
//  free, in fixed cells only. Merges never cross the fixed/body boundary.
//
// Floating editors (text, multi-line, number, date) are placed over the
// current cell by editCell(). The one cell-editing model of every grid form:
// a typed key opens the editor with that key in it (replacing the cell's
// text); Enter, Tab, Shift+Tab, Up, Down and a click elsewhere commit through
// ValidateEdit before the cursor moves (Enter and Tab on to the next cell of
// the form's order, see setNextCell); Esc cancels. A form that names its
// editable cells with setEditorFor leaves opening the editor to the grid.
//
// snapshot() dumps cells, hidden columns and rows, widths, merges and colours
// as text for tests.
#include "platform/ui/FigureBox.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QTableView;
class QKeyEvent;
class QModelIndex;

namespace db { class Recordset; }

namespace ui {

class FlexGridModel;

class FlexGrid : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDefaultColWidth = 960;    // twips
    static constexpr int kDefaultRowHeight = 300;   // twips
    // A row lower than this holds no text: a rule between line blocks.
    static constexpr int kRuleRowTwips = 120;

    enum MergeSetting {
        flexMergeNever = 0,
        flexMergeFree = 1,
        flexMergeRestrictRows = 2,
        flexMergeRestrictColumns = 3,
        flexMergeRestrictAll = 4,
        flexMergeFixedOnly = 5,
    };
    enum AlignmentSetting {
        flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
        flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
        flexAlignGeneral = 9,
    };
    enum SortSetting {
        flexSortNone = 0,
        flexSortGenericAscending = 1, flexSortGenericDescending = 2,
        flexSortNumericAscending = 3, flexSortNumericDescending = 4,
        flexSortStringNoCaseAscending = 5, flexSortStringNoCaseDescending = 6,
        flexSortStringAscending = 7, flexSortStringDescending = 8,
    };
    enum class EditorKind { Text, MultiLine, Number, Date };

    static int twipsToPixels(int twips);
    static int pixelsToTwips(int pixels);
    // A colour as stored in settings and layouts: &HBBGGRR.
    static QColor fromVbColor(long bgr);
    static long toVbColor(const QColor& c);
    // The key code of a key press (13 Enter, 37..40 arrows, 65..90 letters, ...); 0 when none.
    static int keyCodeOf(const QKeyEvent* e);
    // The shift state of a key press: 1 Shift, 2 Ctrl, 4 Alt.
    static int shiftOf(Qt::KeyboardModifiers m);

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- shape ----------------------------------------------------------------
    int rows() const;
    void setRows(int rows);          // fewer rows than FixedRows lowers FixedRows
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int n);        // raises Rows when needed
    int fixedCols() const;
    void setFixedCols(int n);

    // --- current cell ---------------------------------------------------------
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    void setRowCol(int row, int col);
    // Row and column under the mouse at the last click.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    // First body row / column shown at the top / left.
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);

    // --- texts ----------------------------------------------------------------
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The cell's text; empty for a row outside the grid or a negative column.
    QString textOrEmpty(int row, int col) const;
    // Sets a cell below the first row, adding rows down to it; nothing for a
    // negative column or the first row.
    void setTextAddingRows(int row, int col, const QString& text);
    QString text() const;                    // of the current cell
    void setText(const QString& text);
    // Tab-separated texts of a row from column 0.
    QString rowText(int row) const;
    // Rows filled by a maker when something first reads them, so that a long
    // list shows at once; every reader sees the texts the maker gives, as if
    // they had been set. The maker fills cells[0..cols) of the row (blank when
    // called). Clearing the grid drops the maker; moving rows or changing
    // the columns makes every deferred row first.
    void setRowMaker(std::function<void(int row, QString* cells)> maker);
    void deferRows(int from, int to);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& value);
    QVariant colData(int col) const;
    void setColData(int col, const QVariant& value);

    // --- sizes (twips) --------------------------------------------------------
    int colWidth(int col) const;
    void setColWidth(int col, int twips);    // 0 hides, -1 default
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);   // 0 hides, -1 default
    bool colIsVisible(int col) const;        // shown at least in part in the window
    bool rowIsVisible(int row) const;
    int colPos(int col) const;               // left edge relative to the grid
    int rowPos(int row) const;
    int cellLeft() const;                    // of the current cell, relative to the grid
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;
    int gridWidth() const;                   // the grid's own Width and Height
    int gridHeight() const;
    bool allowUserResizing() const { return m_userResize; }
    void setAllowUserResizing(bool on) { m_userResize = on; }

    // --- alignment (AlignmentSetting codes) -----------------------------------
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);
    int cellAlignment() const;
    void setCellAlignment(int alignment);

    // --- colours and bold -----------------------------------------------------
    QColor cellBackColor() const { return cellBackColorAt(m_row, m_col); }
    void setCellBackColor(const QColor& c) { setCellBackColorAt(m_row, m_col, c); }
    QColor cellForeColor() const { return cellForeColorAt(m_row, m_col); }
    void setCellForeColor(const QColor& c) { setCellForeColorAt(m_row, m_col, c); }
    bool cellFontBold() const { return cellFontBoldAt(m_row, m_col); }
    void setCellFontBold(bool on) { setCellFontBoldAt(m_row, m_col, on); }
    QColor cellBackColorAt(int row, int col) const;   // the colour shown
    void setCellBackColorAt(int row, int col, const QColor& c);   // invalid: back to default
    QColor cellForeColorAt(int row, int col) const;
    void setCellForeColorAt(int row, int col, const QColor& c);
    bool cellFontBoldAt(int row, int col) const;
    void setCellFontBoldAt(int row, int col, bool on);
    // Colours a whole row (every column, fixed ones too).
    void setRowBackColor(int row, const QColor& c);
    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    QColor backColorFixed() const;
    void setBackColorFixed(const QColor& c);
    QColor foreColorFixed() const;
    void setForeColorFixed(const QColor& c);

    // --- merges, wrap, redraw -------------------------------------------------
    int mergeCells() const { return m_mergeCells; }
    void setMergeCells(int setting);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool on);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool on);
    bool wordWrap() const;
    void setWordWrap(bool on);
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // --- rows -----------------------------------------------------------------
    // Adds a row (at index, or at the end when -1) filled from tab-separated texts.
    void addItem(const QString& item, int index = -1);
    void removeItem(int index);
    // Empties every cell (texts, colours, bold, alignment); the shape stays.
    void clear();
    // Appends a block of rows that together hold one line; returns its first row.
    int addLineBlock(int rowsPerLine);
    // Sorts the body rows by the current column (or keyCol).
    void sort(int setting, int keyCol = -1);

    // Fills the grid from a recordset: field names in row 0, one row per record,
    // data from column FixedCols on.
    void setDataSource(db::Recordset& rs);

    // --- floating editors -----------------------------------------------------
    // Opens an editor of the kind over the current cell. keyAscii from 0 to 32
    // (Enter, a double click) starts from the cell's text; a typed character
    // replaces it (date editors always start from the cell's date).
    QWidget* editCell(EditorKind kind, int keyAscii = 13);
    QWidget* activeEditor() const { return m_editor; }
    bool commitEdit();                 // false when ValidateEdit refused it
    void cancelEdit();
    // Text format the date editor writes into the cell.
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& f) { m_dateFormat = f; }
    // Decimals the number editor keeps (-1: as typed).
    void setNumberDecimals(int d) { m_numberDecimals = d; }
    // A key that starts no figure (a letter), typed first on a number cell,
    // opens the number editor on the cell's figure and is dropped, instead
    // of standing in the editor to be refused when it is left.
    void setFigureDropsLetter(bool on) { m_figureDropsLetter = on; }
    // The range a number cell keeps (std::nullopt: any figure, the grid's
    // decimals). A figure outside it, or with more decimals than it takes,
    // is refused on its cell before the form's check: the cursor stays, the
    // text selected, the cell keeps its figure. A range's own decimals (0 and
    // up) stand for the grid's on that cell.
    using FigureRangeFor = std::function<std::optional<FigureRange>(int row, int col)>;
    void setFigureRangeFor(FigureRangeFor fn) { m_rangeFor = std::move(fn); }
    // The editor a body cell takes (std::nullopt: none). With it set, a typed
    // key, Enter, F2 and a double click open the editor without the form's help
    // (a KeyPress handler that swallows the key still comes first).
    using EditorFor = std::function<std::optional<EditorKind>(int row, int col)>;
    void setEditorFor(EditorFor fn) { m_editorFor = std::move(fn); }
    // A grid whose cells a clerk edits: a typed key opens the cell's editor or
    // does nothing, never a search of the rows for a line starting with it
    // (the cursor would leave the line being entered for another one). A grid
    // that edits no cell (a search list, a report) finds a row by typing.
    // Unless set, a grid edits cells once it names its editors
    // (setEditorFor) or an editor was laid over one of its cells.
    void setEditsCells(bool on) { m_editsCells = on; }
    bool editsCells() const { return m_editsCells.value_or(m_editorFor != nullptr || m_editorSeen); }
    // An editor of the form's own was laid over a cell.
    void noteCellEditor() { m_editorSeen = true; }
    // A box of the form's own laid over the current cell: until it is hidden
    // it belongs to that cell. A click on another cell first lets the form
    // take the box's value (LeaveCell); a box still open after that (its
    // figure refused) keeps the cursor on its cell, wherever the click went.
    void holdCellFor(QWidget* box);
    // The cell the open box was laid over; (-1, -1) when no box is open.
    std::pair<int, int> boxCell() const;
    // Where Enter and Tab (forward) or Shift+Tab (back) move after a commit, as
    // (row, col); an invalid cell (-1) keeps the cursor. Without it the cursor
    // goes to the next shown column, then to the first of the next row.
    using NextCell = std::function<std::pair<int, int>(int row, int col, bool forward)>;
    void setNextCell(NextCell fn) { m_nextCell = std::move(fn); }
    // The next or previous shown body cell in reading order; (-1, -1) at the end.
    std::pair<int, int> nextShownCell(int row, int col, bool forward) const;

    // --- tests and layout ------------------------------------------------------
    QString snapshot() const;
    // The body view (focus, keys, scrolling).
    QTableView* view() const;
    // Where the cell is drawn, in the grid's pixels.
    QRect cellRect(int row, int col) const;
    // Applies pending merges and sizes now (they run on the next event loop turn otherwise).
    void flushLayout();

signals:
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void Click();
    void DblClick();
    // Key preview: a handler that sets keyCode (or keyAscii) to 0 swallows the key.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void Scroll();
    // Before an editor's value goes into the cell; cancel keeps the editor open.
    void ValidateEdit(int row, int col, QString& text, bool& cancel);
    // After an editor wrote its value into the cell.
    void CellEdited(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Views;
    void checkCell(int row, int col, const char* what) const;
    void applySizes();
    void applyHidden();
    void applyFrozenGeometry();
    void scheduleLayout();
    void computeMerges();
    void syncCurrentToView();
    // Scrolls the body so that the current cell is in the window.
    void showCurrentCell();
    // Widens a shown column to a figure set in it that it would cut.
    void fitFigure(int col, const QString& text);
    void showFocus(bool focused);
    void onViewCurrentChanged(const QModelIndex& now, const QModelIndex& old);
    void moveCurrent(int row, int col, bool fromView);
    void onViewClicked(const QModelIndex& index, bool dbl);
    bool handleKey(QKeyEvent* ke);
    // Where Down onto the row lands: a blank line's first shown cell, else col.
    int lineEntryCol(int row, int col) const;
    void finishEditor(bool commit);
    // Commits the editor; when it closed and the form left the cursor on the
    // cell, moves by the key (Enter, Tab, Shift+Tab, Up, Down).
    void commitAndMove(int key);
    bool openEditorFor(int keyAscii);
    // The events of the open cell editor (its keys and focus); true when handled.
    bool editorEvent(QEvent* event);
    int visibleHeightPx(int fromRow, int toRow) const;
    int visibleWidthPx(int fromCol, int toCol) const;
    // A column's width on the screen, in pixels: the width given, or wider
    // where a figure set in it needs more.
    int shownWidthPx(int col) const;

    FlexGridModel* m_model;
    Views* m_v;
    int m_row = 1;
    int m_col = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    QVector<int> m_colWidth;     // twips, -1 default
    QVector<int> m_fitPx;        // pixels a figure in the column needs, 0 none, -1 sized by the clerk
    QVector<int> m_rowHeight;
    QVector<bool> m_mergeRow;
    QVector<bool> m_mergeColFlag;
    QVector<QVariant> m_rowData;
    QVector<QVariant> m_colData;
    QVector<QRect> m_spans;      // x = col, y = row, w/h = column/row span
    int m_mergeCells = flexMergeNever;
    bool m_redraw = true;
    bool m_layoutPending = false;
    bool m_userResize = true;
    bool m_inMove = false;
    QPointer<QWidget> m_editor;
    EditorKind m_editorKind = EditorKind::Text;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_finishing = false;
    // The check refused the value as the focus left the editor: a command
    // that asks again is refused without a second message.
    bool m_refusedOnLeave = false;
    EditorFor m_editorFor;
    FigureRangeFor m_rangeFor;
    std::optional<bool> m_editsCells;
    bool m_editorSeen = false;
    QPointer<QWidget> m_box;
    int m_boxRow = -1;
    int m_boxCol = -1;
    NextCell m_nextCell;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
    int m_numberDecimals = -1;
    bool m_figureDropsLetter = false;
    // Column resizing by dragging a border in the fixed rows.
    int m_resizeCol = -1;
    int m_resizeStartX = 0;
    int m_resizeStartW = 0;
};

} // namespace ui
