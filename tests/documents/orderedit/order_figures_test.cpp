// The approved order's figures typed as a clerk types: the charges, each
// text typed whole and committed by Enter, Tab, a click elsewhere or F11,
// are that figure in the net amount and the save or refused on their box
// ("1e3" saved a cartage of 1,000, "-5" a charge below zero, "12,50" one of
// 1,250), the refused text left selected; and a save
// refused over a line puts the cursor on the cell it names, from either
// page, so the next digit goes into that cell (after Qty "-5" the cursor was
// on Rate, and the "8" typed next saved 10 x 8).
#include "orderedit_fixture.h"

#include "FigureTexts.h"

namespace orderfigures {

using namespace figureboxes;
using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

class OrderFigures : public OrderEdit {
protected:
    // The approved order on screen at its Other Information page.
    frmSapuOr* openOnCharges(const QString& no)
    {
        frmSapuOr* f = openForm(no);
        if (!f)
            return nullptr;
        Keyboard::press(Qt::Key_F12);
        return f;
    }
    // The charges, each held as the net amount less what it had without it.
    std::vector<FieldRow> chargeRows(frmSapuOr& f)
    {
        const double base = f.netAmount() - 20 - 15 - 5;
        auto heldBy = [&f, base](QLineEdit* self) {
            return [&f, base, self] {
                double others = 0;
                for (QLineEdit* b : {f.zutxtPacForw, f.zutxtcartage, f.zutxtmiscCharge})
                    if (b != self)
                        others += billing::Bills::figureIn(b);
                return f.netAmount() - base - others;
            };
        };
        return {
            {"Packing and forwarding", f.zutxtPacForw, heldBy(f.zutxtPacForw), kTwoDecimalsNoMinus},
            {"Cartage", f.zutxtcartage, heldBy(f.zutxtcartage), kTwoDecimalsNoMinus},
            {"Misc. Charges", f.zutxtmiscCharge, heldBy(f.zutxtmiscCharge), kTwoDecimalsNoMinus},
        };
    }
    Fields fields(frmSapuOr& f)
    {
        return Fields(script(), f.texdutyrate, [] { Keyboard::press(Qt::Key_F11); });
    }
};

TEST_F(OrderFigures, EachChargeTypedWholeIsThatFigureOrRefusedOnItsBox)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openOnCharges(no);
    ASSERT_TRUE(f);
    ASSERT_DOUBLE_EQ(billing::Bills::figureIn(f->zutxtcartage), 15);
    Fields keys = fields(*f);
    for (const FieldRow& c : chargeRows(*f)) {
        keys.everyText(c, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    EXPECT_DOUBLE_EQ(number("select cartage from OrderM where billno = ?", {no}), 15);
    // F11 from the box: the figure typed is the one saved, the net with it.
    Keyboard::focusOn(f->zutxtcartage);
    Keyboard::retype(QStringLiteral("1,250.50"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("select cartage from OrderM where billno = ?", {no}), 1250.5)
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select packgood + mischarge from OrderM where billno = ?", {no}), 6);
    const double lines = number("select sum(amt) from Ordertr where billno = ?", {no});
    const double rest = number("select staxamt + exduty + educess from OrderM where billno = ?", {no});
    EXPECT_NEAR(number("select ramt from OrderM where billno = ?", {no}), lines + rest + 3 + 1250.5 + 3, 0.005);
}

// The excise and cess rates of the order are figure boxes too: a text that
// is no figure, or one below zero, is refused on its box by Tab and by F11,
// and the order keeps its rates; a figure typed is saved as typed.
TEST_F(OrderFigures, TheExciseAndCessRatesTakeAFigureOrRefuseItOnTheirBox)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openOnCharges(no);
    ASSERT_TRUE(f);
    for (QLineEdit* box : {f->texdutyrate, f->teducessrate}) {
        for (const char* typed : {"1e3", "5-", "-5", "1.2.3"}) {
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F11}) {
                SCOPED_TRACE(box->objectName().toStdString() + " " + typed + (key == Qt::Key_Tab ? " Tab" : " F11"));
                Keyboard::focusOn(box);
                Keyboard::retype(QString::fromLatin1(typed));
                script().clearRecords();
                Keyboard::press(key);
                EXPECT_EQ(script().messages().size(), 1) << script().messages().join("|").toStdString();
                ASSERT_EQ(current(), f);
                EXPECT_EQ(Keyboard::focused(), box) << Keyboard::focusPath().toStdString();
                script().clearRecords();
                Keyboard::retype(box == f->texdutyrate ? QStringLiteral("10") : QStringLiteral("2"));
                Keyboard::tab();
                EXPECT_EQ(script().messages(), QStringList{});
            }
        }
    }
    EXPECT_DOUBLE_EQ(number("select exdutyRT + educessRT from OrderM where billno = ?", {no}), 12);
    Keyboard::focusOn(f->texdutyrate);
    Keyboard::retype(QStringLiteral("12.5"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("select exdutyRT from OrderM where billno = ?", {no}), 12.5)
        << script().messages().join("|").toStdString();
}

// Each refusal of the save over a line, by F11 from each of the three
// pages: its message once, the cursor on the cell it
// names, the digit typed next in that cell and nowhere else; saved then,
// the order keeps that digit.
TEST_F(OrderFigures, ASaveRefusalPutsTheCursorOnTheCellItNamesFromEveryPage)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } refusals[] = {
        {"qty", "0", "Quantity of item I1 must be more than zero"},
        // A quantity, a rate or a tax per cent below zero is refused on its
        // cell (below, and the order entry tests).
    };
    for (const auto& r : refusals) {
        for (const int page : {0, 1, 2}) {
            SCOPED_TRACE(std::string(r.field) + " from page " + std::to_string(page));
            frmSapuOr* f = openForm(no);
            ASSERT_TRUE(f);
            const QString field = QString::fromLatin1(r.field);
            const QStringList before{f->cellText(1, "qty"), f->cellText(1, "rate"), f->cellText(1, "taxp")};
            ASSERT_TRUE(type(*f, 1, field, QString::fromLatin1(r.text))) << script().messages().join("|").toStdString();
            if (page > 0)
                Keyboard::press(Qt::Key_F12);
            if (page > 1)
                Keyboard::press(Qt::Key_F, Qt::AltModifier);   // "Other In&formation Cont.."
            ASSERT_EQ(f->tab1->currentIndex(), page);
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(r.message)});
            ASSERT_EQ(current(), f);
            ui::FlexGrid* g = f->MSHFlexGrid1;
            EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            EXPECT_EQ(g->row(), 1);
            EXPECT_EQ(g->col(), f->gridCol(field));
            script().clearRecords();
            Keyboard::type("8");
            Keyboard::enter();
            EXPECT_EQ(script().messages(), QStringList{});
            EXPECT_DOUBLE_EQ(f->cellValue(1, field), 8);
            const QStringList fields{"qty", "rate", "taxp"};
            for (int c = 0; c < fields.size(); ++c)
                if (fields.at(c) != field)
                    EXPECT_EQ(f->cellText(1, fields.at(c)), before.at(c)) << fields.at(c).toStdString();
            if (page < 2)
                continue;
            Keyboard::press(Qt::Key_F11);
            EXPECT_DOUBLE_EQ(number("select " + field + " from Ordertr where billno = ? and icode = 'I1'", {no}), 8)
                << script().messages().join("|").toStdString();
            // As it was, for the next refusal.
            f = openForm(no);
            ASSERT_TRUE(f);
            ASSERT_TRUE(type(*f, 1, field, before.at(fields.indexOf(field))));
            Keyboard::press(Qt::Key_F11);
        }
    }
}

