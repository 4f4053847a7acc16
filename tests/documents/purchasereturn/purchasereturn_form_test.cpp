// The purchase return form driven by keys as a clerk drives it: a return of
// two batches of a received item saved with its voucher, reloaded,
// renumbered and deleted, with the stock and the vouchers checked at each
// step; a return above a batch's stock refused with nothing written.
#include "purchasereturn_fixture.h"

#include <QPushButton>

namespace purchasereturntest {
namespace {


class PurchaseReturnForm : public PurchaseReturnTest {
protected:
    // A new return: supplier, account and the lines, then F11.
    QString keyInAndSave(const QList<Line>& lines)
    {
        frmpurchasereturn* f = openForm();
        EXPECT_TRUE(f);
        if (!f)
            return {};
        const QString no = f->bno->text();
        EXPECT_FALSE(f->bno->isEnabled()) << "a new return is numbered and its number box left";
        f->runtime().setFocusUnchecked(f->cno);
        enterText("SUPP");
        f->runtime().setFocusUnchecked(f->sac);
        enterText("PURCH");
        int row = 1;
        for (const Line& l : lines) {
            EXPECT_TRUE(type(*f, row, "icode", l.item));
            if (!l.batch.isEmpty())
                EXPECT_TRUE(type(*f, row, "codefld1", l.batch));
            EXPECT_TRUE(type(*f, row, "qty", QString::number(l.qty)));
            EXPECT_TRUE(type(*f, row, "rate", QString::number(l.rate)));
            ++row;
        }
        script().clearRecords();
        vqtest::Keyboard::press(Qt::Key_F11);
        return no;
    }
};

TEST_F(PurchaseReturnForm, TwoBatchesSavedReloadedRenumberedAndDeleted)
{
    const QString no = keyInAndSave({{"I1", "B1", 4, 20}, {"I1", "B2", 3, 20}});
    ASSERT_EQ(no, "PRA0000001");
    EXPECT_EQ(count("StoreBill", "billno = ? and tc = 'PR' and RI = 'I' and gcode = 'S1' and acode = 'SUPP' and "
                                 "saleac = 'PURCH' and ramt = 140",
                    {no}),
              1)
        << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and RI = 'I'", {no}), 2);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 2);
    // The voucher: the supplier debited, the return account credited.
    EXPECT_EQ(count("accounts", "billno = ? and tc = 'PR' and acode = 'SUPP' and drcr = 'D' and amt = 140", {no}), 1);
    EXPECT_EQ(count("accounts", "billno = ? and tc = 'PR' and acode = 'PURCH' and drcr = 'C' and amt = 140", {no}), 1);
    // After the save a fresh form waits for the next return.
    frmpurchasereturn* next = current();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bno->text(), "PRA0000002");

    // Reloaded from the register: the lines in their order.
    frmpurchasereturn* f = openForm(no, true);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isNewBill());
    EXPECT_EQ(f->cno->text().trimmed(), "SUPP");
    EXPECT_EQ(f->cellText(1, "codefld1").trimmed(), "B1");
    EXPECT_EQ(f->cellText(2, "codefld1").trimmed(), "B2");
    EXPECT_DOUBLE_EQ(f->cellValue(2, "qty"), 3);

    // Renumbered (Alt+F12): a number another return has is refused, then
    // the return's own rows move and the stock stays.
    billing::BillDoc other = returnDoc({{"N1", "", 1, 5}});
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(other)), int(billing::SaveResult::Saved));
    script().onModal("frmnewbillno", [&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>("txtnewno");
        box->setText(other.billno);
        d->findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(d->isVisible() || d->result() != QDialog::Accepted);
        box->setText("PRA0000009");
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
    vqtest::Keyboard::press(Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(count("StoreBill", "billno = ?", {no}), 0) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'PRA0000009' and tc = 'PR'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'PRA0000009' and tc = 'PR'"), 2);
    EXPECT_EQ(count("StoreBillTr", "billno = ?", {no}), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 2);
    EXPECT_EQ(count("accounts", "billno = 'PRA0000009' and tc = 'PR'"), 2);
    EXPECT_EQ(count("accounts", "billno = ?", {no}), 0);
    EXPECT_TRUE(messages().contains("Sorry this number already exists")) << messages().join('|').toStdString();

    // Deleted by a manager: the stock and the ledgers come back.
    f = openForm("PRA0000009", true);
    ASSERT_TRUE(f);
    script().answerMsg(ui::MsgResult::Yes);
    f->runtime().setFocusUnchecked(f->cmddel);
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(count("StoreBill", "billno = 'PRA0000009'"), 0) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBillTr", "billno = 'PRA0000009'"), 0);
    EXPECT_EQ(count("StoreBillHd", "billno = 'PRA0000009'"), 0);
    EXPECT_EQ(count("accounts", "billno = 'PRA0000009'"), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 5);
    // The other return keeps its rows and its voucher.
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR'", {other.billno}), 1);
    EXPECT_EQ(count("accounts", "billno = ? and tc = 'PR'", {other.billno}), 2);
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), 5);
    // The goods receipt's stock lines are untouched throughout.
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRA0000001' and tc = 'PU'"), 3);
}

