/*
 * Follows bill lines through vqCOMMON::saveBillTr: the checks that may refuse a document, the ids
 * drawn from COUNTER, the rows in billtr, then the totals in bills and the balance in
 * vq_patno_balance. The tests pass a list of lines, which the save changes by filling in ids, and
 * optionally the ids the document held when it was loaded. They then read the tables back to see
 * that a save is complete or leaves nothing. Rate lookup and the current room are tested on the
 * same tables.
 */
#include "patient_fixture.h"

#include "patient/bills/billlines.h"
#include "patient/bills/billtotals.h"
#include "patient/rates/servicerate.h"

using namespace patienttest;
using vqCOMMON::VQBilltr;

namespace {

// Builds a line without concession, its amount being quantity times rate. An empty trid marks a
// new line, for which the save draws an id.
VQBilltr line(const QString& patno, const QString& icode, double qty, double rate, const QString& trid = {})
{
    VQBilltr l;
    l.billno = QStringLiteral("IPI0000001");
    l.patno = patno;
    l.Icode = icode;
    l.QTY = qty;
    l.Rate = rate;
    l.amt = qty * rate;
    l.bdate = QDateTime(QDate(2026, 3, 5), QTime(11, 0));
    l.fromdate = l.bdate;
    l.UserName = QStringLiteral("tester");
    l.TRID = trid;
    return l;
}

class BillLinesTest : public PatientTest {
protected:
    long lines(const QString& patno)
    {
        return scalar(QStringLiteral("select count(*) from billtr where patno = ?"), {patno}).toLongLong();
    }
    // Returns the text of the newest dialog record, or an empty string if nothing was shown.
    QString lastMessage()
    {
        const auto& r = script().records();
        return r.empty() ? QString() : r.back().text;
    }
};

} // namespace

// An admitted patient charged at the date-wise indoor rate: ids from the
// counter, the bill's totals and his balance follow, and a payment lowers it.
TEST_F(BillLinesTest, LinesSavedAtDateWiseRateWithTotalsAndBalance)
{
    exec("insert into srtwise (icode, rcode, effdate, Rate) values ('BED', 'IPDRate', '2026-01-01 00:00:00', 1200)");
    exec("insert into srtwise (icode, rcode, effdate, Rate) values ('BED', 'IPDRate', '2026-06-01 00:00:00', 1500)");
    vqCOMMON::ServiceRateArgs q;
    q.serviceCode = QStringLiteral("BED");
    q.patientNo = QStringLiteral("IP1");
    // 5 March lies between the two effective dates, so the January rate of 1200 applies and the
    // June rate of 1500 does not yet.
    q.rateDate = QDateTime(QDate(2026, 3, 5), QTime(11, 0));
    const double bedRate = vqCOMMON::getRoundedServiceRate(q);
    EXPECT_EQ(bedRate, 1200);
    // The lookup also writes into its arguments: whether the patient counts as outpatient, and
    // which rate rule was used.
    EXPECT_FALSE(q.isOpd);
    EXPECT_EQ(q.rateTrail, " Date wise IPD Rates ");

    QList<VQBilltr> doc{line("IP1", "BED", 2, bedRate), line("IP1", "CBC", 1, 200)};
    // A percentage, not an amount: 10 % of 200 gives the concession of 20 below.
    doc[1].consp = 10;
    ASSERT_TRUE(vqCOMMON::saveBillTr(doc, false, nullptr, false, {}));
    // The counter holds the last id given out. It stands at T000000001, so the first line gets the
    // next number, and the ids are written back into doc.
    EXPECT_EQ(doc[0].TRID, "T000000002");
    EXPECT_EQ(doc[1].TRID, "T000000003");
    EXPECT_EQ(lines("IP1"), 2);
    EXPECT_EQ(number("select rate from billtr where trid = ?", {doc[0].TRID}), 1200);
    // The second line of the document is numbered 2.
    EXPECT_EQ(scalar("select sno from billtr where trid = ?", {doc[1].TRID}).toInt(), 2);
    // Eight blanks; PostgreSQL stores text without trailing blanks.
    EXPECT_EQ(scalar("select power from billtr where trid = ?", {doc[1].TRID}).toString().size(),
              vqtest::onPostgres() ? 0 : 8);
    // 2400 + 200 gross, 20 concession.
    EXPECT_EQ(number("select totalamt from bills where patno = 'IP1'"), 2600);
    EXPECT_EQ(number("select dptcons from bills where patno = 'IP1'"), 20);
    EXPECT_EQ(number("select amt from bills where patno = 'IP1'"), 2580);
    EXPECT_EQ(number("select balance from vq_patno_balance where patno = 'IP1'"), 2580);

    // Inserted behind the save's back, so the stored balance stays at 2580 until the next save
    // recomputes it.
    exec("insert into Payment (rectno, patno, ptype, amt) values ('R1', 'IP1', 'AD', 1000)");
    // The lines now carry ids and the same ids are passed as loaded earlier, so nothing new is
    // drawn and nothing deleted. The balance becomes 2580 - 1000 = 1580.
    ASSERT_TRUE(vqCOMMON::saveBillTr(doc, false, nullptr, false, {doc[0].TRID, doc[1].TRID}));
    EXPECT_EQ(lines("IP1"), 2);   // the same ids update their rows
    EXPECT_EQ(number("select paid from vq_patno_balance where patno = 'IP1'"), 1000);
    EXPECT_EQ(number("select balance from vq_patno_balance where patno = 'IP1'"), 1580);
    EXPECT_EQ(scalar("select count(*) from vq_patno_balance where patno = 'IP1'").toInt(), 1);
}