// A line's tax per cent outside 0 to 100 ("-5", or a next line's amount
// typed into it) is refused on its cell, which keeps its figure; a per cent
// within takes its place and is saved.
TEST_F(OrderFigures, ATaxPerCentOutsideItsRangeIsRefusedOnItsCell)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    const QString before = f->cellText(1, "taxp");
    const struct {
        const char* typed;
        const char* says;
    } cases[] = {{"-5", "A figure below zero cannot be entered here"},
                 {"1,250.00", "Only a figure from 0 to 100 can be entered here"},
                 {"150", "Only a figure from 0 to 100 can be entered here"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        script().clearRecords();
        EXPECT_FALSE(type(*f, 1, QStringLiteral("taxp"), QString::fromLatin1(c.typed)));
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.says)});
        EXPECT_EQ(f->cellText(1, "taxp"), before);
        Keyboard::esc();
        EXPECT_EQ(f->cellText(1, "taxp"), before);
    }
    script().clearRecords();
    EXPECT_TRUE(type(*f, 1, QStringLiteral("taxp"), QStringLiteral("12")));
    EXPECT_EQ(script().messages(), QStringList{});
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("select TaxP from Ordertr where billno = ? and icode = 'I1'", {no}), 12)
        << script().messages().join("|").toStdString();
}

} // namespace orderfigures

