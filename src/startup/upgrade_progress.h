#pragma once
// Bringing a large store forward takes a while (a million ledger lines: 8 s
// on SQLite, 15 s on a server): its steps are shown as they run, with the
// time gone, and the statements of the upgrade run without the desk's
// answer limit (one index or sum over five million lines may take longer).
#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

namespace db { class Connection; }

namespace first {

class UpgradeProgress {
public:
    // from: the stored schema version (0: a new database, shown nothing).
    // steps: how many step() calls follow.
    UpgradeProgress(db::Connection& c, int from, int steps);
    ~UpgradeProgress();
    UpgradeProgress(const UpgradeProgress&) = delete;
    UpgradeProgress& operator=(const UpgradeProgress&) = delete;

    // The next step begins.
    void step(const QString& what);
    // The upgrade is committed: what the start says afterwards tells its time.
    void finish();

private:
    void show(const QString& what);

    db::Connection& m_conn;
    int m_from;
    int m_steps;
    int m_done = 0;
    int m_savedTimeout;
    bool m_large = false;
    bool m_lifted = false;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_window;
};

// How long the last upgrade of a large store took, as the start tells it
// after the notice (empty for a store small enough to show no steps).
QString lastUpgradeTimeSaid();

// The upgrade's steps go to the standard output instead of a window (the
// command-line repair).
void setUpgradeProgressOnOutput(bool on);

} // namespace first
