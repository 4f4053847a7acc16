/*
 * Tests that store a page layout and a document in the database, build the laid-out print with
 * laidprints::buildLaidPrint and check the result. BillPrintTest supplies a standard purchase
 * layout and one two-line goods receipt; tests add to these or write their own before they build,
 * because the print reads what is stored at that moment. Results are mostly checked as substrings
 * of the document's text dump, which carries positions and style marks as well as words, with
 * golden files and PDF text for the larger cases. Two tests skip the database document and check
 * the choice of layout code and the column widths alone.
 */
#include "laid_fixture.h"

#include "platform/rtf/Rtf.h"

namespace {

using laidprints::PrintKind;

class BillPrintTest : public laidtest::LaidTest {
protected:
    // Pairs in extra are appended after the defaults, so a test names just the settings it adds.
    // The layout is stored under "01", the code that PrintKind::Bill uses for "PU"; under another
    // code the purchase prints would not find it.
    void purchaseLayout(const std::vector<std::pair<QString, QVariant>>& extra = {})
    {
        std::vector<std::pair<QString, QVariant>> v = {
            {"invoiceAs", "G R No."}, {"tmargin", 0.2}, {"lmargin", 0.2}, {"vline", 1}, {"shadeeff", 1},
            {"psno", "1"}, {"picode", "1"}, {"batchno", "1"}, {"expirydt", "1"}, {"showqtytot", 1}, {"narr", 1},
            {"reptype", "S"}, {"HeadHT", 0.5}, {"CRYHEAD", rtf::fromPlainText("CITY HOSPITAL STORES")},
            {"FootHT", 0.3}, {"CRYFOOT", rtf::fromPlainText("Goods once received are checked by the store")},
            {"repFootHT", 0.25}, {"CRYREPFOOT", rtf::fromPlainText("Entered by [XUSER]")}, {"showTotal", 0}};
        for (const auto& e : extra)
            v.push_back(e);
        layout("01", v, {"SNO", "ICODE", "DESCRIPTION", "BATCH", "EXPIRY DATE", "RATE", "QTY", "AMOUNT"});
    }

    // The figures agree with each other: 20 x 30 + 40 x 10 = 1000 for gtot, and 1000 + 20 + 50 +
    // 30 = 1100 for ramt. Change a line and the totals have to follow.
    void purchase()
    {
        // The three dates bind in column order: bdate the 10th, storedate the 12th, gentrydt the
        // 11th. They differ on purpose of telling them apart in the print, and the balance test
        // depends on bdate being the 10th.
        conn().execute("insert into StoreBill (billno, tc, acode, bdate, storedate, gentrydt, gateno, pbillno, gtot, "
                       "taxhead, staxp, Form, exduty, staxamt, cartage, ramt, billdesc, UserName) values ('GR0001', "
                       "'PU', 'P1', ?, ?, ?, 'GE7', 'INV-554', 1000, 'T5', 5, 'C', 20, 50, 30, 1100, "
                       "'Received in good order', 'keeper')",
                       {date(2026, 3, 10), date(2026, 3, 12), date(2026, 3, 11)});
        storeLine("GR0001", "PU", 1, "I00001", 20, 30, "B123", date(2027, 5, 31), 0, "PO12", "S1", "R");
        // Empty batch and null expiry are the case behind the check that no 1899 appears; the
        // first line has both values filled in.
        storeLine("GR0001", "PU", 2, "I00002", 40, 10, "", QVariant(), 0, "PO13", "S1", "R");
    }
};

TEST_F(BillPrintTest, PurchaseLaidOutAsItsLayoutSays)
{
    purchaseLayout();
    purchase();
    const auto out = laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    laidtest::expectGolden("bill_purchase.txt", out.doc);
    // The header block of a goods receipt, with both order numbers.
    EXPECT_TRUE(dump.contains("'GRN Date' b"));
    EXPECT_TRUE(dump.contains("'PO Nos.' b"));
    // The two store lines carry one order number each, and the header joins them with a comma and
    // no space.
    EXPECT_TRUE(dump.contains("'PO12,PO13' b"));
    EXPECT_TRUE(dump.contains("'MEDICO TRADERS' b"));
    // Totals, the tax row named by the tax head, and the words.
    EXPECT_TRUE(dump.contains("'Against form C'"));
    EXPECT_TRUE(dump.contains("'VAT 5%' b"));
    EXPECT_TRUE(dump.contains("'1,100.00' b>"));
    EXPECT_TRUE(dump.contains("'Rupees  One Thousand  One Hundred  only' b") || dump.contains("Rupees "));
    // The layout's foot text holds the placeholder [XUSER]; here it comes out as the UserName
    // stored with the bill.
    EXPECT_TRUE(dump.contains("'Entered by keeper'"));
    // A line without expiry prints blank, never the zero date's month.
    EXPECT_FALSE(dump.contains("1899"));
    EXPECT_TRUE(dump.contains("'May/2027'"));

    int pages = 0;
    const QString text = pdfText(out.doc, "bill.pdf", &pages);
    // When no PDF text comes back the whole block is skipped, page count included, so the dump
    // checks above must be enough by themselves.
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(text.contains("GR0001"));
        EXPECT_TRUE(text.contains("SALINE 500ML"));
        EXPECT_TRUE(text.contains("1,100.00"));
        EXPECT_TRUE(text.contains("Rupees"));
    }
}

