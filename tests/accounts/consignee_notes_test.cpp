// Consignee notes: a voucher of tc "CE" with a credit line per grid account
// and a debit line to the consignee for their total, entered, browsed and
// deleted by keys.
#include "accounts_fixture.h"

#include "FigureTexts.h"
#include "GridKeys.h"
#include "Keyboard.h"
#include "accounts/consigneenotes.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QPointer>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

class ConsigneeNotesTest : public AccountsTest {
protected:
    void TearDown() override
    {
        delete form.data();
        AccountsTest::TearDown();
    }
    QStringList stored()
    {
        db::Recordset rs = conn().openRecordset(QStringLiteral(
            "select vcode, drcr, acode, amt, narr, billno from accounts where tc='CE' order by vcode, drcr, acode"));
        return rowsOf(rs, {"vcode", "drcr", "acode", "amt", "narr", "billno"});
    }
    double balance(const QString& code)
    {
        db::Recordset rs = conn().openRecordset(QStringLiteral("select balance from CLIENT where code='") + code + "'");
        return rs.value(QStringLiteral("balance")).toDouble();
    }
    QPointer<cmnform::frmconsigne> form;
};

TEST_F(ConsigneeNotesTest, EnteredBrowsedAndDeletedByKeys)
{
    conn().execute("insert into bill (billno, tc) values ('N1', 'NC')");
    form = new cmnform::frmconsigne;
    Keyboard::activate(form);
    // Empty: browsing mode, and neither way leads anywhere.
    EXPECT_TRUE(form->Frame1->isVisible());
    EXPECT_FALSE(form->txtconsac->isEnabled());
    Keyboard::press(Qt::Key_B, Qt::AltModifier);
    Keyboard::press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(script().messages(), (QStringList{"THIS IS THE FIRST RECORD", "THIS IS THE LAST RECORD"}));
    script().clearRecords();

    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->Frame2->isVisible());
    const QString vno = form->txtvno->text();
    ASSERT_FALSE(vno.isEmpty());
    EXPECT_FALSE(form->txtvno->isEnabled());
    EXPECT_EQ(Keyboard::focused(), form->txtconsigne);
    Keyboard::typeEnter("N1");
    Keyboard::typeEnter("PARTY");
    Keyboard::enter();                                   // the date stays today
    ASSERT_TRUE(form->fg1->isAncestorOf(Keyboard::focused()) || Keyboard::focused() == form->fg1) << Keyboard::focusPath().toStdString();
    // Account, amount, description per row; the second row's amount is
    // later blanked with F6 and the third has an amount but no account.
    Keyboard::typeEnter("SALES");
    Keyboard::typeEnter("40");
    Keyboard::typeEnter("first");
    Keyboard::typeEnter("CASH");
    Keyboard::typeEnter("25");
    Keyboard::typeEnter("second");
    EXPECT_EQ(form->fg1->textMatrix(1, 1), "Ledger SALES");
    EXPECT_EQ(form->fg1->textMatrix(2, 2), "25");
    Keyboard::press(Qt::Key_Right);
    Keyboard::press(Qt::Key_Right);
    Keyboard::typeEnter("99");                           // an amount without account
    EXPECT_EQ(form->fg1->textMatrix(3, 2), "99");
    Keyboard::press(Qt::Key_Up);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(form->fg1->textMatrix(2, 0), QString());
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(script().messages().value(1), "Records Saved");
    EXPECT_EQ(stored(), (QStringList{vno + "|C|SALES|40|first|N1", vno + "|D|PARTY|40|Ledger PARTY|N1"}));
    EXPECT_DOUBLE_EQ(balance("PARTY"), 40);
    EXPECT_DOUBLE_EQ(balance("SALES"), -40);
    // Still in entry mode with a new number; Cancel shows the first note again.
    EXPECT_TRUE(form->Frame2->isVisible());
    EXPECT_NE(form->txtvno->text(), vno);
    Keyboard::press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(form->txtvno->text(), vno);
    EXPECT_EQ(form->txtconsac->text(), "PARTY");
    EXPECT_EQ(form->fg1->textMatrix(1, 0), "SALES");
    EXPECT_EQ(form->fg1->textMatrix(1, 2), "40");
    EXPECT_EQ(form->fg1->rows(), 3);

    // A note that does not balance is refused by the voucher routine and stays.
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(form->Frame2->isVisible());
    form->txtconsac->clear();
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(script().messages().contains("Records Saved"));
    EXPECT_EQ(form->txtvno->text(), vno);
    EXPECT_EQ(stored().size(), 2);
    Keyboard::press(Qt::Key_C, Qt::AltModifier);

    // Delete reverses the balances and leaves the form empty.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_DOUBLE_EQ(balance("PARTY"), 0);
    EXPECT_DOUBLE_EQ(balance("SALES"), 0);
    EXPECT_EQ(script().messages().mid(1), (QStringList{"RECORDS DELETED", "THIS IS THE LAST RECORD"}));
}