TEST_F(BillLinesTest, GivenIdsArePaddedAndDroppedLinesDeleted)
{
    QList<VQBilltr> doc{line("IP1", "CBC", 1, 200, "AB"), line("IP1", "CBC", 1, 200, "CD"),
                        line("IP1", "CBC", 1, 200, "EF")};
    ASSERT_TRUE(vqCOMMON::saveBillTr(doc, false));
    // Two characters and eight blanks: a given id is filled up to ten.
    EXPECT_EQ(doc[0].TRID, "AB        ");
    EXPECT_EQ(lines("IP1"), 3);
    // Loaded with three, saved with two; an earlier id differing only in case
    // and blanks is kept.
    QList<VQBilltr> again{doc[0], doc[2]};
    again[1].amt = 250;
    // CD was loaded but is no longer in the document, so its row goes. The " ab" still stands for
    // the first line, and the total becomes 200 + 250 = 450.
    ASSERT_TRUE(vqCOMMON::saveBillTr(again, false, nullptr, false, {QStringLiteral(" ab"), doc[1].TRID, doc[2].TRID}));
    EXPECT_EQ(lines("IP1"), 2);
    EXPECT_EQ(scalar("select count(*) from billtr where trid = 'CD'").toInt(), 0);
    EXPECT_EQ(number("select amt from billtr where trid = 'EF'"), 250);
    EXPECT_EQ(number("select totalamt from bills where patno = 'IP1'"), 450);
    // An empty document deletes every earlier line and recomputes nobody.
    QList<VQBilltr> none;
    ASSERT_TRUE(vqCOMMON::saveBillTr(none, false, nullptr, false, {again[0].TRID, again[1].TRID}));
    EXPECT_EQ(lines("IP1"), 0);
    EXPECT_EQ(number("select totalamt from bills where patno = 'IP1'"), 450);
}

// Refused lines show their message, write nothing and leave the counter alone.
TEST_F(BillLinesTest, RefusedLinesWriteNothing)
{
    // The lock is tested with discharged patients allowed, to show that this permission does not
    // lift it.
    exec("update bills set Locked = 'NURSE1' where patno = 'IP2'");
    struct Case {
        const char* patno;
        const char* icode;
        bool allowDischarged;
        const char* message;
    } cases[] = {
        {"IP1", "NOSUCH", false, "Sorry no service exist with code. So entries cannot be saved NOSUCH"},
        {"IP2", "CBC", true, "Regd. No IP2 is currently locked by NURSE1"},
        {"IP3", "CBC", false, "Regd. No IP3 is already discharged "},
    };
    for (const Case& c : cases) {
        // Otherwise lastMessage() could return the text of the case before.
        script().clearRecords();
        // The first line is valid in each case, so an empty billtr afterwards shows that one bad
        // line refuses the whole document.
        QList<VQBilltr> doc{line("IP1", "CBC", 1, 200), line(QString::fromLatin1(c.patno), QString::fromLatin1(c.icode), 1, 10)};
        EXPECT_FALSE(vqCOMMON::saveBillTr(doc, c.allowDischarged)) << c.message;
        EXPECT_EQ(lastMessage(), QString::fromLatin1(c.message));
        EXPECT_EQ(scalar("select count(*) from billtr").toInt(), 0) << c.message;
        EXPECT_EQ(scalar("select Value from COUNTER where Name = 'TRI'").toString(), "T000000001") << c.message;
    }
    // A discharged patient's lines go in when the caller allows it; his bill stays as it was.
    QList<VQBilltr> doc{line("IP3", "CBC", 1, 200)};
    EXPECT_TRUE(vqCOMMON::saveBillTr(doc, true));
    EXPECT_EQ(lines("IP3"), 1);
    // The total may still be Null, as a discharged patient's bill is not recomputed; coalesce
    // reads that as 0.
    EXPECT_EQ(number("select coalesce(totalamt, 0) from bills where patno = 'IP3'"), 0);
}

