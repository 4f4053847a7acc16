#include "platform/db/StallGuard.h"

#include <QSqlDriver>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace db::detail {

namespace {

using Clock = std::chrono::steady_clock;

// libpq is loaded by Qt's PostgreSQL plugin; its socket call is looked up
// there rather than linking the library a second time.
using PQsocketFn = int (*)(const void*);

PQsocketFn pqSocketFn()
{
    static PQsocketFn fn = [] {
        for (const char* name : {"libpq.so.5", "libpq.so"}) {
            if (void* lib = dlopen(name, RTLD_NOW | RTLD_NOLOAD))
                if (void* sym = dlsym(lib, "PQsocket"))
                    return reinterpret_cast<PQsocketFn>(sym);
        }
        return PQsocketFn(nullptr);
    }();
    return fn;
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

    long long add(int fd, Clock::time_point deadline)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        const long long id = ++m_next;
        m_entries[id] = Entry{fd, deadline, false};
        m_wake.notify_all();
        return id;
    }

    bool remove(long long id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(id);
        if (it == m_entries.end())
            return false;
        const bool fired = it->second.fired;
        m_entries.erase(it);
        return fired;
    }

    bool fired(long long id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(id);
        return it != m_entries.end() && it->second.fired;
    }

private:
    struct Entry {
        int fd;
        Clock::time_point deadline;
        bool fired;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            auto next = Clock::time_point::max();
            const auto now = Clock::now();
            for (auto& [id, e] : m_entries) {
                if (e.fired)
                    continue;
                if (e.deadline <= now) {
                    // The statement waits in recv(): shutting the socket
                    // down makes it return, and the driver reports the link
                    // as broken. The descriptor stays the driver's to close.
                    ::shutdown(e.fd, SHUT_RDWR);
                    e.fired = true;
                } else if (e.deadline < next) {
                    next = e.deadline;
                }
            }
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::map<long long, Entry> m_entries;
    long long m_next = 0;
    bool m_stop = false;
};

Watchdog& watchdog()
{
    static Watchdog w;
    return w;
}

} // namespace

int pgSocket(const QSqlDatabase& d)
{
    if (!d.isValid() || !d.driver() || !d.isOpen())
        return -1;
    const QVariant h = d.driver()->handle();
    // Qt names the type by libpq's struct: "pg_conn*".
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return -1;
    const void* conn = *static_cast<void* const*>(h.constData());
    const PQsocketFn fn = pqSocketFn();
    return conn && fn ? fn(conn) : -1;
}

StallGuard::StallGuard(const QSqlDatabase& d, int seconds)
{
    if (seconds <= 0)
        return;
    const int fd = pgSocket(d);
    if (fd < 0)
        return;
    m_id = watchdog().add(fd, Clock::now() + std::chrono::seconds(seconds));
}

StallGuard::~StallGuard()
{
    if (m_id)
        watchdog().remove(m_id);
}

bool StallGuard::fired() const
{
    return m_id && watchdog().fired(m_id);
}

} // namespace db::detail
