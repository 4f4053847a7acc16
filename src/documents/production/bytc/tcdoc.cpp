/*
 * Stores, reads and removes one department or job-work document across StoreBill, StoreBillTr and
 * StoreBillHd, and supplies the grid columns, titles, offered number and receipt voucher that go
 * with its code. Save and delete share one pattern: inside runSave they open a transaction, take
 * the stock locks, check that the document may be touched, write, and commit last. A save fills
 * the header first, stamps its values on the lines, posts the lines, then the heads and, for JR,
 * the voucher. Errors of type vb::Error come back to the caller as a message. The stamp set by a
 * load is what a later edit is checked against.
 */
#include "documents/production/bytc/tcdoc.h"

#include "billing/billwriter.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "posting/saverun.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"

#include <QLocale>
#include <cmath>

namespace prodbytc {

namespace {

// Brings a code to trimmed upper case, so " jr" becomes JR. The comparisons below are
// case-sensitive and depend on it, as do the values bound for the tc column.
QString code(const QString& tc)
{
    return tc.trimmed().toUpper();
}

db::Recordset query(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    return c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

// One row of a column table. Here cwhen stands before cvalid, while addGridColumn takes cvalid
// first; addColumns puts them in the right places, so new rows must keep this order. Both are
// routine names held as text, and an empty text means no routine.
struct ColumnDef {
    const char* cap;
    const char* fname;
    short length;
    const char* typ;
    bool enable;
    const char* cwhen;
    const char* cvalid;
};

// Adds the columns in the order they are listed. Callers may call it several times on the same set
// to place an optional column between fixed ones.
void addColumns(common::GridBillColumns& cols, std::initializer_list<ColumnDef> defs)
{
    for (const ColumnDef& d : defs)
        common::addGridColumn(cols, QString::fromLatin1(d.cap), QString::fromLatin1(d.fname), d.length,
                              QString::fromLatin1(d.cvalid), QString::fromLatin1(d.cwhen), QString::fromLatin1(d.typ),
                              -1, d.enable, true, QString(), -1, true);
}

// The number of a new document moves on while the number is taken by any
// document: StoreBill holds one number once, whatever its code.
bool numberTaken(db::Connection& c, const QString& billNo)
{
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {billNo})) > 0;
}

// The lock name holds the normalised code, so "jr" and "JR" meet on TCDOC|JR, while a save of FI
// uses a name of its own.
QString seriesLock(const QString& tc)
{
    return QStringLiteral("TCDOC|") + code(tc);
}

} // namespace

// Every code not listed, an empty one too, counts as an issue. A new receipt code must be added
// here, or its header and lines are stored with I.
QString riOf(const QString& tc)
{
    const QString t = code(tc);
    return t == QLatin1String("JR") || t == QLatin1String("FR") || t == QLatin1String("DR") ? QStringLiteral("R")
                                                                                             : QStringLiteral("I");
}

