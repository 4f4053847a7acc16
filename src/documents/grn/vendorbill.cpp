/*
 * Looks for an earlier document that already carries a supplier's bill number and lets the clerk
 * decide whether to enter it again. The steps are separate: findVendorBill searches,
 * vendorBillQuestion words what it found, and vendorBillKept asks. A caller runs them in that
 * order and stops when the search returns nothing. Only the last step shows a window.
 */
#include "documents/grn/vendorbill.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QLocale>

namespace grn {

// Without a connection the global one is used. The bill number and supplier must both match, while
// document code and left-out number narrow the search just when they are filled in.
std::optional<VendorBillUse> findVendorBill(const VendorBillQuery& q, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    const QString no = q.pbillno.trimmed();
    if (no.isEmpty())
        return std::nullopt;
    // The posted table is searched first, and a hit there returns at once, so a pending document
    // is reported only when no posted one matches.
    for (const bool posted : {true, false}) {
        if (!posted && !q.pendingToo)
            break;
        QString sql = QStringLiteral("select pbillno, billno, StoreDate, acode, gcode from ")
                      + (posted ? QStringLiteral("StoreBill") : QStringLiteral("VQStore_SBillDoc"))
                      + QStringLiteral(" where pbillno = ? and acode = ?");
        QVariantList binds{no, q.acode.trimmed()};
        if (!q.tc.trimmed().isEmpty()) {
            sql += QStringLiteral(" and tc = ?");
            binds << q.tc.trimmed();
        }
        // The exclusion applies to both passes, so the pending table is filtered by the same
        // number.
        if (!q.leaveOut.trimmed().isEmpty()) {
            sql += QStringLiteral(" and billno <> ?");
            binds << q.leaveOut.trimmed();
        }
        // Just the first row is read, so with several matches the earliest by date is reported,
        // and the lowest document number among equal dates.
        db::Recordset rs = c.openRecordset(sql + QStringLiteral(" order by StoreDate, billno"), db::CursorType::Static,
                                           db::LockType::ReadOnly, binds);
        if (rs.eof())
            continue;
        VendorBillUse u;
        u.pbillno = common::toText(rs.value(QStringLiteral("pbillno"))).trimmed();
        u.billno = common::toText(rs.value(QStringLiteral("billno"))).trimmed();
        u.acode = common::toText(rs.value(QStringLiteral("acode"))).trimmed();
        u.gcode = common::toText(rs.value(QStringLiteral("gcode"))).trimmed();
        u.date = rs.value(QStringLiteral("StoreDate")).toDateTime().date();
        u.posted = posted;
        return u;
    }
    return std::nullopt;
}

QString vendorBillQuestion(const VendorBillUse& u, db::Connection* conn)
{
    QString text = QStringLiteral("Vendor billno (") + u.pbillno
                   + (u.posted ? QStringLiteral(") has already been entered against  our GRN No (")
                               : QStringLiteral(") has already been entered against  our Unapproved GRN No ("))
                   + u.billno + QStringLiteral(") vendor Code (") + u.acode + QStringLiteral(") Dated ")
                   + QLocale(QLocale::English).toString(u.date, QStringLiteral("dd/MMM/yyyy"));
    // The store is named only when it differs from the login store. The code in u is compared
    // untrimmed, which works for findVendorBill's results because they are trimmed there.
    if (u.gcode.compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0) {
        const QString name = common::getFieldByCode(u.gcode, QStringLiteral("VqStore"), conn).trimmed();
        text += QStringLiteral(" In the Store ") + name;
    }
    return text + QStringLiteral(" . Do you want to enter this again ");
}

// Any answer other than Yes, including closing the box, counts as not kept.
bool vendorBillKept(const QString& question, QWidget* box)
{
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::None, {}, 2) == ui::MsgResult::Yes)
        return true;
    common::safeSetFocus(box);
    return false;
}

} // namespace grn
