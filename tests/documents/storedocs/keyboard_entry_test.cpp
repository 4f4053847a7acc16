// The store document windows typed from the keyboard only, as a clerk types:
// codes and quantities into the grid, the batch from the batch window, an
// expiry typed with separators, saved with the window's own keys.
#include "storedocs_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"
#include "documents/storedocs/register_storedocs.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class StoreDocKeys : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        // The code boxes open the pick list, whichever test ran before.
        controls::registerLookupDialogs();
        // Quantities are kept to three decimals.
        if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
            p->varval = QStringLiteral("3");
        else
            gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
    }
    // Opens the window of a kind and starts a new document with Alt+A.
    void startNew(frmStoreDoc& f, const QString& tc, const QString& dept)
    {
        f.tc = tc;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "zuDate1") << Keyboard::focusPath().toStdString();
        auto* date = f.findChild<QDateEdit*>("zuDate1");
        date->setDate(QDate(2024, 4, 10));   // the date box itself is not under test here
        Keyboard::tab();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "tsaleac") << Keyboard::focusPath().toStdString();
        Keyboard::type(dept);
        // On into the grid: Tab until the grid's body has the focus.
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
        f.grid()->setRowCol(1, frmStoreDoc::cCode);
    }
    // The batch window answered by keys: Down to the wanted row, Enter.
    void batchByKeys(int downs)
    {
        Keyboard::answerByKeys(script(), "frmBatchDet", [downs] {
            for (int i = 0; i < downs; ++i)
                Keyboard::press(Qt::Key_Down);
            Keyboard::enter();
        });
    }
    QStringList savedLines(const QString& billNo)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, codefld1, qty, expdt from StoreBillTr where billno = ? order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                            QString::number(common::toDouble(rs.value(2))),
                            rs.value(3).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")));
        return out;
    }
};

} // namespace

// A batch typed over the line's own and refused: the editor keeps the
// refused text selected, so the batch typed next replaces it instead of
// joining it, and the message comes once.
TEST_F(StoreDocKeys, AfterARefusedBatchTheBatchTypedNextReplacesIt)
{
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    vqtest::cellByKeys(g, 1, frmStoreDoc::cBatch);
    script().clearRecords();
    vqtest::clerkTypes("B3");
    Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList{"Batch No 'B3' does not exist for item 'I1'"});
    QLineEdit* ed = vqtest::focusedLineEdit();
    ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
    EXPECT_EQ(ed->selectedText(), "B3");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(frmStoreDoc::cBatch)));
    vqtest::clerkTypes("B2");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B2");
    EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
}

TEST_F(StoreDocKeys, DepartmentIssueTypedFromTheKeyboardIsWhatIsSaved)
{
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    batchByKeys(0);
    Keyboard::typeEnter("I1");                                 // code; the batch window takes B1
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "I1") << Keyboard::focusPath().toStdString();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    // Walk on to the quantity with Enter on the cells the window filled.
    while (g->col() != frmStoreDoc::cQty && g->row() == 1)
        Keyboard::enter(), Keyboard::enter();
    ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter("2.5");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "2.5");
    Keyboard::enter();                                         // the rate as it stands: open,
    Keyboard::enter();                                         // leave, on to line 2
    ASSERT_EQ(g->row(), 2);
    ASSERT_EQ(g->col(), int(frmStoreDoc::cCode));

    batchByKeys(1);
    Keyboard::typeEnter("I1");                                 // second batch B2
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cBatch), "B2");
    g->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::typeEnter("1.25");
    Keyboard::enter();
    Keyboard::enter();
    ASSERT_EQ(g->row(), 3);

    Keyboard::typeEnter("N1");
    EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cCode), "N1");
    g->setRowCol(3, frmStoreDoc::cQty);
    Keyboard::type("3");                                      // saved with the editor still open
    Keyboard::press(Qt::Key_O, Qt::AltModifier);

    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(savedLines("DIS0000001"),
              (QStringList{"I1|B1|2.5|2031-12-31", "I1|B2|1.25|2031-12-31", "N1||3|1899-12-30"}));

    // The status line names the document saved until the next Add starts another.
    auto* status = f.findChild<QLabel*>("statuslabel");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Saved  Transaction DIS0000001");
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode());
    EXPECT_EQ(status->text(), "");
}

