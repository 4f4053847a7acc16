// Purchase returns and goods receipts awaiting approval on the text print:
// their pages byte for byte, the hand-over to the laid-out receipt print,
// the refusals, and the layout rules where the two differ.
#include "ReportsTestEnv.h"
#include "print_tables.h"

#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "prints/text/register_textprint.h"
#include "prints/text/storedocprint.h"
#include "prints/text/storedocprint_p.h"
#include "reports/DocPrintOpeners.h"
#include "startup/counters_layouts.h"
#include "startup/schema_build.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

using textprint::DocKind;

// Each test stores its own document through addReturn or addPending, adjusts the layout row in
// storepageset, starts the print, and then reads back either the saved file or the last message
// shown. The layout row must be changed before the print starts, because the print takes its
// switches from there.
class ReturnPrintTest : public rtest::ReportsTest {
protected:
    // The base SetUp comes first because the statements after it already use the database
    // connection. The layout rows must exist before the update of code DO, since an update of a
    // missing row changes nothing and reports nothing.
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.compare(QStringLiteral("VQStore_SBillDoc"), Qt::CaseInsensitive) == 0
                || s.table.compare(QStringLiteral("VQStore_SbillDoctr"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(s.columns, s.table);
        first::registerDefaultLayouts();
        first::createDefaultLayout(QStringLiteral("DO"), QStringLiteral("GRN No."));
        // With isWinPrint at 0 a goods receipt stays on the text print. The hand-over test sets it
        // back to 1 to reach the laid-out print.
        c().execute(QStringLiteral("update storepageset set isWinPrint = 0 where code = 'DO'"));
        textprint::registerTextPrints();
        // An empty opener makes the laid-out receipt print count as missing, so every test starts
        // without one and a test that needs it registers its own.
        reports::registerDocPrintOpener(QStringLiteral("first.printGrnCrystal"), {});
        // Deleting first keeps the insert from meeting a supplier S001 that is already there; both
        // documents refer to this code in acode.
        c().execute(QStringLiteral("delete from client where code = 'S001'"));
        c().execute(QStringLiteral("insert into client (code, name, addr1, CSTNO, druglicno, LSTNO) values "
                                   "('S001', 'Mehta Pharma', '12 Mill Road', 'CST-77', 'DL/20B/55', 'LST-3')"));
        // The documents carry only the code VAT5 in taxhead. The print looks up the name, which is
        // why the closing lines are expected to read VAT 5%.
        c().execute(QStringLiteral("insert into stax (code, name, type) values ('VAT5', 'VAT 5%', 'L')"));
    }

    db::Connection& c() { return *gDbConnection; }

    // Prepares the answer to the file name dialog, so it has to be called before the print that
    // opens the dialog. The file name is captured by value because the handler runs after this
    // method has returned. The file ends up under home, as the saved-path message checked by the
    // tests shows.
    void saveTo(const QString& file)
    {
        dialogs->script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
    }

    // A return of six lines, the second free goods, with tax, bill heads, a
    // cash discount and transport details.
    void addReturn(const QString& no)
    {
        // Local row type for the six lines. The isfree column is added to storebilltr by this
        // helper itself, so a test calls addReturn once and stores its return under one number.
        struct Line {
            const char* code;
            const char* descr;
            double qty, rate, amt;
            const char* free;
        };
        // The amounts are quantity times rate and add up to the header's amt: 120 + 0 + 250.5 +
        // 75.25 + 300 + 54.25 = 800. Changing a line means changing the header and the expected
        // totals too.
        const Line lines[] = {{"GZ10", "Gauze roll 10cm", 4, 30, 120, "N"},
                              {"GZ10", "Gauze roll 10cm", 5, 0, 0, "Y"},
                              {"SY05", "Syringe 5ml", 50, 5.01, 250.5, "N"},
                              {"CT01", "Cotton", 7, 10.75, 75.25, "N"},
                              {"IV20", "IV set", 12, 25, 300, "N"},
                              {"MK01", "Mask", 31, 1.75, 54.25, "N"}};
        // The print reads the free-goods flag of a line where the table has one.
        c().execute(QStringLiteral("alter table storebilltr add isfree char(1) null"));
        // Incremented before use, so the serial numbers stored run from 1 to 6. The free line
        // takes number 2 in the table even though it prints without one.
        int sno = 0;
        for (const Line& l : lines)
            vqtest::fixture(c())->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, descr, igrp, qty, rate, amt, "
                                       "discp, codefld1, expdt, isfree) values (?, 'PR', ?, ?, ?, 'SURG', ?, ?, ?, 0, "
                                       "'B7', ?, ?)"),
                        {no, ++sno, QString::fromLatin1(l.code), QString::fromLatin1(l.descr), l.qty, l.rate, l.amt,
                         QDate(2027, 3, 15), QString::fromLatin1(l.free)});
        // The net amount ramt follows from the bill heads stored below: 800 + 12.5 tax - 20
        // freight = 792.5. The cash discount of 2.5 percent is not taken off here. The order
        // number 15 is the middle part of the printed order reference.
        c().execute(QStringLiteral("insert into storebill (billno, tc, acode, StoreDate, pbillno, bdate, gateno, "
                                   "gentrydt, taxhead, vfit, orderno, challanno, challandate, staxamt, discper, "
                                   "discperiod, amt, ramt, girno, wt, transport, pvtmark, billdesc, UserName) values "
                                   "(?, 'PR', 'S001', ?, 'SR-4', ?, 'G7', ?, 'VAT5', 'Y', '15', 'CH-3', ?, 12.5, 2.5, "
                                   "10, 800, 792.5, 'GR-88', '12.5', 'Fast Lines', 'VQ', 'Damaged in transit', "
                                   "'ANITA')"),
                    {no, QDate(2026, 3, 12), QDate(2026, 3, 10), QDate(2026, 3, 12), QDate(2026, 3, 9)});
        c().execute(QStringLiteral("insert into BILLHDMA (code, name) values ('FRT', 'Freight')"));
        c().execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                   "(?, 'PR', 'STAX', 12.5, 5, 'C')"),
                    {no});
        // The lower-case d marks a deduction, while the tax row above has a capital C and is
        // added. The name Freight comes from BILLHDMA through the code FRT.
        c().execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values "
                                   "(?, 'PR', 'FRT', 20, 0, 'd')"),
                    {no});
    }

    // A goods receipt awaiting approval: order numbers P10, P1 and P2 on its
    // lines, the last line without item code, unit or amount.
    void addPending(const QString& no, const QString& tc = QStringLiteral("PU"))
    {
        // Quantity 12.5 and second quantity 12 differ on purpose of the check: were the two
        // columns swapped, the page would change. The amount is 12.5 x 4.2 = 52.5.
        c().execute(QStringLiteral("insert into VQStore_SbillDoctr (billno, tc, sno, icode, descr, igrp, qty, qty2, "
                                   "qtyperpack, rate, amt, unit, mrp, expdt, orderno, discp) values "
                                   "(?, ?, 1, 'IT001', 'Paracetamol tablets 500 mg strip', 'TAB', 12.5, 12, 10, "
                                   "4.2, 52.5, 'STRIP', 45.5, ?, 'P10', 0)"),
                    {no, tc, QDate(2027, 3, 15)});
        // The order number is stored as a small p1 between P10 and P2, so the three lines give the
        // order list mixed case and an unsorted sequence to deal with. This line has no expiry
        // date either.
        c().execute(QStringLiteral("insert into VQStore_SbillDoctr (billno, tc, sno, icode, descr, igrp, qty, qty2, "
                                   "qtyperpack, rate, amt, unit, mrp, orderno, discp) values "
                                   "(?, ?, 2, 'IT002', 'Cough syrup', 'SYP', 3, 3, 1, 60, 180, 'BTL', 75, 'p1', 0)"),
                    {no, tc});
        c().execute(QStringLiteral("insert into VQStore_SbillDoctr (billno, tc, sno, descr, igrp, qty, rate, orderno, "
                                   "discp) values (?, ?, 3, 'Sample carton', 'SYP', 1, 0, 'P2', 0)"),
                    {no, tc});
        // The charges cover a positive, a zero and a negative value (cartage is -5), so the golden
        // page fixes how each of them is treated.
        c().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, tc, acode, StoreDate, pbillno, bdate, "
                                   "gateno, gentrydt, taxhead, staxamt, exduty, educess, packgood, cartage, "
                                   "mischarge, ramt, billdesc, username) values (?, ?, 'S001', ?, 'INV-77', ?, 'G9', "
                                   "?, 'VAT5', 12, 0, 25.5, 15, -5, 0, 305, 'Awaiting approval', 'RAVI')"),
                    {no, tc, QDate(2026, 3, 13), QDate(2026, 3, 11), QDate(2026, 3, 13)});
    }

    // Reads the messages without clearing them, so an earlier message would still be returned if a
    // print showed none. With no message at all it gives an empty string, and the comparison fails
    // normally instead of calling last() on an empty list.
    QString lastMessage() const
    {
        const QStringList m = dialogs->script().messages();
        return m.isEmpty() ? QString() : m.last();
    }
};