common::GridBillColumns columnsFor(FormKind form, const QString& tc)
{
    common::GridBillColumns cols;
    const QString t = code(tc);
    if (form == FormKind::Production) {
        if (t != QLatin1String("DI") && t != QLatin1String("DR"))
            return cols;
        const bool issue = t == QLatin1String("DI");
        addColumns(cols, {{"Item no", "icode", 20, "C", true, "chkItemWhen", "chkItemValid"},
                          {"Description", "descr", 25, "C", false, "chkDescWhen", ""},
                          {"Batch No", "Codefld1", 20, "C", false, "chkDescWhen", ""},
                          {"Expiry", "expdt", 15, "C", false, "chkDescWhen", ""}});
        if (issue)
            addColumns(cols, {{"Quantity", "QTY", 15, "N", true, "chkqtyWhen", "chkqtyValid"}});
        else
            addColumns(cols, {{"quantity", "qty", 15, "N", true, "chkqtyWhen", "chkqtyvalid"}});
        addColumns(cols, {{"Rate", "rate", 8, "N", true, "", ""},
                          {"Amount", "amt", 20, "N", true, "", ""},
                          {"Group", "IGRP", 20, "C", true, "", ""}});
        return cols;
    }
    if (t != QLatin1String("FI") && t != QLatin1String("JR"))
        return cols;
    // The job-work set is built in steps because the batch column, when its setting has a caption,
    // must stand between the description and the quantity.
    addColumns(cols, {{"Item no", "icode", 20, "C", true, "chkItemWhen", "chkItemValid"},
                      {"Description", "descr", 40, "C", false, "chkDescWhen", ""}});
    // The caption as stored; only a setting of blanks means no batch column.
    const QString batch = common::getTuningValue(t == QLatin1String("FI") ? QStringLiteral("syficodefl1")
                                                                          : QStringLiteral("syfrcodefl1"));
    if (!batch.trimmed().isEmpty())
        common::addGridColumn(cols, batch, QStringLiteral("codefld1"), 10, QString(), QString(), QStringLiteral("C"),
                              -1, true, true, QString(), -1, true);
    addColumns(cols, {{"qty", "qty", 10, "N", true, "chkQtyWhen", "chkQtyValid"},
                      {"Rate", "Rate", 10, "N", true, "chkrateWhen", "chkrateValid"},
                      {"Amount", "amt", 14, "N", true, "", ""}});
    // Only a receipt asks for a source item. For FI the save fills sitem with the line's own item
    // code, so no column is needed.
    if (t == QLatin1String("JR"))
        addColumns(cols, {{"Source", "sitem", 14, "C", true, "chkvalidsitem", ""}});
    return cols;
}

QString captionFor(FormKind form, const QString& tc)
{
    const QString t = code(tc);
    if (form == FormKind::Production)
        return t == QLatin1String("DI")   ? QStringLiteral("Issue to Department....")
               : t == QLatin1String("DR") ? QStringLiteral("Return from Department....")
                                          : QString();
    return t == QLatin1String("FI")   ? QStringLiteral("Issue to Job Work")
           : t == QLatin1String("JR") ? QStringLiteral("Receive from Job Work")
                                      : QString();
}

// The wording is not that of captionFor: JR reads "Receive from Jobwork" here and "Receive from
// Job Work" in the caption, so neither function can stand in for the other.
QString titleFor(FormKind form, const QString& tc)
{
    const QString t = code(tc);
    if (form == FormKind::Production)
        return t == QLatin1String("DI")   ? QStringLiteral("Issue to Department")
               : t == QLatin1String("DR") ? QStringLiteral("Return from Department")
                                          : QString();
    return t == QLatin1String("FI")   ? QStringLiteral("Issue")
           : t == QLatin1String("JR") ? QStringLiteral("Receive from Jobwork")
                                      : QString();
}

QString jobReceiptDebitAccount()
{
    return common::getTuningValue(QStringLiteral("syjrdrac"), QStringLiteral("PURC")).trimmed();
}

QString proposedNumber(const QString& tc, const QString& store, const QString& series, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QString sql = QStringLiteral("select max(billno) from StoreBill where tc = ? and gcode = ?");
    QVariantList binds{code(tc), store.trimmed()};
    // With a series the highest number is sought only among those that begin with it; a blank
    // series looks at every number of the code in the store. The prefix condition joins the SQL
    // text, while the code and the store are bound.
    if (!series.trimmed().isEmpty()) {
        sql += QStringLiteral(" and billno") + common::likePrefixCondition(series.trimmed());
    }
    const QVariant highest = c.scalar(sql, binds);
    if (highest.isNull() || common::toText(highest).trimmed().isEmpty())
        return QString();
    // Numbers are unique over every code and store: the next one is the
    // next that no document holds.
    QString next = common::incrementCode(common::toText(highest).trimmed());
    // If the highest JR number is J0012 and an FI document already holds J0013, the walk goes on
    // to J0014. The guard stops it after 1000 steps. The result is only an offer: saveTcDocument
    // tests the number again under its locks.
    for (int guard = 0; guard < 1000 && numberTaken(c, next); ++guard)
        next = common::incrementCode(next);
    return next;
}

