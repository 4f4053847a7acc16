/*
 * Runs a small SMTP server on a thread of its own and keeps the mails it receives. The constructor
 * returns once the thread has published its port, and the destructor sets a stop flag and joins.
 * The thread serves one connection at a time with blocking socket calls, adding each finished mail
 * to a list that a mutex shares with the test's thread.
 */
#include "SmtpSink.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace mailtest {

namespace {

// One line ending in CR LF, or nothing when the peer went away.
bool readLine(QTcpSocket& s, QByteArray& line)
{
    // A line may arrive in pieces, so reading waits until a whole one is there, with up to five
    // seconds for each piece.
    while (!s.canReadLine())
        if (!s.waitForReadyRead(5000))
            return false;
    line = s.readLine();
    return true;
}

void say(QTcpSocket& s, const char* text)
{
    // write only fills a buffer; with no event loop on this thread, the wait is what sends it.
    s.write(text);
    s.waitForBytesWritten(5000);
}

QString address(const QByteArray& line)
{
    // For "MAIL FROM:<abc>" the brackets are at 10 and 14, so mid(11, 3) gives "abc"; "<>" gives
    // an empty sender.
    const qsizetype open = line.indexOf('<');
    const qsizetype close = line.lastIndexOf('>');
    return QString::fromUtf8(line.mid(open + 1, close - open - 1));
}

} // namespace

SmtpSink::SmtpSink()
{
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    m_thread = std::thread([this, &ready] { run(&ready); });
    // Waiting here also keeps the local promise alive until the thread has set it.
    m_port = port.get();
}

SmtpSink::~SmtpSink()
{
    // An idle thread sees the flag within about 50 ms; an open session is served to its end first.
    m_stop = true;
    m_thread.join();
}

QList<ReceivedMail> SmtpSink::mails() const
{
    std::lock_guard lock(m_mutex);
    return m_mails;
}

void SmtpSink::run(std::promise<quint16>* ready)
{
    QTcpServer server;
    // Port 0 lets the system choose a free one.
    server.listen(QHostAddress::LocalHost, 0);
    ready->set_value(server.serverPort());
    while (!m_stop) {
        if (!server.waitForNewConnection(50))
            continue;
        std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
        say(*s, "220 sink ESMTP\r\n");
        ReceivedMail mail;
        QByteArray line;
        while (readLine(*s, line)) {
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") {
                say(*s, "250-sink\r\n250 8BITMIME\r\n");
            } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
                say(*s, "250 OK\r\n");
            } else if (verb == "MAIL") {
                mail = ReceivedMail{};
                mail.from = address(line);
                say(*s, "250 OK\r\n");
            } else if (verb == "RCPT") {
                mail.recipients << address(line);
                say(*s, "250 OK\r\n");
            } else if (verb == "DATA") {
                say(*s, "354 go on\r\n");
                // A lone dot ends the mail. A sender doubles a leading dot, so "..x" is stored as
                // ".x".
                while (readLine(*s, line) && line != ".\r\n")
                    mail.data += line.startsWith("..") ? line.mid(1) : line;
                {
                    // The mail is stored before the reply, so a sender that has its 250 finds it
                    // in mails().
                    std::lock_guard lock(m_mutex);
                    m_mails << mail;
                }
                say(*s, "250 OK queued\r\n");
            } else if (verb == "QUIT") {
                say(*s, "221 bye\r\n");
                break;
            } else {
                say(*s, "502 not here\r\n");
            }
        }
        s->disconnectFromHost();
    }
}

quint16 deadPort()
{
    QTcpServer probe;
    // The system picks a free port, and closing the listener leaves that number unanswered.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace mailtest
