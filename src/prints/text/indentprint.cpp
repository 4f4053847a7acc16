// The indent text print: an indent to a store (II, IR) or from a department
// (ID, RD), laid out by the layout row of its layout code and its billpos
// column list, with each item's stock in the indenting store and the date
// of its previous indent.
#include "prints/text/pageframe_p.h"
#include "prints/text/textcells.h"
#include "prints/text/indentprint.h"
#include "prints/text/gatepass.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint_p.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "posting/lookups.h"
#include "posting/stockledger.h"
#include "reports/DocPrintOpeners.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/printclass.h"

#include <cmath>

namespace textprint::detail {

namespace {

void message(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

// The column keys of the indent print, in the order of their set-up.
const QStringList& indentKeys()
{
    // columnPlan and body compare these keys exactly, including case, so "QTY2" and "Balance" must
    // be spelled the same in all three places.
    static const QStringList keys = {
        QStringLiteral("sno"),         QStringLiteral("icode"),      QStringLiteral("group"),
        QStringLiteral("description"), QStringLiteral("additional"), QStringLiteral("add%"),
        QStringLiteral("unit"),        QStringLiteral("batch"),      QStringLiteral("expiry date"),
        QStringLiteral("discount %"),  QStringLiteral("discount amt"), QStringLiteral("Balance"),
        QStringLiteral("Last Indent Dat"), QStringLiteral("rate"),   QStringLiteral("qty"),
        QStringLiteral("QTY/PACK"),    QStringLiteral("QTY2"),       QStringLiteral("amount"),
        QStringLiteral("tax%")};
    return keys;
}

// The state of one print job. run() calls the steps in a fixed order, and each leaves fields that
// the next ones read: tables, layout, widths, heading lines, column plan, totals. An object serves
// one run only, because the totals are never reset; a second try takes a new object.
struct IndentPrint : ColumnFields {
    QString billNo;
    QString tc;
    bool preview = false;
    // The caller's printer, if any. The job writes to it but leaves its report open, so the caller
    // can add more and end it.
    reports::PagePrinter* given = nullptr;
    // The caller's value counts only while INDENTM has no row for the indent; otherwise
    // chooseTables replaces it with the stored status.
    bool approved = false;

    QString headerTable, lineTable, layoutCode;
    RowReader layout, header;
    db::Recordset lines;
    std::unique_ptr<reports::PagePrinter> owned;
    reports::PagePrinter* pp = nullptr;

    QString sep = QStringLiteral(" ");
    int pageWidth = 0;
    int printstyle = 0;
    int styleOverride = -1;        // this job only, never stored in the layout
    // Set by columnPlan when the columns do not fit, and read by printIndentDocument after a
    // failed run.
    bool retryCompressed = false;
    // Font switches put around a line. They take no room on paper, so pageWidth does not count
    // them.
    QString prefix, suffix;
    QString captionLine;
    QString title, numberLine, nameLine, fromLine;
    QString indTo, gcode, userid, toName;
    QDate bdate;
    int items = 0;
    // running feeds the printer's RUNTOT item and amountTotal the TOTAL line; both stay 0 when the
    // amount column is not in the plan. lineAmountTotal is summed from the rows whether or not
    // that column prints, but only when showtotamt is set. quantityTotal needs the qty column in
    // the plan.
    double running = 0, amountTotal = 0, lineAmountTotal = 0, quantityTotal = 0;
    // Handed from body to closing, which works out from it how many filler lines the last page
    // needs.
    int lastPageRows = 0;

    bool planned(const QString& key) const
    {
        for (const spaceset* s : plan)
            if (s->KeyStr == key)
                return true;
        return false;
    }
    void print(const QString& line)
    {
        // Template marks are to be read in this line only, so the mode goes on and straight off
        // again.
        pp->setdynamic(true);
        pp->printline(line);
        pp->setdynamic(false);
    }
    QString ruler() const { return prefix + common::replicate(QStringLiteral("-"), pageWidth) + suffix; }

    bool chooseTables();
    bool readLayout();
    void makePrinter();
    void pageStyle();
    void readHeader();
    bool columnPlan();
    bool pageFrame();
    void body();
    void closing();
    bool run();
};

// Picks the tables and the layout code. A row in INDENTM decides for the posted tables, whatever
// the caller said; without one the caller's approved flag decides.
bool IndentPrint::chooseTables()
{
    // The status of this indent: its number within its own transaction code.
    db::Recordset st;
    st.open(QStringLiteral("select indentstatus from INDENTM where billno = ? and tc = ?"), *gDbConnection,
            db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    bool fromPosted = approved;
    if (!st.eof()) {
        // Being posted and being approved are separate: an II indent with status 0 is read from
        // INDENTM but laid out by IZ, while status 1 gives IR.
        approved = int(std::nearbyint(common::toDouble(st.value(0)))) == 1;
        fromPosted = true;
    }
    headerTable = fromPosted ? QStringLiteral("INDENTM") : QStringLiteral("INDENTM_DOCUMENT");
    lineTable = fromPosted ? QStringLiteral("INDENTTR") : QStringLiteral("INDENTTR_DOCUMENT");
    // Any other transaction code leaves layoutCode empty, which readLayout reports before it stops
    // the job.
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("II"))
        layoutCode = approved ? QStringLiteral("IR") : QStringLiteral("IZ");
    else if (t == QLatin1String("IR"))
        layoutCode = QStringLiteral("IR");
    else if (t == QLatin1String("ID") || t == QLatin1String("RD"))
        layoutCode = QStringLiteral("ID");
    return true;
}

// Returns false whenever the text print must not go on, including when the document was handed to
// the Windows print. In none of these cases is retryCompressed set, so no second try follows.
bool IndentPrint::readLayout()
{
    if (layoutCode.isEmpty()) {
        message(QStringLiteral("The indent print has no layout for the transaction code ") + tc.trimmed());
        return false;
    }
    db::Recordset check;
    check.open(QStringLiteral("select isWinPrint from storepageset where code = ?"), *gDbConnection,
               db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    if (check.eof()) {
        message(QStringLiteral("Please first set the Bill Settings of the indent print (layout code %1)")
                    .arg(layoutCode));
        return false;
    }
    // The flag is read ahead of the full layout row, because a layout marked 1 is printed by the
    // opener registered under this name and needs nothing further from here.
    if (int(std::nearbyint(common::toDouble(check.value(0)))) == 1) {
        reports::DocPrintRequest req;
        req.docNo = billNo;
        req.tc = tc;
        req.preview = preview;
        if (!reports::openDocPrint(QStringLiteral("first.printIndentCrystal"), req))
            message(QStringLiteral("The Windows print of this document is not available in this version"));
        return false;
    }
    // The row stays open in layout for the whole job, as later steps up to closing read their
    // settings from it by column name.
    layout.rs.open(QStringLiteral("select * from storepageset where code = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    if (!layout.present()) {
        message(QStringLiteral("Please first set the Indent settings"));
        return false;
    }
    items = layout.whole(QStringLiteral("items"));
    printstyle = styleOverride >= 0 ? styleOverride : layout.whole(QStringLiteral("printstyle"));
    return true;
}

void IndentPrint::makePrinter()
{
    pp = makeTextPrinter(layout, preview, given, owned, true);
}

// Sets the line width and the first width of the description column, which takes whatever the
// other columns leave. columnPlan goes on from this figure, so it must run afterwards.
void IndentPrint::pageStyle()
{
    const RowReader& l = layout;
    sep = l.whole(QStringLiteral("vline")) == 1 ? QStringLiteral("|") : QStringLiteral(" ");
    const int punit = l.whole(QStringLiteral("punit"));
    const int maxpw = l.whole(QStringLiteral("maxpagewidth"));
    int desc = 0;
    prefix.clear();
    suffix.clear();
    if (printstyle == 0 || printstyle == 1) {
        pageWidth = 78;
        desc = 5;
    } else if (printstyle == 2) {
        pageWidth = 94;
        desc = 21;
        prefix = gPrnCPI96;
    } else if (printstyle == 3) {
        const int base = punit == 1 ? 128 : 118;
        if (maxpw == 0) {
            pageWidth = base;
            desc = 43;
            // The stretch adds ten characters to the line and gives them all to the description:
            // 118 becomes 128 and 43 becomes 53.
            if (l.whole(QStringLiteral("repstretch")) == 1 && punit == 0) {
                desc = 53;
                pageWidth = 128;
            }
        } else {
            pageWidth = maxpw;
            // The description alone pays for a narrower page: with punit 1 and a maximum of 100 it
            // shrinks by 28, from 43 to 15.
            desc = 43 - (base - maxpw);
        }
        prefix = QStringLiteral("`compress`");
        suffix = QStringLiteral("`normal`");
    } else if (printstyle == 4) {
        pageWidth = maxpw != 0 ? maxpw : 158;
        // The same rule from a base of 158: a maximum of 140 leaves 69 - 18 = 51.
        desc = maxpw != 0 ? 69 - (158 - maxpw) : 69;
        prefix = QString(QChar(27)) + QLatin1Char('M') + QChar(15);
        suffix = QStringLiteral("`normal`");
    }
    spaceset& d = f(QStringLiteral("description"));
    d.Length = qint16(desc);
    d.FILLER = sep;
}

// Reads the document header and prepares the heading lines as finished text for pageFrame. It
// needs the prefix and pageWidth set by pageStyle, and it opens the line rows that body walks
// through.
void IndentPrint::readHeader()
{
    header.rs.open(QStringLiteral("select * from %1 where billno = ? and tc = ?").arg(headerTable), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    indTo = header.text(QStringLiteral("IndTo"));
    gcode = header.text(QStringLiteral("gcode"));
    userid = header.text(QStringLiteral("userid"));
    bdate = header.date(QStringLiteral("bdate"));
    const bool dept = tc == QLatin1String("ID");
    toName = common::toText(gDbConnection->scalar(
        dept ? QStringLiteral("select Name from department where code = ?")
             : QStringLiteral("select Name from VqStore where code = ?"),
        {indTo}));
    const QString t = tc.trimmed().toUpper();
    // ID and RD have no title. The empty string still takes its place in the page header, so the
    // lines below do not move up.
    title = t == QLatin1String("II")   ? QStringLiteral("Indent Issue")
            : t == QLatin1String("IR") ? QStringLiteral("Indent Recieve")
                                       : QString();
    // The title gets its font switches here because pageFrame adds it bare, unlike the number,
    // name and from lines.
    if (!title.isEmpty())
        title = prefix + gPrnSB + common::padC(title, pageWidth) + gPrnEB + suffix;
    const QString invoiceAs = layout.text(QStringLiteral("invoiceAs"));
    numberLine = boldCaption(invoiceAs, 12) + field(billNo, 35) + boldCaption(QStringLiteral("Date   :"), 8)
                 + field(dateText(bdate), 15);
    nameLine = boldCaption(QStringLiteral("Name       :"), 12) + field(toName, 50);
    if (t == QLatin1String("II")) {
        // A store code that names no store prints as the code itself.
        db::Recordset store;
        store.open(QStringLiteral("select Name from VqStore where code = ?"), *gDbConnection, db::CursorType::Static,
                   db::LockType::ReadOnly, {gcode});
        const QString from = store.eof() ? gcode : common::toText(store.value(0));
        fromLine = boldCaption(QStringLiteral("From Store :"), 12) + field(from, 50);
    }
    // The order by sno fixes the printed serial numbers and decides which rows count as repeats in
    // body.
    lines.open(QStringLiteral("select * from %1 where billno = ? and tc = ? order by sno").arg(lineTable),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
}

// Sets each column's width, balances the description against them, then builds the caption line.
// It returns false when the description would fall below zero; nothing has been printed by then,
// so the job can start again in another style.
bool IndentPrint::columnPlan()
{
    const RowReader& l = layout;
    auto on = [&](const char* name) { return l.whole(QString::fromLatin1(name)) == 1; };
    int desc = f(QStringLiteral("description")).Length;
    // Columns already counted in the starting width give their room back when hidden: sno returns
    // 4, its 3 characters and a separator. Optional columns take room when shown, so batch costs
    // 7.
    auto column = [&](const QString& key, bool shown, int width, int whenShown, int whenHidden) {
        spaceset& s = f(key);
        s.Length = qint16(shown ? width : 0);
        s.FILLER = shown ? sep : QString();
        desc += shown ? whenShown : whenHidden;
    };
    const bool style3 = printstyle == 3;
    column(QStringLiteral("sno"), on("psno"), 3, 0, 4);
    column(QStringLiteral("icode"), on("picode"), 9, 0, 10);
    column(QStringLiteral("group"), l.whole(QStringLiteral("pgroup")) >= 1, 8, 0, 9);
    // The extra character in the cost is the separator: a width of 10 in style 3 takes 11 from the
    // description.
    const int addW = style3 ? 10 : 5;
    column(QStringLiteral("additional"), on("additional"), addW, -(addW + 1), 0);
    column(QStringLiteral("add%"), on("showaddp"), 4, -5, 0);
    column(QStringLiteral("unit"), on("punit"), style3 ? 15 : 5, 0, 6);
    column(QStringLiteral("batch"), on("batchno"), 7, -7, 0);
    column(QStringLiteral("expiry date"), on("expirydt"), 6, -6, 0);
    column(QStringLiteral("discount %"), false, 0, 0, on("pdis") ? 6 : 0);
    column(QStringLiteral("discount amt"), false, 0, 0, 0);
    column(QStringLiteral("Balance"), on("showbalance"), 7, -8, 0);
    column(QStringLiteral("Last Indent Dat"), on("showlastIdate"), 9, -10, 0);
    column(QStringLiteral("QTY/PACK"), on("showqpack"), 8, -6, 0);
    column(QStringLiteral("QTY2"), on("showqty2"), 4, -5, 0);
    column(QStringLiteral("tax%"), on("showtaxp"), 4, -5, 0);

    spaceset& rate = f(QStringLiteral("rate"));
    spaceset& qty = f(QStringLiteral("qty"));
    spaceset& amount = f(QStringLiteral("amount"));
    rate.Length = 7;
    rate.FILLER = sep;
    rate.visible = true;
    qty.Length = 5;
    // The filler after qty is two characters, a blank and the separator. closing adds the same
    // blank in its filler lines to keep the separators aligned.
    qty.FILLER = QStringLiteral(" ") + sep;
    amount.Length = 12;
    amount.FILLER = sep;
    amount.visible = true;
    // The wider quantity takes its four extra characters from the description.
    if (l.num(QStringLiteral("showextraqty")) != 0) {
        qty.Length = 9;
        desc -= 4;
    }
    if (on("hidert")) {
        rate.visible = false;
        rate.FILLER.clear();
        desc += 7;
    }
    // Only visibility and filler are cleared. The Length of 12 stays, because closing uses it as
    // the width of the total figures even when the column is hidden.
    if (on("hideamt")) {
        amount.visible = false;
        amount.FILLER.clear();
        desc += 12;
    }

    // Example: style 0 starts at 5; with sno, icode, group and unit shown, the additional column
    // costs 6 and leaves -1. Exactly 0 is still accepted.
    if (desc < 0) {
        retryCompressed = offerCompressedFont(printstyle);
        return false;
    }
    f(QStringLiteral("description")).Length = qint16(desc);

    // The match upper-cases only the key, so a column code has to arrive in upper case to be
    // found. The loops below and in body walk the resulting plan.
    placeColumns(layoutCode, pageWidth, indentKeys(),
                 [](const QString& k, const QString& code) { return k.toUpper() == code; });

    const QString addCaption = vqCOMMON::getTunVal(QStringLiteral("syimaddfl1")).trimmed();
    auto cap = [&](const char* col, const char* def) {
        return l.text(QString::fromLatin1(col), QString::fromLatin1(def));
    };
    // The letter beside each caption becomes the cell's CURRTYPE. body never changes it, so it
    // applies to the data cells too. The two discount columns have no entry here, and their width
    // is 0.
    const std::map<QString, std::pair<QString, const char*>> captions = {
        {QStringLiteral("sno"), {QStringLiteral("Sno"), "N"}},
        {QStringLiteral("icode"), {cap("showcodeas", "Item"), "C"}},
        {QStringLiteral("group"), {cap("groupas", "Group").trimmed(), "C"}},
        {QStringLiteral("amount"), {QStringLiteral("Amount"), "N"}},
        {QStringLiteral("expiry date"), {cap("expiryas", "expiry date").trimmed(), "C"}},
        {QStringLiteral("batch"), {cap("batchas", "Batch").trimmed(), "C"}},
        {QStringLiteral("description"), {cap("showdescas", "Description"), "C"}},
        {QStringLiteral("QTY2"), {cap("qty2as", "qty2").trimmed(), "N"}},
        {QStringLiteral("QTY/PACK"), {cap("qtypackas", "qty/pack").trimmed(), "N"}},
        {QStringLiteral("rate"), {cap("showrateas", "Rate"), "N"}},
        {QStringLiteral("additional"), {addCaption, "C"}},
        {QStringLiteral("unit"), {cap("showunitas", "Unit"), "C"}},
        {QStringLiteral("qty"), {cap("SHOWQTYAS", "qty"), "N"}},
        {QStringLiteral("add%"), {cap("addpas", "add%").trimmed(), "N"}},
        {QStringLiteral("tax%"), {cap("taxpas", "tax%").trimmed(), "N"}},
        {QStringLiteral("Balance"), {QStringLiteral("Balance"), "N"}},
        {QStringLiteral("Last Indent Dat"), {cap("lastindentdate", ""), "C"}},
    };
    captionLine.clear();
    for (spaceset* s : plan) {
        const auto it = captions.find(s->KeyStr);
        if (it != captions.end()) {
            s->currval = it->second.first;
            s->CURRTYPE = QString::fromLatin1(it->second.second);
            s->BOLD = true;
        }
        captionLine += cellText(*s);
    }
    return true;
}

// Gives the first page its full heading, starts the output, and only then sets the shorter heading
// for the following pages. Swapping these steps would put the wrong heading on page one.
bool IndentPrint::pageFrame()
{
    // Entry 0 stays unused so that the index equals the number in the column names head1 to
    // head10.
    QString head[11];
    for (int i = 1; i <= 10; ++i)
        head[i] = layout.text(QStringLiteral("head%1").arg(i));
    const QString blank = common::spaces(pageWidth);
    QStringList first;
    first << QString();
    for (int i = 1; i <= 10; ++i)
        first << head[i];
    first << prefix + blank + suffix << prefix + numberLine + suffix << prefix + nameLine + suffix
          << prefix + fromLine + suffix;
    // These five blanks fill entries 16 to 20, so the title is entry 21 here and in the heading
    // for later pages. A line added above must take one blank away.
    for (int i = 16; i <= 20; ++i)
        first << QString();
    first << title << ruler() << prefix + captionLine + suffix << ruler();
    pp->setrepheader(first);

    pp->setpagefooter(8, footLines(layout, userid));
    if (!beginPages(pp, given))
        return false;   // the user cancelled the output

    const QString carry = broughtForwardLine(plan, prefix, [](spaceset& s) { return cellText(s); });
    QStringList next;
    // The marker in braces is filled in by the printer when the heading prints, as the page number
    // is not known yet.
    next << common::spaces(50) + QStringLiteral("Page no. {'PAGENO'|r_getval} ");
    for (int i = 1; i <= 8; ++i)
        next << head[i];
    next << blank
         << boldCaption(layout.text(QStringLiteral("invoiceAs")), 12) + field(billNo, 45)
                + boldCaption(QStringLiteral("Date :"), 7) + field(dateText(bdate), 15)
         << boldCaption(QStringLiteral("Name :"), 12) + field(toName, 25);
    // One page number line, eight heads and three document lines make 12 entries; eight blanks
    // bring the title to entry 21 again.
    for (int i = 13; i <= 20; ++i)
        next << QString();
    // The brought forward line comes last, directly above the first row of a later page.
    next << title << ruler() << prefix + captionLine + suffix << ruler() << carry;
    pp->setrepheader(next);
    return true;
}

// Prints one line per indent row by filling each planned column and joining the cells, while it
// adds up the totals and counts the rows on the page. Item name, stock and previous indent date
// are looked up again for each row.
void IndentPrint::body()
{
    // Sets the decimals of qty, QTY2 and QTY/PACK, 0 unless the setting says otherwise. Rates and
    // amounts go through numberText instead.
    const int qtyDecimals = int(std::nearbyint(
        common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    auto qtyText = [&](const QVariant& v) {
        return common::formatAmount(common::toDouble(v), 2, false, true, 0, false, true, qtyDecimals, false, false);
    };
    const bool wantBalance = planned(QStringLiteral("Balance"));
    const bool wantLast = planned(QStringLiteral("Last Indent Dat"));
    const bool wantAmount = planned(QStringLiteral("amount"));
    // An SQL expression that multiplies each stock movement's quantity in the Balance sum, so that
    // the sum gives the stock left.
    const QString signSql = vqCOMMON::getStockSignSql();

    int serial = 0;
    int pageRows = 0;
    QString prevCode;
    auto V = [&](const char* name) {
        // Columns the indent lines do not keep (group, unit, ...) print blank.
        const QString n = QString::fromLatin1(name);
        return lines.hasField(n) ? lines.value(n) : QVariant();
    };
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        ++serial;
        const QString code = common::toText(V("Icode"));
        // Only neighbouring rows are compared, ignoring case and outer blanks: A1, a1, B2, A1
        // prints A1, blank, B2, A1. Only the code cell is blanked; the description prints on each
        // row.
        const bool repeat = !prevCode.isEmpty() && code.trimmed().toUpper() == prevCode;
        double lineAmount = 0;
        QString line = prefix;
        for (spaceset* s : plan) {
            const QString& k = s->KeyStr;
            // Bold is cleared because the cells still carry it from the captions.
            auto set = [&](const QString& v) {
                s->currval = v;
                s->BOLD = false;
            };
            // Each key needs a branch in this chain. A column without one would keep its currval,
            // which is the caption, and print that on every row.
            if (k == QLatin1String("sno")) set(QString::number(serial));
            else if (k == QLatin1String("icode")) set(repeat ? QString() : code);
            else if (k == QLatin1String("group")) set(common::toText(V("igrp")));
            else if (k == QLatin1String("description")) {
                db::Recordset item;
                item.open(QStringLiteral("select Name from MediMast where code = ?"), *gDbConnection,
                          db::CursorType::Static, db::LockType::ReadOnly, {code});
                set(item.eof() ? code : common::toText(item.value(0)));
            } else if (k == QLatin1String("additional"))
                set(reports::svc::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"),
                                                QStringLiteral("fld1")));
            else if (k == QLatin1String("rate")) {
                s->REQDEC = true;
                set(numberText(V("Rate")));
            } else if (k == QLatin1String("amount")) {
                s->REQDEC = true;
                // Set only when the amount column is in the plan, which is why the running total
                // stays 0 without it.
                lineAmount = common::toDouble(V("amt"));
                set(numberText(V("amt")));
            } else if (k == QLatin1String("qty")) {
                quantityTotal += common::toDouble(V("QTY"));
                set(qtyText(V("QTY")));
            } else if (k == QLatin1String("QTY2")) set(qtyText(V("qty2")));
            else if (k == QLatin1String("QTY/PACK")) set(qtyText(V("QtyPerPack")));
            else if (k == QLatin1String("add%")) set(numberText(V("addp")));
            else if (k == QLatin1String("tax%")) set(numberText(V("TaxP")));
            else if (k == QLatin1String("unit")) set(common::toText(V("unit")));
            else if (k == QLatin1String("Balance")) {
                double balance = 0;
                if (wantBalance) {
                    db::Recordset b;
                    // Adds up the item's movements in the indenting store only. An item without
                    // movements there shows 0.
                    b.open(QStringLiteral("select storebilltr.icode, sum(storebilltr.qty * (") + signSql
                               + QStringLiteral(")) as balance from storebilltr where storebilltr.icode = ? and "
                                                "storebilltr.gcode = ? group by storebilltr.icode"),
                           *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {code, gcode});
                    if (!b.eof())
                        balance = common::toDouble(b.value(QStringLiteral("balance")));
                }
                set(common::toText(balance));
            } else if (k == QLatin1String("Last Indent Dat")) {
                QString last;
                if (wantLast) {
                    // Earlier days only: an indent of the same day does not count.
                    db::Recordset d;
                    // Looks only at indents with the same store and transaction code, newest
                    // first, so the first row is the latest one. The bound time is midnight of the
                    // indent's own day.
                    d.open(QStringLiteral("select indentm.bdate from IndentM left outer join indenttr on "
                                          "indentm.billno = indenttr.billno and indentm.tc = indenttr.tc where "
                                          "indentm.bdate < ? and indenttr.icode = ? and indentm.gcode = ? and "
                                          "indentm.tc = ? order by indentm.bdate desc"),
                           *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly,
                           {QDateTime(bdate.isValid() ? bdate : QDate(1899, 12, 30), QTime(0, 0)), code, gcode, tc});
                    if (!d.eof()) {
                        const auto when = reports::svc::toDate(d.value(0));
                        // A date of 1 January 1980 or earlier counts as no date and leaves the
                        // cell blank.
                        if (when && when->date() > QDate(1980, 1, 1))
                            last = when->date().toString(QStringLiteral("dd/MM/yy"));
                    }
                }
                set(last);
            }
            // discount %, discount amt, batch and expiry date stay blank on an indent.
            else if (k == QLatin1String("discount %") || k == QLatin1String("discount amt")
                     || k == QLatin1String("batch") || k == QLatin1String("expiry date"))
                set(QString());
            line += cellText(*s);
        }
        if (!wantAmount)
            lineAmount = 0;
        running += lineAmount;
        amountTotal += lineAmount;
        // The page number is taken before and after printing. If it changed, this row opened a new
        // page and counts as its row 1; otherwise the count goes up by one.
        const int page = pp->getpageno();
        pp->changecollitem(QStringLiteral("RUNTOT"), common::toText(running));
        print(line + suffix);
        pageRows = pp->getpageno() == page ? pageRows + 1 : 1;
        if (layout.num(QStringLiteral("showtotamt")) != 0)
            lineAmountTotal += common::toDouble(V("amt"));
        // One close per full page: a page is never left with only its header.
        if (pageRows >= items) {
            // Empty lines are fed until the page number changes. They go straight to the printer,
            // as they hold no template marks. The count then restarts at 1, the same value as
            // after a row that opens a page.
            const int full = pp->getpageno();
            print(ruler());
            while (pp->getpageno() == full)
                pp->printline(QString());
            pageRows = 1;
        }
        prevCode = code.trimmed().toUpper();
    }
    lastPageRows = pageRows;
}

// Prints what follows the last row: filler lines, the TOTAL line with the bill heads, the final
// amount, the sum of the rows, the footer and the gate pass. The layout row switches most of these
// on or off.
void IndentPrint::closing()
{
    const QString SB = gPrnSB;
    const QString EB = gPrnEB;
    // Blank column lines push the totals towards the foot of the page. The loop includes both
    // ends: 5 rows of 20 give 16 lines.
    if (layout.whole(QStringLiteral("showtotal")) == 1 && lastPageRows < items) {
        QString filler = prefix;
        for (spaceset* s : plan)
            if (s->Length >= 1)
                filler += common::spaces(s->Length) + (s->KeyStr == QLatin1String("qty") ? QStringLiteral(" ")
                                                                                            : QString())
                          + sep;
        filler += suffix;
        for (int c = lastPageRows; c <= items; ++c)
            print(filler);
    }
    print(ruler());
    // The width of all columns but the last, fillers included. The figures below start at this
    // position, which puts them under the amount when that column comes last.
    int lead = 0;
    for (int i = 0; i + 1 < plan.size(); ++i)
        lead += plan[i]->Length + int(plan[i]->FILLER.size());
    const int A = f(QStringLiteral("amount")).Length;
    const bool hideamt = layout.whole(QStringLiteral("hideamt")) == 1;
    // The caption takes lead - 8 and the middle text 8, so the figure starts exactly at lead: with
    // lead 60 that is 52 + 8.
    auto headLine = [&](const QString& caption, const QString& middle, double v) {
        return prefix + SB + reports::literal(common::padR(caption, lead - 8)) + EB + common::padR(middle, 8)
               + money(v, A) + suffix;
    };
    double itemTotal = amountTotal;
    if (!hideamt && header.present()) {
        print(headLine(QStringLiteral("TOTAL"), QString(), itemTotal));
        // Kept to see whether an earlier head has changed the total. With 1000 and a deduction of
        // 100, the line before the tax shows 900; with no head before the tax it is left out.
        const double saved = itemTotal;
        const bool vat = common::isYes(vqCOMMON::getTunVal(QStringLiteral("syvatenable"), QStringLiteral("Y")));
        for (const PrintedHead& billHead : printedHeads(billNo, tc)) {
            const double v = billHead.amount;
            const double p = billHead.percent;
            if (billHead.isSalesTax()) {
                const QString pct = p != 0 ? QStringLiteral("(") + money(p, 5) + QStringLiteral("%)") : QString();
                if (itemTotal != saved && vat)
                    print(headLine(QStringLiteral("Total Sale Value Before adding Tax"), QString(), itemTotal));
                print(prefix + SB + common::spaces(30) + common::spaces(lead - 38) + EB + common::padR(pct, 8)
                      + money(v, A) + suffix);
            } else if (billHead.deducts()) {
                print(headLine(billHead.name, common::toText(p) + QStringLiteral("% (-)"), v));
                itemTotal -= v;
            } else {
                print(headLine(billHead.name, QStringLiteral(" (+)"), v));
                itemTotal += v;
            }
        }
    }
    if (!hideamt) {
        // The final amount is the one stored in the document header, not the itemTotal worked out
        // above, which serves only the lines among the heads.
        const double ramt = header.num(QStringLiteral("ramt"));
        // The rule starts three characters before the figure and ends one after it: with lead 60
        // and A 12 it covers 57 to 73, the figure 60 to 72.
        print(prefix + common::spaces(lead - 3) + common::replicate(QStringLiteral("-"), A + 4) + suffix);
        print(headLine(QStringLiteral(" Amount"), QString(), ramt));
        print(prefix + common::spaces(lead - 3) + common::replicate(QStringLiteral("="), A + 4) + suffix);
        if (layout.num(QStringLiteral("AMTWORDS")) != 0) {
            int scale = 1;
            const QString words = reports::svc::amountInWords(ramt, QStringLiteral("Paise"), scale, 0);
            print(prefix + SB + QStringLiteral("Rupees ") + reports::literal(words) + QStringLiteral(" only.") + EB
                  + suffix);
        }
    }
    // Does not depend on hideamt, so the sum of the rows can print on an indent whose amount
    // column is hidden.
    if (layout.num(QStringLiteral("showtotamt")) != 0) {
        const QString caption = layout.text(QStringLiteral("showtotalas"), QStringLiteral("Total"));
        print(prefix + SB + reports::literal(common::padL(caption.trimmed().isEmpty() ? QStringLiteral("Total") : caption,
                                                          lead - 8))
              + EB + common::spaces(5) + money(lineAmountTotal, A) + suffix);
    }
    if (layout.whole(QStringLiteral("narr")) == 1)
        print(prefix + SB + common::spaces(lead) + EB + suffix);
    // The footer has to print before the gate pass, because the next step replaces it.
    pp->printPageFooter();
    if (layout.text(QStringLiteral("prntgatepass")) == QLatin1String("Y")) {
        // Header and footer become a single empty line, so a page started by the gate pass does
        // not repeat the indent's headings.
        pp->setrepheader({QString()});
        pp->setpagefooter(1, {QString()});
        // printGatePass accepts indentm but not INDENTM_DOCUMENT, so an indent read from the
        // document tables gets no gate pass. The quantity shown is 0 when the qty column is not in
        // the plan.
        BillMod::printGatePass(billNo, lead, quantityTotal, preview, pp, headerTable, tc);
    }
    // A caller's printer is left running, since the caller may have more to print on the same
    // report.
    if (!given)
        pp->endrepo();
}

// Runs the steps in the order their fields depend on each other. The checks that can stop the job
// all come before body, so no row is printed by a run that returns false.
bool IndentPrint::run()
{
    chooseTables();
    if (!readLayout())
        return false;
    makePrinter();
    pageStyle();
    readHeader();
    if (!columnPlan())
        return false;
    if (!pageFrame())
        return false;
    body();
    closing();
    // Comes last because closing still writes through pp, which may point to the printer held in
    // owned.
    keepPreview(owned);
    return true;
}

}  // namespace

}  // namespace textprint::detail

namespace first {

// Prints the indent in its own style and, if the columns do not fit and the user accepts the
// compressed font, once more in style 3.
void printIndentDocument(const QString& billNo, bool isPreview, reports::PagePrinter* givenPrinter, const QString& tc,
                         bool isApproved)
{
    textprint::detail::IndentPrint p;
    p.billNo = billNo;
    p.tc = tc;
    p.preview = isPreview;
    p.given = givenPrinter;
    p.approved = isApproved;
    // A missing layout, a cancelled output or a Windows print also makes run() return false, but
    // leaves retryCompressed unset, so it ends here.
    if (p.run() || !p.retryCompressed)
        return;
    textprint::detail::IndentPrint q;
    q.billNo = billNo;
    q.tc = tc;
    q.preview = isPreview;
    q.given = givenPrinter;
    q.approved = isApproved;
    // The override applies to this job alone. The result of the second run is not looked at, so
    // there is never a third try.
    q.styleOverride = 3;
    q.run();
}

}  // namespace first
