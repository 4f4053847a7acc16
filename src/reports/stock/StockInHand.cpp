#include "reports/stock/StockInHand.h"

#include "common/amounts.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "posting/balancetrust.h"
#include "platform/vb/Format.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"
#include "platform/db/TextCompare.h"
#include "reports/PrintReport.h"
#include "reports/stock/StockMovement.h"
#include "reports/stock/ValuedRate.h"
#include "reports/ReportServices.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace stockrep {

namespace {

QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

QString amt(double v)
{
    return common::formatAmount(v == 0 ? 0.0 : v);   // never "-0.00"
}

QString plain(double v)
{
    return vb::numberDigits(v);   // "0" for either zero
}

// A quantity as its text reads back: a whole number of hundredths is itself.
double readBack(double v, const QString& text)
{
    qint64 hundredths = 0;
    return vb::wholeHundredths(v, &hundredths) ? v : common::toDouble(text);
}

// A code or name as the grid shows it: a text value taken as it is.
QString textOf(const QVariant& v)
{
    return (v.typeId() == QMetaType::QString && !v.isNull() ? v.toString() : common::toText(v)).trimmed();
}

// A figure as common::toDouble reads it, a number taken as it is.
double number(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double && !v.isNull())
        return v.toDouble();
    return common::toDouble(v);
}

bool groupOrder(HandOrder o)
{
    return o != HandOrder::Code && o != HandOrder::Name;
}

// The store's sums per item from its kept balances and the lines dated
// after the day taken off (when there are any: laterLines), in the columns
// and groups of the lines' sums.
QString balanceSums(const HandParams& p, QVariantList& binds, db::Connection& c, bool laterLines)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    const QStringList cols{QStringLiteral("cl"), QStringLiteral("pa"), QStringLiteral("oir"), QStringLiteral("oiu"),
                           QStringLiteral("pq"), QStringLiteral("ina"), QStringLiteral("inq")};
    const QStringList stored = posting::balanceFigureColumns();
    const QStringList line = posting::lineFigureSql();
    // n counts the item's lines up to the day: an item whose lines all come
    // later has no row, as with the lines.
    QStringList kept{QStringLiteral("b.icode as icode"), QStringLiteral("b.nlines as n")},
        later{pg ? QStringLiteral("coalesce(StoreBillTr.icode::text, '')") : QStringLiteral("coalesce(StoreBillTr.icode, '')"),
              QStringLiteral("-1")};
    // Without later lines the rows of each spelling (one per group and
    // batch) are summed first, as plain keys, and only those sums (a
    // spelling or two per item) are grouped as the codes compare.
    const QString summedFirst = laterLines ? QStringLiteral("b.%1") : QStringLiteral("sum(b.%1)");
    // As a double on PostgreSQL: there the sum of sums of an integer is a
    // numeric, summed digit by digit.
    if (!laterLines)
        kept[1] = pg ? QStringLiteral("sum(b.nlines)::float8 as n") : QStringLiteral("sum(b.nlines) as n");
    QStringList summed;
    for (int i = 0; i < cols.size(); ++i) {
        kept << summedFirst.arg(stored[i]) + QStringLiteral(" as ") + cols[i];
        later << QStringLiteral("-(%1)").arg(line[i]);
    }
    const QString store = p.store.trimmed();
    QString x = QStringLiteral("select ") + kept.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                + QLatin1String(posting::kStockBalanceTable) + QStringLiteral(" b where ")
                + (pg ? QStringLiteral("lower(b.gcode) = lower(?)")
                      : QStringLiteral("b.gcode = ? collate %1").arg(QLatin1String(db::kTextCollation)));
    binds << store;
    if (!laterLines)
        x += QStringLiteral(" group by b.icode");
    else
        x += QStringLiteral(" union all ")
             + posting::laterLinesSql(c, later.join(QStringLiteral(", ")), store,
                                      common::sqlDateTime(QDateTime(p.asOn.addDays(1), QTime(0, 0))), binds);
    const QString key = pg ? QStringLiteral("lower(x.icode)")
                           : QStringLiteral("x.icode collate %1").arg(QLatin1String(db::kTextCollation));
    // An item's spellings show as one: the least, as on PostgreSQL's lines.
    QString sql = pg ? QStringLiteral("select min(x.icode) as icode, lower(x.icode) as ik, ")
                     : QStringLiteral("select min(x.icode collate binary) as icode, ");
    const QStringList names{QStringLiteral("ClosingBal"), QStringLiteral("PurchaseAmount"), QStringLiteral("OIRated"),
                            QStringLiteral("OIUnrated"),  QStringLiteral("PurchaseQty"),    QStringLiteral("InAmount"),
                            QStringLiteral("InQty")};
    // Balances less later lines leave the last digits of a sum where the
    // lines sum to nothing: such a sum is taken as nothing.
    const auto nothing = [](const QString& col) { return QStringLiteral("abs(sum(x.%1)) < 1e-9").arg(col); };
    for (int i = 0; i < cols.size(); ++i)
        summed << common::sqlIif(nothing(cols[i]), QStringLiteral("0"), QStringLiteral("sum(x.%1)").arg(cols[i]))
                      + QStringLiteral(" as ") + names[i];
    sql += summed.join(QStringLiteral(", ")) + QStringLiteral(" from (") + x + QStringLiteral(") x group by ") + key
           + QStringLiteral(" having sum(x.n) > 0");
    if (!p.showZero)
        sql += QStringLiteral(" and not (") + nothing(cols[0]) + QLatin1Char(')');
    return sql + QLatin1Char(' ');
}

} // namespace

