// The "Last Rates for" frame of the purchase order: the two latest earlier
// order lines of the item with the same supplier, newest first.
#include "indents_fixture.h"

#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace indentstest;

namespace {

class LastRatesTest : public IndentsTest {
protected:
    QString orderOn(const QDate& day, double rate, const QString& supplier = QStringLiteral("SUPP"))
    {
        indents::OrderDoc d = order();
        d.date = day;
        d.acode = supplier;
        d.lines[0].rate = rate;
        EXPECT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
        return d.billNo;
    }
};

} // namespace

TEST_F(LastRatesTest, ShowsTheTwoLatestOfTheSupplierAndHidesOnTheNextKey)
{
    orderOn(QDate(2024, 4, 1), 10);
    const QString a = orderOn(QDate(2024, 4, 20), 11);
    const QString b = orderOn(QDate(2024, 4, 20), 12);   // same day, higher number first
    orderOn(QDate(2024, 4, 25), 99, "CASH");             // another supplier

    indents::frmPurchaseOrder form;
    form.show();
    form.findChild<QPushButton*>("CMDADD")->click();
    indents::ucPurchaseOrder* uc = form.control();
    uc->findChild<QLineEdit*>("txtcno")->setText("SUPP");
    ui::FlexGrid* fg = uc->grid();
    fg->setTextMatrix(1, indents::ucPurchaseOrder::ColCode, "I1");
    emit fg->CellEdited(1, indents::ucPurchaseOrder::ColCode);

    ASSERT_TRUE(uc->lastRatesFrame()->isVisible());
    EXPECT_EQ(uc->lastRatesFrame()->title(), "Last Rates for  I1");
    ui::FlexGrid* g = uc->lastRatesGrid();
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(1, 0), b);
    EXPECT_EQ(g->textMatrix(1, 1), "20/Apr/2024");
    EXPECT_EQ(g->textMatrix(1, 2), "12");
    EXPECT_EQ(g->textMatrix(1, 4), "10");
    EXPECT_EQ(g->textMatrix(1, 5), "0");
    EXPECT_EQ(g->textMatrix(2, 0), a);

    int key = Qt::Key_Down;
    emit fg->KeyDown(key, 0);
    EXPECT_FALSE(uc->lastRatesFrame()->isVisible());

    // An item others ordered but never from this supplier shows no frame.
    uc->findChild<QLineEdit*>("txtcno")->setText("NEWSUP");
    fg->setTextMatrix(2, indents::ucPurchaseOrder::ColCode, "I1");
    emit fg->CellEdited(2, indents::ucPurchaseOrder::ColCode);
    EXPECT_FALSE(uc->lastRatesFrame()->isVisible());
}
