// The grid's sort of its rows below the heading, by one column's text.
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FlexGridModel.h"
#include "platform/vb/Conversion.h"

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
    const bool desc = setting % 2 == 0;
    // Each row's key is read once before the sort: a figure costs a parse,
    // and a comparison sort would parse both texts of every comparison.
    struct Key {
        const QString* text = nullptr;   // the model's own, unchanged while sorting
        double figure = 0;
        bool numeric = false;
    };
    // A shown figure by its whole value, group separators and all; the
    // leading number of any other text.
    auto figure = [](const QString& t, bool* whole) {
        try {
            if (const auto v = vb::parseNumber(t)) {
                *whole = true;
                return *v;
            }
        } catch (const vb::Error&) {
        }
        *whole = false;
        return vb::val(t);
    };
    const bool byFigure = setting == flexSortNumericAscending || setting == flexSortNumericDescending;
    const bool generic = setting != flexSortStringAscending && setting != flexSortStringDescending
                         && setting != flexSortStringNoCaseAscending && setting != flexSortStringNoCaseDescending
                         && !byFigure;
    m_model->makeAllRows();   // the moving makes them anyway; no row is made while keys point at texts
    QVector<Key> keys(n);
    for (int i = 0; i < n; ++i) {
        Key& k = keys[i];
        k.text = &m_model->text(first + i, keyCol);
        if (byFigure || generic)
            k.figure = figure(*k.text, &k.numeric);
    }
    QVector<int> place(n);
    std::iota(place.begin(), place.end(), 0);
    auto sortBy = [&](auto less) {
        std::stable_sort(place.begin(), place.end(), [&](int a, int b) {
            return desc ? less(keys[b], keys[a]) : less(keys[a], keys[b]);
        });
    };
    switch (setting) {
    case flexSortNumericAscending:
    case flexSortNumericDescending:
        sortBy([](const Key& x, const Key& y) { return x.figure < y.figure; });
        break;
    case flexSortStringAscending:
    case flexSortStringDescending:
        sortBy([](const Key& x, const Key& y) { return x.text->compare(*y.text, Qt::CaseSensitive) < 0; });
        break;
    case flexSortStringNoCaseAscending:
    case flexSortStringNoCaseDescending:
        sortBy([](const Key& x, const Key& y) { return x.text->compare(*y.text, Qt::CaseInsensitive) < 0; });
        break;
    default:   // generic: numbers as numbers, else texts without case
        sortBy([](const Key& x, const Key& y) {
            if (x.numeric && y.numeric)
                return x.figure < y.figure;
            return x.text->compare(*y.text, Qt::CaseInsensitive) < 0;
        });
        break;
    }
    for (int i = 0; i < n; ++i)
        order[i] = first + place[i];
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