TEST_F(PurchaseReturnForm, ReturnAboveTheBatchStockIsRefused)
{
    // Each line alone fits batch B2 (5); together they take 6, and the
    // second finds 2 left. A line of batch B1 goes first.
    const QString no = keyInAndSave({{"I1", "B1", 1, 20}, {"I1", "B2", 3, 20}, {"I1", "B2", 3, 20}});
    EXPECT_TRUE(messages().join('|').contains("Available Qty = 2")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 0);
    EXPECT_EQ(count("StoreBillTr", "tc = 'PR'"), 0);
    EXPECT_EQ(count("accounts", "tc = 'PR'"), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 5);
    // The form stays with what was typed.
    frmpurchasereturn* f = current();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bno->text(), no);
    EXPECT_DOUBLE_EQ(f->cellValue(3, "qty"), 3);
    // The cursor is on the quantity of the line the stock check refused.
    ui::FlexGrid* g = f->MSHFlexGrid1;
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, f->gridCol("qty")));
    EXPECT_TRUE(g->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
}

// On a new database's settings the grid names the item, its description
// and its batch; a rate that is no number is refused at its cell, and the
// return is saved at the rate typed after it.
TEST_F(PurchaseReturnForm, BatchColumnByDefaultAndRateThatIsNoNumberRefusedAtTheCell)
{
    frmpurchasereturn* f = openForm();
    ASSERT_TRUE(f);
    for (const char* field : {"icode", "desc", "codefld1", "qty", "rate", "expdt"})
        EXPECT_GE(f->gridCol(QString::fromLatin1(field)), 0) << field;
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(0, f->gridCol("codefld1")).trimmed(), "Batch No");
    const QString no = f->bno->text();
    f->runtime().setFocusUnchecked(f->cno);
    enterText("SUPP");
    f->runtime().setFocusUnchecked(f->sac);
    enterText("PURCH");
    ASSERT_TRUE(type(*f, 1, "icode", "I1"));
    ASSERT_TRUE(type(*f, 1, "codefld1", "B1"));
    ASSERT_TRUE(type(*f, 1, "qty", "2"));
    for (const char* text : {"x", "nan", "1e999", "12abc"}) {
        SCOPED_TRACE(text);
        script().clearRecords();
        EXPECT_FALSE(type(*f, 1, "rate", QString::fromLatin1(text)));
        EXPECT_EQ(messages(), QStringList{"Please enter a valid numeric value in rate"});
        vqtest::Keyboard::press(Qt::Key_Escape);
    }
    EXPECT_TRUE(type(*f, 1, "rate", "11"));
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and codefld1 = 'B1' and rate = 11 and qty = 2", {no}), 1)
        << messages().join('|').toStdString();
}

// A setting of a new database's set, changed as an administrator would.
class ReturnSwitches : public PurchaseReturnForm {
protected:
    void setValue(const char* code, const char* value)
    {
        conn().execute(QStringLiteral("update storesystun set value = ? where code = ?"),
                       {QString::fromLatin1(value), QString::fromLatin1(code)});
        if (count("storesystun", "code = ?", {QString::fromLatin1(code)}) == 0)
            conn().execute(QStringLiteral("insert into storesystun (code, descr, value) values (?, ?, ?)"),
                           {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(value)});
        first::loadSystemTuning();
    }
    static QStringList discountColumns(frmpurchasereturn& f)
    {
        QStringList out;
        for (const char* field : {"discp", "disc", "addp"})
            if (f.gridCol(QString::fromLatin1(field)) >= 0)
                out << QString::fromLatin1(field);
        return out;
    }
    // A line of batch B1 keyed in: item, batch, quantity, rate.
    frmpurchasereturn* keyLine(double qty, const QString& rate)
    {
        // The last one's unsaved line goes with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmpurchasereturn*>(w))
                delete w;
        frmpurchasereturn* f = openForm();
        EXPECT_TRUE(f);
        if (!f)
            return nullptr;
        f->runtime().setFocusUnchecked(f->cno);
        enterText("SUPP");
        f->runtime().setFocusUnchecked(f->sac);
        enterText("PURCH");
        EXPECT_TRUE(type(*f, 1, "icode", "I1"));
        EXPECT_TRUE(type(*f, 1, "codefld1", "B1"));
        EXPECT_TRUE(type(*f, 1, "qty", QString::number(qty)));
        EXPECT_TRUE(type(*f, 1, "rate", rate));
        return f;
    }
};

