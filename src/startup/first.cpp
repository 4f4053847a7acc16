#include "startup/first.h"
#include "startup/other_desks.h"
#include "startup/schema_version.h"

#include "startup/ConnectionFile.h"
#include "startup/consigneetuning.h"
#include "startup/counters_layouts.h"
#include "startup/default_data.h"
#include "startup/keys_triggers.h"
#include "startup/ledger_objects.h"
#include "startup/schema_build.h"
#include "startup/seeding.h"
#include "startup/server_setup.h"
#include "startup/session_start.h"
#include "startup/short_locks.h"
#include "startup/tuning.h"
#include "startup/upgrade_progress.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/readonlyquery.h"
#include "common/refusal.h"
#include "common/secrets.h"
#include "common/tablebuilder.h"
#include "common/utility.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/db/Settle.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "platform/db/Conflicts.h"
#include "posting/balancetrust.h"
#include "posting/saverun.h"
#include "posting/siterefusal.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"

#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <exception>
#include <sqlite3.h>


namespace first {

namespace {

void setStartState()
{
    gDbType = QStringLiteral("ACCESS");
    gVersion = QStringLiteral("11.3");
    gUserRole = QStringLiteral("MANAGER");
    gMaxDocDate = QDate(2060, 12, 15);
    commonvars::initGlobals();
    gAppTitle = QStringLiteral("VQ Store");
    gQueryLogFile = QStringLiteral("query.txt");
}

// Balance rows the last bootstrap summed afresh from the ledger.
int gBalancesMendedAtStart = 0;
// The last bootstrap made the balances and filled them from the lines
// (there were none before to disagree with them).
bool gBalancesBuiltAtStart = false;
QString databaseShown();

// Why the last bootstrap's check left the kept balances as they were (row
// security hiding the ledger's lines from VQ Store's role); empty when it
// checked them.
QString gBalanceCheckHeld;
// The last start refused its database (it could not be written or prepared).
bool gStartRefused = false;
// What the last bootstrap took away from the ledger is gone for good (its
// transaction, if any, committed), whether or not the start went on.
bool gTakenAwayKept = false;

std::optional<QDate> settingDate(const QString& code)
{
    const QString value = startupSetting(code).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (const auto dt = vb::parseDate(value))
        return dt->date();
    return std::nullopt;
}

} // namespace

bool databaseComplete(db::Connection& conn)
{
    QHash<QString, QStringList> catalog;
    {
        // One catalog read; an engine without one is taken as incomplete.
        common::CatalogScope scope(conn);
        if (!scope.active())
            return false;
        catalog = scope.tables();
    }
    return schemaComplete(catalog) && laterColumnsPresent(conn, catalog) && defaultTransactionTypesPresent(conn)
           && itemGroupTypesPresent(conn) && countersPresent(conn) && tuningDefaultsPresent(conn) && consigneeTuningPresent(conn)
           && defaultDataPresent(conn)
           && tagMemoKeysWide(conn)
           && listIndexesPresent(conn) && stockIndexesPresent(conn) && pendingDocKeyPresent(conn)
           && layoutKeyPresent(conn) && posting::stockBalancesInPlace(conn);
}

namespace {

// The server's clock in ms since 1970.
qint64 serverMs(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("select (date_part('epoch', clock_timestamp()) * 1000)::bigint")).toLongLong();
}

// How long a start waits for another desk's check of the balances.
constexpr int kCheckTurnWaitMs = 30000;

// The check's row is held by another session past one short try (a row
// lock, or an update not yet committed). A row this session may not lock
// (the desks' role not let write it) is not held: the desks take turns.
bool checkRowHeld(db::Connection& conn, const QString& table)
{
    try {
        db::Transaction probe(conn);
        conn.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
        conn.scalar(QStringLiteral("select 1 from only %1 for update").arg(table));
        probe.rollback();
        return false;
    } catch (const vb::Error& e) {
        return lockTimedOut(e);
    }
}

// What a check's answer is read against besides the schema's mark and the
// count's value: how the count stands besides it, and what the ledger, the
// balances and the count are (one made anew, truncated or restarted is
// another). The count's other half is how many values the server may still
// give out before it logs the count again: every move on takes one, and a
// count set to a value (setval, by a superuser's hand or a restore's load)
// has none left, which no answer is noted at (see noteableWitness). One row
// of the count and three of the catalog, whatever the store's size. Empty
// where any role may set the count back (granted UPDATE on it; the server's
// superusers need no grant): no answer is taken then.
struct Witness {
    QString text;
    int left = 0;   // the values the count may give before it is logged again
    int moved = 0;   // the times noteableWitness moved the count on to have it
};

Witness answerWitness(db::Connection& conn)
{
    const QString seq = QLatin1String(posting::kLedgerWritesSequence);
    db::Cursor rs(conn, QStringLiteral("select q.log_cnt, q.is_called, q.last_value, (select count(*) from pg_catalog.pg_class c, "
                                       "aclexplode(coalesce(c.relacl, acldefault('s', c.relowner))) a where c.oid = "
                                       "to_regclass('%2') and a.privilege_type = 'UPDATE'), (select string_agg(concat(c.oid, "
                                       "'.', pg_relation_filenode(c.oid)), ',' order by c.oid) from pg_catalog.pg_class c "
                                       "where c.oid in (to_regclass('storebilltr'), to_regclass('%1'), to_regclass('%2'))) "
                                       "from %2 q")
                                        .arg(QString::fromLatin1(posting::kStockBalanceTable), seq));
    if (!rs.next() || rs.value(3).toLongLong() != 0)
        return {};
    Witness w;
    const bool called = rs.value(1).toBool();
    w.left = called ? rs.value(0).toInt() : 0;
    // The count's value read with the rest of its row: the two halves as of
    // one moment.
    w.text = QStringLiteral("%1:%2:%3|%4")
                 .arg(rs.value(2).toString(), rs.value(0).toString(), called ? QStringLiteral("t") : QStringLiteral("f"),
                      rs.value(4).toString());
    return w;
}

// The witness a check's answer is noted at: never a count with no values
// left to give, which is what a count set to a value leaves, so that one set
// back to the answer's count (it was there then) never reads as the answer's.
// The count is moved on once instead (the desks' role may move it on): an
// answer noted before that is no longer taken, no other change. Empty where
// it still has none left after a few tries (saves moving it meanwhile).
Witness noteableWitness(db::Connection& conn)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        Witness w = answerWitness(conn);
        w.moved = attempt;
        if (w.text.isEmpty() || w.left > 0)
            return w;
        conn.scalar(QStringLiteral("select nextval(to_regclass('%1'))").arg(QLatin1String(posting::kLedgerWritesSequence)));
    }
    return {};
}

