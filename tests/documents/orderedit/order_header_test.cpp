// The header of an approved order on the approved-order form: what the order
// stores is shown, and no box stands for what an order never has.
#include "orderedit_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;

TEST_F(OrderEdit, AnApprovedOrderShowsNoBillDateItNeverHad)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bno->text().trimmed(), no);
    // The party's bill number stays; the bill date box (01/01/1900) is gone.
    EXPECT_TRUE(f->tpbillno->isVisibleTo(f));
    EXPECT_FALSE(f->billdate->isVisibleTo(f));
    EXPECT_FALSE(f->lblbilldate->isVisibleTo(f));
}

} // namespace
