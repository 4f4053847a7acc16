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

// Works out the page width, the widths of the columns and the caption line before anything is
// printed. columnPlan drives the rest: it calls printStyle for an order, looks for discounts,
// sizes the columns while keeping count of the room left for the description, and then places them
// and builds the captions. For other document types sep, pageWidth and descBase must already be
// set, since printStyle is not called for them there. A description width below zero stops the
// plan with false, and retryCompressed then holds the answer about the compressed font.
void Engine::printStyle()
{
    const RowReader& l = layout;
    sep = l.whole(QStringLiteral("vline")) == 1 ? QStringLiteral("|") : QStringLiteral(" ");
    const int punit = l.whole(QStringLiteral("punit"));
    const int maxpw = l.whole(QStringLiteral("maxpagewidth"));
    // Orders and returns can be compressed by the layout's pcompress as well as by style 3; other
    // types only by the style.
    const bool compressed =
        printstyle == 3 || ((isOrder() || isReturn()) && l.whole(QStringLiteral("pcompress")) == 1);
    spaceset& desc = f(QStringLiteral("description"));
    desc.FILLER = sep;
    // Some branches below set neither of these, so values from an earlier run must not remain.
    prefix.clear();
    suffix.clear();
    if (compressed) {
        const int base = punit == 1 ? 128 : 118;
        if (maxpw == 0) {
            pageWidth = base;
            descBase = 43;
            // Stretching applies only without a set page width and with punit 0. Page and
            // description both grow by ten, 118 to 128 and 43 to 53, so the other columns keep
            // their room.
            if (l.whole(QStringLiteral("repstretch")) == 1 && punit == 0) {
                descBase = 53;
                pageWidth = 128;
            }
        } else {
            pageWidth = maxpw;
            // The description absorbs the whole difference from the base width. With punit 1 and a
            // maximum of 120 it gets 43 - (128 - 120) = 35.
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
            // The same rule from a base of 158: a maximum of 140 leaves 69 - 18 = 51 for the
            // description.
            descBase = maxpw != 0 ? 69 - (158 - maxpw) : 69;
            prefix = QString(QChar(27)) + QLatin1Char('M') + QChar(15);
        }
        suffix = QStringLiteral("`normal`");
    } else {
        // A style outside 0 to 4 yields a page of width 0 and a description without width or
        // separator.
        pageWidth = 0;
        descBase = 0;
        desc.FILLER.clear();
    }
    desc.Length = qint16(descBase);
}

// Looks for the first row with a Discp other than zero and stops there. The discount amount is not
// examined. The recordset is put back on its first row, as the scan leaves it elsewhere.
void Engine::findDiscounts()
{
    noDiscount = true;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        if (common::toDouble(lines.value(QStringLiteral("Discp"))) != 0) {
            noDiscount = false;
            break;
        }
    lines.moveFirst();
}

// Sets a column's width and separator and adjusts desc, the room left for the description. Columns
// already counted in the base width pass 0 when shown and give their place back when hidden; extra
// columns pass a negative number when shown and 0 when hidden. The result is shown itself, so the
// call can stand in a condition.
bool Engine::sizeColumn(int& desc, const QString& key, bool shown, int width, int whenShown, int whenHidden)
{
    spaceset& s = f(key);
    s.Length = qint16(shown ? width : 0);
    s.FILLER = shown ? sep : QString();
    desc += shown ? whenShown : whenHidden;
    return shown;
}

bool Engine::layoutOn(const char* name) const
{
    // Only the value 1 switches an option on; any other number counts as off.
    return layout.whole(QString::fromLatin1(name)) == 1;
}

// Sizes the three columns that have no layout switch of their own. The base description width
// already allows for them, so desc changes just for the extra quantity room.
void Engine::fixedColumns(int& desc, const QString& qtyFiller)
{
    spaceset& rate = f(QStringLiteral("rate"));
    spaceset& qty = f(QStringLiteral("qty"));
    spaceset& amount = f(QStringLiteral("amount"));
    rate.Length = 7;
    rate.FILLER = sep;
    qty.Length = 5;
    qty.FILLER = qtyFiller;
    amount.Length = 12;
    amount.FILLER = sep;
    // The quantity grows from 5 to 9 and the description pays the same 4 characters, which leaves
    // the row length unchanged.
    if (showextraqty != 0) {
        qty.Length = qint16(qty.Length + 4);
        desc -= 4;
    }
    rate.visible = !hidert;
    amount.visible = !hideamt;
    // A hidden rate or amount keeps its width in the plan; the description
    // is not widened by it as well, or every row would run past the page.
    if (hidert)
        rate.FILLER.clear();
    if (hideamt)
        amount.FILLER.clear();
}

// Accepts a width of 0 as well. Below zero the columns do not fit: the stored width is left alone,
// the answer to the font offer is kept in retryCompressed, and false is returned whatever that
// answer is.
bool Engine::setDescriptionWidth(int desc)
{
    if (desc >= 0) {
        f(QStringLiteral("description")).Length = qint16(desc);
        return true;
    }
    retryCompressed = offerCompressedFont(printstyle);
    return false;
}

// Compares a plan key with a column code from the layout. In a return the key qty matches "QTY"
// but not "Qty", while tax% also matches "Tax%". In a pending receipt QTY2 does not match "qty2".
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