// A failure while the lines are written undoes them with the caller's
// document, and the bill keeps its totals.
TEST_F(BillLinesTest, FailureLeavesBillAndCallerDocumentUnsaved)
{
    // Gives the state to compare with later: one line, a total of 200 and the counter at
    // T000000002.
    QList<VQBilltr> first{line("IP1", "CBC", 1, 200)};
    ASSERT_TRUE(vqCOMMON::saveBillTr(first, false));
    // Stands in for the table in which a caller keeps the head of its own document.
    exec("create table doc_head (docno varchar(10))");
    // The balance table goes missing: the last step of the save fails.
    exec("alter table vq_patno_balance rename to vq_patno_balance_x");
    // With true, head and lines share the caller's transaction and both vanish. With false, the
    // head is committed first and the save works in a transaction of its own, so only the lines
    // are undone. The order matters for the count of doc_head: first 0, then 1.
    for (bool callerTransaction : {true, false}) {
        QList<VQBilltr> doc{line("IP1", "BED", 1, 1000), line("IP2", "CBC", 1, 200)};
        bool thrown = false;
        {
            // The inner block ends the transaction before the checks below, which would otherwise
            // still see its uncommitted rows.
            db::Transaction tx(conn());
            exec("insert into doc_head (docno) values ('D1')");
            try {
                if (callerTransaction) {
                    (void)vqCOMMON::saveBillTr(doc, false, &conn(), true, {});
                } else {
                    tx.commit();
                    (void)vqCOMMON::saveBillTr(doc, false, &conn(), false, {});
                }
            } catch (const vb::Error&) {
                thrown = true;   // the caller's transaction rolls back as the scope ends
            }
        }
        EXPECT_TRUE(thrown) << callerTransaction;
        // The ids drawn in the undone save are not kept for a retry.
        EXPECT_EQ(doc[0].TRID, "") << callerTransaction;
        // Drawing ids is undone as well, so the counter is back at the id of the first saved line.
        EXPECT_EQ(scalar("select Value from COUNTER where Name = 'TRI'").toString(), "T000000002");
        EXPECT_EQ(lines("IP1"), 1) << callerTransaction;
        EXPECT_EQ(lines("IP2"), 0) << callerTransaction;
        EXPECT_EQ(number("select totalamt from bills where patno = 'IP1'"), 200) << callerTransaction;
        EXPECT_EQ(scalar("select count(*) from doc_head").toInt(), callerTransaction ? 0 : 1);
    }
}

TEST_F(BillLinesTest, CurrentRoomIsTheLatestRoomLine)
{
    EXPECT_EQ(vqCOMMON::getPatientRoom(QStringLiteral("IP1")), "");
    exec("insert into billtr (patno, icode, power, fromdate, status) values ('IP1', 'R101', 'R101', '2026-03-01 10:00:00', 'C')");
    exec("insert into billtr (patno, icode, power, fromdate) values ('IP1', 'R205', 'R205    ', '2026-03-04 08:00:00')");
    // Has the latest date of the three but is no room line, so it must not be returned.
    exec("insert into billtr (patno, icode, power, fromdate) values ('IP1', 'CBC', 'X', '2026-03-09 08:00:00')");
    EXPECT_EQ(vqCOMMON::getPatientRoom(QStringLiteral("IP1")), "R205");
    // R101 moves from 1 to 6 March and passes R205 of 4 March. Its status C does not keep it from
    // being chosen.
    exec("update billtr set fromdate = '2026-03-06 00:00:00' where icode = 'R101'");
    EXPECT_EQ(vqCOMMON::getPatientRoom(QStringLiteral("IP1")), "R101");
}
