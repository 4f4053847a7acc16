// The mend: the kept rows of the keys that differ set again from their
// lines, in batches beside the desks.
#include "posting/stockbalance.h"

#include "posting/balancesql.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

namespace posting {

// A namespace of its own: the balances' SQL is named here without its
// prefix, and no other source built with this one (unity batches) sees
// those names.
namespace mend {

using namespace balancesql;

namespace {

const QString kTable = QString::fromLatin1(kStockBalanceTable);

// The count's moves by the mend's statements (see lastMendCountMoves).
qint64 gCountMoves = -1;

// A statement on the balances run by the mend, with how many times it moves
// the count on (its statement triggers' firings).
long countedExecute(db::Connection& c, int moves, const QString& sql, const QVariantList& binds)
{
    const long n = c.execute(sql, binds);
    if (pg(c) && gCountMoves >= 0)
        gCountMoves += moves;
    return n;
}

// A mend's batch takes the stock locks of up to this many items, as a save
// does (a save of another item goes on); a batch of more items (the keys
// without a store or an item, found by their texts over the whole ledger)
// could run the server's lock table out, so it locks the ledger itself
// against writes for its moment.
constexpr int kMendStockLocks = 1000;

// A key part as an index of the ledger finds it (the stock key index on
// PostgreSQL's plain text: lower-case texts; the case-blind type: its key).
QString keyPartEquals(db::Connection& c, const QString& column, const QString& value)
{
    if (pg(c))
        return c.pgTextKeyed() ? QStringLiteral("public.vqtext_key(%1::text) = public.vqtext_key(%2)").arg(column, value)
                               : QStringLiteral("lower(%1::text) = lower(%2)").arg(column, value);
    return QStringLiteral("%1 = %2").arg(column, value);
}

// SQLite's index of a stock's lines by item, batch and store.
const char* const kItemBatchIndex = "StoreBillTr_ItemBatch";

// The keys as a table k (g, p, i, b), bound as a few values whatever their
// number (PostgreSQL: four text arrays; SQLite: one JSON list), so that one
// statement takes every key and the texts are never part of the SQL.
QString keysTable(db::Connection& c, const QList<BalanceKey>& keys, QVariantList& binds)
{
    if (pg(c)) {
        QStringList parts[4];
        for (const BalanceKey& k : keys) {
            parts[0] << k.store;
            parts[1] << k.group;
            parts[2] << k.item;
            parts[3] << k.batch;
        }
        for (const QStringList& part : parts)
            binds << db::textArrayLiteral(part);
        return QStringLiteral("select g, p, i, b from unnest(cast(? as text[]), cast(? as text[]), cast(? as text[]), "
                              "cast(? as text[])) as v(g, p, i, b)");
    }
    QJsonArray rows;
    for (const BalanceKey& k : keys)
        rows.append(QJsonArray{k.store, k.group, k.item, k.batch});
    binds << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    return QStringLiteral("select value ->> 0 as g, value ->> 1 as p, value ->> 2 as i, value ->> 3 as b from json_each(?)");
}

// The fresh sums of the keys (a table k), one row per key, naught where a
// key has no line: g, p, i, b, n, f0.., a0.., d. Keys with a store and an
// item find their lines by the index of the whole stock (item, batch and
// store, or store, item and batch), a blank batch also as no batch; the
// others by their exact texts over the ledger.
QString keysFreshSql(db::Connection& c, bool indexed)
{
    // Each line's exact key and figures once (the union is read as it
    // runs, never merged into the sums, which would repeat them).
    QStringList line;
    for (const auto& [column, key] : {std::pair{"gcode", "lg"}, {"igrp", "lp"}, {"icode", "li"}, {"codefld1", "lb"}})
        line << exactKey(c, column) + QStringLiteral(" as ") + QLatin1String(key);
    line << QStringLiteral("k.g as kg, k.p as kp, k.i as ki, k.b as kb, StoreBillTr.StoreDate as d");
    const QStringList f = lineFigureSql(c);
    for (int i = 0; i < f.size(); ++i)
        line << f[i] + QStringLiteral(" as ") + figureName(i);
    const QString cols = line.join(QStringLiteral(", "));
    QString source;
    if (indexed) {
        const QString stock = keyPartEquals(c, QStringLiteral("StoreBillTr.icode"), QStringLiteral("k.i")) + QStringLiteral(" and ")
                              + keyPartEquals(c, QStringLiteral("StoreBillTr.gcode"), QStringLiteral("k.g"));
        // SQLite: the keys first (a cross join keeps its order), each a seek
        // of the item and batch index by the whole key, never a scan of the
        // ledger per key. The index is named: without statistics SQLite
        // takes the store position's covering index, which seeks the store
        // alone and reads every line of it for every key.
        const QString join = pg(c) ? QStringLiteral("k join only StoreBillTr on")
                             : c.indexExists(QLatin1String(kItemBatchIndex))
                                 ? QStringLiteral("k cross join StoreBillTr indexed by %1 where").arg(QLatin1String(kItemBatchIndex))
                                 : QStringLiteral("k cross join StoreBillTr where");
        source = QStringLiteral("select %1 from %4 %2 and %3 union all select %1 from %4 %2 and StoreBillTr.codefld1 is null "
                                "and k.b = ''")
                     .arg(cols, stock, keyPartEquals(c, QStringLiteral("StoreBillTr.codefld1"), QStringLiteral("k.b")), join);
    } else {
        source = QStringLiteral("select %1 from k join %6 on %2 = k.g and %3 = k.p and %4 = k.i and %5 = k.b")
                     .arg(cols, exactKey(c, "gcode"), exactKey(c, "igrp"), exactKey(c, "icode"), exactKey(c, "codefld1"),
                          ownTable(c, QStringLiteral("StoreBillTr")));
    }
    // Only dated lines count, summed apart rather than filtered: SQLite
    // seeks the index by the date too where a filter asks it to, many
    // times slower.
    QStringList sums{QStringLiteral("count(d) as n")};
    for (int i = 0; i < f.size(); ++i)
        sums << QStringLiteral("sum(case when d is not null then %1 end) as %1").arg(figureName(i));
    for (int i = 0; i < f.size(); ++i)
        sums << (signedFigure(i) ? QStringLiteral("sum(case when d is not null then abs(%1) end) as %2")
                                 : QStringLiteral("abs(sum(case when d is not null then %1 end)) as %2"))
                    .arg(figureName(i), absoluteName(i));
    sums << QStringLiteral("max(d) as d");
    const QString keyed = QStringLiteral("select kg, kp, ki, kb, %1 from (%2) x where lg = kg and lp = kp and li = ki and lb = kb "
                                         "group by kg, kp, ki, kb")
                              .arg(sums.join(QStringLiteral(", ")), source);
    QStringList out{QStringLiteral("k.g"), QStringLiteral("k.p"), QStringLiteral("k.i"), QStringLiteral("k.b"),
                    QStringLiteral("coalesce(s.n, 0) as n")};
    for (int i = 0; i < BalanceSums::kFigures; ++i)
        out << QStringLiteral("coalesce(s.%1, 0) as %1").arg(figureName(i));
    for (int i = 0; i < BalanceSums::kFigures; ++i)
        out << QStringLiteral("coalesce(s.%1, 0) as %1").arg(absoluteName(i));
    out << QStringLiteral("s.d as d");
    return QStringLiteral("select %1 from k left join (%2) s on s.kg = k.g and s.kp = k.p and s.ki = k.i and s.kb = k.b")
        .arg(out.join(QStringLiteral(", ")), keyed);
}

bool plainKey(const BalanceKey& k)
{
    return !k.store.isEmpty() && !k.item.isEmpty();
}

// Sets the keys' rows to the sums of their lines as they stand, in a few
// statements whatever their number; how many rows differed. The caller
// holds the keys' stock locks (no save of the program moves their lines
// meanwhile) or, ledgerHeld, the ledger against writes. Otherwise on
// PostgreSQL the rows are locked first (made where missing), so a writer
// that took no stock lock (a script) has either committed its lines and
// their move of the rows, or moves the mended rows after this transaction.
int mendKeys(db::Connection& c, const QList<BalanceKey>& keys, bool indexed, bool ledgerHeld)
{
    if (keys.isEmpty())
        return 0;
    QVariantList binds;
    const QString k = QStringLiteral("with k as (%1) ").arg(keysTable(c, keys, binds));
    if (pg(c) && !ledgerHeld) {
        countedExecute(c, 1,
                       QStringLiteral("insert into %1 (gcode, igrp, icode, batch) %2select g, p, i, b from k order by 1, 2, "
                                      "3, 4 on conflict do nothing")
                           .arg(kTable, k),
                       binds);
        db::Cursor lock(c,
                        QStringLiteral("select 1 from only %1 where (gcode, igrp, icode, batch) in (%2select g, p, i, b from k) "
                                       "order by gcode, igrp, icode, batch for update")
                            .arg(kTable, k),
                        binds);
        while (lock.next()) {
        }
    }
    const QString fresh = QStringLiteral("(%1%2) s").arg(k, keysFreshSql(c, indexed));
    // The keys whose row is missing or differs, set in one statement (each
    // row found by its key); a key without lines is set to naught and then
    // taken away, and a row of naught (made above for the lock) was mended
    // of nothing.
    QStringList sets{QStringLiteral("nlines = excluded.nlines")};
    QStringList naught{QStringLiteral("b.nlines = 0"), QStringLiteral("b.%1 is null").arg(QLatin1String(kLastDate))};
    for (const QString& f : balanceFigureColumns()) {
        sets << QStringLiteral("%1 = excluded.%1").arg(f);
        naught << QStringLiteral("b.%1 = 0").arg(f);
    }
    sets << QStringLiteral("%1 = excluded.%1").arg(QLatin1String(kLastDate));
    const long mended = countedExecute(
        c, 2,
        QStringLiteral("insert into %1 (%2) select s.g, s.p, s.i, s.b, s.n, s.f0, s.f1, s.f2, s.f3, s.f4, s.f5, s.f6, "
                                 "s.f7, s.d from %3 left join %7 b on b.gcode = s.g and b.igrp = s.p and b.icode = s.i and "
                                 "b.batch = s.b where case when b.gcode is null then s.n > 0 when s.n = 0 then not (%4) else %5 "
                                 "end on conflict (gcode, igrp, icode, batch) do update set %6")
                      .arg(kTable, keptRowColumns(), fresh, naught.join(QStringLiteral(" and ")), rowDiffers(c, QStringLiteral("b"), QStringLiteral("s")),
                           sets.join(QStringLiteral(", ")), ownTable(c, kTable)),
                  binds);
    QVariantList keyBindsOnly;
    const QString keysOnly = keysTable(c, keys, keyBindsOnly);
    countedExecute(c, 1,
              pg(c) ? QStringLiteral("delete from only %1 b using (%2) k where b.gcode = k.g and b.igrp = k.p and b.icode = k.i and "
                                     "b.batch = k.b and b.nlines <= 0")
                          .arg(kTable, keysOnly)
                    : QStringLiteral("delete from %1 where nlines <= 0 and rowid in (select b.rowid from (%2) k cross join %1 b "
                                     "where b.gcode = k.g and b.igrp = k.p and b.icode = k.i and b.batch = k.b)")
                          .arg(kTable, keysOnly),
              keyBindsOnly);
    return int(std::max(0L, mended));
}

// SQLite: a batch's fresh sums read before the write lock is taken, into a
// table of this link's own (temporary storage is held in memory, and a
// temporary table takes no lock of the database), each beside its key's
// kept row as that same read saw it; then, holding the write lock only for
// that moment, the rows no save moved since are set from it in one
// statement. A key whose row moved meanwhile (a desk's save of it, whose
// lines that read may not have seen) is summed again under the lock, as
// is every key where the schema changed between (the ledger's triggers
// dropped or made again). How many rows differed.
const char* const kMendSums = "vq_mend_sums";

int mendKeysReadFirst(db::Connection& c, const QList<BalanceKey>& keys, qint64* heldMs)
{
    if (keys.isEmpty())
        return 0;
    const QString sums = QStringLiteral("temp.") + QLatin1String(kMendSums);
    const QStringList figures = balanceFigureColumns();
    QStringList cols{QStringLiteral("g"), QStringLiteral("p"), QStringLiteral("i"), QStringLiteral("b"), QStringLiteral("n")};
    QStringList fresh{QStringLiteral("s.g"), QStringLiteral("s.p"), QStringLiteral("s.i"), QStringLiteral("s.b"),
                      QStringLiteral("s.n")};
    QStringList kept{QStringLiteral("b.gcode is not null"), QStringLiteral("b.nlines")};
    QStringList same{QStringLiteral("(b.gcode is not null) = s.had"), QStringLiteral("b.nlines is s.o_n")};
    QStringList naught{QStringLiteral("b.nlines = 0"), QStringLiteral("b.%1 is null").arg(QLatin1String(kLastDate))};
    QStringList sets{QStringLiteral("nlines = excluded.nlines")};
    for (int i = 0; i < figures.size(); ++i) {
        cols << figureName(i);
        fresh << QStringLiteral("s.") + figureName(i);
        kept << QStringLiteral("b.") + figures[i];
        same << QStringLiteral("b.%1 is s.o_%2").arg(figures[i], figureName(i));
        naught << QStringLiteral("b.%1 = 0").arg(figures[i]);
        sets << QStringLiteral("%1 = excluded.%1").arg(figures[i]);
    }
    cols << QStringLiteral("d");
    fresh << QStringLiteral("s.d");
    kept << QStringLiteral("b.") + QLatin1String(kLastDate);
    same << QStringLiteral("b.%1 is s.o_d").arg(QLatin1String(kLastDate));
    sets << QStringLiteral("%1 = excluded.%1").arg(QLatin1String(kLastDate));
    QStringList sumsCols = cols;
    sumsCols << QStringLiteral("want") << QStringLiteral("had") << QStringLiteral("o_n");
    for (int i = 0; i < figures.size(); ++i)
        sumsCols << QStringLiteral("o_") + figureName(i);
    sumsCols << QStringLiteral("o_d");
    const QString byKey = QStringLiteral("b.gcode = s.g and b.igrp = s.p and b.icode = s.i and b.batch = s.b");

    c.execute(QStringLiteral("create temp table if not exists %1 (%2)").arg(QLatin1String(kMendSums), sumsCols.join(QStringLiteral(", "))));
    c.execute(QStringLiteral("delete from %1").arg(sums));
    const QVariant schemaRead = c.scalar(QStringLiteral("select schema_version from pragma_schema_version"));
    {
        // One statement: the lines and the kept rows as of one moment.
        QVariantList binds;
        const QString k = QStringLiteral("with k as (%1) ").arg(keysTable(c, keys, binds));
        c.execute(QStringLiteral("insert into %1 select %2, case when b.gcode is null then s.n > 0 when s.n = 0 then not (%3) "
                                 "else %4 end, %5 from (%6%7) s left join %8 b on %9")
                      .arg(sums, fresh.join(QStringLiteral(", ")), naught.join(QStringLiteral(" and ")),
                           rowDiffers(c, QStringLiteral("b"), QStringLiteral("s")), kept.join(QStringLiteral(", ")), k,
                           keysFreshSql(c, true), kTable, byKey),
                  binds);
    }
    const int n = runSave(c, [&] {
        db::Transaction tx(c);
        // From the write lock taken (a wait for a desk's save is not the
        // batch's) to the commit: the commit's sync of the log takes as long
        // for a small batch as for a large one, so it sizes none.
        QElapsedTimer held;
        held.start();
        db::WriterScope writer(c, QString::fromLatin1(db::kBalanceRepairWriter));
        int n = 0;
        if (c.scalar(QStringLiteral("select schema_version from pragma_schema_version")) != schemaRead) {
            n = mendKeys(c, keys, true, false);
        } else {
            const QString sameRow = QStringLiteral("(") + same.join(QStringLiteral(" and ")) + QStringLiteral(")");
            QList<BalanceKey> moved;
            for (db::Cursor rs(c, QStringLiteral("select s.g, s.p, s.i, s.b from %1 s left join %2 b on %3 where not %4")
                                      .arg(sums, kTable, byKey, sameRow));
                 rs.next();)
                moved << BalanceKey{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(), rs.value(3).toString()};
            n = int(std::max(0L, c.execute(QStringLiteral("insert into %1 (%2) select %3 from %4 s left join %1 b on %5 where "
                                                         "s.want and %6 on conflict (gcode, igrp, icode, batch) do update set %7")
                                               .arg(kTable, keptRowColumns(), fresh.join(QStringLiteral(", ")), sums, byKey, sameRow,
                                                    sets.join(QStringLiteral(", "))))));
            c.execute(QStringLiteral("delete from %1 where nlines <= 0 and rowid in (select b.rowid from %2 s cross join %1 b "
                                     "where %3)")
                          .arg(kTable, sums, byKey));
            n += mendKeys(c, moved, true, false);
        }
        *heldMs = held.elapsed();
        tx.commit();
        return n;
    });
    return n;
}

// SQLite: while the mend runs, its link copies the log back into the file
// itself, once the log is half-way to SQLite's mark, so that no desk's save
// beside it is the one whose commit fills the log past the mark and copies
// it back itself. Not after every batch: each copy syncs the log and the
// file, and the next commit syncs the log's new start, three syncs a batch
// that a loaded disk makes long. Copying waits for no one. At the end the
// link's own copying at the mark is as before.
class LogCopier {
public:
    explicit LogCopier(db::Connection& c)
        : m_c(c), m_h(c.sqliteHandle())
    {
        if (!m_h)
            return;
        m_mark = c.scalar(QStringLiteral("pragma wal_autocheckpoint")).toInt();
        if (m_mark <= 0) {
            m_h = nullptr;
            return;
        }
        sqlite3_wal_hook(m_h, &LogCopier::committed, this);
    }
    ~LogCopier()
    {
        if (m_h)
            sqlite3_wal_autocheckpoint(m_h, m_mark);
    }
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // After a batch's commit.
    void copyIfDue()
    {
        if (!m_h || m_frames < std::max(m_mark / 2, 1))
            return;
        m_frames = 0;
        m_c.scalar(QStringLiteral("pragma wal_checkpoint(passive)"));
    }

private:
    static int committed(void* self, sqlite3*, const char*, int frames)
    {
        static_cast<LogCopier*>(self)->m_frames = frames;
        return SQLITE_OK;
    }
    db::Connection& m_c;
    sqlite3* m_h = nullptr;
    int m_mark = 0;
    int m_frames = 0;
};

} // namespace

int mendAll(db::Connection& c)
{
    if (!c.tableExists(QStringLiteral("StoreBillTr")) || c.knownColumns(kTable).isEmpty())
        return 0;
    gCountMoves = pg(c) ? 0 : -1;
    QList<BalanceKey> keys = differencesToMend(c);
    // Rows in key order, as the ledger's triggers move them.
    std::sort(keys.begin(), keys.end(), [](const BalanceKey& a, const BalanceKey& b) {
        return std::tie(a.store, a.group, a.item, a.batch) < std::tie(b.store, b.group, b.item, b.batch);
    });
    // Keys without a store or an item are found by their texts over the
    // whole ledger: all of them in one batch.
    QList<BalanceKey> plain, odd;
    for (const BalanceKey& k : keys)
        (plainKey(k) ? plain : odd) << k;
    if (keys.isEmpty())
        return 0;
    const auto itemOf = [](const BalanceKey& k) { return k.store.toUpper() + QLatin1Char('|') + k.item.toUpper(); };
    int mended = 0;
    // SQLite outside a transaction: each batch read before its write lock
    // (mendKeysReadFirst), the lock held about this long a batch.
    const bool readFirst = !pg(c) && c.transactionLevel() == 0;
    constexpr int kSqliteHoldMs = 10;
    constexpr ulong kSqlitePauseMs = 3;
    // Otherwise a desk saving an item of a batch waits for the whole batch
    // (its stock locks; SQLite: the write lock), so a batch takes about
    // this long.
    constexpr int kBatchMs = 100;
    // The batches' table goes with the mend, also when it fails.
    struct DropSums {
        db::Connection* c;
        ~DropSums()
        {
            try {
                if (c)
                    c->execute(QStringLiteral("drop table if exists temp.") + QLatin1String(kMendSums));
            } catch (const vb::Error&) {
            }
        }
    } dropSums{readFirst ? &c : nullptr};
    std::optional<LogCopier> copier;
    if (readFirst)
        copier.emplace(c);
    int batchLimit = 64;
    // Grown at most twofold a batch: a quick one may have been luck.
    const auto sized = [&](qint64 ms, int aim) {
        batchLimit = int(std::clamp<qint64>(
            std::min<qint64>(qint64(batchLimit) * aim / std::max<qint64>(ms, 1), qint64(batchLimit) * 2), 8, kMendStockLocks));
    };
    // One transaction per batch of items, one statement per kind of mend: a
    // save of an item in the batch waits for it, the others go on; a batch
    // past the stock locks a server keeps holds the ledger against writes.
    const auto mendBatch = [&](const QList<BalanceKey>& batch, bool indexed) {
        if (readFirst && indexed) {
            qint64 held = 0;
            mended += mendKeysReadFirst(c, batch, &held);
            copier->copyIfDue();
            // SQLite has one writer at a time: a desk's save waits for the
            // batch's write, never for its read. A desk waiting tries again
            // every millisecond or two, so a short pause lets it in before
            // the next batch's read even begins.
            sized(held, kSqliteHoldMs);
            QThread::msleep(kSqlitePauseMs);
            return;
        }
        QSet<QString> items;
        for (const BalanceKey& k : batch)
            items.insert(itemOf(k));
        QElapsedTimer took;
        took.start();
        mended += runSave(c, [&] {
            db::Transaction tx(c);
            db::WriterScope writer(c, QString::fromLatin1(db::kBalanceRepairWriter));
            const bool ledgerHeld = pg(c) && items.size() > kMendStockLocks;
            if (ledgerHeld) {
                c.execute(QStringLiteral("lock table only StoreBillTr in share row exclusive mode"));
            } else if (pg(c)) {
                // A save's first step: the keys' stock locks, in item order,
                // in one statement.
                QList<StockKey> locks;
                for (const BalanceKey& k : batch)
                    locks << StockKey{k.store, k.item, {}, false};
                lockStocks(c, locks);
            }
            const int n = mendKeys(c, batch, indexed, ledgerHeld);
            tx.commit();
            return n;
        });
        sized(took.elapsed(), kBatchMs);
    };
    // Plain keys come in key order; a batch ends before an item that would
    // take it past its limit of items, so an item's keys side by side go in
    // one batch.
    QList<BalanceKey> batch;
    QSet<QString> batchItems;
    for (const BalanceKey& k : plain) {
        const QString item = itemOf(k);
        if (!batchItems.contains(item) && batchItems.size() >= batchLimit) {
            mendBatch(batch, true);
            batch.clear();
            batchItems.clear();
        }
        batchItems.insert(item);
        batch << k;
    }
    if (!batch.isEmpty())
        mendBatch(batch, true);
    if (!odd.isEmpty())
        mendBatch(odd, false);
    return mended;
}

} // namespace mend

int mendStockBalances(db::Connection& c)
{
    mend::gCountMoves = -1;
    return mend::mendAll(c);
}

qint64 lastMendCountMoves()
{
    return mend::gCountMoves;
}

} // namespace posting
