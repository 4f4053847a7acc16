// A figure refused as the nurse clicks another line's cell belongs to the
// cell it was typed on: the correction typed next lands there (it became
// line 2's rate), and the issue saved is the one the grid shows, amounts
// as shown (3 x 1.575 shows 4.73 and was saved as 4.725).
#include "patientissue_fixture.h"
#include "BoxCell.h"

#include "platform/db/Recordset.h"

using namespace patientdoctest;
using F = patientissue::frmPatientDoc;
using vqtest::Keyboard;

TEST_F(PatientDocTest, ACorrectionAfterAClickAwayLandsOnTheRefusedCell)
{
    patientissue::frmIPdAdd f;
    startEntry(f, "IP1", QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
    ui::FlexGrid* g = f.grid();
    g->setRowCol(1, F::colCode);
    f.runtime().setFocusUnchecked(g);
    // Line 1: M2 2 x 12.5; line 2: M3 1 x a hand-typed 1.575.
    Keyboard::typeEnter("M2");
    vqtest::cellByKeys(g, 1, F::colQty);
    Keyboard::typeEnter("2");
    vqtest::cellByKeys(g, 2, F::colCode);
    Keyboard::typeEnter("M3");
    vqtest::cellByKeys(g, 2, F::colQty);
    Keyboard::typeEnter("1");
    vqtest::cellByKeys(g, 2, F::colRate);
    Keyboard::typeEnter("1.575");
    ASSERT_EQ(g->textMatrix(2, F::colRate), "1.575") << script().messages().join("|").toStdString();

    const vqtest::BoxClickAway cases[] = {
        {"line 1's Qty -5, a click on line 2's Rate", 1, F::colQty, "-5", 2, F::colRate, "3"},
        {"line 2's Qty 1e3, a click on line 1's Rate", 2, F::colQty, "1e3", 1, F::colRate, "3"},
        {"line 1's Rate 0,500, a click on line 2's Qty", 1, F::colRate, "0,500", 2, F::colQty, "12.5"},
    };
    for (const auto& c : cases)
        vqtest::refusedThenRetyped(g, c, script());
    EXPECT_EQ(g->textMatrix(2, F::colAmount), "4.73");
    EXPECT_EQ(f.lblNettot->text(), "42.23");

    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    const QString no = f.TxtSno->text().trimmed();
    ASSERT_FALSE(no.isEmpty()) << script().messages().join("|").toStdString();
    struct Saved {
        const char* item;
        double qty, rate, amt;
    };
    for (const Saved& s : {Saved{"M2", 3, 12.5, 37.5}, Saved{"M3", 3, 1.575, 4.73}}) {
        SCOPED_TRACE(s.item);
        db::Recordset rs = conn().openRecordset(
            "select qty, rate, amt from StoreBillTr where billno = ? and tc = 'IP' and icode = ?", db::CursorType::Static,
            db::LockType::ReadOnly, {no, s.item});
        ASSERT_FALSE(rs.eof());
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), s.qty);
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(1)), s.rate);
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(2)), s.amt);
        // The patient's charge is the amount shown too.
        EXPECT_DOUBLE_EQ(common::toDouble(conn().scalar("select sum(amt) from billtr where chemsno = ? and icode = ?",
                                                        {no, s.item})),
                         s.amt);
    }
    EXPECT_DOUBLE_EQ(common::toDouble(conn().scalar("select amt from StoreBill where billno = ? and tc = 'IP'", {no})),
                     42.23);
    // Saved, nothing is left to lose: Esc closes without a question.
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(script().messages(), QStringList{});
    EXPECT_FALSE(f.isVisible());
}
