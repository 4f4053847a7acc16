// Financial years: year numbers of dates under each setting route, year
// starts, and the year-wise table names for every year.
#include "posting_fixture.h"

#include "platform/vb/VbError.h"
#include "posting/finyears.h"

#include <QLocale>

using namespace postingtest;

namespace {

// The locale is fixed to English so that months read "Apr" or "Oct" whatever the machine's
// language, as the expected starts are written.
QString d(const QDateTime& t)
{
    return QLocale(QLocale::English).toString(t.date(), QStringLiteral("dd/MMM/yyyy"));
}

// One row: the route and date go in, the other fields are expected back. A route applyRoute does
// not know would act as "default".
struct YearCase {
    const char* route;
    QDate date;
    int year;
    const char* start;
    const char* accounts;
    const char* mast;
    const char* balance;
    const char* erpAccounts;
};

// Settings of each route, applied by the test.
void applyRoute(const std::function<void(const char*, const char*)>& set, const char* route)
{
    // Each call writes all five settings, so nothing carries over from the row before. "default"
    // matches none of the comparisons and leaves the three switches at N.
    const QString r = QString::fromLatin1(route);
    set("sychkmonth", r == "october" ? "Y" : "N");
    set("sysfMonth", r == "october" ? "oct" : "");
    set("sychkdayfn", r == "day15" ? "Y" : "N");
    set("sysFdayfn", r == "day15" ? "15" : "");
    set("syfdatabse", r == "table" ? "Y" : "N");
}

// A year's number is the calendar year of its start less 2003. On the April route 31 March 2015
// belongs to the year begun in 2014, so 11, and the next day to 12; with an October start, 30
// September 2025 is still 2024 - 2003 = 21. Year 2 has plain names except for the ERP table, which
// keeps its suffix 0506.
const YearCase kYears[] = {
    {"default", QDate(2015, 3, 31), 11, "01/Apr/2014", "Accounts1415", "AccountsMast1415", "Bal1415", "ERP_Accounts1415"},
    {"default", QDate(2015, 4, 1), 12, "01/Apr/2015", "Accounts1516", "AccountsMast1516", "Bal1516", "ERP_Accounts1516"},
    {"default", QDate(2005, 12, 1), 2, "01/Apr/2005", "Accounts", "AccountsMast", "Balance", "ERP_Accounts0506"},
    {"default", QDate(2019, 1, 1), 15, "01/Apr/2018", "Accounts1819", "AccountsMast1819", "Bal1819", "ERP_Accounts1819"},
    {"default", QDate(2026, 12, 16), 23, "01/Apr/2026", "Accounts2627", "AccountsMast2627", "Bal2627", "ERP_Accounts2627"},
    {"default", QDate(2043, 3, 31), 39, "01/Apr/2042", "Accounts4243", "AccountsMast4243", "Bal4243", "ERP_Accounts4243"},
    {"october", QDate(2025, 9, 30), 21, "01/Oct/2024", "Accounts2425", "AccountsMast2425", "Bal2425", "ERP_Accounts2425"},
    {"october", QDate(2025, 10, 1), 22, "01/Oct/2025", "Accounts2526", "AccountsMast2526", "Bal2526", "ERP_Accounts2526"},
    {"day15", QDate(2015, 4, 14), 11, "15/Apr/2014", "Accounts1415", "AccountsMast1415", "Bal1415", "ERP_Accounts1415"},
    {"day15", QDate(2015, 4, 15), 12, "15/Apr/2015", "Accounts1516", "AccountsMast1516", "Bal1516", "ERP_Accounts1516"},
    {"table", QDate(2014, 4, 1), 11, "01/Apr/2014", "Accounts1415", "AccountsMast1415", "Bal1415", "ERP_Accounts1415"},
    {"table", QDate(2031, 6, 15), 28, "01/Jun/2031", "Accounts3132", "AccountsMast3132", "Bal3132", "ERP_Accounts3132"},
};

} // namespace

