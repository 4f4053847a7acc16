// What the document forms refuse, and how: a failed save says why after the
// rollback and keeps the entry, numbers never clash, a delete is a
// manager's, a cell the column does not let the clerk change takes no key,
// typed quotes are data.
#include "tcdoc_fixture.h"

#include "DocumentPages.h"
#include "documents/storedocs/DocItems.h"
#include "GridKeys.h"
#include <tuple>

using namespace tcdoctest;

namespace {

class TcDocFaults : public TcDocTest {};

TEST_F(TcDocFaults, AFailedSaveSaysWhyAndKeepsTheEntryOnScreen)
{
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("30"));
    const QStringList before = snapshot();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    // The stock rule of the posting core refused it; nothing was written.
    ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    EXPECT_FALSE(messages().first().contains(QStringLiteral("Entries saved")));
    EXPECT_TRUE(messages().first().contains(QStringLiteral("N1"))) << messages().first().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(f->isEntry());
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), "N1");
    EXPECT_EQ(f->lineRecords().count(), 1);
    // Put right, the same entry saves: F9 back to the grid, on to the quantity.
    script().clearRecords();
    Keyboard::focusOn(f->CMDOK);
    Keyboard::press(Qt::Key_F9);
    ASSERT_EQ(Keyboard::focused(), f->MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(f->MSHFlexGrid1->col(), 0);
    for (int i = 0; i < 4; ++i)
        Keyboard::press(Qt::Key_Right);
    Keyboard::typeEnter(QStringLiteral("2"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(stock(QStringLiteral("N1")), 18);
}

// The core refuses the second line: its text is the one box, and the
// cursor waits on that line's quantity, on the Items page whichever page
// was shown.
TEST_F(TcDocFaults, ARefusedLineGetsTheCursorAndOneBox)
{
    conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('N2', 'BANDAGE', 'G1', 2, 0)");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, taxp, gcode, storedate) "
                   "values ('GR2', 'PU', 'R', 1, 'N2', 9, 2, 18, 0, 'S1', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    for (const auto& page : vqtest::kDocumentPages) {
        SCOPED_TRACE(page.page);
        frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
        begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
        typeLine(QStringLiteral("N1"), QStringLiteral("3"));
        for (int i = 0; i < 8 && Keyboard::focused() != f->add; ++i)
            Keyboard::enter();
        ASSERT_EQ(Keyboard::focused(), f->add) << Keyboard::focusPath().toStdString();
        Keyboard::enter();
        typeLine(QStringLiteral("N2"), QStringLiteral("40"));
        // The cursor left on the first line before OK.
        Keyboard::press(Qt::Key_F9);
        ASSERT_EQ(f->MSHFlexGrid1->row(), 1);
        Keyboard::press(page.key);
        ASSERT_EQ(f->tab1->currentIndex(), page.index);
        const QStringList before = snapshot();
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
        EXPECT_TRUE(messages().first().contains(QStringLiteral("N2"))) << messages().first().toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(f->isEntry());
        EXPECT_EQ(f->tab1->currentIndex(), 0);
        EXPECT_EQ(f->MSHFlexGrid1->row(), 2);
        EXPECT_EQ(f->MSHFlexGrid1->col(), f->columns().item(QStringLiteral("qty")).ColIndex);
        EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
        delete f;
    }
}

TEST_F(TcDocFaults, NumbersGoOnPerStoreAndNeverClash)
{
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("1"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    script().clearRecords();
    // Another store's higher number does not move this store's series.
    conn().execute("insert into StoreBill (billno, tc, gcode, acode) values ('DI0050', 'DI', 'S2', 'D1')");
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(f->bno->text(), "DI0002");
    // Another desk saves the offered number first: this one takes the next.
    conn().execute("insert into StoreBill (billno, tc, gcode, acode) values ('DI0002', 'DI', 'S1', 'D1')");
    Keyboard::tab();
    Keyboard::tab();
    Keyboard::retype(QStringLiteral("D1"));
    Keyboard::tab();
    tabIntoGrid(*f);
    typeLine(QStringLiteral("N1"), QStringLiteral("1"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(f->bno->text(), "DI0003");
    EXPECT_EQ(number("select count(*) from StoreBillTr where billno = 'DI0003'"), 1);
    script().clearRecords();

    // A typed number that any document holds is refused, never overwritten.
    frmTcDoc* r = open(QStringLiteral("frmSTORE"), QStringLiteral("DR"));
    begin(*r, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("1"));
    const QStringList before = snapshot();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("saved already"))) << messages().first().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(r->isEntry());
}

TEST_F(TcDocFaults, DeletingADocumentIsAManagersWork)
{
    frmTcDoc* f = open(QStringLiteral("frmjob"), QStringLiteral("FI"));
    begin(*f, QStringLiteral("FI0001"), QStringLiteral("J1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("2"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved")));
    script().clearRecords();
    gUserRole = QStringLiteral("CLERK");
    f = open(QStringLiteral("frmjob"), QStringLiteral("FI"), QStringLiteral("FI0001"));
    const QStringList before = snapshot();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Manager"))) << messages().first().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(TcDocFaults, ACellTheColumnDoesNotLetTheClerkChangeTakesNoKey)
{
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    Keyboard::typeEnter(QStringLiteral("N1"));
    // Enter on the item cell went on to the quantity, past what it fills.
    EXPECT_EQ(f->MSHFlexGrid1->col(), 4);
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 1), "GAUZE ROLL");
    for (int i = 0; i < 3; ++i)
        Keyboard::press(Qt::Key_Left);
    ASSERT_EQ(f->MSHFlexGrid1->col(), 1);
    Keyboard::type(QStringLiteral("x"));
    EXPECT_EQ(f->MSHFlexGrid1->activeEditor(), nullptr);
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 1), "GAUZE ROLL");
    // A line is begun in its item cell: a quantity on an empty row takes nothing.
    f->MSHFlexGrid1->setRows(3);
    f->MSHFlexGrid1->setRowCol(2, 4);
    Keyboard::type(QStringLiteral("5"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 4), "");
    // Esc puts an open editor away without writing it.
    f->MSHFlexGrid1->setRowCol(1, 4);
    Keyboard::type(QStringLiteral("9"));
    ASSERT_NE(f->MSHFlexGrid1->activeEditor(), nullptr);
    Keyboard::esc();
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 4), "0");
    EXPECT_TRUE(f->isVisible());
}

