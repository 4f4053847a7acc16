#pragma once
// The stock and quantity rules every document save holds, inside its own
// transaction. Forms check early for the clerk's comfort; these are what
// hold, whatever window or routine writes the stock ledger.
//
// Stock: after a document's rows are written, every store, item and batch
// (the item alone when it is not batch-wise) that the document moves stock
// out of is locked and its running balance must not be below zero on any
// date from the first date the change takes from (a back-dated issue is held
// against every later balance); otherwise StockRefused is raised and the
// caller's transaction rolls the whole save back.
//
// Quantity: a line of a kind that moves stock one way (issues, receipts,
// sales, returns) must have a finite quantity above zero, no larger than a
// stock column holds exactly, with no more decimals than the item decimals
// ("syimdecimal") allow. A quantity is never rounded silently.
#include "common/refusal.h"
#include "posting/itemtr.h"
#include "platform/ui/FigureBox.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

namespace db { class Connection; }

namespace posting {

// Raised by the rules below; the description is the message for the user.
class StockRefused : public common::Refusal {
public:
    explicit StockRefused(const QString& message);
    // A refusal of one line of the document (0-based), with its item and batch.
    StockRefused(const QString& message, int line, const QString& item, const QString& batch = QString(),
                 const QString& column = QString());
};

// One stock: a store, an item, and the batch for a batch-wise item ("*" for
// an item kept without batches).
struct StockKey {
    QString store;
    QString item;
    QString batch;
    bool batchWise = false;
    bool operator<(const StockKey& o) const;
};
// The signed quantity a set of ledger rows adds to each stock, per day.
using StockMoves = QMap<StockKey, QMap<QDate, double>>;

// The live (uncancelled) signed quantities of one document's rows in
// StoreBillTr, per stock. With an item code given the rows are the item's
// rows of that code (opening stock), whatever their number.
// Whether each item keeps its stock by batch, by upper-case trimmed code:
// what one save has read of the item master already, so that it is read once.
using BatchWiseItems = QHash<QString, bool>;
StockMoves documentMoves(db::Connection& c, const QString& billNo, const QString& tc,
                         const QString& itemCode = QString(), BatchWiseItems* known = nullptr);

// Takes the stock lock of every item of the stocks (sorted, each once), so
// a second save of the same items waits until this one ends. The same lock
// the forms' early checks take.
void lockStocks(db::Connection& c, const QList<StockKey>& keys);
// The same lock for the items of one store, before a document reads their
// stock: one statement however many items.
void lockStockItems(db::Connection& c, const QString& store, const QStringList& items);

// The rule: compares a document's moves before and after the change, day by
// day, locks every stock the change takes from and raises StockRefused when
// the running balance of one of them is below zero on a day from then on
// where the change has lowered it, naming the item, batch, that day and the
// quantity the stock held for the document on it (without the change, and
// without the document's own earlier issues, which an edit replaces).
// locked: the caller has taken the lock of every stock the document touches
// already.
void holdStock(db::Connection& c, const StockMoves& before, const StockMoves& after, bool locked = false);
// The refusal of taking from a stock whose lines row security may hide
// from the read (no balance read is proven), naming what hides them.
[[noreturn]] void refuseHiddenStock(db::Connection& c, const StockKey& key);

// Stocks whose sums one statement reads (the stock rule, the early check):
// their bound values stay within every engine's limit.
inline constexpr int kStocksPerRead = 100;

// The kept stock balances' rows of one stock by its key, compared as the
// ledger's text compares (PostgreSQL's case-blind text, SQLite): the stock
// rule takes a stock's earlier lines from them instead of reading every
// one. Made where the balances are there; the rule reads the ledger alone
// where it is not.
inline constexpr const char* kStockBalanceKeyIndex = "StockBalance_StockKey";
void createStockRuleIndexes(db::Connection& c);
bool stockRuleIndexesPresent(db::Connection& c);
// Whether the kept balances can stand for a stock's dated lines: their key
// index is there, on PostgreSQL's case-blind text or SQLite, and the kept
// rows are trusted (posting/balancetrust.h: a start's check found them equal
// to their lines and nothing that keeps them can have changed since). The
// stock rule and the early check both read the kept balances only when it
// holds, asked after the save's lines are written.
bool keptBalancesServe(db::Connection& c);

// Balance of one stock over all dates.
double stockBalance(db::Connection& c, const StockKey& key);

// The condition that a column of the stock's key in StoreBillTr (store,
// item or batch) equals one bound value, spelt as the stock key index is
// keyed, so that a sum over a popular stock meets its thousands of entries
// with plain comparisons: on PostgreSQL's case-blind text by the lower-case
// text (the same equality), elsewhere the bare comparison.
QString stockKeyEquals(db::Connection& c, const QString& column);

// The same against an expression (a column of a table of keys) rather
// than a bound value; and a column of the kept balances (b.gcode) against
// one, compared as the ledger's text compares.
QString stockKeyMatches(db::Connection& c, const QString& column, const QString& value);
QString keptKeyMatches(db::Connection& c, const QString& column, const QString& value);

// A table of keys as a named common table: name(n, columns...) with one row
// per key, n its number (a literal) and its values bound; each column's
// placeholder given (a cast where an engine cannot tell the type).
struct KeyRow {
    int n = 0;
    QVariantList values;
};
QString keyTableSql(const QString& name, const QStringList& columns, const QStringList& placeholders,
                    const QList<KeyRow>& rows, QVariantList& binds);

// Stocks whose sums one statement over a table of keys reads.
inline constexpr int kStocksPerKeyRead = 500;

// The signed quantity of the ledger's lines: "sum(...)" alone.
QString stockLineSumOnly();

// The stock's sum over StoreBillTr's lines: "sum(...) from StoreBillTr",
// to which the caller adds its where.
QString stockLineSum();

// The message of a stock that cannot give what is asked; with a valid date,
// the day on which the balance would go below zero.
QString shortageText(const QString& item, const QString& batch, bool batchWise, double available,
                     const QDate& on = QDate());

// A stock quantity in the item quantity format: the item decimals setting,
// more only where the figure has them, never an exponent.
QString quantityFigure(double qty);

// Decimals a quantity may have: the item decimals setting, 0 to 6.
int quantityDecimals();
// Largest quantity a line may hold.
inline constexpr double kMaxQuantity = 1e12;

// Whether a stock line of this code must hold more than zero: every code
// but a named exception (posting/stockwriter.h).
bool isOneWayCode(const QString& tc);

// The refusal of one line quantity; empty when it passes. mustBePositive
// refuses zero and below; decimals < 0 does not limit the decimals.
QString quantityRefusal(const QString& item, double qty, int decimals, bool mustBePositive);
// The same, raising StockRefused.
void requireQuantity(const QString& item, double qty, int decimals, bool mustBePositive);
// The rule applied to every line of a document of a one-way code (the
// lines' own codes): quantity above zero, decimals as set.
// Rates are refused below zero or not a number, and a line's amount, like
// the document's, must fit its column.
void requireLineQuantities(const ItemLines& lines);

// The number rule of lines that move no stock (orders) or whose stock is
// kept elsewhere (bills): every rate, quantity and amount a real number,
// not below zero and below kMaxQuantity, each quantity with no more
// decimals than the item decimals allow (unless holdDecimals is false: the
// counter's loose units), and the document's total too.
void requireLineNumbers(const ItemLines& lines, bool holdDecimals = true);
// The same for one header amount (gross, net, a head's value).
void requireAmount(const QString& what, double amount);

// The range a line's figure keeps, by the column that stores it (lower
// case: "discp" and "taxp" 0 to 100; "qty", "qty2", "qty3", "rate", "mrp",
// "itemmrp" and "qtyperpack" nothing below zero); nullopt for any other
// column. One range serves the cell that refuses a figure and the save.
std::optional<ui::FigureRange> lineFigureRange(const QString& column);
// Every line's discount and tax per cent within 0 to 100, its MRP, packets
// and quantity per packet not below zero and each a number: StockRefused
// naming the line and the field ("discount", "tax", "mrp", "qty2",
// "qtyperpack") otherwise. Held by every line writer beside the quantity
// and rate rules above.
void requireLineFigures(const ItemLines& lines);

// The refusal of a batch line's expiry on a document that takes no expired
// batch: a date that is no real date or lies before the document's date.
// Empty when it passes.
QString expiryRefusal(const QString& item, const QDateTime& expiry, const QDate& documentDate);

// Lines that take stock out (RI "I", every code but a named exception)
// take a batch's expiry from the batch's own receipts (its purchase,
// opening and production lines, the earliest real date), whatever the
// window sent, and refuse a batch whose expiry lies before the line's
// date. A batch with no receipt that names an expiry keeps the line's own.
bool isIssueCode(const QString& tc);
void takeBatchExpiries(db::Connection& c, ItemLines& lines);

} // namespace posting

