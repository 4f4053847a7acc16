// The bill grid worked through the form: column layouts per bill side, items
// entered by code, by name from the list and by barcode, schemes, batches and
// expiry, the refusals of the quantity, rate and discount cells, line amounts
// and totals, and a loaded bill saved again unchanged.
#include "bill_grid_fixture.h"

#include "billing/frmentbatchw.h"
#include "billing/register_billing.h"
#include "platform/ui/Registry.h"
#include "common/codelookup.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace billtest;
using billing::Bills;

// Each stored value goes in before a form opens, so both layouts are built with the whole set in
// force. The layouts are held against text files whose first line is the window title. The single
// asserts after them cover what a column listing could hide: one column asked for twice, the
// stored settings and the grid's own header.
TEST_F(BillGridTest, ColumnLayoutsOfASaleAndAPurchaseBillWithEveryColumnSwitchedOn)
{
    // At least one entry has to name std::pair, because the element type of the list is deduced
    // from it and the bare braces take that type. Padded and lower-case values such as " y " and
    // "y " are deliberate: the form has to read them as it would a plain Y.
    for (const auto& [key, value] :
         {std::pair{"syisrqsno", "Y"}, {"sygmbar", " y "}, {"syisaddflim1", "itemMake|Make"}, {"syisaddflim2", "unit"},
          {"syiscodefl1", " Batch "}, {"syiscodefl2", "Lot"}, {"syiscodefl3", "Box"}, {"syimbalfl2", "Y"},
          {"syimblfl2ca", "Strips"}, {"syimbalfl3", "Y"}, {"syimblfl3ca", "Loose"}, {"syisdiscper", "Y"},
          {"syisdiscamt", "Y"}, {"syisaddpc", "Y"}, {"syiseditamt", "Y"}, {"sylmshspac", "Y"}, {"syisexpdt", "Y"},
          {"SYSCHCOR", "Y"}, {"syisrqpack", "Y"}, {"syispbillno", "Y"}, {"syislinkord", "Y"}, {"syischbase", "Y"},
          {"syipaddflim1", " itemMake|Make "}, {"syipdescr", "Y"}, {"syipdiscper", "Y"}, {"syipdiscamt", "Y"},
          {"syipaddpc", "y "}, {"syipchsrate", "Y"}, {"syisCHEMtax", "Y"}})
        setSetting(QString::fromLatin1(key), QString::fromLatin1(value));
    auto sale = openForm(QStringLiteral("SALE"));
    // With VQ_WRITE_GOLDEN set the helper first writes this text to the file and then compares
    // against it, so the comparison only tells something in a run without that variable. columnsOf
    // cuts the description from "columns:" up to "heads:", which keeps bill heads out of the
    // layout files.
    writeOrCompareGolden(QStringLiteral("bills_columns_SALE_all"), sale->windowTitle() + QLatin1Char('\n') + columnsOf(*sale));
    auto purchase = openForm(QStringLiteral("PURC"));
    writeOrCompareGolden(QStringLiteral("bills_columns_PURC_all"),
                         purchase->windowTitle() + QLatin1Char('\n') + columnsOf(*purchase));
    // Two switches ask for the discount percentage of a purchase: one column,
    // where the first put it.
    EXPECT_EQ(purchase->columns().item(QStringLiteral("discp")).colalignment, 1);
    EXPECT_EQ(purchase->gridCol(QStringLiteral("discp")), purchase->gridCol(QStringLiteral("rate")) + 1);
    // Reading trimmed values leaves the settings as they are stored.
    EXPECT_EQ(gSettings.find(QStringLiteral("syipaddflim1"))->varval, QStringLiteral(" itemMake|Make "));
    // The grid's own header row and widths follow the columns.
    EXPECT_EQ(purchase->MSHFlexGrid1->textMatrix(0, purchase->gridCol(QStringLiteral("qty"))), QStringLiteral("qty"));
    EXPECT_EQ(purchase->MSHFlexGrid1->colWidth(purchase->gridCol(QStringLiteral("desc"))), 4000);
    EXPECT_EQ(purchase->MSHFlexGrid1->col(), 1);   // serial-number column first
}