// The lines leave in the order account, goods, heads, but the heads are worked out before the
// goods line, whose amount depends on them.
VoucherLines jobReceiptVoucher(const TcDocument& doc, const QString& voucherCode)
{
    VoucherLines out;
    // The C locale keeps the month names English whatever language the desktop uses.
    const QString vdate = QLocale::c().toString(doc.date, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
    auto line = [&](const QString& acode, const QString& drcr, double amt, const QString& contra, const QString& desc) {
        voucher v;
        v.billno = doc.billno;
        v.vdate = vdate;
        v.active = QStringLiteral("Y");
        v.vcode = voucherCode;
        v.tc = doc.tc;
        v.drcr = drcr;
        v.amt = amt;
        v.acode = acode;
        v.CACODE = contra;
        v.desc = desc;
        out << v;
    };
    const QString debit = jobReceiptDebitAccount();
    line(doc.acode, QStringLiteral("C"), doc.ramt, debit, doc.narration);
    out.first().grp = QString();
    VoucherLines heads;
    double headsDebit = 0;
    for (const billing::BillHeadRow& h : doc.heads) {
        // Skipped heads are those that are neither D nor C, those whose typ is not N, and those
        // without a ledger. They do not enter headsDebit either, so what they are worth stays in
        // the goods line.
        if ((h.drcr != QLatin1String("D") && h.drcr != QLatin1String("C")) || h.typ != QLatin1String("N")
            || h.vcode.trimmed().isEmpty())
            continue;
        const QString other = h.drcr == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
        // Voucher amounts are written without a sign, so the sign picks the side: a D head of -50
        // becomes a credit of 50. A zero amount also takes the other side.
        const QString side = h.amount > 0 ? h.drcr : other;
        line(h.vcode.trimmed(), side, std::fabs(h.amount), side == QLatin1String("C") ? QString() : doc.acode,
             doc.billno);
        // line() appends to out, so the head's line is taken off again and held back until the
        // goods line is in place.
        heads << out.takeLast();
        headsDebit += side == QLatin1String("D") ? std::fabs(h.amount) : -std::fabs(h.amount);
    }
    // The goods take what the heads leave of the net, so the voucher always
    // balances (it is the amount after the discount when the heads add up).
    const double goods = doc.ramt - headsDebit;
    // When the debit heads exceed the net, say 120 against 100, goods is -20 and the debit account
    // is credited with 20 instead.
    line(debit, goods < 0 ? QStringLiteral("C") : QStringLiteral("D"), std::fabs(goods), doc.acode,
         doc.billno + QStringLiteral("  ") + doc.narration);
    out << heads;
    return out;
}

SaveOutcome saveTcDocument(FormKind form, TcDocument& doc, bool isNew, bool numberOffered, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    SaveOutcome out;
    const QString tc = code(doc.tc);
    const QString ri = riOf(tc);
    try {
        // The body below changes doc: its number may move on and its lines are filled in. Each run
        // of the body starts again from this copy, so nothing from an earlier run carries over.
        const TcDocument sent = doc;
        posting::runSave(c, [&] {
        doc = sent;
        db::Transaction tx(c);
        db::StatementFenceOff unfenced(c);
        // The stock locks first, before the number (posting/saverun.h).
        {
            QStringList items;
            for (const itemtr& l : doc.lines)
                items << l.Icode;
            QList<posting::HeldDocument> held;
            // An edit also names the stored document, because the lines being replaced may hold
            // items that are no longer among doc.lines.
            if (!isNew)
                held << posting::HeldDocument{doc.billno, tc};
            posting::lockSaveStocks(c, gStoreGroup, items, held);
        }
        // New numbers of the code are taken one desk at a time.
        common::lockNumberSeries(seriesLock(tc), &c);
        if (doc.billno.isEmpty())
            throw common::Refusal(QStringLiteral("Cannot leave the Bill No. field blank"), QStringLiteral("bno"));
        // Other kinds may number in the same series: the number's own lock.
        if (isNew)
            common::lockDocumentNumber(doc.billno, &c);
        if (isNew && numberTaken(c, doc.billno)) {
            if (!numberOffered)
                throw common::Refusal(QStringLiteral("The number ") + doc.billno
                                          + QStringLiteral(" is saved already: enter another number"),
                                      QStringLiteral("bno"));
            QString next = common::incrementCode(doc.billno);
            while (numberTaken(c, next))
                next = common::incrementCode(next);
            // doc belongs to the caller, so the number finally used reaches the form through it as
            // well as through out.billNo.
            doc.billno = next;
        }
        if (!isNew) {
            // Number and code are matched together, so a number held by a document of another code
            // counts as absent here.
            db::Recordset h = query(c, QStringLiteral("select gcode from StoreBill where billno = ? and tc = ?"),
                                    {doc.billno, tc});
            if (h.eof())
                throw common::Refusal(QStringLiteral("Document ") + doc.billno + QStringLiteral(" is not in the table"));
            // Stores are compared without case and outer blanks. The check comes before the
            // update, which writes the login store into gcode.
            if (common::toText(h.value(0)).trimmed().toUpper() != gStoreGroup.trimmed().toUpper())
                throw common::Refusal(QStringLiteral("Store Group mismatch"));
            // An empty answer means the stored document still matches the stamp its screen read;
            // any text is the refusal to show.
            const QString stale = posting::staleEditRefusal(c, doc.billno, tc, doc.stamp);
            if (!stale.isEmpty())
                throw common::Refusal(stale);
        }
        if (doc.lines.isEmpty())
            throw common::Refusal(QStringLiteral("Please enter atleast one item"));
        posting::requireAmount(QStringLiteral("Amount"), doc.amt);
        posting::requireAmount(QStringLiteral("Net amount"), doc.ramt);

        const QVariant date = c.toBindValue(QDateTime(doc.date, QTime(0, 0)));
        const bool job = form == FormKind::JobWork;
        if (isNew) {
            posting::Row r;
            r.add(QStringLiteral("billno"), doc.billno);
            r.add(QStringLiteral("gcode"), gStoreGroup);
            r.addText(QStringLiteral("billdesc"), doc.narration);
            // Each form fills its own columns: Job Work the name and both amounts, Production
            // pbillno. The two updates below follow the same split.
            if (job) {
                r.addText(QStringLiteral("Name"), common::fittedText(doc.name, 50, QStringLiteral("Name")));
                r.add(QStringLiteral("amt"), doc.amt);
                r.add(QStringLiteral("ramt"), doc.ramt);
            } else {
                r.addText(QStringLiteral("pbillno"), common::fittedText(doc.pbillno, 20, QStringLiteral("pbillno")));
            }
            r.addText(QStringLiteral("acode"), doc.acode.trimmed());
            r.add(QStringLiteral("StoreDate"), date);
            r.add(QStringLiteral("tc"), tc);
            r.add(QStringLiteral("ri"), ri);
            r.addClipped(QStringLiteral("username"), gUserName);
            posting::RowInserter(c, QStringLiteral("StoreBill")).insert(r);
        } else if (job) {
            // username is left out of both updates, so the row keeps the user who first saved it.
            // Another header column has to be added to the insert and to the update of its form.
            c.execute(QStringLiteral("update StoreBill set gcode = ?, billdesc = ?, Name = ?, acode = ?, amt = ?, ramt = ?, "
                                     "StoreDate = ?, ri = ? where billno = ? and tc = ?"),
                      {gStoreGroup, doc.narration, common::fittedText(doc.name, 50, QStringLiteral("Name")),
                       doc.acode.trimmed(), doc.amt, doc.ramt, date, ri, doc.billno, tc});
        } else {
            c.execute(QStringLiteral("update StoreBill set gcode = ?, billdesc = ?, pbillno = ?, acode = ?, StoreDate = ?, "
                                     "ri = ? where billno = ? and tc = ?"),
                      {gStoreGroup, doc.narration, common::fittedText(doc.pbillno, 20, QStringLiteral("pbillno")),
                       doc.acode.trimmed(), date, ri, doc.billno, tc});
        }

        // The header values every line carries.
        const bool issue = tc == QLatin1String("DI") || tc == QLatin1String("FI") || tc == QLatin1String("IA");
        for (itemtr& t : doc.lines) {
            t.billno = doc.billno;
            if (job)
                t.acode = doc.acode.trimmed();
            t.idate = QDateTime(doc.date, QTime(0, 0));
            t.tc = tc;
            // On an issue the source item is the item itself and replaces whatever the line held;
            // on a receipt the line's own sitem stays.
            if (issue)
                t.sitem = t.Icode;
            t.ri = ri;
            t.narr = doc.narration;
        }
        // A separate variable goes to the writer, so tc stays as it is for the heads and the
        // voucher that follow.
        QString lineTc = tc;
        vqCOMMON::postItemVoucher(doc.lines, lineTc, &c);
        common::writeErrorLog(nullptr, 0, QStringLiteral("creatED item voucher ") + doc.billno, false);

        billing::BillDoc heads;
        heads.billno = doc.billno;
        heads.tc = tc;
        heads.heads = doc.heads;
        // Called for an empty list of heads too; only the log entry below depends on there being
        // any.
        billing::writeBillHeads(heads, c, QStringLiteral("StoreBillHd"), ri);
        if (!doc.heads.isEmpty())
            common::writeErrorLog(nullptr, 0, QStringLiteral("creating billhd voucher ") + doc.billno, false);

        if (tc == QLatin1String("JR")) {
            // The voucher comes after the number is settled, since its code and every one of its
            // lines are made from doc.billno.
            const QString vcode = cmnform::getVoucherCode(tc, doc.billno, doc.date, &c);
            VoucherLines v = jobReceiptVoucher(doc, vcode);
            common::saveVouchers(v, {}, doc.billno, tc, QStringLiteral("CLIENT"), &c);
        }
        tx.commit();
        // Set only once the commit has gone through. An error before that point leaves ok false,
        // and the handler below adds the message and the place.
        out.ok = true;
        out.billNo = doc.billno;
        });
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 0, QStringLiteral("inside save bill"), false);
        out.message = common::failureText(e);
        out.place = common::placeOf(e);
        out.billNo = doc.billno;
    }
    return out;
}

