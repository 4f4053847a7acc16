#pragma once
// A server that stops answering (its process stalled, not its network) keeps
// a statement waiting for ever: the server's own statement timeout cannot
// fire in a stopped process and TCP still acknowledges. While a StallGuard
// lives, a watchdog thread closes the link's socket once the statement has
// run `seconds` longer than that timeout allows, so the statement fails and
// the connection can be made again.
#include <QSqlDatabase>

namespace db::detail {

class StallGuard {
public:
    // No guard for seconds <= 0 or a driver without a socket we can reach.
    StallGuard(const QSqlDatabase& d, int seconds);
    ~StallGuard();
    StallGuard(const StallGuard&) = delete;
    StallGuard& operator=(const StallGuard&) = delete;
    // True when the watchdog cut the link under this guard.
    bool fired() const;

private:
    long long m_id = 0;
};

// The socket of a PostgreSQL link, -1 when it cannot be had.
int pgSocket(const QSqlDatabase& d);

} // namespace db::detail
