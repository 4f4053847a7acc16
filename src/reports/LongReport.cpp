#include "reports/LongReport.h"

#include "common/asidelink.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/stock/StockMovement.h"

#include "controls/formservices.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace reports {

namespace {

constexpr int kDefaultDelayMs = 1500;
int g_delayMs = kDefaultDelayMs;
std::function<void(db::Connection&)> g_prelude;

// What the report's thread and the window share.
struct LongRunState {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelRequested{false};
    std::atomic<long long> serverPid{0};        // PostgreSQL: the link's backend
    std::atomic<sqlite3*> sqliteHandle{nullptr}; // SQLite: the link's handle
    LongOutcome outcome = LongOutcome::Failed;   // written by the thread before done
    QString message;
};

// The work on the kept link (or a link of its own); true when the link may
// serve the next report.
bool runOnLink(std::unique_ptr<db::Connection>& slot, const db::ConnectParams& params, int answerLimit,
               const std::function<void(db::Connection&)>& work, const std::function<void(db::Connection&)>& prelude,
               const std::shared_ptr<LongRunState>& s)
{
    bool keep = false;
    try {
        db::Connection& link = common::openAsideLink(slot, params);
        link.setAnswerLimit(answerLimit);
        // A kept link may have read the tables' columns before the desk changed them.
        link.forgetColumns();
        if (params.engine == db::Engine::Postgres)
            s->serverPid = link.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
        else if (params.engine == db::Engine::Sqlite)
            s->sqliteHandle = link.sqliteHandle();
        if (!s->cancelRequested) {
            // The statements are expected to take long: the server's own
            // timeout holds them, not the answer limit.
            db::Connection::LongRun longRun(link);
            // Every long report sorts and sums with the report memory
            // settings, without compiling; the link's own come back after.
            const stockrep::NoJit noJit(link);
            const stockrep::SortMemory sortMemory(link);
            if (prelude)
                prelude(link);
            work(link);
        }
        s->sqliteHandle = nullptr;
        s->outcome = s->cancelRequested ? LongOutcome::Cancelled : LongOutcome::Done;
        // A cancel may reach the link after its statement: the next report
        // gets a fresh one.
        keep = s->outcome == LongOutcome::Done && !link.linkLost() && link.transactionLevel() == 0;
    } catch (const vb::Error& e) {
        s->sqliteHandle = nullptr;
        s->outcome = s->cancelRequested ? LongOutcome::Cancelled : LongOutcome::Failed;
        s->message = e.description();
    } catch (const std::exception& e) {
        s->sqliteHandle = nullptr;
        s->outcome = s->cancelRequested ? LongOutcome::Cancelled : LongOutcome::Failed;
        s->message = QString::fromLocal8Bit(e.what());
    }
    s->done = true;
    return keep;
}

// Asks the server (or SQLite) to stop the running statement.
void interrupt(db::Connection& conn, LongRunState& s)
{
    if (conn.engine() == db::Engine::Postgres) {
        if (const long long pid = s.serverPid; pid > 0) {
            try {
                conn.scalar(QStringLiteral("select pg_cancel_backend(?)"), {pid});
            } catch (const vb::Error&) {
                // The statement ends with its link then.
            }
        }
    } else if (sqlite3* h = s.sqliteHandle) {
        sqlite3_interrupt(h);
    }
}

} // namespace

void setLongReportDelay(int ms)
{
    g_delayMs = ms < 0 ? kDefaultDelayMs : ms;
}

void setLongReportPrelude(std::function<void(db::Connection&)> prelude)
{
    g_prelude = std::move(prelude);
}

int longReportDelay()
{
    return g_delayMs;
}

LongResult runLongReport(db::Connection& conn, const QString& caption, const std::function<void(db::Connection&)>& work,
                         int showAfterMs)
{
    auto s = std::make_shared<LongRunState>();
    std::thread worker = common::runAside(
        conn.params(), [params = conn.params(), limit = conn.answerLimit(), work, prelude = g_prelude,
                        s](std::unique_ptr<db::Connection>& link) { return runOnLink(link, params, limit, work, prelude, s); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, showAfterMs));
    while (!s->done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    if (!s->done) {
        const bool ended = common::waitWithCancel(QStringLiteral("frmLongReport"), caption,
                                                  caption + QStringLiteral(" is being prepared..."),
                                                  [&] { return bool(s->done); });
        if (!ended && !s->done) {
            s->cancelRequested = true;
            while (!s->done) {
                interrupt(conn, *s);
                for (int i = 0; i < 20 && !s->done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    if (worker.joinable())
        worker.join();
    LongResult r;
    r.outcome = s->outcome;
    r.message = s->message;
    return r;
}

bool runReportAside(const QString& caption, const std::function<void(db::Connection&)>& work)
{
    const LongResult run = runLongReport(*gDbConnection, caption, work, longReportDelay());
    if (run.outcome == LongOutcome::Cancelled) {
        ui::dialogs().msgBox(QStringLiteral("The report was cancelled"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return false;
    }
    if (run.outcome == LongOutcome::Failed) {
        ui::dialogs().msgBox(run.message);
        return false;
    }
    return true;
}

} // namespace reports
