// The posted purchase typed from the keyboard only: the date typed with
// separators, supplier and purchase account, three lines (batches with their
// expiry typed with separators, quantities with decimals), saved with Alt+O
// while the last rate is still in its editor, and the rows read back.
#include "purchase_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "common/globals.h"
#include "common/settings.h"

#include <QDateEdit>
#include <QPointer>
#include <QTableView>
#include <QTabWidget>

using namespace purchasetest;
using vqtest::Keyboard;

namespace {

// Tab on until the named control holds the focus.
bool tabTo(const QString& name)
{
    for (int i = 0; i < 20 && Keyboard::focusPath().section('/', -1) != name; ++i)
        Keyboard::tab();
    return Keyboard::focusPath().section('/', -1) == name;
}

} // namespace

TEST_F(PurchaseTest, PostedPurchaseTypedFromTheKeyboardIsWhatIsSaved)
{
    // Quantities are kept to three decimals.
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QStringLiteral("3");
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->Frame3->isVisible());
    // Add puts the grid's cursor on the first line's code.
    EXPECT_EQ(form->MSHFlexGrid1->row(), 1);
    EXPECT_EQ(form->MSHFlexGrid1->col(), frmGRN::colCode);
    form->zuDate1->setFocus();
    Keyboard::type("02-04-2024");
    Keyboard::tab();
    EXPECT_EQ(form->zuDate1->date(), QDate(2024, 4, 2));
    ASSERT_TRUE(tabTo("cno")) << Keyboard::focusPath().toStdString();
    Keyboard::type("SUPP");
    ASSERT_TRUE(tabTo("sac")) << Keyboard::focusPath().toStdString();
    Keyboard::type("PURCH");
    ui::FlexGrid* g = form->MSHFlexGrid1;
    for (int i = 0; i < 25 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();

    const struct {
        const char* code;
        const char* batch;
        const char* expiry;
        const char* qty;
        const char* rate;
    } lines[] = {{"I1", "B1", "31/12/2027", "2.5", "20"}, {"N1", "", "", "1.25", "5"}, {"I1", "B2", "30-Jun-2028", "3", "20"}};
    int r = 1;
    for (const auto& l : lines) {
        SCOPED_TRACE(r);
        ASSERT_EQ(g->row(), r) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(g->col(), frmGRN::colCode) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(g->textMatrix(r, frmGRN::colCode), l.code) << script().messages().join('|').toStdString();
        if (*l.batch) {
            for (int i = 0; i < 4 && g->col() != frmGRN::colBatch; ++i)
                Keyboard::enter();
            ASSERT_EQ(g->col(), frmGRN::colBatch) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(l.batch);
            ASSERT_EQ(g->col(), frmGRN::colExpiry) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(l.expiry);
        }
        for (int i = 0; i < 6 && g->col() != frmGRN::colQty; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), frmGRN::colQty) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(l.qty);
        ASSERT_EQ(g->col(), frmGRN::colRate) << Keyboard::focusPath().toStdString();
        Keyboard::type(l.rate);
        if (r < 3) {
            Keyboard::enter();
            for (int i = 0; i < 12 && g->row() == r; ++i)
                Keyboard::enter();
        }
        ++r;
    }
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the last rate still in its editor
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    const QString no = form->bno->text();
    db::Recordset rs = conn().openRecordset(
        "select icode, codefld1, qty, rate, expdt, storedate from StoreBillTr where billno = ? order by sno",
        db::CursorType::Static, db::LockType::ReadOnly, {no});
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                        QString::number(common::toDouble(rs.value(2))), QString::number(common::toDouble(rs.value(3))),
                        rs.value(4).toDateTime().date().toString("yyyy-MM-dd"),
                        rs.value(5).toDateTime().date().toString("yyyy-MM-dd"));
    EXPECT_EQ(got.join('\n').toStdString(), "I1|B1|2.5|20|2027-12-31|2024-04-02\n"
                                            "N1||1.25|5|1899-12-30|2024-04-02\n"
                                            "I1|B2|3|20|2028-06-30|2024-04-02");
}

