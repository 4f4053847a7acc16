#pragma once
// A mail server for the tests: a QTcpServer on 127.0.0.1 with a free port,
// in a thread of its own (a send blocks the thread that makes it), speaking
// just enough SMTP to take mails and keep what it received.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace mailtest {

struct ReceivedMail {
    QString from;
    QStringList recipients;
    QByteArray data;   // the message as sent, without the closing dot
};

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    quint16 port() const { return m_port; }
    QList<ReceivedMail> mails() const;

private:
    void run(std::promise<quint16>* ready);
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QList<ReceivedMail> m_mails;
};

// A port on 127.0.0.1 where nothing listens.
quint16 deadPort();

} // namespace mailtest