TEST_F(TcDocFaults, TypedQuotesAreStoredAsTyped)
{
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::retype(QStringLiteral("DI'01"));
    Keyboard::tab();
    Keyboard::tab();
    Keyboard::retype(QStringLiteral("D1"));
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f->txtindent);
    const QString typed = QStringLiteral("D'Souza'; drop t--");
    Keyboard::retype(typed);
    // From the header one Tab goes into the grid.
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f->MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
    typeLine(QStringLiteral("N1"), QStringLiteral("1"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(text("select pbillno from StoreBill where billno = ?", {QStringLiteral("DI'01")}), typed);
    EXPECT_EQ(number("select count(*) from StoreBillTr where billno = ?", {QStringLiteral("DI'01")}), 1);
}

} // namespace

namespace {

// A stored document edited: F6 clears a line, which the save leaves out,
// F7 gives the narration, the other line's quantity changes; the stock
// follows, and a save of what was loaded changes nothing.
TEST_F(TcDocFaults, AnEditRewritesTheLinesItHoldsAndNothingElse)
{
    conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('N2', 'BANDAGE', 'G1', 2, 0)");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, taxp, gcode, storedate) "
                   "values ('GR2', 'PU', 'R', 1, 'N2', 9, 2, 18, 0, 'S1', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("3"));
    // On past the rate, amount and group (Enter opens a cell, Enter leaves
    // it) to the item Add, which begins line 2.
    for (int i = 0; i < 8 && Keyboard::focused() != f->add; ++i)
        Keyboard::enter();
    ASSERT_EQ(Keyboard::focused(), f->add) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    ASSERT_NE(f->MSHFlexGrid1->activeEditor(), nullptr);
    EXPECT_EQ(f->MSHFlexGrid1->row(), 2);
    typeLine(QStringLiteral("N2"), QStringLiteral("4"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    script().clearRecords();
    EXPECT_EQ(stock(QStringLiteral("N2")), 5);

    // Edit and save unchanged: the rows stay as they are.
    const QStringList stored = snapshot();
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(f->isEntry());
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(snapshot(), stored);
    script().clearRecords();

    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    Keyboard::press(Qt::Key_F9);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F6);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Are you sure you want to delete the entry GAUZE ROLL")));
    EXPECT_EQ(f->MSHFlexGrid1->cellBackColorAt(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(std::pair(f->MSHFlexGrid1->row(), f->MSHFlexGrid1->col()), std::pair(2, 0));
    EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    for (int i = 0; i < 4; ++i)
        Keyboard::press(Qt::Key_Right);
    Keyboard::typeEnter(QStringLiteral("6"));
    script().answerInput(QStringLiteral("For ward 7"));
    Keyboard::press(Qt::Key_F7);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
    EXPECT_EQ(number("select count(*) from StoreBillTr where billno = 'DI0001'"), 1);
    EXPECT_EQ(text("select icode from StoreBillTr where billno = 'DI0001'"), "N2");
    EXPECT_EQ(number("select sno from StoreBillTr where billno = 'DI0001'"), 1);
    EXPECT_EQ(text("select billdesc from StoreBill where billno = 'DI0001'"), "For ward 7");
    EXPECT_EQ(stock(QStringLiteral("N1")), 20);
    EXPECT_EQ(stock(QStringLiteral("N2")), 3);
}

} // namespace

namespace {

// Deleting a return whose goods went out since would leave the stock below
// zero: the stock rule refuses it, and nothing is deleted.
TEST_F(TcDocFaults, ADeleteTheStockCannotGiveIsRefused)
{
    conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('N3', 'SWAB', 'G1', 1, 0)");
    frmTcDoc* r = open(QStringLiteral("frmSTORE"), QStringLiteral("DR"));
    begin(*r, QStringLiteral("DR0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N3"), QStringLiteral("5"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    frmTcDoc* i = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*i, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N3"), QStringLiteral("4"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), (QStringList{"Entries saved", "Entries saved"}));
    script().clearRecords();
    delete i;
    Keyboard::activate(r);
    const QStringList before = snapshot();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(messages().size(), 2) << messages().join('|').toStdString();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("N3"))) << messages().last().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stock(QStringLiteral("N3")), 1);
    EXPECT_TRUE(r->isVisible());
}

// A job number typed that is stored already is offered for viewing; Yes
// shows it, and its save rewrites it rather than adding a second one.
TEST_F(TcDocFaults, AStoredJobNumberTypedShowsThatJob)
{
    frmTcDoc* f = open(QStringLiteral("frmjob"), QStringLiteral("FI"));
    begin(*f, QStringLiteral("FI0001"), QStringLiteral("J1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("2"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved")));
    script().clearRecords();
    f = open(QStringLiteral("frmjob"), QStringLiteral("FI"));
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(f->bno->text(), "FI0002");
    Keyboard::retype(QStringLiteral("FI0001"));
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::tab();
    ASSERT_EQ(messages(), QStringList{"The code alreAdy exists Do u wish to see the existing record"});
    EXPECT_EQ(f->cno->text(), "J1");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), "N1");
    EXPECT_FALSE(f->bno->isEnabled());
    script().clearRecords();
    tabIntoGrid(*f);
    for (int i = 0; i < 2; ++i)
        Keyboard::press(Qt::Key_Right);
    Keyboard::typeEnter(QStringLiteral("5"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
    EXPECT_EQ(number("select count(*) from StoreBill where tc = 'FI'"), 1);
    EXPECT_EQ(number("select qty from StoreBillTr where billno = 'FI0001'"), 5);
    EXPECT_EQ(stock(QStringLiteral("N1")), 15);
}

} // namespace

namespace {

// With item choice by group ("syfrgrpwise"), the item Add shows the groups
// first and then waits for the item of the new line.
TEST_F(TcDocFaults, GroupWiseAddShowsTheGroupsFirst)
{
    gSettings.add(common::syprop{QStringLiteral("syfrgrpwise"), QStringLiteral(" y "), QStringLiteral("syfrgrpwise")});
    conn().execute("insert into IGROUP (code, name) values ('G1', 'Dressings')");
    frmTcDoc* f = open(QStringLiteral("frmjob"), QStringLiteral("FI"));
    begin(*f, QStringLiteral("FI0001"), QStringLiteral("J1"));
    Keyboard::focusOn(f->add);
    Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::enter(); });
    Keyboard::enter();
    EXPECT_EQ(script().pendingAnswers(), 0);   // the group list was shown
    ASSERT_NE(f->MSHFlexGrid1->activeEditor(), nullptr);
    EXPECT_EQ(f->MSHFlexGrid1->row(), 1);
    typeLine(QStringLiteral("N1"), QStringLiteral("2"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 1), "GAUZE ROLL");
    EXPECT_EQ(f->lineRecords().count(), 1);
}

