#include "platform/db/StallGuard.h"

#include <QLoggingCategory>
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

// What the watchdog saw and did, and when (QT_LOGGING_RULES="vq.watch.debug=true").
Q_LOGGING_CATEGORY(lcWatch, "vq.watch", QtWarningMsg)

long long msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
}

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// How long a ping may wait for the server (libpq's connect_timeout, whole
// seconds, at least 2), and how long before the answer limit it starts, so
// that a stalled server is given up at about the answer limit.
constexpr Ms kPingLead{6500};
constexpr Ms kPoll{250};
// The server is asked about a link's request over the watcher, a link of
// its own to the same server made beside the first link (while the server
// surely takes connections) and kept while any link of the program to that
// server is watched, and a minute after: a server too busy, or too stopped
// in its first process, to take a new connection still answers there while
// it works. The watcher's answer may take kAskWait; one that does not come
// is checked by a knock of kKnockSeconds before the link is given up (the
// watcher's own path may have broken). A watcher broken or never made is
// made again while a request waits, from kWatchAfter on (or a third of the
// time to the ask, when that is shorter); its making may wait for the server
// until the ask is due, at most kWatcherWait, and is not begun with less than
// kWatcherLeast left (libpq waits whole seconds, at least two).
constexpr Ms kAskWait{4000};
constexpr int kKnockSeconds = 2;
constexpr Ms kWatchAfter{5000};
constexpr Ms kWatcherLeast{2000};
constexpr Ms kWatcherWait{10000};
constexpr Ms kWatcherKept{60000};
// A watcher that broke while no request waited (its session ended by the
// server or an administrator, its path by keepalives) is made again at
// once, beside the links, each try waiting kPingSeconds, and tried again
// after kWatcherRetry while it cannot be made.
constexpr Ms kWatcherRetry{30000};
// Past the server limit the server has not ended the statement itself (its
// timeout changed, or it is slow to act on it): it is asked to, over the
// watcher, and the link is given up when the statement still has not ended
// this long after.
constexpr Ms kCancelGrace{5000};

// What the watcher learnt of the link's session.
enum class Asked { Working, Silent, Broken };

