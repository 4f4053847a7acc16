// The stock ledger and the bill lines: signs, rewrites, deletions and the
// rows as written.
#include "posting_fixture.h"

#include "posting/billlines.h"
#include "posting/stockledger.h"
#include "platform/vb/VbError.h"

#include <QHash>

using namespace postingtest;

namespace {

struct SignCase {
    const char* tc;
    const char* ri;
    const char* cancel;
    double stock;      // full sign over StoreBillTr
    double received;   // receipts only
    double issued;     // issues only
    double balance;    // item balance after the bill lines
};

// One line of 5 per case; balance2 and balance3 follow qty2 = 10, qty3 = 15.
const SignCase kSignCases[] = {
    {"PU", "R", "", 5, 5, 0, 5},       // goods receipt
    {"RS", "R", "N", 5, 5, 0, 5},      // receipt from store, live cancel flag
    {"SR", "S", "", 5, 5, 0, 5},       // "S" counts as a receipt
    {"SI", "I", "", -5, 0, 5, -5},     // issue to store
    {"DI", "i", "", -5, 0, 5, -5},     // a lower-case flag counts as its letter (text ignores case)
    {"IP", "I", "Y", 0, 0, 0, 0},      // cancelled line moves nothing
    {"PU", "R", "Y", 0, 0, 0, 0},
    {"PE", "X", "", 0, 0, 0, 0},       // lines that move no stock
    {"SO", "O", "", 0, 0, 0, 0},
    {"SA", "Q", "", 0, 0, 0, 0},       // any other letter
    {"SA", "", "", 0, 0, 0, 0},
    {"OS", "I", "", -5, 0, 5, 0},      // consignee sale never moves the item balance
};

} // namespace

// Each transaction code and flag moves the stock and the item balances the
// right way, read back from the database after the save.
TEST_F(PostingTest, SignCasesMoveStockAndItemBalances)
{
    int n = 0;
    for (const SignCase& c : kSignCases) {
        SCOPED_TRACE(std::string(c.tc) + "/" + c.ri + "/" + c.cancel);
        vqtest::fixture(conn())->execute("delete from StoreBillTr");
        conn().execute("delete from billtr");
        vqtest::fixture(conn())->execute("update item set balance = 0, balance2 = 0, balance3 = 0");
        giveStock({"I1"});
        const QString bill = QStringLiteral("D%1").arg(++n);
        itemtr l = line(bill, c.tc, c.ri, "I1", 5);
        l.cancitem = QString::fromLatin1(c.cancel);
        QString tc;
        ASSERT_TRUE(vqCOMMON::postItemVoucher({l}, tc));
        EXPECT_EQ(tc, QString::fromLatin1(c.tc));
        EXPECT_DOUBLE_EQ(stock("I1"), c.stock);
        EXPECT_DOUBLE_EQ(stock("I1", " r "), c.received);
        EXPECT_DOUBLE_EQ(stock("I1", "I"), c.issued);

        ItemLines lines{l};
        ASSERT_TRUE(common::saveBillLines(lines, {}, tc));
        EXPECT_DOUBLE_EQ(itemBalance("I1"), c.balance);
        EXPECT_DOUBLE_EQ(itemBalance("I1", 2), c.balance * 2);
        EXPECT_DOUBLE_EQ(itemBalance("I1", 3), c.balance * 3);
    }
    EXPECT_TRUE(vqCOMMON::getStockSignSql("X").isEmpty());
}

