#pragma once
// A store ledger shaped like a hospital's, generated with a fixed seed:
// one item per 100 lines, at least 10,000 (codes I00000..), with drug-like
// names (10,000 at a million lines, 50,000 at five million), 5 stores (S1..S5)
// weighted 40/20/20/10/10, popular items (the low codes) with many more
// lines than the rest, batches with expiry dates (one receipt line in four
// brings more of a batch already on the shelf, so batches come on several
// documents), every document kind of a store (receipts, issues to
// departments and to stores, cash sales, purchase returns, sale returns and
// receipts from stores), 0.5% of documents cancelled, a header row per
// document. VQ_BENCH_LINES lines (a million unless told). The tables come
// first (createStockTables).
#include "common/dataaccess.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include "bench_session.h"

namespace vqbench {

// A larger hospital keeps more items: the item count follows the size of
// the fill, so a million lines keep the same 10,000 items.
inline int ledgerItems()
{
    return std::max(10000, benchLines() / 100);
}

// Lifts PostgreSQL's statement time limit of the connection while a large
// fill runs (copying a million rows takes longer), and puts it back.
class NoStatementLimit {
public:
    explicit NoStatementLimit(db::Connection& c)
        : m_c(c)
    {
        if (c.engine() != db::Engine::Postgres)
            return;
        m_old = c.scalar(QStringLiteral("show statement_timeout")).toString();
        c.execute(QStringLiteral("set statement_timeout = 0"));
    }
    ~NoStatementLimit()
    {
        if (!m_old.isEmpty())
            m_c.execute(QStringLiteral("set statement_timeout = '%1'").arg(m_old));
    }
    NoStatementLimit(const NoStatementLimit&) = delete;
    NoStatementLimit& operator=(const NoStatementLimit&) = delete;

private:
    db::Connection& m_c;
    QString m_old;
};

// The leanest honest statements beside the start's check: every dated line
// of the ledger grouped by its exact key, its numbers summed and its latest
// date (group), or one plain scan of the same columns with no key told from
// another (scan). On PostgreSQL with the check's own settings for its
// statement (room to hash, up to six workers), so that each is at its
// fastest; the check's read of its kept rows is not counted.
inline QString ledgerBareSql(db::Connection& c, bool grouped)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString from = pg ? QStringLiteral("only StoreBillTr") : QStringLiteral("StoreBillTr");
    if (!grouped)
        return QStringLiteral("select count(*), sum(length(gcode)), sum(length(igrp)), sum(length(icode)), "
                              "sum(length(codefld1)), sum(qty), sum(amt), sum(rate), sum(taxp), sum(length(cancel)), "
                              "sum(length(RI)), sum(length(tc)), max(StoreDate) from %1 where StoreDate is not null")
            .arg(from);
    QStringList keys;
    for (const char* k : {"gcode", "igrp", "icode", "codefld1"})
        keys << (pg ? QStringLiteral("coalesce(%1::text, '') collate \"C\"") : QStringLiteral("coalesce(%1, '') collate binary"))
                        .arg(QLatin1String(k));
    return QStringLiteral("select count(*) from (select %1, count(*), sum(qty), sum(amt), sum(rate), sum(taxp), "
                          "max(StoreDate) from %2 where StoreDate is not null group by 1, 2, 3, 4) g")
        .arg(keys.join(QStringLiteral(", ")), from);
}

// Milliseconds of one run of a bare statement.
inline double timeBare(db::Connection& c, bool grouped)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    if (pg)
        c.execute(QStringLiteral("select set_config('work_mem', '64MB', false), set_config('max_parallel_workers_per_gather', "
                                 "greatest(current_setting('max_parallel_workers_per_gather')::int, 6)::text, false), "
                                 "set_config('min_parallel_table_scan_size', '64kB', false)"));
    QElapsedTimer t;
    t.start();
    c.scalar(ledgerBareSql(c, grouped));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (pg) {
        c.execute(QStringLiteral("reset max_parallel_workers_per_gather"));
        c.execute(QStringLiteral("reset min_parallel_table_scan_size"));
    }
    return ms;
}

