// Store document numbers, voucher codes, OPD number patterns and the
// registration of transaction codes, on the engine under test.
#include "dataaccess_fixture.h"

#include "common/docnumbers.h"
#include "common/opdnumbers.h"
#include "common/tcregister.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "QtPrinters.h"

using namespace common;
using datest::DataAccessTest;
using datest::raised;

class SeriesTest : public DataAccessTest {
protected:
    void put(const QString& table, const QString& cols, const QVariantList& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << "?";
        conn().execute("insert into " + table + " (" + cols + ") values (" + marks.join(',') + ")", values);
    }
};

// ---------------------------------------------------------------- store documents

class StoreDocTest : public SeriesTest {
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        makeTable("VqStore", {"code,code varchar(10) null", "GRN,GRN varchar(3) null", "SI,SI varchar(3) null",
                              "PO,PO varchar(3) null"});
        const QStringList doc{"BillNo,BillNo varchar(20) null", "tc,tc char(2) null", "gcode,gcode varchar(10) null"};
        makeTable("StoreBill", doc);
        makeTable("VQStore_SBillDoc", doc);
        put("VqStore", "code,GRN,SI,PO", {"S1", "GRN", "SIS", "  "});
        put("VqStore", "code,GRN,SI,PO", {"S2", "GRN", "SIS", QVariant()});
    }
    QString grn() { return nextStoreDocNumber("GRN", "PU", "S1", {"StoreBill", "VQStore_SBillDoc"}); }
};

