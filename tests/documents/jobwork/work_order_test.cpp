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
        // The tables are built from the program's own column lists, picked by name whatever its
        // case: ORDERM from the schema steps, BILLTR and ITEM from the standalone tables.
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("ORDERM"))
                common::createOrAlterTable(s.columns, s.table);
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.toUpper() == QLatin1String("BILLTR") || t.name.toUpper() == QLatin1String("ITEM"))
                common::createOrAlterTable(t.columns, t.name);
        conn().execute("update client set addr1 = '12 Mill Road' where code = 'C1'");
        conn().execute("insert into item (code, name) values ('P1', 'Cotton pad')");
        conn().execute("insert into item (code, name) values ('R1', 'Cotton roll')");
        // The last digit of the number is the day, so WO1 is dated 1 April 2024 and WO2 2 April.
        for (const char* no : {"WO1", "WO2"})
            conn().execute("insert into orderm (billno, tc, acode, storedate) values (?, 'WO', 'C1', ?)",
                           {no, conn().toBindValue(QDateTime(QDate(2024, 4, QString::fromLatin1(no).right(1).toInt()),
                                                             QTime(0, 0)))});
        // A purchase order of the same number range is no work order.
        conn().execute("insert into orderm (billno, tc, acode, storedate) values ('WO3', 'PE', 'C1', ?)",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 3), QTime(0, 0)))});
        // WO2 is the order the window opens on, and its lines must not show there: the test
        // expects one blank row beside that number.
        line("WO2", "R", 1, "P1", 40);
        line("WO2", "R", 2, "P1", 10);
        line("WO2", "I", 3, "R1", 2);
        // The issued line has the lower sno, yet the view is expected to list the received line
        // first. Rows taken in plain sno order would fail the test.
        line("WO1", "I", 1, "R1", 7);
        line("WO1", "R", 2, "P1", 5);
        // What the party C1 holds of P1 up to WO1's day (1 April): 12 sent to
        // it and 3 back; the lines of later days and another party's line do
        // not count.
        moved("S1", "I", "P1", 12, "C1", QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // At 18:00 on the order's own day this still counts, so a limit at midnight when the day
        // begins would leave 12 instead of 9.
        moved("S2", "R", "P1", 3, "C1", QDateTime(QDate(2024, 4, 1), QTime(18, 0)));
        moved("S3", "I", "P1", 4, "C1", QDateTime(QDate(2024, 4, 2), QTime(23, 0)));
        moved("S4", "I", "P1", 50, "C1", QDateTime(QDate(2024, 4, 3), QTime(8, 0)));
        // The date is early enough to count, so only the party keeps these 70 out.
        moved("S5", "I", "P1", 70, "C2", QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        moved("S6", "I", "R1", 6, "C1", QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    }
    // Writes a stock movement with a party and a time under tc 'SA', into the same table that
    // holds the work order lines. RI 'I' raises what the party holds and 'R' lowers it.
    void moved(const char* no, const char* ri, const char* item, double qty, const char* party, const QDateTime& at)
    {
        conn().execute("insert into billtr (billno, tc, RI, sno, icode, qty, acode, \"date\") values (?, 'SA', ?, 1, ?, ?, ?, ?)",
                       {no, ri, item, qty, party, conn().toBindValue(at)});
    }
    // Writes a line of a work order; unlike a movement it has neither party nor date, which the
    // view has to take from the order.
    void line(const char* no, const char* ri, int sno, const char* item, double qty)
    {
        conn().execute("insert into billtr (billno, tc, RI, sno, icode, qty) values (?, 'WO', ?, ?, ?, ?)",
                       {no, ri, sno, item, qty});
    }
    // Joins the first three columns of each row below the headings, so a blank row reads "||" and
    // a total row has its text in the middle part.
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
    // A failed ASSERT returns from the test at once, and this destructor still deletes the window.
    // If the window has already gone, the QPointer is null and the delete does nothing.
    struct Drop {
        QPointer<QWidget>& w;
        ~Drop() { delete w.data(); }
    } drop{owner};
    Keyboard::activate(f);
    EXPECT_EQ(f->windowTitle(), "Work Order");
    // The highest number alone; Back loads the orders below it.
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO2");
    EXPECT_EQ(text(*f, "txtVendor"), "");
    EXPECT_EQ(body(f->grid()), QStringList{"||"});
    EXPECT_EQ(f->grid()->textMatrix(0, 3), "Stock");
    EXPECT_EQ(f->grid()->textMatrix(0, 5), "Amount");
    // Read-only: the number box and the grid take no typing.
    EXPECT_FALSE(f->findChild<QLineEdit*>("txtOrderNo")->isEnabled());
    EXPECT_FALSE(f->grid()->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdAdd")->isEnabled());

    Keyboard::pressButton(f, "cmdBack");
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO1");
    EXPECT_EQ(text(*f, "txtVendor"), "C1");
    EXPECT_EQ(text(*f, "lblVendorName"), "Stitch Works\n12 Mill Road");
    EXPECT_EQ(f->findChild<QDateEdit*>("OrderDate")->date(), QDate(2024, 4, 1));
    // Each kind is followed by its total, and a blank row ends the grid. The items therefore stand
    // in rows 1 and 3, where the stock is read next.
    EXPECT_EQ(body(f->grid()), (QStringList{"P1|Cotton pad|5", "|Total Received Qty : 5|", "R1|Cotton roll|7",
                                            "|Total Issued Qty : 7|", "||"}));
    // 12 sent less 3 received back leaves 9. R1 below has only the one movement of 6; the 7 on the
    // order line itself is not added.
    EXPECT_EQ(f->grid()->textMatrix(1, 3), "9");
    EXPECT_EQ(f->grid()->textMatrix(3, 3), "6");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    Keyboard::pressButton(f, "cmdBack");
    // The message list was empty before this second Back, so the refusal is the only message, and
    // the order shown stays.
    EXPECT_EQ(messages(), QStringList{"THIS IS THE FIRST RECORD"});
    EXPECT_EQ(text(*f, "txtOrderNo"), "WO1");

    Keyboard::pressButton(f, "cmdExit");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(WorkOrderTest, WithoutWorkOrdersTheNumberStaysEmpty)
{
    // WO3 stays in the table under tc 'PE', so a window that looked for the highest number of any
    // kind would show it here.
    conn().execute("delete from orderm where tc = 'WO'");
    frmWorkOrder f;
    Keyboard::activate(&f);
    EXPECT_EQ(text(f, "txtOrderNo"), "");
    Keyboard::pressButton(&f, "cmdBack");
    EXPECT_EQ(messages(), QStringList{"THIS IS THE FIRST RECORD"});
}
