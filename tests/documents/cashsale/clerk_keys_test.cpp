// The cash sale by keys only: a prefilled box reached by Tab is typed over,
// a refusal puts the cursor in the box it names, and the browse buttons
// answer their Alt letters.
#include "cashsale_fixture.h"
#include "reports/DocPrintOpeners.h"

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, PrefilledNameIsTypedOverWhenReachedByKeys)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cno") << Keyboard::focusPath().toStdString();
    auto* name = f.findChild<QLineEdit*>("cname");
    // Tab and Enter both reach the Name box; leaving the ledger box fills it again.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        Keyboard::focusOn(f.findChild<QWidget*>("cno"));
        Keyboard::press(key);
        ASSERT_EQ(Keyboard::focused(), name) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(name->text().toStdString(), "Ledger CASH");
        Keyboard::type("Walkin");
        EXPECT_EQ(name->text().toStdString(), "Walkin") << int(key);
    }
}

TEST_F(CashSaleTest, MissingReferenceLeavesTheCursorInItsBox)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(script().messages().join("|").toStdString(), "Please enter Refrence No|Bill Not saved");
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "txtref") << Keyboard::focusPath().toStdString();
    Keyboard::type("V100");
    EXPECT_EQ(f.findChild<QLineEdit*>("txtref")->text().toStdString(), "V100");
}

TEST_F(CashSaleTest, BrowseButtonsAnswerTheirAltLetters)
{
    cashsale::SaleBill s = sale({line("N1", "", 1, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    QList<reports::DocPrintRequest> printed;
    reports::registerDocPrintOpener("first.printCashSaleBill",
                                    [&](const reports::DocPrintRequest& r) { printed << r; });
    frmcashsale f;
    Keyboard::activate(&f);
    ASSERT_TRUE(f.findChild<QWidget*>("Frame1")->isVisible());
    EXPECT_EQ(vqtest::shortcutClashes(&f).join("; ").toStdString(), "");
    for (const char* name : {"cmdPreview", "Command1"})
        EXPECT_TRUE(f.findChild<QPushButton*>(name)->text().contains('&')) << name;
    Keyboard::press(Qt::Key_W, Qt::AltModifier);
    Keyboard::press(Qt::Key_P, Qt::AltModifier);
    reports::registerDocPrintOpener("first.printCashSaleBill", {});
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].preview);
    EXPECT_FALSE(printed[1].preview);
    EXPECT_EQ(printed[1].docNo, s.billNo);
}
