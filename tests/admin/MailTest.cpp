// E-mail of a report: the report window's F11 writes Report.pdf and opens the
// e-mail form, whose F2 sends it through the mail settings to an SMTP server
// (a sink on 127.0.0.1 here); failures are told and lose nothing; header
// texts cannot smuggle in headers; the account password is stored encrypted.
#include "ReportsTestEnv.h"
#include "SmtpSink.h"

#include "admin/mail/Frmmail.h"
#include "admin/mail/frmEmailCommonReport.h"
#include "admin/mail/frmmailsettings.h"
#include "admin/mail/mailsettings.h"
#include "admin/mail/register_mail.h"
#include "admin/mail/sendmail.h"
#include "common/tablebuilder.h"
#include "startup/schema_lists.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "prints/text/repwin.h"
#include "Keyboard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QTcpSocket>
#include <QThread>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <sys/socket.h>

namespace {

const QString kPassword = QStringLiteral("S3cret-pass");

class MailTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        // The store's mail settings table, as its start makes it.
        common::createOrAlterTable(first::schema::columns_MailSend_1(), QStringLiteral("MailSend"));
        qunsetenv("VQSTORE_MAIL_KEY");
        mail::registerMailForms();
    }
    ui::ScriptedDialogs& script() { return dialogs->script(); }

    // Fills and saves the settings form as a user does.
    void saveSettings(frmmailsettings& f, quint16 port, const QString& password = kPassword)
    {
        f.txtport->setText(port ? QString::number(port) : QString());
        f.txthost->setText(QStringLiteral("127.0.0.1"));
        f.txtclientaddress->setText(QStringLiteral("stores@hospital.example"));
        f.txtusername->setText(QStringLiteral("stores@hospital.example"));
        f.txtpassword->setText(password);
        f.chkEnabledSSL->setChecked(false);
        f.Cmdsave->click();
    }
    void saveSettings(quint16 port)
    {
        frmmailsettings f;
        saveSettings(f, port);
    }
    // A finished report of two pages.
    textprint::repwin* report()
    {
        auto* w = new textprint::repwin;
        w->PRINHEADER = false;
        w->startReport(false);
        for (int i = 1; i <= 90; ++i)
            w->printline(QStringLiteral("Item %1 of the stock report").arg(i));
        w->endrepo();
        QApplication::processEvents();
        return w;
    }
    QByteArray reportPdf() const { return readFile(QStringLiteral("Report.pdf")); }
};

// The decoded bytes of the attachment named name in a multipart message.
QByteArray attachment(const QByteArray& data, const QByteArray& name)
{
    const auto m = QRegularExpression(QStringLiteral("boundary=\"?([^\";\\r\\n]+)")).match(QString::fromLatin1(data));
    if (!m.hasMatch())
        return {};
    const QByteArray boundary = "--" + m.captured(1).toLatin1();
    qsizetype at = 0;
    while ((at = data.indexOf(boundary, at)) >= 0) {
        at += boundary.size();
        const qsizetype end = data.indexOf(boundary, at);
        const QByteArray part = data.mid(at, end < 0 ? -1 : end - at);
        const qsizetype body = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(body);
        if (head.contains("filename=\"" + name + "\"") && head.contains("Content-Transfer-Encoding: base64")) {
            QByteArray b64 = part.mid(body + 4);
            b64.replace("\r\n", "");
            const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? *decoded : QByteArray();
        }
    }
    return {};
}

