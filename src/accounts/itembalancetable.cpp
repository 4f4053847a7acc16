/*
 * Opens a recordset of items with balances and rates, and gets a stock valuation total or window
 * from the sinvalue form. Without an account the balances come straight from the item table, after
 * a recalculation when a past date is asked for. With an account the quantity of each item is
 * worked out one by one, stored in the session table tempitem and read back from there. Both ways
 * share the same filter and order texts, so these may name only columns that the chosen source
 * has.
 */
#include "accounts/itembalancetable.h"

#include "accounts/balances.h"
#include "accounts/openers.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/valuation/frmValuationForms.h"
#include "session/launchers.h"

#include <QLineEdit>

namespace cmnform {

namespace {

// Each entry is the bare column name, a comma and the SQL definition of the column; a definition
// such as decimal(20,3) holds a further comma of its own.
QStringList itemTableColumns()
{
    return {QStringLiteral("code,code char(20) not null  "),     QStringLiteral("name,name varchar(200) null  "),
            QStringLiteral("active,active char(1) null  "),      QStringLiteral("grp,grp char(10) null  "),
            QStringLiteral("rate,rate decimal(20,3)  null  "),   QStringLiteral("prate,prate decimal(20,3)  null  "),
            QStringLiteral("orate,orate decimal(20,3)  null  "), QStringLiteral("balance,balance decimal(20,3) null  "),
            QStringLiteral("balance2,balance2 decimal(20,3) null  "),
            QStringLiteral("balance3,balance3 decimal(20,3) null  "),
            QStringLiteral("tmpbal,tmpbal decimal(20,3) null  "), QStringLiteral("opsrate,opsrate decimal(20,3)  null  "),
            QStringLiteral("opbal,opbal decimal(20,3) null  "),   QStringLiteral("tmpbal2,tmpbal2 decimal(20,3) null  "),
            QStringLiteral("tmpbal3,tmpbal3 decimal(20,3) null  ")};
}

} // namespace

// The two ways give different columns: the item query adds purcstval, salestval and opstval, while
// the account way returns the columns of tempitem, so field positions differ between them.
void buildItemBalanceTable(db::Recordset& rs, const QDate& date, bool withZero, const QString& account,
                           const QString& orderColumn, const QString& orderDirection, bool bySaleAccount,
                           bool consignment, const QString& groupList)
{
    db::Connection& c = *gDbConnection;
    if (rs.isOpen())
        rs.close();
    common::createSessionTable(itemTableColumns(), QStringLiteral("tempitem"), &c);
    // Item masters made by older programs may lack the opening columns.
    QStringList itemCols;
    for (const db::ColumnInfo& ci : c.knownColumns(QStringLiteral("item")))
        itemCols << ci.name.toLower();
    // A missing column is replaced by a constant under the same name, for example "0 as opbal", so
    // the select keeps its column count and the positions read below stay right.
    auto col = [&](const QString& name) {
        return itemCols.contains(name.toLower()) ? name : QStringLiteral("0 as ") + name;
    };
    const QString opening = col(QStringLiteral("opbal")) + QStringLiteral(", ") + col(QStringLiteral("opsrate"));
    const bool now = date == QDate(2099, 1, 1);
    const bool byAccount = !account.trimmed().isEmpty();
    QString filter;
    // The account way fills only balance and leaves tmpbal null in tempitem; a test on TMPBAL
    // would drop every row there, since null <> 0 is not true.
    if (!withZero)
        filter = (now || byAccount) ? QStringLiteral(" balance <>0 ") : QStringLiteral(" TMPBAL <>0 ");
    // groupList goes in as written and must bring its own brackets and quotes, as in ('A','B').
    if (!groupList.isEmpty())
        filter += filter.isEmpty() ? QStringLiteral(" grp in ") + groupList : QStringLiteral(" and grp in  ") + groupList;
    QString order;
    if (!orderColumn.isEmpty()) {
        order = QStringLiteral(" order by   ") + orderColumn;
        if (!orderDirection.isEmpty())
            order += QStringLiteral("  ") + orderDirection;
    }
    if (!byAccount) {
        if (!now)
            updateItemClosingBalances(false, date, &c, true);
        // The prefix picks three columns at once: tmpbal stands for tmpbal, tmpbal2 and tmpbal3,
        // balance for its own three.
        const QString b = date < QDate(2099, 1, 1) ? QStringLiteral("tmpbal") : QStringLiteral("balance");
        // The inner select is wrapped as items so that the where and order texts can use its
        // aliases, such as TMPBAL or purcstval, which a plain where could not see. A balance of 10
        // at a prate of 2.5 gives a purcstval of 25.
        const QString sql = QStringLiteral("select * from (select code, name, grp, rate, prate, orate, ") + b
                            + QStringLiteral(" as balance, ") + b + QStringLiteral("2 as balance2, ") + b
                            + QStringLiteral("3 as balance3, ") + opening + QStringLiteral(", ") + b + QStringLiteral(" as TMPBAL, ")
                            + b + QStringLiteral(" * prate as purcstval, ") + b + QStringLiteral(" * rate as salestval, ")
                            + b + QStringLiteral(" * orate as opstval from item) items ")
                            + (filter.isEmpty() ? QString() : QStringLiteral(" where ") + filter) + order;
        common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
        return;
    }
    {
        // Emptying and refilling are committed together, and the result is opened only after this
        // block.
        db::Transaction tx(c);
        c.execute(QStringLiteral("delete from tempitem"));
        db::Recordset items = c.openRecordset(
            QStringLiteral("select code, name, grp, rate, prate, orate, ") + opening + QStringLiteral(" from item"));
        const QDateTime cut(date, QTime(23, 59));
        for (; !items.eof(); items.moveNext()) {
            const QString code = common::toText(items.value(0));
            // This is one quantity calculation per item, so the time grows with the item master.
            double qty = getItemQtyBefore(code, cut, false, account, bySaleAccount, consignment);
            // Consignment quantities are stored with the opposite sign: -12 becomes 12.
            if (consignment)
                qty = -qty;
            c.execute(QStringLiteral("insert into tempitem (balance, code, name, grp, rate, prate, orate, opbal, opsrate, "
                                     "active) values (?,?,?,?,?,?,?,?,?,'Y')"),
                      {qty, code, items.value(1), items.value(2), items.value(3), items.value(4), items.value(5),
                       items.value(6), items.value(7)});
        }
        tx.commit();
    }
    common::openRecordset(rs,
                          QStringLiteral("select *  from tempitem ")
                              + (filter.isEmpty() ? QString() : QStringLiteral("  where    ") + filter) + order,
                          db::CursorType::Static, db::LockType::ReadOnly, &c);
}

// value is written only when valueOnly is set; otherwise the form stays on screen and value keeps
// what the caller had in it. The form's fields have to be set before start, which works from them.
void showStockValue(const QDate& date, const QString& rateBasis, bool valueOnly, double& value, const QString& group)
{
    auto* f = new sinvalue(nullptr);
    f->RETVALONLY = valueOnly;
    f->sdate = ledgerDateText(date);
    f->STOCKVALDATE = date;
    f->scode = rateBasis;
    f->grp = group;
    f->start();
    if (!valueOnly) {
        session::showScreen(f);
        return;
    }
    value = 0;
    // The total is taken from the form's text box, so it must be read before the form is deleted.
    value = common::amountFromText(f->tvalue->text().trimmed());
    delete f;
}

} // namespace cmnform