// PostgreSQL: another transaction that has written the ledger, its kept
// balances or the count of their writes is open (its locks on them, a
// prepared one's too). Its writes moved the count already, but are not yet
// in what a check reads: they may be committed after it, wrong, and at that
// count. Asked after the count is read and before the check's snapshot:
// one committed by then is read by the check, one writing later moves the
// count past what is noted.
bool otherWritersOpen(db::Connection& conn)
{
    return conn
        .scalar(QStringLiteral("select exists (select 1 from pg_catalog.pg_locks l where l.locktype = 'relation' and "
                               "l.database = (select d.oid from pg_catalog.pg_database d where d.datname = "
                               "current_database()) and l.relation in (to_regclass('storebilltr'), to_regclass('%1'), "
                               "to_regclass('%2')) and l.mode in ('RowExclusiveLock', 'ShareRowExclusiveLock', "
                               "'ExclusiveLock', 'AccessExclusiveLock') and l.pid is distinct from pg_backend_pid())")
                    .arg(QString::fromLatin1(posting::kStockBalanceTable).toLower(),
                         QLatin1String(posting::kLedgerWritesSequence)))
        .toBool();
}

// PostgreSQL: what the start's reading check read before it (the count,
// the schema's mark, the server's process of the link), kept only where no
// other writer was open then: the mend that takes that check's keys notes
// the answer from it (noteMendedAnswer).
struct CheckRead {
    bool valid = false;
    qint64 writes = 0;
    QString seen;
    qint64 server = 0;
};
CheckRead gCheckRead;

qint64 serverProcessOf(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
}

// The answer noted in the check's row: found right at the count and the
// seal (mark and witness). Not noted where the row is held.
void noteAnswer(db::Connection& conn, qint64 check, const QString& sealed, qint64 writes)
{
    const QString table = QString::fromLatin1(posting::kBalanceCheckTable);
    const QString sealHash = QStringLiteral("('x' || substr(md5(cast(? as text)), 1, 16))::bit(64)::bigint");
    try {
        db::Transaction note(conn);
        conn.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
        conn.execute(QStringLiteral("update only %1 set checked = ?, checkedschema = %2, checkedwrites = ?").arg(table, sealHash),
                     {check, sealed, writes});
        note.commit();
    } catch (const vb::Error&) {
        // Not noted (the row held, or not the desks' to write): the others
        // check on their own.
    }
}

// PostgreSQL, after a mend of the keys the start's reading check found: the
// check's answer holds for the balances as the mend's batches left them
// where nothing but the mend has written since the count was read before
// the check (the count moved on by the mend's own statements alone, and by
// the witness's own moves), no other writer was open then and the schema's
// mark is the one read then. Noted at the count and witness as they stand
// now, so that the next start takes it instead of reading the ledger whole.
void noteMendedAnswer(db::Connection& conn, const QString& seen)
{
    const CheckRead read = gCheckRead;
    gCheckRead = CheckRead{};
    const qint64 moves = posting::lastMendCountMoves();
    const QString table = QString::fromLatin1(posting::kBalanceCheckTable);
    if (conn.engine() != db::Engine::Postgres || !read.valid || moves < 0 || seen.isEmpty() || read.seen != seen
        || read.server != serverProcessOf(conn) || conn.transactionLevel() > 0 || !conn.tableExists(table)
        || conn.scalar(QStringLiteral("select count(*) from only %1").arg(table)).toInt() != 1 || checkRowHeld(conn, table)
        || posting::schemaMark(conn) != seen)
        return;
    const qint64 check = serverMs(conn);
    const Witness w = noteableWitness(conn);
    const std::optional<qint64> writes = posting::ledgerWriteCount(conn);
    if (w.text.isEmpty() || !writes || *writes != read.writes + moves + w.moved)
        return;
    noteAnswer(conn, check, seen + QLatin1Char('|') + w.text, *writes);
}

