#include "platform/db/StallGuard.h"

#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <libpq-events.h>
#include <libpq-fe.h>
#include <linux/tcp.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <vector>

namespace db::detail {

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// How long a ping may wait for the server (libpq's connect_timeout, whole
// seconds, at least 2), and how long before the answer limit it starts, so
// that a stalled server is given up at about the answer limit.
constexpr Ms kPingLead{5000};
constexpr Ms kPoll{250};
// A request that has waited this long (or a third of the time to the ping,
// when that is shorter) gets a second link of its own to the server, the
// watcher, over which the server is asked about it: a server too busy to
// take a new connection in time (a knock unanswered) still answers there
// while it works. Its making may wait for the server until the ping is due,
// at most kWatcherWait, and is not begun with less than kWatcherLeast left
// (libpq waits whole seconds, at least two).
constexpr Ms kWatchAfter{5000};
constexpr Ms kWatcherLeast{2000};
constexpr Ms kWatcherWait{10000};

// What the watcher learnt of the link's session.
enum class Asked { Working, Silent, Broken };

// Asks the server, over the watcher, whether the link's session is there;
// waits at most `wait` for the answer. Silent: the server said nothing in
// time; Broken: the watcher cannot be used (its link broken), which says
// nothing of the server.
Asked askWatcher(PGconn* w, int backend, Ms wait)
{
    if (!w || PQstatus(w) != CONNECTION_OK)
        return Asked::Broken;
    const QByteArray sql = "select exists (select 1 from pg_stat_activity where pid = " + QByteArray::number(backend) + ")";
    if (!PQsendQuery(w, sql.constData()))
        return Asked::Broken;
    const auto until = Clock::now() + wait;
    bool working = false;
    for (;;) {
        while (!PQisBusy(w)) {
            PGresult* r = PQgetResult(w);
            if (!r)
                return working ? Asked::Working : Asked::Broken;
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                working = PQgetvalue(r, 0, 0)[0] == 't';
            PQclear(r);
        }
        const auto left = std::chrono::duration_cast<Ms>(until - Clock::now());
        if (left.count() <= 0)
            return Asked::Silent;
        pollfd p{PQsocket(w), POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) < 0 && errno != EINTR)
            return Asked::Broken;
        if (!PQconsumeInput(w))
            return Asked::Broken;
    }
}

std::atomic<long long> gAnswerReadings{0};

// True when a server answers at all (PQPING_OK or PQPING_REJECT: it is
// there, whatever it says); false when it says nothing in time or the
// ping cannot be made.
bool serverAnswers(const QByteArray& ping)
{
    if (ping.isEmpty())
        return false;
    const PGPing r = PQping(ping.constData());
    return r == PQPING_OK || r == PQPING_REJECT;
}

// What the kernel tells of a TCP socket's traffic.
struct Traffic {
    bool ok = false;
    bool counted = false;        // bytesSent known (Linux 4.19 and later)
    unsigned long long bytesSent = 0;
    unsigned sentAgoMs = 0;      // since data last went out
    unsigned recvAgoMs = 0;      // since data last came in
};

Traffic traffic(int fd)
{
    Traffic t;
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
        return t;
    t.ok = true;
    t.sentAgoMs = info.tcpi_last_data_sent;
    t.recvAgoMs = info.tcpi_last_data_recv;
    t.counted = len >= offsetof(tcp_info, tcpi_bytes_sent) + sizeof info.tcpi_bytes_sent;
    if (t.counted)
        t.bytesSent = info.tcpi_bytes_sent;
    return t;
}

// Both ends' addresses of a socket: which connection the descriptor holds.
// The driver closes the socket of a broken link itself, and the number may
// then be given to another.
QByteArray socketIdentity(int fd)
{
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    QByteArray out;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return out;
    out.append(reinterpret_cast<const char*>(&a), qsizetype(std::min<socklen_t>(len, sizeof a)));
    sockaddr_storage b{};
    len = sizeof b;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&b), &len) != 0)
        return QByteArray();
    out.append(reinterpret_cast<const char*>(&b), qsizetype(std::min<socklen_t>(len, sizeof b)));
    return out;
}

