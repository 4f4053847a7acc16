// The party item rate: party, area, category and policy steps.
#include "posting_fixture.h"

#include "posting/partyrate.h"

using namespace postingtest;

class PartyRateTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        common::createOrAlterTable({"area,area varchar(10) null", "icode,icode varchar(10) null", "rate,rate float null"},
                                   "AREAITEMRATE");
        common::createOrAlterTable({"area,area varchar(10) null", "igrp,igrp varchar(10) null", "disc,disc float null"},
                                   "AREAIGRPDSC");
        common::createOrAlterTable({"ccode,ccode varchar(10) null", "icode,icode varchar(10) null", "rate,rate float null"},
                                   "catitemrate");
        common::createOrAlterTable({"ccode,ccode varchar(10) null", "gcode,gcode varchar(10) null", "disc,disc float null",
                                    "salepurc,salepurc varchar(1) null"},
                                   "catgroup");
        common::createOrAlterTable({"acode,acode varchar(10) null", "igrp,igrp varchar(10) null",
                                    "pcode,pcode varchar(10) null", "disc,disc float null"},
                                   "PolicyTR");
        conn().execute("update item set rate = 101, prate = 80, grp = 'G1' where code = 'I1'");
        conn().execute("update CLIENT set area = 'NORTH', category = 'CAT' where code = 'PARTY'");
    }
    double rate(bool apply, double& discount, const QString& policy = QString(), const QString& party = "PARTY")
    {
        return common::getItemRate("I1", party, apply, discount, QString(), false, QString(), policy);
    }
};

TEST_F(PartyRateTest, PartyAreaCategoryAndRounding)
{
    double d = -1;
    EXPECT_DOUBLE_EQ(common::getItemRate("I1", "PARTY", true, d, "", true), 0);
    EXPECT_DOUBLE_EQ(d, 0);
    EXPECT_DOUBLE_EQ(rate(true, d), 101);   // settings off: the item's rate

    conn().execute("insert into partyitem (ICODE, ACODE, RATE) values ('I1', 'PARTY', 0)");
    EXPECT_DOUBLE_EQ(rate(true, d), 101);   // a zero party rate counts as none
    conn().execute("update partyitem set RATE = 12.5");
    setSetting("sylmareart", "Y");
    EXPECT_DOUBLE_EQ(rate(true, d), 12.5);
    conn().execute("delete from partyitem");

    // Area group discount ends the lookup; rounding sends halves to even.
    conn().execute("insert into AREAIGRPDSC (area, igrp, disc) values ('NORTH', 'G1', 50)");
    EXPECT_DOUBLE_EQ(rate(true, d), 50.5);
    d = -1;
    EXPECT_DOUBLE_EQ(rate(false, d), 101);
    EXPECT_DOUBLE_EQ(d, 50);
    setSetting("SYISRORATE", "Y");
    EXPECT_DOUBLE_EQ(rate(true, d), 50);
    conn().execute("update item set rate = 103");
    EXPECT_DOUBLE_EQ(rate(true, d), 52);
    setSetting("SYISRORATE", "N");

    // An area item rate goes on to the category group discount.
    conn().execute("insert into AREAITEMRATE (area, icode, rate) values ('NORTH', 'I1', 40)");
    setSetting("sylmaskcatg", "Y");
    conn().execute("insert into catgroup (ccode, gcode, disc, salepurc) values ('CAT', 'G1', 25, '')");
    EXPECT_DOUBLE_EQ(rate(true, d), 30);

    // Discount off the purchase rate.
    setSetting("sylmareart", "N");
    conn().execute("update item set rate = 100");
    conn().execute("update catgroup set salepurc = 'p'");
    EXPECT_DOUBLE_EQ(rate(true, d), 60);
    d = 0;
    EXPECT_DOUBLE_EQ(rate(false, d), 80);
    EXPECT_DOUBLE_EQ(d, 25);
    conn().execute("insert into catitemrate (ccode, icode, rate) values ('CAT', 'I1', 77)");
    EXPECT_DOUBLE_EQ(rate(true, d), 77);
}

// The policy walk goes up the group tree and stops on a cycle of parents.
TEST_F(PartyRateTest, PolicyWalkStopsOnCycle)
{
    conn().execute("update item set rate = 200");
    conn().execute("insert into igroup (code, ismain, sgrp) values ('G1', 'N', 'G2')");
    conn().execute("insert into igroup (code, ismain, sgrp) values ('G2', 'N', 'G3')");
    conn().execute("insert into igroup (code, ismain, sgrp) values ('G3', 'Y', '')");
    conn().execute("insert into PolicyTR (acode, igrp, pcode, disc) values ('ALL', 'G3', 'POL', 10)");
    double d = 0;
    EXPECT_DOUBLE_EQ(rate(true, d, "POL"), 180);   // up to G3's row for every party
    conn().execute("update igroup set ismain = 'Y' where code = 'G2'");
    EXPECT_DOUBLE_EQ(rate(true, d, "POL"), 200);   // G2 is main: the walk ends below G3
    conn().execute("update igroup set ismain = 'N' where code = 'G2'");
    conn().execute("insert into PolicyTR (acode, igrp, pcode, disc) values ('PARTY', 'G2', 'POL', 25)");
    EXPECT_DOUBLE_EQ(rate(true, d, "POL"), 150);

    // G1 -> G2 -> G1: no row anywhere, the walk ends instead of looping.
    conn().execute("delete from PolicyTR");
    conn().execute("update igroup set sgrp = 'G1' where code = 'G2'");
    EXPECT_DOUBLE_EQ(rate(true, d, "POL"), 200);
    setSetting("SYISRORATE", "Y");
    conn().execute("update item set rate = 200.5");
    EXPECT_DOUBLE_EQ(rate(true, d, "POL"), 200);
}
