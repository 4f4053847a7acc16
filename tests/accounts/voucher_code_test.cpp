// The voucher code of a bill: its stored code, else the next free code of
// its transaction code's day series; unique when many desks take codes.
#include "accounts_fixture.h"

#include "common/vouchercode.h"

#include "RaceProcess.h"

#include <QSet>
#include <cstdio>

using namespace accountstest;

namespace {

class VoucherCode : public AccountsTest {
protected:
    // Writes a voucher line carrying the code. The default bill number OTHER differs from the
    // bills the tests ask about, so the code counts as in use without being their own stored code.
    void taken(const QString& code, const QDateTime& when, const QString& tc = QStringLiteral("SA"),
               const QString& billno = QStringLiteral("OTHER"))
    {
        post("PARTY", "D", 1, when, code, tc, QString(), billno);
    }
};

TEST_F(VoucherCode, DaySeries)
{
    // After the transaction code come the year's last digit, a month letter, one character for the
    // day and a three-digit serial. Days run 1 to 9, then A for 10, so 15 is F and 31 is V: 31
    // December 2014 gives 4, L, V and 001.
    EXPECT_EQ(cmnform::getVoucherCode("PU", "B1", QDate(2015, 1, 1)), "PU5A1001");
    EXPECT_EQ(cmnform::getVoucherCode("SR", "B1", QDate(2014, 12, 31)), "SR4LV001");
    taken("SA4CF001", at(2014, 3, 15));
    taken("SA4CF002", at(2014, 3, 15));
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B9", QDate(2014, 3, 15)), "SA4CF003");
    // A code taken on another day is skipped.
    taken("SA4CF003", at(2014, 3, 1));
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B9", QDate(2014, 3, 15)), "SA4CF004");
}

TEST_F(VoucherCode, ABillSavedAgainKeepsItsCode)
{
    taken("SA4CF007", at(2014, 3, 15), "SA", "B1");
    // The stored code wins over the date asked for: a day in 2016 has another series, yet B1 gets
    // its 2014 code back.
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B1", QDate(2016, 7, 1)).trimmed(), "SA4CF007");
    // A quote in the bill number is data.
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B'1", QDate(2014, 3, 15)), "SA4CF008");
}

TEST_F(VoucherCode, TheSerialWrapsOnceThenMovesToTheFallBackSeries)
{
    taken("SA4CF999", at(2014, 3, 15));
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B9", QDate(2014, 3, 15)), "SA4CF000");
    // Every code of the day taken: never a code in use, the fall-back series instead.
    db::Transaction tx(conn());
    // With 999 taken above, serials 000 to 998 use up all 1000 codes of the day.
    for (int i = 0; i <= 998; ++i)
        taken(QStringLiteral("SA4CF%1").arg(i, 3, 10, QLatin1Char('0')), at(2014, 3, 15));
    // The fall-back series is shared between transaction codes: this one is taken under PU, and
    // the SA bill below still continues after it.
    taken("XX0000001", at(2014, 1, 1), "PU");
    tx.commit();
    EXPECT_EQ(cmnform::getVoucherCode("SA", "B9", QDate(2014, 3, 15)), "XX0000002");
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(VoucherCode, BillTransactionCodes)
{
    // The check is case-sensitive, so sa is refused although SA passes.
    for (const char* tc : {"SA", "PU", "SR", "PR", "CG", "CS"})
        EXPECT_TRUE(cmnform::isBillTc(tc)) << tc;
    for (const char* tc : {"sa", "OS", "CN", ""})
        EXPECT_FALSE(cmnform::isBillTc(tc)) << tc;
}

constexpr int kDesks = 8;
constexpr int kCodesEach = 6;

// One desk's saves: a code taken and its voucher line written in one transaction.
QStringList takeCodes(db::Connection& c, int desk)
{
    QStringList got;
    for (int i = 0; i < kCodesEach; ++i) {
        db::Transaction tx(c);
        // Each desk and turn has its own bill number, such as D3-0. A repeated one would get its
        // stored code back instead of a new one.
        const QString billno = QStringLiteral("D%1-%2").arg(desk).arg(i);
        // The code is asked for on the desk's own connection, inside the transaction that also
        // writes its line.
        const QString code = cmnform::getVoucherCode("SA", billno, QDate(2014, 3, 15), &c);
        c.execute("insert into accounts (acode, drcr, amt, vdate, vcode, tc, active, billno) "
                  "values ('PARTY', 'D', 1, ?, ?, 'SA', 'Y', ?)",
                  {QDateTime(QDate(2014, 3, 15), QTime(9, 0)), code, billno});
        tx.commit();
        got << code.trimmed();
    }
    return got;
}

} // namespace

TEST(VoucherCodeDesk, TakesCodesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_RACE_VOUCHERS").isEmpty())
        GTEST_SKIP() << "started by VoucherCode.EightDesksGetDistinctCodes only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    try {
        for (const QString& code : takeCodes(*gDbConnection, qEnvironmentVariableIntValue("VQ_RACE_INDEX")))
            std::printf("TAKEN %s\n", qPrintable(code));
    } catch (const vb::Error& e) {
        // A failed desk prints no further TAKEN lines, so the parent's count falls short of 48.
        std::printf("FAILED %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    common::resetGlobals();
}

TEST_F(VoucherCode, EightDesksGetDistinctCodes)
{
    vqtest::RaceGroup desks;
    ASSERT_TRUE(desks.start(kDesks, tdb.params(), home.file("go"), "VoucherCodeDesk.TakesCodesWhenStartedByTheRaceTest",
                            [](int) {
                                QProcessEnvironment e;
                                e.insert("VQ_RACE_VOUCHERS", "1");
                                return e;
                            }));
    ASSERT_TRUE(desks.go());
    ASSERT_TRUE(desks.finish());
    const QStringList all = desks.linesAfter("TAKEN ");
    ASSERT_EQ(all.size(), kDesks * kCodesEach);
    const QSet<QString> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), kDesks * kCodesEach) << all.join(' ').toStdString();
    // The table must agree with what the desks printed: 8 desks times 6 codes, 48 distinct codes
    // stored.
    EXPECT_EQ(conn().scalar("select count(distinct vcode) from accounts").toLongLong(), kDesks * kCodesEach);
}