// The grid's own editor opens as every grid's: Enter on a filled cell shows
// its text selected, so what is typed replaces it (a batch B1 and a 5 typed
// is B5 or 5, never B15); End then typing adds. A click on the caption row
// leaves the captions alone whatever is typed next.
TEST_F(StoreDocKeys, EnterOnAFilledCellReplacesItsTextAndCaptionsTakeNoTyping)
{
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    const QString caption = g->textMatrix(0, frmStoreDoc::cBatch);
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("2");
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::enter();
    auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(editor->selectedText(), editor->text());
    Keyboard::typeEnter("5");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty).toDouble(), 5);
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::enter();
    Keyboard::press(Qt::Key_End);
    Keyboard::typeEnter("1");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty).toDouble(), 51);

    // A click on the batch column's caption, then typing.
    g->setRowCol(1, frmStoreDoc::cCode);
    g->flushLayout();
    const QPoint at = g->cellRect(0, frmStoreDoc::cBatch).center();
    QWidget* target = g->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(g, at));
    Keyboard::type("B1");
    Keyboard::enter();
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(0, frmStoreDoc::cBatch), caption);
    for (int c = 0; c < g->cols(); ++c)
        EXPECT_NE(g->textMatrix(0, c), "B1") << c;
}

// Esc and the close box ask before an entry that is not saved is dropped:
// No keeps the window with the line typed, Yes closes it and nothing is
// saved. A document only shown closes at once.
TEST_F(StoreDocKeys, LeavingAnUnsavedDepartmentIssueAsksFirst)
{
    auto* f = new frmStoreDoc;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmStoreDoc> alive(f);
    startNew(*f, "DI", "D1");
    Keyboard::typeEnter("N1");
    ASSERT_EQ(f->grid()->textMatrix(1, frmStoreDoc::cCode), "N1");

    script().clearRecords();
    Keyboard::esc();                                     // unanswered: No is the default
    EXPECT_EQ(messages(), QStringList{frmStoreDoc::leaveQuestion()});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEntryMode());
    EXPECT_EQ(f->grid()->textMatrix(1, frmStoreDoc::cCode), "N1");

    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    EXPECT_TRUE(f->close());                             // the close box
    EXPECT_EQ(messages(), QStringList{frmStoreDoc::leaveQuestion()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(count("StoreBillTr", "tc = 'DI'"), 0);

    frmStoreDoc v;
    v.tc = "DI";
    Keyboard::activate(&v);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_FALSE(v.isVisible());
}

// OK pressed while the code cell still holds part of a code: the pick list
// comes up inside that one press, and once the item is chosen the same press
// goes on to the save, which refuses the line without a quantity once. The
// quantity typed, one more press saves one document.
TEST_F(StoreDocKeys, OkWithAPartCodeInItsEditorTakesThePickedItemAndGoesOn)
{
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    Keyboard::type("GAU");
    ASSERT_TRUE(f.findChild<QLineEdit*>("Text1")->isVisible());
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::enter(); });
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1");
    ASSERT_EQ(messages(), QStringList{"Quantity of item 'N1' must be greater than zero"});
    EXPECT_TRUE(f.isEntryMode());
    EXPECT_EQ(count("StoreBill", "tc = 'DI'"), 0);
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::type("2");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(savedLines("DIS0000001"), QStringList{"N1||2|1899-12-30"});
    EXPECT_EQ(count("StoreBill", "tc = 'DI'"), 1);
}