TEST_F(PostingTest, FinancialYearTableOfDatesAndSettings)
{
    conn().execute("create table ERP_Financial_Year_Setting (sdate date, edate date, FYCode int)");
    // The year number is FYCode less 3: 14 gives year 11 here, and 31 gives 28 below.
    conn().execute("insert into ERP_Financial_Year_Setting values ('2014-04-01', '2015-03-31', 14)");
    // Overlapping rows: the earlier start wins.
    conn().execute("insert into ERP_Financial_Year_Setting values ('2031-06-10', '2032-06-09', 99)");
    // This row goes in second, so insertion order cannot explain the result: 15 June 2031 lies in
    // both rows and must give 31 - 3 = 28.
    conn().execute("insert into ERP_Financial_Year_Setting values ('2031-06-01', '2032-05-31', 31)");
    auto set = [this](const char* k, const char* v) { setSetting(k, v); };
    for (const YearCase& c : kYears) {
        SCOPED_TRACE(testing::Message() << c.route << " " << c.date.toString("yyyy-MM-dd").toStdString());
        applyRoute(set, c.route);
        script().clearRecords();
        // The last second of the day is used, so a year's closing date must count as inside it for
        // the whole day.
        const int n = vqCOMMON::getFinYearNo(QDateTime(c.date, QTime(23, 59, 59)));
        EXPECT_EQ(n, c.year);
        // The start is asked for the number just returned, the names below for the expected
        // number, so a wrong number does not fail the name checks as well.
        EXPECT_EQ(d(vqCOMMON::getFinYearStart(n)), c.start);
        EXPECT_EQ(vqCOMMON::getAccountsTableName(c.year), c.accounts);
        EXPECT_EQ(vqCOMMON::getAccountsMastTableName(c.year), c.mast);
        EXPECT_EQ(vqCOMMON::getBalanceColumnName(c.year), c.balance);
        EXPECT_EQ(vqCOMMON::getErpAccountsTableName(c.year), c.erpAccounts);
        // No row may raise a dialog. The text after the check is evaluated only when it fails, so
        // front() then has a record to read.
        EXPECT_TRUE(script().records().empty()) << script().records().front().text.toStdString();
    }
}

