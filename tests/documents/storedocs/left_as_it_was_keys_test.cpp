// A cell of a store document line left as it was changes nothing: a space
// or Backspace, a letter on a figure or a date, then Enter; any key, then
// Esc. On a typed line and on the new line, whose blank Rate stays blank,
// then the document saved and read back with the line's own figures.
#include "storedocs_fixture.h"

#include "CellSlips.h"
#include "GridKeys.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"

#include <QLabel>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;
using vqtest::clerkTypes;

TEST_F(StoreDocTest, LineAndNewLineKeepTheirCellsUnderKeysThatChangeNoCell)
{
    const struct {
        const char* tc;
        bool expiryTyped;
    } kinds[] = {{"DI", false}, {"DR", true}};
    // Enter on the new line's blank code opens the item list; closed, the line stays blank.
    controls::registerLookupDialogs();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tc);
        frmStoreDoc f;
        startNewByKeys(f, QString::fromLatin1(k.tc));
        ui::FlexGrid* g = f.grid();
        g->setRowCol(1, frmStoreDoc::cCode);
        clerkTypes("N1");
        Keyboard::enter();
        vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
        clerkTypes("3");
        Keyboard::enter();
        vqtest::cellByKeys(g, 1, frmStoreDoc::cRate);
        clerkTypes("2.5");
        Keyboard::enter();
        const QString rate = g->textMatrix(1, frmStoreDoc::cRate);
        ASSERT_EQ(common::toDouble(rate), 2.5) << rate.toStdString();
        if (g->rows() < 3)
            g->setRows(3);
        const auto goTo = [g](int row) { return [g, row](int col) { vqtest::cellByKeys(g, row, col); }; };
        // The filled line's code takes no typed key: the line keeps its item.
        vqtest::cellByKeys(g, 1, frmStoreDoc::cCode);
        vqtest::lettersLandNowhere(g, {"q", "7", " "});
        for (int row : {1, 2}) {
            SCOPED_TRACE(row);
            // Row 1's code is filled: above.
            if (k.expiryTyped && row == 1)
                vqtest::slipsChangeNothing(g, row,
                                           {{frmStoreDoc::cBatch, true}, {frmStoreDoc::cExpiry}, {frmStoreDoc::cQty},
                                            {frmStoreDoc::cRate}},
                                           goTo(row), script());
            else if (k.expiryTyped)
                vqtest::slipsChangeNothing(g, row,
                                           {{frmStoreDoc::cCode, true}, {frmStoreDoc::cBatch, true}, {frmStoreDoc::cExpiry},
                                            {frmStoreDoc::cQty}, {frmStoreDoc::cRate}},
                                           goTo(row), script());
            else if (row == 1)
                vqtest::slipsChangeNothing(g, row, {{frmStoreDoc::cBatch, true}, {frmStoreDoc::cQty}, {frmStoreDoc::cRate}},
                                           goTo(row), script());
            else
                vqtest::slipsChangeNothing(g, row,
                                           {{frmStoreDoc::cCode, true}, {frmStoreDoc::cBatch, true}, {frmStoreDoc::cQty},
                                            {frmStoreDoc::cRate}},
                                           goTo(row), script());
        }
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cRate), rate);
        EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cRate), "");
        EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cQty), "");
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_FALSE(f.isEntryMode()) << script().messages().join(" | ").toStdString();
        const QVariantList tc{QString::fromLatin1(k.tc)};
        EXPECT_EQ(count("StoreBillTr", "tc = ?", tc), 1);
        EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where tc = ?", tc), 3);
        EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where tc = ?", tc), 2.5);
        // The next entry counts no lines of its own yet.
        ASSERT_EQ(f.findChild<QLabel*>("lblitems")->text(), "1");
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode());
        EXPECT_EQ(f.findChild<QLabel*>("lblitems")->text(), "0");
        EXPECT_EQ(f.findChild<QLabel*>("lblqut")->text(), "0");
        Keyboard::press(Qt::Key_C, Qt::AltModifier);
        f.close();
    }
}
