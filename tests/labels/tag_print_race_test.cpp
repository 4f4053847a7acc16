// Two desks pressing Print Tags on the same tags at once: each tag is
// printed by one desk only, the other is told it is printed already.
#include "../common/db_fixture.h"

#include "RaceProcess.h"
#include "common/globals.h"
#include "labels/labelprint.h"
#include "labels/layout.h"
#include "labels/tagforms.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registration.h"
#include "startup/first.h"
#include "store/tags/itemtags.h"

#include <QFile>
#include <cstdio>

namespace {

constexpr int kTagRounds = 20;

// The three tags of round r: batch B<r> of the insulin pens.
QStringList roundTags(db::Connection& c, int round)
{
    QStringList codes;
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select code from Store_ItemTag where batchno = 'B%1' order by code").arg(round));
    for (; !rs.eof(); rs.moveNext())
        codes << rs.value(0).toString().trimmed();
    return codes;
}

// One desk's press of Print Tags: the PDF file it asks for, and what it said.
QString printRound(db::Connection& c, ui::ScriptedDialogs& script, int round, const QString& pdf)
{
    script.clearRecords();
    // A refused round asks for no file, and its queued answer serves the
    // next one: each desk prints to one file, made anew every round.
    QFile::remove(pdf);
    if (script.pendingAnswers() == 0)
        script.answerFile(pdf);
    first::printItemTags(false, QStringLiteral("TAGLAB"), roundTags(c, round));
    return script.messages().join(QLatin1Char('|'));
}

class TagPrintRace : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(first::bootstrapDatabase());
        app::registerModules();
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("tester");
        gSessionId = QStringLiteral("SES1");
        db::Connection& c = conn();
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('S1', 'Main store')"));
        c.execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('T1', 'INSULIN PEN', 1)"));
        QList<first::ReceiptLine> lines;
        for (int r = 1; r <= kTagRounds; ++r) {
            lines.push_back({QStringLiteral("T1"), QStringLiteral("B%1").arg(r), 3, QDate(2026, 12, 1)});
        }
        first::createReceiptTags(QStringLiteral("GRN1"), QStringLiteral("PU"), lines);
        first::createItemTagView(true);
        labels::LabelLayout l;
        l.sheet.code = QStringLiteral("TAGLAB");
        l.sheet.name = QStringLiteral("Tags");
        l.sheet.tablename = QStringLiteral("ViewStoreItemTag");
        l.sheet.width = 2.5;
        l.sheet.height = 1;
        l.sheet.topmargin = 0.5;
        l.sheet.leftMargin = 0.5;
        l.sheet.horzlnum = 1;
        l.sheet.vertlnum = 8;
        labels::LabelElement name;
        name.code = QStringLiteral("MCD00001");
        name.type = QStringLiteral("L");
        name.tag = QStringLiteral("Name");
        name.top = 0.05;
        name.left = 0.1;
        l.elements = {name};
        labels::saveLayout(l);
        QFile printer(sys::besideProgram(QStringLiteral("tagPrint.txt")));
        ASSERT_TRUE(printer.open(QIODevice::WriteOnly));
        printer.write(labels::kPdfPrinter.toLocal8Bit());
        printer.close();
        script().clearRecords();
    }
};

} // namespace

// The other desk; runs only when the race test starts it.
TEST(TagPrintDesk, PrintsWhenStartedByTheRaceTest)
{
    const int round = qEnvironmentVariableIntValue("VQ_TAG_RACE_ROUND");
    if (round <= 0)
        GTEST_SKIP() << "started by the tag print race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = QStringLiteral("S1");
    gUserName = QStringLiteral("other");
    gSessionId = QStringLiteral("SES2");
    app::registerModules();
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    const QString said = printRound(*gDbConnection, dialogs.script(), round, qEnvironmentVariable("VQ_TAG_RACE_PDF"));
    std::printf("SAID %s\n", said.toUtf8().constData());
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(TagPrintRace, TwoDesksPrintingTheSameTagsPrintEachTagOnce)
{
    for (int round = 1; round <= kTagRounds; ++round) {
        SCOPED_TRACE(round);
        const QString mine = home.file(QStringLiteral("mine.pdf"));
        const QString theirs = home.file(QStringLiteral("theirs.pdf"));
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("VQ_TAG_RACE_ROUND"), QString::number(round));
        extra.insert(QStringLiteral("VQ_TAG_RACE_PDF"), theirs);
        extra.insert(QStringLiteral("VQSTORE_HOME"), home.path());
        vqtest::RaceProcess other;
        ASSERT_TRUE(other.start(tdb.params(), home.file(QStringLiteral("go%1").arg(round)),
                                QStringLiteral("TagPrintDesk.PrintsWhenStartedByTheRaceTest"), extra));
        ASSERT_TRUE(other.go());
        const QString said = printRound(conn(), script(), round, mine);
        ASSERT_TRUE(other.finish());
        ASSERT_EQ(other.exitCode(), 0) << other.log();
        const QStringList theySaid = other.linesAfter("SAID");
        ASSERT_EQ(theySaid.size(), 1) << other.log();
        // One desk printed, the other was refused whole.
        EXPECT_NE(QFile::exists(mine), QFile::exists(theirs)) << said.toStdString() << " / " << other.log();
        const QString refused = QFile::exists(mine) ? theySaid.at(0) : said;
        // (the other desk's line comes back trimmed)
        EXPECT_EQ(refused.trimmed(), QStringLiteral("Tags for Item INSULIN PEN with batch no B%1 already printed").arg(round));
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from Store_ItemTag where batchno = ? and isPrinted = 1"),
                                {QStringLiteral("B%1").arg(round)}).toInt(), 3);
    }
}