// The list hook of the fixture notes a caption each time a list opens, so an empty captions list
// proves that the form found the item by itself. Codes for the lists are queued in picks before
// the cell is typed, because the list opens and is answered inside type().
TEST_F(BillGridTest, ItemsTypedByCodeChosenByNameAndScannedByBarcode)
{
    setSetting("sygmbar", "Y");
    setSetting("syisdescr", "Y");
    auto b = openForm(QStringLiteral("SALE"));
    // By code, in other letter case: the code as stored, no list.
    ASSERT_TRUE(type(*b, 1, "icode", "i1"));
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(cell(*b, 1, "icode"), QStringLiteral("I1"));
    EXPECT_EQ(cell(*b, 1, "desc"), QStringLiteral("Item I1"));
    EXPECT_EQ(cell(*b, 1, "rate"), QStringLiteral("0"));    // a sale line starts without a rate
    EXPECT_EQ(cell(*b, 1, "igrp"), QStringLiteral("G1"));
    EXPECT_EQ(cell(*b, 1, "saleac"), QStringLiteral("SALES"));
    EXPECT_EQ(cell(*b, 1, "BARCODE"), QStringLiteral("B-I1"));
    // The cursor moved on to the next column that may be edited.
    EXPECT_EQ(b->MSHFlexGrid1->col(), b->gridCol(QStringLiteral("desc")));

    // By name: not a code, so the list opens where the name begins.
    ASSERT_TRUE(type(*b, 2, "icode", "Item I2"));
    // Nothing was queued, so the hook took the first row whose name begins with the typed text.
    // The caption shows that exactly one list opened.
    EXPECT_EQ(captions, QStringList{QStringLiteral("Choose Item  ")});
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I2"));
    EXPECT_EQ(cell(*b, 2, "desc"), QStringLiteral("Item I2"));

    // Escape in the list leaves the cell to be typed again.
    picks << QString();
    // The empty code queued above makes the hook return a result with no row, as a clerk who
    // leaves the list does. type() then returns false because the editor is still open.
    EXPECT_FALSE(type(*b, 3, "icode", "nothing like it"));
    EXPECT_TRUE(b->Text1->isVisible());
    EXPECT_EQ(cell(*b, 3, "icode"), QString());
    b->Text1->hide();

    // By barcode: the item's line with quantity 1 and its rate.
    captions.clear();
    ASSERT_TRUE(type(*b, 3, "BARCODE", "B-I1"));
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(cell(*b, 3, "icode"), QStringLiteral("I1"));
    EXPECT_EQ(cell(*b, 3, "qty"), QStringLiteral("1"));
    // Quantity 1 at the item's rate of 10. Unlike an item typed by code, which starts at rate 0 on
    // a sale, a scanned line is complete at once.
    EXPECT_EQ(cell(*b, 3, "amt"), QStringLiteral("10.00"));
    // A barcode two items carry asks which one.
    picks << QStringLiteral("I3");
    ASSERT_TRUE(type(*b, 4, "BARCODE", "SHARED"));
    EXPECT_EQ(captions, QStringList{QStringLiteral("Choose Items from  ")});
    EXPECT_EQ(cell(*b, 4, "icode"), QStringLiteral("I3"));
    // I2 and I3 share the barcode and the rate of 20, so the amount alone would not tell which was
    // taken; the code asserted before it does.
    EXPECT_EQ(cell(*b, 4, "amt"), QStringLiteral("20.00"));

    // A purchase line takes the purchase rate, or the sale rate without one.
    auto p = openForm(QStringLiteral("PURC"));
    ASSERT_TRUE(type(*p, 1, "icode", "I1"));
    // The fixture gives I1 a Prate of 8 beside its rate of 10, and gives I2 no Prate, so the
    // second line falls back to the rate of 20. On a purchase the saleac column carries the item's
    // purcac.
    EXPECT_EQ(cell(*p, 1, "rate"), QStringLiteral("8"));
    EXPECT_EQ(cell(*p, 1, "saleac"), QStringLiteral("PURCH"));
    ASSERT_TRUE(type(*p, 2, "icode", "I2"));
    EXPECT_EQ(cell(*p, 2, "rate"), QStringLiteral("20"));
}

