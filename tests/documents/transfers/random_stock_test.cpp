// Many documents of mixed kinds with random quantities, saved by the save
// routines from two connections in turn (receipts from and issues to
// departments, issues to store direct and through approval, receipts from
// store, cancellations). A model of what each accepted document moves says
// which saves must be refused. After every step: no balance below zero, a
// refused save left nothing, and every stock equals the sum of its ledger
// lines as the model counts it. The figures go to stdout.
#include "transfers_fixture.h"

#include "approval/approval.h"
#include "approval/cancellation.h"
#include "documents/storedocs/storedoc.h"
#include "posting/storestock.h"

#include <QMap>
#include <cstdio>
#include <random>
#include <set>

using namespace transfertest;

namespace {

struct Posted {
    QString tc;
    QString billNo;
    QString store;
    QList<transfers::TransferLine> lines;   // what it moved
    bool cancelled = false;
    bool received = false;                  // an issue a receipt took in
    QString issueNo;                        // a receipt: the issue it took in
};

class RandomStockTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("DEPARTMENT"))
                common::createOrAlterTable(s.columns, s.table);
        conn().execute("update VqStore set DI = 'DIA', DR = 'DRA' where code = 'S1'");
        conn().execute("update VqStore set DI = 'DIB', DR = 'DRB' where code = 'S2'");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into UserInRole (Rolecode, Usercode) values ('STORE', 'keeper')");
        model[{"S1", "I1", "B1"}] = 10;
        model[{"S1", "N1", ""}] = 20;
    }

    // store, item, batch ("" for N1, which is kept without batches)
    using Key = std::tuple<QString, QString, QString>;
    QMap<Key, double> model;

    static Key keyOf(const QString& store, const transfers::TransferLine& l)
    {
        return {store, l.code, l.code == "I1" ? l.batch : QString()};
    }
    // The ledger as text: what a refused save must leave as it was.
    QStringList ledger()
    {
        QStringList out;
        for (const char* sql : {"select billno, tc, coalesce(billcancel, 0) from StoreBill order by billno, tc",
                                "select billno, tc, status, coalesce(billcancel, 0) from VQStore_SBillDoc order by billno",
                                "select billno, tc, sno, icode, codefld1, qty, gcode from StoreBillTr order by billno, "
                                "tc, sno"}) {
            db::Recordset rs = conn().openRecordset(QString::fromLatin1(sql), db::CursorType::Static,
                                                    db::LockType::ReadOnly);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << common::toText(rs.value(i)).trimmed();
                out << cells.join('|');
            }
        }
        return out;
    }
    // Every stock as the ledger sums it, by batch for I1 and by item for N1.
    QMap<Key, double> ledgerStocks()
    {
        QMap<Key, double> out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select gcode, icode, codefld1, sum(qty * ") + vqCOMMON::getStockSignSql()
                + QStringLiteral(") from StoreBillTr group by gcode, icode, codefld1"),
            db::CursorType::Static, db::LockType::ReadOnly);
        for (; !rs.eof(); rs.moveNext()) {
            const QString item = common::toText(rs.value(1)).trimmed();
            const Key k{common::toText(rs.value(0)).trimmed(), item,
                        item == "I1" ? common::toText(rs.value(2)).trimmed() : QString()};
            out[k] += common::toDouble(rs.value(3));
        }
        return out;
    }
};

bool approveAll(const QString& tc, const QString& number, db::Connection* c)
{
    QList<approval::Step> steps = approval::loadSteps(tc, number, c);
    for (auto& s : steps)
        s.approved = true;
    return approval::saveApprovals(tc, number, 0, steps, c) == approval::SaveOutcome::Saved;
}

} // namespace

