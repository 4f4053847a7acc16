// Many documents of mixed kinds with random quantities, saved by the save
// routines from two connections in turn (receipts from and issues to
// departments, issues to store direct and through approval, receipts from
// store, issues to and receipts from job workers, issues to and receipts
// from the factory, cancellations). A model of what each accepted document moves says
// which saves must be refused. Documents are dated on random days, many of
// them before documents already saved, so the model keeps every stock per
// day: a document must be refused when it would leave the running balance
// below zero on any day. After every step: no running balance below zero on
// any day, a refused save left nothing, and every stock's running balance
// equals its ledger lines' on every day. The figures go to stdout.
#include "transfers_fixture.h"

#include "billing/billdoc.h"
#include "documents/jobwork/jobwork.h"
#include "documents/production/production.h"
#include "posting/approval/approval.h"
#include "posting/approval/cancellation.h"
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
    QDate date;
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
        conn().execute("update VqStore set DI = 'DIA', DR = 'DRA', JI = 'JIA', JR = 'JRA' where code = 'S1'");
        conn().execute("update VqStore set DI = 'DIB', DR = 'DRB' where code = 'S2'");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into UserInRole (Rolecode, Usercode) values ('STORE', 'keeper')");
        conn().execute("insert into CLIENT (code, name) values ('JW1', 'Stitch Works')");
        model[{"S1", "I1", "B1"}][kFirstDay] = 10;
        model[{"S1", "N1", ""}][kFirstDay] = 20;
    }

    const QDate kFirstDay{2024, 4, 1};
    // store, item, batch ("" for N1, which is kept without batches)
    using Key = std::tuple<QString, QString, QString>;
    using Days = QMap<QDate, double>;
    QMap<Key, Days> model;

    static double total(const Days& d)
    {
        double t = 0;
        for (double v : d)
            t += v;
        return t;
    }
    // Whether the model with the change added keeps every running balance
    // of the stocks the change touches at or above zero.
    bool fits(const QMap<Key, Days>& change) const
    {
        for (auto it = change.cbegin(); it != change.cend(); ++it) {
            Days d = model.value(it.key());
            for (auto c = it.value().cbegin(); c != it.value().cend(); ++c)
                d[c.key()] += c.value();
            double running = 0;
            for (double v : d) {
                running += v;
                if (running < -1e-9)
                    return false;
            }
        }
        return true;
    }
    void apply(const QMap<Key, Days>& change)
    {
        for (auto it = change.cbegin(); it != change.cend(); ++it)
            for (auto c = it.value().cbegin(); c != it.value().cend(); ++c)
                model[it.key()][c.key()] += c.value();
    }

    static Key keyOf(const QString& store, const transfers::TransferLine& l)
    {
        return {store, l.code, l.code == "I1" ? l.batch : QString()};
    }
    // The ledger as text: what a refused save must leave as it was; without
    // the pending documents, or only the posted part of a ledger read before.
    QStringList ledger(bool withPending = true, const QStringList& from = {})
    {
        if (!from.isEmpty()) {
            QStringList out;
            for (const QString& l : from)
                if (!l.startsWith(QLatin1String("P|")))
                    out << l;
            return out;
        }
        QStringList out;
        for (const char* sql : {"select billno, tc, coalesce(billcancel, 0) from StoreBill order by billno, tc",
                                "select 'P', billno, tc, status, coalesce(billcancel, 0) from VQStore_SBillDoc order by "
                                "billno",
                                "select billno, tc, sno, icode, codefld1, qty, gcode from StoreBillTr order by billno, "
                                "tc, sno"}) {
            if (!withPending && QByteArray(sql).contains("'P'"))
                continue;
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
    // Every stock as the ledger sums it per day, by batch for I1 and by
    // item for N1.
    QMap<Key, Days> ledgerStocks()
    {
        QMap<Key, Days> out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select gcode, icode, codefld1, storedate, sum(qty * ") + vqCOMMON::getStockSignSql()
                + QStringLiteral(") from StoreBillTr group by gcode, icode, codefld1, storedate"),
            db::CursorType::Static, db::LockType::ReadOnly);
        for (; !rs.eof(); rs.moveNext()) {
            const QString item = common::toText(rs.value(1)).trimmed();
            const Key k{common::toText(rs.value(0)).trimmed(), item,
                        item == "I1" ? common::toText(rs.value(2)).trimmed() : QString()};
            out[k][rs.value(3).toDateTime().date()] += common::toDouble(rs.value(4));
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
    int tried = 0, refused = 0, balancesChecked = 0, mismatches = 0, backDated = 0;
    QMap<QString, int> savedOf;   // documents saved, by what they were
    QDate latest = kFirstDay;
    // A day in the first three weeks of April: often before documents saved.
    auto randomDay = [&] {
        const QDate d = kFirstDay.addDays(pick(21));
        if (d < latest)
            ++backDated;
        latest = std::max(latest, d);
        return d;
    };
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
        bool pendingLeft = false;   // a refused approval leaves its cancelled pending issue
        QString refusal;
        QString what;
        const int kind = pick(14);
        if (kind >= 10) {
            // Job work (FI issue, JR receipt, as store documents with a
            // ledger party) or production (FI issue to and FR receipt from
            // the factory, on the bill design): one to three lines in S1.
            const bool jobWork = kind <= 11;
            const bool receipt = kind == 11 || kind == 13;
            const QString tc = receipt ? (jobWork ? QStringLiteral("JR") : QStringLiteral("FR")) : QStringLiteral("FI");
            login("S1", "keeper", "MANAGER");
            QList<transfers::TransferLine> lines;
            QMap<Key, Days> change;
            const QDate day = randomDay();
            const int n = 1 + pick(3);
            for (int i = 0; i < n; ++i) {
                bool valid = true;
                lines << randomLine(receipt ? 8 : 9, valid);
                expectOk = expectOk && valid;
                change[keyOf("S1", lines.last())][day] += receipt ? lines.last().qty : -lines.last().qty;
            }
            if (expectOk)
                expectOk = fits(change);
            QString no;
            if (jobWork) {
                storedocs::DocHeader h;
                h.date = day;
                h.party = "JW1";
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
                const auto r = storedocs::saveStoreDocument(jobwork::jobWorkKind(tc), h, docLines, true, &c);
                ok = r.ok;
                no = r.billNo;
                refusal = r.message;
            } else {
                billing::BillDoc d;
                d.tc = tc;
                d.billno = QStringLiteral("PF%1").arg(step, 4, 10, QLatin1Char('0'));
                d.acode = "JW1";
                d.date = day;
                for (const auto& l : lines) {
                    itemtr t;
                    t.Icode = l.code;
                    t.codefld1 = l.batch;
                    t.ExpiryDt = l.expiry;
                    t.QTY = l.qty;
                    t.Rate = l.rate;
                    t.amt = l.qty * l.rate;
                    t.idate = QDateTime(day, QTime(0, 0));
                    d.lines << t;
                }
                try {
                    ok = production::saveProduction(d, &c) == production::SaveOutcome::Saved;
                } catch (const vb::Error& e) {
                    ok = false;
                    refusal = e.description();
                }
                no = d.billno;
            }
            what = tc + (jobWork ? " job work" : " production");
            if (ok) {
                apply(change);
                posted << Posted{tc, no, "S1", lines, day};
                posted.last().issueNo = jobWork ? QString() : QStringLiteral("production");
            }
        } else if (kind <= 1 || kind == 2 || kind == 3) {
            // DR (receipt from department), DI (issue to department), SI
            // direct, SI through approval: one to three lines in S1 or S2.
            const QString store = (kind == 2 || kind == 3 || pick(3)) ? QStringLiteral("S1") : QStringLiteral("S2");
            const bool receipt = kind == 0;
            login(store.toLatin1().constData(), "keeper", "MANAGER");
            QList<transfers::TransferLine> lines;
            QMap<Key, Days> change;
            const QDate day = randomDay();
            const int n = 1 + pick(3);
            for (int i = 0; i < n; ++i) {
                bool valid = true;
                lines << randomLine(receipt ? 8 : 9, valid);
                expectOk = expectOk && valid;
                change[keyOf(store, lines.last())][day] += receipt ? lines.last().qty : -lines.last().qty;
            }
            if (expectOk)
                expectOk = fits(change);
            QString tc;
            QString no;
            if (kind <= 1) {
                tc = receipt ? QStringLiteral("DR") : QStringLiteral("DI");
                storedocs::DocHeader h;
                h.date = day;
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
                h.date = day;
                const auto r = transfers::saveApprovedIssue(h, lines, true, &c);
                ok = r.ok;
                no = r.billNo;
            } else {
                tc = QStringLiteral("SI");
                auto h = header("SI", "S2");
                h.date = day;
                const auto r = transfers::savePendingTransfer(h, lines, true, &c);
                ok = r.ok;
                no = r.billNo;
                if (ok) {
                    // The pending save holds the stock up to its own day; a
                    // later day short is refused when the approval posts it.
                    login("S1", "approver", "USER");
                    ok = approveAll("SI", no, &c);
                    if (!ok) {
                        first::cancelStoreIssue(no, "SI", "test", true, &c);
                        pendingLeft = true;
                    }
                }
            }
            what = tc;
            if (ok) {
                apply(change);
                posted << Posted{tc, no, store, lines, day};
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
                auto h = header("RS", "S1", issue.billNo);
                h.date = randomDay();
                const auto r = transfers::savePendingTransfer(h, lines, true, &c);
                ok = r.ok;
                refusal = r.message;
                if (ok) {
                    issue.received = true;
                    QMap<Key, Days> change;
                    for (const auto& l : lines)
                        change[keyOf("S2", l)][h.date] += l.qty;
                    apply(change);
                    Posted rs{"RS", r.billNo, "S2", lines, h.date};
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
            const bool receipt = doc.tc != "DI" && doc.tc != "FI";
            QMap<Key, Days> back;
            for (const auto& l : doc.lines)
                back[keyOf(doc.store, l)][doc.date] += receipt ? -l.qty : l.qty;
            expectOk = fits(back);
            login(doc.store.toLatin1().constData(), "keeper", "MANAGER");
            ok = vqCOMMON::cancelStoreBill(doc.billNo, doc.tc, "random", true, &c);
            if (ok) {
                doc.cancelled = true;
                apply(back);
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
        else
            ++savedOf[what];
        if (ok != expectOk) {
            ++mismatches;
            ADD_FAILURE() << "step " << step << " " << what.toStdString() << ": saved " << ok << ", expected "
                          << expectOk << " " << script().messages().join(" | ").toStdString() << " "
                          << refusal.toStdString();
        }
        if (!ok)
            EXPECT_EQ(ledger(!pendingLeft), pendingLeft ? ledger(false, before) : before)
                << "step " << step << " " << what.toStdString();
        script().clearRecords();

        // Every stock on every day: not below zero, equal to the model, and
        // the stock routine agrees with the ledger for the items kept without
        // batches.
        const QMap<Key, Days> sums = ledgerStocks();
        std::set<Key> keys;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            keys.insert(it.key());
        for (auto it = model.cbegin(); it != model.cend(); ++it)
            keys.insert(it.key());
        for (const Key& k : keys) {
            const Days ledgerDays = sums.value(k);
            const Days modelDays = model.value(k);
            QSet<QDate> daySet;
            for (auto d = ledgerDays.cbegin(); d != ledgerDays.cend(); ++d)
                daySet.insert(d.key());
            for (auto d = modelDays.cbegin(); d != modelDays.cend(); ++d)
                daySet.insert(d.key());
            QList<QDate> days(daySet.cbegin(), daySet.cend());
            std::sort(days.begin(), days.end());
            double ledgerRunning = 0, modelRunning = 0;
            for (const QDate& d : days) {
                ++balancesChecked;
                ledgerRunning += ledgerDays.value(d);
                modelRunning += modelDays.value(d);
                EXPECT_GE(std::llround(ledgerRunning * 1e6), 0) << "step " << step << " on " << d.toString().toStdString();
                EXPECT_NEAR(ledgerRunning, modelRunning, 1e-9)
                    << "step " << step << " " << std::get<0>(k).toStdString() << "/" << std::get<1>(k).toStdString()
                    << "/" << std::get<2>(k).toStdString() << " on " << d.toString().toStdString();
            }
        }
        for (const char* store : {"S1", "S2"})
            EXPECT_NEAR(first::getItemStock("N1", store, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), false),
                        total(model.value({store, "N1", ""})), 1e-9);
        if (HasFailure())
            break;
    }
    gDbConnection = first;
    std::printf("RANDOM STOCK (%s): documents tried %d, back-dated %d, refused %d, day balances checked %d, model "
                "mismatches %d\n",
                vqtest::onPostgres() ? "PostgreSQL" : "SQLite", tried, backDated, refused, balancesChecked, mismatches);
    std::fflush(stdout);
    for (const char* kind : {"FI job work", "JR job work", "FI production", "FR production"})
        EXPECT_GT(savedOf.value(QString::fromLatin1(kind)), 0) << kind;
    EXPECT_GT(refused, 0);
    EXPECT_GT(backDated, 0);
    EXPECT_GT(tried - refused, 0);
}
