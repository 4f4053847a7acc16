// A letter typed on a column that opens no editor (Description, Unit,
// Amount, Group) does nothing: the cursor stays on its cell and every line
// stays as it was. The grid's row search would carry the cursor to another
// line starting with that letter, where the next code typed replaces that
// line's item and keeps its rate.
#include "storedocs_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;
using vqtest::clerkPause;
using vqtest::gridCells;
using vqtest::homeThenRightTo;
using vqtest::lettersLandNowhere;

namespace {

class NoEditorKeys : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        controls::registerLookupDialogs();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('PCM500', 'PARACETAMOL 500MG', "
                       "'G1', 'NOS', 1)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('AMX250', 'AMOXYCILLIN 250MG', "
                       "'G1', 'NOS', 1)");
        stockLine("GRS0000001", "PU", "R", "PCM500", "P001", 100, QDate(2028, 6, 30), 1.575);
        stockLine("GRS0000002", "PU", "R", "AMX250", "A001", 60, QDate(2029, 9, 30), 2);
        script().clearRecords();
    }

    // One line from its code cell to the next line's code cell, quantity 1.
    void walkLine(frmStoreDoc& f, const QString& tc, const QString& code, const QString& batch)
    {
        clerkPause();
        if (tc == QLatin1String("DI")) {
            Keyboard::answerByKeys(script(), "frmBatchDet", [] { Keyboard::enter(); });
            Keyboard::typeEnter(code);
        } else {
            Keyboard::typeEnter(code);
            Keyboard::typeEnter(batch);
            Keyboard::enter();
            Keyboard::enter();
        }
        ASSERT_EQ(f.grid()->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter("1");
        Keyboard::enter();
        Keyboard::enter();
    }
};

} // namespace

TEST_F(NoEditorKeys, ALetterOnAColumnWithoutAnEditorMovesNothing)
{
    const int columns[] = {frmStoreDoc::cDesc, frmStoreDoc::cUnit, frmStoreDoc::cAmt, frmStoreDoc::cGroup};
    for (const char* tc : {"DI", "DR"}) {
        SCOPED_TRACE(tc);
        frmStoreDoc f;
        startNewByKeys(f, QString::fromLatin1(tc));
        walkLine(f, QString::fromLatin1(tc), "PCM500", "P001");
        walkLine(f, QString::fromLatin1(tc), "AMX250", "A001");
        ui::FlexGrid* g = f.grid();
        ASSERT_EQ(g->row(), 3);
        ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "PCM500");
        ASSERT_EQ(g->textMatrix(2, frmStoreDoc::cCode), "AMX250");
        const QStringList before = gridCells(g);
        for (int row : {3, 1}) {
            for (const int col : columns) {
                SCOPED_TRACE(col);
                SCOPED_TRACE(row);
                if (row == 1) {
                    Keyboard::press(Qt::Key_Up);
                    Keyboard::press(Qt::Key_Up);
                }
                homeThenRightTo(g, frmStoreDoc::cCode, col);
                ASSERT_EQ(g->col(), col);
                lettersLandNowhere(g, {"P", "A", "g"});
                EXPECT_EQ(gridCells(g), before);
                if (row == 1) {
                    Keyboard::press(Qt::Key_Down);
                    Keyboard::press(Qt::Key_Down);
                }
            }
        }
        // The next code typed on the new line is that line's own.
        ASSERT_EQ(g->row(), 3);
        Keyboard::press(Qt::Key_Home);
        walkLine(f, QString::fromLatin1(tc), "PCM500", "P001");
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "PCM500");
        EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cCode), "AMX250");
        EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cCode), "PCM500");
        EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cQty), "1");
        f.close();
    }
}

// The item of the current line is named in full beside its balance.
TEST_F(NoEditorKeys, TheBalanceNamesTheWholeItem)
{
    frmStoreDoc f;
    startNewByKeys(f, QStringLiteral("DI"));
    walkLine(f, QStringLiteral("DI"), "PCM500", "P001");
    Keyboard::press(Qt::Key_Up);
    auto* name = f.findChild<QLabel*>(QStringLiteral("lblItemName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "PARACETAMOL 500MG");
    EXPECT_TRUE(name->isVisible());
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
    f.close();
}

// A letter, a space or Backspace on the Qty and Rate of a filled line, each
// followed by Enter, and ",500" or ",5" (refused): the figures stay and the
// document is saved with them.
// The number box refused the letter, opened empty and Enter saved nothing.
TEST_F(NoEditorKeys, AKeyThatIsNoFigureKeepsTheLinesFigures)
{
    for (const char* tc : {"DI", "DR"}) {
        SCOPED_TRACE(tc);
        frmStoreDoc f;
        startNewByKeys(f, QString::fromLatin1(tc));
        walkLine(f, QString::fromLatin1(tc), "PCM500", "P001");
        ui::FlexGrid* g = f.grid();
        ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "1");
        const QString rate = g->textMatrix(1, frmStoreDoc::cRate);
        vqtest::figuresStayUnderSlips(g, 1, {frmStoreDoc::cQty, frmStoreDoc::cRate},
                                      [g](int col) { vqtest::cellByKeys(g, 1, col); });
        vqtest::commaFirstIsRefused(g, 1, {frmStoreDoc::cQty, frmStoreDoc::cRate},
                                    [g](int col) { vqtest::cellByKeys(g, 1, col); });
        // Enter opens the rate on its figure, selected: what is typed then
        // replaces it, never joins it; Esc puts the figure back.
        vqtest::cellByKeys(g, 1, frmStoreDoc::cRate);
        vqtest::clerkPause();
        Keyboard::enter();
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        Keyboard::type(QStringLiteral("P002"));
        EXPECT_EQ(box->text(), "P002");
        Keyboard::esc();
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), rate);
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select qty, rate from StoreBillTr where tc = ? and icode = 'PCM500'"), db::CursorType::Static,
            db::LockType::ReadOnly, {QString::fromLatin1(tc)});
        ASSERT_FALSE(rs.eof());
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), 1);
        EXPECT_NEAR(common::toDouble(rs.value(1)), common::toDouble(rate), 0.005) << rate.toStdString();
        f.close();
    }
}
