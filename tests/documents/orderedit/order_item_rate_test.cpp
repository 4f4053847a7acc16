// The rate an approved order's new line takes from the item master: a code
// taken as typed is priced by the supplier's rate rules, a code chosen from
// the list by the supplier's order rate (vendor rate, else purchase rate,
// else the rate); the rate shown is the rate saved.
#include "orderedit_fixture.h"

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
            Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::enter(); });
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
    QString tag;
    Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
        auto* list = qobject_cast<controls::lISTfORM*>(d);
        if (!list)
            list = d->findChild<controls::lISTfORM*>();
        if (list)
            tag = list->TAGNAME;
        Keyboard::enter();
    });
    EXPECT_TRUE(type(*f, r, "icode", "GLV"));
    EXPECT_EQ(tag, "frmpovaliditem");
    EXPECT_NE(f->cellText(r, "icode").trimmed(), "GLV");
}

} // namespace
