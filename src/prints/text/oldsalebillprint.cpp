// The older text print of a sale or order bill: header from storebill,
// lines from ordertr, fixed columns switched on and off by layout "01".
#include "prints/text/pageframe_p.h"
#include "prints/text/textcells.h"
#include "prints/text/indentprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint_p.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "posting/lookups.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/WordWrap.h"
#include "reports/printclass.h"

#include <cmath>

namespace textprint::detail {

namespace {

QString bold(const QString& text)
{
    return gPrnSB + text + gPrnEB;
}

// Right-aligned in exactly width characters; a hidden column (width 0)
// shows nothing.
QString fitR(const QString& text, int width)
{
    // Example: "Qty" in a width of 5 gives two blanks and "Qty". The final cut keeps a long
    // caption from pushing the columns after it to the right.
    return width <= 0 ? QString() : common::padR(text, width).left(width);
}

// Holds the state of one print: fill in the number, type, preview flag and optional printer, then
// call run() once. pp is the printer in use, whether it was given by the caller or is held in
// owned, so it must not be used after the run.
struct OlderSaleBill {
    QString billNo, tc;
    bool preview = false;
    reports::PagePrinter* given = nullptr;

    RowReader layout, header, party;
    db::Recordset lines;
    std::unique_ptr<reports::PagePrinter> owned;
    reports::PagePrinter* pp = nullptr;

    // Columns in print order.
    spaceset sno, qty, group, additional, icode, desc, batch, expiry, rate, unit, disc, amount;
    // The brought-forward row, the continuation rows and the start of the totals loop over this
    // list, while the caption line and the item line in run() spell the same order out by hand. A
    // column that is moved or added has to change in all three places.
    QList<spaceset*> order() { return {&sno, &qty, &group, &additional, &icode, &desc, &batch, &expiry, &rate, &unit, &disc, &amount}; }
    QString sep = QStringLiteral(" ");
    int pageWidth = 76;
    QString compress, normal;
    QString captionLine, billCaption, partyLine[4];
    bool expShown = false, batchShown = false;

