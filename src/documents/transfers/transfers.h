#pragma once
// Transfers of stock between stores: issues to another store (SI) and
// receipts from another store (RS). A transfer entered in the store transfer
// control waits in VQStore_SBillDoc / VQStore_SbillDoctr until its approval
// path posts it; an issue entered in the approved-issue form goes straight
// to StoreBill / StoreBillTr. These routines do the reading and the saving;
// the windows gather input, call them and show what they say.
#include "common/refusal.h"
#include "posting/stockcheck.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace transfers {

struct TransferLine {
    QString code;
    QString name;
    QString batch;
    QDateTime expiry;     // the zero date when the line has none
    double qty = 0;
    double rate = 0;
    double amt = 0;
    QString unit;
    QString group;
    QString indentNo;
    double taxP = 0;
    bool batchWise = false;
    QVariantMap stored;   // the loaded row, kept on a save
};

struct TransferHeader {
    QString billNo;
    QString tc;           // SI or RS
    QDate date;
    QString otherStore;   // acode: the store issued to (SI) or received from (RS)
    QString otherStoreName;
    QString reference;    // pbillno of an issue (the indent), IssueNo of a receipt
    QString narration;    // billdesc, carried as read
    QString store;        // gcode, read on load
    QString userName;     // read on load
    int status = 0;       // pending header only: 0 pending, 1 approved
    int cancelled = 0;
    QString stamp;        // an edit: the document as its screen read it
};

// "I" for SI, "R" for RS (and any other code).
QString riOf(const QString& tc);

// Decimal places of quantities (setting syimdecimal, whole units by default).
int qtyDecimals();
// A quantity rounded to those places, and an amount to the currency's two.
double roundQty(double qty);
double roundAmount(double amount);
// The amount of a line: the rounded quantity times the rate, rounded.
double lineAmount(double qty, double rate);

// Next number of the transfer series of the login store: the store's prefix
// for the code followed by seven digits, over the posted and the pending
// documents together. Takes the series lock: call it inside the saving
// transaction. Empty (after "Please set the Starting No from Store Group")
// when the store has no prefix for the code.
QString nextTransferNo(const QString& tc, db::Connection* conn = nullptr);

// Quantity of an item (and batch, when given) that pending, uncancelled
// issues of the store hold, leaving out the document given.
double pendingIssueQty(const QString& item, const QString& batch, bool byBatch, const QString& store,
                       const QString& leaveOutBill, db::Connection* conn = nullptr);

// An issue that would take more than the stock holds, and its message: the
// posting core's early check (posting/stockcheck.h).
using Shortage = posting::StockShortage;
using posting::shortageMessage;

// Stock check of an issue in the login store: the lines of one batch (a
// batch-wise item) or one item are added up, a batch compared with its
// stock over all dates, any other item with its stock up to the end of the
// document date; the document's own saved lines are left out, and what
// other pending issues hold is taken off.
std::optional<Shortage> findShortage(const QString& tc, const QString& billNo, const QDate& date,
                                     const QList<TransferLine>& lines, db::Connection* conn = nullptr);

struct SaveResult {
    bool ok = false;
    bool approved = false;   // posted inside the save (the code has no approval path)
    QString billNo;
    QString message;         // shown by the caller when not ok
    std::optional<Shortage> shortage;
    common::RefusalPlace place;   // where the refusal is, when the core named it
};

// Saves a transfer into the pending tables in one transaction: numbers a new
// one, refuses a number already used, refuses an edit of an approved or
// cancelled document, checks an issue's stock (pending issues counted) with
// its items locked, refuses a receipt of an issue that a posted receipt
// already holds, writes header and lines, and approves and posts at once
// when the code has no approval path. Nothing is written when it fails.
SaveResult savePendingTransfer(const TransferHeader& header, const QList<TransferLine>& lines, bool isNew,
                               db::Connection* conn = nullptr);

// Saves an issue of the approved-issue form straight into the posted tables
// in one transaction, with the same numbering, stock check and rounding.
// Only a manager or a member of a role of the issue's approval path may save
// one (the save itself checks it again).
SaveResult saveApprovedIssue(const TransferHeader& header, const QList<TransferLine>& lines, bool isNew,
                             db::Connection* conn = nullptr);

// Whether the login user may add or change posted issues: a manager, or a
// member of a role on the approval path of SI.
bool mayPostIssueDirectly(db::Connection* conn = nullptr);

// Reading back. posted picks StoreBill/StoreBillTr, else the pending tables.
std::optional<TransferHeader> loadHeader(const QString& tc, const QString& billNo, bool posted,
                                         db::Connection* conn = nullptr);
// Lines of the document in its direction (RI of the code), in sno order.
// The document as stored now (posting::documentStamp), for an edit's header.
QString documentStamp(const QString& tc, const QString& billNo, bool posted, db::Connection* conn = nullptr);
QList<TransferLine> loadLines(const QString& tc, const QString& billNo, bool posted, const QString& ri,
                              db::Connection* conn = nullptr);
// Neighbouring number of the login store (blank when none); the highest.
QString neighbourNumber(const QString& tc, const QString& billNo, bool before, bool posted,
                        db::Connection* conn = nullptr);
QString lastNumber(const QString& tc, bool posted, db::Connection* conn = nullptr);
QString firstNumber(const QString& tc, bool posted, db::Connection* conn = nullptr);
// Pending documents of the login store waiting for approval.
QStringList unapprovedNumbers(const QString& tc, db::Connection* conn = nullptr);

// Receipts: the first posted receipt naming the issue (blank when none), and
// the posted issues of fromStore to the login store that no receipt names.
QString receiptOfIssue(const QString& issueNo, db::Connection* conn = nullptr);
QStringList receivableIssues(const QString& fromStore, db::Connection* conn = nullptr);
// The lines of a posted issue as a receipt takes them over.
QList<TransferLine> issueLinesForReceipt(const QString& issueNo, db::Connection* conn = nullptr);
// Whether the posted issue carries receipt lines (RI "R") of its own.
bool issueHasReceiptLines(const QString& issueNo, db::Connection* conn = nullptr);

// Store indents raised on the login store by otherStore (IR lines) with what
// is still to be issued against them: indented less issued (posted and
// pending issues, leaving out leaveOutBill).
struct PendingIndent {
    QString icode;
    QString name;
    QString indent;
    double pendingQty = 0;
};
QList<PendingIndent> pendingStoreIndents(const QString& otherStore, const QString& leaveOutBill,
                                         db::Connection* conn = nullptr);

} // namespace transfers