// Asks the server, over the watcher, a question of the link's session
// answered true or false (sql); waits at most `wait` for the answer.
// Working: true; Silent: the server said nothing in time; Broken: false, or
// the watcher cannot be used (its link broken), which says nothing of the
// server.
Asked askWatcher(PGconn* w, const QByteArray& sql, Ms wait)
{
    if (!w || PQstatus(w) != CONNECTION_OK)
        return Asked::Broken;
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
        for (auto& [text, w] : m_watchers)
            if (w.conn)
                PQfinish(w.conn);
        for (PGconn* w : m_done)
            PQfinish(w);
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
        if (!watcher.isEmpty())
            ++m_watchers[watcher].links;
        l.backend = backend;
        l.answer = Ms(qint64(std::max(0, answerSeconds)) * 1000);
        l.server = Ms(qint64(std::max(0, serverSeconds)) * 1000);
        m_wake.notify_all();
        return id;
    }

    // Makes the link's watcher, unless the server has one for the program
    // already; on the link's own thread, as the link is made.
    void makeWatcher(long long id)
    {
        QByteArray text;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_links.find(id);
            if (it == m_links.end() || it->second.watcherText.isEmpty())
                return;
            text = it->second.watcherText;
            Watcher& w = m_watchers[text];
            if (w.conn || w.asking)
                return;
            w.asking = true;   // the watchdog makes none meanwhile
        }
        const auto t = Clock::now();
        PGconn* made = connectWatcher(text, kPingSeconds);
        qCDebug(lcWatch, "watcher made with the link: %s in %lld ms", made ? "made" : "not made", msSince(t));
        std::lock_guard lock(m_mutex);
        Watcher& w = m_watchers[text];
        w.asking = false;
        if (made && !w.conn)
            w.conn = std::exchange(made, nullptr);
        if (made)
            m_done.push_back(made);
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
        if (const auto it = m_links.find(id); it != m_links.end()) {
            if (!it->second.watcherText.isEmpty())
                if (const auto w = m_watchers.find(it->second.watcherText); w != m_watchers.end() && --w->second.links <= 0)
                    w->second.unusedSince = Clock::now();
            m_links.erase(it);
        }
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

    long long cancels(long long id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_links.find(id);
        return it != m_links.end() ? it->second.cancels : 0;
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
        bool watcherTried = false;   // made again during the request now outstanding
        std::optional<Clock::time_point> cancelAsked;   // past the server limit, of the request now outstanding
        long long cancels = 0;   // the statements the server was asked to cancel so far
    };

    // A watcher, shared by the links of one server, database and role.
    struct Watcher {
        PGconn* conn = nullptr;
        int links = 0;
        bool asking = false;   // taken by the watchdog's thread, or being made, meanwhile
        std::optional<Clock::time_point> unusedSince;
        std::optional<Clock::time_point> triedAt;   // made again beside the links, and not made
    };

    static void quiet(void*, const char*) {}

    static PGconn* connectWatcher(const QByteArray& text, int seconds)
    {
        const QByteArray full = text + " connect_timeout=" + QByteArray::number(std::max(2, seconds));
        PGconn* w = PQconnectdb(full.constData());
        if (w && PQstatus(w) != CONNECTION_OK)
            PQfinish(std::exchange(w, nullptr));
        if (!w)
            return w;
        // What its session is told while idle (the server's words as it
        // ends it) is nobody's to read.
        PQsetNoticeProcessor(w, quiet, nullptr);
        // A site's limit on idle sessions would end the watcher, which is
        // idle by design.
        if (PQserverVersion(w) >= 140000
            && askWatcher(w, "select set_config('idle_session_timeout', '0', false) = '0'", kAskWait) != Asked::Working)
            PQfinish(std::exchange(w, nullptr));
        return w;
    }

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
        qCDebug(lcWatch, "link of session %d given up", l.backend);
        ::shutdown(l.fd, SHUT_RDWR);
        l.cut = true;
    }

    // Asks about the link's session over its watcher; a watcher that cannot
    // be used, or says nothing in time, is let go and the server knocked on.
    Asked ask(std::unique_lock<std::mutex>& lock, long long id, bool cancel = false)
    {
        Link& l = m_links.at(id);
        const QByteArray text = l.watcherText;
        const QByteArray ping = l.ping;
        const int backend = l.backend;
        PGconn* w = nullptr;
        if (!text.isEmpty()) {
            Watcher& held = m_watchers[text];
            if (!held.asking)
                w = std::exchange(held.conn, nullptr);
            held.asking = held.asking || w;
        }
        const bool took = w != nullptr;
        // A cancel is counted before it is sent: the statement can fail on
        // it, and its reader look for the count, before this thread is back.
        if (cancel && took)
            ++l.cancels;
        lock.unlock();
        const QByteArray sql = cancel ? "select pg_cancel_backend(" + QByteArray::number(backend) + ")"
                                      : "select exists (select 1 from pg_stat_activity where pid = "
                                            + QByteArray::number(backend) + ")";
        const auto askStart = Clock::now();
        Asked asked = w ? askWatcher(w, sql, kAskWait) : Asked::Broken;
        static const char* const kAnswers[] = {"working", "silent", "broken"};
        qCDebug(lcWatch, "%s session %d over %s: %s in %lld ms", cancel ? "cancel of" : "asked of", backend,
                w ? "the watcher" : "no watcher", kAnswers[int(asked)], msSince(askStart));
        if (cancel) {
            // A cancel unanswered (the watcher's own session stopped too),
            // or not sent (no watcher, or no right to it): the link is
            // given up; a watcher that said nothing is let go.
            if (asked == Asked::Silent && w)
                PQfinish(std::exchange(w, nullptr));
        } else if (asked != Asked::Working) {
            if (w)
                PQfinish(std::exchange(w, nullptr));
            // A watcher silent while the link's session works (its own path
            // broken) says nothing of the server: a knock tells, shortly
            // when the watcher has taken its time already.
            QByteArray knock = ping;
            if (asked == Asked::Silent)
                knock += " connect_timeout=" + QByteArray::number(kKnockSeconds);
            const auto knockStart = Clock::now();
            asked = serverAnswers(knock) ? Asked::Working : Asked::Silent;
            qCDebug(lcWatch, "knock: %s in %lld ms", asked == Asked::Working ? "answered" : "no answer",
                    msSince(knockStart));
        }
        lock.lock();
        if (took) {
            Watcher& held = m_watchers[text];
            held.asking = false;
            if (w && !held.conn)
                w = std::exchange(held.conn, w);
        }
        if (w)
            m_done.push_back(w);
        return asked;
    }

    // True when the idle watcher's link has broken: the server ended its
    // session, or its socket failed.
    static bool watcherBroken(PGconn* w)
    {
        pollfd p{PQsocket(w), POLLIN, 0};
        if (p.fd < 0)
            return true;
        if (::poll(&p, 1, 0) <= 0)
            return false;
        return !PQconsumeInput(w) || PQstatus(w) != CONNECTION_OK;
    }

    // Makes the watcher of a text with the lock let go meanwhile (a
    // connection may take seconds); one made by another step meanwhile
    // stays, and this one is closed.
    Watcher& makeWatcher(std::unique_lock<std::mutex>& lock, const QByteArray& text, int seconds, const char* when)
    {
        m_watchers[text].asking = true;
        lock.unlock();
        const auto t = Clock::now();
        PGconn* made = connectWatcher(text, seconds);
        qCDebug(lcWatch, "watcher made %s: %s in %lld ms", when, made ? "made" : "not made", msSince(t));
        lock.lock();
        Watcher& held = m_watchers[text];
        held.asking = false;
        if (made && !held.conn)
            held.conn = std::exchange(made, nullptr);
        if (made)
            m_done.push_back(made);
        return held;
    }

    // Makes again a watcher that links use and that is missing (broken while
    // idle, let go after saying nothing, or not made with its link), when
    // nothing else is due; true when one was tried.
    bool remakeWatcher(std::unique_lock<std::mutex>& lock, Clock::time_point now)
    {
        QByteArray text;
        for (auto& [t, w] : m_watchers)
            if (!w.conn && !w.asking && w.links > 0 && (!w.triedAt || now - *w.triedAt >= kWatcherRetry)) {
                text = t;
                break;
            }
        if (text.isEmpty())
            return false;
        Watcher& held = makeWatcher(lock, text, kPingSeconds, "again beside the links");
        if (held.conn)
            held.triedAt.reset();
        else
            held.triedAt = Clock::now();
        return true;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_done.empty()) {
                std::vector<PGconn*> done = std::exchange(m_done, {});
                lock.unlock();
                for (PGconn* w : done)
                    PQfinish(w);
                lock.lock();
                continue;
            }
            long long pingId = 0, openId = 0, cancelId = 0;
            Ms openWait{0};
            const auto now = Clock::now();
            // Watchers no link has used for a while are let go.
            for (auto it = m_watchers.begin(); it != m_watchers.end();) {
                Watcher& w = it->second;
                if (w.links <= 0 && !w.asking && (!w.unusedSince || now - *w.unusedSince >= kWatcherKept)) {
                    if (w.conn)
                        m_done.push_back(w.conn);
                    it = m_watchers.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& [text, w] : m_watchers) {
                if (w.conn && !w.asking && watcherBroken(w.conn)) {
                    qCDebug(lcWatch, "watcher found broken while idle");
                    m_done.push_back(std::exchange(w.conn, nullptr));
                    w.triedAt.reset();
                }
            }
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
                    l.cancelAsked.reset();
                    continue;
                }
                if (l.cancelAsked && *l.cancelAsked < *since)
                    l.cancelAsked.reset();
                // An answer to a ping sent before this request says nothing of it.
                if (l.answeredPing && *l.answeredPing < *since)
                    l.answeredPing.reset();
                const auto waited = std::chrono::duration_cast<Ms>(now - *since);
                // The server cancels the statement itself by then; if it has
                // not, it is asked to, and given a moment.
                if (l.server.count() > 0 && waited >= l.server) {
                    if (!l.cancelAsked) {
                        if (!cancelId)
                            cancelId = id;
                    } else if (now - *l.cancelAsked >= kCancelGrace) {
                        shut(l);
                    }
                    continue;
                }
                if (l.answer.count() <= 0)
                    continue;
                const Ms pingAfter = std::max(l.answer - kPingLead, l.answer / 2);
                const auto quietSince = l.answeredPing ? std::max(*since, *l.answeredPing) : *since;
                const Watcher* w = l.watcherText.isEmpty() ? nullptr : &m_watchers[l.watcherText];
                if (!pingId && now - quietSince >= pingAfter) {
                    pingId = id;
                    qCDebug(lcWatch, "session %d waited %lld ms, %lld ms since the last answer", l.backend,
                            static_cast<long long>(waited.count()),
                            static_cast<long long>(std::chrono::duration_cast<Ms>(now - quietSince).count()));
                } else if (!openId && w && !w->conn && !w->asking && !l.watcherTried && l.backend > 0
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
            if (cancelId) {
                const Asked asked = ask(lock, cancelId, true);
                const auto it = m_links.find(cancelId);
                if (it != m_links.end() && !it->second.cut) {
                    Link& l = it->second;
                    if (socketIdentity(l.fd) == l.identity && outstanding(l, Clock::now())) {
                        if (asked == Asked::Working)
                            l.cancelAsked = Clock::now();
                        else
                            shut(l);
                    }
                }
                continue;
            }
            if (pingId) {
                // A server that answers is working, however slow to take a
                // new connection; one that says nothing by the answer limit
                // has stopped.
                const Asked asked = ask(lock, pingId);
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
                }
                continue;
            }
            if (openId) {
                const QByteArray text = m_links.at(openId).watcherText;
                makeWatcher(lock, text, int(openWait.count() / 1000), "while a request waits");
                if (const auto it = m_links.find(openId); it != m_links.end())
                    it->second.watcherTried = true;
                continue;
            }
            if (!m_done.empty())
                continue;
            if (remakeWatcher(lock, now))
                continue;
            if (m_links.empty() && m_watchers.empty())
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, kPoll);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::map<long long, Link> m_links;
    std::map<QByteArray, Watcher> m_watchers;
    std::vector<PGconn*> m_done;   // watchers no longer needed, closed with the lock let go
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
    // Kept idle for long: keepalives keep its path open through the
    // network's firewalls and tell when it has broken.
    return text + QStringLiteral(" application_name='%1' options='-c statement_timeout=10000' keepalives=1 keepalives_idle=10 "
                                 "keepalives_interval=5 keepalives_count=3")
                      .arg(QLatin1String(kWatchSessionName));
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
    watchdog().makeWatcher(id);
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

long long cancelsAsked(long long link)
{
    return link ? watchdog().cancels(link) : 0;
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
