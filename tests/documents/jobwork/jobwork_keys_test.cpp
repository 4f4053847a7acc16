// Issues to and receipts from job workers typed from the keyboard only, as
// a clerk types, saved with the window's own keys; the stock and the store
// ledger read back after each, the refusal of an issue beyond stock and the
// cancellation that gives the stock back.
#include "jobwork_fixture.h"
#include "GridKeys.h"

#include "documents/jobwork/jobwork.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <QDialog>
#include <QPushButton>

using namespace jobworktest;

TEST_F(JobWorkTest, IssueAndItsReceiptTypedByKeysMoveStockAndLedger)
{
    frmFactRI f;
    startByKeys(f, "FI");
    EXPECT_EQ(f.windowTitle(), "Issue to Job Work...");
    EXPECT_EQ(text(f, "cname"), "Stitch Works");   // the account's name, taken when its code was left
    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->textMatrix(0, frmStoreDoc::cRate), "Job Rate");

    batchByKeys(0);
    Keyboard::typeEnter("I1");                           // the batch window takes B1
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "15");   // the batch's MRP: the kind's rate basis
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "0");
    EXPECT_EQ(text(f, "lblItemBal"), "14");              // the item in the store, every batch
    walkTo(f, frmStoreDoc::cQty);
    ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter("4");
    ASSERT_EQ(g->col(), int(frmStoreDoc::cRate));
    Keyboard::typeEnter("2.5");                          // the job rate typed over the default
    ASSERT_EQ(g->col(), int(frmStoreDoc::cTax));         // after the rate, the tax
    Keyboard::typeEnter("12");
    ASSERT_EQ(g->row(), 2);
    ASSERT_EQ(g->col(), int(frmStoreDoc::cCode));

    Keyboard::typeEnter("N1");                           // no batches: straight on to the quantity
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cRate), "3");   // the item's MRP
    walkTo(f, frmStoreDoc::cQty);
    Keyboard::type("5");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);         // saved with the quantity still in its editor

    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_FALSE(f.isEntryMode());
    EXPECT_EQ(text(f, "bno"), "JIS0000001");
    EXPECT_EQ(text(f, "statuslabel"), "Saved  Jobno JIS0000001");
    EXPECT_EQ(count("StoreBill", "billno = 'JIS0000001' and tc = 'FI' and RI = 'I' and gcode = 'S1' and "
                                 "acode = 'C1' and name = 'Stitch Works' and username = 'keeper'"),
              1);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBill where billno = 'JIS0000001'"), 4 * 2.5 + 5 * 3);
    EXPECT_EQ(savedLines("JIS0000001"), (QStringList{"I1|B1|I|4|2.5|10|12|S1", "N1||I|5|3|15|0|S1"}));
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(stock("N1"), 15);
    EXPECT_EQ(text(f, "tamt"), "25.00");
    EXPECT_EQ(text(f, "lblquant"), "9");

    // The work comes back: a receipt of its own series, stock in.
    script().clearRecords();
    frmFactRI r;
    startByKeys(r, "JR");
    EXPECT_EQ(r.windowTitle(), "Recieve from Job Work...");
    g = r.grid();
    Keyboard::typeEnter("I1");                           // no batch window on a receipt
    ASSERT_EQ(g->col(), int(frmStoreDoc::cBatch)) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter("B1");
    ASSERT_EQ(g->col(), int(frmStoreDoc::cExpiry));
    Keyboard::typeEnter("31/12/2031");
    ASSERT_EQ(g->col(), int(frmStoreDoc::cQty));
    Keyboard::typeEnter("3");
    Keyboard::typeEnter("2.5");
    Keyboard::enter();                                   // the tax as it stands: open,
    Keyboard::enter();                                   // leave, on to line 2
    ASSERT_EQ(g->row(), 2);
    Keyboard::typeEnter("N1");
    walkTo(r, frmStoreDoc::cQty);
    Keyboard::type("5");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(text(r, "bno"), "JRS0000001");
    EXPECT_EQ(count("StoreBill", "billno = 'JRS0000001' and tc = 'JR' and RI = 'R' and name = 'Stitch Works'"), 1);
    EXPECT_EQ(savedLines("JRS0000001"), (QStringList{"I1|B1|R|3|2.5|7.5|0|S1", "N1||R|5|3|15|0|S1"}));
    EXPECT_EQ(number("select count(*) from StoreBillTr where billno = 'JRS0000001' and icode = 'I1' and "
                     "expdt >= ?",
                     {conn().toBindValue(QDateTime(QDate(2031, 12, 31), QTime(0, 0)))}),
              1);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 9);
    EXPECT_DOUBLE_EQ(stock("N1"), 20);

    // Each kind counts its own series.
    script().clearRecords();
    startByKeys(f, "FI");
    Keyboard::typeEnter("N1");
    walkTo(f, frmStoreDoc::cQty);
    Keyboard::type("1");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(text(f, "bno"), "JIS0000002");
}