// Two pages: the return's heading block with its tax-number placing, the
// free line without serial number, carried totals, bill heads, the cash
// discount sentence and the transport lines.
TEST_F(ReturnPrintTest, PurchaseReturnOverTwoPages)
{
    addReturn(QStringLiteral("PR00000021"));
    // Four items a page are fewer than the six lines of the return, which forces page breaks and
    // carried totals.
    c().execute(QStringLiteral("update storepageset set items = 4, plength = 40, paddr = 1, showtransdet = 1, transtp = -1, "
                               "amtwords = 1, showtotal = 0, head1 = 'CITY HOSPITAL STORES', "
                               "foot1 = 'Authorised Signatory' where code = 'PR'"));
    // No assertion below looks for these two texts on their own, so only the golden comparison can
    // notice a change in them.
    setSetting(QStringLiteral("SYVITINVOIC"), QStringLiteral("TAX INVOICE"));
    setSetting(QStringLiteral("SYPAYABLEAT"), QStringLiteral("Pune"));
    saveTo(QStringLiteral("pr.txt"));
    // The last field is the preview flag. With false the print goes through the file name dialog
    // and writes the file that is read back here.
    reports::DocPrintRequest r{QStringLiteral("PR00000021"), QStringLiteral("PR"), false};
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printPurchaseReturn"), r));
    EXPECT_EQ(lastMessage(), QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("pr.txt")));
    const QByteArray out = readFile(QStringLiteral("pr.txt"));
    rtest::expectGolden(QStringLiteral("purchase_return.txt"), out);
    // The golden comparison takes the raw bytes. For searching, the control bytes are turned into
    // readable marks such as <FF> and <ESC>.
    const QString text = rtest::visible(out);
    // Four rows a page, the first page's two lines wrapping: three pages.
    EXPECT_EQ(text.count(QStringLiteral("Brought Fwd")), 2);
    // Each of the three pages ends with a form feed, while only the second and third have a total
    // to bring forward, hence three here and two above.
    EXPECT_EQ(text.count(QStringLiteral("<FF>")), 3);
    // The six-place expiry column keeps month and year.
    EXPECT_TRUE(text.contains(QStringLiteral("|Mar/27|")));
    EXPECT_TRUE(text.contains(QStringLiteral("KUV/15/March 2025-2026")));
}

