// The goods receipt typed from the keyboard only: the first key opens a
// cell's editor, expiries typed with separators are kept as typed, and OK
// with an editor still open saves what it holds.
#include "common/globals.h"
#include "common/settings.h"
#include "grn_fixture.h"

#include <QKeySequence>
#include <QPointer>

using namespace grntest;
using vqtest::Keyboard;

namespace {

QDate savedExpiry(db::Connection& c, const QString& icode, const QString& batch)
{
    return c.scalar(QStringLiteral("select expdt from StoreBillTr where billno = 'GRA0000001' and icode = ? and "
                                   "codefld1 = ?"),
                    {icode, batch})
        .toDateTime()
        .date();
}

} // namespace

TEST_F(GrnTest, ExpiriesTypedWithSeparatorsAreSavedAsTypedAndOkTakesAnOpenEditor)
{
    // Quantities with decimals, as a new store keeps them.
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QStringLiteral("3");
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
    openNew();
    fillHeader();
    EXPECT_TRUE(vqtest::shortcutClashes(form.get()).isEmpty()) << vqtest::shortcutClashes(form.get()).join('\n').toStdString();
    const struct {
        const char* batch;
        const char* expiry;
        const char* qty;
        QDate want;
    } lines[] = {
        {"BA", "31/Dec/2028", "2.5", QDate(2028, 12, 31)},
        {"BB", "25/06/2029", "1.25", QDate(2029, 6, 25)},
        {"BC", "31122028", "3", QDate(2028, 12, 31)},
    };
    int i = 0;
    for (const auto& l : lines) {
        const int r = blockRow(i++);
        Keyboard::activate(form.get());
        grid()->setRowCol(r, ucGRN::colCode);
        grid()->setFocus();
        Keyboard::typeEnter("I1");                  // the first key opens the editor
        grid()->setRowCol(r, ucGRN::colBatch);
        Keyboard::typeEnter(l.batch);
        grid()->setRowCol(r + 1, ucGRN::colExpiry);
        Keyboard::typeEnter(l.expiry);
        EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colExpiry), l.want.toString("dd/MMM/yyyy")) << l.expiry;
        grid()->setRowCol(r, ucGRN::colQty);
        Keyboard::typeEnter(l.qty);
        grid()->setRowCol(r, ucGRN::colRate);
        Keyboard::type("10");
        if (i < 3)
            Keyboard::enter();
    }
    script().clearRecords();
    ASSERT_NE(grid()->activeEditor(), nullptr);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // OK with the rate editor still open
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'GRA0000001' and codefld1 = 'BB'"), 1.25);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'GRA0000001' and codefld1 = 'BC'"), 10);
    for (const auto& l : lines)
        EXPECT_EQ(savedExpiry(conn(), "I1", l.batch), l.want) << l.batch;
}

// An impossible date is refused with the message, never changed into another.
TEST_F(GrnTest, AnImpossibleExpiryIsRefusedWithItsMessage)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    typeCell(r, ucGRN::colCode, "I1");
    typeCell(r + 1, ucGRN::colExpiry, "2028-12-01");
    script().clearRecords();
    Keyboard::activate(form.get());
    grid()->setRowCol(r + 1, ucGRN::colExpiry);
    grid()->setFocus();
    Keyboard::typeEnter("31/02/2027");
    EXPECT_EQ(messages(), QStringList{"Not a valid date!!"});
    EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colExpiry), "01/Dec/2028");
    EXPECT_EQ(Keyboard::focused(), grid()->activeEditor());
}

// Browsing, Preview and Print answer letters of their own, and no other
// control of the window answers either.
TEST_F(GrnTest, PreviewAndPrintAnswerLettersOfTheirOwn)
{
    form = std::make_unique<grn::frmGRNdocument>();
    form->tc = QStringLiteral("PU");
    Keyboard::activate(form.get());
    const QKeySequence preview = QKeySequence::mnemonic(form->findChild<QPushButton*>("Command2")->text());
    const QKeySequence print = QKeySequence::mnemonic(form->findChild<QPushButton*>("mdprint")->text());
    EXPECT_EQ(preview, QKeySequence(Qt::ALT | Qt::Key_P));
    ASSERT_FALSE(print.isEmpty());
    EXPECT_NE(print, preview);
    const QString printLetter = print.toString().right(1);
    for (const QString& clash : vqtest::shortcutClashes(form.get()))
        EXPECT_FALSE(clash.startsWith("P:") || clash.startsWith(printLetter + ":")) << clash.toStdString();
}

// Enter from the gate entry date, the header's last field, opens the first
// line's code cell; its text is selected, so a code typed replaces it.
TEST_F(GrnTest, EnterFromTheGateEntryDateOpensTheFirstCodeCell)
{
    openNew();
    fillHeader();
    for (const char* code : {"I1", "N1"}) {
        SCOPED_TRACE(code);
        Keyboard::activate(form.get());
        Keyboard::focusOn(ctl()->gentrydate);
        Keyboard::enter();
        QWidget* ed = grid()->activeEditor();
        ASSERT_NE(ed, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(Keyboard::focused(), ed);
        EXPECT_EQ(grid()->row(), blockRow(0));
        EXPECT_EQ(grid()->col(), ucGRN::colCode);
        Keyboard::typeEnter(QString::fromLatin1(code));
        EXPECT_EQ(grid()->textMatrix(blockRow(0), ucGRN::colCode), QString::fromLatin1(code));
    }
}

// OK without the tax category the lines' tax needs: after the two messages
// the cursor is in the category box on the other tab, where the code typed
// goes, and OK then saves.
TEST_F(GrnTest, RefusedForItsTaxCategoryTheCursorWaitsInTheCategoryBox)
{
    openNew();
    typeBox(ctl()->cno, QStringLiteral("SUPP"));
    typeBox(ctl()->sac, QStringLiteral("PURCH"));
    ctl()->zuDate1->setDate(QDate(2024, 4, 2));
    typeBox(ctl()->tpbillno, QStringLiteral("V-100"));
    enterLine(blockRow(0), {"N1", "", "", "4", "10"});
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), (QStringList{"Please enter tax category"}));
    EXPECT_EQ(Keyboard::focused(), ctl()->tsaletaxcatg) << Keyboard::focusPath().toStdString();
    Keyboard::type("VAT5");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
}

