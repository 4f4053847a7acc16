// The indoor issue's grid from the keyboard: a new issue starts at the code
// of its first line, and its expiry, the batch's own, is not typed into.
#include "patientissue_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"

#include <QLineEdit>

using namespace patientdoctest;
using vqtest::Keyboard;

namespace {

class IssueGridKeys : public PatientDocTest {};

TEST_F(IssueGridKeys, ANewIssueStartsAtTheCodeAndItsExpiryIsNotTypedInto)
{
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colCode));
    g->setFocus();
    Keyboard::typeEnter(QStringLiteral("M2"));   // the first key opens the code's editor
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colName).trimmed(), QStringLiteral("SYRINGE"));

    // On the expiry: typed keys open nothing and change nothing; Enter walks on to the quantity.
    Keyboard::press(Qt::Key_Home);
    for (int i = 0; i < int(patientissue::frmPatientDoc::colExpiry); ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    const QString before = g->textMatrix(1, patientissue::frmPatientDoc::colExpiry);
    script().clearRecords();
    Keyboard::type(QStringLiteral("31/12/2028"));
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colExpiry), before);
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    Keyboard::enter();
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colQty));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

// While the batch window is open the issue keeps its focus in the grid, so
// the window manager gives it back there and not to the next button.
TEST_F(IssueGridKeys, TheGridKeepsTheFocusWhileTheBatchWindowIsOpen)
{
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    QString heldBy;
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [&] {
        QWidget* held = f.focusWidget();
        heldBy = held ? held->objectName() : QStringLiteral("none");
        for (QWidget* w = held; w; w = w->parentWidget())
            if (w == g)
                heldBy = QStringLiteral("grid");
        Keyboard::enter();
    });
    Keyboard::typeEnter(QStringLiteral("M1"));
    EXPECT_EQ(heldBy, QStringLiteral("grid"));
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colBatchNo).trimmed(), QStringLiteral("B1"));
}

// A batch typed over the chosen one brings its own expiry, and the rate the
// issue's rule gives (the patient's service rate stands); a batch the store
// holds none of for the item is refused and the line keeps its own.
TEST_F(IssueGridKeys, ABatchTypedOverTheChosenOneBringsItsOwnExpiry)
{
    stockLine("PU2", "M1", "B2", 10, QDate(2031, 3, 31), 1.8);
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("M1"));
    ASSERT_EQ(g->textMatrix(1, D::colBatchNo).trimmed(), QStringLiteral("B1"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("30/Jun/2030"));
    const QString rate = g->textMatrix(1, D::colRate);

    // Enter opens the batch's editor on its text, selected: what is typed replaces it.
    g->setRowCol(1, D::colBatchNo);
    Keyboard::enter();
    Keyboard::typeEnter(QStringLiteral("b2"));
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B2"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("31/Mar/2031"));
    EXPECT_EQ(g->textMatrix(1, D::colRate), rate);

    script().clearRecords();
    g->setRowCol(1, D::colBatchNo);
    Keyboard::enter();
    Keyboard::typeEnter(QStringLiteral("B9"));
    EXPECT_EQ(messages(), QStringList{storedocs::DocItems::noSuchBatchMessage("M1", "B9")});
    auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(editor->text(), QStringLiteral("B9"));
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B2"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("31/Mar/2031"));
}

// A letter, a space or Backspace on the Qty and Rate of a filled line, each
// followed by Enter (a letter refused, then Esc): the figures stay and the
// issue is saved with them.
TEST_F(IssueGridKeys, AKeyThatIsNoFigureKeepsTheLinesFigures)
{
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::type("10/04/2024 10:15");
    Keyboard::tab();
    Keyboard::type("IP1");
    Keyboard::tab();
    Keyboard::type("WARDAC");
    ui::FlexGrid* g = f.grid();
    for (int i = 0; i < 10 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, D::colCode);
    Keyboard::typeEnter(QStringLiteral("M2"));
    for (int i = 0; i < 6 && g->col() != D::colQty; ++i)
        Keyboard::enter();
    ASSERT_EQ(g->col(), int(D::colQty)) << Keyboard::focusPath().toStdString();
    vqtest::clerkPause();
    Keyboard::typeEnter(QStringLiteral("4"));
    const QString rate = g->textMatrix(1, D::colRate);
    ASSERT_FALSE(rate.trimmed().isEmpty());
    script().clearRecords();
    vqtest::figuresStayUnderSlips(g, 1, {D::colQty, D::colRate},
                                  [g](int col) { vqtest::cellByKeys(g, 1, col); });
    // The letter's refusal on each figure, nothing else.
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("'q' is not a number")));
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(f.TxtSno->text().trimmed().isEmpty()) << messages().join(u'|').toStdString();
    db::Recordset rs = conn().openRecordset("select qty, rate from StoreBillTr where billno = ? and icode = 'M2'",
                                            db::CursorType::Static, db::LockType::ReadOnly,
                                            {f.TxtSno->text().trimmed()});
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), 4);
    EXPECT_NEAR(common::toDouble(rs.value(1)), common::toDouble(rate), 0.005) << rate.toStdString();
}

// Backspace on the Qty and the Rate opens the box on the figure, selected, as
// a letter or a space does; the figure typed next replaces it and is saved.
TEST_F(IssueGridKeys, BackspaceOnAFigureOpensItsBoxOnTheFigure)
{
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::type("10/04/2024 10:15");
    Keyboard::tab();
    Keyboard::type("IP1");
    Keyboard::tab();
    Keyboard::type("WARDAC");
    ui::FlexGrid* g = f.grid();
    for (int i = 0; i < 10 && Keyboard::focused() != g->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    g->setRowCol(1, D::colCode);
    Keyboard::typeEnter(QStringLiteral("M2"));
    for (int i = 0; i < 6 && g->col() != D::colQty; ++i)
        Keyboard::enter();
    ASSERT_EQ(g->col(), int(D::colQty)) << Keyboard::focusPath().toStdString();
    vqtest::clerkPause();
    Keyboard::typeEnter(QStringLiteral("4"));
    script().clearRecords();
    const std::pair<int, const char*> cells[] = {{D::colQty, "3"}, {D::colRate, "7.5"}};
    for (const auto& [col, typed] : cells) {
        SCOPED_TRACE(col);
        vqtest::cellByKeys(g, 1, col);
        ASSERT_EQ(g->col(), col);
        const QString figure = g->textMatrix(1, col);
        vqtest::clerkPause();
        Keyboard::press(Qt::Key_Backspace);
        QLineEdit* ed = vqtest::focusedLineEdit();
        ASSERT_NE(ed, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(vqtest::figureOf(ed->text()), vqtest::figureOf(figure)) << ed->text().toStdString();
        EXPECT_EQ(ed->selectedText(), ed->text());
        Keyboard::typeEnter(QString::fromLatin1(typed));
        EXPECT_EQ(vqtest::figureOf(g->textMatrix(1, col)), vqtest::figureOf(QString::fromLatin1(typed)));
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(f.TxtSno->text().trimmed().isEmpty()) << messages().join(u'|').toStdString();
    db::Recordset rs = conn().openRecordset("select qty, rate from StoreBillTr where billno = ? and icode = 'M2'",
                                            db::CursorType::Static, db::LockType::ReadOnly,
                                            {f.TxtSno->text().trimmed()});
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), 3);
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(1)), 7.5);
}

} // namespace
