/*
 * Turns a saved order into a report document, reading the order tables and placing texts, fields
 * and ruled lines at fixed coordinates. The header row decides whether there is anything to print;
 * the party, the item lines and the bill heads are read next, and the sections are filled from top
 * to bottom. The bill heads are picked, named and sorted in one helper that serves both the
 * printed totals and the text listing, so the two agree. Later objects are placed from running
 * positions that earlier ones have moved, so the order of the steps counts.
 */
#include "billing/orderprint.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "posting/sqlwriter.h"
#include "platform/vb/Rounding.h"

#include <QLocale>

#include <algorithm>

namespace billing {

namespace {

// amtval is the head's amount and amtp the percentage shown beside its name. A drcr of "D" makes
// the print put "Less" before the name. A pos of 0 means that no position has been given yet.
struct OrderPrintHead {
    QString code, name, drcr;
    double amtp = 0, amtval = 0;
    int pos = 0;
};

QList<OrderPrintHead> readOrderPrintHeads(db::Connection& c, const QString& billno, const QString& tc)
{
    // EXDUTY and EDUCESS are left out of the print unless this setting is yes; it defaults to N.
    const bool addExcise = common::isYes(common::getTuningValue(QStringLiteral("SYISADDEXAM"), QStringLiteral("N")));
    db::Recordset rs = posting::query(
        c, QStringLiteral("select hcode, drcr, amtp, amtval from orderhd where billno = ? and tc = ?"), {billno, tc});
    QList<OrderPrintHead> heads;
    for (; !rs.eof(); rs.moveNext()) {
        OrderPrintHead h;
        h.code = common::toText(rs.value(0)).trimmed().toUpper();
        h.drcr = common::toText(rs.value(1)).trimmed();
        h.amtp = common::toDouble(rs.value(2));
        h.amtval = common::toDouble(rs.value(3));
        // A head with a zero or negative amount does not print, nor do these three codes, whatever
        // the setting above says. The comparison is in capitals because the code was raised to
        // upper case when read.
        if (h.amtval <= 0 || h.code == QLatin1String("EXDUTYRT") || h.code == QLatin1String("EDUCESSCOM")
            || h.code == QLatin1String("EDUCESSRT"))
            continue;
        if (!addExcise && (h.code == QLatin1String("EXDUTY") || h.code == QLatin1String("EDUCESS")))
            continue;
        const QString name =
            common::toText(c.scalar(QStringLiteral("select name from billhdma where code = ?"), {h.code})).trimmed();
        // A head that has no name in billhdma prints under its code.
        h.name = name.isEmpty() ? h.code : name;
        h.pos = int(common::toDouble(
            c.scalar(QStringLiteral("select pos from billhduse where bcode = ? and tc = ?"), {h.code, tc})));
        heads << h;
    }
    // Heads without a position follow the placed ones, in the order read.
    int top = 0;
    // The top must be known before any number is given out, or a new one could fall among the
    // placed heads. With positions 3, 0, 1, 0 the top is 3, the unplaced heads get 4 and 5, and
    // the sorted order is 1, 3, 4, 5.
    for (const OrderPrintHead& h : heads)
        top = std::max(top, h.pos);
    for (OrderPrintHead& h : heads)
        if (h.pos == 0)
            h.pos = ++top;
    // The sort is stable, so heads that share a position keep the order in which they were read.
    std::stable_sort(heads.begin(), heads.end(), [](const OrderPrintHead& a, const OrderPrintHead& b) { return a.pos < b.pos; });
    return heads;
}

// Hands back the object it was given, so that a caller can style it and set its name in one
// statement.
reportdoc::ReportObject& orderStyled(reportdoc::ReportObject& o, bool bold = false, reportdoc::Align a = reportdoc::Align::Left)
{
    o.font.name = QStringLiteral("arial");
    o.font.size = 10;
    o.font.bold = bold;
    o.align = a;
    return o;
}

} // namespace

QStringList orderPrintHeads(const QString& billno, const QString& tc, db::Connection* conn)
{
    QStringList out;
    for (const OrderPrintHead& h : readOrderPrintHeads(common::connectionOr(conn), billno, tc))
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(h.code, h.name, h.drcr).arg(h.amtp).arg(h.amtval);
    return out;
}

reportdoc::ReportDocument buildOrderReport(const QString& billno, const QString& tc, int pageWidth,
                                           db::Connection* conn)
{
    using namespace reportdoc;
    db::Connection& c = common::connectionOr(conn);
    ReportDocument doc;
    // Title and sections are added only once this row is found, so an order that is not saved
    // gives back an untouched document.
    db::Recordset m = posting::query(c, QStringLiteral("select * from orderm where billno = ? and tc = ?"), {billno, tc});
    if (m.eof())
        return doc;
    doc.title = QStringLiteral("Order Bill");
    const QString acode = common::toText(m.value(QStringLiteral("acode"))).trimmed();
    const QDate date = common::toDate(m.value(QStringLiteral("StoreDate")), vb::zeroDateTime()).date();
    const double gtot = common::toDouble(m.value(QStringLiteral("gtot")));
    const double ramt = common::toDouble(m.value(QStringLiteral("ramt")));

    // The layout row of orders, when the site has one: margins and line order.
    int lmargin = 0;
    // These defaults hold when there is no pageset table, no OR row or no such column. A null in
    // showRate or showAmount also leaves its column shown.
    bool byGroup = false;
    bool showRate = true, showAmount = true;
    if (c.tableExists(QStringLiteral("pageset"))) {
        db::Recordset p = posting::query(c, QStringLiteral("select * from pageset where code = 'OR'"));
        if (!p.eof()) {
            auto has = [&](const char* f) { return p.hasField(QString::fromLatin1(f)); };
            if (has("lmargin"))
                lmargin = int(common::toDouble(p.value(QStringLiteral("lmargin"))));
            if (has("reptype"))
                byGroup = common::toText(p.value(QStringLiteral("reptype"))).trimmed().toUpper() == QLatin1String("G");
            if (has("showRate") && !p.value(QStringLiteral("showRate")).isNull())
                showRate = common::toDouble(p.value(QStringLiteral("showRate"))) != 0;
            if (has("showAmount") && !p.value(QStringLiteral("showAmount")).isNull())
                showAmount = common::toDouble(p.value(QStringLiteral("showAmount"))) != 0;
        }
    }

    // Four slots are made up front because the loop below assigns by index and the header reads
    // all four, even when the client row is not found.
    QStringList party{QString(), QString(), QString(), QString()};
    db::Recordset cl = posting::query(c, QStringLiteral("select * from client where code = ?"), {acode});
    if (!cl.eof()) {
        int i = 0;
        for (const char* f : {"name", "addr1", "addr2", "addr3"}) {
            if (cl.hasField(QString::fromLatin1(f)))
                party[i] = common::toText(cl.value(QString::fromLatin1(f))).trimmed().toUpper();
            // The index moves on even when a column is missing, so each value keeps its own slot:
            // without addr1, addr2 still lands in slot 2.
            ++i;
        }
    }

    // The lines, numbered in print order.
    DataTable data;
    // These names are what the detail fields refer to, and each row below must give its values in
    // the same order.
    data.names = {"sno", "icode", "desc", "qty", "unit", "rate", "amt"};
    db::Recordset tr = posting::query(
        c, QStringLiteral("select icode, descr, qty, unit, rate, amt from ordertr where billno = ? and tc = ? order by ")
               + (byGroup ? QStringLiteral("igrp, sno") : QStringLiteral("sno")),
        {billno, tc});
    // Counted afresh instead of using the stored sno, because sorting by igrp first can mix the
    // stored numbers; the print runs 1, 2, 3 either way.
    int sno = 0;
    for (; !tr.eof(); tr.moveNext())
        data.rows.push_back({++sno, common::toText(tr.value(0)).trimmed(), common::toText(tr.value(1)).trimmed(),
                             common::toDouble(tr.value(2)), common::toText(tr.value(3)).trimmed(),
                             common::toDouble(tr.value(4)), common::toDouble(tr.value(5))});
    doc.setData(data);

    const int L = lmargin;
    const int W = pageWidth;
    // The height given here is only a start; it is set again once the address lines have been
    // placed.
    Section& ph = doc.addSection(Area::PageHeader, 0, 1500);
    int y = 50;
    orderStyled(ph.addText(QStringLiteral("Order No :"), L + 150, y, 1000, 260), true);
    orderStyled(ph.addText(billno, L + 1150, y, 1500, 260)).name = QStringLiteral("orderno");
    orderStyled(ph.addText(QStringLiteral("Dated :"), L + 8150, y, 1000, 260), true);
    orderStyled(ph.addText(QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")), L + 9150, y, 1500, 260)).name =
        QStringLiteral("orderdate");
    ph.addLine(L, y + 300, W, y + 300);
    orderStyled(ph.addText(QStringLiteral("Party Name :"), L + 150, y + 310, 5000, 260), true);
    orderStyled(ph.addText(party[0], L + 500, y + 590, 4400, 260)).name = QStringLiteral("party");
    int y1 = y + 850;
    // Blank address lines take no room. With y at 50, y1 starts at 900; three filled lines bring
    // it to 1740, none leaves it at 900, and the column captions and the section height follow
    // from it.
    for (int i = 1; i < 4; ++i)
        if (!party[i].isEmpty()) {
            orderStyled(ph.addText(party[i], L + 500, y1, 4400, 260));
            y1 += 280;
        }
    ph.addLine(L, y1, W, y1);
    struct Col { const char* cap; const char* field; int left; int width; bool number; bool shown; };
    // One table drives both the captions and the detail fields, which keeps them aligned. Hiding a
    // column leaves a gap, since the others keep their fixed left edges.
    const Col cols[] = {{"SNo", "sno", L + 100, 500, false, true},
                        {"Item", "icode", L + 650, 1400, false, true},
                        {"Description", "desc", L + 2100, 3600, false, true},
                        {"Qty", "qty", L + 5750, 1000, true, true},
                        {"Unit", "unit", L + 6800, 800, false, true},
                        {"Rate", "rate", L + 7650, 1300, true, showRate},
                        {"Amount", "amt", L + 9000, 1500, true, showAmount}};
    for (const Col& col : cols)
        if (col.shown)
            orderStyled(ph.addText(QString::fromLatin1(col.cap), col.left, y1 + 20, col.width, 260), true,
                   col.number ? Align::Right : Align::Left);
    ph.addLine(L, y1 + 300, W, y1 + 300);
    ph.height = y1 + 320;

    Section& d = doc.addSection(Area::Detail, 0, 280);
    for (const Col& col : cols) {
        if (!col.shown)
            continue;
        ReportObject& o = orderStyled(d.addField(QString::fromLatin1(col.field), col.left, 0, col.width, 260), false,
                                 col.number ? Align::Right : Align::Left);
        if (col.number && QLatin1String(col.field) != QLatin1String("qty"))
            o.decimals = 2;
        o.name = QString::fromLatin1(col.field);
    }

    // Totals: the gross, the order's own heads, the net.
    Section& rf = doc.addSection(Area::ReportFooter, 0, 300);
    int ry = 40;
    rf.addLine(L, 0, W, 0);
    // Adds one row and moves ry down by 280 for the next. The figure uses the left edge and width
    // of the Amount column, so the totals stand under the line amounts.
    auto totalRow = [&](const QString& caption, double amount, const QString& name) {
        orderStyled(rf.addText(caption, L + 5750, ry, 3200, 260), true);
        orderStyled(rf.addText(vb::fixedText(amount, 2), L + 9000, ry, 1500, 260), false, Align::Right).name =
            name;
        ry += 280;
    };
    totalRow(QStringLiteral("Gross Total"), gtot, QStringLiteral("gtot"));
    for (const OrderPrintHead& h : readOrderPrintHeads(c, billno, tc)) {
        QString caption = h.name;
        if (h.amtp != 0)
            caption += QStringLiteral(" @ ") + common::toText(QVariant(h.amtp)) + QLatin1Char('%');
        totalRow((h.drcr == QLatin1String("D") ? QStringLiteral("Less ") : QString()) + caption, h.amtval,
                 QStringLiteral("head_") + h.code);
    }
    // The net is the stored ramt, not a sum of the rows printed above it.
    totalRow(QStringLiteral("Net Amount"), ramt, QStringLiteral("ramt"));
    // With two heads the rows stand at 40, 320, 600 and 880, so ry ends at 1160 and the section is
    // 1200 high.
    rf.height = ry + 40;

    Section& pf = doc.addSection(Area::PageFooter, 0, 300);
    orderStyled(pf.addSpecial(Special::PageNofM, W - 2000, 20, 1800, 260), false, Align::Right);
    return doc;
}

} // namespace billing
