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

// A department document opened by keys on a new entry with line 1 on N1,
// and every text typed whole into its Qty and Rate boxes.
class DeptFigureBoxes : public StoreDocTest {
protected:
    ui::FlexGrid* everyTextOnTheLine(frmStoreDoc& f, const char* tc)
    {
        controls::registerLookupDialogs();
        stockLine("G2", "PU", "R", "N1", "", 2000000, QDate(), 2);
        f.tc = QString::fromLatin1(tc);
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
        f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
        Keyboard::tab();
        Keyboard::type("D1");
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ui::FlexGrid* g = f.grid();
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        g->setRowCol(1, frmStoreDoc::cCode);
        Keyboard::typeEnter("N1");
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1") << script().messages().join(" | ").toStdString();
        Boxes keys(script());
        for (const BoxRow& b : kBoxes)
            keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, frmStoreDoc::cCode);
        return g;
    }
    static constexpr BoxRow kBoxes[] = {
        {"Qty", 1, frmStoreDoc::cQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}},
        {"Rate", 1, frmStoreDoc::cRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
};

TEST_F(DeptFigureBoxes, EveryFigureBoxOfTheIssueToDepartmentTakesATextWholeOrRefusesIt)
{
    frmStoreDoc f;
    ui::FlexGrid* g = everyTextOnTheLine(f, "DI");
    if (HasFailure())
        return;
    Boxes keys(script());
    keys.typeAndCommit(g, kBoxes[0], 0, Commit::Save, frmStoreDoc::cCode);
    EXPECT_TRUE(f.isEntryMode());
    vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
    Keyboard::typeEnter("2");
    vqtest::cellByKeys(g, 1, frmStoreDoc::cRate);
    Keyboard::type("12.5");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000001' and tc = 'DI'"), 2);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'DIS0000001' and tc = 'DI'"), 12.5);
}

// The same boxes on Recieve from Department (the department's return).
TEST_F(DeptFigureBoxes, EveryFigureBoxOfTheReceiptFromDepartmentTakesATextWholeOrRefusesIt)
{
    frmStoreDoc f;
    everyTextOnTheLine(f, "DR");
}

// The job work grid's Qty (Issue to Job Work): a figure below zero is
// refused on its cell, as on every other grid.
TEST_F(JobWorkTest, TheJobWorkQtyTakesATextWholeOrRefusesIt)
{
    jobwork::frmFactRI f;
    startByKeys(f, "FI");
    ui::FlexGrid* g = f.grid();
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1") << script().messages().join(" | ").toStdString();
    const BoxRow qty{"job work Qty", 1, frmStoreDoc::cQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}};
    Boxes(script()).everyText(g, qty, {Commit::Enter, Commit::Tab, Commit::Click}, frmStoreDoc::cCode);
}
