/*
 * Turns the MailSend row into a MailSettings and back, with the password encrypted on the way in
 * and decrypted on the way out. A save passes from protectPassword through keyText, aesKey and
 * aesGcm to the stored text, whose length holdWhole compares with the column before the
 * transaction opens. A read runs the same key and cipher steps backwards, but does not create a
 * key, since a fresh one could not open an existing value. The private fail() gives errors raised
 * here one number and one source.
 */
#include "admin/mail/mailsettings.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/secrets.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QCryptographicHash>
#include <QFile>
#include <cmath>
#include <memory>
#include <optional>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace mail {

namespace {

const QString kSource = QStringLiteral("mail");
const QString kTable = QStringLiteral("MailSend");
// isProtected knows the encrypted form by this prefix alone. With another prefix, rows already
// saved would be taken for clear passwords.
const QString kPrefix = QStringLiteral("vqenc1:");
// The nonce and tag lengths are part of the stored layout: unprotectPassword cuts the value by
// them, so rows already saved become unreadable if either changes.
constexpr int kNonce = 12;
constexpr int kTag = 16;

// The 200 characters hold a password of up to 116 UTF-8 bytes: with nonce and tag that is 144
// bytes, 192 in base64 and 199 with the prefix. One byte more needs 203.
QStringList mailColumns()
{
    // Password is wider than the clear password needs: it holds the
    // encrypted form.
    return {QStringLiteral("Port,Port integer null"),
            QStringLiteral("SmtpHost,SmtpHost varchar(100) null"),
            QStringLiteral("SmtpClAdd,SmtpClAdd varchar(200) null"),
            QStringLiteral("UserName,UserName char(50) null"),
            QStringLiteral("Password,Password varchar(200) null"),
            QStringLiteral("EnableSSL,EnableSSL integer not null"),
            QStringLiteral("useoutlook,useoutlook integer null")};
}

[[noreturn]] void fail(const QString& description)
{
    throw vb::Error(1122, description, kSource);
}

// The text of the mail key: VQSTORE_MAIL_KEY, else the first line of the key
// file beside the program, which a first save creates.
QByteArray keyText(bool create)
{
    // The environment wins over the file. A value of blanks counts as not set.
    const QString fromEnv = qEnvironmentVariable("VQSTORE_MAIL_KEY").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv.toUtf8();
    const QString path = sys::findBesideProgram(kMailKeyFile);
    QFile file(path);
    if (file.exists()) {
        if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            fail(QStringLiteral("The mail key file %1 can be read by other users and is not used. "
                                "Allow only its owner to read it (chmod 600 %1).")
                     .arg(path));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("The mail key file %1 cannot be read: %2").arg(path, file.errorString()));
        // Trimming drops the newline that the first save writes, so later runs hash exactly the
        // text that the first one returned.
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            fail(QStringLiteral("The mail key file %1 is empty.").arg(path));
        return line;
    }
    if (!create)
        fail(QStringLiteral("There is no mail key on this workstation (VQSTORE_MAIL_KEY or %1 beside the program): "
                            "copy it from the workstation that saved the mail settings, or save them again.")
                 .arg(kMailKeyFile));
    // Reached only when saving, with neither the variable nor the file present.
    unsigned char raw[32];
    if (RAND_bytes(raw, sizeof raw) != 1)
        fail(QStringLiteral("No random key could be made for the mail password."));
    // The base64 text, not the raw bytes, is the key text: 44 characters for 32 bytes, so the
    // write below must report 45 with the newline. NewOnly makes the open fail if the file has
    // appeared since the check above, so an existing key is not overwritten.
    const QByteArray key = QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toBase64();
    // Owner-only before the key goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(key + '\n') != key.size() + 1 || !file.flush())
        fail(QStringLiteral("The mail key file %1 cannot be written: %2. Set VQSTORE_MAIL_KEY instead.")
                 .arg(path, file.errorString()));
    return key;
}

// SHA-256 gives the 32 bytes AES-256 needs, whatever the length of the key text.
QByteArray aesKey(bool create)
{
    return QCryptographicHash::hash(keyText(create), QCryptographicHash::Sha256);
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A MailSend made by another system may keep the password in a column too
// narrow for its encrypted form, which would lose its end: such a column is
// widened first, or the save refused where it cannot be.
// True when the table is to be made again (SQLite cannot widen a column;
// the save rewrites its one row anyway).
bool holdWhole(db::Connection& c, const QString& stored)
{
    int width = 0;
    for (const db::ColumnInfo& ci : c.columns(kTable))
        if (ci.name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            width = ci.definedSize;
    // An 8-byte password is stored as 55 characters: 36 bytes with nonce and tag, 48 in base64, 7
    // for the prefix. A column of 50 is too narrow, one of 200 is left alone. Width 0 means that
    // no size was found, and nothing is changed.
    if (width == 0 || width >= stored.size())
        return false;
    if (c.engine() == db::Engine::Sqlite)
        return true;
    if (c.engine() != db::Engine::Postgres)
        fail(QStringLiteral("The Password column of MailSend holds %1 characters and the encrypted password needs %2: "
                            "widen the column to save the mail settings.")
                 .arg(width)
                 .arg(stored.size()));
    // This runs before saveMailSettings opens its own transaction, so the widening is not part of
    // it.
    common::executeSql(QStringLiteral("alter table MailSend alter column Password type ") + c.textColumnType(0), &c,
                       true);
    return false;
}

// One pass of AES-256-GCM over input: encrypting fills tag, decrypting
// checks it; nullopt when the cipher refuses (a wrong key or a changed text).
std::optional<QByteArray> aesGcm(bool encrypt, const QByteArray& key, const QByteArray& nonce,
                                 const QByteArray& input, QByteArray& tag)
{
    // GCM output is as long as its input. The 16 spare bytes are room for a final block and are
    // cut off at the end.
    QByteArray out(input.size() + 16, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    int fin = 0;
    const int enc = encrypt ? 1 : 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The order matters: the nonce length must be set after the cipher is chosen and before the
    // nonce is given. Decrypting needs the tag before the final call, which checks it; encrypting
    // can fetch it only after that call. The tag array must already have kTag bytes, as curl-style
    // raw pointers do not resize it.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1
        || EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, k, iv, enc) != 1
        || EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(input.constData()),
                            int(input.size())) != 1
        || (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) != 1)
        || EVP_CipherFinal_ex(ctx.get(), o + len, &fin) != 1
        || (encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) != 1))
        return std::nullopt;
    out.truncate(len + fin);
    return out;
}

} // namespace

