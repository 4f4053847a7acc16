// An issue to store typed from the keyboard only: the store, item codes and
// quantities with decimals into the grid, OK with Alt+O while the last
// quantity is still in its editor.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

TEST_F(TransferTest, IssueToStoreTypedFromTheKeyboardIsWhatIsSaved)
{
    setSetting("syimdecimal", "3");   // quantities to three decimals
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N2', 'LINT', 'G1', 'ROLL', 0, 4)");
    stockLine("G2", "N2", "", 9, 1);
    transfers::frmStoreRI form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form.isEntry()) << messages().join(" | ").toStdString();
    EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
    auto* store = form.findChild<QLineEdit*>("txtStore");
    store->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* g = form.control()->grid();
    g->setFocus();
    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"N1", "2.5"}, {"N2", "1.25"}, {"N1", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        g->setRowCol(r, ucIssueStore::cCode);
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cCode), l.code) << Keyboard::focusPath().toStdString();
        EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
        g->setRowCol(r, ucIssueStore::cQty);
        Keyboard::type(l.qty);
        if (r < 3)
            Keyboard::enter();
        ++r;
    }
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the third quantity is still in its editor
    EXPECT_FALSE(form.isEntry()) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_DOUBLE_EQ(number("select sum(qty) from StoreBillTr where billno = ? and icode = 'N1'", {no}), 5.5);
    EXPECT_DOUBLE_EQ(number("select sum(qty) from StoreBillTr where billno = ? and icode = 'N2'", {no}), 1.25);
    EXPECT_EQ(count("StoreBillTr", "billno = ?", {no}), 3);
}

// An issue to store (the form that waits for approval) typed with no rate
// is valued, never at 0.00: an item without batches at the valuation of its
// quantity from the store's receipts, however the quantity leaves its
// editor; a batch item at its chosen batch's purchase value.
TEST_F(TransferTest, IssueToStoreWithNoRateTypedIsValued)
{
    const struct {
        const char* name;
        const char* code;
        const char* batch;   // the batch chosen
        int leave;           // how the quantity leaves its editor: 0 Enter, 1 Tab, 2 OK with the editor open
        double rate;
    } cases[] = {{"enter", "N1", "", 0, 2},     {"tab", "N1", "", 1, 2},      {"ok", "N1", "", 2, 2},
                 {"chosen batch", "I1", "B1", 0, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString batch = QString::fromLatin1(k.batch);
        if (*k.batch)
            vqtest::answerBatchChooser(script(), batch);
        transfers::frmIssueStoreHost form(false);
        ui::FlexGrid* g = startNewTransfer(form, "S2");
        Keyboard::typeEnter(k.code);
        ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), k.code) << messages().join(" | ").toStdString();
        g->setRowCol(1, ucIssueStore::cQty);
        Keyboard::type("3");
        if (k.leave == 0)
            Keyboard::enter();
        else if (k.leave == 1)
            Keyboard::tab();
        if (k.leave != 2)
            EXPECT_EQ(g->textMatrix(1, ucIssueStore::cRate).toDouble(), k.rate) << messages().join(" | ").toStdString();
        Keyboard::pressButton(&form, "cmdSave");
        ASSERT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
        const QString no = form.control()->number();
        EXPECT_DOUBLE_EQ(number("select rate from VQStore_SbillDoctr where billno = ?", {no}), k.rate);
        EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {no}), 3);
        script().clearRecords();
    }
}

// Esc and the close box ask before an issue to store that is not saved is
// dropped, as the department issue does: No keeps the window and what was
// typed, Yes closes it with nothing saved. A document only shown closes at once.
TEST_F(TransferTest, LeavingAnUnsavedIssueToStoreAsksFirst)
{
    auto* form = new transfers::frmIssueStoreHost(false);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<transfers::frmIssueStoreHost> alive(form);
    Keyboard::activate(form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->control()->isEntry()) << messages().join(" | ").toStdString();
    form->findChild<QLineEdit*>("txtStore")->setFocus();
    Keyboard::type("S2");

    script().clearRecords();
    Keyboard::esc();                                     // unanswered: No is the default
    EXPECT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->control()->isEntry());
    EXPECT_EQ(form->findChild<QLineEdit*>("txtStore")->text(), "S2");

    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    EXPECT_TRUE(form->close());                          // the close box
    EXPECT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);

    transfers::frmIssueStoreHost shown(false);
    Keyboard::activate(&shown);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_FALSE(shown.isVisible());
}

// The keys of the store document frame in Issue to Store: F12 and F9 choose
// the tabs, F7 takes the narration, which the saved issue keeps; a second
// Alt+O after the save makes no second issue.
TEST_F(TransferTest, IssueToStoreAnswersTheDocumentKeys)
{
    transfers::frmIssueStoreHost form(false);
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form.control()->isEntry());
    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), "S2");
    auto* tabs = form.findChild<QTabWidget*>("tab1");
    Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(tabs->currentIndex(), 1);
    Keyboard::press(Qt::Key_F9);
    EXPECT_EQ(tabs->currentIndex(), 0);
    script().answerInput("SENT BY VAN");
    Keyboard::press(Qt::Key_F7);
    ui::FlexGrid* g = form.control()->grid();
    Keyboard::focusOn(g);
    g->setRowCol(1, ucIssueStore::cCode);
    Keyboard::typeEnter("N1");
    g->setRowCol(1, ucIssueStore::cQty);
    Keyboard::typeEnter("2");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(count("VQStore_SBillDoc"), 1);
    EXPECT_EQ(text("select billdesc from VQStore_SBillDoc"), "SENT BY VAN");
}
