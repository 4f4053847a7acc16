#pragma once
// A server that stops answering (its processes stopped, not its network)
// keeps a statement waiting for ever: the server's own statement timeout
// cannot fire in a stopped process and TCP still acknowledges, keepalives
// and the user timeout included. A watchdog thread watches every open
// PostgreSQL link. Beside the first link to a server the program makes a
// second one, the watcher, while the server surely takes connections, and
// keeps it while it has a link there (one that breaks while idle is made
// again at once, not first when a request waits). When a request has gone without an
// answer for nearly the answer limit, the server is asked over the watcher
// whether the link's session is there; without a watcher (or with one that
// says nothing, its own path perhaps broken) it is knocked on: a connection
// attempt, a ping. A server that does not answer by the answer limit has
// stalled, and the link's socket is shut down, so that whatever waits on it
// fails and the connection can be made again. A server that answers is
// working, even one too busy, or too stopped in its first process, to take
// a new connection: the request may wait on, up to the server limit (the
// command timeout, which the server enforces itself, and five seconds more).
//
// On a TCP link the watchdog reads the socket's own traffic: a request is
// outstanding when data went out after the last data came in. That covers
// every message the program or its driver sends, a statement, a prepare,
// the release of a prepared statement, a commit. On a local socket it
// cannot be read: a StallGuard then marks a request as outstanding.
#include <QSqlDatabase>
#include <QString>

namespace db::detail {

// Starts watching the link of an open PostgreSQL handle; 0 when it is none
// or its socket cannot be had. ping: the libpq connection text that reaches
// the same server; watcher: the one of the link made beside it while a
// request waits long (empty: none). Seconds <= 0: no such limit.
long long watchLink(const QSqlDatabase& d, const QString& ping, const QString& watcher, int answerSeconds,
                    int serverSeconds);
void setLinkLimits(long long link, int answerSeconds, int serverSeconds);
// Stops watching; before the handle closes its socket.
void unwatchLink(long long link);
// True when the watchdog shut the link down as stalled.
bool linkCut(long long link);
// How many statements of the link the watchdog has asked the server to
// cancel (each past the server limit while the server answered).
long long cancelsAsked(long long link);

// How many results have read their link's traffic so far, on all links: a
// few per statement, not one per row of a read row by row (for tests).
long long answerReadings();

// How long a ping may wait for the server, in seconds.
constexpr int kPingSeconds = 4;

// The libpq connection text of a ping: host, port, database and user, and
// how long the ping may wait for the server.
QString pingText(const QString& host, int port, const QString& database, const QString& user, int seconds);

// The session name of a link's watcher: the link it watches is a desk's
// session of its own, so a count of desks leaves the watcher out.
inline constexpr const char* kWatchSessionName = "VQ Store watch";

// The libpq connection text of the watcher: the ping's, signed in as the
// link is, its session named kWatchSessionName. One watcher serves every
// link of the program with the same text.
QString watcherText(const QString& host, int port, const QString& database, const QString& user,
                    const QString& password, int seconds);

// Marks a request as outstanding on a link whose traffic cannot be read
// while it lives (nothing on a TCP link).
class StallGuard {
public:
    explicit StallGuard(long long link);
    ~StallGuard();
    StallGuard(const StallGuard&) = delete;
    StallGuard& operator=(const StallGuard&) = delete;

private:
    long long m_link = 0;
    long long m_id = 0;
};

// The socket of a PostgreSQL link, -1 when it cannot be had.
int pgSocket(const QSqlDatabase& d);

} // namespace db::detail