bool isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QString protectPassword(const QString& clear)
{
    // Returning here keeps a save without a password from creating a key file.
    if (clear.isEmpty())
        return QString();
    const QByteArray key = aesKey(true);
    // A fresh nonce for each call, since GCM must not use one twice with the same key. The same
    // password therefore gives a different stored text at each save.
    QByteArray nonce(kNonce, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce) != 1)
        fail(QStringLiteral("The mail password could not be encrypted."));
    QByteArray tag(kTag, '\0');
    const std::optional<QByteArray> out = aesGcm(true, key, nonce, clear.toUtf8(), tag);
    if (!out)
        fail(QStringLiteral("The mail password could not be encrypted."));
    return kPrefix + QString::fromLatin1((nonce + *out + tag).toBase64());
}

QString unprotectPassword(const QString& stored)
{
    // Clear and empty values return before any key is looked up, so they work on a workstation
    // without one.
    if (!isProtected(stored))
        return stored;
    // fromBase64 skips characters that are not base64, so a damaged value shows up as too short or
    // as a failed tag check.
    const QByteArray blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const QString unreadable = QStringLiteral(
        "The stored mail password cannot be read with the mail key of this workstation: "
        "type it again in the mail settings, or use the key of the workstation that saved it.");
    // With fewer than 28 bytes nonce and tag would overlap, and the negative length given to mid()
    // would mean "to the end".
    if (blob.size() < kNonce + kTag)
        fail(unreadable);
    const QByteArray key = aesKey(false);
    QByteArray tag = blob.right(kTag);
    const std::optional<QByteArray> out =
        aesGcm(false, key, blob.left(kNonce), blob.mid(kNonce, blob.size() - kNonce - kTag), tag);
    if (!out)
        fail(unreadable);
    return QString::fromUtf8(*out);
}

std::optional<MailSettings> readMailSettings(QString* passwordError)
{
    db::Connection& c = common::connectionOr(nullptr);
    if (!c.tableExists(kTable))
        return std::nullopt;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from MailSend"));
    if (rs.eof())
        return std::nullopt;
    // Trimming matters for UserName: it is a char(50) column, which some databases pad with
    // blanks.
    const auto text = [&rs](const char* name) { return common::toText(rs.value(QString::fromLatin1(name))).trimmed(); };
    const auto number = [&rs](const char* name) { return common::toDouble(rs.value(QString::fromLatin1(name))); };
    MailSettings s;
    s.port = int(std::nearbyint(number("Port")));
    s.smtpHost = text("SmtpHost");
    s.clientAddress = text("SmtpClAdd");
    s.userName = text("UserName");
    // Only a password failure is caught here. The password then stays empty, while the rest of the
    // row still reaches the caller.
    try {
        s.password = unprotectPassword(text("Password"));
    } catch (const vb::Error& e) {
        if (!passwordError)
            throw;
        *passwordError = e.description();
    }
    s.enableSsl = number("EnableSSL") != 0;
    // The flags are read differently: any non-zero EnableSSL counts as on, but useoutlook must be
    // 1.
    s.useOutlook = number("useoutlook") == 1;
    common::registerSecret(s.password);
    return s;
}

void saveMailSettings(const MailSettings& s)
{
    db::Connection& c = common::connectionOr(nullptr);
    // Trimmed as readMailSettings trims, so the value registered as a secret is the one that is
    // encrypted and later read back.
    const QString password = s.password.trimmed();
    common::registerSecret(password);
    // Only the encrypted form reaches the statement, its logs and error reports.
    const QString stored = protectPassword(password);
    // Encryption and the width check come before the transaction: a missing key or a refused
    // column throws while the old row is untouched.
    const bool remake = holdWhole(c, stored);
    db::Transaction t(c);
    // SQLite can roll back a dropped table, so inside the transaction a failure further on does
    // not lose the old settings.
    if (remake) {
        common::executeSql(QStringLiteral("drop table MailSend"), &c, true);
        common::createOrAlterTable(mailColumns(), kTable, &c);
    }
    // Deleting everything first leaves one row after the insert, however many there were.
    common::executeSql(QStringLiteral("delete from MailSend"), &c);
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("Port"), s.port);
    common::addUpdateColumn(cols, QStringLiteral("SmtpHost"), s.smtpHost.trimmed());
    common::addUpdateColumn(cols, QStringLiteral("SmtpClAdd"), s.clientAddress.trimmed());
    common::addUpdateColumn(cols, QStringLiteral("UserName"), s.userName.trimmed());
    common::addUpdateColumn(cols, QStringLiteral("Password"), stored);
    common::addUpdateColumn(cols, QStringLiteral("useoutlook"), s.useOutlook ? 1 : 0);
    common::addUpdateColumn(cols, QStringLiteral("EnableSSL"), s.enableSsl ? 1 : 0);
    common::updateTable(kTable, QStringLiteral("I"), cols, QString(), &c);
    t.commit();
}

} // namespace mail
