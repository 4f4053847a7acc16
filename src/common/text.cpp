#include "common/text.h"

#include "platform/ui/FigureBox.h"
#include "platform/vb/Conversion.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace common {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

[[noreturn]] void overflow()
{
    throw vb::Error(vb::err::Overflow, QStringLiteral("Overflow"));
}

// The scan shared by the three field routines. `oneChar` makes only a
// delimiter of exactly one character match (getToken); `exact` gives the
// empty text when the text ends before the n-th delimiter.
QString scanFields(int n, const QString& text, const QString& delimiter, bool oneChar, bool exact)
{
    const qsizetype dlen = delimiter.size();
    // An empty delimiter must not match: it would equal the empty slice at every position, and
    // since the scan then advances by zero characters it could loop without end.
    const bool canMatch = oneChar ? dlen == 1 : dlen > 0;
    QString field;
    int count = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (canMatch && i + dlen <= text.size() && QStringView(text).mid(i, dlen) == delimiter) {
            ++count;
            // For "a,b,c" and n = 2 the first comma clears "a" and the second returns "b". With n
            // of zero or less the count never equals n, so the scan runs to the end.
            if (count == n)
                return field;
            field.clear();
            i += dlen;
        } else {
            field += text.at(i);
            ++i;
        }
    }
    // For "a,b" and n = 2 the text ends with the count at 1: exact gives the empty text, otherwise
    // "b" is returned, as it also is for n = 5.
    return exact ? QString() : field;
}

} // namespace

QString getToken(int n, const QString& text, const QString& delimiter)
{
    return scanFields(n, text, delimiter, true, false);
}

QString getTokenBy(int n, const QString& text, const QString& delimiter)
{
    return scanFields(n, text, delimiter, false, false);
}

QString getTokenExact(int n, const QString& text, const QString& delimiter)
{
    return scanFields(n, text, delimiter, false, true);
}

QString getLine(const QVariant& text, int n, bool)
{
    // The added CR LF closes the last line, which getTokenExact would otherwise treat as
    // unfinished. A text of two lines gives its second line for n = 2 and empty for n = 3.
    return getTokenExact(n, toText(text, QString()) + kCrLf, kCrLf);
}

int countLines(const QVariant& text)
{
    // Empty or Null text counts as one line, and a lone LF does not add one.
    const qsizetype lines = toText(text, QString()).count(QLatin1Char('\r')) + 1;
    if (lines > std::numeric_limits<qint16>::max())
        overflow();
    return int(lines);
}

QString removeLineBreaks(const QString& text)
{
    QString s = text;
    s.remove(kCrLf);
    return s;
}

QString incrementCode(const QString& code)
{
    qsizetype start = code.size();
    while (start > 0) {
        const QChar c = code.at(start - 1);
        // Compared with ASCII digits, because the increment below adds one to the character code
        // and relies on the range 0 to 9.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        --start;
    }
    const qsizetype width = code.size() - start;
    if (width == 0)
        return code;
    // Add one digit by digit so tails of any length work; a carry out of the
    // first digit is dropped (all nines wrap to zeros).
    QString tail = code.mid(start);
    // "A199" turns its two nines into zeros, raises the 1 to 2 and stops, giving "A200".
    for (qsizetype i = width - 1; i >= 0; --i) {
        if (tail.at(i) == QLatin1Char('9')) {
            tail[i] = QLatin1Char('0');
        } else {
            tail[i] = QChar(tail.at(i).unicode() + 1);
            break;
        }
    }
    return code.left(start) + tail;
}

