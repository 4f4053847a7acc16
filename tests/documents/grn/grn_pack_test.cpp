// The packing dialog: the total from packs times quantity per pack, rounded
// half to even on OK, any size; Cancel hands back nothing.
#include "grn_fixture.h"
#include "Keyboard.h"

#include "documents/grn/frmPack.h"

#include <QLineEdit>

namespace grntest {
namespace {

TEST_F(GrnTest, PackingDialogTotalsRoundsAndCancelsCleanly)
{
    struct Case {
        const char* packs;
        const char* perPack;
        const char* total;
        qint64 qty;
    };
    const Case cases[] = {{"4", "2.5", "10", 10}, {"3", "0.5", "1.5", 2}, {"5", "0.5", "2.5", 2},
                          {"1000", "40", "40000", 40000}};   // beyond 16 bits
    for (const Case& c : cases) {
        grn::frmPack dlg;
        dlg.txtNP->setText(c.packs);
        dlg.txtQP->setText(c.perPack);
        dlg.CalQty();
        EXPECT_EQ(dlg.txtTotQty->text(), c.total);
        vqtest::Keyboard::pressButton(&dlg, "cmdOK");
        EXPECT_EQ(dlg.QTY, c.qty) << c.packs << " x " << c.perPack;
    }

    // Through the caller: OK takes a total typed over the product; Cancel
    // leaves the line's packing and quantity to the caller.
    script().onModal("frmPack", [](QDialog* d) {
        auto* p = static_cast<grn::frmPack*>(d);
        p->txtTP->setText("Carton");
        p->txtTotQty->setText("61");
        vqtest::Keyboard::pressButton(p, "cmdOK");
        return d->result();
    });
    const auto got = grn::askPacking({"Box", 6, 10, 60}, 60, nullptr);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->type, "Carton");
    EXPECT_DOUBLE_EQ(got->packs, 6);
    EXPECT_EQ(got->qty, 61);
    script().onModal("frmPack", [](QDialog* d) {
        vqtest::Keyboard::pressButton(d, "cmdCancel");
        return d->result();
    });
    EXPECT_FALSE(grn::askPacking({"Box", 6, 10, 60}, 60, nullptr).has_value());
    EXPECT_EQ(script().pendingAnswers(), 0);
}

} // namespace
} // namespace grntest
