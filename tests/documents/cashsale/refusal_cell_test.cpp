// A refused save by keys: one message saying why, then the cursor on the
// cell it names, so the next thing the clerk types goes into that cell (a
// second box, "Bill Not saved", took the digit typed next).
#include "cashsale_fixture.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

namespace {

// The clerk pauses before each code and types it key by key.
void clerk(const QString& text)
{
    QTest::qWait(40);
    Keyboard::type(text);
}

void setItemDecimals(const char* n)
{
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QString::fromLatin1(n);
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QString::fromLatin1(n), QStringLiteral("syimdecimal")});
}

} // namespace

TEST_F(CashSaleTest, RefusedSavePutsTheCursorOnTheCellItNames)
{
    setItemDecimals("3");
    // Batch B1 keeps 1.5 after an earlier sale; B2 (4) expires at the end of 2030.
    {
        cashsale::SaleBill s = sale({line("I1", "B1", 8.5, 50)});
        ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    }

    struct Case {
        const char* name;
        const char* item;
        const char* batch;     // chosen in the batch list; "-" chosen, then emptied
        const char* qty;
        const char* message;   // the refusal, its start
        int rowOffset;         // the named cell: main row + this, in column
        int frmcashsale::* column;
        const char* retype;    // typed there next; "" Enter only
        int nextRowOffset;     // where the cursor is after it
        int frmcashsale::* nextColumn;
        const char* cellAfter; // what the named cell then holds
        double savedAmount;    // what OK then saves; 0: nothing more is mended here
        QDate date = {};       // the bill's date; today when null
        Qt::Key page = Qt::Key_F9;  // the page the clerk saves from
        bool leftOpen = false; // the quantity still in its box at the save
    };
    const Case cases[] = {
        {"shortage, item without batches", "N1", "", "31",
         "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = 30 on ", 0,
         &frmcashsale::colQty, "30", 0, &frmcashsale::colRate, "30", 600},
        {"shortage of a batch, a fraction left", "I1", "B1", "2",
         "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available Quantity \rAvailable Qty = "
         "1.5 on ",
         0, &frmcashsale::colQty, "1.5", 0, &frmcashsale::colRate, "1.5", 75},
        {"batch missing", "I1", "-", "1", "Item 'I1' requires Batch No", 0, &frmcashsale::colBatch, "B2", 0,
         &frmcashsale::colPackets, "B2", 50},
        {"batch expired by the bill's date", "I1", "B2", "1", "Expiry date of item 'I1' must be greater than or equals to specified date", 1,
         &frmcashsale::colExpiry, "", 0, &frmcashsale::colPackets, "31/Dec/2030", 0, QDate(2031, 1, 2)},
        {"shortage, saved from Other Information", "N1", "", "5",
         "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = 0 on ", 0,
         &frmcashsale::colQty, "4", 0, &frmcashsale::colRate, "4", 0, QDate(), Qt::Key_F12},
        // Saved with the quantity's box open on a text that is no quantity:
        // the box stays, its text selected, and the digit replaces it.
        {"a minus before the quantity", "N1", "", "-5", "A figure below zero cannot be entered here", 0,
         &frmcashsale::colQty, "2", 0, &frmcashsale::colRate, "2", 0, QDate(), Qt::Key_F9, true},
        {"an exponent in the quantity", "N1", "", "1e3", "'1e3' is not a number", 0, &frmcashsale::colQty, "2", 0,
         &frmcashsale::colRate, "2", 0, QDate(), Qt::Key_F9, true},
    };
    long bills = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmcashsale f;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        Keyboard::focusOn(f.findChild<QWidget*>("txtref"));
        Keyboard::retype("V100");
        Keyboard::tab();
        ui::FlexGrid* g = f.grid();
        f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
        Keyboard::clickCell(g, 3, f.colCode);
        const bool clearBatch = QString(c.batch) == "-";
        if (*c.batch)
            chooseBatchNext(clearBatch ? "B2" : c.batch);
        clerk(c.item);
        Keyboard::enter();
        ASSERT_EQ(g->textMatrix(3, f.colCode).toStdString(), c.item) << messages().join("|").toStdString();
        if (clearBatch) {
            // The cursor is on the quantity after the list; the clerk goes
            // back to the batch it gave and empties it.
            ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colQty));
            Keyboard::clickCell(g, 3, f.colBatch);
            Keyboard::enter();
            Keyboard::retype("");
            Keyboard::enter();
        }
        ASSERT_EQ(g->textMatrix(3, f.colBatch).toStdString(), clearBatch ? "" : c.batch);
        for (int n = 0; n < 8 && g->col() != f.colQty; ++n)
            Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(3, f.colQty));
        clerk(c.qty);
        if (!c.leftOpen) {
            Keyboard::enter();
            ASSERT_EQ(g->textMatrix(3, f.colQty).toStdString(), c.qty);
            ASSERT_EQ(g->col(), f.colRate);   // Enter went on to the rate
        }
        if (c.date.isValid())
            f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(QDateTime(c.date, QTime(10, 0)));
        const QString rate = g->textMatrix(3, f.colRate);

        auto* tabs = f.findChild<QTabWidget*>("tab1");
        if (!c.leftOpen) {
            Keyboard::press(c.page);
            ASSERT_EQ(tabs->currentIndex(), c.page == Qt::Key_F12 ? 1 : 0);
        }
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
        EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(c.message))) << shown[0].toStdString();
        const int named = 3 + c.rowOffset, col = f.*(c.column);
        EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(named, col));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
        if (c.leftOpen) {
            auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
            ASSERT_TRUE(box) << Keyboard::focusPath().toStdString();
            EXPECT_EQ(box->selectedText().toStdString(), c.qty);
        }

        // The next keys go into that cell, never into the rate.
        if (!QString(c.retype).isEmpty()) {
            if (QString(c.retype).startsWith('B'))
                chooseBatchNext(c.retype);
            clerk(c.retype);
        }
        Keyboard::enter();
        EXPECT_EQ(g->textMatrix(named, col).toStdString(), c.cellAfter);
        EXPECT_EQ(g->textMatrix(3, f.colRate), rate);
        EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3 + c.nextRowOffset, f.*(c.nextColumn)));
        EXPECT_EQ(count("StoreBill"), bills);   // the refused bill wrote nothing
        if (c.savedAmount > 0) {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            EXPECT_EQ(messages(), QStringList{"Saved successfully"});
            const QString no = f.findChild<QLabel*>("LblBillno")->text();
            EXPECT_NEAR(number("select sum(qty * rate) from StoreBillTr where billno = ? and tc = 'SA'", {no}),
                        c.savedAmount, 0.001);
            ++bills;
        }
    }
}
