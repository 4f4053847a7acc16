/*
 * Lets the user pick items from MediMast and hands them back as clsMediMast values. Each picker
 * joins its SQL conditions (active items, the store link, the caller's own), opens the search list
 * through common::lookupCode, gathers the codes with chosenCodes and reads the rows with
 * readChosen. GetStoreItemByGroup can also take a typed code directly or ask for item groups
 * first. The store is either gStoreGroup or the caller's argument, and the settings are asked for
 * at each call. When nothing is chosen, the caller's list gets no new entries.
 */
#include "masters/clsMediMast.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"

namespace masters {

namespace {

// The null test is needed because in SQL a null NotInUse is not equal to 0. The parentheses matter
// as well: without them, "A and NotInUse = 0 or NotInUse is null" would let in each row with a
// null, whatever A says.
const QString kActive = QStringLiteral("(NotInUse = 0 or NotInUse is null)");

// The bare text is escaped first and the outer quotes are added afterwards, so those remain the
// delimiters.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + common::sqlEscape(text) + QLatin1Char('\'');
}

// In StoreItemLink, gcode holds the store and icode the item linked to it.
QString linkedTo(const QString& store)
{
    return QStringLiteral("code in (select icode from StoreItemLink where gcode = ") + quoted(store) +
           QLatin1Char(')');
}

bool storeLinkOn()
{
    return common::isYes(common::getTuningValue(QStringLiteral("syitmapstor"), QString()));
}

// A setting that is not stored counts as N, that is, off.
bool settingOn(const char* code)
{
    return common::isYes(common::getTuningValue(QString::fromLatin1(code), QStringLiteral("N")));
}

// A column the query did not select gives empty text instead of an error. The pickers rely on
// this, since they read different column lists into the same type.
QString field(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 ? QString() : common::toText(rs.value(i), QString());
}

// As with field, a column that was not selected reads as 0; GetItemApptoStore, for one, does not
// select MRP.
double number(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 ? 0.0 : common::toDouble(rs.value(i));
}

clsMediMast fromRow(const db::Recordset& rs)
{
    clsMediMast m;
    m.code = field(rs, "code");
    m.Name = field(rs, "name");
    m.Rate = number(rs, "rate");
    m.TaxP = number(rs, "taxp");
    m.MRP = number(rs, "mrp");
    m.igrp = field(rs, "igrp");
    // The column is IsBatch while the member is spelt IsBach.
    m.IsBach = int(number(rs, "IsBatch"));
    m.IsPack = int(number(rs, "IsPack"));
    return m;
}

// The codes the list returned: the chosen one first, then the others chosen.
QStringList chosenCodes(const QString& first, const common::LookupArgs& a)
{
    QStringList codes;
    if (!first.isEmpty())
        codes << first;
    // The result list counts from 1 and may repeat the first code. With A1 as the first code and
    // A1, B2, B2 in the list, the outcome is A1, B2.
    if (a.results)
        for (int i = 1; i <= a.results->count(); ++i) {
            const QString c = a.results->item(i);
            if (!c.isEmpty() && !codes.contains(c))
                codes << c;
        }
    return codes;
}

// Reads the chosen items (no filter, no order: as the database returns them).
std::optional<clsMediMast> readChosen(const QStringList& codes, const QString& columns, clsMediMast::List* coll,
                                      bool fillColl, void (*trim)(clsMediMast&))
{
    // Stops before the query is built, because an "in" condition needs at least one code.
    if (codes.isEmpty())
        return std::nullopt;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select ") + columns + QStringLiteral(" from MediMast where code in ") +
                                  common::collectionToInList(codes, QStringLiteral("S")));
    if (rs.eof())
        return std::nullopt;
    // Reads the current row without moving on, so the loop below starts on the same row and the
    // list holds this item too. It is the first row the database returns, which need not be the
    // first code chosen.
    clsMediMast first = fromRow(rs);
    // Lets a picker blank values it does not hand out; null means the row is kept as read. It is
    // applied to the returned item and to the list entries alike.
    if (trim)
        trim(first);
    if (coll && fillColl)
        for (; !rs.eof(); rs.moveNext()) {
            clsMediMast m = fromRow(rs);
            if (trim)
                trim(m);
            coll->append(m);
        }
    return first;
}