// One scheme carries a rate cut and two free items. The scheme tables are filled before the item
// is typed, since leaving the item cell is what opens the scheme list and applies the chosen
// scheme.
TEST_F(BillGridTest, ASchemeLowersTheRateAndAddsFreeLinesWhoseQuantityFollowsTheSale)
{
    setSetting("SYSCHCOR", "Y");
    conn().execute("insert into corschmast (code, name) values ('S1', 'Festival')");
    // The group is stored as ' g1 ' while the item's is 'G1'; the cut still has to apply, so
    // padding and letter case must not matter in the match.
    conn().execute("insert into schemedef (scode, grp, fwidth, twidth, freeitem, lessrate, ITEMCODE) "
                   "values ('S1', ' g1 ', 0, 0, 'N', 2, '')");
    // One row gives two free items, I3 through ITEMCODE with qty 0.5 and I2 through ITEMCODE1 with
    // qty1 2. Each becomes a grid line of its own, in that order.
    conn().execute("insert into schemedef (scode, grp, fwidth, twidth, freeitem, ITEMCODE, ITEMCODE1, qty, qty1) "
                   "values ('S1', 'G1', 0, 5, 'Y', 'I3', 'I2', 0.5, 2)");
    conn().execute("insert into schemedef (scode, grp, fwidth, twidth, freeitem, lessrate) "
                   "values ('S1', 'G2', 0, 5, 'N', 5)");   // another group: passed over
    auto b = openForm(QStringLiteral("SALE"));
    picks << QStringLiteral("S1");
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    EXPECT_EQ(captions, QStringList{QStringLiteral("Choose Scheme for item I1")});
    EXPECT_EQ(cell(*b, 1, "scheme"), QStringLiteral("S1"));
    // The reduction starts from the item's sale rate (10), never below zero by itself.
    EXPECT_EQ(cell(*b, 1, "rate"), QStringLiteral("8"));
    // The free lines land directly below the sold line. FREEWITH ties them to its item, which is
    // how a later change of quantity can be followed on them.
    for (int r : {2, 3}) {
        EXPECT_EQ(cell(*b, r, "FREEWITH"), QStringLiteral("I1")) << r;
        EXPECT_EQ(cell(*b, r, "ISFREE"), QStringLiteral("Y")) << r;
        EXPECT_EQ(cell(*b, r, "rate"), QStringLiteral("0")) << r;
    }
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I3"));
    EXPECT_EQ(cell(*b, 3, "icode"), QStringLiteral("I2"));
    // Selling 3 gives 1 of the first free item (1.5 cut) and 6 of the second.
    ASSERT_TRUE(type(*b, 1, "qty", "3"));
    EXPECT_EQ(cell(*b, 2, "qty"), QStringLiteral("1"));
    EXPECT_EQ(cell(*b, 3, "qty"), QStringLiteral("6"));
    // LBLFQT counts the free pieces alone, 1 + 6 = 7, while TOTQTY adds the 3 sold and shows 10.
    // Free lines have rate 0, so the gross stays at 3 x 8 = 24.
    EXPECT_EQ(b->LBLFQT->text(), QStringLiteral("7"));
    EXPECT_EQ(b->TOTQTY->text(), QStringLiteral("10"));
    EXPECT_EQ(cell(*b, 1, "amt"), QStringLiteral("24.00"));
    EXPECT_DOUBLE_EQ(b->grossTotal(), 24);
    // The same item left again: no scheme list.
    captions.clear();
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    EXPECT_TRUE(captions.isEmpty());
}

