// The figure boxes of Add Items to the Patient Bill, each text a nurse may
// type committed by Enter, Tab, a click elsewhere or the save key: the
// figure typed, or one refusal on its cell with the cell's figure kept and
// the text selected. "1e1" on Qty was saved as 10, and "1e3" made a charge
// of 2,600,000.00.
#include "patientissue_fixture.h"
#include "FigureTexts.h"

#include "platform/db/Recordset.h"

using namespace patientdoctest;
using namespace figureboxes;
using F = patientissue::frmPatientDoc;
using vqtest::Keyboard;

TEST_F(PatientDocTest, EveryFigureBoxOfTheIndoorIssueTakesATextWholeOrRefusesIt)
{
    patientissue::frmIPdAdd f;
    startEntry(f, "IP1", QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
    ui::FlexGrid* g = f.grid();
    g->setRowCol(1, F::colCode);
    f.runtime().setFocusUnchecked(g);
    Keyboard::typeEnter("M2");
    ASSERT_EQ(g->textMatrix(1, F::colName), "SYRINGE") << script().messages().join("|").toStdString();
    // A second line of more than the store holds: a save while the texts are
    // tried is refused, so a text wrongly taken is never saved under the
    // next ones.
    vqtest::cellByKeys(g, 2, F::colCode);
    Keyboard::typeEnter("M3");
    vqtest::cellByKeys(g, 2, F::colQty);
    Keyboard::typeEnter("999");
    // Quantities are whole numbers on a new store.
    const BoxRow boxes[] = {
        {"Qty", 1, F::colQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}},
        {"Rate", 1, F::colRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    Boxes keys(script());
    for (const BoxRow& b : boxes) {
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, F::colCode);
        // The save key from the open box: a refusal keeps the entry and the cell.
        for (int i = 0; i < kTexts; ++i)
            if (!takenOf(b.taken, i))
                keys.typeAndCommit(g, b, i, Commit::Save, F::colCode);
    }
    EXPECT_EQ(count("StoreBillTr", "tc = 'IP'"), 0);
    // A figure taken is the one saved, and the one the amount showed.
    vqtest::cellByKeys(g, 2, F::colQty);
    Keyboard::typeEnter("1");
    vqtest::cellByKeys(g, 1, F::colQty);
    Keyboard::typeEnter("2");
    vqtest::cellByKeys(g, 1, F::colRate);
    Keyboard::type("1,250.50");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    const QString no = f.TxtSno->text().trimmed();
    ASSERT_FALSE(no.isEmpty()) << script().messages().join("|").toStdString();
    db::Recordset rs = conn().openRecordset("select qty, rate from StoreBillTr where billno = ? and tc = 'IP' and icode = 'M2'",
                                            db::CursorType::Static, db::LockType::ReadOnly, {no});
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), 2);
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(1)), 1250.5);
    EXPECT_EQ(g->textMatrix(1, F::colAmount).remove(',').toDouble(), 2501);
}
