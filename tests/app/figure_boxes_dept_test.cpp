// The figure boxes of Issue to Department's grid (Qty and Rate), each text
// typed whole and committed by Enter, Tab or a click elsewhere, then a line
// saved by Alt+O from the open box: the saved figures are the screen's. A
// dropped minus saved "-5" on a blank Qty as 5.
#include "../documents/jobwork/jobwork_fixture.h"
#include "../documents/storedocs/storedocs_fixture.h"
#include "FigureTexts.h"

#include "controls/lookupdialogs.h"

#include <QDateEdit>

using namespace storedoctest;
using jobworktest::JobWorkTest;
using namespace figureboxes;
using storedocs::frmStoreDoc;

namespace {
// Quantities to three decimals, as a store of loose goods keeps them.
void threeDecimalQuantities()
{
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QStringLiteral("3");
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
}
} // namespace

TEST_F(StoreDocTest, EveryFigureBoxOfTheIssueToDepartmentTakesATextWholeOrRefusesIt)
{
    controls::registerLookupDialogs();
    threeDecimalQuantities();
    stockLine("G2", "PU", "R", "N1", "", 5000, QDate(), 2);
    frmStoreDoc f;
    f.tc = QStringLiteral("DI");
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
    f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
    Keyboard::tab();
    Keyboard::type("D1");
    for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
        Keyboard::tab();
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1") << script().messages().join(" | ").toStdString();
    const BoxRow boxes[] = {
        {"Qty", 1, frmStoreDoc::cQty, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
        {"Rate", 1, frmStoreDoc::cRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    Boxes keys(script());
    for (const BoxRow& b : boxes)
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, frmStoreDoc::cCode);
    keys.typeAndCommit(g, boxes[0], 0, Commit::Save, frmStoreDoc::cCode);
    EXPECT_TRUE(f.isEntryMode());
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    Keyboard::typeEnter("2.5");
    vqtest::cellByKeys(g, 1, frmStoreDoc::cRate);
    Keyboard::type("12.5");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000001' and tc = 'DI'"), 2.5);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'DIS0000001' and tc = 'DI'"), 12.5);
}

// The same boxes on Recieve from Department (the department's return).
TEST_F(StoreDocTest, EveryFigureBoxOfTheReceiptFromDepartmentTakesATextWholeOrRefusesIt)
{
    controls::registerLookupDialogs();
    threeDecimalQuantities();
    stockLine("G2", "PU", "R", "N1", "", 5000, QDate(), 2);
    frmStoreDoc f;
    f.tc = QStringLiteral("DR");
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
    f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
    Keyboard::tab();
    Keyboard::type("D1");
    for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
        Keyboard::tab();
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1") << script().messages().join(" | ").toStdString();
    const BoxRow boxes[] = {
        {"Qty", 1, frmStoreDoc::cQty, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
        {"Rate", 1, frmStoreDoc::cRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    Boxes keys(script());
    for (const BoxRow& b : boxes)
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, frmStoreDoc::cCode);
}

// The job work grid's Qty (Issue to Job Work): a sign is kept as typed for
// the save to refuse on its cell.
TEST_F(JobWorkTest, TheJobWorkQtyTakesATextWholeOrRefusesIt)
{
    threeDecimalQuantities();
    jobwork::frmFactRI f;
    startByKeys(f, "FI");
    ui::FlexGrid* g = f.grid();
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1") << script().messages().join(" | ").toStdString();
    const BoxRow qty{"job work Qty", 1, frmStoreDoc::cQty, {"-5", "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}};
    Boxes(script()).everyText(g, qty, {Commit::Enter, Commit::Tab, Commit::Click}, frmStoreDoc::cCode);
}
