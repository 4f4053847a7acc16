// Batch-wise entry of a purchased item: the rows handed back, automatic
// batch numbers that skip numbers already on bill lines, and cancel.
#include "bill_fixture.h"

#include "billing/frmpubatch.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

using namespace billtest;

class BatchEntryTest : public BillSaveTest {
protected:
    std::unique_ptr<billing::frmpubatch> openEntry()
    {
        auto f = std::make_unique<billing::frmpubatch>();
        f->Icode = QStringLiteral("I1");
        f->load();
        return f;
    }
};

TEST_F(BatchEntryTest, RowsWithABatchNumberComeBack)
{
    setSetting("syiscodefl1", "Batch");
    setSetting("syimblfl2ca", "Strips");
    auto f = openEntry();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Wise Entry for Item I1"));
    EXPECT_EQ(f->lastVisibleCol(), 4);
    EXPECT_TRUE(f->Cmdadd->isHidden());
    ui::FlexGrid& g = *f->MSHFlexGrid1;
    g.setRows(4);
    g.setTextMatrix(1, 0, "B1");
    g.setTextMatrix(1, 3, "10");
    g.setTextMatrix(1, 4, "2.5");
    g.setTextMatrix(2, 3, "99");   // no batch number: not handed back
    g.setTextMatrix(3, 0, "B2");
    f->cmdOK_Click();
    EXPECT_FALSE(f->quit);
    ASSERT_EQ(f->Coll.size(), 2);
    EXPECT_EQ(f->Coll[0].codefld1, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(f->Coll[0].bal, 10);
    EXPECT_DOUBLE_EQ(f->Coll[0].bal2, 2.5);
    EXPECT_EQ(f->Coll[1].Sno, 2);
    EXPECT_DOUBLE_EQ(f->Coll[1].bal, 0);

    auto c = openEntry();
    c->MSHFlexGrid1->setTextMatrix(1, 0, "B9");
    c->cmdCancel_Click();
    EXPECT_TRUE(c->quit);
    EXPECT_TRUE(c->Coll.isEmpty());
}

TEST_F(BatchEntryTest, AutomaticNumbersSkipBatchesAlreadyOnBillLines)
{
    setSetting("syisautobat", "Y");
    conn().execute("insert into ccounter (code, cvalue) values ('BCH', 'BT0001')");
    conn().execute("insert into billtr (billno, tc, icode, codefld1) values ('P1', 'PU', 'I1', 'BT0002')");
    auto f = openEntry();
    f->cmdAdd_Click();
    f->cmdAdd_Click();
    // Each Add opens the row below the current one.
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), QString());
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 0), QStringLiteral("BT0003"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 3), QStringLiteral("1"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(3, 0), QStringLiteral("BT0004"));
    f->cmdOK_Click();
    EXPECT_EQ(f->Coll.size(), 2);
}
