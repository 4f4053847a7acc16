// Bills entered through the form, saved, reloaded, edited, cancelled and
// deleted on the engine under test, with stock, item balances and the
// voucher checked after each step.
#include "bill_fixture.h"

#include "billing/FRMSETCOUNTER.h"
#include "startup/schema_lists.h"
#include "Keyboard.h"
#include "billing/billdialogs.h"
#include "billing/billprint.h"
#include "billing/billwriter.h"
#include "billing/frmnewbillno.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

using namespace billtest;
using billing::Bills;

using vqtest::Keyboard;

namespace {

// One line as the tests type it. The amount is left out because the form works it out: 2 at 100
// must come back from linesOf as 200.00.
struct Line {
    QString icode;
    double qty;
    double rate;
};

// Turns the form's filled lines into text such as "I2 3 50 150.00", so that one comparison covers
// code, quantity, rate and amount. The amount has two fixed decimals, while quantity and rate
// print in their short form (12.5, not 12.50).
QStringList linesOf(const Bills& b)
{
    QStringList out;
    // Rows without an item code are skipped, so blank rows in the form's list do not count as
    // lines.
    for (const itemtr& l : b.lines())
        if (!l.Icode.isEmpty())
            out << QStringLiteral("%1 %2 %3 %4").arg(l.Icode).arg(l.QTY).arg(l.Rate).arg(l.amt, 0, 'f', 2);
    return out;
}

} // namespace