TEST_F(MailTest, F11MailsReportPdfToTheRecipientsTyped)
{
    mailtest::SmtpSink sink;
    textprint::repwin* w = report();
    ASSERT_GT(w->pages().size(), 1);
    frmEmailCommonReport* shown = nullptr;
    script().onModal(QStringLiteral("frmEmailCommonReport"), [&](QDialog* d) {
        auto* f = qobject_cast<frmEmailCommonReport*>(d);
        shown = f;
        f->show();
        // The settings are made from the form's own button.
        script().onModal(QStringLiteral("frmmailsettings"), [&](QDialog* s) {
            saveSettings(*qobject_cast<frmmailsettings*>(s), sink.port());
            return s->result();
        });
        f->cmdMailSettings->click();
        f->txtTo->setText(QStringLiteral("Store Head <head@hospital.example>; audit@hospital.example"));
        f->txtCC->setText(QStringLiteral("pharmacy@hospital.example"));
        f->txtSubject->setText(QStringLiteral("Stock report"));
        f->txtMessage->setPlainText(QStringLiteral("Please find the report attached."));
        QTest::keyClick(f, Qt::Key_F2);
        QTest::keyClick(f, Qt::Key_F2);   // the same file goes out again
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        return d->result();
    });
    QTest::keyClick(w, Qt::Key_F11);
    ASSERT_TRUE(shown);
    EXPECT_EQ(script().pendingAnswers(), 0);

    const QStringList sent = {QStringLiteral("Email Setting Saved"),
                              QStringLiteral("Message Send to \r\nStore Head <head@hospital.example>; "
                                             "audit@hospital.example\r\npharmacy@hospital.example")};
    EXPECT_EQ(script().messages(), (QStringList{sent[0], sent[1], sent[1]}));
    const QByteArray pdf = reportPdf();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QList<mailtest::ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 2);
    for (const mailtest::ReceivedMail& m : mails) {
        EXPECT_EQ(m.from, QStringLiteral("stores@hospital.example"));
        EXPECT_EQ(m.recipients, (QStringList{QStringLiteral("head@hospital.example"),
                                             QStringLiteral("audit@hospital.example"),
                                             QStringLiteral("pharmacy@hospital.example")}));
        EXPECT_TRUE(m.data.contains("\r\nSubject: Stock report\r\n"));
        EXPECT_TRUE(m.data.contains("\r\nTo: Store Head <head@hospital.example>, audit@hospital.example\r\n"));
        EXPECT_TRUE(m.data.contains("\r\nCc: pharmacy@hospital.example\r\n"));
        EXPECT_FALSE(m.data.contains("Bcc"));
        EXPECT_TRUE(m.data.contains("Content-Type: multipart/mixed"));
        EXPECT_TRUE(m.data.contains("Please find the report attached."));
        EXPECT_EQ(attachment(m.data, "Report.pdf"), pdf);
    }
    w->close();
}

TEST_F(MailTest, FailuresAreToldAndTheFormKeepsItsTexts)
{
    frmEmailCommonReport f;
    f.strTo = QStringLiteral("head@hospital.example");
    f.strSubject = QStringLiteral("Stock report");
    f.strMsg = QStringLiteral("Line one\nLine two");
    f.show();
    QFile(frmEmailCommonReport::attachmentPath()).open(QIODevice::WriteOnly);

    // No settings yet.
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Define The Email Settings"));

    // Nothing listens on the server's port.
    saveSettings(mailtest::deadPort());
    script().clearRecords();
    QTest::keyClick(&f, Qt::Key_F2);
    const QString shown = script().lastMessage().text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Message Sending Fail\r\n"))) << shown.toStdString();
    EXPECT_GT(shown.size(), QStringLiteral("Message Sending Fail\r\n").size() + 5);
    EXPECT_FALSE(shown.contains(kPassword));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.txtTo->text(), QStringLiteral("head@hospital.example"));
    EXPECT_EQ(f.txtSubject->text(), QStringLiteral("Stock report"));
    EXPECT_EQ(f.txtMessage->toPlainText(), QStringLiteral("Line one\nLine two"));

    // A missing attachment fails the send.
    mailtest::SmtpSink sink;
    saveSettings(sink.port());
    QFile::remove(frmEmailCommonReport::attachmentPath());
    script().clearRecords();
    f.cmdSend->click();
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("Message Sending Fail\r\nThe attachment ")));
    EXPECT_TRUE(sink.mails().isEmpty());
}