// Fills the items, groups, ledger lines and document headers; returns the
// number of ledger lines written.
inline int fillHospitalLedger(db::Connection& c)
{
    static const char* const stems[] = {"Paracetamol", "Amoxicillin", "Metformin", "Atorvastatin", "Omeprazole",
                                        "Cefixime", "Azithromycin", "Pantoprazole", "Ibuprofen", "Diclofenac",
                                        "Ceftriaxone", "Insulin", "Amlodipine", "Losartan", "Metronidazole",
                                        "Ondansetron", "Ranitidine", "Cetirizine", "Dexamethasone", "Furosemide",
                                        "Heparin", "Gauze Roll", "Syringe", "IV Cannula", "Glucose",
                                        "Normal Saline", "Ringer Lactate", "Vitamin B", "Calcium", "Iron Folic"};
    static const char* const forms[] = {"Tab", "Cap", "Inj", "Syr", "Susp", "Oint", "Drops", "Pcs"};
    static const int strengths[] = {5, 10, 20, 25, 40, 50, 100, 250, 500, 650, 1000};
    NoStatementLimit unlimited(c);
    const int itemCount = ledgerItems();
    std::mt19937 rng(20261217);
    auto uniform = [&](int n) { return int(rng() % unsigned(n)); };
    insertRows(c, QStringLiteral("insert into igroup (code, name) values "), 20,
               [](int g) { return QStringLiteral("('G%1', 'GROUP %1')").arg(g); });
    QStringList names;
    for (int i = 0; i < itemCount; ++i)
        names << QStringLiteral("%1 %2 %3").arg(QLatin1String(stems[uniform(30)])).arg(strengths[uniform(11)])
                     .arg(QLatin1String(forms[uniform(8)]));
    insertRows(c, QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp) values "), itemCount,
               [&](int i) {
                   return QStringLiteral("('I%1','%2','G%3',%4,%5,%6,5)")
                       .arg(i, 5, 10, QLatin1Char('0'))
                       .arg(names[i])
                       .arg(i % 20)
                       .arg(1 + i % 50)
                       .arg(2 + i % 50)
                       .arg(3 + i % 50);
               });
    // Documents of 1 to 20 lines, one header row each. One document in
    // ten is a receipt, whose lines bring a new batch, or more of the newest
    // one on the shelf (one in four); documents that take stock out (issues
    // to departments and stores, cash sales, purchase returns) take the
    // oldest batch of the item in that store first, so stock turns over and
    // only the last few batches of an item hold stock, as on a real shelf;
    // returns and receipts from stores put stock back on the newest batch.
    // A line where nothing is on the shelf is not made.
    const int total = benchLines();
    int lines = 0;
    const int storeWeights[] = {40, 20, 20, 10, 10};
    std::uniform_real_distribution<double> u01(0, 1);
    struct Lot {
        QString batch;
        QDate expiry;
        int left = 0;
    };
    // Kinds after the receipts, by weight: out of the store, then back in.
    struct Kind {
        const char* tc;
        bool in;
        int weight;
    };
    static const Kind kinds[] = {{"DI", false, 50}, {"SA", false, 30}, {"II", false, 6}, {"PR", false, 3},
                                 {"SR", true, 6},   {"RS", true, 5}};
    QHash<qint64, std::deque<Lot>> shelf;   // store * itemCount + item, oldest batch first
    QStringList lineRows, headRows;
    const QString lineHead = QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, "
                                            "qty, qty2, qty3, rate, amt, taxp, mrp, codefld1, expdt, acode, sno) values ");
    const QString headHead = QStringLiteral("insert into StoreBill (billno, tc, ri, gcode, storedate, acode, pbillno) values ");
    const QDateTime start(QDate(2023, 4, 1), QTime(9, 0));
    auto flush = [&](bool all) {
        if (lineRows.size() >= 500 || (all && !lineRows.isEmpty())) {
            c.execute(lineHead + lineRows.join(','));
            lineRows.clear();
        }
        if (headRows.size() >= 500 || (all && !headRows.isEmpty())) {
            c.execute(headHead + headRows.join(','));
            headRows.clear();
        }
    };
    int doc = 0;
    db::Transaction tx(c);
    while (lines < total) {
        ++doc;
        int pick = uniform(100);
        int store = 0;
        while (pick >= storeWeights[store])
            pick -= storeWeights[store++];
        const bool receipt = uniform(10) == 0;
        const Kind* kind = nullptr;
        if (!receipt) {
            int k = uniform(100);
            for (const Kind& x : kinds) {
                if (k < x.weight) {
                    kind = &x;
                    break;
                }
                k -= x.weight;
            }
        }
        const bool in = receipt || kind->in;
        const QString tc = receipt ? QStringLiteral("PU") : QString::fromLatin1(kind->tc);
        const QString billNo = QStringLiteral("%1%2").arg(tc).arg(doc, 7, 10, QLatin1Char('0'));
        const QString cancel = uniform(200) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        const QDateTime when = start.addSecs(qint64(lines) * 30);
        const QString party = receipt ? QStringLiteral("V%1").arg(uniform(200)) : QStringLiteral("D%1").arg(uniform(40));
        headRows << QStringLiteral("('%1','%2','%3','S%4','%5','%6','%7')")
                        .arg(billNo, tc, in ? "R" : "I")
                        .arg(store + 1)
                        .arg(when.toString("yyyy-MM-dd HH:mm:ss"), party,
                             receipt ? QStringLiteral("INV%1").arg(doc) : QString());
        const int n = 1 + uniform(20);
        for (int k = 0; k < n && lines < total; ++k) {
            // Popular items: the low codes take most of the lines.
            const int item = std::min(itemCount - 1, int(itemCount * std::pow(u01(rng), 3.0)));
            std::deque<Lot>& lots = shelf[qint64(store) * itemCount + item];
            QString batch;
            QDate expiry;
            int qty = 0;
            if (receipt) {
                const bool more = !lots.empty() && uniform(4) == 0;
                batch = more ? lots.back().batch : QStringLiteral("B%1/%2").arg(doc).arg(k);
                expiry = more ? lots.back().expiry : when.date().addMonths(6 + uniform(30));
                qty = 20 + uniform(60);
                // A cancelled receipt brings nothing onto the shelf.
                if (cancel != QLatin1String("Y")) {
                    if (more)
                        lots.back().left += qty;
                    else
                        lots.push_back({batch, expiry, qty});
                }
            } else if (in) {
                if (lots.empty())
                    continue;   // nothing of it was ever there to come back
                batch = lots.back().batch;
                qty = 1 + uniform(5);
                if (cancel != QLatin1String("Y"))
                    lots.back().left += qty;
            } else {
                if (lots.empty())
                    continue;   // nothing on the shelf there
                Lot& oldest = lots.front();
                batch = oldest.batch;
                qty = std::min(oldest.left, 1 + uniform(10));
                if (cancel != QLatin1String("Y"))
                    oldest.left -= qty;
                if (oldest.left <= 0)
                    lots.pop_front();
            }
            const int rate = 1 + item % 50;
            lineRows << QStringLiteral("('%1','%2','%3','I%4','S%5','%6','%7',%8,0,0,%9,%10,5,%11,'%12',%13,'%14',%15)")
                            .arg(billNo, tc, in ? "R" : "I")
                            .arg(item, 5, 10, QLatin1Char('0'))
                            .arg(store + 1)
                            .arg(when.toString("yyyy-MM-dd HH:mm:ss"), cancel)
                            .arg(qty)
                            .arg(rate)
                            .arg(qty * rate)
                            .arg(rate + 2)
                            .arg(batch,
                                 expiry.isValid() ? QStringLiteral("'%1'").arg(expiry.toString("yyyy-MM-dd 00:00:00"))
                                                  : QStringLiteral("null"),
                                 party)
                            .arg(k + 1);
            ++lines;
            flush(false);
        }
    }
    flush(true);
    tx.commit();
    c.execute(QStringLiteral("analyze"));
    return lines;
}

} // namespace vqbench