TEST_F(RandomStockTest, RandomDocumentsNeverDriveStockNegative)
{
    std::mt19937 rng(20261217);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    std::shared_ptr<db::Connection> second = tdb.connect();
    const std::shared_ptr<db::Connection> first = gDbConnection;
    QList<Posted> posted;
    int tried = 0, refused = 0, balancesChecked = 0, mismatches = 0;
    const int steps = vqtest::onPostgres() ? 250 : 400;

    // A quantity: mostly a valid whole number, sometimes one the rule refuses.
    auto quantity = [&](int most, bool& valid) {
        const int r = pick(20);
        valid = r >= 3;
        if (r == 0)
            return -double(1 + pick(5));
        if (r == 1)
            return 0.0;
        if (r == 2)
            return 1.5 + pick(3);
        return double(1 + pick(most));
    };
    auto randomLine = [&](int most, bool& valid) {
        const bool batch = pick(2) == 0;
        transfers::TransferLine l = batch ? line("I1", 0, 5, pick(2) ? "B1" : "B2") : line("N1", 0, 2);
        l.qty = quantity(most, valid);
        return l;
    };

    for (int step = 0; step < steps; ++step) {
        db::Connection& c = (step % 2) ? *second : *first;
        gDbConnection = (step % 2) ? second : first;
        const QStringList before = ledger();
        bool expectOk = true;
        bool ok = false;
        QString what;
        const int kind = pick(10);
        if (kind <= 1 || kind == 2 || kind == 3) {
            // DR (receipt from department), DI (issue to department), SI
            // direct, SI through approval: one to three lines in S1 or S2.
            const QString store = (kind == 2 || kind == 3 || pick(3)) ? QStringLiteral("S1") : QStringLiteral("S2");
            const bool receipt = kind == 0;
            login(store.toLatin1().constData(), "keeper", "MANAGER");
            QList<transfers::TransferLine> lines;
            QMap<Key, double> wanted;
            const int n = 1 + pick(3);
            for (int i = 0; i < n; ++i) {
                bool valid = true;
                lines << randomLine(receipt ? 8 : 9, valid);
                expectOk = expectOk && valid;
                wanted[keyOf(store, lines.last())] += lines.last().qty;
            }
            if (!receipt)
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                    if (it.value() > model.value(it.key()) + 1e-9)
                        expectOk = false;
            QString tc;
            QString no;
            if (kind <= 1) {
                tc = receipt ? QStringLiteral("DR") : QStringLiteral("DI");
                storedocs::DocHeader h;
                h.date = QDate(2024, 4, 10);
                h.party = "D1";
                QList<storedocs::DocLine> docLines;
                for (const auto& l : lines) {
                    storedocs::DocLine d;
                    d.code = l.code;
                    d.batch = l.batch;
                    d.batchWise = l.batchWise;
                    d.qty = l.qty;
                    d.rate = l.rate;
                    d.expiry = l.expiry;
                    docLines << d;
                }
                const auto r = storedocs::saveStoreDocument(*storedocs::kindFor(tc), h, docLines, true, &c);
                ok = r.ok;
                no = r.billNo;
            } else if (kind == 2) {
                tc = QStringLiteral("SI");
                auto h = header("SI", "S2");
                const auto r = transfers::saveApprovedIssue(h, lines, true, &c);
                ok = r.ok;
                no = r.billNo;
            } else {
                tc = QStringLiteral("SI");
                const auto r = transfers::savePendingTransfer(header("SI", "S2"), lines, true, &c);
                ok = r.ok;
                no = r.billNo;
                if (ok) {
                    login("S1", "approver", "USER");
                    ok = approveAll("SI", no, &c);
                    EXPECT_TRUE(ok) << "approval of " << no.toStdString();
                    if (!ok)
                        first::cancelStoreIssue(no, "SI", "test", true, &c);
                }
            }
            what = tc;
            if (ok) {
                for (const auto& l : lines)
                    model[keyOf(store, l)] += receipt ? l.qty : -l.qty;
                posted << Posted{tc, no, store, lines};
            }
        } else if (kind <= 6) {
            // A receipt in S2 of a posted issue not yet taken in: its lines
            // as sent, sometimes one more than sent.
            QList<int> open;
            for (int i = 0; i < posted.size(); ++i)
                if (posted[i].tc == "SI" && !posted[i].cancelled && !posted[i].received)
                    open << i;
            login("S2", "keeper", "MANAGER");
            what = "RS";
            if (open.isEmpty()) {
                const auto r = transfers::savePendingTransfer(header("RS", "S1", QString()), {line("N1", 7, 2)}, true, &c);
                ok = r.ok;
                expectOk = false;
            } else {
                Posted& issue = posted[open[pick(int(open.size()))]];
                QList<transfers::TransferLine> lines = transfers::issueLinesForReceipt(issue.billNo, &c);
                if (pick(4) == 0 && !lines.isEmpty()) {
                    lines[0].qty += 1;
                    expectOk = false;
                }
                const auto r = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), lines, true, &c);
                ok = r.ok;
                if (ok) {
                    issue.received = true;
                    for (const auto& l : lines)
                        model[keyOf("S2", l)] += l.qty;
                    Posted rs{"RS", r.billNo, "S2", lines};
                    rs.issueNo = issue.billNo;
                    posted << rs;
                }
            }
        } else {
            // A cancellation of a posted receipt or issue of a department,
            // or of a receipt from store.
            QList<int> live;
            for (int i = 0; i < posted.size(); ++i)
                if (!posted[i].cancelled && posted[i].tc != "SI")
                    live << i;
            if (live.isEmpty())
                continue;
            Posted& doc = posted[live[pick(int(live.size()))]];
            what = "cancel " + doc.tc;
            const bool receipt = doc.tc != "DI";
            QMap<Key, double> back;
            for (const auto& l : doc.lines)
                back[keyOf(doc.store, l)] += l.qty;
            if (receipt)
                for (auto it = back.cbegin(); it != back.cend(); ++it)
                    if (it.value() > model.value(it.key()) + 1e-9)
                        expectOk = false;
            login(doc.store.toLatin1().constData(), "keeper", "MANAGER");
            ok = vqCOMMON::cancelStoreBill(doc.billNo, doc.tc, "random", true, &c);
            if (ok) {
                doc.cancelled = true;
                for (auto it = back.cbegin(); it != back.cend(); ++it)
                    model[it.key()] += receipt ? -it.value() : it.value();
                // A cancelled receipt frees its issue to be received again.
                if (doc.tc == "RS")
                    for (Posted& p : posted)
                        if (p.tc == "SI" && p.billNo == doc.issueNo)
                            p.received = false;
            }
        }
        ++tried;
        if (!ok)
            ++refused;
        if (ok != expectOk) {
            ++mismatches;
            ADD_FAILURE() << "step " << step << " " << what.toStdString() << ": saved " << ok << ", expected "
                          << expectOk << " " << script().messages().join(" | ").toStdString();
        }
        if (!ok)
            EXPECT_EQ(ledger(), before) << "step " << step << " " << what.toStdString();
        script().clearRecords();

        // Every stock: not below zero, equal to the model, and the stock
        // routine agrees with the ledger for the items kept without batches.
        const QMap<Key, double> sums = ledgerStocks();
        std::set<Key> keys;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            keys.insert(it.key());
        for (auto it = model.cbegin(); it != model.cend(); ++it)
            keys.insert(it.key());
        for (const Key& k : keys) {
            ++balancesChecked;
            EXPECT_GE(std::llround(sums.value(k) * 1e6), 0) << "step " << step;
            EXPECT_NEAR(sums.value(k), model.value(k), 1e-9)
                << "step " << step << " " << std::get<0>(k).toStdString() << "/" << std::get<1>(k).toStdString() << "/"
                << std::get<2>(k).toStdString();
        }
        for (const char* store : {"S1", "S2"})
            EXPECT_NEAR(first::getItemStock("N1", store, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), false),
                        model.value({store, "N1", ""}), 1e-9);
        if (HasFailure())
            break;
    }
    gDbConnection = first;
    std::printf("RANDOM STOCK (%s): documents tried %d, refused %d, balances checked %d, model mismatches %d\n",
                vqtest::onPostgres() ? "PostgreSQL" : "SQLite", tried, refused, balancesChecked, mismatches);
    std::fflush(stdout);
    EXPECT_GT(refused, 0);
    EXPECT_GT(tried - refused, 0);
}