// PostgreSQL, beside other programs reading the store: the check of the
// kept balances shared by the desks starting together, and kept for the
// starts after them. One desk checks at a time (an advisory lock, the server
// frees it when its desk stops) and notes in the check's row, where it found
// the balances right, when its check began by the server's clock, and what
// it read before its read: the count of the writes of the ledger and its
// balances, the schema's mark and the count's witness (answerWitness).
// A start takes that answer, whatever its age, only while all of them stand
// where the check read them and the check began no later than now by the
// server's clock: nothing has written either table since, nothing changed
// what keeps them, and an answer dated ahead (a row written by hand) is no
// answer. Where the count cannot be read, or the role may set it back, no
// answer is taken and each desk checks on its own; where the row is not
// there (a store made before it), too. No answer is noted while another
// transaction that has written the ledger, the balances or the count is
// open (otherWritersOpen). A site that wants a whole check of
// the next start clears the row's checked.
bool sharedBalancesAddUp(db::Connection& conn, const QString& seen)
{
    gCheckRead = CheckRead{};
    const QString table = QString::fromLatin1(posting::kBalanceCheckTable);
    if (seen.isEmpty() || !conn.tableExists(table)
        || conn.scalar(QStringLiteral("select count(*) from only %1").arg(table)).toInt() != 1)
        return posting::balancesAddUp(conn);
    // The store's own row (ONLY: a site's table inheriting it aside).
    const QString key = QStringLiteral("22097, hashtext('checking ' || coalesce(current_schema(), ''))");
    const QString sealHash = QStringLiteral("('x' || substr(md5(cast(? as text)), 1, 16))::bit(64)::bigint");
    // The answer is a help, never a gate: a row another session holds (a
    // lock on it, an update left open) is not waited for, and each desk
    // checks on its own.
    if (checkRowHeld(conn, table) || !posting::ledgerWriteCount(conn))
        return posting::balancesAddUp(conn);
    // The mark and the witness, in one text whose hash is noted; none where
    // the witness is not to be had.
    const auto seal = [&](const Witness& w) { return w.text.isEmpty() ? QString() : seen + QLatin1Char('|') + w.text; };
    const auto answered = [&] {
        const QString sealed = seal(answerWitness(conn));
        const std::optional<qint64> writes = posting::ledgerWriteCount(conn);
        return writes && !sealed.isEmpty()
               && conn.scalar(QStringLiteral("select count(*) from only %1 where checked <= (date_part('epoch', "
                                             "clock_timestamp()) * 1000)::bigint and checkedschema = %2 and checkedwrites = ?")
                                  .arg(table, sealHash),
                              {sealed, *writes})
                          .toInt()
                      > 0;
    };
    if (answered())
        return true;
    // The turn is waited for as long as a check may take, not past it: a
    // session holding the turn without checking (any role may take an
    // advisory lock) holds no start.
    const auto waitForTheTurn = [&](const QString& lock) {
        try {
            const LockWait wait(conn);
            db::Transaction turnWait(conn);
            conn.execute(QStringLiteral("set local lock_timeout = %1").arg(kCheckTurnWaitMs));
            conn.execute(QStringLiteral("select %1(%2)").arg(lock, key));
            turnWait.commit();
            return true;
        } catch (const vb::Error& e) {
            if (!lockTimedOut(e))
                throw;
            return false;
        }
    };
    // The desks that find a check going on wait for its end side by side (a
    // shared hold of the turn, let go at once), and each takes its answer
    // where it may; the others queue for the turn (each waits for the one
    // before it, never a try that another's look may spoil): the first of
    // them that finds no answer it may take checks, and the others take its
    // answer in turn.
    const bool first = conn.scalar(QStringLiteral("select pg_try_advisory_lock(%1)").arg(key)).toBool();
    if (!first) {
        if (!waitForTheTurn(QStringLiteral("pg_advisory_xact_lock_shared")))
            return posting::balancesAddUp(conn);
        if (!checkRowHeld(conn, table) && answered())
            return true;
        if (!waitForTheTurn(QStringLiteral("pg_advisory_lock")))
            return posting::balancesAddUp(conn);
    }
    struct Unlock {
        db::Connection& c;
        const QString& k;
        ~Unlock()
        {
            try {
                c.execute(QStringLiteral("select pg_advisory_unlock(%1)").arg(k));
            } catch (...) {
            }
        }
    } unlock{conn, key};
    if (checkRowHeld(conn, table))
        return posting::balancesAddUp(conn);
    if (answered())
        return true;
    // That check found a difference, and its desk has taken the turn to
    // mend: this start reads the store again after the mend.
    if (MendTurn::takenElsewhere(conn))
        return false;
    const qint64 check = serverMs(conn);
    // Read before the check's snapshot: a write after them moves the count
    // past what is noted (one the check saw as well as one it did not).
    const QString sealed = seal(noteableWitness(conn));
    const std::optional<qint64> writes = posting::ledgerWriteCount(conn);
    const bool noteable = writes && !sealed.isEmpty() && !otherWritersOpen(conn);
    if (noteable)
        gCheckRead = CheckRead{true, *writes, seen, serverProcessOf(conn)};
    if (!posting::balancesAddUp(conn))
        return false;
    gCheckRead = CheckRead{};
    if (noteable)
        noteAnswer(conn, check, sealed, *writes);
    return true;
}

