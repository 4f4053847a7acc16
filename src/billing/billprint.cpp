/*
 * Reads a saved bill into a BillDoc and joins its parts into lines of text: number and party,
 * items, heads, taxes and net amount.
 */
#include "billing/billprint.h"

#include "billing/billwriter.h"
#include "platform/vb/Rounding.h"

#include <QLocale>
#include <QStringList>

#include <utility>

namespace billing {

QString billText(const QString& billno, const QString& tc, db::Connection* conn)
{
    BillDoc d;
    // A failed read ends here, so the caller can tell a missing bill by the empty text; a bill
    // that was found has at least its heading and net lines.
    if (!readBill(billno, tc, d, conn))
        return QString();
    QStringList out;
    // The C locale keeps the month names in English whatever the desk's language.
    out << QStringLiteral("Bill No. %1   Date %2").arg(d.billno, QLocale::c().toString(d.date, QStringLiteral("dd/MMM/yyyy")));
    out << QStringLiteral("Party %1 %2").arg(d.acode.trimmed(), d.name.trimmed());
    int sno = 0;
    for (const itemtr& l : d.lines)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(++sno)
                   .arg(l.Icode.trimmed(), l.desc.trimmed())
                   .arg(l.QTY)
                   .arg(vb::fixedText(l.Rate, 2))
                   .arg(vb::fixedText(l.amt, 2));
    for (const BillHeadRow& h : d.heads)
        if (h.amount != 0)
            out << QStringLiteral("%1 %2").arg(h.code).arg(vb::fixedText(h.amount, 2));
    // The tax rows the bill was saved with, in the order they were written.
    const std::pair<bool, std::pair<const char*, double>> taxes[] = {{d.exciseFrameShown, {"EXDUTY", d.exduty}},
                                                                     {d.staxFrameShown, {"STAX", d.staxamt}},
                                                                     {d.exciseFrameShown, {"EDUCESS", d.educess}}};
    // A tax needs both its frame and an amount; duty and cess share the excise frame.
    for (const auto& [shown, tax] : taxes)
        if (shown && tax.second != 0)
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(tax.first)).arg(vb::fixedText(tax.second, 2));
    // The stored final amount, not a sum of the lines above.
    out << QStringLiteral("Net %1").arg(vb::fixedText(d.ramt, 2));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace billing