// A quantity that moves no stock is refused at OK for the receipt as for
// the issue, and nothing is written.
TEST_F(JobWorkTest, WrongQuantitiesAreRefusedByKeys)
{
    const QStringList before = snapshot();
    for (const char* tc : {"FI", "JR"}) {
        SCOPED_TRACE(tc);
        script().clearRecords();
        frmFactRI f;
        startByKeys(f, tc);
        Keyboard::typeEnter("N1");
        walkTo(f, frmStoreDoc::cQty);
        Keyboard::type("0");
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().join("|").contains("Quantity of item 'N1' must be greater than zero"))
            << messages().join("|").toStdString();
        EXPECT_TRUE(f.isEntryMode());
        EXPECT_EQ(snapshot(), before);
    }
}

// The job-work form's figures outside the range the save holds are refused
// on their cells, with one message, the text kept in its box to be
// corrected and the cell keeping its figure: a quantity or a job rate below
// zero, a tax per cent below zero or past 100.
TEST_F(JobWorkTest, FiguresOutOfRangeAreRefusedOnTheirCells)
{
    const QStringList before = snapshot();
    const struct {
        const char* tc;
        int col;
        const char* text;
        const char* message;
    } cases[] = {{"FI", frmStoreDoc::cQty, "-5", "A figure below zero cannot be entered here"},
                 {"JR", frmStoreDoc::cQty, "-5", "A figure below zero cannot be entered here"},
                 {"FI", frmStoreDoc::cRate, "-5", "A figure below zero cannot be entered here"},
                 {"JR", frmStoreDoc::cRate, "-5", "A figure below zero cannot be entered here"},
                 {"FI", frmStoreDoc::cTax, "150", "Only a figure from 0 to 100 can be entered here"},
                 {"JR", frmStoreDoc::cTax, "-5", "A figure below zero cannot be entered here"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.col) + " " + c.text);
        script().clearRecords();
        frmFactRI f;
        startByKeys(f, c.tc);
        ui::FlexGrid* g = f.grid();
        Keyboard::typeEnter("N1");
        walkTo(f, frmStoreDoc::cQty);
        if (c.col != frmStoreDoc::cQty)
            Keyboard::typeEnter("2");
        if (c.col == frmStoreDoc::cTax)
            Keyboard::typeEnter("4");
        ASSERT_EQ(g->col(), c.col) << Keyboard::focusPath().toStdString();
        const QString held = g->textMatrix(1, c.col);
        script().clearRecords();
        Keyboard::typeEnter(c.text);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(g->textMatrix(1, c.col), held);
        EXPECT_EQ(snapshot(), before);
    }
}

// A job-work document names its job worker, as the production form asks:
// refused before anything is written, the cursor sent to the party box.
TEST_F(JobWorkTest, DocumentWithoutJobWorkerIsRefused)
{
    const QStringList before = snapshot();
    for (const char* tc : {"FI", "JR"}) {
        storedocs::DocHeader h;
        h.date = QDate(2024, 4, 10);
        storedocs::DocLine l;
        l.code = QStringLiteral("N1");
        l.qty = 2;
        l.rate = 1;
        const storedocs::SaveResult r = storedocs::saveStoreDocument(jobwork::jobWorkKind(tc), h, {l}, true);
        EXPECT_FALSE(r.ok) << tc;
        EXPECT_EQ(r.message, "Cannot leave the client field blank");
        EXPECT_EQ(r.place.field, "cno");
    }
    EXPECT_EQ(snapshot(), before);
}

