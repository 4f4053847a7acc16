// The sale register over known bills: grid rows, day subtotals and totals,
// the cash and credit totals and breakups, the selection options, the
// printed form and the form driven by keys.
#include "salereg_fixture.h"

#include "Keyboard.h"
#include "common/dialect.h"
#include "reports/PrintReport.h"
#include "reports/salereg/SaleRegister.h"
#include "reports/salereg/frmSaleRegister.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace salereg;

namespace saleregtest {
namespace {

// Writes each grid row as its cells joined by "|". Rows 0 and 1 are headings, which the default
// start skips; a start of 0 includes them and makes the list index equal to the grid row.
QStringList gridText(const SaleRegister& r, int from = 2)
{
    QStringList out;
    for (int i = from; i < r.rows.size(); ++i)
        out << QStringList(r.rows[i].cells.begin(), r.rows[i].cells.end()).join(QLatin1Char('|'));
    return out;
}

// One multi-line string, so that a failed comparison is shown as a difference by line.
std::string lines(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// Two whole days, with FRT as the first of the chosen heads; its amounts appear in column 8 under
// the caption "Freight".
SaleRegisterParams april()
{
    SaleRegisterParams p;
    p.from = QDate(2026, 4, 1);
    p.to = QDate(2026, 4, 2);
    p.heads[0] = QStringLiteral("FRT");
    return p;
}

class SaleRegisterTest : public SaleRegTest {};

// The kinds listed are values: a quote or a piece of SQL among them lists
// no bill of another kind and breaks no statement.
TEST_F(SaleRegisterTest, KindsAreValuesNotSql)
{
    // The five bills are three sales and two returns. The last case mixes a real kind with a piece
    // of SQL: pasted into the statement it would let the sales in as well, as a value it matches
    // nothing and only the two returns remain.
    const struct {
        QStringList kinds;
        int bills;   // bills of the two April days listed
    } cases[] = {
        {{QStringLiteral("SA"), QStringLiteral("SR")}, 5},
        {{QStringLiteral("SA")}, 3},
        {{QStringLiteral("S'A")}, 0},
        {{QStringLiteral("SA') or ('1'='1")}, 0},
        {{QStringLiteral("SR"), QStringLiteral("x' or b.tc <> 'y")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.join(QLatin1Char('|')).toStdString());
        SaleRegisterParams p = april();
        p.kinds = c.kinds;
        const SaleRegister r = runSaleRegister(p, *gDbConnection);
        int bills = 0;
        // Day rows, blank rows and the total have an empty bill number, so this counts bills
        // alone.
        for (int i = 2; i < r.rows.size(); ++i)
            if (!r.rows[i].cells[cBillNo].isEmpty())
                ++bills;
        EXPECT_EQ(bills, c.bills);
    }
}

// The grid has two heading rows, the bills of each day followed by the day's subtotal, two blank
// rows and the total. Returns carry negative amounts, so plain addition gives the subtotals: for 2
// April the net is 30 - 21 - 53 = -44, and with the 360 of 1 April the total is 316.
TEST_F(SaleRegisterTest, BillsDaysTotalsAndBreakupsAgainstHandFigures)
{
    const SaleRegister r = runSaleRegister(april(), *gDbConnection);
    // Rates in order of first occurrence: 5 % in 20/21, 12 % in 22/23, 0 % in 24/25, 26 spare.
    EXPECT_EQ(r.cols, 27);
    // Row 1 holds the bare rate above the first column of each pair; row 0 holds the captions of
    // both columns. With three rates the width is 20 + 2 * 3 + 1 = 27.
    EXPECT_EQ(r.rows[1].cells[20], "5");
    EXPECT_EQ(r.rows[1].cells[22], "12");
    EXPECT_EQ(r.rows[1].cells[24], "0");
    EXPECT_EQ(r.rows[0].cells[8], "Freight");
    EXPECT_EQ(r.rows[0].cells[22], "tamt(12%)");
    EXPECT_EQ(r.rows[0].cells[23], "Tax");
    // The next day's bill is left out; the bill at 23:59:30 of the last day
    // is in.
    EXPECT_EQ(lines(gridText(r)), lines({
        "01/Apr/2026|CS0001|RAM|P1|300.00|20.00|280.00|Cash|7.00||||26.60|307.00|307.00|| Sale|CASH||U1|100.00|5.00|180.00|21.60|||",
        "01/Apr/2026|CS0002|Apollo Corp||50.00||50.00|Credit|||||2.50|53.00||53.00| Sale|AC1||U2|50.00|2.50|||||",
        "01/Apr/2026||||350.00|20.00|330.00||7.00|0.00|0.00|0.00|29.10|360.00|307.00|53.00|||Y||150.00|7.50|180.00|21.60|0.00|0.00|",
        "02/Apr/2026|CS0003|WALKIN||30.00||30.00|Cash||||||30.00|30.00|| Sale|||U1|||||30.00|0.00|",
        "02/Apr/2026|CR0001|RAM|P1|-20.00||-20.00|Cash|||||-1.00|-21.00|-21.00||Sale Return|CASH||U1|-20.00|-1.00|||||",
        "02/Apr/2026|CR0002|Apollo Corp||-50.00||-50.00|Credit|||||-2.50|-53.00||-53.00|Sale Return|AC1||U2|-50.00|-2.50|||||",
        "02/Apr/2026||||-40.00|0.00|-40.00||0.00|0.00|0.00|0.00|-3.50|-44.00|9.00|-53.00|||Y||-70.00|-3.50|0.00|0.00|30.00|0.00|",
        "||||||||||||||||||||||||||",
        "||||||||||||||||||||||||||",
        "Total||||310.00|20.00|290.00||7.00|0.00|0.00|0.00|25.60|316.00|316.00|0.00|||Y||80.00|4.00|180.00|21.60|30.00|0.00|",
    }));
    // Row 4 is the subtotal of 1 April: two headings and two bills come before it.
    EXPECT_EQ(r.rows[4].backColor, 65535);
    EXPECT_EQ(r.rows.last().backColor, 65280);
    // Cash sales are 307 + 30 = 337. Less the 21 returned they give 316, the same figure as the
    // cash column of the total row. In the breakup below, the cash account keeps 307 - 21 = 286
    // and the 30 of CS0003 stands apart.
    EXPECT_EQ(r.lblsaleSalereturn, "Cash Sale 337.00 Cash Sale Return 21.00  Total 316.00");
    EXPECT_EQ(r.lblcreditsalereturn, "Credit Sale 53.00 Credit Sale Return 53.00  Total 0.00");
    // Apollo's sale and its full return cancel out; bills without an account
    // are collected under "Miscelleneous".
    EXPECT_EQ(r.lblLedgername, "Cash Sale Breakup: Cash Account 286.00, Miscelleneous 30.00");
    // The caption stays even when no account is left to name.
    EXPECT_EQ(r.lblLedgerCreditor, "Credit Sale Breakup: ");
}

// Each case changes one option over the same two days. An option that is switched on with an empty
// value, as in "blank user" and "empty bill range", selects nothing; it does not fall back to all
// bills. The MRD options go by the registration number: P1 stands on CS0001 and CR0001, and the
// other bills have none.
TEST_F(SaleRegisterTest, SelectionOptionsNarrowTheBills)
{
    struct Case {
        const char* what;
        std::function<void(SaleRegisterParams&)> set;
        QStringList bills;
    };
    const Case cases[] = {
        {"sales only", [](SaleRegisterParams& p) { p.include = SaleRegisterParams::Sale; }, {"CS0001", "CS0002", "CS0003"}},
        {"returns only", [](SaleRegisterParams& p) { p.include = SaleRegisterParams::Return; }, {"CR0001", "CR0002"}},
        {"credit", [](SaleRegisterParams& p) { p.type = SaleRegisterParams::Credit; }, {"CS0002", "CR0002"}},
        {"cash", [](SaleRegisterParams& p) { p.type = SaleRegisterParams::Cash; }, {"CS0001", "CS0003", "CR0001"}},
        {"with MRD", [](SaleRegisterParams& p) { p.mrd = SaleRegisterParams::WithMrd; }, {"CS0001", "CR0001"}},
        {"without MRD", [](SaleRegisterParams& p) { p.mrd = SaleRegisterParams::WithoutMrd; },
         {"CS0002", "CS0003", "CR0002"}},
        {"user", [](SaleRegisterParams& p) { p.byUser = true; p.user = QStringLiteral("U2"); }, {"CS0002", "CR0002"}},
        {"blank user", [](SaleRegisterParams& p) { p.byUser = true; }, {}},
        {"reg no", [](SaleRegisterParams& p) { p.patNo = QStringLiteral("P1"); }, {"CS0001", "CR0001"}},
        {"quote in reg no is data", [](SaleRegisterParams& p) { p.patNo = QStringLiteral("P1' or '1'='1"); }, {}},
        {"bill range", [](SaleRegisterParams& p) {
             // A bill range sets the dates aside: CS0005 is listed here, although the two April
             // days alone do not contain it.
             p.billWise = true;
             p.fromBill = QStringLiteral("CS0002");
             p.toBill = QStringLiteral("CS0005");
         }, {"CS0002", "CS0003", "CS0005"}},
        {"empty bill range", [](SaleRegisterParams& p) { p.billWise = true; }, {}},
        {"by time", [](SaleRegisterParams& p) {
             // The times bound the period as one span from noon of the first day to nine of the
             // second, not as hours repeated on each day.
             p.timeShow = true;
             p.fromTime = QDateTime(QDate(2026, 4, 1), QTime(12, 0));
             p.toTime = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
         }, {"CS0002", "CR0001"}},
    };
    for (const Case& c : cases) {
        SaleRegisterParams p = april();
        c.set(p);
        const SaleRegister r = runSaleRegister(p, *gDbConnection);
        QStringList bills;
        for (int i = 2; i < r.rows.size(); ++i)
            if (!r.rows[i].cells[cBillNo].isEmpty())
                bills << r.rows[i].cells[cBillNo];
        EXPECT_EQ(lines(bills), lines(c.bills)) << c.what;
        // The total row is there even when no bill was selected.
        EXPECT_EQ(r.rows.last().cells[cDate], "Total") << c.what;
    }
}

// Bills of one moment, numbered and coded in either case, with lines typed
// in another case than their bill's: each bill's lines are found and summed
// under it, and the rate columns come in the order of the bills by code and
// number (or number and code) without regard to case, then by rate.
TEST_F(SaleRegisterTest, BillsOfOneMomentInEitherCase)
{
    // The three bills share one moment, so the date cannot order them and the code and number
    // must.
    const Bill bills[] = {
        {"CS0012", "SA", "2026-04-05 10:00:00", "S1", "CASH", "RAM", "", "C", 60, 0, 60, 60, 60, 0, 0},
        {"cs0011", "sa", "2026-04-05 10:00:00", "S1", "CASH", "RAM", "", "C", 140, 0, 140, 140, 160, 0, 0},
        {"CR0011", "SR", "2026-04-05 10:00:00", "S1", "CASH", "RAM", "", "C", 30, 0, 30, 30, 30, 0, 0},
    };
    for (const Bill& b : bills)
        bill(b);
    // The lines under "CS0011" and "cs0011" belong to one bill: 100 at 18 % and 40 at 5 % make up
    // its 140. The 18 % line is entered first on purpose, so that the order of entry cannot pass
    // for the order by rate.
    const Line billLines[] = {
        {"CS0012", "SA", "I", 28, 10, 6, 0, 60, "U1"},  {"CS0011", "SA", "I", 18, 10, 10, 0, 100, "U1"},
        {"cs0011", "Sa", "I", 5, 10, 4, 0, 40, "U1"},   {"CR0011", "sr", "R", 3, 10, 3, 0, 30, "U2"},
    };
    for (const Line& l : billLines)
        line(l);
    struct Case {
        bool byBill;
        QStringList rates, bills;
    };
    // By code, the SA bills come first: cs0011 brings 5 and 18, CS0012 brings 28, and the return
    // CR0011 brings 3 last. By bill number CR0011 leads, so its 3 opens the list. In both orders 5
    // comes before 18 within cs0011.
    const Case cases[] = {{false, {"5", "18", "28", "3"}, {"cs0011", "CS0012", "CR0011"}},
                          {true, {"3", "5", "18", "28"}, {"CR0011", "cs0011", "CS0012"}}};
    for (const Case& c : cases) {
        SaleRegisterParams p;
        p.from = p.to = QDate(2026, 4, 5);
        p.orderByBill = c.byBill;
        const SaleRegister r = runSaleRegister(p, *gDbConnection);
        QStringList rates;
        // Rates stand in every second column. The bound col + 1 < r.cols keeps the single spare
        // column at the end out of the list.
        for (int col = kFirstTaxCol; col + 1 < r.cols; col += 2)
            rates << r.rows[1].cells[col];
        EXPECT_EQ(lines(rates), lines(c.rates)) << c.byBill;
        // Two headings, three bills, one day row, two blank rows and the total. It is an ASSERT
        // because the rows are indexed by number below.
        ASSERT_EQ(r.rows.size(), 2 + 3 + 1 + 2 + 1) << lines(gridText(r));
        QStringList bills;
        for (int i = 2; i < 5; ++i)
            bills << r.rows[i].cells[cBillNo];
        EXPECT_EQ(lines(bills), lines(c.bills)) << c.byBill;
        // A bill's place in the expected list plus the two headings is its grid row: by code
        // cs0011 is in row 2 and CR0011 in row 4, by number they are in rows 3 and 2.
        const int cs11 = 2 + int(c.bills.indexOf("cs0011")), cr11 = 2 + int(c.bills.indexOf("CR0011"));
        EXPECT_EQ(r.rows[cs11].cells[cAmtBefore], "140.00");
        EXPECT_EQ(r.rows[cr11].cells[cAmtBefore], "-30.00");
        // Each rate takes two columns, the amount and then its tax. By code the 5 % pair starts at
        // the first tax column and the 18 % pair two further on; by number both move two to the
        // right, behind the 3 % pair.
        const int at5 = kFirstTaxCol + 2 * int(c.rates.indexOf("5")), at18 = kFirstTaxCol + 2 * int(c.rates.indexOf("18"));
        // 5 % of 40 is 2.00 and 18 % of 100 is 18.00, so each line was matched to its bill despite
        // the different case.
        EXPECT_EQ(r.rows[cs11].cells[at5] + "/" + r.rows[cs11].cells[at5 + 1], "40.00/2.00");
        EXPECT_EQ(r.rows[cs11].cells[at18] + "/" + r.rows[cs11].cells[at18 + 1], "100.00/18.00");
        // 140 + 60 - 30, the return counting against the sales.
        EXPECT_EQ(r.rows.last().cells[cAmtBefore], "170.00");
    }
}

TEST_F(SaleRegisterTest, GrossOptionAmountAfterDiscountAndSummaryMode)
{
    // Three options together: they change how amounts are taken and which rows are kept, while the
    // net of 316 must stay the figure of the detailed register.
    SaleRegisterParams p = april();
    p.useBillGross = true;
    p.amountMode = QStringLiteral("AFTER");
    p.summary = true;
    const SaleRegister r = runSaleRegister(p, *gDbConnection);
    // Only the day rows and the total remain.
    ASSERT_EQ(r.rows.size(), 5);
    EXPECT_EQ(r.rows[2].cells[cDate], "01/Apr/2026");
    EXPECT_EQ(r.rows[2].cells[cAmtBefore], "350.00");
    EXPECT_EQ(r.rows[3].cells[cAmtBefore], "-40.00");
    EXPECT_EQ(r.rows[4].cells[cAmount], "290.00");
    EXPECT_EQ(r.rows[4].cells[cNet], "316.00");
}

TEST_F(SaleRegisterTest, ReadADayAtATimeTheRegisterIsTheWholeRead)
{
    // A rate first met on a later day reaches the subtotals already made.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("update StoreBillTr set taxp = 18 where billno = 'CS0003'"));
    // A bill without a party name names its account, or shows the code of
    // an account the master does not hold.
    bill({"CS0009", "SA", "2026-04-02 08:00:00", "S1", "NOSUCH", "", "", "C", 5, 0, 5, 5, 5, 0, 0});
    // CS0009 has no party name and an account code unknown to the master, so the code itself must
    // appear in the name column.
    line({"CS0009", "SA", "I", 5, 5, 1, 0, 5, "U1"});
    SaleRegisterParams summary = april();
    summary.summary = true;
    SaleRegisterParams timed = april();
    timed.timeShow = true;
    timed.fromTime = QDateTime(QDate(2026, 3, 31), QTime(10, 30));
    timed.toTime = QDateTime(QDate(2026, 4, 3), QTime(9, 15));
    SaleRegisterParams byBill = april();
    byBill.orderByBill = true;
    // The same comparison in four shapes: detailed, summary, bounded by times, and ordered by bill
    // number. Reading in parts must give the same result in each.
    for (const SaleRegisterParams& p : {april(), summary, timed, byBill}) {
        const SaleRegister whole = runSaleRegister(p, *gDbConnection);
        SaleRegisterRun run(p, *gDbConnection);
        int reads = 0;
        // readMore answers true while there is more to read, and the small limit forces as many
        // steps as possible. The last call, which answers false, is not counted.
        while (run.readMore(*gDbConnection, 1))
            ++reads;
        // Without this check a run that read everything in one step would pass, and the comparison
        // would prove nothing about reading in parts.
        EXPECT_GT(reads, 0);   // read in parts
        const SaleRegister& r = run.result();
        EXPECT_EQ(r.cols, whole.cols);
        // Compared from row 0, because the rate that first appears on 2 April changes the headings
        // as well as the rows already made.
        EXPECT_EQ(lines(gridText(r, 0)), lines(gridText(whole, 0)));
        const QString shown = gridText(r).join(QLatin1Char('\n'));   // bill rows only when not a summary
        // A summary has no bill rows, so the text must be missing exactly when p.summary is set.
        // One condition serves both kinds of run.
        EXPECT_EQ(p.summary, !shown.contains(QStringLiteral("|CS0009|NOSUCH|")));
        EXPECT_EQ(p.summary, !shown.contains(QStringLiteral("|CS0002|Apollo Corp|")));
        // An ASSERT, since the loop below indexes both results with the same row number.
        ASSERT_EQ(r.rows.size(), whole.rows.size());
        for (int i = 0; i < r.rows.size(); ++i)
            EXPECT_EQ(r.rows[i].backColor, whole.rows[i].backColor) << i;
        EXPECT_EQ(r.billCount, whole.billCount);
        EXPECT_EQ(r.lblsaleSalereturn, whole.lblsaleSalereturn);
        EXPECT_EQ(r.lblcreditsalereturn, whole.lblcreditsalereturn);
        EXPECT_EQ(r.lblLedgername, whole.lblLedgername);
        EXPECT_EQ(r.lblLedgerCreditor, whole.lblLedgerCreditor);
    }
}

TEST_F(SaleRegisterTest, AccountAmountsAndBreakup)
{
    QList<AccountAmount> coll;
    // Plain variables and not literals, because updateBillAcodeWiseAmt writes back into the code
    // it is given: the blank one comes back as "Miscelleneous".
    QString a = QStringLiteral("AC1"), b = QStringLiteral("  ac1 "), blank = QStringLiteral(" "), x = QStringLiteral("ZZ9");
    updateBillAcodeWiseAmt(coll, 100.10, a);
    updateBillAcodeWiseAmt(coll, 0.2, b);
    updateBillAcodeWiseAmt(coll, 5, blank);
    updateBillAcodeWiseAmt(coll, 0.1 + 0.2, x);
    updateBillAcodeWiseAmt(coll, -0.3, x);
    EXPECT_EQ(blank, "Miscelleneous");
    // "AC1" and "  ac1 " share one entry, as blanks and case are ignored. The blank code and ZZ9
    // make the other two. ZZ9 stays in the collection and is left out only when the text is made.
    ASSERT_EQ(coll.size(), 3);
    EXPECT_EQ(coll[0].dcode, "AC1");
    // 100.10 + 0.2, added under the first spelling of the code.
    EXPECT_DOUBLE_EQ(coll[0].BILLAMT, 100.3);
    // ZZ9 sums to binary noise, which counts as nothing.
    EXPECT_EQ(AmountBreakup(true, coll, *gDbConnection), "Credit Sale Breakup: Apollo Corp 100.30, Miscelleneous 5.00");
}

TEST_F(SaleRegisterTest, PrintedRegisterAndItsGroupedForm)
{
    SaleRegisterParams p = april();
    const SaleRegister r = runSaleRegister(p, *gDbConnection);
    // The print takes options of its own beside the register. The period comes from the result, so
    // the heading states what was really read.
    SaleReportOptions o;
    o.heads[0] = QStringLiteral("FRT");
    o.zuheadamt = 8;
    o.zucash = 9;
    o.zucredit = 9;
    o.periodStart = r.periodStart;
    o.periodEnd = r.periodEnd;
    o.cashCreditBreakup = true;
    // Each print writes report.txt again, so the detailed one is compared with its golden file
    // before the summary is printed.
    ASSERT_TRUE(printSaleRegister(reports::TextPreview, r, o, *gDbConnection));
    expectGoldenHere(QStringLiteral("sale_register.txt"), readFile(QStringLiteral("report.txt")));

    // The summary must be set twice: in the parameters, where it drops the bill rows, and in the
    // options, where it governs the print.
    o.summary = true;
    SaleRegisterParams s = p;
    s.summary = true;
    const SaleRegister sr = runSaleRegister(s, *gDbConnection);
    ASSERT_TRUE(printSaleRegister(reports::TextPreview, sr, o, *gDbConnection));
    expectGoldenHere(QStringLiteral("sale_register_summary.txt"), readFile(QStringLiteral("report.txt")));

    // Nothing selected: "No Data Found" and no print.
    SaleRegisterParams none = p;
    none.patNo = QStringLiteral("NOBODY");
    EXPECT_FALSE(printSaleRegister(reports::TextPreview, runSaleRegister(none, *gDbConnection), SaleReportOptions{},
                                   *gDbConnection));
    // Being the first message recorded, it also shows that the two prints above raised none.
    EXPECT_EQ(dialogs->script().messages().value(0), "No Data Found");
}

TEST_F(SaleRegisterTest, FormShowsPrintsAndCancelsByKeys)
{
    auto* f = new frmSaleRegister;
    vqtest::Keyboard::activate(f);
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01Apr2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("02Apr2026"));
    // Tab moves the focus off the second date, so that both are complete before they are read
    // back.
    vqtest::Keyboard::press(Qt::Key_Tab);
    ASSERT_EQ(f->fdate->date(), QDate(2026, 4, 1));
    ASSERT_EQ(f->tdate->date(), QDate(2026, 4, 2));
    // Space picks sales only, so the returns must be missing from the figures below.
    f->optSA->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    f->cmdshow->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(f->fg1->isVisible());
    // The dates are locked while a register is shown, so they cannot drift from the rows on
    // screen; Cancel unlocks them.
    EXPECT_FALSE(f->fdate->isEnabled());
    EXPECT_EQ(f->fg1->textMatrix(2, cBillNo), "CS0001");
    // The net of the three sales: 307 + 53 + 30 = 390.
    EXPECT_EQ(f->fg1->textMatrix(f->fg1->rows() - 1, cNet), "390.00");
    EXPECT_EQ(f->lblsaleSalereturn->text(), "Cash Sale 337.00 Cash Sale Return 0.00  Total 337.00");

    auto* out = f->PrintFrame1->findChild<QComboBox*>(QStringLiteral("cboOutput"));
    out->setFocus();
    // Up does not go beyond the first entry, so the starting selection does not matter within the
    // first seven; three Downs then reach the text preview.
    for (int i = 0; i < 6; ++i)
        vqtest::Keyboard::press(Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        vqtest::Keyboard::press(Qt::Key_Down);
    ASSERT_EQ(out->currentText(), "Text preview");
    f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    const QString printed = QString::fromLatin1(readFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Sale Regsiter from  From 01/04/2026 to 02/04/2026 23:59:00")))
        << printed.toStdString();

    // Cancel brings the form back to its state before Show: no grid, dates open for entry and
    // empty totals.
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_FALSE(f->fg1->isVisible());
    EXPECT_TRUE(f->fdate->isEnabled());
    EXPECT_TRUE(f->lblsaleSalereturn->text().isEmpty());
    f->close();
}

// Logged in to a store without bills, the register lists the bills of
// every store, a cancelled one with the amounts it holds.
TEST_F(SaleRegisterTest, FormListsEveryStoresBillsAndCancelledBillsByKeys)
{
    // Adds the bill XS0001 of another store and the cancelled CS0004. Both must be in place before
    // Show reads the bills.
    elsewhereAndCancelled();
    gStoreGroup = QStringLiteral("S3");
    auto* f = new frmSaleRegister;
    vqtest::Keyboard::activate(f);
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01Apr2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("02Apr2026"));
    vqtest::Keyboard::press(Qt::Key_Tab);
    f->cmdshow->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    ASSERT_TRUE(f->fg1->isVisible());
    // Keyed by bill number, so the check does not depend on the order of the rows. The values are
    // amount, tax, net and cash, in that order.
    QHash<QString, QStringList> bills;
    for (int r = 2; r < f->fg1->rows(); ++r)
        if (!f->fg1->textMatrix(r, cBillNo).isEmpty())
            bills.insert(f->fg1->textMatrix(r, cBillNo),
                         {f->fg1->textMatrix(r, cAmount), f->fg1->textMatrix(r, cSTax), f->fg1->textMatrix(r, cNet),
                          f->fg1->textMatrix(r, cCash)});
    // The five bills of the two days and the two added ones.
    EXPECT_EQ(QStringList(bills.keyBegin(), bills.keyEnd()).size(), 7);
    EXPECT_EQ(bills.value("XS0001"), QStringList({"990.00", "9.00", "999.00", "999.00"}));   // the other store's
    EXPECT_EQ(bills.value("CS0004"), QStringList({"10.00", "0.50", "0.00", "0.00"}));        // cancelled
    // Cash sales are 337 + 999 = 1,336. The cancelled bill is listed with its amount of 10.00, but
    // its net and cash are 0 and it adds nothing here.
    EXPECT_EQ(f->lblsaleSalereturn->text().toStdString(), "Cash Sale 1,336.00 Cash Sale Return 21.00  Total 1,315.00");
    f->close();
}

TEST_F(SaleRegisterTest, FormShowsTheFirstDaysAtOnceAndTheRestAsItArrives)
{
    // Four busy days of May: more bills than a first screen holds.
    const int bills = 600;
    QStringList heads, items;
    for (int i = 0; i < bills; ++i) {
        // Four digits filled with zeros, MS0000 to MS0599, so that the order as text is the order
        // of the numbers.
        const QString no = QStringLiteral("MS%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString tc = i % 7 ? QStringLiteral("SA") : QStringLiteral("SR");
        // 150 bills a day, one minute apart from 8:00 to 10:29. Bill 449 is the last of 3 May and
        // bill 450 the first of 4 May.
        const QDateTime when(QDate(2026, 5, 1 + i / 150), QTime(8, 0).addSecs(60 * (i % 150)));
        const int amt = 10 + i % 90;
        // Every fourth bill is on credit to AC1. The five texts are filled in by one arg call, and
        // the amount by a second, which replaces all the places marked %6 at once.
        heads << QStringLiteral("('%1','%2',%3,'S1','%4','RAM','','%5',%6,0,%6,%6,%6,0,0)")
                     .arg(no, tc, common::sqlDateTime(when), i % 4 ? QStringLiteral("CASH") : QStringLiteral("AC1"),
                          i % 4 ? QStringLiteral("C") : QStringLiteral("R"))
                     .arg(amt);
        // A rate first sold on the last day.
        items << QStringLiteral("('%1','%2','%3',%4,%5,1,0,%5,'U1')")
                     .arg(no, tc, tc == QLatin1String("SA") ? QStringLiteral("I") : QStringLiteral("R"))
                     .arg(i >= bills - 150 ? 18 : 5)
                     .arg(amt);
    }
    // Three statements of 200 rows for the bills and three for their lines, instead of one per
    // row. The byte array lives until run returns, so the pointer from constData stays valid
    // during the call.
    for (int i = 0; i < bills; i += 200) {
        run(QStringLiteral("insert into StoreBill (billno, tc, StoreDate, gcode, acode, partyname, patno, BILLTYPE, "
                           "BillGrossAmt, BillDiscount, gtot, amt, ramt, staxamt, billcancel) values ")
                .append(heads.mid(i, 200).join(QLatin1Char(',')))
                .toLatin1()
                .constData());
        run(QStringLiteral("insert into StoreBillTr (billno, tc, RI, taxp, rate, qty, discp, amt, username) values ")
                .append(items.mid(i, 200).join(QLatin1Char(',')))
                .toLatin1()
                .constData());
    }
    SaleRegisterParams p;
    p.from = QDate(2026, 5, 1);
    p.to = QDate(2026, 5, 4);
    // The register read in one go is the reference for everything the form shows and prints below.
    const SaleRegister whole = runSaleRegister(p, *gDbConnection);

    auto* f = new frmSaleRegister;
    vqtest::Keyboard::activate(f);
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01May2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("04May2026"));
    vqtest::Keyboard::press(Qt::Key_Tab);
    // Used twice, as the second Show has to start a new read from the beginning.
    auto show = [&] {
        f->cmdshow->setFocus();
        vqtest::Keyboard::press(Qt::Key_Space);
    };
    // The grid against the whole register, row by row: the first row that differs.
    const QStringList wholeRows = gridText(whole, 0);
    // Returns an empty text when the grid equals the whole register. The number of rows is
    // compared first, which also keeps wholeRows[r] in range. Row 0, the captions, is not
    // compared.
    auto firstDifference = [&]() -> QString {
        if (f->fg1->rows() != wholeRows.size())
            return QStringLiteral("rows %1 against %2").arg(f->fg1->rows()).arg(wholeRows.size());
        for (int r = 1; r < f->fg1->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < f->fg1->cols(); ++c)
                cells << f->fg1->textMatrix(r, c);
            const QString shown = cells.join(QLatin1Char('|'));
            if (shown != wholeRows[r])
                return QStringLiteral("row %1: %2 against %3").arg(r).arg(shown, wholeRows[r]);
        }
        return QString();
    };
    show();
    // The first days show with their subtotals; the totals wait for the rest.
    ASSERT_TRUE(f->reading());
    EXPECT_LT(f->fg1->rows(), int(whole.rows.size()));
    // The first part ends with a full day, so it may hold more bills than the limit but not fewer.
    EXPECT_GE(f->result().billCount, kFirstScreenBills);
    EXPECT_EQ(f->fg1->textMatrix(2, cBillNo), whole.rows[2].cells[cBillNo]);
    // An empty label tells that the totals are not known yet; a partial sum could be taken for the
    // final one.
    EXPECT_TRUE(f->lblsaleSalereturn->text().isEmpty());
    // The rest is read from the event loop, so without processing events the form would stay at
    // its first days.
    while (f->reading())
        QApplication::processEvents();
    // The 18 % rate is first met on 4 May, so the grid has to gain a pair of columns after it is
    // already on screen.
    EXPECT_EQ(f->fg1->cols(), whole.cols);
    EXPECT_EQ(firstDifference().toStdString(), "");
    EXPECT_EQ(f->lblsaleSalereturn->text(), whole.lblsaleSalereturn);
    EXPECT_EQ(f->lblLedgerCreditor->text(), whole.lblLedgerCreditor);

    // A print asked for while the rest is still to come prints the whole register.
    ASSERT_TRUE(printSaleRegister(reports::TextPreview, whole, f->reportOptions(), *gDbConnection));
    // Kept in memory, because the print from the form writes the same report.txt.
    const QByteArray wholePrint = readFile(QStringLiteral("report.txt"));
    f->Command1->setFocus();   // Cancel, then Show again
    vqtest::Keyboard::press(Qt::Key_Space);
    show();
    // The print below proves something only if the read is still unfinished when it is asked for.
    ASSERT_TRUE(f->reading());
    auto* out = f->PrintFrame1->findChild<QComboBox*>(QStringLiteral("cboOutput"));
    out->setFocus();
    for (int i = 0; i < 6; ++i)
        vqtest::Keyboard::press(Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        vqtest::Keyboard::press(Qt::Key_Down);
    ASSERT_EQ(out->currentText(), "Text preview");
    f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    // Printing has to finish the read first, and the grid on screen must then be complete too, not
    // just the paper.
    EXPECT_FALSE(f->reading());
    // Compared byte for byte with the print of the whole register.
    EXPECT_EQ(readFile(QStringLiteral("report.txt")), wholePrint);
    EXPECT_EQ(firstDifference().toStdString(), "");
    f->close();
}

} // namespace
} // namespace saleregtest
