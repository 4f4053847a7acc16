#include "reports/valuation/StockValuation.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"
#include "reports/stock/MovementSums.h"
#include "reports/stock/StockMovement.h"
#include "reports/stock/ValuedRate.h"

#include <QHash>

namespace valrep {

namespace {

QString fmt(double v, int decimals)
{
    return common::formatAmount(v == 0 ? 0.0 : v, 2, false, true, 0, false, true, decimals, false, true);
}

QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

const QString kNotCancelled = QStringLiteral("(billtr.cancel is null or billtr.cancel <> 'Y')");

// The stock sign of a bill line: receipts and sales returns in, issues out,
// anything else and cancelled lines nothing.
const QString kSign = QStringLiteral(
    "(case when billtr.cancel = 'Y' then 0 when billtr.RI in ('R', 'S') then 1 when billtr.RI = 'I' then -1 else 0 end)");

// A purchase line's amount with the tax paid on it: the average rate values
// stock as the stock reports do.
QString amountWithTax()
{
    return nz(QStringLiteral("billtr.amt")) + QStringLiteral(" * ") + stockrep::taxFactorSql(QStringLiteral("billtr.taxp"));
}

const QString kGrp = QStringLiteral("coalesce(it.grp, '')");
const QString kName = QStringLiteral("coalesce(it.name, '')");

// The master's rate a basis values at; empty for the other bases.
QString masterRate(const QString& basis)
{
    if (basis == QLatin1String("ASK RATE"))
        return QStringLiteral("it.orate");
    if (basis == QLatin1String("PURCHASE PRICE IN MASTER"))
        return QStringLiteral("it.prate");
    if (basis == QLatin1String("SALE PRICE IN MASTER"))
        return QStringLiteral("it.rate");
    return QString();
}

// The group and zero-balance filters of the valuation and its order.
QString filtersAndOrder(const ValuationParams& p, QVariantList& binds, const QString& order)
{
    QStringList where;
    if (!p.grp.trimmed().isEmpty()) {
        where << QStringLiteral("it.grp = ?");
        binds << p.grp.trimmed();
    }
    if (!p.showZero)
        where << QStringLiteral("q.qtysum <> 0");
    return (where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")))
           + QStringLiteral(" order by ") + order;
}

// The valuation on PostgreSQL's case-blind text, whose every comparison and
// hash folds the case of both sides: the lines are summed per exact code with
// the marks compared as plain text in either case, and those sums (a spelling
// or two per item) folded to the item by the lower-case code, which meets
// the master. The same figures and order as the statement of every other
// engine.
QString plainTextValuationSql(const ValuationParams& p, QVariantList& binds, const QString& basis,
                              const QString& before, const QString& dateCol)
{
    const QString live = QStringLiteral("(billtr.cancel is null or billtr.cancel::text not in ('Y','y'))");
    const QString sign = QStringLiteral("(case when billtr.cancel::text in ('Y','y') then 0 when billtr.RI::text in "
                                        "('R','r','S','s') then 1 when billtr.RI::text in ('I','i') then -1 else 0 end)");
    const auto tcIs = [](const char* tc) {
        const QString u = QString::fromLatin1(tc), l = u.toLower();
        return QStringLiteral("billtr.tc::text in ('%1','%2','%3','%4')")
            .arg(u, l, u.left(1) + l.mid(1), l.left(1) + u.mid(1));
    };
    QString lineSums = QStringLiteral("sum(%1 * %2) as qtysum").arg(nz(QStringLiteral("billtr.qty")), sign);
    QString itemSums = QStringLiteral("sum(e.qtysum) as qtysum");
    QString rate;
    const bool last = basis == QLatin1String("LAST PURCHASE") || basis == QLatin1String("LAST SALE");
    if (last) {
        // The item's last line of the kind: the latest moment, and of its
        // lines at that moment the one of the higher rate, kept as an array
        // compared element by element (moment, rate, quantity, amount), so
        // the one reading of the lines finds it.
        const QString tc = tcIs(basis == QLatin1String("LAST SALE") ? "SA" : "PU");
        lineSums += QStringLiteral(", max(case when %1 and %2 and %3 is not null then array[date_part('epoch', %3), %4, "
                                   "%5, %6] end) as lastline")
                        .arg(tc, live, dateCol, nz(QStringLiteral("billtr.rate")), nz(QStringLiteral("billtr.qty")),
                             nz(QStringLiteral("billtr.amt")));
        itemSums += QStringLiteral(", max(e.lastline) as lastline");
        rate = QStringLiteral("case when q.lastline[3] > 0 then q.lastline[4] / q.lastline[3] else q.lastline[2] end");
    } else if (!masterRate(basis).isEmpty()) {
        rate = masterRate(basis);
    } else {
        const QString purchase = tcIs("PU") + QStringLiteral(" and ") + live;
        lineSums += QStringLiteral(", sum(case when %1 then %2 else 0 end) as pamt, "
                                   "sum(case when %1 then %3 else 0 end) as pqty")
                        .arg(purchase, amountWithTax(), nz(QStringLiteral("billtr.qty")));
        itemSums += QStringLiteral(", sum(e.pamt) as pamt, sum(e.pqty) as pqty");
        rate = QStringLiteral("q.pamt / nullif(q.pqty, 0)");
    }
    QString sql = QStringLiteral(
                      "with q as (select min(e.icode) as icode, %1 from (select billtr.icode::text as icode, %2 from billtr "
                      "where %3 group by 1) e group by lower(e.icode)) "
                      "select %4 as tgrp, q.icode, %5 as iname, q.qtysum, %6 as SelectedRate, it.prate as Mrate, it.taxp as Mtaxp from q "
                      "left outer join (select lower(code::text) as k, max(grp) as grp, max(name) as name, "
                      "max(prate) as prate, max(taxp) as taxp, max(rate) as rate, max(orate) as orate from item group by 1) it "
                      "on it.k = lower(q.icode)")
                      .arg(itemSums, lineSums, before, kGrp, kName, rate);
    // The case-blind order, by keys made once per row.
    return sql + filtersAndOrder(p, binds, QStringLiteral("lower(coalesce(it.grp::text, '')), "
                                                          "lower(coalesce(it.name::text, '')), lower(q.icode)"));
}

} // namespace

QStringList rateBases()
{
    return {QStringLiteral("Last Purchase"), QStringLiteral("Last Sale"), QStringLiteral("Sale Price In Master"),
            QStringLiteral("Purchase Price In Master"), QStringLiteral("Ask Rate"), QStringLiteral("Average Rate")};
}

QString valuationSql(const ValuationParams& p, QVariantList& binds, db::Connection* conn)
{
    const QString basis = p.basis.trimmed().toUpper();
    const QString dateCol = QStringLiteral("billtr.") + common::quoteName(QStringLiteral("date"));
    // The as-of date counts to its end.
    const QString before = dateCol + QStringLiteral(" < ") + common::sqlDateTime(QDateTime(p.asOf.addDays(1), QTime(0, 0)));
    QString rate;
    QString lastJoin;
    QString purchaseSums;
    QString lastDate;
    db::Connection* c = conn ? conn : gDbConnection.get();
    const bool last = basis == QLatin1String("LAST PURCHASE") || basis == QLatin1String("LAST SALE");
    if (last && c && c->engine() == db::Engine::Sqlite && !stockrep::plainSqlSums() && stockrep::addLastRateFunction(*c)) {
        // One function keeps each item's last line as the sums read the lines.
        const QString tc = basis == QLatin1String("LAST SALE") ? QStringLiteral("'SA'") : QStringLiteral("'PU'");
        lastDate = QStringLiteral(", vq_last_rate(case when billtr.tc = %1 and %2 then %3 end, %4, %5, %6) as lrate")
                       .arg(tc, kNotCancelled, dateCol, nz(QStringLiteral("billtr.rate")), nz(QStringLiteral("billtr.qty")),
                            nz(QStringLiteral("billtr.amt")));
        rate = QStringLiteral("q.lrate");
    } else if (last) {
        // The sums carry the item's latest moment of the code; of its lines
        // at that moment the one of the higher rate gives the rate, one row
        // per item, so the join cannot repeat a line.
        const QString tc = basis == QLatin1String("LAST SALE") ? QStringLiteral("'SA'") : QStringLiteral("'PU'");
        lastDate = QStringLiteral(", max(case when billtr.tc = %1 and %2 then %3 end) as lastdate")
                       .arg(tc, kNotCancelled, dateCol);
        lastJoin = QStringLiteral(
                       " left outer join (select icode, case when qty > 0 then amt / qty else rate end as lrate from "
                       "(select billtr.icode, %1 as qty, %2 as amt, %3 as rate, row_number() over (partition by "
                       "billtr.icode order by %3 desc) as rn from billtr inner join q on billtr.icode = q.icode and "
                       "%4 = q.lastdate where billtr.tc = %5 and %6) l0 where rn = 1) lr on lr.icode = q.icode")
                       .arg(nz(QStringLiteral("billtr.qty")), nz(QStringLiteral("billtr.amt")),
                            nz(QStringLiteral("billtr.rate")), dateCol, tc, kNotCancelled);
        rate = QStringLiteral("lr.lrate");
    } else if (!masterRate(basis).isEmpty()) {
        rate = masterRate(basis);
    } else if (basis == QLatin1String("AVERAGE RATE")) {
        // Amount over quantity of the purchases up to the date; no quantity
        // gives no rate.
        const QString purchase = QStringLiteral("billtr.tc = 'PU' and ") + kNotCancelled;
        purchaseSums = QStringLiteral(", sum(case when %1 then %2 else 0 end) as pamt, "
                                      "sum(case when %1 then %3 else 0 end) as pqty")
                           .arg(purchase, amountWithTax(), nz(QStringLiteral("billtr.qty")));
        rate = QStringLiteral("q.pamt / nullif(q.pqty, 0)");
    } else {
        binds.clear();
        return QString();
    }
    if (c && c->engine() == db::Engine::Postgres && !c->pgTextKeyed() && !stockrep::plainSqlSums())
        return plainTextValuationSql(p, binds, basis, before, dateCol);
    // The lines are summed per item first; the item master, reduced to one
    // row per code, joins the sums.
    QString sql = QStringLiteral(
                      "with q as (select billtr.icode, sum(%4 * %5) as qtysum%6 from billtr where %7 group by "
                      "billtr.icode) select %1 as tgrp, q.icode, %2 as iname, q.qtysum, %3 as SelectedRate, "
                      "it.prate as Mrate, it.taxp as Mtaxp from q left outer join (select code, max(grp) as grp, max(name) as name, "
                      "max(prate) as prate, max(taxp) as taxp, max(rate) as rate, max(orate) as orate from item group by code) it "
                      "on it.code = q.icode")
                      .arg(kGrp, kName, rate, nz(QStringLiteral("billtr.qty")), kSign, purchaseSums + lastDate, before);
    sql += lastJoin;
    // Items without a master row sort first on every engine.
    return sql + filtersAndOrder(p, binds, QStringLiteral("%1, %2, q.icode").arg(kGrp, kName));
}

Valuation runValuation(const ValuationParams& p, db::Connection* conn)
{
    Valuation v;
    v.params = p;
    QVariantList binds;
    const QString sql = valuationSql(p, binds, &common::connectionOr(conn));
    if (sql.isEmpty())
        return v;
    const bool lastRate = p.basis.trimmed().toUpper().startsWith(QLatin1String("LAST "));
    // The average is with tax, and so is the master's rate standing in for it.
    const bool average = p.basis.trimmed().toUpper() == QLatin1String("AVERAGE RATE");
    const stockrep::NoJit noJit(common::connectionOr(conn));
    const stockrep::SortMemory sortMemory(common::connectionOr(conn));
    // Quantities and rates repeat from item to item: each text is made (and
    // read back, as the totals read it) once.
    QHash<double, std::pair<QString, double>> texts[4];
    auto text = [&texts](int kind, double value, int decimals) -> const std::pair<QString, double>& {
        auto& cache = texts[kind];
        auto it = cache.find(value);
        if (it == cache.end()) {
            const QString t = kind == 3 ? QString::number(value, 'g', 15) : fmt(value, decimals);
            it = cache.insert(value, {t, common::toDouble(t)});
        }
        return *it;
    };
    enum { kQty, kRate, kSelected, kPlain };
    db::Cursor rs(common::connectionOr(conn), sql, binds);
    if (rs.size() > 0)
        v.rows.reserve(rs.size());
    while (rs.next()) {
        ValRow row;
        auto& x = row.cells;
        x[vGroup] = common::toText(rs.value(0));
        x[vCode] = common::toText(rs.value(1));
        x[vName] = common::toText(rs.value(2));
        const auto& qty = text(kQty, common::toDouble(rs.value(3)), p.qtyDecimals);
        x[vQty] = qty.first;
        const QVariant& sel = rs.value(4);
        double rate = 0;
        if (!sel.isNull()) {
            const auto& s = lastRate ? text(kSelected, common::toDouble(sel), 3) : text(kPlain, common::toDouble(sel), 0);
            x[vSelRate] = s.first;
            rate = s.second;
        }
        const double masterRate = average ? stockrep::masterRateWithTax(common::toDouble(rs.value(5)),
                                                                        common::toDouble(rs.value(6)))
                                          : common::toDouble(rs.value(5));
        const auto& master = text(kPlain, masterRate, 0);
        x[vMasterRate] = master.first;
        if (!(rate > 0)) {
            rate = master.second;
            x[vRst] = QStringLiteral("*");
        }
        const auto& shown = text(kRate, rate, p.rateDecimals);
        x[vRate] = shown.first;
        // The value of the rate as it stands, rounded once: the shown rate is
        // rounded for reading only (270 x 1.575 is 425.25, not 426.60).
        x[vValue] = fmt(qty.second * rate, 2);
        v.totalValue += common::toDouble(x[vValue]);
        v.totalQty += qty.second;
        v.rows.push_back(std::move(row));
    }
    v.totalValueText = fmt(v.totalValue, 2);
    v.totalQtyText = fmt(v.totalQty, p.qtyDecimals);
    return v;
}

bool commitAskRate(Valuation& v, int row, double rate, db::Connection* conn)
{
    if (row < 0 || row >= v.rows.size())
        return false;
    if (!common::isManagerUser(true))
        return false;
    db::Connection& c = common::connectionOr(conn);
    auto& x = v.rows[row].cells;
    {
        db::Transaction t(c);
        c.execute(QStringLiteral("update item set orate = ? where code = ?"), {rate, x[vCode].trimmed()});
        t.commit();
    }
    x[vRate] = fmt(rate, 2);
    x[vValue] = fmt(common::toDouble(x[vQty]) * rate, 2);
    v.totalValue = 0;
    for (const ValRow& r : v.rows)
        v.totalValue += common::toDouble(r.cells[vValue]);
    v.totalValueText = fmt(v.totalValue, 2);
    return true;
}

QString valuationCaption(int col)
{
    static const char* kCaptions[kValCols] = {"Item Group", "Code", "Name", "Quantity", "Selected Rate",
                                              "Master Rate", "Rate", "Value", "RST."};
    return col >= 0 && col < kValCols ? QString::fromLatin1(kCaptions[col]) : QString();
}

int valuationWidth(int col)
{
    static const int kWidths[kValCols] = {1000, 1200, 3500, 1300, 0, 0, 1200, 1500, 500};
    return col >= 0 && col < kValCols ? kWidths[col] : 0;
}

bool printValuation(int outputType, const Valuation& v, const ValuationPrintWidths& w, bool unit)
{
    db::Recordset rs;
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("iname"), db::FieldType::VarChar, 255);
    rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    rs.appendField(QStringLiteral("rate"), db::FieldType::Double);
    rs.appendField(QStringLiteral("svalue"), db::FieldType::Double);
    rs.appendField(QStringLiteral("igrp"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("Rstatus"), db::FieldType::VarChar, 10);
    rs.openInMemory();
    for (const ValRow& row : v.rows) {
        const auto& x = row.cells;
        if (x[vCode].trimmed().isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, x[vCode].trimmed());
        rs.setValue(1, x[vName].trimmed());
        rs.setValue(2, common::toDouble(x[vQty]));
        rs.setValue(3, common::toDouble(x[vRate]));
        rs.setValue(4, common::toDouble(x[vValue]));
        rs.setValue(5, x[vGroup].trimmed());
        rs.setValue(6, x[vRst]);
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return false;
    }
    rs.moveFirst();
    reports::PrintColumnOptions o;
    o.grpfl = QStringLiteral("igrp");
    reports::PrintColumnOptions t = o;
    t.total = true;
    reports::PrintColumnOptions bal = t;
    bal.showunit = unit;
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("SNo"), QStringLiteral("(sno)"), 4, o);
    common::addPrintColumn(cols, QStringLiteral(" "), QStringLiteral("Rstatus"), w.rst, o);
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), w.code, o);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("Iname"), w.name, o);
    common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("balance"), w.balance, bal);
    common::addPrintColumn(cols, QStringLiteral("Rate"), QStringLiteral("rate"), w.rate, o);
    common::addPrintColumn(cols, QStringLiteral("Valuation"), QStringLiteral("svalue"), w.amount, t);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("  Stock Valuation as on ")
                    + vb::format(QDateTime(v.params.asOf, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
    def.repohd[1] = QStringLiteral(" Stock Valuation is based on ") + v.params.basis.trimmed().toUpper();
    def.repfoot[0] = QStringLiteral(" * Mark in Report Indicates that Rate For Valuation is taken from Item Master");
    def.GRPCAP = QStringLiteral("{[.igrp]|r_trim}");
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.chagePrinterOrientation = 1;
    def.chagePrinterPaperSize = 1;
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace valrep
