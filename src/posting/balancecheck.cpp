// The start's check: each key's lines summed and compared with its kept
// row, every column, as of one moment.
#include "posting/balancesql.h"
#include "posting/stockbalance.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace posting {

using namespace balancesql;

namespace {

const QString kTable = QString::fromLatin1(kStockBalanceTable);

std::atomic<quint64> gWholeChecks{0};

// The keys the last whole check of a link found differing, kept for the
// mend that follows it: a start would otherwise read the whole ledger again
// (and on PostgreSQL once more after it took its turn to mend) to find the
// same keys. Taken only where nothing can have changed what the check read
// but the ledger's own triggers (which keep the rows right): on SQLite the
// count of the balances' writes and the schema's version as the check read
// them; on PostgreSQL while the link holds the start's turn to mend. A key
// right again by then is left as it is by the mend.
struct Found {
    const db::Connection* conn = nullptr;
    long long link = 0;
    qint64 server = 0;   // PostgreSQL: the server's process of the link
    qint64 endedMs = 0;
    qint64 tookMs = 0;
    qint64 writes = -1, schema = -1;   // SQLite
    QList<BalanceKey> keys;
};
Found gFound;

qint64 serverProcess(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres ? c.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong() : 0;
}

void noteFound(db::Connection& c, const QList<BalanceKey>& keys, qint64 tookMs, qint64 writes = -1, qint64 schema = -1)
{
    gFound = Found{};
    if (keys.isEmpty())
        return;
    gFound.conn = &c;
    gFound.link = c.watchedLink();
    gFound.server = serverProcess(c);
    gFound.endedMs = QDateTime::currentMSecsSinceEpoch();
    gFound.tookMs = tookMs;
    gFound.writes = writes;
    gFound.schema = schema;
    gFound.keys = keys;
}

// PostgreSQL: whether this link holds the start's turn to mend (see
// MendTurn in the start): no other start mends the store while it does,
// and none did since its reading check (a mend waits for the readers).
bool holdsMendTurn(db::Connection& c)
{
    return c.scalar(QStringLiteral("select exists (select 1 from pg_catalog.pg_locks where locktype = 'advisory' and pid = "
                                   "pg_backend_pid() and granted and mode = 'ExclusiveLock' and classid = 22097 and objsubid = 2 "
                                   "and objid = cast(hashtext('mend ' || coalesce(current_schema(), '')) as oid))"))
        .toBool();
}


// The marks of the ledger's lines the figures ask of, each column's in one
// list: its class is its place in the list, counted from 1.
const char* const kCancelMarks[] = {"Y"};
const char* const kRiMarks[] = {"I", "R", "S"};
const char* const kTcMarks[] = {"PU", "OI", "RS", "FR"};

template <size_t N>
int markClass(const char* const (&marks)[N], const char* mark)
{
    for (size_t i = 0; i < N; ++i)
        if (qstrcmp(marks[i], mark) == 0)
            return int(i) + 1;
    return 0;
}

// A line's mark as the place of the mark it equals in `marks` (0: none),
// asked once per line. The column's own comparison (case-blind, as the
// ledger's text compares) costs about as much as the rest of the check per
// mark asked. Where the server folds the marks' letters as ASCII does (asked
// of lower() once, when the statement is planned) a plain-ASCII text is
// told by its bytes alone: its first character's code picks the marks
// beginning with that letter in either case (a one-letter mark is then the
// text of one byte, a longer one the text upper-cased byte by byte, the "C"
// collation's upper), and a text beginning with any other ASCII character
// is no mark. Any other text is asked the column's own way.
template <size_t N>
QString markClassSql(db::Connection& c, const QString& column, const char* const (&marks)[N])
{
    QStringList exact;
    for (size_t i = 0; i < N; ++i)
        exact << QStringLiteral("when %1 then %2").arg(markIn(c, column, {marks[i]})).arg(i + 1);
    const QString slow = QStringLiteral("case %1 else 0 end").arg(exact.join(QLatin1Char(' ')));
    if (c.pgTextKeyed())
        return slow;
    const QString text = column + QStringLiteral("::text");
    // Not one of the marks when plain ASCII.
    const QString noMark = QStringLiteral("case when octet_length(%1) = length(%1) then 0 else %2 end").arg(text, slow);
    QStringList upper;
    QString letters;
    QStringList byFirst;
    QList<QChar> firsts;
    for (size_t i = 0; i < N; ++i) {
        upper << QString::fromLatin1(marks[i]).toUpper();
        letters += upper.back();
        if (!firsts.contains(upper.back().front()))
            firsts << upper.back().front();
    }
    for (const QChar first : firsts) {
        QStringList whens;
        bool oneLetter = true;
        int oneLetterClass = 0;
        for (size_t i = 0; i < N; ++i) {
            const QString& mark = upper[qsizetype(i)];
            if (mark.front() != first)
                continue;
            whens << QStringLiteral("when '%1' then %2").arg(mark).arg(i + 1);
            oneLetter = oneLetter && mark.size() == 1;
            oneLetterClass = int(i) + 1;
        }
        const QString branch = oneLetter && whens.size() == 1
                                   ? QStringLiteral("case octet_length(%1) when 1 then %2 else %3 end")
                                         .arg(text, QString::number(oneLetterClass), noMark)
                                   : QStringLiteral("case upper(%1 collate \"C\") %2 else %3 end").arg(text, whens.join(QLatin1Char(' ')), noMark);
        byFirst << QStringLiteral("when %1 then %3 when %2 then %3")
                       .arg(QString::number(int(first.unicode())), QString::number(int(first.toLower().unicode())), branch);
    }
    return QStringLiteral("case when lower('%1'::text) = '%2'::text then case when %3 is null then 0 else case ascii(%4) %5 "
                          "else case when ascii(%4) < 128 then 0 else %6 end end end else %6 end")
        .arg(letters, letters.toLower(), column, text, byFirst.join(QLatin1Char(' ')), slow);
}

// The marks of a row whose classes were made by markClassSql: cc (cancel),
// rc (RI), tc (tc).
LineMarks classedMarks(const QString& row)
{
    LineMarks m;
    m.row = row + QLatin1Char('.');
    m.cancelled = [row] { return QStringLiteral("%1.cc = %2").arg(row).arg(markClass(kCancelMarks, "Y")); };
    m.live = [row] { return QStringLiteral("%1.cc <> %2").arg(row).arg(markClass(kCancelMarks, "Y")); };
    m.ri = [row](const char* mark) { return QStringLiteral("%1.rc = %2").arg(row).arg(markClass(kRiMarks, mark)); };
    m.tc = [row](std::initializer_list<const char*> ms) {
        QStringList classes;
        for (const char* mark : ms)
            classes << QString::number(markClass(kTcMarks, mark));
        return classes.size() == 1 ? QStringLiteral("%1.tc = %2").arg(row, classes.front())
                                   : QStringLiteral("%1.tc in (%2)").arg(row, classes.join(QStringLiteral(", ")));
    };
    return m;
}

// PostgreSQL: each line's marks sorted once, then its figures once (each
// select kept whole by a volatile column, not merged into the next, which
// would repeat them, and still scanned in parallel), summed per key and
// compared with the kept rows in a full join; the keys that differ. Plain
// SQL: any engine runs it.
QString differencesSql(db::Connection& c, const QString& part = {})
{
    // The keys grouped byte by byte (the "C" collation), not in the
    // language's order, which costs most of a sort of a million lines.
    QStringList keyCols, lineCols{QStringLiteral("g"), QStringLiteral("p"), QStringLiteral("i"), QStringLiteral("b")};
    for (const auto& [column, key] : {std::pair{"gcode", "g"}, {"igrp", "p"}, {"icode", "i"}, {"codefld1", "b"}})
        keyCols << exactKey(c, column) + (pg(c) ? QStringLiteral(" collate \"C\"") : QString()) + QStringLiteral(" as ")
                       + QLatin1String(key);
    QString from;
    QStringList f;
    if (pg(c)) {
        QStringList marked = keyCols;
        for (const char* col : {"qty", "amt", "rate", "taxp"})
            marked << QStringLiteral("StoreBillTr.%1").arg(QLatin1String(col));
        marked << QStringLiteral("StoreBillTr.StoreDate") << markClassSql(c, QStringLiteral("StoreBillTr.cancel"), kCancelMarks) + QStringLiteral(" as cc")
               << markClassSql(c, QStringLiteral("StoreBillTr.RI"), kRiMarks) + QStringLiteral(" as rc")
               << markClassSql(c, QStringLiteral("StoreBillTr.tc"), kTcMarks) + QStringLiteral(" as tc")
               << QStringLiteral("clock_timestamp() as t0");
        from = QStringLiteral("(select %1 from only StoreBillTr where StoreBillTr.StoreDate is not null%2) m")
                   .arg(marked.join(QStringLiteral(", ")),
                        part.isEmpty() ? QString() : QStringLiteral(" and ") + part.arg(exactKey(c, "icode")));
        f = lineFigures(classedMarks(QStringLiteral("m")));
        lineCols << QStringLiteral("m.StoreDate as d");
    } else {
        lineCols = keyCols;
        from = QStringLiteral("StoreBillTr where StoreBillTr.StoreDate is not null");
        f = lineFigureSql(c);
        lineCols << QStringLiteral("StoreBillTr.StoreDate as d");
    }
    for (int i = 0; i < f.size(); ++i)
        lineCols << f[i] + QStringLiteral(" as ") + figureName(i);
    if (pg(c))
        lineCols << QStringLiteral("clock_timestamp() as t");
    QStringList sums{QStringLiteral("g"), QStringLiteral("p"), QStringLiteral("i"), QStringLiteral("b"), QStringLiteral("count(*) as n")};
    for (int i = 0; i < f.size(); ++i)
        sums << QStringLiteral("sum(%1) as %1").arg(figureName(i));
    for (int i = 0; i < f.size(); ++i)
        sums << (signedFigure(i) ? QStringLiteral("sum(abs(%1)) as %2") : QStringLiteral("abs(sum(%1)) as %2"))
                    .arg(figureName(i), absoluteName(i));
    sums << QStringLiteral("max(d) as d");
    return QStringLiteral("select coalesce(s.g, b.gcode), coalesce(s.p, b.igrp), coalesce(s.i, b.icode), coalesce(s.b, b.batch) "
                          "from (select %1 from (select %2 from %3) l "
                          "group by g, p, i, b) s full join %4 b on b.gcode = s.g and b.igrp = s.p and b.icode = s.i and "
                          "b.batch = s.b where s.g is null or b.gcode is null or %5")
        .arg(sums.join(QStringLiteral(", ")), lineCols.join(QStringLiteral(", ")), from,
             part.isEmpty() ? ownTable(c, kTable)
                            : QStringLiteral("(select * from %1 where %2)").arg(ownTable(c, kTable), part.arg(QStringLiteral("icode"))),
             rowDiffers(c, QStringLiteral("b"), QStringLiteral("s")));
}

// SQLite: the program's aggregate over the lines, which reads the kept rows
// at its end in the same statement's read (both tables as of one moment),
// a table of keys in memory: one scan of each table.
QString sqliteDifferencesSql()
{
    QStringList lines{QStringLiteral("0")};
    for (const char* column : {"gcode", "igrp", "icode", "codefld1"})
        lines << QStringLiteral("StoreBillTr.%1").arg(QLatin1String(column));
    // A line's figures made by the aggregate from its columns (the same as
    // the SQL of a line's figures): no comparison of its marks in SQL.
    lines << QStringLiteral("1, StoreBillTr.qty, StoreBillTr.amt, StoreBillTr.rate, StoreBillTr.taxp, StoreBillTr.cancel, "
                            "StoreBillTr.RI, StoreBillTr.tc, null, StoreBillTr.StoreDate");
    return QStringLiteral("select %1(%2) from StoreBillTr where StoreBillTr.StoreDate is not null")
        .arg(QLatin1String(db::kKeyCheckLedgerFunction), lines.join(QStringLiteral(", ")));
}

// SQLite: the differing keys, and with them, read in the same statement (so
// as of the same moment as the lines), the count of the balances' writes
// and the schema's version.
struct SqliteCheck {
    QList<BalanceKey> keys;
    qint64 writes = -1;
    qint64 schema = -1;
};

QList<BalanceKey> parseKeys(const QByteArray& text);

SqliteCheck sqliteCheck(db::Connection& c, bool counted)
{
    ++gWholeChecks;
    QElapsedTimer took;
    took.start();
    SqliteCheck out;
    if (!counted) {
        out.keys = parseKeys(c.scalar(sqliteDifferencesSql()).toString().toUtf8());
        noteFound(c, out.keys, took.elapsed());
        return out;
    }
    QString sql = sqliteDifferencesSql();
    sql.replace(QStringLiteral(" from StoreBillTr where "),
                QStringLiteral(", (select writes from %1), (select schema_version from pragma_schema_version) "
                               "from StoreBillTr where ")
                    .arg(QLatin1String(kBalanceCheckTable)));
    db::Cursor rs(c, sql);
    if (rs.next()) {
        out.keys = parseKeys(rs.value(0).toString().toUtf8());
        out.writes = rs.value(1).isNull() ? -1 : rs.value(1).toLongLong();
        out.schema = rs.value(2).toLongLong();
    }
    noteFound(c, out.keys, took.elapsed(), out.writes, out.schema);
    return out;
}

// The check's row (see kBalanceCheckTable) with the schema's version now.
struct CheckRow {
    qint64 writes = 0;
    qint64 schema = 0;
    std::optional<qint64> checking, checked, checkedWrites, checkedSchema, took;
};

std::optional<qint64> optional64(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

std::optional<CheckRow> readCheckRow(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select writes, checking, checked, checkedwrites, checkedschema, took, "
                                    "(select schema_version from pragma_schema_version) from %1")
                         .arg(QLatin1String(kBalanceCheckTable)));
    if (!rs.next())
        return std::nullopt;
    CheckRow r;
    r.writes = rs.value(0).toLongLong();
    r.checking = optional64(rs.value(1));
    r.checked = optional64(rs.value(2));
    r.checkedWrites = optional64(rs.value(3));
    r.checkedSchema = optional64(rs.value(4));
    r.took = optional64(rs.value(5));
    r.schema = rs.value(6).toLongLong();
    return r;
}

