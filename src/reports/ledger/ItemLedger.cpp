/*
 * Builds the stock card of an item in a store. One statement brings the period's lines together
 * with the opening balance, and each row becomes a LedgerLine, a row of grid cells and a colour,
 * kept at the same index. Small SQL builders shape the columns by database engine, and values are
 * bound in the order their marks stand in the finished text, so text and binds must change
 * together. A second read turns patient numbers into names. runBalances goes last because it works
 * on the finished quantity cells.
 */
#include "reports/ledger/ItemLedger.h"

#include "common/amounts.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "posting/storestock.h"
#include "reports/stock/StockMovement.h"

#include <QHash>
#include <QStringList>

namespace ledgerrep {

namespace {

// A null discount or tax percentage must count as 0, otherwise the whole effective rate computed
// from it would be null.
QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

// A scalar subquery rather than a join: max() yields one value even if a code stands twice in the
// table, so a duplicate can neither fail the statement nor double a ledger line. A code that is
// not found gives null. The line's acode is looked up in whichever table is named, and partyKind
// later decides which of the names is shown.
QString nameOf(const char* table, bool keyed)
{
    return QStringLiteral("(select max(%1.name%2) from %1 where %1.code = StoreBillTr.acode)")
        .arg(QLatin1String(table), keyed ? QStringLiteral("::text") : QString());
}

// 0 department, 1 store, 2 vendor or client, 3 patient, 4 opening.
int partyKind(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("DI") || t == QLatin1String("DR"))
        return 0;
    if (t == QLatin1String("SI") || t == QLatin1String("RS"))
        return 1;
    if (t == QLatin1String("IP") || t == QLatin1String("VQ") || t == QLatin1String("RR"))
        return 3;
    if (t == QLatin1String("OI"))
        return 4;
    // Any other code, a blank one included, is taken as a vendor or client document.
    return 2;
}

// The day of a line as the number yyyymmdd: the ledger shows days only, and
// a plain number spares the timestamp conversion of every line.
QString dayNumber(db::Engine engine)
{
    // A storedate of 5 March 2024 becomes 20240305, which dayOf takes apart again.
    if (engine == db::Engine::Sqlite)
        return QStringLiteral("cast(strftime('%Y%m%d', StoreBillTr.storedate) as integer)");
    if (engine == db::Engine::Postgres)
        return QStringLiteral("cast(to_char(StoreBillTr.storedate, 'YYYYMMDD') as integer)");
    // Other engines hand over the date itself; dayOf accepts that form too.
    return QStringLiteral("StoreBillTr.storedate");
}

// The document header's texts. On PostgreSQL a plain column of a second
// table costs the reader a catalog look-up per call; as texts they need none.
QString headerColumns(db::Engine engine)
{
    if (engine == db::Engine::Postgres)
        return QStringLiteral("cast(StoreBill.pbillno as text) as pbillno, cast(StoreBill.billdesc as text) as billdesc, "
                              "cast(StoreBill.patno as text) as patno");
    return QStringLiteral("StoreBill.pbillno, StoreBill.billdesc, StoreBill.patno");
}

// Reads both forms dayNumber can produce. 20240305 splits into 20240305 / 10000 = 2024, 20240305 /
// 100 % 100 = 3 and 20240305 % 100 = 5. Texts and real date values are kept out of this split,
// since a text of digits would also convert to a number, and go through toDate instead.
QDate dayOf(const QVariant& v)
{
    bool isNumber = false;
    const qlonglong n = v.toLongLong(&isNumber);
    const int id = v.metaType().id();
    if (isNumber && id != QMetaType::QString && id != QMetaType::QDateTime && id != QMetaType::QDate)
        return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
    return common::toDate(v, QDateTime()).date();
}

} // namespace

// The code is matched exactly, without trimming or change of case, so the caller passes it
// trimmed. A code that is not listed gets white.
QColor ledgerColour(const QString& tc)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("SA"), QColor(224, 224, 224)}, {QStringLiteral("PU"), QColor(255, 224, 192)},
        {QStringLiteral("PR"), QColor(255, 192, 255)}, {QStringLiteral("SR"), QColor(255, 192, 192)},
        {QStringLiteral("CS"), QColor(222, 231, 245)}, {QStringLiteral("CG"), QColor(192, 255, 192)},
        {QStringLiteral("OS"), QColor(0, 255, 255)},
    };
    return colours.value(tc, QColor(255, 255, 255));
}

