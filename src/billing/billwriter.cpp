#include "billing/billwriter.h"

#include "billing/billposting.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "posting/billlines.h"
#include "posting/sqlwriter.h"

namespace billing {

double BillDoc::discountPercent() const
{
    const BillHeadRow* d = head(QStringLiteral("DISC"));
    return d && d->perc ? d->percent : 0;
}

const BillHeadRow* BillDoc::head(const QString& code) const
{
    for (const BillHeadRow& h : heads)
        if (h.code == code)
            return &h;
    return nullptr;
}

QString billRi(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("SA") || t == QLatin1String("PR") || t == QLatin1String("CS"))
        return QStringLiteral("I");
    if (t == QLatin1String("PU") || t == QLatin1String("SR") || t == QLatin1String("CG"))
        return QStringLiteral("R");
    if (t == QLatin1String("OS"))
        return QStringLiteral("X");
    return QString();
}

namespace {

QString seriesKey(const QString& tc)
{
    return QStringLiteral("BILL") + tc.trimmed().toUpper();
}

bool billExists(db::Connection& c, const QString& billno, const QString& tc)
{
    return !c.scalar(QStringLiteral("select billno from bill where billno = ? and tc = ?"), {billno, tc}).isNull();
}

// A text literal with its quotes doubled (the update builder takes a where text).
QString lit(const QString& v)
{
    return QLatin1Char('\'') + common::sqlEscape(v) + QLatin1Char('\'');
}

QString dateText(const QDate& d, const char* pattern)
{
    return d.isValid() ? QLocale::c().toString(d, QString::fromLatin1(pattern)) : QString();
}

void writeHeader(const BillDoc& d, db::Connection& c)
{
    common::UpdateColumns cols;
    auto add = [&](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QString::fromLatin1(name), v); };
    add("billno", d.billno);
    add("billcomm", d.comments);
    add("billdesc", d.narration);
    add("name", d.name);
    add("acode", d.acode);
    add("Date", dateText(d.date, "dd/MMM/yyyy") + QStringLiteral(" 00:00"));
    add("gtot", d.gtot);
    add("amt", d.amt);
    add("ramt", d.ramt);
    add("saleac", d.saleac);
    add("bfrmtype", QString());
    if (const BillHeadRow* disc = d.head(QStringLiteral("DISC"))) {
        if (disc->perc)
            add("discp", disc->percent);
        add("discamt", disc->amount);
    }
    if (d.pbillnoShown)
        add("pbillno", d.pbillno);
    add("tc", d.tc);
    const QString ri = billRi(d.tc);
    if (!ri.isEmpty())
        add("RI", ri);
    add("exduty", d.exduty);
    add("educess", d.educess);
    add("taxhead", d.taxhead);
    add("staxp", d.staxp);
    add("staxamt", d.staxamt);
    if (d.programType == QLatin1String("QYNOTA"))
        add("ISmember", QString());
    if (d.isNew)
        common::updateTable(QStringLiteral("bill"), QStringLiteral("I"), cols, QString(), &c);
    else
        common::updateTable(QStringLiteral("bill"), QStringLiteral("U"), cols,
                            QStringLiteral("billno = ") + lit(d.billno) + QStringLiteral(" and tc = ")
                                + lit(d.tc),
                            &c);
}

void writeLines(BillDoc& d, db::Connection& c)
{
    const QString ri = billRi(d.tc);
    const QString sale = d.tc.trimmed().toUpper();
    QDateTime day(d.date, QTime(0, 0));
    ItemLines lines;
    for (itemtr l : d.lines) {
        if (d.codeRequired && l.Icode.trimmed().isEmpty())
            continue;
        l.billno = d.billno;
        l.acode = d.acode;
        l.idate = day;
        l.tc = d.tc;
        if (l.saleac.trimmed().isEmpty())
            l.saleac = d.saleac;
        l.ri = ri;
        if (sale == QLatin1String("PU"))
            l.prvbillno.clear();
        if (sale == QLatin1String("SA") && d.challanBase && !l.chlno.trimmed().isEmpty())
            l.ri = QStringLiteral("O");
        l.narr = d.narration;
        lines << l;
    }
    d.lines = lines;
    if (lines.isEmpty()) {
        common::deleteBillLines(d.billno, d.tc, QString(), &c);
        return;
    }
    QString tc = d.tc;
    common::saveBillLines(d.lines, {}, tc, QStringLiteral("Y"), &c);
}