// The Disc(%), Disc and Add(%) columns of a return follow the return's own
// switches, which a new database holds switched off; the purchase's
// switches leave the return alone. Disc(%) and Disc take " Y" as off
// (the value is not trimmed), Add(%) as on.
TEST_F(ReturnSwitches, DiscountAndAdditionColumnsByTheReturnsOwnSwitches)
{
    EXPECT_EQ(count("storesystun", "code in ('syprdiscper', 'syprdiscamt', 'sypraddpc') and value = 'N'"), 3);
    struct Case {
        const char* code;
        const char* value;
        QStringList columns;
    };
    const Case cases[] = {
        {"syprdiscper", "N", {}},
        {"syprdiscper", "Y", {"discp"}},
        {"syprdiscper", "y", {"discp"}},
        {"syprdiscper", " Y", {}},
        {"syprdiscamt", "Y", {"disc"}},
        {"syprdiscamt", " Y", {}},
        {"sypraddpc", "Y", {"addp"}},
        {"sypraddpc", " y", {"addp"}},
        {"syipdiscper", "Y", {}},
        {"syipdiscamt", "Y", {}},
        {"syipaddpc", "Y", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " = '" + c.value + "'");
        for (const char* code : {"syprdiscper", "syprdiscamt", "sypraddpc", "syipdiscper", "syipdiscamt", "syipaddpc"})
            setValue(code, "N");
        setValue(c.code, c.value);
        frmpurchasereturn* f = openForm();
        ASSERT_TRUE(f);
        EXPECT_EQ(discountColumns(*f), c.columns);
    }
}

// syprdiscper on: a discount typed on the line takes its share off the
// amount, and the return is saved at that amount.
TEST_F(ReturnSwitches, DiscountTypedOnAReturnLineIsSaved)
{
    setValue("syprdiscper", "Y");
    frmpurchasereturn* f = keyLine(2, QStringLiteral("10"));
    ASSERT_TRUE(f);
    const QString no = f->bno->text();
    ASSERT_TRUE(type(*f, 1, "discp", "10"));
    EXPECT_EQ(f->cellText(1, "amt").trimmed(), "18.00");
    EXPECT_EQ(f->lblgtot->text(), "18.00");
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and qty = 2 and amt = 18", {no}), 1)
        << messages().join('|').toStdString();
}

// syprrgamt (no row in a new database: off) takes the return's gross amount
// to a whole number; the purchase's syiprgamt does not.
TEST_F(ReturnSwitches, GrossRoundedByTheReturnsOwnSwitch)
{
    struct Case {
        const char* code;
        const char* value;
        const char* gross;
    };
    const Case cases[] = {
        {"syprrgamt", "N", "9.45"},
        {"syprrgamt", "Y", "9.00"},
        {"syprrgamt", " y", "9.00"},
        {"syiprgamt", "Y", "9.45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " = '" + c.value + "'");
        setValue("syprrgamt", "N");
        setValue("syiprgamt", "N");
        setValue(c.code, c.value);
        frmpurchasereturn* f = keyLine(3, QStringLiteral("3.15"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cellText(1, "amt").trimmed(), "9.45");
        EXPECT_EQ(f->lblgtot->text(), QString::fromLatin1(c.gross));
    }
}

} // namespace
} // namespace purchasereturntest

