#include "accounts/ledger.h"

#include "accounts/worktables.h"
#include "platform/db/Cursor.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "controls/msgform.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/stock/StockMovement.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace cmnform {

namespace {

QString lit(const QString& text)
{
    return QLatin1Char('\'') + common::sqlEscape(text) + QLatin1Char('\'');
}

// The first moment after the given day: "vdate < this" takes the whole day.
QString afterDay(const QDate& day)
{
    return common::sqlDate(QDateTime(day.addDays(1), QTime(0, 0)));
}

QString signedFactor()
{
    return common::sqlIif(QStringLiteral("drcr='C'"), QStringLiteral("-1"), QStringLiteral("1"));
}

// PostgreSQL's case-blind text hashes and compares through lower() on every
// call: there the whole-ledger sums test the side and group the account as
// plain text (the lower-case code is the same group), and meet the master
// by that key. citext keeps no trailing blanks, so no trimming is needed.
bool plainTextSums(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres && !c.pgTextKeyed();
}

// Each account's signed sum of lines dated before the end of asOn (and in
// codeList when given), one row per account: acode, closbal.
QString accountSums(db::Connection& c, const QDate& asOn, const QString& codeList)
{
    QString lines = QStringLiteral(" vdate < ") + afterDay(asOn) + QLatin1Char(' ');
    if (!codeList.isEmpty())
        lines += QStringLiteral(" and acode in ( ") + codeList + QStringLiteral(" )");
    // There the lines are summed per exact spelling first (plain text hashes
    // cheaply), and those sums, a spelling or two an account, folded to the
    // account by the lower-case code.
    if (plainTextSums(c))
        return QStringLiteral("select min(e.acode) as acode, lower(e.acode) as ak, sum(e.closbal) as closbal from ("
                              "select acode::text as acode, sum(case when drcr::text in ('C','c') then -amt else amt "
                              "end) as closbal from accounts where ")
               + lines + QStringLiteral(" group by 1) e group by lower(e.acode)");
    return QStringLiteral("select acode, sum(amt * ") + signedFactor() + QStringLiteral(") as closbal from accounts where ")
           + lines + QStringLiteral(" group by acode");
}

// The join of those sums (as accounts) to the master.
QString accountSumsJoin(db::Connection& c)
{
    return plainTextSums(c) ? QStringLiteral("accounts.ak = lower(client.code::text)")
                            : QStringLiteral("accounts.acode=client.code");
}

double numberOf(const QVariant& v)
{
    return v.isNull() ? 0.0 : common::toDouble(v);
}

// The lines of the period in the ledger's order.
QString ledgerOrder(long orderMode, const QString& direction)
{
    return QStringLiteral(" order by vdate ") + (orderMode == 1 ? QStringLiteral(",Billno,VCODE") : QStringLiteral(",VCODE"))
           + QStringLiteral(",tc  ") + direction;
}

} // namespace

TypeFilter TypeFilter::narrowedTo(const QStringList& chosen) const
{
    TypeFilter out;
    out.narrowed = true;
    for (const QString& c : chosen)
        if (!narrowed || codes.contains(c))
            out.codes << c;
    return out;
}

