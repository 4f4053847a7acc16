#pragma once
// The supplier's own bill number of a goods receipt, checked when it is
// typed: a number that a document of the same supplier already carries is
// only a question, the clerk may keep it.
#include <QDate>
#include <QString>
#include <optional>

class QWidget;
namespace db { class Connection; }

namespace grn {

struct VendorBillQuery {
    QString pbillno;
    QString acode;
    QString tc;        // blank: documents of every code
    QString leaveOut;  // a posted document number that does not count
    bool pendingToo = false;   // documents awaiting approval count too
};

struct VendorBillUse {
    QString pbillno;
    QString billno;
    QString acode;
    QString gcode;
    QDate date;
    bool posted = true;
};

// The first document that carries the bill number: posted documents first,
// then (when asked) those awaiting approval. None for a blank number.
std::optional<VendorBillUse> findVendorBill(const VendorBillQuery& q, db::Connection* conn = nullptr);

// "Vendor billno (...) has already been entered against  our GRN No (...)
// vendor Code (...) Dated ..." with the store when it is not the login
// store, ending in the question.
QString vendorBillQuestion(const VendorBillUse& use, db::Connection* conn = nullptr);

// Asks question with Yes and No, No the default; true on Yes. Any other
// answer puts the focus back on box.
bool vendorBillKept(const QString& question, QWidget* box);

} // namespace grn
