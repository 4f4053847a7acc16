/*
 * Reads and replaces the favourites row of one user, turning its numbered columns into array
 * positions and back.
 */
#include "patient/services/fastaccess.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace vqCOMMON {

FastAccessDepts loadFastAccessDepts(const QString& user)
{
    FastAccessDepts out;
    db::Connection& c = common::connectionOr(nullptr);
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from vq_fast_access_dept where username=?"),
                                       db::CursorType::Static, db::LockType::ReadOnly, {user});
    if (rs.eof())
        return out;
    for (int i = 0; i < 4; ++i) {
        // Columns count from 1 and the array from 0, so position 0 is dcode1 with dname1.
        const QString n = QString::number(i + 1);
        out[size_t(i)].code = common::toText(rs.value(QStringLiteral("dcode") + n));
        out[size_t(i)].name = common::toText(rs.value(QStringLiteral("dname") + n));
    }
    return out;
}

void saveFastAccessDepts(const QString& user, const FastAccessDepts& depts)
{
    db::Connection& c = common::connectionOr(nullptr);
    db::Transaction tx(c);
    // Deleting first works whether or not the user already has a row, and keeps it to one row per
    // user.
    c.execute(QStringLiteral("Delete from vq_fast_access_dept where username=?"), {user});
    // The binds must follow the column list below: the user, then four codes, then four names,
    // nine values in all.
    QVariantList binds{user};
    for (const FastAccessDept& d : depts)
        binds << d.code;
    for (const FastAccessDept& d : depts)
        binds << d.name;
    c.execute(QStringLiteral("insert into vq_fast_access_dept (username, dcode1, dcode2, dcode3, dcode4, dname1, "
                             "dname2, dname3, dname4) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              binds);
    tx.commit();
}

} // namespace vqCOMMON