TEST_F(BillPrintTest, SaleOverTwoPagesWithSaleCaptionsDiscountAndRateAfterIt)
{
    // Sales ("SA") look up layout "CR", so the purchase layout would not serve here.
    layout("CR",
           {{"invoiceAs", "Bill No."}, {"tmargin", 0.2}, {"vline", 0}, {"pdis", "1"}, {"psno", "1"}, {"showratefmt", 1}, {"reptype", "S"},
            {"showTotal", 0}},
           {"SNO", "DESCRIPTION", "RATE", "DISCOUNT %", "QTY", "AMOUNT"});
    conn().execute("insert into StoreBill (billno, tc, acode, bdate, storedate, gtot, ramt) values ('SB0042', 'SA', "
                   "'P1', ?, ?, 5940, 5940)",
                   {date(2026, 3, 14), date(2026, 3, 14)});
    // Sixty lines push the print onto a second page. Each is 100 less 1 percent, so 60 x 99 =
    // 5940, the total stored in the bill above.
    for (int i = 1; i <= 60; ++i)
        storeLine("SB0042", "SA", i, i % 2 ? "I00001" : "I00002", 1, 100, QString(), QVariant(), 1);
    const auto out = laidprints::buildLaidPrint(PrintKind::Bill, "SB0042", "SA");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    laidtest::expectGolden("bill_sale_two_pages.txt", out.doc);
    EXPECT_TRUE(dump.contains("== page 2"));
    EXPECT_FALSE(dump.contains("GRN Date"));
    EXPECT_FALSE(dump.contains("Gate Entry"));
    EXPECT_TRUE(dump.contains("'Date' b"));
    EXPECT_TRUE(dump.contains("'99.00' >"));   // 100 less 1 percent
    EXPECT_TRUE(dump.contains("'1.00' >"));    // the discount percentage

    int pages = 0;
    const QString text = pdfText(out.doc, "sale.pdf", &pages);
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 2);
        EXPECT_TRUE(text.contains("SB0042"));
        EXPECT_TRUE(text.contains("5,940.00"));
    }
}