// Years 1 to 40: every name carries the year's suffix (year 2 keeps the three
// plain names), and each start lies in the year its suffix names.
TEST_F(PostingTest, FinancialYearsOneToFortyNeverRunOut)
{
    // The bounds hold for a clock from 1 April 2020 (2003 + 17) to 31 March 2044, the end of year
    // 40.
    const int today = vqCOMMON::getFinYearNo(QDateTime::currentDateTime());
    EXPECT_GE(today, 17);
    EXPECT_LE(today, 40);
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const int from = 2003 + n;
        // Both halves are padded to two digits: year 1 gives 0405 and year 40 gives 4344.
        const QString sfx = QStringLiteral("%1%2").arg(from % 100, 2, 10, QLatin1Char('0')).arg((from + 1) % 100, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(vqCOMMON::finYearSuffix(n), sfx);
        const bool plain = n == 2;
        EXPECT_EQ(vqCOMMON::getAccountsTableName(n), plain ? "Accounts" : "Accounts" + sfx);
        EXPECT_EQ(vqCOMMON::getAccountsMastTableName(n), plain ? "AccountsMast" : "AccountsMast" + sfx);
        EXPECT_EQ(vqCOMMON::getBalanceColumnName(n), plain ? "Balance" : "Bal" + sfx);
        EXPECT_EQ(vqCOMMON::getErpAccountsTableName(n), "ERP_Accounts" + sfx);
        EXPECT_EQ(vqCOMMON::getErpAccountsDocTableName(n), "ERP_Accounts_Doc_" + sfx);
        EXPECT_EQ(vqCOMMON::getErpAccountsDocMastTableName(n), "ERP_Accounts_DocMast_" + sfx);
        EXPECT_EQ(vqCOMMON::getErpBankCashPaymentTableName(n), "ERP_BankCashPayment" + sfx);
        EXPECT_EQ(vqCOMMON::getErpBankCashPaymentDocTableName(n), "ERP_BankCashPayment_DOC_" + sfx);
        EXPECT_EQ(vqCOMMON::getErpBillByBillTableName(n), "ERP_BillByBill" + sfx);
        EXPECT_EQ(vqCOMMON::getErpBillByBillDocTableName(n), "ERP_BILLBYBILL_DOC_" + sfx);
        EXPECT_EQ(vqCOMMON::getErpCostCenterDocRefTableName(n), "ERP_CostCenterDocRef" + sfx);
        EXPECT_EQ(vqCOMMON::getErpCostCenterRefTableName(n), "ERP_CostCenterRef" + sfx);
        EXPECT_EQ(vqCOMMON::getErpAccountsMastTableName(n), "ERP_Accounts_Mast_" + sfx);
        // The added blanks must be trimmed before the ending goes on, so year 2 gives
        // Accounts_history.
        EXPECT_EQ(vqCOMMON::getHistoryTableName(" " + vqCOMMON::getAccountsTableName(n) + " "),
                  vqCOMMON::getAccountsTableName(n) + "_history");
        const QDateTime start = vqCOMMON::getFinYearStart(n);
        EXPECT_EQ(start, QDateTime(QDate(from, 4, 1), QTime(0, 0)));
        // The day before a start belongs to the year before; the start itself to n.
        EXPECT_EQ(vqCOMMON::getFinYearNo(start), n);
        // For n = 1 this expects 0, and the check after the loop requires that no dialog comes
        // with it.
        EXPECT_EQ(vqCOMMON::getFinYearNo(start.addSecs(-1)), n - 1);
    }
    EXPECT_TRUE(script().records().empty());
}

// Before year 1, and on the table route without a row, the year is refused.
TEST_F(PostingTest, FinancialYearRefusals)
{
    // A date before year 1 gives 0 silently. The two dialogs counted below come from the name
    // getters, one for each call, and both return an empty name.
    EXPECT_EQ(vqCOMMON::getFinYearNo(QDateTime(QDate(2004, 3, 31), QTime(0, 0))), 0);
    EXPECT_EQ(vqCOMMON::getAccountsTableName(0), "");
    EXPECT_EQ(vqCOMMON::getBalanceColumnName(-1), "");
    ASSERT_EQ(script().records().size(), 2u);
    EXPECT_EQ(script().records()[0].text, "Wrong Financial Year Selected.");

    // A start month that is no month: the message at each call, and April.
    setSetting("sychkmonth", "Y");
    setSetting("sysfMonth", "Octo");
    script().clearRecords();
    // 1 April 2015 tells the fallback apart from a real October start: April gives 12, October
    // would give 11.
    EXPECT_EQ(vqCOMMON::getFinYearNo(QDateTime(QDate(2015, 4, 1), QTime(0, 0))), 12);
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records()[0].text, "Wrong Month selected in Financial year Date. Using April as start month");
    setSetting("sychkmonth", "N");

    // The table exists but stays empty, so the lookups below fail for want of a matching row and
    // not for want of the table.
    conn().execute("create table ERP_Financial_Year_Setting (sdate date, edate date, FYCode int)");
    setSetting("syfdatabse", "Y");
    try {
        vqCOMMON::getFinYearNo(QDateTime(QDate(2031, 6, 15), QTime(0, 0)));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "No Financial year defined for date 15/Jun/2031");
    }
    try {
        // The opposite lookup, from number to start, is refused too. Its message names the year
        // number as passed in, not an FYCode.
        vqCOMMON::getFinYearStart(30);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), "No Financial year defined for year 30");
    }
}