// The order reference names the month of the print and its financial year:
// January to March belong to the year that began the April before.
TEST_F(ReturnPrintTest, OrderReferenceTakesTheFinancialYearOfThePrint)
{
    addReturn(QStringLiteral("PR00000023"));
    // The first two days are neighbours on either side of the change of financial year: 31 March
    // 2026 still gives 2025-2026, 1 April gives 2026-2027. The last two lie on either side of the
    // calendar year's end and must share 2026-2027.
    const struct {
        QDate day;
        const char* reference;
    } cases[] = {
        {QDate(2026, 3, 31), "KUV/15/March 2025-2026"},
        {QDate(2026, 4, 1), "KUV/15/April 2026-2027"},
        {QDate(2026, 12, 15), "KUV/15/December 2026-2027"},
        {QDate(2027, 1, 2), "KUV/15/January 2026-2027"},
    };
    for (const auto& k : cases) {
        // The stored return keeps its March 2026 dates in every round, so a reference that changes
        // can only come from this clock. The day is copied into the lambda because the clock is
        // asked later.
        reports::svc::setClock([d = k.day] { return QDateTime(d, QTime(10, 0)); });
        saveTo(QStringLiteral("pr.txt"));
        QString no = QStringLiteral("PR00000023");
        first::printPurchaseReturn(no, false, false, nullptr, QStringLiteral("PR"));
        const QString text = rtest::visible(readFile(QStringLiteral("pr.txt")));
        // The label and its double-strike codes are part of the search text, so the reference has
        // to follow the label directly and cannot match elsewhere on the page.
        EXPECT_TRUE(text.contains(QStringLiteral("<ESC>GOrder No   :<ESC>H") + QString::fromLatin1(k.reference)))
            << k.reference << "\n" << text.toStdString();
    }
}