// An issue beyond the stock is refused on OK with the cursor on its
// quantity, and refused again by the posting core inside the save when it
// gets past the window; nothing is written either way.
TEST_F(JobWorkTest, IssueBeyondStockIsRefusedAndNothingIsWritten)
{
    const QStringList before = snapshot();
    const struct {
        const char* code;
        const char* qty;
        const char* message;
    } cases[] = {
        {"I1", "11", "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available Quantity "
                     "\rAvailable Qty = 10 on 10/04/2024\r(the stock would go below zero on that date)"},
        {"N1", "21", "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = 20 "
                     "on 10/04/2024\r(the stock would go below zero on that date)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        script().clearRecords();
        frmFactRI f;
        startByKeys(f, "FI");
        if (QString::fromLatin1(c.code) == "I1")
            batchByKeys(0);
        Keyboard::typeEnter(c.code);
        walkTo(f, frmStoreDoc::cQty);
        Keyboard::type(c.qty);
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(f.isEntryMode());
        EXPECT_EQ(f.grid()->col(), int(frmStoreDoc::cQty));
        EXPECT_EQ(snapshot(), before);
    }

    // Past the window (stock taken by another desk after the check), the save
    // itself refuses: the core holds the issue's stock in its transaction.
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = QStringLiteral("C1");
    storedocs::DocLine l;
    l.code = QStringLiteral("N1");
    l.qty = 21;
    l.rate = 1;
    const storedocs::SaveResult r = storedocs::saveStoreDocument(jobwork::jobWorkKind("FI"), h, {l}, true);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("Available Qty = 20")) << r.message.toStdString();
    EXPECT_EQ(snapshot(), before);
}

// Editing a saved issue leaves its own lines out of the stock it may take:
// the whole of what is there can be issued on an edit, batch-wise or not.
TEST_F(JobWorkTest, EditedIssueIsNotCountedAgainstItself)
{
    frmFactRI f;
    startByKeys(f, "FI");
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    walkTo(f, frmStoreDoc::cQty);
    Keyboard::typeEnter("6");
    Keyboard::enter();
    Keyboard::enter();
    Keyboard::enter();
    Keyboard::enter();
    Keyboard::typeEnter("N1");
    walkTo(f, frmStoreDoc::cQty);
    Keyboard::type("15");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});

    script().clearRecords();
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode()) << messages().join('|').toStdString();
    Keyboard::focusOn(f.grid()->view());
    f.grid()->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("10");
    f.grid()->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::type("20");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(text(f, "bno"), "JIS0000001");
    EXPECT_EQ(count("StoreBill", "tc = 'FI'"), 1);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
}

// A manager cancels the issue: the question, the reason typed, and the
// stock is back; the window shows the zeroed document, which is neither
// edited nor cancelled again.
TEST_F(JobWorkTest, CancellationGivesTheStockBack)
{
    frmFactRI f;
    startByKeys(f, "FI");
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    walkTo(f, frmStoreDoc::cQty);
    Keyboard::type("4");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    ASSERT_DOUBLE_EQ(stock("I1", "B1"), 6);

    // No at the question leaves it as it was.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::pressButton(&f, "cmdCancelBill");
    EXPECT_EQ(messages(), QStringList{"Are you sure you want to cancel the Bill JIS0000001"});
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 6);

    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::answerByKeysOn(script(), "frmreceiptcancel", [](QDialog* d) {
        Keyboard::type("sent twice");
        Keyboard::pressButton(d, "Command1");
    });
    Keyboard::pressButton(&f, "cmdCancelBill");
    EXPECT_TRUE(messages().contains("Bill is canceled successfully")) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 10);
    EXPECT_EQ(count("StoreBill", "billno = 'JIS0000001' and billcancel = 1 and amt = 0 and cancelreason = 'sent twice'"),
              1);
    EXPECT_EQ(text(f, "lblbillcancel"), "This bill is canceled");
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cQty), "0");

    script().clearRecords();
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    Keyboard::pressButton(&f, "cmdCancelBill");
    EXPECT_EQ(messages(), (QStringList{"This Bill has been canceled, so it can't be edit", "This bill no is already canceled"}));
    EXPECT_FALSE(f.isEntryMode());
}

