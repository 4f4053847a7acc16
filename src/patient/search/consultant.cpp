/*
 * Turns a typed consultant code into the consultant's details, opening a list when the code is not
 * an exact match. The conditions are built twice from the same rules, once for the aliased list
 * query and once for the lookup's test on the plain table name, and then handed to a run that
 * tries the exact code, then the lookup, then reads the chosen rows. A configured column list is
 * tried first, with the full row as the fallback when the database refuses it. The search options
 * travel by reference, and the connection used is stored back in them.
 */
#include "patient/search/consultant.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

namespace vqCOMMON {

namespace {

// Adds the outer quotes after escaping, so it takes raw text; text already quoted would be quoted
// again.
QString sqlLiteral(const QString& text)
{
    return QLatin1Char('\'') + common::sqlEscape(text) + QLatin1Char('\'');
}

bool isBlankText(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The base condition: in use, speciality, doctor type and the department
// rules of the service.
// The consultant table is named by alias ("C.") in the lists and by its own
// name in the existence test.
QString baseCondition(db::Connection& c, const QString& serviceCode, const ConsultantSearch& how, const QString& t)
{
    QString where = how.includeNotInUse ? QStringLiteral("1=1")
                                        : QStringLiteral(" (%1NOTINUSE is null or %1NOTINUSE=0) ").arg(t);
    // arg() fills in the prefix before the value is appended, so a percent sign in the value is
    // never taken for a placeholder.
    if (!isBlankText(how.specialityCode))
        where += QStringLiteral(" and %1spl=").arg(t) + sqlLiteral(how.specialityCode);
    if (!isBlankText(how.doctorType))
        where += QStringLiteral(" and %1dtype=").arg(t) + sqlLiteral(how.doctorType);
    // Without a service there are no department rules to apply.
    if (isBlankText(serviceCode))
        return where;
    QString department;
    bool ownList = false;
    {
        db::Recordset rs = c.openRecordset(QStringLiteral("select dmast.code, dmast.AllowSelCons from service left outer "
                                                          "join dmast on service.grp = dmast.code where service.code = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {serviceCode});
        // A department with AllowSelCons set to 1 has its own list in DeptCons, which may name
        // specialities, consultants or both. Any other value, or no department, leads to the
        // specialities in dmasttr.
        if (!rs.eof() && common::toDouble(rs.value(1)) == 1) {
            ownList = true;
            department = common::toText(rs.value(0));
        }
    }
    QStringList specialities, consultants;
    if (ownList) {
        db::Recordset rs = c.openRecordset(QStringLiteral("select splcode, conscode from DeptCons where DeptCode = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {department});
        for (; !rs.eof(); rs.moveNext()) {
            // A DeptCons row may fill just one of its two columns, and the outer join below can
            // yield a null, so blanks are left out of the lists.
            if (!isBlankText(common::toText(rs.value(0))))
                specialities << common::toText(rs.value(0));
            if (!isBlankText(common::toText(rs.value(1))))
                consultants << common::toText(rs.value(1));
        }
    } else {
        db::Recordset rs = c.openRecordset(QStringLiteral("select TR.splcode from service S left outer join dmasttr TR on "
                                                          "TR.dmastcode = S.grp where S.code = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {serviceCode});
        for (; !rs.eof(); rs.moveNext())
            if (!isBlankText(common::toText(rs.value(0))))
                specialities << common::toText(rs.value(0));
    }
    // Specialities and consultants widen each other: with speciality S1 and consultants C1 and C2
    // the text becomes "and ( spl in S1 or code in C1, C2 )". Without the brackets the "or" would
    // let C1 and C2 past the not-in-use test and the other conditions before it. If both lists are
    // empty, nothing is added and the service does not restrict the choice.
    const bool withConsultants = ownList && !consultants.isEmpty();
    if (!specialities.isEmpty()) {
        where += QStringLiteral(" and ");
        if (withConsultants)
            where += QStringLiteral("  ( ");
        where += QStringLiteral(" %1spl in ").arg(t) + common::buildInCondition(specialities);
    }
    if (withConsultants) {
        where += (specialities.isEmpty() ? QStringLiteral(" and %1code in ").arg(t) : QStringLiteral(" or %1code in ").arg(t))
            + common::buildInCondition(consultants);
        if (!specialities.isEmpty())
            where += QStringLiteral(") ");
    }
    return where;
}

// With full off only code and Name are read, because the row may come from the configured column
// list, which need not hold grp, Rate or constyp. Rows read with full on come from a select of
// every consmast column.
VQServiceDetails detailsOf(const db::Recordset& rs, bool full)
{
    VQServiceDetails d;
    d.code = common::toText(rs.value(QStringLiteral("code")));
    d.Name = common::toText(rs.value(QStringLiteral("Name")));
    if (full) {
        d.grp = common::toText(rs.value(QStringLiteral("grp")));
        d.Rate = common::toDouble(rs.value(QStringLiteral("Rate")));
        d.typ = common::toText(rs.value(QStringLiteral("constyp")));
    }
    return d;
}

// head ends in "where", so where must begin with a condition and not with "and". typed comes back
// as the lookup left it, and stays as it was when the exact code is found.
std::optional<VQServiceDetails> run(QString& typed, ConsultantSearch& how, db::Connection& c, const QString& head,
                                    const QString& where, const QString& existsWhere)
{
    QString list = head + where + QStringLiteral(" and exists (select code from service where service.code=C.code) ");
    QString chosen;
    std::shared_ptr<common::CodeList> more = std::make_shared<common::CodeList>();
    {
        // This is the first statement to use head, so a column list the database refuses fails
        // here, before a list window opens.
        db::Recordset exact = c.openRecordset(list + QStringLiteral(" and C.code=") + sqlLiteral(typed), db::CursorType::Static,
                                              db::LockType::ReadOnly);
        // An exact-only search ends here either way, so no window opens, and its result carries
        // just code and name.
        if (how.exactOnly) {
            if (exact.eof())
                return std::nullopt;
            return detailsOf(exact, false);
        }
        if (!exact.eof())
            chosen = common::toText(exact.value(QStringLiteral("code")));
    }
    if (chosen.isEmpty()) {
        QString speciality = how.specialityCode;
        if (common::isYes(common::getTuningValue(QStringLiteral("SYCHCONS"), QStringLiteral("N")))) {
            if (isBlankText(speciality)) {
                common::LookupArgs sa;
                sa.value = QStringLiteral("xxx");
                sa.codeColumn = QStringLiteral("code");
                sa.table = QStringLiteral("SPLMAST");
                sa.listQuery = QStringLiteral("select * from SPLMAST where exists (select 1 from consmast where "
                                              "consmast.spl=splmast.code and (consmast.notinuse is null or "
                                              "consmast.notinuse=0) )");
                sa.order = QStringLiteral("name");
                sa.orders = QStringLiteral("code`name");
                sa.caption = QStringLiteral("Search Speciality ");
                sa.conn = &c;
                speciality = common::lookupCode(sa);
            }
            list += QStringLiteral(" and  C.spl =") + sqlLiteral(speciality) + QStringLiteral("  ");
        } else if (!isBlankText(speciality)) {
            // A speciality given by the caller is already in the base condition, so repeating it
            // changes nothing; the addition narrows the list when the speciality was picked just
            // above.
            list += QStringLiteral(" and  C.spl =") + sqlLiteral(speciality) + QStringLiteral("  ");
        }
        common::LookupArgs la;
        la.value = typed;
        la.codeColumn = QStringLiteral("code");
        la.table = QStringLiteral("ConsMast");
        la.listQuery = list;
        la.order = QStringLiteral("Name");
        la.orders = QStringLiteral("Code`Name");
        // This condition runs against ConsMast without an alias, so it needs the text built with
        // the full table name; "C." would be unknown there.
        la.extraCondition = existsWhere
            + QStringLiteral(" and  exists (select code from service where service.code=ConsMast.code)");
        la.caption = QStringLiteral("Search Consultant");
        la.multiSelect = how.multiSelect;
        la.results = more;
        la.conn = &c;
        chosen = common::lookupCode(la);
        typed = la.value;
    }
    // The lookup's results may include the chosen code itself, which is skipped so that it is not
    // listed twice.
    QStringList codes{chosen};
    if (how.multiSelect)
        for (const QString& code : *more)
            if (code != chosen)
                codes << code;
    db::Recordset rs = c.openRecordset(QStringLiteral(" select * from consmast where code in ") + common::buildInCondition(codes),
                                       db::CursorType::Static, db::LockType::ReadOnly);
    // A blank choice counts as no consultant, even if a row with a blank code was found.
    if (rs.eof() || isBlankText(chosen))
        return std::nullopt;
    std::optional<VQServiceDetails> first = detailsOf(rs, true);
    // Further consultants are dropped when the caller gave no list to take them.
    for (rs.moveNext(); !rs.eof(); rs.moveNext())
        if (how.moreConsultants)
            how.moreConsultants->append(detailsOf(rs, true));
    return first;
}

} // namespace

std::optional<VQServiceDetails> searchConsultant(QString& consultantCode, ConsultantSearch& how)
{
    // Storing the main connection back lets the caller go on with the same one after the search.
    if (!how.connection)
        how.connection = &common::connectionOr(nullptr);
    db::Connection& c = *how.connection;
    // Both texts come from the same function and options, so the list and the existence test
    // follow the same rules under different table names.
    const QString where = baseCondition(c, how.serviceCode, how, QStringLiteral("C."));
    const QString existsWhere = baseCondition(c, how.serviceCode, how, QStringLiteral("ConsMast."));
    // The configured columns may come from the consultant (C), department (D) or speciality (S)
    // table. They must include code and Name, which are read from the exact match.
    const QString columns = common::getTuningValue(QStringLiteral("sylstocr"), QString());
    const QString plain = QStringLiteral("select * from consmast C where ");
    if (!isBlankText(columns)) {
        try {
            return run(consultantCode, how, c,
                       QStringLiteral("SELECT ") + columns
                           + QStringLiteral(" from consmast C LEFT OUTER JOIN DMAST D ON C.GRP=D.CODE LEFT OUTER JOIN "
                                            "SPLMAST S ON C.SPL=S.CODE  where "),
                       where, existsWhere);
        } catch (const vb::Error&) {
            // A column list the database refuses: the search with every column.
        }
    }
    return run(consultantCode, how, c, plain, where, existsWhere);
}

} // namespace vqCOMMON