void writeHeads(const BillDoc& d, db::Connection& c)
{
    c.execute(QStringLiteral("delete from billhd where billno = ? and tc = ?"), {d.billno, d.tc});
    posting::RowInserter ins(c, QStringLiteral("billhd"));
    const QString ri = billRi(d.tc);
    auto row = [&](const QString& code, const QString& value, const QString& drcr, const QString& type, double amtval,
                   double amtp) {
        posting::Row r;
        r.add(QStringLiteral("billno"), d.billno);
        r.add(QStringLiteral("hcode"), code);
        r.add(QStringLiteral("value"), value.isEmpty() ? QStringLiteral(" ") : value);
        r.add(QStringLiteral("drcr"), drcr);
        r.add(QStringLiteral("Type"), type);
        r.add(QStringLiteral("tc"), d.tc);
        r.add(QStringLiteral("RI"), ri);
        r.add(QStringLiteral("amtval"), amtval);
        r.add(QStringLiteral("amtp"), amtp);
        ins.insert(r);
    };
    for (const BillHeadRow& h : d.heads) {
        const bool amount = h.typ == QLatin1String("N");
        row(h.code, h.valueText, h.drcr, h.typ, amount ? h.amount : 0, amount && h.perc ? h.percent : 0);
    }
    if (d.staxFrameShown)
        row(QStringLiteral("STAX"), common::toText(QVariant(d.staxamt)), QStringLiteral("C"), QStringLiteral("N"),
            d.staxamt, d.staxp);
}

bool postsNow(const BillDoc& d, db::Connection& c)
{
    if (common::getTuningValue(QStringLiteral("sylmcrvch"), QStringLiteral("N")).trimmed().toUpper()
        != QLatin1String("Y"))
        return true;
    const QVariant v = c.scalar(QStringLiteral("select REQSALEV from client where code = ?"), {d.saleac});
    return common::toText(v).trimmed().toUpper() != QLatin1String("N");
}

} // namespace

QString nextBillNumber(const QString& tc, const QString& series, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QVariant top;
    if (series.trimmed().isEmpty())
        top = c.scalar(QStringLiteral("select max(billno) from bill where tc = ?"), {tc});
    else
        top = c.scalar(QStringLiteral("select max(billno) from bill where tc = ? and billno like ?"),
                       {tc, series.trimmed() + QLatin1Char('%')});
    const QString last = common::toText(top).trimmed();
    return last.isEmpty() ? QString() : common::incrementCode(last).trimmed();
}

SaveResult writeBill(BillDoc& d, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Transaction tx(c);
    // One taker at a time per bill type: the number test and the insert
    // below see every bill saved before.
    common::lockNumberSeries(seriesKey(d.tc), &c);
    if (d.isNew && billExists(c, d.billno, d.tc)) {
        if (!d.numberFromSeries)
            return SaveResult::NumberTaken;
        d.billno = nextBillNumber(d.tc, d.series, &c);
    }
    if (d.narration.trimmed().isEmpty())
        d.narration = QString();
    writeHeader(d, c);
    common::writeErrorLog(nullptr, 1, QStringLiteral("saved in bill ") + d.billno, false);
    writeLines(d, c);
    writeHeads(d, c);
    if (postsToAccounts(d.tc) && postsNow(d, c))
        postBill(d, c);
    tx.commit();
    d.isNew = false;
    return SaveResult::Saved;
}

