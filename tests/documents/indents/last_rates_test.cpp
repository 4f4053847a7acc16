// The "Last Rates for" frame of the purchase order: the two latest earlier
// order lines of the item with the same supplier, newest first.
#include "indents_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace indentstest;
using vqtest::Keyboard;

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
    conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('NEWSUP', 'New supplier', 'GR', 'SG', 0)");

    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    indents::ucPurchaseOrder* uc = form.control();
    ui::FlexGrid* fg = uc->grid();
    const auto typeSupplier = [&](const char* code) {
        Keyboard::focusOn(uc->findChild<QLineEdit*>("txtcno"));
        Keyboard::retype(QString::fromLatin1(code));
        for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    };
    typeSupplier("SUPP");
    ASSERT_EQ(fg->row(), 1);
    ASSERT_EQ(fg->col(), int(indents::ucPurchaseOrder::ColCode));
    Keyboard::typeEnter("I1");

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

    // The next key in the grid puts the frame away.
    Keyboard::press(Qt::Key_Down);
    EXPECT_FALSE(uc->lastRatesFrame()->isVisible());

    // An item others ordered but never from this supplier shows no frame.
    typeSupplier("NEWSUP");
    EXPECT_EQ(uc->findChild<QLineEdit*>("txtcno")->text(), "NEWSUP");
    fg->setRowCol(2, indents::ucPurchaseOrder::ColCode);
    Keyboard::typeEnter("I1");
    EXPECT_EQ(fg->textMatrix(2, indents::ucPurchaseOrder::ColCode), "I1");
    EXPECT_FALSE(uc->lastRatesFrame()->isVisible());
}

// With the frame up after each code, the quantity typed is the quantity
// saved, each key alone at a clerk's pace and all at once; the frame going
// away with the first key moves nothing under the open box.
TEST_F(LastRatesTest, QuantityTypedWithTheFrameUpKeepsEveryDigit)
{
    orderOn(QDate(2024, 4, 1), 10);   // I1, N1 and T1 ordered from SUPP before
    const char* const qtys[] = {"25", "150", "100"};
    const char* const codes[] = {"I1", "N1", "T1"};
    for (const bool clerkPace : {true, false}) {
        SCOPED_TRACE(clerkPace ? "at a clerk's pace" : "typed fast");
        indents::frmPurchaseOrder form;
        Keyboard::activate(&form);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        indents::ucPurchaseOrder* uc = form.control();
        ASSERT_TRUE(uc->editing());
        ui::FlexGrid* fg = uc->grid();
        Keyboard::focusOn(uc->supplierBox());
        Keyboard::retype(QStringLiteral("SUPP"));
        for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
        for (int l = 0; l < 3; ++l) {
            ASSERT_EQ(std::pair(fg->row(), fg->col()), std::pair(l + 1, int(indents::ucPurchaseOrder::ColCode)));
            Keyboard::typeEnter(QString::fromLatin1(codes[l]));
            ASSERT_EQ(fg->col(), int(indents::ucPurchaseOrder::ColQty));
            ASSERT_TRUE(uc->lastRatesFrame()->isVisible()) << codes[l];
            const QString qty = QString::fromLatin1(qtys[l]);
            if (clerkPace)
                for (const QChar c : qty)
                    vqtest::clerkTypes(QString(c));
            else
                Keyboard::type(qty);
            EXPECT_FALSE(uc->lastRatesFrame()->isVisible());
            EXPECT_EQ(Keyboard::focusPath().section('/', -1), "flexGridEditor") << Keyboard::focusPath().toStdString();
            Keyboard::enter();
            EXPECT_EQ(fg->textMatrix(l + 1, indents::ucPurchaseOrder::ColQty), qty);
            for (int i = 0; i < 8 && fg->row() == l + 1; ++i)
                Keyboard::enter();   // rate, discount and tax as they stand
        }
        Keyboard::press(Qt::Key_F11);
        ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
        db::Recordset rs = conn().openRecordset(QStringLiteral("select icode, qty from DocOrdertr where BILLNO = ? order by sno"),
                                                db::CursorType::Static, db::LockType::ReadOnly, {uc->orderNo()});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << common::toText(rs.value(0)).trimmed() + "=" + QString::number(common::toDouble(rs.value(1)));
        EXPECT_EQ(got.join(' ').toStdString(), "I1=25 N1=150 T1=100");
    }
}