common::LookupArgs itemList(const QString& value, const QString& query, const QString& extra, const QString& caption,
                            bool multi)
{
    common::LookupArgs a;
    a.value = value;
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("MediMast");
    a.listQuery = query;
    a.order = QStringLiteral("Name");
    a.orders = QStringLiteral("Code`Name`IGrp");
    a.extraCondition = extra;
    a.caption = caption;
    a.multiSelect = multi;
    // chosenCodes reads the further choices from this list after the lookup, so it must exist
    // before lookupCode is called.
    a.results = std::make_shared<common::CodeList>();
    return a;
}

} // namespace

std::optional<clsMediMast> clsMediMast::GetStoreItemByGroup(QString& Icode, bool* multiSel, List* coll,
                                                            const QString& whereClause)
{
    const QString store = gStoreGroup;
    // When the store link is off, 1=1 stands in as a condition that is true for all rows, so the
    // text can be joined with "and" in either case.
    QString link = storeLinkOn() ? linkedTo(store) : QStringLiteral("1=1");
    QString direct = QStringLiteral("1=1 and ") + kActive;
    if (!whereClause.trimmed().isEmpty())
        direct += QStringLiteral(" and ") + whereClause;
    if (!Icode.trimmed().isEmpty())
        direct += QStringLiteral(" and code = ") + quoted(Icode);
    direct += QStringLiteral(" and ") + link;

    bool multi = multiSel ? *multiSel : false;
    // The setting can only switch several choices on, never off. The caller's flag is updated so
    // that it knows to expect more than one item in coll; with a null flag the choice still
    // applies to this call.
    if (!multi && settingOn("syalwmltsel")) {
        multi = true;
        if (multiSel)
            *multiSel = true;
    }
    // Added only now because direct has already taken its copy of link and carries the active
    // condition itself.
    link = link + QStringLiteral(" and ") + kActive;

    const QString cols = QStringLiteral("Code, Name, IGrp, Grp, MRP, Rate, PRate, IsBatch, IsPack, taxp");
    QString typed = Icode;
    // A typed code that exists among the linked, active items is read straight from the table and
    // returned without opening a list.
    if (!typed.isEmpty() && !common::isValueAbsent(QStringLiteral("S"), typed, QStringLiteral("code"),
                                                   QStringLiteral("MediMast"), link)) {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select ") + cols + QStringLiteral(" from MediMast where ") + direct);
        if (rs.eof())
            return std::nullopt;
        clsMediMast m = fromRow(rs);
        // The single item goes into the list too, so a caller that reads only coll finds it there.
        if (coll)
            coll->append(m);
        return m;
    }

    QString query;
    QString extra;
    // With this setting on, one or more item groups are chosen first and the item list is narrowed
    // to them. Leaving the group list without a choice ends the picker before the item list opens.
    if (settingOn("sygrpwsitm")) {
        common::LookupArgs g;
        g.value = Icode;
        g.codeColumn = QStringLiteral("code");
        g.table = QStringLiteral("igroup");
        g.listQuery = QStringLiteral("select * from IGroup ");
        g.order = QStringLiteral("Name");
        g.orders = QStringLiteral("Code`Name");
        g.extraCondition = QStringLiteral("1=1");
        g.caption = QStringLiteral("Select Item Group");
        g.multiSelect = multi;
        g.results = std::make_shared<common::CodeList>();
        const QString grp = common::lookupCode(g);
        const QStringList groups = chosenCodes(grp, g);
        if (groups.isEmpty())
            return std::nullopt;
        // The groups and the link condition are tested in an inner select, so the outer condition
        // is a plain test on code.
        extra = QStringLiteral("code in (select code from MediMast where igrp in ") +
                common::collectionToInList(groups, QStringLiteral("S")) + QStringLiteral(" and ") + link +
                QLatin1Char(')');
    } else {
        extra = QStringLiteral("1=1 and ") + link;
    }
    query = QStringLiteral("select Code, Name, IGrp, Grp, MRP, Rate, PRate, IsBatch, taxp from MediMast where ") + extra;
    if (!whereClause.trimmed().isEmpty())
        query += QStringLiteral(" and ") + whereClause;
    common::LookupArgs a = itemList(Icode, query, extra, QStringLiteral("Select Item"), multi);
    const QString chosen = common::lookupCode(a);
    return readChosen(chosenCodes(chosen, a), cols, coll, true, nullptr);
}

