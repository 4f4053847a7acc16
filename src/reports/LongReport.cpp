#include "reports/LongReport.h"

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

void runOnLink(const db::ConnectParams& params, int answerLimit, const std::function<void(db::Connection&)>& work,
               const std::function<void(db::Connection&)>& prelude, const std::shared_ptr<LongRunState>& s)
{
    try {
        db::Connection link;
        link.setAnswerLimit(answerLimit);
        link.open(params);
        if (params.engine == db::Engine::Postgres)
            s->serverPid = link.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
        else if (params.engine == db::Engine::Sqlite)
            s->sqliteHandle = link.sqliteHandle();
        if (!s->cancelRequested) {
            // The statements are expected to take long: the server's own
            // timeout holds them, not the answer limit.
            db::Connection::LongRun longRun(link);
            // The link lives for this report alone: every long report sorts
            // and sums with the report memory settings, without compiling.
            const stockrep::NoJit noJit(link);
            const stockrep::SortMemory sortMemory(link);
            if (prelude)
                prelude(link);
            work(link);
        }
        s->sqliteHandle = nullptr;
        s->outcome = s->cancelRequested ? LongOutcome::Cancelled : LongOutcome::Done;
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
    std::thread worker(runOnLink, conn.params(), conn.answerLimit(), work, g_prelude, s);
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
