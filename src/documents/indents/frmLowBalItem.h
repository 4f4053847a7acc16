#pragma once
// The items of the login store whose stock up to a day is at or below their
// reorder level, with their levels; the marked items' codes go back to the
// purchase order that opened it (pickLowBalanceItems).
#include "documents/indents/frmMarkPicker.h"

#include <QDate>

class QLabel;

namespace indents {

class frmLowBalItem : public frmMarkPicker {
    Q_OBJECT
public:
    explicit frmLowBalItem(QWidget* parent = nullptr);

    QDate idate;   // the last day whose stock lines count

    // Lists the store's items; false, after telling so, when there are none.
    bool loadItems(const QString& store);
    void LoadGrid();
    // The codes of the rows marked at OK, in the list's order.
    QStringList Coll() const;

private:
    QList<LowBalanceItem> m_items;
    QLabel* lblCount;
};

} // namespace indents
