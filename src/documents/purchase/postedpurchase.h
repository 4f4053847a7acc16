#pragma once
// Goods receipts (PU) and purchase returns (PR) entered straight into the
// posted store tables, StoreBill and its stock lines in StoreBillTr, without
// going through approval. The purchase window gathers input and shows what
// these routines answer; the work is done here.
//
// Writing here skips the approval path, so only a manager or a member of a
// role on the approval path of the code may add or change such a bill.
#include "documents/grn/grndocument.h"
#include "documents/grn/frmGRNPending.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace purchase {

using grn::CheckFailure;
using grn::GrnDocument;
using grn::GrnHeader;
using grn::GrnLine;

// True for a manager, or for a user in a role of the approval path of tc.
bool mayPostPurchaseDirectly(const QString& tc, db::Connection* conn = nullptr);
// The refusal shown to anybody else.
QString directPostingRefusal(const QString& tc);

// The posted bill of that number and code, with its lines in line order.
std::optional<GrnDocument> loadPostedPurchase(const QString& billNo, const QString& tc,
                                              db::Connection* conn = nullptr);
// The lowest bill number of the code in the store; empty when none.
QString firstPostedBill(const QString& tc, const QString& store, db::Connection* conn = nullptr);
// The nearest bill number below ("<") or above (">") billNo of the code in
// the store; empty when there is none.
QString neighbourBill(const QString& billNo, const QString& tc, const QString& op, const QString& store,
                      db::Connection* conn = nullptr);

// The header checks of OK: supplier, purchase account, name, tax category.
// field names the header box to focus.
std::optional<CheckFailure> checkPurchaseHeader(const GrnHeader& h);
// The line checks of the save, line by line: batch of a batch-wise item,
// expiry against the GRN date; then, with poRequired, the PO number of
// every line.
std::optional<CheckFailure> checkPurchaseLines(const GrnDocument& doc, bool poRequired);
// Stock check of a purchase return: the goods receipts' check, which sums
// the lines of one item (and batch) and leaves out the bill's own lines.
using grn::checkReturnStock;

enum class SaveOutcome { Saved, Refused, Failed };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString billNo;
    QString message;                    // what to show; empty after Saved
    std::optional<CheckFailure> failure; // where to put the cursor, when known
    bool clearNumber = false;           // the typed number is taken: blank it
};

// The save of the window's OK. Refusals (right, store, line checks) write
// nothing. The rest runs in one transaction: the number of a new bill
// (drawn under the series lock, after the posted bills and the receipts
// awaiting approval), the header, the stock lines and, for a purchase
// return, the stock check against the stock as it is then. A failure rolls
// everything back. loadedStore is the store of the bill being changed.
// A quantity with more decimals than the item decimals ("syimdecimal")
// allow is refused, not rounded; an edit that leaves a stock below zero
// or a receipt above its order's open quantity is refused too.
SaveResult savePostedPurchase(GrnDocument& doc, bool isNew, const QString& loadedStore, bool poRequired,
                              db::Connection* conn = nullptr);

// Moves a bill and its lines to a new number, in one transaction. Refused
// (false, message set) for a blank number, a number already used by a bill
// or a receipt awaiting approval, a cancelled or missing bill, or a user
// without the right to change purchases.
bool renumberPurchase(const QString& oldNo, const QString& newNo, const QString& tc, QString& message,
                      db::Connection* conn = nullptr);

// Excise duty: on "QTY" rate x quantity, else rate x base / 100, where the
// base is the formula value when one is given, else the amount sum.
double exciseDuty(const QString& dutyOn, double rate, double sumQty, double sumAmt,
                  std::optional<double> formulaValue = std::nullopt);
// The distinct order numbers of the cells in order of first appearance,
// joined by ","; a number contained in the list (any case) adds nothing.
QString orderNumberList(const QStringList& cells);
// The still-open lines of an approved purchase order: each order line less
// what posted goods receipts took against it (any store); fully received
// lines are left out, never-received ones come whole.
QList<grn::PendOrder> openOrderLines(const QString& orderNo, db::Connection* conn = nullptr);
// The next automatic batch number after the highest stored one: "B00001"
// when there is none.
QString nextAutoBatch(db::Connection* conn = nullptr);
// A typed expiry: blank passes unchanged, a date is rewritten dd/MMM/yyyy,
// anything else is refused (false).
bool normaliseExpiry(QString& text);

} // namespace purchase
