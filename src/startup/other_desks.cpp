#include "startup/other_desks.h"

#include "common/asidelink.h"
#include "common/readonlyquery.h"
#include "startup/schema_version.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StallGuard.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

namespace first {

namespace {

const QString kSource = QStringLiteral("first::requireNoOtherDesks");

static_assert(db::kSessionStoreVersion == kSchemaVersion, "the sessions' names carry the store version this release builds");

[[noreturn]] void refuse(int from, const QString& who)
{
    throw vb::Error(vb::err::OperationNotAllowed,
                    QStringLiteral("The database is at schema version %1 and this program brings it forward to %2 only "
                                   "when no other desk is connected; connected now: %3. Close VQ Store on every other "
                                   "desk (and any script or tool connected to the database), then start again. "
                                   "Nothing was changed.")
                        .arg(from)
                        .arg(kSchemaVersion)
                        .arg(who),
                    kSource);
}

// The other sessions of the database that may be this store's desks.
void refuseOtherSessions(db::Connection& c, int from)
{
    const QString sql = QStringLiteral(
        "select count(*), string_agg(distinct coalesce(nullif(a.application_name, ''), a.usename::text, 'a session'), "
        "', ') from pg_stat_activity a where a.datname = current_database() and a.pid <> pg_backend_pid() "
        "and a.backend_type = 'client backend' and a.usename is distinct from ? "
        // This release's sessions of another schema, by the name it gives
        // them (a session of an earlier release is counted, however named).
        "and not (a.application_name ~ ? and a.application_name <> ?) "
        // A desk's watch over its own long statement: the desk itself counts.
        "and a.application_name is distinct from ? "
        // Starts of this program waiting for the store's bootstrap lock.
        "and not exists (select 1 from pg_locks l where l.pid = a.pid and l.locktype = 'advisory' "
        "and not l.granted and l.classid = 22097 and l.objsubid = 2)");
    // A session just closed leaves the list a moment later: asked again for
    // up to two seconds before the upgrade is refused.
    for (int tries = 0;; ++tries) {
        db::Cursor rs(c, sql, {common::kReaderRole, db::sessionNamePattern(), sessionName(c), QString::fromLatin1(db::detail::kWatchSessionName)});
        if (!rs.next() || rs.value(0).toLongLong() == 0)
            return;
        if (tries >= 10) {
            refuse(from, QStringLiteral("%1 session(s): %2").arg(rs.value(0).toLongLong()).arg(rs.value(1).toString()));
        }
        QThread::msleep(200);
    }
}

// In WAL mode every connection holds a shared lock on the file's shared
// range for as long as it is open. Asked on a descriptor of its own, which
// stays open: closing one would drop this program's own locks on the file.
bool otherProcessHasFile(const QString& path)
{
    static QHash<QString, int> opened;
    int fd = opened.value(path, -1);
    if (fd < 0) {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        opened.insert(path, fd);
    }
    constexpr off_t kPendingByte = 0x40000000, kSharedFirst = kPendingByte + 2, kSharedSize = 510;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kSharedFirst;
    lock.l_len = kSharedSize;
    if (::fcntl(fd, F_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

} // namespace

QString sessionName(db::Connection& c)
{
    return c.scalar(QStringLiteral("select current_setting('application_name')")).toString();
}

void requireNoOtherDesks(db::Connection& c, int from)
{
    if (c.engine() == db::Engine::Postgres) {
        // The program's own link aside (the reports') is closed while the
        // others are counted, and made ready again after.
        common::closeAsideLink();
        refuseOtherSessions(c, from);
        common::keepAsideLinkReady(c.params());
        return;
    }
    if (c.engine() == db::Engine::Sqlite && otherProcessHasFile(c.params().database))
        refuse(from, QStringLiteral("another program has the database file open"));
}

} // namespace first
