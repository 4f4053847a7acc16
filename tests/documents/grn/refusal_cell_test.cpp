// A refused goods receipt by keys, from either page: OK by its Alt letter,
// the message, then the Items page with the cursor on the line's cell it
// names, so the next keys mend that cell.
#include "grn_fixture.h"

#include "DocumentPages.h"

#include <QTabWidget>
#include <QTest>

using namespace grntest;
using vqtest::Keyboard;

TEST_F(GrnTest, RefusedSavePutsTheCursorOnTheCellItNames)
{
    struct Case {
        const char* name;
        LineIn line;
        const char* message;
        int rowOffset;   // the named cell: the line's first row + this
        int column;
        const char* retype;
        const char* cellAfter;
    };
    const QList<Case> cases = {
        {"expiry before the GRN date", {"I1", "B1", "2024-04-01", "5", "10"},
         "Expiry date of item 'I1' must be greater than or equals to GRN Date", 1, ucGRN::colExpiry, "31/12/2028",
         "31/Dec/2028"},
        {"zero quantity", {"N1", "", "", "0", "10"}, "Quantity of item 'N1' must be greater than 0", 0, ucGRN::colQty,
         "2", "2"},
        {"batch-wise item without batch", {"I1", "", "", "2", "10"}, "Item 'I1' requires Batch No", 0,
         ucGRN::colBatch, "B9", "B9"},
        // Received under a batch, an item kept without batches left a balance
        // row below zero once issued.
        {"a batch on an item kept without batches", {"N1", "P002", "2030-12-31", "2", "10"},
         "Item 'N1' is not kept by batch: leave its Batch No blank", 0, ucGRN::colBatch, "X", "P002X"},
        // A rate below zero is refused on its cell before any save.
        {"rate above the MRP", {"N1", "", "", "10", "80"}, "Rate of item 'N1' cannot be more than its MRP", 0,
         ucGRN::colRate, "8", "8"},
    };
    for (const Case& k : cases)
        for (const auto& page : vqtest::kDocumentPages) {
            SCOPED_TRACE(page.page);
            SCOPED_TRACE(k.name);
            openNew();
            fillHeader();
            const int r = blockRow(0);
            enterLine(r, k.line);
            // Every other cell of the line as it stood: the figure typed next goes nowhere else.
            const std::pair<int, int> cells[] = {{r, ucGRN::colCode}, {r, ucGRN::colBatch}, {r + 1, ucGRN::colExpiry},
                                                 {r, ucGRN::colQty},  {r, ucGRN::colRate},  {r, ucGRN::colDisc}};
            QStringList before;
            for (const auto& [cr, cc] : cells)
                before << grid()->textMatrix(cr, cc);
            Keyboard::activate(form.get());
            Keyboard::press(page.key);
            auto* tabs = form->findChild<QTabWidget*>("tab1");
            ASSERT_EQ(tabs->currentIndex(), page.index);
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_EQ(messages().first(), QString::fromLatin1(k.message)) << messages().join("|").toStdString();
            EXPECT_EQ(tabs->currentIndex(), 0);
            EXPECT_EQ(std::pair(grid()->row(), grid()->col()), std::pair(r + k.rowOffset, k.column));
            EXPECT_TRUE(grid()->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            QTest::qWait(40);
            Keyboard::typeEnter(QString::fromLatin1(k.retype));
            EXPECT_EQ(grid()->textMatrix(r + k.rowOffset, k.column), QString::fromLatin1(k.cellAfter));
            for (int i = 0; i < int(std::size(cells)); ++i)
                if (cells[i] != std::pair(r + k.rowOffset, k.column))
                    EXPECT_EQ(grid()->textMatrix(cells[i].first, cells[i].second), before.at(i)) << i;
            EXPECT_EQ(count("VQStore_SBillDoc"), 0);
            form.reset();
        }
}
