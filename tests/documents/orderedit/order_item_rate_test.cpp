// The rate an approved order's new line takes from the item master: a code
// taken as typed is priced by the supplier's rate rules, a code chosen from
// the list by the supplier's order rate (vendor rate, else purchase rate,
// else the rate); the rate shown is the rate saved.
#include "orderedit_fixture.h"

#include "controls/MULSEL.h"

#include <QRegularExpression>
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

class OrderItemRate : public OrderEdit {
protected:
    void SetUp() override
    {
        OrderEdit::SetUp();
        controls::registerLookupDialogs();
        // Every rate of GLOVES differs from the others.
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, rate, prate, mrp) values "
                       "('GLV', 'GLOVES', 'G1', 'BOX', 0, 10, 8, 20)");
        conn().execute("insert into igroup (code, name) values ('G1', 'GENERAL')");
    }
    // A code the item master does not hold: the group list takes its first
    // group, the group's item list its first item.
    void answerGroupThenFirstItem()
    {
        Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::enter(); });
        Keyboard::answerByKeysOn(script(), QStringLiteral("MULSEL"), [](QDialog* d) {
            static_cast<controls::MULSEL*>(d)->grid()->setFocus();
            Keyboard::enter();
            Keyboard::press(Qt::Key_F5);
        });
    }
};

TEST_F(OrderItemRate, ATypedCodeTakesThePartysRateAChosenOneTheOrderRate)
{
    gUserRole = QStringLiteral("MANAGER");
    const struct Case {
        const char* name;
        const char* setup;   // a statement that gives the supplier a rate, if any
        const char* typed;
        bool list;   // the code is not in the master: the list chooses (its first item, GAUZE)
        const char* code;
        double rate;
    } cases[] = {
        {"typed: the item's rate", nullptr, "GLV", false, "GLV", 10},
        {"typed: the supplier's own rate for the item",
         "insert into partyitem (ICODE, ACODE, RATE) values ('GLV', 'SUPP', 9)", "GLV", false, "GLV", 9},
        {"typed: a vendor rate is no rule of the party's",
         "insert into VendorItemRate (acode, icode, rate) values ('SUPP', 'GLV', 7)", "GLV", false, "GLV", 10},
        // The list: the first group, then its first item by name, GAUZE.
        {"chosen: the purchase rate", nullptr, "ZZ", true, "N1", 12.5},
        {"chosen: the vendor rate first",
         "insert into VendorItemRate (acode, icode, rate) values ('SUPP', 'N1', 11)", "ZZ", true, "N1", 11},
        {"chosen: without vendor or purchase rate, the rate", "update MediMast set prate = 0 where code = 'N1'",
         "ZZ", true, "N1", 15},
    };
    const QString no = approvedOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute("delete from partyitem");
        conn().execute("delete from VendorItemRate");
        conn().execute("update MediMast set prate = 12.5 where code = 'N1'");
        if (c.setup)
            conn().execute(QString::fromLatin1(c.setup));
        frmSapuOr* f = openForm(no);
        ASSERT_TRUE(f);
        const int r = f->MSHFlexGrid1->rows() - 1;
        ASSERT_TRUE(f->cellText(r, "icode").trimmed().isEmpty());
        if (c.list)
            answerGroupThenFirstItem();
        EXPECT_TRUE(type(*f, r, "icode", QString::fromLatin1(c.typed)));
        ASSERT_EQ(f->cellText(r, "icode").trimmed(), c.code) << script().messages().join("|").toStdString();
        EXPECT_DOUBLE_EQ(f->cellValue(r, "rate"), c.rate);
        EXPECT_TRUE(type(*f, r, "qty", "3"));
        EXPECT_DOUBLE_EQ(f->cellValue(r, "amt"), 3 * c.rate);
        script().clearRecords();
        Keyboard::press(Qt::Key_F11);
        db::Recordset rs = conn().openRecordset(
            "select qty, rate, amt from Ordertr where billno = ? and icode = ? and qty = 3", db::CursorType::Static,
            db::LockType::ReadOnly, {no, QString::fromLatin1(c.code)});
        ASSERT_FALSE(rs.eof()) << script().messages().join("|").toStdString();
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(1)), c.rate);
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(2)), 3 * c.rate);
        // The next case starts from the order as it was.
        conn().execute("delete from Ordertr where billno = ? and qty = 3", {no});
    }
}


// A typed code of an item out of use opens the list over the items in use,
// which keeps its settings under the order's own name; the code it chose
// replaces the one typed.
TEST_F(OrderItemRate, AnItemOutOfUseOpensTheOrdersOwnList)
{
    gUserRole = QStringLiteral("MANAGER");
    conn().execute("update MediMast set NotInUse = 1 where code = 'GLV'");
    frmSapuOr* f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    const int r = f->MSHFlexGrid1->rows() - 1;
    QString tag, caption;
    Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
        caption = d->windowTitle();
        auto* list = qobject_cast<controls::lISTfORM*>(d);
        if (!list)
            list = d->findChild<controls::lISTfORM*>();
        if (list)
            tag = list->TAGNAME;
        Keyboard::enter();
    });
    EXPECT_TRUE(type(*f, r, "icode", "GLV"));
    EXPECT_EQ(tag, "frmpovaliditem");
    EXPECT_EQ(caption, "Choose Items from  ");
    EXPECT_NE(f->cellText(r, "icode").trimmed(), "GLV");
}

} // namespace

