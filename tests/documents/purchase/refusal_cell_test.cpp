// A refused posted purchase by keys, from either page: the message, then the
// Items page with the cursor on the line's cell it names, so what the clerk
// types next mends that cell.
#include "purchase_fixture.h"

#include "DocumentPages.h"
#include "Keyboard.h"
#include "common/dataaccess.h"

#include <QTabWidget>

using namespace purchasetest;
using vqtest::Keyboard;

// Works the purchase window by keys, from opening it and filling the header to typing a line in
// the grid. The first test saves a faulty line from each page of the window, then types a
// correction without moving the cursor, so the text lands in the right cell only if the refusal
// put the cursor there. The second opens the expiry cell's edit box with a letter and leaves it
// with Enter. Both open a fresh form per case and reset it at the end.
TEST_F(PurchaseTest, RefusedSavePutsTheCursorOnTheCellItNames)
{
    // This bill gives the return case something to exceed: stock is 3, the case asks for 3 + 2 =
    // 5, and the correction types 3. No case gets saved, so both values hold for the whole loop.
    post("PU", {{"N1", "", 3}});
    const QString have = common::plainNumber(stock("N1"));
    const QString more = common::plainNumber(stock("N1") + 2);
    struct Case {
        const char* name;
        const char* tc;
        const char* code;
        const char* batch;
        const char* expiry;
        QString qty;
        QString message;   // its start
        int column;
        QString retype;
        QString cellAfter;
    };
    const Case cases[] = {
        {"batch missing", "PU", "I1", "", "", "2", "Item 'I1' requires Batch No", frmGRN::colBatch, "B7", "B7"},
        {"expiry before the bill", "PU", "I1", "B8", "01/01/2024", "2",
         "Expiry date of item 'I1' must be greater than or equals to GRN Date", frmGRN::colExpiry, "31/12/2027",
         "31/Dec/2027"},
        {"return above the stock", "PR", "N1", "", "", more,
         "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = " + have,
         frmGRN::colQty, have, have},
    };
    for (const Case& c : cases)
        for (const auto& page : vqtest::kDocumentPages) {
            SCOPED_TRACE(page.page);
            SCOPED_TRACE(c.name);
            open(c.tc);
            Keyboard::activate(form.get());
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ASSERT_TRUE(form->Frame3->isVisible());
            fillHeader();
            ui::FlexGrid* g = form->MSHFlexGrid1;
            // The number of Tabs is capped, so a grid that can't be reached ends in the assertion
            // below with the focus path instead of looping forever. The Enter loops further down
            // are capped for the same reason.
            for (int i = 0; i < 25 && Keyboard::focused() != g->view(); ++i)
                Keyboard::tab();
            ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
            g->setRowCol(1, frmGRN::colCode);
            Keyboard::typeEnter(c.code);
            ASSERT_EQ(g->textMatrix(1, frmGRN::colCode).toStdString(), c.code)
                << messages().join('|').toStdString() << Keyboard::focusPath().toStdString();
            // A case without a batch skips both cells. For I1 that leaves the missing batch to be
            // refused at save; N1 needs none.
            if (*c.batch) {
                for (int i = 0; i < 4 && g->col() != frmGRN::colBatch; ++i)
                    Keyboard::enter();
                ASSERT_EQ(g->col(), frmGRN::colBatch);
                Keyboard::typeEnter(c.batch);
                Keyboard::typeEnter(c.expiry);
            }
            for (int i = 0; i < 6 && g->col() != frmGRN::colQty; ++i)
                Keyboard::enter();
            ASSERT_EQ(g->col(), frmGRN::colQty);
            Keyboard::typeEnter(c.qty);
            ASSERT_EQ(g->col(), frmGRN::colRate);
            Keyboard::typeEnter("10");
            // The line is complete, so the page can be changed now. OK is then pressed once from
            // each page, and the refusal must bring the Items page, index 0, back to the front.
            Keyboard::press(page.key);
            auto* tabs = form->findChild<QTabWidget*>("tab1");
            ASSERT_EQ(tabs->currentIndex(), page.index);
            // Messages from the typing are dropped, so the first one found afterwards is the
            // answer to OK.
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().first().startsWith(c.message)) << messages().join('|').toStdString();
            EXPECT_EQ(tabs->currentIndex(), 0);
            EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, c.column));
            EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            // Events run for 40 ms before typing, so a focus change still waiting in the queue
            // would take effect first and send the correction to the wrong cell.
            QTest::qWait(40);
            Keyboard::typeEnter(c.retype);
            EXPECT_EQ(g->textMatrix(1, c.column), c.cellAfter) << messages().join('|').toStdString();
            // The rate was the last cell typed in. Still reading 10, it shows that the correction
            // did not land there.
            EXPECT_EQ(g->textMatrix(1, frmGRN::colRate).toStdString(), "10");
            // For PU the one bill is the one posted at the start; for PR there is none.
            EXPECT_EQ(count("StoreBill", "tc = ?", {QString::fromLatin1(c.tc)}), c.tc == QString("PU") ? 1 : 0);   // nothing written
            form.reset();
        }
}

// A letter on the expiry opens its box on the cell's date, the key not
// used: Enter keeps the date (or the blank) without a message.
TEST_F(PurchaseTest, ALetterOnTheExpiryOpensItsBoxOnTheCellsDate)
{
    const struct {
        const char* typed;   // the date before, blank for none
        const char* kept;
    } cases[] = {{"31/12/2027", "31/Dec/2027"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open("PU");
        Keyboard::activate(form.get());
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        fillHeader();
        ui::FlexGrid* g = form->MSHFlexGrid1;
        for (int i = 0; i < 25 && Keyboard::focused() != g->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        g->setRowCol(1, frmGRN::colCode);
        Keyboard::typeEnter("I1");
        for (int i = 0; i < 4 && g->col() != frmGRN::colBatch; ++i)
            Keyboard::enter();
        ASSERT_EQ(g->col(), frmGRN::colBatch);
        Keyboard::typeEnter("B7");
        ASSERT_EQ(g->col(), frmGRN::colExpiry);
        // Entering a date moves the cursor on, so Left brings it back to the expiry. In the blank
        // case nothing is typed and the cursor is already there after the batch.
        if (*c.typed) {
            Keyboard::typeEnter(c.typed);
            ASSERT_EQ(g->textMatrix(1, frmGRN::colExpiry), c.kept);
            Keyboard::press(Qt::Key_Left);
            ASSERT_EQ(g->col(), frmGRN::colExpiry);
        }
        script().clearRecords();
        Keyboard::type("q");
        auto* box = qobject_cast<QLineEdit*>(g->activeEditor());
        ASSERT_NE(box, nullptr);
        // The box holds the cell's date, or nothing if the cell is blank, and not the letter q.
        // Enter then has a valid value to accept, so no message appears and the cell keeps what it
        // had.
        EXPECT_EQ(box->text(), c.kept);
        Keyboard::enter();
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(g->activeEditor(), nullptr);
        EXPECT_EQ(g->textMatrix(1, frmGRN::colExpiry), c.kept);
        form.reset();
    }
}
