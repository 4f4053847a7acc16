/*
 * Loads, checks and saves goods receipts and, under the code PR, returns of goods. A document is
 * read from the pending or posted tables into a GrnDocument together with a stamp of its stored
 * state; after editing, the check functions return the first failure with the line and cell it
 * belongs to. saveGrnDocument then repeats the checks that other desktops or other callers could
 * have upset, and writes header, lines and tags in one transaction, with automatic approval inside
 * it. The stamp and each line's stored columns must travel from the load to the save, which
 * carryLoaded does for a document rebuilt from the screen. The line writer in namespace first
 * replaces all pending lines of a document and relies on its caller's transaction.
 */
#include "documents/grn/grndocument.h"

#include "platform/ui/FigureBox.h"

#include "posting/stockwriter.h"
#include "posting/stockcheck.h"
#include "posting/approval/approval.h"
#include "billing/billformula.h"
#include "posting/approval/posting.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storenumbers.h"
#include "posting/storestock.h"

#include <tuple>
#include <QHash>
#include <QSet>

#include <cmath>
#include <QLocale>
#include <QPair>

namespace grn {

namespace rows {

// A column this database does not have reads as empty.
QString text(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.hasField(name) ? common::toText(rs.value(name)) : QString();
}

// Like text, it takes a missing column as empty, here 0, so the readers work on databases with
// fewer columns.
double number(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.hasField(name) ? common::toDouble(rs.value(name)) : 0.0;
}

// A missing column, a null, an invalid value and a day up to the zero date all come back as an
// invalid QDate. It undoes dateValue, which stores a missing date as the zero date.
QDate dateOf(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    if (!rs.hasField(name))
        return QDate();
    const QVariant v = rs.value(name);
    if (v.isNull())
        return QDate();
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid() || dt.date() <= vb::zeroDate())
        return QDate();
    return dt.date();
}

// Dates are stored at midnight; a missing date is the zero date.
QVariant dateValue(db::Connection& c, const QDate& d)
{
    return c.toBindValue(QDateTime(d.isValid() ? d : vb::zeroDate(), QTime(0, 0)));
}

// Blanks and letter case do not count, so " pr " is a return too. Most rules that differ between
// receipts and returns hang on this test.
bool isPR(const QString& tc)
{
    return tc.trimmed().toUpper() == QLatin1String("PR");
}

} // namespace rows

using namespace rows;