bool readBill(const QString& billno, const QString& tc, BillDoc& d, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset h = posting::query(
        c, QStringLiteral("select acode, name, saleac, date, billcomm, billdesc, gtot, amt, ramt, pbillno, staxp, "
                          "staxamt, taxhead, exduty, educess, CREDITNOTENO from bill where billno = ? and tc = ?"),
        {billno, tc});
    if (h.eof())
        return false;
    d.billno = billno;
    d.tc = tc;
    d.isNew = false;
    d.acode = common::toText(h.value(0));
    d.name = common::toText(h.value(1));
    d.saleac = common::toText(h.value(2));
    d.date = common::toDate(h.value(3), vb::zeroDateTime()).date();
    d.comments = common::toText(h.value(4));
    d.narration = common::toText(h.value(5));
    d.gtot = common::toDouble(h.value(6));
    d.amt = common::toDouble(h.value(7));
    d.ramt = common::toDouble(h.value(8));
    d.pbillno = common::toText(h.value(9)).trimmed();
    d.staxp = common::toDouble(h.value(10));
    d.staxamt = common::toDouble(h.value(11));
    d.taxhead = common::toText(h.value(12));
    d.exduty = common::toDouble(h.value(13));
    d.educess = common::toDouble(h.value(14));
    d.creditNoteNo = common::toText(h.value(15));
    d.heads.clear();
    db::Recordset hd = posting::query(
        c, QStringLiteral("select hcode, value, drcr, Type, amtval, amtp from billhd where billno = ? and tc = ?"),
        {billno, tc});
    for (; !hd.eof(); hd.moveNext()) {
        BillHeadRow r;
        r.code = common::toText(hd.value(0)).trimmed().toUpper();
        r.valueText = common::toText(hd.value(1));
        r.drcr = common::toText(hd.value(2));
        r.typ = common::toText(hd.value(3));
        r.amount = common::toDouble(hd.value(4));
        r.percent = common::toDouble(hd.value(5));
        d.heads << r;
    }
    d.lines.clear();
    // Every stored field of a line comes back, so that a bill saved again
    // unchanged writes the same rows.
    db::Recordset tr = posting::query(c, QStringLiteral("select * from billtr where billno = ? and tc = ? order by sno"),
                                      {billno, tc});
    auto text = [&](const char* f) {
        return tr.hasField(QString::fromLatin1(f)) ? common::toText(tr.value(QString::fromLatin1(f))) : QString();
    };
    auto num = [&](const char* f) {
        return tr.hasField(QString::fromLatin1(f)) ? common::toDouble(tr.value(QString::fromLatin1(f))) : 0.0;
    };
    auto date = [&](const char* f) {
        return tr.hasField(QString::fromLatin1(f)) ? common::toDate(tr.value(QString::fromLatin1(f)), vb::zeroDateTime())
                                                   : vb::zeroDateTime();
    };
    for (; !tr.eof(); tr.moveNext()) {
        itemtr l;
        l.Icode = text("icode");
        l.desc = text("desc");
        l.QTY = num("qty");
        l.qty2 = num("qty2");
        l.qty3 = num("qty3");
        l.Rate = num("rate");
        l.amt = num("amt");
        l.amtbeforeDiscount = num("amtbfrdiscount");
        l.disc = num("disc");
        l.Discp = num("discp");
        l.addp = num("addp");
        l.fld1 = text("fld1");
        l.fld2 = text("fld2");
        l.fld3 = text("fld3");
        l.saleac = text("saleac");
        l.subcode = text("subcode");
        l.TaxP = num("taxp");
        l.codefld1 = text("codefld1");
        l.codefld2 = text("codefld2");
        l.codefld3 = text("codefld3");
        l.narr = text("narr");
        l.active = text("active").trimmed().toUpper() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y");
        l.cancitem = text("cancel");
        l.saleman = text("saleman");
        l.sitem = text("sitem");
        l.manufacturedate = date("manfdate");
        l.ExpiryDt = date("expdt");
        l.FREEWITH = text("freewith");
        l.ISFREE = common::isYes(text("isfree"));
        l.warranty = text("warranty");
        l.chlno = text("chlno");
        l.vchrType = text("vchrtype");
        l.scheme = text("scheme");
        l.igrp = text("igrp");
        l.unit = text("unit");
        l.ORDERNO = text("orderno");
        l.QtyPerPack = num("qtyperpack");
        l.TYPEPACK = text("typepack");
        l.purcbillno = text("purcbillno");
        l.MRP = num("itemmrp");
        l.efsabillno = text("efsabillno");
        l.efpubillno = text("efpubillno");
        l.ri = text("RI");
        l.Sno = qint16(num("sno"));
        l.acode = text("acode");
        l.idate = date("Date");
        l.billno = billno;
        l.tc = tc;
        d.lines << l;
    }
    return true;
}

} // namespace billing
