/*
 * Values each item's opening balance at a rate chosen by basis, saves a changed opening rate with
 * its balancing vouchers, and prints the valued rows. openingStock takes balances from
 * itemBalances, picks a rate, and stores formatted text in the row cells beside a numeric total.
 * printOpeningStock later reads that text back into numbers, so it depends on the cells and not on
 * the item master. commitOpeningRate stands apart: it takes the rate and value from its caller and
 * writes them to the database without refreshing rows already built.
 */
#include "reports/valuation/OpeningStockValuation.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"
#include "reports/PrintReport.h"
#include "reports/valuation/StockInHandViews.h"

#include <cmath>

namespace valrep {

namespace {

// Negative zero compares equal to zero, so the test swaps it for plain 0.0. A zero balance times a
// rate of -5 gives -0.0, which could otherwise carry a minus sign into the text.
QString fmt(double v, int decimals)
{
    return common::formatAmount(v == 0 ? 0.0 : v, 2, false, true, 0, false, true, decimals, false, true);
}

} // namespace

// Only the first row is read, so the sort decides the result: latest date, then highest billno
// within that date. An item with no such line gives 0, the same as a line whose rate is 0.
double lastItemRate(const QString& itemCode, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select rate from billtr where icode = ? and tc = ? order by billtr.%1 desc, billno desc")
            .arg(common::quoteName(QStringLiteral("date"))),
        db::CursorType::Static, db::LockType::ReadOnly, {itemCode, tc});
    return rs.eof() ? 0.0 : common::toDouble(rs.value(0));
}

OpStock openingStock(const OpStockParams& p, db::Connection* conn)
{
    ItemBalanceParams ip;
    ip.asOn = p.asOn;
    ip.showZero = p.showZero;
    ip.order = p.order;
    ip.orderDir = p.orderDir;
    OpStock out;
    for (const ItemBalance& it : itemBalances(ItemMaster::Billing, ip, conn)) {
        double rate = 0;
        // The basis is matched by its exact text, including case; any other text leaves the rate
        // at 0. The two "Last" choices run one query per item, while the others use figures
        // already loaded.
        if (p.basis == QLatin1String("Last Purchase"))
            rate = lastItemRate(it.code, QStringLiteral("PU"), conn);
        else if (p.basis == QLatin1String("Last Sale"))
            rate = lastItemRate(it.code, QStringLiteral("SA"), conn);
        else if (p.basis == QLatin1String("Sale Price In Master"))
            rate = it.rate;
        else if (p.basis == QLatin1String("Purchase Price In Master"))
            rate = it.prate;
        else if (p.basis == QLatin1String("Ask Rate"))
            rate = it.opsrate;
        OpStockRow row;
        row.cells[oCode] = it.code;
        row.cells[oName] = it.name;
        row.cells[oQty] = fmt(it.opbal, p.threeDecimals ? 3 : 2);
        row.cells[oRate] = fmt(rate, 2);
        row.cells[oValue] = fmt(it.opbal * rate, 2);
        // The total adds unrounded products, so it can differ from the sum of the shown values:
        // three rows worth 0.004 show 0.00 each, yet total 0.012.
        out.total += it.opbal * rate;
        out.rows << row;
    }
    out.totalText = fmt(out.total, 2);
    return out;
}

// Returns true only after the commit. The value is used as given, not recomputed from the rate, so
// the caller must pass a matching pair.
bool commitOpeningRate(const QString& itemCode, double rate, double value, db::Connection* conn)
{
    if (!common::isManagerUser(true))
        return false;
    const QString code = itemCode.trimmed();
    if (code.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry the voucher code is blank. Cannot save voucher"));
        return false;
    }
    db::Connection& c = common::connectionOr(conn);
    voucher first;
    first.acode = common::getTuningValue(QStringLiteral("syimopbalac"), QStringLiteral("DIFIOBAL"));
    // A value of -250 gives C for 250 here and D for 250 on the second line; zero also falls on C.
    first.drcr = value > 0 ? QStringLiteral("D") : QStringLiteral("C");
    // The side carries the sign: the amounts are kept positive.
    first.amt = std::fabs(value);
    first.desc = QStringLiteral("Item Opening Balance Difference");
    first.tc = QStringLiteral("IB");
    first.vcode = code;
    first.vdate = QStringLiteral("01/01/1900");
    // Copying keeps amount, item code and date identical; only the account and side change, so the
    // two lines cancel out.
    voucher second = first;
    second.acode = common::getTuningValue(QStringLiteral("sygnopbalac"), QStringLiteral("DIFFOPBA"));
    second.drcr = first.drcr == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
    VoucherLines lines{first, second};
    try {
        db::Transaction t(c);
        c.execute(QStringLiteral("update item set opsrate = ? where code = ?"), {rate, code});
        // The same connection is handed on so that the vouchers join the transaction holding the
        // rate update; the commit is reached only when both succeed.
        if (!common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT"), &c))
            return false;
        t.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::failureText(e));
        return false;
    }
    return true;
}

bool printOpeningStock(int outputType, const QVector<OpStockRow>& rows, bool threeDecimals)
{
    db::Recordset rs;
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 20);
    rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    rs.appendField(QStringLiteral("rate"), db::FieldType::Double);
    rs.appendField(QStringLiteral("svalue"), db::FieldType::Double);
    rs.openInMemory();
    for (const OpStockRow& r : rows) {
        // Rows without a code are neither printed nor counted, so a list of only such rows ends in
        // the message below.
        if (r.cells[oCode].trimmed().isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, r.cells[oCode].trimmed());
        rs.setValue(1, r.cells[oName].trimmed());
        // The number comes from the displayed text, so it carries only the decimals shown there.
        rs.setValue(2, common::toDouble(r.cells[oQty]));
        rs.setValue(3, common::toDouble(r.cells[oRate]));
        rs.setValue(4, common::toDouble(r.cells[oValue]));
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return false;
    }
    rs.moveFirst();
    reports::PrintColumnOptions o;
    reports::PrintColumnOptions t = o;
    t.total = true;
    // Each option set builds on the previous one: quantity inherits totalling from t, while the
    // rate column uses o, since a sum of rates has no meaning.
    reports::PrintColumnOptions q = t;
    q.showunit = threeDecimals;
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), 10, o);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), 35, o);
    common::addPrintColumn(cols, QStringLiteral("Op.Balance"), QStringLiteral("balance"), 15, q);
    common::addPrintColumn(cols, QStringLiteral("Op.Rate"), QStringLiteral("rate"), 15, o);
    common::addPrintColumn(cols, QStringLiteral("Value"), QStringLiteral("svalue"), 15, t);
    reports::ReportDefinition def;
    const bool preview = outputType == reports::GraphicScreen || outputType == reports::TextPreview;
    def.repohd[0] = preview ? QStringLiteral(" Opening Stock Valuation ") : QStringLiteral("  Opening Stock Valuation ");
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace valrep
