#pragma once
// The mail settings: the one row of MailSend, read by every send and
// rewritten by the mail settings form. The account password is kept there
// encrypted with the mail key, which never goes into the database.
#include <QString>
#include <optional>

namespace mail {

struct MailSettings {
    int port = 0;
    QString smtpHost;
    QString clientAddress;   // shown and stored, not used when sending
    QString userName;        // SMTP login and the sender
    QString password;        // in clear, only in memory
    bool enableSsl = false;
    bool useOutlook = false;
};

// The first row of MailSend; nothing when the table is missing or empty.
// Throws vb::Error when the row cannot be read or its password cannot be
// decrypted with this workstation's mail key; with passwordError given, such
// a password is left empty and the reason put there instead.
std::optional<MailSettings> readMailSettings(QString* passwordError = nullptr);
// Replaces the row in one transaction (the old row stays when the save
// fails); creates the table first when it is missing. Throws vb::Error.
void saveMailSettings(const MailSettings& s);

// The stored form of a password: "vqenc1:" and the base64 of nonce,
// AES-256-GCM cipher text and tag. An empty password stays empty. Creates
// the key file when no key is configured.
QString protectPassword(const QString& clear);
// The password in clear. A value not in the stored form is taken as it is
// (a row written in clear before). Throws vb::Error when there is no key or
// the key is not the one the value was written with.
QString unprotectPassword(const QString& stored);
bool isProtected(const QString& stored);

// The mail key's file beside the program; VQSTORE_MAIL_KEY takes its place.
inline const QString kMailKeyFile = QStringLiteral("vqmailkey.txt");

} // namespace mail