namespace {

// Returns the given connection, or the global one when null. With neither it throws, so callers
// can use the reference without a test.
db::Connection& connOr(db::Connection* conn)
{
    if (conn)
        return *conn;
    if (!gDbConnection)
        throw vb::Error(1122, QStringLiteral("No database connection"));
    return *gDbConnection;
}

// Shortest decimal form of a quantity (3, 2.5).
QString plainNumberText(double v)
{
    // Six decimals are written, then trailing zeros and a bare point are cut: 2.500000 gives 2.5
    // and 3.000000 gives 3. The loop stops once the point is gone, so 100 keeps its zeros. A tiny
    // negative value rounds to -0, which is shown as 0.
    QString s = QString::number(v, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QString receiptFlag(const QString& tc)
{
    return isPR(tc) ? QStringLiteral("I") : QStringLiteral("R");
}

// The formats are tried in order and the first fit wins, so 05/03/2025 is read as 5 March. Blank
// and unreadable text both give an invalid date; a caller that must tell them apart has to look at
// the text itself.
QDate expiryDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const char* f : {"dd/MMM/yyyy", "d/MMM/yyyy", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QLocale(QLocale::English).toDate(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDate();
}

// An expiry belongs to a batch: on a line without a batch number any expiry text is ignored.
QDate lineExpiry(const GrnLine& l)
{
    return l.batch.trimmed().isEmpty() ? QDate() : expiryDate(l.expiry);
}

// Returns and lines without a batch never fail here. A missing or unreadable expiry counts as the
// zero date, so it lies before any normal document date; it fails when the line has a quantity per
// pack or some expiry text. With both of these blank the line passes. An expiry on the document's
// own day passes as well.
bool expiryBeforeDocument(const GrnLine& l, const QDate& docDate, const QString& tc)
{
    if (isPR(tc) || l.batch.trimmed().isEmpty())
        return false;
    const QDate exp = lineExpiry(l);
    const QDate expOrZero = exp.isValid() ? exp : vb::zeroDate();
    return docDate > expOrZero && (l.qtyPerPack > 0 || !l.expiry.trimmed().isEmpty());
}

// The formula's key is the head code and the document code joined, both trimmed and in capitals:
// "ab" with "PU" looks for "ABPU". Without such a row the result is empty.
QString billHeadFormula(const QString& hcode, const QString& tc, db::Connection* conn)
{
    db::Recordset rs = posting::query(connOr(conn), QStringLiteral("select formula from billhdma where code = ?"),
                                      {hcode.trimmed().toUpper() + tc.trimmed().toUpper()});
    return rs.eof() ? QString() : common::toText(rs.value(QStringLiteral("formula")));
}

double receiptFormulaValue(const QString& formula, const ReceiptTotals& t)
{
    // Gives the evaluator the totals by name. The names are compared exactly, capitals included,
    // and an unknown one returns no value, leaving the evaluator to deal with it.
    const auto term = [&t](const QString& name) -> std::optional<double> {
        if (name == QLatin1String("XAMT"))
            return t.gross;
        if (name == QLatin1String("STAX"))
            return t.salesTax;
        if (name == QLatin1String("EXCISE"))
            return t.excise;
        if (name == QLatin1String("CESS"))
            return t.cess;
        return std::nullopt;
    };
    return billing::evalFormula(formula, term).value;
}

// Reads one document from either pair of tables into the same structure, so posted and pending
// documents are handled alike afterwards. No header row gives nullopt; a header without lines
// gives a document with an empty list.
std::optional<GrnDocument> readGrnTables(DocTables tables, const QString& billNo, const QString& tc,
                                         db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    const bool posted = tables == DocTables::Posted;
    const QString head = posted ? QStringLiteral("StoreBill") : QStringLiteral("VQStore_SBillDoc");
    const QString lines = posted ? QStringLiteral("StoreBillTr") : QStringLiteral("VQStore_SbillDoctr");
    // Taken before the rows are read: a change in between is refused on save, never lost.
    const QString stamp = posting::documentStamp(c, billNo, tc, head, lines);
    db::Recordset h = posting::query(c, QStringLiteral("select * from %1 where billno = ? and tc = ?").arg(head),
                                     {billNo.trimmed(), tc});
    if (h.eof())
        return std::nullopt;
    GrnDocument doc;
    doc.stamp = stamp;
    GrnHeader& d = doc.h;
    d.billno = text(h, "billno").trimmed();
    d.tc = tc;
    d.gcode = text(h, "gcode").trimmed();
    d.acode = text(h, "acode").trimmed();
    d.name = text(h, "name").trimmed();
    d.saleac = text(h, "saleac").trimmed();
    d.gateno = text(h, "gateno").trimmed();
    d.pbillno = text(h, "pbillno").trimmed();
    d.orderno = text(h, "ORDERNO").trimmed();
    d.narration = text(h, "billdesc");
    d.comments = text(h, "billcomm");
    d.taxhead = text(h, "taxhead").trimmed();
    d.form = text(h, "Form").trimmed();
    d.exdutyut = text(h, "exdutyut").trimmed();
    d.username = text(h, "username").trimmed();
    d.storeDate = dateOf(h, "StoreDate");
    d.gentrydt = dateOf(h, "gentrydt");
    d.bdate = dateOf(h, "bdate");
    d.gtot = number(h, "gtot");
    d.amt = number(h, "amt");
    d.ramt = number(h, "ramt");
    d.exduty = number(h, "exduty");
    d.exdutyRT = number(h, "exdutyRT");
    d.educess = number(h, "educess");
    d.educessRT = number(h, "educessRT");
    d.packgood = number(h, "packgood");
    d.cartage = number(h, "cartage");
    d.mischarge = number(h, "mischarge");
    d.staxp = number(h, "staxp");
    d.staxamt = number(h, "staxamt");
    d.status = qRound(number(h, "status"));
    d.billcancel = qRound(number(h, "billcancel"));

    // The outer join keeps a line whose item is no longer in the master; its unit is then empty
    // and its batch and pack flags are 0. Ordering by sno returns the lines in the order
    // saveDocumentLines numbered them.
    db::Recordset l = posting::query(
        c,
        QStringLiteral("select %1.*, MediMast.Name as itemname, MediMast.unit as itemunit, "
                       "MediMast.IsBatch as itemisbatch, MediMast.IsPack as itemispack from %1 "
                       "left outer join MediMast on %1.icode = MediMast.code "
                       "where %1.billno = ? and %1.tc = ? order by %1.sno")
            .arg(lines),
        {d.billno, tc});
    for (; !l.eof(); l.moveNext()) {
        GrnLine line;
        line.code = text(l, "icode").trimmed();
        // A posted line keeps the description it was saved with.
        if (posted)
            line.desc = text(l, "descr").trimmed();
        // A pending line takes the master's present name, and so does a posted line saved without
        // a description.
        if (line.desc.isEmpty())
            line.desc = text(l, "itemname").trimmed();
        line.batch = text(l, "codefld1").trimmed();
        line.unit = text(l, "itemunit").trimmed();
        const QDate exp = dateOf(l, "expdt");
        // A date before 1980 is treated as no expiry: 01/Jan/1970 loads as blank, 15/Mar/2026 as
        // that text. The format is one that expiryDate reads back.
        if (exp.isValid() && exp >= QDate(1980, 1, 1))
            line.expiry = QLocale(QLocale::English).toString(exp, QStringLiteral("dd/MMM/yyyy"));
        line.qty = number(l, "qty");
        line.rate = number(l, "rate");
        line.amt = number(l, "amt");
        line.mrp = number(l, "mrp");
        line.discp = number(l, "discp");
        line.taxp = number(l, "taxp");
        line.poNo = text(l, "orderno").trimmed();
        line.packType = text(l, "TypePack").trimmed();
        line.packets = number(l, "qty2");
        line.qtyPerPack = number(l, "QtyPerPack");
        line.isBatch = qRound(number(l, "itemisbatch"));
        line.isPack = qRound(number(l, "itemispack"));
        // Keeps the whole stored row so that a later save can carry columns this structure has no
        // member for. The four names are left out because they come from the item master and are
        // not columns of the line table.
        line.stored = posting::storedRow(l, {QStringLiteral("itemname"), QStringLiteral("itemunit"),
                                             QStringLiteral("itemisbatch"), QStringLiteral("itemispack")});
        doc.lines << line;
    }
    return doc;
}

// Gives a document rebuilt from the screen what it needs from the loaded one. Lines are matched by
// item and batch, ignoring case, and a loaded line is used once: two equal lines take the first
// and the second stored row, not the same one twice. A line with a new item or batch finds no
// match and keeps the stored row it already had.
void carryLoaded(GrnDocument& doc, const GrnDocument& loaded)
{
    doc.stamp = loaded.stamp;
    QList<bool> used(loaded.lines.size(), false);
    for (GrnLine& l : doc.lines)
        for (int i = 0; i < loaded.lines.size(); ++i)
            if (!used[i] && loaded.lines[i].code.trimmed().compare(l.code.trimmed(), Qt::CaseInsensitive) == 0
                && loaded.lines[i].batch.trimmed().compare(l.batch.trimmed(), Qt::CaseInsensitive) == 0) {
                used[i] = true;
                l.stored = loaded.lines[i].stored;
                break;
            }
}

// Opens the pending document. Tags are read for returns only, under the number as the header row
// holds it.
std::optional<GrnDocument> loadGrnDocument(const QString& billNo, const QString& tc, db::Connection* conn)
{
    std::optional<GrnDocument> doc = readGrnTables(DocTables::Pending, billNo, tc, conn);
    if (doc && isPR(tc))
        doc->tags = first::loadTagMovements(tc, doc->h.billno, &connOr(conn));
    return doc;
}

// Discount and tax have ranges of their own; any other field name, such as qty2 or rate, gets the
// range of the quantity column. The result is dereferenced without a test, so the posting core
// must know the column named here.
ui::FigureRange grnLineRange(const QString& field)
{
    // The posting core's range of the column the field is stored in.
    const QString column = field == QLatin1String("discount") ? QStringLiteral("discp")
                           : field == QLatin1String("tax")    ? QStringLiteral("taxp")
                                                              : QStringLiteral("qty");
    return *posting::lineFigureRange(column);
}

namespace {

// A line's figures within the ranges its cells keep, held again by the save
// for a line that reached it by another road. The quantity and the rate are
// the stock writer's to hold.
std::optional<CheckFailure> lineRangeFailure(const GrnLine& l, int i)
{
    // The third entry picks the range and also names the cell the failure points to, so a bad
    // Qty/Packets lands on qty2. The first figure out of range ends the search. Whether the figure
    // is finite is asked first, because a NaN compares false with any limit and would otherwise
    // get the message about the upper limit.
    for (const auto& [figure, caption, field] : {std::tuple{l.packets, "Packets", "qty2"},
                                                  std::tuple{l.qtyPerPack, "Qty/Packets", "qty2"},
                                                  std::tuple{l.mrp, "MRP", "rate"},
                                                  std::tuple{l.discp, "Discount %", "discount"},
                                                  std::tuple{l.taxp, "Tax %", "tax"}})
        if (const ui::FigureRange r = grnLineRange(QLatin1String(field)); !ui::rangeRefusal(figure, r).isEmpty())
            return CheckFailure{(!std::isfinite(figure) ? QStringLiteral("%1 of item '%2' is not a number")
                                 : figure < r.low       ? QStringLiteral("%1 of item '%2' cannot be below zero")
                                                        : QStringLiteral("%1 of item '%2' cannot be more than 100"))
                                    .arg(QLatin1String(caption), l.code.trimmed()),
                                i, QLatin1String(field)};
    return std::nullopt;
}

} // namespace

// Returns the first failure, or nullopt when the document may be saved. Header fields come first
// and are reported with line -1; a line failure carries the line's index and the cell's name, so
// the window can go straight to it.
std::optional<CheckFailure> checkGrnDocument(const GrnDocument& doc, bool isNew, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    const GrnHeader& h = doc.h;
    if (h.acode.trimmed().isEmpty())
        return CheckFailure{QStringLiteral("Please enter Supplier code"), -1, QStringLiteral("cno")};
    if (h.saleac.trimmed().isEmpty())
        return CheckFailure{QStringLiteral("Please enter Purchase A/C"), -1, QStringLiteral("sac")};
    if (h.name.trimmed().isEmpty())
        return CheckFailure{QStringLiteral("Please enter name"), -1, QStringLiteral("cname")};
    // The category is needed only when there is a tax amount. The table is looked for before its
    // rows are counted, since a count on a table that does not exist would fail.
    if (h.staxamt > 0 && h.taxhead.trimmed().isEmpty()) {
        // With no category made yet there is nothing to enter: say where to make one.
        const bool none = !c.tableExists(QStringLiteral("STAX"))
                       || c.scalar(QStringLiteral("select count(*) from STAX")).toInt() == 0;
        return CheckFailure{none ? QStringLiteral("Please enter tax category: none is made yet, make one in "
                                                  "Master > Sale Tax Category first")
                                 : QStringLiteral("Please enter tax category"),
                            -1, QStringLiteral("tsaletaxcatg")};
    }
    if (doc.lines.isEmpty())
        return CheckFailure{QStringLiteral("Please enter at least one item"), 0, QStringLiteral("code")};
    for (int i = 0; i < doc.lines.size(); ++i) {
        const GrnLine& l = doc.lines[i];
        // The item must exist: a code typed past the picker would post stock
        // of an item nobody can see.
        db::Recordset item = posting::query(c, QStringLiteral("select IsBatch from MediMast where code = ?"), {l.code});
        if (item.eof())
            return CheckFailure{QStringLiteral("Item '%1' is not in the item master").arg(l.code), i,
                                QStringLiteral("code")};
        // Read from the master at this moment; the flag on the line may date from when it was
        // picked or loaded.
        const int isBatch = qRound(number(item, "IsBatch"));
        if (std::optional<CheckFailure> f = lineRangeFailure(l, i))
            return f;
        // The range check above leaves this column to its own test: a quantity of zero is refused
        // here along with negative ones.
        if (l.qty <= 0)
            return CheckFailure{QStringLiteral("Quantity of item '%1' must be greater than 0").arg(l.code), i,
                                QStringLiteral("qty")};
        // An MRP of 0 counts as not given and sets no limit. With an MRP of 100 a rate of 100
        // passes and 100.5 is refused.
        if (l.mrp > 0 && l.rate > l.mrp)
            return CheckFailure{QStringLiteral("Rate of item '%1' cannot be more than its MRP").arg(l.code), i,
                                QStringLiteral("rate")};
        // Either flag is enough to demand a batch, the master's present one or the one the line
        // carries.
        if ((isBatch > 0 || l.isBatch > 0) && l.batch.trimmed().isEmpty())
            return CheckFailure{QStringLiteral("Item '%1' requires Batch No").arg(l.code), i, QStringLiteral("batch")};
        // An item kept without batches is issued without one: stock received
        // under a batch would stand apart from what its issues take, and
        // the issue's balance would go below zero beside it.
        if (!isPR(h.tc) && isBatch <= 0 && !l.batch.trimmed().isEmpty())
            return CheckFailure{
                QStringLiteral("Item '%1' is not kept by batch: leave its Batch No blank").arg(l.code), i,
                QStringLiteral("batch")};
        // Asked before the comparison with the document date, which takes unreadable text for the
        // zero date and would report it as expired instead of invalid.
        if (!l.batch.trimmed().isEmpty() && !l.expiry.trimmed().isEmpty() && !expiryDate(l.expiry).isValid())
            return CheckFailure{QStringLiteral("Not a valid date!!"), i, QStringLiteral("expiry")};
        if (expiryBeforeDocument(l, h.storeDate, h.tc))
            return CheckFailure{
                QStringLiteral("Expiry date of item '%1' must be greater than or equals to GRN Date").arg(l.code), i,
                QStringLiteral("expiry")};
    }
    Q_UNUSED(isNew);
    return std::nullopt;
}


namespace {

// The control character between the two parts keeps different pairs apart: item A with batch BC
// and item AB with batch C would otherwise share one key.
QString tagLineKey(const QString& icode, const QString& batch)
{
    return first::tagKey(icode) + QLatin1Char('\x1f') + first::tagKey(batch);
}

// An item missing from the master counts as needing no tags, as does one whose reqtag is not 1.
bool needsTags(db::Connection& c, const QString& code)
{
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from MediMast where code = ? and reqtag = 1"),
                                     {code.trimmed()}))
           > 0;
}

} // namespace

// Keeps the tags whose item and batch still stand on a line, so tags of a deleted line are neither
// checked nor saved. The table holds pointers into doc.lines and must not outlive this call. When
// two lines share item and batch, the later one supplies the spelling.
TagItems tagsOfLines(const GrnDocument& doc)
{
    QHash<QString, const GrnLine*> lines;
    for (const GrnLine& l : doc.lines)
        lines.insert(tagLineKey(l.code, l.batch), &l);
    TagItems out;
    for (const clsTagItem& t : doc.tags)
        if (const GrnLine* l = lines.value(tagLineKey(t.Icode, t.BatchNo))) {
            // Item and batch as the line holds them.
            clsTagItem kept = t;
            // Tag and line were matched by normalized key and may differ in spelling; taking over
            // the line's text makes the saved tag movement agree with its stock line.
            kept.Icode = l->code.trimmed();
            kept.BatchNo = l->batch.trimmed();
            out << kept;
        }
    return out;
}

// On a return, an item kept by tags needs as many chosen tags as its quantity. Two tags against a
// quantity of 3 are refused, and a fractional quantity such as 2.5 can never match a count.
// Receipts pass at once.
std::optional<CheckFailure> checkReturnTags(const GrnDocument& doc, db::Connection* conn)
{
    if (!isPR(doc.h.tc))
        return std::nullopt;
    db::Connection& c = connOr(conn);
    for (int i = 0; i < doc.lines.size(); ++i) {
        const GrnLine& l = doc.lines[i];
        if (l.code.trimmed().isEmpty() || !needsTags(c, l.code))
            continue;
        const QString key = tagLineKey(l.code, l.batch);
        int count = 0;
        for (const clsTagItem& t : doc.tags)
            if (tagLineKey(t.Icode, t.BatchNo) == key)
                ++count;
        if (count != l.qty)
            return CheckFailure{QStringLiteral("No of tags selected for items ") + l.code.trimmed()
                                    + QStringLiteral(" is ") + QString::number(count)
                                    + QStringLiteral("   and QTY in the grid is ") + plainNumberText(l.qty),
                                i, QStringLiteral("qty")};
    }
    return std::nullopt;
}

std::optional<CheckFailure> checkReturnStock(const GrnDocument& doc, db::Connection* conn)
{
    if (!isPR(doc.h.tc))
        return std::nullopt;
    db::Connection& c = connOr(conn);
    const GrnHeader& h = doc.h;
    // Remembers the batch flag per item, so an item standing on several lines is looked up in the
    // master once.
    QHash<QString, bool> batchWise;
    QList<posting::StockWant> wants;
    for (const GrnLine& l : doc.lines) {
        const QString item = l.code.trimmed().toUpper();
        if (!item.isEmpty() && !batchWise.contains(item))
            batchWise.insert(item, common::toDouble(c.scalar(QStringLiteral("select IsBatch from MediMast where code = ?"),
                                                             {l.code.trimmed()}))
                                       > 0);
        // One entry is added per document line, blank ones included, so the line number in a
        // reported shortage is also the index into doc.lines.
        wants << posting::StockWant{l.code, l.batch, batchWise.value(item), l.qty};
    }
    // A posted return saved again: its own stored lines are about to be
    // replaced, so they do not count against it.
    if (const auto s = posting::findStockShortage(c, gStoreGroup, h.storeDate, wants, h.billno, h.tc))
        return CheckFailure{posting::shortageMessage(*s), s->line, QStringLiteral("qty")};
    return std::nullopt;
}

// Turns a line and its header into the record that saveDocumentLines writes; number, code, date,
// supplier and tax category are repeated from the header on each line.
itemtr receiptLineRecord(const GrnHeader& h, const GrnLine& l)
{
    itemtr t;
    // The stored columns go in first, so the edited values set below win. Done the other way
    // round, the loaded row could put old figures back.
    vqCOMMON::takeStoredLine(t, l.stored);
    t.billno = h.billno;
    t.tc = h.tc;
    t.ri = receiptFlag(h.tc);
    t.staxcat = h.taxhead;
    t.saleac = h.saleac;
    t.idate = QDateTime(h.storeDate, QTime(0, 0));
    t.acode = h.acode;
    t.Icode = l.code;
    t.desc = l.desc;
    t.codefld1 = l.batch;
    const QDate exp = lineExpiry(l);
    // A line without a batch or without a readable expiry gets the zero date, which the reader
    // turns back into a blank.
    t.ExpiryDt = exp.isValid() ? QDateTime(exp, QTime(0, 0)) : vb::zeroDateTime();
    t.QTY = l.qty;
    t.Rate = l.rate;
    t.Discp = l.discp;
    t.amt = l.amt;
    t.MRP = l.mrp;
    t.TaxP = l.taxp;
    t.ORDERNO = l.poNo;
    t.TYPEPACK = l.packType;
    t.qty2 = l.packets;
    t.QtyPerPack = l.qtyPerPack;
    return t;
}

// Moves a posted document to another number. The header and account tables are updated directly,
// the stock through the stock writer. No transaction is opened here: the caller must hold one, or
// a failure halfway would leave the tables under two different numbers.
void renumberPostedBill(db::Connection& c, const QString& from, const QString& to, const QString& tc)
{
    for (const char* table : {"StoreBill", "StoreBillHd", "accounts"})
        c.execute(QStringLiteral("update ") + QString::fromLatin1(table)
                      + QStringLiteral(" set billno = ? where billno = ? and tc = ?"),
                  {to, from, tc});
    posting::StockDocument renumbered;
    // The stock writer is given the old number as the document to find and the new one as its
    // replacement.
    renumbered.billNo = from;
    renumbered.tc = tc;
    renumbered.change = posting::StockChange::Renumber;
    renumbered.newBillNo = to;
    posting::writeStockDocument(c, renumbered);
}

void lockDocumentItems(const GrnDocument& doc, db::Connection& c)
{
    QStringList items;
    for (const GrnLine& l : doc.lines)
        items << l.code;
    first::lockItemsStock(gStoreGroup, items, &c);
}

namespace {

// Each save sets the status to 0, the pending state that saveGrnDocument insists on before it
// changes an existing document, and records the present session and user.
void writeHeader(db::Connection& c, const GrnHeader& h, bool isNew)
{
    posting::Row r = receiptHeaderRow(c, h);
    r.add(QStringLiteral("sessionid"), gSessionId);
    r.add(QStringLiteral("status"), 0);
    r.addClipped(QStringLiteral("username"), gUserName);
    writeReceiptHeader(c, QStringLiteral("VQStore_SBillDoc"), r, h, isNew);
}

// Every chosen tag is still in the store (another return or issue may have
// taken it since it was chosen); this document's own movements do not count.
std::optional<CheckFailure> checkTagsInStore(const GrnDocument& doc, db::Connection* conn)
{
    // Goes through tagsOfLines, so a tag whose line was deleted cannot block the save.
    const TagItems tags = tagsOfLines(doc);
    for (const clsTagItem& t : tags) {
        const first::TagCheck check =
            first::checkTagChoice(t.TagNo, t.Icode, t.BatchNo, doc.h.tc, doc.h.billno, doc.h.tc, {}, conn);
        if (!check.accepted()) {
            // Finds the line to point at; with several lines of the same item and batch the last
            // one is taken.
            int line = 0;
            for (int i = 0; i < doc.lines.size(); ++i)
                if (first::tagKey(doc.lines[i].code) == first::tagKey(t.Icode)
                    && first::tagKey(doc.lines[i].batch) == first::tagKey(t.BatchNo))
                    line = i;
            // For a known tag the reason comes from the check, for an unknown one the fixed text
            // is used; the tag number follows in both cases.
            return CheckFailure{(check.found ? check.message : first::kNoSuchTag) + t.TagNo.trimmed(), line,
                                QStringLiteral("qty")};
        }
    }
    return std::nullopt;
}

} // namespace

// Finds the document line a refusal from the posting code speaks of. A line index within the list
// is taken as it is; otherwise the item is searched for, with its batch if one is named, and the
// last match wins. Without a match the result is nullopt and the caller has the message alone.
std::optional<CheckFailure> refusedLine(const common::Refusal& e, const GrnDocument& doc)
{
    const common::RefusalPlace& at = e.place();
    int line = at.line >= 0 && at.line < doc.lines.size() ? at.line : -1;
    if (line < 0 && !at.item.isEmpty())
        for (int i = 0; i < doc.lines.size(); ++i)
            if (doc.lines[i].code.compare(at.item, Qt::CaseInsensitive) == 0
                && (at.batch.isEmpty() || doc.lines[i].batch.compare(at.batch, Qt::CaseInsensitive) == 0))
                line = i;
    if (line < 0)
        return std::nullopt;
    // On the cell the refusal names; a refusal of the line as a whole on its quantity.
    return CheckFailure{e.description(), line, at.column.isEmpty() ? QStringLiteral("qty") : at.column};
}

// Saves a new or still pending document and reports the result instead of throwing vb errors.
// Refused means a rule or another user's change stood in the way, Failed means an error, which is
// also logged. On success doc.h.billno holds the number used.
SaveResult saveGrnDocument(GrnDocument& doc, bool isNew, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    GrnHeader& h = doc.h;
    SaveResult res;
    // The number as the caller passed it. When a save that drew a number does not go through, this
    // value is put back, so a blank stays blank and the next attempt draws afresh.
    const QString keptNumber = h.billno;
    // An expiry is a real date, and a receipt takes no batch already
    // expired; a return may send one back.
    for (int i = 0; i < doc.lines.size(); ++i) {
        const GrnLine& l = doc.lines[i];
        if (std::optional<CheckFailure> f = lineRangeFailure(l, i)) {
            res.outcome = SaveOutcome::Refused;
            res.message = f->message;
            res.check = f;
            return res;
        }
        // A line without an expiry or without a batch has nothing to compare here.
        if (l.expiry.trimmed().isEmpty() || l.batch.trimmed().isEmpty())
            continue;
        QString m;
        if (!lineExpiry(l).isValid())
            m = QStringLiteral("Expiry date of item '%1' is not a valid date").arg(l.code.trimmed());
        else if (expiryBeforeDocument(l, h.storeDate, h.tc))
            m = QStringLiteral("Expiry date of item '%1' must be greater than or equals to GRN Date").arg(l.code.trimmed());
        if (!m.isEmpty()) {
            res.outcome = SaveOutcome::Refused;
            res.message = m;
            res.check = CheckFailure{m, i, QStringLiteral("expiry")};
            return res;
        }
    }
    // The state each run of the body begins with. Result and number are both reset at its top, so
    // a repeated run carries nothing over from a rolled-back one.
    const SaveResult start = res;
    try {
        // The body reports a refusal by returning without reaching the commit, which undoes what
        // it has written so far.
        return posting::runSave(c, [&]() -> SaveResult {
        res = start;
        h.billno = keptNumber;
        db::Transaction tx(c);
        // Any failure below rolls the whole save back, so its statements
        // need no savepoints of their own.
        db::StatementFenceOff unfenced(c);
        // The stock locks first, before the number (posting/saverun.h): a
        // return holds its stock, and a receipt without an approval path
        // is posted at once.
        {
            QStringList items;
            for (const GrnLine& l : doc.lines)
                items << l.code;
            posting::lockSaveStocks(c, gStoreGroup, items);
        }
        if (isNew) {
            // Drawn inside the transaction under the series lock, so two
            // desktops saving at once never take the same number.
            if (h.billno.trimmed().isEmpty())
                h.billno = first::getNextGrnDocNo(isPR(h.tc) ? QStringLiteral("PR") : QStringLiteral("GRN"), h.tc,
                                                  gStoreGroup, &c);
            if (h.billno.trimmed().isEmpty()) {
                res.outcome = SaveOutcome::Refused;
                res.message = QStringLiteral("Transaction No cannot be left blank");
                h.billno = keptNumber;
                return res;
            }
            // Counted by number alone, without the document code, so a number held by another kind
            // of document in this table is refused as well.
            const double taken = common::toDouble(
                c.scalar(QStringLiteral("select count(*) from VQStore_SBillDoc where billno = ?"), {h.billno}));
            if (taken > 0) {
                res.outcome = SaveOutcome::Refused;
                res.message = QStringLiteral("New Sno generated ") + h.billno
                              + QStringLiteral(" already exist in the Table. Please consult your system administrator. "
                                               "Please try changing the series");
                h.billno = keptNumber;
                return res;
            }
        } else {
            // Another desktop may have approved or cancelled it meanwhile.
            db::Recordset cur = posting::query(
                c, QStringLiteral("select status, billcancel from VQStore_SBillDoc where billno = ? and tc = ?"),
                {h.billno, h.tc});
            // A vanished row, a status other than 0 and a cancelled document are all refused,
            // before anything is written over them.
            if (cur.eof() || qRound(number(cur, "status")) != 0 || qRound(number(cur, "billcancel")) == 1) {
                res.outcome = SaveOutcome::Refused;
                res.message = QStringLiteral("This document is no longer pending, so it can't be saved");
                return res;
            }
            // Compares the stamp taken at loading with the document as stored now; an empty
            // message means nobody has changed it since. This is why a document rebuilt from the
            // screen must go through carryLoaded first.
            res.message = posting::staleEditRefusal(c, h.billno, h.tc, doc.stamp, QStringLiteral("VQStore_SBillDoc"),
                                                    QStringLiteral("VQStore_SbillDoctr"));
            if (!res.message.isEmpty()) {
                res.outcome = SaveOutcome::Refused;
                return res;
            }
        }
        // From here on rows are written. The pending check and the stamp come before it, since the
        // save's own header and lines would change what they look at.
        writeHeader(c, h, isNew);
        QList<itemtr> lines;
        for (const GrnLine& l : doc.lines)
            lines << receiptLineRecord(h, l);
        // saveDocumentLines hands a code back through this parameter, so it gets a copy and the
        // header's own stays as it is.
        QString tc = h.tc;
        first::saveDocumentLines(lines, tc, &c);
        if (!isPR(h.tc))
            posting::holdOrderLinks(c, h.billno, true);
        if (isPR(h.tc)) {
            // A return cannot take out more than the store holds: checked
            // again against the stock as it is inside this transaction, with
            // the items locked so two returns of the same units queue up.
            lockDocumentItems(doc, c);
            // The first failure is kept: tag count, then stock, then whether the tags are still
            // there. They look at the database after this return's own pending rows have been
            // written.
            std::optional<CheckFailure> f = checkReturnTags(doc, &c);
            if (!f)
                f = checkReturnStock(doc, &c);
            if (!f)
                f = checkTagsInStore(doc, &c);
            // The header and lines are already written at this point; leaving without a commit
            // takes them back, along with a newly drawn number.
            if (f) {
                res.outcome = SaveOutcome::Refused;
                res.message = f->message;
                res.check = f;
                h.billno = keptNumber;
                return res;
            }
            // The movements are saved under the final number and on the document's date, after all
            // three return checks have passed.
            first::saveTagMovements(tagsOfLines(doc), h.tc, h.billno, doc.tagReason, h.storeDate, &c);
        }
        // Runs before the commit, so a document that needs no approval is saved and posted
        // together. If its posting is refused or fails, the pending document is not saved either.
        res.approved = first::approveAutomaticallyIfNoPath(h.tc, h.billno, &c);
        tx.commit();
        res.outcome = SaveOutcome::Saved;
        res.billNo = h.billno;
        return res;
        });
    } catch (const posting::StockRefused& e) {
        // A refusal by the stock rules is an expected answer, not an error: it is not logged, and
        // it is placed on a line where refusedLine finds one.
        res.outcome = SaveOutcome::Refused;
        res.message = e.description();
        res.check = refusedLine(e, doc);
        h.billno = keptNumber;
        return res;
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("inside save VQStore_SBillDoc"), false);
        res.outcome = SaveOutcome::Failed;
        // A lost save brings a message fit to show as it is; other errors get an introduction and
        // their number.
        res.message = posting::isSaveLost(e) ? e.description()
                                             : QStringLiteral("Error inside saving bill ") + e.description()
                                                   + QStringLiteral(" ") + QString::number(e.number());
        // A number drawn by the rolled-back attempt is given back.
        h.billno = keptNumber;
        return res;
    }
}

// The columns of a receipt header that come from the document itself. Session, status and user are
// not among them; writeHeader adds those for the pending table before the row is written.
posting::Row receiptHeaderRow(db::Connection& c, const GrnHeader& h)
{
    posting::Row r;
    r.add(QStringLiteral("billno"), h.billno);
    r.add(QStringLiteral("billcomm"), h.comments);
    // The group comes from the running session, not from h.gcode, so saving puts the document
    // under the store group now in use.
    r.add(QStringLiteral("gcode"), gStoreGroup);
    r.add(QStringLiteral("billdesc"), h.narration);
    r.add(QStringLiteral("name"), h.name);
    r.add(QStringLiteral("acode"), h.acode);
    r.add(QStringLiteral("StoreDate"), dateValue(c, h.storeDate));
    r.add(QStringLiteral("gtot"), h.gtot);
    r.add(QStringLiteral("amt"), h.amt);
    r.add(QStringLiteral("saleac"), h.saleac);
    r.add(QStringLiteral("bfrmtype"), QString());
    r.add(QStringLiteral("gateno"), h.gateno);
    r.add(QStringLiteral("gentrydt"), dateValue(c, h.gentrydt));
    r.add(QStringLiteral("pbillno"), h.pbillno);
    r.add(QStringLiteral("bdate"), dateValue(c, h.bdate));
    r.add(QStringLiteral("ORDERNO"), h.orderno);
    r.add(QStringLiteral("tc"), h.tc);
    r.add(QStringLiteral("RI"), receiptFlag(h.tc));
    r.add(QStringLiteral("exduty"), h.exduty);
    r.add(QStringLiteral("exdutyRT"), h.exdutyRT);
    r.add(QStringLiteral("exdutyut"), h.exdutyut);
    r.add(QStringLiteral("ramt"), h.ramt);
    r.add(QStringLiteral("packgood"), h.packgood);
    r.add(QStringLiteral("cartage"), h.cartage);
    r.add(QStringLiteral("mischarge"), h.mischarge);
    r.add(QStringLiteral("educess"), h.educess);
    r.add(QStringLiteral("educessRT"), h.educessRT);
    r.add(QStringLiteral("taxhead"), h.taxhead);
    r.add(QStringLiteral("Form"), h.form);
    r.add(QStringLiteral("staxp"), h.staxp);
    r.add(QStringLiteral("staxamt"), h.staxamt);
    return r;
}

// Inserts the row or updates the existing one from the same list of columns, so both ways write
// the same fields. An update touches only the columns present in the row.
void writeReceiptHeader(db::Connection& c, const QString& table, const posting::Row& r, const GrnHeader& h, bool isNew)
{
    if (isNew) {
        posting::RowInserter(c, table).insert(r);
        return;
    }
    QStringList sets;
    QVariantList binds;
    // Names and values are walked together so that each placeholder meets its own value.
    for (int i = 0; i < r.columns().size(); ++i) {
        sets << posting::columnSql(r.columns()[i]) + QStringLiteral(" = ?");
        binds << r.values()[i];
    }
    // The key values come last because their placeholders stand last: a row of two columns gives
    // two placeholders in the set part, two in the condition and four values in that order.
    binds << h.billno << h.tc;
    c.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" where billno = ? and tc = ?"),
              binds);
}

} // namespace grn