// The start's check of the kept balances; keys that differ are summed
// afresh (nothing trusts the kept rows meanwhile). Then, with every object
// around the ledger the program's own, the schema's mark read before the
// objects were compared (seen) is recorded: the kept rows are trusted until
// the schema changes. Returns how many keys it mended. Reading (beside the
// starts of other programs): nothing is mended or forgotten, -1 where
// something would be.
int checkKeptBalances(db::Connection& conn, const QString& seen, bool reading = false)
{
    // Lines hidden from the check would make it sum the balances of what it
    // is let read, and take the kept rows of a batch it cannot see away:
    // nothing is mended or trusted, and the notice says why.
    if (posting::hidingRowSecurity(conn).contains(QStringLiteral("storebilltr"))) {
        if (reading)
            return -1;
        posting::forgetBalancesChecked(conn);
        gBalanceCheckHeld =
            QStringLiteral("The stock balances of %1 were not checked against the ledger's lines: %2 hides lines from VQ "
                           "Store's role, and balances summed from what it lets through would be wrong. The kept "
                           "balances are left as they are and no save trusts them, and no save takes stock while it is "
                           "there (VQ Store cannot read the whole of any stock). Have it dropped; VQ Store's next "
                           "start then checks the balances.")
                .arg(databaseShown(), posting::hidingNamed(conn, QStringLiteral("storebilltr")));
        return 0;
    }
    int mended = 0;
    if (reading ? !sharedBalancesAddUp(conn, seen) : !posting::balancesAddUp(conn)) {
        if (reading)
            return -1;
        posting::forgetBalancesChecked(conn);
        mended = posting::mendStockBalances(conn);
        noteMendedAnswer(conn, seen);
    }
    if (posting::stockBalancesInPlace(conn) && foreignLedgerObjects(conn).isEmpty()
        && changedOwnLedgerObjects(conn).isEmpty())
        posting::recordBalancesChecked(conn, seen);
    return mended;
}

// The guard's triggers go back on a current store whatever stops its start
// on the way (a start that goes through puts them back at its end); after
// the start's own transaction is over, so a failed one spoils nothing here.
class GuardTriggersBack {
public:
    explicit GuardTriggersBack(db::Connection& conn)
        : m_conn(conn)
        , m_unwinding(std::uncaught_exceptions())
    {
    }
    ~GuardTriggersBack()
    {
        if (!m_current || std::uncaught_exceptions() <= m_unwinding)
            return;
        try {
            db::ensureStatementGuardTriggers(m_conn);
        } catch (...) {
            // The start's own failure is what is told.
        }
    }
    GuardTriggersBack(const GuardTriggersBack&) = delete;
    GuardTriggersBack& operator=(const GuardTriggersBack&) = delete;
    void setCurrent(bool current) { m_current = current; }

private:
    db::Connection& m_conn;
    const int m_unwinding;
    bool m_current = false;
};

void forgetLastStart()
{
    setSchemaBroughtForwardFrom(0);
    gBalancesBuiltAtStart = false;
    gBalancesMendedAtStart = 0;
    gBalanceCheckHeld.clear();
    gTakenAwayKept = false;
}

// PostgreSQL, beside other programs reading the store: the start of a
// current, complete store whose own objects are as the program makes them
// and whose balances add up, with reads only (the record of the check
// aside, which takes its own turn). False, with nothing changed, where
// anything needs mending.
bool startReadingOnly(db::Connection& conn)
{
    forgetLastStart();
    if (storedSchemaVersion(conn) != kSchemaVersion || !db::statementGuardTriggersPresent(conn))
        return false;
    if (!ledgerObjectsAsMade(conn) || db::typedWritesHeld(conn, common::kConsoleRole))
        return false;
    gTakenAwayKept = true;
    // The record's table is made by the first mark.
    if (!databaseComplete(conn) || !conn.tableExists(QString::fromLatin1(posting::kBalanceTrustTable)))
        return false;
    const QString seen = posting::schemaMark(conn);
    loadSystemTuning();
    if (checkKeptBalances(conn, seen, true) < 0)
        return false;
    common::loadPageSettings();
    common::initPrinterCodes();
    return true;
}

// PostgreSQL: the text domains the build declares, made before its
// transaction, each committed at once. Made inside it, the domains' lock
// would be held until the whole build ends, and stores made at once on a
// new database would wait for each other's. One that cannot be made here
// is made, or refused in its words, by the build.
void prepareTextDomains(db::Connection& conn)
{
    try {
        conn.prepareTextDomains(storeTextWidths());
    } catch (const vb::Error&) {
    }
}