QString ledgerQty(double v, bool bunit3)
{
    // Negative zero equals 0 in the comparison, so it is replaced by a plain 0.0 and cannot show
    // up with a minus sign.
    return common::formatAmount(v == 0 ? 0.0 : v, 2, false, true, 0, bunit3);
}

// Must agree with the number of texts ledgerHeadings returns: 10 fixed, 4 captions and 2 more make
// 16, and the item ledger adds 2 for 18. loadItemLedger sizes its rows by this and writes to fixed
// positions up to the last one.
int ledgerCols(bool stockView)
{
    return stockView ? 16 : 18;
}

QStringList ledgerHeadings(bool stockView, const QStringList& c)
{
    QStringList h = {QStringLiteral("Date"), QStringLiteral("Received"), QStringLiteral("Issued"),
                     QStringLiteral("Balance"), QStringLiteral("Account"), QStringLiteral("Icode"),
                     stockView ? QStringLiteral("Billno") : QStringLiteral("Ref. No."), QStringLiteral("TC"),
                     QStringLiteral("Description"), QStringLiteral("Sno")};
    // value() gives an empty text where a caption is missing, so the later headings keep their
    // columns even with a short list.
    for (int i = 0; i < 4; ++i)
        h << c.value(i);
    h << QStringLiteral("Sub Party") << QStringLiteral("Rate");
    if (!stockView)
        h << QStringLiteral("Store") << QStringLiteral("Effective Rate");
    return h;
}

// Reads the quantities back from the cell texts, so any rounding in the shown text carries into
// the balance and the column adds up as printed. With an opening of 10, a received 5 gives 15 and
// an issued 3 after it gives 12. Rows need at least four cells and must already be in ledger
// order. Without rows the result is an empty text.
QString runBalances(QVector<QVector<QString>>& cells, double openbal, bool bunit3)
{
    double runbal = openbal;
    QString last;
    for (auto& row : cells) {
        if (!row[1].trimmed().isEmpty())
            runbal += common::toDouble(row[1]);
        if (!row[2].trimmed().isEmpty())
            runbal -= common::toDouble(row[2]);
        row[3] = ledgerQty(runbal, bunit3);
        last = row[3];
    }
    return last;
}

namespace {

// The ledger's filters as " and ..." conditions, their values bound.
QString lineFilter(const LedgerParams& p, QVariantList& binds, bool apply)
{
    // With apply off neither text nor binds change, which is how the item ledger's opening keeps
    // counting every code and account.
    if (!apply)
        return QString();
    QString sql;
    if (!p.tcCodes.isEmpty()) {
        // One mark per code, so three codes give (?,?,?). The values are appended in the same
        // order right after, and the account follows its own mark in the same way.
        sql += QStringLiteral(" and StoreBillTr.tc in (") + QStringList(p.tcCodes.size(), QStringLiteral("?")).join(QLatin1Char(','))
               + QLatin1Char(')');
        for (const QString& code : p.tcCodes)
            binds << code;
    }
    if (!p.account.isEmpty()) {
        sql += QStringLiteral(" and StoreBillTr.acode = ?");
        binds << p.account;
    }
    return sql;
}

} // namespace