// Runs in a fixed order, since the steps build on each other: discounts decide two of the columns,
// the widths decide desc, and the captions need the finished columns. False means that the
// description had no room, and then neither placement nor captions have been done.
bool Engine::columnPlan()
{
    const RowReader& l = layout;
    if (isOrder())
        printStyle();

    findDiscounts();

    const int pcompress = l.whole(QStringLiteral("pcompress"));
    int desc = descBase;
    // A hidden serial number returns its 3 characters and one separator, hence 4. The code, group
    // and unit columns follow the same pattern with 16, 9 and 6.
    sizeColumn(desc, QStringLiteral("sno"), layoutOn("PSNO"), 3, 0, 4);
    sizeColumn(desc, QStringLiteral("icode"), layoutOn("picode"), 15, 0, 16);
    if (sizeColumn(desc, QStringLiteral("group"), layoutOn("pgroup"), 8, 0, 9) && isOrder())
        f(QStringLiteral("group")).visible = true;
    sizeColumn(desc, QStringLiteral("unit"), layoutOn("punit"), pcompress == 1 ? 15 : 5, 0, 6);
    // There are three cases: with discounts the column takes 5, switched on but without discounts
    // its 6 characters go to the description, and switched off nothing changes.
    sizeColumn(desc, QStringLiteral("discount %"), layoutOn("pdis") && !noDiscount, 5, 0, layoutOn("pdis") && noDiscount ? 6 : 0);
    sizeColumn(desc, QStringLiteral("discount amt"), showdisamt == 1 && !noDiscount, 6, -7, 0);
    expShown = layoutOn("ExpiryDt");
    batchShown = layoutOn("BatchNo");
    // Orders and returns print a short month and year of at most 6 characters; the others reserve
    // 10.
    const bool narrowExpiry = isOrder() || isReturn();
    sizeColumn(desc, QStringLiteral("expiry date"), expShown, narrowExpiry ? 6 : 10, narrowExpiry ? -6 : -10, 0);
    sizeColumn(desc, QStringLiteral("batch"), batchShown, 7, -7, 0);
    if (isReceipt()) {
        mrpShown = layoutOn("MRP");
        sizeColumn(desc, QStringLiteral("MRP"), mrpShown, 7, -7, 0);
    }
    sizeColumn(desc, QStringLiteral("QTY2"), layoutOn("showqty2"), 4, -5, 0);
    // Only one of the two spellings is listed, because columnMatches ignores case for most
    // documents and would match both to the same layout column.
    const QString packKey = narrowExpiry ? QStringLiteral("QTY/PACK") : QStringLiteral("Qty/Pack");
    sizeColumn(desc, packKey, l.whole(QStringLiteral("showqpack")) == 1, narrowExpiry ? 8 : 7, narrowExpiry ? -6 : -8, 0);
    sizeColumn(desc, QStringLiteral("add%"), layoutOn("showaddp"), 4, -5, 0);
    sizeColumn(desc, QStringLiteral("tax%"), layoutOn("showtaxp"), 4, -5, 0);
    const int addW = pcompress == 1 ? 10 : 5;
    // The separator's length is counted in: a width of 5 with a one-character separator takes 6
    // from the description.
    sizeColumn(desc, QStringLiteral("additional"), layoutOn("additional"), addW, -(addW + int(sep.size())), 0);

    // Quantity gets a separator plus a blank. lineBody builds the same pair into its blank rows,
    // so a change here must be made there too.
    fixedColumns(desc, sep + QStringLiteral(" "));
    if (!isReturn()) {
        spaceset& qty = f(QStringLiteral("qty"));
        // Quantities print with the set decimals ("10.000"): the column is
        // at least wide enough for them, the description giving the room.
        const int qtyDecimals = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"),
                                                                            QStringLiteral("0"))));
        // Three decimals need 5 + 4 = 9 characters, so a quantity column of 5 takes 4 from the
        // description. One already widened to 9 by showextraqty stays as it is.
        const int needed = 5 + (qtyDecimals > 0 ? qtyDecimals + 1 : 0);
        if (qty.Length < needed) {
            desc -= needed - qty.Length;
            qty.Length = qint16(needed);
        }
    }
    // This must follow the last change to desc, as it both tests and stores the final width.
    if (!setDescriptionWidth(desc))
        return false;

    QStringList keys = {QStringLiteral("sno"), QStringLiteral("qty"), QStringLiteral("icode"), QStringLiteral("group"),
                        QStringLiteral("additional"), QStringLiteral("description"), QStringLiteral("batch"),
                        QStringLiteral("expiry date"), QStringLiteral("rate"), QStringLiteral("unit"),
                        QStringLiteral("discount %"), QStringLiteral("amount"), QStringLiteral("discount amt"),
                        QStringLiteral("QTY2"), QStringLiteral("add%"), QStringLiteral("tax%"), packKey};
    if (isReceipt())
        keys << QStringLiteral("MRP");
    placeColumns(call.layoutCode, pageWidth, keys, [this](const QString& k, const QString& code) { return columnMatches(k, code); });

    // Captions.
    const QString addCaption = vqCOMMON::getTunVal(QStringLiteral("syimaddfl1")).trimmed();
    captionLine.clear();
    for (spaceset* s : plan) {
        const QString k = s->KeyStr;
        // The captions are written into the same currval that the rows use later, so captionLine
        // has to be assembled here, before lineBody overwrites them.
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
        // Bold applies to the captions; lineBody clears it again as it fills the cells.
        s->BOLD = true;
        captionLine += s->RETSTRING(false, false);
    }
    return true;
}

}  // namespace textprint::detail