// The first key on every cell of a filled line and of the new line opens the
// cell's editor by the one rule of every grid (a code or a batch types on
// after its text, a figure takes a digit in its place and keeps its figure on
// any other key, with no message); a key that leaves its cell as it was
// changes no cell, and the bill saves as it was.
TEST_F(PurchaseTest, FirstKeysOnEveryCellFollowOneRuleAndChangeNothingTheyLeave)
{
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    form->zuDate1->setFocus();
    Keyboard::type("02-04-2024");
    Keyboard::tab();
    ASSERT_TRUE(tabTo("cno")) << Keyboard::focusPath().toStdString();
    Keyboard::type("SUPP");
    ASSERT_TRUE(tabTo("sac")) << Keyboard::focusPath().toStdString();
    Keyboard::type("PURCH");
    ui::FlexGrid* g = form->MSHFlexGrid1;
    for (int i = 0; i < 25 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, frmGRN::colCode);
    Keyboard::typeEnter("I1");
    for (int i = 0; i < 4 && g->col() != frmGRN::colBatch; ++i)
        Keyboard::enter();
    Keyboard::typeEnter("B1");
    Keyboard::typeEnter("31/12/2027");
    for (int i = 0; i < 6 && g->col() != frmGRN::colQty; ++i)
        Keyboard::enter();
    Keyboard::typeEnter("4");
    Keyboard::typeEnter("20");
    for (int i = 0; i < 12 && g->row() == 1; ++i)
        Keyboard::enter();
    ASSERT_EQ(g->row(), 2) << Keyboard::focusPath().toStdString();
    using vqtest::CellKind;
    const auto cells = {vqtest::KeyCell{frmGRN::colCode, CellKind::Text}, vqtest::KeyCell{frmGRN::colBatch, CellKind::Text},
                        vqtest::KeyCell{frmGRN::colQty, CellKind::Figure}, vqtest::KeyCell{frmGRN::colRate, CellKind::Figure},
                        vqtest::KeyCell{frmGRN::colDisc, CellKind::Figure}, vqtest::KeyCell{frmGRN::colMrp, CellKind::Figure},
                        vqtest::KeyCell{frmGRN::colTax, CellKind::Figure}};
    const auto figures = {vqtest::KeyCell{frmGRN::colQty, CellKind::Figure},
                          vqtest::KeyCell{frmGRN::colRate, CellKind::Figure},
                          vqtest::KeyCell{frmGRN::colMrp, CellKind::Figure},
                          vqtest::KeyCell{frmGRN::colTax, CellKind::Figure}};
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { g->setRowCol(row, col); };
        vqtest::firstKeysOpenByTheRule(g, row, cells, goTo, script());
        if (row == 1)
            vqtest::keysThatLeaveTheCellChangeNothing(g, row, figures, goTo, script());
    }
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    db::Recordset rs = conn().openRecordset("select icode, codefld1, qty, rate from StoreBillTr where billno = ?",
                                            db::CursorType::Static, db::LockType::ReadOnly, {form->bno->text()});
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << QStringLiteral("%1|%2|%3|%4")
                   .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                        QString::number(common::toDouble(rs.value(2))), QString::number(common::toDouble(rs.value(3))));
    EXPECT_EQ(got.join('\n').toStdString(), "I1|B1|4|20");
}

// F9 takes the cursor into the items from the header, also from the other
// information page.
TEST_F(PurchaseTest, F9PutsTheCursorInTheItems)
{
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(tabTo("cno")) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_F9);
    EXPECT_EQ(form->tab1->currentIndex(), 0);
    EXPECT_EQ(Keyboard::focused(), form->MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_F12);
    ASSERT_EQ(form->tab1->currentIndex(), 1);
    Keyboard::press(Qt::Key_F9);
    EXPECT_EQ(form->tab1->currentIndex(), 0);
    EXPECT_EQ(Keyboard::focused(), form->MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
}

// Esc and the close box ask before a typed bill goes (No the default); No
// keeps the window and what was typed, Yes closes it.
TEST_F(PurchaseTest, LeavingAnUnsavedBillAsksFirst)
{
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->Frame3->isVisible());
    typeBox(form->cno, "SUPP");
    Keyboard::focusOn(form->tpbillno);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::press(Qt::Key_Escape);
    ASSERT_EQ(messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cno->text(), "SUPP");
    script().answerMsg(ui::MsgResult::No);
    EXPECT_FALSE(form->close());
    const QPointer<QWidget> window = form.get();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // A closed window that deletes itself is gone.
    if (window.isNull())
        (void)form.release();
}