// A batch chosen in the batch window brings its own cost: an opening row
// stored without its amount (as opening stock was written once) by its
// quantity and rate, a batch made here by its receipt from production.
TEST_F(StoreDocKeys, AChosenBatchBringsItsOpeningOrProductionRate)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('PCM500', 'PARACETAMOL', 'G1', "
                   "'TAB', 1)");
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('SYR1', 'SYRUP', 'G1', 'BTL', 1)");
    stockLine("OP", "OI", "R", "PCM500", "P001", 100, QDate(2031, 12, 31), 1.5);
    vqtest::fixture(conn())->execute("update StoreBillTr set amt = 0, amtaftertax = 0 where tc = 'OI'");
    stockLine("FR1", "FR", "R", "SYR1", "M01", 4, QDate(2031, 12, 31), 12.25);
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    const struct {
        const char* item;
        const char* batch;
        const char* rate;
    } lines[] = {{"PCM500", "P001", "1.50"}, {"SYR1", "M01", "12.25"}};
    int row = 1;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.item);
        g->setRowCol(row, frmStoreDoc::cCode);
        batchByKeys(0);
        Keyboard::typeEnter(l.item);
        EXPECT_EQ(g->textMatrix(row, frmStoreDoc::cBatch), l.batch);
        EXPECT_EQ(g->textMatrix(row, frmStoreDoc::cRate), l.rate);
        ++row;
    }
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("10");
    g->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::type("2");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'DI' and icode = 'PCM500'"), 15);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'DI' and icode = 'SYR1'"), 24.5);
}

// A rate of three decimals is shown with them (1.575, never 1.58 beside
// an amount worked at 1.575), worked and saved as the line holds it: 30 at
// 1.575 is 47.25, as the stock values it; a rate typed over it is the typed one.
TEST_F(StoreDocKeys, ARateOfThreeDecimalsIsShownWorkedAndSavedAsTheLineHoldsIt)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('PCM500', 'PARACETAMOL', 'G1', "
                   "'TAB', 1)");
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('COT', 'COTTON', 'G1', 'ROLL', 0)");
    stockLine("P5", "PU", "R", "PCM500", "P001", 100, QDate(2031, 12, 31), 1.575);
    stockLine("P6", "PU", "R", "COT", "", 100, QDate(), 1.575);
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    auto* gross = f.findChild<QLineEdit*>("tamt");
    ASSERT_NE(gross, nullptr);
    // The batch's rate from the batch window, then the first-in first-out
    // rate of an item kept without batches.
    batchByKeys(0);
    Keyboard::typeEnter("PCM500");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "1.575");
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("30");
    EXPECT_EQ(gross->text(), "47.25");
    ASSERT_EQ(g->col(), int(frmStoreDoc::cRate));
    Keyboard::enter();   // the rate's editor, with its text,
    Keyboard::enter();   // left as it was
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "1.575");
    EXPECT_EQ(gross->text(), "47.25");
    g->setRowCol(2, frmStoreDoc::cCode);
    Keyboard::typeEnter("COT");
    g->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::typeEnter("30");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cRate), "1.575");
    EXPECT_EQ(gross->text(), "94.50");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    for (const char* item : {"PCM500", "COT"}) {
        SCOPED_TRACE(item);
        const QVariantList at{QString::fromLatin1(item)};
        EXPECT_NEAR(number("select rate from StoreBillTr where tc = 'DI' and icode = ?", at), 1.575, 1e-9);
        EXPECT_NEAR(number("select amt from StoreBillTr where tc = 'DI' and icode = ?", at), 47.25, 0.005);
    }
    EXPECT_NEAR(number("select gtot from StoreBill where tc = 'DI'"), 94.5, 0.005);
    // Shown again as saved: the same rounded text, the same total.
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "1.575");
    EXPECT_EQ(gross->text(), "94.50");

    // A rate typed over the held one is the line's rate from then on.
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode()) << messages().join(" | ").toStdString();
    Keyboard::focusOn(g);
    g->setRowCol(1, frmStoreDoc::cRate);
    Keyboard::typeEnter("1.6");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "1.60");
    EXPECT_EQ(gross->text(), "95.25");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_NEAR(number("select amt from StoreBillTr where tc = 'DI' and icode = 'PCM500'"), 48, 0.005);
    EXPECT_NEAR(number("select amt from StoreBillTr where tc = 'DI' and icode = 'COT'"), 47.25, 0.005);
}

