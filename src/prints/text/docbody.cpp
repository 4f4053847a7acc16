// Page frame and line body of the store document text print.
#include "prints/text/pageframe_p.h"
#include "prints/text/textcells.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint_p.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/WordWrap.h"
#include "reports/printclass.h"

namespace textprint::detail {

// Builds the page headers and footer, starts the output and then prints the document's rows.
// pageFrame needs the column plan finished first, because it uses captionLine, pageWidth, prefix,
// suffix and the plan itself. It returns false when the output does not start, and rows should
// follow only after true. lineBody walks the lines recordset, writes the row's values into the
// shared column objects of plan and joins their formatted cells into a printed line. Along the way
// it gathers quantityTotal, amountTotal and amountFieldTotal, which the closing block and the gate
// pass read afterwards.
bool Engine::pageFrame()
{
    // Slot 0 stays unused, so that the index equals the number in the layout names head1 to
    // head11.
    QString head[12];
    for (int i = 1; i <= 11; ++i)
        head[i] = layout.text(QStringLiteral("head%1").arg(i));
    const QString rule = common::replicate(QStringLiteral("-"), pageWidth);
    // Both headers end with this block, so the captions stand above the rows on the first page and
    // on later ones. Rules and caption line share the same prefix and suffix to keep them in one
    // font.
    const QStringList captionBlock = {prefix + rule + suffix, prefix + captionLine + suffix, prefix + rule + suffix};
    const QString blank = common::padL(QStringLiteral(" "), pageWidth);

    QStringList first;
    if (isOrder()) {
        for (int i = 1; i <= 11; ++i)
            first << head[i];
        first << blank << QString() << docLine << nameLine << addr[0] << addr[1] << addr[2] << dlLine << lstLine
              << cstLine << tinLine << orderLine << challanLine << againstChallanLine << QString() << captionBlock;
    } else {
        // Unlike an order, the other document types open with inputTaxLine ahead of the layout's
        // own lines, and their top lines carry the prefix and suffix of the print style.
        first << inputTaxLine;
        for (int i = 1; i <= 11; ++i)
            first << head[i];
        first << prefix + blank + suffix << prefix + docLine + suffix << prefix + nameLine + suffix
              << prefix + supBillLine + suffix << prefix + gateLine + suffix << addr[0] << addr[1] << addr[2]
              << addr[3] << dlLine << lstLine << cstLine << tinLine << (isReturn() ? orderLine : poLine) << challanLine << againstChallanLine
              << QString() << captionBlock;
    }
    // This full header has to be in place before beginPages. It is replaced further down by the
    // shorter one for the pages that follow.
    pp->setrepheader(first);

    QStringList foot;
    // For a return the footer lines go in exactly as the layout holds them. For the other types
    // {USERNAME} is filled in here, so a return's layout that contains this mark keeps it as text.
    for (int i = 1; i <= 12; ++i)
        foot << (isReturn() ? layout.text(QStringLiteral("foot%1").arg(i))
                            : layout.text(QStringLiteral("foot%1").arg(i))
                                  .replace(QStringLiteral("{USERNAME}"), reports::literal(userName)));
    pp->setpagefooter(8, foot);

    if (!beginPages(pp, call.givenPrinter))
        return false;   // the user cancelled the output

    // The brought forward line is added to the later header alone, since the first page has no
    // earlier page to carry from.
    const QString carry = broughtForwardLine(plan, prefix, [](spaceset& s) { return s.RETSTRING(false, false); });
    QStringList next;
    // The page number is an expression inside the text, not a number inserted here, because this
    // one header serves all the following pages.
    next << common::spaces(50) + QStringLiteral("Page no. {'PAGENO'|r_getval} ");
    // Later pages repeat eight of the eleven layout lines.
    for (int i = 1; i <= 8; ++i)
        next << head[i];
    // Where orderLine does not apply, an empty string takes its place, so the number of header
    // lines is the same for all document types.
    next << blank
         << boldCaption(INVOICEAS, 12) + field(call.billNo, 45) + boldCaption(QStringLiteral("Date :"), 7)
                + field(storeDate, 15)
         << boldCaption(QStringLiteral("Name :"), 12) + field(party.text(QStringLiteral("Name")), 25) << addr[0]
         << addr[1] << addr[2] << cstLine << dlLine << (isOrder() || isReturn() ? orderLine : QString()) << challanLine
         << againstChallanLine << QString() << captionBlock << carry;
    pp->setrepheader(next);
    return true;
}

// Prints one line per record, a second one where a narrow description wraps, and then the blank
// filler rows. The cells are chosen by the key of each plan column, so the order of printing is
// the order of plan and not that of the tests below. The caller must have run columnPlan, which
// sets the widths, noDiscount and the shown flags used here.
void Engine::lineBody()
{
    const RowReader& l = layout;
    const QString reptype = l.text(QStringLiteral("reptype"));
    // columnPlan reads this same setting to widen the quantity column. Both must use the same one,
    // or the decimals would not fit the cell.
    const int qtyDecimals = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"),
                                                                        QStringLiteral("0"))));
    auto qtyText = [&](const QVariant& v) {
        return common::formatAmount(common::toDouble(v), 2, false, true, 0, false, true, qtyDecimals, false, false);
    };
    // A return prints its quantities as plain numbers.
    auto quantity = [&](const QVariant& v) { return isReturn() ? numberText(v) : qtyText(v); };
    spaceset& descField = f(QStringLiteral("description"));
    const bool groupVisible = f(QStringLiteral("group")).visible;

    int serial = 0;
    double running = 0;
    QString prevCode;
    QString prevGroup;
    pageItems = 0;
    auto V = [&](const char* name) { return lines.value(QString::fromLatin1(name)); };
    auto has = [&](const char* name) { return lines.hasField(QString::fromLatin1(name)); };

    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        // Free rows exist just in orders and returns, and the field test comes first so that
        // V("ISFREE") is not read from a recordset without that column. A free row takes no serial
        // number: paid, free, paid print as 1, blank, 2.
        const bool free =
            (isOrder() || isReturn()) && has("ISFREE") && common::isYes(common::toText(V("ISFREE")));
        if (!free)
            ++serial;
        const QString descr = spacedControls(common::toText(V("descr")));
        QString d1, d2;
        // From a width of 30 the description gets one line and any further text is dropped. Below
        // 30 the second wrapped line is kept in d2 and printed as a continuation row, and a third
        // is dropped.
        if (descField.Length >= 30) {
            d1 = common::getWrappedLine(descr, 1, descField.Length, true);
        } else {
            d1 = common::getWrappedLine(descr, 1, descField.Length, true);
            d2 = common::getWrappedLine(descr, 2, descField.Length, true);
        }
        const QString code = common::toText(V("Icode"));
        // Consecutive rows with the same code print code and description once. The comparison
        // ignores case and outer blanks, so "a100 " after "A100" is a repeat. Rows without a code
        // are never repeats, because an empty prevCode is excluded.
        const bool repeat = code.trimmed().toUpper() == prevCode && !prevCode.isEmpty();
        double lineAmount = 0;
        QString line = prefix;
        for (spaceset* s : plan) {
            // Set for free rows whose cell holds marked text or a blank in place of a plain
            // number. It is passed on to RETSTRING when the cell is formatted.
            bool textForm = false;
            const QString& k = s->KeyStr;
            // The column objects still carry the bold flag from the caption line, so it is
            // switched off with every value that is set.
            auto set = [&](const QString& v) {
                s->currval = v;
                s->BOLD = false;
            };
            if (k == QLatin1String("sno")) set(free ? QString() : QString::number(serial));
            else if (k == QLatin1String("icode")) set(repeat ? QString() : code);
            else if (k == QLatin1String("description")) set(repeat ? QString() : d1);
            else if (k == QLatin1String("group")) set(common::toText(V("igrp")));
            else if (k == QLatin1String("qty")) {
                // The total grows inside this branch, so it includes free quantities and depends
                // on the plan having a qty column. The gate pass is given this sum.
                quantityTotal += common::toDouble(V("QTY"));
                if (free) {
                    set(QStringLiteral("(+)") + quantity(V("QTY")));
                    textForm = true;
                } else {
                    set(quantity(V("QTY")));
                }
            } else if (k == QLatin1String("QTY2")) set(quantity(V("qty2")));
            else if (k == QLatin1String("QTY/PACK")) set(quantity(V("QtyPerPack")));
            else if (k == QLatin1String("Qty/Pack"))
                set(showqpack != 0 ? numberText(V("qty2")) + QStringLiteral("*") + numberText(V("QtyPerPack")) : QString());
            else if (k == QLatin1String("unit")) set(common::toText(V("unit")));
            else if (k == QLatin1String("rate")) {
                s->REQDEC = true;
                if (free && common::toDouble(V("rate")) == 0) {
                    set(QString());
                    textForm = true;
                } else {
                    set(numberText(V("rate")));
                }
            } else if (k == QLatin1String("amount")) {
                s->REQDEC = true;
                // lineAmount stays 0 for a plan without an amount column, and then neither the
                // running total nor amountTotal grows.
                lineAmount = common::toDouble(V("amt"));
                if (free && lineAmount == 0) {
                    set(QString());
                    textForm = true;
                } else {
                    set(numberText(V("amt")));
                }
            } else if (k == QLatin1String("discount %") || k == QLatin1String("discount amt")) {
                // Without any discount in the document these cells are left untouched; columnPlan
                // has given them a width of 0.
                if (!noDiscount) {
                    const bool pct = k == QLatin1String("discount %");
                    if (free && common::toDouble(V("Discp")) == 0) {
                        set(QString());
                        textForm = true;
                    } else {
                        set(numberText(pct ? V("Discp") : V("disc")));
                    }
                }
            } else if (k == QLatin1String("add%")) set(numberText(V("addp")));
            else if (k == QLatin1String("tax%")) set(numberText(V("TaxP")));
            else if (k == QLatin1String("additional"))
                set(reports::svc::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"),
                                                QStringLiteral("fld1")));
            else if (k == QLatin1String("expiry date")) {
                if (expShown) {
                    // An unreadable date becomes an invalid one and prints blank, as do dates up
                    // to 2 January 1900. March 2026 prints as 03/26 in an order and Mar/26
                    // elsewhere; the fixed English locale keeps the month name independent of the
                    // machine's settings.
                    const QDate e = reports::svc::toDate(V("expdt")).value_or(QDateTime()).date();
                    set(e.isValid() && e > QDate(1900, 1, 2)
                            ? QLocale(QLocale::English).toString(e, isOrder() ? QStringLiteral("MM/yy")
                                                                              : QStringLiteral("MMM/yy"))
                            : QString());
                }
            } else if (k == QLatin1String("MRP")) {
                if (mrpShown) set(common::toText(V("MRP")));
            } else if (k == QLatin1String("batch")) {
                if (batchShown) set(common::toText(V("codefld1")));
            }
            line += s->RETSTRING(textForm, false);
        }
        running += lineAmount;
        // The page number is taken before printing, because comparing it afterwards is how the
        // code learns that output moved to a new page.
        int before = pp->getpageno();
        const QString group = common::toText(V("igrp"));
        // A heading appears when the group differs from the previous row's, so rows of one group
        // must be adjacent to share it. As prevGroup starts empty, leading rows without a group
        // get no heading.
        if (group != prevGroup && reptype == QLatin1String("G") && (!isOrder() || groupVisible))
            pp->printline(gPrnSB + common::padL(QStringLiteral("Group :"), 10) + gPrnEB
                          + reports::literal(common::padL(group, 15)));
        pp->changecollitem(QStringLiteral("RUNTOT"), common::toText(running));
        print(line, true);
        // A row that landed on a new page is the first item there, so the count restarts at 1.
        // Staying on page 2 with 6 items gives 7; moving to page 3 gives 1.
        pageItems = pp->getpageno() == before ? pageItems + 1 : 1;
        // This sum reads amt directly and so, unlike amountTotal, does not depend on an amount
        // column in the plan.
        if (showtotamt != 0)
            amountFieldTotal += common::toDouble(V("amt"));
        if (!d2.trimmed().isEmpty()) {
            QString cont = prefix;
            for (spaceset* s : plan) {
                // The other cells are emptied rather than skipped, which keeps their widths and
                // separators aligned with the row above. The continuation counts as an item of its
                // own.
                s->currval = s == &descField ? d2 : QString();
                cont += s->RETSTRING(true, false);
            }
            before = pp->getpageno();
            print(cont, true);
            pageItems = pp->getpageno() == before ? pageItems + 1 : 1;
        }
        amountTotal += lineAmount;
        prevGroup = group;
        // A full page is closed with a rule and then pushed out by empty lines. The loop ends only
        // when the printer's page number changes, so printline must advance the page by itself.
        if (pageItems >= Items) {
            const int page = pp->getpageno();
            print(prefix + common::replicate(QStringLiteral("-"), pageWidth) + suffix, true);
            while (pp->getpageno() == page)
                pp->printline(QString());
            pageItems = 1;
        }
        prevCode = code.trimmed().toUpper();
    }

    // The blank row that fills the last page.
    static const QStringList cellKeys = {
        QStringLiteral("sno"), QStringLiteral("icode"), QStringLiteral("description"), QStringLiteral("group"),
        QStringLiteral("qty"), QStringLiteral("QTY2"), QStringLiteral("QTY/PACK"), QStringLiteral("Qty/Pack"),
        QStringLiteral("unit"), QStringLiteral("rate"), QStringLiteral("amount"), QStringLiteral("discount %"),
        QStringLiteral("discount amt"), QStringLiteral("add%"), QStringLiteral("tax%"), QStringLiteral("additional"),
        QStringLiteral("expiry date"), QStringLiteral("MRP"), QStringLiteral("batch")};
    QString blankRow;
    for (spaceset* s : plan) {
        // Columns without width are left out, since adding their separator would shift the rest of
        // the blank row.
        if (!cellKeys.contains(s->KeyStr) || s->Length < 1)
            continue;
        // The rules of a blank row stand where the item rows have them.
        blankRow += common::spaces(s->Length) + (s->KeyStr == QLatin1String("qty") ? sep + QStringLiteral(" ") : sep);
    }
    // The loop includes both ends: with pageItems 7 and Items 10, c runs from 7 to 10 and four
    // blank rows print. Nothing is filled unless the layout's showTotal is 1.
    if (l.whole(QStringLiteral("showTotal")) == 1 && pageItems < Items)
        for (int c = pageItems; c <= Items; ++c)
            print(prefix + blankRow + suffix, true);
}

}  // namespace textprint::detail
