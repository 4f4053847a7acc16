/*
 * Orders text through the shared C routine, while pattern matching cuts trailing blanks from both
 * sides and then backtracks recursively over the wildcards.
 */
#include "platform/db/TextCompare.h"

#include <vqtext.h>

namespace db {

// Cuts only the space character, not tabs; the result is a view into the caller's text.
static QStringView chopTrailingBlanks(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

int compareText(QStringView a, QStringView b)
{
    // The same routine as the SQLite collation, so sorting in memory and in
    // the database agree.
    return vqtext_compare_utf16(size_t(a.size()), reinterpret_cast<const uint16_t*>(a.utf16()), size_t(b.size()),
                                reinterpret_cast<const uint16_t*>(b.utf16()));
}

static bool likeAt(QStringView v, qsizetype vi, QStringView p, qsizetype pi)
{
    while (pi < p.size()) {
        const QChar pc = p[pi];
        if (pc == QLatin1Char('*') || pc == QLatin1Char('%')) {
            while (pi < p.size() && (p[pi] == QLatin1Char('*') || p[pi] == QLatin1Char('%')))
                ++pi;
            if (pi == p.size())
                return true;
            // Tries each length for the run: "a*b" on "abcb" fails at k = 1 (text left over) and
            // 2, then matches at 3.
            for (qsizetype k = vi; k <= v.size(); ++k)
                if (likeAt(v, k, p, pi))
                    return true;
            return false;
        }
        if (vi >= v.size())
            return false;
        if (v.mid(vi, 1).compare(p.mid(pi, 1), Qt::CaseInsensitive) != 0)
            return false;
        ++vi;
        ++pi;
    }
    return vi == v.size();
}

bool likeText(QStringView value, QStringView pattern)
{
    // A pattern of blanks alone becomes empty and so matches only an empty or blank value.
    return likeAt(chopTrailingBlanks(value), 0, chopTrailingBlanks(pattern), 0);
}

} // namespace db