namespace vqbench {

// The billing side of the same database: the ledger's lines as bill lines
// (billtr) and its items as billing items (item), for the saves that write
// them. Both tables must exist.
inline void copyLedgerToBillLines(db::Connection& c)
{
    NoStatementLimit unlimited(c);
    c.execute(QStringLiteral("insert into billtr (billno, tc, ri, icode, qty, qty2, qty3, rate, amt, codefld1, acode, sno, "
                             "%1, cancel) select billno, tc, ri, icode, qty, qty2, qty3, rate, amt, codefld1, acode, sno, "
                             "storedate, cancel from StoreBillTr")
                  .arg(common::quoteName(QStringLiteral("date"))));
    c.execute(QStringLiteral("insert into item (code, name, grp, unit, rate, prate, balance) select code, name, igrp, "
                             "'TAB', rate, prate, 0 from MediMast"));
    c.execute(QStringLiteral("analyze"));
}

} // namespace vqbench

namespace vqbench {

constexpr int kVoucherAccounts = 5000;

// A voucher table as years of a hospital's work fill it: VQ_BENCH_LINES lines
// (a million unless told) over 5,000 accounts (A00000..A04999), a third of
// the lines on 50 popular accounts, one line every 90 seconds from April
// 2022, two lines a journal voucher. The accounts table must exist; the
// indexes are the bootstrap's, made by the caller.
inline void fillVoucherLines(db::Connection& c)
{
    NoStatementLimit unlimited(c);
    const QDateTime start(QDate(2022, 4, 1), QTime(9, 0));
    insertRows(c, QStringLiteral("insert into accounts (drcr, acode, billno, amt, vdate, vcode, tc, active) values "),
               benchLines(), [&](int i) {
                   const int account = i % 3 == 0 ? (i / 3) % 50 : int((qint64(i) * 7919) % kVoucherAccounts);
                   return QStringLiteral("('%1','A%2','B%3',%4,'%5','V%6','JV','Y')")
                       .arg(i % 2 ? "C" : "D")
                       .arg(account, 5, 10, QLatin1Char('0'))
                       .arg(i % 5000)
                       .arg(10 + i % 997)
                       .arg(start.addSecs(qint64(i) * 90).toString("yyyy-MM-dd HH:mm:ss"))
                       .arg(i / 2);
               });
}

// The statistics of a fill, as a settled database has them.
inline void analyzeFill(db::Connection& c)
{
    NoStatementLimit unlimited(c);
    if (c.engine() != db::Engine::Postgres) {
        c.execute(QStringLiteral("analyze"));
        return;
    }
    // The bench's own schema's tables alone: a whole database's analyze on a
    // shared server fails at a table another session drops meanwhile.
    const QString tables =
        c.scalar(QStringLiteral("select string_agg(quote_ident(relname), ', ') from pg_catalog.pg_class where relkind = 'r' "
                                "and relnamespace = (select oid from pg_catalog.pg_namespace where nspname = current_schema())"))
            .toString();
    if (!tables.isEmpty())
        c.execute(QStringLiteral("analyze ") + tables);
}

} // namespace vqbench