// What the start that changes the store is making, as the clerk knows it
// (named when a table it must change stays held past the limit).
QString gChangeWhat;
// The tables another session held past a try of this start's change: by
// reading them (a change of the table whole waited), or otherwise.
QStringList gHeldAtATry;
QStringList gWrittenAtATry;
// A start that makes the ledger's triggers anew (an upgrade, a mend) or adds
// the ledger a column takes the ledger, and for its triggers its balances,
// only once its build of everything else is done (takeTheLedgerNow): a
// desk's read of the ledger waits for the statements that need the ledger
// alone, not for the whole build. The build's statements run in the same
// order either way; those of them that touch the ledger before take what
// they need of it then, waiting no longer than a short try.
bool gLedgerTakenLater = false;
bool gBalancesTakenLater = false;
// A try of this start was rolled back (a lock waited for past its try, a
// deadlock lost): every try after takes the ledger first, as a start did
// before it put the ledger off.
bool gLedgerFirst = false;

// PostgreSQL, first in the start's write transaction: the tables it will
// change in a way a reader holds up (the ledger's triggers made anew, a new
// column) are taken first, in short tries, holding nothing else the desks
// need meanwhile; every later lock waits briefly (kHeldLockWaitMs).
void takeWhatTheStartChanges(db::Connection& conn, int found)
{
    const bool earlier = found >= 1 && found < kSchemaVersion;
    gChangeWhat = earlier ? QStringLiteral("The upgrade of the database from schema version %1 to %2").arg(found).arg(kSchemaVersion)
                          : QStringLiteral("The start's mending of the database");
    gLedgerTakenLater = false;
    gBalancesTakenLater = false;
    // A store still without its ledger is no desk's yet: its making waits
    // for other starts' shared objects as long as they take.
    if (conn.engine() != db::Engine::Postgres || !conn.tableExists(QStringLiteral("StoreBillTr")))
        return;
    shortLockWaits(conn);
    QStringList tables = tablesGettingLaterColumns(conn);
    const QString ledger = QStringLiteral("StoreBillTr");
    // The tables held open for writing elsewhere are waited for first, on
    // their own: the build's indexes and triggers would wait for them while
    // the start holds the ledger, and every desk's read of it with them.
    QStringList besides = tablesWrittenElsewhere(conn);
    for (const QString& t : gWrittenAtATry)
        if (!besides.contains(t, Qt::CaseInsensitive) && conn.tableExists(t))
            besides << t;
    const QString balances = QString::fromLatin1(posting::kStockBalanceTable);
    const bool forAColumn = tables.contains(ledger, Qt::CaseInsensitive);
    const bool forTheTriggers = earlier || !posting::stockBalancesInPlace(conn);
    if (forAColumn || forTheTriggers) {
        // Taken after the build (takeTheLedgerNow) where no session held it
        // at a try before nor holds it open for writing now; a wait for it
        // then rolls the start back whole, and the next try takes it first,
        // here.
        gLedgerTakenLater = !gLedgerFirst && !gHeldAtATry.contains(ledger, Qt::CaseInsensitive)
                            && !besides.contains(ledger, Qt::CaseInsensitive);
        if (gLedgerTakenLater) {
            tables.removeIf([&](const QString& t) { return t.compare(ledger, Qt::CaseInsensitive) == 0; });
            gBalancesTakenLater = forTheTriggers && conn.tableExists(balances);
        } else if (!forAColumn) {
            tables.prepend(ledger);
            // Its balances next, as a save meets them: the count of their
            // writes may get its trigger there.
            if (!tables.contains(balances, Qt::CaseInsensitive) && conn.tableExists(balances))
                tables.insert(1, balances);
        }
    }
    for (const QString& t : gHeldAtATry)
        if (!tables.contains(t, Qt::CaseInsensitive) && conn.tableExists(t))
            tables << t;
    lockTablesBriefly(conn, tables, gChangeWhat, besides);
}

// How many tries of kHeldLockWaitMs takeTheLedgerNow makes.
constexpr int kLedgerNowTries = 5;

// The ledger and its balances, taken by a start that put them off
// (gLedgerTakenLater), for the statements that change them, in tries of
// kHeldLockWaitMs under a savepoint, the desks' reads let go between them:
// a read going on past a try (a desk's statement on a busy machine) does
// not undo the build. A desk holding them past the last try rolls the
// start back whole.
void takeTheLedgerNow(db::Connection& conn)
{
    if (!gLedgerTakenLater)
        return;
    gLedgerTakenLater = false;
    QStringList tables{QStringLiteral("only StoreBillTr")};
    if (gBalancesTakenLater && conn.tableExists(QString::fromLatin1(posting::kStockBalanceTable)))
        tables << QStringLiteral("only ") + QString::fromLatin1(posting::kStockBalanceTable);
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction step(conn);
            conn.execute(QStringLiteral("set local lock_timeout = %1").arg(kHeldLockWaitMs));
            conn.execute(QStringLiteral("lock table %1 in access exclusive mode").arg(tables.join(QStringLiteral(", "))));
            step.commit();
            return;
        } catch (const vb::Error& e) {
            if (!lockTimedOut(e) || attempt >= kLedgerNowTries)
                throw;
        }
        QThread::msleep(kHeldLockWaitMs);
    }
}

