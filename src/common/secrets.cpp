/*
 * Keeps the registered secrets in one list for the whole process and masks them in a text, once
 * the pwd and password values have been masked.
 */
#include "common/secrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace common {

namespace {
QStringList& secrets()
{
    static QStringList s;
    return s;
}
} // namespace

void registerSecret(const QString& secret)
{
    if (!secret.isEmpty() && !secrets().contains(secret))
        secrets().append(secret);
}

void clearSecrets()
{
    secrets().clear();
}

QString scrubSecrets(const QString& text)
{
    static const QRegularExpression pwd(QStringLiteral("\\b(pwd|password)\\s*=[^;]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    // The key keeps its own spelling: "PWD = abc;x=1" becomes "PWD=****;x=1".
    s.replace(pwd, QStringLiteral("\\1=****"));
    for (const QString& secret : secrets())
        s.replace(secret, QStringLiteral("****"));
    return s;
}

} // namespace common
