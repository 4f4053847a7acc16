// A quantity or a rate below zero typed on a department issue's or
// receipt's line is refused on its cell, as the save refuses it: one
// message, the text kept in its box to be corrected, the cell keeping its
// figure and nothing written.
#include "storedocs_fixture.h"

#include "Keyboard.h"

#include <QApplication>
#include <QLineEdit>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

TEST_F(StoreDocTest, AQuantityOrRateBelowZeroIsRefusedOnItsCell)
{
    const QString lines = QStringLiteral("select count(*) from StoreBillTr where tc in ('DI', 'DR')");
    const struct {
        const char* tc;
        int col;
    } cases[] = {{"DI", frmStoreDoc::cQty}, {"DI", frmStoreDoc::cRate}, {"DR", frmStoreDoc::cQty},
                 {"DR", frmStoreDoc::cRate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.col));
        frmStoreDoc f;
        startNewByKeys(f, QString::fromLatin1(c.tc));
        if (HasFatalFailure())
            return;
        ui::FlexGrid* g = f.grid();
        g->setRowCol(1, frmStoreDoc::cCode);
        Keyboard::typeEnter("N1");
        for (int i = 0; i < 6 && g->col() != frmStoreDoc::cQty && g->row() == 1; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
        if (c.col == frmStoreDoc::cRate)
            Keyboard::typeEnter("2");
        ASSERT_EQ(g->col(), c.col) << Keyboard::focusPath().toStdString();
        const QString held = g->textMatrix(1, c.col);
        script().clearRecords();
        Keyboard::typeEnter("-5");
        EXPECT_EQ(messages(), QStringList{"A figure below zero cannot be entered here"});
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), "-5");
        EXPECT_EQ(g->textMatrix(1, c.col), held);
        EXPECT_DOUBLE_EQ(number(lines), 0);
    }
}
