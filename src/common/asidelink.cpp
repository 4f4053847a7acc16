#include "common/asidelink.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>

namespace common {

namespace {

bool sameDatabase(const db::ConnectParams& a, const db::ConnectParams& b)
{
    return a.engine == b.engine && a.database == b.database && a.host == b.host && a.port == b.port && a.user == b.user
           && a.password == b.password && a.odbcConnectionString == b.odbcConnectionString && a.options == b.options;
}

// The kept link and the thread it lives on (a link is used on the thread
// that opened it). Work handed over runs there, one at a time.
class Keeper {
public:
    explicit Keeper(const db::ConnectParams& p)
        : params(p)
        , m_thread([this] { loop(); })
    {
    }
    ~Keeper()
    {
        {
            const std::lock_guard<std::mutex> l(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // Hands work over when the link is free; work is left as it was otherwise.
    bool take(AsideWork& work)
    {
        {
            const std::lock_guard<std::mutex> l(m_mutex);
            if (m_busy || m_quit)
                return false;
            m_work = std::move(work);
            m_busy = true;
        }
        m_wake.notify_all();
        return true;
    }
    bool idle()
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        return !m_busy;
    }

    const db::ConnectParams params;

private:
    void loop()
    {
        std::unique_ptr<db::Connection> link;
        // Opened ahead; a failure here is met again, and told, by the work.
        const auto ready = [&] {
            try {
                openAsideLink(link, params);
            } catch (...) {
                link.reset();
            }
        };
        ready();
        for (;;) {
            AsideWork work;
            {
                std::unique_lock<std::mutex> l(m_mutex);
                m_wake.wait(l, [this] { return m_quit || m_work; });
                if (!m_work)
                    break;
                work = std::move(m_work);
                m_work = nullptr;
            }
            bool keep = false;
            try {
                keep = work(link);
            } catch (...) {
                keep = false;
            }
            work = nullptr;
            if (!keep)
                link.reset();
            if (!link)
                ready();
            const std::lock_guard<std::mutex> l(m_mutex);
            m_busy = false;
        }
        link.reset();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    AsideWork m_work;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

std::mutex gKeeperMutex;
std::unique_ptr<Keeper> gKeeper;

// The kept link closes with the application, while the drivers are there.
void closeWithApplication()
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(closeAsideLink); });
}

// The keeper for params; one for another database is closed first when it is
// free. Null when the kept link serves another database and is busy.
Keeper* keeperFor(const db::ConnectParams& params)
{
    if (gKeeper && sameDatabase(gKeeper->params, params))
        return gKeeper.get();
    if (gKeeper && !gKeeper->idle())
        return nullptr;
    gKeeper.reset();
    closeWithApplication();
    gKeeper = std::make_unique<Keeper>(params);
    return gKeeper.get();
}

} // namespace

db::Connection& openAsideLink(std::unique_ptr<db::Connection>& slot, const db::ConnectParams& params)
{
    if (slot && slot->isOpen() && !slot->linkLost())
        return *slot;
    slot.reset();
    auto c = std::make_unique<db::Connection>();
    c->open(params);
    slot = std::move(c);
    return *slot;
}

std::thread runAside(const db::ConnectParams& params, AsideWork work)
{
    {
        const std::lock_guard<std::mutex> l(gKeeperMutex);
        if (Keeper* k = keeperFor(params); k && k->take(work))
            return {};
    }
    return std::thread([work = std::move(work)] {
        std::unique_ptr<db::Connection> link;
        try {
            work(link);
        } catch (...) {
        }
    });
}

void keepAsideLinkReady(const db::ConnectParams& params)
{
    const std::lock_guard<std::mutex> l(gKeeperMutex);
    keeperFor(params);
}

void closeAsideLink()
{
    std::unique_ptr<Keeper> k;
    {
        const std::lock_guard<std::mutex> l(gKeeperMutex);
        k = std::move(gKeeper);
    }
    k.reset();
}

} // namespace common
