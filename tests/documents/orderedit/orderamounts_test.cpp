// The amounts of an approved order changed on the order form by keys: line
// amounts at the rate net of the discount, free items of a scheme, the group
// discount taking effect on the lines, the sales tax, excise and cess, the
// charges and the scaling of the whole order; each saved as the form showed
// it and shown again after reload.
#include "orderedit_fixture.h"
#include "GridKeys.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using orderedit::frmSapuOr;

class OrderAmounts : public ordereditest::OrderEdit {
protected:
    void SetUp() override
    {
        OrderEdit::SetUp();
        // The clerk at a multiple-choice list marks the codes queued.
        common::setPickListHook([this](const common::PickRequest& r) {
            captions << r.caption;
            if (r.multiSelect && r.results)
                for (const QString& c : picks)
                    r.results->add(c, c);
            picks.clear();
            return common::PickResult{};
        });
        gUserRole = QStringLiteral("MANAGER");
    }
    void TearDown() override
    {
        common::setPickListHook({});
        OrderEdit::TearDown();
    }

    // The fixture's order (I1 10 at 12.5 less 10%, N1 4 at 25, T1 2 at 300),
    // approved at once, I1 and N1 in group TAB and T1 in INJ.
    QString approvedOrder()
    {
        indents::OrderDoc d = order();
        d.lines[0].igrp = d.lines[1].igrp = QStringLiteral("TAB");
        d.lines[2].igrp = QStringLiteral("INJ");
        EXPECT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
        EXPECT_EQ(count("OrderM", "billno = ?", {d.billNo}), 1);
        return d.billNo;
    }

    // A box of the form: the focus put there, its text typed over, Tab out.
    void typeInto(frmSapuOr& f, QWidget* box, const QString& text)
    {
        f.runtime().setFocusUnchecked(box);
        vqtest::Keyboard::press(Qt::Key_Home);
        vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        if (text.isEmpty())
            vqtest::Keyboard::press(Qt::Key_Backspace);
        vqtest::Keyboard::type(text);
        vqtest::Keyboard::tab();
    }
    void pressButton(frmSapuOr& f, QPushButton* b)
    {
        f.runtime().setFocusUnchecked(b);
        vqtest::Keyboard::press(Qt::Key_Space);
    }
    double stored(const QString& column, const QString& no)
    {
        return number("select " + column + " from OrderM where billno = ?", {no});
    }
    // A line of the approved order by its item (and a further condition).
    double lineValue(const QString& column, const QString& no, const QString& item, const QString& more = "1=1")
    {
        return number("select " + column + " from Ordertr where billno = ? and icode = ? and " + more, {no, item});
    }

    // Ctrl+F9 on a line, then "Select Free Items" picks the code for it.
    void addFreeItem(frmSapuOr& f, int row, const QString& code)
    {
        f.MSHFlexGrid1->setRow(row);
        f.runtime().setFocusUnchecked(f.MSHFlexGrid1);
        vqtest::Keyboard::press(Qt::Key_F9, Qt::ControlModifier);
        ASSERT_TRUE(f.framescheme->isVisible());
        picks << code;
        pressButton(f, f.Command6);
    }
    // The group frame's row of a group (-1 when it has none).
    static int groupRow(const frmSapuOr& f, const QString& grp)
    {
        for (int r = 1; r < f.MSHFlexGrid3->rows(); ++r)
            if (f.MSHFlexGrid3->textMatrix(r, 0) == grp)
                return r;
        return -1;
    }
    // A percentage typed into a group's Disc(%) cell of the shown frame.
    void typeGroupDiscount(frmSapuOr& f, int row, const QString& pct)
    {
        f.MSHFlexGrid3->setRow(row);
        f.MSHFlexGrid3->setCol(2);
        f.runtime().setFocusUnchecked(f.MSHFlexGrid3);
        vqtest::Keyboard::type(pct);
        ASSERT_EQ(vqtest::Keyboard::focused(), f.zuTextBox4);
        vqtest::Keyboard::enter();
    }