namespace {

// F12's page walked by Tab from its first box: every box of the page in the
// order shown (the excise, the charges beside it, the sales-tax form type
// below), never the header's boxes between them. "10" typed for the
// cartage goes into the cartage; "10" typed into the header's Sale Tax
// Category (no category of the tax master) is refused at F11 with the
// cursor in its box, nothing written.
TEST_F(OrderItemRate, F12TabReachesEveryBoxInTheOrderShownAndAnUnknownTaxCategoryIsRefused)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    Keyboard::press(Qt::Key_F12);
    const auto at = [](const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); };
    QWidget* excise = f->texdutyon->parentWidget();
    ASSERT_EQ(at(f->frmcharges).y(), at(excise).y());
    ASSERT_GT(at(f->frmcharges).x(), at(excise).x());
    ASSERT_GT(at(f->tagform).y(), at(excise).y() + excise->height() - 1);
    QStringList walked{Keyboard::focusPath().section('/', -1)};
    for (int i = 0; i < 6; ++i) {
        Keyboard::tab();
        walked << Keyboard::focusPath().section('/', -1);
    }
    EXPECT_EQ(walked.join(' '),
              "texdutyon texdutyrate teducessrate zutxtPacForw zutxtcartage zutxtmiscCharge tagform");

    // From the cess rate, Tab twice and "10": the cartage.
    f->runtime().setFocusUnchecked(f->teducessrate);
    Keyboard::tab();
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f->zutxtcartage) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_Home);
    Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    Keyboard::type("10");
    Keyboard::tab();
    EXPECT_EQ(f->zutxtcartage->text(), "10");
    // "10" in the category, then F11 without leaving it.
    f->runtime().setFocusUnchecked(f->tsaletaxcatg);
    Keyboard::press(Qt::Key_Home);
    Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    Keyboard::type("10");
    const long before = writtenRows();
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(script().messages(), QStringList{"Please enter a valid sales tax category "});
    EXPECT_EQ(Keyboard::focused(), f->tsaletaxcatg) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(writtenRows(), before);
    EXPECT_EQ(value("select taxhead from OrderM where billno = ?", {no}).toString().trimmed(), "VAT5");
    EXPECT_DOUBLE_EQ(number("select cartage from OrderM where billno = ?", {no}), 15);
}

// The purchase order entry refuses an unknown category at its save too.
TEST_F(OrderItemRate, TheOrderSaveRefusesATaxCategoryTheTaxMasterDoesNotHold)
{
    indents::OrderDoc d = order();
    d.taxhead = QStringLiteral("10");
    script().clearRecords();
    const indents::SaveOutcome out = indents::saveOrder(d, true, 2);
    EXPECT_EQ(out.result, indents::SaveResult::Refused);
    EXPECT_EQ(out.place.field, "tsaletaxcatg");
    EXPECT_EQ(script().messages(), QStringList{"Please enter a valid sales tax category "});
    EXPECT_EQ(writtenRows(), 0);
}

} // namespace

namespace {

// A line's group is the item's grp, as the order entry keeps it: the lines
// of the order and a line added here fall in one group, and the group
// discount (Ctrl+F12) takes them all.
TEST_F(OrderItemRate, TheLinesGroupIsTheItemsGrpAndTheGroupDiscountTakesEveryLine)
{
    gUserRole = QStringLiteral("MANAGER");
    conn().execute("update MediMast set grp = 'PHA', igrp = 'TAB'");
    indents::OrderDoc d = order();
    for (indents::OrderLine& l : d.lines)
        l.igrp = QStringLiteral("PHA");
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    approve(d.billNo);
    frmSapuOr* f = openForm(d.billNo);
    ASSERT_TRUE(f);
    const int r = f->MSHFlexGrid1->rows() - 1;
    EXPECT_TRUE(type(*f, r, "icode", "GLV"));
    ASSERT_EQ(f->cellText(r, "icode").trimmed(), "GLV") << script().messages().join("|").toStdString();
    EXPECT_EQ(f->cellText(r, "igrp").trimmed(), "PHA");
    EXPECT_TRUE(type(*f, r, "qty", "3"));
    EXPECT_DOUBLE_EQ(f->cellValue(r, "amt"), 30);

    Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(f->frmIgrp->isVisible());
    // One group over the order's lines and the added one.
    QStringList groups;
    for (int g = 1; g < f->MSHFlexGrid3->rows(); ++g)
        groups << f->MSHFlexGrid3->textMatrix(g, 0);
    EXPECT_EQ(groups.filter(QRegularExpression("\\S")), QStringList{"PHA"}) << groups.join("|").toStdString();
    const int pha = int(groups.indexOf("PHA")) + 1;
    ASSERT_GT(pha, 0);
    f->MSHFlexGrid3->setRow(pha);
    f->MSHFlexGrid3->setCol(2);
    f->runtime().setFocusUnchecked(f->MSHFlexGrid3);
    Keyboard::type("10");
    ASSERT_EQ(Keyboard::focused(), f->zuTextBox4);
    Keyboard::enter();
    Keyboard::press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f->cellValue(1, "amt"), 112.5);
    EXPECT_DOUBLE_EQ(f->cellValue(2, "amt"), 90);
    EXPECT_DOUBLE_EQ(f->cellValue(r, "amt"), 27);
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(number("select amt from Ordertr where billno = ? and icode = 'GLV'", {d.billNo}), 27)
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select discp from Ordertr where billno = ? and icode = 'GLV'", {d.billNo}), 10);
    EXPECT_EQ(value("select igrp from Ordertr where billno = ? and icode = 'GLV'", {d.billNo}).toString().trimmed(), "PHA");
}