// Drives the real form by keys and focus changes, then reads the database for the result. The
// order is activate, focus, type, pressSave; the key presses go to the focused widget, so a form
// that is not the active window would not get them.
class BillFormTest : public BillSaveTest {
protected:
    // Qt reports a focus widget only while one of the program's windows is active, hence the wait.
    // A failed ASSERT here ends this helper and marks the test failed, but the calling test runs
    // on.
    void activate(Bills& b)
    {
        b.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    }
    // Moves the focus as a user does, so the leave handlers run.
    void focus(Bills& b, QWidget* w)
    {
        // The pending events are handled before returning, so a caller can check at once what
        // leaving the last field changed.
        b.setFocusTo(w);
        QApplication::processEvents();
    }
    // Header, lines and the heads of a new bill, typed into the form.
    void enter(Bills& b, const QString& number, const QString& account, const QList<Line>& lines, double discPercent,
               double packing)
    {
        // The order follows a user's: number, party, account, lines, heads. The heads come last
        // because the discount is a percentage of the lines' total.
        activate(b);
        focus(b, b.bno);
        // Arriving on the number box may already have filled in a proposal from the series;
        // selecting it all makes the typed number replace it instead of being added to it.
        b.bno->selectAll();
        QTest::keyClicks(b.bno, number);
        focus(b, b.cno);
        // Leaving the number box fixes the number: the box is disabled from here on, so a test
        // that wants another number has to go through a dialog.
        EXPECT_FALSE(b.bno->isEnabled());
        // Typed in small letters on purpose: leaving the field must find the account, put its code
        // in capitals and fill in its name.
        QTest::keyClicks(b.cno, QStringLiteral("party"));
        focus(b, b.sac);
        EXPECT_EQ(b.cno->text(), QStringLiteral("PARTY"));
        EXPECT_EQ(b.cname->text(), QStringLiteral("Ledger PARTY"));
        QTest::keyClicks(b.sac, account);
        int row = 1;
        for (const Line& l : lines)
            b.setLine(row++, l.icode, l.qty, l.rate);
        setHeads(b, discPercent, packing);
    }
    // Sets the two heads in their two ways: the discount as a percentage that workOutHead turns
    // into an amount, the packing charge directly as an amount. Lines of 220 with 10 and 5 give
    // 220 - 22 + 5 = 203.
    void setHeads(Bills& b, double discPercent, double packing)
    {
        auto* perc = qobject_cast<QLineEdit*>(b.heads().item(QStringLiteral("DISC")).cntPerc.control());
        perc->setText(QString::number(discPercent));
        // Text set from code does not pass through the leave handlers, so the head and then the
        // totals are worked out by explicit calls. grosstot comes last because it needs both
        // amounts.
        b.workOutHead(QStringLiteral("DISC"));
        b.heads().item(QStringLiteral("PACK")).cntVal->setText(QString::number(packing));
        b.grosstot();
    }
    void pressSave(Bills& b)
    {
        // After a save the form is hidden and there may be no focus widget; the key then goes to
        // the form itself, which lets a test press the save key again on a finished form.
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : static_cast<QWidget*>(&b), Qt::Key_F11);
        QApplication::processEvents();
    }

    // The whole round of one bill type; signs are +1 for receipts, -1 for issues.
    void roundTrip(const QString& ftype, const QString& tc, const QString& account, double sign,
                   const QStringList& firstVoucher, const QStringList& editedVoucher)
    {
        // The steps build on each other: each one opens a new form on the rows the step before
        // left behind, and the balances are taken to start from zero.
        auto b = openForm(ftype);
        enter(*b, tc + QStringLiteral("0001"), account, {{"I1", 2, 100}, {"I2", 3, 50}, {"I3", 1, 20}}, 10, 5);
        // 370 gross, 37 discount, 5 packing.
        EXPECT_DOUBLE_EQ(b->netAmount(), 338);
        pressSave(*b);
        EXPECT_EQ(b->lastSavedBillNo(), tc + QStringLiteral("0001")) << script().messages().join('\n').toStdString();
        // A successful save closes the form; a refused one leaves it open, as the failing voucher
        // test checks.
        EXPECT_FALSE(b->isVisible());
        const QString no = tc + QStringLiteral("0001");
        EXPECT_EQ(count("bill", "billno = ? and tc = ?", {no, tc}), 1);
        EXPECT_EQ(count("billtr", "billno = ? and tc = ?", {no, tc}), 3);
        EXPECT_DOUBLE_EQ(scalarD("select ramt from bill where billno = ?", {no}), 338);
        // Stock moves by quantity times sign: 2 of I1 give -2 after a sale and +2 after a
        // purchase.
        EXPECT_DOUBLE_EQ(itemBalance("I1"), sign * 2);
        EXPECT_DOUBLE_EQ(itemBalance("I2"), sign * 3);
        EXPECT_DOUBLE_EQ(itemBalance("I3"), sign * 1);
        EXPECT_EQ(voucherOf(no, tc), firstVoucher);

        // Reloaded: the same lines, heads and totals.
        auto r = openForm(ftype, no, true);
        // The loaded bill is checked only after the focus has reached the party field and the
        // pending events have run.
        activate(*r);
        focus(*r, r->cno);
        EXPECT_FALSE(r->isNewBill());
        EXPECT_EQ(linesOf(*r), (QStringList{"I1 2 100 200.00", "I2 3 50 150.00", "I3 1 20 20.00"}));
        EXPECT_EQ(r->cno->text(), QStringLiteral("PARTY"));
        EXPECT_EQ(r->sac->text(), account);
        // Read as a number, so the check does not depend on how the box formats 37.
        EXPECT_DOUBLE_EQ(common::toDouble(r->heads().item(QStringLiteral("DISC")).cntVal->text()), 37);
        EXPECT_DOUBLE_EQ(common::toDouble(r->heads().item(QStringLiteral("PACK")).cntVal->text()), 5);
        EXPECT_DOUBLE_EQ(r->netAmount(), 338);
        EXPECT_TRUE(r->cmddel->isVisible());

        // Edited with one line fewer: 220 gross, 22 discount, 5 packing.
        r->deleteLine(2);
        // The discount must follow the smaller total, which shows that the percentage came back
        // with the bill and not just its amount. With the old 37 kept, the net would be 220 - 37 +
        // 5 = 188.
        EXPECT_DOUBLE_EQ(r->netAmount(), 203);
        pressSave(*r);
        EXPECT_EQ(r->lastSavedBillNo(), no) << script().messages().join('\n').toStdString();
        EXPECT_EQ(count("bill", "billno = ? and tc = ?", {no, tc}), 1);
        EXPECT_EQ(count("billtr", "billno = ? and tc = ?", {no, tc}), 2);
        // Still two head rows, DISC and PACK: the second save replaces the rows of the first
        // instead of adding to them.
        EXPECT_EQ(count("billhd", "billno = ? and tc = ?", {no, tc}), 2);
        // Saving again takes the old stock movement back before the new one counts. Without that,
        // a sale would leave I1 at -4 rather than -2, and the deleted I2 would stay at -3.
        EXPECT_DOUBLE_EQ(itemBalance("I1"), sign * 2);
        EXPECT_DOUBLE_EQ(itemBalance("I2"), 0);
        EXPECT_DOUBLE_EQ(itemBalance("I3"), sign * 1);
        EXPECT_EQ(voucherOf(no, tc), editedVoucher);

        // Cancelled: nothing is written.
        const QStringList before = snapshotAll();
        auto c = openForm(ftype, no, true);
        activate(*c);
        focus(*c, c->cno);
        // The form is changed before it is cancelled, so the unchanged snapshot shows that the
        // deletion lived in the form alone.
        c->deleteLine(1);
        Keyboard::pressButton(c->cancbt);
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(snapshotAll(), before);

        // Deleted: no row of the bill stays, balances back to nothing.
        auto d = openForm(ftype, no, true);
        activate(*d);
        focus(*d, d->cno);
        // The answer is prepared before the button is pressed, because the question is asked and
        // answered while the press is still being handled.
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::pressButton(d->cmddel);
        EXPECT_TRUE(script().messages().contains(QStringLiteral("Record Deleted")));
        for (const char* t : {"bill", "billtr", "billhd", "accounts"})
            EXPECT_EQ(count(QString::fromLatin1(t), "billno = ? and tc = ?", {no, tc}), 0) << t;
        for (const char* i : {"I1", "I2", "I3"})
            EXPECT_DOUBLE_EQ(itemBalance(QString::fromLatin1(i)), 0) << i;
        // The list covers the accounts of both bill types; one that the current type never posts
        // to is simply zero throughout.
        for (const char* a : {"PARTY", "SALES", "PURCH", "PACKAC"})
            EXPECT_DOUBLE_EQ(ledger(QString::fromLatin1(a)), 0) << a;
    }
};

