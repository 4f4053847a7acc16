#include "reports/ledger/StockPosition.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"
#include "platform/db/TextCompare.h"
#include "reports/stock/StockMovement.h"
#include "platform/vb/Rounding.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace ledgerrep {

namespace {

QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

QString amt(double v)
{
    return common::formatAmount(v == 0 ? 0.0 : v);
}

// An amount rounded to the two decimals it is shown with (halves away
// from zero), so sums are sums of the figures shown.
double cents(double v)
{
    return vb::roundHalfUp(v, 2);
}

QString plain(double v)
{
    return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

// The day bound: everything before the next midnight belongs to the day.
QString endOfDay(const QDate& d)
{
    return common::sqlDateTime(QDateTime(d.addDays(1), QTime(0, 0)));
}

struct Rate {
    double qty = 0;
    double value = 0;
    double rate() const { return qty > 0 && value > 0 ? value / qty : 0; }
};

// A store's receipt sums of one item in two periods: `within` dated before
// the bound and, when the start is not before 1800, not before the start;
// `earlier` dated before the start, when asked for.
struct PeriodRates {
    Rate within, earlier;
};

// The marks of the lines the average rate sums, spelt for the comparison:
// on PostgreSQL's case-blind text the marks are met by their spellings as
// plain text, which costs no SQL function per line.
QString marksIn(const QString& mark, const QStringList& marks, bool plainPg)
{
    QStringList out;
    for (const QString& m : marks) {
        if (!plainPg)
            out << QLatin1Char('\'') + m + QLatin1Char('\'');
        else
            for (const QString& v : stockrep::caseSpellings(m))
                out << QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    if (out.size() == 1)
        return mark + QStringLiteral(" = ") + out[0];
    return mark + QStringLiteral(" in (") + out.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString boughtMarks(const QString& mark, bool plainPg)
{
    return marksIn(mark, {QStringLiteral("PU"), QStringLiteral("IO"), QStringLiteral("OI")}, plainPg);
}

// One period's three sums of the average rate over lines whose columns are
// `line`.qty and so on and whose mark is `mark`: the quantity, the value of
// the lines with a rate of their own and the quantity of those without,
// priced at the item's purchase rate once per item after the sums. Store
// opening stock counts in the average as it does in the stock movement: its
// quantity at its own rate (else the item's purchase rate), with its tax. A
// line outside the period (when `inPeriod` is given) adds nothing.
QStringList periodSums(const QString& line, const QString& mark, bool plainPg, const QString& inPeriod)
{
    const auto col = [&](const char* name) { return nz(line + QLatin1String(name)); };
    const QString rated = col("rate") + QStringLiteral(" > 0");
    const QString opening = marksIn(mark, {QStringLiteral("OI")}, plainPg);
    const QString withTax = QStringLiteral(" * (100 + ") + col("taxp") + QStringLiteral(") / 100.0");
    const QString ratedValue = QStringLiteral("(")
                               + common::sqlIif(opening, col("qty") + QStringLiteral(" * ") + col("rate"), col("amt"))
                               + QStringLiteral(")") + withTax;
    const QString unratedQty = common::sqlIif(opening, col("qty") + withTax, col("qty"));
    const QString and_ = inPeriod.isEmpty() ? QString() : inPeriod + QStringLiteral(" and ");
    const auto sumIf = [](const QString& cond, const QString& expr) {
        const QString term = cond.isEmpty() ? expr : common::sqlIif(cond, expr, QStringLiteral("0"));
        return QStringLiteral("sum(") + term + QLatin1Char(')');
    };
    return {sumIf(inPeriod, col("qty")), sumIf(and_ + rated, ratedValue),
            sumIf(and_ + QStringLiteral("not (") + rated + QLatin1Char(')'), unratedQty)};
}

// The value of a period's sums at the item's purchase rate.
Rate rateOf(double qty, double ratedValue, double unratedQty, double prate)
{
    Rate r;
    r.qty = qty;
    r.value = ratedValue + unratedQty * prate;
    return r;
}

// Receipts (PU), item openings (IO) and store opening stock (OI) of the store, per item, dated before
// `before`; the periods split at `from` in the one read.
QHash<QString, PeriodRates> purchaseRates(const QString& store, const QDateTime& from, const QDateTime& before,
                                          const QString& item, bool withEarlier, db::Connection& c)
{
    const bool keyed = stockrep::keyedText(&c);
    // On PostgreSQL's case-blind text the lower-case code as plain text is
    // the same group without a SQL comparison per line, and the store and
    // the marks are met by their spellings as plain text.
    const bool plainPg = !keyed && c.engine() == db::Engine::Postgres;
    const QString mark = plainPg ? stockrep::markColumnText(c, QStringLiteral("tc"), 2) : QStringLiteral("StoreBillTr.tc");
    const QString line = QStringLiteral("StoreBillTr.");
    const bool bounded = from.isValid() && from.date() >= QDate(1800, 1, 1);
    const bool split = withEarlier && from.isValid();
    const QString start = common::sqlDateTime(from);
    QStringList sumList =
        periodSums(line, mark, plainPg, bounded ? QStringLiteral("StoreBillTr.StoreDate >= ") + start : QString());
    if (split)
        sumList += periodSums(line, mark, plainPg, QStringLiteral("StoreBillTr.StoreDate < ") + start);
    const QString code = plainPg ? QStringLiteral("lower(StoreBillTr.icode::text)")
                                 : stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.icode"));
    QStringList named;
    for (int i = 0; i < sumList.size(); ++i)
        named << sumList[i] + QStringLiteral(" as s%1").arg(i);
    QString sums = QStringLiteral("select max(StoreBillTr.icode%1) as icode, %2 from StoreBillTr where ")
                       .arg(keyed || plainPg ? QStringLiteral("::text") : QString(), named.join(QStringLiteral(", ")));
    QVariantList binds;
    const QStringList stores = plainPg ? stockrep::caseSpellings(store.trimmed()) : QStringList();
    if (stores.isEmpty()) {
        sums += QStringLiteral("StoreBillTr.gcode = ? ");
        binds << store.trimmed();
    } else {
        sums += QStringLiteral("StoreBillTr.gcode::text in (%1) ")
                    .arg(QStringList(stores.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& sp : stores)
            binds << sp;
    }
    // A start after the bound reads its earlier lines up to the start.
    sums += QStringLiteral("and %1 and StoreBillTr.StoreDate < %2 ")
                .arg(boughtMarks(mark, plainPg), common::sqlDateTime(split && from > before ? from : before));
    if (bounded && !split)
        sums += QStringLiteral("and StoreBillTr.StoreDate >= ") + start + QLatin1Char(' ');
    if (!item.isNull()) {
        sums += QStringLiteral("and StoreBillTr.icode = ? ");
        binds << item;
    }
    sums += QStringLiteral("group by ") + code;
    // The master's code stands first in the join: a summed code carries no
    // comparison rule of its own on SQLite, so the master's (case-blind, and
    // its key's) decides.
    QStringList columns{QStringLiteral("s.icode"), nz(QStringLiteral("MediMast.prate"))};
    for (int i = 0; i < sumList.size(); ++i)
        columns << QStringLiteral("s.s%1").arg(i);
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from (") + sums
                        + QStringLiteral(") s left outer join MediMast on MediMast.code = s.icode");
    QHash<QString, PeriodRates> out;
    db::Cursor rs(c, sql, binds);
    const auto at = [&rs](int i) { return common::toDouble(rs.value(i)); };
    while (rs.next()) {
        PeriodRates r;
        r.within = rateOf(at(2), at(3), at(4), at(1));
        if (split)
            r.earlier = rateOf(at(5), at(6), at(7), at(1));
        out.insert(key(common::toText(rs.value(0))), r);
    }
    return out;
}

struct ItemFigures {
    QString group, code;
    double openQty = 0, recQty = 0, issQty = 0, openAmt = 0, recAmt = 0, issAmt = 0;
    double rate = 0, prate = 0, taxp = 0;
    bool inMaster = false;
    QString name;
    // The average rate's sums of the period and before it, when the main read gives them.
    double rateSums[6] = {0, 0, 0, 0, 0, 0};
};

// The rows of the position read from the store's kept balances: each
// balance row as opening (oq, oa), and each line of the store dated from
// the earlier of the start and the end's bound on taken off the opening and,
// inside the period, counted as received (rq, ra) or issued (iq, ia); n
// counts the lines dated before the end. The sums of those lines, per group
// and item (a missing group or code is blank, as in the balances).
QString balanceLines(const PosParams& p, const QDateTime& fromBound, const QDateTime& endBound, QVariantList& binds,
                     db::Connection& c)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString coll = QStringLiteral(" collate ") + QLatin1String(db::kTextCollation);
    const QString txt = pg ? QStringLiteral("::text") : QString();
    const auto keyed = [&](const QString& col) { return pg ? col : col + coll; };
    const QStringList figures = posting::balanceFigureColumns();
    QString kept = QStringLiteral("select %1 as igrp, %2 as icode, b.%3 as oq, b.%4 as oa, 0 as rq, 0 as ra, 0 as iq, 0 as ia, "
                                  "b.nlines as n from %5 b where ")
                       .arg(keyed(QStringLiteral("b.igrp")), keyed(QStringLiteral("b.icode")), figures[0], figures.last(),
                            QLatin1String(posting::kStockBalanceTable));
    const auto meet = [&](const QString& col, const char* op) {
        return pg ? QStringLiteral("lower(%1) %2 lower(?)").arg(col, QLatin1String(op))
                  : QStringLiteral("%1 %2 ?%3").arg(col, QLatin1String(op), coll);
    };
    QString where = meet(QStringLiteral("b.gcode"), "=");
    QVariantList keptBinds{p.store};
    QString lineWhere = QStringLiteral("StoreBillTr.gcode = ? ");
    QVariantList lineBinds{p.store};
    if (!p.group.isEmpty()) {
        where += QStringLiteral(" and ") + meet(QStringLiteral("b.igrp"), "=");
        keptBinds << p.group.trimmed();
        lineWhere += QStringLiteral("and StoreBillTr.igrp = ? ");
        lineBinds << p.group.trimmed();
    }
    if (!p.fromItem.trimmed().isEmpty()) {
        where += QStringLiteral(" and ") + meet(QStringLiteral("b.icode"), ">=");
        keptBinds << p.fromItem;
        lineWhere += QStringLiteral("and StoreBillTr.icode >= ? ");
        lineBinds << p.fromItem;
    }
    if (!p.toItem.trimmed().isEmpty()) {
        where += QStringLiteral(" and ") + meet(QStringLiteral("b.icode"), "<=");
        keptBinds << p.toItem;
        lineWhere += QStringLiteral("and StoreBillTr.icode <= ? ");
        lineBinds << p.toItem;
    }
    const QDateTime lower = fromBound.isValid() && fromBound < endBound ? fromBound : endBound;
    const QString start = common::sqlDateTime(fromBound), end = common::sqlDateTime(endBound);
    const QString inPeriod = QStringLiteral("l.d >= %1 and l.d < %2").arg(start, end);
    const QString later =
        QStringLiteral("select l.igrp, l.icode, -(l.sg * l.q), -(l.sg * l.a), "
                       "case when %1 and l.sg > 0 then l.q else 0 end, case when %1 and l.sg > 0 then l.a else 0 end, "
                       "case when %1 and l.sg < 0 then l.q else 0 end, case when %1 and l.sg < 0 then l.a else 0 end, "
                       "case when l.d < %8 then 0 else -1 end from (select coalesce(StoreBillTr.igrp%2, '') as igrp, "
                       "coalesce(StoreBillTr.icode%2, '') as icode, StoreBillTr.StoreDate as d, "
                       "%3 as sg, %4 as q, %5 as a from StoreBillTr where %6and StoreBillTr.StoreDate >= %7) l")
            .arg(inPeriod, txt, vqCOMMON::getStockSignSql(), nz(QStringLiteral("StoreBillTr.qty")),
                 nz(QStringLiteral("StoreBillTr.amt")), lineWhere, common::sqlDateTime(lower), end);
    binds << keptBinds << lineBinds;
    return QStringLiteral("from (") + kept + where + QStringLiteral(" union all ") + later + QStringLiteral(") t ");
}

} // namespace

const QStringList& valuationNames()
{
    static const QStringList names = {QStringLiteral("None"),
                                      QStringLiteral("Sale Rate"),
                                      QStringLiteral("Purchase Rate"),
                                      QStringLiteral("Sale Rate + Tax Percentage"),
                                      QStringLiteral("Purchase Rate + Tax Percentage"),
                                      QStringLiteral("Average Rate"),
                                      QStringLiteral("Amount")};
    return names;
}

PosValuation valuationFromText(const QString& text)
{
    const QString t = key(text);
    for (int i = 0; i < valuationNames().size(); ++i)
        if (t == valuationNames()[i].toUpper())
            return PosValuation(i);
    return PosValuation::Other;
}

double getpurrate(const QDateTime& to, const QString& item, const QDateTime& from, const QString& store,
                  db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    // A bound of a whole minute counts to the end of that minute.
    const auto rates = purchaseRates(store, from, to.addSecs(60 - to.time().second()), item, false, c);
    return rates.isEmpty() ? 0 : rates.begin()->within.rate();
}

PosResult runStockPosition(const PosParams& p, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    stockrep::NoJit noJit(c);
    const stockrep::SortMemory sortMemory(c);
    const PosValuation valuation = valuationFromText(p.valuation);
    const QDateTime fromBound(p.from, QTime(0, 0));
    const QString from = common::sqlDateTime(fromBound);
    // The sign is worked out once per line in the inner select.
    auto sumIf = [](const QString& cond, const QString& expr) {
        return QStringLiteral("sum(") + common::sqlIif(cond, expr, QStringLiteral("0")) + QStringLiteral(")");
    };
    const bool keyed = stockrep::keyedText(&c);
    // PostgreSQL's case-blind text hashes and compares through lower() on
    // every call: there the lines are summed per exact spelling as plain
    // text, and those sums (a spelling or two per item) folded to the item
    // by the lower-case code.
    const bool plainPg = !keyed && c.engine() == db::Engine::Postgres;
    const QString grpKey = stockrep::keyOf(keyed, QStringLiteral("t.igrp"));
    const QString codeKey = stockrep::keyOf(keyed, QStringLiteral("t.icode"));
    const QString txt = keyed || plainPg ? QStringLiteral("::text") : QString();
    const QString before = QStringLiteral("t.d < ") + from;
    const QString inRange = QStringLiteral("t.d >= ") + from;
    QStringList lineSums{sumIf(before, QStringLiteral("t.sg * t.q")),
                           // Amounts count with the line's sign; a line of sign 0 is neither receipt nor issue.
                           sumIf(before, QStringLiteral("t.sg * t.a")),
                           sumIf(inRange + QStringLiteral(" and t.sg > 0"), QStringLiteral("t.q")),
                           sumIf(inRange + QStringLiteral(" and t.sg > 0"), QStringLiteral("t.a")),
                           sumIf(inRange + QStringLiteral(" and t.sg < 0"), QStringLiteral("t.q")),
                           sumIf(inRange + QStringLiteral(" and t.sg < 0"), QStringLiteral("t.a"))};
    // On PostgreSQL the whole store is read anyway: the average rate's sums
    // come in the same read where its receipts all lie among these lines
    // (every group, a start not after the end), per item over its groups.
    const QDateTime endBound(p.to.addDays(1), QTime(0, 0));
    // The store's kept balances, less its lines from the start on, give the
    // opening; those lines alone give the period: the store's earlier lines
    // are not read, where the lines from the start on are few and the kept
    // rows are trusted.
    const bool fromBalances =
        !keyed && !c.knownColumns(QString::fromLatin1(posting::kStockBalanceTable)).isEmpty()
        && posting::keptBalancesTrusted(c)
        && posting::fewLinesFrom(c, p.store,
                                 common::sqlDateTime(fromBound.isValid() && fromBound < endBound ? fromBound : endBound));
    const bool ratesInLines = !fromBalances && plainPg && valuation == PosValuation::AverageRate && p.group.isEmpty()
                              && p.from >= QDate(1800, 1, 1) && fromBound <= endBound;
    QString lines = QStringLiteral("from (select StoreBillTr.igrp%4 as igrp, StoreBillTr.icode%4 as icode, "
                                   "StoreBillTr.StoreDate as d, %1 as sg, %2 as q, %3 as a%5 from StoreBillTr where ")
                        .arg(vqCOMMON::getStockSignSql(), nz(QStringLiteral("StoreBillTr.qty")),
                             nz(QStringLiteral("StoreBillTr.amt")), plainPg ? txt : QString(),
                             ratesInLines ? QStringLiteral(", %1 as tc, StoreBillTr.qty, StoreBillTr.amt, StoreBillTr.rate, "
                                                           "StoreBillTr.taxp")
                                                .arg(stockrep::markColumnText(c, QStringLiteral("tc"), 2))
                                          : QString());
    QVariantList binds;
    // On citext the store is met by its spellings as plain text where it has
    // few: the whole ledger is read, and a case-blind comparison per line
    // would fold both sides each time.
    const QStringList spellings = plainPg ? stockrep::caseSpellings(p.store.trimmed()) : QStringList();
    if (spellings.isEmpty()) {
        lines += QStringLiteral("StoreBillTr.gcode = ? ");
        binds << p.store;
    } else {
        lines += QStringLiteral("StoreBillTr.gcode::text in (%1) ")
                     .arg(QStringList(spellings.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& sp : spellings)
            binds << sp;
    }
    if (!p.group.isEmpty()) {
        lines += QStringLiteral("and StoreBillTr.igrp = ? ");
        binds << p.group.trimmed();
    }
    if (!p.fromItem.trimmed().isEmpty()) {
        lines += QStringLiteral("and StoreBillTr.icode >= ? ");
        binds << p.fromItem;
    }
    if (!p.toItem.trimmed().isEmpty()) {
        lines += QStringLiteral("and StoreBillTr.icode <= ? ");
        binds << p.toItem;
    }
    lines += QStringLiteral("and StoreBillTr.StoreDate < ") + endOfDay(p.to) + QStringLiteral(") t ");
    if (fromBalances) {
        lineSums = QStringList{QStringLiteral("sum(t.oq)"), QStringLiteral("sum(t.oa)"), QStringLiteral("sum(t.rq)"),
                               QStringLiteral("sum(t.ra)"), QStringLiteral("sum(t.iq)"), QStringLiteral("sum(t.ia)"),
                               QStringLiteral("sum(t.n)")};
        binds.clear();
        lines = balanceLines(p, fromBound, endBound, binds, c);
    }
    QString sql;
    if (plainPg) {
        QStringList named, folded;
        for (int i = 0; i < lineSums.size(); ++i) {
            named << lineSums[i] + QStringLiteral(" as s%1").arg(i);
            folded << QStringLiteral("sum(e.s%1)").arg(i);
        }
        if (ratesInLines) {
            const QString bought = QStringLiteral(" and ") + boughtMarks(QStringLiteral("t.tc"), true);
            const QStringList rateSums = periodSums(QStringLiteral("t."), QStringLiteral("t.tc"), true, inRange + bought)
                                         + periodSums(QStringLiteral("t."), QStringLiteral("t.tc"), true, before + bought);
            for (int i = 0; i < rateSums.size(); ++i) {
                named << rateSums[i] + QStringLiteral(" as r%1").arg(i);
                folded << QStringLiteral("sum(sum(e.r%1)) over (partition by lower(e.icode))").arg(i);
            }
        }
        sql = QStringLiteral("select max(e.igrp), max(e.icode), %1 from (select t.igrp, t.icode, %2 %3group by 1, 2) e "
                             "group by lower(e.igrp), lower(e.icode) order by coalesce(lower(e.igrp), ''), lower(e.icode)")
                  .arg(folded.join(QStringLiteral(", ")), named.join(QStringLiteral(", ")), lines);
    } else {
        sql = QStringLiteral("select max(t.igrp%1), max(t.icode%1), ").arg(txt) + lineSums.join(QStringLiteral(", "))
              + QLatin1Char(' ') + lines
              + QStringLiteral("group by %1, %2 order by %3, %2")
                    .arg(grpKey, codeKey, common::sqlIsNull(grpKey, QStringLiteral("''")));
    }

    // Each read goes once, front to back: no snapshot kept.
    QVector<ItemFigures> items;
    {
        db::Cursor rs(c, sql, binds);
        if (rs.size() > 0)
            items.reserve(rs.size());
        while (rs.next()) {
            ItemFigures f;
            f.group = common::toText(rs.value(0));
            f.code = common::toText(rs.value(1));
            f.openQty = common::toDouble(rs.value(2));
            f.openAmt = common::toDouble(rs.value(3));
            f.recQty = common::toDouble(rs.value(4));
            f.recAmt = common::toDouble(rs.value(5));
            f.issQty = common::toDouble(rs.value(6));
            f.issAmt = common::toDouble(rs.value(7));
            // Balances less later lines leave the last digits of a sum
            // where the lines sum to nothing.
            if (fromBalances) {
                // An item whose lines all come after the end has no row.
                if (common::toDouble(rs.value(8)) <= 0)
                    continue;
                for (double* v : {&f.openQty, &f.openAmt})
                    if (std::fabs(*v) < 1e-9)
                        *v = 0;
            }
            if (ratesInLines)
                for (int i = 0; i < 6; ++i)
                    f.rateSums[i] = common::toDouble(rs.value(8 + i));
            items << f;
        }
    }
    // Names and rates of the items and names of the groups, one read each.
    QHash<QString, ItemFigures> master;
    QHash<QString, QString> groups;
    if (!items.isEmpty()) {
        // The items' master rows: a few in slices of bound codes, many in one read.
        auto take = [&](auto& m) {
            while (m.next()) {
                ItemFigures f;
                f.inMaster = true;
                f.name = common::toText(m.value(1));
                f.rate = common::toDouble(m.value(2));
                f.prate = common::toDouble(m.value(3));
                f.taxp = common::toDouble(m.value(4));
                master.insert(key(common::toText(m.value(0))), f);
            }
        };
        const QString columns = QStringLiteral("select code, name, rate, prate, taxp from MediMast");
        if (items.size() > 2000) {
            master.reserve(items.size());
            db::Cursor m(c, columns);
            take(m);
        } else {
            for (int at = 0; at < items.size(); at += 500) {
                QVariantList codes;
                QStringList marks;
                for (int i = at; i < items.size() && i < at + 500; ++i) {
                    codes << items[i].code;
                    marks << QStringLiteral("?");
                }
                db::Cursor m(c, columns + QStringLiteral(" where code in (%1)").arg(marks.join(QLatin1Char(','))), codes);
                take(m);
            }
        }
        db::Recordset g = c.openRecordset(QStringLiteral("select code, name from igroup"), db::CursorType::ForwardOnly,
                                          db::LockType::ReadOnly);
        for (; !g.eof(); g.moveNext())
            groups.insert(key(common::toText(g.value(0))), common::toText(g.value(1)));
    }
    // The period's and the opening's average rates, in one read.
    QHash<QString, PeriodRates> rates;
    if (valuation == PosValuation::AverageRate && !ratesInLines && !items.isEmpty())
        rates = purchaseRates(p.store, fromBound, endBound, QString(), true, c);

    PosResult r;
    int headIndex = -1;
    QString currentGroup;
    bool first = true;
    for (const ItemFigures& f : items) {
        if (first || key(f.group) != key(currentGroup)) {
            first = false;
            currentGroup = f.group;
            PosRow head;
            head.kind = PosRow::Head;
            r.rows << head;
            headIndex = int(r.rows.size()) - 1;
        }
        const double closeQty = f.recQty + f.openQty - f.issQty;
        if (f.openQty == 0 && f.recQty == 0 && f.issQty == 0 && closeQty == 0)
            continue;
        if (!p.showUnmoved && f.recQty == 0 && f.issQty == 0)
            continue;
        PosRow& head = r.rows[headIndex];
        head.cells[pName] = groups.value(key(currentGroup), currentGroup);
        head.yellow = true;

        const ItemFigures m = master.value(key(f.code));
        double openRate = 0, curRate = 0;
        if (m.inMaster) {
            switch (valuation) {
            case PosValuation::SaleRate: openRate = curRate = m.rate; break;
            case PosValuation::PurchaseRate: openRate = curRate = m.prate; break;
            case PosValuation::SaleRateTax: openRate = curRate = m.rate + m.taxp * m.rate / 100; break;
            case PosValuation::PurchaseRateTax: openRate = curRate = m.prate + m.taxp * m.prate / 100; break;
            case PosValuation::AverageRate: {
                const PeriodRates pr = ratesInLines ? PeriodRates{rateOf(f.rateSums[0], f.rateSums[1], f.rateSums[2], m.prate),
                                                                  rateOf(f.rateSums[3], f.rateSums[4], f.rateSums[5], m.prate)}
                                                    : rates.value(key(f.code));
                openRate = pr.earlier.rate();
                curRate = pr.within.rate() != 0 ? pr.within.rate() : openRate;
                break;
            }
            default: break;
            }
        }
        PosRow row;
        row.kind = PosRow::Item;
        row.closeQty = closeQty;
        row.yellow = closeQty < 0;
        row.cells[pCode] = f.code;
        row.cells[pName] = m.inMaster ? m.name : f.code;
        double prev, rec, iss;
        if (valuation == PosValuation::Amount) {
            prev = f.openAmt;
            rec = f.recAmt;
            iss = f.issAmt;
        } else {
            prev = f.openQty * openRate;
            rec = f.recQty * curRate;
            iss = f.issQty * curRate;
        }
        const double prevV = cents(prev), recV = cents(rec), issV = cents(iss);
        const double totalV = cents(recV + prevV), curV = cents(totalV - issV);
        row.values = {prevV, recV, totalV, issV, curV};
        row.cells[pPrevious] = amt(prevV);
        row.cells[pPurchase] = amt(recV);
        row.cells[pTotal] = amt(totalV);
        row.cells[pIssued] = amt(issV);
        row.cells[pCurrent] = amt(curV);
        row.cells[pGroup] = currentGroup;
        r.totRecValue += recV;
        r.totIssValue += issV;
        r.totCurValue += curV;
        r.rows << row;
    }
    PosRow total;
    total.kind = PosRow::Total;
    total.cells[pCode] = QStringLiteral("Total");
    bool any = false;
    double sums[5] = {0, 0, 0, 0, 0};
    for (const PosRow& row : r.rows) {
        if (row.kind != PosRow::Item)
            continue;
        any = true;
        for (int i = 0; i < 5; ++i)
            sums[i] += row.values[i];
    }
    if (any)
        for (int col = pPrevious; col <= pCurrent; ++col)
            total.cells[col] = amt(cents(sums[col - pPrevious]));
    r.rows << total;
    r.lblo = any ? total.cells[pPrevious] : QString();
    r.totRecValue = cents(r.totRecValue);
    r.totIssValue = cents(r.totIssValue);
    r.totCurValue = cents(r.totCurValue);
    r.lblr = plain(r.totRecValue);
    r.lbli = plain(r.totIssValue);
    r.lblc = plain(r.totCurValue);
    return r;
}

} // namespace ledgerrep