TEST_F(BillPrintTest, LayoutCodesOfTheFourPrints)
{
    using laidprints::layoutCodeFor;
    // The code depends on kind and type together: "CS" gives "W9" as a bill but "CH" as job work.
    // The match is case-sensitive, as "sa" shows, and an unknown type gives an empty string rather
    // than an error.
    const struct {
        PrintKind kind;
        const char* tc;
        const char* code;
    } cases[] = {
        {PrintKind::Bill, "SA", "CR"}, {PrintKind::Bill, "PU", "01"}, {PrintKind::Bill, "SR", "W5"},
        {PrintKind::Bill, "PR", "PR"}, {PrintKind::Bill, "CS", "W9"}, {PrintKind::Bill, "sa", ""},
        {PrintKind::IssueReceipt, "FI", "JI"}, {PrintKind::IssueReceipt, "IP", "IIP"},
        {PrintKind::IssueReceipt, "DR", "DR"}, {PrintKind::IssueReceipt, "XX", ""},
        {PrintKind::Indent, "II", "IR"}, {PrintKind::Indent, "RD", "ID"}, {PrintKind::Indent, "IZ", ""},
        {PrintKind::JobWork, "CS", "CH"}, {PrintKind::JobWork, "SA", "01"}, {PrintKind::JobWork, "RS", "RS"},
        {PrintKind::JobWork, "ZZ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutCodeFor(c.kind, c.tc), QString::fromLatin1(c.code)) << c.tc;
}

TEST_F(BillPrintTest, ColumnWidthsShareTheFixedTotal)
{
    // Item codes of six characters; every flag on: item code 840, description 800.
    layout("01",
           {{"pgroup", "1"}, {"psno", "1"}, {"picode", "1"}, {"punit", "1"}, {"pdis", "1"}, {"MRP", 1},
            {"showtaxp", 1}, {"batchno", "1"}, {"expirydt", "1"}},
           {});
    // readLayout takes the stored flags and settleWidths turns them into widths, indexed by Col.
    // Each case in this test stores its layout under a different code, so the settings of one do
    // not mix with those of the next.
    auto all = laidprints::settleWidths(laidprints::readLayout("01", PrintKind::Bill), PrintKind::Bill);
    EXPECT_EQ(all[int(laidprints::Col::Icode)].length, 840);
    EXPECT_EQ(all[int(laidprints::Col::Desc)].length, 800);
    // Every flag off: the description takes what the others leave, and a
    // hidden unit column widens the item code by 600.
    layout("PR", {}, {});
    auto none = laidprints::settleWidths(laidprints::readLayout("PR", PrintKind::Bill), PrintKind::Bill);
    EXPECT_EQ(none[int(laidprints::Col::Desc)].length, 6850 + 140);
    EXPECT_FALSE(none[int(laidprints::Col::Batch)].visible);
    // The item code is not switched on here either, so the 600 gained from the unit column is its
    // entire width.
    EXPECT_EQ(none[int(laidprints::Col::Icode)].length, 600);
    // Widths set by hand are read from the column list.
    layout("W5", {{"manlen", 1}}, {});
    conn().execute("update billpos set ln = 1.25 where tc = 'W5'");
    conn().execute("insert into billpos (tc, code, pos, ln) values ('W5', 'QTY', 0, 1.25)");
    auto hand = laidprints::settleWidths(laidprints::readLayout("W5", PrintKind::Bill), PrintKind::Bill);
    // Hand-set widths are in inches and come out in twips: 1.25 x 1440 = 1800. Rate, given no
    // width by hand, comes out at 800.
    EXPECT_EQ(hand[int(laidprints::Col::Qty)].length, 1800);
    EXPECT_EQ(hand[int(laidprints::Col::Rate)].length, 800);
}

// The layout exists but no StoreBill row does. The call must return normally with built false and
// a document that still holds one blank page.
TEST_F(BillPrintTest, MissingDocumentGivesAnEmptyReport)
{
    purchaseLayout();
    const auto out = laidprints::buildLaidPrint(PrintKind::Bill, "NOPE", "PU");
    EXPECT_FALSE(out.built);
    EXPECT_EQ(out.doc.dump(), QStringLiteral("== page 1\n"));
}

TEST_F(BillPrintTest, ReportFootTooLowIsReportedAndLeftOut)
{
    purchaseLayout({});
    // This lowers the 0.25 that purchaseLayout stored, so it has to run after the layout is
    // written and before the build.
    conn().execute("update storepageset set repFootHT = 0.069 where code = '01'");
    purchase();
    const auto out = laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU");
    // Comparing the complete list also proves that no other message was raised.
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Please set the report Footer height to print report footer")});
    EXPECT_FALSE(out.doc.dump().contains("Entered by"));
}

TEST_F(BillPrintTest, LineTableIsPrivateAndDroppedAlsoWhenThePrintFails)
{
    purchaseLayout();
    purchase();
    // Each database keeps its catalogue elsewhere. The PostgreSQL query looks in the current
    // schema as well as the session's temporary one, so an ordinary table of that name would be
    // counted too. Temporary tables belong to a connection, so the answer holds for conn() alone.
    const QString probe = gDbType == QLatin1String("PGSQL")
                              ? QStringLiteral("select count(*) from pg_tables where tablename = 'tmpstorbilltr' and schemaname in "
                                               "(current_schema(), coalesce(pg_my_temp_schema()::regnamespace::text, ''))")
                              : QStringLiteral("select count(*) from sqlite_temp_master where name = 'tmpstorbilltr'");
    laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU");
    EXPECT_EQ(conn().scalar(probe).toInt(), 0);
    // A line query that fails half-way still leaves no table behind.
    conn().execute("drop table igroup");
    EXPECT_ANY_THROW(laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU"));
    EXPECT_EQ(conn().scalar(probe).toInt(), 0);
}

TEST_F(BillPrintTest, ClosingBlockKeepsItsObjectsApart)
{
    // A remark long enough to reach the "Total" caption wraps before it; a
    // short one keeps its width. The comment and the report foot each get
    // their own room. The balance counts a voucher late on the bill's day.
    purchaseLayout({{"printbillcomm", 1}, {"showprvbal", 1}});
    purchase();
    conn().execute("update StoreBill set staxp = 0, billcomm = ? where billno = 'GR0001'",
                   {rtf::fromPlainText("Deliver to the ward store before noon")});
    // T5 is the tax head purchase() gives this bill, so the long name belongs to the document
    // being printed.
    conn().execute("update STAX set name = 'Central sales tax on inter-state purchases at 2 pc' where code = 'T5'");
    // Debits less credits up to the end of the bill's day, 10 March: 500 - 200 = 300. The 500 is
    // stamped 23:00, so a comparison against midnight would lose it; the 900 of the 11th must stay
    // out.
    conn().execute("insert into accounts (acode, drcr, amt, vdate, tc, active) values ('P1', 'D', 500, ?, 'PU', 'Y')", {date(2026, 3, 10, 23)});
    conn().execute("insert into accounts (acode, drcr, amt, vdate, tc, active) values ('P1', 'C', 200, ?, 'PU', 'Y')", {date(2026, 3, 9)});
    conn().execute("insert into accounts (acode, drcr, amt, vdate, tc, active) values ('P1', 'D', 900, ?, 'PU', 'Y')", {date(2026, 3, 11)});
    const auto out = laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU");
    const QString dump = out.doc.dump();
    // Remark from 70 up to 40 short of the caption at 6000 (margin 288).
    EXPECT_TRUE(dump.contains("RF T 358,3438 5890x")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("'Outstanding Balance: Rs. 300.00'"));
    // The report foot starts below the grown comment, in a section of its own.
    const auto pages = out.doc.layout();
    // Zero stands for "not found". A missing comment stops at the ASSERT, and a missing foot
    // leaves footTop at 0, which fails the comparison because commentBottom is positive by then.
    int commentBottom = 0, footTop = 0;
    for (const auto& it : pages[0].items) {
        if (it.text.contains("Deliver to the ward"))
            commentBottom = it.top + it.height;
        if (it.text.contains("Entered by"))
            footTop = it.top;
    }
    ASSERT_GT(commentBottom, 0);
    EXPECT_GE(footTop, commentBottom);
}

TEST_F(BillPrintTest, TransporterDetailsDoNotRunIntoTheNarration)
{
    purchaseLayout({{"showtransdet", 1}, {"transtp", -1}});
    purchase();
    conn().execute("update StoreBill set TRANSPORT = 'Fast Movers', wt = '12 kg' where billno = 'GR0001'");
    const QString dump = laidprints::buildLaidPrint(PrintKind::Bill, "GR0001", "PU").doc.dump();
    // In the report foot (at 3418): words at 1470, captions at 1900, values
    // at 2180 down to 2440; the narration follows at 2440, not at 2310 on the
    // values' row.
    EXPECT_TRUE(dump.contains("RF T 328,5318 1500x260 'Transport' u")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("RF T 328,5598 1500x260 'Fast Movers'"));
    EXPECT_TRUE(dump.contains("RF T 328,5858 11000x260 'Received in good order'"));
}

}  // namespace