    QStringList picks;
    QStringList captions;
};

TEST_F(OrderAmounts, AFreeItemAndAGroupDiscountAreSavedAsShownAndTheReceiptExpectsTheFreeQuantity)
{
    const QString no = approvedOrder();
    // A head set up for PE on the billing side plays no part in an order.
    conn().execute("insert into billhdma (code, name, type, drcr, formula) values ('DISC', 'Discount', 'N', 'D', '{XAMT}')");
    conn().execute("insert into billhduse (bcode, tc, pos) values ('DISC', 'PE', 1)");
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->heads().count(), 0);
    // As stored: 112.50 + 100 + 600, tax 5.625 + 12, excise 81.25, cess 1.63,
    // charges 20 + 15 + 5.
    EXPECT_EQ(f->tstaxamt->text(), "17.63");
    EXPECT_EQ(f->tnet->text(), "953.01");
    EXPECT_EQ(f->zutxtPacForw->text(), "20");

    // Ctrl+F9 on the first line, then the free item T1 for it.
    addFreeItem(*f, 1, "T1");
    EXPECT_EQ(f->framescheme->windowTitle(), "Select free items with SALINE");
    EXPECT_EQ(captions.last(), "Choose Free Items  ");
    EXPECT_FALSE(f->framescheme->isVisible());
    ASSERT_EQ(f->cellText(4, "icode").trimmed(), "T1");
    EXPECT_EQ(f->cellText(4, "ISFREE"), "Y");
    EXPECT_EQ(f->cellText(4, "FREEWITH"), "I1");
    EXPECT_TRUE(type(*f, 4, "qty", "2"));
    EXPECT_DOUBLE_EQ(f->cellValue(4, "amt"), 0);

    // Ctrl+F12: the group frame shows TAB at 225 before discount with no
    // shared discount (I1 has 10%, N1 none); 5% typed for TAB.
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(f->frmIgrp->isVisible());
    const int tab = groupRow(*f, "TAB");
    ASSERT_GT(tab, 0);
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 1)), 225);
    EXPECT_TRUE(f->MSHFlexGrid3->textMatrix(tab, 2).isEmpty());
    typeGroupDiscount(*f, tab, "5");
    EXPECT_FALSE(f->zuTextBox4->isVisible());
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 3)), 11.25);
    // I1: 12.5 x 95 = 1187.5, to the even 1188, 11.88 x 10; N1: 23.75 x 4.
    EXPECT_EQ(f->cellText(1, "amt"), "118.80");
    EXPECT_EQ(f->cellText(2, "amt"), "95.00");
    EXPECT_DOUBLE_EQ(f->cellValue(3, "amt"), 600);
    EXPECT_EQ(f->tstaxamt->text(), "17.34");   // 5.94 + 11.40, none on the free line
    // Shown again, the frame keeps the base and shows the discount TAB shares.
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 1)), 225);
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 2)), 5);
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);

    // The excise follows the new amounts when its box is entered: 10% of
    // 813.80; the cess 2% of it.
    f->runtime().setFocusUnchecked(f->texdutyamt);
    EXPECT_EQ(f->texdutyamt->text(), "81.38");
    f->runtime().setFocusUnchecked(f->teducessamt);
    EXPECT_EQ(f->teducessamt->text(), "1.63");
    vqtest::Keyboard::tab();
    // 813.80 + 17.34 + 20 + 15 + 5 + 81.38 + 1.63
    EXPECT_EQ(f->tnet->text(), "954.15");

    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("OrderM", "billno = ?", {no}), 1) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stored("amt", no), 813.8);
    EXPECT_DOUBLE_EQ(stored("staxamt", no), 17.34);
    EXPECT_DOUBLE_EQ(stored("exduty", no), 81.38);
    EXPECT_DOUBLE_EQ(stored("educess", no), 1.63);
    EXPECT_DOUBLE_EQ(stored("ramt", no), 954.15);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "I1"), 118.8);
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "I1"), 5);
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "N1"), 5);
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "T1", "rate > 0"), 0);
    EXPECT_DOUBLE_EQ(lineValue("qty", no, "T1", "rate = 0"), 2);
    EXPECT_DOUBLE_EQ(lineValue("rate", no, "T1", "rate = 0"), 0);
    double t1 = -1;
    for (const grn::OrderBalance& b : grn::orderBalances("SUPP"))
        if (b.orderNo.trimmed() == no && b.item.trimmed() == "T1")
            t1 = b.balance();
    EXPECT_DOUBLE_EQ(t1, 4);

    f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->cellValue(1, "amt"), 118.8);
    EXPECT_DOUBLE_EQ(f->cellValue(4, "qty"), 2);
    EXPECT_EQ(f->tstaxamt->text(), "17.34");
    EXPECT_EQ(f->texdutyamt->text(), "81.38");
    EXPECT_EQ(f->tnet->text(), "954.15");
    // The group's 5 shown again: a letter on it stands in the box, refused
    // by Enter with one message and dropped by Esc; a point, a sign, a space
    // or Backspace on it, then Enter, leaves the group and its lines as they
    // were, with no message; saved again, the order reads back the same.
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_EQ(groupRow(*f, "TAB"), tab);
    vqtest::Keyboard::clickCell(f->MSHFlexGrid3, tab, 2);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_Q);
    ASSERT_EQ(vqtest::Keyboard::focused(), f->zuTextBox4);
    EXPECT_EQ(f->zuTextBox4->text(), QStringLiteral("q"));
    vqtest::Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList{"'q' is not a number"});
    EXPECT_EQ(vqtest::Keyboard::focused(), f->zuTextBox4);
    vqtest::Keyboard::esc();
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 2)), 5);
    for (const vqtest::SlipKey& slip : vqtest::kFigureSlips) {
        const Qt::Key key = slip.key;
        if (key == Qt::Key_Q)
            continue;
        vqtest::Keyboard::clickCell(f->MSHFlexGrid3, tab, 2);
        script().clearRecords();
        vqtest::Keyboard::press(key);
        ASSERT_EQ(vqtest::Keyboard::focused(), f->zuTextBox4) << int(key);
        vqtest::Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{}) << slip.name;
        EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 2)), 5) << int(key);
        EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 3)), 11.25) << int(key);
        EXPECT_DOUBLE_EQ(f->cellValue(1, "amt"), 118.8) << int(key);
        EXPECT_EQ(f->tnet->text(), "954.15") << int(key);
    }
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(stored("ramt", no), 954.15) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "I1"), 5);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "I1"), 118.8);
    f = openForm(no);
    ASSERT_TRUE(f);
    // A percentage outside 0..100 is refused and changes no line: the
    // frame shows the 5 % the group's lines keep, and its total. It emptied
    // the group's cells and showed a total without them.
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    const QString total = f->lblnetdiscount->text();
    f->MSHFlexGrid3->setRow(tab);
    f->MSHFlexGrid3->setCol(2);
    f->runtime().setFocusUnchecked(f->MSHFlexGrid3);
    for (const char* typed : {"150", "1000"}) {
        script().clearRecords();
        vqtest::Keyboard::type(typed);
        vqtest::Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{"A group discount must be between 0 and 100 per cent"}) << typed;
        EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 2)), 5) << typed;
        EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 3)), 11.25) << typed;
        EXPECT_EQ(f->lblnetdiscount->text(), total) << typed;
        f->MSHFlexGrid3->setRow(tab);
        f->MSHFlexGrid3->setCol(2);
    }
    // Esc drops what was typed; the form stays open.
    vqtest::Keyboard::type("7");
    vqtest::Keyboard::esc();
    EXPECT_FALSE(f->zuTextBox4->isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(tab, 2)), 5);
    EXPECT_DOUBLE_EQ(f->cellValue(1, "amt"), 118.8);
    EXPECT_DOUBLE_EQ(f->cellValue(2, "amt"), 95);
}