// Each form of the sign counts every flag and cancel mark, in either case,
// empty or missing, the way the full product of conditions does.
TEST_F(PostingTest, StockSignOfEveryFlagAndCancelMark)
{
    const char* const flags[] = {"R", "r", "S", "s", "I", "i", "X", "O", "Q", "", nullptr};
    const char* const marks[] = {nullptr, "", "N", "Y", "y"};
    const auto text = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    QHash<QString, QList<int>> expected;
    for (const char* ri : flags)
        for (const char* cancel : marks) {
            const QString no = QStringLiteral("L%1").arg(expected.size());
            vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, icode, qty, RI, cancel) values (?, 'I1', 1, ?, ?)"),
                           {no, text(ri), text(cancel)});
            const QString flag = QString::fromLatin1(ri ? ri : "").toUpper();
            const bool live = QString::fromLatin1(cancel ? cancel : "").toUpper() != QLatin1String("Y");
            const bool in = flag == QLatin1String("R") || flag == QLatin1String("S");
            const bool out = flag == QLatin1String("I");
            expected.insert(no, {live ? (in ? 1 : out ? -1 : 0) : 0, live && in ? 1 : 0, live && out ? 1 : 0});
        }
    db::Recordset rs = conn().openRecordset(QStringLiteral("select billno, qty * ") + vqCOMMON::getStockSignSql()
                                            + QStringLiteral(", qty * ") + vqCOMMON::getStockSignSql(QStringLiteral("R"))
                                            + QStringLiteral(", qty * ") + vqCOMMON::getStockSignSql(QStringLiteral("I"))
                                            + QStringLiteral(" from StoreBillTr"));
    ASSERT_EQ(rs.recordCount(), expected.size());
    for (; !rs.eof(); rs.moveNext()) {
        const QString no = rs.value(0).toString().trimmed();
        const QList<int> got{int(common::toDouble(rs.value(1))), int(common::toDouble(rs.value(2))),
                             int(common::toDouble(rs.value(3)))};
        EXPECT_EQ(got, expected.value(no)) << no.toStdString();
    }
}

// Saving again with fewer lines leaves exactly the new lines; deleting
// leaves none; stock and balances return to where they were.
TEST_F(PostingTest, ResaveAndDeleteLeaveExactlyTheNewLines)
{
    vqtest::fixture(conn())->execute("update item set balance = 100, balance2 = 200, balance3 = 300 where code = 'I1'");
    giveStock({"I1", "I2"});
    ItemLines doc;
    for (int i = 0; i < 5; ++i)
        doc << line("SI0000001", "SI", "I", i % 2 ? "I2" : "I1", i + 1);
    QString tc;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(doc, tc));
    ASSERT_TRUE(common::saveBillLines(doc, {}, tc));
    EXPECT_DOUBLE_EQ(stock("I1"), -(1 + 3 + 5));
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 100 - 9);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), -(2 + 4));

    // Saved again: same lines twice leave the balances as after one save.
    ASSERT_TRUE(common::saveBillLines(doc, {}, tc));
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 91);

    ItemLines fewer{line("SI0000001", "SI", "I", "I2", 7), line("SI0000001", "RS", "I", "I1", 2)};
    fewer[0].Sno = 9;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(fewer, tc));
    ASSERT_TRUE(common::saveBillLines(fewer, {}, tc));
    db::Recordset rs =
        conn().openRecordset("select sno, icode, qty, tc from StoreBillTr where billno <> 'OPENING' order by sno");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("sno").toInt(), 1);   // position, not the line's own Sno
    EXPECT_EQ(rs.value("icode").toString().trimmed(), "I2");
    rs.moveNext();
    EXPECT_EQ(rs.value("sno").toInt(), 2);
    EXPECT_EQ(rs.value("tc").toString(), "SI");   // the first line's code on every row
    EXPECT_EQ(count("billtr"), 2);
    EXPECT_EQ(count("billtr", "tc = 'SI'"), 2);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 98);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), -7);

    EXPECT_TRUE(vqCOMMON::deleteItemVoucher("SI0000001", "SI", ""));
    common::deleteBillLines("SI0000001", "SI", "");
    EXPECT_EQ(count("StoreBillTr", "billno <> 'OPENING'"), 0);
    EXPECT_EQ(count("billtr"), 0);
    EXPECT_DOUBLE_EQ(stock("I1"), 0);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 100);
    EXPECT_DOUBLE_EQ(itemBalance("I1", 2), 200);
    EXPECT_DOUBLE_EQ(itemBalance("I1", 3), 300);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), 0);
}