bool isTcp(int fd)
{
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0
        && (a.ss_family == AF_INET || a.ss_family == AF_INET6);
}

class Watchdog {
public:
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        for (auto& [id, l] : m_links)
            if (l.watcher)
                PQfinish(l.watcher);
    }

    long long watch(int fd, const QByteArray& ping, const QByteArray& watcher, int backend, int answerSeconds,
                    int serverSeconds)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        const long long id = ++m_next;
        Link& l = m_links[id];
        l.fd = fd;
        l.identity = socketIdentity(fd);
        l.tcp = isTcp(fd);
        if (l.tcp)
            l.sentAtAnswer = traffic(fd).bytesSent;   // the link is idle once open
        l.ping = ping;
        l.watcherText = watcher;
        l.backend = backend;
        l.answer = Ms(qint64(std::max(0, answerSeconds)) * 1000);
        l.server = Ms(qint64(std::max(0, serverSeconds)) * 1000);
        m_wake.notify_all();
        return id;
    }

    void setLimits(long long id, int answerSeconds, int serverSeconds)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_links.find(id); it != m_links.end()) {
            it->second.answer = Ms(qint64(std::max(0, answerSeconds)) * 1000);
            it->second.server = Ms(qint64(std::max(0, serverSeconds)) * 1000);
        }
    }

    void unwatch(long long id)
    {
        PGconn* w = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (const auto it = m_links.find(id); it != m_links.end()) {
                w = it->second.watcher;
                m_links.erase(it);
            }
        }
        if (w)
            PQfinish(w);
    }

    // An answer has been read on the link: what went out so far is answered.
    void answered(long long id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_links.find(id);
        if (it != m_links.end() && it->second.tcp)
            it->second.sentAtAnswer = traffic(it->second.fd).bytesSent;
    }

    // The driver has closed the link.
    void closed(long long id)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_links.find(id); it != m_links.end())
            it->second.identity.clear();
    }

    bool cut(long long id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_links.find(id);
        return it != m_links.end() && it->second.cut;
    }

    long long arm(long long link)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_links.find(link);
        if (it == m_links.end() || it->second.tcp)
            return 0;
        const long long id = ++m_next;
        it->second.armed[id] = Clock::now();
        return id;
    }

    void disarm(long long link, long long id)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_links.find(link); it != m_links.end())
            it->second.armed.erase(id);
    }