std::optional<TcDocument> loadTcDocument(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString t = code(tc);
    db::Recordset h = query(c, QStringLiteral("select * from StoreBill where billno = ? and tc = ?"), {billNo, t});
    if (h.eof())
        return std::nullopt;
    TcDocument d;
    d.tc = t;
    d.billno = common::toText(h.value(QStringLiteral("billno"))).trimmed();
    d.acode = common::toText(h.value(QStringLiteral("acode"))).trimmed();
    d.name = common::toText(h.value(QStringLiteral("name")));
    d.pbillno = common::toText(h.value(QStringLiteral("pbillno"))).trimmed();
    d.narration = common::toText(h.value(QStringLiteral("billdesc")));
    d.store = common::toText(h.value(QStringLiteral("gcode"))).trimmed();
    d.amt = common::toDouble(h.value(QStringLiteral("amt")));
    d.ramt = common::toDouble(h.value(QStringLiteral("ramt")));
    // A header without a usable date gets the VB zero date rather than stopping the load.
    d.date = common::toDate(h.value(QStringLiteral("StoreDate")), vb::zeroDateTime()).date();
    db::Recordset l = query(c, QStringLiteral("select * from StoreBillTr where billno = ? and tc = ? order by sno"),
                            {billNo, t});
    // Lines are kept as whole rows in storedLines, in the order of sno. d.lines stays empty here;
    // a caller that wants to save the document again has to fill it.
    for (; !l.eof(); l.moveNext())
        d.storedLines << posting::storedRow(l);
    db::Recordset hd = query(c, QStringLiteral("select * from StoreBillHd where billno = ? and tc = ?"), {billNo, t});
    for (; !hd.eof(); hd.moveNext()) {
        billing::BillHeadRow r;
        r.code = common::toText(hd.value(QStringLiteral("hcode"))).trimmed().toUpper();
        r.drcr = common::toText(hd.value(QStringLiteral("drcr"))).trimmed();
        r.typ = common::toText(hd.value(QStringLiteral("Type"))).trimmed();
        r.valueText = common::toText(hd.value(QStringLiteral("value")));
        r.percent = common::toDouble(hd.value(QStringLiteral("amtp")));
        r.amount = common::toDouble(hd.value(QStringLiteral("amtval")));
        d.heads << r;
    }
    // Read with the number as stored. saveTcDocument compares this stamp when an edit comes back,
    // so it has to travel with the document.
    d.stamp = posting::documentStamp(c, d.billno, t);
    return d;
}