QString TypeFilter::condition() const
{
    if (!narrowed)
        return QString();
    if (codes.isEmpty())
        return QStringLiteral(" 1 = 0");
    QStringList quoted;
    for (const QString& c : codes)
        quoted << lit(c.trimmed());
    return QStringLiteral("  TC IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString ledgerWhere(const QString& acode, const QDate& from, const QDate& to, const QString& extra)
{
    QString w = QStringLiteral(" where  acode = ") + lit(acode) + QStringLiteral(" and vdate>=  ")
                + common::sqlDate(QDateTime(from, QTime(0, 0))) + QStringLiteral(" and vdate<  ") + afterDay(to);
    if (!extra.trimmed().isEmpty())
        w += QStringLiteral(" and ") + extra + QLatin1Char(' ');
    return w;
}

QString ledgerDetailColumns()
{
    return QStringLiteral("vdate,'' as vamtd,'' as vamtc,'' as vbal,narr2,'' as vbillno,narr,vcode,tc,cacode,'' as "
                          "vchqdt,billno,amt,drcr,chqno,chqdt,bank,refno,rectno,grp,sgrp,acode,active");
}

QString ledgerQuery(db::Connection& c, const QString& acode, const QDate& from, const QDate& to,
                    const QString& direction, const QString& extraCondition, bool monthly, bool daily, bool showAll,
                    long orderMode, QString* countSql, const QString& columns, const QString& joins)
{
    const QString w = ledgerWhere(acode, from, to, extraCondition);
    const QString order = ledgerOrder(orderMode, direction);
    const QString debit = QStringLiteral("drcr='D'");
    QString sql;
    if (monthly) {
        const QString m = common::sqlDatePart(QStringLiteral("month"), QStringLiteral("vdate"));
        sql = QStringLiteral(" select ") + m + QStringLiteral(" as date1 , sum(amt * ")
              + common::sqlIif(debit, QStringLiteral("1"), QStringLiteral("-1")) + QStringLiteral(") as balance, sum(amt * ")
              + common::sqlIif(debit, QStringLiteral("1"), QStringLiteral("0")) + QStringLiteral(") as debit, sum(amt * ")
              + common::sqlIif(QStringLiteral("drcr='C'"), QStringLiteral("1"), QStringLiteral("0"))
              + QStringLiteral(") as Credit from accounts ") + w + QStringLiteral(" group by ") + m;
    } else if (daily) {
        const QString d = common::sqlDatePart(QStringLiteral("day"), QStringLiteral("vdate"));
        sql = QStringLiteral(" select ") + d + QStringLiteral(" as date1 , sum(amt * ")
              + common::sqlIif(debit, QStringLiteral("1"), QStringLiteral("-1"))
              + QStringLiteral(") as balance from accounts ") + w + QStringLiteral(" group by ") + d;
    } else {
        // The netted ledger nets these lines (nettedLedger).
        const QString shown = columns.isEmpty() || !showAll ? ledgerDetailColumns() : columns;
        sql = QStringLiteral("select ") + shown + QStringLiteral("  from accounts ") + joins + w + order;
        if (countSql)
            *countSql = QStringLiteral("select count(*) from accounts ") + w;
    }
    return sql;
}

namespace {

// A line's code or mark as the netting compares it: trimmed, in either case
// (no new text made for it).
bool sameMark(const QString& a, QStringView b)
{
    return QStringView(a).trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

db::Recordset nettedLedger(db::Connection& c, const QString& acode, const QDate& from, const QDate& to,
                           const QString& direction, const QString& extraCondition, long orderMode)
{
    // The lines come in the ledger's order, so a voucher's lines are
    // neighbours and its row keeps the place of its first line: the rows
    // are netted as they are read and need no second sort.
    const auto lines = common::openCursor(QStringLiteral("select ") + ledgerDetailColumns()
                                              + QStringLiteral("  from accounts ")
                                              + ledgerWhere(acode, from, to, extraCondition)
                                              + ledgerOrder(orderMode, direction),
                                          {}, &c);
    db::Recordset out;
    for (int i = 0; i < lines->fieldCount(); ++i) {
        const db::FieldInfo& f = lines->fieldInfo(i);
        out.appendField(f.name, f.type, f.definedSize);
    }
    out.openInMemory();
    const auto at = [&](const char* name) { return lines->fieldIndex(QString::fromLatin1(name)); };
    const int iCode = at("vcode"), iTc = at("tc"), iAmt = at("amt"), iSide = at("drcr"), iNarr = at("narr"),
              iNarr2 = at("narr2");
    const int trimmed[] = {at("billno"), at("rectno"), at("refno")};

    QVector<QVariant> row;
    QString prevCode, prevTc;
    double signedSum = 0, keptAmt = 0;
    int count = 0;
    const auto flush = [&] {
        if (count == 0)
            return;
        // A voucher of more than one line shows the side and size of its net.
        if (count > 1) {
            row[iSide] = signedSum < 0 ? QStringLiteral("C") : QStringLiteral("D");
            row[iAmt] = std::fabs(signedSum);
        }
        out.appendRecord(row);
    };
    while (lines->next()) {
        const QString code = common::toText(lines->value(iCode));
        const QString tc = common::toText(lines->value(iTc));
        const double amt = numberOf(lines->value(iAmt));
        const double signedAmt = sameMark(common::toText(lines->value(iSide)), u"C") ? -amt : amt;
        if (count > 0 && sameMark(code, QStringView(prevCode).trimmed())
            && sameMark(tc, QStringView(prevTc).trimmed())) {
            signedSum += signedAmt;
            ++count;
            // The largest line's narrations stand for the voucher.
            if (std::fabs(amt) >= keptAmt) {
                keptAmt = std::fabs(amt);
                row[iNarr] = lines->value(iNarr);
                row[iNarr2] = lines->value(iNarr2);
            }
            continue;
        }
        flush();
        // A fresh row: the one before is shared with the table now, and
        // resizing it would copy it first.
        QVector<QVariant> next;
        next.reserve(lines->fieldCount());
        for (int i = 0; i < lines->fieldCount(); ++i)
            next << lines->value(i);
        row = std::move(next);
        for (int i : trimmed)
            if (i >= 0)
                row[i] = common::toText(row[i]).trimmed();
        row[iAmt] = amt;
        signedSum = signedAmt;
        keptAmt = std::fabs(amt);
        count = 1;
        prevCode = code;
        prevTc = tc;
    }
    flush();
    if (out.recordCount() > 0)
        out.moveFirst();
    return out;
}

void buildLedgerTable(db::Recordset& rs, const QString& acode, const QDate& from, const QDate& to,
                      const QString& direction, const QString& extraCondition, bool monthly, bool daily,
                      bool showAll, long orderMode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (rs.isOpen())
        rs.close();
    if (!monthly && !daily && !showAll) {
        rs = nettedLedger(c, acode, from, to, direction, extraCondition, orderMode);
        return;
    }
    const QString sql = ledgerQuery(c, acode, from, to, direction, extraCondition, monthly, daily, showAll, orderMode);
    common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
}

double getGroupBalance(const QString& group, const QDate& asOn, const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString tail = extraCondition.trimmed().isEmpty() ? QStringLiteral(" ")
                                                            : QStringLiteral(" and ") + extraCondition;
    db::Recordset rs;
    common::openRecordset(rs,
                          QStringLiteral("select sum(accounts.amt * (") + signedFactor()
                              + QStringLiteral(") ) from accounts left outer join client on accounts.acode=client.code "
                                               "where client.grp=")
                              + lit(group) + QStringLiteral(" and vdate< ") + afterDay(asOn) + QLatin1Char(' ') + tail,
                          db::CursorType::Static, db::LockType::ReadOnly, &c);
    return rs.eof() ? 0.0 : numberOf(rs.value(0));
}

void openTrialBalanceRecordset(db::Recordset& rs, const QDate& asOn, bool showZero, const QString& group,
                               const QString& subGroup, QString& orderColumn, const QString& orderDirection,
                               const QString& codeList, const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (rs.isOpen())
        rs.close();
    const QString sum = QStringLiteral(" sum(amt * ") + signedFactor() + QStringLiteral(") ");
    QString master;
    if (!subGroup.isEmpty())
        master += QStringLiteral(" and client.sgrp=") + lit(subGroup) + QLatin1Char(' ');
    if (!group.isEmpty())
        master += QStringLiteral(" and client.grp=") + lit(group) + QLatin1Char(' ');
    if (orderColumn.trimmed().compare(QLatin1String("GRP"), Qt::CaseInsensitive) == 0)
        orderColumn = QStringLiteral("client.grp");
    const QString order = orderColumn.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(" order by ") + orderColumn + QLatin1Char(' ') + orderDirection;
    QString sql;
    if (extraCondition.trimmed().isEmpty()) {
        // Each account's lines are summed first, then the few sums meet the
        // master: no line is joined to it or sorted by its texts. The sums
        // keep the name accounts, so an order column of accounts still reads.
        sql = QStringLiteral("select accounts.acode, client.name, accounts.closbal, client.GRP from (")
              + accountSums(c, asOn, codeList) + QStringLiteral(") accounts left outer join client on ")
              + accountSumsJoin(c) + QStringLiteral(" where 1=1 ") + master
              + (showZero ? QString() : QStringLiteral(" and accounts.closbal <> 0 ")) + order;
    } else {
        // An extra condition may name the master's columns: every line meets it.
        QString cond = QStringLiteral(" accounts.vdate < ") + afterDay(asOn) + QStringLiteral("  ") + master;
        if (!codeList.isEmpty())
            cond += QStringLiteral(" and acode in ( ") + codeList + QStringLiteral(" )");
        cond += QStringLiteral(" and ") + extraCondition;
        sql = QStringLiteral("select accounts.acode,client.name, ") + sum
              + QStringLiteral(" as closbal,CLIENT.GRP  from accounts left outer join client on "
                               "accounts.acode=client.code  where ")
              + cond + QStringLiteral(" group by accounts.acode,client.name,CLIENT.GRP ");
        if (!showZero)
            sql += QStringLiteral(" having ") + sum + QStringLiteral(" <> 0 ");
        sql += order;
    }
    const stockrep::NoJit noJit(c);
    const stockrep::SortMemory sortMemory(c);
    common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
}

double getAccountCreditTotal(const QString& acode, const QDate& asOn, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs;
    common::openRecordset(rs,
                          QStringLiteral("select sum(amt) from accounts  where acode=") + lit(acode)
                              + QStringLiteral(" and drcr='C'  AND VDATE<  ") + afterDay(asOn),
                          db::CursorType::Static, db::LockType::ReadOnly, &c);
    return rs.eof() ? 0.0 : numberOf(rs.value(0));
}

void buildGroupTrialTable(db::Recordset& rs, const QString& group, const QDate& asOn, bool showZero,
                          const QString& orderColumn, const QString& orderDirection, const QString& extraCondition,
                          db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    fillGroupTrialTable(rs, groupTrialBalances(asOn, extraCondition, &c), group, asOn, showZero, orderColumn,
                        orderDirection, &c);
}

QHash<QString, double> groupTrialBalances(const QDate& asOn, const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Every group's balance in one reading of the lines (the lines of an
    // account missing from the master count in no group). Without an extra
    // condition the lines are summed per account first and only those sums
    // meet the master; a condition may name the master's columns, so then
    // every line meets it.
    const QString sql =
        extraCondition.trimmed().isEmpty()
            ? QStringLiteral("select client.grp, sum(accounts.closbal) from (") + accountSums(c, asOn, QString())
                  + QStringLiteral(") accounts inner join client on ") + accountSumsJoin(c)
                  + QStringLiteral(" group by client.grp")
            : QStringLiteral("select client.grp, sum(accounts.amt * (") + signedFactor()
                  + QStringLiteral(") ) from accounts inner join client on accounts.acode=client.code where vdate< ")
                  + afterDay(asOn) + QStringLiteral(" and ") + extraCondition + QStringLiteral(" group by client.grp");
    QHash<QString, double> balances;
    const stockrep::NoJit noJit(c);
    const stockrep::SortMemory sortMemory(c);
    db::Recordset sums;
    common::openRecordset(sums, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
    for (; !sums.eof(); sums.moveNext())
        balances[common::toText(sums.value(0)).trimmed().toUpper()] += numberOf(sums.value(1));
    return balances;
}

void fillGroupTrialTable(db::Recordset& rs, const QHash<QString, double>& balances, const QString& group,
                         const QDate& asOn, bool showZero, const QString& orderColumn, const QString& orderDirection,
                         db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (rs.isOpen())
        rs.close();
    ensureGroupTrialTable(c);
    common::msgform progress;
    progress.setWindowTitle(QStringLiteral("Working...."));
    progress.show();
    progress.refresh();
    // One row per group of the master.
    db::Recordset groups;
    common::openRecordset(groups, QStringLiteral("select code,name,subgrp from pgroup "), db::CursorType::Static,
                          db::LockType::ReadOnly, &c);
    QList<QVariantList> rows;
    for (; !groups.eof(); groups.moveNext()) {
        const QString code = common::toText(groups.value(0));
        rows << QVariantList{code, common::toText(groups.value(1)), common::toText(groups.value(2)),
                             balances.value(code.trimmed().toUpper())};
    }
    groups.close();
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("delete from tmpgtrial"));
        for (const QVariantList& r : rows)
            c.execute(QStringLiteral("insert into tmpgtrial (code, name, grp, balance) values (?,?,?,?)"), r);
        tx.commit();
    }
    progress.close();
    QString filter;
    if (!showZero && asOn == openEndDate())
        filter = QStringLiteral(" balance <>0 ");
    if (!group.isEmpty())
        filter += (filter.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral(" grp = ") + lit(group);
    if (!filter.isEmpty())
        filter = QStringLiteral(" where ") + filter;
    QString sql = QStringLiteral("select * from tmpgtrial ") + filter;
    if (!orderColumn.trimmed().isEmpty())
        sql += QStringLiteral(" order by   ") + orderColumn + QStringLiteral("  ") + orderDirection;
    common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
}

} // namespace cmnform