// What a ledger row holds: the login store for a blank store, group and unit
// from the item master at posting time, optional columns left out, the zero
// date for dates never set, and text with quotes stored as typed.
// The balances of every item of a bill move together: fractions are kept, a
// code typed in another case finds its item, an unset balance starts from
// zero, an item whose lines cancel out and an item of no master are left be.
TEST_F(PostingTest, BillBalancesOfSeveralItemsMoveTogether)
{
    vqtest::fixture(conn())->execute("update item set balance = null, balance2 = 7 where code = 'I2'");
    ItemLines doc{line("PB7", "PU", "R", "I1", 2.25), line("PB7", "PU", "R", "i2", 1.5),
                  line("PB7", "PU", "R", "I3", 4), line("PB7", "PU", "R", "I3", -4), line("PB7", "PU", "R", "NOITEM", 3)};
    QString tc;
    ASSERT_TRUE(common::saveBillLines(doc, {}, tc));
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 2.25);
    EXPECT_DOUBLE_EQ(itemBalance("I1", 3), 6.75);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), 1.5);
    EXPECT_DOUBLE_EQ(itemBalance("I2", 2), 7 + 3);
    EXPECT_DOUBLE_EQ(itemBalance("I3"), 0);
    EXPECT_EQ(count("billtr"), 5);

    // Saved again with one item fewer: that item's balance goes back.
    doc.removeAt(1);
    ASSERT_TRUE(common::saveBillLines(doc, {}, tc));
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 2.25);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), 0);
    EXPECT_DOUBLE_EQ(itemBalance("I2", 2), 7);
}

TEST_F(PostingTest, LedgerRowsAsWritten)
{
    ItemLines doc{line("GR'1", "PU", "R", "I1", 3), line("GR'1", "PU", "R", "NOITEM", 4)};
    doc[0].gcode = "   ";
    doc[0].vchrType = "VT";
    doc[0].OrgQty = 2;
    doc[0].purcbillno = "PB1";
    doc[0].desc = "Tab 'x'; drop table StoreBillTr; --";
    doc[1].gcode = "S2";
    QString tc;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(doc, tc));
    db::Recordset rs = conn().openRecordset(
        "select gcode, igrp, unit, vchrtype, orgqty, orgamt, purcbillno, expdt, descr, username from StoreBillTr "
        "where billno = 'GR''1' order by sno");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("gcode").toString().trimmed(), "S1");
    EXPECT_EQ(rs.value("igrp").toString().trimmed(), "G1");
    EXPECT_EQ(rs.value("unit").toString().trimmed(), "TAB");
    EXPECT_EQ(rs.value("vchrtype").toString().trimmed(), "VT");
    EXPECT_DOUBLE_EQ(rs.value("orgqty").toDouble(), 2);
    EXPECT_TRUE(rs.value("orgamt").isNull());
    EXPECT_EQ(rs.value("expdt").toDateTime().date(), QDate(1899, 12, 30));
    EXPECT_EQ(rs.value("descr").toString(), "Tab 'x'; drop table StoreBillTr; --");
    EXPECT_EQ(rs.value("username").toString().trimmed(), "tester");
    rs.moveNext();
    EXPECT_EQ(rs.value("gcode").toString().trimmed(), "S2");
    EXPECT_EQ(rs.value("igrp").toString().trimmed(), "");   // unknown item: blank, not the earlier line's
    EXPECT_TRUE(rs.value("vchrtype").isNull());
    EXPECT_TRUE(rs.value("purcbillno").isNull());

    // Texts the document leaves unset (the second line names no batch,
    // description, order or narration) read back blank, not NULL, so a
    // lookup of the blank batch finds the line.
    EXPECT_EQ(conn().scalar("select count(*) from StoreBillTr where billno = 'GR''1' and (codefld1 is null or descr "
                            "is null or narr is null or orderno is null or igrp is null or Salebillno is null or "
                            "IndentCode is null or TypePack is null or VQTRID is null)")
                  .toLongLong(),
              0);
    EXPECT_EQ(conn().scalar("select count(*) from StoreBillTr where billno = 'GR''1' and codefld1 = ''").toLongLong(), 2);
}

