// The consignee ledger of an item: quantities received by and returned or
// sold by one consignee with the running balance from its opening quantity.
#include "accounts_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"
#include "accounts/consigneeledger.h"
#include "accounts/register_accounts.h"
#include "common/dataaccess.h"
#include "platform/ui/FlexGrid.h"
#include "reports/RptSupport.h"
#include "reports/htmlexport.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

class ConsigneeLedgerTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        common::initPrinterCodes();
        common::createOrAlterTable(first::schema::columns_tagmemo_1(), QStringLiteral("tagmemo"));
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        setSetting("sylmfnyrst", "01/04/2024");
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('CONS', 'Consignee', 'GR', 'SG', 0)");
        // Before the period 5 went out to the consignee; then 10 more, 4 sold
        // there, 2 back, and a line of another flag that moves nothing.
        line("C0", "CS", at(2024, 3, 15), "I", 5);
        line("C1", "CS", at(2024, 4, 2), "I", 10, "PARTY");
        line("S1", "SA", at(2024, 4, 6, 18), "X", 4, "nobody");
        line("R1", "CR", at(2024, 4, 30, 23, 30), "R", 2, "PARTY");
        line("T1", "CS", at(2024, 4, 20), "S", 7, "PARTY");
        line("L1", "CS", at(2024, 5, 1), "I", 100, "PARTY");
        script().clearRecords();
    }
    void TearDown() override
    {
        delete form.data();
        reports::svc::setClock({});
        AccountsTest::TearDown();
    }
    void line(const QString& bill, const QString& tc, const QDateTime& when, const QString& ri, double qty,
              const QString& party = QStringLiteral("PARTY"))
    {
        conn().execute("insert into bill (billno, tc, " + common::quoteName("date") + ", saleac, acode) values (?,?,?,'CONS',?)",
                       {bill, tc, when, party});
        conn().execute("insert into billtr (billno, tc, icode, qty, RI, active, cancel, acode, narr) values "
                       "(?,?,'I1',?,?,'Y','N',?,?)",
                       {bill, tc, qty, ri, party, "note " + bill});
    }
    QPointer<cmnform::showconledger> form;
};

TEST_F(ConsigneeLedgerTest, QuantitiesAndRunningBalanceByHand)
{
    // Opened as the stock in hand's drill opens it.
    session::registerWindows(cmnform::accountWindows());
    form = qobject_cast<cmnform::showconledger*>(
        cmnform::showConsigneeLedger({"Consignee", "I1", "Item I1", "CONS", QDate(2024, 4, 30)}));
    ASSERT_NE(form, nullptr);
    Keyboard::activate(form);
    EXPECT_EQ(form->consname->text(), "Consignee");
    EXPECT_EQ(form->iname->text(), "Item I1");
    EXPECT_EQ(form->todal->date(), QDate(2024, 4, 30));
    // Its dates keep the window's own format on the strip.
    EXPECT_EQ(form->todal->text(), "30/04/2024");
    EXPECT_EQ(form->obal->text(), "5.00");
    const ui::FlexGrid* g = form->MSHFlexGrid1;
    QStringList rows;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << g->textMatrix(r, c);
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"02/Apr/2024|10.00||15.00|Ledger PARTY|I1|C1|CS|note C1",
                                 "06/Apr/2024||4.00|11.00|  |I1|S1|SA|note S1",
                                 "20/Apr/2024|||11.00|Ledger PARTY|I1|T1|CS|note T1",
                                 "30/Apr/2024||2.00|9.00|Ledger PARTY|I1|R1|CR|note R1",
                                 "||||||||"}));
    EXPECT_EQ(form->cbal->text(), "9.00");

    // Preview: the print table's first row is the opening, totals of the two quantity columns.
    form->zuldate->setText("11");
    form->zulbillno->setText("6");
    form->zulname->setText("80");
    form->zulreceive->setText("9");
    form->zulissue->setText("9");
    form->zulbalance->setText("");
    form->Command2->setFocus();
    Keyboard::press(Qt::Key_Space);
    QFile f(home.file("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("Consignee Ledger of Consignee  For Item I1")) << text.toStdString();
    EXPECT_TRUE(text.contains("OPENING BALANCE"));
    EXPECT_FALSE(text.contains("Balance"));
    EXPECT_EQ(conn().scalar("select count(*) from tmpconled").toInt(), 5);

    // A range ending before it starts changes nothing.
    form->frdal->setDate(QDate(2024, 5, 1));
    form->todal->setDate(QDate(2024, 4, 1));
    form->rcal->setFocus();
    Keyboard::press(Qt::Key_Space);
    ASSERT_FALSE(script().records().empty());
    EXPECT_EQ(script().records().back().text, "Wrong Range");
    EXPECT_EQ(form->cbal->text(), "9.00");
}

TEST_F(ConsigneeLedgerTest, F3FindsALineAndEscClosesTheWindow)
{
    form = new cmnform::showconledger;
    form->iACCNO = "I1";
    form->salegrp = "CONS";
    form->tDate = "30/04/2024";
    reports::registerReportOutputs();   // the search form, opened by name
    Keyboard::activate(form);
    ASSERT_EQ(form->MSHFlexGrid1->textMatrix(4, 6), "R1");
    Keyboard::press(Qt::Key_F3);
    // The search form stays open beside the ledger.
    QPointer<QWidget> find;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmSearchonGrid") && top->isVisible())
            find = top;
    ASSERT_TRUE(find);
    Keyboard::activate(find);
    Keyboard::press(Qt::Key_Down);         // the first column, Date
    Keyboard::press(Qt::Key_Tab);
    Keyboard::type("30/Apr/2024");
    Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(form->MSHFlexGrid1->row(), 4);
    delete find.data();
    Keyboard::activate(form);
    Keyboard::esc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(ConsigneeLedgerTest, ThreeDecimalsWithTheUnitSetting)
{
    setSetting("syisbunit", "3");
    form = new cmnform::showconledger;
    form->iACCNO = "I1";
    form->salegrp = "CONS";
    form->tDate = "30/04/2024";
    Keyboard::activate(form);
    EXPECT_EQ(form->obal->text(), "5.000");
    EXPECT_EQ(form->cbal->text(), "9.000");
}

} // namespace
