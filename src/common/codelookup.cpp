/*
 * Resolves a typed code to its stored form, and falls back to a pick list when the table does not
 * hold it. lookupCode carries the flow: it asks the data access routines, then counts the rows of
 * the list query, and only then calls the window through the hook kept in hookSlot. It re-enters
 * itself through lookupAlone for one code of a multi-select, and directly after a record was
 * added. It rewrites its arguments on the way, so a caller that reuses them starts from the
 * changed state.
 */
#include "common/codelookup.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

#include <exception>

namespace common {

namespace {

PickListHook& hookSlot()
{
    // Built on first use, so a hook set during another unit's static initialisation still finds
    // its slot ready.
    static PickListHook hook;
    return hook;
}

// The field name part of a possibly qualified column ("item.code" -> "code").
QString bareName(const QString& column)
{
    const QString c = column.trimmed();
    const int dot = int(c.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? c.mid(dot + 1).trimmed() : c;
}

int indexOfName(const QStringList& names, const QString& name)
{
    const QString want = name.trimmed();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString valueText(const QVariant& v)
{
    return vb::isNull(v) ? QString() : vb::textOf(v);
}

// One backquote per listed name, each followed by the value of that field (nothing for Null or a missing field).
QString backquoteText(const QVariantList& names, const QStringList& fieldNames, const QVariantList& row, bool missingFails)
{
    // The names name and rate over a row of Soap and 12 give "`Soap`12". With missingFails off a
    // missing field leaves its place empty, so positions still match the list of names.
    QString out;
    for (const QVariant& n : names) {
        out += QLatin1Char('`');
        const int i = indexOfName(fieldNames, n.toString());
        if (i < 0) {
            if (missingFails)
                throw vb::Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                                QStringLiteral("lookupCode"));
            continue;
        }
        out += valueText(row.at(i));
    }
    return out;
}

void appendStoredFields(LookupArgs& a, const QString& stored, db::Connection& conn)
{
    if (!a.fields)
        return;
    // Names cannot be bound as parameters, so they must pass as plain identifiers before they are
    // joined in; extraCondition goes in as written.
    checkIdentifier(a.table);
    checkIdentifier(a.codeColumn);
    QString sql = QStringLiteral("select * from ") + a.table.trimmed() + QStringLiteral(" where ") + a.codeColumn.trimmed()
                  + QStringLiteral(" = ?");
    if (!a.extraCondition.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + a.extraCondition;
    const QVariant bind = a.type == QLatin1String("S") ? QVariant(stored) : QVariant(toDouble(stored));
    db::Recordset rs;
    rs.open(sql, conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {bind});
    QStringList names;
    QVariantList row;
    // Names are collected even when no row came back, so the values are then Null rather than the
    // fields missing.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        names << rs.fieldInfo(i).name;
        row << (rs.eof() ? QVariant() : rs.value(i));
    }
    if (a.fields->size() == 1) {
        const int i = indexOfName(names, QStringLiteral("name"));
        a.fields->append(i >= 0 ? row.at(i) : QVariant());
        return;
    }
    a.fields->append(backquoteText(*a.fields, names, row, false));
}

// Looks one code up alone: no multi-select, no result list, no window extras.
QString lookupAlone(const LookupArgs& from, const QString& code)
{
    // multiSelect stays false here, so the nested call cannot come back to this function. fields
    // is the same pointer, so values found there land in the caller's list.
    LookupArgs n;
    n.type = from.type;
    n.value = code;
    n.codeColumn = from.codeColumn;
    n.table = from.table;
    n.listQuery = from.listQuery;
    n.order = from.order;
    n.orders = from.orders;
    n.wantFields = from.wantFields;
    n.fields = from.fields;
    n.extraCondition = from.extraCondition;
    n.caption = from.caption;
    n.addRoutine = from.addRoutine;
    n.callingForm = from.callingForm;
    n.conn = from.conn;
    return lookupCode(n);
}

QString takeFirst(CodeList& list)
{
    // The collection counts from 1 and must not be empty, which both callers check first.
    const QString code = list.item(1);
    list.remove(1);
    return code;
}

} // namespace

void setPickListHook(PickListHook hook)
{
    hookSlot() = std::move(hook);
}

const PickListHook& pickListHook()
{
    return hookSlot();
}

QString controlText(const QWidget* control)
{
    return control ? control->property("text").toString() : QString();
}

QString lookupTextCode(const QString& value, const PickListSource& list, const QString& extraCondition)
{
    // These arguments are local, so what lookupCode writes into them, escaped among it, is
    // dropped: a cancelled list shows only as an empty result.
    LookupArgs la;   // type "S" by default
    la.value = value;
    la.codeColumn = list.codeColumn;
    la.table = list.table;
    la.listQuery = list.listQuery;
    la.order = list.order;
    la.orders = list.orders;
    la.extraCondition = extraCondition;
    la.caption = list.caption;
    return lookupCode(la);
}

bool callAddRoutine(const QString& name, const QVariant& listForm, const QVariant& callingForm, QWidget* returnControl)
{
    const auto fn = ui::callbackRegistry().find(name);
    if (!fn)
        return false;
    // True means the routine ran to its end, not that a record was added.
    try {
        (*fn)(QVariantList{listForm, callingForm, QVariant::fromValue(static_cast<QObject*>(returnControl))});
        return true;
    } catch (const vb::Error&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

QString lookupCode(LookupArgs& a)
{
    if (!a.conn)
        a.conn = &connectionOr(nullptr);
    // Later tests, here and in the data access routines, compare with a capital S; a small s would
    // be taken as numeric.
    a.type = a.type.toUpper();

    if (a.multiSelect) {
        if (!a.results)
            a.results = std::make_shared<CodeList>();
        // Codes left from an earlier choice go before the typed value: with A1 and B2 in results,
        // A1 is taken out and looked up, and B2 waits for the next call.
        if (!a.results->isEmpty())
            a.value = lookupAlone(a, takeFirst(*a.results));
    }

    // The data access routines bind the typed value themselves.
    if (!isValueAbsent(a.type, a.value, a.codeColumn, a.table, a.extraCondition, a.conn)) {
        const QString stored = getFieldValue(a.type, a.value, a.codeColumn, a.table, a.extraCondition, a.conn);
        if (a.wantFields)
            appendStoredFields(a, stored, *a.conn);
        return stored;
    }

    QString orderExpr = a.order;
    // "upper(name)||name" sorts by upper(name) and reports name as the current order. The
    // expression is read first, because the next line overwrites the text both come from.
    if (a.order.contains(QLatin1String("||"))) {
        orderExpr = getTokenBy(1, a.order, QStringLiteral("||"));
        a.order = getTokenBy(2, a.order, QStringLiteral("||"));
    }
    if (a.direction.trimmed().isEmpty())
        a.direction = QStringLiteral(" ASC ");

    // Counting is enough here: the window reads the rows itself, a page at a time.
    db::Recordset count;
    openRecordset(count, QStringLiteral("select count(*) from (") + a.listQuery + QStringLiteral(") vqlist"),
                  db::CursorType::Static, db::LockType::ReadOnly, a.conn, false, false);
    const long rows = count.eof() ? 0 : long(toDouble(count.value(0)));
    // With nothing to choose from, the add routine runs in place of the window, and the result is
    // empty even if it added a record.
    if (rows == 0) {
        if (!a.addRoutine.trimmed().isEmpty())
            callAddRoutine(a.addRoutine.trimmed(), QVariant(), QVariant(), a.returnControl);
        return {};
    }

    if (!pickListHook())
        throw vb::Error(5, QStringLiteral("No pick list window is registered"), QStringLiteral("lookupCode"));

    PickRequest req;
    req.multiSelect = a.multiSelect;
    req.conn = a.conn;
    req.query = a.listQuery;
    req.orderExpr = orderExpr;
    req.currentOrder = a.order;
    req.direction = a.direction;
    req.orders = a.orders;
    req.caption = a.caption;
    req.widths = a.widths;
    req.tagName = a.tagName;
    req.prevValue = a.value;
    req.addRoutine = a.addRoutine;
    req.callingForm = a.callingForm;
    req.returnControl = a.returnControl;
    req.codeField = a.multiCodeColumn;
    req.editColumn = a.editColumn;
    req.preselected = a.preselected;

    if (a.multiSelect) {
        req.results = a.results.get();
        pickListHook()(req);
        if (a.results->isEmpty()) {
            ui::noteListLeftWithoutChoice();
            return {};
        }
        // With three codes chosen, the first is returned now and two stay in results for later
        // calls.
        return lookupAlone(a, takeFirst(*a.results));
    }

    const PickResult r = pickListHook()(req);
    // added is tested before cancelled, whose default is true. The new code is read from the
    // return control and looked up afresh.
    if (r.added) {
        LookupArgs again = a;
        again.value = controlText(a.returnControl);
        again.escaped = false;
        again.preselected.clear();
        return lookupCode(again);
    }
    if (r.cancelled) {
        a.escaped = true;
        ui::noteListLeftWithoutChoice();
        return {};
    }
    // Compared without its qualifier, "item.code" as "code"; a list query that leaves the code
    // column out raises error 3265.
    const int codeAt = indexOfName(r.fieldNames, bareName(a.codeColumn));
    if (codeAt < 0)
        throw vb::Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                        QStringLiteral("lookupCode"));
    const QString result = valueText(r.row.at(codeAt));
    if (a.wantFields && a.fields)
        a.fields->append(backquoteText(*a.fields, r.fieldNames, r.row, true));
    return result;
}

} // namespace common
