// Two desktops charging the same patient at the same moment: a second copy
// of the test program is the other desktop. Every line gets its own id and
// the bill's totals count every line.
#include "patient_fixture.h"

#include "patient/bills/billlines.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace patienttest;

namespace {

// Documents saved by one desktop; with two lines in a document that makes 20 lines.
constexpr int kSaves = 10;

void chargeLines()
{
    for (int i = 0; i < kSaves; ++i) {
        QList<vqCOMMON::VQBilltr> doc;
        for (const char* code : {"CBC", "BED"}) {
            vqCOMMON::VQBilltr l;
            l.patno = QStringLiteral("IP1");
            l.Icode = QString::fromLatin1(code);
            l.QTY = 1;
            l.Rate = 10;
            l.amt = 10;
            doc << l;
        }
        // A new transaction for each document lets the two desktops interleave between saves. The
        // fourth argument tells saveBillTr that the caller holds the transaction, so the save
        // stands only after the commit below.
        db::Transaction tx(*gDbConnection);
        if (!vqCOMMON::saveBillTr(doc, false, nullptr, true))
            throw std::runtime_error("lines refused");
        tx.commit();
    }
}

} // namespace

TEST(PatientRaceDesktop, ChargesWhenStartedByTheRaceTest)
{
    // An ordinary run of the test program also reaches this test; without the variable it must not
    // charge anything.
    if (qEnvironmentVariable("VQ_PATIENT_RACE").isEmpty())
        GTEST_SKIP() << "started by the bill line race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gSessionId = QStringLiteral("SES2");
    ui::ScriptedDialogsScope dialogs;
    // Connection and session are set up before this point, so the two desktops start charging
    // close together.
    vqtest::announceReadyAndWaitForGo();
    chargeLines();
    std::printf("DONE\n");
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(PatientTest, TwoDesktopsChargingOnePatientGetDistinctIdsAndFullTotals)
{
    QProcessEnvironment extra;
    extra.insert("VQ_PATIENT_RACE", "1");
    vqtest::RaceProcess other;
    // The name must match the suite and test above, and the parameters lead the second process to
    // this test's own database.
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "PatientRaceDesktop.ChargesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    chargeLines();
    // The other process must have ended before the rows are counted.
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    // Exit code 0 alone is not enough, since a skipped test ends with it too; DONE shows that the
    // lines were charged.
    EXPECT_EQ(other.linesAfter("DONE").size(), 1) << other.log();
    EXPECT_EQ(scalar("select count(*) from billtr").toInt(), 2 * kSaves * 2);
    EXPECT_EQ(scalar("select count(distinct trid) from billtr").toInt(), 2 * kSaves * 2);
    // 2 desktops x 10 documents x 2 lines = 40 lines of 10 each, so 400. A total overwritten from
    // a stale sum would be lower.
    EXPECT_EQ(number("select totalamt from bills where patno = 'IP1'"), 2 * kSaves * 2 * 10);
}
