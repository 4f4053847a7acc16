/*
 * Formats the cells of a text print and plans its columns. A column is made on the first request
 * for its key, and its width must be set before the layout's rows are walked, because the walk
 * adds up those widths and gives the unused page room to one column. The plan holds plain pointers
 * to columns that the keyed map goes on owning.
 */
#include "prints/text/textcells.h"

#include "common/text.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "common/amounts.h"

namespace textprint::detail {

QString money(double v, int width)
{
    return common::formatAmount(v, 2, false, true, width, false, true, -1, false, false);
}

QString numberText(const QVariant& v)
{
    return common::toText(common::toDouble(v));
}

QString spacedControls(const QString& text)
{
    QString out = text;
    // Each control character becomes one space instead of being dropped, so the text keeps its
    // length and later columns stay in place.
    for (QChar& c : out)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    return out;
}

QString cellText(spaceset& s, bool textForm)
{
    return s.Length <= 0 ? s.FILLER : s.RETSTRING(textForm, false);
}

spaceset& ColumnFields::f(const QString& key)
{
    auto& slot = fields[key];
    if (!slot) {
        slot = std::make_unique<spaceset>();
        slot->KeyStr = key;
    }
    return *slot;
}

void ColumnFields::placeColumns(const QString& layoutCode, int pageWidth, const QStringList& keys,
                                const std::function<bool(const QString& key, const QString& code)>& matches)
{
    db::Recordset cols;
    cols.open(QStringLiteral("select * from billpos where tc = ? order by pos"), *gDbConnection,
              db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    int summed = 0;
    for (; !cols.eof(); cols.moveNext()) {
        const QString code = common::toText(cols.value(QStringLiteral("code"))).trimmed();
        for (const QString& k : keys) {
            if (!matches(k, code))
                continue;
            spaceset& s = f(k);
            plan << &s;
            summed += s.Length + 1;
            break;
        }
    }
    if (summed < pageWidth) {
        // With a page of 80 and widths 10, 30 (description) and 12, summed is 11 + 31 + 13 = 55,
        // so slack is 24 and the description grows to 54.
        const int slack = pageWidth - summed - 1;
        spaceset& d = f(QStringLiteral("description"));
        spaceset& ic = f(QStringLiteral("icode"));
        if (d.Length >= 1)
            d.Length = qint16(d.Length + slack);
        else if (ic.Length > 0)
            ic.Length = qint16(ic.Length + slack);
    }
}

bool offerCompressedFont(int printstyle)
{
    const ui::MsgResult answer = ui::dialogs().msgBox(
        QStringLiteral("The settings you have choosen cannot be printed in normal dot matrix font.Do you want me "
                       "to change the settings to compressed font ?"),
        ui::MsgButtons::YesNo);
    // At style 3 even a Yes returns false, so a caller that retries on true cannot loop on a page
    // already compressed.
    const bool retry = answer == ui::MsgResult::Yes && printstyle != 3;
    if (!retry)
        ui::dialogs().msgBox(QStringLiteral("Please change the bill settings."), ui::MsgButtons::OK);
    return retry;
}

} // namespace textprint::detail