namespace posting {

// Links between documents, held inside the saving transaction of the later
// one; each raises StockRefused with its message.

// A receipt from store (RS) names a posted, uncancelled issue to store and
// takes, per item and batch, at most what that issue sent less what every
// other receipt of it (posted, or pending and uncancelled) took. Run after
// the receipt's lines are written, in either table.
void holdIssueLink(db::Connection& c, const QString& issueNo);

// Every goods receipt line (PU) of the document that names an order takes,
// with the other receipts of that order (posted, and pending uncancelled
// ones), at most what the order holds of the item; a cancelled order takes
// nothing. pending: the document's lines are in the pending table.
void holdOrderLinks(db::Connection& c, const QString& billNo, bool pending);

// What goods receipts took of an item against an order: posted lines and
// the lines of pending, uncancelled receipts (but skipPendingBill's).
double receivedAgainstOrder(db::Connection& c, const QString& orderNo, const QString& item,
                            const QString& skipPendingBill = QString());

// A changed purchase order holds, per item, at least what goods receipts
// (posted, and pending uncancelled ones) took against it: an item received
// cannot be cut below that or taken off the order. Run after the order's
// lines are written (Ordertr when it is approved, else DocOrdertr), under
// the order's lock that receipts take too.
void holdOrderReceipts(db::Connection& c, const QString& orderNo);

// The refusal of changing a purchase order while a goods receipt against it
// waits for approval (the receipt was checked against the order as it was);
// empty when it may be changed. Takes the order's lock.
QString orderChangeRefusal(db::Connection& c, const QString& orderNo);

// The refusal of cancelling a purchase order that goods receipts (posted,
// or pending and uncancelled) name; empty when it may be cancelled.
QString orderCancelRefusal(db::Connection& c, const QString& orderNo);

// A purchase return (PR) gives its supplier back, per store, item and batch
// (the item alone when it is not batch-wise), at most what that supplier's
// posted goods receipts (PU) brought in less what its live returns, this
// one included, took. Run after the return's lines are written, under the
// stock locks of its items.
void holdSupplierReturn(db::Connection& c, const QString& billNo);

// The expiry a batch came in with: the latest one its goods receipts of the
// store give it; invalid when none gives one.
QDateTime receivedExpiry(db::Connection& c, const QString& store, const QString& item, const QString& batch);

// The refusal of cancelling a cash sale that live returns name; empty when
// it may be cancelled. A sale's returns are cancelled first.
QString saleCancelRefusal(db::Connection& c, const QString& saleNo);

} // namespace posting