// Without a cash discount the net amount stands between two rules; a
// hidden amount column drops every money line but keeps the narration.
TEST_F(ReturnPrintTest, ReturnClosingWithoutDiscountAndWithHiddenAmounts)
{
    addReturn(QStringLiteral("PR00000022"));
    // Only the header changes. The tax and freight rows in StoreBillHd stay, so the net amount is
    // still 792.50, and form C supplies the words Against Form C after the tax name.
    c().execute(QStringLiteral("update storebill set discper = 0, staxamt = 0, form = 'C' where billno = 'PR00000022'"));
    // Each case lists texts that must appear and texts that must not. The second has no amounts at
    // all, so even the total and the amount in words have to go.
    const struct {
        int hideamt;
        QStringList present, absent;
    } cases[] = {
        {0,
         {QStringLiteral("<ESC>GVAT 5% Against Form C                               TOTAL<ESC>H              800.00"),
          QStringLiteral("<ESC>G                                                   Amount<ESC>H              792.50"),
          QStringLiteral("  ----------------\n"), QStringLiteral("  ================\n")},
         {QStringLiteral("Cash discount")}},
        {1,
         {QStringLiteral("Damaged in transit")},
         {QStringLiteral("TOTAL"), QStringLiteral("Freight"), QStringLiteral("792.50"), QStringLiteral("Rupees")}},
    };
    for (const auto& k : cases) {
        // amtwords stays at 1 in both rounds, so the missing Rupees line in the second is the
        // effect of hideamt and not of a switch that was off.
        c().execute(QStringLiteral("update storepageset set amtwords = 1, hideamt = ? where code = 'PR'"), {k.hideamt});
        saveTo(QStringLiteral("pr.txt"));
        QString no = QStringLiteral("PR00000022");
        first::printPurchaseReturn(no, false, false, nullptr, QStringLiteral("PR"));
        const QString text = rtest::visible(readFile(QStringLiteral("pr.txt")));
        for (const QString& p : k.present)
            EXPECT_TRUE(text.contains(p)) << k.hideamt << " " << p.toStdString() << "\n" << text.toStdString();
        for (const QString& p : k.absent)
            EXPECT_FALSE(text.contains(p)) << k.hideamt << " " << p.toStdString();
    }
}

// One page of a pending receipt: compressed-pitch heading, the order list,
// MRP and pack columns, the document's own charges, and the user's name in
// the footing; a line without code, unit or amount prints blanks and 0.00.
TEST_F(ReturnPrintTest, PendingGoodsReceipt)
{
    addPending(QStringLiteral("GD00000003"));
    // The document has type PU, yet its switches are set on the layout DO. {USERNAME} stands twice
    // in the footing, so replacing just the first one would alter the golden page.
    c().execute(QStringLiteral("update storepageset set printstyle = 2, batchno = 0, mrp = 1, showqpack = 1, punit = 1, showextraqty = 1, "
                               "amtwords = 1, showtotal = 0, qtypackas = 'Pack', "
                               "foot1 = 'Entered by {USERNAME}, checked by {USERNAME}' where code = 'DO'"));
    // Any columns already stored for DO would mix with the ten below, whose positions run from 1
    // to 10. The small letters in mrp and qty/pack are accepted because a pending receipt matches
    // these codes in any case.
    c().execute(QStringLiteral("delete from billpos where tc = 'DO'"));
    const char* cols[] = {"SNO", "ICODE", "DESCRIPTION", "EXPIRY DATE", "mrp", "qty/pack", "UNIT", "RATE", "QTY",
                          "AMOUNT"};
    int pos = 0;
    for (const char* code : cols)
        c().execute(QStringLiteral("insert into billpos (tc, code, pos) values ('DO', ?, ?)"),
                    {QString::fromLatin1(code), ++pos});
    setSetting(QStringLiteral("syimdecimal"), QStringLiteral("3"));
    saveTo(QStringLiteral("grn.txt"));
    reports::DocPrintRequest r{QStringLiteral("GD00000003"), QStringLiteral("PU"), false};
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"), r));
    EXPECT_EQ(lastMessage(), QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("grn.txt")));
    rtest::expectGolden(QStringLiteral("pending_goods_receipt.txt"), readFile(QStringLiteral("grn.txt")));
}

