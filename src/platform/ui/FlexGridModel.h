#pragma once
// The cell store behind FlexGrid: a text matrix with per-cell colours, bold
// and alignment. Fixed rows and columns are ordinary rows and columns of the
// matrix; FlexGrid decides which of its views shows them.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

namespace ui {

// The look of one cell beyond its text. Most cells have none, so the grid
// keeps only those given one, apart from the texts.
struct CellFormat {
    QRgb backRgb = 0;
    QRgb foreRgb = 0;
    qint8 align = -1;   // -1: the column's alignment
    bool bold = false;
    bool hasBack = false;   // no colour: the grid's default for the cell's area
    bool hasFore = false;

    QColor back() const { return hasBack ? QColor::fromRgba(backRgb) : QColor(); }
    QColor fore() const { return hasFore ? QColor::fromRgba(foreRgb) : QColor(); }
    void setBack(const QColor& c)
    {
        hasBack = c.isValid();
        backRgb = hasBack ? c.rgba() : 0;
    }
    void setFore(const QColor& c)
    {
        hasFore = c.isValid();
        foreRgb = hasFore ? c.rgba() : 0;
    }
};

// The texts of a grid's cells, row after row in one block. The block comes
// zeroed from the system and a zeroed QString is a null one, so cells nobody
// writes cost no memory until touched: a grid of a few hundred thousand rows
// whose rows are made as they are read is sized and freed at once.
class FlexCellTexts {
public:
    FlexCellTexts() = default;
    explicit FlexCellTexts(qsizetype n) { resize(n); }
    ~FlexCellTexts();
    FlexCellTexts(FlexCellTexts&& other) noexcept { swap(other); }
    FlexCellTexts& operator=(FlexCellTexts&& other) noexcept
    {
        FlexCellTexts gone(std::move(*this));
        swap(other);
        return *this;
    }
    FlexCellTexts(const FlexCellTexts&) = delete;
    FlexCellTexts& operator=(const FlexCellTexts&) = delete;

    qsizetype size() const { return m_size; }
    QString& operator[](qsizetype i) { return m_data[i]; }
    const QString& operator[](qsizetype i) const { return m_data[i]; }
    QString* data() { return m_data; }
    void resize(qsizetype n);   // cells added are null
    void insertNull(qsizetype at, qsizetype n);
    void remove(qsizetype at, qsizetype n);
    void clearTexts();   // every cell null, the size kept
    // Lets the block go without destroying its cells: the caller has
    // destroyed those it wrote.
    void abandon();

private:
    void swap(FlexCellTexts& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    void reallocate(qsizetype capacity);
    // Cells [from, to) become zero bytes (null texts), no longer held.
    void zero(qsizetype from, qsizetype to);

    QString* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;   // cells [m_size, m_capacity) are zero bytes
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);
    ~FlexGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setShape(int rows, int cols);
    void insertRowAt(int row);
    void removeRowAt(int row);
    // Moves whole rows into the given order (order[i] = old index of new row i).
    void reorderRows(int first, const QVector<int>& order);
    void clearCells();

    const QString& text(int row, int col) const
    {
        makeRow(row);
        return m_text[at(row, col)];
    }
    QString& textForEdit(int row, int col)
    {
        makeRow(row);
        return m_text[at(row, col)];
    }

    // Rows whose texts are made when something first reads or writes them:
    // a grid of a few hundred thousand rows is filled without making the
    // texts of rows nobody looks at. The maker fills the row's cells (blank
    // when called, one per column) and must not touch the grid. Setting a
    // maker makes the rows the former one still owed; moving rows, changing
    // the columns or setting a new maker makes every deferred row first.
    using RowMaker = std::function<void(int row, QString* cells)>;
    void setRowMaker(RowMaker maker);
    // Rows [from, to), blank, are made by the maker when first read.
    void deferRows(int from, int to);
    void makeAllRows();
    CellFormat format(int row, int col) const { return m_format.value(at(row, col)); }
    CellFormat& formatForEdit(int row, int col) { return m_format[at(row, col)]; }
    void touch(int row, int col);
    void touchAll();

    int fixedRows = 1;
    int fixedCols = 1;
    QColor backColor = Qt::white;
    QColor foreColor = Qt::black;
    QColor backColorFixed = QColor(0xC0, 0xC0, 0xC0);
    QColor foreColorFixed = Qt::black;
    bool wordWrap = false;
    QVector<int> colAlignment;     // per column, -1 general
    QVector<int> fixedAlignment;   // per column, -1 as colAlignment

    // The alignment in effect for a cell, in the grid's codes (0..9).
    int effectiveAlignment(int row, int col) const;
    static Qt::Alignment toQt(int flexAlignment, const QString& text);

private:
    qsizetype at(int row, int col) const { return qsizetype(row) * m_cols + col; }
    // Moves the cells into a new shape (rows and columns kept where both have them).
    void reshape(int rows, int cols);
    // Moves the formats of the cells: `to` gives a cell's new row, -1 to drop it.
    template <typename NewRow>
    void moveFormats(NewRow to);

    bool pending(int row) const { return m_deferred > 0 && size_t(row) < m_pending.size() && m_pending[size_t(row)]; }
    void makeRow(int row) const
    {
        if (pending(row))
            makeRowNow(row);
    }
    void makeRowNow(int row) const;

    // Row after row in one block: a grid of a few hundred thousand rows is
    // one allocation, not one per row. Deferred rows are made on reading.
    mutable FlexCellTexts m_text;
    RowMaker m_maker;
    mutable std::vector<bool> m_pending;   // by row: made by m_maker when first read
    mutable qsizetype m_deferred = 0;      // rows pending
    QHash<qsizetype, CellFormat> m_format;   // by cell (row * columns + column)
    int m_rows = 0;
    int m_cols = 0;
};

} // namespace ui

Q_DECLARE_TYPEINFO(ui::CellFormat, Q_PRIMITIVE_TYPE);
