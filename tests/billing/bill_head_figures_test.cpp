// The sale order's bill heads typed as a clerk types: each text typed whole
// into a head's box and committed by Enter, Tab, a click elsewhere or F11 is
// that figure in the totals and the save, or it is refused on the box with
// the figure the order works with kept. A plain text box read "1e3" on the
// discount as 1000 per cent (a total of -2,700) and "5-" on the packing as 0
// while it showed "5-"; a refused text left again was taken ("1e1" as 10),
// and "12,50" was read as 1,250. A refused text is left selected.
#include "order_fixture.h"

#include "FigureTexts.h"

namespace headfigures {

using namespace billtest;
using namespace figureboxes;
using vqtest::Keyboard;

class HeadFigures : public OrderTest {
protected:
    // A sale order of one line, 1 x 100, its heads on screen at nothing.
    Bills* saleOrder()
    {
        Bills* b = openOrder(QStringLiteral("SO"));
        if (!b)
            return nullptr;
        keyInto(*b, b->bno, QStringLiteral("SO0009"));
        keyInto(*b, b->cno, QStringLiteral("PARTY"));
        keyInto(*b, b->sac, QStringLiteral("SALES"));
        EXPECT_TRUE(type(*b, 1, "icode", "I1"));
        EXPECT_TRUE(type(*b, 1, "qty", "1"));
        EXPECT_TRUE(type(*b, 1, "rate", "100"));
        b->tab1->setCurrentIndex(1);
        Keyboard::activate(b);
        EXPECT_DOUBLE_EQ(b->netAmount(), 100);
        return b;
    }
    // One head's row at a time, the others at nothing: on a gross of 100 the
    // packing is the net less 100, the tax per cent the same, the discount
    // per cent 100 less the net.
    std::vector<FieldRow> headRows(Bills& b)
    {
        return {
            {"PACK", b.heads().item(QStringLiteral("PACK")).cntVal, [&b] { return b.netAmount() - 100; },
             kTwoDecimalsNoMinus},
            {"VAT %", percBox(b, "VAT"), [&b] { return b.netAmount() - 100; }, kTwoDecimalsNoMinus},
            {"DISC %", percBox(b, "DISC"), [&b] { return 100 - b.netAmount(); }, kTwoDecimalsNoMinus},
        };
    }
    Fields fields(Bills& b) { return Fields(script(), b.txtterm, [] { Keyboard::press(Qt::Key_F11); }); }
    static void toNothing(const FieldRow& f)
    {
        Keyboard::focusOn(f.box);
        Keyboard::retype(QStringLiteral("0"));
        Keyboard::tab();
    }
};

TEST_F(HeadFigures, EachTextTypedWholeIntoAHeadIsThatFigureOrRefusedOnItsBox)
{
    Bills* b = saleOrder();
    ASSERT_TRUE(b);
    Fields keys = fields(*b);
    for (const FieldRow& f : headRows(*b)) {
        keys.everyText(f, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
        if (HasFatalFailure())
            return;
        toNothing(f);
    }
    EXPECT_EQ(count("orderm") + count("orderhd"), 0);
    // F11 from the box: the figure typed is the one saved, the total with it.
    Keyboard::focusOn(b->heads().item(QStringLiteral("PACK")).cntVal);
    Keyboard::retype(QStringLiteral("1,250.50"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(rows("select hcode, amtval from orderhd where billno = 'SO0009' and hcode = 'PACK'"),
              QStringList{"PACK|1250.5"})
        << script().messages().join('\n').toStdString();
    EXPECT_EQ(rows("select ramt from orderm where billno = 'SO0009'"), QStringList{"1350.5"});
}

} // namespace headfigures