// Esc and the close box ask before an entry that is not saved is dropped;
// No keeps the window with what was typed. A shown document closes at once.
TEST_F(JobWorkTest, LeavingAnUnsavedEntryAsksFirst)
{
    auto* f = new frmFactRI;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmFactRI> alive(f);
    startByKeys(*f, "FI");
    Keyboard::typeEnter("N1");
    script().clearRecords();
    Keyboard::esc();                                     // unanswered: No is the default
    EXPECT_EQ(messages(), QStringList{frmFactRI::leaveQuestion()});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->grid()->textMatrix(1, frmStoreDoc::cCode), "N1");
    script().clearRecords();
    EXPECT_FALSE(f->close());                            // the close box asks the same
    EXPECT_EQ(messages(), QStringList{frmFactRI::leaveQuestion()});

    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("StoreBill"), 0);

    frmFactRI v;
    v.tc = "FI";
    Keyboard::activate(&v);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(v.isVisible());
}

// The job worker's name is the account's: Enter from the account goes on to
// the items, so the item code typed next never replaces the name; the name
// box takes no typing while it holds an account's name, also when a saved
// document is edited.
TEST_F(JobWorkTest, TheAccountsNameIsNeverTypedOverByTheItemsKeys)
{
    for (const char* tc : {"FI", "JR"}) {
        SCOPED_TRACE(tc);
        frmFactRI f;
        f.tc = QString::fromLatin1(tc);
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "zuDate1");
        Keyboard::type("10-Apr-2024");
        Keyboard::enter();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cno");
        Keyboard::typeEnter("C1");
        auto* name = f.findChild<QLineEdit*>("cname");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Stitch Works");
        EXPECT_TRUE(name->isReadOnly());
        EXPECT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter("N1");
        EXPECT_EQ(name->text(), "Stitch Works");
        EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cCode), "N1");
        walkTo(f, frmStoreDoc::cQty);
        Keyboard::type("2");
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages(), QStringList{"Entries saved"});
        EXPECT_EQ(count("StoreBill", QStringLiteral("tc = '%1' and acode = 'C1' and name = 'Stitch Works'").arg(tc)), 1);

        // Edited, the loaded name is the account's too: typing in it changes nothing.
        script().clearRecords();
        Keyboard::press(Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode()) << messages().join(" | ").toStdString();
        EXPECT_TRUE(name->isReadOnly());
        Keyboard::focusOn(name);
        Keyboard::type("X");
        EXPECT_EQ(name->text(), "Stitch Works");
        script().clearRecords();
    }
}

// A letter, a point, a sign, a space or Backspace on the Qty, Job Rate and
// Tax % of a filled line and of the new line, each followed by Enter (Tab,
// Esc): the figures stay and are saved as they were, with no message. A
// lone point or minus left in the Qty box gave Qty 0, and OK refused.
TEST_F(JobWorkTest, AKeyThatIsNoFigureKeepsTheLinesFigures)
{
    frmFactRI f;
    startByKeys(f, "FI");
    ui::FlexGrid* g = f.grid();
    Keyboard::typeEnter("N1");
    walkTo(f, frmStoreDoc::cQty);
    ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    for (const char* figure : {"1", "2.5", "12"}) {
        vqtest::clerkPause();
        Keyboard::typeEnter(figure);
    }
    ASSERT_EQ(g->row(), 2);
    vqtest::figuresStayUnderSlips(g, 1, {frmStoreDoc::cQty, frmStoreDoc::cRate, frmStoreDoc::cTax},
                                  [g](int col) { vqtest::cellByKeys(g, 1, col); });
    vqtest::figuresStayUnderSlips(g, 2, {frmStoreDoc::cQty, frmStoreDoc::cRate, frmStoreDoc::cTax},
                                  [g](int col) { vqtest::cellByKeys(g, 2, col); }, vqtest::LineKind::New);
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(savedLines(text(f, "bno")), (QStringList{"N1||I|1|2.5|2.5|12|S1"}));
}
