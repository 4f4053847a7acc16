/*
 * Finds the tags whose movements in a period do not cancel out, and prepares that list for
 * printing. unreturnedReport sums the signed movements per tag in one query, then fills in patient
 * names from a second. unreturnedPrint shapes rows into headings and columns without touching the
 * database. printUnreturned builds that print, refuses an empty one with a message, and hands any
 * other to the printer stored by setUnreturnedPrinter.
 */
#include "store/tags/unreturned.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "store/tags/itemtags.h"

#include <QHash>

namespace first {

namespace {

// Holds the one printer that setUnreturnedPrinter writes and printUnreturned reads. As a function
// static it is built at first use, so a registration cannot come too early.
UnreturnedPrinter& printerSlot()
{
    static UnreturnedPrinter p;
    return p;
}

} // namespace

QString unreturnedFilterCaption(UnreturnedFilter filter)
{
    switch (filter) {
    case UnreturnedFilter::Unreturned: return QStringLiteral("Show Unreturned Medicines");
    case UnreturnedFilter::Excessive: return QStringLiteral("Show Excessive Return");
    case UnreturnedFilter::All: break;
    }
    return QStringLiteral("Show All");
}

QList<UnreturnedRow> unreturnedReport(const QDate& from, const QDate& to, UnreturnedFilter filter, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Takes patient and user from the issue document only: other rows give NULL, which max skips.
    // A tag with nothing but returns in the period ends up without an IPD number.
    const QString isIssue = QStringLiteral("StoreBill.tc = 'IP'");
    // Every filter must set a condition, as the text lands right after "having". With an issue as
    // -1 and a return as +1, one issue alone sums to -1 (Unreturned), one issue and two returns to
    // +1 (Excessive), and one of each to 0, which no filter keeps.
    QString having;
    switch (filter) {
    case UnreturnedFilter::All: having = QStringLiteral("sum(Store_ItemTagTr.ri) <> 0"); break;
    case UnreturnedFilter::Unreturned: having = QStringLiteral("sum(Store_ItemTagTr.ri) < 0"); break;
    case UnreturnedFilter::Excessive: having = QStringLiteral("sum(Store_ItemTagTr.ri) > 0"); break;
    }
    // StoreBill joins by number and transaction code: a document of another
    // code that shares the number must not double a movement.
    const QString sql =
        QStringLiteral("select Store_ItemTagTr.tagcode, max(MediMast.name) as Iname, max(Store_ItemTag.Batchno) as batchno, "
                       "max(")
        + common::sqlIif(isIssue, QStringLiteral("StoreBill.patno"), QStringLiteral("NULL"))
        + QStringLiteral(") as ipdno, max(")
        + common::sqlIif(isIssue, QStringLiteral("StoreBill.CreationUser"), QStringLiteral("NULL"))
        + QStringLiteral(") as username, sum(Store_ItemTagTr.ri) as balance from Store_ItemTagTr "
                         "left join MediMast on Store_ItemTagTr.icode = MediMast.code "
                         "left join Store_ItemTag on Store_ItemTagTr.tagcode = Store_ItemTag.code "
                         "left join StoreBill on Store_ItemTagTr.storeBillno = StoreBill.billno "
                         "and Store_ItemTagTr.tc = StoreBill.tc "
                         "where Store_ItemTagTr.Bdate >= ? and Store_ItemTagTr.Bdate < ? "
                         "and Store_ItemTagTr.tc in ('RB','IP','RR') "
                         "group by Store_ItemTagTr.tagcode having ")
        + having + QStringLiteral(" order by Store_ItemTagTr.tagcode");
    // The upper bound is the midnight after `to`, compared with <, so the whole last day counts: 1
    // to 3 May reads from 1 May 00:00 up to, but not including, 4 May 00:00.
    db::Recordset rs = posting::query(c, sql, {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QList<UnreturnedRow> rows;
    QStringList ipdNos;
    for (; !rs.eof(); rs.moveNext()) {
        UnreturnedRow r;
        r.tagCode = common::toText(rs.value(0));
        r.itemName = common::toText(rs.value(1));
        r.batchNo = common::toText(rs.value(2));
        r.ipdNo = common::toText(rs.value(3));
        r.createdBy = common::toText(rs.value(4));
        r.balance = common::toDouble(rs.value(5));
        // Rows without an IPD number stay out of the second query and keep an empty patient name.
        if (!r.ipdNo.trimmed().isEmpty())
            ipdNos << r.ipdNo;
        rows << r;
    }
    if (ipdNos.isEmpty())
        return rows;
    // One query for every patient of the list.
    QVariantList binds;
    for (const QString& n : ipdNos)
        binds << n;
    db::Recordset pt = posting::query(c,
                                      QStringLiteral("select Patient.name as pname, Bills.patno as ipdno from Patient "
                                                     "left join Bills on Bills.pcode = Patient.code where Bills.patno in (")
                                          + posting::placeholders(binds.size()) + QStringLiteral(")"),
                                      binds);
    for (; !pt.eof(); pt.moveNext()) {
        // Both sides go through tagKey, so they are compared in the same form. The scan does not
        // stop at the first match, because one patient can hold several tags. If a number comes
        // back twice, the later name stays.
        const QString ipd = tagKey(common::toText(pt.value(1)));
        for (UnreturnedRow& r : rows)
            if (!r.tagCode.trimmed().isEmpty() && tagKey(r.ipdNo) == ipd)
                r.patientName = common::toText(pt.value(0));
    }
    return rows;
}

UnreturnedPrint unreturnedPrint(const QList<UnreturnedRow>& rows, const QDate& from, const QDate& to,
                                UnreturnedFilter filter, const UnreturnedWidths& widths)
{
    UnreturnedPrint p;
    const QString fmt = QStringLiteral("dd/MMM/yyyy");
    const QLocale en(QLocale::English);
    p.heading1 = QStringLiteral(" UnReturned Medicine Report Date from ") + en.toString(from, fmt) + QStringLiteral(" To ")
                 + en.toString(to, fmt);
    p.heading2 = unreturnedFilterCaption(filter);
    // In print order; the default widths add up to 69. Balance alone turns showDecimal off.
    const PrintColumnSpec all[] = {
        {QStringLiteral("Item Name"), QStringLiteral("ITEMNAME"), widths.itemName, true},
        {QStringLiteral("Batch No"), QStringLiteral("BatchNo"), widths.batchNo, true},
        {QStringLiteral("IPD No"), QStringLiteral("ipdno"), widths.ipdNo, true},
        {QStringLiteral("Patient Name"), QStringLiteral("PatientName"), widths.patientName, true},
        {QStringLiteral("Createdby"), QStringLiteral("Createdby"), widths.createdBy, true},
        {QStringLiteral("Balance"), QStringLiteral("balance"), widths.balance, false},
    };
    for (const PrintColumnSpec& col : all)
        if (col.width > 0)
            p.columns << col;
    // A list that is not empty can still yield a print without rows, which is why printUnreturned
    // tests p.rows and not its argument.
    for (const UnreturnedRow& r : rows)
        if (!r.tagCode.isEmpty())
            p.rows << r;
    return p;
}

void setUnreturnedPrinter(UnreturnedPrinter printer)
{
    printerSlot() = std::move(printer);
}

bool printUnreturned(int mode, const QList<UnreturnedRow>& rows, const QDate& from, const QDate& to,
                     UnreturnedFilter filter, const UnreturnedWidths& widths)
{
    const UnreturnedPrint p = unreturnedPrint(rows, from, to, filter, widths);
    if (p.rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Data not found"), ui::MsgButtons::OK);
        return false;
    }
    // An empty std::function tests false. This comes after the row test, so an empty list gets its
    // message even when no printer is registered.
    if (!printerSlot())
        throw vb::Error(5, QStringLiteral("No report output is registered"), QStringLiteral("first.printUnreturned"));
    printerSlot()(mode, p);
    return true;
}

} // namespace first
