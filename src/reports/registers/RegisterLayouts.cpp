// The register windows' column layouts, kept per kind (and per view of the
// store register) in SalergGrid, with the defaults a first opening writes.
#include "reports/registers/RegisterCore.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace registers {

// Starts from the fixed columns the view shows, then adds up to two that depend on tuning values.
// Rows come out in table order, not in the order of the view's list: BILLGROUP, say, gives 0, 3,
// 4, 5, 6, then 14 and 13 where both values are set.
QVector<LayoutRow> defaultStoreLayout(const QString& view)
{
    // Each triple is column number, width and print size, in the field order of LayoutRow, so it
    // can be appended as it stands.
    static const int all[][3] = {{0, 1500, 11}, {1, 1500, 10}, {2, 2500, 16}, {3, 2500, 20}, {4, 1500, 6},
                                 {5, 1500, 8},  {6, 2200, 10}};
    QList<int> cols;
    // Every View has a case and there is no default: a new View without one would leave cols empty
    // and get the tuning columns at most.
    switch (viewOf(view)) {
    case View::Date: cols = {1, 2, 3, 4, 5, 6}; break;
    case View::Bill: cols = {0, 2, 3, 4, 5, 6}; break;
    case View::Item: cols = {0, 1, 3, 4, 5, 6}; break;
    case View::BillGroup: cols = {0, 3, 4, 5, 6}; break;
    case View::Group: case View::Department: cols = {0, 1, 2, 3, 4, 5, 6}; break;
    case View::Party: cols = {0, 1, 2, 4, 5, 6}; break;
    case View::PartyItem: case View::ItemParty: cols = {0, 1, 4, 5, 6}; break;
    case View::Other: cols = {4, 6}; break;
    }
    QVector<LayoutRow> out;
    for (const auto& a : all)
        if (cols.contains(a[0]))
            out.append({a[0], a[1], a[2]});
    // A value of spaces alone counts as not set. Adding 14 before 13 does no harm, as the selects
    // sort by colno.
    if (!common::getTuningValue(QStringLiteral("syimblfl2ca"), QString()).trimmed().isEmpty())
        out.append({14, 1500, 10});
    if (!common::getTuningValue(QStringLiteral("syiscodefl1"), QString()).trimmed().isEmpty())
        out.append({13, 1500, 10});
    return out;
}

namespace {

// Numbers are rounded, not cut, so a stored 1499.6 gives 1500. The print size stays a variant so
// that null can still be told from 0.
QVector<LayoutRow> readLayout(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    QVector<LayoutRow> out;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    for (; !rs.eof(); rs.moveNext())
        out.append({int(std::lround(common::toDouble(rs.value(QStringLiteral("colno"))))),
                    int(std::lround(common::toDouble(rs.value(QStringLiteral("columnwidth"))))),
                    rs.value(QStringLiteral("printsize"))});
    return out;
}

// Opens no transaction and deletes nothing; each caller does both as it needs. An invalid view
// picks the statement without opt, while an empty string is still valid and is written.
void insertRows(db::Connection& c, const QString& tc, const QVariant& view, const QVector<LayoutRow>& rows)
{
    for (const LayoutRow& r : rows) {
        if (view.isValid())
            c.execute(QStringLiteral("insert into SalergGrid (tc,colno,columnwidth,printsize,opt) values (?,?,?,?,?)"),
                      {tc, double(r.colno), double(r.width), r.printsize.isNull() ? QVariant() : QVariant(common::toDouble(r.printsize)),
                       view});
        else
            c.execute(QStringLiteral("insert into SalergGrid (tc,colno,columnwidth,printsize) values (?,?,?,?)"),
                      {tc, double(r.colno), double(r.width),
                       r.printsize.isNull() ? QVariant() : QVariant(common::toDouble(r.printsize))});
    }
}

const QString kStoreSelect = QStringLiteral("select * from SalergGrid where tc=? and opt=? order by colno");
const QString kIssueSelect = QStringLiteral("select * from SalergGrid where tc=? order by colno");

}  // namespace

QVector<LayoutRow> loadStoreLayout(const QString& tc, const QString& view, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QVector<LayoutRow> rows = readLayout(c, kStoreSelect, {tc, view});
    // One stored row is enough to count as a layout; columns missing from it are not filled in
    // from the defaults.
    if (!rows.isEmpty())
        return rows;
    db::Transaction t(c);
    insertRows(c, tc, view, defaultStoreLayout(view));
    t.commit();
    // Read back rather than returned from the defaults, so that a first opening gets the same
    // colno order and conversions as later ones.
    return readLayout(c, kStoreSelect, {tc, view});
}

void saveStoreLayout(const QString& tc, const QString& view, const QVector<LayoutRow>& rows, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Delete and inserts belong to one transaction: a layout left without rows would be replaced
    // by the defaults at the next load. Saving an empty list has that same effect.
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM SalergGrid WHERE TC=? and opt=?"), {tc, view});
    insertRows(c, tc, view, rows);
    t.commit();
}

void resetStoreLayout(const QString& tc, const QString& view, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Transaction t(c);
    c.execute(QStringLiteral("Delete from SalergGrid WHERE TC=? and opt=?"), {tc, view});
    // Written at once, not left for the next load to fill in.
    insertRows(c, tc, view, defaultStoreLayout(view));
    t.commit();
}

int issueDefaultWidth(int col)
{
    // Column 1 gets 1000, column 2 gets 3000.
    return col == 2 || col == 3 || col == 9 ? 3000 : 1000;
}

namespace {

QVector<LayoutRow> issueDefaults()
{
    // Indexed by column less one, so its length must match the loop: column 1 prints at 10, column
    // 6 at 12. Column 0 gets no row.
    static const int prints[] = {10, 20, 15, 7, 8, 12};
    QVector<LayoutRow> out;
    for (int c = 1; c <= 6; ++c)
        out.append({c, issueDefaultWidth(c), prints[c - 1]});
    return out;
}

}  // namespace

QVector<LayoutRow> loadIssueLayout(const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QVector<LayoutRow> rows = readLayout(c, kIssueSelect, {tc});
    if (!rows.isEmpty())
        return rows;
    db::Transaction t(c);
    // The invalid variant makes insertRows leave opt out, as issue layouts have no view.
    insertRows(c, tc, QVariant(), issueDefaults());
    t.commit();
    return readLayout(c, kIssueSelect, {tc});
}

void saveIssueLayout(const QString& tc, const QVector<LayoutRow>& rows, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Transaction t(c);
    // Matches on the code alone, whatever opt a row holds.
    c.execute(QStringLiteral("DELETE FROM SalergGrid WHERE TC=?"), {tc});
    insertRows(c, tc, QVariant(), rows);
    t.commit();
}

void resetIssueLayout(const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Transaction t(c);
    c.execute(QStringLiteral("Delete from SalergGrid WHERE TC=?"), {tc});
    insertRows(c, tc, QVariant(), issueDefaults());
    t.commit();
}

}  // namespace registers
