#pragma once
// Sending one e-mail with the mail settings: by SMTP (libcurl), the message
// built as MIME with the attachment in base64.
#include "admin/mail/mailsettings.h"

#include <QString>
#include <QStringList>
#include <atomic>

namespace common {

// Sends one e-mail with the settings of MailSend, off the window's thread
// (a progress window with Cancel shows while the server takes its time),
// and tells the user the
// outcome: "Define The Email Settings" without settings, "Message Sending
// Fail" and the reason on any failure (both even when quiet), otherwise,
// unless quiet, "Message Send to " and the recipients. Returns whether the
// mail went out; never throws.
bool sendMail(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
              const QString& textBody, const QString& bcc, const QString& htmlBody, bool quiet);

} // namespace common

namespace mail {

struct MailMessage {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString textBody;
    QString htmlBody;
    QString attachment;   // full path of one file; blank for none
};

// The addresses of a recipients' text: parts separated by ',' or ';', the
// part inside <...> when there is one.
QStringList addresses(const QString& recipients);
// Sends by SMTP; throws vb::Error with the reason (a header holding a line
// break, no recipient, an unreadable attachment, the transport's answer, a
// send cancelled by setting *cancel).
void sendSmtp(const MailSettings& settings, const MailMessage& message, const std::atomic<bool>* cancel = nullptr);
// The text of a send that was cancelled.
QString cancelledText();
// How long sendMail waits for the server before its progress window (with
// Cancel, objectName "frmMailSending") shows; tests set 0; negative: the default.
void setSendProgressDelay(int ms);

} // namespace mail