// Two batches of I1 come from earlier purchase lines, one with an expiry date and one without. The
// chooser opens while the item cell is being left, so its answer has to be registered before the
// item is typed.
TEST_F(BillGridTest, ChosenBatchesGetRowsOfTheirOwnAndTheExpiryIsChecked)
{
    setSetting("syimbatchw", "Y");
    setSetting("syiscodefl1", "Batch");
    setSetting("syisexpdt", "Y");
    conn().execute("insert into billtr (billno, tc, icode, codefld1, qty, qty2, qty3, ri, Date, expdt, sno) values "
                   "('P1', 'PU', 'I1', 'BA', 5, 0, 0, 'R', ?, ?, 1)",
                   {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), QDateTime(QDate(2027, 3, 31), QTime(0, 0))});
    conn().execute("insert into billtr (billno, tc, icode, codefld1, qty, qty2, qty3, ri, Date, sno) values "
                   "('P1', 'PU', 'I1', 'BB', 7, 0, 0, 'R', ?, 2)",
                   {QDateTime(QDate(2026, 1, 5), QTime(0, 0))});
    auto b = openForm(QStringLiteral("SALE"));
    b->setLine(2, QStringLiteral("I2"), 4, 5);   // a line already below
    QString caption;
    // The clerk marks the first two batches with Enter and takes them with Ok.
    vqtest::Keyboard::answerByKeys(script(), QStringLiteral("frmentbatchw"), [&caption] {
        // This runs while the chooser is open. A failed assert leaves only this function, not the
        // test, but caption then stays empty and the check after the entry fails as well.
        QWidget* w = vqtest::Keyboard::focused();
        auto* f = w ? qobject_cast<billing::frmentbatchw*>(w->window()) : nullptr;
        ASSERT_NE(f, nullptr) << vqtest::Keyboard::focusPath().toStdString();
        caption = f->windowTitle();
        // The keys that follow are relative to the cursor: Enter marks row 1, Down and Enter mark
        // row 2. From another starting row they would mark other batches.
        ASSERT_EQ(f->MSHFlexGrid1->row(), 1);
        vqtest::Keyboard::enter();
        vqtest::Keyboard::press(Qt::Key_Down);
        vqtest::Keyboard::enter();
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &Ok
    });
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    EXPECT_EQ(caption, QStringLiteral("Choose Batches to enter for I1"));
    EXPECT_EQ(cell(*b, 1, "codefld1"), QStringLiteral("BA"));
    EXPECT_EQ(cell(*b, 1, "expdt"), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(cell(*b, 2, "codefld1"), QStringLiteral("BB"));
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I1"));
    // The line that was below moved down, record and all.
    EXPECT_EQ(cell(*b, 3, "icode"), QStringLiteral("I2"));
    QStringList order;
    for (const itemtr& l : b->lines())
        order << l.Icode + QLatin1Char('/') + l.codefld1 + QLatin1Char('/') + QString::number(l.QTY);
    // The records must move together with the grid rows. Both batch lines start with quantity 0,
    // whatever the batch holds, and I2 keeps its 4 and has no batch, hence the empty middle part.
    EXPECT_EQ(order, (QStringList{"I1/BA/0", "I1/BB/0", "I2//4"}));

    // An expiry that is no date is refused and never reaches the cell.
    script().clearRecords();
    // February has no 31st day, so the text is refused, the editor stays open and the cell keeps
    // the expiry that came with the batch.
    EXPECT_FALSE(type(*b, 1, "expdt", "31/02/2027"));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid date!!")});
    EXPECT_EQ(cell(*b, 1, "expdt"), QStringLiteral("31/Mar/2027"));
    b->Text1->hide();
    ASSERT_TRUE(type(*b, 1, "expdt", "5/3/2028"));
    // Dates are read day first: 5/3/2028 is the 5th of March. The cell shows it in the long form
    // and the line's record holds the same day.
    EXPECT_EQ(cell(*b, 1, "expdt"), QStringLiteral("05/Mar/2028"));
    EXPECT_EQ(b->lines().first().ExpiryDt.date(), QDate(2028, 3, 5));
}

