#pragma once
// A throw-away PostgreSQL cluster of a test's own on a free loopback port,
// whose users log in with a password (scram-sha-256), as on a hospital's
// server, or, with `auth` "trust", without one. Run as the postgres account when the test is root (the
// server refuses to run as root). Stopped and removed with the object.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

} // namespace vqtest