bool bootstrapOnce()
{
    gBillNoLength = 10;
    db::Connection& conn = *gDbConnection;
    // Before anything is built: a database without the text type stops here
    // with the command that makes it, not with every table failing.
    requireTextType();
    // A newer program's database is left as it is, before any write.
    refuseNewerSchema(conn);
    // PostgreSQL: programs starting together on a store that needs nothing
    // read it side by side. Those that find something to mend leave it to
    // the first of them and read again once its mend is over; it mends
    // alone, as a start does on SQLite.
    std::optional<MendTurn> turn;
    if (conn.engine() == db::Engine::Postgres)
        for (int look = 0;; ++look) {
            {
                BootstrapLock reading(conn, BootstrapLock::Mode::Reading);
                if (startReadingOnly(conn))
                    return true;
                // Still wanting after another's mend: mended here, in turn.
                if (look > 0)
                    break;
                turn.emplace(conn);
            }
            if (turn->mine())
                break;
            turn->waitForTheMend();
            turn.reset();
        }
    // Programs starting together on one database take turns; the one that
    // finds the work done by another reads and writes nothing.
    GuardTriggersBack guardsBack(conn);
    BootstrapLock lock(conn);
    const int found = storedSchemaVersion(conn);
    guardsBack.setCurrent(found == kSchemaVersion);
    forgetLastStart();
    const bool earlier = found >= 1 && found < kSchemaVersion;
    // An earlier release's store is brought forward with no other desk
    // connected, and asked before anything is changed: a refused start
    // leaves the store as it was. What the upgrade takes away is taken in
    // its one transaction: put back when it fails, named when it succeeds.
    if (earlier) {
        requireNoOtherDesks(conn, found);
        prepareTextDomains(conn);
        lock.takeWriteLock();
        takeWhatTheStartChanges(conn, found);
    }
    // Triggers and rules of anyone else's on the ledger go before its
    // balances are checked (a current store's are summed afresh at once;
    // an earlier release's are by its upgrade).
    gBalancesMendedAtStart = takeAwayForeignLedgerObjects(conn, found == kSchemaVersion);
    // Writes of the ledger or of the balances' check records that an earlier
    // release gave the console's role go too, before the schema's mark is read.
    db::takeBackTypedWrites(conn, common::kConsoleRole);
    gTakenAwayKept = !earlier;
    const bool current = found == kSchemaVersion && databaseComplete(conn);
    // Statistics first: the first ones make their table, a change of the
    // schema that the mark below must already hold.
    if (current)
        db::takeMissingStatistics(conn);
    // The schema as it is before anything around the ledger is compared.
    const QString seen = found == kSchemaVersion ? posting::schemaMark(conn) : QString();
    if (current) {
        loadSystemTuning();
        // A current store is only read here (the catalog, then the ledger
        // and the balances as of one moment); keys that differ are summed
        // afresh one by one under their stock locks while the desks save.
        gBalancesMendedAtStart += checkKeptBalances(conn, seen);
    } else {
        if (!earlier) {
            prepareTextDomains(conn);
            lock.takeWriteLock();
            takeWhatTheStartChanges(conn, found);
        }
        UpgradeProgress progress(conn, found, 6);
        progress.step(QStringLiteral("tables, columns and indexes"));
        buildSchema();
        progress.step(QStringLiteral("counters and settings"));
        seedCounters();
        insertDefaultTuningRows();
        insertConsigneeTuningRows(conn);
        loadSystemTuning();
        progress.step(QStringLiteral("default rows"));
        seedDefaultData();
        progress.step(QStringLiteral("indexes of the lists"));
        ensureListIndexes(conn);
        ensurePendingDocKey(conn);
        ensureLayoutKey(conn);
        // Made, with the ledger's triggers, and summed from the lines when
        // the ledger did not keep them.
        progress.step(QStringLiteral("stock balances summed from the ledger"));
        takeTheLedgerNow(conn);
        gBalancesMendedAtStart += posting::ensureStockBalances(conn, &gBalancesBuiltAtStart);
        // No object of the earlier release's outlives the start that brings
        // its store forward (its desks refuse the store from here on).
        if (earlier)
            makeOwnLedgerObjectsAnew(conn);
        posting::createStockRuleIndexes(conn);
        // Last: the ledger's new column locks the ledger until the commit
        // just below.
        progress.step(QStringLiteral("new columns of the ledger and the items"));
        addLaterColumns(conn);
        writeSchemaVersion(conn);
        lock.commit();
        gTakenAwayKept = true;
        progress.finish();
        if (gBalancesMendedAtStart > 0)
            db::settleLoadedTables(conn, {QString::fromLatin1(posting::kStockBalanceTable)});
        db::takeMissingStatistics(conn);
        if (earlier)
            setSchemaBroughtForwardFrom(found);
    }
    // The guard's triggers on the stock tables of every database, whatever
    // made its tables (a move, a restore, an older program).
    db::ensureStatementGuardTriggers(conn);
    // A store made or brought forward here is checked as it is left.
    if (!current)
        gBalancesMendedAtStart += checkKeptBalances(conn, posting::schemaMark(conn));
    common::loadPageSettings();
    common::initPrinterCodes();
    return true;
}

} // namespace

