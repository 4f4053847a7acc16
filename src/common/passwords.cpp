/*
 * Turns passwords into salted PBKDF2 hash texts and checks typed ones against them. hashPassword
 * joins prefix, iteration count, fresh salt and key with "$"; parse takes such a text apart, and
 * verifyPassword derives a second key from the salt and count found there. Both fold the text
 * through loginPasswordText first, so changing that folding would stop existing hashes from
 * matching.
 */
#include "common/passwords.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace common {

namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Bounds the work that one stored count can ask of verifyPassword; parse refuses anything larger.
constexpr int kMaxIterations = 10000000;

const auto kB64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& text, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

bool decodeB64(const QString& text, int expectedBytes, QByteArray& out)
{
    // Without the abort flag Qt would skip characters outside the alphabet, and a damaged text
    // could still decode. The size check then refuses a salt or key of the wrong length.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedBytes)
        return false;
    out = result.decoded;
    return true;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// On false, p may be partly filled, so its fields count only after true.
bool parse(const QString& stored, Parsed& p)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kPrefix)
        return false;
    bool ok = false;
    p.iterations = parts.at(1).toInt(&ok);
    if (!ok || p.iterations < 1 || p.iterations > kMaxIterations)
        return false;
    return decodeB64(parts.at(2), kSaltBytes, p.salt) && decodeB64(parts.at(3), kKeyBytes, p.key);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all bytes instead of stopping at the first, so the time taken
    // does not show how many leading bytes match.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

// iterations must lie in 1 to kMaxIterations, or parse will not accept the text made here.
QString hashPassword(const QString& text, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(loginPasswordText(text), salt, iterations);
    return kPrefix + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64(kB64)) + QLatin1Char('$') + QString::fromLatin1(key.toBase64(kB64));
}

QString compactPasswordHash(const QString& text)
{
    QByteArray salt(4, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                              loginPasswordText(text).toUtf8(), salt,
                                                              kPasswordIterations, 10);
    return QString::fromLatin1(salt.toBase64(kB64)) + QString::fromLatin1(key.toBase64(kB64));
}

bool isPasswordHash(const QString& stored)
{
    Parsed p;
    return parse(stored.trimmed(), p);
}

bool verifyPassword(const QString& text, const QString& stored, bool acceptPlain)
{
    if (text.isEmpty())
        return false;
    Parsed p;
    if (parse(stored.trimmed(), p))
        return constantTimeEqual(derive(loginPasswordText(text), p.salt, p.iterations), p.key);
    // Blanks around the stored plain text count here; only the hash form is trimmed.
    return acceptPlain && stored.toUpper() == text.toUpper();
}

bool isBlankPassword(const QVariant& stored)
{
    return stored.isNull() || stored.toString().trimmed().isEmpty();
}

QString loginPasswordText(const QString& typed)
{
    return typed.toUpper();
}

} // namespace common
