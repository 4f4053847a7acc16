// The column plan of the store document text print: page width, separator,
// line frame, the widths and order of the columns and the caption line.
#include "prints/text/storedocprint_p.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "posting/lookups.h"

#include <cmath>

namespace textprint::detail {

void Engine::printStyle()
{
    const RowReader& l = layout;
    sep = l.whole(QStringLiteral("vline")) == 1 ? QStringLiteral("|") : QStringLiteral(" ");
    const int punit = l.whole(QStringLiteral("punit"));
    const int maxpw = l.whole(QStringLiteral("maxpagewidth"));
    const bool compressed =
        printstyle == 3 || ((isOrder() || isReturn()) && l.whole(QStringLiteral("pcompress")) == 1);
    spaceset& desc = f(QStringLiteral("description"));
    desc.FILLER = sep;
    prefix.clear();
    suffix.clear();
    if (compressed) {
        const int base = punit == 1 ? 128 : 118;
        if (maxpw == 0) {
            pageWidth = base;
            descBase = 43;
            if (l.whole(QStringLiteral("repstretch")) == 1 && punit == 0) {
                descBase = 53;
                pageWidth = 128;
            }
        } else {
            pageWidth = maxpw;
            descBase = 43 - (base - maxpw);
        }
        prefix = QStringLiteral("`compress`");
        suffix = QStringLiteral("`normal`");
    } else if (printstyle == 0 || printstyle == 1) {
        pageWidth = 78;
        descBase = 5;
    } else if (printstyle == 2) {
        pageWidth = 94;
        descBase = 21;
        prefix = gPrnCPI96;
    } else if (printstyle == 4) {
        if (isOrder()) {
            pageWidth = 158;
            descBase = 85;
            prefix = QStringLiteral("`compress`");
        } else {
            pageWidth = maxpw != 0 ? maxpw : 158;
            descBase = maxpw != 0 ? 69 - (158 - maxpw) : 69;
            prefix = QString(QChar(27)) + QLatin1Char('M') + QChar(15);
        }
        suffix = QStringLiteral("`normal`");
    } else {
        pageWidth = 0;
        descBase = 0;
        desc.FILLER.clear();
    }
    desc.Length = qint16(descBase);
}

bool Engine::columnMatches(const QString& key, const QString& code) const
{
    // A return's layout lists its columns in capitals (tax% in any case); a
    // pending receipt's in any case but QTY2 and ADD%.
    if (isReturn())
        return code == key.toUpper() || (key == QLatin1String("tax%") && code.toUpper() == QLatin1String("TAX%"));
    if (isPending() && (key == QLatin1String("QTY2") || key == QLatin1String("add%")))
        return code == key.toUpper();
    return key.toUpper() == code.toUpper();
}

bool Engine::columnPlan()
{
    const RowReader& l = layout;
    if (isOrder())
        printStyle();

    // Discounts anywhere in the document.
    noDiscount = true;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        if (common::toDouble(lines.value(QStringLiteral("Discp"))) != 0) {
            noDiscount = false;
            break;
        }
    lines.moveFirst();

    const int pcompress = l.whole(QStringLiteral("pcompress"));
    int desc = descBase;
    auto column = [&](const QString& key, bool shown, int width, int whenShown, int whenHidden) {
        spaceset& s = f(key);
        s.Length = qint16(shown ? width : 0);
        s.FILLER = shown ? sep : QString();
        desc += shown ? whenShown : whenHidden;
        return shown;
    };
    auto on = [&](const char* name) { return l.whole(QString::fromLatin1(name)) == 1; };
    column(QStringLiteral("sno"), on("PSNO"), 3, 0, 4);
    column(QStringLiteral("icode"), on("picode"), 15, 0, 16);
    if (column(QStringLiteral("group"), on("pgroup"), 8, 0, 9) && isOrder())
        f(QStringLiteral("group")).visible = true;
    column(QStringLiteral("unit"), on("punit"), pcompress == 1 ? 15 : 5, 0, 6);
    column(QStringLiteral("discount %"), on("pdis") && !noDiscount, 5, 0, on("pdis") && noDiscount ? 6 : 0);
    column(QStringLiteral("discount amt"), showdisamt == 1 && !noDiscount, 6, -7, 0);
    expShown = on("ExpiryDt");
    batchShown = on("BatchNo");
    const bool narrowExpiry = isOrder() || isReturn();
    column(QStringLiteral("expiry date"), expShown, narrowExpiry ? 6 : 10, narrowExpiry ? -6 : -10, 0);
    column(QStringLiteral("batch"), batchShown, 7, -7, 0);
    if (isReceipt()) {
        mrpShown = on("MRP");
        column(QStringLiteral("MRP"), mrpShown, 7, -7, 0);
    }
    column(QStringLiteral("QTY2"), on("showqty2"), 4, -5, 0);
    const QString packKey = narrowExpiry ? QStringLiteral("QTY/PACK") : QStringLiteral("Qty/Pack");
    column(packKey, l.whole(QStringLiteral("showqpack")) == 1, narrowExpiry ? 8 : 7, narrowExpiry ? -6 : -8, 0);
    column(QStringLiteral("add%"), on("showaddp"), 4, -5, 0);
    column(QStringLiteral("tax%"), on("showtaxp"), 4, -5, 0);
    const int addW = pcompress == 1 ? 10 : 5;
    column(QStringLiteral("additional"), on("additional"), addW, -(addW + int(sep.size())), 0);

    spaceset& rate = f(QStringLiteral("rate"));
    spaceset& qty = f(QStringLiteral("qty"));
    spaceset& amount = f(QStringLiteral("amount"));
    rate.Length = 7;
    rate.FILLER = sep;
    qty.Length = 5;
    qty.FILLER = sep + QStringLiteral(" ");
    amount.Length = 12;
    amount.FILLER = sep;
    if (showextraqty != 0) {
        qty.Length = qint16(qty.Length + 4);
        desc -= 4;
    }
    if (!isReturn()) {
        // Quantities print with the set decimals ("10.000"): the column is
        // at least wide enough for them, the description giving the room.
        const int qtyDecimals = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"),
                                                                            QStringLiteral("0"))));
        const int needed = 5 + (qtyDecimals > 0 ? qtyDecimals + 1 : 0);
        if (qty.Length < needed) {
            desc -= needed - qty.Length;
            qty.Length = qint16(needed);
        }
    }
    rate.visible = true;
    amount.visible = true;
    // A hidden rate or amount keeps its width in the plan; the description
    // is not widened by it as well, or every row would run past the page.
    if (hidert) {
        rate.visible = false;
        rate.FILLER.clear();
    }
    if (hideamt) {
        amount.visible = false;
        amount.FILLER.clear();
    }

    if (desc < 0) {
        const ui::MsgResult answer = ui::dialogs().msgBox(
            QStringLiteral("The settings you have choosen cannot be printed in normal dot matrix font.Do you want me "
                           "to change the settings to compressed font ?"),
            ui::MsgButtons::YesNo);
        if (answer == ui::MsgResult::Yes)
            retryCompressed = printstyle != 3;   // once: a compressed page that does not fit stays refused
        else
            ui::dialogs().msgBox(QStringLiteral("Please change the bill settings."), ui::MsgButtons::OK);
        if (answer == ui::MsgResult::Yes && !retryCompressed)
            ui::dialogs().msgBox(QStringLiteral("Please change the bill settings."), ui::MsgButtons::OK);
        return false;
    }
    f(QStringLiteral("description")).Length = qint16(desc);

    // Placing by the layout's column list.
    db::Recordset cols;
    cols.open(QStringLiteral("select * from billpos where tc = ? order by pos"), *gDbConnection,
              db::CursorType::Static, db::LockType::ReadOnly, {call.layoutCode});
    QStringList keys = {QStringLiteral("sno"), QStringLiteral("qty"), QStringLiteral("icode"), QStringLiteral("group"),
                        QStringLiteral("additional"), QStringLiteral("description"), QStringLiteral("batch"),
                        QStringLiteral("expiry date"), QStringLiteral("rate"), QStringLiteral("unit"),
                        QStringLiteral("discount %"), QStringLiteral("amount"), QStringLiteral("discount amt"),
                        QStringLiteral("QTY2"), QStringLiteral("add%"), QStringLiteral("tax%"), packKey};
    if (isReceipt())
        keys << QStringLiteral("MRP");
    int summed = 0;
    for (; !cols.eof(); cols.moveNext()) {
        const QString code = common::toText(cols.value(QStringLiteral("code"))).trimmed();
        for (const QString& k : keys) {
            if (!columnMatches(k, code))
                continue;
            spaceset& s = f(k);
            plan << &s;
            summed += s.Length + 1;
            break;
        }
    }
    if (summed < pageWidth) {
        const int slack = pageWidth - summed - 1;
        spaceset& d = f(QStringLiteral("description"));
        spaceset& ic = f(QStringLiteral("icode"));
        if (d.Length >= 1)
            d.Length = qint16(d.Length + slack);
        else if (ic.Length > 0)
            ic.Length = qint16(ic.Length + slack);
    }

    // Captions.
    const QString addCaption = vqCOMMON::getTunVal(QStringLiteral("syimaddfl1")).trimmed();
    captionLine.clear();
    for (spaceset* s : plan) {
        const QString k = s->KeyStr;
        auto set = [&](const QString& caption, const char* type) {
            s->currval = caption;
            s->CURRTYPE = QString::fromLatin1(type);
        };
        if (k == QLatin1String("sno")) set(QStringLiteral("Sno"), "N");
        else if (k == QLatin1String("icode")) set(showcodeas, "C");
        else if (k == QLatin1String("group")) set(QStringLiteral("Group"), "C");
        else if (k == QLatin1String("amount")) set(QStringLiteral("Amount"), "N");
        else if (k == QLatin1String("expiry date")) set(QStringLiteral("Expiry"), "C");
        else if (k == QLatin1String("batch")) set(QStringLiteral("Batch"), "C");
        else if (k == QLatin1String("MRP")) set(QStringLiteral("MRP"), "N");
        else if (k == QLatin1String("description")) set(showdescas, "C");
        else if (k == QLatin1String("QTY2")) set(QStringLiteral("Qty2"), "N");
        else if (k == QLatin1String("QTY/PACK")) set(QStringLiteral("Qty/Pack"), "N");
        else if (k == QLatin1String("Qty/Pack")) set(qtypackas, "C");
        else if (k == QLatin1String("rate")) set(showrateas, "N");
        else if (k == QLatin1String("additional")) set(addCaption, "C");
        else if (k == QLatin1String("discount %")) {
            if (!noDiscount) set(isOrder() ? QStringLiteral("Dis(%)") : QStringLiteral("Dis%"), "N");
        } else if (k == QLatin1String("discount amt")) {
            if (!noDiscount) set(QStringLiteral("Disc."), "N");
        } else if (k == QLatin1String("unit")) set(showunitas, "C");
        else if (k == QLatin1String("qty")) set(QStringLiteral("Qty"), "N");
        else if (k == QLatin1String("add%")) set(QStringLiteral("Add%"), "N");
        else if (k == QLatin1String("tax%")) set(QStringLiteral("Tax%"), "N");
        s->BOLD = true;
        captionLine += s->RETSTRING(false, false);
    }
    return true;
}

}  // namespace textprint::detail