// The Windows-print layout hands the document to the laid-out receipt
// print; a layout that is missing or a document without lines is refused
// with a message that names the document.
TEST_F(ReturnPrintTest, PendingReceiptHandOverAndRefusals)
{
    // The opener keeps a reference to this list, so it must not be called once the test has ended.
    QList<reports::DocPrintRequest> handed;
    reports::registerDocPrintOpener(QStringLiteral("first.printGrnCrystal"),
                                    [&handed](const reports::DocPrintRequest& r) { handed << r; });
    c().execute(QStringLiteral("update storepageset set isWinPrint = 1 where code = 'DO'"));
    // No lines: the laid-out print still gets it.
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"),
                                      {QStringLiteral("GD00000009"), QStringLiteral("PU"), true}));
    // An ASSERT, because the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].docNo, QStringLiteral("GD00000009"));
    EXPECT_TRUE(handed[0].preview);
    // The request was built from three values, so the caption keeps its empty default and must
    // arrive that way.
    EXPECT_EQ(handed[0].copyCaption, QString());
    c().execute(QStringLiteral("update storepageset set isWinPrint = 0 where code = 'DO'"));

    // Without a layout row the laid-out print gets it (it makes its row from
    // the defaults); only when that print is missing does the user hear why.
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"),
                                      {QStringLiteral("GD00000009"), QStringLiteral("pu"), true}));
    ASSERT_EQ(handed.size(), 2);
    // From here on the laid-out print is missing, which turns the hand-over into a refusal with a
    // message. It also drops the lambda that refers to the local list.
    reports::registerDocPrintOpener(QStringLiteral("first.printGrnCrystal"), {});
    // The type code is matched with its case: pu finds no layout, hence layout none, while PU
    // finds DO and gets as far as looking for lines. Each expected message differs from the one
    // before, so a leftover message cannot pass.
    const struct {
        const char* tc;
        const char* expected;
    } cases[] = {
        {"pu", "Please first set the Bill Settings of the pending goods receipt print (layout none)"},
        {"PU", " There is no indent"},
    };
    for (const auto& k : cases) {
        // True says that the request reached a print, not that a page came out; the refusals
        // return true as well.
        ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"),
                                          {QStringLiteral("GD00000009"), QString::fromLatin1(k.tc), true}));
        EXPECT_EQ(lastMessage(), QString::fromLatin1(k.expected)) << k.tc;
    }
    // This document does have lines, so the refusal can only be due to the deleted layout row.
    c().execute(QStringLiteral("delete from storepageset where code = 'PR'"));
    addPending(QStringLiteral("GD00000010"), QStringLiteral("PR"));
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"),
                                      {QStringLiteral("GD00000010"), QStringLiteral("PR"), true}));
    EXPECT_EQ(lastMessage(), QStringLiteral("Please first set the Bill Settings of the pending purchase return "
                                            "print (layout PR)"));
    // The posted return has no Windows-print switch but needs its layout.
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printPurchaseReturn"),
                                      {QStringLiteral("PR00000001"), QStringLiteral("PR"), true}));
    EXPECT_EQ(lastMessage(), QStringLiteral("Printing Settings not done for the purchase return print (layout PR)."
                                            "Please first set the printing settings using Utilities->Bill Setup"));
    // The four refused requests since the opener was emptied must have left the list at the two
    // earlier hand-overs.
    EXPECT_EQ(handed.size(), 2);
}

