/*
 * Turns service codes into bill lines, one query per code. A plain service becomes one line, and a
 * package is handed to packageMembers and becomes one line per member. The first line of the first
 * code is split off as main, and what remains is collected in more, in the order of the codes.
 */
#include "patient/services/servicelines.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace vqCOMMON {

namespace {

const QString kPackage = QStringLiteral("04");

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
qint16 wholeNumber(const QVariant& v)
{
    return qint16(std::nearbyint(common::toDouble(v)));
}

} // namespace

QList<VQServiceDetails> packageMembers(const QString& code)
{
    QList<VQServiceDetails> out;
    // Group and group name come from the package, not from the member's own service. The left
    // joins keep a member line even when its service, package head or department row is missing.
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(
        QStringLiteral("select t.servicecode, t.servicename, t.rate, t.type, m.grp, d.name, s.islabpart from "
                       "vq_multiservicebilltr t left outer join vq_multiservice m on m.code = t.code left outer join "
                       "Service s on s.code = t.servicecode left outer join Dmast d on d.code = m.grp where t.code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    for (; !rs.eof(); rs.moveNext()) {
        VQServiceDetails d;
        d.code = common::toText(rs.value(0));
        d.Name = common::toText(rs.value(1));
        d.Rate = common::toDouble(rs.value(2));
        d.typ = common::toText(rs.value(3));
        d.grp = common::toText(rs.value(4));
        d.grpname = common::toText(rs.value(5));
        d.DONTSHOWINLAB = wholeNumber(rs.value(6));
        out << d;
    }
    return out;
}

ServiceLines buildServiceLines(const QStringList& codes)
{
    ServiceLines lines;
    db::Connection& c = common::connectionOr(nullptr);
    bool first = true;
    for (const QString& code : codes) {
        db::Recordset rs = c.openRecordset(
            QStringLiteral("select s.code, s.name, s.grp, s.rate, s.type, s.perc, s.islabpart, s.servicetype, "
                           "(select max(name) from Dmast where Dmast.code = s.grp) from Service s where s.code = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {first ? code : code.trimmed()});
        QList<VQServiceDetails> got;
        if (!rs.eof()) {
            // A package without members gives no line at all.
            if (common::toText(rs.value(7)).trimmed() == kPackage) {
                got = packageMembers(common::toText(rs.value(0)));
            } else {
                VQServiceDetails d;
                d.code = common::toText(rs.value(0));
                d.Name = common::toText(rs.value(1));
                d.grp = common::toText(rs.value(2));
                d.Rate = common::toDouble(rs.value(3));
                d.typ = common::toText(rs.value(4));
                // Only the first code's line carries the percentage; later lines keep the default.
                if (first)
                    d.perc = common::toDouble(rs.value(5));
                d.DONTSHOWINLAB = wholeNumber(rs.value(6));
                d.grpname = common::toText(rs.value(8));
                got << d;
            }
        }
        // For a package with members A and B followed by service C, main is A and more holds B and
        // C. If the first code gives nothing, main stays empty and the next code's lines still go
        // to more, because first is cleared either way.
        if (first) {
            if (!got.isEmpty())
                lines.main = got.takeFirst();
            first = false;
        }
        lines.more << got;
    }
    return lines;
}

} // namespace vqCOMMON
