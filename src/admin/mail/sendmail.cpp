/*
 * Sends one message by SMTP through libcurl and tells the user how it went. common::sendMail reads
 * the settings and hands them to sendAside, which runs sendSmtp on a worker thread while the
 * calling thread waits and offers Cancel. The threads share a SendState, whose error text is
 * complete before done is set and is read after the join. Failures end in sendMail, which turns
 * them into a message box and a false result.
 */
#include "admin/mail/sendmail.h"

#include "common/secrets.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include "controls/formservices.h"

#include <QProgressDialog>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <chrono>
#include <mutex>
#include <thread>

namespace mail {

namespace {

const QString kSource = QStringLiteral("sendMail");

// The number tells the kinds of failure apart inside sendSmtp: 5 for a line break in a header, 53
// for an unreadable attachment, 1000 plus the curl code for the transfer, so a curl timeout (28)
// gives 1028.
[[noreturn]] void fail(const QString& description, long number = 1122)
{
    throw vb::Error(number, description, kSource);
}

// A line break in a header value would start a header of the sender's
// choosing (Bcc:, a second body).
void checkHeader(const QString& caption, const QString& value)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        fail(QStringLiteral("%1 holds a line break, which a mail header cannot hold.").arg(caption), 5);
}

// Non-ASCII header text as RFC 2047 encoded words of UTF-8.
QByteArray encodeHeader(const QString& text)
{
    bool plain = true;
    // One character outside printable ASCII, a tab included, is enough to have the whole text
    // encoded.
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            plain = false;
    if (plain)
        return text.toLatin1();
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Encoded words must be separated by a blank, which mail readers drop again when they join
        // them.
        if (!out.isEmpty())
            out += ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays in one word.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // 45 bytes become 60 base64 characters, 72 with the 12 around them, which stays under the
        // 75 that RFC 2047 allows for one word.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        // Steps over the second half of a surrogate pair; the loop itself adds the other one.
        i += n - 1;
    }
    flush();
    return out;
}

QString joined(const QStringList& list)
{
    return list.join(QStringLiteral(", "));
}

