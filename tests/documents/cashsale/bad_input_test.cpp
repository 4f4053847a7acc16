// Sales and returns at the counter given numbers no clerk means through the
// save routine: refused with the rule's own message, nothing written.
#include "cashsale_fixture.h"

#include "documents/cashsale/cashbill.h"

#include <functional>
#include <limits>

using namespace cashsaletest;

TEST_F(CashSaleTest, SaleSaveRefusesNumbersNoClerkMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QList<cashsale::SaleLine> lines;
        const char* says;
    };
    const QList<Case> cases = {
        {"quantity 0", {line("N1", "", 0, 20)}, "Quantity of item 'N1' must be greater than zero"},
        {"quantity not a number", {line("N1", "", nan, 20)}, "Quantity of item 'N1' is not a number"},
        {"quantity infinite", {line("N1", "", inf, 20)}, "Quantity of item 'N1' is not a number"},
        {"rate not a number", {line("N1", "", 1, nan)}, "Rate of item 'N1' must be a number not below zero"},
        {"rate infinite", {line("N1", "", 1, inf)}, "Rate of item 'N1' must be a number not below zero"},
        {"rate of 1e12", {line("N1", "", 1, 1e12)}, "Rate of item 'N1' must be a number not below zero"},
        // A bill of 1,000,000,000,000 from figures that each fit.
        {"line amount", {line("N1", "", 10, 1e11)}, "Amount of item 'N1' is too large"},
        {"bill amount", {line("N1", "", 10, 6e10), line("I1", "B1", 10, 6e10)}, "The amount of the document is too large"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cashsale::SaleBill b = sale(c.lines);
        script().clearRecords();
        EXPECT_FALSE(cashsale::saveBill(b));
        EXPECT_EQ(messages().join("|").toStdString(), std::string(c.says));
        EXPECT_TRUE(b.billNo.isEmpty());
        EXPECT_TRUE(snapshot() == before);
    }
}

// Texts wider than their columns: refused alike on both engines, with the
// column and its width named, and nothing written (SQLite alone kept them,
// and the store could then not move to a server).
TEST_F(CashSaleTest, SaleSaveRefusesTextsWiderThanTheirColumns)
{
    struct Case {
        const char* name;
        std::function<void(cashsale::SaleBill&)> set;
        const char* says;
    };
    const QList<Case> cases = {
        {"patient name", [](cashsale::SaleBill& b) { b.patName = QString(60, QLatin1Char('N')); },
         "The text for PARTYNAME is 60 characters long; PARTYNAME holds at most 50 characters. Please shorten it."},
        {"reference", [](cashsale::SaleBill& b) { b.refNo = QStringLiteral("R1234567890123"); },
         "The text for REFNO is 14 characters long; REFNO holds at most 10 characters. Please shorten it."},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cashsale::SaleBill b = sale({line("N1", "", 1, 20)});
        c.set(b);
        script().clearRecords();
        EXPECT_FALSE(cashsale::saveBill(b));
        EXPECT_TRUE(messages().join("|").contains(QString::fromLatin1(c.says))) << messages().join("|").toStdString();
        EXPECT_TRUE(snapshot() == before);
    }
    // Within the width the same bill saves.
    cashsale::SaleBill ok = sale({line("N1", "", 1, 20)});
    ok.patName = QString(50, QLatin1Char('N'));
    script().clearRecords();
    EXPECT_TRUE(cashsale::saveBill(ok)) << messages().join("|").toStdString();
}

// The same at the counter's window, typed as the clerk types: a quantity of
// "abc" or 0, a rate of "2x", a bill of 1,000,000,000,000. Each is refused
// with one message saying why and no bill is saved; "abc" committed by
// Enter stays in its box, and the save refuses it again.
TEST_F(CashSaleTest, WindowRefusesFiguresNoClerkMeans)
{
    struct Case {
        const char* name;
        const char* qty;
        const char* rate;
        bool enterRate;   // the rate committed with Enter before saving
        QStringList says;
    };
    const QList<Case> cases = {
        {"quantity abc", "abc", "", false, {"'abc' is not a number", "'abc' is not a number"}},
        {"quantity 0", "0", "", false, {"Quantity of item 'N1' must be greater than zero"}},
        {"rate 2x", "2", "2x", false, {"'2x' is not a number"}},
        {"bill of a million million", "10", "100000000000", true, {"Amount of item 'N1' is too large"}},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cashsale::frmcashsale f;
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        f.findChild<QLineEdit*>("txtref")->setText("V100");
        ASSERT_TRUE(f.patientdetail());
        script().clearRecords();
        ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
        ASSERT_TRUE(typeCell(f, 3, f.colQty, c.qty));
        if (QString(c.rate).size()) {
            if (c.enterRate) {
                ASSERT_TRUE(typeCell(f, 3, f.colRate, c.rate));
            } else {
                // Typed over the rate and saved with the cell still open.
                f.grid()->setRowCol(3, f.colRate);
                f.runtime().setFocusUnchecked(f.grid());
                vqtest::Keyboard::type(c.rate);
            }
        }
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages().join("|").toStdString(), c.says.join("|").toStdString());
        EXPECT_TRUE(f.findChild<QWidget*>("Frame2")->isVisible());
        EXPECT_TRUE(snapshot() == before);
    }
}
