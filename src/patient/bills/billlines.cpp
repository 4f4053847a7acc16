/*
 * Checks the lines of a bill, gives new ones a transaction id and stores them in billtr as one
 * unit. saveBillTr opens the transaction, has checkBillLines vet the lines and fill in ids, then
 * lets writeLines store them, delete dropped lines and refresh the patients' totals. A refusal
 * shows a notice and returns false, while an error is thrown on to the caller; both leave the
 * lines with the ids they came with. getPatientRoom stands apart and reads a room code back from
 * the stored lines.
 */
#include "patient/bills/billlines.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "patient/bills/billtotals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"

#include <QSet>

namespace vqCOMMON {

namespace {

const QString kTrid = QStringLiteral("TRID");

// Serves two purposes: checkBillLines rejects a newly drawn id that is already in use, and
// writeLines chooses between insert and update by it.
bool idTaken(db::Connection& c, const QString& id)
{
    return c.scalar(QStringLiteral("select count(*) from billtr where trid = ?"), {id}).toLongLong() > 0;
}

void refuse(const QString& text)
{
    ui::notice(text);
}

// An invalid date becomes a null that still carries the date-time type, so the database column is
// set to null rather than to an odd date.
QVariant dateOrNull(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Several columns differ in name from the field they store: consa takes consamt, rmks takes remark
// and cons takes consultantcode. The sno column gets the position passed in, not a number held by
// the line.
void addLineColumns(common::UpdateColumns& cols, const VQBilltr& l, int position, const QDateTime& now)
{
    using common::addUpdateColumn;
    addUpdateColumn(cols, QStringLiteral("BillNo"), l.billno);
    addUpdateColumn(cols, QStringLiteral("patno"), l.patno);
    addUpdateColumn(cols, QStringLiteral("visitno"), l.visitno);
    addUpdateColumn(cols, QStringLiteral("sno"), position);
    addUpdateColumn(cols, QStringLiteral("icode"), l.Icode);
    addUpdateColumn(cols, QStringLiteral("qty"), l.QTY);
    addUpdateColumn(cols, QStringLiteral("fromdate"), dateOrNull(l.fromdate));
    addUpdateColumn(cols, QStringLiteral("bdate"), dateOrNull(l.bdate));
    addUpdateColumn(cols, QStringLiteral("todate"), dateOrNull(l.todate));
    addUpdateColumn(cols, QStringLiteral("rate"), l.Rate);
    addUpdateColumn(cols, QStringLiteral("amt"), l.amt);
    // getPatientRoom compares this stored value with icode, so a change to the padding can change
    // which lines it finds.
    addUpdateColumn(cols, QStringLiteral("power"), common::padL(l.Power, 8));
    addUpdateColumn(cols, QStringLiteral("descr"), l.descr);
    addUpdateColumn(cols, QStringLiteral("username"), l.UserName);
    addUpdateColumn(cols, QStringLiteral("lastmod"), now);
    addUpdateColumn(cols, QStringLiteral("consp"), l.consp);
    addUpdateColumn(cols, QStringLiteral("consa"), l.consamt);
    addUpdateColumn(cols, QStringLiteral("PatName"), l.patname);
    addUpdateColumn(cols, QStringLiteral("status"), l.status);
    addUpdateColumn(cols, QStringLiteral("Cancel"), l.cancel);
    addUpdateColumn(cols, QStringLiteral("RectNo"), l.rectno);
    addUpdateColumn(cols, QStringLiteral("Adate"), l.adate);
    addUpdateColumn(cols, QStringLiteral("PackCode"), l.packcode);
    addUpdateColumn(cols, QStringLiteral("ChemSNO"), l.chemsno);
    addUpdateColumn(cols, QStringLiteral("DailySNo"), l.DailySNo);
    addUpdateColumn(cols, QStringLiteral("DOCTYPE"), l.DocType);
    addUpdateColumn(cols, QStringLiteral("SurgeryCode"), l.SURGERYCode);
    addUpdateColumn(cols, QStringLiteral("TabVal"), l.TabVal);
    addUpdateColumn(cols, QStringLiteral("ConsDetl"), l.ConsDetl);
    addUpdateColumn(cols, QStringLiteral("consby"), l.ConsBy);
    addUpdateColumn(cols, QStringLiteral("ramt"), l.ramt);
    addUpdateColumn(cols, QStringLiteral("labno"), l.labno);
    addUpdateColumn(cols, QStringLiteral("rmks"), l.remark);
    addUpdateColumn(cols, QStringLiteral("PSNo"), l.PSNO);
    addUpdateColumn(cols, QStringLiteral("PackenDATE"), dateOrNull(l.PACKENDATE));
    addUpdateColumn(cols, QStringLiteral("packstdate"), dateOrNull(l.packstdate));
    addUpdateColumn(cols, kTrid, l.TRID);
    addUpdateColumn(cols, QStringLiteral("cons"), l.consultantcode);
}

// Makes ids, patient numbers and flags comparable despite padding and case: "  ab1" and "AB1" both
// give "AB1". It is for comparing; the stored values keep their own form.
QString key(const QString& text)
{
    return text.trimmed().toUpper();
}

void writeLines(db::Connection& c, const QList<VQBilltr>& lines, const QStringList& previousIds);

} // namespace

// Works in two passes so that no number is drawn until the lines have passed the service and
// patient checks. The second pass changes the caller's lines by filling in or padding TRID.
bool checkBillLines(QList<VQBilltr>& lines, bool allowDischarged, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QSet<QString> patientsSeen;
    for (const VQBilltr& l : lines) {
        // This test stands before the skip for patients already seen, because each line has its
        // own service code.
        if (c.scalar(QStringLiteral("select count(*) from SERVICE where code = ?"), {l.Icode}).toLongLong() == 0) {
            refuse(QStringLiteral("Sorry no service exist with code. So entries cannot be saved ") + l.Icode);
            return false;
        }
        // A bill often repeats one patient, so the locked and discharge state is read once for
        // each patient number.
        if (patientsSeen.contains(l.patno))
            continue;
        patientsSeen.insert(l.patno);
        db::Recordset rs = c.openRecordset(QStringLiteral("select locked, discharge from bills where patno = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {l.patno});
        // Without a bills row there is no lock or discharge to respect, and the line passes.
        if (rs.eof())
            continue;
        const QString locked = common::toText(rs.value(QStringLiteral("locked"))).trimmed();
        // The column holds the text shown after "locked by", so a non-blank value means locked.
        // allowDischarged does not lift this refusal; it affects the discharge test alone.
        if (!locked.isEmpty()) {
            refuse(QStringLiteral("Regd. No ") + l.patno + QStringLiteral(" is currently locked by ") + locked);
            return false;
        }
        if (key(common::toText(rs.value(QStringLiteral("discharge")))) == QLatin1String("Y") && !allowDischarged) {
            refuse(QStringLiteral("Regd. No ") + l.patno + QStringLiteral(" is already discharged "));
            return false;
        }
    }
    for (VQBilltr& l : lines) {
        // A line that brings an id keeps it, padded to the same width of 10 as a new one, so that
        // both are looked up in the same form.
        if (!l.TRID.trimmed().isEmpty()) {
            l.TRID = common::padL(l.TRID, 10);
            continue;
        }
        // The number is drawn on the connection passed in, which makes it part of the transaction
        // when saveBillTr is the caller.
        const QString id = common::padL(common::getNextNumber(QStringLiteral("TRI"), &c), 10);
        if (id.trimmed().isEmpty() || idTaken(c, id)) {
            refuse(QStringLiteral("Sorry no new Transaction ID cannot be generated. Please Contact your system "
                                  "administrator immediately."));
            return false;
        }
        l.TRID = id;
    }
    return true;
}

// True means committed. After false or an exception nothing of the save remains, and the same list
// can be passed in again.
bool saveBillTr(QList<VQBilltr>& lines, bool allowDischarged, db::Connection* conn, bool inCallerTransaction,
                const QStringList& previousIds)
{
    Q_UNUSED(inCallerTransaction);
    db::Connection& c = common::connectionOr(conn);
    // The ids are drawn inside the unit too, so a refused or failed save
    // leaves the counter as it was. The lines then get their ids as they
    // came back: an id drawn in the undone unit may go to another user's
    // line, and a retry must not take it as its own.
    QStringList givenIds;
    // The copy has to be taken before checkBillLines, which overwrites TRID in place.
    for (const VQBilltr& l : lines)
        givenIds << l.TRID;
    auto restoreIds = [&] {
        for (int i = 0; i < lines.size() && i < givenIds.size(); ++i)
            lines[i].TRID = givenIds[i];
    };
    db::Transaction tx(c);
    try {
        if (!checkBillLines(lines, allowDischarged, &c)) {
            restoreIds();
            return false;   // tx rolls back: nothing written
        }
        writeLines(c, lines, previousIds);
        // The commit lies inside the try block, so a commit that fails restores the ids as well.
        tx.commit();
    } catch (...) {
        restoreIds();
        // Rethrowing passes the error to the caller, and leaving the function this way ends tx
        // without a commit.
        throw;
    }
    return true;
}

namespace {

// The order matters: lines are stored first, dropped ones deleted next, and totals refreshed last,
// when billtr holds the final set.
void writeLines(db::Connection& c, const QList<VQBilltr>& lines, const QStringList& previousIds)
{
    // The time is read once, so the lines of one save share the same lastmod.
    const QDateTime now = common::getServerDate(&c);
    int position = 0;
    for (const VQBilltr& l : lines) {
        common::UpdateColumns cols;
        // The position is raised before use, so three lines get sno 1, 2 and 3 in list order, and
        // a reordered list is renumbered on saving.
        addLineColumns(cols, l, ++position, now);
        // The table decides, not the origin of the id: a line that came with an id but has no row
        // in billtr is inserted.
        if (!idTaken(c, l.TRID))
            common::updateTableNoRs(QStringLiteral("billtr"), QStringLiteral("I"), cols, QString(), &c);
        else
            common::updateTableNoRs(QStringLiteral("billtr"), QStringLiteral("U"), cols,
                                    QStringLiteral("trid = '") + common::escapeQuotes(l.TRID) + QLatin1Char('\''),
                                    &c);
    }
    QSet<QString> kept;
    for (const VQBilltr& l : lines)
        kept.insert(key(l.TRID));
    // previousIds names the lines the bill had before. With A, B and C before and A and C now, B
    // is deleted; an empty list deletes nothing.
    for (const QString& id : previousIds)
        if (!kept.contains(key(id)))
            c.execute(QStringLiteral("delete from billtr where trid = ?"), {id});
    QStringList patients;
    QSet<QString> seen;
    // The set finds repeats and the list keeps the order of first appearance, so the totals of a
    // patient with five lines are refreshed once.
    for (const VQBilltr& l : lines)
        if (!seen.contains(key(l.patno))) {
            seen.insert(key(l.patno));
            patients << l.patno;
        }
    for (const QString& p : patients)
        updateBillTotals(p, &c);
}

} // namespace

// Looks for lines whose icode equals their power and takes the one with the latest fromdate, which
// the descending order puts first. The result is empty when the patient has no such line.
QString getPatientRoom(const QString& patientNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select icode from billtr where patno = ? and icode = power order by fromdate desc"),
        db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
    return rs.eof() ? QString() : common::toText(rs.value(0));
}

} // namespace vqCOMMON