// Opening rows: "IO" replaces the item's rows in every store, "OI" adds;
// the deleter refuses blank keys with its message.
TEST_F(PostingTest, OpeningRowsAndDeletionKeys)
{
    itemtr io = line("OPBAL", "IO", "R", "I1", 10);
    io.gcode = "S2";
    QString tc;
    ASSERT_TRUE(vqCOMMON::postItemVoucher({io}, tc));
    io.gcode.clear();
    io.QTY = 12;
    ASSERT_TRUE(vqCOMMON::postItemVoucher({io}, tc));
    EXPECT_EQ(count("StoreBillTr", "tc = 'IO'"), 1);
    EXPECT_DOUBLE_EQ(stock("I1"), 12);

    itemtr oi = line("", "OI", "R", "I2", 4);
    ASSERT_TRUE(vqCOMMON::postItemVoucher({oi}, tc));
    ASSERT_TRUE(vqCOMMON::postItemVoucher({oi}, tc));
    oi.gcode = "S2";
    ASSERT_TRUE(vqCOMMON::postItemVoucher({oi}, tc));
    EXPECT_EQ(count("StoreBillTr", "tc = 'OI'"), 3);
    EXPECT_TRUE(vqCOMMON::deleteItemVoucher("", "OI", "I2"));   // the login store's rows only
    EXPECT_EQ(count("StoreBillTr", "tc = 'OI'"), 1);

    script().clearRecords();
    EXPECT_FALSE(vqCOMMON::deleteItemVoucher("", "SI", ""));
    EXPECT_FALSE(vqCOMMON::deleteItemVoucher("X", "OI", " "));
    const auto shown = script().records();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "Billno and Tc not proper in Deletion. Billno is [] and tc is [SI]. Please Contact your Vendor");
    EXPECT_EQ(shown[1].text,
              "Item Code and Tc not proper in Deletion. Item Code is [ ] and tc is [OI]. Please Contact your Vendor");
    EXPECT_TRUE(vqCOMMON::deleteItemVoucher("", "IO", "I1"));
    EXPECT_EQ(count("StoreBillTr", "tc = 'IO'"), 0);

    // An empty document is refused before anything is touched.
    EXPECT_THROW(vqCOMMON::postItemVoucher({}, tc), vb::Error);
    EXPECT_EQ(count("StoreBillTr"), 1);
}

// Bill line links: a sale return takes the purchase link of the sale it
// returns; a purchase saved without an item unlinks the sales of that item.
TEST_F(PostingTest, BillLineLinks)
{
    QString tc;
    ItemLines pu{line("P1", "PU", "R", "I1", 10), line("P1", "PU", "R", "I2", 10)};
    ASSERT_TRUE(common::saveBillLines(pu, {}, tc));
    ItemLines sa{line("S1", "SA", "I", "I1", 1), line("S1", "SA", "I", "I2", 1)};
    for (itemtr& l : sa)
        l.prvbillno = "P1";
    ASSERT_TRUE(common::saveBillLines(sa, {}, tc));
    EXPECT_EQ(sa[0].efpubillno, "P1");
    ItemLines sr{line("R1", "SR", "R", "I1", 1)};
    sr[0].prvbillno = "S1";
    sr[0].active = "n";
    ASSERT_TRUE(common::saveBillLines(sr, {}, tc));
    EXPECT_EQ(conn().scalar("select efpubillno from billtr where billno = 'R1'").toString().trimmed(), "P1");
    EXPECT_EQ(conn().scalar("select efsabillno from billtr where billno = 'R1'").toString().trimmed(), "S1");
    EXPECT_EQ(conn().scalar("select active from billtr where billno = 'R1'").toString(), "Y");

    ItemLines puAgain{line("P1", "PU", "R", "I1", 10)};
    ASSERT_TRUE(common::saveBillLines(puAgain, {}, tc));
    EXPECT_EQ(conn().scalar("select efpubillno from billtr where billno = 'S1' and icode = 'I2'").toString().trimmed(), "");
    EXPECT_EQ(conn().scalar("select efpubillno from billtr where billno = 'S1' and icode = 'I1'").toString().trimmed(), "P1");

    // Extra columns go into every row; quotes in keys and values are data.
    ItemLines extra{line("X'1;--", "PU", "R", "I3", 1)};
    ASSERT_TRUE(common::saveBillLines(extra, {" godowncode ` G'9 "}, tc));
    EXPECT_EQ(conn().scalar("select godowncode from billtr where billno = ?", {"X'1;--"}).toString(),
              "G'9");
    common::deleteBillLines("X'1;--", "PU", "");
    EXPECT_EQ(count("billtr", "billno like 'X%'"), 0);

    // "N" writes the rows and leaves every balance.
    const double before = itemBalance("I3");
    ItemLines quiet{line("Q1", "PU", "R", "I3", 4)};
    ASSERT_TRUE(common::saveBillLines(quiet, {}, tc, "N"));
    EXPECT_EQ(count("billtr", "billno = 'Q1'"), 1);
    EXPECT_DOUBLE_EQ(itemBalance("I3"), before);
}
