// The print format chooser, the gate pass block and the bill-line work table.
#include "ReportsTestEnv.h"
#include "print_tables.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"
#include "prints/text/frmprnbill.h"
#include "prints/text/gatepass.h"
#include "reports/printclass.h"

#include <QPushButton>

namespace {

// Runs the helpers around the text prints against real tables: the chooser window, the gate pass
// block written through a printclass, and the private table of bill lines. SetUp runs the base
// class first because the print tables are built on the connection it leaves ready.
class SupportTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
    }
};

// A format string reads as title, count, then pairs of code and caption, all joined by "~". With
// count 2 and the pairs 4/Excise and 7/Other, Command1 shows "Excise" and Command2 shows "Other".
TEST_F(SupportTest, FormatChooserShowsOneButtonPerFormat)
{
    struct Case {
        const char* list;
        int shown;
        const char* lastCaption;
    };
    // The count decides how many buttons show, not the number of pairs. A count of 3 over two
    // pairs still shows three, a half such as 2.5 shows two, and 0 shows none.
    const Case cases[] = {{"Bill Formats~1~4~Excise~7~Other", 1, "Excise"},
                          {"Bill Formats~2~4~Excise~7~Other", 2, "Other"},
                          {"Bill Formats~3~4~Excise~7~Other", 3, "Other"},   // past the end: the last token
                          {"Bill Formats~2.5~4~Excise~7~Other", 2, "Other"},
                          {"Bill Formats~3.5~4~Excise~7~Other~9~Third", 3, "Third"},
                          {"Bill Formats~0~4~Excise", 0, ""}};
    for (const Case& c : cases) {
        textprint::frmprnbill w;
        w.formatstring = QString::fromLatin1(c.list);
        w.loadFormats();
        int shown = 0;
        QString last;
        for (int i = 1; i <= 3; ++i) {
            auto* b = w.findChild<QPushButton*>(QStringLiteral("Command%1").arg(i));
            // The window is never shown, so isVisible would be false for every button. isHidden
            // tells whether loadFormats hid the button itself.
            if (!b->isHidden()) {
                ++shown;
                last = b->text();
            }
        }
        EXPECT_EQ(shown, c.shown) << c.list;
        EXPECT_EQ(last, QString::fromLatin1(c.lastCaption)) << c.list;
    }
    textprint::frmprnbill w;
    w.formatstring = QStringLiteral("Bill Formats~2~4~Excise~7~Other");
    w.loadFormats();
    w.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    // The click leaves the code of the pair, "7", in billformat and not its caption "Other".
    EXPECT_EQ(w.billformat, QStringLiteral("7"));
}

TEST_F(SupportTest, GatePassPrintsFromThePostedDocument)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("create table gatepass (hd1 varchar(80), hd2 varchar(80), hd3 varchar(80), hd4 varchar(80), "
                             "hd5 varchar(80), hd6 varchar(80), hd7 varchar(80), hd8 varchar(80), hd9 varchar(80), "
                             "hd10 varchar(80), ft1 varchar(80), ft2 varchar(80), ft3 varchar(80), ft4 varchar(80), "
                             "ft5 varchar(80), ft6 varchar(80), ft7 varchar(80), ft8 varchar(80), ft9 varchar(80), "
                             "ft10 varchar(80))"));
    // The blank hd2 must take no line, as the number line is expected straight after the heading.
    // The braces in ft1 are template text that has to be worked out, giving "Security X".
    c.execute(QStringLiteral("insert into gatepass (hd1, hd2, ft1) values ('GATE PASS', '   ', 'Security {''x''|r_ucase}')"));
    c.execute(QStringLiteral("delete from client where code = 'D01'"));
    // The braces in this name are data, so "Ward {7}" must reach the paper unchanged, unlike those
    // in the footing.
    c.execute(QStringLiteral("insert into client (code, name) values ('D01', 'Ward {7}')"));
    c.execute(QStringLiteral("insert into storebill (billno, tc, acode, StoreDate, gateno) values "
                             "('IS0000001', 'SI', 'D01', ?, 'GP-4')"),
              {QDate(2026, 1, 5)});
    reports::printclass pc;
    pc.PRINHEADER = false;
    pc.sytop = 0;
    ASSERT_TRUE(pc.startReport(false, true));
    // The call gets the document number, its table and its type, so the gate number, date and
    // party have to come from the storebill row and the client it names. The width is 80 and the
    // quantity 12.5.
    BillMod::printGatePass(QStringLiteral("IS0000001"), 80, 12.5, false, &pc, QStringLiteral("storebill"),
                           QStringLiteral("SI"));
    pc.setdynamic(true);
    pc.skippage = false;
    pc.skipline = 0;
    pc.endrepo();
    const QStringList lines = QString::fromLatin1(readFile(QStringLiteral("report.txt"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    // The bold codes take no room on paper: 9 letters and 71 spaces make the 80 columns, with the
    // ESC pairs outside that count.
    EXPECT_EQ(lines.at(0), QStringLiteral("\x1bGGATE PASS") + QString(71, QLatin1Char(' ')) + QStringLiteral("\x1bH"));
    EXPECT_EQ(lines.at(1), QStringLiteral("GatePass No :  GP-4                ") + QString(35, QLatin1Char(' '))
                               + QStringLiteral("05/01/2026"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Name :         Ward {7}"))) << lines.at(2).toStdString();
    // The expected time is a constant, so this holds only while the clock the print reads stands
    // at 09:05:00.
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("Time : 09:05:00")));
    EXPECT_EQ(lines.at(2).size(), 80);
    EXPECT_EQ(lines.at(3).size(), 75);
    EXPECT_TRUE(lines.at(3).contains(QStringLiteral("No. of Quantity : 12.5")));
    EXPECT_TRUE(lines.at(4).contains(QStringLiteral("Security X")));
}

TEST_F(SupportTest, BillLineTableIsPrivateAndTakesEveryColumnItWrites)
{
    // The table gets its name at run time, so the name is joined into the SQL text below; a table
    // name cannot be bound as a parameter.
    const QString table = BillMod::createTempBillTable();
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, qty, rate, amt, discp) "
                                          "values ('B1', 'SA', 1, 'I1', 2, 10, 20, 10)"));
    // The last argument is a percentage. The line of 2 at 10, amount 20, becomes rate 5 and amount
    // 10 at 50 percent. The word desc is quoted because SQL reserves it.
    BillMod::fillTempBillLines(table,
                               QStringLiteral("select billno, icode, qty, qty2, 0 as QtyPerPack, descr as "
                                              "\"desc\", rate, discp, addp, amt, codefld1, '' as acode, tc, "
                                              "0 as amtbfrdiscount, disc, 0 as itemMRP from storebilltr where billno = 'B1'"),
                               50);
    EXPECT_DOUBLE_EQ(gDbConnection->scalar(QStringLiteral("select rate from ") + table).toDouble(), 5);
    EXPECT_DOUBLE_EQ(gDbConnection->scalar(QStringLiteral("select amt from ") + table).toDouble(), 10);
    // The value is 10 less the 10 percent discount. Taking the discount off the halved rate of 5
    // would give 4.5.
    EXPECT_DOUBLE_EQ(gDbConnection->scalar(QStringLiteral("select effrate from ") + table).toDouble(), 9);
    auto other = database->connect();
    // A second session must fail on the name itself; a count of 0 would mean that it can see the
    // table.
    EXPECT_THROW(other->scalar(QStringLiteral("select count(*) from ") + table), vb::Error);
    gDbConnection->execute(QStringLiteral("drop table ") + table);
}

}  // namespace
