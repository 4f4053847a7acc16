// The grid's sort of its rows below the heading, by one column's text.
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FlexGridModel.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"

#include <algorithm>
#include <numeric>

namespace ui {

void FlexGrid::sort(int setting, int keyCol)
{
    if (setting == flexSortNone)
        return;
    if (keyCol < 0)
        keyCol = m_col;
    checkCell(0, keyCol, "FlexGrid::sort");
    const int first = fixedRows();
    const int n = rows() - first;
    if (n < 2)
        return;
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), first);
    const bool desc = setting % 2 == 0;
    auto key = [&](int r) -> const QString& { return m_model->text(r, keyCol); };
    // A shown figure by its whole value, group separators and all; the
    // leading number of any other text.
    auto figure = [](const QString& t) {
        try {
            if (const auto v = vb::parseNumber(t))
                return *v;
        } catch (const vb::Error&) {
        }
        return vb::val(t);
    };
    auto cmp = [&](int a, int b) -> int {
        const QString& x = key(a);
        const QString& y = key(b);
        switch (setting) {
        case flexSortNumericAscending:
        case flexSortNumericDescending: {
            const double dx = figure(x), dy = figure(y);
            return dx < dy ? -1 : dx > dy ? 1 : 0;
        }
        case flexSortStringAscending:
        case flexSortStringDescending:
            return x.compare(y, Qt::CaseSensitive);
        case flexSortStringNoCaseAscending:
        case flexSortStringNoCaseDescending:
            return x.compare(y, Qt::CaseInsensitive);
        default: {   // generic: numbers as numbers, else texts without case
            const bool nx = vb::isNumeric(QVariant(x)), ny = vb::isNumeric(QVariant(y));
            if (nx && ny) {
                const double dx = figure(x), dy = figure(y);
                return dx < dy ? -1 : dx > dy ? 1 : 0;
            }
            return x.compare(y, Qt::CaseInsensitive);
        }
        }
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = cmp(a, b);
        return desc ? c > 0 : c < 0;
    });
    auto permute = [&](auto& vec) {
        auto copy = vec;
        for (int i = 0; i < n; ++i)
            vec[first + i] = copy[order[i]];
    };
    permute(m_rowHeight);
    permute(m_mergeRow);
    permute(m_rowData);
    m_model->reorderRows(first, order);
    scheduleLayout();
}

} // namespace ui