QString replicate(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString spaces(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString padL(const QVariant& value, int width)
{
    const QString s = toText(value, QString());
    // Needed for a negative width, for which left() would return the whole text instead of none.
    if (width <= 0)
        return QString();
    return s.size() >= width ? s.left(width) : s + spaces(int(width - s.size()));
}

QString padR(const QVariant& value, int width)
{
    const QString s = toText(value, QString());
    // A width of zero or less also ends here and returns the text as it is.
    return s.size() >= width ? s : spaces(int(width - s.size())) + s;
}

QString padC(const QVariant& value, int width)
{
    const QString s = toText(value, QString());
    if (width <= 0)
        return QString();
    if (s.size() >= width)
        return s.left(width);
    // "abc" in a width of 6 leaves room for 3 blanks: 1 on the left and 2 on the right.
    const int room = int(width - s.size());
    const int left = room / 2;
    return spaces(left) + s + spaces(room - left);
}

QString likePrefixCondition(const QString& prefix)
{
    QString p;
    p.reserve(prefix.size() + 8);
    for (const QChar c : prefix) {
        // The backslash needs the prefix too, since it is the escape character named in the
        // condition. The prefix 5%'a becomes 5\%''a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
        if (c == QLatin1Char('\''))
            p += QLatin1Char('\'');
    }
    return QStringLiteral(" LIKE '") + p + QStringLiteral("%' ESCAPE '\\'");
}

QString escapeQuotes(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s;
}

int textLength(const QVariant& value)
{
    return int(toText(value, QString()).trimmed().size());
}

qint32 roundUp(double x)
{
    // NaN compares false with both limits below, so the range test alone would let it through to
    // the cast.
    if (std::isnan(x))
        overflow();
    // Nearest whole number, halves to even, then one more when x is above it.
    double r = std::nearbyint(x);
    // 2.4 and 2.5 both round to 2 and are raised to 3; 2.6 is already 3; -2.5 rounds to -2 and
    // stays.
    if (x > r)
        r += 1.0;
    // Tested before the cast, because converting a double outside the integer's range is
    // undefined. Infinities are caught here as well.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        overflow();
    return qint32(r);
}

qint32 truncate(double x)
{
    if (std::isnan(x))
        overflow();
    const double r = std::trunc(x);
    // The limits apply to the truncated value, so -2147483648.9 is accepted as -2147483648.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        overflow();
    return qint32(r);
}

QString toText(const QVariant& value, const QVariant& defaultValue)
{
    if (value.isNull())
        return defaultValue.isNull() ? QString() : vb::cstr(defaultValue);
    return vb::cstr(value);
}

namespace {

// A figure's text: as a clerk types it (ui::typedFigure), or as the program
// writes a number too large or small for plain digits ("1e+06", "1E-05":
// an exponent with its sign and two or three digits), which no clerk's
// figure is taken as.
std::optional<double> figureOfText(const QString& text)
{
    // The typed reading comes first; the stricter exponent pattern is tried only when it declines.
    // That pattern requires a signed exponent, so "1e5" does not match it while "1e+05" does.
    if (const auto v = ui::typedFigure(text))
        return v;
    static const QRegularExpression written(QStringLiteral("^\\s*[-+]?[0-9]+(\\.[0-9]+)?[eE][-+][0-9]{2,3}\\s*$"));
    if (!written.match(text).hasMatch())
        return std::nullopt;
    try {
        const auto v = vb::parseNumber(text);
        if (!v || !std::isfinite(*v))
            return std::nullopt;
        return v;
    } catch (const vb::Error&) {
        return std::nullopt;   // beyond any double
    }
}

} // namespace

double toDouble(const QVariant& value)
{
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    // The numbers a cursor gives, read without the conversions' checks.
    case QMetaType::Double:
        // Each direct read depends on the case label matching the stored type exactly; a cast to
        // another type would misread the bytes.
        return *static_cast<const double*>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return figureOfText(value.toString()).value_or(0.0);
    default:
        try {
            return vb::cdbl(value);
        } catch (const vb::Error&) {
            return 0.0;
        }
    }
}

std::optional<double> figureOf(const QString& text)
{
    return ui::typedFigure(text);
}

bool toBool(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar) {
        const QString s = value.toString().trimmed();
        // Only the two yes forms are settled here; other texts go on to vb::cbool, and one it
        // refuses with an error counts as False.
        if (s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            return true;
    }
    try {
        return vb::cbool(value);
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace common

namespace common {

QString fittedText(const QString& text, int size, const QString& column)
{
    const QString name = column.trimmed().toUpper();
    // Comes before the size test so that it also covers unbounded columns and texts that already
    // fit.
    if (text.contains(QChar(0)))
        throw vb::Error(1122,
                        QStringLiteral("The text for ") + name
                            + QStringLiteral(" holds a NUL character, which cannot be stored. Please remove it."),
                        kTextFitSource);
    // A text that fits is returned untouched, blanks included.
    if (size <= 0 || text.size() <= size)
        return text;
    QString t = text;
    // Trailing blanks go first so that leading ones survive when that is enough. Two blanks, "ab"
    // and two blanks keep the leading pair for size 4, but become "ab" for size 3.
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    if (t.size() > size)
        t = t.trimmed();
    if (t.size() <= size)
        return t;
    // The length reported is the one left after trimming, which is what the user has to shorten.
    throw vb::Error(1122,
                    QStringLiteral("The text for ") + name + QStringLiteral(" is ") + QString::number(t.size())
                        + QStringLiteral(" characters long; ") + name + QStringLiteral(" holds at most ")
                        + QString::number(size) + QStringLiteral(" characters. Please shorten it."),
                    kTextFitSource);
}

} // namespace common