TEST_F(StoreDocTest, PrefixAndSevenDigitsFromTheHigherTable)
{
    EXPECT_EQ(grn(), QStringLiteral("GRN0000001"));
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000009", "PU", "S1"});
    EXPECT_EQ(grn(), QStringLiteral("GRN0000010"));
    // Pending documents count too: the higher of the two tables wins.
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000012", "PU", "S1"});
    EXPECT_EQ(grn(), QStringLiteral("GRN0000013"));
    // Other stores, other transaction codes and other prefixes do not count.
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000050", "PU", "S2"});
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000060", "PR", "S1"});
    put("StoreBill", "BillNo,tc,gcode", {"SIS0000070", "PU", "S1"});
    EXPECT_EQ(grn(), QStringLiteral("GRN0000013"));
    // One table only (posted documents).
    EXPECT_EQ(nextStoreDocNumber("GRN", "PU", "S1", {"StoreBill"}), QStringLiteral("GRN0000010"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(StoreDocTest, BlankPrefixMissingStoreAndEndOfSeries)
{
    for (const char* store : {"S1", "S2"}) {   // blanks, Null
        dialogs->clearRecords();
        EXPECT_EQ(nextStoreDocNumber("PO", "PE", store, {"StoreBill"}), QString());
        ASSERT_EQ(dialogs->messages(), QStringList{"Please set the Starting No from Store Group"});
        EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Information);
    }
    dialogs->clearRecords();
    EXPECT_EQ(nextStoreDocNumber("GRN", "PU", "NOSTORE", {"StoreBill"}), QString());
    EXPECT_EQ(nextStoreDocNumber("GRN", "PU", "NOSTORE", {"StoreBill"}, nullptr, "BillNo", true),
              QStringLiteral("0000001"));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Past seven nines the serial grows a digit while the column holds it.
    put("StoreBill", "BillNo,tc,gcode", {"GRN9999999", "PU", "S1"});
    EXPECT_EQ(grn(), QStringLiteral("GRN10000000"));

    // Names are checked; values are data.
    EXPECT_EQ(raised([] { nextStoreDocNumber("GRN from VqStore; --", "PU", "S1", {"StoreBill"}); }).number(),
              vb::err::InvalidProcedureCall);
    EXPECT_EQ(nextStoreDocNumber("GRN", "PU", "S1' or '1'='1", {"StoreBill"}), QString());
}

// Numbers are compared as numbers, not as text, over posted and pending
// documents alike.
TEST_F(StoreDocTest, HighestNumberIsTheLargestNumberNotTheLargestText)
{
    struct Case {
        QStringList posted, pending;
        const char* next;
    } cases[] = {
        {{"GRN0000999", "GRN12"}, {}, "GRN0001000"},   // GRN12 sorts above as text
        {{"GRN0000999", "GRN9"}, {}, "GRN0001000"},    // GRN9 would end the series as text
        {{"GRN0000012"}, {"GRN999"}, "GRN1000"},        // a pending number counts; its width is kept
        {{"GRN0000005", "GRNX0000099"}, {}, "GRN0000006"},   // another series sharing the letters
        {{"GRN00000A9", "GRN0000007"}, {}, "GRN0000008"},    // a tail with letters is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        conn().execute("delete from StoreBill");
        conn().execute("delete from VQStore_SBillDoc");
        for (const QString& n : c.posted)
            put("StoreBill", "BillNo,tc,gcode", {n, "PU", "S1"});
        for (const QString& n : c.pending)
            put("VQStore_SBillDoc", "BillNo,tc,gcode", {n, "PU", "S1"});
        EXPECT_EQ(grn(), QString::fromLatin1(c.next));
    }
}

// Two kinds of the store numbering one series (each its own counter): a
// number the other kind holds is passed over, whether the counter or the
// documents give the next; another store's documents leave it alone.
TEST_F(StoreDocTest, ANumberAnotherKindOfTheStoreHoldsIsPassedOver)
{
    const auto next = [] { return nextStoreDocNumber("GRN", "PU", "S1", {"StoreBill", "VQStore_SBillDoc"}); };
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000001", "PU", "S1"});
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000002", "PR", "S1"});
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000003", "PR", "S1"});
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000004", "PU", "S2"});
    EXPECT_EQ(next(), QStringLiteral("GRN0000004"));
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000004", "PU", "S1"});
    // The counter row says GRN0000004; the other kind takes the next two.
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000005", "PR", "S1"});
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000006", "PR", "S1"});
    EXPECT_EQ(next(), QStringLiteral("GRN0000007"));
}

// With a counter row the next number follows the last one handed out
// without reading the series, and is the number the documents give: a
// number another writer put above it, or a document taken out, is followed
// as the highest document is.
TEST_F(StoreDocTest, TheCounterRowGivesTheNumbersTheDocumentsGive)
{
    makeTable("COUNTER", {"Name,Name varchar(20) null", "Value,Value varchar(30) null"});
    QStringList scans;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.contains(QLatin1String("max("), Qt::CaseInsensitive))
            scans << sql;
    });
    // One save: the number drawn and its document written in one transaction.
    const auto save = [&] {
        db::Transaction tx(conn());
        const QString n = grn();
        put("StoreBill", "BillNo,tc,gcode", {n, "PU", "S1"});
        tx.commit();
        return n;
    };
    // Another series of the code and store, sorting above this one.
    put("StoreBill", "BillNo,tc,gcode", {"ZZZ0000009", "PU", "S1"});
    EXPECT_EQ(save(), QStringLiteral("GRN0000001"));
    scans.clear();
    EXPECT_EQ(save(), QStringLiteral("GRN0000002"));
    EXPECT_EQ(save(), QStringLiteral("GRN0000003"));
    EXPECT_TRUE(scans.isEmpty()) << scans.join('\n').toStdString();
    // Another writer's higher number; a pending document above the last.
    put("StoreBill", "BillNo,tc,gcode", {"GRN0000040", "PU", "S1"});
    EXPECT_EQ(save(), QStringLiteral("GRN0000041"));
    put("VQStore_SBillDoc", "BillNo,tc,gcode", {"GRN0000050", "PU", "S1"});
    EXPECT_EQ(save(), QStringLiteral("GRN0000051"));
    // The last document taken out: its number is handed out again.
    conn().execute("delete from StoreBill where BillNo = 'GRN0000051'");
    conn().execute("delete from VQStore_SBillDoc");
    EXPECT_EQ(save(), QStringLiteral("GRN0000042"));
    // A draw that is rolled back leaves the counter where it was.
    {
        db::Transaction tx(conn());
        EXPECT_EQ(grn(), QStringLiteral("GRN0000043"));
    }
    scans.clear();
    EXPECT_EQ(save(), QStringLiteral("GRN0000043"));
    EXPECT_TRUE(scans.isEmpty()) << scans.join('\n').toStdString();
    conn().setStatementObserver({});
    // Another store's series keeps its own counter.
    put("VqStore", "code,GRN,SI,PO", {"S3", "GRN", "SIS", "PO"});
    EXPECT_EQ(nextStoreDocNumber("GRN", "PU", "S3", {"StoreBill", "VQStore_SBillDoc"}), QStringLiteral("GRN0000001"));
    EXPECT_EQ(conn().scalar("select count(*) from COUNTER").toInt(), 2);
}