// Page width, description room and line frame by print style, and which
// layout column codes select a column: a return takes its codes in
// capitals (tax% in any case), a pending receipt in any case but QTY2, ADD%.
TEST_F(ReturnPrintTest, LayoutRulesOfEachDocument)
{
    addReturn(QStringLiteral("PR00000021"));
    // Both documents share number and type, so both read the layout row PR. Any difference in the
    // results then comes from the profile alone.
    addPending(QStringLiteral("PR00000021"), QStringLiteral("PR"));
    c().execute(QStringLiteral("update storepageset set isWinPrint = 0 where code = 'PR'"));
    const textprint::DocProfile ret{DocKind::PurchaseReturn, QStringLiteral("storebill"), QStringLiteral("storebilltr")};
    const textprint::DocProfile pend{DocKind::PendingGrn, QStringLiteral("VQStore_SBillDoc"),
                                     QStringLiteral("VQStore_SbillDoctr")};
    // Takes an engine through the layout steps in the order they depend on: choose the code, read
    // its row, derive the print style. The caller owns the PrintCall and declares it before the
    // engine, so it outlives it. EXPECT is used since an ASSERT cannot return from a lambda that
    // yields a value.
    auto engineFor = [&](const textprint::DocProfile& p, textprint::PrintCall& call) {
        call.billNo = QStringLiteral("PR00000021");
        call.tc = QStringLiteral("PR");
        auto e = std::make_unique<textprint::detail::Engine>(p, call);
        e->chooseLayoutCode();
        EXPECT_TRUE(e->readLayout());
        e->printStyle();
        return e;
    };

    // The first two rows have equal settings but differ by profile: a return is 118 wide with 43
    // for the description, a pending receipt 78 with 5. In style 4 both take maxpagewidth, 136, as
    // the width. Style 5 leaves the pending receipt with zeros and no prefix.
    const struct {
        bool ret;
        int printstyle, pcompress, maxpw;
        int width, desc;
        const char* prefix;
    } styles[] = {
        {true, 1, 1, 0, 118, 43, "`compress`"}, {false, 1, 1, 0, 78, 5, ""},
        {true, 4, 0, 136, 136, 47, "\x1bM\x0f"}, {false, 4, 0, 136, 136, 47, "\x1bM\x0f"},
        {true, 3, 0, 0, 118, 43, "`compress`"}, {false, 5, 0, 0, 0, 0, ""},
    };
    for (const auto& s : styles) {
        c().execute(QStringLiteral("update storepageset set printstyle = ?, pcompress = ?, maxpagewidth = ? "
                                   "where code = 'PR'"),
                    {s.printstyle, s.pcompress, s.maxpw});
        textprint::PrintCall call;
        auto e = engineFor(s.ret ? ret : pend, call);
        EXPECT_EQ(e->pageWidth, s.width) << s.ret << s.printstyle;
        EXPECT_EQ(e->descBase, s.desc) << s.ret << s.printstyle;
        EXPECT_EQ(e->prefix, QString::fromLatin1(s.prefix)) << s.ret << s.printstyle;
    }

    // The optional columns are all switched on, so when a code selects nothing below, the reason
    // is the code's spelling or the document kind and not a switch.
    c().execute(QStringLiteral("update storepageset set printstyle = 3, pcompress = 0, maxpagewidth = 0, "
                               "showqty2 = 1, showaddp = 1, showtaxp = 1, mrp = 1 where code = 'PR'"));
    // The selected key has its own spelling, whatever the stored code looks like: TAX% gives tax%,
    // and mrp gives MRP. A return does not take MRP even in capitals with the column switched on.
    const struct {
        bool ret;
        const char* code;
        const char* selects;   // empty: nothing
    } codes[] = {
        {true, "TAX%", "tax%"},  {true, "tax%", "tax%"}, {true, "rate", ""},   {true, "RATE", "rate"},
        {true, "QTY2", "QTY2"},  {true, "MRP", ""},      {false, "qty2", ""},  {false, "add%", ""},
        {false, "ADD%", "add%"}, {false, "mrp", "MRP"},  {false, "tax%", "tax%"}, {false, "QTY/PACK", "Qty/Pack"},
        {false, "Rate", "rate"},
    };
    for (const auto& k : codes) {
        // Leaves a single column row, so the first entry of the plan can only be the code under
        // test.
        c().execute(QStringLiteral("delete from billpos where tc = 'PR'"));
        c().execute(QStringLiteral("insert into billpos (tc, code, pos) values ('PR', ?, 1)"),
                    {QString::fromLatin1(k.code)});
        textprint::PrintCall call;
        auto e = engineFor(k.ret ? ret : pend, call);
        // Header, lines and column plan are run in this order after the layout steps. The plan
        // call succeeds even when no column is selected.
        e->readHeader();
        ASSERT_TRUE(e->openLines());
        ASSERT_TRUE(e->columnPlan());
        // An unselected code leaves the plan empty. For a return with rate, got is then a null
        // string, which compares equal to the empty text in the table.
        const QString got = e->plan.isEmpty() ? QString() : e->plan.first()->KeyStr;
        EXPECT_EQ(got, QString::fromLatin1(k.selects)) << (k.ret ? "return " : "pending ") << k.code;
    }
}

}  // namespace