TEST_F(BillGridTest, QuantityRateAndDiscountRefusals)
{
    vqtest::fixture(conn())->execute("update item set balance = 10, minrate = 100, reorder = 5 where code = 'I1'");
    setSetting("syimmnrate", "Y");
    setSetting("syisdiscper", "Y");
    setSetting("syimreord", "Y");
    // accepted is the result expected from type(): true when the editor closed. A message does not
    // imply a refusal, since some cases show one and still take the figure.
    struct Case {
        const char* warn;     // syimwarn
        const char* field;
        const char* text;
        const char* answer;   // to a Yes/No question, "" for none
        bool accepted;
        const char* message;  // "" for none
    };
    // With E, 11 is more than the stock of 10 and is refused; 10 is not, and draws only the
    // reorder notice; 4 draws nothing. W turns the refusal into a question, and N skips the stock
    // check but not the notice. The rate is tested after the 10 percent discount: 111.11 comes to
    // 99.999 and is refused, 111.12 to 100.008 and passes. At rate 200 a discount of 9 leaves 182,
    // one of 100 leaves nothing.
    const Case cases[] = {
        {"E", "qty", "11", "", false, "The sale quanity is greater than stock"},
        {"E", "qty", "10", "", true, "The sale quanity is greater than reorder level"},
        {"E", "qty", "4", "", true, ""},
        {"W", "qty", "10.5", "N", false, "The sale quanity is greater than stock,  Do you want to continue"},
        {"W", "qty", "10.5", "Y", true, "The sale quanity is greater than stock,  Do you want to continue"},
        {"N", "qty", "50", "", true, "The sale quanity is greater than reorder level"},
        {"N", "rate", "111.11", "", false, "Rate cannot be less than minimum rate"},
        {"N", "rate", "111.12", "", true, ""},
        {"N", "discp", "100", "", false, "Rate after discount cannot be less than minimum rate"},
        {"N", "discp", "9", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.warn) + " " + c.field + " " + c.text);
        setSetting("syimwarn", QString::fromLatin1(c.warn));
        auto b = openForm(QStringLiteral("SALE"));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        // Written straight into the grid, past the cell checks, and only after the item is
        // entered, because entering the item sets the rate itself.
        b->MSHFlexGrid1->setTextMatrix(1, b->gridCol(QStringLiteral("rate")), QStringLiteral("200"));
        b->MSHFlexGrid1->setTextMatrix(1, b->gridCol(QStringLiteral("discp")), QStringLiteral("10"));
        // Read after the two cells are preset, so a refused rate is expected back at 200 and a
        // refused discount at 10.
        const QString before = cell(*b, 1, c.field);
        script().clearRecords();
        // An answer is queued only for the cases that ask a question.
        if (*c.answer)
            script().answerMsg(QString::fromLatin1(c.answer) == QLatin1String("Y") ? ui::MsgResult::Yes : ui::MsgResult::No);
        EXPECT_EQ(type(*b, 1, QString::fromLatin1(c.field), QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(script().messages(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        EXPECT_EQ(cell(*b, 1, c.field), c.accepted ? QString::fromLatin1(c.text) : before);
        // These figures are edited in zuTextBox1. It stays open exactly when the figure was
        // refused.
        EXPECT_EQ(b->zuTextBox1->isVisible(), !c.accepted);
    }
}

// The first part checks how one line's amount is rounded under each mode, the second how totals
// and the discount head follow as lines are added, changed and blanked.
TEST_F(BillGridTest, LineAmountsByDiscountModeAndTotalsAfterEachChange)
{
    struct Case {
        const char* mode;
        const char* roundAmounts;
        double qty, rate, discp;
        const char* amount;
    };
    // 3 x 10.555 less 10 percent is 28.4985. Mode N rounds that amount to 28.50, or to 28.00 with
    // whole amounts on. D cuts the discounted rate 9.4995 to 9.49 first, giving 28.47; R rounds it
    // to 9.50, giving 28.50. Half of 0.05 is 0.025 and is expected as .02, not .03. Amounts below
    // one are shown without a leading zero.
    const Case cases[] = {
        {"N", "N", 3, 10.555, 10, "28.50"}, {"N", "Y", 3, 10.555, 10, "28.00"}, {"D", "N", 3, 10.555, 10, "28.47"},
        {"R", "N", 3, 10.555, 10, "28.50"}, {"R", "N", 1, 0.05, 50, ".02"},      {"N", "N", 1, 0.5, 0, ".50"},
    };
    setSetting("syisdiscper", "Y");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.roundAmounts + " " + std::to_string(c.rate));
        setSetting("syisdprnd", QString::fromLatin1(c.mode));
        setSetting("SYISROIAMT", QString::fromLatin1(c.roundAmounts));
        auto b = openForm(QStringLiteral("SALE"));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        ASSERT_TRUE(type(*b, 1, "qty", QString::number(c.qty)));
        ASSERT_TRUE(type(*b, 1, "rate", QString::number(c.rate)));
        ASSERT_TRUE(type(*b, 1, "discp", QString::number(c.discp)));
        EXPECT_EQ(cell(*b, 1, "amt"), QString::fromLatin1(c.amount));
    }

    // Totals follow every change: two lines, a discount head of 10 %, a deletion.
    setSetting("syisdprnd", "N");
    setSetting("SYISROIAMT", "N");
    auto b = openForm(QStringLiteral("SALE"));
    // The percentage is set before there are any lines, so each net amount below shows that the
    // head was worked out again from the new gross.
    auto* perc = qobject_cast<QLineEdit*>(b->heads().item(QStringLiteral("DISC")).cntPerc.control());
    perc->setText(QStringLiteral("10"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "2"));
    ASSERT_TRUE(type(*b, 1, "rate", "100"));
    EXPECT_EQ(b->lblgtot->text(), QStringLiteral("200.00"));
    EXPECT_EQ(b->TOTQTY->text(), QStringLiteral("2"));
    // 200 less the 10 percent deduction.
    EXPECT_DOUBLE_EQ(b->netAmount(), 180);
    ASSERT_TRUE(type(*b, 2, "icode", "I2"));
    ASSERT_TRUE(type(*b, 2, "qty", "3"));
    ASSERT_TRUE(type(*b, 2, "rate", "50"));
    EXPECT_EQ(b->lblgtot->text(), QStringLiteral("350.00"));
    EXPECT_EQ(b->TOTQTY->text(), QStringLiteral("5"));
    EXPECT_EQ(b->TITEMS->text(), QStringLiteral("2"));
    // 200 + 150 = 350, less 35.
    EXPECT_DOUBLE_EQ(b->netAmount(), 315);
    ASSERT_TRUE(type(*b, 1, "qty", "1"));
    // The first line falls to 100, so the gross is 250 and the net 225.
    EXPECT_DOUBLE_EQ(b->netAmount(), 225);
    // F6 on the first line, answered Yes: the line is blanked in place.
    b->MSHFlexGrid1->setRow(1);
    // The answer is queued before the key is sent, because the question is asked while F6 is being
    // handled.
    script().answerMsg(ui::MsgResult::Yes);
    QTest::keyClick(b->MSHFlexGrid1, Qt::Key_F6);
    EXPECT_EQ(cell(*b, 1, "icode"), QString());
    EXPECT_EQ(cell(*b, 1, "qty"), QStringLiteral("0"));
    EXPECT_EQ(b->MSHFlexGrid1->cellBackColorAt(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I2"));
    EXPECT_EQ(b->TITEMS->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(b->netAmount(), 135);
}

// The codefld2 column names a when and a valid routine that the form does not have. The entry must
// still be taken; what differs by role is whether the user sees a message.
TEST_F(BillGridTest, ACheckRoutineTheFormLacksIsLoggedOnceAndShownToAManager)
{
    setSetting("syiscodefl2", "Lot");
    for (const char* role : {"MANAGER", "CLERK"}) {
        gUserRole = QString::fromLatin1(role);
        auto b = openForm(QStringLiteral("SALE"));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        script().clearRecords();
        ASSERT_TRUE(type(*b, 1, "codefld2", "L1"));
        // The second entry goes through the same lookups again. It must add neither a missing name
        // nor a message, which the counts below check.
        ASSERT_TRUE(type(*b, 1, "codefld2", "L2"));
        EXPECT_EQ(cell(*b, 1, "codefld2"), QStringLiteral("L2"));
        EXPECT_EQ(b->lines().first().codefld2, QStringLiteral("L2"));
        EXPECT_EQ(b->missingRoutines().size(), 2) << role;   // its when and valid names
        // A manager gets one message for each of the two missing names, a clerk none. The log is
        // written for both roles.
        EXPECT_EQ(script().messages().size(), QString::fromLatin1(role) == QLatin1String("MANAGER") ? 2 : 0) << role;
    }
    QFile log(gErrorLogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Two forms were opened, one for each role, and each ran the routine twice, so a count of 2
    // means one log entry per form.
    EXPECT_EQ(text.count(QStringLiteral("\"chkcodefld2valid\"")), 2);   // once per form
}

// A bill is entered and saved, its rows are given values the sale grid cannot show, and it is then
// opened and saved again. Any such value lost on the way through the form shows up as a
// difference.
TEST_F(BillGridTest, ALoadedBillSavedAgainUnchangedIsIdenticalRowForRow)
{
    setSetting("syisdiscper", "Y");
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    // The header boxes are filled through real focus changes, which need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->setFocusTo(b->bno);
    b->bno->setText(QStringLiteral("SA0009"));
    b->setFocusTo(b->cno);
    QApplication::processEvents();
    QTest::keyClicks(b->cno, QStringLiteral("PARTY"));
    b->setFocusTo(b->sac);
    QApplication::processEvents();
    QTest::keyClicks(b->sac, QStringLiteral("SALES"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "2"));
    ASSERT_TRUE(type(*b, 1, "rate", "12.5"));
    ASSERT_TRUE(type(*b, 1, "discp", "4"));
    ASSERT_TRUE(type(*b, 2, "icode", "I2"));
    ASSERT_TRUE(type(*b, 2, "qty", "1"));
    ASSERT_TRUE(type(*b, 2, "rate", "7"));
    pressSave(*b);
    // Both lines must be stored before the rows are altered; otherwise the later comparison could
    // pass on too few rows.
    ASSERT_EQ(count("billtr", "billno = 'SA0009'"), 2) << script().messages().join('\n').toStdString();
    // Fields the sale grid has no column for, as other programs leave them.
    conn().execute("update billtr set fld1 = 'F1', fld2 = 'F2', codefld2 = 'LOT', codefld3 = 'BOX', addp = 3, "
                   "saleman = 'S9', sitem = 'X', subcode = 'SUB', scheme = 'OLD', isfree = 'N' where icode = 'I1'");
    // Taken after the update, so the added values are part of what must survive. The snapshot
    // covers all columns, sorts the rows and writes a null as <null>, so a null that turns into an
    // empty text is also caught.
    const QStringList before = snapshot("billtr");

    auto r = openForm(QStringLiteral("SALE"), QStringLiteral("SA0009"), true);
    r->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.get()));
    r->setFocusTo(r->cno);
    QApplication::processEvents();
    // These two checks make sure the stored bill was really loaded. Saving a new or partly loaded
    // bill would not test the round trip.
    ASSERT_FALSE(r->isNewBill());
    ASSERT_EQ(r->lineCount(), 2);
    pressSave(*r);
    EXPECT_EQ(snapshot("billtr").join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// The form is created through the registry and only shown, without the type, the number or the
// open() call that openForm gives it, so it must come up as a sale entry on its own defaults.
TEST_F(BillGridTest, OpensByItsClassNameAndSavesABill)
{
    billing::registerBilling();
    // The pointer owns the created widget; b below is only a typed view of it and ends with it.
    std::unique_ptr<QWidget> w(ui::createForm(QStringLiteral("Bills")));
    auto* b = qobject_cast<Bills*>(w.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Sale Entry ...."));
    b->show();
    b->bno->setText(QStringLiteral("SA0100"));
    b->cno->setText(QStringLiteral("PARTY"));
    b->sac->setText(QStringLiteral("SALES"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "3"));
    ASSERT_TRUE(type(*b, 1, "rate", "4"));
    pressSave(*b);
    // 3 x 4 = 12, read from the table to show that the line was really written.
    EXPECT_DOUBLE_EQ(scalarD("select amt from billtr where billno = 'SA0100' and icode = 'I1'"), 12)
        << script().messages().join('\n').toStdString();
    // The registry outlives this test, so the name is taken out again for the tests that follow in
    // the same process.
    ui::formRegistry().remove(QStringLiteral("Bills"));
}

TEST_F(BillGridTest, DescriptionBoxTakesAKeyMacroOnceAndF4PicksADescriptionWithoutSaving)
{
    // The macro and description tables are not among those the fixture builds, so they are made
    // and filled here before the form opens.
    common::createOrAlterTable(first::schema::columns_macrotable_1(), QStringLiteral("macrotable"));
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('CTRL', 'K', 'twice daily')");
    conn().execute("create table descmast (code varchar(10), name varchar(60))");
    conn().execute("insert into descmast (code, name) values ('D1', 'after food')");
    setSetting("syisdescr", "Y");
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->bno->setText(QStringLiteral("SA0300"));   // the number first, as the form asks
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    b->MSHFlexGrid1->setRow(1);
    b->MSHFlexGrid1->setCol(b->gridCol(QStringLiteral("desc")));
    b->startEdit(13);
    ASSERT_TRUE(b->txDesc->isVisible());
    b->txDesc->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), b->txDesc) << QApplication::focusWidget()->objectName().toStdString() << " " << b->txDesc->isVisible();
    // The box is emptied first so that the macro's text is all it can hold; text inserted twice
    // would then fail the exact comparison.
    b->txDesc->clear();
    QTest::keyClick(b->txDesc, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(b->txDesc->toPlainText(), QStringLiteral("twice daily"));
    picks << QStringLiteral("D1");
    QTest::keyClick(b->txDesc, Qt::Key_F4);
    // The chosen description replaces the macro's text and is not added to it.
    EXPECT_EQ(b->txDesc->toPlainText(), QStringLiteral("after food"));
    EXPECT_EQ(count("bill"), 0);   // F4 here did not save and preview
    EXPECT_TRUE(b->isVisible());
}

TEST_F(BillGridTest, TextHeadCallbacksAreFormRoutinesByName)
{
    // The head names one routine the form has, written in capitals, and one it lacks. It is placed
    // third for sales, after DISC and PACK, and has to be stored before the form opens to get its
    // box.
    conn().execute("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, valid, whenfunc) "
                   "values ('NOTE', 'Remarks', 'C', '', 'N', 'N', '', 'N', 'chkNoSuchHead', 'CHKITEMWHEN')");
    conn().execute("insert into billhduse (tc, bcode, pos) values ('SA', 'NOTE', 3)");
    auto b = openForm(QStringLiteral("SALE"));
    script().clearRecords();
    QLineEdit* note = b->heads().item(QStringLiteral("NOTE")).cntVal;
    b->runHeadRoutine(note, false);   // a routine the form has, named in other case
    EXPECT_TRUE(b->missingRoutines().isEmpty());
    // With true the head's valid routine runs, with false its whenfunc. It is run twice because a
    // missing routine may be reported only once.
    b->runHeadRoutine(note, true);
    b->runHeadRoutine(note, true);
    // The list keeps the name in lower case, while the message shows it as it is stored in the
    // head.
    EXPECT_EQ(b->missingRoutines(), QStringList{QStringLiteral("chknosuchhead")});
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().contains(QStringLiteral("chkNoSuchHead")));
}

namespace {

// F9 from a header box goes into the grid even when the Items page is shown;
// F12 takes the Other Information page and F9 comes back.
TEST_F(BillGridTest, F9TakesTheClerkIntoTheGrid)
{
    auto b = openForm(QStringLiteral("SALE"));
    // The focus is put on the box directly, so no bill number has to be typed first.
    b->runtime().setFocusUnchecked(b->tpbillno);
    ASSERT_EQ(vqtest::Keyboard::focused(), b->tpbillno) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::press(Qt::Key_F9);
    // Focus on the grid itself or on a widget inside it both count as being in the grid.
    EXPECT_TRUE(b->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()) || vqtest::Keyboard::focused() == b->MSHFlexGrid1)
        << vqtest::Keyboard::focusPath().toStdString() << script().messages().join('|').toStdString();
    vqtest::Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(b->tab1->currentIndex(), 1);
    vqtest::Keyboard::press(Qt::Key_F9);
    // F9 has to do two things here: bring the first page back and put the focus into its grid.
    // Hence both checks.
    EXPECT_EQ(b->tab1->currentIndex(), 0);
    EXPECT_TRUE(b->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()) || vqtest::Keyboard::focused() == b->MSHFlexGrid1)
        << vqtest::Keyboard::focusPath().toStdString();
}

} // namespace

namespace {

// The settings button hands the settings hub the tuning keys this form read.
TEST_F(BillGridTest, SettingsButtonOpensTheHubOverTheKeysTheFormRead)
{
    QStringList handed;
    // The callback stands in for the hub and keeps the list it is handed. It writes to a local
    // variable, so it is removed right after the click. A call without arguments would leave the
    // list empty and fail the first check.
    ui::callbackRegistry().add(QStringLiteral("cmnform.showBillSettings"), [&handed](const QVariantList& args) {
        handed = args.value(0).toStringList();
        return QVariant();
    });
    auto sale = openForm(QStringLiteral("SALE"));
    QTest::mouseClick(sale->cmdsetting, Qt::LeftButton);
    ui::callbackRegistry().remove(QStringLiteral("cmnform.showBillSettings"));
    EXPECT_TRUE(handed.contains(QStringLiteral("syisrqpack"), Qt::CaseInsensitive)) << handed.join(' ').toStdString();
    // The same keys in the same order as the form reports them, not merely a list that contains
    // the one tested above.
    EXPECT_EQ(handed, sale->usedSettings());
}

} // namespace

// The line editor's figure typed whole on the cell, on the sale's rate and
// the purchase return's quantity and rate. The first minus used to open the
// box on the old figure, so "-5" became 5.
TEST_F(BillGridTest, AFigureTypedWholeOnTheLineEditorIsThatFigureOrRefused)
{
    // Each pair gets a new form, so an editor or a figure left over from one box cannot affect the
    // next.
    const struct {
        const char* form;
        const char* field;
    } boxes[] = {{"SALE", "rate"}, {"PURCRETU", "qty"}, {"PURCRETU", "rate"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.form);
        auto b = openForm(QString::fromLatin1(box.form));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        eachTextOnTheLineEditor(*b, QString::fromLatin1(box.field));
    }
}