// The kept keys of this link's last check where they still stand (above).
std::optional<QList<BalanceKey>> foundStill(db::Connection& c)
{
    if (gFound.conn != &c || gFound.link != c.watchedLink()
        || QDateTime::currentMSecsSinceEpoch() - gFound.endedMs > std::clamp<qint64>(gFound.tookMs * 4 + 10000, 10000, 120000))
        return std::nullopt;
    if (c.engine() == db::Engine::Postgres) {
        if (gFound.server != serverProcess(c) || !holdsMendTurn(c))
            return std::nullopt;
    } else {
        if (gFound.writes < 0 || c.transactionLevel() > 0 || !c.tableExists(QLatin1String(kBalanceCheckTable)))
            return std::nullopt;
        const std::optional<CheckRow> now = readCheckRow(c);
        if (!now || now->writes != gFound.writes || now->schema != gFound.schema)
            return std::nullopt;
    }
    return gFound.keys;
}

// Whether the row's last check found the balances right as they still are:
// no write of the balances and no change of the schema since its read.
bool stillRight(const CheckRow& r, qint64 check)
{
    return r.checked == check && r.checkedWrites == r.writes && r.checkedSchema == r.schema;
}

// A check's mark older than this is one left behind (its desk stopped, or
// could not write its answer): four times the last check's time and five
// seconds, ten seconds before any check has answered. A desk that stopped
// is told at once by its lock (below); this bounds the wait for one that
// lives and does not answer.
constexpr qint64 kCheckLimitMostMs = 120000;