TEST_F(MailTest, LineBreaksInHeaderTextsAreRefused)
{
    mailtest::SmtpSink sink;
    saveSettings(sink.port());
    const struct {
        QString to, cc, subject;
    } cases[] = {
        {QStringLiteral("head@hospital.example\r\nBcc: spy@else.example"), {}, QStringLiteral("Report")},
        {QStringLiteral("head@hospital.example"), QStringLiteral("a@hospital.example\nBcc: spy@else.example"),
         QStringLiteral("Report")},
        {QStringLiteral("head@hospital.example"), {}, QStringLiteral("Report\r\nBcc: spy@else.example")},
        {QStringLiteral("head@hospital.example"), {}, QStringLiteral("Report\rX-Evil: 1")},
    };
    for (const auto& c : cases) {
        script().clearRecords();
        EXPECT_FALSE(common::sendMail(c.to, {}, c.cc, c.subject, {}, {}, QStringLiteral("body"), false));
        const QString shown = script().lastMessage().text;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Message Sending Fail\r\n")) && shown.contains("line break"))
            << shown.toStdString();
    }
    EXPECT_TRUE(sink.mails().isEmpty());
    // The same texts without the break go out, with a UTF-8 subject encoded.
    EXPECT_TRUE(common::sendMail(QStringLiteral("head@hospital.example"), {}, {}, QStringLiteral("Stock – März"), {},
                                 {}, QStringLiteral("body"), true));
    ASSERT_EQ(sink.mails().size(), 1);
    EXPECT_TRUE(sink.mails().at(0).data.contains("\r\nSubject: =?UTF-8?B?"));
}

TEST_F(MailTest, PasswordIsStoredEncryptedAndReadBackWithTheKey)
{
    {
        frmmailsettings f;
        EXPECT_TRUE(f.txthost->text().isEmpty());
        EXPECT_TRUE(f.lblHelp->text().contains(QStringLiteral(" Port: 587 ")));
        saveSettings(f, 2525);
        saveSettings(f, 0);   // a blank port; saving twice keeps one row
    }
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from MailSend"));
    ASSERT_EQ(rs.recordCount(), 1);
    const QString stored = rs.value(QStringLiteral("Password")).toString();
    EXPECT_TRUE(mail::isProtected(stored));
    EXPECT_FALSE(stored.contains(kPassword));
    EXPECT_EQ(rs.value(QStringLiteral("Port")).toInt(), 0);
    QFile key(home.file(mail::kMailKeyFile));
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    {
        frmmailsettings f;
        EXPECT_EQ(f.txtport->text(), QStringLiteral("0"));
        EXPECT_EQ(f.txtpassword->text(), kPassword);
        EXPECT_EQ(f.txtpassword->echoMode(), QLineEdit::Password);
    }
    // A save that cannot protect the password fails, tells why, and keeps
    // the old row and the typed values.
    ASSERT_TRUE(key.setPermissions(key.permissions() | QFileDevice::ReadOther));
    {
        frmmailsettings f;
        EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("can be read by other users")));
        f.txthost->setText(QStringLiteral("mail.elsewhere.example"));
        f.txtpassword->setText(QStringLiteral("new-pass"));
        script().clearRecords();
        f.Cmdsave->click();
        EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("can be read by other users")));
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(f.txthost->text(), QStringLiteral("mail.elsewhere.example"));
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select SmtpHost from MailSend")).toString(),
                  QStringLiteral("127.0.0.1"));
    }
    // A row written in clear before is read as it is.
    EXPECT_EQ(mail::unprotectPassword(QStringLiteral("plain-old")), QStringLiteral("plain-old"));

    // Another workstation's key cannot read it: the send says why, without the password.
    key.remove();
    qputenv("VQSTORE_MAIL_KEY", "another workstation's key");
    script().clearRecords();
    EXPECT_FALSE(common::sendMail(QStringLiteral("head@hospital.example"), {}, {}, QStringLiteral("x"), {}, {}, {},
                                  false));
    const QString shown = script().lastMessage().text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Message Sending Fail\r\nThe stored mail password cannot be read")))
        << shown.toStdString();
    qunsetenv("VQSTORE_MAIL_KEY");
}

// A password saved on another desk with the same key: AES-256-GCM under the
// key's SHA-256, stored as nonce, cipher text and tag. A changed byte or a
// cut text is refused, never read as another password.
TEST_F(MailTest, APasswordSavedElsewhereWithTheKeyReadsBackAndAChangedOneIsRefused)
{
    qputenv("VQSTORE_MAIL_KEY", "ward seven key");
    const QString saved = QStringLiteral("vqenc1:AQIDBAUGBwgJCgsMSoBFVCxrsQgVp7iekI7tBOToYfPjW32YPw==");
    EXPECT_EQ(mail::unprotectPassword(saved), QString::fromUtf8("S\u00ebcret-7"));
    QByteArray blob = QByteArray::fromBase64(saved.mid(7).toLatin1());
    blob[14] = char(blob[14] ^ 1);
    for (const QString& bad : {QStringLiteral("vqenc1:") + QString::fromLatin1(blob.toBase64()),
                               QStringLiteral("vqenc1:AQIDBAUGBwgJCgsM")})
        EXPECT_THROW(mail::unprotectPassword(bad), vb::Error) << bad.toStdString();
    qunsetenv("VQSTORE_MAIL_KEY");
}