bool deleteTcDocument(const QString& tc, const QString& billNo, QString& message, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString t = code(tc);
    try {
        return posting::runSave(c, [&] {
        db::Transaction tx(c);
        db::StatementFenceOff unfenced(c);
        // The stock locks of what the document holds first, then its rows
        // (posting/saverun.h).
        posting::lockSaveStocks(c, gStoreGroup, {}, {posting::HeldDocument{billNo, t}});
        db::Recordset h = query(c, QStringLiteral("select gcode from StoreBill where billno = ? and tc = ?"),
                                {billNo, t});
        if (h.eof())
            throw common::Refusal(QStringLiteral("Document ") + billNo + QStringLiteral(" is not in the table"));
        if (common::toText(h.value(0)).trimmed().toUpper() != gStoreGroup.trimmed().toUpper())
            throw common::Refusal(QStringLiteral("Store Group mismatch"));
        c.execute(QStringLiteral("delete from StoreBillHd where billno = ? and tc = ?"), {billNo, t});
        // The stock a receipt brought in may have gone out since: the
        // writer holds the rule on what the removal leaves.
        vqCOMMON::deleteItemVoucher(billNo, t, QString(), &c);
        // deleteVoucher is called only when the accounts table holds rows of the document. A
        // document without a voucher goes straight on to its header.
        if (common::toDouble(c.scalar(QStringLiteral("select count(*) from accounts where billno = ? and tc = ?"),
                                      {billNo, t}))
            > 0)
            common::deleteVoucher(QString(), t, billNo, QStringLiteral("CLIENT"), QStringLiteral("code"),
                                  QStringLiteral("Balance"), &c);
        // The header goes last, after its heads, stock lines and voucher; a refusal in any earlier
        // step leaves before the commit.
        c.execute(QStringLiteral("delete from StoreBill where billno = ? and tc = ?"), {billNo, t});
        tx.commit();
        return true;
        });
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 0, QStringLiteral("Deleting Job"), false);
        message = common::failureText(e);
        return false;
    }
}