bool bootstrapDatabase()
{
    gHeldAtATry.clear();
    gWrittenAtATry.clear();
    gCheckRead = CheckRead{};
    try {
        // A start that loses a deadlock to a saving desk has been rolled back
        // whole: it runs again, as a save does. One whose lock waited past its
        // short try has been rolled back whole too, holding nothing: it runs
        // again after a try's time, until the limit.
        QElapsedTimer waited;
        waited.start();
        LockHolders holders;
        for (int attempt = 1;; ++attempt) {
            const quint64 lost = db::conflictsLost();
            gLedgerFirst = attempt > 1;
            try {
                return bootstrapOnce();
            } catch (const vb::Error& e) {
                if (gDbConnection && gDbConnection->engine() == db::Engine::Postgres && lockTimedOut(e)
                    && gDbConnection->transactionLevel() == 0) {
                    holders.note(*gDbConnection);
                    // What held this try is taken first at the next, on its
                    // own: the start then holds no other table meanwhile.
                    QStringList& held = holders.readsOnly() ? gHeldAtATry : gWrittenAtATry;
                    for (const QString& t : holders.tables().split(QStringLiteral(", "), Qt::SkipEmptyParts))
                        if (!held.contains(t, Qt::CaseInsensitive))
                            held << t;
                    if (waited.elapsed() < lockWaitLimitMs()) {
                        if (holders.upkeep())
                            letUpkeepGo(*gDbConnection, holders.upkeepTables());
                        else
                            QThread::msleep(kShortLockWaitMs);
                        continue;
                    }
                    refuseHeld(gChangeWhat.isEmpty() ? QStringLiteral("The start's change of the database") : gChangeWhat,
                               QString(), holders);
                }
                if (!gDbConnection || !posting::mayRunAgain(*gDbConnection, lost, attempt))
                    throw;
            } catch (...) {
                if (!gDbConnection || !posting::mayRunAgain(*gDbConnection, lost, attempt))
                    throw;
            }
        }
    } catch (const common::Refusal&) {
        throw;
    } catch (const vb::Error& e) {
        // A site's object that refuses the start's writes is named in the
        // program's words; the server's own goes to the error log.
        const QString words = gDbConnection ? posting::siteObjectsRefusal(*gDbConnection, e, false) : QString();
        if (words.isEmpty())
            throw;
        common::logCaughtError(e, 1, words, true);
        throw vb::Error(e.number(), words, e.source());
    }
}

bool tableExists(const QString& table)
{
    if (common::isSqlServer(gDbType)) {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select 1 from sysobjects where name='") + common::sqlEscape(table)
                                      + QLatin1Char('\''),
                              db::CursorType::Static, db::LockType::ReadOnly);
        const bool found = !rs.eof();
        rs.close();
        return found;
    }
    // Our two engines read their own catalog; the file and Oracle kinds
    // answer false without asking.
    if ((common::isSqlite(gDbType) || common::isPgsql(gDbType)) && gDbConnection)
        return gDbConnection->tableExists(table.trimmed());
    return false;
}

void applyLockDates()
{
    gLockDateTo = QDate(2099, 1, 1);
    gLockDateFrom = QDate(1900, 1, 1);
    if (const auto from = settingDate(QStringLiteral("sylmlockdtb")))
        gLockDateFrom = *from;
    if (const auto to = settingDate(QStringLiteral("sylmlockdta")))
        gLockDateTo = *to;
}

