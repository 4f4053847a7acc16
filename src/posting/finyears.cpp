/*
 * Turns dates into financial year numbers and back, and builds the table and column names that
 * belong to a year. Numbers come either from arithmetic on the start month and day or from a table
 * of years; one setting picks the source for both directions, so a number from one fits the other.
 * The year-wise names share a helper that rejects numbers below 1 and appends the suffix. Settings
 * are read again on each call.
 */
#include "posting/finyears.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"

#include <QLocale>
#include <cmath>

namespace vqCOMMON {

namespace {

const QString kSource = QStringLiteral("vqCOMMON");

bool yes(const char* code, const char* def)
{
    return common::isYes(common::getTuningValue(QString::fromLatin1(code), QString::fromLatin1(def)));
}

QString wrongYear()
{
    ui::notice(QStringLiteral("Wrong Financial Year Selected."));
    return QString();
}

// prefix + suffix for every year; with plainYear2, year 2 (2005-06) keeps the bare prefix.
QString yearName(int n, const QString& prefix, bool plainYear2 = false)
{
    // Must come before the suffix is added: finYearSuffix gives an empty text here, and the bare
    // prefix would then pass for the name of year 2.
    if (n < 1)
        return wrongYear();
    if (plainYear2 && n == 2)
        return prefix;
    return prefix + finYearSuffix(n);
}

// The start as the day, month name and year give it; a day the month does
// not have gives the zero date.
QDateTime startOf(int calendarYear, const QString& month, int day)
{
    static const QStringList names = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                      QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                      QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                      QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // A known month gives its position plus one, APR 3 + 1 = 4. An unknown name gives -1 + 1 = 0,
    // which QDate treats as invalid, so it also ends in the zero date.
    const QDate d(calendarYear, int(names.indexOf(month.trimmed().toUpper())) + 1, day);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : common::zeroDate();
}

QString dateText(const QDateTime& d)
{
    // The fixed English locale keeps the month name the same whatever the user's locale is.
    return QLocale(QLocale::English).toString(d.date(), QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

QString finYearSuffix(int n)
{
    if (n < 1)
        return QString();
    // Both halves are taken modulo 100 and padded to two digits: year 96 begins in 2099 and gives
    // "9900". The suffixes repeat after 100 years, so year 101 gives "0405" again.
    const int from = 2003 + n;
    return QStringLiteral("%1%2").arg(from % 100, 2, 10, QLatin1Char('0')).arg((from + 1) % 100, 2, 10, QLatin1Char('0'));
}

QString getFinYearStartMonth()
{
    if (!yes("sychkmonth", "N"))
        return QStringLiteral("Apr");
    const QString month = common::getTuningValue(QStringLiteral("sysfMonth")).trimmed();
    static const QStringList names = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                      QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                      QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                      QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // Only the comparison ignores case; startOf folds the name again when it uses it.
    if (names.contains(month.toUpper()))
        return month;
    ui::notice(QStringLiteral("Wrong Month selected in Financial year Date. Using April as start month"));
    return QStringLiteral("Apr");
}

int getFinYearStartDay()
{
    if (!yes("sychkdayfn", "N"))
        return 1;
    // The range is not checked here. A day that the start month lacks turns into the zero date in
    // startOf.
    return int(std::nearbyint(common::toDouble(common::getTuningValue(QStringLiteral("sysFdayfn")))));
}

int getFinYearNo(const QDateTime& date, db::Connection* conn)
{
    const QString month = getFinYearStartMonth();
    const int day = getFinYearStartDay();
    if (!yes("syfdatabse", "N")) {
        // With a start on 1 April, 31 March 2005 lies before that year's start and gives 2005 -
        // 2004 = 1, while 1 April 2005 gives 2.
        const int y = date.date().year();
        return date >= startOf(y, month, day) ? y - 2004 + 1 : y - 2004;
    }
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select sdate, edate, FYCode from ERP_Financial_Year_Setting order by sdate"));
    const QDate d = date.date();
    for (; !rs.eof(); rs.moveNext()) {
        const QDate from = common::toDate(rs.value(0), common::zeroDate()).date();
        const QDate to = common::toDate(rs.value(1), common::zeroDate()).date();
        // Both ends belong to the year and the time of day is ignored. Should ranges overlap, the
        // one with the earliest sdate wins.
        if (d >= from && d <= to)
            return int(std::nearbyint(common::toDouble(rs.value(2)))) - 3;
    }
    throw vb::Error(errYearVoucher, QStringLiteral("No Financial year defined for date ") + dateText(date), kSource);
}

QDateTime getFinYearStart(int n, db::Connection* conn)
{
    const QString month = getFinYearStartMonth();
    const int day = getFinYearStartDay();
    if (yes("syfdatabse", "N")) {
        db::Connection& c = common::connectionOr(conn);
        db::Recordset rs = posting::query(c, QStringLiteral("select sdate from ERP_Financial_Year_Setting where FYCODE = ?"),
                                          {n + 3});
        if (rs.eof())
            throw vb::Error(errYearVoucher, QStringLiteral("No Financial year defined for year ") + QString::number(n),
                            kSource);
        // Drops any time of day stored with sdate, so the year starts at midnight as in the
        // computed case.
        return QDateTime(common::toDate(rs.value(0), common::zeroDate()).date(), QTime(0, 0));
    }
    // Every year number has a start: year n begins in 2003 + n.
    return startOf(2003 + n, month, day);
}

QString getAccountsTableName(int n) { return yearName(n, QStringLiteral("Accounts"), true); }
QString getAccountsMastTableName(int n) { return yearName(n, QStringLiteral("AccountsMast"), true); }
QString getBalanceColumnName(int n)
{
    // Year 2 needs its own branch because its column is "Balance", not the bare prefix "Bal" that
    // plainYear2 would give.
    if (n == 2)
        return QStringLiteral("Balance");
    return yearName(n, QStringLiteral("Bal"));
}
QString getErpAccountsTableName(int n) { return yearName(n, QStringLiteral("ERP_Accounts")); }
QString getErpAccountsDocTableName(int n) { return yearName(n, QStringLiteral("ERP_Accounts_Doc_")); }
QString getErpAccountsDocMastTableName(int n) { return yearName(n, QStringLiteral("ERP_Accounts_DocMast_")); }
QString getErpBankCashPaymentTableName(int n) { return yearName(n, QStringLiteral("ERP_BankCashPayment")); }
QString getErpBankCashPaymentDocTableName(int n) { return yearName(n, QStringLiteral("ERP_BankCashPayment_DOC_")); }
QString getErpBillByBillTableName(int n) { return yearName(n, QStringLiteral("ERP_BillByBill")); }
QString getErpBillByBillDocTableName(int n) { return yearName(n, QStringLiteral("ERP_BILLBYBILL_DOC_")); }
QString getErpCostCenterDocRefTableName(int n) { return yearName(n, QStringLiteral("ERP_CostCenterDocRef")); }
QString getErpCostCenterRefTableName(int n) { return yearName(n, QStringLiteral("ERP_CostCenterRef")); }
QString getErpAccountsMastTableName(int n) { return yearName(n, QStringLiteral("ERP_Accounts_Mast_")); }

QString getHistoryTableName(const QString& tableName)
{
    return tableName.trimmed() + QStringLiteral("_history");
}

} // namespace vqCOMMON
