/*
 * Turns typed text into a date, judges letter by letter whether a month name is being spelled, and
 * marks date boxes that keep their own date on refusal. Digit-only text is split here; other text
 * goes to vb::parseDate.
 */
#include "platform/ui/TypedDate.h"

#include "platform/vb/Conversion.h"

#include <QDateTimeEdit>
#include <QRegularExpression>

namespace ui {

std::optional<QDate> readTypedDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{6}$|^[0-9]{8}$"));
    if (digitsOnly.match(t).hasMatch()) {
        const int day = t.left(2).toInt();
        const int month = t.mid(2, 2).toInt();
        int year = t.mid(4).toInt();
        // Two-digit years below 30 fall in the 2000s: 311229 gives 2029, 311230 gives 1930.
        if (t.size() == 6)
            year += year < 30 ? 2000 : 1900;
        const QDate d(year, month, day);
        // An impossible date such as 310227 ends here and is not tried again by parseDate.
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    // A time has no place in a date cell.
    if (t.contains(QLatin1Char(':')))
        return std::nullopt;
    const auto dt = vb::parseDate(t);
    if (!dt || !dt->date().isValid())
        return std::nullopt;
    return dt->date();
}

bool fitsTypedDate(const QString& typed, QChar c)
{
    if (!c.isLetter())
        return true;
    // Steps back over the letters at the end of typed: "31-De" and "c" give "Dec", which begins
    // "december".
    qsizetype from = typed.size();
    while (from > 0 && typed.at(from - 1).isLetter())
        --from;
    const QString word = typed.mid(from) + c;
    static const char* const months[] = {"january", "february", "march",     "april",   "may",      "june",
                                         "july",    "august",   "september", "october", "november", "december"};
    for (const char* m : months)
        if (QLatin1String(m).startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

QString invalidDateMessage()
{
    return QStringLiteral("Not a valid date!!");
}

void holdDateOnRefusal(QDateTimeEdit* box)
{
    if (box)
        box->setProperty("vqHoldsDateOnRefusal", true);
}

bool holdsDateOnRefusal(const QDateTimeEdit* box)
{
    // A box never marked has no such property, which reads as false, as does a null box.
    return box && box->property("vqHoldsDateOnRefusal").toBool();
}

} // namespace ui
