#include "platform/ui/FlexGridModel.h"

#include "platform/vb/Variant.h"

#include <QFont>

namespace ui {

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

int FlexGridModel::effectiveAlignment(int row, int col) const
{
    const FlexCell& c = cell(row, col);
    if (c.align >= 0)
        return c.align;
    if (row < fixedRows && col < fixedAlignment.size() && fixedAlignment[col] >= 0)
        return fixedAlignment[col];
    if (col < colAlignment.size() && colAlignment[col] >= 0)
        return colAlignment[col];
    return 9;
}

Qt::Alignment FlexGridModel::toQt(int a, const QString& text)
{
    if (a < 0 || a > 8) {   // general: numbers right, texts left
        const bool numeric = !text.trimmed().isEmpty() && vb::isNumeric(QVariant(text));
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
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
    const FlexCell& cell = this->cell(r, c);
    const bool fixed = r < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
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
        return int(toQt(effectiveAlignment(r, c), cell.text));
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::setShape(int rows, int cols)
{
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    // Rows added or taken at the end keep the views' current cell (a reset
    // would drop it, and the next arrow key would start again from the top).
    const int had = m_rows;
    if (cols == m_cols && rows != had) {
        if (rows > had) {
            beginInsertRows({}, had, rows - 1);
            m_cells.resize(qsizetype(rows) * cols);
            m_rows = rows;
            endInsertRows();
        } else {
            beginRemoveRows({}, rows, had - 1);
            m_cells.resize(qsizetype(rows) * cols);
            m_rows = rows;
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    if (cols != m_cols) {
        QVector<FlexCell> reshaped(qsizetype(rows) * cols);
        const int keepRows = qMin(rows, m_rows);
        const int keepCols = qMin(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                reshaped[qsizetype(r) * cols + c] = std::move(m_cells[qsizetype(r) * m_cols + c]);
        m_cells = std::move(reshaped);
    } else {
        m_cells.resize(qsizetype(rows) * cols);
    }
    m_rows = rows;
    m_cols = cols;
    colAlignment.resize(cols, -1);
    fixedAlignment.resize(cols, -1);
    endResetModel();
}

void FlexGridModel::insertRowAt(int row)
{
    row = qBound(0, row, m_rows);
    beginInsertRows({}, row, row);
    m_cells.insert(qsizetype(row) * m_cols, m_cols, FlexCell{});
    ++m_rows;
    endInsertRows();
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    beginRemoveRows({}, row, row);
    m_cells.remove(qsizetype(row) * m_cols, m_cols);
    --m_rows;
    endRemoveRows();
}

void FlexGridModel::reorderRows(int first, const QVector<int>& order)
{
    QVector<FlexCell> moved;
    moved.reserve(qsizetype(order.size()) * m_cols);
    for (int old : order)
        for (int c = 0; c < m_cols; ++c)
            moved.push_back(cell(old, c));
    for (qsizetype i = 0; i < moved.size(); ++i)
        m_cells[qsizetype(first) * m_cols + i] = std::move(moved[i]);
    touchAll();
}

void FlexGridModel::clearCells()
{
    for (auto& c : m_cells)
        c = FlexCell{};
    touchAll();
}

void FlexGridModel::touch(int row, int col)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void FlexGridModel::touchAll()
{
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

} // namespace ui