namespace {

// The database as the user knows it: the file, or the database on its server.
QString databaseShown()
{
    if (!gDbConnection)
        return QString();
    const db::ConnectParams& p = gDbConnection->params();
    if (p.engine == db::Engine::Sqlite)
        return QDir::toNativeSeparators(p.database);
    if (p.engine == db::Engine::Postgres)
        return QStringLiteral("%1 on %2").arg(p.database, p.host.isEmpty() ? QStringLiteral("localhost") : p.host);
    return QStringLiteral("of the connection file");
}

QString readOnlyHint(const QString& failure)
{
    if (!failure.contains(QLatin1String("readonly database"), Qt::CaseInsensitive)
        && !failure.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
        return QString();
    return QStringLiteral("\nThe database cannot be written: give this user write access to %1 and its folder, "
                          "or name another database in the connection file.")
        .arg(databaseShown());
}

} // namespace

QString stockBalanceNotice()
{
    QStringList said;
    if (const QString foreign = foreignLedgerNotice(); !foreign.isEmpty())
        said << foreign;
    if (!gBalanceCheckHeld.isEmpty())
        said << gBalanceCheckHeld;
    if (gBalancesMendedAtStart == 0 && lastForeignLedgerObjects().summed)
        said << QStringLiteral("The stock balances of %1 were summed afresh from the ledger's lines: 0 key(s) differed.")
                    .arg(databaseShown());
    if (gBalancesMendedAtStart > 0 && gBalancesBuiltAtStart)
        said << QStringLiteral("The stock balances of %1 were built from the ledger's lines: %2 key(s).")
                    .arg(databaseShown())
                    .arg(gBalancesMendedAtStart);
    else if (gBalancesMendedAtStart > 0)
        said << QStringLiteral("The stock balances of %1 did not agree with the ledger's lines (%2): %3 key(s) were "
                               "summed afresh from the lines.")
                    .arg(databaseShown(),
                         lastForeignLedgerObjects().summed
                             ? QStringLiteral("moved by what was taken away or put back, or by lines written around the ledger's "
                                              "triggers")
                             : QStringLiteral("lines written while the ledger's triggers were off or around them"))
                    .arg(gBalancesMendedAtStart);
    // Those the start could not detach are named with what they do above.
    QStringList heirs;
    if (gDbConnection)
        for (const QString& h : posting::ledgerHeirs(*gDbConnection)) {
            const QString named = QStringLiteral("table %1 inheriting ").arg(h);
            const QStringList& kept = lastForeignLedgerObjects().keptHeirs;
            if (std::none_of(kept.cbegin(), kept.cend(), [&](const QString& k) { return k.startsWith(named); }))
                heirs << h;
        }
    if (!heirs.isEmpty())
        said << QStringLiteral("The table(s) %1 inherit the stock ledger and could not be detached from it: VQ Store's "
                               "saves, stock rules, reports, SQL console, print templates, label data, master report "
                               "and the start's check read none of their lines, and they "
                               "move no stock balance. Move their lines into StoreBillTr and drop them.")
                    .arg(heirs.join(QStringLiteral(", ")));
    if (const QString link = posting::checkLockLinkNotice(); !link.isEmpty())
        said << link;
    if (gDbConnection)
        if (const QString held = laterColumnsHeldBackNotice(*gDbConnection); !held.isEmpty())
            said << held;
    if (!said.isEmpty())
        common::writeErrorLog(nullptr, 0, said.join(QLatin1Char(' ')), true);
    return said.join(QLatin1Char('\n'));
}

bool startRefused()
{
    return gStartRefused;
}

bool Main()
{
    setStartState();
    gStartRefused = false;

    // No database to work on (no server, a missing database, the connection
    // form closed): the start failed, whoever closed it.
    if (!openDatabaseAtStart()) {
        gStartRefused = true;
        return false;
    }

    // A file the program may not write fails deep inside the bootstrap with
    // an engine message that names no file: say which file at once.
    if (sqlite3* h = gDbConnection ? gDbConnection->sqliteHandle() : nullptr) {
        if (sqlite3_db_readonly(h, "main") == 1) {
            ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: the database %1 cannot be written.").arg(databaseShown())
                                     + readOnlyHint(QStringLiteral("read-only")),
                                 ui::MsgButtons::OK, ui::MsgIcon::Critical);
            gStartRefused = true;
            return false;
        }
    }
    QString failure;
    try {
        bootstrapDatabase();
    } catch (const vb::Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isNull()) {
        // What it took away before it failed is named all the same.
        const QString foreign = gTakenAwayKept ? foreignLedgerNotice() : QString();
        ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: preparing the database %1 failed.\n").arg(databaseShown())
                                 + common::scrubSecrets(failure) + readOnlyHint(failure)
                                 + (foreign.isEmpty() ? QString() : QLatin1Char('\n') + foreign),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        gStartRefused = true;
        return false;
    }
    gDbConnection->setCommandTimeout(600);
    if (const int from = schemaBroughtForwardFrom())
        ui::dialogs().msgBox(schemaForwardNotice(from) + lastUpgradeTimeSaid(), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
    if (const QString notice = stockBalanceNotice(); !notice.isEmpty())
        ui::dialogs().msgBox(notice, ui::MsgButtons::OK, ui::MsgIcon::Information);
    if (const QString notice = serverSetUpNotice(*gDbConnection); !notice.isEmpty())
        ui::dialogs().msgBox(notice, ui::MsgButtons::OK, ui::MsgIcon::Information);

    return startSession();
}

int repairStockBalancesCommand(QString* said)
{
    setStartState();
    if (!openDatabaseAtStart())
        return 1;
    // The steps of an upgrade go to the output while the command runs.
    struct OnOutput {
        OnOutput() { setUpgradeProgressOnOutput(true); }
        ~OnOutput() { setUpgradeProgressOnOutput(false); }
    } onOutput;
    // What its start took away from the ledger is named, whatever follows.
    struct NameTakenAway {
        ~NameTakenAway()
        {
            if (const QString foreign = gTakenAwayKept ? foreignLedgerNotice() : QString(); !foreign.isEmpty())
                std::printf("VQ Store: %s\n", foreign.toLocal8Bit().constData());
        }
    };
    try {
        NameTakenAway named;
        bootstrapDatabase();
        // Summed from the lines row security lets through, the balances
        // would be wrong: the repair is refused as the check was held.
        if (!gBalanceCheckHeld.isEmpty())
            throw vb::Error(vb::err::DbFailure, gBalanceCheckHeld, QStringLiteral("first"));
        // What the start summed afresh counts as mended too; the balances are
        // checked again after the repair, so that the desks trust them only
        // as the repair left them.
        const QString seen = posting::schemaMark(*gDbConnection);
        int mended = gBalancesMendedAtStart + posting::repairStockBalances(*gDbConnection);
        mended += checkKeptBalances(*gDbConnection, seen);
        const QString text = QStringLiteral("VQ Store: the stock balances of %1 were checked against the ledger: %2 row(s) mended.")
                                 .arg(databaseShown())
                                 .arg(mended);
        if (said)
            *said = text;
        std::printf("%s\n", text.toLocal8Bit().constData());
        return 0;
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "VQ Store: repairing the stock balances failed: %s\n",
                     common::scrubSecrets(e.description()).toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VQ Store: repairing the stock balances failed: %s\n", e.what());
    }
    return 1;
}

} // namespace first
