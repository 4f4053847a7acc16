// Named counters (ccounter, COUNTER) and document numbers by kind, on the
// engine under test; the texts of the other kinds as text.
#include "dataaccess_fixture.h"

#include "common/counters.h"
#include "common/dialect.h"
#include "common/docnumbers.h"
#include "common/utility.h"

using namespace common;
using datest::DataAccessTest;
using datest::raised;

class CounterTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // The 30 characters of cvalue are the limit that the overflow test below fills exactly.
        makeTable(QStringLiteral("ccounter"), {QStringLiteral("code,code varchar(10) null"),
                                               QStringLiteral("cvalue,cvalue varchar(30) null")});
        makeTable(QStringLiteral("COUNTER"), {QStringLiteral("Name,Name varchar(10) null"),
                                              QStringLiteral("Value,Value varchar(30) null")});
        // TID is the kind followed by the number drawn, for example STB and IS000002 give
        // STBIS000002. The columns are declared without a key.
        makeTable(QStringLiteral("CounterDetail"),
                  {QStringLiteral("TID,TID varchar(40) null"), QStringLiteral("CCODE,CCODE varchar(10) null"),
                   QStringLiteral("CURRVAL,CURRVAL varchar(30) null"),
                   QStringLiteral("SESSIONID,SESSIONID varchar(30) null"),
                   QStringLiteral("LASTMOD,LASTMOD DateTime null")});
        // Ends up in the SESSIONID column of each logged number.
        gSessionId = QStringLiteral("S42");
    }
    // Values are escaped and quoted, and a null QString is written as NULL while an empty one is
    // written as ''. Table and column names go in as given.
    void put(const QString& table, const QString& cols, const QStringList& values)
    {
        QStringList quoted;
        for (const QString& v : values)
            quoted << (v.isNull() ? QStringLiteral("NULL") : "'" + sqlEscape(v) + "'");
        conn().execute("insert into " + table + " (" + cols + ") values (" + quoted.join(',') + ")");
    }
    void counter(const QString& name, const QString& value) { put("COUNTER", "Name,Value", {name, value}); }
    QString counterValue(const QString& name)
    {
        return conn().scalar("select Value from COUNTER where Name='" + name + "'").toString();
    }
    QString cvalue(const QString& code)
    {
        return conn().scalar("select cvalue from ccounter where code='" + code + "'").toString();
    }
    // The number of logged draws; the tests use it to see that a refused draw leaves no row.
    int details() { return conn().scalar("select count(*) from CounterDetail").toInt(); }
    // A one-column number table holding the given numbers.
    void numbers(const QString& table, const QString& column, const QStringList& values)
    {
        makeTable(table, {column + "," + column + " varchar(30) null"});
        for (const QString& v : values)
            put(table, column, {v});
    }
};

// ---------------------------------------------------------------- ccounter

TEST_F(CounterTest, NextCounterValueDrawsAndStores)
{
    put("ccounter", "code,cvalue", {"BAR", "  BAR0012 "});
    // With a row present the incoming text is overwritten: value receives the stored number,
    // trimmed, and the return value is the one after it, which is also what gets stored.
    QString value = QStringLiteral("ignored");
    EXPECT_EQ(nextCounterValue("BAR", value), QStringLiteral("BAR0013"));
    EXPECT_EQ(value, QStringLiteral("BAR0012"));
    EXPECT_EQ(cvalue("BAR").trimmed(), QStringLiteral("BAR0013"));
    // The second draw continues from the stored BAR0013, not from what the caller still holds in
    // value.
    EXPECT_EQ(nextCounterValue("BAR", value), QStringLiteral("BAR0014"));

    // No row: the increment of what was passed in, nothing written.
    value = QStringLiteral("A0009");
    EXPECT_EQ(nextCounterValue("NOPE", value), QStringLiteral("A0010"));
    value.clear();
    EXPECT_EQ(nextCounterValue("NOPE", value), QString());
    // Still only the BAR row: asking for an unknown code does not create one.
    EXPECT_EQ(conn().scalar("select count(*) from ccounter").toInt(), 1);
}