    // Both marks are empty unless the layout asks for compressed print, so an ordinary line comes
    // back unchanged.
    QString framed(const QString& s) const { return compress + s + normal; }
    QString ruler() const { return framed(common::replicate(QStringLiteral("-"), pageWidth)); }
    // Dynamic mode is on for this one line and off again afterwards. The blank filler lines go
    // straight to printline and so stay outside it.
    void print(const QString& line)
    {
        pp->setdynamic(true);
        pp->printline(line);
        pp->setdynamic(false);
    }
    bool run();
};

// Reads the layout, header and client, fixes the column widths, sets up the page heads, prints the
// lines and then the totals. It returns false when the layout row is missing, when the columns do
// not fit, or when beginPages refuses; the first two are settled before a printer is made.
bool OlderSaleBill::run()
{
    layout.rs.open(QStringLiteral("select * from storepageset where code = '01'"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly);
    if (!layout.present()) {
        ui::dialogs().msgBox(QStringLiteral("Please first set the Bill Settings of the sale bill (layout code 01)"));
        return false;
    }
    const RowReader& l = layout;
    auto on = [&](const char* name) { return l.num(QString::fromLatin1(name)) == 1; };

    // A missing header row does not stop the print; the totals block is left out further down. The
    // header has to be opened before the client, whose code it supplies.
    header.rs.open(QStringLiteral("select * from storebill where billno = ? and tc = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    party.rs.open(QStringLiteral("select * from client where code = ?"), *gDbConnection, db::CursorType::Static,
                  db::LockType::ReadOnly, {header.text(QStringLiteral("acode"))});

    // Shown only when the setting syispaymd, taken as N by default, is yes. A billtype of exactly
    // "C" means cash and every other value means credit. The caption is centred in 75 characters
    // whatever the page width.
    if (common::isYes(vqCOMMON::getTunVal(QStringLiteral("syispaymd"), QStringLiteral("N"))))
        billCaption = bold(common::padC(header.text(QStringLiteral("billtype")) == QLatin1String("C")
                                            ? QStringLiteral("CASH BILL")
                                            : QStringLiteral("CREDIT BILL"),
                                        75));

    // With the address switched off the four lines stay empty but keep their places in the page
    // heads, so the heads do not change in height.
    if (l.whole(QStringLiteral("paddr")) == 1) {
        auto H = [&](const char* n) { return header.text(QString::fromLatin1(n)); };
        auto P = [&](const char* n) { return party.text(QString::fromLatin1(n)); };
        auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
        auto D = [&](const char* n) { return dateText(header.date(QString::fromLatin1(n))); };
        const QString challan = H("challanno"), a1 = P("addr1"), a2 = P("addr2"), a3 = P("addr3");
        const QString orderNo = H("ORDERNO"), mode = H("MODEOFdisp"), cst = P("CSTNO"), dl = P("druglicno");
        // Address and challan share the line when both exist: 12 + 25 + 10 + 10 + 8 + 11 = 76
        // characters, the ordinary page width. With just one of them it moves to the left edge,
        // and with neither the line stays empty.
        if (!blank(challan) && !blank(a1))
            partyLine[0] = boldCaption(QStringLiteral("Address    :"), 12) + field(a1, 25)
                           + boldCaption(QStringLiteral("Challan :"), 10) + field(challan, 10)
                           + boldCaption(QStringLiteral("Date :"), 8) + field(D("challandate"), 11);
        else if (!blank(challan))
            partyLine[0] = boldCaption(QStringLiteral("Challan    :"), 12) + field(challan, 10)
                           + boldCaption(QStringLiteral("Date :"), 8) + field(D("challandate"), 11);
        else if (!blank(a1))
            partyLine[0] = boldCaption(QStringLiteral("Address    :"), 12) + field(a1, 25);
        // The second address line has no caption, so 12 blanks put it under the first. An order
        // number without an address takes the left edge instead; without an order number the
        // address part is printed even if blank.
        if (!blank(orderNo) && !blank(a2))
            partyLine[1] = common::padL(QStringLiteral(" "), 12) + field(a2, 25)
                           + boldCaption(QStringLiteral("Order No :"), 10) + field(orderNo, 10)
                           + boldCaption(QStringLiteral("ODate :"), 8) + field(D("OrderDate"), 10);
        else if (!blank(orderNo))
            partyLine[1] = boldCaption(QStringLiteral("Order No   :"), 12) + field(orderNo, 25)
                           + boldCaption(QStringLiteral("ODate :"), 10) + field(D("OrderDate"), 11);
        else
            partyLine[1] = common::padL(QStringLiteral(" "), 12) + field(a2, 25);
        partyLine[2] = common::padL(QStringLiteral(" "), 12) + field(a3, 25);
        if (!blank(mode))
            partyLine[2] += boldCaption(QStringLiteral("MODE OF DESPATCH :"), 18) + field(mode, 20);
        // The CST number comes first with the licence number beside it. A licence number on its
        // own moves to the left edge, so the line never starts with a gap.
        if (!blank(cst)) {
            partyLine[3] = boldCaption(QStringLiteral("CST NO.    :"), 12) + field(cst, 25);
            if (!blank(dl))
                partyLine[3] += boldCaption(QStringLiteral("D.L. No.   :"), 10) + field(dl, 20);
        } else if (!blank(dl)) {
            partyLine[3] = boldCaption(QStringLiteral("D.L. No.   :"), 12) + field(dl, 20);
        }
    }

    // Only a reptype of S sorts by serial number; any other value, also an empty one, sorts by
    // group.
    lines.open(l.text(QStringLiteral("reptype")) == QLatin1String("S")
                   ? QStringLiteral("select * from ordertr where billno = ? and tc = ? order by sno")
                   : QStringLiteral("select * from ordertr where billno = ? and tc = ? order by igrp"),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});

    sep = on("vline") ? QStringLiteral("|") : QStringLiteral(" ");
    const bool pcompress = on("pcompress");
    const bool punit = on("punit");
    // The description starts from 3 characters on an ordinary page and grows as optional columns
    // are hidden: without group (+9), unit (+6) and item code (+16) it reaches 34.
    int d = 3;
    if (pcompress) {
        const int maxpw = int(std::nearbyint(l.num(QStringLiteral("maxpagewidth"))));
        // The base width depends on the unit column: 128 with it, 118 without. A stored maximum
        // replaces the base and the difference goes to the description: 140 with units gives 43 -
        // (128 - 140) = 55. A maximum of 0 means that none is set.
        const int base = punit ? 128 : 118;
        pageWidth = maxpw != 0 ? maxpw : base;
        d = maxpw != 0 ? 43 - (base - maxpw) : 43;
        compress = QStringLiteral("`compress`");
        normal = QStringLiteral("`normal`");
    }
    desc.FILLER = sep;
    // A hidden column loses its separator as well as its width, so it leaves no gap in the line.
    // The last two arguments are what the description gains or gives up when the column is shown
    // and when it is hidden.
    auto column = [&](spaceset& s, bool shown, int width, int whenShown, int whenHidden) {
        s.Length = qint16(shown ? width : 0);
        s.FILLER = shown ? sep : QString();
        d += shown ? whenShown : whenHidden;
    };
    // Both the general setting, compared with a capital "Y", and the layout switch must be on. The
    // flag is used again in the line loop, where the expiry date is formatted.
    expShown = vqCOMMON::getTunVal(QStringLiteral("syisexpdt")) == QLatin1String("Y") && on("expirydt");
    batchShown = on("batchno");
    column(expiry, expShown, 11, -11, 0);
    column(batch, batchShown, 10, -10, 0);
    column(group, on("pgroup"), 8, 0, 9);
    column(sno, on("psno"), 3, 0, 4);
    column(icode, on("picode"), 15, 0, 16);
    column(unit, punit, pcompress ? 15 : 5, 0, 6);
    column(disc, on("pdis"), 5, 0, 6);
    const int addW = pcompress ? 10 : 5;
    column(additional, on("additional"), addW, -(addW + 1), 0);
    // Rate, quantity and amount are always printed. Their room is already taken out of the
    // starting width, so they do not change the description.
    column(rate, true, 9, 0, 0);
    column(qty, true, 5, 0, 0);
    // Set after the call, because column() writes the plain separator. The extra blank keeps the
    // right-aligned quantity off the text that follows it.
    qty.FILLER = QStringLiteral(" ") + sep;
    column(amount, true, 13, 0, 0);
    // The last column closes the line: no rule after it, as in the caption.
    amount.FILLER.clear();
    // Example: on an ordinary page with group, serial number, item code, unit and discount all
    // shown, adding the expiry date gives 3 - 11 = -8 and the print stops. This must come before
    // the width is stored and the captions are built from it.
    if (d < 0) {
        ui::dialogs().msgBox(QStringLiteral("Error in Bill Printing. Please increase the Page Width or Use Compress "
                                            "Mode.Please Change in Bill Page Setup."),
                             ui::MsgButtons::OK);
        return false;
    }
    desc.Length = qint16(d);

    const QString addCaption = vqCOMMON::getTunVal(QStringLiteral("syimaddfl1")).trimmed();
    auto capL = [](const QString& t, const spaceset& s) { return bold(reports::literal(common::padL(t, s.Length))); };
    auto capR = [](const QString& t, const spaceset& s) { return bold(reports::literal(fitR(t, s.Length))); };
    // The pieces must stand in the same order as order() and the item line, each with its own
    // filler, or the captions shift against the figures. Text columns are padded on the right,
    // number columns on the left.
    captionLine = capR(QStringLiteral("SNo"), sno) + sno.FILLER + capR(QStringLiteral("Qty"), qty) + qty.FILLER
                  + capL(QStringLiteral("Group"), group) + group.FILLER + capR(addCaption, additional)
                  + additional.FILLER + capL(l.text(QStringLiteral("showcodeas"), QStringLiteral("Item")), icode)
                  + icode.FILLER + capL(l.text(QStringLiteral("showdescas"), QStringLiteral("Description")), desc)
                  + desc.FILLER + capL(QStringLiteral("Batch"), batch) + batch.FILLER
                  + capL(QStringLiteral("Expiry Date"), expiry) + expiry.FILLER
                  + capR(l.text(QStringLiteral("showrateas"), QStringLiteral("Rate")), rate) + rate.FILLER
                  + capR(QStringLiteral("Unit"), unit) + unit.FILLER + capR(QStringLiteral("Disc"), disc) + disc.FILLER
                  + capR(QStringLiteral("Amount"), amount);

    // Page printer.
    pp = makeTextPrinter(l, preview, given, owned);

    // Page frame.
    QString head[9];
    // Index 0 is left unused so that the index matches the field names head1 to head8.
    for (int i = 1; i <= 8; ++i)
        head[i] = l.text(QStringLiteral("head%1").arg(i));
    const QString numberLine = boldCaption(l.text(QStringLiteral("invoiceAs")), 12) + field(billNo, 45)
                               + boldCaption(QStringLiteral("Date :"), 7)
                               + field(dateText(header.date(QStringLiteral("StoreDate"))), 15);
    const QString partyName = party.text(QStringLiteral("Name"));
    QStringList first;
    // This head is set before beginPages and belongs to the first page. It has the department line
    // and all four party lines, which the head of the later pages shortens.
    for (int i = 1; i <= 8; ++i)
        first << head[i];
    first << common::spaces(pageWidth) << numberLine
          << boldCaption(QStringLiteral("Deptart :"), 12) + field(header.text(QStringLiteral("dept")), 45)
                 + boldCaption(QStringLiteral("Name :"), 12) + field(partyName, 25)
          << partyLine[0] << partyLine[1] << partyLine[2] << partyLine[3] << billCaption << ruler()
          << framed(captionLine) << ruler();
    pp->setrepheader(first);
    QStringList foot;
    for (int i = 1; i <= 8; ++i)
        foot << l.text(QStringLiteral("foot%1").arg(i));
    pp->setpagefooter(8, foot);
    // Everything the first page needs, head and footer, is in place before this call. A refusal
    // ends the print with no lines sent.
    if (!beginPages(pp, given))
        return false;
    QString carry;
    for (spaceset* s : order()) {
        // The text between braces is not a value yet: it reads the item AMT when the head is
        // printed, so each later page shows the sum reached by then. The line loop keeps AMT up to
        // date, and the same name must be used in both places.
        if (s == &amount)
            carry += bold(QStringLiteral("{'AMT'|r_getval|r_myformat@'%1'|r_padr}").arg(s->Length)) + s->FILLER;
        else if (s == &desc)
            carry += bold(common::padL(QStringLiteral("Brought Fwd......"), s->Length)) + s->FILLER;
        else if (s == &rate || s == &unit || s == &disc)
            carry += common::padR(QString(), s->Length) + s->FILLER;
        else
            carry += common::padL(QString(), s->Length) + s->FILLER;
    }
    QStringList next;
    next << common::spaces(50) + QStringLiteral("Page no. {'PAGENO'|r_getval} ");
    for (int i = 1; i <= 8; ++i)
        next << head[i];
    next << common::spaces(pageWidth) << numberLine
         << boldCaption(QStringLiteral("Name :"), 12) + field(partyName, 25) << partyLine[0] << partyLine[1]
         << partyLine[2]
         << boldCaption(QStringLiteral("CST NO. "), 12) + field(party.text(QStringLiteral("CSTNO")), 20)
         << billCaption << ruler() << framed(captionLine) << ruler() << framed(carry);
    // Replaces the first head once the pages have begun, so that the following pages carry a page
    // number and the brought-forward row instead.
    pp->setrepheader(next);

    // Item lines.
    const int items = l.whole(QStringLiteral("items"));
    const int qtyDecimals = int(std::nearbyint(
        common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    // Both sums add up the same line amounts: running feeds the brought-forward row through AMT,
    // and billTotal is printed as TOTAL.
    double running = 0, billTotal = 0;
    int count = 0;
    // A field that the table does not have gives an empty value, which then reads as empty text or
    // zero instead of failing on the lookup.
    auto V = [&](const char* n) {
        const QString name = QString::fromLatin1(n);
        return lines.hasField(name) ? lines.value(name) : QVariant();
    };
    // The same spacesets serve every row, so all the settings are written anew each time;
    // otherwise the bold, type or decimals of an earlier cell would remain. A width of 0 returns
    // just the filler, which is empty for a hidden column.
    auto cell = [](spaceset& s, const QString& v, const char* type, bool decimals = false) {
        s.currval = v;
        s.CURRTYPE = QString::fromLatin1(type);
        s.REQDEC = decimals;
        s.BOLD = false;
        return s.Length <= 0 ? s.FILLER : s.RETSTRING(false, false);
    };
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        // The text comes from desc and falls back to descr when that is empty.
        QString text = common::toText(V("desc"));
        if (text.isEmpty())
            text = common::toText(V("descr"));
        // A line break or tab inside the text would count as one character but break the row on
        // paper, so control characters become blanks before the text is measured and wrapped.
        for (QChar& c : text)
            if (c.unicode() < 32)
                c = QLatin1Char(' ');
        // At a width of 30 or more the description gets one row; below that it may run on to a
        // second. Text beyond that is not printed, so a 50-character description in a width of 20
        // shows about 40 at most.
        const QString piece1 = common::getWrappedLine(text, 1, desc.Length, true);
        const QString piece2 = desc.Length >= 30 ? QString() : common::getWrappedLine(text, 2, desc.Length, true);
        const QString code = common::toText(V("Icode"));
        QString exp;
        // Serial numbers up to 3 stand for an unset date and leave the cell blank. The test also
        // comes before the conversion, whose result is used without a further check.
        if (expShown && reports::svc::dateSerial(V("expdt")) > 3)
            exp = dateText(reports::svc::toDate(V("expdt"))->date());
        const QString line =
            cell(sno, common::toText(common::toDouble(V("Sno"))), "N")
            + cell(qty, common::formatAmount(common::toDouble(V("QTY")), 2, false, true, 0, false, true, qtyDecimals,
                                             false, false),
                   "N")
            + cell(group, common::toText(V("igrp")), "C")
            + cell(additional,
                   reports::svc::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"),
                                               QStringLiteral("fld1")),
                   "C")
            + cell(icode, code, "C") + cell(desc, piece1, "C")
            + cell(batch, batchShown ? common::toText(V("codefld1")) : QString(), "C") + cell(expiry, exp, "C")
            + cell(rate, common::toText(common::toDouble(V("Rate"))), "N", true)
            + cell(unit, common::toText(V("unit")), "C")
            + cell(disc, common::toText(common::toDouble(V("Discp"))), "N")
            + cell(amount, common::toText(common::toDouble(V("amt"))), "N", true);
        const double amt = common::toDouble(V("amt"));
        running += amt;
        // The page number is taken before printing and compared afterwards. If the page turned
        // meanwhile, this row is the first on a new page and the count starts again at 1.
        int page = pp->getpageno();
        pp->changecollitem(QStringLiteral("AMT"), common::toText(running));
        print(framed(line));
        count = pp->getpageno() == page ? count + 1 : 1;
        // The second piece is printed as a row of its own, with the other cells blank but their
        // separators kept, and it counts towards the page like any other row.
        if (!piece2.trimmed().isEmpty()) {
            page = pp->getpageno();
            QString cont;
            for (spaceset* s : order())
                cont += cell(*s, s == &desc ? piece2 : QString(), "C");
            print(framed(cont));
            count = pp->getpageno() == page ? count + 1 : 1;
        }
        billTotal += amt;
        // A full page is closed with a rule and blank lines until the page number changes, so the
        // printer has to turn pages on blank lines for the loop to end. The count goes on from 1:
        // with items at 20 the first page takes 20 rows and the later ones 19 below the
        // brought-forward row.
        if (count >= items) {
            const int full = pp->getpageno();
            print(ruler());
            while (pp->getpageno() == full)
                pp->printline(QString());
            count = 1;
        }
    }
    // Fills the last page so that the totals stand at its foot: with 5 rows printed and items at
    // 20, it adds 16 blank lines.
    if (l.whole(QStringLiteral("showtotal")) == 1 && count < items)
        for (int c = count; c <= items; ++c)
            pp->printline(common::padL(QString(), pageWidth));
    print(ruler());

    // Adds up every width and filler before the amount, so that the totals line up with that
    // column whatever is shown. On an ordinary page without expiry, batch and additional, and with
    // the other columns shown, it is 62.
    int start = 0;
    for (spaceset* s : order())
        if (s != &amount)
            start += s->Length + int(s->FILLER.size());
    const int A = amount.Length;
    if (header.present()) {
        const QString taxhead = header.text(QStringLiteral("taxhead")).trimmed();
        const QString type = reports::svc::getFieldWhere(QStringLiteral("code"), taxhead, QStringLiteral("stax"),
                                                         QStringLiteral("type"))
                                 .trimmed()
                                 .toUpper();
        const QString taxLabel = type == QLatin1String("C") ? QStringLiteral("Central Sales Tax")
                                                            : QStringLiteral("Local Sales Tax");
        const QString form = header.text(QStringLiteral("Form")).trimmed();
        QString boldPart;
        // The tax is named beside the total only when its rate is 0; otherwise it gets a line of
        // its own among the heads below.
        if (!taxhead.isEmpty() && header.num(QStringLiteral("staxp")) == 0) {
            QString name = reports::svc::getFieldWhere(QStringLiteral("code"), taxhead, QStringLiteral("stax"),
                                                       QStringLiteral("name"));
            if (!form.isEmpty())
                name += QStringLiteral(" Against form ") + form;
            // All three forms must fill start - 3 characters to keep the figure in place. With
            // start at 62 that is 59: 30 + 29 here, 22 + 37 with a form alone, or 59 for the bare
            // word.
            boldPart = reports::literal(common::padL(name, 30)) + common::padR(QStringLiteral("TOTAL"), start - 33);
        } else if (!form.isEmpty()) {
            boldPart = reports::literal(common::padL(QStringLiteral("Against form ") + form, 22))
                       + common::padR(QStringLiteral("TOTAL"), start - 25);
        } else {
            boldPart = common::padR(QStringLiteral("TOTAL"), start - 3);
        }
        print(framed(bold(boldPart) + common::spaces(4) + money(billTotal, A)));

        // The sign is shown as text: cr "D" prints " (-)" and anything else " (+)", four
        // characters like the blanks on the TOTAL line. The amount itself is printed as it was
        // read. Sales tax shows its percentage in that place instead.
        for (const PrintedHead& billHead : printedHeads(billNo, tc)) {
            const double v = billHead.amount;
            QString label, suffixText;
            if (billHead.isSalesTax()) {
                label = taxLabel;
                suffixText = QStringLiteral("(") + common::toText(billHead.percent) + QStringLiteral("%)");
            } else {
                label = billHead.name;
                suffixText = billHead.cr == QLatin1String("D") ? QStringLiteral(" (-)") : QStringLiteral(" (+)");
            }
            print(framed(bold(reports::literal(common::padR(label, start - 3))) + suffixText + money(v, A)));
        }
    }
    // Without a header row there is no net amount to show: the block is left
    // out like the TOTAL line.
    if (header.present()) {
        // The rule covers the four characters of the sign and the amount column, 17 with an amount
        // width of 13.
        print(framed(bold(common::spaces(start - 3)) + common::replicate(QStringLiteral("-"), A + 4)));
        // Taken from the header as stored, not worked out from the total and the heads printed
        // above.
        print(framed(bold(common::padR(QStringLiteral("Net Amount"), start - 3)) + common::spaces(4)
                     + money(header.num(QStringLiteral("ramt")), A)));
        print(framed(bold(common::spaces(start - 3)) + common::replicate(QStringLiteral("="), A + 4)));
        const QString transport = header.text(QStringLiteral("TRANSPORT"));
        const QString mark = header.text(QStringLiteral("PVTMARK"));
        // A transport or a mark brings up this block; a weight on its own does not.
        if (!transport.trimmed().isEmpty() || !mark.trimmed().isEmpty()) {
            print(framed(bold(common::padL(QStringLiteral("Weight "), 15) + common::padL(QStringLiteral("Transport"), 15)
                              + common::padL(QStringLiteral("P.MARK "), 15))));
            print(framed(field(common::formatAmount(header.num(QStringLiteral("wt")), 2, false, true, 0, false, true, -1,
                                                    false, false),
                               15)
                         + field(transport, 15) + field(mark, 15)));
        }
    }
    // Told whether the printer came from the caller, because a given report may go on after this
    // bill while an owned one is finished here.
    endPages(pp, given != nullptr, owned);
    return true;
}

}  // namespace

}  // namespace textprint::detail

namespace first {

// The result of the run is dropped, so the caller is not told when the print stopped early.
void printOlderSaleBill(const QString& billNo, bool isPreview, reports::PagePrinter* givenPrinter, const QString& tc)
{
    textprint::detail::OlderSaleBill p;
    p.billNo = billNo;
    p.tc = tc;
    p.preview = isPreview;
    p.given = givenPrinter;
    p.run();
}

}  // namespace first
