#pragma once
// A goods receipt (PU) or purchase return (PR) awaiting approval, as the
// entry control hands it to its routines: the header of VQStore_SBillDoc and
// the item lines of VQStore_SbillDoctr. The routines here hold the work of
// the document window; the window only gathers input and shows results.
#include "common/refusal.h"
#include "platform/ui/FigureBox.h"
#include "posting/itemtr.h"
#include "posting/sqlwriter.h"
#include "store/tags/itemtags.h"

#include <QDateTime>
#include <QVariant>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db { class Connection; class Recordset; }

namespace grn {

// Readers of a header or line row that take a column this database does not
// have as empty, shared by the receipt and posted purchase documents.
namespace rows {
QString text(const db::Recordset& rs, const char* field);
double number(const db::Recordset& rs, const char* field);
QDate dateOf(const db::Recordset& rs, const char* field);
// Dates are stored at midnight; a missing date is the zero date.
QVariant dateValue(db::Connection& c, const QDate& d);
bool isPR(const QString& tc);
} // namespace rows

struct GrnLine {
    QString code;
    QString desc;
    QString batch;
    QString expiry;      // as the grid shows it, "dd/MMM/yyyy" or blank
    double packets = 0;
    double qtyPerPack = 0;
    double qty = 0;
    double rate = 0;
    double mrp = 0;
    double taxp = 0;
    double discp = 0;
    double amt = 0;
    QString poNo;
    QString packType;
    QString unit;
    int isBatch = 0;
    int isPack = 0;
    QVariantMap stored;     // the loaded row, kept on a save
};

struct GrnHeader {
    QString billno;
    QString tc;
    QString gcode;
    QString acode;
    QString name;
    QString saleac;
    QString gateno;
    QString pbillno;
    QString orderno;
    QString narration;
    QString comments;
    QString taxhead;
    QString form;
    QString exdutyut;
    QString username;
    QDate storeDate;
    QDate gentrydt;
    QDate bdate;
    double gtot = 0;
    double amt = 0;
    double ramt = 0;
    double exduty = 0;
    double exdutyRT = 0;
    double educess = 0;
    double educessRT = 0;
    double packgood = 0;
    double cartage = 0;
    double mischarge = 0;
    double staxp = 0;
    double staxamt = 0;
    int status = 0;
    int billcancel = 0;
};

struct GrnDocument {
    GrnHeader h;
    QList<GrnLine> lines;   // lines with an item code, in grid order
    // Purchase returns: the unit tags going back to the supplier, and the
    // remark typed with them.
    TagItems tags;
    QString tagReason;
    // An edit: the document as its screen read it (posting::documentStamp).
    QString stamp;
};

// "R" for a goods receipt, "I" for a purchase return.
QString receiptFlag(const QString& tc);

// The expiry text of a line as a date; null for blank or no date.
QDate expiryDate(const QString& text);

// One rule for a line's expiry, in every window that receives or returns
// goods. An expiry belongs to a batch: a line without one keeps none, so its
// stock never counts as expired. A receipt's packed batch needs its expiry,
// and a receipt takes no expiry before its own date; a return may send
// expired stock back.
// The expiry the line keeps: null when it has none.
QDate lineExpiry(const GrnLine& l);
// The line's expiry (or the missing one) stands before the document's date
// on a receipt.
bool expiryBeforeDocument(const GrnLine& l, const QDate& docDate, const QString& tc);

// The header columns of a goods receipt that the pending and the posted
// receipt both write, and the write of a header row into its table: a new
// row, or the row of its number and code rewritten.
posting::Row receiptHeaderRow(db::Connection& c, const GrnHeader& h);
void writeReceiptHeader(db::Connection& c, const QString& table, const posting::Row& r, const GrnHeader& h, bool isNew);

// A line as the stock ledger row it writes: its stored fields, the header's
// and the line's own over them.
itemtr receiptLineRecord(const GrnHeader& h, const GrnLine& l);
// A posted receipt or return takes a new number: its header, heads and
// voucher rows, and its stock ledger lines through the stock writer. Only
// the rows of its own code, never another document's of the same number.
void renumberPostedBill(db::Connection& c, const QString& from, const QString& to, const QString& tc);
// Locks the stock of the document's items in the session's store, so that
// two returns of the same units wait for each other.
void lockDocumentItems(const GrnDocument& doc, db::Connection& c);

// The formula of a bill head for a transaction code (billhdma, code then
// tc); empty when the store defines none.
QString billHeadFormula(const QString& hcode, const QString& tc, db::Connection* conn = nullptr);

// The amounts of a receipt or return that a bill-head formula may name.
struct ReceiptTotals {
    double gross = 0;      // {XAMT}
    double salesTax = 0;   // {STAX}
    double excise = 0;     // {EXCISE}
    double cess = 0;       // {CESS}
};
// The value of a bill-head formula on a receipt or return. These windows
// load no bill heads, so any other term counts nothing.
double receiptFormulaValue(const QString& formula, const ReceiptTotals& t);

// The document of that number and code, or nothing.
// An edit from a screen: takes the loaded document's stamp, and gives each
// line the stored row of the loaded line of its item and batch (each used
// once), so that what the window does not hold is kept.
void carryLoaded(GrnDocument& doc, const GrnDocument& loaded);

std::optional<GrnDocument> loadGrnDocument(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);
// Header and lines of a receipt or return from the pending table pair or
// the posted one (a posted line keeps its own description).
enum class DocTables { Pending, Posted };
std::optional<GrnDocument> readGrnTables(DocTables tables, const QString& billNo, const QString& tc,
                                         db::Connection* conn = nullptr);

// Where a check failed: its message, and the line (0-based) and the cell
// the entry control puts the cursor on; line -1 names a header field.
struct CheckFailure {
    QString message;
    int line = -1;
    QString field;   // header control name, or the line's cell (common::RefusalPlace::column)
};

// Where a refusal of the stock writer points in the document: the line it
// names (by its place, else the last line of its item and batch), on the
// cell it names, else the quantity. Nothing when it names no line of doc.
std::optional<CheckFailure> refusedLine(const common::Refusal& e, const GrnDocument& doc);

// The range of a line's figure by its cell (the names of CheckFailure's
// field: "qty", "qty2", "rate", "discount", "tax"): what the cell refuses
// as it is typed and the save refuses again.
ui::FigureRange grnLineRange(const QString& field);

// The checks that run before anything is written, in order: supplier code,
// purchase account, name, tax category, and per line the item, quantity,
// rate, batch, expiry and quote checks. isNew tells a new document.
std::optional<CheckFailure> checkGrnDocument(const GrnDocument& doc, bool isNew, db::Connection* conn = nullptr);

// Purchase returns: every line of an item that needs tags carries exactly as
// many chosen tags (same item and batch) as its quantity. The first line that
// differs fails, on its quantity cell.
std::optional<CheckFailure> checkReturnTags(const GrnDocument& doc, db::Connection* conn = nullptr);

// Purchase returns: no line takes out more than the store holds. Lines of
// the same item (and batch, for batch-wise items) count together, so two
// lines cannot each take the same units. Batch-wise items count every posted
// line of the batch except this document's; other items the stock up to the
// end of the document's day. The first line that goes over fails.
std::optional<CheckFailure> checkReturnStock(const GrnDocument& doc, db::Connection* conn = nullptr);

// The tags of the document that belong to one of its lines (same item and
// batch); tags left from a removed or re-batched line are dropped.
TagItems tagsOfLines(const GrnDocument& doc);

enum class SaveOutcome { Saved, Refused, Failed };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString billNo;
    bool approved = false;
    QString message;   // to show for a refusal or a failure; empty when already shown
    std::optional<CheckFailure> check;   // a refusal that points at a line
};

// The save proper: in one transaction the number (new documents; drawn
// under the series lock), the header with status 0, the lines, and, when
// the code has no approval path, the automatic approval with its posting.
// A purchase return also writes its tag movements, after checking again,
// under the item locks, the stock of every line and that every chosen tag is
// still in the store. Any failure rolls everything back and reports it; nothing is shown on
// success (the caller shows it after this returns). Checks are not rerun.
SaveResult saveGrnDocument(GrnDocument& doc, bool isNew, db::Connection* conn = nullptr);

} // namespace grn

namespace first {

// Writes the lines of one pending store document into VQStore_SbillDoctr:
// deletes the rows of the first line's number and code, then inserts one row
// per line with sno 1, 2, 3 ... Runs in the caller's transaction; failures
// raise vb::Error. tc receives the code of the first line. An empty list is
// refused with error 1122.
bool saveDocumentLines(const QList<itemtr>& lines, QString& tc, db::Connection* conn = nullptr);

} // namespace first
