// The indoor patient issue typed from the keyboard only: the date and time
// typed with separators, the admission, three items (one through the batch
// window), whole quantities as the ward keeps them, saved with Alt+O while the last
// quantity is still in its editor, and the stock rows read back.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>

using namespace patientdoctest;
using patientissue::frmIPdAdd;
using F = patientissue::frmPatientDoc;
using vqtest::Keyboard;

TEST_F(PatientDocTest, PatientIssueTypedFromTheKeyboardIsWhatIsSaved)
{
    frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(vqtest::shortcutClashes(&f).isEmpty()) << vqtest::shortcutClashes(&f).join('\n').toStdString();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtbilldate") << Keyboard::focusPath().toStdString();
    Keyboard::type("10/04/2024 10:15");
    Keyboard::tab();
    EXPECT_EQ(f.txtbilldate->dateTime(), QDateTime(QDate(2024, 4, 10), QTime(10, 15)));
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtIPDNO") << Keyboard::focusPath().toStdString();
    Keyboard::type("IP1");
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtac") << Keyboard::focusPath().toStdString();
    Keyboard::type("WARDAC");
    ui::FlexGrid* g = f.grid();
    for (int i = 0; i < 10 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, F::colCode);

    Keyboard::answerByKeys(script(), "frmBatchDet", [] { Keyboard::enter(); });
    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"M1", "2"}, {"M2", "4"}, {"M3", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.code);
        ASSERT_EQ(g->row(), r) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(g->col(), int(F::colCode)) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(g->textMatrix(r, F::colCode), l.code);
        for (int i = 0; i < 6 && g->col() != F::colQty; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), int(F::colQty)) << Keyboard::focusPath().toStdString();
        Keyboard::type(l.qty);
        if (r < 3) {
            Keyboard::enter();
            for (int i = 0; i < 4 && g->row() == r; ++i)
                Keyboard::enter();   // the rate as it stands
        }
        ++r;
    }
    EXPECT_EQ(g->textMatrix(1, F::colBatchNo), "B1");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the last quantity still in its editor
    ASSERT_FALSE(f.TxtSno->text().trimmed().isEmpty()) << script().messages().join("|").toStdString();

    db::Recordset rs = conn().openRecordset(
        "select icode, codefld1, qty, storedate from StoreBillTr where billno = ? order by sno", db::CursorType::Static,
        db::LockType::ReadOnly, {f.TxtSno->text().trimmed()});
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << common::toText(rs.value(0)).trimmed() + "|" + common::toText(rs.value(1)).trimmed() + "|"
                   + QString::number(common::toDouble(rs.value(2))) + "|"
                   + rs.value(3).toDateTime().toString("yyyy-MM-dd HH:mm");
    EXPECT_EQ(got.join('\n').toStdString(), "M1|B1|2|2024-04-10 10:15\nM2||4|2024-04-10 10:15\nM3||3|2024-04-10 10:15");
}