// A free item and a group discount saved once, then the order opened again,
// its group frame walked, the free line's code entered again and the first
// line's quantity changed: the second save prices the free line at nothing
// again, keeps the group's 5% as it was (never 5% on 5%) and keeps one free
// line; the order moves no stock, and the receipt expects the free quantity
// once.
TEST_F(OrderAmounts, AReSaveNeitherPricesTheFreeLineNorTakesTheGroupDiscountTwice)
{
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    addFreeItem(*f, 1, "T1");
    ASSERT_EQ(f->cellText(4, "icode").trimmed(), "T1");
    EXPECT_TRUE(type(*f, 4, "qty", "2"));
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    const int tab = groupRow(*f, "TAB");
    ASSERT_GT(tab, 0);
    typeGroupDiscount(*f, tab, "5");
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("OrderM", "billno = ?", {no}), 1) << script().messages().join("|").toStdString();
    // I1 12.5 x 95% = 11.875, to the even 11.88, x 10 = 118.80; N1 23.75 x 4
    // = 95.00; T1 2 x 300 = 600; the free T1 nothing: 813.80. Tax 118.80 x 5%
    // + 95 x 12% = 5.94 + 11.40 = 17.34. Excise and cess as stored (81.25,
    // 1.63: their boxes were not entered), charges 40: 954.02.
    EXPECT_DOUBLE_EQ(stored("amt", no), 813.8);
    EXPECT_DOUBLE_EQ(stored("staxamt", no), 17.34);
    EXPECT_DOUBLE_EQ(stored("ramt", no), 954.02);
    EXPECT_EQ(count("Ordertr", "billno = ? and ISFREE = 'Y' and FREEWITH = 'I1' and rate = 0 and amt = 0 and qty = 2",
                    {no}),
              1);

    f = openForm(no);
    ASSERT_TRUE(f);
    // The free line comes back free, shown yellow.
    EXPECT_EQ(f->cellText(4, "ISFREE"), "Y");
    EXPECT_EQ(f->MSHFlexGrid1->cellBackColorAt(4, 0), QColor(255, 255, 0));
    // Its code entered again: still no rate, still nothing to pay.
    EXPECT_TRUE(type(*f, 4, "icode", "T1"));
    EXPECT_DOUBLE_EQ(f->cellValue(4, "rate"), 0);
    EXPECT_DOUBLE_EQ(f->cellValue(4, "amt"), 0);
    // The group frame shows the 5% TAB shares; walking its cells by keys
    // leaves the lines as they are.
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(f->frmIgrp->isVisible());
    EXPECT_DOUBLE_EQ(common::toDouble(f->MSHFlexGrid3->textMatrix(groupRow(*f, "TAB"), 2)), 5);
    f->runtime().setFocusUnchecked(f->MSHFlexGrid3);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
        vqtest::Keyboard::press(k);
    vqtest::Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(f->cellText(1, "amt"), "118.80");
    EXPECT_EQ(f->cellText(2, "amt"), "95.00");
    EXPECT_TRUE(type(*f, 1, "qty", "12"));
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    // I1 11.88 x 12 = 142.56; with 95.00 and 600: 837.56. Tax 142.56 x 5% +
    // 11.40 = 7.128 + 11.40 = 18.53. 837.56 + 18.53 + 40 + 81.25 + 1.63.
    EXPECT_DOUBLE_EQ(stored("amt", no), 837.56) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stored("staxamt", no), 18.53);
    EXPECT_DOUBLE_EQ(stored("ramt", no), 978.97);
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "I1"), 5);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "N1"), 95);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 4);
    EXPECT_EQ(count("Ordertr", "billno = ? and ISFREE = 'Y' and rate = 0 and amt = 0 and qty = 2", {no}), 1);
    // Stock: an order writes no stock line; the receipt expects T1 2 + 2
    // free = 4, as after the first save.
    EXPECT_EQ(count("StoreBillTr"), 0);
    double t1 = -1;
    for (const grn::OrderBalance& b : grn::orderBalances("SUPP"))
        if (b.orderNo.trimmed() == no && b.item.trimmed() == "T1")
            t1 = b.balance();
    EXPECT_DOUBLE_EQ(t1, 4);
}

