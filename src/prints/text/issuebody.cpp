// Department, job-work, store and patient issue prints: page frame, item
// lines and closing block.
#include "prints/text/pageframe_p.h"
#include "prints/text/textcells.h"
#include "prints/text/issueprint_p.h"
#include "prints/text/repwin.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "posting/lookups.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/WordWrap.h"
#include "reports/printclass.h"

#include <QLocale>
#include <cmath>

namespace textprint::detail {

// Serves the QTY, QTY2 and QTY/PACK columns; amounts, rates and percentages go through numberText
// instead. The setting is read as text and rounded to a whole number of decimals, so "2.6" gives
// 3, and the fallback "0" gives none.
QString IssueEngine::quantityText(const QVariant& v) const
{
    // Read afresh for every value: the setting may change between prints.
    const int decimals = int(std::nearbyint(
        common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    return common::formatAmount(common::toDouble(v), 2, false, true, 0, false, true, decimals, false, false);
}

// The dashes cover pageWidth alone. The layout's prefix and suffix stand outside them, as they do
// on the caption line, so rules and captions line up.
QString IssueEngine::rule() const
{
    return prefix + common::replicate(QStringLiteral("-"), pageWidth) + suffix;
}

// Adds length and filler of the planned columns except the last, which gives the offset where the
// last column starts. Columns of 5, 20 and 10 with one-character fillers give 6 + 21 = 27. The
// closing block puts its figures at this offset, so it relies on amount being the last column. A
// plan of one column or none gives 0.
int IssueEngine::labelWidth() const
{
    int w = 0;
    for (int i = 0; i + 1 < plan.size(); ++i)
        w += plan[i]->Length + int(plan[i]->FILLER.size());
    return w;
}

// Sets heading and footer before beginPages, as the first page needs both. The department print
// then swaps in a shorter heading for the pages that follow. On false no pages were begun, so the
// caller must not go on to the item lines.
bool IssueEngine::issuePageFrame()
{
    // Slot 0 stays unused so that the index matches the layout names head1 to head11.
    QString head[12];
    for (int i = 1; i <= 11; ++i)
        head[i] = layout.text(QStringLiteral("head%1").arg(i));
    const QString blank = common::padL(QStringLiteral(" "), pageWidth);
    const QString captions = prefix + captionLine + suffix;

    QStringList first;
    // The store print puts an empty line here, so the layout's head lines start at the same height
    // in both prints.
    first << (store() ? QString() : inputTaxLine);
    for (int i = 1; i <= 11; ++i)
        first << head[i];
    first << prefix + blank + suffix << prefix + docLine + suffix << prefix + nameLine + suffix;
    if (store())
        first << addr[0] << addr[1] << addr[2] << wardLine << issueLine << creatorLine << titleLine;
    else
        first << prefix + indentLine + suffix;
    first << rule() << captions << rule();
    pp->setrepheader(first);

    // The user marker is the document's own user; the department print
    // keeps its last four footing lines as the layout has them.
    QStringList foot;
    for (int i = 1; i <= 12; ++i) {
        QString line = layout.text(QStringLiteral("foot%1").arg(i));
        if (store() || i <= 8)
            line.replace(QStringLiteral("{USERNAME}"), reports::literal(userName));
        foot << line;
    }
    pp->setpagefooter(8, foot);

    if (!beginPages(pp, call.givenPrinter))
        return false;   // the user cancelled the output
    if (store())
        return true;   // every page carries the one heading

    // Built from the same plan as the item lines, so the brought-forward figure keeps to the
    // columns. It ends the heading of the later pages, just above their first item.
    const QString carry = broughtForwardLine(plan, prefix, [](spaceset& s) { return s.RETSTRING(false, false); });
    QStringList next;
    next << common::spaces(50) + QStringLiteral("Page no. {'PAGENO'|r_getval} ");
    // Later pages repeat head1 to head8 and leave out head9 to head11. Bill number, date and party
    // name are given again below them, so a loose page can still be matched to its document.
    for (int i = 1; i <= 8; ++i)
        next << head[i];
    next << blank
         << boldCaption(INVOICEAS, 12) + field(call.billNo, 45) + boldCaption(QStringLiteral("Date :"), 7)
                + field(storeDate, 15)
         << boldCaption(QStringLiteral("Name :"), 12) + field(partyName, 25) << rule() << captions << rule() << carry;
    // Must stay after beginPages: set earlier, it would replace the full heading before the first
    // page was begun.
    pp->setrepheader(next);
    return true;
}

// Walks the lines once, fills the planned columns, prints them and keeps count of the rows on the
// page. grandTotal, secondTotal and quantityTotal grow here and are not reset here, so a second
// run on the same object would add to them. issueClosing prints from these totals and must
// therefore come after.
void IssueEngine::issueLines()
{
    const QString reptype = layout.text(QStringLiteral("reptype"));
    spaceset& descField = f(QStringLiteral("description"));
    int serial = 0;
    double running = 0;
    QString prevCode, prevGroup;
    pageItems = 0;
    auto V = [&](const char* name) { return lines.value(QString::fromLatin1(name)); };
    // Takes the page number read before printing. If it is unchanged the row joins the current
    // page; if it moved, say from 3 to 4, the row is the first on the new page and the count
    // restarts at 1.
    auto counted = [&](int before) { pageItems = pp->getpageno() == before ? pageItems + 1 : 1; };
    auto pageFull = [&] {
        if (pageItems < Items)
            return;
        // The page is ended by feeding empty lines until the page number moves, so the loop
        // depends on printline turning the page by itself.
        const int page = pp->getpageno();
        print(rule(), true);
        while (pp->getpageno() == page)
            pp->printline(QString());
        pageItems = 1;
    };
    // Prints a row with text in the description column alone; the other cells are blanked but
    // still take their width. It overwrites currval in the whole plan, so it may run only after
    // the item's own line has been built.
    auto continuation = [&](const QString& part) {
        QString cont = prefix;
        for (spaceset* s : plan) {
            s->currval = s == &descField ? part : QString();
            cont += s->RETSTRING(true, false);
        }
        const int before = pp->getpageno();
        print(cont, true);
        counted(before);
    };

    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        ++serial;
        const QString descr = spacedControls(common::toText(V("descr")));
        const int dw = descField.Length;
        QString d1, d2, d3;
        // In the store print the first row shows the item's name from MediMast, and parts 2 and 3
        // of the description follow below if the text is longer than the column. The department
        // print starts with part 1 and adds part 2 only when the column is narrower than 30. At
        // width 20 it shows two parts, at 30 just one, and the remaining text is not printed.
        if (store()) {
            if (descr.trimmed().size() > dw) {
                d2 = common::getWrappedLine(descr, 2, dw, true);
                d3 = common::getWrappedLine(descr, 3, dw, true);
            }
        } else {
            d1 = common::getWrappedLine(descr, 1, dw, true);
            if (dw < 30)
                d2 = common::getWrappedLine(descr, 2, dw, true);
        }
        const QString code = common::toText(V("Icode"));
        // A blank code never counts as the item of the line before.
        const bool repeat = !code.trimmed().isEmpty() && code.trimmed().toUpper() == prevCode;
        // Filled only when the plan has an amount column. Without one, the running and grand
        // totals grow by 0, while secondTotal still reads amt straight from the data.
        double lineAmount = 0;
        QString line = prefix;
        for (spaceset* s : plan) {
            const QString& k = s->KeyStr;
            s->BOLD = false;
            auto set = [&](const QString& v) { s->currval = v; };
            if (k == QLatin1String("sno")) set(QString::number(serial));
            else if (k == QLatin1String("icode")) set(repeat ? QString() : code);
            else if (k == QLatin1String("group")) set(common::toText(V("igrp")));
            else if (k == QLatin1String("amount")) {
                s->REQDEC = true;
                lineAmount = common::toDouble(V("amt"));
                set(numberText(V("amt")));
            } else if (k == QLatin1String("description")) {
                if (store())
                    set(common::getFieldByCode(code, QStringLiteral("MediMast")));
                else
                    set(repeat ? QString() : d1);
            } else if (k == QLatin1String("rate")) {
                s->REQDEC = true;
                set(numberText(V("Rate")));
            } else if (k == QLatin1String("additional"))
                set(reports::svc::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"),
                                                QStringLiteral("fld1")));
            else if (k == QLatin1String("discount %")) {
                if (!noDiscount) set(numberText(V("Discp")));
            } else if (k == QLatin1String("discount amt")) {
                if (!noDiscount) set(numberText(V("disc")));
            } else if (k == QLatin1String("unit")) set(common::toText(V("unit")));
            else if (k == QLatin1String("QTY2")) set(quantityText(V("qty2")));
            else if (k == QLatin1String("QTY/PACK")) set(quantityText(V("QtyPerPack")));
            else if (k == QLatin1String("add%")) set(numberText(V("addp")));
            else if (k == QLatin1String("tax%")) set(numberText(V("TaxP")));
            else if (k == QLatin1String("qty")) {
                quantityTotal += common::toDouble(V("QTY"));
                set(quantityText(V("QTY")));
            } else if (k == QLatin1String("expiry date")) {
                // A missing date, or one up to 2 January 1900, counts as no expiry and leaves the
                // cell blank. 31 March 2026 prints as 03/26.
                if (expShown) {
                    const QDate e = reports::svc::toDate(V("expdt")).value_or(QDateTime()).date();
                    set(e.isValid() && e > QDate(1900, 1, 2) ? e.toString(QStringLiteral("MM/yy")) : QString());
                }
            } else if (k == QLatin1String("batch")) {
                if (batchShown) set(common::toText(V("codefld1")));
            }
            line += s->RETSTRING(false, false);
        }
        if (store())
            line += suffix;   // the department line ends with its last column
        running += lineAmount;
        // Read before the group caption too, so a page turned by the caption also restarts the
        // count. The caption itself is not counted as a row.
        int before = pp->getpageno();
        const QString group = common::toText(V("igrp"));
        // Compares with the line before only, so lines must arrive sorted by group; a group that
        // comes back later gets its caption again. A blank group on the first line equals the
        // empty prevGroup and prints no caption.
        if (reptype == QLatin1String("G") && group != prevGroup)
            pp->printline(gPrnSB + common::padL(QStringLiteral("Group :"), 10) + gPrnEB
                          + reports::literal(common::padL(group, 15)));
        // Set before the line is printed, so RUNTOT already includes this line's amount at that
        // point.
        pp->changecollitem(QStringLiteral("RUNTOT"), common::toText(running));
        print(line, true);
        counted(before);
        if (showtotamt != 0)
            secondTotal += common::toDouble(V("amt"));
        if (!d2.trimmed().isEmpty())
            continuation(d2);
        if (store()) {
            prevGroup = group;
            // Checked after the second row, so this check never parts an item from it. A third row
            // may fall on the next page.
            pageFull();
            if (!d3.trimmed().isEmpty()) {
                continuation(d3);
                // Checked again only after a third line, so that a layout of
                // one item a page does not add a page holding only a rule.
                pageFull();
            }
            grandTotal += lineAmount;
        } else {
            grandTotal += lineAmount;
            prevGroup = group;
            pageFull();
        }
        // Kept trimmed and in upper case, the form the repeat test compares with: "ab1 " after
        // "AB1" counts as the same item.
        prevCode = code.trimmed().toUpper();
    }

    QString filler;
    for (spaceset* s : plan) {
        if (s->Length < 1)
            continue;
        filler += common::spaces(s->Length) + (s->KeyStr == QLatin1String("qty") ? QStringLiteral(" ") : QString())
                  + sep;
    }
    // Blank rows move the closing block down the page. When the last item filled its page,
    // pageFull has already turned it and set the count to 1, so the new page is the one padded.
    if (showTotal == 1 && pageItems < Items)
        for (int c = pageItems; c <= Items; ++c)
            print(prefix + filler + suffix, true);
}

// Prints totals, bill heads, net block, transport details and narration, then the page footer. In
// the store print the heads change grandTotal as they are printed, so this must run once per
// document.
void IssueEngine::issueClosing()
{
    const QString SB = gPrnSB;
    const QString EB = gPrnEB;
    print(rule(), true);
    const int W = labelWidth();
    const int A = f(QStringLiteral("amount")).Length;
    // Label and mark together take W characters, which puts the figure under the last column. With
    // W at 60 the label gets 52 and the mark 8.
    auto closingLine = [&](const QString& label, const QString& mark, double v) {
        return prefix + SB + reports::literal(common::padR(label, W - 8)) + EB + common::padR(mark, 8) + money(v, A)
               + suffix;
    };
    QString taxLabel;
    if (!hideamt) {
        double itemsTotal = 0;
        // Without a header there is no TOTAL line and itemsTotal stays 0, so the subtotal test
        // below then compares grandTotal with 0.
        if (header.present()) {
            const QString taxhead = header.text(QStringLiteral("taxhead"));
            // The tax name goes in front of TOTAL only when the header carries no tax amount. The
            // form text is added in either case.
            if (header.num(QStringLiteral("staxamt")) == 0)
                taxLabel = reports::svc::getFieldWhere(QStringLiteral("code"), taxhead, QStringLiteral("stax"),
                                                       QStringLiteral("name"))
                               .trimmed();
            const QString form = header.text(QStringLiteral("Form")).trimmed();
            if (!form.isEmpty())
                taxLabel += QStringLiteral(" Against Form ") + form + QStringLiteral(" ");
            // TOTAL gives up as much width as taxLabel takes: with W at 60 and a label of 20, it
            // is padded to 32, and 8 spaces follow.
            print(prefix + SB + reports::literal(taxLabel)
                      + common::padR(QStringLiteral("TOTAL"), W - int(taxLabel.size()) - 8) + EB + common::spaces(8)
                      + money(grandTotal, A) + suffix,
                  true);
            itemsTotal = grandTotal;
        }
        {
            const bool vat = common::isYes(vqCOMMON::getTunVal(QStringLiteral("syvatenable"), QStringLiteral("Y")));
            for (const PrintedHead& billHead : printedHeads(call.billNo, call.tc)) {
                const double v = billHead.amount;
                const double pct = billHead.percent;
                pp->setdynamic(true);
                if (billHead.isSalesTax()) {
                    const QString mark =
                        pct != 0 ? QStringLiteral("(") + money(pct, 5) + QStringLiteral("%)") : QString();
                    // The subtotal appears only if earlier heads have moved the total. Items of
                    // 1000 less a deduction of 100 print 900 here. Tax amounts are never added to
                    // grandTotal, so the order of the heads decides what the subtotal contains.
                    if (store() && grandTotal != itemsTotal && vat)
                        pp->printline(closingLine(QStringLiteral("Total Sale Value Before adding Tax"), QString(),
                                                  grandTotal));
                    const QString lead = store() ? common::spaces(30) : common::padL(inputTaxText, 30);
                    pp->printline(prefix + SB + reports::literal(lead + common::padR(taxHeadText, W - 38)) + EB
                                  + common::padR(mark, 8) + money(v, A) + suffix);
                } else {
                    // The figure is printed as it stands and the mark shows its direction. Only
                    // the store print carries it into grandTotal; the department total stays that
                    // of the items.
                    const bool deduction =
                        billHead.deducts();
                    QString mark = deduction ? QStringLiteral(" (-)") : QStringLiteral(" (+)");
                    if (store()) {
                        if (deduction)
                            mark = numberText(pct) + QStringLiteral("% (-)");
                        grandTotal += deduction ? -v : v;
                    }
                    pp->printline(closingLine(billHead.name, mark, v));
                }
                pp->setdynamic(false);
            }
        }
        pp->setdynamic(true);
        // The department print closes with a dashed line and no net figure.
        if (!store()) {
            pp->printline(prefix + SB + common::spaces(W - 3) + EB + common::replicate(QStringLiteral("-"), A + 4)
                          + suffix);
        } else {
            // The net block reads the header; a missing header reads as 0.
            const double discper = header.num(QStringLiteral("discper"));
            const double ramt = header.num(QStringLiteral("ramt"));
            const double amt = header.num(QStringLiteral("amt"));
            if (discper == 0) {
                pp->printline(prefix + common::padL(QStringLiteral(" "), W - 3)
                              + common::replicate(QStringLiteral("-"), A + 4) + suffix);
                pp->printline(closingLine(QStringLiteral(" Amount"), QStringLiteral("   "), ramt));
                pp->printline(prefix + common::padL(QStringLiteral(" "), W - 3)
                              + common::replicate(QStringLiteral("="), A + 4) + suffix);
            } else {
                // An invalid document date falls back to 30 December 1899, so the due date can
                // still be worked out. A base of 10 March with a discperiod of 7 gives 17/Mar. The
                // English locale keeps month names independent of the system.
                const QDate base = storeDate.isValid() ? storeDate : QDate(1899, 12, 30);
                const QDate due = base.addDays(qint64(std::nearbyint(header.num(QStringLiteral("discperiod")))));
                const QString dueText = QLocale(QLocale::English).toString(due, QStringLiteral("dd/MMM/yyyy"));
                // The discount is taken on amt, while the Net Amount line shows ramt. With amt
                // 1000 and discper 2, the discount is 20 and the net payable 980.
                const double disc = amt * discper / 100;
                pp->printline(prefix
                              + common::padL(QStringLiteral("If payment of this bill is made on or before "), W - 3)
                              + common::replicate(QStringLiteral("-"), A + 4) + suffix);
                // The widths 45, W - 53 and 8 add up to W. The caption "Net Amount" needs 10
                // characters, so W must be at least 63 to hold it.
                pp->printline(prefix
                              + reports::literal(common::padL(QStringLiteral("date ") + dueText
                                                                  + QStringLiteral(" by Cash/DD"),
                                                              45))
                              + SB + common::padR(QStringLiteral("Net Amount"), W - 53) + EB
                              + common::padR(QStringLiteral("   "), 8) + money(ramt, A) + suffix);
                pp->printline(prefix
                              + reports::literal(common::padL(QStringLiteral("Payable at ") + payableAt
                                                                  + QStringLiteral(" Cash discount of Rs.")
                                                                  + common::toText(disc),
                                                              W - 3))
                              + common::replicate(QStringLiteral("="), A + 4) + suffix);
                pp->printline(prefix
                              + common::padL(QStringLiteral("is applicable ie. Net Payable is Rs.")
                                                 + common::toText(amt - disc),
                                             W - 3)
                              + suffix);
                pp->printline(common::padL(QString(), pageWidth));
            }
            // The words spell out ramt, also when a cash discount is offered; the reduced sum is
            // not put in words.
            if (layout.num(QStringLiteral("amtwords")) != 0) {
                int scale = 1;
                const QString words = reports::svc::amountInWords(ramt, QStringLiteral("Paise"), scale, 0);
                pp->printline(prefix + SB + QStringLiteral("Rupees ") + reports::literal(words)
                              + QStringLiteral(" only.") + EB + suffix);
            }
        }
        pp->setdynamic(false);
    }
    // Stands outside the hideamt test, so this total is printed even when the other amounts are
    // hidden.
    if (store() && showtotamt != 0) {
        const QString caption = showtotalas.trimmed().isEmpty() ? QStringLiteral("Total") : showtotalas;
        print(prefix + SB + reports::literal(common::padL(caption, W - int(taxLabel.size()) - 8)) + EB
                  + common::spaces(5) + money(secondTotal, A) + suffix,
              true);
    }
    const QString girno = header.text(QStringLiteral("GIRNO"));
    const QString transport = header.text(QStringLiteral("TRANSPORT"));
    const QString pmark = header.text(QStringLiteral("PVTMARK"));
    // Receipt number, transporter or private mark must have text; a weight alone does not bring up
    // the block.
    if (layout.num(QStringLiteral("showtransdet")) == 1 && transtp == -1
        && (!girno.trimmed().isEmpty() || !transport.trimmed().isEmpty() || !pmark.trimmed().isEmpty())) {
        const QString wt = header.text(QStringLiteral("wt"));
        // A blank weight stays blank rather than printing as zero.
        const QString weight = wt.trimmed().isEmpty() ? QString() : money(common::toDouble(wt), 0);
        pp->setdynamic(true);
        pp->printline(prefix + SB + common::padL(QStringLiteral("GIRNO. "), 15)
                      + common::padL(QStringLiteral("Weight "), 15) + common::padL(QStringLiteral("Transport"), 15)
                      + common::padL(QStringLiteral("P.MARK "), 15) + EB + suffix);
        pp->printline(prefix + field(girno, 15) + field(weight, 15) + field(transport, 15) + field(pmark, 15)
                      + suffix);
        pp->setdynamic(false);
    }
    if (narr == 1)
        print(prefix + SB + field(header.text(QStringLiteral("billdesc")), W) + EB + suffix, true);
    // The gate pass comes after the page footer, and both must be out before endrepo closes the
    // report.
    pp->printPageFooter();
    if (store())
        gatePassBlock();
    // A report on a given printer is left open, as the caller may print more on it and ends it.
    if (!call.givenPrinter)
        pp->endrepo();
}

}  // namespace textprint::detail
