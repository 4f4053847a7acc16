#pragma once
// The purchase orders of one supplier still awaiting goods: per order and
// item the quantity ordered, received and left; marked rows go back to the
// caller as order lines for its document.
#include "platform/ui/VqForm.h"

#include <QDate>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace db { class Connection; }
namespace ui { class FlexGrid; }

namespace grn {

// One order line on its way into a document.
struct PendOrder {
    QString Icode;
    QString Iname;
    QString ORDERNO;
    double QTY = 0;
    double Rate = 0;
    double MRP = 0;
    double textp = 0;
    QString codefld1;
    double packets = 0;
};

struct OrderBalance {
    QString orderNo;
    QString item;
    QString name;
    QDate date;
    double rate = 0;
    double taxp = 0;
    double ordered = 0;
    double received = 0;
    double balance() const { return ordered - received; }
};

// Per order and item of the supplier's approved purchase orders: ordered,
// and received on posted receipts and on receipts still awaiting approval
// (so two pending receipts cannot take the same open quantity twice).
// leaveOut names a receipt whose lines do not count (the one being edited).
QList<OrderBalance> orderBalances(const QString& supplier, const QString& leaveOut = QString(),
                                  db::Connection* conn = nullptr);

class frmGRNPending : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmGRNPending(QWidget* parent = nullptr);

    QString SupllierCode;
    QString leaveOut;
    QList<PendOrder> BalanceQtycoll;   // filled by OK

    void LoadFormData();
    void togglemark();
    void ok();
    // F3: the next row after the current one (round to the top) whose
    // column named in "Look for" holds the text of "Like"; dates match by day.
    void search();
    ui::FlexGrid* grid() const { return fg2; }

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    bool m_loaded = false;
    ui::FlexGrid* fg2;
    QCheckBox* chkZeroBal;
    QComboBox* cmbSchCriteria;
    QLineEdit* txtsearch;
};

} // namespace grn