// The parts of a recipients' text as typed, trimmed, empty ones left out.
QStringList parts(const QString& recipients)
{
    QStringList out;
    // Both comma and semicolon separate, so "A; B,," gives A and B.
    for (const QString& p : recipients.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

struct SlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// curl_slist_append returns the head of the list, usually the pointer already held. Hence
// release() before reset(), which would otherwise free the list just extended. When the call
// fails, the old list still belongs to the caller's pointer and is freed with it.
void append(Slist& list, const QByteArray& item)
{
    curl_slist* l = curl_slist_append(list.get(), item.constData());
    if (!l)
        fail(QStringLiteral("Out of memory while building the message."));
    list.release();
    list.reset(l);
}

// curl's global set-up must come before the first handle and run once. Sends run on threads of
// their own, so call_once guards it.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QStringList addresses(const QString& recipients)
{
    QStringList out;
    for (const QString& p : parts(recipients)) {
        const qsizetype open = p.indexOf(QLatin1Char('<'));
        const qsizetype close = p.lastIndexOf(QLatin1Char('>'));
        // Takes what stands between the first "<" and the last ">", so "Shop <box>" gives box.
        // Text without such a pair is taken whole.
        out << (open >= 0 && close > open ? p.mid(open + 1, close - open - 1).trimmed() : p);
    }
    return out;
}

void sendSmtp(const MailSettings& s, const MailMessage& m, const std::atomic<bool>* cancel)
{
    const QString from = s.userName.trimmed();
    checkHeader(QStringLiteral("The To text"), m.to);
    checkHeader(QStringLiteral("The CC text"), m.cc);
    checkHeader(QStringLiteral("The BCC text"), m.bcc);
    checkHeader(QStringLiteral("The Subject"), m.subject);
    checkHeader(QStringLiteral("The user name of the mail settings"), from);
    const QString host = s.smtpHost.trimmed();
    if (host.isEmpty())
        fail(QStringLiteral("No SMTP host is set in the mail settings."));
    // The host is pasted into a URL, where any of these characters would move the border between
    // host, login and path.
    if (host.contains(QRegularExpression(QStringLiteral("[\\s/@?#\\\\]"))))
        fail(QStringLiteral("The SMTP host of the mail settings is not a host name: %1").arg(host));
    // These are the envelope recipients. BCC appears here and in no header, which keeps it from
    // the other recipients.
    QStringList rcpt = addresses(m.to.trimmed()) + addresses(m.cc.trimmed()) + addresses(m.bcc.trimmed());
    if (rcpt.isEmpty())
        fail(QStringLiteral("No recipient is given."));

    // The file is read whole before curl starts, so an unreadable attachment fails without
    // contacting the server.
    QByteArray attachment;
    QString attachmentName;
    const QString path = m.attachment.trimmed();
    if (!path.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("The attachment %1 cannot be read: %2").arg(path, f.errorString()), 53);
        attachment = f.readAll();
        attachmentName = QFileInfo(path).fileName();
    }

    initCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        fail(QStringLiteral("The mail transport could not be started."));
    CURL* c = curl.get();
    // Implicit TLS on its own port; elsewhere SSL means STARTTLS, required.
    const bool implicitTls = s.enableSsl && s.port == 465;
    QString url = (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + host;
    // With no port given, curl takes the default of the scheme. Port 587 with SSL keeps smtp and
    // upgrades by STARTTLS; port 465 with SSL uses smtps.
    if (s.port > 0)
        url += QLatin1Char(':') + QString::number(s.port);
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray fromBytes = "<" + from.toUtf8() + ">";
    const QByteArray user = from.toUtf8();
    const QByteArray password = s.password.trimmed().toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // sendAside calls this on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.enableSsl ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 60L);
    // Gives up after 60 seconds below one byte a second. There is no limit on the whole transfer,
    // so a large attachment on a slow line can finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // Without a user name no login is set.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, fromBytes.constData());
    Slist recipients;
    for (const QString& r : rcpt)
        append(recipients, "<" + r.toUtf8() + ">");
    // curl keeps this pointer without copying the list, so recipients must live until the transfer
    // is over. The same holds for headers and mime below.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    Slist headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + from.toUtf8());
    // The header keeps names as typed, while the envelope above has only the bare addresses.
    append(headers, "To: " + joined(parts(m.to)).toUtf8());
    if (!m.cc.trimmed().isEmpty())
        append(headers, "Cc: " + joined(parts(m.cc)).toUtf8());
    append(headers, "Subject: " + encodeHeader(m.subject));
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@vqstore>");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), &curl_mime_free);
    const QByteArray text = m.textBody.toUtf8();
    const QByteArray html = m.htmlBody.toUtf8();
    // The length is passed explicitly and curl copies the bytes. Quoted-printable keeps lines
    // short and 7-bit, whatever the body holds.
    const auto bodyPart = [](curl_mime* into, const QByteArray& body, const char* type) {
        curl_mimepart* part = curl_mime_addpart(into);
        curl_mime_data(part, body.constData(), size_t(body.size()));
        curl_mime_type(part, type);
        curl_mime_encoder(part, "quoted-printable");
    };
    // Plain text goes first because readers of multipart/alternative prefer the last part they can
    // show. With both bodies empty, an empty plain part is sent.
    if (!text.isEmpty() && !html.isEmpty()) {
        curl_mime* alt = curl_mime_init(c);
        bodyPart(alt, text, "text/plain; charset=utf-8");
        bodyPart(alt, html, "text/html; charset=utf-8");
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_subparts(part, alt);   // the part owns alt now
        curl_mime_type(part, "multipart/alternative");
    } else if (!html.isEmpty()) {
        bodyPart(mime.get(), html, "text/html; charset=utf-8");
    } else {
        bodyPart(mime.get(), text, "text/plain; charset=utf-8");
    }
    // The name serves as the sign that a file was given, so an empty file is still attached.
    if (!attachmentName.isEmpty()) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data(part, attachment.constData(), size_t(attachment.size()));
        const QByteArray name = attachmentName.toUtf8();
        curl_mime_filename(part, name.constData());
        curl_mime_type(part, attachmentName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                 ? "application/pdf"
                                 : "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    if (cancel) {
        // Called at least once a second, also while the server says nothing.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, cancel);
        // A non-zero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK. The
        // leading + turns the lambda into a plain function pointer, which the variadic
        // curl_easy_setopt needs.
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION,
                         +[](void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                             return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
                         });
    }

    const CURLcode rc = curl_easy_perform(c);
    // Tested before the general case so that the user reads the cancel text instead of curl's own.
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        fail(cancelledText(), 1000 + rc);
    if (rc != CURLE_OK) {
        QString why = QString::fromUtf8(curl_easy_strerror(rc));
        // The buffer may be empty or repeat the general text; it is added only when it says more.
        const QString detail = QString::fromUtf8(errbuf).trimmed();
        if (!detail.isEmpty() && detail != why)
            why += QStringLiteral(": ") + detail;
        // 530 before any login: the server takes mail only over an encrypted
        // connection, which the settings did not ask for.
        if (!s.enableSsl && detail.contains(QLatin1String("530")))
            why += QStringLiteral("\r\nThe server asks for an encrypted connection (STARTTLS): tick \"Enabled SSL\" "
                                  "in the mail settings and send again.");
        // Secrets are scrubbed here because the text, which can include server replies, goes on to
        // a message box.
        fail(common::scrubSecrets(why), 1000 + rc);
    }
}

QString cancelledText()
{
    return QStringLiteral("The mail was not sent: sending was cancelled.");
}

namespace {

constexpr int kDefaultProgressDelayMs = 800;
std::atomic<int> g_progressDelayMs{kDefaultProgressDelayMs};

// What the sending thread and the window share.
struct SendState {
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    QString error;   // written by the thread before done
};

} // namespace

// A negative value restores the default of 800 ms; with 0 the progress window comes up at once
// unless the send is already done. sendAside reads the value once per send.
void setSendProgressDelay(int ms)
{
    g_progressDelayMs = ms < 0 ? kDefaultProgressDelayMs : ms;
}

// Sends on a thread of its own; the window's thread shows the progress and
// its Cancel meanwhile. Throws vb::Error as sendSmtp does.
void sendAside(const MailSettings& settings, const MailMessage& message)
{
    auto state = std::make_shared<SendState>();
    // Settings and message are captured by copy, so the worker uses nothing on the caller's stack.
    // The listed exceptions are turned into text here, because one leaving the thread would end
    // the program.
    std::thread worker([state, settings, message] {
        try {
            sendSmtp(settings, message, &state->cancel);
        } catch (const vb::Error& e) {
            state->error = e.description();
        } catch (const std::exception& e) {
            state->error = QString::fromLocal8Bit(e.what());
        }
        if (state->error.isEmpty() && state->cancel)
            state->error = cancelledText();
        // Set last: the other thread takes it to mean that error is final.
        state->done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_progressDelayMs.load());
    // A send that ends within the delay shows no window.
    while (!state->done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!state->done) {
        const bool ended = common::waitWithCancel(QStringLiteral("frmMailSending"), QStringLiteral("E-mail"),
                                                  QStringLiteral("Sending the mail to %1...").arg(message.to.trimmed()),
                                                  [&] { return bool(state->done); });
        // Cancel only sets the flag; the transfer stops when curl next calls the progress
        // function.
        if (!ended)
            state->cancel = true;
    }
    // Joined after a cancel too, since a std::thread destroyed while joinable ends the program.
    // The error is read only after this.
    worker.join();
    // Only the description crosses the threads, so the error raised here has the number 1122
    // whatever sendSmtp used.
    if (!state->error.isEmpty())
        fail(state->error);
}

} // namespace mail

namespace common {

// Returns true only when sendAside came back without throwing. quiet drops the success message
// alone; missing settings and failures are still shown.
bool sendMail(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
              const QString& textBody, const QString& bcc, const QString& htmlBody, bool quiet)
{
    QString why;
    try {
        // Called without passwordError, so a password that cannot be decrypted goes to the catch
        // below instead of being sent as empty.
        const std::optional<mail::MailSettings> settings = mail::readMailSettings();
        if (!settings) {
            ui::dialogs().msgBox(QStringLiteral("Define The Email Settings"));
            return false;
        }
        // Thrown inside the try, so it is shown like any other failure and nothing is sent.
        if (settings->useOutlook)
            throw vb::Error(429,
                            QStringLiteral("Outlook is not available on this system: clear \"Use Outlook\" in the "
                                           "mail settings to send by SMTP."),
                            QStringLiteral("sendMail"));
        // The braces fill MailMessage by position, in an order unlike this function's parameters:
        // the attachment comes last here.
        mail::sendAside(*settings, {to, cc, bcc, subject, textBody, htmlBody, attachment});
        if (!quiet) {
            QString text = QStringLiteral("Message Send to \r\n") + to;
            if (!cc.trimmed().isEmpty())
                text += QStringLiteral("\r\n") + cc;
            if (!bcc.trimmed().isEmpty())
                text += QStringLiteral("\r\n") + bcc;
            ui::dialogs().msgBox(text);
        }
        return true;
    } catch (const vb::Error& e) {
        why = e.description();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    ui::dialogs().msgBox(QStringLiteral("Message Sending Fail\r\n") + scrubSecrets(why));
    return false;
}

} // namespace common
