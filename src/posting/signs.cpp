/*
 * Translates short codes into a sign by comparing the trimmed, upper-cased text with fixed
 * literals. A 0 means the code was not recognised; drcrSign and tcSign also raise a notice and
 * then return normally, so the caller goes on with the 0.
 */
#include "posting/signs.h"

#include "common/text.h"
#include "platform/ui/Notices.h"

namespace common {

short drcrSign(const QVariant& drcr)
{
    // Kept untrimmed so that the warning shows the value as it came.
    const QString raw = toText(drcr, QString());
    const QString v = raw.trimmed().toUpper();
    if (v == QLatin1String("D"))
        return 1;
    if (v == QLatin1String("C"))
        return -1;
    ui::notice(QStringLiteral("drcr ") + raw + QStringLiteral(" not defined "), ui::NoticeKind::Warning);
    return 0;
}

short riSign(const QVariant& ri)
{
    const QString v = toText(ri, QString()).trimmed().toUpper();
    if (v == QLatin1String("R") || v == QLatin1String("S"))
        return 1;
    if (v == QLatin1String("I"))
        return -1;
    return 0;
}

short tcSign(const QString& tc)
{
    const QString v = tc.trimmed().toUpper();
    if (v == QLatin1String("ST") || v == QLatin1String("PU") || v == QLatin1String("SR"))
        return 1;
    if (v == QLatin1String("SA") || v == QLatin1String("PR"))
        return -1;
    ui::notice(QStringLiteral("TC ") + tc + QStringLiteral(" not defined "), ui::NoticeKind::Warning);
    return 0;
}

} // namespace common
