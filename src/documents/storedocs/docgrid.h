#pragma once
// What the store document grids share: the colours of their cells, the
// way a date is shown in, and read back from, an expiry cell, and the
// loaded rows an edited document's lines keep.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace storedocs {

// The columns of a store document's line grid, one set for every window of
// the family (issues, receipts, transfers, job work).
struct DocCols {
    enum Col { cCode = 0, cDesc, cBatch, cExpiry, cQty, cRate, cUnit, cAmt, cTax, cGroup, cBatchWise, cIndent, cMark,
               colCount };
};

inline const QColor kYellow(255, 255, 0);
inline const QColor kRed(255, 0, 0);
// An expiry before this is no expiry.
inline const QDate kNoExpiryBelow(1910, 1, 1);
inline const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");

// dd/MMM/yyyy in English month names.
QString dateText(const QDateTime& d);
// The cell's text as a date; blank or unreadable text is the zero date.
QDateTime readDate(const QString& text);
// A number in its plain shortest form.
QString plainNumber(double v);
// A line's amount: its quantity times its rate as shown, to the paise.
double lineAmount(double qty, double rate);

// The lines of an edited document take the stored row of the loaded line of
// the same item and batch (each loaded line once), so a re-save keeps the
// columns the window does not hold. Line: code, batch and stored.
template <class Line>
void keepLoadedRows(QList<Line>& lines, const QList<Line>& loaded)
{
    QList<bool> used(loaded.size(), false);
    for (Line& l : lines)
        for (qsizetype i = 0; i < loaded.size(); ++i)
            if (!used[i] && loaded[i].code.trimmed().compare(l.code.trimmed(), Qt::CaseInsensitive) == 0
                && loaded[i].batch.trimmed().compare(l.batch.trimmed(), Qt::CaseInsensitive) == 0) {
                used[i] = true;
                l.stored = loaded[i].stored;
                break;
            }
}

} // namespace storedocs