// A code the item master does not hold opens "Choose Group " over the item
// groups, then the chosen group's items in use to mark: the first marked
// fills the line, the others wait for Add. A typed group code skips the
// group list.
TEST_F(OrderItemRate, ACodeTheMasterDoesNotHoldOpensTheGroupsThenTheGroupsItems)
{
    gUserRole = QStringLiteral("MANAGER");
    conn().execute("insert into igroup (code, name) values ('G2', 'SURGICAL')");
    conn().execute("update MediMast set igrp = 'G2' where code = 'GLV'");
    conn().execute("update MediMast set NotInUse = 1 where code = 'T1'");
    frmSapuOr* f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    const int r = f->MSHFlexGrid1->rows() - 1;
    QStringList opened;
    int listed = -1;
    Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
        auto* list = qobject_cast<controls::lISTfORM*>(d);
        opened << d->windowTitle() + QStringLiteral("|") + (list ? list->TAGNAME : QString());
        Keyboard::enter();   // GENERAL, the first by name
    });
    Keyboard::answerByKeysOn(script(), QStringLiteral("MULSEL"), [&](QDialog* d) {
        auto* w = static_cast<controls::MULSEL*>(d);
        opened << d->windowTitle() + QStringLiteral("|") + w->TAGNAME;
        listed = w->grid()->model()->rowCount();
        w->grid()->setFocus();
        Keyboard::enter();   // GAUZE
        Keyboard::enter();   // SALINE
        Keyboard::press(Qt::Key_F5);
    });
    EXPECT_TRUE(type(*f, r, "icode", "ZZ"));
    EXPECT_EQ(opened, (QStringList{"Choose Group |frmpoitemvalid", "Choose Items  |frmpogrpitem"}));
    EXPECT_EQ(listed, 2);   // GLOVES is of another group, INSULIN PEN out of use
    EXPECT_EQ(f->cellText(r, "icode").trimmed(), "N1");
    EXPECT_EQ(f->pendsel, QStringList{"I1"});

    // The group's own code: its items at once.
    opened.clear();
    Keyboard::answerByKeysOn(script(), QStringLiteral("MULSEL"), [&](QDialog* d) {
        auto* w = static_cast<controls::MULSEL*>(d);
        opened << d->windowTitle();
        listed = w->grid()->model()->rowCount();
        w->grid()->setFocus();
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    const int next = f->MSHFlexGrid1->rows() - 1;
    EXPECT_TRUE(type(*f, next, "icode", "G2"));
    EXPECT_EQ(opened, QStringList{"Choose Items  "});
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(f->cellText(next, "icode").trimmed(), "GLV");
    EXPECT_EQ(script().pendingAnswers(), 0);
}

// A Return typed on behind the one that leaves the code box, still queued
// when the group list shows, chooses nothing there: the clerk's own keys in
// the list decide, and Esc leaves the line without an item.
TEST_F(OrderItemRate, AStrayReturnBehindTheCodesReturnChoosesNothingInTheList)
{
    gUserRole = QStringLiteral("MANAGER");
    frmSapuOr* f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    const int r = f->MSHFlexGrid1->rows() - 1;
    f->MSHFlexGrid1->setRow(r);
    f->MSHFlexGrid1->setCol(f->gridCol("icode"));
    f->runtime().setFocusUnchecked(f->MSHFlexGrid1);
    Keyboard::enter();
    Keyboard::type("ZZ");
    Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::esc(); });
    script().clearRecords();
    Keyboard::queue(Qt::Key_Return, "\r");
    Keyboard::queue(Qt::Key_Return, "\r");   // the stray one
    (void)Keyboard::focused();
    QStringList shown;
    for (const ui::DialogRecord& rec : script().records())
        if (rec.kind == ui::DialogKind::Modal)
            shown << rec.title;
    EXPECT_EQ(shown, QStringList{"Choose Group "});
    EXPECT_EQ(f->cellText(r, "icode").trimmed(), "");
    EXPECT_EQ(script().pendingAnswers(), 0);
}

} // namespace