// A free line that carries a rate is refused by the order's save, and
// nothing is written.
TEST_F(OrderAmounts, AFreeLineWithARateIsRefused)
{
    indents::OrderDoc d = order();
    d.lines[2].isFree = true;
    d.lines[2].freeWith = QStringLiteral("I1");
    const long before = writtenRows();
    EXPECT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Refused);
    EXPECT_TRUE(script().messages().contains("Rate and amount of the free item must be zero"))
        << script().messages().join("|").toStdString();
    EXPECT_EQ(writtenRows(), before);
}

// Excise per quantity or per cent of the lines' amounts, entered when its
// box is entered, and the cess as a per cent of the excise; both saved into
// the order's net amount. Lines: I1 10 at 100 (1000.00) and N1 5 at 46.90
// (234.50), no tax, no charges.
TEST_F(OrderAmounts, ExciseOnQuantityOrAmountAndCessOnTheExcise)
{
    indents::OrderDoc d = order();
    d.lines.removeLast();
    d.lines[0].qty = 10;
    d.lines[0].rate = 100;
    d.lines[0].discp = 0;
    d.lines[1].qty = 5;
    d.lines[1].rate = 46.9;
    for (indents::OrderLine& l : d.lines)
        l.taxp = 0;
    d.packgood = d.cartage = d.mischarge = 0;
    d.exdutyRate = d.cessRate = 0;
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    struct Case {
        Qt::Key basis;   // Home: "Qty", End: "Amount"
        const char* rate;
        const char* cessRate;
        const char* excise;
        const char* cess;
        double net;
    };
    const Case cases[] = {
        // 2 x (10 + 5) = 30.00; 2% of it .60 (no digit before the point);
        // 1234.50 + 30 + 0.60.
        {Qt::Key_Home, "2", "2", "30.00", ".60", 1265.10},
        // 10% of 1234.50 = 123.45; 2% of it 2.469 -> 2.47; 1234.50 + 123.45 + 2.47.
        {Qt::Key_End, "10", "2", "123.45", "2.47", 1360.42},
    };
    for (const Case& c : cases) {
        frmSapuOr* f = openForm(d.billNo);
        ASSERT_TRUE(f);
        vqtest::Keyboard::press(Qt::Key_F12);
        f->runtime().setFocusUnchecked(f->texdutyon);
        vqtest::Keyboard::press(c.basis);
        typeInto(*f, f->texdutyrate, c.rate);
        typeInto(*f, f->teducessrate, c.cessRate);
        f->runtime().setFocusUnchecked(f->texdutyamt);
        EXPECT_EQ(f->texdutyamt->text(), c.excise) << f->texdutyon->currentText().toStdString();
        f->runtime().setFocusUnchecked(f->teducessamt);
        EXPECT_EQ(f->teducessamt->text(), c.cess);
        vqtest::Keyboard::tab();
        EXPECT_NEAR(common::toDouble(f->tnet->text()), c.net, 0.001);
        script().clearRecords();
        vqtest::Keyboard::press(Qt::Key_F11);
        EXPECT_DOUBLE_EQ(stored("exduty", d.billNo), common::toDouble(c.excise))
            << script().messages().join("|").toStdString();
        EXPECT_DOUBLE_EQ(stored("educess", d.billNo), common::toDouble(c.cess));
        EXPECT_NEAR(stored("ramt", d.billNo), c.net, 0.001);
        EXPECT_EQ(value("select exdutyut from OrderM where billno = ?", {d.billNo}).toString().trimmed(),
                  c.basis == Qt::Key_Home ? "Qty" : "Amount");
    }
}

