/*
 * Turns the layout's column flags into an ordered list of grid columns and maps a grid caption
 * back to its storage key. Both directions fill a blank user caption through orDefault(), so
 * storedKey() needs the same captions that buildColumns() was given to find the four renamed
 * columns.
 */
#include "prints/layout/ColumnList.h"

namespace layouts {

namespace {

QString orDefault(const QString& text, const char* fallback)
{
    // Trimming serves the test alone: a caption of spaces falls back, while one with text keeps
    // its outer spaces.
    return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text;
}

}  // namespace

QList<GridColumn> buildColumns(const std::function<bool(const char*)>& flag, const ColumnCaptions& captions)
{
    QList<GridColumn> out;
    auto add = [&out](bool on, const QString& caption, int width) {
        if (on)
            out << GridColumn{caption, width};
    };
    auto fixed = [](const char* t) { return QString::fromLatin1(t); };
    add(flag("psno"), fixed("SNO"), 600);
    add(flag("pgroup"), fixed("Group"), 800);
    add(flag("picode"), orDefault(captions.code, "ICODE"), 800);
    add(flag("pdesc"), orDefault(captions.desc, "Description"), 600);
    add(flag("additional"), fixed("Additional"), 1500);
    add(flag("showaddp"), fixed("Add%"), 700);
    add(flag("showmrp"), fixed("Unit MRP"), 1500);
    add(flag("batchno"), fixed("Batch"), 600);
    add(flag("expirydt"), fixed("Expiry Date"), 1200);
    add(flag("pdis"), fixed("Discount %"), 1000);
    add(flag("showdisamt"), fixed("Discount Amt"), 1000);
    add(flag("MRP"), fixed("MRP"), 600);
    add(flag("punit"), fixed("Unit"), 600);
    add(flag("showbalance"), fixed("Balance"), 600);
    add(flag("showlastIdate"), fixed("Last Indent Dat"), 600);
    // This flag and hideamt hide rather than show, and the quantity has no flag at all. With every
    // flag false and no captions set, the list is therefore Rate, Qty and Amount.
    add(!flag("hidert"), orDefault(captions.rate, "Rate"), 600);
    add(true, orDefault(captions.qty, "Qty"), 600);
    add(flag("showqpack"), fixed("Qty/Pack"), 600);
    add(flag("showqty2"), fixed("Qty2"), 600);
    add(flag("SHOWDESQTY"), fixed("Despatched Qty in Nos."), 600);
    add(flag("showremarks"), fixed("Remarks"), 600);
    add(!flag("hideamt"), fixed("Amount"), 900);
    add(flag("showtaxp"), fixed("Tax%"), 900);
    add(flag("showsize"), fixed("Size In Inches"), 900);
    return out;
}

QString storedKey(const QString& caption, const ColumnCaptions& captions)
{
    const QString up = caption.toUpper();
    const std::pair<QString, const char*> fixedKeys[] = {
        {orDefault(captions.code, "ICODE"), "ICODE"},
        {orDefault(captions.desc, "DESCRIPTION"), "DESCRIPTION"},
        {orDefault(captions.rate, "RATE"), "RATE"},
        {orDefault(captions.qty, "QTY"), "QTY"},
    };
    // Case is ignored and the first match wins: with the rate captioned "Price", both "Price" and
    // "PRICE" give RATE.
    for (const auto& [text, key] : fixedKeys)
        if (up == text.toUpper())
            return QString::fromLatin1(key);
    // "Despatched Qty in Nos." is cut to "DESPATCHED QTY ", trailing space included.
    return up.left(15);
}

}  // namespace layouts
