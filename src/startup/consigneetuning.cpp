/*
 * Keeps the consignee settings as backtick-separated texts and uses that one list both to test
 * systun and to fill it. The check compares only codes, so a changed caption or value in the list
 * does not make a present row count as missing. The insert reads the present codes once, then adds
 * the missing rows in a single transaction.
 */
#include "startup/consigneetuning.h"

#include "startup/seeding.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace first {

namespace {
const QString kTick = QStringLiteral("`");

QStringList codes()
{
    QStringList out;
    for (const QString& r : consigneeTuningRows())
        out << common::getToken(1, r, kTick);
    return out;
}
} // namespace

QStringList consigneeTuningRows()
{
    // A new setting needs only a row here, since the check and the insert both walk this list. The
    // fields are split by position, so a caption must not contain a backtick.
    return {
        QStringLiteral("sycgcodereq`Require item code in challan receipt`Y`N`5"),
        QStringLiteral("sycgdescr`Description editable in challan receipt`N`C`5"),
        QStringLiteral("sycgdiscper`Discount % required in challan receipt`N`C`5"),
        QStringLiteral("sycgdprnd`Value after discount round off in challan receipt`N`C`5"),
        QStringLiteral("sycgdiscamt`Discount in amount required in challan receipt`N`C`5"),
        QStringLiteral("sycgaddflim1`Additional fields in challan receipt(1)` `C`5"),
        QStringLiteral("sycgaddflim2`Additional fields in challan receipt(2)` `C`5"),
        QStringLiteral("sycgrnamt`Round off net amount in challan receipt`N`C`5"),
    };
}

bool consigneeTuningPresent(db::Connection& conn)
{
    // The table test comes first, so a base without systun gives false and its keys are not
    // queried.
    return conn.tableExists(QStringLiteral("systun"))
           && keysPresent(conn, QStringLiteral("systun"), QStringLiteral("code"), codes());
}

void insertConsigneeTuningRows(db::Connection& conn)
{
    SeedTransaction tx(conn);
    const QSet<QString> present = presentKeys(conn, QStringLiteral("systun"), QStringLiteral("code"));
    db::Recordset structure;
    bool opened = false;
    for (const QString& row : consigneeTuningRows()) {
        const QString code = common::getToken(1, row, kTick);
        if (present.contains(keyOf(code)))
            continue;
        // Opened at the first missing row and reused for the later ones. The condition 1=2 matches
        // no row, so only the columns come back, and a complete table skips this query.
        if (!opened) {
            common::openRecordset(structure, QStringLiteral("select code, descr, value, type, pos from systun where 1=2"),
                                  db::CursorType::Static, db::LockType::ReadOnly, &conn);
            opened = true;
        }
        // For "sycgdescr" this gives value "N", type "C" and pos "5", all passed as text.
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::addUpdateColumn(cols, QStringLiteral("descr"), common::getToken(2, row, kTick));
        common::addUpdateColumn(cols, QStringLiteral("value"), common::getToken(3, row, kTick));
        common::addUpdateColumn(cols, QStringLiteral("type"), common::getToken(4, row, kTick));
        common::addUpdateColumn(cols, QStringLiteral("pos"), common::getToken(5, row, kTick));
        common::updateTable(QStringLiteral("systun"), QStringLiteral("I"), cols, QString(), &conn, &structure);
    }
    // Reached only when each insert has returned without throwing.
    tx.commit();
}

} // namespace first
