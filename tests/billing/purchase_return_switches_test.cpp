// The purchase return bill's own switches: its item code, description and
// item-field columns and its discount rounding follow the return's keys, not
// the purchase's; its excise, ledger and sales-tax switches are the purchase's.
#include "bill_grid_fixture.h"

#include "startup/schema_lists.h"
#include "startup/tuning.h"

using namespace billtest;
using billing::Bills;

namespace {

// Opens the purchase return form under different stored settings and checks the columns, rounding
// and flags it ends up with. Settings travel from the storesystun table through reloadSettings
// into gSettings and from there to the form, so a test must change the table, reload, and only
// then open a new form. The first test sets the return's sypr keys against the purchase's syip
// keys to show which side the columns and the rounding follow. The second changes syip keys that
// the return shares with the purchase.
class PurchaseReturnSwitches : public BillGridTest {
protected:
    void SetUp() override
    {
        BillGridTest::SetUp();
        // The settings a new database has, as its bootstrap writes them.
        common::createOrAlterTable(first::schema::columns_storesystun_1(), QStringLiteral("storesystun"));
        // The tests change settings with update statements, which do nothing for a key that has no
        // row, so the default rows have to be there first.
        first::insertDefaultTuningRows();
        reloadSettings();
    }
    static void reloadSettings()
    {
        // Emptied before loading, so that a key whose row was deleted cannot keep the value of an
        // earlier case.
        gSettings.clear();
        first::loadSystemTuning();
    }
    // A column as "caption|edit or fixed|item field"; "-" when there is none.
    static QString column(const Bills& b, const char* field)
    {
        const QString f = QString::fromLatin1(field);
        // A missing column has to stay distinct from a fixed one, so its presence is settled
        // before the item is read.
        if (!b.columns().contains(f))
            return QStringLiteral("-");
        const common::GridBill& c = b.columns().item(f);
        return QStringList{c.cap, c.colenable ? QStringLiteral("edit") : QStringLiteral("fixed"), c.itemfld}.join('|');
    }
};

TEST_F(PurchaseReturnSwitches, TheReturnsColumnsFollowItsOwnKeys)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;   // value nullptr: no such row
        const char* icode;
        const char* desc;
        const char* fld1;
        const char* fld2;
        const char* dprnd;
    };
    // The description has three outcomes: Y gives an editable column, N a fixed one, and a missing
    // row no column at all. An item field is split at the bar and trimmed, so " pack|Pack size "
    // gives field pack with the caption Pack size. Without a bar, colour serves as both, and a
    // blank value gives no column. A small y counts as yes, and " D " is read as D.
    const Case cases[] = {
        {"new database", {}, "Item no|edit|", "Description|fixed|", "-", "-", "N"},
        {"no item code on the return", {{"syprcodereq", "N"}, {"syipcodereq", "Y"}}, "-", "Description|fixed|", "-",
         "-", "N"},
        {"item code on the return only", {{"syprcodereq", "y"}, {"syipcodereq", "N"}}, "Item no|edit|",
         "Description|fixed|", "-", "-", "N"},
        {"description editable on the return", {{"syprdescr", "Y"}, {"syipdescr", "N"}}, "Item no|edit|",
         "Description|edit|", "-", "-", "N"},
        {"description editable on the purchase only", {{"syprdescr", "N"}, {"syipdescr", "Y"}}, "Item no|edit|",
         "Description|fixed|", "-", "-", "N"},
        {"no description key for the return", {{"syprdescr", nullptr}, {"syipdescr", "Y"}}, "Item no|edit|", "-",
         "-", "-", "N"},
        {"item fields of the return", {{"sypraddflim1", " pack|Pack size "}, {"sypraddflim2", "colour"}},
         "Item no|edit|", "Description|fixed|", "Pack size|edit|pack", "colour|edit|colour", "N"},
        {"item fields of the purchase only", {{"syipaddflim1", "pack|Pack size"}, {"sypraddflim1", "   "}},
         "Item no|edit|", "Description|fixed|", "-", "-", "N"},
        {"rounding of the return", {{"syprdprnd", " D "}, {"syipdprnd", "R"}}, "Item no|edit|",
         "Description|fixed|", "-", "-", "D"},
        {"rounding of the purchase only", {{"syipdprnd", "D"}}, "Item no|edit|", "Description|fixed|", "-", "-",
         "N"},
    };
    for (const Case& c : cases) {
        // The table is rebuilt for each case, because a value changed or a row deleted by the case
        // before would otherwise carry over.
        conn().execute("delete from storesystun");
        first::insertDefaultTuningRows();
        // A null value removes the row, which is not the same as storing N or a blank: for the
        // description it decides between a fixed column and none.
        for (const auto& [key, value] : c.settings) {
            if (value)
                conn().execute("update storesystun set value = ? where code = ?",
                               {QString::fromLatin1(value), QString::fromLatin1(key)});
            else
                conn().execute("delete from storesystun where code = ?", {QString::fromLatin1(key)});
        }
        reloadSettings();
        auto b = openForm(QStringLiteral("PURCRETU"));
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Purchase Return Entry ....")) << c.name;
        EXPECT_EQ(column(*b, "icode"), QString::fromLatin1(c.icode)) << c.name;
        EXPECT_EQ(column(*b, "desc"), QString::fromLatin1(c.desc)) << c.name;
        EXPECT_EQ(column(*b, "fld1"), QString::fromLatin1(c.fld1)) << c.name;
        EXPECT_EQ(column(*b, "fld2"), QString::fromLatin1(c.fld2)) << c.name;
        EXPECT_EQ(b->dprnd, QString::fromLatin1(c.dprnd)) << c.name;
        // What the grid shows: the first heading is the item's when the return has one.
        EXPECT_EQ(b->MSHFlexGrid1->textMatrix(0, 0) == QLatin1String("Item no"), column(*b, "icode") != "-") << c.name;
    }
}

TEST_F(PurchaseReturnSwitches, ExciseLedgerAndSalesTaxComeFromThePurchase)
{
    struct Case {
        const char* exdtl;
        const char* lall;
        const char* staxreq;
    } cases[] = {{"N", "N", "Y"}, {"Y", "Y", "N"}};
    // The two cases are opposites in all three switches, so a flag that ignores its key fails in
    // one of them. The sales-tax value runs against the other two, so reading it from one of their
    // keys would show as well.
    for (const Case& c : cases) {
        // Each pass writes all three keys, so nothing of the previous pass is left and the table
        // needs no rebuilding here.
        conn().execute("update storesystun set value = ? where code = 'syipexdtl'", {QString::fromLatin1(c.exdtl)});
        conn().execute("update storesystun set value = ? where code = 'syiplall'", {QString::fromLatin1(c.lall)});
        conn().execute("update storesystun set value = ? where code = 'syipstaxreq'", {QString::fromLatin1(c.staxreq)});
        reloadSettings();
        auto b = openForm(QStringLiteral("PURCRETU"));
        // The settings are texts and the form's switches are booleans, so the expected value is
        // worked out by comparing with Y.
        EXPECT_EQ(b->syisexdtl, QLatin1String(c.exdtl) == QLatin1String("Y")) << c.exdtl;
        EXPECT_EQ(b->syiplall, QLatin1String(c.lall) == QLatin1String("Y")) << c.lall;
        EXPECT_EQ(b->staxreq, QLatin1String(c.staxreq) == QLatin1String("Y")) << c.staxreq;
    }
}

} // namespace
