// The purchase return's packing head typed as a clerk types: each text typed
// whole and committed by Enter, Tab, a click elsewhere or F11 is that figure
// in the net amount and the save, or refused on its box with the figure the
// return works with kept. A plain text box read "1e3" as 1,000 on a return
// of 3.00.
#include "purchasereturn_fixture.h"

#include "FigureTexts.h"

namespace returnheadfigures {

using namespace figureboxes;
using purchasereturntest::PurchaseReturnTest;
using purchasereturn::frmpurchasereturn;
using vqtest::Keyboard;

class ReturnHeadFigures : public PurchaseReturnTest {
protected:
    void SetUp() override
    {
        PurchaseReturnTest::SetUp();
        // The tax categories the Other Information page reads.
        common::createOrAlterTable(first::schema::columns_STAX_1(), QStringLiteral("STAX"));
        conn().execute("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd) "
                       "values ('PACK', 'Packing and Forwarding', 'N', 'C', 'N', 'N', '', 'N')");
        conn().execute("insert into billhduse (tc, bcode, pos) values ('PR', 'PACK', 1)");
    }
    // A new return of one line, 1 x 3.00 of batch B1, at its heads page.
    frmpurchasereturn* aReturn()
    {
        frmpurchasereturn* f = openForm();
        if (!f)
            return nullptr;
        f->runtime().setFocusUnchecked(f->cno);
        enterText("SUPP");
        f->runtime().setFocusUnchecked(f->sac);
        enterText("PURCH");
        EXPECT_TRUE(type(*f, 1, "icode", "I1"));
        EXPECT_TRUE(type(*f, 1, "codefld1", "B1"));
        EXPECT_TRUE(type(*f, 1, "qty", "1"));
        EXPECT_TRUE(type(*f, 1, "rate", "3"));
        Keyboard::press(Qt::Key_F12);
        EXPECT_DOUBLE_EQ(f->netAmount(), 3);
        return f;
    }
};

TEST_F(ReturnHeadFigures, EachTextTypedWholeIntoThePackingIsThatFigureOrRefusedOnItsBox)
{
    frmpurchasereturn* f = aReturn();
    ASSERT_TRUE(f);
    const QString no = f->bno->text();
    QLineEdit* pack = f->heads().item(QStringLiteral("PACK")).cntVal;
    ASSERT_TRUE(pack);
    const FieldRow row{"Packing and Forwarding", pack, [f] { return f->netAmount() - 3; }, kTwoDecimalsNoMinus};
    Fields keys(script(), f->cno, [] { Keyboard::press(Qt::Key_F11); });
    keys.everyText(row, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(count("StoreBill", "billno = ?", {no}), 0);
    // F11 from the box: the figure typed is the one saved, the net with it.
    Keyboard::focusOn(pack);
    Keyboard::retype(QStringLiteral("1,250.50"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("select ramt from StoreBill where billno = ? and tc = 'PR'", {no}), 1253.5)
        << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(number("select amtval from StoreBillHd where billno = ? and hcode = 'PACK'", {no}), 1250.5);
}

} // namespace returnheadfigures
