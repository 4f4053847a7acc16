// The posted purchase's line figures held as the GRN holds them: a discount
// or a tax per cent outside 0 to 100, a quantity, rate or MRP below zero
// refused on its cell by keys; the same figures, and packets or a quantity
// per packet below zero, refused by the save with nothing written and the
// window's cursor on the cell at fault; and a charge that is no figure
// refused on its box of a bill being edited, the charge it held kept.
#include "purchase_fixture.h"

#include "Keyboard.h"

#include <QApplication>

using namespace purchasetest;
using vqtest::Keyboard;

namespace {

constexpr const char* kBelowZero = "A figure below zero cannot be entered here";
constexpr const char* kPerCent = "Only a figure from 0 to 100 can be entered here";

} // namespace

TEST_F(PurchaseTest, ALineFigureOutOfRangeIsRefusedOnItsCell)
{
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->Frame3->isVisible());
    fillHeader();
    enterLine(1, {"N1", "", "10", "1.575"});
    ui::FlexGrid* g = form->MSHFlexGrid1;
    const struct {
        int col;
        const char* text;
        const char* message;
    } cases[] = {{frmGRN::colDisc, "150", kPerCent}, {frmGRN::colDisc, "-5", kBelowZero},
                 {frmGRN::colTax, "-5", kBelowZero}, {frmGRN::colTax, "100.5", kPerCent},
                 {frmGRN::colMrp, "-5", kBelowZero}, {frmGRN::colQty, "-5", kBelowZero},
                 {frmGRN::colRate, "-5", kBelowZero}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.text);
        g->setRowCol(1, c.col);
        Keyboard::focusOn(g->view());
        const QString held = g->textMatrix(1, c.col);
        script().clearRecords();
        Keyboard::typeEnter(c.text);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(g->textMatrix(1, c.col), held);
        Keyboard::esc();
    }
    // The edges are figures a line may hold.
    for (const auto& [col, text] : {std::pair{frmGRN::colDisc, "100"}, std::pair{frmGRN::colTax, "0"}}) {
        g->setRowCol(1, col);
        Keyboard::focusOn(g->view());
        script().clearRecords();
        Keyboard::typeEnter(text);
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(1, col)), common::toDouble(QString::fromLatin1(text)));
    }
    EXPECT_EQ(count("StoreBill"), 0);
}

// A line a cell no longer takes (one kept from before the range, or sent by
// another road) is refused by the save itself: for a goods receipt and a
// purchase return alike, nothing is written, and the window shows the
// refusal with the cursor on the cell at fault.
TEST_F(PurchaseTest, TheSaveRefusesALineFigureOutOfRange)
{
    post("PU", {{"N1", "", 20, 2}});
    const QStringList before = {QString::number(count("StoreBill")), QString::number(count("StoreBillTr"))};
    const struct {
        const char* field;
        double value;
        const char* message;
    } cases[] = {{"discount", 150, "Discount % of item 'N1' cannot be more than 100"},
                 {"discount", -5, "Discount % of item 'N1' cannot be below zero"},
                 {"tax", -5, "Tax % of item 'N1' cannot be below zero"},
                 {"tax", 101, "Tax % of item 'N1' cannot be more than 100"},
                 {"mrp", -5, "MRP of item 'N1' cannot be below zero"},
                 {"qty2", -2, "Packets of item 'N1' cannot be below zero"},
                 {"qtyperpack", -1, "Qty/Pack of item 'N1' cannot be below zero"}};
    for (const char* tc : {"PU", "PR"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tc) + " " + c.field);
            purchase::GrnDocument d = bill(QString::fromLatin1(tc), {{"N1", "", 10, 1.575}});
            purchase::GrnLine& l = d.lines[0];
            const QString field = QString::fromLatin1(c.field);
            (field == "discount" ? l.discp : field == "tax" ? l.taxp : field == "mrp" ? l.mrp
                                                             : field == "qty2"       ? l.packets
                                                                                     : l.qtyPerPack) = c.value;
            const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
            EXPECT_EQ(int(r.outcome), int(purchase::SaveOutcome::Refused));
            EXPECT_EQ(r.message, c.message);
            ASSERT_TRUE(r.failure.has_value());
            EXPECT_EQ(r.failure->line, 0);
            EXPECT_EQ(r.failure->field, field);
            EXPECT_EQ((QStringList{QString::number(count("StoreBill")), QString::number(count("StoreBillTr"))}),
                      before);
        }

    // The window: the refusal shown after the rollback, the cursor on the discount.
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    fillHeader();
    enterLine(1, {"N1", "", "10", "1.575"});
    ui::FlexGrid* g = form->MSHFlexGrid1;
    g->setTextMatrix(1, frmGRN::colDisc, QStringLiteral("150"));   // as a line held before the range
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().contains("Discount % of item 'N1' cannot be more than 100"))
        << messages().join('|').toStdString();
    EXPECT_FALSE(messages().contains("Saved successfully"));
    EXPECT_TRUE(form->Frame3->isVisible());
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), frmGRN::colDisc);
    EXPECT_EQ((QStringList{QString::number(count("StoreBill")), QString::number(count("StoreBillTr"))}), before);
}

// A bill reopened for a change: a charge that is no figure, typed over the
// one it holds, is refused on its box as Tab leaves it, again by the save
// key, and the bill keeps its charge.
TEST_F(PurchaseTest, AChargeThatIsNoFigureIsRefusedOnABillBeingEdited)
{
    purchase::GrnDocument d = bill("PU", {{"N1", "", 10, 2}});
    d.h.cartage = 20;
    d.h.packgood = 20;
    d.h.mischarge = 20;
    ASSERT_EQ(int(purchase::savePostedPurchase(d, true, QString(), false).outcome), int(purchase::SaveOutcome::Saved));
    const QString no = d.h.billno;
    for (QLineEdit* (*boxOf)(frmGRN&) :
         {+[](frmGRN& f) { return f.zutxtcartage; }, +[](frmGRN& f) { return f.zutxtPacForw; },
          +[](frmGRN& f) { return f.zutxtmiscCharge; }})
        for (const char* text : {"12,50", "-5", "1e3", "0,500"}) {
            open("PU", no);
            QLineEdit* box = boxOf(*form);
            SCOPED_TRACE(box->objectName().toStdString() + " " + text);
            Keyboard::activate(form.get());
            Keyboard::press(Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(form->Frame3->isVisible()) << messages().join('|').toStdString();
            Keyboard::press(Qt::Key_F12);
            Keyboard::focusOn(box);
            Keyboard::retype(QString::fromLatin1(text));
            script().clearRecords();
            Keyboard::tab();
            EXPECT_EQ(messages().size(), 1) << messages().join('|').toStdString();
            EXPECT_EQ(Keyboard::focused(), box) << Keyboard::focusPath().toStdString();
            EXPECT_EQ(box->text(), text);
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            EXPECT_FALSE(messages().contains("Saved successfully")) << messages().join('|').toStdString();
            EXPECT_NEAR(number("select cartage + packgood + mischarge from StoreBill where billno = ?", {no}), 60,
                        1e-9);
            form.reset();
        }
}
