// The sized item dialog: code and name from the group and sizes, the rate
// from the square-foot rates or a cheaper larger item, and what Ok writes.
#include "Keyboard.h"
#include "bill_fixture.h"

#include "billing/FRMNEWITEM.h"

#include <QLabel>

using namespace billtest;

// Drives the sized item dialog by keys against a small set of rates, then reads its boxes and the
// tables it writes. SetUp lays down one group, one party area and three square-foot bands;
// larger() adds competing stock items, and process() opens a fresh dialog, types the same size
// each time and presses the process button. The rates are compared on that press, so a test must
// put its items and rates in place before it calls process().
class NewItemTest : public BillSaveTest {
protected:
    void SetUp() override
    {
        BillSaveTest::SetUp();
        common::createOrAlterTable(first::schema::columns_igroup_1(), QStringLiteral("igroup"));
        common::createOrAlterTable(first::schema::columns_PARTYITEM_1(), QStringLiteral("PARTYITEM"));
        // The second pass over igroup adds prefix and postfix, which the insert below fills and
        // the item name is built from.
        common::createOrAlterTable({"prefix,prefix varchar(20) null", "postfix,postfix varchar(20) null"},
                                   QStringLiteral("igroup"));
        common::createOrAlterTable({"grp,grp varchar(10) null", "thick,thick float null", "upto,upto float null",
                                    "area,area varchar(10) null", "rate,rate float null"},
                                   QStringLiteral("itemrates"));
        common::createOrAlterTable({"area,area varchar(10) null", "icode,icode varchar(20) null", "rate,rate float null"},
                                   QStringLiteral("areaitemrate"));
        conn().execute("insert into igroup (code, name, prefix, postfix) values ('B', 'Boards', 'Board', 'Plain')");
        // The bands are for area ALL, so a party in NORTH is priced from them while the rate Ok
        // stores goes under NORTH.
        conn().execute("update CLIENT set area = 'NORTH' where code = 'PARTY'");
        // Bands of one thickness: the narrowest covering 7200 is 8000. Item
        // codes of the billing base hold ten characters.
        conn().execute("insert into itemrates (grp, thick, upto, area, rate) values ('B', 5, 9000, 'ALL', 12)");
        conn().execute("insert into itemrates (grp, thick, upto, area, rate) values ('B', 5, 8000, 'ALL', 10)");
        conn().execute("insert into itemrates (grp, thick, upto, area, rate) values ('B', 5, 7000, 'ALL', 8)");
    }
    // Group B and thickness 5 are fixed to match what process() types, so only length, breadth and
    // rate decide whether the item competes. The code doubles as the name.
    void larger(const char* code, double len, double bth, double rate)
    {
        conn().execute("insert into item (code, name, grp, fld1, fld2, fld3, rate) values (?, ?, 'B', ?, ?, 5, ?)",
                       {code, code, len, bth, rate});
    }
    // The caller owns the dialog returned, already processed. A value typed over a result has to
    // be typed after this call.
    std::unique_ptr<billing::FRMNEWITEM> process()
    {
        auto f = std::make_unique<billing::FRMNEWITEM>();
        f->acode = QStringLiteral("PARTY");
        f->load();
        vqtest::Keyboard::activate(f.get());
        vqtest::Keyboard::fill(f->txtgrp, QStringLiteral("B"));
        vqtest::Keyboard::fill(f->txtlen, QStringLiteral("7200"));
        vqtest::Keyboard::fill(f->txtbth, QStringLiteral("3600"));
        vqtest::Keyboard::fill(f->txtth, QStringLiteral("5"));
        vqtest::Keyboard::pressButton(f->cmdprocess);
        return f;
    }
};

TEST_F(NewItemTest, CodeNameAndSquareFootRate)
{
    auto f = process();
    EXPECT_EQ(f->txtarea->text(), QStringLiteral("NORTH"));
    EXPECT_EQ(f->txtcode->text(), QStringLiteral("B720036005"));
    // Sizes are in hundredths of an inch: 7200 is 72 in, or 1828.8 mm, shown as 1829; 3600 gives
    // 914 and 5 gives 1.27, shown as 1.
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Board Plain(1829x914x1mm)"));
    // 72 x 36 in is 2592 square inches, and over 144 that is 18 square feet. At the 8000 band's
    // rate of 10 this makes 180; the 9000 band would give 216 and the 7000 band 144.
    EXPECT_EQ(f->txtsqft->text(), QStringLiteral("18"));
    EXPECT_EQ(f->zurate->text(), QStringLiteral("180"));
    EXPECT_EQ(f->lbl2->text(), QStringLiteral("Square ft. rates are less so they are picked which are 180"));
}

TEST_F(NewItemTest, ACheaperLargerItemSetsTheRate)
{
    larger("BRDA", 7300, 4000, 170);   // smallest by length
    larger("BRDB", 8000, 3700, 175);   // smallest by breadth
    larger("BRDC", 7100, 3600, 1);     // shorter: never a candidate
    larger("BRDD", 7250, 3650, 0);     // no rate: never a candidate
    auto f = process();
    // BRDA at 170 beats both BRDB at 175 and the square-foot 180. BRDC at 1 or BRDD at 0 would
    // have won had either been let in.
    EXPECT_EQ(f->zurate->text(), QStringLiteral("170"));
    EXPECT_EQ(f->lbl2->text(), QStringLiteral("Rates of next higher item are less so they are picked which are 170"));
    EXPECT_EQ(f->lblprocess->text(), QStringLiteral("Rates compared to BRDA whose rates are 170 MRP"));

    // With both candidates now dearer than 180, the square-foot rate stands.
    conn().execute("update item set rate = 190 where code = 'BRDA'");
    conn().execute("update item set rate = 200 where code = 'BRDB'");
    f = process();
    EXPECT_EQ(f->zurate->text(), QStringLiteral("180"));
}

TEST_F(NewItemTest, OkAddsANewItemOnceAndReplacesItsAreaRate)
{
    auto f = process();
    vqtest::Keyboard::pressButton(f->cmdok);
    EXPECT_EQ(count("item", "code = 'B720036005'"), 1);
    EXPECT_DOUBLE_EQ(scalarD("select rate from areaitemrate where icode = 'B720036005' and area = 'NORTH'"), 180);

    f = process();
    vqtest::Keyboard::fill(f->zurate, QStringLiteral("175"));
    vqtest::Keyboard::fill(f->txtname, QStringLiteral("Changed"));
    vqtest::Keyboard::pressButton(f->cmdok);
    EXPECT_EQ(count("item", "code = 'B720036005'"), 1);
    // The item already exists on the second Ok, so the name typed over it is not stored; only the
    // area rate changes.
    EXPECT_EQ(common::toText(conn().scalar("select name from item where code = 'B720036005'")),
              QStringLiteral("Board Plain(1829x914x1mm)"));
    // Counted without a condition, so a second row for the same area and item would show here, and
    // the unfiltered select below reads the one row.
    EXPECT_EQ(count("areaitemrate"), 1);
    EXPECT_DOUBLE_EQ(scalarD("select rate from areaitemrate"), 175);
}
