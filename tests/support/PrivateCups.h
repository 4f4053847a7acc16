#pragma once
// A CUPS server of the test's own: cupsd on a private socket with its own
// configuration, spool and log folders, stopped in the destructor. Its raw
// queues append every job to a file (and the job's title to a second one),
// so a test reads what a printer would have received. While it runs,
// CUPS_SERVER points at it (lp and lpstat of the program and the test reach
// it and nothing else); the destructor gives the old value back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vqtest {

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the server runs; else why it does not.
    const QString& error() const { return m_error; }
    bool running() const { return m_error.isEmpty(); }

    // A raw queue, accepting and enabled.
    bool addQueue(const QString& name);
    bool setEnabled(const QString& name, bool enabled);   // a stopped queue keeps its jobs
    bool setDefault(const QString& name);                 // the server's default printer
    // What the queue's printer received, all jobs one after another.
    QByteArray received(const QString& name) const;
    // The titles of the jobs it received, one a job.
    QStringList titles(const QString& name) const;
    // Waits until the printer has received at least bytes (false on timeout).
    bool waitForBytes(const QString& name, qsizetype bytes, int ms = 15000) const;
    // The jobs not yet printed (lpstat -o), one line a job.
    QStringList pendingJobs() const;
    // Every job the server took, printed or not (lpstat -W all -o).
    QStringList allJobs() const;

private:
    bool run(const QString& program, const QStringList& args, QString* out = nullptr) const;
    QString outputFile(const QString& name) const;

    QTemporaryDir m_dir;
    QString m_error;
    qint64 m_pid = 0;
    QByteArray m_oldServer;
    bool m_hadServer = false;
};

}  // namespace vqtest
