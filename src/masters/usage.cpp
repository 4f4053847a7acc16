/*
 * Finds out whether a store, item or supplier code is still in use by counting rows in a list of
 * table and column pairs. The three reference functions supply the lists, and firstTableHolding
 * walks one of them in order and stops at the first hit. Tables and columns are checked against
 * the connected database first, so one list can serve databases with different tables. Support for
 * a new kind of document is added by a new entry, without changing the search.
 */
#include "masters/usage.h"

#include "common/dataaccess.h"
#include "common/utility.h"
#include "platform/db/Connection.h"

namespace masters {

namespace {

// Documents that move stock between stores name the other store as their
// party.
const char* const kStoreToStore = "tc in ('SI', 'RS')";
// Indents between stores; those from departments name the department.
const char* const kStoreIndent = "tc in ('II', 'IR')";

// Names are compared without regard to case, so an entry "gcode" also matches a column the
// database reports as GCODE.
bool hasColumn(db::Connection& c, const QString& table, const QString& column)
{
    for (const db::ColumnInfo& ci : c.knownColumns(table))
        if (ci.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString firstTableHolding(const QString& code, const QList<CodeReference>& refs, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Outer blanks are dropped before the search, so " S01 " is looked for as "S01". A blank code
    // returns early, as it would otherwise match rows whose column is simply empty.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (const CodeReference& r : refs) {
        const QString table = QString::fromLatin1(r.table);
        const QString column = QString::fromLatin1(r.column);
        // The table test comes first and, when it fails, spares the column lookup on a table that
        // does not exist.
        if (!c.tableExists(table) || !hasColumn(c, table, column))
            continue;
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // and must stay fixed names from the lists; the code itself is bound.
        QString sql = QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + column
                      + QStringLiteral(" = ?");
        // The test reads the first character, so a missing condition has to be "" (the default)
        // and not null. StoreBill with acode and kStoreToStore gives: select count(*) from
        // StoreBill where acode = ? and tc in ('SI', 'RS').
        if (*r.condition)
            sql += QStringLiteral(" and ") + QString::fromLatin1(r.condition);
        if (c.scalar(sql, {wanted}).toLongLong() > 0)
            return table;
    }
    return QString();
}

// Some tables appear twice, once for gcode and once for the other party. The second entry is
// narrowed by tc because acode may also hold a supplier, as supplierReferences shows, and a
// supplier with the same code must not count as the store. The list is built on the first call and
// shared afterwards.
const QList<CodeReference>& storeReferences()
{
    static const QList<CodeReference> refs = {
        {"StoreBill", "gcode"},
        {"VQStore_SBillDoc", "gcode"},
        {"StoreBillTr", "gcode"},
        {"VQStore_SbillDoctr", "gcode"},
        {"INDENTM", "gcode"},
        {"INDENTM_DOCUMENT", "gcode"},
        {"INDENTTR", "gcode"},
        {"INDENTTR_DOCUMENT", "gcode"},
        {"OrderM", "gcode"},
        {"DocOrder", "gcode"},
        {"Ordertr", "gcode"},
        {"DocOrdertr", "gcode"},
        {"Store_Returnmast", "gcode"},
        {"Store_ItemTagTr", "gcode"},
        {"StoreBill", "acode", kStoreToStore},
        {"VQStore_SBillDoc", "acode", kStoreToStore},
        {"StoreBillTr", "acode", kStoreToStore},
        {"VQStore_SbillDoctr", "acode", kStoreToStore},
        {"INDENTM", "IndTo", kStoreIndent},
        {"INDENTM_DOCUMENT", "IndTo", kStoreIndent},
        {"INDENTTR", "acode", kStoreIndent},
        {"INDENTTR_DOCUMENT", "acode", kStoreIndent},
        {"StoreItemLink", "gcode"},
        {"StoreReorder", "gcode"},
        {"StoreUserPer", "gcode"},
    };
    return refs;
}

const QList<CodeReference>& itemReferences()
{
    static const QList<CodeReference> refs = {
        {"StoreBillTr", "icode"},
        {"VQStore_SbillDoctr", "icode"},
        {"INDENTTR", "icode"},
        {"INDENTTR_DOCUMENT", "icode"},
        {"Ordertr", "icode"},
        {"DocOrdertr", "icode"},
        {"Store_ItemTag", "icode"},
        {"Store_ItemTagTr", "icode"},
        {"billtr", "icode"},
    };
    return refs;
}

// The acode entries have no condition here, so a document counts whatever its tc is.
const QList<CodeReference>& supplierReferences()
{
    static const QList<CodeReference> refs = {
        {"accounts", "acode"},
        {"StoreBill", "acode"},
        {"VQStore_SBillDoc", "acode"},
        {"OrderM", "acode"},
        {"DocOrder", "acode"},
        {"bill", "acode"},
        {"VendorItemRate", "acode"},
    };
    return refs;
}

} // namespace masters