TEST_F(MailTest, EMailFormStaysOpenWhenSendingFailsAndClosesAfterASend)
{
    saveSettings(mailtest::deadPort());
    const QString pdf = home.file(QStringLiteral("Report.pdf"));
    QFile(pdf).open(QIODevice::WriteOnly);
    Frmmail f;
    f.txtattachFile->setText(pdf);
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::type(QStringLiteral("head@hospital.example"));
    vqtest::Keyboard::tab();
    vqtest::Keyboard::tab();
    vqtest::Keyboard::tab();
    vqtest::Keyboard::type(QStringLiteral("Stock report"));
    vqtest::Keyboard::tab();
    vqtest::Keyboard::type(QStringLiteral("Attached."));
    script().clearRecords();
    vqtest::Keyboard::pressButton(&f, "cmdsend");
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("Message Sending Fail\r\n")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.txtmsg->toPlainText(), QStringLiteral("Attached."));

    // Settings mended from the form's own button; the same mail goes out.
    mailtest::SmtpSink sink;
    script().onModal(QStringLiteral("frmmailsettings"), [&](QDialog* s) {
        saveSettings(*qobject_cast<frmmailsettings*>(s), sink.port());
        return s->result();
    });
    vqtest::Keyboard::pressButton(&f, "cmdsettings");
    vqtest::Keyboard::pressButton(&f, "cmdsend");
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(sink.mails().size(), 1);
    EXPECT_TRUE(sink.mails().at(0).data.contains("Attached."));
}

TEST_F(MailTest, ANarrowPasswordColumnHoldsTheEncryptedPasswordWhole)
{
    // A MailSend made by another system, with its 20-character password.
    gDbConnection->execute(QStringLiteral("drop table MailSend"));
    gDbConnection->execute(QStringLiteral("create table MailSend (Port integer null, SmtpHost varchar(100) null, "
                                          "SmtpClAdd varchar(200) null, UserName char(50) null, "
                                          "Password char(20) null, EnableSSL integer not null, useoutlook integer null)"));
    saveSettings(2525);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Email Setting Saved"));
    const QString stored = gDbConnection->scalar(QStringLiteral("select Password from MailSend")).toString().trimmed();
    EXPECT_GT(stored.size(), 20);
    EXPECT_EQ(mail::unprotectPassword(stored), kPassword);
    EXPECT_EQ(mail::readMailSettings()->password, kPassword);
}

