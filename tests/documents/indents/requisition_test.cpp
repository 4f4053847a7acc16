// The item requisition report: last purchase, balance, reorder level,
// pending indents and last month's issues per item of one store, the
// criteria, and the text print against a golden file.
#include "indents_fixture.h"

#include "Keyboard.h"
#include "controls/lookupdialogs.h"

#include "common/globals.h"
#include "documents/indents/frmitemrequisitionRept.h"
#include "documents/indents/requisition.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace indentstest;
using vqtest::Keyboard;
using indents::RequisitionCriteria;

namespace {

// Mid-March makes February 2024, with its 29 days, the last month of the report. Rows dated after
// this day are there to be ignored.
const QDate kAsOn(2024, 3, 15);

// SetUp() builds a small stock history for S1 around kAsOn, through line() for receipts and issues
// and indent() for requests. The expected figures in the tests are sums over those rows, so a
// change to one of them changes several results.
class RequisitionTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        controls::registerLookupDialogs();
        commonvars::initGlobals();
        common::initPrinterCodes();
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        reports::setOpenDocumentHook([](const QString&) {});
        reports::setCurrentPrinterName(QString());
        gStoreGroup = "S1";
        // Brings INDENTM to the columns given in the schema before indent() writes to it. The name
        // is compared in upper case, so its spelling in the schema list does not matter.
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("INDENTM"))
                common::createOrAlterTable(s.columns, s.table);
        // I1: three receipts, the last day twice (larger figures of that day
        // win, from different receipts); issued on the afternoon of the last
        // day of February (a leap year) and in March; a later receipt and
        // another store's line do not count.
        line("PU", "I1", 10, 5, "SUPA", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        line("PU", "I1", 4, 6, "SUPA", QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        line("PU", "I1", 6, 5.5, "SUPB", QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        // Three in the afternoon on the 29th catches a month that ends on the 28th, and also one
        // that ends at midnight as the 29th begins.
        line("DI", "I1", 3, 5, "D1", QDateTime(QDate(2024, 2, 29), QTime(15, 0)));
        line("SI", "I1", 2, 5, "S2", QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        line("PU", "I1", 100, 5, "SUPA", QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        line("PU", "I1", 7, 5, "SUPA", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "S2");
        conn().execute("insert into StoreReorder (icode, gcode, Qty) values ('I1', 'S1', 20)");
        // N1: stock, issues last month, no reorder level, no indent.
        line("PU", "N1", 50, 2, "SUPA", QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
        line("DI", "N1", 5, 2, "D1", QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        // Indents on S1: I1 by a department; T1 by a store (no stock in S1);
        // T1 again after the report date.
        indent("DEP0000001", "RD", "D1", "I1", 8, QDate(2024, 3, 2));
        indent("WRD0000001", "IR", "S2", "T1", 4, QDate(2024, 3, 3));
        indent("WRD0000002", "IR", "S2", "T1", 9, QDate(2024, 3, 16));
        script().clearRecords();
    }
    void TearDown() override
    {
        reports::setOpenDocumentHook({});
        reports::svc::setClock({});
        IndentsTest::TearDown();
    }
    // "PU" is written as a receipt with RI 'R', and any other tc as an issue with 'I'. The
    // quantity is positive both ways, so the direction lies in RI alone. The amount is derived: 4
    // at a rate of 6 gives 24.
    void line(const char* tc, const char* item, double qty, double rate, const char* party, const QDateTime& at,
              const char* store = "S1")
    {
        const bool in = QByteArray(tc) == "PU";
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, acode, qty, rate, amt, storedate) values "
                       "('X1', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {QString::fromLatin1(tc), in ? "R" : "I", QString::fromLatin1(item), QString::fromLatin1(store),
                        QString::fromLatin1(party), qty, rate, qty * rate, conn().toBindValue(at)});
    }
    // Writes a header and one line, joined by BillNo. The date is stored in the header only, so
    // leaving out late indents depends on that join. The store asked is always S1, and the asking
    // party goes into acode of the line.
    void indent(const char* no, const char* tc, const char* by, const char* item, double qty, const QDate& day)
    {
        conn().execute("insert into INDENTM (BillNo, BDate, IndTo, gcode, userid, tc) values (?, ?, 'S1', 'S1', 'u', ?)",
                       {QString::fromLatin1(no), conn().toBindValue(QDateTime(day, QTime(10, 0))),
                        QString::fromLatin1(tc)});
        conn().execute("insert into INDENTTR (SNo, BillNo, icode, qty, RI, tc, gcode, acode) values "
                       "(1, ?, ?, ?, 'R', ?, 'S1', ?)",
                       {QString::fromLatin1(no), QString::fromLatin1(item), qty, QString::fromLatin1(tc),
                        QString::fromLatin1(by)});
    }
    // Keeps the order of the rows, so comparing the codes checks the sorting as well as the
    // selection.
    static QStringList codes(const QList<indents::RequisitionRow>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.icode;
        return out;
    }
    // Returns whatever report.txt holds, or nothing if it cannot be opened. It does not remove an
    // old report, so a test does that before it prints.
    QByteArray printed()
    {
        QFile f(home.file("report.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(RequisitionTest, FiguresPerItemAndTheCriteria)
{
    const auto rows = indents::requisitionRows("S1", kAsOn, RequisitionCriteria::All, false);
    ASSERT_EQ(codes(rows), (QStringList{"I1", "N1", "T1"}));
    const indents::RequisitionRow& i1 = rows[0];
    // The largest figures of 5 March are taken one by one: quantity 6 is from SUPB's receipt, rate
    // 6 from SUPA's receipt of 4. The vendor goes with the quantity.
    EXPECT_DOUBLE_EQ(i1.lastQty, 6);
    EXPECT_DOUBLE_EQ(i1.lastRate, 6);
    EXPECT_EQ(i1.vendor, "SUPB");
    EXPECT_EQ(i1.lastDate, QDate(2024, 3, 5));
    // Received 10 + 4 + 6, issued 3 + 2, which leaves 15. The 100 of 20 March and the 7 of store
    // S2 are not in it.
    EXPECT_DOUBLE_EQ(i1.balance, 15);
    EXPECT_DOUBLE_EQ(i1.reorder, 20);
    EXPECT_DOUBLE_EQ(i1.indented, 8);
    // The 5 issued are the 3 of 29 February and the 2 of 10 March, so an issue dated before the
    // indent counts too, and so does one to another party.
    EXPECT_DOUBLE_EQ(i1.pending, 3);          // 8 indented less 5 issued
    EXPECT_DOUBLE_EQ(i1.lastMonthIssue, 3);   // 29 February, afternoon
    // 0 indented less 5 issued would be -5; the figure stops at 0.
    EXPECT_DOUBLE_EQ(rows[1].pending, 0);     // issued, but nobody indented it
    EXPECT_DOUBLE_EQ(rows[1].lastMonthIssue, 5);
    // T1 has no stock movement and is listed because of its indent alone. The indent of 9 dated 16
    // March is past the report date, so 4 remains and not 13.
    EXPECT_FALSE(rows[2].hasStock);
    EXPECT_DOUBLE_EQ(rows[2].indented, 4);
    EXPECT_DOUBLE_EQ(rows[2].pending, 4);
    EXPECT_FALSE(rows[2].lastDate.isValid());

    struct Case {
        RequisitionCriteria criteria;
        bool hide;
        QStringList expected;
    };
    // On the level alone I1 stays with 20 against 15, T1 stays with 0 against 0, and N1 goes with
    // 0 against 45. Adding what is pending gives 23 for I1 and 4 for T1, and N1 still goes. With
    // hide set just I1 is left, the one item that has a reorder level in S1.
    const Case cases[] = {
        {RequisitionCriteria::ReorderAboveBalance, false, {"I1", "T1"}},
        {RequisitionCriteria::ReorderAndPendingAboveBalance, false, {"I1", "T1"}},
        {RequisitionCriteria::All, true, {"I1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(indents::requisitionRows("S1", kAsOn, c.criteria, c.hide)), c.expected) << int(c.criteria);
    // Balance equal to reorder level plus pending stays.
    conn().execute("update StoreReorder set Qty = 12 where icode = 'I1'");
    // 12 + 3 pending equals the balance of 15, so I1 is at the very edge and is kept.
    EXPECT_EQ(codes(indents::requisitionRows("S1", kAsOn, RequisitionCriteria::ReorderAndPendingAboveBalance, false)),
              (QStringList{"I1", "T1"}));
    // Without the pending 3 the level of 12 is below 15 and I1 drops out, which shows that the two
    // criteria really differ.
    EXPECT_EQ(codes(indents::requisitionRows("S1", kAsOn, RequisitionCriteria::ReorderAboveBalance, false)),
              (QStringList{"T1"}));
}

TEST_F(RequisitionTest, FormShowsPrintsAndResets)
{
    indents::frmitemrequisitionRept form;
    Keyboard::activate(&form);
    // The box is emptied first, so the check does not depend on what the form puts there at the
    // start.
    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), "");
    Keyboard::pressButton(&form, "cmdshow");
    EXPECT_EQ(script().lastMessage().text, " First Select the Store");

    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), "S1");
    form.findChild<QDateEdit*>("zurepdate")->setDate(kAsOn);
    Keyboard::pressButton(&form, "cmdshow");
    ui::FlexGrid* g = form.grid();
    // Three items and the heading row.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(1, 3), "6.00");
    EXPECT_EQ(g->textMatrix(1, 5), "05/Mar/2024");
    EXPECT_EQ(g->textMatrix(3, 0), "T1");
    // T1 was never bought and has no stock, so this cell is blank and not 0. Column 10 shows the 4
    // that its indent asks for.
    EXPECT_EQ(g->textMatrix(3, 6), "");
    EXPECT_EQ(g->textMatrix(3, 10), "4");
    // Show stays disabled while a result is on screen; cmdCancel enables it again further down.
    EXPECT_FALSE(form.findChild<QPushButton*>("cmdshow")->isEnabled());
    EXPECT_TRUE(form.findChild<QWidget*>("PrintFrame1")->isVisible());

    QFile::remove(home.file("report.txt"));
    form.GenReport(reports::TextPreview);
    expectGolden("requisition_all.txt", printed());

    // A width of 0 leaves its column out.
    Keyboard::press(Qt::Key_F5);
    EXPECT_TRUE(form.findChild<QFrame*>("frameadjustwidth")->isVisible());
    Keyboard::fill(form.findChild<QLineEdit*>("zulpd"), "0");
    // The full report printed above still contains the column, so it must be gone before the
    // narrower one is read.
    QFile::remove(home.file("report.txt"));
    form.GenReport(reports::TextPreview);
    EXPECT_FALSE(printed().contains("Last Purchase Date"));
    // Shows that a report was printed; on an empty file the check above would pass as well. The
    // spelling is the one the report prints.
    EXPECT_TRUE(printed().contains("Vender"));

    Keyboard::pressButton(&form, "cmdCancel");
    EXPECT_TRUE(form.findChild<QPushButton*>("cmdshow")->isEnabled());
    EXPECT_EQ(form.findChild<QLineEdit*>("txtStore")->text(), "");
    // The message from the start of the test is cleared, so the one read below can only come from
    // this attempt to print the emptied grid.
    script().clearRecords();
    form.GenReport(reports::TextPreview);
    EXPECT_EQ(script().lastMessage().text, "Report Failed ! make sure that data Grid is Not Blank");
}
