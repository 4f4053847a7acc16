// The work order view, opened from its menu command: the highest work order
// with its lines, Back down the numbers to the first, and nothing to change.
#include "jobwork_fixture.h"

#include "documents/jobwork/frmWorkOrder.h"
#include "documents/jobwork/register_jobwork.h"
#include "session/launchers.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>

using namespace jobworktest;
using jobwork::frmWorkOrder;

namespace {

class WorkOrderTest : public JobWorkTest {
protected:
    void SetUp() override
    {
        JobWorkTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("ORDERM"))
                common::createOrAlterTable(s.columns, s.table);
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.toUpper() == QLatin1String("BILLTR") || t.name.toUpper() == QLatin1String("ITEM"))
                common::createOrAlterTable(t.columns, t.name);
        conn().execute("update client set addr1 = '12 Mill Road' where code = 'C1'");
        conn().execute("insert into item (code, name) values ('P1', 'Cotton pad')");
        conn().execute("insert into item (code, name) values ('R1', 'Cotton roll')");
        for (const char* no : {"WO1", "WO2"})
            conn().execute("insert into orderm (billno, tc, acode, storedate) values (?, 'WO', 'C1', ?)",
                           {no, conn().toBindValue(QDateTime(QDate(2024, 4, QString::fromLatin1(no).right(1).toInt()),
                                                             QTime(0, 0)))});
        // A purchase order of the same number range is no work order.
        conn().execute("insert into orderm (billno, tc, acode, storedate) values ('WO3', 'PE', 'C1', ?)",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 3), QTime(0, 0)))});
        line("WO2", "R", 1, "P1", 40);
        line("WO2", "R", 2, "P1", 10);
        line("WO2", "I", 3, "R1", 2);
        line("WO1", "I", 1, "R1", 7);
    }
    void line(const char* no, const char* ri, int sno, const char* item, double qty)
    {
        conn().execute("insert into billtr (billno, tc, RI, sno, icode, qty) values (?, 'WO', ?, ?, ?, ?)",
                       {no, ri, sno, item, qty});
    }
    static QStringList body(ui::FlexGrid* g)
    {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            out << QStringList{g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)}.join('|');
        return out;
    }
};

} // namespace

TEST_F(WorkOrderTest, OpensOnTheHighestOrderAndBackWalksDownToTheFirst)
{
    jobwork::registerJobWork();
    QWidget* w = first::openWorkOrder(QString());
    auto* f = qobject_cast<frmWorkOrder*>(w);
    ASSERT_NE(f, nullptr);
    QPointer<QWidget> owner(w->window());
    struct Drop {
        QPointer<QWidget>& w;
        ~Drop() { delete w.data(); }
    } drop{owner};
    Keyboard::activate(f);
    EXPECT_EQ(f->windowTitle(), "Work Order");
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO2");
    EXPECT_EQ(text(*f, "txtVendor"), "C1");
    EXPECT_EQ(text(*f, "lblVendorName"), "Stitch Works\n12 Mill Road");
    EXPECT_EQ(f->findChild<QDateEdit*>("OrderDate")->date(), QDate(2024, 4, 2));
    EXPECT_EQ(body(f->grid()), (QStringList{"P1|Cotton pad|40", "P1|Cotton pad|10", "|Total Received Qty : 50|",
                                            "R1|Cotton roll|2", "|Total Issued Qty : 2|", "||"}));
    EXPECT_EQ(f->grid()->textMatrix(0, 5), "Amount");
    // Read-only: the number box and the grid take no typing.
    EXPECT_FALSE(f->findChild<QLineEdit*>("txtOrderNo")->isEnabled());
    EXPECT_FALSE(f->grid()->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdAdd")->isEnabled());

    Keyboard::pressButton(f, "cmdBack");
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO1");
    EXPECT_EQ(body(f->grid()),
              (QStringList{"|Total Received Qty : 0|", "R1|Cotton roll|7", "|Total Issued Qty : 7|", "||"}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    Keyboard::pressButton(f, "cmdBack");
    EXPECT_EQ(messages(), QStringList{"THIS IS THE FIRST RECORD"});
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO1");

    Keyboard::pressButton(f, "cmdExit");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(WorkOrderTest, WithoutWorkOrdersTheNumberStaysEmpty)
{
    conn().execute("delete from orderm where tc = 'WO'");
    frmWorkOrder f;
    Keyboard::activate(&f);
    EXPECT_EQ(text(f, "txtOrderNo"), "");
    Keyboard::pressButton(&f, "cmdBack");
    EXPECT_EQ(messages(), QStringList{"THIS IS THE FIRST RECORD"});
}
