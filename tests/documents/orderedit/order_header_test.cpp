// The header of an approved order on the approved-order form: what the order
// stores is shown, no box stands for what an order never has, and the
// delivery date typed is the one saved.
#include "orderedit_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

TEST_F(OrderEdit, AnApprovedOrderShowsNoBillDateItNeverHad)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bno->text().trimmed(), no);
    // The line's account on an order to a supplier is its purchase account.
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(0, f->gridCol("saleac")).trimmed(), "purchaseac");
    // An order stores neither the vendor's bill number nor its date: no box
    // takes them (what would be typed there is never saved).
    for (QWidget* w : std::initializer_list<QWidget*>{f->tpbillno, f->lblpbill, f->billdate, f->lblbilldate})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    // Tab walks the header from the vendor on without a stop there.
    Keyboard::focusOn(f->cno);
    for (int i = 0; i < 12; ++i) {
        Keyboard::tab();
        EXPECT_NE(Keyboard::focused(), f->tpbillno) << i;
    }
    // Esc over the unchanged order asks nothing.
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    EXPECT_FALSE(current());
}

// F4 saves before it prints, and Ctrl+F7 has its hint.
TEST_F(OrderEdit, TheKeysShownAreSaveAndPrintAndThePendingIndents)
{
    gUserRole = QStringLiteral("MANAGER");
    frmSapuOr* f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->saveprint->text(), QStringLiteral("Save && &Preview"));
    QStringList hints;
    for (const QLabel* l : f->Label8)
        if (l->isVisibleTo(f))
            hints << l->text();
    EXPECT_TRUE(hints.contains("F4:Save & Print")) << hints.join("|").toStdString();
    EXPECT_TRUE(hints.contains("Ctrl+F7 Pending Indent")) << hints.join("|").toStdString();
    EXPECT_FALSE(hints.contains("F4:Preview"));
    // On a 1366x768 screen every hint stands whole inside the window.
    EXPECT_TRUE(vqtest::screenFitFaults(f).isEmpty()) << vqtest::screenFitFaults(f).join('\n').toStdString();
    const QRect inside = f->rect();
    for (const QLabel* l : f->Label8)
        if (l->isVisibleTo(f)) {
            const QRect r(l->mapTo(f, QPoint(0, 0)), l->size());
            EXPECT_TRUE(inside.contains(r)) << l->text().toStdString();
            EXPECT_GE(r.width(), l->sizeHint().width()) << l->text().toStdString();
        }
}

TEST_F(OrderEdit, TheDeliveryDateShowsAsStoredAndTheOneTypedIsSaved)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dtofdeliver->date(), QDate(2024, 5, 20));
    Keyboard::focusOn(f->dtofdeliver);
    Keyboard::press(Qt::Key_Home);
    Keyboard::type(QStringLiteral("25/06/2024"));
    Keyboard::tab();
    ASSERT_EQ(f->dtofdeliver->date(), QDate(2024, 6, 25));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(conn().scalar("select dtdeliver from OrderM where billno = ?", {no}).toDate(), QDate(2024, 6, 25))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
}

} // namespace