// A number the column cannot hold is refused, naming the series; a prefix
// ending in a digit keeps its digit.
TEST_F(StoreDocTest, FullSeriesIsRefusedNamingIt)
{
    makeTable("OrderM", {"BillNo,BillNo char(10) null", "tc,tc char(2) null", "gcode,gcode varchar(10) null"});
    conn().execute("update VqStore set PO = 'PO1' where code = 'S1'");
    put("OrderM", "BillNo,tc,gcode", {"PO19999999", "PE", "S1"});
    const vb::Error e = raised([] { nextStoreDocNumber("PO", "PE", "S1", {"OrderM"}); });
    EXPECT_EQ(e.number(), errQuery);
    EXPECT_TRUE(e.description().contains("series PO1")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains("10 characters")) << e.description().toStdString();
    conn().execute("delete from OrderM");
    put("OrderM", "BillNo,tc,gcode", {"PO10000041", "PE", "S1"});
    EXPECT_EQ(nextStoreDocNumber("PO", "PE", "S1", {"OrderM"}), QStringLiteral("PO10000042"));
}

TEST(NumberSeriesText, NextWiderCode)
{
    EXPECT_EQ(nextWiderCode("SA9"), QStringLiteral("SA10"));
    EXPECT_EQ(nextWiderCode("SA0009"), QStringLiteral("SA0010"));
    EXPECT_EQ(nextWiderCode("GRN9999999"), QStringLiteral("GRN10000000"));
    EXPECT_EQ(nextWiderCode(" A99 "), QStringLiteral("A100"));
    EXPECT_EQ(nextWiderCode("ABC"), QStringLiteral("ABC"));
}

// ---------------------------------------------------------------- voucher codes

class VoucherTest : public SeriesTest {
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        makeTable("accounts", {"vcode,vcode varchar(12) null", "tc,tc char(2) null", "vdate,vdate DateTime null"});
    }
    void voucher(const QString& code, const QString& tc, const QDate& date = QDate(2015, 3, 9))
    {
        put("accounts", "vcode,tc,vdate", {code, tc, QDateTime(date, QTime(10, 30))});
    }
    void daySeries() { loadSettings({{QString(), "y", "syvpreset"}}); }
};

TEST_F(VoucherTest, RunningSeriesPerPrefix)
{
    EXPECT_EQ(newVoucherCode("CP"), QStringLiteral("CA000001"));
    voucher("CA000001", "CP");
    EXPECT_EQ(newVoucherCode("CR"), QStringLiteral("CA000002"));   // cash payments and receipts share
    for (int i = 1; i <= 17; ++i)
        voucher(QStringLiteral("BK%1").arg(i, 6, 10, QLatin1Char('0')), "BP");
    EXPECT_EQ(newVoucherCode("BR"), QStringLiteral("BK000018"));
    // A code taken by another transaction code is skipped.
    voucher("CA000002", "JV");
    EXPECT_EQ(newVoucherCode("CP"), QStringLiteral("CA000003"));
    // Lower case: an upper-case prefix.
    EXPECT_EQ(newVoucherCode("pe"), QStringLiteral("PE000001"));
    EXPECT_EQ(newVoucherCode("O'"), QStringLiteral("O'000001"));   // a quote is data
}

