// Opening, Back and Next of the job-work window stay within its kind and
// the login store; a document of another store, opened by number as a
// drill-down opens it, is shown but not edited.
#include "jobwork_fixture.h"

using namespace jobworktest;

namespace {

class JobWorkNavigation : public JobWorkTest {
protected:
    void SetUp() override
    {
        JobWorkTest::SetUp();
        const struct { const char* no; const char* tc; const char* store; } docs[] = {
            {"JIS0000002", "FI", "S1"}, {"JIS0000001", "FI", "S1"}, {"JRS0000001", "JR", "S1"},
            {"JIW0000001", "FI", "S2"}, {"JIS0000003", "FI", "S1"}};
        for (const auto& d : docs) {
            conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, name, storedate) values (?, ?, ?, ?, "
                           "'C1', 'Stitch Works', ?)",
                           {d.no, d.tc, QString::fromLatin1(d.tc) == "FI" ? "I" : "R", d.store,
                            conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
            vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, gcode, storedate) "
                           "values (?, ?, ?, 1, 'N1', 1, 2, 2, ?, ?)",
                           {d.no, d.tc, QString::fromLatin1(d.tc) == "FI" ? "I" : "R", d.store,
                            conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
        }
        script().clearRecords();
    }
};

} // namespace

TEST_F(JobWorkNavigation, OpeningAndBrowsingStayInTheKindAndStore)
{
    frmFactRI f;
    f.tc = "FI";
    Keyboard::activate(&f);
    EXPECT_EQ(text(f, "bno"), "JIS0000001");           // the lowest, not the latest
    EXPECT_EQ(text(f, "cname"), "Stitch Works");
    EXPECT_EQ(f.grid()->rows(), 3);
    Keyboard::press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"This is the first record"});
    Keyboard::press(Qt::Key_N, Qt::AltModifier);
    Keyboard::press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(text(f, "bno"), "JIS0000003");           // the other store's issue and the receipt are passed over
    script().clearRecords();
    Keyboard::press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"This is the last record"});

    // Opened by its number, another store's issue is shown but not edited.
    frmFactRI other;
    other.tc = "FI";
    other.billno = "JIW0000001";
    Keyboard::activate(&other);
    EXPECT_EQ(text(other, "bno"), "JIW0000001");
    script().clearRecords();
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Store Group mismatch"});
    EXPECT_FALSE(other.isEntryMode());

    // A receipt window opened on an issue's number shows nothing of it.
    frmFactRI r;
    r.tc = "JR";
    r.billno = "JIS0000001";
    Keyboard::activate(&r);
    EXPECT_EQ(text(r, "bno"), "");
}
