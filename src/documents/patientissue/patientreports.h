#pragma once
// The two patient reports: one patient's bill from the login store's issues
// and returns, and the items issued to indoor patients over a period. Each
// gives the rows its window shows and prints those rows through the report
// writer.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace patientissue {

// Patient bill grid: Date, Bill No., Description, Batch No., Exp Date, Rate,
// Qty, Amount and the hidden row kind ("" line, "Y" document total, "Z"
// grand total).
enum BillCol { bDate = 0, bBillNo, bDesc, bBatch, bExpiry, bRate, bQty, bAmount, bKind, billColCount };
using GridRow = QStringList;

// The lines of the patient's issues and returns in the login store, by
// document number, a TOTAL row under each document and the GRAND TOTAL.
// Empty when the patient has no line.
QList<GridRow> patientBillRows(const QString& patno, db::Connection* conn = nullptr);

struct PatientBillWidths {
    int date = 12, billNo = 10, desc = 20, rate = 8, qty = 5, amt = 10, batch = 10, edate = 10;
};
struct PatientBillHeading {
    QString patno, patname, panel, room;
};
// Prints the rows (detail, or one row per document); false after "Report
// Failed ! make sure that data Grid is Not Blank" when there is nothing.
bool printPatientBill(int outputKind, const QList<GridRow>& rows, bool summary, const PatientBillHeading& heading,
                      const PatientBillWidths& widths);

// Issued-items grid: Bill No, Store, Ledger, Patient No, Patient Name, Item,
// Item Rate, Qty, Item Amount, Net Amount, Store Date.
enum IssueCol { iBillNo = 0, iStore, iLedger, iPatNo, iPatName, iItem, iRate, iQty, iAmount, iNet, iDate, issueColCount };

// The lines of every issue to a patient dated in the range (the last day to
// 23:59), one row per line or, summarized, one per document.
QList<GridRow> issuedItemRows(const QDate& from, const QDate& to, bool summary, db::Connection* conn = nullptr);

struct IssuedItemWidths {
    int billNo = 10, store = 10, storeDate = 10, acode = 10, patno = 10, patname = 10, item = 10, irate = 10,
        iqty = 10, amt = 10, ramt = 10;
};
// Prints the rows; false after "Data not found" when none has a number.
bool printIssuedItems(int outputKind, const QList<GridRow>& rows, bool summary, const QDate& from, const QDate& to,
                      const IssuedItemWidths& widths);

} // namespace patientissue
