#pragma once
// Department issues and returns (DI, DR) and job work (FI, JR) entered on
// the bill-entry design and kept in StoreBill, StoreBillTr and StoreBillHd:
// the grid columns and captions of each transaction code, the number a new
// document is offered, and the save, load and delete of one document, each
// in one transaction. The forms gather input and call these; nothing here
// shows a window.
#include "billing/billdoc.h"
#include "common/gridcolumns.h"
#include "common/refusal.h"
#include "posting/itemtr.h"
#include "posting/voucher.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace db { class Connection; }

namespace prodbytc {

// The two forms of the family: the Production form (department issues and
// returns) and the Job Work form (issues to and receipts from job work).
enum class FormKind { Production, JobWork };

// Receipt or issue: "R" for JR, FR and DR, "I" for the other codes.
QString riOf(const QString& tc);

// The grid columns the form has for the code (none for the codes it builds
// no grid for). The job-work batch column follows its setting.
common::GridBillColumns columnsFor(FormKind form, const QString& tc);
// The window caption and the title label of the code; empty: the form's own.
QString captionFor(FormKind form, const QString& tc);
QString titleFor(FormKind form, const QString& tc);

// The account debited by a receipt from job work: the setting "syjrdrac",
// else the purchase account PURC every new database has.
QString jobReceiptDebitAccount();

struct TcDocument {
    QString tc;
    QString billno;
    QDate date;
    QString acode;        // department (Production form) or job-work account
    QString name;         // the account's name (Job Work form)
    QString pbillno;      // "Indented By" (Production form)
    QString narration;
    double amt = 0;       // after the discount head (Job Work form)
    double ramt = 0;      // net amount (Job Work form)
    QString store;        // read on load
    QString stamp;        // an edit: the document as its screen read it
    ItemLines lines;      // in the order the form made them
    QList<billing::BillHeadRow> heads;
    QList<QVariantMap> storedLines;   // read on load: each StoreBillTr row
};

struct SaveOutcome {
    bool ok = false;
    QString billNo;
    QString message;
    common::RefusalPlace place;
};

// The number a new document of the code is offered: the highest number of
// the code saved in the store (with a series, those that begin with it),
// its tail raised by one; empty when there is none.
QString proposedNumber(const QString& tc, const QString& store, const QString& series = QString(),
                       db::Connection* conn = nullptr);

// Saves the document in one transaction: a new document's number must be
// free (one offered by proposedNumber moves on to the next free number
// when another desk took it first; a typed one is refused), an edit must be
// of a stored document of the login store that nobody changed since it was
// read; then the header, the stock lines through the stock writer (which
// holds the stock rules), the bill heads and, for JR, its voucher. Any
// refusal or failure leaves the database as it was and comes back as the
// message.
SaveOutcome saveTcDocument(FormKind form, TcDocument& doc, bool isNew, bool numberOffered,
                           db::Connection* conn = nullptr);

// Reads a stored document of the code (any store); nullopt when absent.
std::optional<TcDocument> loadTcDocument(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

// Deletes a document of the code in one transaction: heads, stock lines
// (the stock rules hold: a receipt whose goods were issued since stays),
// its voucher and header. False with the message when refused.
bool deleteTcDocument(const QString& tc, const QString& billNo, QString& message, db::Connection* conn = nullptr);

// The weighted purchase rate of an item from its purchase and opening
// lines up to a date (from a date on or after 1 January 1800, when given):
// amounts with their tax, lines without a rate at the item's purchase rate.
double purchaseRate(const QDate& upTo, const QString& item, const QDate& from = QDate(1800, 1, 1),
                    db::Connection* conn = nullptr);

// The voucher of a receipt from job work: the account credited with the
// net amount, one line per amount head that names a ledger (a negative
// value on the other side), and the debit account with what the heads
// leave of the net (the amount after the discount when they add up).
VoucherLines jobReceiptVoucher(const TcDocument& doc, const QString& voucherCode);

} // namespace prodbytc
