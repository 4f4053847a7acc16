// The pending purchase-order report: its rows, before and after a goods
// receipt against the order, and its text print compared with golden files.
#include "indents_fixture.h"

#include "Keyboard.h"
#include "common/globals.h"
#include "controls/lookupdialogs.h"
#include "documents/indents/frmpendingPurOrder.h"
#include "documents/indents/pendingorders.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace indentstest;

namespace {

// Each test starts with two saved orders, one of store S1 and one of S2, and billNo holds the
// number of the S1 order. A test then adds receipts with receive(), reads the rows for criteria()
// and compares the output of print() with a golden file.
class PendingReportTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        commonvars::initGlobals();
        common::initPrinterCodes();
        // The clock stands still at 14 March 2026, 09:05, so a date or time that the report takes
        // from it is the same on each run. The golden files could not match otherwise.
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        reports::setOpenDocumentHook([](const QString&) {});
        reports::setCurrentPrinterName(QString());
        // gStoreGroup is a global that decides which store an order is saved for. It is S1 for the
        // first order, S2 for the second, and has to be S1 again before a test body starts.
        gStoreGroup = "S1";
        // One approved order of three lines, and another store's order.
        indents::OrderDoc d = order();
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
        // Read after the save. receive() writes this number into orderno, which ties its receipts
        // to the S1 order and not to the one of S2.
        billNo = d.billNo;
        gStoreGroup = "S2";
        indents::OrderDoc other = order();
        ASSERT_EQ(indents::saveOrder(other, true, 2).result, indents::SaveResult::Saved);
        gStoreGroup = "S1";
        // Drops what the two saves recorded, so that lastMessage() in a test speaks of that test's
        // own steps.
        script().clearRecords();
    }
    void TearDown() override
    {
        // The hook and the clock are set through free functions and would outlive this fixture
        // object, so both are cleared for the tests that follow.
        reports::setOpenDocumentHook({});
        reports::svc::setClock({});
        IndentsTest::TearDown();
    }
    // The period is the whole of May 2024 for S1. No item range is set here; a test that needs one
    // fills rangeFrom and rangeTo on its copy.
    indents::PendingOrderCriteria criteria(bool vendorWise = false) const
    {
        indents::PendingOrderCriteria c;
        c.from = QDate(2024, 5, 1);
        c.to = QDate(2024, 5, 31);
        c.store = "S1";
        c.storeName = "Main store";
        c.vendorWise = vendorWise;
        return c;
    }
    // Writes a receipt row straight into StoreBillTr, without the receipt document. The default
    // store and vendor are those of the S1 order, so a call that names another store or vendor
    // makes a row that must leave the balances alone. The bound values follow the column list, not
    // the order of the parameters.
    void receive(const QString& item, double qty, const QDate& date, const QString& store = "S1",
                 const QString& vendor = "SUPP")
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, acode, qty, orderno, storedate) values "
                       "('G1', 'PU', 'R', ?, ?, ?, ?, ?, ?)",
                       {item, store, vendor, qty, billNo, conn().toBindValue(QDateTime(date, QTime(11, 0)))});
    }
    QByteArray print(bool vendorWise)
    {
        // The last report is removed first. If printing fails, the result is then an empty array
        // and not the text of an earlier print in the same test.
        QFile::remove(home.file("report.txt"));
        // Rows and print call get criteria built with the same vendorWise flag, so the heading and
        // the data describe the same selection.
        EXPECT_TRUE(indents::printPendingOrders(reports::TextPreview, indents::pendingOrderRows(criteria(vendorWise)),
                                                criteria(vendorWise)));
        QFile f(home.file("report.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString billNo;
};

} // namespace

TEST_F(PendingReportTest, BalancesFollowReceiptsOfTheSameStoreVendorAndPeriod)
{
    auto rows = indents::pendingOrderRows(criteria());
    // Both orders together have six lines; three rows show that those of S2 are left out.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].icode, "I1");
    EXPECT_DOUBLE_EQ(rows[0].balance(), 10);
    EXPECT_FALSE(rows[0].anyReceived);
    // This print has to come before the receipts below, which change the balances in the same
    // database.
    expectGolden("pending_before.txt", print(false));

    receive("I1", 4, QDate(2024, 5, 10));
    receive("N1", 6, QDate(2024, 5, 11));                  // more than ordered
    receive("T1", 2, QDate(2024, 6, 2));                   // after the period
    receive("T1", 1, QDate(2024, 5, 12), "S2");            // another store
    receive("T1", 1, QDate(2024, 5, 12), "S1", "CASH");    // another vendor
    // I1 had 10 ordered and 4 received, which leaves 6. N1 had 4 ordered and 6 received, which
    // gives -2: an excess shows as a negative balance and is not cut off at 0. T1 keeps its 2,
    // because none of its three receipts matches period, store and vendor together.
    rows = indents::pendingOrderRows(criteria());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_DOUBLE_EQ(rows[0].balance(), 6);
    EXPECT_DOUBLE_EQ(rows[1].balance(), -2);
    EXPECT_DOUBLE_EQ(rows[2].balance(), 2);
    // anyReceived must ignore the same receipts as the balance does; otherwise T1 would look
    // partly delivered with nothing taken off.
    EXPECT_FALSE(rows[2].anyReceived);
    expectGolden("pending_after.txt", print(false));
    expectGolden("pending_vendor.txt", print(true));

    // An item range with a quote is data, not SQL.
    indents::PendingOrderCriteria c = criteria();
    c.rangeFrom = "N1";
    c.rangeTo = "T1'; drop table Ordertr; --";
    // Compared as text, T1 sorts before the longer upper bound that begins with it, so it is
    // inside the range, while I1 sorts before N1 and is outside.
    EXPECT_EQ(indents::pendingOrderRows(c).size(), 2);   // N1 and T1
    // Two orders of three lines each: the table still exists and has lost no row.
    EXPECT_EQ(count("Ordertr"), 6);
}

TEST_F(PendingReportTest, FormFillsItsGridAndRefusesToPrintAnEmptyOne)
{
    indents::frmpendingPurOrder form;
    form.show();
    // Nothing has been loaded yet, so the form answers with a message instead of a report.
    form.printreport({reports::TextPreview});
    EXPECT_EQ(script().lastMessage().text, "Report Failed ! make sure that data Grid is Not Blank");
    // Just the lower date is set; the upper one stays as the form starts with it.
    form.findChild<QDateEdit*>("fromdate")->setDate(QDate(2024, 5, 1));
    form.findChild<QPushButton*>("CMDOK")->click();
    ASSERT_EQ(form.grid()->textMatrix(1, 2), "I1");
    EXPECT_EQ(form.grid()->textMatrix(1, 6), billNo);
    // Row 0 holds the headings. Column 9 is the received quantity and stays blank, not 0, while
    // nothing has come in; column 10 is the balance.
    EXPECT_EQ(form.grid()->textMatrix(1, 9), "");
    EXPECT_EQ(form.grid()->textMatrix(1, 10), "10");
    // Once the grid is loaded the criteria are locked, so they keep matching the rows shown.
    // cmdReset at the end of the test unlocks them.
    EXPECT_FALSE(form.findChild<QDateEdit*>("fromdate")->isEnabled());

    // F5 shows the print widths; a width of 0 leaves its column out.
    QTest::keyClick(&form, Qt::Key_F5);
    ASSERT_TRUE(form.findChild<QWidget*>("frameAdjustwidth")->isVisible());
    form.findChild<QLineEdit*>("zurate")->setText("0");
    QFile::remove(home.file("report.txt"));
    form.printreport({reports::TextPreview});
    QFile f(home.file("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Finding the title proves that there is a report at all. The check for the missing "Rate"
    // would also pass on an empty file.
    EXPECT_TRUE(text.contains("Pending"));
    EXPECT_FALSE(text.contains("Rate"));
    form.findChild<QPushButton*>("hide")->click();
    EXPECT_FALSE(form.findChild<QWidget*>("frameAdjustwidth")->isVisible());

    form.findChild<QPushButton*>("cmdReset")->click();
    EXPECT_TRUE(form.findChild<QDateEdit*>("fromdate")->isEnabled());
}

// The range boxes check their codes through the search list; Range shows
// the criteria again and Refresh reloads the grid with them.
TEST_F(PendingReportTest, RangeBoxesOpenTheSearchListAndRangeAndRefreshWork)
{
    using vqtest::Keyboard;
    controls::registerLookupDialogs();
    conn().execute("update CLIENT set sgrp = 'CREDITOR'");
    indents::frmpendingPurOrder form;
    Keyboard::activate(&form);
    EXPECT_EQ(form.findChild<QPushButton*>("cmdrange")->toolTip(), "Specify the Range");
    EXPECT_EQ(form.findChild<QPushButton*>("cmdquit")->toolTip(), "Exit! Take U to Welcome Page");
    EXPECT_EQ(form.findChild<QPushButton*>("cmdReset")->toolTip(), "This will Reset the Parameters to Default Value");
    EXPECT_FALSE(form.grid()->isVisible());
    Keyboard::fill(form.findChild<QDateEdit*>("fromdate"), "01/05/2024");
    // Leaving the store box names the store.
    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), "S1");
    EXPECT_EQ(form.findChild<QLabel*>("lblStore")->text(), "Main store");

    // Item range: "All" unticked, an unknown code opens the item list (N1 chosen).
    Keyboard::focusOn(form.findChild<QCheckBox*>("allItem"));
    Keyboard::press(Qt::Key_Space);
    QString caption;
    // The answer is queued before the box is filled, because the list opens as a modal dialog
    // while fill() is still running. One Down and Enter choose N1.
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        caption = d->windowTitle();
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
    });
    // The quote in the unknown code also checks that the lookup treats it as text.
    Keyboard::fill(form.findChild<QLineEdit*>("txtfromItem"), "ZZ'");
    // Zero answers left means that the list did open and used the one queued above.
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(form.findChild<QLineEdit*>("txtfromItem")->text(), "N1");
    // A code that exists is taken without a list.
    Keyboard::fill(form.findChild<QLineEdit*>("txttoItem"), "N1");
    Keyboard::pressButton(&form, "CMDOK");
    ASSERT_TRUE(form.grid()->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("fraRange")->isVisible());
    EXPECT_EQ(form.grid()->textMatrix(1, 2), "N1");
    // From N1 to N1 leaves one item, so the grid has the heading and one row.
    EXPECT_EQ(form.grid()->rows(), 2);

    // A receipt later: Refresh shows it with the criteria as they stand.
    receive("N1", 3, QDate(2024, 5, 10));
    Keyboard::pressButton(&form, "cmdRefresh");
    EXPECT_EQ(form.grid()->textMatrix(1, 9), "3");
    Keyboard::pressButton(&form, "cmdrange");
    EXPECT_TRUE(form.findChild<QWidget*>("fraRange")->isVisible());
    EXPECT_FALSE(form.findChild<QLineEdit*>("txtfromItem")->isEnabled());   // until Reset
    Keyboard::pressButton(&form, "CMDCANCEL");
    EXPECT_FALSE(form.findChild<QWidget*>("fraRange")->isVisible());
}