qint64 checkLimitMs(const CheckRow& r)
{
    return r.took ? std::clamp<qint64>(*r.took * 4 + 5000, 5000, kCheckLimitMostMs) : 10000;
}

// The longest a check's answer may say it took: no check runs past the
// mark's limit unseen. A longer one (or one below naught) was not written
// by a check, and is no answer.
bool tookPossible(const CheckRow& r)
{
    return !r.took || (*r.took >= 0 && *r.took <= kCheckLimitMostMs);
}

// The file beside the database whose lock a desk's check holds from its mark
// to its answer; empty for a database without a file.
QByteArray checkLockPath(db::Connection& c)
{
    sqlite3* h = c.sqliteHandle();
    const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
    return file && *file ? QByteArray(file) + "-vqcheck" : QByteArray();
}

// A link found where the lock file goes (the program never makes one): the
// desks neither lock nor wait through it, and the start names it.
QString gCheckLockLink;

void noteLinkedLock(const QByteArray& path)
{
    char target[4096];
    const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
    gCheckLockLink = QStringLiteral("%1 is a link (to %2)")
                         .arg(QFile::decodeName(path), n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QStringLiteral("?"));
}

// The lock of a check going on. The system frees it when its desk stops,
// however it stops: a mark while no desk holds it is one left behind, and a
// desk that holds it knows every mark in the row is one.
class CheckLock {
public:
    explicit CheckLock(db::Connection& c)
        : m_path(checkLockPath(c))
    {
    }
    CheckLock(const CheckLock&) = delete;
    CheckLock& operator=(const CheckLock&) = delete;
    ~CheckLock() { release(); }