TEST_F(VoucherTest, DaySeriesByDate)
{
    daySeries();
    EXPECT_EQ(newVoucherCode("CR", QDate(2015, 3, 9)), QStringLiteral("CA5C9001"));
    EXPECT_EQ(newVoucherCode("CR", QDate(2015, 10, 31)), QStringLiteral("CA5JV001"));
    EXPECT_EQ(newVoucherCode("CR", QDate(2016, 1, 10)), QStringLiteral("CA6AA001"));
    EXPECT_EQ(newVoucherCode("BP", QDate(2014, 12, 15)), QStringLiteral("BK4LF001"));
    // The day's highest code, not another day's.
    voucher("CA5C9004", "CP", QDate(2015, 3, 9));
    voucher("CA5C0009", "CP", QDate(2015, 3, 10));
    EXPECT_EQ(newVoucherCode("CR", QDate(2015, 3, 9)), QStringLiteral("CA5C9005"));
    // Forced running series.
    EXPECT_EQ(newVoucherCode("CR", QDate(2015, 3, 9), nullptr, true), QStringLiteral("CA5C9005"));
    EXPECT_EQ(newVoucherCode("JV", QDate(2015, 3, 9), nullptr, true), QStringLiteral("JV000001"));
    // No date: today.
    EXPECT_EQ(newVoucherCode("JV"), QStringLiteral("JV") + voucherDayPart(QDate::currentDate()) + "001");
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(VoucherTest, FullDayFallsBackToTheXxSeries)
{
    daySeries();
    const QDate day(2015, 3, 10);
    voucher("CA5CA999", "CP", day);
    EXPECT_EQ(newVoucherCode("CP", day), QStringLiteral("CA5CA000"));   // the wrap is used when free
    {
        db::Transaction tx(conn());
        for (int i = 0; i < 999; ++i)
            voucher(QStringLiteral("CA5CA%1").arg(i, 3, 10, QLatin1Char('0')), "CP", day);
        tx.commit();
    }
    voucher("XX0000001", "JV", day);
    EXPECT_EQ(newVoucherCode("CP", day), QStringLiteral("XX0000002"));
    EXPECT_EQ(dialogs->messages(), QStringList{"No new number can be generated in series so using XX series"});
    EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Exclamation);
}

// ---------------------------------------------------------------- OPD numbers

TEST(OpdPatternTest, LettersOfThePattern)
{
    struct Case {
        const char* pattern;
        QDate date;
        const char* suffix;
        const char* filled;
    } cases[] = {
        {"YYMMDDXXX", QDate(2014, 7, 29), "", "140729XXX"},
        {"YYYYMMDDXXXX", QDate(2014, 3, 5), "", "20140305XXXX"},
        {"YYYMMMDDDXX", QDate(2014, 3, 5), "", "014003005XX"},
        {"YMDXXX", QDate(2014, 3, 5), "", "NC5XXX"},
        {"YMDXXX", QDate(2014, 12, 10), "", "NLAXXX"},
        {"YMDXXX", QDate(2014, 4, 5), "", "N55XXX"},   // the month letter D is taken by the day step
        {"NYYMMDDXXX", QDate(2014, 7, 29), "OP", "OP140729XXX"},
        {"YY-MM/DDDD", QDate(2014, 7, 29), "", "14-07/0029"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillOpdPattern(c.pattern, c.date, c.suffix), QString::fromLatin1(c.filled)) << c.pattern;
    EXPECT_EQ(opdSerialWidth("YYMMDDXXX"), 3);
    EXPECT_EQ(opdSerialPlace("YYMMDDXXX"), 7);
    EXPECT_EQ(opdSerialPlace("YYMMDD"), 0);
}

class OpdTest : public SeriesTest {
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        makeTable("bills", {"patno,patno varchar(20) null", "typ,typ char(1) null", "bdate,bdate DateTime null"});
        makeTable("billtr", {"patno,patno varchar(20) null", "icode,icode varchar(20) null"});
        makeTable("service", {"code,code varchar(20) null", "grp,grp varchar(10) null"});
        makeTable("Dmast", {"Code,Code varchar(10) null", "sufx,sufx varchar(5) null"});
        put("Dmast", "Code,sufx", {"D1", "OP"});
        put("service", "code,grp", {"CONS", "D1"});
        put("service", "code,grp", {"XRAY", "D2"});
    }
    void bill(const QString& patno, const QString& typ, const QDateTime& when, const QString& item)
    {
        put("bills", "patno,typ,bdate", {patno, typ, when});
        put("billtr", "patno,icode", {patno, item});
    }
    void pattern(const QString& p) { loadSettings({{QString(), p, "syopnumfmt"}}); }
};

