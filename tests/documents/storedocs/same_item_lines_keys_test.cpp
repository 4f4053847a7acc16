// Two lines of one item kept by batch, each of its own batch, typed from the
// keyboard as a clerk types them, with the pause a clerk makes between lines:
// the grid's own type-ahead search (a letter typed on a row jumps to the row
// starting with it) must never carry the code typed on a new line over to the
// line above that holds the same item.
#include "storedocs_fixture.h"

#include "Keyboard.h"
#include "controls/lookupdialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class SameItemLines : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        controls::registerLookupDialogs();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('PCM500', 'PARACETAMOL 500MG', "
                       "'G1', 'NOS', 1)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('AMX250', 'AMOXYCILLIN 250MG', "
                       "'G1', 'NOS', 1)");
        // As goods receipts bring them: three batches, each with its own expiry and cost.
        stockLine("GRS0000001", "PU", "R", "PCM500", "P001", 100, QDate(2028, 6, 30), 1.575);
        stockLine("GRS0000001", "PU", "R", "PCM500", "P002", 200, QDate(2029, 3, 31), 1.6);
        stockLine("GRS0000002", "PU", "R", "PCM500", "P003", 50, QDate(2029, 9, 30), 1.7);
        stockLine("GRS0000002", "PU", "R", "AMX250", "A001", 60, QDate(2029, 9, 30), 2);
        script().clearRecords();
    }

    // A clerk looks at the line before typing the next: longer than the
    // grid's type-ahead keeps the letters typed before.
    static void pause() { vqtest::clerkPause(); }

    struct Walked {
        const char* code;
        const char* batch;
        int downs;   // rows down in the batch window (an issue)
        const char* qty;
    };
    // One line by keys from its code cell on to the next line's code cell:
    // an issue takes its batch in the batch window, a receipt has it typed.
    void walkLine(frmStoreDoc& f, const QString& tc, int row, const Walked& l)
    {
        ui::FlexGrid* g = f.grid();
        ASSERT_EQ(g->row(), row) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(g->col(), int(frmStoreDoc::cCode));
        pause();
        if (tc == QLatin1String("DI")) {
            Keyboard::answerByKeys(script(), "frmBatchDet", [downs = l.downs] {
                for (int i = 0; i < downs; ++i)
                    Keyboard::press(Qt::Key_Down);
                Keyboard::enter();
            });
            Keyboard::typeEnter(l.code);
        } else {
            Keyboard::typeEnter(l.code);
            ASSERT_EQ(g->row(), row);
            ASSERT_EQ(g->col(), int(frmStoreDoc::cBatch)) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(l.batch);
            ASSERT_EQ(g->col(), int(frmStoreDoc::cExpiry)) << Keyboard::focusPath().toStdString();
            Keyboard::enter();   // the batch's own expiry, as it stands
            Keyboard::enter();
        }
        ASSERT_EQ(g->row(), row);
        ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(l.qty);
        Keyboard::enter();   // the rate as it stands: open,
        Keyboard::enter();   // leave, on to the next line
        ASSERT_EQ(g->row(), row + 1);
    }

    // What a row shows: code, name, batch, expiry, quantity, rate, unit, amount.
    static std::string shown(frmStoreDoc& f, int row)
    {
        QStringList cells;
        for (int c : {frmStoreDoc::cCode, frmStoreDoc::cDesc, frmStoreDoc::cBatch, frmStoreDoc::cExpiry,
                      frmStoreDoc::cQty, frmStoreDoc::cRate, frmStoreDoc::cUnit, frmStoreDoc::cAmt})
            cells << f.grid()->textMatrix(row, c).trimmed();
        return cells.join('|').toStdString();
    }
    QStringList savedLines(const QString& billNo)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, descr, codefld1, expdt, qty, rate, amt from StoreBillTr where billno = ? "
                           "order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                            common::toText(rs.value(2)).trimmed(),
                            rs.value(3).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")),
                            QString::number(common::toDouble(rs.value(4))), QString::number(common::toDouble(rs.value(5))),
                            QString::number(common::toDouble(rs.value(6))));
        return out;
    }
};

} // namespace

// The issue takes each batch from the batch window, the receipt has it typed;
// either way both lines of the item are whole, saved and shown again as
// saved. An item between the two lines changes nothing, and the item typed
// again over a line's own code keeps that line as it is.
TEST_F(SameItemLines, TwoBatchesOfOneItemAreTwoWholeLines)
{
    const struct {
        const char* tc;
        const char* billNo;
    } kinds[] = {{"DI", "DIS0000001"}, {"DR", "DRS0000001"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tc);
        const QString tc = QString::fromLatin1(k.tc);
        script().clearRecords();
        frmStoreDoc f;
        startNewByKeys(f, tc);
        walkLine(f, tc, 1, {"PCM500", "P001", 0, "7"});
        walkLine(f, tc, 2, {"AMX250", "A001", 0, "2"});
        walkLine(f, tc, 3, {"PCM500", "P002", 1, "3"});
        const std::vector<std::string> lines = {"PCM500|PARACETAMOL 500MG|P001|30/Jun/2028|7|1.575|NOS|11.03",
                                   "AMX250|AMOXYCILLIN 250MG|A001|30/Sep/2029|2|2.00|NOS|4.00",
                                   "PCM500|PARACETAMOL 500MG|P002|31/Mar/2029|3|1.60|NOS|4.80"};
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(shown(f, r), lines.at(r - 1)) << r;

        // The same code typed again over the first line's: nothing changes.
        f.grid()->setRowCol(1, frmStoreDoc::cCode);
        pause();
        Keyboard::enter();
        Keyboard::typeEnter("pcm500");
        EXPECT_EQ(shown(f, 1), lines.at(0));
        EXPECT_EQ(f.grid()->row(), 1);

        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages(), QStringList{"Entries saved"});
        EXPECT_EQ(savedLines(k.billNo),
                  (QStringList{"PCM500|PARACETAMOL 500MG|P001|2028-06-30|7|1.575|11.03",
                               "AMX250|AMOXYCILLIN 250MG|A001|2029-09-30|2|2|4",
                               "PCM500|PARACETAMOL 500MG|P002|2029-03-31|3|1.6|4.8"}));

        frmStoreDoc again;
        open(again, tc, k.billNo);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(shown(again, r), lines.at(r - 1)) << r;
        again.close();
        f.close();
    }
}
