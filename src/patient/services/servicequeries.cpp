/*
 * Builds the SQL texts for the service selection: departments, service lists by kind, and the
 * patient's recent services. The lists share select for their columns, and the fragments added to
 * it begin with " and", which is why the where clauses open with an always-true 2=2. Single values
 * are quoted through lit, whereas department lists such as alloweddepts go in as they stand and
 * must already be quoted. The recent queries differ only in the conditions they pass to recent.
 */
#include "patient/services/servicequeries.h"

#include "common/tablebuilder.h"
#include "common/globals.h"
#include "common/utility.h"

namespace vqCOMMON {

namespace {

// Makes a quoted SQL literal; the escaping keeps a quote inside the value from ending it.
QString lit(const QString& v)
{
    return QLatin1Char('\'') + common::sqlEscape(v) + QLatin1Char('\'');
}

const QString kInUseDept = QStringLiteral("(discard='N' or discard is null or discard='')");
// Service types: medicines and consultants, as one or two digits.
const QString kMedicine = QStringLiteral(" and S.Type in ('2','02') ");
const QString kConsultant = QStringLiteral(" and S.Type in ('3','03') ");

} // namespace

// Turns "{A1}{B2}" into 'A1','B2'. Text outside braces is ignored, a group that is never closed is
// dropped, and a second opening brace starts the code again, so "{A{B}" gives only 'B'. No groups
// give an empty string, which the queries here take as no limit.
QString deptListFromBraces(const QString& braces)
{
    QString out;
    QString buf;
    bool open = false;
    for (const QChar ch : braces) {
        if (ch == QLatin1Char('{')) {
            buf.clear();
            open = true;
        } else if (ch == QLatin1Char('}')) {
            if (open) {
                if (!out.isEmpty())
                    out += QLatin1Char(',');
                out += lit(buf);
            }
            open = false;
        } else if (open) {
            buf += ch;
        }
    }
    return out;
}

// Begins with " and", so it can only follow an existing condition.
QString ServiceListQueries::notInUse() const
{
    return showNotInUse ? QString() : QStringLiteral(" and (S.notinuse is null or S.notinuse=0) ");
}

QString ServiceListQueries::select() const
{
    // The subquery with max gives one panel code per service; a join would repeat a service that
    // has several rate rows for the panel.
    return QStringLiteral("Select S.Code,S.Name,S.Rate,S.IPDRate,(select max(pcode) from panelservRate where "
                          "panelservrate.icode=S.code and panelservrate.panel=")
        + lit(panel) + QStringLiteral(") as PanelCode,S.shortname,S.rmks as Remarks from Service S ");
}

// The column has no table name, so this fits only where dmast is being queried. A blank opdipd
// gives "1 = 1", which lets callers write "and" before it without a test.
QString ServiceListQueries::visitCondition() const
{
    if (opdipd.trimmed().isEmpty())
        return QStringLiteral("1 = 1");
    return QStringLiteral(" (isapplicableopd=") + lit(opdipd)
        + QStringLiteral(" or isapplicableopd='A' or isapplicableopd='' or isapplicableopd is null) ");
}

QString ServiceListQueries::departments() const
{
    QString sql = QStringLiteral("Select * from dmast where ") + kInUseDept;
    if (!alloweddepts.isEmpty())
        sql += QStringLiteral(" and code in (") + alloweddepts + QLatin1Char(')');
    return sql + QStringLiteral(" and ") + visitCondition() + QStringLiteral(" order by name asc");
}

// The department itself or the sub-departments whose dcode points to it. The outer brackets keep
// the "or" from escaping when further "and" conditions follow.
static QString deptAndSubs(const QString& dept)
{
    return QStringLiteral("(S.grp in(") + lit(dept) + QStringLiteral(") or S.grp in (select code from dmast where main='N' and dcode=")
        + lit(dept) + QStringLiteral("))");
}

QString ServiceListQueries::department(const QString& dept) const
{
    return select() + QStringLiteral(" where 2=2 and ") + deptAndSubs(dept) + QLatin1Char(' ');
}

QString ServiceListQueries::all() const
{
    QString w = QStringLiteral(" where 2=2 ");
    if (!alloweddepts.isEmpty())
        w += QStringLiteral(" and S.grp in (") + alloweddepts + QLatin1Char(')');
    // The visit type is kept on the department, hence the subquery on dmast instead of a test on
    // S.
    if (!opdipd.trimmed().isEmpty())
        w += QStringLiteral(" and S.grp in (select code from dmast where ") + kInUseDept + QStringLiteral(" and ")
            + visitCondition() + QLatin1Char(')');
    return select() + w + notInUse();
}

QString ServiceListQueries::lab() const
{
    // alloweddepts narrows the lab departments before their sub-departments are added, so a
    // sub-department comes in through its allowed parent even if it is not in the list itself.
    const QString labs = alloweddepts.isEmpty()
        ? QStringLiteral("select code from labdept")
        : QStringLiteral("select code from labdept where code in (") + alloweddepts + QLatin1Char(')');
    QString w = QStringLiteral(" where (S.GRP in (") + labs
        + QStringLiteral(") or S.grp in (select code from dmast where main='N' and dcode in (") + labs + QStringLiteral("))) ");
    w += notInUse();
    if (!opdipd.trimmed().isEmpty())
        w += QStringLiteral(" and S.grp in (select code from dmast where ") + kInUseDept + QStringLiteral(" and ")
            + visitCondition() + QLatin1Char(')');
    return select() + w;
}

QString ServiceListQueries::medicine() const
{
    return select() + QStringLiteral(" where 2=2 ") + kMedicine + notInUse();
}

QString ServiceListQueries::consultant() const
{
    return select() + QStringLiteral(" where 2=2 ") + kConsultant + notInUse();
}

// surgdeptlist must be a quoted list with at least one code, since it is placed between the
// brackets unchecked.
QString ServiceListQueries::surgery(const QString& surgdeptlist) const
{
    return select() + QStringLiteral(" where 2=2 and S.grp in (") + surgdeptlist + QStringLiteral(") ") + notInUse();
}

// Name comes first and code second, the order in which getrecusedserv reads them. Both kind and
// limit must be empty or begin with " and".
QString ServiceListQueries::recent(const QString& kind, const QString& limit) const
{
    // The cap of six rows sits in a different place for each database: "top" before the columns,
    // "rownum < 7" among the conditions, "limit" at the very end. Conditions therefore have to be
    // added before the last step.
    const bool top = common::isSqlServer(gDbType);
    QString sql = QStringLiteral("select ") + (top ? QStringLiteral("top(6) ") : QString())
        + QStringLiteral("S.NAME, billtr.icode from billtr left outer join SERVICE S on billtr.ICODE=S.code where 2=2 ")
        + kind + notInUse() + limit + QStringLiteral(" and billtr.PATNO=") + lit(patno);
    if (common::isOracle(gDbType))
        sql += QStringLiteral(" and rownum < 7");
    else if (common::isSqlite(gDbType) || common::isPgsql(gDbType))
        sql += QStringLiteral(" limit 6");
    return sql;
}

QString ServiceListQueries::recentOfDepartment(const QString& dept) const
{
    // The department already decides the group, so no further limit is passed.
    return recent(QStringLiteral(" and ") + deptAndSubs(dept), {});
}

QString ServiceListQueries::recentOfLab() const
{
    return recent(QStringLiteral(" and S.GRP in (select code from labdept) "),
                  alloweddepts.isEmpty() ? QString() : QStringLiteral(" and S.GRP in (") + alloweddepts + QLatin1Char(')'));
}

QString ServiceListQueries::recentOfMedicine() const
{
    // Medicines are told by service type, so alloweddepts is passed as a separate limit on the
    // group.
    return recent(kMedicine,
                  alloweddepts.isEmpty() ? QString() : QStringLiteral(" and S.GRP in (") + alloweddepts + QLatin1Char(')'));
}

QString ServiceListQueries::recentOfConsultant() const
{
    return recent(kConsultant, {});
}

} // namespace vqCOMMON
