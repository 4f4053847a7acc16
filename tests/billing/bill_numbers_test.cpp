// Bill numbers of a series on the engine under test: the largest saved
// number compared as a number, widened past all nines, never handed out or
// stored twice (also with eight desks saving at once); and a bill saved
// again through the form keeps the line columns no grid column edits.
#include "bill_fixture.h"

#include "billing/billwriter.h"
#include "platform/ui/ScriptedDialogs.h"

#include "RaceProcess.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <cstdio>

using namespace billtest;

class BillNumberTest : public BillSaveTest {
protected:
    void saved(const QStringList& numbers, const QString& tc = QStringLiteral("SA"))
    {
        for (const QString& n : numbers)
            conn().execute(QStringLiteral("insert into bill (billno, tc) values (?, ?)"), {n, tc});
    }
};

TEST_F(BillNumberTest, NextNumberIsTheLargestNumberPlusOneWidenedPastNines)
{
    struct Case {
        QStringList saved;
        const char* series;
        const char* next;
    } cases[] = {
        {{"SA1", "SA2", "SA3", "SA4", "SA5", "SA6", "SA7", "SA8", "SA9"}, "SA", "SA10"},
        {{"A9", "A10"}, "A", "A11"},
        {{"SA9999"}, "SA", "SA10000"},
        {{"SA0009", "SA0001"}, "SA", "SA0010"},
        {{"SA0009", "SB0003"}, "", "SB0004"},   // a blank series follows the highest number by text
        {{"SA0009", "SAX99"}, "SA", "SA0010"},   // another series sharing the letters
        {{}, "SA", ""},                          // nothing saved: the user types the first number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        conn().execute(QStringLiteral("delete from bill"));
        saved(c.saved);
        saved({QStringLiteral("SA99999")}, QStringLiteral("PU"));   // other bill types do not count
        EXPECT_EQ(billing::nextBillNumber(QStringLiteral("SA"), QString::fromLatin1(c.series)),
                  QString::fromLatin1(c.next));
    }
}

// A number saved meanwhile is never stored twice: the writer moves on to the
// next number of the series.
TEST_F(BillNumberTest, ATakenSeriesNumberIsNeverStoredTwice)
{
    for (int i = 1; i <= 10; ++i) {
        billing::BillDoc d = saleBill(QStringLiteral("SA") + QString::number(i));
        ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    }
    billing::BillDoc late = saleBill(QStringLiteral("SA10"));
    late.numberFromSeries = true;
    ASSERT_EQ(billing::writeBill(late), billing::SaveResult::Saved);
    EXPECT_EQ(late.billno, QStringLiteral("SA11"));
    EXPECT_EQ(count("bill"), 11);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct billno) from bill")).toLongLong(), 11);
    EXPECT_EQ(billing::nextBillNumber(QStringLiteral("SA"), QStringLiteral("SA")), QStringLiteral("SA12"));
}

// A bill opened and saved again unchanged keeps what its lines hold beyond
// the grid's columns.
TEST_F(BillNumberTest, AnUnchangedResaveKeepsEveryLineColumn)
{
    billing::BillDoc d = saleBill(QStringLiteral("SA1"));
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    const QString kept = QStringLiteral(
        "godowncode, notIncludeinStockHand, grossamt, taxamount, servicechargeper, isservicechargeEntry, PATCLASS, "
        "manfdate, patno, visitno, PatName");
    conn().execute(QStringLiteral("update billtr set godowncode = 'GD1', notIncludeinStockHand = 1, grossamt = 22.5, "
                                  "taxamount = 2.5, servicechargeper = 4, isservicechargeEntry = 1, PATCLASS = 'GEN', "
                                  "manfdate = ?, patno = 'P77', visitno = 3, PatName = 'Ravi'"),
                   {QDateTime(QDate(2023, 6, 1), QTime(0, 0))});
    const QStringList before =
        snapshot(QStringLiteral("(select ") + kept + QStringLiteral(" from billtr) t"));
    const double stock = itemBalance(QStringLiteral("I1"));

    auto b = openForm(QStringLiteral("SALE"), QStringLiteral("SA1"), true);
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->setFocusTo(b->cno);
    QApplication::processEvents();
    ASSERT_FALSE(b->isNewBill());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QApplication::processEvents();
    ASSERT_EQ(b->lastSavedBillNo(), QStringLiteral("SA1")) << script().messages().join('\n').toStdString();

    EXPECT_EQ(snapshot(QStringLiteral("(select ") + kept + QStringLiteral(" from billtr) t")), before);
    EXPECT_EQ(count("billtr"), 1);
    EXPECT_DOUBLE_EQ(itemBalance(QStringLiteral("I1")), stock);
}

// --------------------------------------------------------------- eight desks

namespace {

constexpr int kDesks = 8;
constexpr int kEach = 6;

} // namespace

// One desk; runs only when the crowd test starts it.
TEST(BillCrowdDesk, SavesWhenStartedByTheCrowdTest)
{
    if (qEnvironmentVariable("VQ_BILL_CROWD").isEmpty())
        GTEST_SKIP() << "started by the bill crowd test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("desk");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    for (int i = 0; i < kEach; ++i) {
        try {
            // Numbered as the form numbers it, before the save: the desks
            // often propose the same number.
            billing::BillDoc d = saleBill(billing::nextBillNumber(QStringLiteral("SA"), QStringLiteral("SA")));
            d.numberFromSeries = true;
            billing::writeBill(d);
            std::printf("TAKEN %s\n", qPrintable(d.billno));
        } catch (const vb::Error& e) {
            std::printf("FAILED %s\n", qPrintable(e.description()));
        }
    }
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(BillNumberTest, EightDesksSavingOneSeriesGetDistinctNumbers)
{
    // The series stands at SA9: its next numbers need a digit more.
    billing::BillDoc first = saleBill(QStringLiteral("SA9"));
    ASSERT_EQ(billing::writeBill(first), billing::SaveResult::Saved);
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kDesks, tdb.params(), home.file("go"), "BillCrowdDesk.SavesWhenStartedByTheCrowdTest",
                            [](int) {
                                QProcessEnvironment env;
                                env.insert("VQ_BILL_CROWD", "1");
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());
    EXPECT_EQ(group.linesAfter("FAILED ").join('|').toStdString(), "");
    const QStringList taken = group.linesAfter("TAKEN ");
    EXPECT_EQ(taken.size(), kDesks * kEach);
    const QSet<QString> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), taken.size());
    // SA10 to SA57, none skipped, none twice.
    QSet<QString> expected;
    for (int i = 10; i < 10 + kDesks * kEach; ++i)
        expected << QStringLiteral("SA") + QString::number(i);
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(count("bill"), 1 + kDesks * kEach);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct billno) from bill")).toLongLong(),
              1 + kDesks * kEach);
}
