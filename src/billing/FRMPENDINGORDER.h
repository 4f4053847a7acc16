#pragma once
// The party's purchase order lines not yet fully billed; the marked ones go
// back to the bill form as grid lines.
#include "billing/Bills.h"
#include "platform/ui/VqForm.h"

#include <functional>

namespace db { class Connection; }
namespace ui { class FlexGrid; }
class QLabel;

namespace billing {

// One order line with what is still to be billed on it.
struct PendingOrderLine {
    QString orderNo;
    QDate orderDate;
    QString icode;
    QString iname;
    double ordered = 0;
    double billed = 0;
    double rate = 0;
    double freeQty = 0;
    double pending() const { return ordered - billed; }
};

// Per order and item of the party's orders: ordered, and billed on the
// purchase bills that name the order.
QList<PendingOrderLine> pendingOrderLines(const QString& acode, db::Connection* conn = nullptr);

class FRMPENDINGORDER : public ui::VqForm {
    Q_OBJECT
public:
    explicit FRMPENDINGORDER(QWidget* parent = nullptr);

    QString acode;
    QList<Bills::PendOrder> pendord;   // filled by OK
    // Where the lines come from; the party's unbilled order lines when unset.
    std::function<QList<PendingOrderLine>(const QString& acode)> source;

    // Lists the party's pending lines; call after setting acode.
    void load();
    void togglemark();
    // Marks every line of the current row's order, or unmarks them all when
    // the current row is marked.
    void markUnmarkcompleteOrder();
    void ok();
    ui::FlexGrid* grid() const { return MSHFlexGrid1; }

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    // The current row: marked with select, unmarked with deselect, else toggled.
    void markRow(bool select, bool deselect);
    void markAll(bool select);
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QLabel* Label2 = nullptr;   // the total of the pending quantities listed
};

} // namespace billing