namespace purchasereturntest {
namespace {

// Order PO1 of SUPP for 10 of I1 and 5 of N1; 4 of I1 received against it
// in batch B1 and 1 of those already returned.
class ReturnAgainstOrder : public PurchaseReturnForm {
protected:
    void SetUp() override
    {
        PurchaseReturnForm::SetUp();
        conn().execute("insert into OrderM (billno, tc, ri, acode, gcode) values ('PO1', 'PE', 'O', 'SUPP', 'S1')");
        conn().execute("insert into Ordertr (billno, tc, icode, qty, rate) values ('PO1', 'PE', 'I1', 10, 20)");
        conn().execute("insert into Ordertr (billno, tc, icode, qty, rate) values ('PO1', 'PE', 'N1', 5, 5)");
        receive("GRA0000002", {{"I1", "B1", 4, 20}});
        vqtest::fixture(conn())->execute("update StoreBillTr set orderno = 'PO1' where billno = 'GRA0000002'");
        billing::BillDoc d = returnDoc({{"I1", "B1", 1, 20}});
        d.lines[0].ORDERNO = QStringLiteral("PO1");
        purchasereturn::savePurchaseReturn(d);
    }
};

TEST_F(ReturnAgainstOrder, OrderNumberOffersWhatWasReceivedLessReturned)
{
    const QList<billing::Bills::PendOrder> lines = purchasereturn::receivedOrderLines("PO1");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Icode, "I1");
    EXPECT_EQ(lines[0].codefld1, "B1");
    EXPECT_DOUBLE_EQ(lines[0].QTY, 3);

    // Typed into the PO box of a new return: one grid line, the item never
    // received is not offered.
    frmpurchasereturn* f = openForm();
    ASSERT_TRUE(f);
    f->runtime().setFocusUnchecked(f->cno);
    enterText("SUPP");
    f->runtime().setFocusUnchecked(f->txtpo);
    enterText("PO1");
    EXPECT_EQ(f->cellText(1, "icode").trimmed(), "I1");
    EXPECT_EQ(f->cellText(1, "codefld1").trimmed(), "B1");
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 3);
    EXPECT_EQ(f->lineCount(), 1);
}

TEST_F(ReturnAgainstOrder, PickerListsReceivedLessReturned)
{
    const QList<billing::PendingOrderLine> lines = purchasereturn::receivedPartyOrders("SUPP");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].icode, "I1");
    EXPECT_DOUBLE_EQ(lines[0].pending(), 3);

    // Ctrl+F7, Enter marks the line, OK (F5): it comes back to the grid.
    frmpurchasereturn* f = openForm();
    ASSERT_TRUE(f);
    f->runtime().setFocusUnchecked(f->cno);
    enterText("SUPP");
    vqtest::Keyboard::answerByKeys(script(), "FRMPENDINGORDER", [] {
        vqtest::Keyboard::press(Qt::Key_Return);
        vqtest::Keyboard::press(Qt::Key_F5);
    });
    vqtest::Keyboard::press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(f->cellText(1, "icode").trimmed(), "I1");
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 3);
}

} // namespace
} // namespace purchasereturntest

namespace purchasereturntest {
namespace {

// A new line offers what the goods were bought for, never their MRP (50):
// the store's last purchase rate of the item until its batch is named, then
// that batch's own; an item kept without batches offers its last purchase.
TEST_F(PurchaseReturnForm, NewLineOffersThePurchaseRateOfItsBatch)
{
    receive("GRA0000002", {{"I1", "B3", 6, 11}, {"N1", "", 2, 7}});
    frmpurchasereturn* f = openForm();
    ASSERT_TRUE(f);
    f->runtime().setFocusUnchecked(f->cno);
    enterText("SUPP");
    f->runtime().setFocusUnchecked(f->sac);
    enterText("PURCH");
    ASSERT_TRUE(type(*f, 1, "icode", "I1"));
    EXPECT_DOUBLE_EQ(f->cellValue(1, "rate"), 11);
    const struct {
        const char* batch;
        double rate;
    } cases[] = {{"B1", 20}, {"B3", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        ASSERT_TRUE(type(*f, 1, "codefld1", QString::fromLatin1(c.batch)));
        EXPECT_DOUBLE_EQ(f->cellValue(1, "rate"), c.rate);
    }
    ASSERT_TRUE(type(*f, 1, "qty", "2"));
    EXPECT_DOUBLE_EQ(f->cellValue(1, "amt"), 22);
    ASSERT_TRUE(type(*f, 2, "icode", "N1"));
    EXPECT_DOUBLE_EQ(f->cellValue(2, "rate"), 7);
    ASSERT_TRUE(type(*f, 2, "qty", "1"));
    const QString no = f->bno->text();
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and icode = 'I1' and codefld1 = 'B3' and rate = 11 and "
                                   "amt = 22",
                    {no}),
              1)
        << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and icode = 'N1' and rate = 7", {no}), 1);
}

} // namespace
} // namespace purchasereturntest