// Issues, so the sign is -1. The voucher balances: the party's 338 equals 333 for sales (370 less
// 37) plus 5 for packing, and after the edit 203 equals 198 plus 5.
TEST_F(BillFormTest, SaleEnteredSavedReloadedEditedCancelledDeleted)
{
    // A sale posts party, sales after discount and the packing head.
    roundTrip(QStringLiteral("SALE"), QStringLiteral("SA"), QStringLiteral("SALES"), -1,
              {"PACKAC C 5.00", "PARTY D 338.00", "SALES C 333.00"},
              {"PACKAC C 5.00", "PARTY D 203.00", "SALES C 198.00"});
}

// Receipts, so the sign is +1. The summary voucher has no line for the packing head: the whole
// 338, discount and packing included, goes to the purchase account.
TEST_F(BillFormTest, PurchaseEnteredSavedReloadedEditedCancelledDeleted)
{
    // A purchase posts a summary voucher: party and purchase account.
    roundTrip(QStringLiteral("PURC"), QStringLiteral("PU"), QStringLiteral("PURCH"), 1,
              {"PARTY C 338.00", "PURCH D 338.00"}, {"PARTY C 203.00", "PURCH D 203.00"});
}

// The bill and its voucher are saved together or not at all: a refused voucher must take the bill,
// its lines and the stock movement back with it.
TEST_F(BillFormTest, AFailingVoucherLeavesNoBillAndTheFormKeepsItsLines)
{
    // The packing head's ledger is not an account: the voucher is refused.
    conn().execute(QStringLiteral("update billhdma set vcode = 'NOPE' where code = 'PACK'"));
    // Taken after the head's ledger is changed, so that this preparation cannot show up as a
    // difference later.
    const QStringList before = snapshotAll();
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 2, 100}, {"I2", 3, 50}, {"I3", 1, 20}}, 10, 5);
    pressSave(*b);
    EXPECT_TRUE(b->lastSavedBillNo().isEmpty());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(snapshotAll(), before);
    EXPECT_EQ(linesOf(*b).size(), 3);
    EXPECT_EQ(b->bno->text(), QStringLiteral("SA0001"));
    bool sawError = false;
    // Only the start of the message is compared, since the reason follows it, and other messages
    // may stand before or after it.
    for (const QString& m : script().messages())
        sawError = sawError || m.startsWith(QStringLiteral("Error inside saving bill "));
    EXPECT_TRUE(sawError) << script().messages().join('\n').toStdString();

    // Mended ledger: the same form saves the bill.
    conn().execute(QStringLiteral("update billhdma set vcode = 'PACKAC' where code = 'PACK'"));
    // The open form carries the ledger code in its own head object, so it is set there as well as
    // in the table.
    b->heads().item(QStringLiteral("PACK")).vcode = QStringLiteral("PACKAC");
    pressSave(*b);
    EXPECT_EQ(b->lastSavedBillNo(), QStringLiteral("SA0001"));
    EXPECT_EQ(count("billtr"), 3);
}

// The row counts alone would not notice a bill saved again over itself with its stock counted
// twice; the balance of -1, not -2 or -3, does.
TEST_F(BillFormTest, ASecondSaveKeyWritesOneBill)
{
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    pressSave(*b);
    pressSave(*b);
    pressSave(*b);
    EXPECT_EQ(count("bill"), 1);
    EXPECT_EQ(count("billtr"), 1);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), -1);
}