// A mail server of the test's own, started as a program: the distribution's
// aiosmtpd (its debugging handler prints every mail it takes), or a few lines
// of Python that play a server which misbehaves. Stopped in the destructor.
class ServerProcess {
public:
    // aiosmtpd with pythonArgs ("PORT" stands for a free port): ready once it
    // takes a connection (it serves the next one whatever that one did).
    explicit ServerProcess(const QStringList& pythonArgs)
    {
        m_port = mailtest::deadPort();
        QStringList args = pythonArgs;
        args.replaceInStrings(QStringLiteral("PORT"), QString::number(m_port));
        start(args);
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200)) {
                probe.abort();
                m_ready = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    // A hand-written server: serve(c) talks to each connection c in turn. It
    // listens on a port of its own choosing and says which, so nothing probes
    // it; a connection that breaks off, however it goes, leaves it serving.
    static std::unique_ptr<ServerProcess> scripted(const QString& serve)
    {
        std::unique_ptr<ServerProcess> p(new ServerProcess);
        p->start({QStringLiteral("-c"), QStringLiteral("import socket\n"
                                                       "s = socket.socket()\n"
                                                       "s.bind(('127.0.0.1', 0))\n"
                                                       "s.listen(5)\n"
                                                       "held = []\n")
                                            + serve
                                            + QStringLiteral("print('listening on', s.getsockname()[1], flush=True)\n"
                                                             "while True:\n"
                                                             "    c, _ = s.accept()\n"
                                                             "    try:\n"
                                                             "        serve(c)\n"
                                                             "    except OSError:\n"
                                                             "        c.close()\n")});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("listening on (\\d+)\n")).match(p->output(QStringLiteral("\n")));
        p->m_port = m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
        p->m_ready = p->m_port != 0;
        return p;
    }
    ~ServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    quint16 port() const { return m_port; }
    // What it printed so far, waiting up to ms for text to appear.
    QString output(const QString& text, int ms = 15000)
    {
        const QDeadlineTimer deadline(ms);
        while (!m_said.contains(text) && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            m_said += QString::fromUtf8(m_process.readAll());
        }
        return m_said;
    }
    // A caller that connects, reads the greeting when one comes, and drops the
    // connection with a reset (a health check, a port scanner).
    void resetOneConnection()
    {
        QTcpSocket c;
        c.connectToHost(QHostAddress::LocalHost, m_port);
        if (!c.waitForConnected(2000))
            return;
        c.waitForReadyRead(500);
        const linger hard{1, 0};
        ::setsockopt(int(c.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        c.abort();
    }

private:
    ServerProcess() = default;
    void start(const QStringList& args)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // The distribution's Python, where its aiosmtpd is installed.
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
    }
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
    QString m_said;
};

// The progress window of a send, answered as the clerk does: waiting for the
// send to end, or pressing its Cancel once the server has kept it waiting.
std::function<int(QDialog*)> waitForTheSend()
{
    return [](QDialog* d) {
        const QDeadlineTimer deadline(60000);
        while (d->result() != QDialog::Accepted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return d->result();
    };
}
std::function<int(QDialog*)> cancelTheSend()
{
    return [](QDialog* d) {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        vqtest::Keyboard::activate(d);
        vqtest::Keyboard::press(Qt::Key_Escape);
        return d->result();
    };
}

class MailServerTest : public MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        mail::setSendProgressDelay(0);   // the progress shows at once, so the test answers it every time
    }
    void TearDown() override
    {
        mail::setSendProgressDelay(-1);
        MailTest::TearDown();
    }
};

// A mail through the distribution's SMTP server, sent off the window's
// thread while its progress window waits: it arrives with its headers.
TEST_F(MailServerTest, AMailArrivesAtALocalSmtpServer)
{
    ServerProcess server({QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                          QStringLiteral("127.0.0.1:PORT")});
    ASSERT_TRUE(server.ready()) << server.output({}, 0).toStdString();
    saveSettings(server.port());
    script().clearRecords();
    script().onModal(QStringLiteral("frmMailSending"), waitForTheSend());
    EXPECT_TRUE(common::sendMail(QStringLiteral("head@hospital.example"), {}, {}, QStringLiteral("Stock report"),
                                 QStringLiteral("The stock is counted."), {}, {}, false));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Message Send to \r\nhead@hospital.example")});
    const QString said = server.output(QStringLiteral("The stock is counted."));
    EXPECT_TRUE(said.contains(QStringLiteral("Subject: Stock report"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("To: head@hospital.example"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The stock is counted."))) << said.toStdString();
}

// The mail settings and the report's e-mail form filled by keys, with an
// "SMTP Client Address" other than the "User Name": the mail reaches the
// distribution's SMTP server from the user name; the client address is kept
// with the settings and goes nowhere in the mail.
TEST_F(MailServerTest, TheMailGoesOutFromTheUserNameTheClientAddressIsOnlyKept)
{
    using vqtest::Keyboard;
    // Debug output (-d) names the envelope's sender as well.
    ServerProcess server({QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-d"),
                          QStringLiteral("-l"), QStringLiteral("127.0.0.1:PORT")});
    ASSERT_TRUE(server.ready()) << server.output({}, 0).toStdString();
    textprint::repwin* w = report();
    script().onModal(QStringLiteral("frmMailSending"), waitForTheSend());
    bool sent = false;
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmEmailCommonReport"), [&](QDialog* d) {
        auto* f = qobject_cast<frmEmailCommonReport*>(d);
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmmailsettings"), [&](QDialog* sd) {
            auto* set = qobject_cast<frmmailsettings*>(sd);
            Keyboard::focusOn(set->txtport);
            Keyboard::type(QString::number(server.port()));
            for (const char* text : {"127.0.0.1", "counter@hospital.example", "clerk@hospital.example"}) {
                Keyboard::tab();
                Keyboard::type(QString::fromLatin1(text));
            }
            Keyboard::tab();
            Keyboard::type(kPassword);
            Keyboard::pressButton(sd, "Cmdsave");
        });
        Keyboard::pressButton(d, "cmdMailSettings");
        Keyboard::focusOn(f->txtTo);
        Keyboard::type(QStringLiteral("head@hospital.example"));
        Keyboard::tab();
        Keyboard::tab();
        Keyboard::type(QStringLiteral("Stock report"));
        Keyboard::tab();
        Keyboard::type(QStringLiteral("The stock is counted."));
        Keyboard::press(Qt::Key_F2);
        sent = true;
        Keyboard::press(Qt::Key_Escape);
    });
    Keyboard::activate(w);
    Keyboard::press(Qt::Key_F11);
    ASSERT_TRUE(sent);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select SmtpClAdd from MailSend")).toString().trimmed(),
              QStringLiteral("counter@hospital.example"));
    const QString said = server.output(QStringLiteral("The stock is counted."));
    EXPECT_TRUE(said.contains(QStringLiteral("From: clerk@hospital.example"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("MAIL FROM:<clerk@hospital.example>"), Qt::CaseInsensitive))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("counter@hospital.example"))) << said.toStdString();
    w->close();
}