// Esc and the close box ask before a typed receipt goes (No the default);
// No keeps the window and what was typed, Yes closes it.
TEST_F(GrnTest, LeavingAnUnsavedReceiptAsksFirst)
{
    openNew();
    typeBox(ctl()->cno, QStringLiteral("SUPP"));
    Keyboard::activate(form.get());
    Keyboard::focusOn(ctl()->tpbillno);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::press(Qt::Key_Escape);
    ASSERT_EQ(messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ctl()->cno->text(), "SUPP");
    script().answerMsg(ui::MsgResult::No);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    const QPointer<QWidget> window = form.get();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // The closed window deletes itself.
    if (window.isNull())
        (void)form.release();
}

// A receipt of I1 typed and saved by F4 (as Save & Print): GRA0000001.
class GrnSavedTest : public GrnTest {
protected:
    void saveReceiptByF4()
    {
        openNew();
        fillHeader();
        const int r = blockRow(0);
        Keyboard::activate(form.get());
        grid()->setRowCol(r, ucGRN::colCode);
        grid()->setFocus();
        Keyboard::typeEnter("I1");
        grid()->setRowCol(r, ucGRN::colBatch);
        Keyboard::typeEnter("BA");
        grid()->setRowCol(r + 1, ucGRN::colExpiry);
        Keyboard::typeEnter("31/Dec/2028");
        grid()->setRowCol(r, ucGRN::colQty);
        Keyboard::typeEnter("2");
        script().clearRecords();
        Keyboard::press(Qt::Key_F4);
        ASSERT_EQ(number("select count(*) from StoreBill where billno = 'GRA0000001'"), 1)
            << messages().join("|").toStdString();
    }
};

// F4 saves and prints as Save & Print does: the browse row comes back, so
// the saved receipt then closes without the unsaved-entry question.
TEST_F(GrnSavedTest, F4SavesAndLeavesTheEntryState)
{
    saveReceiptByF4();
    EXPECT_TRUE(form->findChild<QWidget*>("entryFrame")->isHidden());
    EXPECT_FALSE(form->findChild<QWidget*>("browseFrame")->isHidden());
    const QPointer<QWidget> window = form.get();
    Keyboard::activate(form.get());
    script().clearRecords();
    Keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(messages().contains("This entry is not saved. Do you want to close without saving it?"))
        << messages().join("|").toStdString();
    if (window.isNull())
        (void)form.release();
}

// A fresh entry after a save, left as it opened, holds nothing typed: Esc
// closes it without a question. One key typed in it, and Esc asks.
TEST_F(GrnSavedTest, AnUntouchedFreshEntryGoesWithoutAQuestion)
{
    saveReceiptByF4();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_FALSE(form->findChild<QWidget*>("entryFrame")->isHidden());
    script().clearRecords();
    Keyboard::focusOn(ctl()->tpbillno);
    Keyboard::type("V");
    script().answerMsg(ui::MsgResult::No);
    Keyboard::press(Qt::Key_Escape);
    EXPECT_EQ(messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});
    ASSERT_TRUE(form->isVisible());
    // Cancelled, then a fresh entry again, untouched.
    Keyboard::press(Qt::Key_C, Qt::AltModifier);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_FALSE(form->findChild<QWidget*>("entryFrame")->isHidden());
    const QPointer<QWidget> window = form.get();
    script().clearRecords();
    Keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(messages(), QStringList());
    if (window.isNull())
        (void)form.release();
}

// The expiry committed, the cursor stands on a blank packet count: Enter
// there goes on to the quantity, so the figure typed next is the quantity
// (never 100 packets of 10 for 100 tablets).
TEST_F(GrnTest, EnterOverABlankPacketCountGoesOnToTheQuantity)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    typeCell(r, ucGRN::colCode, "I1");
    typeCell(r, ucGRN::colBatch, "BP");
    Keyboard::activate(form.get());
    grid()->setRowCol(r + 1, ucGRN::colExpiry);
    grid()->setFocus();
    Keyboard::typeEnter("31/12/2028");
    ASSERT_EQ(grid()->row(), r);
    ASSERT_EQ(grid()->col(), int(ucGRN::colPackets));
    ASSERT_EQ(grid()->activeEditor(), nullptr);
    Keyboard::enter();
    EXPECT_EQ(grid()->col(), int(ucGRN::colQty));
    Keyboard::typeEnter("100");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), "100");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colPackets).trimmed(), "");
    // Packets typed there still count.
    grid()->setRowCol(r, ucGRN::colPackets);
    grid()->setFocus();
    Keyboard::typeEnter("3");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colPackets), "3");
}