// With the store's "sylmshspac" on, each line names its purchase account:
// a ledger code is taken as typed without a list, anything else opens the
// account list, and leaving that list with Esc keeps the cell open and
// empty. The account is saved with the line and shown again.
TEST_F(OrderAmounts, APurchaseAccountPerLineIsLookedUpAndSaved)
{
    setSetting("sylmshspac", "Y");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    ASSERT_GE(f->gridCol("saleac"), 0);
    EXPECT_GT(f->MSHFlexGrid1->colWidth(f->gridCol("saleac")), 0);
    captions.clear();
    EXPECT_TRUE(type(*f, 1, "saleac", "SUPP"));
    EXPECT_TRUE(captions.isEmpty()) << captions.join("|").toStdString();
    EXPECT_FALSE(type(*f, 2, "saleac", "Ledger"));
    EXPECT_EQ(captions, QStringList{"Search form"});
    EXPECT_TRUE(f->Text1->text().isEmpty());
    vqtest::Keyboard::esc();
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(value("select saleac from Ordertr where billno = ? and icode = 'I1'", {no}).toString().trimmed(), "SUPP")
        << script().messages().join("|").toStdString();
    EXPECT_TRUE(value("select saleac from Ordertr where billno = ? and icode = 'N1'", {no}).toString().trimmed().isEmpty());
    f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cellText(1, "saleac").trimmed(), "SUPP");
}