double purchaseRate(const QDate& upTo, const QString& item, const QDate& from, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The whole last day counts.
    QString sql = QStringLiteral("select QTY, Rate, amt, TaxP from StoreBillTr where icode = ? and Storedate < ? and "
                                 "tc in ('PU', 'IO')");
    QVariantList binds{item.trimmed(), c.toBindValue(QDateTime(upTo.addDays(1), QTime(0, 0)))};
    // An invalid or earlier start date adds no lower bound. The default is exactly the limit, so
    // it does add one.
    if (from.isValid() && from >= QDate(1800, 1, 1)) {
        sql += QStringLiteral(" and Storedate >= ?");
        binds << c.toBindValue(QDateTime(from, QTime(0, 0)));
    }
    db::Recordset rs = query(c, sql, binds);
    double qty = 0, value = 0;
    bool prateRead = false;
    double prate = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const double q = common::toDouble(rs.value(0));
        qty += q;
        if (common::toDouble(rs.value(1)) > 0) {
            // The line amount is raised by its tax percentage: 100 with TaxP 5 counts as 105.
            value += common::toDouble(rs.value(2)) * (100 + common::toDouble(rs.value(3))) / 100;
        } else {
            // The item's prate is fetched at the first line without a rate and then reused, so a
            // history where every line has a rate costs no extra query.
            if (!prateRead) {
                prate = common::toDouble(common::getFieldWhere(QStringLiteral("code"), item.trimmed(),
                                                               QStringLiteral("MediMast"), QStringLiteral("prate")));
                prateRead = true;
            }
            value += q * prate;
        }
    }
    // Ten pieces worth 105 with tax and five without a rate at a prate of 8 give 145 / 15, about
    // 9.67. No lines, or a total of zero or less, gives 0, which stands for no rate found.
    return qty > 0 && value > 0 ? value / qty : 0;
}

} // namespace prodbytc
