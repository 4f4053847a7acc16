#include "platform/db/StallGuard.h"

#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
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
#include <sys/socket.h>
#include <thread>

namespace db::detail {

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// How long a ping may wait for the server (libpq's connect_timeout, whole
// seconds, at least 2), and how long before the answer limit it starts, so
// that a stalled server is given up at about the answer limit.
constexpr Ms kPingLead{5000};
constexpr Ms kPoll{250};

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
    }

    long long watch(int fd, const QByteArray& ping, int answerSeconds, int serverSeconds)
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
        std::lock_guard lock(m_mutex);
        m_links.erase(id);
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
        while (!m_stop) {
            long long pingId = 0;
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
                }
            }
            if (pingId) {
                lock.unlock();
                const bool answers = serverAnswers(ping);
                lock.lock();
                const auto it = m_links.find(pingId);
                if (it != m_links.end() && !it->second.cut) {
                    Link& l = it->second;
                    const auto now2 = Clock::now();
                    if (socketIdentity(l.fd) == l.identity && outstanding(l, now2)) {
                        if (answers)
                            l.answeredPing = now2;
                        else
                            shut(l);
                    }
                }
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

long long watchLink(const QSqlDatabase& d, const QString& ping, int answerSeconds, int serverSeconds)
{
    PGconn* conn = pgConn(d);
    const int fd = conn ? PQsocket(conn) : -1;
    if (fd < 0)
        return 0;
    const long long id = watchdog().watch(fd, ping.toUtf8(), answerSeconds, serverSeconds);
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