TEST_F(OrderAmounts, LineAmountsTakeTheRateNetOfTheDiscountRoundedToTheEvenCent)
{
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    // Row 1 keeps its 10% discount though the grid shows no discount column.
    struct Case {
        int row;
        const char* qty;
        const char* rate;
        const char* amt;
    };
    const Case cases[] = {
        {1, "3", "10", "27.00"},
        {2, "1000", "0.125", "120.00"},   // 12.5 to the even 12
        {2, "1000", "0.375", "380.00"},   // 37.5 to the even 38
        {2, ".5", "1.25", ".63"},
        {1, "4", "10.5", "37.80"},        // 945 x 4 / 100
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(type(*f, c.row, "qty", c.qty));
        EXPECT_TRUE(type(*f, c.row, "rate", c.rate));
        EXPECT_EQ(f->cellText(c.row, "amt"), c.amt) << c.qty << " x " << c.rate;
    }
    // 37.80 + .63 + 600 = 638.43; tax 1.89 + 0.0756 -> 1.97
    EXPECT_EQ(f->tstaxamt->text(), "1.97");
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "I1"), 37.8);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "N1"), 0.63);
    EXPECT_DOUBLE_EQ(lineValue("discp", no, "I1"), 10);
    EXPECT_DOUBLE_EQ(stored("amt", no), 638.43);
    EXPECT_DOUBLE_EQ(stored("staxamt", no), 1.97);
}

TEST_F(OrderAmounts, ModifyBillAmountsScalesRatesAndAmountsAndTheSaveKeepsThem)
{
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    vqtest::Keyboard::press(Qt::Key_F11, Qt::ControlModifier);
    ASSERT_TRUE(f->frmmultdiv->isVisible());
    // A zero factor is refused and the frame stays.
    script().clearRecords();
    pressButton(*f, f->cmdmultok);
    EXPECT_EQ(script().messages(), QStringList{"Multiply/Divide cannot be Zero"});
    EXPECT_TRUE(f->frmmultdiv->isVisible());
    f->runtime().setFocusUnchecked(f->combmultdiv);
    vqtest::Keyboard::press(Qt::Key_Home);
    ASSERT_EQ(f->combmultdiv->currentText().toUpper(), "MULTIPLY BY");
    typeInto(*f, f->zuBillmult, "1.1");
    pressButton(*f, f->cmdmultok);
    EXPECT_FALSE(f->frmmultdiv->isVisible());
    EXPECT_EQ(f->cellText(1, "rate"), "13.75");
    EXPECT_EQ(f->cellText(1, "amt"), "123.75");
    EXPECT_EQ(f->cellText(2, "amt"), "110.");
    EXPECT_EQ(f->cellText(3, "rate"), "330.");
    // 123.75 + 110 + 660 = 893.75; tax 6.1875 + 13.20 = 19.39
    EXPECT_EQ(f->tstaxamt->text(), "19.39");
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(lineValue("rate", no, "I1"), 13.75);
    EXPECT_DOUBLE_EQ(lineValue("amt", no, "I1"), 123.75);
    EXPECT_DOUBLE_EQ(stored("amt", no), 893.75);
    EXPECT_DOUBLE_EQ(stored("staxamt", no), 19.39);
    f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->cellValue(3, "amt"), 660);
}