HandKeys handKeys(HandOrder order)
{
    switch (order) {
    case HandOrder::GroupName: return {0, 1, 3, 2};
    case HandOrder::Code: return {2, 3, 0, 1};
    case HandOrder::Name: return {2, 3, 1, 0};
    case HandOrder::GroupCode:
    case HandOrder::None: break;
    }
    return {0, 1, 2, 3};
}

QString checkHandParams(const HandParams& p)
{
    if (p.store.trimmed().isEmpty())
        return QStringLiteral("Please select the Store");
    if (!p.asOn.isValid())
        return QStringLiteral("Please enter a valid date");
    return QString();
}

QString stockInHandSql(const HandParams& p, QVariantList& binds, db::Connection* conn, int* leadingKeys)
{
    const bool keyed = keyedText(conn);
    auto k = [keyed](const char* col) { return keyOf(keyed, QString::fromLatin1(col)); };
    // PostgreSQL's case-blind text hashes and compares through lower() on
    // every call: there (pg) the sums group on plain text first.
    db::Connection* c = conn ? conn : gDbConnection.get();
    const bool pg = !keyed && c && c->engine() == db::Engine::Postgres;
    const QString notCancelled = QStringLiteral("(StoreBillTr.cancel is null or StoreBillTr.cancel <> 'Y')");
    const QString tax = taxFactorSql(QStringLiteral("StoreBillTr.taxp"));
    const QString qty = nz(QStringLiteral("StoreBillTr.qty"));
    const QString closing = QStringLiteral("sum(%1 * %2)").arg(qty, vqCOMMON::getStockSignSql());
    // Each item's lines are summed first, in the store's own index range, and
    // only the sums meet the item master. A line without a rate of its own is
    // valued at the item's purchase rate: those lines are summed apart and
    // priced once per item.
    // Receipts from another store are summed at their own rates, which carry
    // the tax the sender paid: a store that bought none of an item values it
    // at what it came in at. A receipt from the factory is valued at what
    // went into it, which is its rate too. Other receipts (a sale's return at its sale
    // rate, a department's return) are no purchase and set no rate.
    // Each sum tests its line once and works out a value only for the lines
    // it takes (most lines are issues, which none of the rate sums takes).
    QString sums;
    // The store's kept balances, less what its lines dated after the day
    // add (found by the store and date): the lines up to the day, without
    // reading the store's every line, where the later lines are few and the
    // kept rows are trusted (a start found them equal to their lines, and
    // nothing that keeps them can have changed since).
    long long later = 0;
    if (!keyed && c && !c->knownColumns(QString::fromLatin1(posting::kStockBalanceTable)).isEmpty()
        && posting::keptBalancesTrusted(*c)
        && posting::fewLinesFrom(*c, p.store, common::sqlDateTime(QDateTime(p.asOn.addDays(1), QTime(0, 0))), &later))
        sums = balanceSums(p, binds, *c, later > 0);
    if (sums.isEmpty()) {
        const QString noRate = nz(QStringLiteral("StoreBillTr.rate")) + QStringLiteral(" = 0");
        const QString opening = QStringLiteral("StoreBillTr.tc = 'OI' and ") + notCancelled;
        const auto sumIf = [](const QString& cond, const QString& value) {
            return QStringLiteral("sum(") + common::sqlIif(cond, value, QStringLiteral("0")) + QStringLiteral(")");
        };
        // The date counts to its end: everything before the next midnight.
        QString lines = QStringLiteral("from StoreBillTr where StoreBillTr.StoreDate < ")
                        + common::sqlDateTime(QDateTime(p.asOn.addDays(1), QTime(0, 0)));
        // On PostgreSQL the store's code is met by its spellings as plain text
        // where it has few: no case folding for each of the store's lines.
        const QStringList spellings = pg ? caseSpellings(p.store.trimmed()) : QStringList();
        if (spellings.isEmpty()) {
            lines += QStringLiteral(" and StoreBillTr.gcode = ? ");
            binds << p.store.trimmed();
        } else {
            lines += QStringLiteral(" and StoreBillTr.gcode::text in (")
                     + QStringList(spellings.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(") ");
            for (const QString& s : spellings)
                binds << s;
        }
        if (pg) {
            // Each line's marks are read once, as plain text, into flags; the
            // lines are summed per exact code (a spelling or two per item), and
            // those sums folded to the item by the lower-case code: no case
            // folding per line.
            const QString x = QStringLiteral(
                "select StoreBillTr.icode::text as icode, StoreBillTr.RI::text as ri, "
                "StoreBillTr.tc::text in ('PU','pu','Pu','pU') as pu, StoreBillTr.tc::text in ('OI','oi','Oi','oI') as oi, "
                "(StoreBillTr.RI::text in ('R','r') and StoreBillTr.tc::text in ('RS','rs','Rs','rS','FR','fr','Fr','fR')) as rin, "
                "coalesce(StoreBillTr.cancel::text not in ('Y','y'), true) as live, %1 as q, %2 as a, "
                "StoreBillTr.rate as rate, %3 as tax ")
                                  .arg(qty, nz(QStringLiteral("StoreBillTr.amt")), tax)
                              + lines;
            const QString e =
                QStringLiteral("select x.icode, sum(case when not x.live then 0 when x.ri in ('I','i') then -x.q "
                               "when x.ri in ('R','r','S','s') then x.q else 0 end) as cl, "
                               "sum(case when x.pu and x.live then x.a * x.tax else 0 end) as pa, "
                               "sum(case when x.oi and x.live and coalesce(x.rate, 0) <> 0 then x.rate * x.q * x.tax else 0 end) "
                               "as oir, "
                               "sum(case when x.oi and x.live and coalesce(x.rate, 0) = 0 then x.q * x.tax else 0 end) as oiu, "
                               "sum(case when (x.pu or x.oi) and x.live then x.q else 0 end) as pq, "
                               "sum(case when x.rin and x.live and coalesce(x.rate, 0) <> 0 then x.rate * x.q else 0 end) "
                               "as ina, "
                               "sum(case when x.rin and x.live and coalesce(x.rate, 0) <> 0 then x.q else 0 end) as inq from (")
                + x + QStringLiteral(") x group by 1");
            sums = QStringLiteral("select min(e.icode) as icode, lower(e.icode) as ik, sum(e.cl) as ClosingBal, "
                                  "sum(e.pa) as PurchaseAmount, sum(e.oir) as OIRated, sum(e.oiu) as OIUnrated, "
                                  "sum(e.pq) as PurchaseQty, sum(e.ina) as InAmount, sum(e.inq) as InQty from (")
                   + e + QStringLiteral(") e group by lower(e.icode) ");
            if (!p.showZero)
                sums += QStringLiteral("having sum(e.cl) <> 0 ");
        } else {
            // SQLite reads the store's lines from its store index alone, in the
            // index's order of group and item: the lines are summed per group and
            // item there, and those sums (one per item unless its lines carry more
            // than one group) per item.
            const bool byGroup = c && c->engine() == db::Engine::Sqlite;
            sums = byGroup ? QStringLiteral("select StoreBillTr.icode as ik, max(StoreBillTr.icode) as icode, ")
                           : QStringLiteral("select %1 as icode, ").arg(keyed ? QStringLiteral("max(StoreBillTr.icode::text)")
                                                                             : QStringLiteral("max(StoreBillTr.icode)"));
            sums += closing + QStringLiteral(" as ClosingBal, ");
            sums += sumIf(QStringLiteral("StoreBillTr.tc = 'PU' and ") + notCancelled,
                          nz(QStringLiteral("StoreBillTr.amt")) + QStringLiteral(" * ") + tax)
                    + QStringLiteral(" as PurchaseAmount, ");
            sums += sumIf(opening + QStringLiteral(" and not (") + noRate + QStringLiteral(")"),
                          QStringLiteral("StoreBillTr.rate * ") + qty + QStringLiteral(" * ") + tax)
                    + QStringLiteral(" as OIRated, ");
            sums += sumIf(opening + QStringLiteral(" and ") + noRate, qty + QStringLiteral(" * ") + tax)
                    + QStringLiteral(" as OIUnrated, ");
            sums += sumIf(QStringLiteral("StoreBillTr.tc in ('PU','OI') and ") + notCancelled, qty)
                    + QStringLiteral(" as PurchaseQty, ");
            const QString ratedIn = QStringLiteral("StoreBillTr.RI = 'R' and StoreBillTr.tc in ('RS','FR') and ")
                                    + notCancelled + QStringLiteral(" and not (") + noRate + QStringLiteral(")");
            sums += sumIf(ratedIn, QStringLiteral("StoreBillTr.rate * ") + qty) + QStringLiteral(" as InAmount, ");
            sums += sumIf(ratedIn, qty) + QStringLiteral(" as InQty ");
            if (byGroup) {
                sums = QStringLiteral("select max(g.icode) as icode, sum(g.ClosingBal) as ClosingBal, "
                                      "sum(g.PurchaseAmount) as PurchaseAmount, sum(g.OIRated) as OIRated, "
                                      "sum(g.OIUnrated) as OIUnrated, sum(g.PurchaseQty) as PurchaseQty, "
                                      "sum(g.InAmount) as InAmount, sum(g.InQty) as InQty from (")
                       + sums + lines + QStringLiteral("group by StoreBillTr.igrp, StoreBillTr.icode) g group by g.ik ");
                if (!p.showZero)
                    sums += QStringLiteral("having sum(g.ClosingBal) <> 0 ");
            } else {
                sums += lines + QStringLiteral("group by %1 ").arg(k("StoreBillTr.icode"));
                if (!p.showZero)
                    sums += QStringLiteral("having ") + closing + QStringLiteral(" <> 0 ");
            }
        }
    }

    // Rows without a group or name come first on every engine.
    const auto lowered = [pg, &k](const char* col) {
        return pg ? QStringLiteral("lower(%1::text)").arg(QString::fromLatin1(col)) : k(col);
    };
    const QString grp = common::sqlIsNull(lowered("MediMast.igrp"), QStringLiteral("''"));
    const QString name = common::sqlIsNull(lowered("MediMast.name"), QStringLiteral("''"));
    const QString code = pg ? QStringLiteral("s.ik") : keyOf(keyed, QStringLiteral("s.icode"));
    QStringList order;
    switch (p.order) {
    case HandOrder::GroupCode:
    case HandOrder::None: order = {grp, code}; break;
    case HandOrder::GroupName: order = {grp, name, code}; break;
    case HandOrder::Code: order = {code}; break;
    case HandOrder::Name: order = {name, code}; break;
    }
    // On PostgreSQL the sort keys lead the row: its sort finds a key behind
    // the row's texts by walking the row at every comparison.
    // The groups have no key: a code held twice (in one spelling or two)
    // is one group, named by the greatest of its names, so that it never
    // lists its items twice. SQLite scans the groups for every item row
    // (their code has no index): read once into a table of the statement's
    // own, which it indexes for the join.
    const bool sqliteGroups = !pg && c && c->engine() == db::Engine::Sqlite;
    QString sql = sqliteGroups ? QStringLiteral("with vq_groups as materialized (select code, max(name) as name from igroup "
                                                "group by code) select ")
                               : QStringLiteral("select ");
    QStringList byPlace;
    for (int i = 0; pg && i < order.size(); ++i) {
        sql += order[i] + QStringLiteral(" as k%1, ").arg(i + 1);
        byPlace << QString::number(i + 1);
    }
    if (leadingKeys)
        *leadingKeys = int(byPlace.size());
    // Columns straight from a table keep their names: a name the table has
    // not sends the reader to the catalog again at every run.
    const QString prate = nz(QStringLiteral("MediMast.prate"));
    sql += QStringLiteral("MediMast.igrp, igroup.name, s.icode as CODE, MediMast.name, s.ClosingBal, %1 as IRate, "
                          "s.PurchaseAmount, s.OIRated + %1 * s.OIUnrated as OIAmt, s.PurchaseQty, s.InAmount, s.InQty, "
                          "%2 as ITaxP ")
               .arg(prate, nz(QStringLiteral("MediMast.taxp")));
    // The master's code stands first in the join: a summed code carries no
    // comparison rule of its own on SQLite, so the master's (case-blind, and
    // its key's) decides. On citext the sums meet the masters, and the rows
    // are ordered, by lower-case plain text: the same matches and order
    // without folding both sides of every comparison again.
    sql += QStringLiteral("from (") + sums + QStringLiteral(") s ");
    if (pg)
        sql += QStringLiteral("left outer join MediMast on lower(MediMast.code::text) = s.ik left outer join (select "
                              "lower(code::text) as k, max(name) as name from igroup group by 1) igroup on "
                              "igroup.k = lower(MediMast.igrp::text) ");
    else if (sqliteGroups)
        sql += QStringLiteral("left outer join MediMast on MediMast.code = s.icode left outer join vq_groups igroup on "
                              "MediMast.igrp = igroup.code ");
    else
        sql += QStringLiteral("left outer join MediMast on MediMast.code = s.icode left outer join (select %1 as k, "
                              "max(%2) as name from igroup group by %1) igroup on igroup.k = %3 ")
                   .arg(k("code"), keyed ? QStringLiteral("name::text") : QStringLiteral("name"), k("MediMast.igrp"));
    return sql + QStringLiteral("order by ") + (pg ? byPlace : order).join(QStringLiteral(", "));
}

HandReport runStockInHand(const HandParams& p, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    HandReport r;
    r.params = p;
    r.keys = handKeys(p.order);
    const HandKeys& k = r.keys;
    QVector<QString>& h = r.headings;
    QVector<int>& w = r.widths;
    h[k.grpCode] = QStringLiteral("Group Code");
    w[k.grpCode] = 0;
    h[k.grpName] = QStringLiteral("Group Name");
    w[k.grpName] = 1500;
    h[k.iCode] = QStringLiteral("Item Code");
    w[k.iCode] = 1500;
    h[k.iName] = QStringLiteral("Item Name");
    w[k.iName] = 2500;
    const std::pair<const char*, int> fixed[] = {{"Closing Balance", 1500}, {"Avg. Purchase Rate", 0},
                                                 {"Item Master Rate", 0}, {"Purchase Amt Total", 0},
                                                 {"OI Amt Total", 0}, {"Purchase Qty total", 0},
                                                 {"Avg. Purchase Rate", 1500}, {"Closing Balance Valuation", 1500},
                                                 {"Mark", 800}, {"Status", 0}};
    for (int i = 0; i < 10; ++i) {
        h[hClBal + i] = QString::fromLatin1(fixed[i].first);
        w[hClBal + i] = fixed[i].second;
    }

    QVariantList binds;
    const SortMemory sortMemory(c);
    // No compiling of the statement (as NoJit), and: the planner cannot
    // count the items of a lower-case grouping, guesses a couple of hundred
    // and joins the master to each item row by row. Set together: one
    // statement each way.
    QList<std::pair<QString, QString>> settings{{QStringLiteral("jit"), QStringLiteral("off")}};
    if (!c.pgTextKeyed())
        settings << std::make_pair(QStringLiteral("enable_nestloop"), QStringLiteral("off"));
    const PlannerSettings planner(c, settings);
    // Per item row: its closing quantity and value as their texts read back.
    std::vector<std::pair<double, double>> figures;
    // Read once, front to back: no snapshot kept.
    const QString zeroRate = amt(0.0);
    // Rates repeat from item to item: each rate's texts are made once.
    QHash<quint64, QString> rateTexts, masterRateTexts;
    const auto cached = [](QHash<quint64, QString>& texts, double v, QString (*make)(double)) -> const QString& {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        auto it = texts.constFind(bits);
        if (it == texts.constEnd())
            it = texts.insert(bits, make(v));
        return *it;
    };
    const auto rateText = [](double v) { return common::formatRate(v); };
    int lead = 0;
    db::Cursor rs(c, stockInHandSql(p, binds, &c, &lead), binds);
    if (rs.size() > 0) {
        r.rows.reserve(rs.size() + 64);
        figures.reserve(size_t(rs.size()));
    }
    while (rs.next()) {
        HandRow row;
        QVector<QString>& x = row.cells;
        x[k.grpCode] = textOf(rs.value(lead + 0));
        x[k.grpName] = textOf(rs.value(lead + 1));
        x[k.iCode] = textOf(rs.value(lead + 2));
        x[k.iName] = textOf(rs.value(lead + 3));
        const double clbal = number(rs.value(lead + 4));
        const double irate = number(rs.value(lead + 5));
        const double puramt = number(rs.value(lead + 6));
        const double oiamt = number(rs.value(lead + 7));
        const double purqty = number(rs.value(lead + 8));
        const ValuedRate v = valuedRate(puramt + oiamt, purqty, number(rs.value(lead + 9)), number(rs.value(lead + 10)),
                                        irate, number(rs.value(lead + 11)));
        x[hClBal] = plain(clbal);
        // A rate shown twice is written once.
        x[hLPRate] = v.fromMaster ? zeroRate : cached(rateTexts, v.rate, rateText);
        x[hIRate] = cached(masterRateTexts, irate, amt);
        x[hPurAmt] = plain(puramt);
        x[hOIAmt] = plain(oiamt);
        x[hPurQty] = plain(purqty);
        x[hERate] = v.fromMaster ? cached(rateTexts, v.rate, rateText) : x[hLPRate];
        if (v.fromMaster)
            x[hRateMark] = QStringLiteral("*");
        // The value of the rate as it is shown (four decimals at most),
        // rounded once: the row reads as its quantity times its rate.
        x[hValuation] = amt(clbal * common::rateAsShown(v.rate));
        figures.emplace_back(readBack(clbal, x[hClBal]), common::amountFromText(x[hValuation]));
        r.rows.push_back(std::move(row));
    }
    if (r.rows.isEmpty())
        return r;

    if (groupOrder(p.order)) {
        QVector<HandRow> out;
        out.reserve(r.rows.size() * 2);
        int i = 0;
        double gq = 0, gv = 0;
        while (i < r.rows.size()) {
            const QString g = r.rows[i].cells[k.grpCode];
            const QString gKey = g.trimmed();
            double q = 0, v = 0;
            while (i < r.rows.size()) {
                const QString& code = r.rows[i].cells[k.grpCode];
                if (code != g && code.trimmed().compare(gKey, Qt::CaseInsensitive) != 0)
                    break;
                q += figures[size_t(i)].first;
                v += figures[size_t(i)].second;
                out.push_back(std::move(r.rows[i++]));
            }
            HandRow t;
            t.cells[k.grpCode] = g;
            t.cells[k.grpName] = QStringLiteral("Total");
            t.cells[hClBal] = plain(q);
            t.cells[hValuation] = amt(v);
            t.cells[hStatus] = QStringLiteral("Y");
            t.colour = 0x00ffff;   // yellow
            out.push_back(std::move(t));
            gq += q;
            gv += v;
        }
        HandRow gt;
        gt.cells[k.grpName] = QStringLiteral("GRAND TOTAL");
        gt.cells[hClBal] = plain(gq);
        gt.cells[hValuation] = amt(gv);
        gt.cells[hStatus] = QStringLiteral("Y");
        gt.colour = 65280;
        out.push_back(std::move(gt));
        r.rows = std::move(out);
    } else {
        double q = 0, v = 0;
        for (const auto& f : figures) {
            q += f.first;
            v += f.second;
        }
        HandRow gt;
        gt.cells[0] = QStringLiteral("GRAND TOTAL");
        gt.cells[hClBal] = plain(q);
        gt.cells[hValuation] = amt(v);
        gt.cells[hStatus] = QStringLiteral("Y");
        gt.colour = 65280;
        r.rows.push_back(std::move(gt));
    }
    return r;
}

bool printStockInHand(int outputType, const HandReport& r, const HandPrintWidths& w, const QString& storeName)
{
    const HandKeys& k = r.keys;
    db::Recordset rs;
    rs.appendField(QStringLiteral("grp"), db::FieldType::VarChar, 15);
    rs.appendField(QStringLiteral("grpName"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 15);
    rs.appendField(QStringLiteral("Name"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("clbal"), db::FieldType::Double);
    rs.appendField(QStringLiteral("epr"), db::FieldType::Double);
    rs.appendField(QStringLiteral("valuation"), db::FieldType::Double);
    rs.openInMemory();
    // The rates print with the decimals the screen shows them with (the
    // most any row carries), so each valuation reads as quantity x rate.
    int rateDecimals = 2;
    for (const HandRow& row : r.rows) {
        if (!row.cells[hStatus].trimmed().isEmpty() || row.cells[k.iCode].trimmed().isEmpty())
            continue;
        const QString rate = row.cells[hERate].trimmed();
        const qsizetype point = rate.indexOf(QLatin1Char('.'));
        if (point >= 0)
            rateDecimals = std::max(rateDecimals, int(rate.size() - point - 1));
        rs.addNew();
        rs.setValue(0, row.cells[k.grpCode]);
        rs.setValue(1, row.cells[k.grpName]);
        rs.setValue(2, row.cells[k.iCode]);
        rs.setValue(3, row.cells[k.iName]);
        rs.setValue(4, common::toDouble(row.cells[hClBal]));
        rs.setValue(5, common::toDouble(row.cells[hERate]));
        rs.setValue(6, common::toDouble(row.cells[hValuation]));
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
        return false;
    }
    const bool itemOrder = !groupOrder(r.params.order);
    reports::PrintColumnOptions plainOpt;
    plainOpt.grpfl = itemOrder ? QString() : QStringLiteral("grpName");
    reports::PrintColumnOptions totalOpt = plainOpt;
    totalOpt.total = true;
    reports::ColumnList cols;
    if (itemOrder)
        common::addPrintColumn(cols, QStringLiteral("Group Name "), QStringLiteral("grpName"), w.grpName, plainOpt);
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), w.code, plainOpt);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("Name"), w.name, plainOpt);
    common::addPrintColumn(cols, QStringLiteral("Closing Balance"), QStringLiteral("clbal"), w.clbal, totalOpt);
    reports::PrintColumnOptions rateOpt = plainOpt;
    rateOpt.DECIMALPLACES = rateDecimals;
    common::addPrintColumn(cols, QStringLiteral("Avg. Purchase Rate"), QStringLiteral("epr"), w.erate, rateOpt);
    common::addPrintColumn(cols, QStringLiteral("Closing Balance Valuation"), QStringLiteral("valuation"), w.valuation,
                           totalOpt);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Report Generated As on Date :: ")
                    + vb::format(QDateTime(r.params.asOn, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
    def.repohd[1] = QStringLiteral(
        "Report indicating Items With Their Group, Closing Balance, Effective Purchase Rate And Valuation ");
    def.repohd[2] = QStringLiteral("Report Generated on  ") + reports::literal(storeName);
    def.repfoot[0] = QStringLiteral("No of Entities in Report :: ") + QString::number(rs.recordCount());
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    rs.moveFirst();
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace stockrep
