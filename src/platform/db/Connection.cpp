#include "platform/db/Connection.h"
#include "platform/db/OpenTransactions.h"

#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include "platform/db/StallGuard.h"
#include "platform/db/TextCompare.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <QSet>
#include <sqlite3.h>
#include "platform/db/StatementGuard.h"
#include <fcntl.h>
#include <unistd.h>
#include <vqtext.h>
#include <vqtext_sqlite.h>
#include "platform/db/BlankTrim.h"
#include "platform/db/OwnRows.h"

namespace db {

using detail::StallGuard;
using detail::throwDb;

namespace {

const QString kSource = QStringLiteral("db::Connection");

// key=value pairs of a connection text; names lower case, later ones win.
QHash<QString, QString> parseAttributes(const QString& attrs)
{
    QHash<QString, QString> out;
    for (const QString& part : attrs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    return out;
}

QString firstOf(const QHash<QString, QString>& a, std::initializer_list<const char*> names, const QString& attrs)
{
    // "later values win" also across synonyms: take the one written last.
    qsizetype bestPos = -1;
    QString best;
    for (const char* n : names) {
        const auto it = a.find(QString::fromLatin1(n));
        if (it == a.end())
            continue;
        const QRegularExpression re(QStringLiteral("(^|;)\\s*%1\\s*=").arg(QRegularExpression::escape(QString::fromLatin1(n))),
                                    QRegularExpression::CaseInsensitiveOption);
        qsizetype pos = -1;
        auto m = re.globalMatch(attrs);
        while (m.hasNext())
            pos = m.next().capturedStart();
        if (pos >= bestPos) {
            bestPos = pos;
            best = it.value();
        }
    }
    return best;
}

std::atomic<int> g_connectionCounter{0};

const QString kLinkLostSource = QStringLiteral("db::Connection.link");

// Empty when the session quotes text the standard way; otherwise why not.
QString pgSessionProblem(const QSqlDatabase& d, const QString& options)
{
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SHOW standard_conforming_strings")) || !q.next())
        return detail::errorText(q.lastError());
    if (q.value(0).toString().trimmed().compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The database server does not keep standard_conforming_strings on for this "
                              "connection; quoted text would not be read safely, so the program will not use it.");
    // A schema named first on the search path that is missing (or closed to
    // this role) leaves the next one current: public, where a store keeps
    // its own tables. Those would be read and written as the company's.
    static const QRegularExpression first(QStringLiteral("search_path=([A-Za-z_][A-Za-z0-9_]*)"));
    const QString schema = first.match(options).captured(1);
    if (!schema.isEmpty()) {
        if (!q.exec(QStringLiteral("SELECT coalesce(current_schema(), '')")) || !q.next())
            return detail::errorText(q.lastError());
        if (q.value(0).toString().compare(schema, Qt::CaseInsensitive) != 0)
            return QStringLiteral("The schema %1 is not on the database server, or this login may not use it; the "
                                  "program will not open the tables of another schema in its place.")
                .arg(schema.toLower());
    }
    return QString();
}

// A read that may run again after the link was restored: one SELECT that
// writes nothing.
bool isPlainRead(const QString& sql)
{
    static const QRegularExpression read(QStringLiteral("^\\s*select\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writes(QStringLiteral("\\b(into|for\\s+update|nextval|setval|pg_advisory\\w*)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return read.match(sql).hasMatch() && !writes.match(sql).hasMatch() && !sql.contains(QLatin1Char(';'));
}

// A session setting that changes no table and no table a name stands for:
// the memory, planner and timeout settings a report or a save sets (SET and
// RESET on PostgreSQL, except the search path, the schema, the role and
// RESET ALL; SQLite's cache, memory and sync settings).
bool isTableNeutralSetting(const QString& word, const QString& sql)
{
    if (word == QLatin1String("set") || word == QLatin1String("reset")) {
        static const QRegularExpression name(
            QStringLiteral("^\\s*(?:set|reset)\\s+(?:(?:session|local)\\s+)?([a-z_][\\w.]*)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> moving = {QStringLiteral("search_path"), QStringLiteral("schema"),
                                             QStringLiteral("role"), QStringLiteral("authorization"),
                                             QStringLiteral("session"), QStringLiteral("all")};
        const QString setting = name.match(sql).captured(1).toLower();
        return !setting.isEmpty() && !moving.contains(setting);
    }
    if (word == QLatin1String("pragma")) {
        static const QRegularExpression name(QStringLiteral("^\\s*pragma\\s+(?:\\w+\\.)?(\\w+)\\s*(?:=|\\(|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> neutral = {
            QStringLiteral("cache_size"),   QStringLiteral("cache_spill"),   QStringLiteral("temp_store"),
            QStringLiteral("mmap_size"),    QStringLiteral("threads"),       QStringLiteral("busy_timeout"),
            QStringLiteral("synchronous"),  QStringLiteral("soft_heap_limit"), QStringLiteral("hard_heap_limit"),
            QStringLiteral("analysis_limit"), QStringLiteral("wal_autocheckpoint"), QStringLiteral("automatic_index"),
            QStringLiteral("wal_checkpoint")};
        return neutral.contains(name.match(sql).captured(1).toLower());
    }
    return word == QLatin1String("show");
}

// True unless the statement only reads or writes rows or sets a setting that
// changes no table: what else it does may change the columns of a table.
bool mayChangeTables(const QString& sql)
{
    static const QRegularExpression first(QStringLiteral("^\\s*(\\w+)"));
    static const QRegularExpression into(QStringLiteral("\\binto\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString word = first.match(sql).captured(1).toLower();
    if (sql.contains(QLatin1Char(';')))
        return true;
    if (word == QLatin1String("select") || word == QLatin1String("with"))
        return into.match(sql).hasMatch();   // select ... into makes a table
    if (isTableNeutralSetting(word, sql))
        return false;
    return word != QLatin1String("insert") && word != QLatin1String("update") && word != QLatin1String("delete");
}

void useWriteAheadLog(sqlite3* h)
{
    // A commit appends to the log and syncs it once, where a rollback journal
    // is created, synced and deleted at every commit; readers and the one
    // writer no longer wait for each other. Every program on this machine
    // that opens the file sees each commit at once. The log lives in shared
    // memory beside the file, so the file is shared by programs of one
    // machine only (sharing over a network is the server database's job).
    // A synced log survives a crash of the program and a power cut alike.
    // A file that cannot take the log (a read-only folder) keeps its journal.
    if (!h)
        return;
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // Reports read hundreds of thousands of ledger rows: mapped pages are
    // read in place instead of being copied into the page cache one by one.
    sqlite3_exec(h, "PRAGMA mmap_size=536870912", nullptr, nullptr, nullptr);
}

// SQLite's advice for a connection that ends: the tables whose indexes its
// statements weighed and that have no statistics (or have grown many times
// since theirs) are analysed, a bounded sample of each index, so that a
// store filled by saves alone does not keep the planner's guesses (which
// seek a stock's lines by the store alone). Only a connection that changed
// rows: one that only read (a backup's copy being checked) leaves the file
// as it found it. A desk writing meanwhile is not waited for long: the next
// close tries again.
void takeAdvisedStatistics(sqlite3* h)
{
    if (!h || sqlite3_total_changes(h) == 0)
        return;
    detail::waitForWriter(h, 200);
    sqlite3_exec(h, "PRAGMA analysis_limit=1000", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA optimize", nullptr, nullptr, nullptr);
}

// A statement inside a transaction, and every change under a nested level's
// savepoint, keeps the first copy of each page it changes in a statement
// journal: held in memory up to SQLite's own 64 KiB and in a temporary file
// past that, two writes for each of a save's hundreds of pages. With
// temporary storage in memory a transaction keeps that journal wholly in
// memory (the spill size itself is left alone: with a larger one SQLite 3.40
// refused a statement whose journal outgrew it, "database or disk is full").
// Temporary tables and large sorts are then held in memory too. Set as the
// link opens: a change of the setting drops the link's temporary tables.
void keepTemporaryInMemory(sqlite3* h)
{
    if (h)
        sqlite3_exec(h, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
}

// A new database file is made empty, readable by its owner only, before
// SQLite opens it: its log and shared-memory files take the same mode.
void createPrivateFile(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

ConnectParams ConnectParams::fromAttributes(const QString& kind, const QString& attrs)
{
    ConnectParams p;
    const QString k = kind.trimmed().toUpper();
    const auto a = parseAttributes(attrs);
    if (k == QLatin1String("SQLITE")) {
        p.engine = Engine::Sqlite;
        QString file = firstOf(a, {"dbq", "database", "data source"}, attrs);
        if (!file.isEmpty() && QDir::isRelativePath(file))
            file = QDir(sys::programFolder()).filePath(file);
        p.database = file;
        p.user = firstOf(a, {"uid", "user"}, attrs);
        p.password = firstOf(a, {"pwd", "password"}, attrs);
    } else if (k == QLatin1String("PGSQL")) {
        p.engine = Engine::Postgres;
        p.host = firstOf(a, {"server", "host"}, attrs);
        const QString port = firstOf(a, {"port"}, attrs);
        p.port = port.toInt();
        p.database = firstOf(a, {"database", "dbname"}, attrs);
        p.user = firstOf(a, {"uid", "user"}, attrs);
        p.password = firstOf(a, {"pwd", "password"}, attrs);
        const QString schema = firstOf(a, {"schema"}, attrs);
        if (!schema.isEmpty()) {
            // The name goes into the server's options text: allow only a plain identifier.
            if (!detail::isIdentifier(schema))
                throw vb::Error(vb::err::DbFailure, QStringLiteral("Invalid schema name: %1").arg(schema), kSource);
            p.options = QStringLiteral("options='-c search_path=%1,public'").arg(schema);
        } else {
            // The store lives in public: a schema named after the login
            // (which the desks' role may make, for companies) must not come
            // first and stand for the store's tables.
            p.options = QStringLiteral("options='-c search_path=public'");
        }
    } else {
        p.engine = Engine::Odbc;
        p.odbcConnectionString = attrs;
    }
    return p;
}

namespace {
// Every live connection of the process, so that the dialog guard of the
// tests can tell whether a window would come up inside a transaction.
std::mutex g_liveMutex;
QSet<const Connection*>& liveConnections()
{
    static QSet<const Connection*> live;
    return live;
}

static_assert(kKeyCheckAbsolute == VQTEXT_KEY_CHECK_ABS && kKeyCheckRelative == VQTEXT_KEY_CHECK_REL);

// The text collation and the start's balance check (vqtext.h), written once
// for the program and the sqlite3 shell's extension.
bool registerSqliteFunctions(sqlite3* h)
{
    return h && vqtext_register(h) == SQLITE_OK;
}
} // namespace

Connection::Connection()
    : m_name(QStringLiteral("vqdb_%1").arg(g_connectionCounter.fetch_add(1)))
{
    std::lock_guard lock(g_liveMutex);
    liveConnections().insert(this);
}

Connection::~Connection()
{
    {
        std::lock_guard lock(g_liveMutex);
        liveConnections().remove(this);
    }
    close();
}

int openTransactions()
{
    std::lock_guard lock(g_liveMutex);
    int n = 0;
    for (const Connection* c : liveConnections())
        if (c->transactionLevel() > 0)
            ++n;
    return n;
}

namespace {

const QString kThreadSource = QStringLiteral("db::Connection.thread");
std::mutex g_threadHandlerMutex;
Connection::ThreadMisuseHandler g_threadHandler;

QString threadName(Qt::HANDLE h)
{
    return QStringLiteral("0x%1").arg(quintptr(h), 0, 16);
}

} // namespace

bool Connection::threadMisuseError(const vb::Error& e)
{
    return e.source() == kThreadSource;
}

Connection::ThreadMisuseHandler Connection::setThreadMisuseHandler(ThreadMisuseHandler handler)
{
    std::lock_guard lock(g_threadHandlerMutex);
    std::swap(g_threadHandler, handler);
    return handler;
}

void Connection::checkThread() const
{
    const Qt::HANDLE here = QThread::currentThreadId();
    if (here == m_thread || !m_thread)
        return;
    const QString what = QStringLiteral("The database link %1 was opened on thread %2 and used on thread %3: a link "
                                        "serves only the thread that opened it, and work on another thread opens a "
                                        "link of its own.")
                             .arg(m_name, threadName(m_thread), threadName(here));
    ThreadMisuseHandler handler;
    {
        std::lock_guard lock(g_threadHandlerMutex);
        handler = g_threadHandler;
    }
    if (handler)
        handler(what);
    throw vb::Error(vb::err::DbFailure, what, kThreadSource);
}

QSqlDatabase Connection::db() const
{
    checkThread();
    return QSqlDatabase::database(m_name, false);
}

sqlite3* Connection::sqliteHandle() const
{
    return m_params.engine == Engine::Sqlite && isOpen() ? detail::sqliteHandle(db()) : nullptr;
}

QSqlDatabase Connection::database() const
{
    return db();
}

void Connection::open(const ConnectParams& params)
{
    close();
    m_params = params;
    m_transactionLevel = 0;
    m_statementSavepoint = false;
    m_pgTextMode = 0;
    m_pgTextOid = -1;
    m_pgVqtext = -1;
    m_linkLost = false;
    m_transactionLost = false;
    m_stalled = false;
    m_lostReason.clear();
    QString driver;
    switch (params.engine) {
    case Engine::Sqlite: driver = QStringLiteral("QSQLITE"); break;
    case Engine::Postgres: driver = QStringLiteral("QPSQL"); break;
    case Engine::Odbc: driver = QStringLiteral("QODBC"); break;
    }
    const bool sqliteReadOnly = params.engine == Engine::Sqlite
                                && params.options.contains(QLatin1String("QSQLITE_OPEN_READONLY"), Qt::CaseInsensitive);
    if (params.engine == Engine::Sqlite && !sqliteReadOnly)
        createPrivateFile(params.database);
    QString error;
    m_thread = QThread::currentThreadId();
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(driver, m_name);
        if (!d.isValid()) {
            error = QStringLiteral("The database driver %1 is not available").arg(driver);
        } else {
            if (params.engine == Engine::Odbc) {
                // Qt's driver puts "DSN=" before any text that names no driver
                // or server: a text that begins with its own "DSN=" goes
                // without it, or the driver would look for "DSN=DSN=...".
                QString text = params.odbcConnectionString.trimmed();
                if (text.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive)
                    && !text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
                    && !text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
                    && !text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
                    text = text.mid(4);
                d.setDatabaseName(text);
            } else {
                d.setDatabaseName(params.database);
                if (!params.host.isEmpty())
                    d.setHostName(params.host);
                if (params.port > 0)
                    d.setPort(params.port);
            }
            const QString options = driverOptions(params);
            if (!options.isEmpty())
                d.setConnectOptions(options);
            const bool ok = params.user.isEmpty() ? d.open() : d.open(params.user, params.password);
            if (!ok)
                error = detail::errorText(d.lastError());
            else if (params.engine == Engine::Sqlite) {
                if (!registerSqliteFunctions(detail::sqliteHandle(d)))
                    error = QStringLiteral("Cannot register the text collation on the SQLite connection");
            } else if (params.engine == Engine::Postgres) {
                watch();
                error = pgSessionProblem(d, params.options);
            }
        }
    }
    if (!error.isEmpty()) {
        unwatch();
        QSqlDatabase::removeDatabase(m_name);
        throw vb::Error(vb::err::DbFailure, error.isEmpty() ? QStringLiteral("Cannot open the database") : error, kSource);
    }
    applyTimeout();
    if (params.engine == Engine::Sqlite && !sqliteReadOnly) {
        keepTemporaryInMemory(detail::sqliteHandle(db()));
        useWriteAheadLog(detail::sqliteHandle(db()));
    }
    detail::guardOpened(*this);
}

void Connection::watch()
{
    unwatch();
    if (m_params.engine != Engine::Postgres)
        return;
    m_link = detail::watchLink(db(),
                               detail::pingText(m_params.host, m_params.port, m_params.database, m_params.user,
                                                detail::kPingSeconds),
                               detail::watcherText(m_params.host, m_params.port, m_params.database, m_params.user,
                                                   m_params.password, detail::kPingSeconds),
                               m_answerLimit, serverLimit());
}

void Connection::unwatch()
{
    detail::unwatchLink(m_link);
    m_link = 0;
}

void Connection::markStalled()
{
    spendPrepared();
    unwatch();
    m_linkLost = true;
    m_lostReason = QStringLiteral("the server stopped answering");
    m_stalled = true;
    if (m_transactionLevel > 0)
        m_transactionLost = true;
    m_statementSavepoint = false;
    m_knownColumns.clear();
}

QString sessionNameFor(const QString& schema)
{
    return QStringLiteral("VQ Store %1 (version %2)").arg(schema).arg(kSessionStoreVersion);
}

QString sessionNamePattern()
{
    return QStringLiteral("^VQ Store [A-Za-z0-9_]+ \\(version %1\\)$").arg(kSessionStoreVersion);
}

QString Connection::driverOptions(const ConnectParams& params)
{
    if (params.engine != Engine::Postgres)
        return params.options;
    QStringList parts;
    for (const QString& part : params.options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    const auto nameOf = [](const QString& part) { return part.section(QLatin1Char('='), 0, 0).trimmed().toLower(); };
    // Quotes double their backslashes when this is off: a quote escaped the
    // way this program escapes could then end the literal. Given last, so
    // it wins over the caller's options and the database's own setting.
    const QString conforming = QStringLiteral("-c standard_conforming_strings=on");
    bool merged = false;
    for (QString& part : parts) {
        if (nameOf(part) != QLatin1String("options"))
            continue;
        QString value = part.section(QLatin1Char('='), 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        part = QStringLiteral("options='%1 %2'").arg(value.trimmed(), conforming);
        merged = true;
    }
    if (!merged)
        parts << QStringLiteral("options='%1'").arg(conforming);
    // A server or network that dies answers nothing: keepalives notice an
    // idle link, the user timeout a statement sent and never acknowledged.
    const std::pair<const char*, const char*> defaults[] = {
        {"keepalives", "1"}, {"keepalives_idle", "10"}, {"keepalives_interval", "5"}, {"keepalives_count", "3"},
        {"tcp_user_timeout", "25000"}, {"connect_timeout", "15"},
    };
    for (const auto& [name, value] : defaults) {
        const QString n = QString::fromLatin1(name);
        if (std::none_of(parts.begin(), parts.end(), [&](const QString& p) { return nameOf(p) == n; }))
            parts << n + QLatin1Char('=') + QString::fromLatin1(value);
    }
    // The session says whose it is: the program and the schema it works in
    // (an upgrade of one store waits for its own desks, not another's).
    if (std::none_of(parts.begin(), parts.end(), [&](const QString& p) { return nameOf(p) == QLatin1String("application_name"); })) {
        static const QRegularExpression path(QStringLiteral("search_path=([A-Za-z0-9_]+)"));
        const QRegularExpressionMatch m = path.match(params.options);
        parts << QStringLiteral("application_name='%1'").arg(sessionNameFor(m.hasMatch() ? m.captured(1) : QStringLiteral("public")));
    }
    return parts.join(QLatin1Char(';'));
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // Also where another thread lets the link go: Qt then hands out no
        // open handle, and the name is given up all the same.
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen()) {
            if (m_transactionLevel > 0) {
                try {
                    while (m_transactionLevel > 0)
                        rollbackTrans();
                } catch (...) {
                    m_transactionLevel = 0;
                    m_statementSavepoint = false;
                }
            }
            spendPrepared();
            unwatch();
            if (m_params.engine == Engine::Sqlite
                && !m_params.options.contains(QLatin1String("QSQLITE_OPEN_READONLY"), Qt::CaseInsensitive))
                takeAdvisedStatistics(detail::sqliteHandle(d));
            d.close();
        }
    }
    spendPrepared();
    unwatch();
    QSqlDatabase::removeDatabase(m_name);
    // The driver is gone: these release nothing on any server.
    m_spent.clear();
    m_knownColumns.clear();
    m_transactionLevel = 0;
    m_statementSavepoint = false;
    m_linkLost = false;
    m_transactionLost = false;
    m_stalled = false;
}

bool Connection::isOpen() const
{
    // A lost link keeps the connection open: its next statement reconnects.
    // So does one the watchdog cut, or one that broke under a query sent
    // past the statement runner, which the server's driver now takes for
    // closed: only close() closes a server connection.
    return QSqlDatabase::contains(m_name)
           && (m_linkLost || m_params.engine == Engine::Postgres || db().isOpen() || detail::linkCut(m_link));
}

int Connection::serverLimit() const
{
    if (m_params.engine != Engine::Postgres)
        return 0;
    return m_commandTimeout > 0 ? m_commandTimeout + 5 : 0;
}

void Connection::setAnswerLimit(int seconds)
{
    m_answerLimit = seconds > 0 ? seconds : kDefaultAnswerLimit;
    detail::setLinkLimits(m_link, m_answerLimit, serverLimit());
}

bool Connection::linkLostError(const vb::Error& e)
{
    return e.source() == kLinkLostSource;
}

void Connection::throwLinkLost(const QString& reason, bool mayHaveRun)
{
    QString text;
    if (mayHaveRun) {
        // Sent to a server that stopped answering: when it goes on, it
        // still carries out what it was sent, a commit or a lone write.
        text = QStringLiteral("The connection to the database server was lost before the server confirmed the last "
                              "action");
        const QString why = reason.isEmpty() ? m_lostReason : reason;
        if (!why.isEmpty())
            text += QStringLiteral(" (") + why + QLatin1Char(')');
        text += QStringLiteral(". It may still be saved when the server is back: look for it before doing it again.");
    } else if (m_linkLost) {
        text = QStringLiteral("The connection to the database server was lost and cannot be made again now");
        const QString why = reason.isEmpty() ? m_lostReason : reason;
        if (!why.isEmpty())
            text += QStringLiteral(" (") + why + QLatin1Char(')');
        text += QStringLiteral(". The last action did not complete; please try it again when the server is back.");
    } else {
        text = QStringLiteral("The connection to the database server was lost and has been made again. "
                              "The last action did not complete; please do it again.");
    }
    throw vb::Error(vb::err::DbFailure, text, kLinkLostSource);
}

bool Connection::restoreLink()
{
    if (!QSqlDatabase::contains(m_name))
        return false;
    if (m_transactionLevel > 0)
        m_transactionLost = true;   // the server rolled it back with the old link
    m_statementSavepoint = false;
    m_knownColumns.clear();
    spendPrepared();
    unwatch();
    QSqlDatabase d = db();
    d.close();
    bool ok = m_params.user.isEmpty() ? d.open() : d.open(m_params.user, m_params.password);
    QString problem = ok ? QString() : detail::errorText(d.lastError());
    if (ok && m_params.engine == Engine::Postgres) {
        watch();
        problem = pgSessionProblem(d, m_params.options);
        ok = problem.isEmpty();
        if (!ok) {
            unwatch();
            d.close();
        }
    }
    m_linkLost = !ok;
    m_lostReason = problem;
    if (ok)
        m_stalled = false;
    if (ok) {
        m_pgTextOid = -1;
        applyTimeout();
    }
    return ok;
}

void Connection::checkLink()
{
    if (!m_linkLost && detail::linkCut(m_link)) {
        // Cut under a call that does not report (the driver releasing a
        // prepared statement): this action fails as the one cut would have.
        markStalled();
        throwLinkLost();
    }
    bool tried = false;
    if (!m_linkLost && m_params.engine == Engine::Postgres && QSqlDatabase::contains(m_name) && !db().isOpen()) {
        // Broken under a query sent past the runner: lost as under any
        // statement, and made again before anything more is sent on it.
        m_linkLost = true;
        m_lostReason.clear();
        restoreLink();
        tried = true;
    }
    if (m_transactionLost)
        throwLinkLost();
    if (m_linkLost && (tried || !restoreLink()))
        throwLinkLost();
}

bool Connection::noteFailure()
{
    // Only a server link can break under the program; SQLite's file cannot.
    if (m_params.engine != Engine::Postgres)
        return false;
    if (m_linkLost)
        return true;
    if (detail::linkCut(m_link)) {
        markStalled();
        return true;
    }
    if (db().isOpen()) {
        // A server that answers with an error (a transaction already
        // aborted, say) is still there; only a failure without the server's
        // own error code means the link is gone.
        QSqlQuery probe(db());
        if (probe.exec(QStringLiteral("SELECT 1")) || !probe.lastError().nativeErrorCode().isEmpty())
            return false;
    }
    m_linkLost = true;
    m_lostReason.clear();
    restoreLink();
    return true;
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = std::max(0, seconds);
    if (isOpen())
        applyTimeout();
    detail::setLinkLimits(m_link, m_answerLimit, serverLimit());
}

void Connection::applyTimeout()
{
    switch (m_params.engine) {
    case Engine::Sqlite:
        // Waiting for another writer is what a timeout means on a file database.
        detail::waitForWriter(detail::sqliteHandle(db()), m_commandTimeout * 1000);
        break;
    case Engine::Postgres: {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        // Kept prepared statements are planned for each run's own values,
        // as a statement prepared afresh is, never with one generic plan.
        q.exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
        q.exec(QStringLiteral("SET statement_timeout = %1").arg(qlonglong(m_commandTimeout) * 1000));
        detail::guardSession(q);
        break;
    }
    case Engine::Odbc:
        break;
    }
}

void detail::runQuery(Connection& conn, QSqlQuery& q, const QString& sql, const QVariantList& binds,
                      std::optional<Connection::PreparedQuery>* reuse)
{
    if (!conn.isOpen())
        throw vb::Error(vb::err::OperationNotAllowed, QStringLiteral("Operation is not allowed when the object is closed."), kSource);
    conn.checkLink();
    detail::guardStatement(sql);
    if (const auto& observe = conn.statementObserver())
        observe(sql, binds);
    const bool mayRetry = conn.transactionLevel() == 0 && isPlainRead(sql);
    for (int pass = 0;; ++pass) {
        try {
            runOnce(conn, q, sql, binds, reuse);
            return;
        } catch (const vb::Error&) {
            if (!conn.noteFailure())
                throw;
            // The link broke under this statement and has been opened again
            // where the server answers: a read runs once more, nothing else.
            if (!mayRetry || pass > 0 || conn.linkLost())
                conn.throwLinkLost(QString(), conn.stalled() && conn.transactionLevel() == 0 && !isPlainRead(sql));
            const bool forwardOnly = q.isForwardOnly();
            q = QSqlQuery(conn.database());
            q.setForwardOnly(forwardOnly);
            if (reuse)
                reuse->reset();
        }
    }
}

namespace {

// A PostgreSQL statement cancelled (57014) in the program's words: by the
// server at its statement timeout, by the watchdog past the link's limit,
// or by another session; empty for any other error. The server's words go
// with it as its detail.
QString cancelledWords(Connection& conn, const QSqlError& e, qint64 ms, bool watchCancelled)
{
    if (conn.engine() != Engine::Postgres || e.nativeErrorCode() != QLatin1String("57014"))
        return {};
    const QString after = QString::number(double(ms) / 1000.0, 'f', 1);
    const QString again =
        QStringLiteral("Nothing it did was kept. Try it again; if it is stopped again, the server is too busy or "
                       "another session holds what the statement needs: ask the database administrator to look at what "
                       "runs on the server (pg_stat_activity) first.");
    if (detail::errorText(e).contains(QLatin1String("statement timeout"), Qt::CaseInsensitive))
        return QStringLiteral("The database server stopped the last statement after %1 s, at its limit for one statement "
                              "(the statement timeout%2). %3")
            .arg(after,
                 conn.commandTimeout() > 0 ? QStringLiteral(" of this connection, %1 s").arg(conn.commandTimeout()) : QString(),
                 again);
    if (watchCancelled)
        return QStringLiteral("VQ Store stopped the last statement after %1 s: it ran past this connection's limit of %2 s "
                              "(the server's statement timeout and five seconds more), and the server, which still "
                              "answers, had not ended it, so VQ Store asked the server to cancel it. The connection is "
                              "kept. %3")
            .arg(after)
            .arg(conn.serverLimit())
            .arg(again);
    return QStringLiteral("The last statement was stopped on the database server after %1 s by a cancel request from "
                          "another session (an administrator's pg_cancel_backend, say). Nothing it did was kept. Try it "
                          "again.")
        .arg(after);
}

} // namespace

void detail::runOnce(Connection& conn, QSqlQuery& q, const QString& sql, const QVariantList& binds,
                     std::optional<Connection::PreparedQuery>* reuse)
{
    QElapsedTimer ran;
    ran.start();
    const long long cancels = detail::cancelsAsked(conn.watchedLink());
    // On PostgreSQL a failed statement would spoil the whole transaction;
    // SQL Server and SQLite keep the transaction usable, so fence each
    // statement with a savepoint there. The savepoint of a statement that
    // went through is released in the same round trip as the next one is
    // taken (or by the end of its transaction level).
    const bool fence = conn.engine() == Engine::Postgres && conn.transactionLevel() > 0 && conn.fencesStatements();
    QSqlDatabase d = conn.database();
    StallGuard guard(conn.watchedLink());
    const bool changesTables = mayChangeTables(sql);
    if (changesTables) {
        conn.forgetColumns();
        conn.dropPrepared();
    }
    if (fence) {
        QSqlQuery sp(d);
        const bool held = conn.statementSavepointOpen();
        conn.setStatementSavepointOpen(false);
        if (!sp.exec(held ? QStringLiteral("RELEASE SAVEPOINT vq_stmt; SAVEPOINT vq_stmt")
                          : QStringLiteral("SAVEPOINT vq_stmt")))
            throwDb(sp.lastError());
    }
    bool ok;
    QString text = conn.trimsTrailingBlanks() ? trimComparedLiterals(sql) : sql;
    // A site's table inheriting the ledger holds rows no save wrote: the
    // program's statements read and write its own table only.
    if (conn.engine() == Engine::Postgres && !ownRowsOnlyTables().isEmpty())
        text = ownRowsOnly(text, ownRowsOnlyTables());
    QSqlQuery* run = &q;
    if (binds.isEmpty()) {
        ok = q.exec(text);
    } else if (reuse && conn.engine() == Engine::Postgres) {
        for (int pass = 0;; ++pass) {
            reuse->emplace(conn, text, int(binds.size()));
            Connection::PreparedQuery& p = **reuse;
            run = &p.query();
            const bool kept = p.prepared();
            ok = kept || run->prepare(text);
            if (ok) {
                p.setPrepared();
                // Every mark is bound again: none keeps a value of the last use.
                for (int i = 0; i < binds.size(); ++i)
                    run->bindValue(i, conn.toBindValue(binds.at(i)));
                ok = run->exec();
            }
            if (ok)
                break;
            p.setFailed();
            // Another desk changed a table under a kept statement, whose
            // result would now differ ("cached plan must not change result
            // type"): the server refused it before running it. Nothing kept
            // is trusted any more; the statement is prepared afresh where
            // the failure has not spoilt a transaction.
            if (!kept || pass > 0 || run->lastError().nativeErrorCode() != QLatin1String("0A000"))
                break;
            conn.dropPrepared();
            if (conn.transactionLevel() > 0 && !fence)
                break;
            if (fence) {
                QSqlQuery r(d);
                if (!r.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vq_stmt")))
                    break;
            }
            reuse->reset();
        }
    } else {
        ok = q.prepare(text);
        if (ok) {
            for (const QVariant& v : binds)
                q.addBindValue(conn.toBindValue(v));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = run->lastError();
        if (fence) {
            QSqlQuery r(d);
            r.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vq_stmt; RELEASE SAVEPOINT vq_stmt"));
        } else if (run == &q && !binds.isEmpty() && conn.transactionSpoilt()) {
            // Its prepared statement is freed after the rollback, which the
            // server waits for; the caller's query is a fresh one.
            auto failed = std::make_unique<QSqlQuery>(d);
            const bool forwardOnly = q.isForwardOnly();
            failed->swap(q);
            q.setForwardOnly(forwardOnly);
            conn.releaseQuery(std::move(failed));
        }
        if (const QString words = cancelledWords(conn, e, ran.elapsed(), detail::cancelsAsked(conn.watchedLink()) > cancels);
            !words.isEmpty()) {
            vb::Error stopped(vb::err::DbFailure, words, QStringLiteral("db"));
            stopped.setDetail(detail::errorText(e));
            throw stopped;
        }
        throwDb(e);
    }
    if (fence)
        conn.setStatementSavepointOpen(true);
    if (changesTables)
        detail::guardTablesChanged(conn, sql);
}

namespace {

// PostgreSQL takes a Share lock on the table before it looks whether an
// index of "create index if not exists" is there, holding back every write
// of the table (the ledger's, say) until the transaction ends. Where the
// catalog already has the name in the table's schema, the statement would
// do nothing: it is not sent, and no lock is taken.
bool indexAlreadyThere(Connection& conn, const QString& sql, const QVariantList& binds)
{
    if (conn.engine() != Engine::Postgres || !binds.isEmpty())
        return false;
    static const QRegularExpression re(
        QStringLiteral("^\\s*create\\s+(?:unique\\s+)?index\\s+if\\s+not\\s+exists\\s+([a-z_][a-z0-9_$]*)\\s+on\\s+"
                       "(?:only\\s+)?((?:[a-z_][a-z0-9_$]*\\.)?[a-z_][a-z0-9_$]*)[\\s(][^;]*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return false;
    return conn
        .scalar(QStringLiteral("select count(*) from pg_catalog.pg_class i join pg_catalog.pg_class t "
                               "on t.relnamespace = i.relnamespace "
                               "where t.oid = to_regclass(cast(? as text)) and i.relname = left(lower(?), 63)"),
                {m.captured(2), m.captured(1)})
        .toLongLong() > 0;
}

} // namespace

long Connection::execute(const QString& sql, const QVariantList& binds)
{
    if (indexAlreadyThere(*this, sql, binds))
        return 0;
    QSqlQuery plain(db());
    std::optional<PreparedQuery> kept;
    detail::runQuery(*this, plain, sql, binds, &kept);
    QSqlQuery& q = kept ? kept->query() : plain;
    return q.isSelect() ? -1 : q.numRowsAffected();
}

Recordset Connection::openRecordset(const QString& sql, CursorType cursor, LockType lock, const QVariantList& binds)
{
    Recordset rs;
    rs.open(sql, *this, cursor, lock, binds);
    return rs;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery plain(db());
    plain.setForwardOnly(m_params.engine != Engine::Postgres);
    std::optional<PreparedQuery> kept;
    detail::runQuery(*this, plain, sql, binds, &kept);
    QSqlQuery& q = kept ? kept->query() : plain;
    if (q.isSelect() && q.next())
        return q.value(0);
    return {};
}

// ---- prepared queries kept per link ----

Connection::PreparedQuery::PreparedQuery(Connection& conn, const QString& sql, int binds)
    : m_conn(conn)
    , m_key(QString::number(binds) + QLatin1Char('\n') + sql)
    , m_link(conn.m_linkEpoch)
{
    const auto it = conn.m_kept.find(m_key);
    if (it != conn.m_kept.end()) {
        m_q = std::move(it->second.q);
        conn.m_kept.erase(it);
        m_prepared = true;
    } else {
        m_q = std::make_unique<QSqlQuery>(conn.database());
    }
}

Connection::PreparedQuery::~PreparedQuery()
{
    Connection& c = m_conn;
    if (!m_q)
        return;
    if (m_link != c.m_linkEpoch) {
        // Prepared on a link given up: releasing it would go to the new one.
        c.m_spent.push_back(std::move(m_q));
        return;
    }
    if (!m_prepared || m_failed || c.m_kept.count(m_key) > 0 || c.m_tablesChangedInTx) {
        c.releaseQuery(std::move(m_q));
        return;
    }
    m_q->finish();
    if (c.m_kept.size() >= kMaxKept) {
        auto oldest = c.m_kept.begin();
        for (auto it = c.m_kept.begin(); it != c.m_kept.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        StallGuard guard(c.m_link);
        c.m_kept.erase(oldest);
    }
    c.m_kept.emplace(m_key, KeptQuery{std::move(m_q), ++c.m_keptUses});
}

void Connection::dropPrepared()
{
    if (m_transactionLevel > 0)
        m_tablesChangedInTx = true;
    if (m_kept.empty())
        return;
    if (transactionSpoilt()) {
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            m_afterRollback.push_back(std::move(it->second.q));
        m_kept.clear();
        return;
    }
    StallGuard guard(m_link);
    m_kept.clear();
}

bool Connection::transactionSpoilt()
{
    if (m_params.engine != Engine::Postgres || m_transactionLevel == 0 || m_transactionLost || m_linkLost
        || !QSqlDatabase::contains(m_name))
        return false;
    return detail::pgTransactionSpoilt(db().driver());
}

void Connection::releaseQuery(std::unique_ptr<QSqlQuery> q)
{
    if (!q)
        return;
    if (transactionSpoilt()) {
        m_afterRollback.push_back(std::move(q));
        return;
    }
    StallGuard guard(m_link);
    q.reset();
}

void Connection::freeAfterRollback()
{
    if (m_afterRollback.empty() || transactionSpoilt())
        return;
    StallGuard guard(m_link);
    m_afterRollback.clear();
}

void Connection::spendPrepared()
{
    ++m_linkEpoch;
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        m_spent.push_back(std::move(it->second.q));
    m_kept.clear();
    for (auto& q : m_afterRollback)
        m_spent.push_back(std::move(q));
    m_afterRollback.clear();
}

GenericPlans::GenericPlans(Connection& conn)
    : m_conn(conn)
{
    if (conn.engine() != Engine::Postgres || conn.m_genericPlans)
        return;
    conn.execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    conn.m_genericPlans = m_set = true;
}

GenericPlans::~GenericPlans()
{
    if (!m_set)
        return;
    m_conn.m_genericPlans = false;
    // A transaction spoilt meanwhile puts the setting back when it rolls back.
    try {
        m_conn.execute(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    } catch (const vb::Error&) {
    }
}

QString textArrayLiteral(const QStringList& values)
{
    QStringList quoted;
    for (QString v : values) {
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

QVariant Connection::toBindValue(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return v;
    const int id = v.metaType().id();
    if (m_params.engine == Engine::Odbc) {
        if (id == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        return v;
    }
    switch (id) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (m_params.engine == Engine::Postgres && dt.time().msec() != 0)
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        // SQLite keeps every date in one text form so that they sort and compare.
        return m_params.engine == Engine::Sqlite ? v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                                                 : v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        if (m_params.engine == Engine::Sqlite)
            return v.toBool() ? 1 : 0;
        return v;
    case QMetaType::Char:
    case QMetaType::QChar:
        return v.toString();
    case QMetaType::QString:
        // Text loses its trailing blanks on citext (see BlankTrim.h); whether
        // it does is looked up once per connection.
        if (m_params.engine == Engine::Postgres && const_cast<Connection*>(this)->trimsTrailingBlanks()) {
            const QString t = v.toString();
            if (t.endsWith(QLatin1Char(' ')))
                return detail::trimTrailingBlanks(t);
        }
        return v;
    default:
        return v;
    }
}

} // namespace db
