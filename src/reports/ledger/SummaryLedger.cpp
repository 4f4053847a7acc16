/*
 * Reads the movement lines of the chosen items in one query and turns them into register rows,
 * carrying a running balance per item. buildSummaryLedger depends on the query's order by item
 * code: it works through one run of equal codes at a time, opening row first, then the movements,
 * then the closing row. fillSummaryLedger copies those finished rows into an in-memory recordset
 * and computes nothing itself. The caller runs the two in that order and owns the recordset.
 */
#include "reports/ledger/SummaryLedger.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/signs.h"
#include "posting/storestock.h"

namespace ledgerrep {

QVector<SummaryLedgerRow> buildSummaryLedger(const QString& store, const QStringList& items, const QDateTime& from,
                                             const QDateTime& to, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    QVector<SummaryLedgerRow> out;
    // With no items the in-list below would be "in ()", which is not valid SQL, so the empty
    // result is returned before any query is built.
    if (items.isEmpty())
        return out;
    QStringList marks;
    // The store is bound first because its mark stands before the item marks in the statement; the
    // item codes follow in list order.
    QVariantList binds{store.trimmed()};
    for (const QString& i : items) {
        marks << QStringLiteral("?");
        binds << i;
    }
    // The to-date counts to the end of its day.
    const QString sql = QStringLiteral("select icode, storedate, billno, ri, qty from StoreBillTr where gcode = ? "
                                       "and storedate >= %1 and storedate < %2 and icode in (%3) "
                                       "order by icode, storedate, billno")
                            .arg(common::sqlDateTime(QDateTime(from.date(), QTime(0, 0))),
                                 common::sqlDateTime(QDateTime(to.date().addDays(1), QTime(0, 0))),
                                 marks.join(QLatin1Char(',')));
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
    int sno = 0;
    while (!rs.eof()) {
        // This loop does not move the recordset itself. The inner loop tests the code built in the
        // same way, so it takes at least the current line and the outer loop moves on.
        const QString code = common::toText(rs.value(0)).trimmed().toUpper();
        QString itemdesc = code + QStringLiteral("(") + common::getFieldByCode(code, QStringLiteral("MediMast"), &c).trimmed()
                           + QStringLiteral(")");
        const QString unit = common::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"),
                                                   QStringLiteral("unit"), {}, {}, &c).trimmed();
        if (!unit.isEmpty())
            itemdesc += QStringLiteral(" Unit   ") + unit;
        // Stock at midnight of the from-date starts the balance. With 10 in stock, a receipt of 5
        // and an issue of 3, the rows show 10, 15, 12 and a closing 12.
        double bal = first::getItemStock(code, store.trimmed(), QDateTime(from.date(), QTime(0, 0)), false, nullptr,
                                         nullptr, {}, true, &c);
        SummaryLedgerRow open;
        open.sno = ++sno;
        open.code = code;
        open.descr = QStringLiteral("Opening Balance");
        open.bdate = common::toDate(rs.value(1), QDateTime());
        open.rbal = bal;
        open.itemdesc = itemdesc;
        out << open;
        for (; !rs.eof() && common::toText(rs.value(0)).trimmed().toUpper() == code; rs.moveNext()) {
            const double q = common::riSign(rs.value(3)) * common::toDouble(rs.value(4));
            // A zero line gives no row and uses no serial number; the for loop still moves past
            // it.
            if (q == 0)
                continue;
            bal += q;
            // Only one of receive and issue is set, as a positive quantity; the other stays null.
            SummaryLedgerRow row;
            row.sno = ++sno;
            row.code = code;
            row.descr = common::toText(rs.value(2)).trimmed();
            row.bdate = common::toDate(rs.value(1), QDateTime());
            (q > 0 ? row.receive : row.issue) = q > 0 ? q : -q;
            row.rbal = bal;
            row.itemdesc = itemdesc;
            out << row;
        }
        SummaryLedgerRow close;
        close.sno = ++sno;
        close.code = code;
        close.descr = QStringLiteral("Closing Balance");
        close.rbal = bal;
        close.itemdesc = itemdesc;
        out << close;
    }
    return out;
}

void fillSummaryLedger(const QVector<SummaryLedgerRow>& rows, db::Recordset& rs)
{
    rs.appendField(QStringLiteral("SNO"), db::FieldType::Double);
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 20);
    rs.appendField(QStringLiteral("iSSUE"), db::FieldType::Double);
    rs.appendField(QStringLiteral("RECEIVE"), db::FieldType::Double);
    rs.appendField(QStringLiteral("BDATE"), db::FieldType::Date);
    rs.appendField(QStringLiteral("DESCR"), db::FieldType::VarChar, 200);
    rs.appendField(QStringLiteral("rBAL"), db::FieldType::Double);
    rs.appendField(QStringLiteral("unit"), db::FieldType::VarChar, 20);
    rs.appendField(QStringLiteral("itemdesc"), db::FieldType::VarChar, 200);
    rs.openInMemory();
    // The numbers passed to setValue are positions in the appendField order above, so a field
    // added in the middle shifts them. The unit reaches the register inside itemdesc.
    for (const SummaryLedgerRow& r : rows) {
        rs.addNew();
        rs.setValue(0, r.sno);
        rs.setValue(1, r.code);
        rs.setValue(2, r.issue);
        rs.setValue(3, r.receive);
        rs.setValue(4, r.bdate);
        rs.setValue(5, r.descr);
        rs.setValue(6, r.rbal);
        rs.setValue(8, r.itemdesc);
        rs.update();
    }
    if (rs.recordCount() > 0)
        rs.moveFirst();
}

} // namespace ledgerrep