    enum Taken { Had, Held, NotHere };
    // Had when no other desk holds it (nor looks at it this moment); NotHere
    // where there is no file to lock (the database has none, or its folder
    // may not be written).
    Taken take()
    {
        if (m_fd >= 0)
            return Had;
        if (m_path.isEmpty())
            return NotHere;
        m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            if (errno == ELOOP)
                noteLinkedLock(m_path);
            return NotHere;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Had;
        const bool held = errno == EWOULDBLOCK;
        release();
        return held ? Held : NotHere;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

// Whether a desk's check holds the lock now. Where that cannot be asked (the
// file may not be read), the mark's age alone tells.
bool checkerLives(db::Connection& c)
{
    const QByteArray path = checkLockPath(c);
    if (path.isEmpty())
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        // A link is no desk's lock: no check is seen going on through it.
        noteLinkedLock(path);
        return false;
    }
    if (fd < 0)
        return errno != ENOENT;   // no check has been marked since the file was there
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A statement on the check's row run only when no other writer holds the
// database, or frees it within waitSeconds (a start waits for no save): the
// rows it changed, -1 when it did not run.
long writeAtOnce(db::Connection& c, const QString& sql, const QVariantList& binds, int waitSeconds = 0)
{
    const int timeout = c.commandTimeout();
    c.setCommandTimeout(waitSeconds);
    long n = -1;
    try {
        n = c.execute(sql, binds);
    } catch (const vb::Error&) {
        n = -1;
    }
    c.setCommandTimeout(timeout);
    return n;
}

// Whether the row holds the mark of a check going on, by its age.
bool checkGoingOn(const CheckRow& r)
{
    return r.checking && *r.checking + checkLimitMs(r) > QDateTime::currentMSecsSinceEpoch();
}

// Waits for the check marked going on at another desk while that desk
// lives; true when it found the balances right and nothing has been written
// since it read them.
bool sharedCheckRight(db::Connection& c, const CheckRow& seen)
{
    const qint64 check = *seen.checking;
    const qint64 until = std::min(check, QDateTime::currentMSecsSinceEpoch()) + checkLimitMs(seen);
    for (bool lives = checkerLives(c); lives && QDateTime::currentMSecsSinceEpoch() < until;) {
        QThread::msleep(20);
        // Asked before the row is read: a check that answered and let go
        // meanwhile is read with its answer.
        lives = checkerLives(c);
        const std::optional<CheckRow> now = readCheckRow(c);
        // A write of the balances: that check's answer no longer holds.
        if (!now || now->writes != seen.writes || now->schema != seen.schema)
            return false;
        if (now->checking != seen.checking)
            return stillRight(*now, check);
    }
    return false;
}

// SQLite, outside a transaction, with the check's row: the check shared by
// the desks starting together.
bool sharedBalancesAddUp(db::Connection& c, CheckRow seen)
{
    const QString table = QLatin1String(kBalanceCheckTable);
    sqlite3* h = c.sqliteHandle();
    CheckLock lock(c);
    const bool lockable = h && sqlite3_db_readonly(h, "main") == 0 && lock.take() != CheckLock::NotHere;
    // A check that answered a moment ago (as long as a check's mark holds),
    // with no write of the balances and no change of the schema since its
    // read, read every line this one would: the desks whose starts are
    // spread over a few seconds share it as those starting at once do. One
    // dated ahead of this desk's clock, or that says its check took longer
    // than a check can, is no answer. Past that moment every
    // start checks: any writer of the file may set the count back.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (seen.checked && stillRight(seen, *seen.checked) && *seen.checked <= now && tookPossible(seen)
        && *seen.checked + seen.took.value_or(0) + checkLimitMs(seen) > now)
        return true;
    // A desk that may not write the file (nor lock beside it) waits for
    // another's check, and marks none of its own.
    if (!lockable) {
        if (checkGoingOn(seen) && sharedCheckRight(c, seen))
            return true;
        return sqliteCheck(c, true).keys.isEmpty();
    }
    // This desk's check is marked for the desks that start meanwhile, unless
    // another desk's check is going on: then it waits for that one (once).
    // The mark is written holding the lock, so any mark it replaces is one
    // left behind.
    bool waited = false, marked = false;
    qint64 check = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (lock.take() == CheckLock::Had) {
            check = QDateTime::currentMSecsSinceEpoch();
            if (writeAtOnce(c, QStringLiteral("update %1 set checking = ?").arg(table), {check}) > 0) {
                marked = true;
                break;
            }
            // Another writer held the database (a save).
            lock.release();
        } else if (!waited && checkGoingOn(seen)) {
            waited = true;
            if (sharedCheckRight(c, seen))
                return true;
        }
        QThread::msleep(5);
        const std::optional<CheckRow> now = readCheckRow(c);
        if (!now)
            break;
        seen = *now;
    }
    if (!marked)
        lock.release();
    const QString unmark = QStringLiteral("update %1 set checking = null where checking = ?").arg(table);
    QElapsedTimer took;
    took.start();
    SqliteCheck found;
    try {
        found = sqliteCheck(c, true);
    } catch (...) {
        if (marked)
            writeAtOnce(c, unmark, {check});
        throw;
    }
    if (!marked)
        return found.keys.isEmpty();
    // The answer, which the desks waiting for it read: a save going on is
    // given a moment to end.
    constexpr int kAnswerWait = 2;
    if (found.keys.isEmpty() && found.writes >= 0)
        writeAtOnce(c,
                    QStringLiteral("update %1 set checking = case when checking = ? then null else checking end, checked = ?, "
                                   "checkedwrites = ?, checkedschema = ?, took = ?")
                        .arg(table),
                    {check, check, found.writes, found.schema, took.elapsed()}, kAnswerWait);
    else
        writeAtOnce(c, unmark, {check}, kAnswerWait);
    return found.keys.isEmpty();
}