// Half a paisa goes up, as a clerk works it: 3 at 1.575 is 4.725, shown and
// saved as 4.73 (its double is a hair below 4.725), the totals with it.
TEST_F(StoreDocKeys, HalfAPaisaOfALineAmountGoesUp)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('PCM500', 'PARACETAMOL', 'G1', "
                   "'TAB', 1)");
    stockLine("P5", "PU", "R", "PCM500", "P001", 100, QDate(2031, 12, 31), 1.575);
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    auto* gross = f.findChild<QLineEdit*>("tamt");
    auto* net = f.findChild<QLineEdit*>("tnet");
    ASSERT_NE(gross, nullptr);
    ASSERT_NE(net, nullptr);
    batchByKeys(0);
    Keyboard::typeEnter("PCM500");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "P001");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), "1.575");
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("3");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cAmt), "4.73");
    EXPECT_EQ(gross->text(), "4.73");
    EXPECT_EQ(net->text(), "4.73");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_NEAR(number("select amt from StoreBillTr where tc = 'DI' and icode = 'PCM500'"), 4.73, 1e-9);
    EXPECT_NEAR(number("select gtot from StoreBill where tc = 'DI'"), 4.73, 1e-9);
    EXPECT_NEAR(number("select ramt from StoreBill where tc = 'DI'"), 4.73, 1e-9);
    // Shown again as saved.
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cAmt), "4.73");
    EXPECT_EQ(gross->text(), "4.73");
    EXPECT_EQ(net->text(), "4.73");
}

// A batch typed over the line's own replaces it: a batch of the store is
// taken with its expiry, and the figure typed next is the quantity.
TEST_F(StoreDocKeys, ABatchTypedOverTheLinesOwnReplacesIt)
{
    stockLine("G2", "PU", "R", "I1", "P003", 10, QDate(2031, 12, 31), 7);
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    vqtest::cellByKeys(g, 1, frmStoreDoc::cBatch);
    script().clearRecords();
    vqtest::clerkTypes("P003");
    Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "P003");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cExpiry), "31/Dec/2031");
    ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(frmStoreDoc::cQty)));
    vqtest::clerkTypes("30");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "30");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "P003");
    EXPECT_EQ(script().messages(), QStringList());
}

// A filled line keeps its item under keys: a key typed on its code opens
// nothing (Home, then the code typed, gave "N1N1" and the Select Item list
// put another item in its place); another item typed over it after Enter
// makes the line that item's, never with the old one's quantity and rate;
// Down from a quantity's box goes down, never right.
TEST_F(StoreDocKeys, AFilledLineKeepsItsItemAndDownGoesDown)
{
    frmStoreDoc f;
    startNew(f, "DI", "D1");
    ui::FlexGrid* g = f.grid();
    Keyboard::typeEnter("N1");
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    vqtest::clerkTypes("7");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "7");
    vqtest::cellByKeys(g, 2, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");
    vqtest::cellByKeys(g, 2, frmStoreDoc::cQty);
    vqtest::clerkTypes("2");
    Keyboard::enter();
    const QStringList before = vqtest::gridCells(g);

    // Home, then a code typed over line 1's.
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    Keyboard::press(Qt::Key_Home);
    ASSERT_EQ(g->col(), int(frmStoreDoc::cCode));
    script().clearRecords();
    vqtest::clerkTypes("I1");
    EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(frmStoreDoc::cCode)));
    EXPECT_EQ(script().records().size(), 0u);
    EXPECT_EQ(vqtest::gridCells(g), before);

    // Enter on the filled quantity opens its box; Down takes it down, Up up.
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    Keyboard::enter();
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << Keyboard::focusPath().toStdString();
    vqtest::clerkTypes("5");
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "5");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(2, int(frmStoreDoc::cQty)));
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    vqtest::clerkTypes("6");
    Keyboard::press(Qt::Key_Up);
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "6");
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(frmStoreDoc::cQty)));

    // I1 typed over line 2's N1 after Enter: the line is I1's, batch B1 at
    // its own rate, and no quantity until one is typed.
    vqtest::cellByKeys(g, 2, frmStoreDoc::cCode);
    Keyboard::enter();
    batchByKeys(0);
    vqtest::clerkTypes("I1");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cCode), "I1");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cBatch), "B1");
    EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(2, frmStoreDoc::cQty)), 0);
    EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(2, frmStoreDoc::cRate)), 5);
    EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(2, frmStoreDoc::cAmt)), 0);
    vqtest::cellByKeys(g, 2, frmStoreDoc::cQty);
    vqtest::clerkTypes("1");
    Keyboard::enter();
    EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(2, frmStoreDoc::cAmt)), 5);

    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_EQ(savedLines("DIS0000001"), (QStringList{"N1||6|1899-12-30", "I1|B1|1|2031-12-31"}));
}
