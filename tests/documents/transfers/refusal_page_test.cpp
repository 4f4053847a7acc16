// The issue to store's own stock check before the save, from either page of
// both issue windows (the one waiting for approval and the posted one): the
// refusal brings the Items page forward with the quantity current and the
// grid focused, so the figure typed next replaces it.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "DocumentPages.h"
#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QLineEdit>
#include <QTabWidget>

#include <memory>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;
using vqtest::clerkTypes;

// Each pass builds a fresh window, enters one line of item I1 from batch B1 with more than is
// held, moves to the page under test and saves by shortcut. It then checks the single refusal, the
// page, the current cell and the focus, and finally types without clicking anywhere, since a
// clerk's next key is what matters.
TEST_F(TransferTest, StockRefusalFromEitherPageLandsTheNextKeyInTheQuantity)
{
    for (const bool posted : {false, true}) {
        for (const auto& p : vqtest::kDocumentPages) {
            SCOPED_TRACE(p.page);
            SCOPED_TRACE(posted ? "posted issue" : "issue for approval");
            // Owns whichever window the branch creates, so a failed ASSERT, which returns at once,
            // still destroys it.
            std::unique_ptr<ui::VqForm> form;
            ucIssueStore* uc = nullptr;
            if (posted) {
                auto* f = new transfers::frmStoreRI;
                form.reset(f);
                uc = f->control();
                Keyboard::activate(f);
                Keyboard::press(Qt::Key_A, Qt::AltModifier);
                Keyboard::fill(f->findChild<QLineEdit*>("txtStore"), "S2");
                Keyboard::focusOn(uc->grid());
                uc->grid()->setRowCol(1, ucIssueStore::cCode);
            } else {
                auto* f = new transfers::frmIssueStoreHost(false);
                form.reset(f);
                uc = f->control();
                startNewTransfer(*f, "S2");
            }
            ui::FlexGrid* g = uc->grid();
            // Queued before the code is entered, because Enter on the code is what brings up the
            // batch choice.
            vqtest::answerBatchChooser(script(), "B1");
            clerkTypes("I1");
            Keyboard::enter();
            vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
            // 45 against the 10 held in B1, so the save has to refuse.
            clerkTypes("45");
            Keyboard::enter();
            Keyboard::press(p.key);
            auto* tabs = form->findChild<QTabWidget*>("tab1");
            // Without this, a page key that did nothing would let the later check for index 0 pass
            // trivially.
            ASSERT_EQ(tabs->currentIndex(), p.index);
            // Leaves only what the save itself reports to be counted below.
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
            EXPECT_TRUE(messages().at(0).contains("Available Qty = 10")) << messages().at(0).toStdString();
            EXPECT_EQ(tabs->currentIndex(), 0);
            EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(ucIssueStore::cQty)));
            EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
            // Typed straight over the refused 45: the cell must end as 2, not 452.
            clerkTypes("2");
            Keyboard::enter();
            EXPECT_EQ(g->textMatrix(1, ucIssueStore::cQty), "2");
            form->close();
        }
    }
}
