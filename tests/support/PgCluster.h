#pragma once
// A throw-away PostgreSQL cluster of a test's own on a free loopback port,
// whose users log in with a password (scram-sha-256), as on a hospital's
// server, or, with `auth` "trust", without one. Run as the postgres account when the test is root (the
// server refuses to run as root). Stopped and removed with the object.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>

namespace vqtest {

class PgCluster {
public:
    explicit PgCluster(const QString& auth = QStringLiteral("scram-sha-256"));
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Empty when the cluster runs; otherwise why it does not.
    QString problem() const { return m_problem; }
    int port() const { return m_port; }
    static QString superPassword() { return QStringLiteral("Super 'secret\" 1"); }
    // The superuser's connection to `database`.
    db::ConnectParams superParams(const QString& database = QStringLiteral("postgres")) const;
    // Runs one statement as the superuser.
    void superExecute(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
    QString dataDir() const { return data(); }
    // The server's log: what it wrote about every session.
    QString logFile() const { return m_dir.filePath(QStringLiteral("log")); }
    // Stops the server as `pg_ctl restart -m fast` does (every session
    // ended) and starts it again on the same port; true when it is back.
    bool restart();

private:
    bool run(const QString& program, const QStringList& args);
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_problem;
    QString m_output;
    int m_port = 0;
    bool m_started = false;
};

// Sends sig to every process of the cluster in dataDir: its postmaster
// first, then the postmaster's children (the backends and the server's own
// workers). SIGSTOP stops the whole server as a frozen host would, the
// kernel still taking its connections; SIGCONT lets it go on. The number of
// processes signalled, 0 when the postmaster cannot be found.
int signalServer(const QString& dataDir, int sig);

// Stops every process of the server in dataDir while it lives, for at most
// limitSeconds: a test whose statement waits on longer than it should
// fails instead of hanging.
class ServerStop {
public:
    explicit ServerStop(const QString& dataDir, int limitSeconds = 90);
    ~ServerStop();
    ServerStop(const ServerStop&) = delete;
    ServerStop& operator=(const ServerStop&) = delete;
    bool stopped() const { return m_stopped; }
    // True once the limit let the server go on: whatever waited on it was
    // not given up while the server was stopped.
    bool letGoByLimit() const { return m_letGo; }

private:
    QString m_dataDir;
    bool m_stopped = false;
    std::atomic<bool> m_letGo{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_limit;
};

// While it lives, the test databases (TestDatabase) are made on a cluster of
// this process's own (trust, database vqtest): VQ_TEST_PG points at it. For
// tests that stop the server, which must not stop the suite's shared one.
class OwnTestServer {
public:
    OwnTestServer();
    ~OwnTestServer();
    OwnTestServer(const OwnTestServer&) = delete;
    OwnTestServer& operator=(const OwnTestServer&) = delete;
    QString problem() const { return m_cluster.problem(); }
    // Stops every process of the server / lets them go on.
    bool freeze();
    void thaw();
    // Restarts the server: every session ended, the server back at once.
    bool restart() { return m_cluster.restart(); }
    QString logFile() const { return m_cluster.logFile(); }
    // Runs one statement as the server's superuser on `database`.
    void superExecute(const QString& sql, const QString& database = QStringLiteral("vqtest")) const
    {
        m_cluster.superExecute(sql, database);
    }

private:
    PgCluster m_cluster{QStringLiteral("trust")};
    QByteArray m_oldTarget;
    QByteArray m_oldSite;
    std::unique_ptr<ServerStop> m_stop;
};

// How a save went with the server stopped under it.
struct StalledSave {
    bool froze = false;     // the server was stopped during the save
    double seconds = 0;     // from the stop to the save's return
};
// Runs save with the server stopped just before the at-th statement the
// connection sends through its runner (1: the first); the server goes on
// again when save returns.
StalledSave saveWithStall(db::Connection& conn, OwnTestServer& server, int at, const std::function<void()>& save);
// The number of statements save sends through the connection's runner.
int statementsOf(db::Connection& conn, const std::function<void()>& save);

} // namespace vqtest