TEST_F(OrderAmounts, TaxCategoryExciseAndCessOnTheOrder)
{
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    // The category shows its percentage and forms (again each time it is
    // checked); the tax stays the sum of the line taxes.
    typeInto(*f, f->tsaletaxcatg, "vat5");
    EXPECT_EQ(f->tsaletaxcatg->text().trimmed(), "VAT5");
    EXPECT_EQ(f->tstaxperc->text(), "5");
    EXPECT_EQ(f->tstaxamt->text(), "17.63");
    const int forms = f->tagform->count();
    typeInto(*f, f->tsaletaxcatg, "VAT5");
    EXPECT_EQ(f->tagform->count(), forms + 2);

    // Excise per quantity: 2 x (10 + 4 + 2); a typed excise holds until the
    // box is entered again.
    vqtest::Keyboard::press(Qt::Key_F12);   // the Other Information page
    f->runtime().setFocusUnchecked(f->texdutyon);
    vqtest::Keyboard::press(Qt::Key_Home);
    ASSERT_EQ(f->texdutyon->currentText(), "Qty");
    typeInto(*f, f->texdutyrate, "2");
    typeInto(*f, f->texdutyamt, "50");
    EXPECT_NEAR(common::toDouble(f->tnet->text()), 812.5 + 17.63 + 40 + 50 + 1.63, 0.001);
    f->runtime().setFocusUnchecked(f->texdutyamt);
    EXPECT_EQ(f->texdutyamt->text(), "32.00");
    // No cess before an excise amount.
    vqtest::Keyboard::press(Qt::Key_Home);
    vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    vqtest::Keyboard::press(Qt::Key_Backspace);
    const QString cess = f->teducessamt->text();
    script().clearRecords();
    f->runtime().setFocusUnchecked(f->teducessamt);
    EXPECT_EQ(script().messages(), QStringList{"Enter excise duty details first"});
    EXPECT_EQ(f->teducessamt->text(), cess);

    // Tax on the lines and no category: the save is refused, nothing written.
    typeInto(*f, f->texdutyamt, "32");
    typeInto(*f, f->tsaletaxcatg, "");
    const long before = writtenRows();
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_TRUE(script().messages().contains("Please enter a valid sales tax category "))
        << script().messages().join("|").toStdString();
    EXPECT_EQ(writtenRows(), before);
    EXPECT_DOUBLE_EQ(stored("exduty", no), 81.25);
}

} // namespace

// The approved order's gross amount is never taken to a whole number,
// whatever the rounding settings of the other order forms say.
TEST_F(OrderAmounts, TheGrossAmountIsNeverRounded)
{
    const QString no = approvedOrder();
    setSetting("sysorgamt", "Y");
    setSetting("sypergamt", "Y");
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    // 112.50 + 100 + 600; rounded it would be 812 (the half to the even).
    EXPECT_EQ(f->lblgtot->text(), "812.50");
    EXPECT_TRUE(type(*f, 2, "rate", "25.15"));   // N1: 4 x 25.15
    EXPECT_EQ(f->lblgtot->text(), "813.10");
    EXPECT_EQ(f->tamt->text(), "813.10");
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(stored("amt", no), 813.1) << script().messages().join("|").toStdString();
}
