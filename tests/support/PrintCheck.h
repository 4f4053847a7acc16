#pragma once
// The print check: what every document print and report print must hold,
// whatever its layout. A text print (its control codes taken out) and the
// laid-out pages of a report document are checked for:
// - no zero date ("1899") where a date is missing;
// - no private-use characters (U+E000..U+F8FF, the report writer's marks);
// - "Page N of M" complete, M the number of pages where it is known;
// - every column's text within its width: in a text table the column rules
//   ("|") of every row stand where the caption row has them; on a laid-out
//   page every one-line text fits its box by the document's metrics.
// Each function returns the faults found, one line each; empty when none.
#include "QtPrinters.h"
#include "platform/reportdoc/ReportDocument.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace vqtest {

inline QStringList printFaultsInAnyText(const QString& text, int pages = -1)
{
    QStringList faults;
    static const QRegularExpression zeroDate(QStringLiteral("[/\\-.]1899\\b|\\b1899[/\\-]"));
    const QRegularExpressionMatch zero = zeroDate.match(text);
    if (zero.hasMatch())
        faults << QStringLiteral("a zero date is printed: '%1'").arg(text.mid(std::max(0, int(zero.capturedStart()) - 8), 16));
    for (const QChar c : text)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) {
            faults << QStringLiteral("a private-use character U+%1 is printed").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            break;
        }
    static const QRegularExpression pageNo(QStringLiteral("Page\\s*(\\d+)\\s*of\\b\\s*(\\d*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = pageNo.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).isEmpty())
            faults << QStringLiteral("incomplete page number '%1'").arg(m.captured(0).trimmed());
        else if (pages > 0 && m.captured(2).toInt() != pages)
            faults << QStringLiteral("'%1' on a print of %2 pages").arg(m.captured(0)).arg(pages);
    }
    return faults;
}

// A text print as plain lines (control codes already taken out).
inline QStringList printFaultsInTextPrint(const QString& plain)
{
    QStringList faults = printFaultsInAnyText(plain);
    // Column rules: a table starts with a caption row of at least two "|"
    // under a ruler; its rows (rulers between them allowed) keep the rules
    // where the caption has them, until a line without rules ends it.
    const auto rules = [](const QString& line) {
        QList<int> at;
        for (int i = 0; i < line.size(); ++i)
            if (line[i] == QLatin1Char('|'))
                at << i;
        return at;
    };
    QList<int> caption;
    bool afterRuler = false;
    int rulerEnd = -1;   // where the last ruler ends: no row of its table runs past it
    int captionEnd = -1;
    int lineNo = 0;
    for (const QString& raw : plain.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = QString(raw).remove(QLatin1Char('\r')).remove(QLatin1Char('\f'));
        const QString trimmed = line.trimmed();
        const auto end = [](const QString& l) {
            int n = int(l.size());
            while (n > 0 && l[n - 1].isSpace())
                --n;
            return n;
        };
        if (trimmed.startsWith(QLatin1String("---")) || trimmed.startsWith(QLatin1String("==="))) {
            afterRuler = true;   // a ruler keeps the table's caption for the rows below it
            rulerEnd = end(line);
            continue;
        }
        const QList<int> at = rules(line);
        if (at.size() < 2) {
            caption.clear();
            captionEnd = -1;
            afterRuler = false;
            continue;
        }
        if (caption.isEmpty()) {
            if (afterRuler) {
                caption = at;   // the caption row stands under a ruler
                captionEnd = end(line);
            }
            continue;
        }
        // No row runs past its table: the ruler above it, or the caption
        // row where the caption's closing rule stands past the ruler.
        const int tableEnd = std::max(rulerEnd, captionEnd);
        if (tableEnd > 0 && end(line) > tableEnd)
            faults << QStringLiteral("line %1: %2 characters wide against a table of %3: '%4'")
                          .arg(lineNo)
                          .arg(end(line))
                          .arg(tableEnd)
                          .arg(line);
        // A row may leave a rule out (a carried total spans the last
        // columns); a rule where the caption has none is a column overflow.
        for (int x : at) {
            // A closing border after the last caption is no column.
            if (x > caption.last() && line.mid(x + 1).trimmed().isEmpty())
                continue;
            if (!caption.contains(x)) {
                faults << QStringLiteral("line %1: columns out of line with the caption: '%2'").arg(lineNo).arg(line);
                break;
            }
        }
    }
    return faults;
}

inline QStringList printFaultsInPages(const std::vector<reportdoc::Page>& pages)
{
    QStringList faults;
    QString all;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const reportdoc::PlacedItem& it : pages[p].items) {
            if (it.kind != reportdoc::ObjectKind::Text || it.text.isEmpty())
                continue;
            all += it.text + QLatin1Char('\n');
            if (it.width <= 0)
                continue;
            for (const QString& line : it.text.split(QLatin1Char('\n')))
                if (reportdoc::ReportDocument::textWidth(line, it.font) > it.width)
                    faults << QStringLiteral("page %1: '%2' is wider than its %3 twips").arg(p + 1).arg(line).arg(it.width);
        }
    faults << printFaultsInAnyText(all, int(pages.size()));
    return faults;
}

// A raw text print as plain lines: ESC/P codes (with the one parameter byte
// of those that take one) and the other control characters taken out.
inline QString withoutPrinterCodes(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QChar(27)) {
            const QChar command = i + 1 < raw.size() ? raw[i + 1] : QChar();
            i += QStringLiteral("C-WlQJ3A").contains(command) ? 2 : 1;
            continue;
        }
        if (c.unicode() < 32 && c != QLatin1Char('\n'))
            continue;
        out += c;
    }
    return out;
}

// The faults of every golden text print of a test folder (golden/*.txt),
// each named by its file.
inline QStringList goldenFolderPrintFaults(const QString& folder)
{
    QStringList faults;
    const QDir dir(folder + QStringLiteral("/golden"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            faults << name + QStringLiteral(": cannot be read");
            continue;
        }
        for (const QString& fault : printFaultsInTextPrint(withoutPrinterCodes(QString::fromLatin1(f.readAll()))))
            faults << name + QStringLiteral(": ") + fault;
    }
    return faults;
}

}  // namespace vqtest