TEST_F(OpdTest, SerialCountsTheDaysNumbersOfTheDepartment)
{
    const QDate day(2014, 7, 29);
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("140729001"));   // default pattern
    bill("140729007", "O", QDateTime(day, QTime(23, 59)), "CONS");
    bill("140729020", "O", QDateTime(day, QTime(9, 0)), "XRAY");       // other department
    bill("140729030", "I", QDateTime(day, QTime(9, 0)), "CONS");       // not an OPD bill
    bill("140728040", "G", QDateTime(day.addDays(-1), QTime(9, 0)), "CONS");
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("140729008"));
    bill("140729999", "G", QDateTime(day, QTime(0, 0)), "CONS");
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("140729000"));   // wraps; the caller moves past it
    EXPECT_EQ(nextOpdNumber(day, "D1' or '1'='1"), QStringLiteral("140729001"));
}

TEST_F(OpdTest, SuffixAndSerialPlace)
{
    const QDate day(2014, 7, 29);
    pattern("NYYMMDDXXX");
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("OP140729001"));
    bill("OP140729007", "O", QDateTime(day, QTime(8, 0)), "CONS");
    // The serial is read where it stands in the number, after the suffix.
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("OP140729008"));
    // No department row: an empty suffix.
    EXPECT_EQ(nextOpdNumber(day, "D9"), QStringLiteral("140729001"));
    // A pattern without a serial.
    pattern("YYYYMMDD");
    EXPECT_EQ(nextOpdNumber(day, "D1"), QStringLiteral("20140729"));
}

// ---------------------------------------------------------------- transaction codes

TEST_F(SeriesTest, RegisteringKeepsExistingRows)
{
    makeTable("tcmas", {"code,code char(2) not null primary key", "name,name varchar(50) null", "pos,pos float null"});
    makeTable("tcmaster", {"code,code char(2) not null", "Name,Name char(100) null"});
    registerTc("PU", "Purchase", 3);
    registerTc("PU", "Other name", 9);
    registerTc("O'", "It's", -2);
    EXPECT_EQ(conn().scalar("select count(*) from tcmas").toInt(), 2);
    EXPECT_EQ(conn().scalar("select name from tcmas where code='PU'").toString(), QStringLiteral("Purchase"));
    EXPECT_EQ(conn().scalar("select pos from tcmas where code='PU'").toInt(), 3);
    EXPECT_EQ(conn().scalar("select name from tcmas where code='O'''").toString(), QStringLiteral("It's"));

    registerTcMaster("SI", "Issue");
    registerTcMaster("si", "Changed");   // compared as the database compares text
    EXPECT_EQ(conn().scalar("select count(*) from tcmaster").toInt(), 1);
    EXPECT_EQ(conn().scalar("select Name from tcmaster").toString().trimmed(), QStringLiteral("Issue"));

    // A database error reaches the caller.
    conn().execute("drop table tcmaster");
    EXPECT_EQ(raised([] { registerTcMaster("XX", "Lost"); }).number(), vb::err::DbFailure);
}
