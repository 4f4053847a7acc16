// The store document window's own checks before the save, from either page:
// each refusal brings the Items page forward with the cell it names current
// and the grid focused, so the next key lands in that cell.
#include "storedocs_fixture.h"

#include "BatchChooser.h"
#include "DocumentPages.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include <QTabWidget>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;
using vqtest::clerkTypes;

TEST_F(StoreDocTest, RefusalFromEitherPageLandsTheNextKeyInTheNamedCell)
{
    const struct {
        const char* name;
        const char* qty;     // typed on line 1 (I1, batch B1)
        bool clearBatch;     // the line's batch taken away before the save
        const char* message; // begins the refusal
        int col;             // the cell it names
        const char* typed;   // typed there next
    } refusals[] = {
        {"above the stock", "45", false, "Item Code = 'I1' ", frmStoreDoc::cQty, "2"},
        {"no batch", "2", true, "Item 'I1' requires Batch No", frmStoreDoc::cBatch, "B1"},
    };
    for (const auto& r : refusals) {
        for (const auto& p : vqtest::kDocumentPages) {
            SCOPED_TRACE(p.page);
            SCOPED_TRACE(r.name);
            frmStoreDoc f;
            startNewByKeys(f, QStringLiteral("DI"));
            ui::FlexGrid* g = f.grid();
            g->setRowCol(1, frmStoreDoc::cCode);
            vqtest::answerBatchChooser(script(), "B1");
            clerkTypes("I1");
            Keyboard::enter();
            vqtest::cellByKeys(g, 1, frmStoreDoc::cQty);
            clerkTypes(QString::fromLatin1(r.qty));
            Keyboard::enter();
            if (r.clearBatch) {
                vqtest::cellByKeys(g, 1, frmStoreDoc::cBatch);
                vqtest::clerkPause();
                Keyboard::enter();
                Keyboard::press(Qt::Key_Home);
                Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
                Keyboard::press(Qt::Key_Delete);
                Keyboard::enter();
                ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "");
            }
            Keyboard::press(p.key);
            auto* tabs = f.findChild<QTabWidget*>("tab1");
            ASSERT_EQ(tabs->currentIndex(), p.index);
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            ASSERT_EQ(script().messages().size(), 1) << script().messages().join("|").toStdString();
            EXPECT_TRUE(script().messages().at(0).startsWith(r.message)) << script().messages().at(0).toStdString();
            EXPECT_EQ(tabs->currentIndex(), 0);
            EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, r.col));
            EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
            vqtest::answerBatchChooser(script(), "B1");
            clerkTypes(QString::fromLatin1(r.typed));
            Keyboard::enter();
            EXPECT_EQ(g->textMatrix(1, r.col), r.typed);
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            EXPECT_EQ(script().messages(), QStringList{"Entries saved"});
            f.close();
        }
    }
}