// A letter, a point, a sign, a space or Backspace on the Amount of the filled
// line and of the new line, then Enter (Tab, Esc): the amount stays, no
// message is shown, and the note is saved as it was. A lone point left in
// the box wrote an Amount of 0, and the line was lost from the note.
TEST_F(ConsigneeNotesTest, AKeyThatIsNoFigureKeepsTheAmount)
{
    conn().execute("insert into bill (billno, tc) values ('N1', 'NC')");
    form = new cmnform::frmconsigne;
    Keyboard::activate(form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    const QString vno = form->txtvno->text();
    Keyboard::typeEnter("N1");
    Keyboard::typeEnter("PARTY");
    Keyboard::enter();
    Keyboard::typeEnter("SALES");
    Keyboard::typeEnter("40");
    Keyboard::typeEnter("first");
    ui::FlexGrid* g = form->fg1;
    vqtest::figuresStayUnderSlips(g, 1, {2}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    vqtest::figuresStayUnderSlips(g, 2, {2}, [g](int col) { vqtest::cellByKeys(g, 2, col); }, vqtest::LineKind::New);
    EXPECT_EQ(g->textMatrix(1, 3), "first");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(script().messages().contains("Records Saved")) << script().messages().join('\n').toStdString();
    EXPECT_EQ(stored(), (QStringList{vno + "|C|SALES|40|first|N1", vno + "|D|PARTY|40|Ledger PARTY|N1"}));
}

// The Amount box, each text typed whole on a filled line and committed by
// Enter, Tab or a click elsewhere: the figure typed, or refused on the cell
// with its figure kept; then a figure saved from the open box by Alt+O is
// the one stored. Its minus was dropped, so "-5" over 40 saved 5.
TEST_F(ConsigneeNotesTest, TheAmountBoxTakesATextWholeOrRefusesIt)
{
    conn().execute("insert into bill (billno, tc) values ('N1', 'NC')");
    form = new cmnform::frmconsigne;
    Keyboard::activate(form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    const QString vno = form->txtvno->text();
    Keyboard::typeEnter("N1");
    Keyboard::typeEnter("PARTY");
    Keyboard::enter();
    Keyboard::typeEnter("SALES");
    Keyboard::typeEnter("40");
    Keyboard::typeEnter("first");
    ui::FlexGrid* g = form->fg1;
    const figureboxes::BoxRow amount{"consignee amount", 1, 2, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}};
    figureboxes::Boxes keys(script());
    keys.everyText(g, amount, {figureboxes::Commit::Enter, figureboxes::Commit::Tab, figureboxes::Commit::Click}, 0);
    keys.typeAndCommit(g, amount, 0, figureboxes::Commit::Save, 0);
    vqtest::cellByKeys(g, 1, 2);
    Keyboard::type("2500.75");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(script().messages().contains("Records Saved")) << script().messages().join('\n').toStdString();
    EXPECT_EQ(stored(), (QStringList{vno + "|C|SALES|2500.75|first|N1", vno + "|D|PARTY|2500.75|Ledger PARTY|N1"}));
}

} // namespace