// An open entry goes only when the clerk says so: Esc and the close box ask,
// No the default; a browsed document closes at once.
TEST_F(TcDocFaults, LeavingAnOpenEntryAsksFirst)
{
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("3"));
    ASSERT_EQ(f->MSHFlexGrid1->activeEditor(), nullptr);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::esc();
    ASSERT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), "N1");
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(messages().size(), 1);
    // Saved, the browsed document closes without a word.
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
    script().clearRecords();
    Keyboard::esc();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// The figures of a job-work issue and a department issue under a clerk's
// slips: a letter (dropped, the box opened on the figure), a point, a sign,
// a space or Backspace on Qty and Rate of
// the filled line, each followed by Enter (Tab, Esc),
// keeps every figure, shows no message, and the document saves as typed.
// Enter on the Rate opens it on its figure selected, so a digit typed then
// replaces it. A lone point left in the box showed "'.' is not a number".
TEST_F(TcDocFaults, AKeyThatIsNoFigureKeepsTheLinesFigures)
{
    const vqtest::FigureLetterRule dropped{vqtest::FigureLetter::Dropped};
    for (const auto& [form, tc, no, account] : {std::tuple("frmjob", "FI", "FI0001", "J1"),
                                                std::tuple("frmSTORE", "DI", "DI0001", "D1")}) {
        SCOPED_TRACE(tc);
        frmTcDoc* f = open(QString::fromLatin1(form), QString::fromLatin1(tc));
        ASSERT_NE(f, nullptr);
        begin(*f, QString::fromLatin1(no), QString::fromLatin1(account));
        typeLine(QStringLiteral("N1"), QStringLiteral("3"));
        ui::FlexGrid* g = f->MSHFlexGrid1;
        if (g->activeEditor())
            Keyboard::esc();
        int qty = -1, rate = -1;
        for (int c = 0; c < g->cols(); ++c) {
            const QString caption = g->textMatrix(0, c).trimmed();
            if (caption.compare(QLatin1String("Qty"), Qt::CaseInsensitive) == 0
                || caption.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
                qty = c;
            if (g->textMatrix(0, c).trimmed().compare(QLatin1String("Rate"), Qt::CaseInsensitive) == 0)
                rate = c;
        }
        ASSERT_GE(qty, 0);
        ASSERT_GE(rate, 0);
        ASSERT_EQ(g->textMatrix(1, qty), "3");
        script().clearRecords();
        const auto goTo = [g](int row) { return [g, row](int col) { vqtest::cellByKeys(g, row, col); }; };
        vqtest::figuresStayUnderSlips(g, 1, {qty, rate}, goTo(1));
        // Enter on the rate, then a figure: the figure replaces the rate.
        vqtest::cellByKeys(g, 1, rate);
        vqtest::clerkPause();
        Keyboard::enter();
        ASSERT_NE(g->activeEditor(), nullptr) << Keyboard::focusPath().toStdString();
        Keyboard::type(QStringLiteral("6"));
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), "6");
        Keyboard::enter();
        EXPECT_EQ(common::toDouble(g->textMatrix(1, rate)), 6);
        EXPECT_EQ(messages(), QStringList{}) << messages().join('|').toStdString();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
        EXPECT_EQ(number("select count(*) from StoreBillTr where billno = ?", {QString::fromLatin1(no)}), 1);
        EXPECT_EQ(number("select qty from StoreBillTr where billno = ?", {QString::fromLatin1(no)}), 3);
        EXPECT_EQ(number("select rate from StoreBillTr where billno = ?", {QString::fromLatin1(no)}), 6);
        EXPECT_EQ(number("select amt from StoreBillTr where billno = ?", {QString::fromLatin1(no)}), 18);
        script().clearRecords();
        delete f;
    }
}

} // namespace