LedgerResult loadItemLedger(const LedgerParams& p, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    LedgerResult r;

    // The opening balance rides on the lines statement as one uncorrelated
    // sum (read once per statement), so a call costs one statement, not two.
    // Inside it StoreBillTr names its own rows, so the TC filter reaches them.
    const QString openCol = p.qty2 ? QStringLiteral("StoreBillTr.qty2") : QStringLiteral("StoreBillTr.qty");
    // Receipts (R) and S lines add, issues (I) subtract and cancelled lines count 0: 10 received,
    // 4 issued and 3 cancelled give 6. Only lines before the first day enter, so none is counted
    // both here and in the listed period.
    QString opening = QStringLiteral("(select sum(%1 * (case when StoreBillTr.cancel = 'Y' then 0 "
                                     "when StoreBillTr.ri in ('R','S') then 1 when StoreBillTr.ri = 'I' then -1 "
                                     "else 0 end)) from StoreBillTr where StoreBillTr.icode = ? and "
                                     "StoreBillTr.gcode = ? and StoreBillTr.storedate < ?")
                          .arg(openCol);
    // These three values belong to the opening subquery. It stands in the select list, ahead of
    // the where clause, so its values and those of its filter must be bound before the ones for
    // the lines.
    QVariantList binds{p.item, p.store, QDateTime(p.from, QTime(0, 0))};
    const QString filter = lineFilter(p, binds, p.stockView);
    opening += filter + QStringLiteral(")");
    const QDateTime fromMidnight(p.from, QTime(0, 0));

    const bool keyed = stockrep::keyedText(&c);
    // Discount comes off first and tax goes on the reduced rate: 100 with 10 percent discount and
    // 5 percent tax gives 100 * 90 / 100 * 105 / 100 = 94.5.
    const QString eff = QStringLiteral("StoreBillTr.rate * (100 - %1) / 100 * (100 + %2) / 100")
                            .arg(nz(QStringLiteral("StoreBillTr.discp")), nz(QStringLiteral("StoreBillTr.taxp")));
    // The loop below reads these columns by position, 0 to 23, so a column added or removed shifts
    // every index after it; the blank constants hold their places for that reason. The first arg
    // call fills %1 to %6 in one pass, leaving %7 for the header columns. The outer join keeps a
    // line whose document has no header.
    QString sql = QStringLiteral(
                      "select %6 as storeday, StoreBillTr.tc, StoreBillTr.billno, StoreBillTr.ri, StoreBillTr.qty, "
                      "StoreBillTr.qty2, StoreBillTr.qty3, StoreBillTr.icode, StoreBillTr.narr, StoreBillTr.codefld1, "
                      "'' as codefld2, StoreBillTr.rate, StoreBillTr.gcode, StoreBillTr.acode, '' as subcode, "
                      "%7, %1 as storeEffrate, %2 as ClientName, "
                      "%3 as DepartmentName, %4 as StoreName, "
                      "'' as SubName, %5 as openbal "
                      "from StoreBillTr left outer join StoreBill on StoreBill.billno = StoreBillTr.billno "
                      "and StoreBill.tc = StoreBillTr.tc and StoreBill.gcode = StoreBillTr.gcode ")
                      .arg(eff, nameOf("client", keyed), nameOf("department", keyed), nameOf("VqStore", keyed), opening,
                           dayNumber(c.engine()))
                      .arg(headerColumns(c.engine()));
    // Needed only for tcmas.pos in the stock view's order.
    if (p.stockView)
        sql += QStringLiteral("left outer join tcmas on StoreBillTr.tc = tcmas.code ");
    // The period is half open, from midnight of the first day to before midnight after the last,
    // so a line stored at any hour of the last day is still included.
    sql += QStringLiteral("where StoreBillTr.icode = ? and StoreBillTr.gcode = ? and StoreBillTr.ri in ('R','I','S') "
                          "and StoreBillTr.storedate >= %1 and StoreBillTr.storedate < %2 ")
               .arg(common::sqlDateTime(fromMidnight),
                    common::sqlDateTime(QDateTime(p.to.addDays(1), QTime(0, 0))));
    binds << p.item << p.store;
    // The second run binds the filter values again for the lines, where the filter applies in both
    // views.
    sql += lineFilter(p, binds, true) + QLatin1Char(' ');
    sql += p.stockView ? QStringLiteral("order by StoreBillTr.storedate, tcmas.pos, StoreBillTr.tc, StoreBillTr.billno, "
                                        "StoreBillTr.ri desc")
                       : QStringLiteral("order by StoreBillTr.storedate, StoreBillTr.ri desc, StoreBillTr.billno");
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                       binds);
    if (!rs.eof()) {
        // Each row carries the same opening, so it is taken from the first one before the loop
        // moves on.
        r.openbal = common::toDouble(rs.value(23));
    } else {
        // No lines in the period: the opening alone.
        first::StockLimits limits;
        // The stock view's opening follows the code and account filter here as well, so an empty
        // period starts from the same kind of balance as a filled one.
        if (p.stockView) {
            // This statement takes its codes as escaped literals.
            QStringList codes;
            for (const QString& code : p.tcCodes)
                codes << QLatin1Char('\'') + common::escapeQuotes(code) + QLatin1Char('\'');
            QStringList parts;
            if (!codes.isEmpty())
                parts << QStringLiteral("StoreBillTr.tc in (") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
            limits.extraCondition = parts.join(QStringLiteral(" and "));
            limits.account = p.account;
        }
        double q2 = 0, q3 = 0;
        const double q1 = first::getItemStock(p.item, p.store, fromMidnight, false, &q2, &q3, limits, true, &c);
        r.openbal = p.qty2 ? q2 : q1;
    }
    r.obal = ledgerQty(r.openbal, p.bunit3);
    QStringList patients;
    // Days, quantities and rates repeat down a ledger: each text is made once.
    QHash<QDate, QString> dayTexts;
    QHash<double, QString> qtyTexts, amountTexts;
    // The texts are returned by value, because a later insert may move the entries of the hash.
    const auto dayText = [&](const QDate& d) {
        auto it = dayTexts.constFind(d);
        if (it == dayTexts.constEnd())
            it = dayTexts.insert(d, d.isValid() && d.year() > 0
                                        ? QStringLiteral("%1/%2/%3")
                                              .arg(d.day(), 2, 10, QLatin1Char('0'))
                                              .arg(vb::monthName(d.month(), true))
                                              .arg(d.year(), 4, 10, QLatin1Char('0'))
                                        : vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")));
        return *it;
    };
    // Zero and negative zero are the same key in the hash, which does no harm here as ledgerQty
    // gives both the same text.
    const auto qtyText = [&](double v) {
        auto it = qtyTexts.constFind(v);
        if (it == qtyTexts.constEnd())
            it = qtyTexts.insert(v, ledgerQty(v, p.bunit3));
        return *it;
    };
    const auto amountText = [&](double v) {
        if (v == 0)   // keeps a negative zero its own text
            return common::formatAmount(v);
        auto it = amountTexts.constFind(v);
        if (it == amountTexts.constEnd())
            it = amountTexts.insert(v, common::formatAmount(v));
        return *it;
    };
    for (; !rs.eof(); rs.moveNext()) {
        LedgerLine l;
        l.date = dayOf(rs.value(0));
        l.tc = common::toText(rs.value(1)).trimmed();
        l.billno = common::toText(rs.value(2)).trimmed();
        // Upper case is needed for the comparison with "I" below.
        l.ri = common::toText(rs.value(3)).trimmed().toUpper();
        l.qty = common::toDouble(rs.value(4));
        l.qty2 = common::toDouble(rs.value(5));
        l.qty3 = common::toDouble(rs.value(6));
        l.icode = common::toText(rs.value(7)).trimmed();
        l.narr = common::toText(rs.value(8)).trimmed();
        l.batch = common::toText(rs.value(9)).trimmed();
        l.codefld2 = common::toText(rs.value(10)).trimmed();
        l.rate = common::toDouble(rs.value(11));
        l.store = common::toText(rs.value(12)).trimmed();
        l.acode = common::toText(rs.value(13)).trimmed();
        l.subcode = common::toText(rs.value(14)).trimmed();
        l.pbillno = common::toText(rs.value(15)).trimmed();
        l.billdesc = common::toText(rs.value(16)).trimmed();
        l.patno = common::toText(rs.value(17)).trimmed();
        l.effRate = common::toDouble(rs.value(18));
        l.clientName = common::toText(rs.value(19)).trimmed();
        l.departmentName = common::toText(rs.value(20)).trimmed();
        l.storeName = common::toText(rs.value(21)).trimmed();
        l.subName = common::toText(rs.value(22)).trimmed();
        r.lines << l;

        // Starts with empty texts, so a column not set below stays blank; in the item ledger these
        // are 11 to 14.
        QVector<QString> cells(ledgerCols(p.stockView));
        const double q = p.qty2 ? l.qty2 : l.qty;
        const bool issue = l.ri == QLatin1String("I");
        cells[0] = dayText(l.date);
        // The side a line does not move stays blank, so the balance skips
        // it; the balance column itself is filled by runBalances below.
        (issue ? cells[2] : cells[1]) = qtyText(q);
        cells[5] = l.icode;
        cells[7] = l.tc;
        cells[9] = l.billno;
        cells[10] = l.batch;
        if (p.stockView) {
            cells[4] = l.clientName.isEmpty() ? l.acode : l.clientName;
            // These two codes show the party's own bill number when there is one; other lines show
            // the document's number.
            const bool partyBill = l.tc == QLatin1String("PU") || l.tc == QLatin1String("SR");
            cells[6] = partyBill && !l.pbillno.isEmpty() ? l.pbillno : l.billno;
            cells[8] = l.narr;
            cells[11] = l.codefld2;
            cells[12] = QString::number(l.qty2, 'g', 15);
            cells[13] = QString::number(l.qty3, 'g', 15);
            cells[14] = l.subName.isEmpty() ? l.subcode : l.subName;
            cells[15] = amountText(l.rate);
        } else {
            switch (partyKind(l.tc)) {
            case 0: cells[4] = l.departmentName; break;
            case 1: cells[4] = l.storeName; break;
            case 3:
                // The number stands in until the names are read after the loop. Each number is
                // collected once, so the later statement has one mark per patient.
                cells[4] = l.patno;
                if (!l.patno.isEmpty() && !patients.contains(l.patno))
                    patients << l.patno;
                break;
            case 4: cells[4] = QStringLiteral("Opening"); break;
            default: cells[4] = l.clientName; break;
            }
            // A department document keeps the indent-by name where other
            // documents keep the party's bill number: its reference is its own number.
            cells[6] = l.pbillno.isEmpty() || partyKind(l.tc) == 0 ? l.billno : l.pbillno;
            // The line's own narration goes first, and the description from the document header
            // fills in when it is blank.
            cells[8] = l.narr.isEmpty() ? l.billdesc : l.narr;
            cells[15] = amountText(l.rate);
            cells[16] = l.store;
            cells[17] = amountText(l.effRate);
        }
        // lines, cells and colours grow together, one entry per row; the patient loop below relies
        // on r.lines[i] and r.cells[i] being the same line.
        r.cells << cells;
        r.colours << ledgerColour(l.tc);
    }
    // Patient names, one read for all patient rows.
    if (!patients.isEmpty() && c.tableExists(QStringLiteral("Bills")) && c.tableExists(QStringLiteral("patient"))) {
        // Patients are collected in the item ledger only, so the stock view does not come here.
        QStringList marks;
        QVariantList binds;
        for (const QString& n : patients) {
            marks << QStringLiteral("?");
            binds << n;
        }
        db::Recordset pr = c.openRecordset(
            QStringLiteral("select Bills.patno, patient.name from Bills left outer join patient on Bills.pcode = patient.code "
                           "where Bills.patno in (%1)").arg(marks.join(QLatin1Char(','))),
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
        for (; !pr.eof(); pr.moveNext()) {
            const QString no = common::toText(pr.value(0)).trimmed().toUpper();
            const QString name = common::toText(pr.value(1)).trimmed();
            // A patient may have several bills and so return several times. Once replaced, the
            // cell reads name(number) and no longer equals the bare number, so the first row wins
            // and the name is not wrapped twice. The partyKind test keeps account names that
            // happen to equal a number unchanged.
            for (int i = 0; i < r.cells.size(); ++i)
                if (partyKind(r.lines[i].tc) == 3 && r.cells[i][4].trimmed().toUpper() == no)
                    r.cells[i][4] = name + QStringLiteral("(") + r.cells[i][4].trimmed() + QStringLiteral(")");
        }
    }
    r.cbal = runBalances(r.cells, r.openbal, p.bunit3);
    return r;
}

} // namespace ledgerrep
