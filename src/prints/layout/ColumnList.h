#pragma once
// The printed column list as the page settings form builds it: which
// columns the layout's check boxes ask for, their grid captions and widths,
// and the key each caption is stored under.
#include <QList>
#include <QString>
#include <functional>

namespace layouts {

struct GridColumn {
    QString caption;
    int width = 0;   // twips
};

// The four captions the user sets (item code, description, rate, quantity).
struct ColumnCaptions {
    QString code, desc, rate, qty;
};

// Columns in the order "&Refresh" builds them. flag(column) tells whether
// the check box of that storepageset column is ticked.
QList<GridColumn> buildColumns(const std::function<bool(const char*)>& flag, const ColumnCaptions& captions);

// The billpos key of a grid caption: the fixed key of the four captions the
// user sets, else the caption in capitals, at most 15 characters.
QString storedKey(const QString& caption, const ColumnCaptions& captions);

}  // namespace layouts