namespace first {

// Replaces all pending lines of one document. Number and code for the delete are taken from the
// first line, so the lines passed in must belong to the same document. Problems are thrown, never
// returned: the result is true whenever the call comes back.
bool saveDocumentLines(const QList<itemtr>& lines, QString& tc, db::Connection* conn)
{
    if (lines.isEmpty())
        throw vb::Error(1122, QStringLiteral("A document needs at least one line"));
    db::Connection& c = grn::connOr(conn);
    // Quantities are checked before the delete, so a bad line is found while the old lines are
    // still in place.
    posting::requireLineQuantities(lines);
    const itemtr& first = lines.first();
    tc = first.tc;
    // Deleting first lets removed and reordered lines need no care of their own. It also means the
    // caller must hold a transaction, or a failed insert would leave the document without lines.
    c.execute(QStringLiteral("delete from VQStore_SbillDoctr where billno = ? and tc = ?"), {first.billno, tc});
    // The group and unit of every item of the document, read at once.
    QHash<QString, QPair<QString, QString>> items;
    // A code is listed once however many lines carry it: five lines with three different codes ask
    // for three placeholders.
    QVariantList codes;
    for (const itemtr& t : lines)
        if (!codes.contains(t.Icode))
            codes << t.Icode;
    db::Recordset m = posting::query(c, QStringLiteral("select code, igrp, unit from MediMast where code in (")
                                            + posting::placeholders(int(codes.size())) + QLatin1Char(')'),
                                     codes);
    // Keys are trimmed and in capitals, as in the lookup below, so a difference in case or padding
    // between line and master still matches.
    for (; !m.eof(); m.moveNext())
        items.insert(common::toText(m.value(QStringLiteral("code"))).trimmed().toUpper(),
                     {common::toText(m.value(QStringLiteral("igrp"))), common::toText(m.value(QStringLiteral("unit")))});
    posting::RowInserter ins(c, QStringLiteral("VQStore_SbillDoctr"));
    QList<posting::Row> rows;
    int sno = 0;
    for (const itemtr& t : lines) {
        ++sno;
        // An item the master query did not return yields an empty pair, and the line is written
        // with blank group and unit.
        const auto found = items.value(t.Icode.trimmed().toUpper());
        const QString igrp = found.first;
        const QString unit = found.second;
        posting::Row r;
        r.add(QStringLiteral("icode"), t.Icode);
        // A line that names its own store group keeps it; otherwise it gets the session's.
        r.add(QStringLiteral("gcode"), t.gcode.trimmed().isEmpty() ? gStoreGroup : t.gcode);
        r.add(QStringLiteral("IndentCode"), t.IndentNo);
        r.add(QStringLiteral("BILLNO"), t.billno);
        r.add(QStringLiteral("acode"), t.acode);
        r.add(QStringLiteral("storeDate"), c.toBindValue(t.idate));
        r.add(QStringLiteral("descr"), t.desc);
        r.add(QStringLiteral("rate"), t.Rate);
        r.add(QStringLiteral("qty"), t.QTY);
        r.add(QStringLiteral("qty2"), t.qty2);
        r.add(QStringLiteral("qty3"), t.qty3);
        r.add(QStringLiteral("QtyPerPack"), t.QtyPerPack);
        r.add(QStringLiteral("TypePack"), t.TYPEPACK);
        r.add(QStringLiteral("amt"), t.amt);
        r.add(QStringLiteral("disc"), t.disc);
        r.add(QStringLiteral("RI"), t.ri);
        r.add(QStringLiteral("discp"), t.Discp);
        r.add(QStringLiteral("addp"), t.addp);
        // The first line's code is written on all rows, matching the condition of the delete
        // above.
        r.add(QStringLiteral("tc"), tc);
        r.add(QStringLiteral("saleac"), t.saleac);
        r.add(QStringLiteral("TAXP"), t.TaxP);
        r.add(QStringLiteral("mrp"), t.MRP);
        r.add(QStringLiteral("codefld1"), t.codefld1);
        r.add(QStringLiteral("narr"), t.narr);
        r.add(QStringLiteral("Cancel"), t.cancitem);
        r.addClipped(QStringLiteral("Username"), gUserName);
        // Counts from 1 in list order, whatever number a line had before. Readers sort by it, so
        // it fixes the order on screen.
        r.add(QStringLiteral("sno"), sno);
        r.add(QStringLiteral("expdt"), c.toBindValue(t.ExpiryDt));
        r.add(QStringLiteral("VQTRID"), t.vqtrid);
        // This column and the three other conditional ones are added only when they hold a value.
        // Left out, they stay open for keepInto to fill from the stored row, where a blank or zero
        // written here would replace what was loaded.
        if (!t.vchrType.trimmed().isEmpty())
            r.add(QStringLiteral("vchrtype"), t.vchrType);
        if (t.OrgAmt > 0)
            r.add(QStringLiteral("orgamt"), t.OrgAmt);
        if (t.OrgQty > 0)
            r.add(QStringLiteral("orgqty"), t.OrgQty);
        r.add(QStringLiteral("igrp"), igrp);
        r.add(QStringLiteral("unit"), unit);
        r.add(QStringLiteral("orderno"), t.ORDERNO);
        if (!t.purcbillno.trimmed().isEmpty())
            r.add(QStringLiteral("purcbillno"), t.purcbillno);
        // A loaded line keeps the columns no member above writes.
        ins.keepInto(r, t.stored);
        rows << r;
    }
    // The rows are inserted together once all of them have been built, and sno already fixes their
    // order.
    ins.insertAll(rows);
    return true;
}

} // namespace first