TEST_F(CounterTest, CountersGrowPastTheirWidthWhileTheColumnHoldsIt)
{
    // A999 grows to A1000 instead of wrapping to A000 and handing out numbers again.
    put("ccounter", "code,cvalue", {"BCH", "A999"});
    QString value;
    EXPECT_EQ(nextCounterValue("BCH", value), QStringLiteral("A1000"));
    EXPECT_EQ(cvalue("BCH").trimmed(), QStringLiteral("A1000"));

    // The same growth through getNextNumber: the digits widen from six to seven and the prefix
    // stays.
    counter("STB", "IS999999");
    EXPECT_EQ(getNextNumber("STB"), QStringLiteral("IS1000000"));
    EXPECT_EQ(counterValue("STB").trimmed(), QStringLiteral("IS1000000"));

    // A value the column cannot hold is refused naming the counter; nothing is stored.
    const QString full = QStringLiteral("B") + QString(29, QLatin1Char('9'));
    put("ccounter", "code,cvalue", {"BAR", full});
    vb::Error e = raised([&] { nextCounterValue("BAR", value); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_TRUE(e.description().contains("series BAR")) << e.description().toStdString();
    EXPECT_EQ(cvalue("BAR").trimmed(), full);

    // A patient code the patient table cannot hold: refused, the counter kept.
    makeTable(QStringLiteral("PATIENT"), {QStringLiteral("CODE,CODE varchar(6) null")});
    counter("PAT", "P99999");
    e = raised([] { getNextNumber("PAT"); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_TRUE(e.description().contains("series PAT")) << e.description().toStdString();
    EXPECT_EQ(counterValue("PAT").trimmed(), QStringLiteral("P99999"));
    // The draws through nextCounterValue write no detail row, and the refused PAT number leaves
    // none either.
    EXPECT_EQ(details(), 1);   // the STB number only
}

TEST_F(CounterTest, SetCounterValueOnlyFromTheExpectedValue)
{
    put("ccounter", "code,cvalue", {"BS1", "000123   "});
    // The stored value is 000123, not the expected 000124, so nothing is written. There is no
    // message for this, which means a caller has to read the counter back to notice.
    setCounterValue("BS1", "000200", "000124", false);
    EXPECT_EQ(cvalue("BS1").trimmed(), QStringLiteral("000123"));
    setCounterValue("BS1", "000200", "000123", false);   // both sides trimmed
    EXPECT_EQ(cvalue("BS1"), QStringLiteral("000200"));
    // With the last argument true the expected value is not compared at all.
    setCounterValue("BS1", "000300", "other", true);
    EXPECT_EQ(cvalue("BS1"), QStringLiteral("000300"));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Blank: the message, nothing written, also when forced.
    setCounterValue("BS1", "   ", "000300", true);
    EXPECT_EQ(dialogs->messages(), QStringList{"Cannot reset counter to blank for Counter= BS1"});
    EXPECT_EQ(cvalue("BS1"), QStringLiteral("000300"));

    // Quotes are data.
    setCounterValue("BS1", "O'1", "000300", false);
    EXPECT_EQ(cvalue("BS1"), QStringLiteral("O'1"));
}

TEST_F(CounterTest, SetCounterMovesPastTakenValues)
{
    counter("PAT", "P0005");
    // P0006 to P0011 form a run of six taken numbers, one more than the five increments that are
    // tried; P0020 stands alone.
    numbers("PATIENT", "CODE", {"P0006", "P0007", "P0008", "P0009", "P0010", "P0011", "P0020"});

    QString candidate = QStringLiteral("P0005");   // free: nothing written
    EXPECT_TRUE(setCounter("PAT", candidate, "PATIENT", "CODE"));
    EXPECT_EQ(candidate, QStringLiteral("P0005"));
    EXPECT_EQ(counterValue("PAT"), QStringLiteral("P0005"));

    candidate = QStringLiteral("P0006");   // P0007..P0011 all taken
    // P0006 is taken, then P0007 to P0011 are tried and taken as well. The candidate is left on
    // the last one tried while the counter keeps its old value, so the candidate must not be used
    // after false.
    EXPECT_FALSE(setCounter("PAT", candidate, "PATIENT", "CODE"));
    EXPECT_EQ(candidate, QStringLiteral("P0011"));
    EXPECT_EQ(counterValue("PAT"), QStringLiteral("P0005"));

    candidate = QStringLiteral("P0020");   // taken; P0021 free and stored
    // A single step is enough here. The counter is written only when the candidate had to move and
    // a free number was found.
    EXPECT_TRUE(setCounter("PAT", candidate, "PATIENT", "CODE"));
    EXPECT_EQ(candidate, QStringLiteral("P0021"));
    EXPECT_EQ(counterValue("PAT"), QStringLiteral("P0021"));
}

// ---------------------------------------------------------------- getNextNumber

TEST_F(CounterTest, FirstStbAfterSeedingAndItsDetailRow)
{
    // The counter holds the last number handed out, so seeding with 1 makes 2 the first number
    // drawn.
    counter("STB", "IS000001");
    counter("TAG", "TG00000001");
    EXPECT_EQ(getNextNumber("STB"), QStringLiteral("IS000002"));
    EXPECT_EQ(counterValue("STB"), QStringLiteral("IS000002"));
    EXPECT_EQ(getNextNumber("TAG"), QStringLiteral("TG00000002"));

    // Sorting by TID puts the STB row before the TAG row, which the checks below depend on.
    db::Recordset rs = conn().openRecordset("select TID, CCODE, CURRVAL, SESSIONID, LASTMOD from CounterDetail "
                                            "order by TID");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("TID").toString(), QStringLiteral("STBIS000002"));
    EXPECT_EQ(rs.value("CCODE").toString(), QStringLiteral("STB"));
    EXPECT_EQ(rs.value("CURRVAL").toString(), QStringLiteral("IS000002"));
    EXPECT_EQ(rs.value("SESSIONID").toString(), QStringLiteral("S42"));
    EXPECT_FALSE(rs.value("LASTMOD").isNull());
    rs.moveNext();
    EXPECT_EQ(rs.value("TID").toString(), QStringLiteral("TAGTG00000002"));
    // Kinds without a test: no number table is read (STB, TAG, UNA).
    counter("UNA", "U01");
    // The kind is found whatever its case: una draws from the UNA row.
    EXPECT_EQ(getNextNumber("una"), QStringLiteral("U02"));
}

TEST_F(CounterTest, MissingOrBlankCounterIsRefused)
{
    vb::Error e = raised([] { getNextNumber("XYZ"); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_EQ(e.description(), QStringLiteral("No counter definition for (XYZ)."));
    EXPECT_EQ(details(), 0);

    // The whole text is taken as the name of one counter and comes back unchanged in the message.
    e = raised([] { getNextNumber("O'K; drop table COUNTER"); });   // a quote is data
    EXPECT_EQ(e.description(), QStringLiteral("No counter definition for (O'K; drop table COUNTER)."));
    EXPECT_TRUE(conn().tableExists("COUNTER"));

    // A row that exists but is blank has its own message, different from that of a missing row.
    counter("BLK", "   ");
    e = raised([] { getNextNumber("BLK"); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_EQ(e.description(),
              QStringLiteral("Return Counter is blank for BLK . Please contact your system administrator immediately."));
    EXPECT_EQ(details(), 0);
}

TEST_F(CounterTest, AdvanceRefuseFiftyAndWarnByKind)
{
    // PAT advances past a taken code; CURRVAL keeps the number drawn.
    counter("PAT", "P0005");
    // P0006 is drawn and found taken, so P0007 is returned and stored in the counter.
    numbers("PATIENT", "CODE", {"P0006"});
    EXPECT_EQ(getNextNumber("PAT"), QStringLiteral("P0007"));
    EXPECT_EQ(counterValue("PAT"), QStringLiteral("P0007"));
    EXPECT_EQ(conn().scalar("select CURRVAL from CounterDetail where CCODE='PAT'").toString(),
              QStringLiteral("P0006"));

    // APT refuses at once; the counter keeps the drawn number, so the next
    // request draws the one after it.
    counter("APT", "A0001");
    numbers("BILLS", "PATNO", {"A0002"});
    vb::Error e = raised([] { getNextNumber("APT"); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_EQ(e.description(),
              QStringLiteral("SORRY NO NEW ADVANCE PATIENT NO. CAN BE GENERATED.CURRENT Advance PAtient IS A0002 AND "
                             "THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
                             "IMMEDIATELY. "));
    EXPECT_EQ(counterValue("APT"), QStringLiteral("A0002"));
    // A0002 stayed in the counter after the refusal, so this draw gives A0003, which is free.
    EXPECT_EQ(getNextNumber("APT"), QStringLiteral("A0003"));

    // TRI tests 50, 100, 150, 200 increments further.
    counter("TRI", "T0100");
    // The steps count from the drawn number: T0101 is taken, 50 further T0151 is taken too, and
    // 100 further T0201 is free.
    numbers("BILLTR", "TRID", {"T0101", "T0151"});
    EXPECT_EQ(getNextNumber("TRI"), QStringLiteral("T0201"));
    EXPECT_EQ(counterValue("TRI"), QStringLiteral("T0201"));

    // ELN warns with the error icon and still hands the number out.
    counter("ELN", "E01");
    numbers("vq_panelEmergencyletter", "Code", {"E02"});
    EXPECT_EQ(getNextNumber("ELN"), QStringLiteral("E02"));
    // Exactly one message in the whole test so far: the APT refusal was raised as an error and
    // showed no dialog.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith(
        "SORRY NO NEW Emergency Letter NO. CAN BE GENERATED.CURRENT Emergency Letter NO IS E02 AND THIS NO."));
    EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Critical);

    // Advance with all five taken: the fifth increment in the message.
    counter("RCP", "R10");
    // R11 is drawn and taken, and the five advances R12 to R16 are taken as well. The message
    // names R16, but the counter stays on the drawn R11.
    numbers("PAYMENT", "RECTNO", {"R11", "R12", "R13", "R14", "R15", "R16"});
    e = raised([] { getNextNumber("RCP"); });
    EXPECT_TRUE(e.description().startsWith(
        "SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT RECEIPT NO IS R16 AND THIS NO."))
        << e.description().toStdString();
    EXPECT_EQ(counterValue("RCP"), QStringLiteral("R11"));

    // A whole message without the number.
    counter("BTH", "B1");
    numbers("Vq_CertificateMaster", "CODE", {"B2"});
    // The full text is compared, so neither the number nor any advice may follow it.
    EXPECT_EQ(raised([] { getNextNumber("BTH"); }).description(),
              QStringLiteral("SORRY NO NEW VOUCHER NO. CAN BE GENERATED"));
}

TEST_F(CounterTest, DetailLogCollisionDrawsAgain)
{
    counter("TRI", "T0100");
    // The number table is empty, so only the detail log can stand in the way of a number.
    makeTable("BILLTR", {"TRID,TRID varchar(30) null"});
    // With T0101 and T0102 logged already, the draw is repeated until T0103, whose TID is not in
    // the log.
    put("CounterDetail", "TID,CCODE", {"TRIT0101", "TRI"});
    put("CounterDetail", "TID,CCODE", {"TRIT0102", "TRI"});
    EXPECT_EQ(getNextNumber("TRI"), QStringLiteral("T0103"));
    // The two rows put in above and the one for T0103; the attempts that collided add none.
    EXPECT_EQ(details(), 3);   // only the last attempt is logged
}

TEST_F(CounterTest, DailyOpdNumberLeavesTheCounterAlone)
{
    // The first setting turns on daily numbers and the second gives their shape: 29 July 2014
    // becomes 140729, followed by a three-digit number within the day.
    loadSettings({{QString(), "Y", "sydailrsop"}, {QString(), "YYMMDDXXX", "syopnumfmt"}});
    // The four tables stay empty, so the day has no earlier number and starts at 001.
    makeTable("bills", {"patno,patno varchar(20) null", "typ,typ char(1) null", "bdate,bdate DateTime null",
                        "PATNO2,PATNO2 varchar(5) null"});
    makeTable("billtr", {"patno,patno varchar(20) null", "icode,icode varchar(20) null"});
    makeTable("service", {"code,code varchar(20) null", "grp,grp varchar(10) null"});
    makeTable("Dmast", {"Code,Code varchar(10) null", "sufx,sufx varchar(5) null"});
    // No GEN row at all: the counter is neither read nor written.
    EXPECT_EQ(getNextNumber("GEN", nullptr, QDate(2014, 7, 29), "D1"), QStringLiteral("140729001"));
    EXPECT_EQ(conn().scalar("select count(*) from COUNTER").toInt(), 0);
    // Daily numbers are logged like the others, even though no counter row stands behind them.
    EXPECT_EQ(conn().scalar("select TID from CounterDetail").toString(), QStringLiteral("GEN140729001"));
}

TEST_F(CounterTest, ATakeInsideTheCallersSaveIsUndoneWithIt)
{
    counter("STB", "IS000001");
    {
        // The draw has to join the transaction its caller opened. If it committed by itself, the
        // rollback would leave a gap in the numbers and a detail row for a document that was not
        // saved.
        db::Transaction save(conn());
        EXPECT_EQ(getNextNumber("STB"), QStringLiteral("IS000002"));
        save.rollback();   // the document was not saved
    }
    // Back at IS000001, so the next draw hands out IS000002 again.
    EXPECT_EQ(counterValue("STB"), QStringLiteral("IS000001"));
    EXPECT_EQ(details(), 0);
}

// ---------------------------------------------------------------- texts of the other kinds

TEST(CounterTexts, CounterStatementsByKind)
{
    // Both arguments arrive as finished SQL literals with their quotes, so escaping is up to the
    // caller. The column name is bracketed for ACCESS and put in double quotes for the other two
    // kinds.
    EXPECT_EQ(dialect("ACCESS").counterUpdateSql("'STB'", "'IS000002'"),
              QStringLiteral("update COUNTER set [value]='IS000002' where name='STB'"));
    EXPECT_EQ(dialect("SQL").counterUpdateSql("'STB'", "'IS000002'"),
              QStringLiteral("update COUNTER set \"VALUE\"='IS000002' where NAME='STB'"));
    EXPECT_EQ(dialect("ORACLE").counterUpdateSql("'STB'", "'IS000002'"),
              QStringLiteral("update COUNTER set \"VALUE\"='IS000002' where NAME='STB'"));
    // Only ACCESS gets brackets; the other kinds return the name as it was given, without the
    // quotes used in the update text.
    EXPECT_EQ(dialect("ACCESS").counterColumn("cvalue"), QStringLiteral("[cvalue]"));
    EXPECT_EQ(dialect("SQL").counterColumn("cvalue"), QStringLiteral("cvalue"));
    EXPECT_EQ(dialect("ORACLE").counterColumn("value"), QStringLiteral("value"));
}
