#pragma once
// The stock balances: one row per store, item group, item and batch of the
// stock ledger, holding the sums the stock reports read (the closing
// quantity and the receipt sums the average rate works from) over every
// dated line, and the latest date of those lines (never earlier than it:
// a line taken out leaves it as it was), so a report as on a day finds at
// once whether any line comes after it. The ledger keeps them itself (triggers on its lines, in the
// transaction of whatever wrote a line); the repair rebuilds them from the
// lines. Keys are the lines' own spellings
// (a row per spelling): a report groups them as it groups the lines.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db { class Connection; }

namespace posting {

inline constexpr const char* kStockBalanceTable = "StockBalance";
// One row: on SQLite a count of the writes of the kept balances (moved by
// their own triggers, so by every line a save writes) and the start's check
// as the desks starting together share it (see balancesAddUp).
inline constexpr const char* kBalanceCheckTable = "StockBalanceCheck";
// PostgreSQL: a sequence every statement writing the ledger or its kept
// balances moves on (a trigger on each, firing in every session, calls
// nextval, which takes no lock and is not undone by a rollback), so a start
// tells whether anything wrote them since a check read them.
inline constexpr const char* kLedgerWritesSequence = "vq_ledger_writes";

struct BalanceKey {
    QString store, group, item, batch;
    bool operator==(const BalanceKey& o) const
    {
        return store == o.store && group == o.group && item == o.item && batch == o.batch;
    }
};
size_t qHash(const BalanceKey& k, size_t seed = 0);

// The summed figures of a key's lines, in the table's column order.
struct BalanceSums {
    static constexpr int kFigures = 8;
    long long lines = 0;
    double figures[kFigures] = {};
    // The latest date of the lines, as the engine gives it.
    QVariant lastDate;
    // The kept row (this) holds the lines' sums (o) and a latest date no
    // earlier than theirs.
    bool sameAs(const BalanceSums& o) const;
};
using Balances = QHash<BalanceKey, BalanceSums>;

// The figure columns of the table, in order: closing (the signed quantity),
// puramt (purchases' amount with tax), oirated / oiunrated (opening stock
// with a rate, valued with tax / without one, its quantity with tax),
// purqty (purchase and opening quantity), inamt / inqty (receipts from
// another store or the factory with a rate of their own), amount (the
// lines' amounts with the stock sign).
QStringList balanceFigureColumns();
// A ledger line's figures as SQL over StoreBillTr's columns, the table's
// order: what a stock report sums per line.
QStringList lineFigureSql();
// The same with the marks compared as the connection's engine compares
// them through its own functions only (the triggers, the check, the mend).
QStringList lineFigureSql(db::Connection& c);
// The kept balances' own table, none inheriting it, for a statement's FROM.
QString keptBalanceTable(db::Connection& c);

// Makes the table and its indexes when missing (both engines).
void createStockBalanceTable(db::Connection& c);
// (Re)makes the ledger's triggers that move the balances.
void createStockBalanceTriggers(db::Connection& c);
// The statements createStockBalanceTriggers runs after its drops: the
// triggers (and on PostgreSQL their functions) as the program makes them.
QStringList stockBalanceTriggerSql(db::Connection& c);
// PostgreSQL: the same as the releases before made them (their marks
// compared through the column's own type, their balances' table read with
// any inheriting it), which a start puts back without a word.
QStringList earlierStockBalanceTriggerSql(db::Connection& c);
// PostgreSQL: the count of the writes of the ledger and its balances now;
// none on SQLite, where the store has not the count and its triggers as
// made, or where this role may read it not or set it back.
std::optional<qint64> ledgerWriteCount(db::Connection& c);
// The table is there and the ledger's triggers are the program's own (the
// catalog only).
bool stockBalancesInPlace(db::Connection& c);
// In place, and the kept rows add up to the lines.
bool stockBalancesPresent(db::Connection& c);
// The check a start makes, in one statement (both tables as of one moment,
// whatever saves go on): each key's dated lines summed and compared with
// its kept row, every column (the count, the eight figures within the drift
// of that key's own magnitude, a latest date no earlier than the lines').
// Lines written while the triggers were off (disabled, a replica session, a
// function that moved nothing), into a table that inherits the ledger,
// moved between keys, a kept row changed by hand or holding no finite
// number do not add up.
// SQLite, outside a transaction: desks starting together share one check. A
// desk that finds another's check going on waits for it while that desk
// lives (its lock on a file beside the database tells), and takes its
// answer when it found the balances right and no write of the balances and
// no change of the schema came between that check's read and now (the
// count of writes and the schema's version, read with the check's lines in
// the same statement); so does a desk that starts within a check's limit
// of time after a check that found them right, nothing written since its
// read (desks whose starts are spread over a few seconds); otherwise it runs
// its own. The check's mark and its answer are written only when the
// database is free at once: a start waits for no save.
bool balancesAddUp(db::Connection& c);
// How many whole checks (every dated line and every kept row read) this
// program has run: the desks starting together share one.
quint64 wholeChecksRun();
// What the last balancesAddUp found where the lock file of its check goes
// when that is a link: named, or empty.
QString checkLockLinkNotice();
// PostgreSQL: the tables that inherit the ledger (their lines are read with
// its own, but their writes do not move the balances).
QStringList ledgerHeirs(db::Connection& c);
// Makes the table and the triggers when missing and then sums the lines
// afresh (a database of a release whose ledger kept nothing, or whose
// triggers were dropped or disabled around the program); returns how many
// rows that mended. Runs nothing but the check where the balances are in
// place and add up. `built`: the table was made here and filled from the
// lines (there were no balances to disagree).
int ensureStockBalances(db::Connection& c, bool* built = nullptr);

// The sums of the ledger lines matching `where` (over StoreBillTr), per key.
Balances ledgerSums(db::Connection& c, const QString& where, const QVariantList& binds);
// What the table holds.
Balances storedBalances(db::Connection& c);

// Whether the store's lines dated from `from` on are few beside all its
// lines (an eighth, at least a thousand), read up to that many: a report
// then takes them off the balances; else it reads the store's lines as
// they stand, which costs less than fetching most of them one by one.
// `later`, when given, takes how many of those lines were counted (none
// means the balances alone are the lines up to that moment).
bool fewLinesFrom(db::Connection& c, const QString& store, const QString& fromSql, long long* later = nullptr);
// The store's lines dated from `fromSql` on, as one statement selecting
// `select` (over StoreBillTr's columns); its binds are appended to `binds`.
QString laterLinesSql(db::Connection& c, const QString& select, const QString& store, const QString& fromSql,
                      QVariantList& binds);

// The keys whose row differs from the sums of their lines (missing rows and
// rows without lines included), by the check above. PostgreSQL: a start
// holding the turn to mend is given what its check found reading beside
// the other starts a moment before.
QList<BalanceKey> balanceDifferences(db::Connection& c);
// The keys a mend sums afresh: those the check just run on this link found
// (a start's check, then its mend), else read by the check.
QList<BalanceKey> differencesToMend(db::Connection& c);
// Sums afresh the keys whose row differs from their lines, while desks
// save: the differences read as of one moment, then every key in one
// transaction, one statement per kind of mend (each key's lines found by
// the index of its stock), under their stock locks taken as a save takes
// them (on PostgreSQL, past a thousand items, the ledger held against
// writes instead), each row set only when it still differs. Makes nothing
// on the ledger. Returns how many keys it mended.
int mendStockBalances(db::Connection& c);
// PostgreSQL: how many times the last mend's own statements moved the count
// of the ledger's writes on (every statement on the ledger or the balances
// moves it, an insert that updates on conflict twice, as its insert and its
// update); -1 where it is not known (no mend yet, SQLite).
qint64 lastMendCountMoves();
// Makes the table and the ledger's triggers where they are missing or not
// the program's own (the catalog asked first), fills an empty table in one
// statement, then mends the keys that differ; returns how many rows it
// filled or mended. `built` as for ensureStockBalances.
int repairStockBalances(db::Connection& c, bool* built = nullptr);

} // namespace posting
