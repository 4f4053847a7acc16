/*
 * Lets the user choose a department, or builds a condition on services instead, depending on the
 * settings. Under "servoutDpt" the returned text is an SQL condition to put on a Service query;
 * otherwise it is a department code, so callers must know which mode is on. With "syvqsvdpsub" on,
 * departments have two levels, and choosing a main department can lead to a second choice among
 * its sub-departments. The options passed in are also changed on the way.
 */
#include "patient/search/department.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "session/rights.h"

namespace vqCOMMON {

namespace {

bool blankText(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The null test is needed because in SQL null<>'Y' is not true, and departments never marked would
// drop out.
const QString kNotDiscarded = QStringLiteral(" and ( (dmast.discard is null ) or (dmast.discard <>'Y' )) ");

// The same condition filters the list and serves as the extra condition, so a typed code is held
// to the rules of the list. deptCode takes back whatever the lookup made of the typed text.
QString pickDepartment(QString& deptCode, const QString& condition)
{
    common::LookupArgs la;
    la.value = deptCode;
    la.codeColumn = QStringLiteral("code");
    la.table = QStringLiteral("DMAST");
    la.listQuery = QStringLiteral("Select * from DMAST where ") + condition;
    la.order = QStringLiteral("Name");
    la.orders = QStringLiteral("Code`Name");
    la.extraCondition = condition;
    la.caption = QStringLiteral("Choose Department...");
    const QString chosen = common::lookupCode(la);
    deptCode = la.value;
    return chosen;
}

} // namespace

QString chooseDepartment(QString& deptCode, DepartmentChoice& how)
{
    const bool subMode = common::isYes(common::getTuningValue(QStringLiteral("syvqsvdpsub"), QStringLiteral("N")));
    const bool conditionMode = common::isYes(common::getTuningValue(QStringLiteral("servoutDpt"), QString()));
    // An always-true start, so that each further condition can be added with "and".
    QString base = QStringLiteral(" 2=2 ");
    bool allowedAdded = false;
    // restrictToAllowed alone is enough to apply the allowed list. Without it, the list applies
    // when right 42 is refused and a panel is given: panel P1 with D1 and D2 allowed shows those
    // two, while a blank panel shows all. An empty allowed list never restricts.
    if ((!chkTransRight(42, false) || how.restrictToAllowed)
        && (!blankText(how.panelCode) || how.restrictToAllowed) && !how.allowedDepts.isEmpty()) {
        base += QStringLiteral(" and DMAST.CODE in ") + common::buildInCondition(how.allowedDepts);
        allowedAdded = true;
    }
    // Kept before the department list and the OPD test are added; the conditions on services start
    // from this shorter text.
    const QString serviceHead = base;
    if (!how.deptList.isEmpty())
        base += QStringLiteral(" and dmast.code in ") + common::buildInCondition(how.deptList);
    if (how.forOpd)
        base += QStringLiteral(" AND (dmast.isapplicableopd is null OR dmast.isapplicableopd='' or "
                               "dmast.isapplicableopd='A' or dmast.isapplicableopd='O') ");
    QString result;
    if (subMode) {
        QString level;
        // A given main department comes before mainOnly, so when both are set, as in the second
        // choice below, its sub-departments are listed.
        if (!blankText(how.mainDeptCode))
            level = QStringLiteral(" and main='N' and DCODE='") + common::sqlEscape(how.mainDeptCode) + QLatin1Char('\'');
        else if (how.mainOnly)
            level = allowedAdded ? QStringLiteral("  ") : QStringLiteral(" and  main='Y' ");
        else
            how.deptList.clear();
        const QString condition = base + level + kNotDiscarded;
        if (conditionMode) {
            const QString applies = how.forOpd ? QStringLiteral("'O'") : QStringLiteral("'I'");
            result = (how.forOpd ? QStringLiteral("2=2") : serviceHead)
                + QStringLiteral(" and exists (Select code from Dmast where Service.GRP = Dmast.Code and "
                                 "(discard<>'Y' or discard is null) AND (dmast.isapplicableopd is null OR "
                                 "dmast.isapplicableopd='' or dmast.isapplicableopd='A' or dmast.isapplicableopd=")
                + applies + QStringLiteral(")) ");
        } else {
            const QString chosen = pickDepartment(deptCode, condition);
            if (blankText(chosen))
                return chosen;
            db::Connection& c = common::connectionOr(nullptr);
            const QString includes = common::getFieldWhere(QStringLiteral("code"), chosen, QStringLiteral("dmast"),
                                                           QStringLiteral("incsubdept"));
            QStringList subs;
            db::Recordset rs = c.openRecordset(QStringLiteral("select code from dmast where main='N' and dcode = ?"),
                                               db::CursorType::Static, db::LockType::ReadOnly, {chosen});
            for (; !rs.eof(); rs.moveNext())
                subs << common::toText(rs.value(0));
            // A department without sub-departments is a final choice.
            if (subs.isEmpty())
                return chosen;
            // Here the main department is returned as the choice, and subDeptList carries it
            // together with its sub-departments: M with S1 and S2 gives an "in" condition over all
            // three.
            if (includes.trimmed().toUpper() == QLatin1String("Y")) {
                how.subDeptList = common::buildInCondition(QStringList{chosen} + subs);
                return chosen;
            }
            // This only informs the user about services filed directly under the main department;
            // the second choice follows all the same.
            if (common::toDouble(c.scalar(QStringLiteral("Select Count(*) from Service where grp = ?"), {chosen})) > 0)
                ui::dialogs().msgBox(chosen + QStringLiteral(" Department Lost All Service"));
            // The main department stands for nothing of its own: one of its
            // sub-departments is to be chosen.
            DepartmentChoice again;
            again.deptList = how.deptList;
            again.mainDeptCode = chosen;
            again.mainOnly = true;
            again.panelCode = how.panelCode;
            again.allowedDepts = how.allowedDepts;
            // A local stands in for the typed code, so the second choice leaves the caller's
            // deptCode as the first one set it. What is returned is the code chosen in the second
            // round.
            QString none = QStringLiteral("xxx");
            return chooseDepartment(none, again);
        }
    } else {
        // Without sub-departments, only departments with at least one service in use are offered.
        const QString condition = base + kNotDiscarded
            + QStringLiteral(" and exists (select code from service where service.grp=dmast.code and "
                             "(service.notinuse is null or service.notinuse=0) ) ");
        if (!conditionMode)
            return pickDepartment(deptCode, condition);
        result = serviceHead
            + QStringLiteral(" and exists (Select code from Dmast where Service.GRP = Dmast.Code and (discard<>'Y' or "
                             "discard is null)) and (service.notinuse is null or service.notinuse=0)  ");
    }
    // Only the conditions on services get this far, as every path that picks a department has
    // returned. The list is therefore put on service.grp here.
    if (!how.deptList.isEmpty())
        result += QStringLiteral(" and service.grp in ") + common::buildInCondition(how.deptList);
    return result;
}

} // namespace vqCOMMON