std::optional<clsMediMast> clsMediMast::GetStoreItem(QString& Icode, bool multiSel, List* coll,
                                                     const QString& whereClause)
{
    QString c = QStringLiteral("1=1 and ") + kActive;
    if (storeLinkOn())
        c += QStringLiteral(" and ") + linkedTo(gStoreGroup);
    // Appended as it stands, so a condition that lacks its leading " and " would break the SQL.
    c += whereClause;
    common::LookupArgs a = itemList(Icode, QStringLiteral("select Code, Name, IGrp, Grp, MRP, Rate from MediMast where ") + c,
                                    c, QStringLiteral("Select Item"), multiSel);
    const QString chosen = common::lookupCode(a);
    return readChosen(chosenCodes(chosen, a), QStringLiteral("Code, Name, IGrp, Grp, MRP, Rate, IsBatch, IsPack"), coll,
                      multiSel, [](clsMediMast& m) {
                          // MRP is among the columns read and has to be cleared here; taxp is not
                          // selected, so it is 0 already.
                          m.MRP = 0;
                          m.TaxP = 0;
                      });
}

std::optional<clsMediMast> clsMediMast::GetItemApptoStore(QString& Icode, const QString& store, List* coll,
                                                          bool multiSel, const QString& wherecl)
{
    QString c = QStringLiteral("1=1 and ") + kActive;
    // The link is tested against the store passed in, not against the login store.
    if (storeLinkOn())
        c += QStringLiteral(" and ") + linkedTo(store);
    // A blank condition must add nothing, or the SQL would end in a dangling "and".
    if (!wherecl.trimmed().isEmpty())
        c += QStringLiteral(" and ") + wherecl;
    common::LookupArgs a =
        itemList(Icode, QStringLiteral("select Code, Name, IGrp, Grp, Rate, Taxp, IsBatch, IsPack from MediMast where ") + c,
                 c, QStringLiteral("Select Items"), multiSel);
    const QString chosen = common::lookupCode(a);
    // The list is filled even for a single choice, unlike in GetStoreItem.
    return readChosen(chosenCodes(chosen, a), QStringLiteral("Code, Name, IGrp, Grp, Rate, Taxp, IsBatch, IsPack"), coll,
                      true, [](clsMediMast& m) { m.MRP = 0; });
}

void clsMediMast::GetItemInGroup(QString& Icode, const QStringList& groups, List* coll)
{
    // With no groups the "in" condition would have no values, so the picker returns without
    // opening a list.
    if (groups.isEmpty())
        return;
    // Only the groups and the active flag narrow the choice; the store link plays no part here.
    const QString c = QStringLiteral("IGrp in ") + common::collectionToInList(groups, QStringLiteral("S")) +
                      QStringLiteral(" and ") + kActive;
    common::LookupArgs a = itemList(Icode, QStringLiteral("select Code, Name, Rate, Grp, IGrp, IsBatch, IsPack from MediMast where ") + c,
                                    c, QStringLiteral("Select Items"), true);
    const QString chosen = common::lookupCode(a);
    // The returned first item is dropped, so the choice reaches the caller through coll alone.
    readChosen(chosenCodes(chosen, a), QStringLiteral("Code, Name, Rate, Grp, IGrp, IsBatch, IsPack, TaxP"), coll, true,
               [](clsMediMast& m) { m.MRP = 0; });
}

} // namespace masters