// A server that takes the connection and never answers: the window is not
// frozen, the clerk cancels, and is told the mail was not sent.
TEST_F(MailServerTest, ASilentServerIsLeftByCancel)
{
    const auto server = ServerProcess::scripted(QStringLiteral("def serve(c):\n"
                                                               "    held.append(c)\n"));
    ASSERT_TRUE(server->ready()) << server->output({}, 0).toStdString();
    saveSettings(server->port());
    script().clearRecords();
    script().onModal(QStringLiteral("frmMailSending"), cancelTheSend());
    EXPECT_FALSE(common::sendMail(QStringLiteral("head@hospital.example"), {}, {}, QStringLiteral("Stock report"),
                                  QStringLiteral("body"), {}, {}, false));
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Message Sending Fail\r\n") + mail::cancelledText()});
}

// A server that takes mail only after STARTTLS refuses MAIL with 530: the
// clerk is told to tick "Enabled SSL".
TEST_F(MailServerTest, AStartTlsRefusalNamesTheEnabledSslBox)
{
    const auto server = ServerProcess::scripted(
        QStringLiteral("def serve(c):\n"
                       "    f = c.makefile('rb')\n"
                       "    c.sendall(b'220 mail.hospital.example ESMTP\\r\\n')\n"
                       "    for line in f:\n"
                       "        word = line[:4].upper()\n"
                       "        if word in (b'EHLO', b'HELO'):\n"
                       "            c.sendall(b'250-mail.hospital.example\\r\\n250 STARTTLS\\r\\n')\n"
                       "        elif word == b'QUIT':\n"
                       "            c.sendall(b'221 bye\\r\\n'); break\n"
                       "        else:\n"
                       "            c.sendall(b'530 5.7.0 Must issue a STARTTLS command first\\r\\n')\n"
                       "    c.close()\n"));
    ASSERT_TRUE(server->ready()) << server->output({}, 0).toStdString();
    // A caller before the desk that breaks off with a reset leaves it serving.
    server->resetOneConnection();
    saveSettings(server->port());
    script().clearRecords();
    script().onModal(QStringLiteral("frmMailSending"), waitForTheSend());
    EXPECT_FALSE(common::sendMail(QStringLiteral("head@hospital.example"), {}, {}, QStringLiteral("Stock report"),
                                  QStringLiteral("body"), {}, {}, false));
    const QString shown = script().lastMessage().text;
    EXPECT_TRUE(shown.contains(QStringLiteral("530"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("tick \"Enabled SSL\""))) << shown.toStdString();
}

} // namespace
