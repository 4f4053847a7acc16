/*
 * Prints a gate pass block onto a report that is already running, and separately prepares a
 * temporary table of bill lines. createTempBillTable returns the table's name, which the caller
 * hands to fillTempBillLines; that empties the table and fills it from a line query, adding item,
 * group and area rate data. Lookups go through the shared gDbConnection, and tables or columns
 * that may be absent are tested before use.
 */
#include "prints/text/gatepass.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/PagePrinter.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QDate>

namespace BillMod {

namespace {

bool hasTable(const QString& name)
{
    return gDbConnection->tableExists(name);
}

}  // namespace

// Prints the filled hd1 to hd10 lines, three lines of document data, then the filled ft1 to ft10
// lines. The unnamed flag has no effect here, as the printer already carries the output mode.
void printGatePass(const QString& billNo, int width, double quantity, bool, reports::PagePrinter* pp,
                   const QString& headerTable, const QString& tc)
{
    if (!pp || !hasTable(QStringLiteral("gatepass")))
        return;
    // A table name cannot be bound as a query value and is put into the SQL text, so only these
    // names pass, in either case. A document kept in another table gets no gate pass until its
    // name is added here.
    static const QStringList kTables = {QStringLiteral("storebill"), QStringLiteral("orderm"),
                                        QStringLiteral("docorder"), QStringLiteral("indentm")};
    if (!kTables.contains(headerTable, Qt::CaseInsensitive))
        return;
    db::Recordset gp;
    gp.open(QStringLiteral("select * from gatepass"), *gDbConnection);
    if (gp.eof())
        return;
    // Every early return stands above this line, so the mode switched on here is always switched
    // off again at the end.
    pp->setdynamic(true);
    // A column that is missing or blank is skipped and leaves no empty line. The text is not
    // wrapped in reports::literal, unlike the document's values below.
    auto block = [&](const char* prefix) {
        for (int i = 1; i <= 10; ++i) {
            const QString col = QString::fromLatin1(prefix) + QString::number(i);
            const QString text = gp.hasField(col) ? common::toText(gp.value(col)) : QString();
            if (text.trimmed().isEmpty())
                continue;
            pp->printline(gPrnSB + common::padL(text, width) + gPrnEB);
        }
    };
    block("hd");
    db::Recordset doc;
    QString sql = QStringLiteral("select * from %1 where billno = ?").arg(headerTable);
    QVariantList binds = {billNo};
    // Without a transaction code the number alone selects the document, and the first row found is
    // used.
    if (!tc.isEmpty()) {
        sql += QStringLiteral(" and tc = ?");
        binds << tc;
    }
    doc.open(sql, *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, binds);
    // A missing document or column gives a null value, so the block still prints when the header
    // row is not found.
    auto docValue = [&](const QString& name) {
        return !doc.eof() && doc.hasField(name) ? doc.value(name) : QVariant();
    };
    const QString gpno = common::toText(docValue(QStringLiteral("gateno")));
    const auto date = reports::svc::toDate(docValue(QStringLiteral("StoreDate")));
    // A document without a usable date prints 30/12/1899.
    const QString dateText = (date ? date->date() : QDate(1899, 12, 30)).toString(QStringLiteral("dd/MM/yyyy"));
    const QString acode = common::toText(docValue(QStringLiteral("acode")));
    QString name = acode;
    const QVariant known = gDbConnection->scalar(QStringLiteral("select name from client where code = ?"), {acode});
    db::Recordset cl;
    cl.open(QStringLiteral("select name from client where code = ?"), *gDbConnection, db::CursorType::Static,
            db::LockType::ReadOnly, {acode});
    // The recordset only tells whether the client exists; the printed name comes from the scalar
    // read above. A code without a client row prints as the code itself.
    if (!cl.eof())
        name = common::toText(known);
    // The document's values are data: marked so that no template reads them.
    pp->printline(common::padL(QStringLiteral("GatePass No :"), 15) + reports::literal(common::padL(gpno, 20))
                  + common::padR(dateText, width - 35));
    // The parts add up to the width: 15 + (width - 35) + 20. At width 80 the name gets 45
    // characters. The bill number line below is 75 wide whatever the width.
    pp->printline(common::padL(QStringLiteral("Name :"), 15) + reports::literal(common::padL(name, width - 35))
                  + common::padR(QStringLiteral("Time : ") + reports::svc::now().time().toString(QStringLiteral("HH:mm:ss")),
                                 20));
    pp->printline(common::padL(QStringLiteral("Bill No :"), 15) + reports::literal(common::padL(billNo, 20))
                  + common::padC(QStringLiteral("No. of Quantity : ") + common::toText(quantity), 40));
    block("ft");
    pp->setdynamic(false);
}

QString createTempBillTable()
{
    // The counter keeps two tables made within the same second apart: at 14:05:09 a first call
    // gives xtbilltr140509_1 and the next xtbilltr140509_2.
    static int serial = 0;
    const QString name = QStringLiteral("xtbilltr%1_%2")
                             .arg(reports::svc::now().toString(QStringLiteral("hhmmss")))
                             .arg(++serial);
    // A temporary table belongs to the connection that created it, so the later fill through
    // gDbConnection relies on this statement running on that same connection.
    reports::svc::executeSql(
        QStringLiteral("CREATE TEMPORARY TABLE %1 (billno varchar(20) null, igrp char(10) null, icode char(20) null, "
                       "qty float null, qty2 float null, qtyperpack float null, descr varchar(4000) null, "
                       "mrp float null, expirydate varchar(20) null, tax float null, batch char(10) null, "
                       "rate float null, disc float null, addp float null, amt float null, sno integer null, "
                       "TC char(2) null, unit char(8) null, FLD1 varchar(20) null, FLD2 varchar(20) null, "
                       "FLD3 varchar(20) null, size varchar(30) null, GrpName varchar(100) null, effrate float null, "
                       "unitmrp float null, REMARKS varchar(255) null, location varchar(255) null, "
                       "discamt float null, amtbfrdiscount float null, itemMRP float null)")
            .arg(name));
    return name;
}

void fillTempBillLines(const QString& table, const QString& lineQuery, double percentage)
{
    db::Connection& c = *gDbConnection;
    db::Recordset rows;
    rows.open(lineQuery, c);
    // Rows of an earlier fill go first, so a table can be filled again without doubling its lines.
    c.execute(QStringLiteral("delete from ") + table);
    // Looked up once, not per line. Without ITEM the item fields stay null, and without
    // areaitemrate unitmrp stays 0.
    const bool itemTable = hasTable(QStringLiteral("ITEM"));
    const bool areaTable = hasTable(QStringLiteral("areaitemrate"));
    int sno = 0;
    // The line query need not select every column: a missing one reads as null.
    auto v = [&](const char* n) {
        const QString name = QString::fromLatin1(n);
        return rows.hasField(name) ? rows.value(name) : QVariant();
    };
    auto num = [&](const char* n) { return common::toDouble(v(n)); };
    auto txt = [&](const char* n) { return common::toText(v(n)); };
    for (; !rows.eof(); rows.moveNext()) {
        ++sno;
        const QString icode = txt("Icode");
        double rate = num("Rate");
        double amt = num("amt");
        // At 50 percent a rate of 80 and an amount of 160 become 40 and 80. Quantities, discounts
        // and itemMRP are copied unscaled.
        if (percentage != 100) {
            rate = rate * percentage / 100;
            amt = amt * percentage / 100;
        }
        QVariant grp, f1, f2, f3, unit, location, size;
        if (itemTable) {
            db::Recordset it;
            it.open(QStringLiteral("select * from ITEM where code = ?"), c, db::CursorType::Static,
                    db::LockType::ReadOnly, {icode});
            if (!it.eof()) {
                grp = common::toText(it.value(QStringLiteral("grp")));
                f1 = common::toText(it.value(QStringLiteral("FLD1")));
                f2 = common::toText(it.value(QStringLiteral("FLD2")));
                f3 = common::toText(it.value(QStringLiteral("FLD3")));
                unit = common::toText(it.value(QStringLiteral("UNIT")));
                location = common::toText(it.value(QStringLiteral("location")));
                // Each of the three fields is divided by 100: 200, 300 and 400 give 2x3x4.
                size = QStringList{common::toText(common::toDouble(f1) / 100),
                                   common::toText(common::toDouble(f2) / 100),
                                   common::toText(common::toDouble(f3) / 100)}
                           .join(QLatin1Char('x'));
            }
        }
        double unitmrp = 0;
        if (areaTable) {
            const QVariant area = c.scalar(QStringLiteral("select area from client where code = ?"),
                                           QVariantList{txt("acode")});
            unitmrp = common::toDouble(c.scalar(QStringLiteral("select rate from areaitemrate where area = ? and icode = ?"),
                                                QVariantList{common::toText(area), icode}));
        }
        const QString grpName = common::toText(
            c.scalar(QStringLiteral("select name from igroup where code = ?"), QVariantList{common::toText(grp)}));
        const double d = rows.hasField(QStringLiteral("discp")) ? num("discp") : 0;
        const double a = rows.hasField(QStringLiteral("addp")) ? num("addp") : 0;
        const double r = rows.hasField(QStringLiteral("rate")) ? num("rate") : 0;
        // The discounted rate passes through its formatted text before the addition is applied, so
        // effrate builds on the formatted figure. Rate 200 with discp 10 and addp 5 gives 180,
        // then 189.
        const double net = common::amountFromText(
            common::formatAmount((100 - d) * r / 100, 2, false, true, 0, false, true, 2, true, false));
        const double effrate = net * (a + 100) / 100;
        // The values must stay in the order of the column list. Some names differ between source
        // and target: Discp goes to disc, disc to discamt, desc to descr and codefld1 to batch.
        // The columns mrp, expirydate, tax and REMARKS are not written and stay null.
        c.execute(QStringLiteral("insert into %1 (billno, icode, qty, qty2, qtyperpack, descr, rate, disc, addp, amt, "
                                 "batch, igrp, FLD1, FLD2, FLD3, unit, location, size, unitmrp, sno, TC, GrpName, "
                                 "effrate, amtbfrdiscount, discamt, itemMRP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(table),
                  QVariantList{txt("billno"), icode, num("QTY"), num("qty2"), num("QtyPerPack"), txt("desc"), rate,
                               num("Discp"), num("addp"), amt, txt("codefld1"), grp, f1, f2, f3, unit, location, size,
                               unitmrp, sno, txt("tc"), grpName, effrate, num("amtbfrdiscount"), num("disc"),
                               num("itemMRP")});
    }
}

}  // namespace BillMod