// The aggregate's text of keys: per key four texts, each as its length in
// bytes, ':', then its bytes.
QList<BalanceKey> parseKeys(const QByteArray& text)
{
    QList<BalanceKey> out;
    qsizetype at = 0;
    while (at < text.size()) {
        QString parts[4];
        for (QString& part : parts) {
            const qsizetype colon = text.indexOf(':', at);
            if (colon < 0)
                return out;
            const qsizetype n = text.mid(at, colon - at).toLongLong();
            part = QString::fromUtf8(text.mid(colon + 1, n));
            at = colon + 1 + n;
        }
        out << BalanceKey{parts[0], parts[1], parts[2], parts[3]};
    }
    return out;
}

// The differing keys of one part of the items on a link of its own.
QList<BalanceKey> readPart(db::Connection& link, const QString& sql)
{
    QList<BalanceKey> out;
    db::Cursor rs(link, sql);
    while (rs.next())
        out << BalanceKey{common::toText(rs.value(0)), common::toText(rs.value(1)), common::toText(rs.value(2)),
                          common::toText(rs.value(3))};
    return out;
}

// The cores the server's process of this link may run on, where the server
// runs on this machine (a link by its loopback or socket, its process one of
// PostgreSQL's here); 0 where that cannot be told.
int serverCores(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select coalesce(inet_server_addr() <<= '127.0.0.0/8'::inet or "
                                    "inet_server_addr() = '::1'::inet, true), pg_backend_pid()"));
    if (!rs.next() || !rs.value(0).toBool())
        return 0;
    const pid_t pid = pid_t(rs.value(1).toLongLong());
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("postgres"))
        return 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(pid, sizeof set, &set) != 0)
        return 0;
    return CPU_COUNT(&set);
}