private:
    struct Link {
        int fd = -1;
        QByteArray identity;
        bool tcp = false;
        unsigned long long sentAtAnswer = 0;   // bytes sent when the last answer was read
        QByteArray ping;
        Ms answer{0};
        Ms server{0};
        std::map<long long, Clock::time_point> armed;   // local sockets
        std::optional<Clock::time_point> answeredPing;   // during the request now outstanding
        bool cut = false;
        QByteArray watcherText;      // the libpq text of the watcher's link; empty: none is made
        int backend = 0;             // the server process of the link's session
        PGconn* watcher = nullptr;   // open while a request waits long
        bool watcherTried = false;   // during the request now outstanding
    };

    // Since when the link's request has waited for its answer; nothing when
    // none waits.
    static std::optional<Clock::time_point> outstanding(const Link& l, Clock::time_point now)
    {
        if (!l.tcp) {
            if (l.armed.empty())
                return std::nullopt;
            auto newest = Clock::time_point::min();
            for (const auto& a : l.armed)
                newest = std::max(newest, a.second);
            return newest;
        }
        const Traffic t = traffic(l.fd);
        if (!t.ok)
            return std::nullopt;
        // Bytes gone out after the last answer was read: a request waits.
        // Without the count, the times tell it, but only to the kernel's
        // tick: a request sent in the tick its answer's forerunner came is
        // missed.
        if (t.counted ? t.bytesSent <= l.sentAtAnswer : t.sentAgoMs >= t.recvAgoMs)
            return std::nullopt;
        return now - Ms(t.sentAgoMs);
    }

    void shut(Link& l)
    {
        // The waiting call returns as the socket is shut down, and the
        // driver reports the link as broken. The descriptor stays the
        // driver's to close.
        ::shutdown(l.fd, SHUT_RDWR);
        l.cut = true;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        std::vector<PGconn*> done;   // watchers no longer needed, closed with the lock let go
        while (!m_stop) {
            if (!done.empty()) {
                lock.unlock();
                for (PGconn* w : done)
                    PQfinish(w);
                done.clear();
                lock.lock();
                continue;
            }
            long long pingId = 0, openId = 0;
            Ms openWait{0};
            QByteArray ping;
            const auto now = Clock::now();
            for (auto& [id, l] : m_links) {
                if (l.cut)
                    continue;
                // Closed by the driver (a broken link): nothing of ours is left to watch.
                if (l.identity.isEmpty() || socketIdentity(l.fd) != l.identity)
                    continue;
                const auto since = outstanding(l, now);
                if (!since) {
                    l.answeredPing.reset();
                    l.watcherTried = false;
                    if (l.watcher)
                        done.push_back(std::exchange(l.watcher, nullptr));
                    continue;
                }
                // An answer to a ping sent before this request says nothing of it.
                if (l.answeredPing && *l.answeredPing < *since)
                    l.answeredPing.reset();
                const auto waited = std::chrono::duration_cast<Ms>(now - *since);
                // The server cancels the statement itself by then.
                if (l.server.count() > 0 && waited >= l.server) {
                    shut(l);
                    continue;
                }
                if (l.answer.count() <= 0)
                    continue;
                const Ms pingAfter = std::max(l.answer - kPingLead, l.answer / 2);
                const auto quietSince = l.answeredPing ? std::max(*since, *l.answeredPing) : *since;
                if (!pingId && now - quietSince >= pingAfter) {
                    pingId = id;
                    ping = l.ping;
                } else if (!openId && !l.watcher && !l.watcherTried && !l.watcherText.isEmpty() && l.backend > 0
                           && waited >= std::min(kWatchAfter, pingAfter / 3)) {
                    const auto left = std::chrono::duration_cast<Ms>(pingAfter - (now - quietSince));
                    if (left >= kWatcherLeast) {
                        openId = id;
                        openWait = std::min(left, kWatcherWait);
                    } else {
                        l.watcherTried = true;
                    }
                }
            }
            if (pingId) {
                // The server is asked over the watcher, when the link has
                // one: a server that answers there is working, however
                // slow to take a new connection; one that says nothing
                // until the answer limit has stopped. Without a watcher (or
                // with one broken) it is knocked on.
                Link& l = m_links.at(pingId);
                PGconn* w = std::exchange(l.watcher, nullptr);
                const int backend = l.backend;
                lock.unlock();
                Asked asked = askWatcher(w, backend, kPingLead);
                if (asked == Asked::Broken) {
                    if (w)
                        PQfinish(std::exchange(w, nullptr));
                    asked = serverAnswers(ping) ? Asked::Working : Asked::Silent;
                }
                lock.lock();
                const auto it = m_links.find(pingId);
                if (it != m_links.end() && !it->second.cut) {
                    Link& l = it->second;
                    const auto now2 = Clock::now();
                    if (socketIdentity(l.fd) == l.identity && outstanding(l, now2)) {
                        if (asked == Asked::Working)
                            l.answeredPing = now2;
                        else
                            shut(l);
                    }
                    if (w && asked == Asked::Working && !l.watcher && !l.cut)
                        w = std::exchange(l.watcher, w);
                }
                if (w)
                    done.push_back(w);
                continue;
            }
            if (openId) {
                const QByteArray text = m_links.at(openId).watcherText + " connect_timeout="
                                        + QByteArray::number(qint64(openWait.count() / 1000));
                lock.unlock();
                PGconn* w = PQconnectdb(text.constData());
                if (w && PQstatus(w) != CONNECTION_OK)
                    PQfinish(std::exchange(w, nullptr));
                lock.lock();
                const auto it = m_links.find(openId);
                if (it != m_links.end()) {
                    it->second.watcherTried = true;
                    if (!it->second.watcher && !it->second.cut)
                        w = std::exchange(it->second.watcher, w);
                }
                if (w)
                    done.push_back(w);
                continue;
            }
            if (m_links.empty())
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, kPoll);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::map<long long, Link> m_links;
    long long m_next = 0;
    bool m_stop = false;
};

Watchdog& watchdog()
{
    static Watchdog w;
    return w;
}

