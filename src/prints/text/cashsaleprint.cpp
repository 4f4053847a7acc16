// The counter cash-sale bill as a text print: a sale (SA) or sale return
// (SR) laid out by its layout row, the columns and their manual widths from
// its billpos list, a running total carried from page to page.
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
#include "platform/ui/VqForm.h"
#include "platform/ui/Registry.h"
#include "posting/lookups.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/WordWrap.h"
#include "reports/printclass.h"
#include "platform/vb/Rounding.h"

#include <QWidget>
#include <QScreen>
#include <cmath>

namespace textprint::detail {

namespace {

// The discount percentage: optional integer digits, two decimals (".50").
QString discountText(double v)
{
    // 0.5 becomes "0.50" and then ".50", -0.5 becomes "-.50", while 10 stays "10.00" because only
    // a lone leading zero is cut.
    QString t = vb::fixedText(v, 2);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

// Used to measure a cell: the marks take no place on paper and would make the row look wider than
// it prints.
QString plain(const QString& printed)
{
    return reports::stripLiteralMarks(printed);
}

// The state of one bill's print. run calls readLayout, makePrinter, readBill, columns, frame and
// body in that order, each relying on what the earlier ones stored, and then prints the totals
// itself. An object serves one bill: plan, running, pageLines and firstLineWidth are added to and
// not reset between runs.
struct CashSalePrint : ColumnFields {
    QString billNo;
    QString tc;
    bool preview = false;
    reports::PagePrinter* given = nullptr;
    QString layoutCode;

    RowReader layout, header, client;
    db::Recordset lines;
    std::unique_ptr<reports::PagePrinter> owned;
    // The printer in use for the whole run, set by makePrinter; nothing may be printed before
    // that.
    reports::PagePrinter* pp = nullptr;

    QString sep = QStringLiteral(" ");
    // Line width in characters, without the printer codes in prefix and suffix.
    int W = 0;
    QString prefix, suffix;
    QString headingLine, rulerLine, captionLine;
    QString partyName, addr1, addr2, addr3, patientId, billUser;
    QDate billDate;
    bool breakOff = false;
    bool saleCode = false;   // SA or SR

    // Dynamic mode is on for this one line only. The blank filler rows in body and run go straight
    // to pp->printline and stay outside it.
    void print(const QString& line)
    {
        pp->setdynamic(true);
        pp->printline(line);
        pp->setdynamic(false);
    }

    bool readLayout();
    void makePrinter();
    void readBill();
    void columns();
    bool frame();
    void body();
    bool run();

    double running = 0;
    // Lines body has put on the current page; run uses it to see how much of the item area is left
    // to fill.
    int pageLines = 0;
    // Printed width of the first item row, from which run works out where the amount column
    // begins.
    int firstLineWidth = 0;
};

// A missing layout row ends this print whatever the answer: Yes only opens the setup form, and the
// bill has to be printed again once the layout is saved.
bool CashSalePrint::readLayout()
{
    layout.rs.open(QStringLiteral("select * from storepageset where code = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    if (layout.present())
        return true;
    const ui::MsgResult answer = ui::dialogs().msgBox(
        QStringLiteral("Sorry Settings for the cash sale bill (layout code %1) not done.Please first Set the bill. "
                       "Goto Utilities->Bill Setup->Dos BillSetup. Do you want to set now")
            .arg(layoutCode),
        ui::MsgButtons::YesNo);
    layout.rs.close();
    if (answer == ui::MsgResult::Yes) {
        if (QWidget* w = ui::createForm(QStringLiteral("billpageset"))) {
            w->setProperty("code", layoutCode);
            // No pointer to the form is kept, so it has to delete itself when closed.
            w->setAttribute(Qt::WA_DeleteOnClose);
            // A window of its own: placed whole in the middle of the screen,
            // not wherever the window manager finds room for its corner.
            w->adjustSize();
            // rect() is in the window's own coordinates, so the difference is the new top left
            // corner. On a free area of 1920 by 1080 with a 400 by 300 window, (959, 539) less
            // (199, 149) gives (760, 390). The size must be settled before this.
            if (const QScreen* s = w->screen())
                w->move(s->availableGeometry().center() - w->rect().center());
            ui::keepWindowOnScreen(w);
            w->show();
        }
    }
    return false;
}

void CashSalePrint::makePrinter()
{
    breakOff = layout.num(QStringLiteral("chkPreakpage")) == 1;
    pp = makeTextPrinter(layout, preview, given, owned);
    // setBreakpage belongs to printclass only, so another kind of printer is left as it is.
    // breakOff also switches off the fixed item area in body.
    if (breakOff)
        if (auto* pc = dynamic_cast<reports::printclass*>(pp))
            pc->setBreakpage(false);
}

// Reads the bill's header, its client and its lines. The lines recordset is left open for body,
// which walks it once.
void CashSalePrint::readBill()
{
    header.rs.open(QStringLiteral("select * from storebill where billno = ? and tc = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    const QString acode = header.text(QStringLiteral("acode"));
    billDate = header.date(QStringLiteral("StoreDate"));
    const QString billType = header.text(QStringLiteral("billtype"));
    billUser = header.text(QStringLiteral("UserName"));
    const QString pcode = header.text(QStringLiteral("pcode"));
    patientId = pcode.trimmed().isEmpty() ? QString() : pcode;
    const QString party = header.text(QStringLiteral("partyname"));

    client.rs.open(QStringLiteral("select * from client where code = ?"), *gDbConnection, db::CursorType::Static,
                   db::LockType::ReadOnly, {acode});
    QString a[3];
    if (client.present()) {
        // A name typed on the bill goes before the one in the client record.
        partyName = party.trimmed().isEmpty() ? client.text(QStringLiteral("Name")) : party;
        a[0] = client.text(QStringLiteral("addr1"));
        a[1] = client.text(QStringLiteral("addr2"));
        a[2] = client.text(QStringLiteral("addr3"));
    }
    if (layout.whole(QStringLiteral("paddr")) == 1) {
        addr1 = a[0].trimmed().isEmpty()
                    ? common::spaces(37)
                    : boldCaption(QStringLiteral("Address     :"), 12) + field(a[0], 25);
        addr2 = common::padL(QStringLiteral(" "), 12) + field(a[1], 25);
        addr3 = common::padL(QStringLiteral(" "), 12) + field(a[2], 25);
    } else {
        addr1 = common::spaces(37);
    }

    // Any billtype other than "C" counts as credit, so an SR bill with "C" reads CASH REFUND and
    // with another type CREDIT REFUND. Other document codes leave captionLine empty.
    if (common::isYes(common::getTuningValue(QStringLiteral("syispaymd"), QStringLiteral("N")))
        && (tc == QLatin1String("SA") || tc == QLatin1String("SR"))) {
        const bool cash = billType == QLatin1String("C");
        const QString caption = tc == QLatin1String("SA") ? (cash ? QStringLiteral("CASH BILL")
                                                                  : QStringLiteral("CREDIT BILL"))
                                                          : (cash ? QStringLiteral("CASH REFUND")
                                                                  : QStringLiteral("CREDIT REFUND"));
        captionLine = gPrnSB + gPrnEnlarge + common::padC(caption, 32) + gPrnCancelEnlarge + gPrnEB;
    }

    // The serial layout keeps the entry order and lets negative quantities through; the grouped
    // one sorts by igrp and takes positive quantities only.
    const bool serial = layout.text(QStringLiteral("reptype")) == QLatin1String("S");
    lines.open(serial ? QStringLiteral("select * from storebilltr where billno = ? and tc = ? and qty <> 0 order by sno")
                      : QStringLiteral("select * from storebilltr where billno = ? and tc = ? and qty > 0 order by igrp"),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
}

// Works out the column widths, their order and the heading. The description is the elastic column:
// it starts from a base width for the print style, gains the room of hidden columns, gives up room
// to extra ones, and at the end takes what is left of the line. W, prefix, suffix and plan set
// here are used by all later steps.
void CashSalePrint::columns()
{
    const RowReader& l = layout;
    sep = l.num(QStringLiteral("vline")) == 1 ? QStringLiteral("|") : QStringLiteral(" ");
    const int printstyle = l.whole(QStringLiteral("printstyle"));
    const int punit = int(l.num(QStringLiteral("punit")));
    const int maxpw = l.whole(QStringLiteral("maxpagewidth"));
    int desc = 0;
    if (printstyle == 0 || printstyle == 1) {
        W = 78;
        desc = 2;
    } else if (printstyle == 2) {
        W = 94;
        desc = 16;
        prefix = gPrnCPI96;
    } else if (printstyle == 3) {
        const int base = punit == 1 ? 128 : 118;
        if (maxpw != 0) {
            W = maxpw;
            // A narrower page is paid for by the description alone. With punit 0 and a maximum of
            // 110, the base is 118 and the description gets 40 - 8 = 32.
            desc = 40 - (base - maxpw);
        } else if (l.num(QStringLiteral("repstretch")) == 1 && punit == 0) {
            W = 128;
            desc = 50;
        } else {
            W = base;
            desc = 40;
        }
        prefix = QStringLiteral("`compress`");
        suffix = QStringLiteral("`normal`");
    } else if (printstyle == 4) {
        W = maxpw != 0 ? maxpw : 158;
        // Same reckoning from 158: a maximum of 140 leaves 66 - 18 = 48.
        desc = maxpw != 0 ? 66 - (158 - maxpw) : 66;
        prefix = QString(QChar(27)) + QLatin1Char('M') + QChar(15);
        suffix = QStringLiteral("`normal`");
    }
    spaceset& d = f(QStringLiteral("description"));
    d.FILLER = printstyle >= 0 && printstyle <= 4 ? sep : QString();

    // A column counted in the base width gives its width and separator back when hidden, so icode
    // with 12 returns 13. One outside the base takes them when shown, so Qty/Pack with 7 costs 8.
    // In style 0 with only sno and icode hidden among the base columns, and no extra ones, the
    // description is 2 + 4 + 13 = 19.
    auto column = [&](const QString& key, bool shown, int width, int whenShown, int whenHidden) {
        spaceset& s = f(key);
        s.Length = qint16(shown ? width : 0);
        s.FILLER = shown ? sep : QString();
        desc += shown ? whenShown : whenHidden;
    };
    auto on = [&](const char* name) { return l.num(QString::fromLatin1(name)) == 1; };
    column(QStringLiteral("sno"), on("psno"), 3, 0, 4);
    column(QStringLiteral("icode"), on("picode"), 12, 0, 13);
    column(QStringLiteral("unit"), punit == 1, on("pcompress") ? 15 : 5, 0, 6);
    column(QStringLiteral("batch"), on("batchno"), 10, 0, 11);
    column(QStringLiteral("expiry date"), on("expirydt"), 8, 0, 9);
    column(QStringLiteral("tax%"), on("showtaxp"), 5, 0, 6);
    column(QStringLiteral("Qty/Pack"), on("showqpack"), 7, -8, 0);
    // The column appears only if the layout asks for it and some line of this bill has a discount
    // above zero; the search stops at the first one.
    bool discount = false;
    if (l.num(QStringLiteral("pdis")) != 0) {
        db::Recordset dr;
        dr.open(QStringLiteral("select discp from storebilltr where billno = ? and tc = ?"), *gDbConnection,
                db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
        for (; !dr.eof() && !discount; dr.moveNext())
            discount = common::toDouble(dr.value(0)) > 0;
    }
    column(QStringLiteral("discount %"), discount, 6, -7, 0);
    column(QStringLiteral("rate"), true, 9, 0, 0);
    column(QStringLiteral("qty"), true, 4, 0, 0);
    column(QStringLiteral("amount"), true, 11, 0, 0);
    // Stays zero wide unless billpos supplies a manual width.
    column(QStringLiteral("Group"), false, 0, 0, 0);
    d.Length = qint16(desc);

    const bool manlen = l.num(QStringLiteral("manlen")) == 1;
    static const QStringList keys = {QStringLiteral("sno"),        QStringLiteral("icode"),  QStringLiteral("description"),
                                     QStringLiteral("Qty/Pack"),   QStringLiteral("unit"),   QStringLiteral("batch"),
                                     QStringLiteral("expiry date"), QStringLiteral("tax%"),  QStringLiteral("rate"),
                                     QStringLiteral("qty"),        QStringLiteral("amount"), QStringLiteral("discount %"),
                                     QStringLiteral("Group")};
    db::Recordset cols;
    // Keyed by the layout code, not the document code, so a sale (SA) reads the rows filed under
    // CS. The order of pos becomes the order of the columns.
    cols.open(QStringLiteral("select * from billpos where tc = ? order by pos"), *gDbConnection,
              db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    int running = 0;
    for (; !cols.eof(); cols.moveNext()) {
        const QString code = common::toText(cols.value(QStringLiteral("code"))).trimmed();
        for (const QString& k : keys) {
            const QString key = k.toUpper();
            // Only these three codes are matched in any case. The others must be stored in
            // capitals, since they are compared as they stand with the upper-case key.
            const bool folded = key == QLatin1String("GROUP") || key == QLatin1String("QTY/PACK")
                                || key == QLatin1String("TAX%");
            if ((folded ? code.toUpper() : code) != key)
                continue;
            spaceset& s = f(k);
            const bool isDesc = k == QLatin1String("description");
            // std::nearbyint rounds halves to even by default, so 4.5 gives 4 and 5.5 gives 6. The
            // description is left out because it gets the remainder below, and Qty/Pack keeps the
            // width worked out above.
            if (manlen && !isDesc && k != QLatin1String("Qty/Pack"))
                s.Length = qint16(std::nearbyint(common::toDouble(cols.value(QStringLiteral("ln")))));
            // A pointer, not a copy, so a later change to the description's width or to a value
            // reaches the planned column too.
            plan << &s;
            if (!(manlen && isDesc))
                running += s.Length + 1;
            break;
        }
    }
    // With W at 78 and the other columns using 60, the description gets 78 - 60 - 1 = 17 and
    // running reaches 78, so the stretch below has nothing to add.
    if (manlen) {
        d.Length = qint16(W - running - 1);
        running += d.Length + 1;
    }
    // Without manual widths, spare room goes to the description: a width of 20 with running at 70
    // and W at 78 grows to 27, one place short of the full gap.
    if (running < W && d.Length > 0)
        d.Length = qint16(d.Length + W - running - 1);

    // Looked up with at(), which throws for a missing key, so a column added to keys needs an
    // entry here as well.
    const std::map<QString, std::pair<QString, const char*>> captions = {
        {QStringLiteral("sno"), {QStringLiteral("Sno"), "N"}},
        {QStringLiteral("icode"), {l.text(QStringLiteral("showcodeas"), QStringLiteral("Item")), "C"}},
        {QStringLiteral("description"), {l.text(QStringLiteral("showdescas"), QStringLiteral("Description")), "C"}},
        {QStringLiteral("Qty/Pack"), {l.text(QStringLiteral("qtypackas"), QStringLiteral("Packets")).trimmed(), "C"}},
        {QStringLiteral("unit"), {l.text(QStringLiteral("showunitas"), QStringLiteral("Unit")), "C"}},
        {QStringLiteral("batch"), {l.text(QStringLiteral("batchas"), QStringLiteral("Batch")).trimmed(), "C"}},
        {QStringLiteral("expiry date"),
         {l.text(QStringLiteral("expiryas"), QStringLiteral("expiry date")).trimmed(), "C"}},
        {QStringLiteral("tax%"), {l.text(QStringLiteral("taxpas"), QStringLiteral("tax%")).trimmed(), "N"}},
        {QStringLiteral("rate"), {l.text(QStringLiteral("showrateas"), QStringLiteral("Rate")), "N"}},
        {QStringLiteral("qty"), {l.text(QStringLiteral("SHOWQTYAS"), QStringLiteral("qty")), "N"}},
        {QStringLiteral("amount"), {QStringLiteral("Amount"), "N"}},
        {QStringLiteral("discount %"), {QStringLiteral("Dis%"), "N"}},
        {QStringLiteral("Group"), {QStringLiteral("Group"), "C"}},
    };
    QString heading;
    // The captions go through the same cellText as the item rows, which keeps them above their
    // columns. body then overwrites currval and clears BOLD for each row.
    for (spaceset* s : plan) {
        const auto& c = captions.at(s->KeyStr);
        s->currval = c.first;
        s->CURRTYPE = QString::fromLatin1(c.second);
        s->BOLD = true;
        heading += cellText(*s);
    }
    headingLine = prefix + heading + suffix;
    rulerLine = prefix + common::replicate(QStringLiteral("-"), W) + suffix;
}

// Sets the full heading, starts the pages under it, and only then swaps in the heading for the
// following pages. Setting the second one before beginPages would replace the first before page
// one had used it.
bool CashSalePrint::frame()
{
    // Nine places so that the index matches head1 to head8; entry 0 is unused.
    QString head[9];
    for (int i = 1; i <= 8; ++i)
        head[i] = layout.text(QStringLiteral("head%1").arg(i));
    const QString numberLine = boldCaption(layout.text(QStringLiteral("invoiceAs")), 12) + field(billNo, 45)
                               + boldCaption(QStringLiteral("Date :"), 7) + field(dateText(billDate), 15);
    // Stands on the first page only; later pages carry the shorter nameLine.
    const QString patientLine = boldCaption(QStringLiteral("Patient Name : "), 15) + field(partyName, 42)
                                + boldCaption(QStringLiteral("Patient ID : "), 13) + field(patientId, 30);
    const QString nameLine = boldCaption(QStringLiteral("Name :"), 12) + field(partyName, 25);

    QStringList first;
    first << captionLine;
    for (int i = 1; i <= 8; ++i)
        first << head[i];
    first << QString() << common::spaces(W) << numberLine << patientLine << addr1 << addr2 << addr3 << QString()
          << rulerLine << headingLine << rulerLine;
    pp->setrepheader(first);

    pp->setpagefooter(8, footLines(layout, billUser));
    if (!beginPages(pp, given))
        return false;   // the user cancelled the output

    // The amount carried is a whole figure.
    for (spaceset* s : plan)
        if (s->KeyStr == QLatin1String("amount"))
            s->REQDEC = false;
    // Must be built while REQDEC is off for the amount; body switches it on again for the item
    // rows.
    const QString carry = broughtForwardLine(plan, prefix, [](spaceset& s) { return cellText(s); });
    QStringList next;
    next << captionLine;
    for (int i = 1; i <= 8; ++i)
        next << head[i];
    // The page number goes in as a marker for the printer to fill, so one heading serves all later
    // pages.
    next << QString() << common::spaces(W - 18) + QStringLiteral("Page no. {'PAGENO'|r_getval} ") << numberLine
         << nameLine << QString() << addr1 << addr2 << addr3 << QString() << rulerLine << headingLine << rulerLine
         << carry;
    pp->setrepheader(next);
    return true;
}

// Prints one row per bill line, plus a second one for a long description. On the way it keeps the
// running total, the line count of the page and the width of the first row, which run needs for
// the totals.
void CashSalePrint::body()
{
    const RowReader& l = layout;
    const bool showqpack = l.num(QStringLiteral("showqpack")) != 0;
    const bool afterTax = l.num(QStringLiteral("showamtaftrtax")) != 0;
    // Takes precedence over afterTax. With amt 100 and amtaftertax 105, the column shows 105 when
    // only showamtaftrtax is set, and 100 when this is set too or neither is.
    const bool beforeDis = saleCode && l.num(QStringLiteral("showamtbeforedis")) != 0;
    const bool pgroup = l.num(QStringLiteral("pgroup")) != 0;
    const int items = l.whole(QStringLiteral("items"));
    // Needs working page breaks, because the filling below ends only when the page number changes.
    const bool fixedArea = l.whole(QStringLiteral("showtotal")) == 1 && !breakOff;
    spaceset& descField = f(QStringLiteral("description"));
    const int L = descField.Length;

    double sumAmt = 0, sumAfterTax = 0;
    int serial = 0;
    bool firstRow = true;
    // A field the table doesn't have reads as an empty value, so one missing column doesn't stop
    // the print.
    auto V = [&](const char* name) {
        const QString n = QString::fromLatin1(name);
        return lines.hasField(n) ? lines.value(n) : QVariant();
    };
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        ++serial;
        QString descr = common::toText(V("descr"));
        // A tab or line break in a stored name would throw the columns out of line; a blank keeps
        // the length the same.
        for (QChar& c : descr)
            if (c.unicode() < 32)
                c = QLatin1Char(' ');
        QString part1 = descr, part2;
        // Two lines at most are taken; words beyond the second are not printed.
        if (L > 0 && descr.trimmed().size() > L) {
            // Two lines broken between words; a name longer still ends at a word.
            part1 = common::getWrappedLine(descr.trimmed(), 1, L, true).trimmed();
            part2 = common::getWrappedLine(descr.trimmed(), 2, L, true).trimmed();
        }
        QString bodyText;
        for (spaceset* s : plan) {
            const QString& k = s->KeyStr;
            QString v;
            if (k == QLatin1String("sno")) v = QString::number(serial);
            else if (k == QLatin1String("Group")) v = pgroup ? common::toText(V("igrp")) : QString();
            else if (k == QLatin1String("Qty/Pack"))
                v = showqpack ? numberText(V("qty2")) + QStringLiteral("*") + numberText(V("QtyPerPack")) : QString();
            else if (k == QLatin1String("icode")) v = common::toText(V("Icode")).trimmed().isEmpty() ? QString()
                                                                                           : common::toText(V("Icode"));
            else if (k == QLatin1String("description")) v = part1.trimmed();
            else if (k == QLatin1String("batch")) v = common::toText(V("codefld1"));
            else if (k == QLatin1String("expiry date")) {
                const auto e = reports::svc::toDate(V("expdt"));
                // Dates up to 2 January 1900 count as no date and leave the cell blank.
                if (e && e->date() > QDate(1900, 1, 2))
                    v = e->date().toString(QStringLiteral("MM/yy"));
            } else if (k == QLatin1String("rate")) {
                s->REQDEC = true;
                v = numberText(V("Rate"));
            } else if (k == QLatin1String("unit")) v = common::toText(V("unit"));
            else if (k == QLatin1String("qty")) v = numberText(V("QTY"));
            else if (k == QLatin1String("discount %")) v = discountText(common::toDouble(V("Discp")));
            else if (k == QLatin1String("tax%")) v = numberText(V("TaxP")) + QStringLiteral("%");
            else if (k == QLatin1String("amount")) {
                // frame turned this off for the carried amount, and it has to be on for the item's
                // own figure.
                s->REQDEC = true;
                const double amt = common::toDouble(V("amt"));
                const double at = common::toDouble(V("amtaftertax"));
                sumAmt += amt;
                sumAfterTax += at;
                v = numberText(beforeDis ? amt : afterTax ? at : amt);
            }
            s->currval = v;
            s->BOLD = false;
            const QString piece = cellText(*s);
            // Measured once, as the rows share the same column widths.
            if (firstRow)
                firstLineWidth += int(plain(piece).size());
            bodyText += piece;
        }
        firstRow = false;
        // Follows the same choice as the amount cell, so the carried total and the subtotal agree
        // with the column above them.
        running = beforeDis ? sumAmt : afterTax ? sumAfterTax : sumAmt;
        const int page = pp->getpageno();
        // Set before the row is printed, so a heading that reads runtot during that call finds a
        // total with this row already in it.
        pp->changecollitem(QStringLiteral("runtot"), common::toText(running));
        print(prefix + bodyText + suffix);
        // A changed page number means the row opened a new page and is its first line: a count of
        // 12 goes to 1, otherwise to 13.
        pageLines = pp->getpageno() == page ? pageLines + 1 : 1;
        if (!part2.trimmed().isEmpty()) {
            QString cont;
            for (spaceset* s : plan) {
                // Only the description has text here; the other cells are blank but still take
                // their width, which puts the rest of the name under its own column.
                s->currval = s == &descField ? part2.trimmed() : QString();
                cont += cellText(*s, true);
            }
            print(prefix + cont + suffix);
            pageLines = pp->getpageno() == page ? pageLines + 1 : 1;
        }
        // A full item area is closed with a ruler, then blank lines run until the printer moves to
        // the next page. The count restarts at 1, as after an ordinary page change.
        if (fixedArea && pageLines >= items) {
            const int full = pp->getpageno();
            print(rulerLine);
            while (pp->getpageno() == full)
                pp->printline(QString());
            pageLines = 1;
        }
    }
}

// Picks the layout, runs the steps and prints the closing part. False means there was no layout or
// the output was cancelled. A document code outside the four below keeps the layout code the
// caller gave.
bool CashSalePrint::run()
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("SA")) layoutCode = QStringLiteral("CS");
    else if (t == QLatin1String("SR")) layoutCode = QStringLiteral("02");
    else if (t == QLatin1String("PU")) layoutCode = QStringLiteral("PU");
    else if (t == QLatin1String("ST")) layoutCode = QStringLiteral("SF");
    // Compares tc as given, without trimming or folding, so SA and SR must arrive in exactly that
    // form to get a subtotal.
    saleCode = tc == QLatin1String("SA") || tc == QLatin1String("SR");
    if (!readLayout())
        return false;
    makePrinter();
    readBill();
    columns();
    if (!frame())
        return false;
    body();

    const RowReader& l = layout;
    const int items = l.whole(QStringLiteral("items"));
    // Brings the ruler and totals down to the foot of the item area. With items at 20 and 15 lines
    // used, c runs from 15 to 20 and prints six blank lines.
    if (l.whole(QStringLiteral("showtotal")) == 1 && pageLines < items)
        for (int c = pageLines; c <= items; ++c)
            pp->printline(common::spaces(W));
    print(rulerLine);
    spaceset& amountField = f(QStringLiteral("amount"));
    // Holds when the amount is the last column: a first row of 78 with an amount of 11 and a
    // separator of 1 gives 66. A bill without rows gives a negative start, and the net caption
    // then goes unpadded.
    const int amountStart = firstLineWidth - amountField.Length - int(amountField.FILLER.size());
    // Without a header row the totals are left out, but the pages are still closed below.
    if (header.present()) {
        const QString taxName = [&] {
            const QString code = header.text(QStringLiteral("taxhead"));
            db::Recordset st;
            st.open(QStringLiteral("select Name from stax where code = ?"), *gDbConnection, db::CursorType::Static,
                    db::LockType::ReadOnly, {code});
            // A tax code with no stax row is printed as the code itself.
            return st.eof() ? code : common::toText(st.value(0));
        }();
        QString totals;
        // Purchases and other documents get no subtotal, only tax, rounding and net.
        if (saleCode) {
            if (l.num(QStringLiteral("showamtbeforedis")) != 0) {
                totals = common::padL(
                    QStringLiteral("SubTotal: ") + money(header.num(QStringLiteral("BILLGROSSAMT")), 8), 18);
                const double disc = header.num(QStringLiteral("BILLDISCOUNT"));
                if (disc > 0)
                    totals += QStringLiteral("  ") + common::padL(QStringLiteral("Discount: ") + money(disc, 8), 18);
            } else {
                totals = common::padL(QStringLiteral("SubTotal: ") + money(running, 8), 18);
            }
        }
        const double tax = header.num(QStringLiteral("staxamt"));
        if (tax > 0)
            totals += QStringLiteral("  ")
                      + common::padL(common::padL(taxName.trimmed() + QStringLiteral(": "), 8).trimmed()
                                         + money(tax, 7).trimmed(),
                                     15);
        // Tested against zero, not for being positive, since rounding can go either way.
        const double ro = header.num(QStringLiteral("Roundup"));
        if (ro != 0)
            totals += QStringLiteral("  ")
                      + common::padL(QStringLiteral("RO:") + money(ro, 5).trimmed(), 9);
        // The caption stays whole when the totals leave it no room.
        const int capWidth = amountStart - int(totals.size()) - 1;
        // With the amount starting at 66 and totals of 40, the caption gets 25 places, the one
        // taken off being the blank between them. Five is the length of "Net:-" itself.
        const QString netCaption = capWidth >= 5 ? common::padR(QStringLiteral("Net:-"), capWidth)
                                                 : QStringLiteral("Net:-");
        const double ramt = header.num(QStringLiteral("ramt"));
        // The totals can hold a tax name from the database, so they are marked as literal to keep
        // its characters from being read as printer markers such as `normal`.
        print(prefix + reports::literal(totals) + QStringLiteral(" ") + gPrnSB + netCaption
              + common::padR(money(ramt, 0), amountField.Length) + gPrnEB + suffix);
        if (l.num(QStringLiteral("AMTWORDS")) > 0) {
            int scale = 1;
            const QString words = reports::svc::amountInWords(ramt, QStringLiteral("Paise"), scale, 0);
            print(prefix + gPrnSB + QStringLiteral("Rupees: ") + reports::literal(words.trimmed())
                  + QStringLiteral(" only") + gPrnEB + suffix);
        }
    }
    // Reached only when beginPages succeeded, since the failing steps have returned before it.
    endPages(pp, given != nullptr, owned);
    return true;
}

}  // namespace

}  // namespace textprint::detail

namespace first {

// layoutCode goes in and out: it comes back as the code run settled on, even when nothing was
// printed. A fresh CashSalePrint per call keeps totals and columns of one bill out of the next.
void printCashSaleBill(const QString& billNo, QString& layoutCode, bool isPreview, reports::PagePrinter* givenPrinter,
                       const QString& tc)
{
    textprint::detail::CashSalePrint p;
    p.billNo = billNo;
    p.tc = tc;
    p.preview = isPreview;
    p.given = givenPrinter;
    p.layoutCode = layoutCode;
    p.run();
    layoutCode = p.layoutCode;
}

}  // namespace first