// How the check splits the items over links. Each link reads every line to
// pick its part's. On a server of four cores or more four parts, each with
// the server's own workers, beat one statement, whose leader merges its
// workers' sums alone. On fewer cores the parts, their workers and the
// leaders' merges only take turns on the same cores: as many parts as cores
// (one where there is one), each in its server process alone. Where the
// server's cores cannot be told, this machine's stand for them on a server
// here, and a server elsewhere gets four parts.
struct Split {
    int parts = 4;
    bool workers = true;
};

Split splitParts(db::Connection& c)
{
    int cores = serverCores(c);
    if (cores == 0) {
        if (QThread::idealThreadCount() >= 4)
            return {};
        const bool here = c.scalar(QStringLiteral("select coalesce(inet_server_addr() <<= '127.0.0.0/8'::inet or "
                                                  "inet_server_addr() = '::1'::inet, true)"))
                              .toBool();
        cores = here ? QThread::idealThreadCount() : 4;
    }
    if (cores >= 4)
        return {};
    return {cores >= 2 ? 2 : 1, false};
}

// PostgreSQL: the leader of one statement merges its workers' sums of every
// key alone, about half of the check's time on a large store. The items
// split (four ways, or by the server's cores: splitParts) by a hash of their code, each part's
// keys summed and compared on a link of its own, all reading one snapshot: the lines
// and the kept rows as of one moment, as one statement reads them. Empty
// when a link cannot be had (the server's connections taken, say): the
// caller then asks in one statement.
std::optional<QList<BalanceKey>> splitDifferences(db::Connection& c)
{
    const Split split = splitParts(c);
    const int parts = split.parts;
    const db::ConnectParams params = c.params();
    QStringList sql;
    for (int i = 0; i < parts; ++i)
        sql << (parts == 1 ? differencesSql(c)
                           : differencesSql(c, QStringLiteral("(hashtext(%1) & ") + QString::number(parts - 1)
                                                   + QStringLiteral(") = ") + QString::number(i)));
    std::promise<QString> exported;
    std::shared_future<QString> snapshot = exported.get_future().share();
    // The exporting transaction is held until every part has taken its snapshot.
    std::latch imported(parts - 1);
    std::atomic<bool> failed{false};
    std::vector<QList<BalanceKey>> found(parts);
    const auto run = [&](int part) {
        bool counted = part == 0;
        const auto count = [&] {
            if (!counted)
                imported.count_down();
            counted = true;
        };
        try {
            db::Connection link;
            link.open(params);
            link.execute(QStringLiteral("start transaction isolation level repeatable read, read only"));
            if (part == 0) {
                try {
                    exported.set_value(link.scalar(QStringLiteral("select pg_export_snapshot()")).toString());
                } catch (...) {
                    exported.set_exception(std::current_exception());
                    throw;
                }
            } else {
                link.execute(QStringLiteral("set transaction snapshot '%1'").arg(snapshot.get()));
                count();
            }
            // A part's lines are far more than the planner guesses from the
            // hash that picks them: their sums hashed in memory, not sorted.
            link.execute(QStringLiteral("set local work_mem = '64MB'"));
            link.execute(QStringLiteral("set local enable_sort = off"));
            link.execute(QStringLiteral("set local jit = off"));
            if (!split.workers)
                link.execute(QStringLiteral("set local max_parallel_workers_per_gather = 0"));
            found[part] = readPart(link, sql[part]);
            // A read the link ran once more after a loss ran outside the
            // snapshot: the part does not count.
            if (link.scalar(QStringLiteral("select current_setting('transaction_isolation')")).toString()
                != QLatin1String("repeatable read"))
                throw std::runtime_error("the link was lost");
            if (part == 0)
                imported.wait();
            link.execute(QStringLiteral("commit"));
        } catch (...) {
            failed = true;
            count();
            if (part == 0) {
                // The others may still wait for the snapshot, then for this
                // transaction to end only once they have it.
                try {
                    exported.set_exception(std::current_exception());
                } catch (...) {
                }
                imported.wait();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < parts; ++i)
        threads.emplace_back(run, i);
    for (std::thread& t : threads)
        t.join();
    if (failed)
        return std::nullopt;
    QList<BalanceKey> out;
    for (const QList<BalanceKey>& keys : found)
        out << keys;
    return out;
}

} // namespace

quint64 wholeChecksRun()
{
    return gWholeChecks;
}

QString checkLockLinkNotice()
{
    if (gCheckLockLink.isEmpty())
        return QString();
    return QStringLiteral("%1. VQ Store keeps that file beside the database itself (the desks starting together share "
                          "the check of the stock balances through its lock) and follows no link there, so each start "
                          "checks the balances on its own. The link is not VQ Store's: see who made it and remove it.")
        .arg(gCheckLockLink);
}

bool balancesAddUp(db::Connection& c)
{
    gCheckLockLink.clear();
    if (c.engine() == db::Engine::Sqlite && c.transactionLevel() == 0
        && c.tableExists(QLatin1String(kBalanceCheckTable)))
        if (const std::optional<CheckRow> seen = readCheckRow(c))
            return sharedBalancesAddUp(c, *seen);
    return balanceDifferences(c).isEmpty();
}

namespace {

// The whole check: one statement, the lines and the kept rows as of one
// moment, whatever saves go on.
QList<BalanceKey> readDifferences(db::Connection& c)
{
    QList<BalanceKey> out;
    if (c.engine() == db::Engine::Sqlite)
        return sqliteCheck(c, false).keys;
    QElapsedTimer took;
    took.start();
    // Outside a transaction (whose own writes other links would not see).
    if (pg(c) && c.transactionLevel() == 0)
        if (std::optional<QList<BalanceKey>> keys = splitDifferences(c)) {
            ++gWholeChecks;
            noteFound(c, *keys, took.elapsed());
            return *keys;
        }
    // PostgreSQL, for this statement only: room for the keys' sums in memory
    // (a hash of them rather than a sort of every line on disk), and up to
    // six workers for the scan and the sums, however small the server
    // judges the ledger (past six the leader's merge of their sums is what
    // takes the time). A server set for more keeps its own.
    // No compiling of the statement: its cost is far past the server's JIT
    // threshold, and compiling its many expressions takes longer than the
    // little it saves on a million lines. The connection's own settings are
    // put back after it.
    const QStringList names{QStringLiteral("work_mem"), QStringLiteral("max_parallel_workers_per_gather"),
                            QStringLiteral("min_parallel_table_scan_size"), QStringLiteral("jit")};
    QStringList before;
    if (pg(c)) {
        db::Cursor rs(c, QStringLiteral("select current_setting('work_mem'), current_setting('max_parallel_workers_per_gather'), "
                                        "current_setting('min_parallel_table_scan_size'), current_setting('jit'), "
                                        "set_config('work_mem', '64MB', false), set_config('max_parallel_workers_per_gather', "
                                        "greatest(current_setting('max_parallel_workers_per_gather')::int, 6)::text, false), "
                                        "set_config('min_parallel_table_scan_size', '64kB', false), set_config('jit', 'off', false)"));
        if (rs.next())
            for (int i = 0; i < names.size(); ++i)
                before << rs.value(i).toString();
    }
    const auto restore = [&] {
        for (int i = 0; i < before.size(); ++i)
            c.execute(QStringLiteral("select set_config(?, ?, false)"), {names[i], before[i]});
    };
    try {
        ++gWholeChecks;
        db::Cursor rs(c, differencesSql(c));
        while (rs.next())
            out << BalanceKey{common::toText(rs.value(0)), common::toText(rs.value(1)), common::toText(rs.value(2)),
                              common::toText(rs.value(3))};
    } catch (...) {
        // In a transaction the statement's failure has aborted, the settings
        // go back with it.
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
    noteFound(c, out, took.elapsed());
    return out;
}

} // namespace

QList<BalanceKey> balanceDifferences(db::Connection& c)
{
    // PostgreSQL: a start that found differences reading beside the other
    // starts, then took the turn to mend, has them still.
    if (pg(c) && gFound.conn == &c)
        if (const auto found = foundStill(c))
            return *found;
    return readDifferences(c);
}

QList<BalanceKey> differencesToMend(db::Connection& c)
{
    std::optional<QList<BalanceKey>> found;
    if (gFound.conn == &c)
        found = foundStill(c);
    gFound = Found{};
    return found ? *found : readDifferences(c);
}

} // namespace posting
