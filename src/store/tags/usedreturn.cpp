/*
 * Stores, reads back and steps through return documents of transaction code RB. saveUsedReturn
 * turns away a document with no tag and leaves the rest to saveBill, which takes the number,
 * checks the tags, then writes header and movements in one transaction. loadUsedReturn rebuilds a
 * document from those two tables. usedReturnNumbers and neighbourUsedReturn look only at the store
 * in gStoreGroup.
 */
#include "store/tags/usedreturn.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "store/tags/itemtags.h"

namespace first {

namespace {

void say(const QString& text, ui::MsgIcon icon = ui::MsgIcon::None)
{
    ui::notice(text, icon);
}

// A refusal that has already been shown to the user.
struct Refused {};

// Returns true only after the commit. Each refusal shows its own message and returns before
// tx.commit(); saveUsedReturn then adds the general "Bill Not saved".
bool saveBill(UsedReturnDoc& doc, db::Connection& c)
{
    // Tested before the transaction, so a missing user takes no document number.
    if (doc.user.trimmed().isEmpty()) {
        say(QStringLiteral("User cannot be left blank"));
        return false;
    }
    try {
        db::Transaction tx(c);
        // Taken inside the save: the series stays locked until it ends.
        QString number = common::nextStoreDocNumber(QStringLiteral("REV"), QStringLiteral("RB"), gStoreGroup,
                                                    {QStringLiteral("Store_Returnmast")}, &c,
                                                    QStringLiteral("StoreBillno"));
        // Set before the checks, so the failures below clear it again; otherwise the caller would
        // hold a number that was never stored.
        doc.number = number;
        // A blank number skips this lookup and is refused just below. A number already in the
        // table ends the save; the next one is not tried.
        if (!number.trimmed().isEmpty()
            && !posting::query(c, QStringLiteral("select StoreBillno from Store_Returnmast where StoreBillno = ?"), {number})
                    .eof()) {
            say(QStringLiteral("New Sno generated ") + number
                + QStringLiteral(" already exist in the Table. Please consult your system administrator. Please try "
                                 "changing the series"));
            doc.number.clear();
            return false;
        }
        if (number.trimmed().isEmpty()) {
            say(QStringLiteral("Transaction No cannot be left blank"));
            return false;
        }
        // Every tag again, against the movements as they are now.
        QStringList earlier;
        for (const UsedReturnLine& l : doc.lines) {
            if (l.tagCode.trimmed().isEmpty())
                continue;
            const TagCheck check = checkUsedReturnTag(l.tagCode, earlier, &c);
            if (!check.accepted()) {
                say(l.tagCode.trimmed() + QStringLiteral(": ") + check.message, ui::MsgIcon::Critical);
                doc.number.clear();
                return false;
            }
            earlier << l.tagCode;
        }
        posting::Row h;
        h.add(QStringLiteral("StoreBillno"), number);
        h.add(QStringLiteral("tc"), QStringLiteral("RB"));
        h.add(QStringLiteral("ri"), 1);
        h.add(QStringLiteral("Remarks"), doc.remarks);
        h.add(QStringLiteral("gcode"), gStoreGroup);
        h.addClipped(QStringLiteral("username"), doc.user);
        // The date alone, at midnight. The movements get the same value in Bdate, which
        // unreturnedReport compares with midnight bounds.
        h.add(QStringLiteral("vdate"), QDateTime(doc.date, QTime(0, 0)));
        posting::RowInserter(c, QStringLiteral("Store_Returnmast")).insert(h);
        posting::RowInserter moves(c, QStringLiteral("Store_ItemTagTr"));
        // Counts stored lines, not entered ones: a tag, a blank line and another tag give 1 and 2.
        // loadUsedReturn sorts by it.
        int sno = 0;
        for (const UsedReturnLine& l : doc.lines) {
            if (l.tagCode.trimmed().isEmpty())
                continue;
            posting::Row r;
            r.add(QStringLiteral("tagcode"), l.tagCode.trimmed());
            r.add(QStringLiteral("icode"), l.icode);
            r.add(QStringLiteral("storeBillno"), number);
            r.add(QStringLiteral("tc"), QStringLiteral("RB"));
            // Offsets the -1 of an issue when unreturnedReport sums ri per tag.
            r.add(QStringLiteral("ri"), 1);
            r.add(QStringLiteral("sessionID"), gSessionId);
            r.add(QStringLiteral("Gcode"), gStoreGroup);
            r.add(QStringLiteral("Batchno"), l.batchNo);
            r.add(QStringLiteral("Bdate"), QDateTime(doc.date, QTime(0, 0)));
            r.add(QStringLiteral("Sno"), ++sno);
            moves.insert(r);
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // Only vb::Error becomes a message here; an exception of another type passes on to the
        // caller.
        common::logCaughtError(e, 1, QStringLiteral("inside save StoreBill"), false);
        say(QStringLiteral("Error inside saving Data ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
        doc.number.clear();
        return false;
    }
}

} // namespace

bool saveUsedReturn(UsedReturnDoc& doc, db::Connection* conn)
{
    // Blank lines may stand among the others, but one line at least must carry a tag. Testing this
    // first means an empty document opens no transaction.
    bool any = false;
    for (const UsedReturnLine& l : doc.lines)
        any = any || !l.tagCode.trimmed().isEmpty();
    if (!any) {
        say(QStringLiteral("Please enter atleast one item"), ui::MsgIcon::Critical);
        return false;
    }
    if (!saveBill(doc, common::connectionOr(conn))) {
        say(QStringLiteral("Bill Not saved"), ui::MsgIcon::Critical);
        return false;
    }
    say(QStringLiteral("Saved successfully"), ui::MsgIcon::Information);
    return true;
}

bool loadUsedReturn(const QString& number, UsedReturnDoc& doc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset h = posting::query(c, QStringLiteral("select StoreBillno, Remarks, UserName, vdate from Store_Returnmast "
                                                       "where StoreBillno = ? and tc = 'RB'"),
                                     {number});
    // Nothing has been written to doc yet, so the caller's document is unchanged when the number
    // is not found.
    if (h.eof())
        return false;
    doc.number = common::toText(h.value(0)).trimmed();
    doc.remarks = common::toText(h.value(1));
    doc.user = common::toText(h.value(2)).trimmed();
    // Read as date and time first; if that gives no valid date, the value is read again as a plain
    // date.
    doc.date = h.value(3).toDateTime().date();
    if (!doc.date.isValid())
        doc.date = h.value(3).toDate();
    doc.lines.clear();
    // The outer join keeps a line whose item code is not in MediMast. Below, column 3 is read
    // ahead of column 2 because UsedReturnLine has itemName before batchNo.
    db::Recordset rs = posting::query(c, QStringLiteral("select Store_ItemTagTr.tagcode, Store_ItemTagTr.icode, "
                                                        "Store_ItemTagTr.Batchno, MediMast.Name from Store_ItemTagTr "
                                                        "left outer join MediMast on Store_ItemTagTr.icode = MediMast.code "
                                                        "where Store_ItemTagTr.storeBillno = ? and Store_ItemTagTr.tc = 'RB' "
                                                        "order by Store_ItemTagTr.Sno"),
                                      {number});
    for (; !rs.eof(); rs.moveNext())
        doc.lines << UsedReturnLine{common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                                    common::toText(rs.value(3)).trimmed(), common::toText(rs.value(2)).trimmed()};
    return true;
}

QStringList usedReturnNumbers(db::Connection* conn)
{
    db::Recordset rs = posting::query(common::connectionOr(conn), QStringLiteral("select StoreBillno from Store_Returnmast where tc = 'RB' "
                                                                   "and gcode = ? order by StoreBillno"),
                                      {gStoreGroup});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(0)).trimmed();
    return out;
}

QString neighbourUsedReturn(const QString& number, const QString& op, db::Connection* conn)
{
    // Any op other than "<" counts as ">". The text of op does not enter the SQL; it only picks
    // one of two fixed signs.
    const bool below = op == QLatin1String("<");
    db::Recordset rs = posting::query(common::connectionOr(conn),
                                      QStringLiteral("select StoreBillno from Store_Returnmast where tc = 'RB' and gcode = ? "
                                                     "and StoreBillno ")
                                          + (below ? QStringLiteral("<") : QStringLiteral(">"))
                                          + QStringLiteral(" ? order by StoreBillno"),
                                      {gStoreGroup, number.trimmed()});
    // Both directions sort ascending, so the loop ends differently: above stops at the first row,
    // below runs on to the last. With 2, 3 and 8 stored, ">" from 5 gives 8, while "<" passes 2
    // and ends on 3.
    QString found;
    for (; !rs.eof(); rs.moveNext()) {
        found = common::toText(rs.value(0)).trimmed();
        if (!below)
            break;
    }
    return found;
}

} // namespace first
