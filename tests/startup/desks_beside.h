#pragma once
// PostgreSQL sessions beside a start: the server's superuser on a test's
// store, the reports' role let read it, and desks reading the ledger in
// threads of their own.
#include "TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace heldledger {

inline const QString kReader = QStringLiteral("VQ_READ");

inline std::unique_ptr<db::Connection> superuserOn(const vqtest::TestDatabase& db)
{
    db::ConnectParams p = vqtest::serverAdminParams();
    p.database = db.params().database;
    p.options = db.params().options;
    auto c = std::make_unique<db::Connection>();
    c->open(p);
    return c;
}

// The reports' role on the test's store, let read its tables.
inline db::ConnectParams readerOn(const vqtest::TestDatabase& db)
{
    superuserOn(db)->execute(QStringLiteral("grant select on all tables in schema %1 to \"VQ_READ\"")
                                 .arg(db.connect()->scalar(QStringLiteral("select current_schema()")).toString()));
    db::ConnectParams p = db.params();
    p.user = kReader;
    p.password = qEnvironmentVariable("VQSTORE_READER_PASSWORD");
    return p;
}

// Desks in threads of their own, each on its own connection, reading one
// item's stock from the ledger and the kept balances again and again, each
// read bounded only by a statement timeout far past any wait of theirs.
class ReadingDesks {
public:
    ReadingDesks(const db::ConnectParams& p, int count)
    {
        m_pids.resize(count);
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, p, i] { run(p, i); });
        while (m_ready < count && m_failed == 0)
            QThread::msleep(5);
    }
    ~ReadingDesks() { stop(); }
    // The desks' server processes, as an array the server reads.
    QString pids() const
    {
        QStringList out;
        for (int pid : m_pids)
            out << QString::number(pid);
        return QStringLiteral("{%1}").arg(out.join(QLatin1Char(',')));
    }
    int reads() const { return m_reads; }
    void stop()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }
    int failed() const { return m_failed; }
    std::string failure() const { return m_first.toStdString(); }

private:
    void run(const db::ConnectParams& p, int i)
    {
        try {
            db::Connection c;
            c.open(p);
            c.execute(QStringLiteral("set statement_timeout = '60s'"));
            m_pids[i] = c.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
            ++m_ready;
            while (!m_stop) {
                c.scalar(QStringLiteral("select coalesce(sum(case when ri = 'R' then qty else -qty end), 0) from "
                                        "StoreBillTr where gcode = 'S1' and icode = 'I%1'")
                             .arg(i));
                c.scalar(QStringLiteral("select count(*) from StockBalance"));
                ++m_reads;
            }
            c.close();
        } catch (const vb::Error& e) {
            if (m_failed++ == 0)
                m_first = e.description();
        }
    }

    std::vector<int> m_pids;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_ready{0}, m_reads{0}, m_failed{0};
    std::atomic<bool> m_stop{false};
    QString m_first;
};

} // namespace heldledger