QString conninfoValue(const QString& v)
{
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

namespace {

PGconn* pgConn(const QSqlDatabase& d)
{
    if (!d.isValid() || !d.driver() || !d.isOpen())
        return nullptr;
    const QVariant h = d.driver()->handle();
    // Qt names the type by libpq's struct: "pg_conn*".
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// What the hook keeps of its link, touched on the link's own thread only.
struct LinkHook {
    long long id = 0;
    bool inRows = false;   // the last result was one row of a read row by row
};

// Called by libpq on the link's own thread: a result read is an answer,
// and a link destroyed is watched no more. A read row by row makes a
// result per row, and nothing can be sent on the link until its last one:
// its first row answers what went out, so the traffic is read for that one
// and not again until the read ends.
int linkEvent(PGEventId event, void* info, void* passThrough)
{
    auto* hook = static_cast<LinkHook*>(passThrough);
    if (event == PGEVT_RESULTCREATE) {
        const PGresult* r = static_cast<PGEventResultCreate*>(info)->result;
        const bool row = r && PQresultStatus(r) == PGRES_SINGLE_TUPLE;
        if (!(row && hook->inRows)) {
            gAnswerReadings.fetch_add(1, std::memory_order_relaxed);
            watchdog().answered(hook->id);
        }
        hook->inRows = row;
    } else if (event == PGEVT_CONNDESTROY) {
        watchdog().closed(hook->id);
        delete hook;
    }
    return 1;
}

} // namespace

int pgSocket(const QSqlDatabase& d)
{
    PGconn* conn = pgConn(d);
    return conn ? PQsocket(conn) : -1;
}

QString pingText(const QString& host, int port, const QString& database, const QString& user, int seconds)
{
    QStringList parts;
    if (!host.isEmpty())
        parts << QStringLiteral("host=") + conninfoValue(host);
    if (port > 0)
        parts << QStringLiteral("port=%1").arg(port);
    if (!database.isEmpty())
        parts << QStringLiteral("dbname=") + conninfoValue(database);
    if (!user.isEmpty())
        parts << QStringLiteral("user=") + conninfoValue(user);
    parts << QStringLiteral("connect_timeout=%1").arg(std::max(2, seconds));
    return parts.join(QLatin1Char(' '));
}

QString watcherText(const QString& host, int port, const QString& database, const QString& user,
                    const QString& password, int seconds)
{
    QString text = pingText(host, port, database, user, seconds);
    if (!password.isEmpty())
        text += QStringLiteral(" password=") + conninfoValue(password);
    // Its own statements are short: the server ends one that is not.
    return text + QStringLiteral(" application_name='%1' options='-c statement_timeout=10000'").arg(QLatin1String(kWatchSessionName));
}

long long watchLink(const QSqlDatabase& d, const QString& ping, const QString& watcher, int answerSeconds,
                    int serverSeconds)
{
    PGconn* conn = pgConn(d);
    const int fd = conn ? PQsocket(conn) : -1;
    if (fd < 0)
        return 0;
    const long long id = watchdog().watch(fd, ping.toUtf8(), watcher.toUtf8(), PQbackendPID(conn), answerSeconds,
                                          serverSeconds);
    // Each name is registered once per connection: the link's id makes it its own.
    const QByteArray name = "vq_watch_" + QByteArray::number(id);
    auto* hook = new LinkHook{id};
    if (!PQregisterEventProc(conn, linkEvent, name.constData(), hook))
        delete hook;
    return id;
}

void setLinkLimits(long long link, int answerSeconds, int serverSeconds)
{
    if (link)
        watchdog().setLimits(link, answerSeconds, serverSeconds);
}

void unwatchLink(long long link)
{
    if (link)
        watchdog().unwatch(link);
}

long long answerReadings()
{
    return gAnswerReadings.load(std::memory_order_relaxed);
}

bool linkCut(long long link)
{
    return link && watchdog().cut(link);
}

StallGuard::StallGuard(long long link)
    : m_link(link)
{
    if (link)
        m_id = watchdog().arm(link);
}

StallGuard::~StallGuard()
{
    if (m_id)
        watchdog().disarm(m_link, m_id);
}

} // namespace db::detail
