/*
 * Stores a grid's texts in one zeroed block and its formats in a separate hash, and serves both to
 * Qt views as a flat table. Both are addressed by row * columns + column, so whatever shifts rows
 * or changes the column count must move texts and formats alike. Rows can stay pending until a
 * text is asked for, when a maker function fills them; inserting, removing or reordering rows
 * makes the pending ones first, because the flags are kept by row number. Shape changes update the
 * row count after the cells have moved and before Qt's end call.
 */
#include "platform/ui/FlexGridModel.h"

#include "platform/sys/LargePages.h"
#include "platform/vb/Variant.h"

#include <QFont>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace ui {

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

FlexGridModel::~FlexGridModel()
{
    // With nothing deferred, the destructor of m_text destroys the cells and frees the block.
    if (m_deferred == 0)
        return;
    // The cells of rows never made were never written: reading them only
    // to find them blank would bring in every page of the block.
    for (int r = 0; r < m_rows; ++r)
        if (!pending(r))
            std::destroy_n(m_text.data() + at(r, 0), m_cols);
    // Leaves m_text empty, so its own destructor, which runs next, does not destroy the same
    // strings a second time.
    m_text.abandon();
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

int FlexGridModel::effectiveAlignment(int row, int col) const
{
    // The first setting that is not negative wins: the cell's, then the heading's for fixed rows,
    // then the column's. Fixed columns below the heading rows use the column's alignment.
    const CellFormat f = format(row, col);
    if (f.align >= 0)
        return f.align;
    if (row < fixedRows && col < fixedAlignment.size() && fixedAlignment[col] >= 0)
        return fixedAlignment[col];
    if (col < colAlignment.size() && colAlignment[col] >= 0)
        return colAlignment[col];
    // 9 lies outside the nine placed codes, so toQt decides by the text.
    return 9;
}

Qt::Alignment FlexGridModel::toQt(int a, const QString& text)
{
    if (a < 0 || a > 8) {   // general: numbers right, texts left
        const bool numeric = !text.trimmed().isEmpty() && vb::isNumeric(QVariant(text));
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    // Codes 0 to 8 count down the vertical places within each horizontal one. For 7, 7 / 3 = 2
    // gives right and 7 % 3 = 1 gives the vertical centre.
    Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return {};
    const int r = index.row();
    const int c = index.column();
    const CellFormat cell = format(r, c);
    const bool fixed = r < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        // Reading the text makes a deferred row, as the alignment role below does too; colours and
        // font leave it pending.
        return text(r, c);
    case Qt::BackgroundRole:
        return cell.hasBack ? cell.back() : (fixed ? backColorFixed : backColor);
    case Qt::ForegroundRole:
        return cell.hasFore ? cell.fore() : (fixed ? foreColorFixed : foreColor);
    case Qt::FontRole:
        if (cell.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(toQt(effectiveAlignment(r, c), text(r, c)));
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag, views open no editor of their own on a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

template <typename NewRow>
void FlexGridModel::moveFormats(NewRow to)
{
    // Keys are split with m_cols, so this must run while m_cols is the count they were built with.
    // With 4 columns key 14 is row 3, column 2; if the row becomes 4, the new key is 18.
    if (m_format.isEmpty())
        return;
    // A second hash is filled because a new key may equal the old key of a format not moved yet.
    QHash<qsizetype, CellFormat> moved;
    for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
        const int row = int(it.key() / m_cols);
        const int col = int(it.key() % m_cols);
        const int newRow = to(row);
        if (newRow >= 0)
            moved.insert(at(newRow, col), it.value());
    }
    m_format = std::move(moved);
}

static_assert(QTypeInfo<QString>::isRelocatable, "cells are moved as bytes");

FlexCellTexts::~FlexCellTexts()
{
    std::destroy_n(m_data, m_size);
    std::free(m_data);
}

void FlexCellTexts::reallocate(qsizetype capacity)
{
    // calloc's zero bytes are null strings, so the added cells need no constructor. On failure the
    // old block is still whole, as nothing has been changed yet.
    auto* fresh = static_cast<QString*>(std::calloc(size_t(capacity), sizeof(QString)));
    if (!fresh)
        throw std::bad_alloc();
    if (m_size > 0)
        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(m_data), sizeof(QString) * size_t(m_size));
    // Freed without destroying the strings: their bytes now live in the new block, which owns
    // them.
    std::free(m_data);
    m_data = fresh;
    m_capacity = capacity;
    // A large grid written in full is handed over in large pages.
    sys::preferLargePages(fresh, sizeof(QString) * size_t(capacity));
}

void FlexCellTexts::zero(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    auto* begin = reinterpret_cast<char*>(m_data + from);
    auto* end = reinterpret_cast<char*>(m_data + to);
#ifdef __linux__
    // Whole pages are given back: they read as zeros when next touched.
    constexpr quintptr kPage = 4096;
    // Rounds the start up and the end down to page bounds, 0x1234 to 0x2000 and 0x5678 to 0x5000.
    // The part pages at either end may hold other live data, so only their share of the range is
    // cleared by memset.
    const quintptr first = (reinterpret_cast<quintptr>(begin) + kPage - 1) & ~(kPage - 1);
    const quintptr last = reinterpret_cast<quintptr>(end) & ~(kPage - 1);
    if (last > first && last - first >= (1u << 20)) {
        std::memset(begin, 0, size_t(first - reinterpret_cast<quintptr>(begin)));
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
        std::memset(reinterpret_cast<char*>(last), 0, size_t(reinterpret_cast<quintptr>(end) - last));
        return;
    }
#endif
    std::memset(begin, 0, size_t(end - begin));
}

void FlexCellTexts::resize(qsizetype n)
{
    if (n < m_size) {
        std::destroy(m_data + n, m_data + m_size);
        // Keeps the spare cells zero, so that growing again within the capacity only has to change
        // the size.
        zero(n, m_size);
    } else if (n > m_capacity) {
        // Grows by at least half: from a capacity of 100, a request for 101 cells gets 150 and one
        // for 400 gets 400.
        reallocate(qMax(n, m_capacity + m_capacity / 2));
    }
    m_size = n;
}

void FlexCellTexts::insertNull(qsizetype at, qsizetype n)
{
    if (n <= 0)
        return;
    if (m_size + n > m_capacity)
        reallocate(qMax(m_size + n, m_capacity + m_capacity / 2));
    std::memmove(static_cast<void*>(m_data + at + n), static_cast<const void*>(m_data + at),
                 sizeof(QString) * size_t(m_size - at));
    // The gap still holds the bytes of strings that moved up. They are overwritten, not destroyed,
    // or the moved cells would lose their texts.
    std::memset(static_cast<void*>(m_data + at), 0, sizeof(QString) * size_t(n));
    m_size += n;
}

void FlexCellTexts::remove(qsizetype at, qsizetype n)
{
    if (n <= 0)
        return;
    std::destroy(m_data + at, m_data + at + n);
    std::memmove(static_cast<void*>(m_data + at), static_cast<const void*>(m_data + at + n),
                 sizeof(QString) * size_t(m_size - at - n));
    m_size -= n;
    // The last n cells are leftovers of the strings slid down. Removing 4 cells at 4 from 12 moves
    // cells 8 to 11 onto 4 to 7, then zeroes 8 to 11.
    zero(m_size, m_size + n);
}

void FlexCellTexts::abandon()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void FlexCellTexts::clearTexts()
{
    // Null cells are skipped so that blank parts of the block are not written to.
    for (qsizetype i = 0; i < m_size; ++i)
        if (!m_data[i].isNull())
            m_data[i] = QString();
}

void FlexGridModel::setRowMaker(RowMaker maker)
{
    makeAllRows();
    m_maker = std::move(maker);
}

void FlexGridModel::deferRows(int from, int to)
{
    from = qMax(from, 0);
    to = qMin(to, m_rows);
    if (!m_maker || from >= to)
        return;
    if (m_pending.size() < size_t(m_rows))
        m_pending.resize(size_t(m_rows), false);
    for (int r = from; r < to; ++r) {
        // Counting only newly marked rows keeps m_deferred equal to the number of set flags, even
        // for overlapping ranges: 0 to 10 and then 5 to 15 gives 15.
        if (!m_pending[size_t(r)]) {
            m_pending[size_t(r)] = true;
            ++m_deferred;
        }
    }
}

void FlexGridModel::makeRowNow(int row) const
{
    // The flag is cleared before the maker runs, so the row no longer counts as pending while it
    // is being filled.
    m_pending[size_t(row)] = false;
    if (--m_deferred == 0)
        m_pending.clear();
    m_maker(row, m_text.data() + at(row, 0));
}

void FlexGridModel::makeAllRows()
{
    for (size_t r = 0; m_deferred > 0 && r < m_pending.size(); ++r)
        makeRow(int(r));
    m_pending.clear();
    m_deferred = 0;
}

void FlexGridModel::reshape(int rows, int cols)
{
    // With the same column count every kept cell keeps its position, so the block is resized in
    // place and deferred rows can stay deferred.
    if (cols == m_cols) {
        m_text.resize(qsizetype(rows) * cols);
        if (rows < m_rows) {
            moveFormats([rows](int r) { return r < rows ? r : -1; });
            // Rows taken away are not made.
            for (size_t r = size_t(rows); r < m_pending.size(); ++r)
                m_deferred -= m_pending[r] ? 1 : 0;
            if (m_pending.size() > size_t(rows))
                m_pending.resize(size_t(rows));
            if (m_deferred == 0)
                m_pending.clear();
        }
        return;
    }
    makeAllRows();
    FlexCellTexts reshaped(qsizetype(rows) * cols);
    const int keepRows = qMin(rows, m_rows);
    const int keepCols = qMin(cols, m_cols);
    // at() still uses the old m_cols while the target uses the new count: going from 4 to 6
    // columns, cell (2, 1) moves from 9 to 13.
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            reshaped[qsizetype(r) * cols + c] = std::move(m_text[at(r, c)]);
    m_text = std::move(reshaped);
    QHash<qsizetype, CellFormat> formats;
    for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
        const int r = int(it.key() / m_cols);
        const int c = int(it.key() % m_cols);
        if (r < keepRows && c < keepCols)
            formats.insert(qsizetype(r) * cols + c, it.value());
    }
    m_format = std::move(formats);
}

void FlexGridModel::setShape(int rows, int cols)
{
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    // Rows added or taken at the end keep the views' current cell (a reset
    // would drop it, and the next arrow key would start again from the top).
    const int had = m_rows;
    // A call with an unchanged shape does not come in here; it goes on to the full reset below.
    if (cols == m_cols && rows != had) {
        if (rows > had)
            beginInsertRows({}, had, rows - 1);
        else
            beginRemoveRows({}, rows, had - 1);
        // Must come before m_rows changes, as reshape compares the new count with the old one.
        reshape(rows, cols);
        m_rows = rows;
        if (rows > had)
            endInsertRows();
        else
            endRemoveRows();
        return;
    }
    beginResetModel();
    reshape(rows, cols);
    m_rows = rows;
    m_cols = cols;
    // Kept columns hold on to their alignments; new ones start at -1, unset.
    colAlignment.resize(cols, -1);
    fixedAlignment.resize(cols, -1);
    endResetModel();
}

void FlexGridModel::insertRowAt(int row)
{
    // A row past the end appends and a negative one goes to the top, whereas removeRowAt ignores a
    // row out of range.
    row = qBound(0, row, m_rows);
    makeAllRows();
    beginInsertRows({}, row, row);
    m_text.insertNull(at(row, 0), m_cols);
    moveFormats([row](int r) { return r < row ? r : r + 1; });
    ++m_rows;
    endInsertRows();
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    makeAllRows();
    beginRemoveRows({}, row, row);
    m_text.remove(at(row, 0), m_cols);
    // Formats of the removed row are dropped by the -1, and those below it move up with their
    // texts.
    moveFormats([row](int r) { return r < row ? r : r == row ? -1 : r - 1; });
    --m_rows;
    endRemoveRows();
}

void FlexGridModel::reorderRows(int first, const QVector<int>& order)
{
    makeAllRows();
    // In place, cycle by cycle: the texts are moved, never copied, and no
    // second copy of the grid is made.
    const int n = int(order.size());
    std::vector<bool> done(size_t(n), false);
    std::vector<QString> held(static_cast<size_t>(m_cols));
    for (int start = 0; start < n; ++start) {
        // Rows already placed by an earlier cycle, or staying where they are, need no move.
        if (done[size_t(start)] || order[start] - first == start) {
            done[size_t(start)] = true;
            continue;
        }
        for (int c = 0; c < m_cols; ++c)
            held[size_t(c)] = std::move(m_text[at(first + start, c)]);
        int j = start;
        // Each row takes its successor's texts until the cycle is back at start, so order must
        // name every row of the span exactly once. With first 1 and order {3, 1, 2}, row 1 is
        // held, row 3 goes to 1, row 2 to 3, and the held row to 2.
        for (int k = order[j] - first; k != start; j = k, k = order[j] - first)
            for (int c = 0; c < m_cols; ++c)
                m_text[at(first + j, c)] = std::move(m_text[at(first + k, c)]);
        for (int c = 0; c < m_cols; ++c)
            m_text[at(first + j, c)] = std::move(held[size_t(c)]);
        for (int j = start; !done[size_t(j)]; j = order[j] - first)
            done[size_t(j)] = true;
    }
    // order[i] is the old row of new row first + i
    QVector<int> newRowOf(m_rows);
    // Rows outside the reordered span map to themselves, so their formats stay.
    std::iota(newRowOf.begin(), newRowOf.end(), 0);
    for (int i = 0; i < order.size(); ++i)
        newRowOf[order[i]] = first + i;
    moveFormats([&](int r) { return r >= 0 && r < newRowOf.size() ? newRowOf[r] : r; });
    // Views are told only that the data changed, so a current cell keeps its position and does not
    // follow its row.
    touchAll();
}

void FlexGridModel::clearCells()
{
    if (m_deferred > 0) {
        // Rows never made are blank already (and their pages untouched).
        for (int r = 0; r < m_rows; ++r)
            if (!pending(r))
                for (int c = 0; c < m_cols; ++c)
                    m_text[at(r, c)] = QString();
    } else {
        m_text.clearTexts();
    }
    // Rows still pending are dropped unmade, and deferRows does nothing until a new maker is set.
    // The shape, the column alignments and the grid's colours stay.
    m_maker = nullptr;
    m_pending.clear();
    m_deferred = 0;
    m_format.clear();
    touchAll();
}

void FlexGridModel::touch(int row, int col)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void FlexGridModel::touchAll()
{
    // An empty grid has no valid corner cells to report.
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

} // namespace ui