TEST_F(BillFormTest, BillTypesAskTheSavingFormatBeforeTheSave)
{
    QVariantList asked;
    // Stands in for the format dialog: it keeps the arguments it was called with and answers 7,
    // one of the codes in the list set below.
    ui::callbackRegistry().add(QStringLiteral("frmprnbill.choose"), [&asked](const QVariantList& args) -> QVariant {
        asked = args;
        return QStringLiteral("7");
    });
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    // Both settings are changed after the form is open and filled, so they must be read when the
    // save key is pressed. The blanks and the small letter in " y " must still count as yes.
    setSetting(QStringLiteral("sybilltype"), QStringLiteral(" y "));
    // After the title comes the number of formats, 2, and then a code and a name for each: 4
    // Excise and 7 Other.
    setSetting(QStringLiteral("syissavebill"), QStringLiteral("Save Bill Formats~2~4~Excise~7~Other"));
    pressSave(*b);
    // The callback writes to a local variable by reference, so it has to leave the registry before
    // the test ends.
    ui::callbackRegistry().remove(QStringLiteral("frmprnbill.choose"));
    EXPECT_EQ(asked, (QVariantList{QStringLiteral("Save Bill Formats~2~4~Excise~7~Other"), QStringLiteral("Saving Bill")}));
    EXPECT_EQ(count("bill"), 1);

    // A list that counts no format asks nothing.
    asked.clear();
    // Registered again with the record emptied first, so an empty record at the end means that the
    // callback was not called during the second save.
    ui::callbackRegistry().add(QStringLiteral("frmprnbill.choose"), [&asked](const QVariantList& args) -> QVariant {
        asked = args;
        return QString();
    });
    auto c = openForm(QStringLiteral("SALE"));
    enter(*c, QStringLiteral("SA0002"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    setSetting(QStringLiteral("syissavebill"), QStringLiteral("N"));
    pressSave(*c);
    ui::callbackRegistry().remove(QStringLiteral("frmprnbill.choose"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count("bill"), 2);
}

// The number is proposed when the focus arrives on the number box, so lastseries has to be set
// before that. The width is kept: SA0009 is followed by SA0010.
TEST_F(BillFormTest, NewBillsAreNumberedFromTheSeries)
{
    auto first = openForm(QStringLiteral("SALE"));
    enter(*first, QStringLiteral("SA0009"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    pressSave(*first);
    auto next = openForm(QStringLiteral("SALE"));
    next->lastseries = QStringLiteral("SA");
    activate(*next);
    focus(*next, next->bno);
    EXPECT_EQ(next->bno->text(), QStringLiteral("SA0010"));
}

// A typed number differs from one marked numberFromSeries: the writer does not move on to the next
// one by itself, the user is asked.
TEST_F(BillFormTest, ATypedNumberSavedMeanwhileAsksForAnotherOne)
{
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("X1"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    // Another desk saves X1 first.
    billing::BillDoc other;
    // Written straight through writeBill, without a form and without lines, so the line row
    // counted for X2 at the end can only come from the form.
    other.billno = QStringLiteral("X1");
    other.acode = QStringLiteral("PARTY");
    other.saleac = QStringLiteral("SALES");
    other.date = QDate::currentDate();
    other.gtot = other.amt = other.ramt = 10;
    ASSERT_EQ(billing::writeBill(other), billing::SaveResult::Saved);

    // Exit in the dialog writes nothing; Change saves under the new number.
    script().onModal(QStringLiteral("frmnewbillno"), [](QDialog*) { return int(QDialog::Rejected); });
    // The refused dialog leaves the form open with its lines, which is why the same form can be
    // saved again below.
    pressSave(*b);
    EXPECT_EQ(count("bill"), 1);
    // The handler is set before the save key because the dialog opens and closes within that key
    // press.
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmnewbillno"), [](QDialog* d) {
        auto* f = static_cast<billing::frmnewbillno*>(d);
        Keyboard::fill(f->txtnewno, QStringLiteral("X2"));
        Keyboard::pressButton(f->Command1);
    });
    pressSave(*b);
    EXPECT_EQ(b->lastSavedBillNo(), QStringLiteral("X2"));
    EXPECT_EQ(count("bill"), 2);
    EXPECT_EQ(count("billtr", "billno = 'X2'"), 1);
}

TEST_F(BillFormTest, RenumberingMovesOnlyTheRowsOfThatBillType)
{
    // A sale and a purchase share the number B1, so a change that looked at the number alone would
    // move the purchase's rows too.
    for (const char* ftype : {"SALE", "PURC"}) {
        auto b = openForm(QString::fromLatin1(ftype));
        enter(*b, QStringLiteral("B1"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
        pressSave(*b);
        ASSERT_FALSE(b->lastSavedBillNo().isEmpty()) << script().messages().join('\n').toStdString();
    }
    auto r = openForm(QStringLiteral("SALE"), QStringLiteral("B1"), true);
    activate(*r);
    focus(*r, r->cno);
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmnewbillno"), [](QDialog* d) {
        auto* f = static_cast<billing::frmnewbillno*>(d);
        Keyboard::fill(f->txtnewno, QStringLiteral("B7"));
        Keyboard::pressButton(f->Command1);
    });
    // Alt+F12 asks for the new number and moves the saved rows at once; no save key follows.
    QTest::keyClick(r->cno, Qt::Key_F12, Qt::AltModifier);
    for (const char* t : {"bill", "billtr", "billhd", "accounts"}) {
        // Above zero rather than an exact count, since the tables hold different numbers of rows
        // for one bill. Head rows are expected even though both heads are zero here.
        EXPECT_GT(count(QString::fromLatin1(t), "billno = 'B7' and tc = 'SA'"), 0) << t;
        EXPECT_EQ(count(QString::fromLatin1(t), "billno = 'B1' and tc = 'SA'"), 0) << t;
        EXPECT_GT(count(QString::fromLatin1(t), "billno = 'B1' and tc = 'PU'"), 0) << t;
    }
}

// The counter row holds the last number taken, not the next free one: SA000010 makes the form take
// SA000011 and store it as taken.
TEST_F(BillFormTest, CounterNumbersAreTakenCorrectedAndGivenBackWhenNotSaved)
{
    setSetting("syiscounter", "Y");
    conn().execute("insert into billseries (code, name, tc) values ('SA', 'Sales', 'SA')");
    conn().execute("insert into ccounter (code, cvalue) values ('SA', 'SA000010')");
    // Prepares the answer to the counter dialog, so it is called before the number box gets the
    // focus. An empty text accepts the counter as shown; any other text is typed over it.
    auto take = [this](const QString& corrected) {
        Keyboard::answerByKeysOn(script(), QStringLiteral("FRMSETCOUNTER"), [corrected](QDialog* d) {
            auto* f = static_cast<billing::FRMSETCOUNTER*>(d);
            EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("SA"));
            if (!corrected.isEmpty())
                Keyboard::fill(f->txtcounter, corrected);
            Keyboard::pressButton(f->Command1);
        });
    };
    // Reads the table afresh on each call; trimming keeps padding blanks in the column out of the
    // comparison.
    auto counter = [this] { return common::toText(conn().scalar("select cvalue from ccounter where code = 'SA'")).trimmed(); };

    take(QString());
    auto b = openForm(QStringLiteral("SALE"));
    b->lastseries = QStringLiteral("SA");
    activate(*b);
    focus(*b, b->bno);
    EXPECT_EQ(b->bno->text(), QStringLiteral("SA000011"));
    EXPECT_EQ(counter(), QStringLiteral("SA000011"));
    // Cancelling a bill that was never saved puts the counter back by one, so the number can be
    // taken again.
    Keyboard::pressButton(b->cancbt);
    EXPECT_EQ(counter(), QStringLiteral("SA000010"));

    // The user corrects the counter; the correction is kept and followed.
    take(QStringLiteral("SA000100"));
    auto c = openForm(QStringLiteral("SALE"));
    c->lastseries = QStringLiteral("SA");
    activate(*c);
    focus(*c, c->bno);
    // The correction counts as the last number taken, so SA000100 gives SA000101.
    EXPECT_EQ(c->bno->text(), QStringLiteral("SA000101"));
    // The fields are filled one by one here because enter would type its own number over the one
    // from the counter.
    focus(*c, c->cno);
    QTest::keyClicks(c->cno, QStringLiteral("PARTY"));
    focus(*c, c->sac);
    QTest::keyClicks(c->sac, QStringLiteral("SALES"));
    c->setLine(1, QStringLiteral("I1"), 1, 10);
    pressSave(*c);
    EXPECT_EQ(c->lastSavedBillNo(), QStringLiteral("SA000101"));
    // Once the bill is saved its number is used: giving it back must do nothing, or the next bill
    // would be offered SA000101 again.
    c->CANCELBILLNO();
    EXPECT_EQ(counter(), QStringLiteral("SA000101"));
}

TEST_F(BillFormTest, NarrationAndCommentsAreSavedWithTheBill)
{
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    // The apostrophe and the semicolon would break a statement built by joining text, so they must
    // come through every table unchanged.
    script().onModal(QStringLiteral("frmbillnarr"), [](QDialog* d) {
        auto* f = static_cast<billing::frmbillnarr*>(d);
        f->Text1->setPlainText(QStringLiteral("Sent by road; O'Brien's order"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    script().onModal(QStringLiteral("frmbillcomm"), [](QDialog* d) {
        auto* f = static_cast<billing::frmbillcomm*>(d);
        f->header->setPlainText(QStringLiteral("Handle with care"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_EQ(b->narration, QStringLiteral("Sent by road; O'Brien's order"));
    pressSave(*b);
    EXPECT_EQ(common::toText(conn().scalar("select billdesc from bill")), QStringLiteral("Sent by road; O'Brien's order"));
    // The comments box holds formatted text, so what is stored may carry markup around the words;
    // hence contains and not an exact comparison.
    EXPECT_TRUE(common::toText(conn().scalar("select billcomm from bill")).contains(QStringLiteral("Handle with care")));
    // With no discount and no packing the voucher has two lines, party and sales, and each carries
    // the narration.
    EXPECT_EQ(count("accounts", "narr = ?", {QStringLiteral("Sent by road; O'Brien's order")}), 2);

    // Reloaded, the texts come back for the next edit.
    auto r = openForm(QStringLiteral("SALE"), QStringLiteral("SA0001"), true);
    activate(*r);
    focus(*r, r->cno);
    EXPECT_EQ(r->narration, QStringLiteral("Sent by road; O'Brien's order"));
}

// The text dialogs by keys: a Ctrl macro types its text into the narration;
// in the comments Ctrl and a key load the file the macro names, and &Font
// and &Color set the selection's font and colour.
TEST_F(BillFormTest, KeyMacrosTypeIntoTheNarrationAndLoadFilesIntoTheComments)
{
    common::createOrAlterTable(first::schema::columns_macrotable_1(), QStringLiteral("macrotable"));
    const QString file = QDir(qEnvironmentVariable("VQSTORE_HOME")).filePath(QStringLiteral("care.txt"));
    {
        // The inner block closes the file, so its text is on disk before the macro loads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Handle with care");
    }
    // Two macros of the same kind that differ in their description: one holds the text to type,
    // the other the path of the file just written.
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('CTRL', 'A', 'Sterile pad')");
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('CTRL', 'B', ?)", {file});
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
    vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("frmbillnarr"), [](QDialog* d) {
        vqtest::Keyboard::type(QStringLiteral("Sent with "));
        vqtest::Keyboard::press(Qt::Key_A, Qt::ControlModifier);
        vqtest::Keyboard::pressButton(d, "okbt");
    });
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_EQ(b->narration, QStringLiteral("Sent with Sterile pad"));
    // Left with Esc, the narration stays as it was.
    vqtest::Keyboard::answerByKeys(script(), QStringLiteral("frmbillnarr"), [] {
        vqtest::Keyboard::type(QStringLiteral(" and more"));
        vqtest::Keyboard::esc();
    });
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_EQ(b->narration, QStringLiteral("Sent with Sterile pad"));

    // The answers to the font and colour dialogs are laid ready first, since both open from
    // buttons inside the comments dialog.
    script().answerFont(QFont(QStringLiteral("Courier"), 14));
    script().answerColor(QColor(255, 0, 0));
    QString font, html;
    vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("frmbillcomm"), [&](QDialog* d) {
        auto* c = static_cast<billing::frmbillcomm*>(d);
        vqtest::Keyboard::press(Qt::Key_B, Qt::ControlModifier);
        // Ctrl+End and then Ctrl+Shift+Home select the whole loaded text, so the font and the
        // colour have something to apply to.
        vqtest::Keyboard::press(Qt::Key_End, Qt::ControlModifier);
        vqtest::Keyboard::press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        vqtest::Keyboard::pressButton(d, "hfont");
        EXPECT_EQ(vqtest::Keyboard::focused(), c->header);
        vqtest::Keyboard::pressButton(d, "hcolor");
        // Copied out while the dialog is open; the checks after the key press use the copies and
        // not the dialog's box.
        font = c->header->currentFont().family();
        html = c->header->toHtml();
        vqtest::Keyboard::pressButton(d, "okbt");
    });
    vqtest::Keyboard::press(Qt::Key_F8);
    EXPECT_EQ(font, QStringLiteral("Courier"));
    EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"))) << html.toStdString();
    EXPECT_TRUE(b->comments.contains(QStringLiteral("Handle with care"))) << b->comments.toStdString();
}

TEST_F(BillFormTest, SaveAndPreviewPrintsTheBillJustSavedFromTheBillTables)
{
    QString printed;
    // The printer is set for the class and not for one form, and it refers to a local variable, so
    // it is cleared again after the key press.
    Bills::setPrinter([&](const QString& billno, const QString& tc, const QString&) {
        printed = billing::billText(billno, tc);
    });
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 2, 100}, {"I2", 1, 20}}, 10, 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    Bills::setPrinter({});
    // The first two lines of the print are left out of the comparison. The rest adds up from the
    // saved rows: 200 + 20 - 22 + 5 = 203.
    EXPECT_EQ(printed.split('\n').mid(2).join('\n'),
              QStringLiteral("1 I1 Item I1 2 100.00 200.00\n2 I2 Item I2 1 20.00 20.00\nDISC 22.00\nPACK 5.00\nNet 203.00\n"));
}

TEST_F(BillFormTest, NextAndPreviousBillOpenThroughTheLauncherInTextOrder)
{
    // Saved in the opposite of text order: "SA10" sorts first because 1 comes before 9. Following
    // the order of entry or the numeric value would therefore open the wrong bill.
    for (const char* no : {"SA9", "SA10"}) {
        auto b = openForm(QStringLiteral("SALE"));
        enter(*b, QString::fromLatin1(no), QStringLiteral("SALES"), {{"I1", 1, 10}}, 0, 0);
        pressSave(*b);
        ASSERT_EQ(b->lastSavedBillNo(), QString::fromLatin1(no));
    }
    QStringList opened;
    Bills::setLauncher([&](const QString& tc, const QString& billno) { opened << tc + QLatin1Char(' ') + billno; });
    auto r = openForm(QStringLiteral("SALE"), QStringLiteral("SA10"), true);
    activate(*r);
    focus(*r, r->cno);
    Keyboard::pressButton(r->Command3);   // "SA9" sorts after "SA10"
    auto last = openForm(QStringLiteral("SALE"), QStringLiteral("SA9"), true);
    activate(*last);
    focus(*last, last->cno);
    Keyboard::pressButton(last->Command3);
    // At the end of the series the button shows a message and opens nothing, so the launcher's
    // list holds just the two real moves.
    EXPECT_EQ(script().lastMessage().text, QStringLiteral(" This is LAST Record"));
    Keyboard::pressButton(last->Command4);
    Bills::setLauncher({});
    EXPECT_EQ(opened, (QStringList{"SA SA9", "SA SA10"}));
}

TEST_F(BillFormTest, ModifyBillAmountsScalesRatesAmountsAndHeads)
{
    auto b = openForm(QStringLiteral("SALE"));
    // 200 + 37.50 + 5 of packing give a net of 242.50; the factors below act on the packing head
    // as well as on the rates.
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 2, 100}, {"I2", 3, 12.5}}, 0, 5);
    // Ctrl+F11 opens the frame with the focus on the operation; its first
    // letter chooses it, Enter moves to the factor.
    auto scale = [&](const char* op, const char* factor) {
        activate(*b);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(Keyboard::focused(), b->combmultdiv);
        // The arrows choose the operation (Multiply By above Divide By).
        Keyboard::press(*op == 'D' ? Qt::Key_Down : Qt::Key_Up);
        Keyboard::enter();
        ASSERT_EQ(Keyboard::focused(), b->zuBillmult);
        Keyboard::retype(QString::fromLatin1(factor));
        Keyboard::pressButton(b->cmdmultok);
        // A refused factor leaves the frame open, and Back closes it so that the next call starts
        // afresh. isHidden asks for the frame's own state, whether or not its window is showing.
        if (!b->frmmultdiv->isHidden())
            Keyboard::pressButton(b->cmdBAckMult);
    };
    scale("M", "0");
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Multiply/Divide cannot be Zero"));
    EXPECT_DOUBLE_EQ(b->netAmount(), 242.5);
    scale("M", "2");
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 2 200 400.00", "I2 3 25 75.00"}));
    EXPECT_DOUBLE_EQ(common::toDouble(b->heads().item(QStringLiteral("PACK")).cntVal->text()), 10);
    EXPECT_DOUBLE_EQ(b->netAmount(), 485);
    // Divides the doubled figures, not the first ones: 400, 75 and 10 become 100, 18.75 and 2.50,
    // together 121.25.
    scale("D", "4");
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 2 50 100.00", "I2 3 6.25 18.75"}));
    EXPECT_DOUBLE_EQ(b->netAmount(), 121.25);

    // The same through its frame: Ctrl+F11 shows it where the key puts it,
    // Ok without a factor keeps it open, Ok with one scales and hides it,
    // and Back hides it changing nothing.
    auto ctrlF11 = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ControlModifier);
        QApplication::processEvents();
    };
    ctrlF11();
    ASSERT_FALSE(b->frmmultdiv->isHidden());
    // Whole-number division: the frame stands at 66, 333.
    EXPECT_EQ(b->frmmultdiv->pos(), QPoint(1000 / 15, 5000 / 15));
    EXPECT_EQ(b->lastSavedBillNo(), QString());   // F11 with Ctrl held does not save
    // An empty factor is refused with the same message as a zero.
    b->zuBillmult->clear();
    QTest::mouseClick(b->cmdmultok, Qt::LeftButton);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Multiply/Divide cannot be Zero"));
    EXPECT_FALSE(b->frmmultdiv->isHidden());
    b->combmultdiv->setCurrentText(QStringLiteral("Divide By"));
    b->zuBillmult->setText(QStringLiteral("5"));
    QTest::mouseClick(b->cmdmultok, Qt::LeftButton);
    EXPECT_TRUE(b->frmmultdiv->isHidden());
    // Rates of 50 and 6.25 divided by 5 give 10 and 1.25, and the amounts follow from the
    // quantities: 2 at 10 is 20, 3 at 1.25 is 3.75.
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 2 10 20.00", "I2 3 1.25 3.75"}));
    ctrlF11();
    ASSERT_FALSE(b->frmmultdiv->isHidden());
    QTest::mouseClick(b->cmdBAckMult, Qt::LeftButton);
    EXPECT_TRUE(b->frmmultdiv->isHidden());
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 2 10 20.00", "I2 3 1.25 3.75"}));
}

// The factor is a figure above zero typed whole: a text that is no such
// figure is refused on its box, by Tab or by Alt+O, and no rate moves; Alt+O
// is the frame's Ok while it shows, not the Other Information page. "1e+02"
// multiplied every rate by 100, "0,500" by 500 and "-2" made them negative.
TEST_F(BillFormTest, ModifyBillAmountsTakesOnlyAFactorTypedAsAFigure)
{
    auto b = openForm(QStringLiteral("SALE"));
    enter(*b, QStringLiteral("SA0001"), QStringLiteral("SALES"), {{"I1", 2, 100}, {"I2", 3, 12.5}}, 0, 0);
    const QStringList lines = linesOf(*b);
    activate(*b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(Keyboard::focused(), b->combmultdiv);
    // Enter keeps the operation the frame opens with, which is multiplying: the factor 2 at the
    // end doubles the rates.
    Keyboard::enter();
    ASSERT_EQ(Keyboard::focused(), b->zuBillmult);
    // Remembered because Alt+O also belongs to a page of the form; an unchanged index shows that
    // the key reached the frame.
    const int page = b->tab1->currentIndex();
    for (const char* typed : {"1e+02", "1E+01", "0,500", "-2", "1e1", "12,50", "1,0"})
        for (bool byOk : {true, false}) {
            SCOPED_TRACE(std::string(typed) + (byOk ? " Alt+O" : " Tab"));
            Keyboard::focusOn(b->zuBillmult);
            Keyboard::retype(QString::fromLatin1(typed));
            // Earlier messages are dropped, so the count of one below belongs to this attempt
            // alone and a second message for the same refusal would show.
            script().clearRecords();
            if (byOk)
                Keyboard::press(Qt::Key_O, Qt::AltModifier);
            else
                Keyboard::tab();
            EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
            EXPECT_EQ(Keyboard::focused(), b->zuBillmult) << Keyboard::focusPath().toStdString();
            // The refused text stays in the box fully selected, so the next typing replaces it.
            EXPECT_EQ(b->zuBillmult->selectedText(), QString::fromLatin1(typed));
            EXPECT_FALSE(b->frmmultdiv->isHidden());
            EXPECT_EQ(b->tab1->currentIndex(), page);
            EXPECT_EQ(linesOf(*b), lines);
        }
    // Typed over the last refused text without moving the focus, as a user would correct it.
    Keyboard::retype(QStringLiteral("2"));
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(b->frmmultdiv->isHidden());
    EXPECT_EQ(b->tab1->currentIndex(), page);
    // Exactly twice the first rates: none of the refused factors left a trace.
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 2 200 400.00", "I2 3 25 75.00"}));
}
