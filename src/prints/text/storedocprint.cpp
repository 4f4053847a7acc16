// Entry, layout settings, page printer and the party block of the store
// document text print.
#include "prints/text/storedocprint_p.h"
#include "prints/text/repwin.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "posting/lookups.h"
#include "reports/DocPrintOpeners.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/printclass.h"

#include <QLocale>
#include <QPointer>
#include <cmath>

namespace textprint {

namespace {
// A QPointer turns null by itself when the window is destroyed. The window's life is in the user's
// hands, so a plain pointer kept here could outlast it.
QPointer<repwin> gLastPreview;
}

// Null before the first preview and again once the remembered window has been destroyed, so
// callers must check the result.
repwin* lastPreviewWindow()
{
    return gLastPreview.data();
}

namespace detail {

// Remembers only the latest window. Null is accepted: it clears the memory and raises nothing.
void keepPreview(repwin* w)
{
    gLastPreview = w;
    // The clerk asked to see it: in front of the window that asked, or of
    // the one that took its place.
    if (w) {
        w->raise();
        w->activateWindow();
    }
}

// Lets go of the printer only if it is a report window. A printclass stays with the unique_ptr and
// is destroyed along with it, and an empty pointer, as when the caller gave the printer, fails the
// cast and does nothing.
void keepPreview(std::unique_ptr<reports::PagePrinter>& owned)
{
    if (auto* w = dynamic_cast<repwin*>(owned.get())) {
        // The report window stays on screen for the user; it closes itself.
        owned.release();
        // The pointer w was taken before release(), so it still refers to the window, which now
        // has no owner in this code.
        keepPreview(w);
    }
}

// A missing row and a missing column both give an invalid QVariant instead of an error. The other
// readers build on this, so a layout table that lacks a newer column can still be read.
QVariant RowReader::value(const QString& name) const
{
    if (!present() || !rs.hasField(name))
        return QVariant();
    return rs.value(name);
}

double RowReader::num(const QString& name) const
{
    return common::toDouble(value(name));
}

// Rounds rather than cuts off. Under the default rounding mode halves go to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4.
int RowReader::whole(const QString& name) const
{
    return int(std::nearbyint(num(name)));
}

// The default stands in for a missing row, a missing column and a null value alike, which is how
// column captions get their standard wording in readLayout().
QString RowReader::text(const QString& name, const QString& def) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return def;
    return common::toText(v, def);
}

// Gives an invalid QDate when there is no usable value; dateText() then prints nothing for it.
QDate RowReader::date(const QString& name) const
{
    const auto d = reports::svc::toDate(value(name));
    return d ? d->date() : QDate();
}

QString dateText(const QDate& d)
{
    // The zero date of an empty field prints as nothing.
    if (!d.isValid() || d <= QDate(1899, 12, 30))
        return QString();
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Pads first and marks afterwards. The marks are characters inside the string, so padding a marked
// text would count them and leave the printed cell too narrow.
QString field(const QVariant& value, int width)
{
    const QString text = value.typeId() == QMetaType::QDate ? dateText(value.toDate()) : common::toText(value);
    return reports::literal(common::padL(text, width));
}

// The bold codes stay outside the padded text for the same reason: they take up string length but
// no printed place.
QString boldCaption(const QString& text, int width)
{
    return gPrnSB + reports::literal(common::padL(text, width)) + gPrnEB;
}

namespace {

void message(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

// "March 2026-2027" style: the month of the day and its financial year, in
// which January to March belong to the year that began the April before.
QString monthOfFinancialYear(const QDate& day)
{
    // 15 February 2027 gives fy = 2026 and the text "February 2026-2027"; 1 April 2027 gives
    // "April 2027-2028".
    const int fy = day.month() < 4 ? day.year() - 1 : day.year();
    return QLocale(QLocale::English).monthName(day.month()) + QStringLiteral(" ") + QString::number(fy)
           + QStringLiteral("-") + QString::number(fy + 1);
}

}  // namespace

// Evaluation is a state of the printer, not of the line, so it is switched off again straight
// away; otherwise the next plain line would be evaluated too.
void Engine::print(const QString& line, bool dynamic)
{
    if (dynamic)
        pp->setdynamic(true);
    pp->printline(line);
    if (dynamic)
        pp->setdynamic(false);
}

// Settles which storepageset row the print reads, so it has to run before readLayout(). An order
// keeps a code the caller supplied, while for the other kinds the code is worked out anew and
// replaces whatever was there.
void Engine::chooseLayoutCode()
{
    const QString tc = call.tc.trimmed().toUpper();
    if (isOrder()) {
        if (call.layoutCode.trimmed().isEmpty()) {
            if (tc == QLatin1String("CS"))
                call.layoutCode = QStringLiteral("CH");
            else
                call.layoutCode = call.mainLayout ? QStringLiteral("O") : QStringLiteral("02");
        }
        return;
    }
    if (isPending()) {
        // Only the two pending document types have a layout of their own.
        const QString exact = call.tc.trimmed();
        // Compared as typed, without the upper-casing used for the other kinds: "PU" gives DO, but
        // "pu" gives an empty code, which readLayout() shows as "none" in its message.
        call.layoutCode = exact == QLatin1String("PU")   ? QStringLiteral("DO")
                          : exact == QLatin1String("PR") ? QStringLiteral("PR")
                                                         : QString();
        return;
    }
    // The main layout flag counts only when tc is neither CS nor PR: PU gives 01 with the flag and
    // 02 without it.
    if (tc == QLatin1String("CS"))
        call.layoutCode = QStringLiteral("CH");
    else if (tc == QLatin1String("PR"))
        call.layoutCode = QStringLiteral("PR");
    else
        call.layoutCode = call.mainLayout ? QStringLiteral("01") : QStringLiteral("02");
}

QString Engine::documentName() const
{
    switch (profile.kind) {
    case DocKind::Order:
        return QStringLiteral("purchase order");
    case DocKind::PurchaseReturn:
        return QStringLiteral("purchase return");
    case DocKind::PendingGrn:
        return call.tc.trimmed() == QLatin1String("PR") ? QStringLiteral("pending purchase return")
                                                         : QStringLiteral("pending goods receipt");
    default:
        return QStringLiteral("goods receipt");
    }
}

// Loads the layout row into the engine's settings. False means that this text print must stop,
// either because a layout is missing and the user has been told, or because another print has
// taken the document over; run() does not tell the two apart.
bool Engine::readLayout()
{
    if (isReceipt()) {
        db::Recordset check;
        check.open(QStringLiteral("select isWinPrint from storepageset where code = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {call.layoutCode});
        if (check.eof()) {
            // The laid-out receipt print makes its layout row from the defaults,
            // so a fresh database still prints a receipt awaiting approval.
            if (isPending()) {
                reports::DocPrintRequest req;
                req.docNo = call.billNo;
                req.tc = call.tc;
                req.preview = call.preview;
                // Once the other print has accepted the document this one has to end here, or the
                // same document would come out twice.
                if (reports::openDocPrint(QStringLiteral("first.printGrnCrystal"), req))
                    return false;
            }
            message(isPending() ? QStringLiteral("Please first set the Bill Settings of the %1 print (layout %2)")
                                      .arg(documentName(), call.layoutCode.isEmpty() ? QStringLiteral("none")
                                                                                    : call.layoutCode)
                                : QStringLiteral("Please first set the Bill Settings"));
            return false;
        }
        // A value that rounds to 1 sends the document to a Windows print. The text print stops in
        // either case, even when no opener takes the request.
        if (int(std::nearbyint(common::toDouble(check.value(QStringLiteral("isWinPrint"))))) == 1) {
            reports::DocPrintRequest req;
            req.docNo = call.billNo;
            req.tc = call.tc;
            req.preview = call.preview;
            // A pending document goes to the receipt's own laid-out print, the other kinds that
            // reach this point to the common bill print.
            const QString opener =
                isPending() ? QStringLiteral("first.printGrnCrystal") : QStringLiteral("cmnform.printBillCrystal");
            if (!reports::openDocPrint(opener, req))
                message(QStringLiteral("The Windows print of this document is not available in this version"));
            return false;
        }
    }
    layout.rs.open(QStringLiteral("select * from storepageset where code = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {call.layoutCode});
    if (!layout.present()) {
        // An order without its layout row gets the same clear answer as a bill.
        if (isReturn() || isPending())
            message(QStringLiteral("Printing Settings not done for the %1 print (layout %2).Please first set the "
                                   "printing settings using Utilities->Bill Setup")
                        .arg(documentName(), call.layoutCode));
        else
            message(QStringLiteral("Printing Settings not done.Please first set the printing settings using "
                                   "Utilities->Bill Setup"));
        return false;
    }
    const RowReader& l = layout;
    Items = l.whole(QStringLiteral("Items"));
    INVOICEAS = l.text(QStringLiteral("INVOICEAS"));
    paddr = l.whole(QStringLiteral("paddr"));
    showTotal = l.whole(QStringLiteral("showTotal"));
    showtotamt = l.num(QStringLiteral("showtotamt"));
    // A caption column that is null or absent falls back to the wording given here, so the heading
    // is not left without a text.
    showunitas = l.text(QStringLiteral("showunitas"), QStringLiteral("Unit"));
    showtotalas = l.text(QStringLiteral("showtotalas"), QStringLiteral("Total"));
    if (isReceipt()) {
        qtypackas = l.text(QStringLiteral("qtypackas"), QStringLiteral("Packets")).trimmed();
        showqpack = l.num(QStringLiteral("showqpack"));
    }
    tpas = l.text(QStringLiteral("tpas"));
    lrpas = l.text(QStringLiteral("lrpas"));
    wtas = l.text(QStringLiteral("wtas"));
    showdisamt = l.whole(QStringLiteral("showdisamt"));
    // Only the value 1 switches this on; a null, a 0 or any other number leaves it off. hidert and
    // hideamt follow the same rule.
    showtransdet = l.num(QStringLiteral("showtransdet")) == 1;
    transtp = l.whole(QStringLiteral("transtp"));
    printstyle = l.whole(QStringLiteral("printstyle"));
    // Has to come after the layout's own value has been read, because it replaces it. A negative
    // number means that nothing is forced; runStoreDocPrint() sets 3 for its second attempt.
    if (call.forcedPrintStyle >= 0)
        printstyle = call.forcedPrintStyle;
    narr = l.whole(QStringLiteral("narr"));
    showcodeas = l.text(QStringLiteral("showcodeas"), QStringLiteral("Item"));
    showdescas = l.text(QStringLiteral("showdescas"), QStringLiteral("Description"));
    showrateas = l.text(QStringLiteral("showrateas"), QStringLiteral("Rate"));
    hidert = l.num(QStringLiteral("hidert")) == 1;
    hideamt = l.num(QStringLiteral("hideamt")) == 1;
    showextraqty = l.num(QStringLiteral("showextraqty"));
    return true;
}

// Returns the printer to use and, if it had to create one, leaves the ownership in owned. A
// printer given by the caller comes back untouched: the layout's margins and page length are not
// applied to it, and owned stays as it was.
reports::PagePrinter* makeTextPrinter(const RowReader& layout, bool preview, reports::PagePrinter* given,
                                      std::unique_ptr<reports::PagePrinter>& owned, bool withBottomMargin)
{
    if (given)
        return given;
    if (preview)
        owned = reports::createReportWindow();
    // Reached for a direct print, and also for a preview when no report window could be created,
    // so a printer exists from here on.
    if (!owned)
        owned = std::make_unique<reports::printclass>();
    reports::PagePrinter* pp = owned.get();
    pp->sytop = layout.whole(QStringLiteral("tmargin"));
    pp->syleft = layout.whole(QStringLiteral("lmargin"));
    // Zero stands for "do not set": the printer then keeps its own bottom margin.
    const int bottom = withBottomMargin ? layout.whole(QStringLiteral("bottommargin")) : 0;
    // The bottom margin and skippage are set through the concrete classes, hence the casts. A
    // printer of some further class would get neither and would need a branch of its own here.
    if (auto* pc = dynamic_cast<reports::printclass*>(pp)) {
        if (bottom > 0)
            pc->setbottommargin(bottom);
        pc->skippage = true;
    } else if (auto* w = dynamic_cast<repwin*>(pp)) {
        if (bottom > 0)
            w->setbottommargin(bottom);
        w->skippage = true;
    }
    const int plength = layout.whole(QStringLiteral("plength"));
    // A page length of zero or less, which includes an empty column, leaves the printer's own
    // length in force.
    if (plength > 0)
        pp->setpagelen(plength);
    pp->PRINHEADER = false;
    return pp;
}

void Engine::makePrinter()
{
    pp = makeTextPrinter(layout, call.preview, call.givenPrinter, owned);
}

// Loads the document row and then the party row, since the party's code comes from acode in the
// document. For a return it also composes a line from prefix, suffix and pageWidth, so these must
// have their final values before the call.
void Engine::readHeader()
{
    // A table name cannot be bound as a parameter and is put into the text; runStoreDocPrint() has
    // checked it against its fixed lists before an engine exists. The number and tc are bound.
    header.rs.open(QStringLiteral("select * from %1 where billno = ? and tc = ?").arg(profile.headerTable),
                   *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {call.billNo, call.tc});
    userName = header.text(QStringLiteral("UserName"));
    storeDate = header.date(QStringLiteral("StoreDate"));
    if (isOrder() || isReturn()) {
        const QString th = header.text(QStringLiteral("taxhead")).trimmed();
        if (!th.isEmpty()) {
            const QString type = reports::svc::getFieldWhere(QStringLiteral("code"), th, QStringLiteral("stax"),
                                                             QStringLiteral("type"))
                                     .trimmed()
                                     .toUpper();
            // The type of the tax head decides the wording: C and L have their own captions, and
            // any other type, including an unknown head, prints as TAX.
            taxCaption = type == QLatin1String("C")   ? QStringLiteral("Central Sales Tax")
                         : type == QLatin1String("L") ? QStringLiteral("VAT")
                                                      : QStringLiteral("TAX");
            if (isReturn()) {
                // Only Y, in either case and with blanks ignored, counts as valid; an empty or
                // missing VFIT takes the "Not Valid" wording.
                const bool valid = header.text(QStringLiteral("VFIT")).trimmed().toUpper() == QLatin1String("Y");
                inputTaxText = valid ? QStringLiteral("Valid for Input Tax") : QStringLiteral("Not Valid for Input Tax");
                // The setting's own sentence becomes a separate centred line, while inputTaxText
                // above is the short text that returnBillHeads() puts on the tax line.
                const QString said = vqCOMMON::getTunVal(valid ? QStringLiteral("SYVITINVOIC")
                                                               : QStringLiteral("SYINVITINVO"))
                                         .trimmed();
                inputTaxLine = prefix + gPrnSB + reports::literal(common::padC(said, pageWidth)) + gPrnEB + suffix;
            }
        }
        if (isReturn())
            payableAt = vqCOMMON::getTunVal(QStringLiteral("SYPAYABLEAT"));
    }
    party.rs.open(QStringLiteral("select * from client where code = ?"), *gDbConnection, db::CursorType::Static,
                  db::LockType::ReadOnly, {header.text(QStringLiteral("acode"))});
}

// Opens the item rows in the order they will be printed: by sno when the layout's reptype is
// exactly S, otherwise by igrp. The sort column is chosen from two fixed names because it cannot
// be bound either.
bool Engine::openLines()
{
    const bool serial = layout.text(QStringLiteral("reptype")) == QLatin1String("S");
    lines.open(QStringLiteral("select * from %1 where billno = ? and tc = ? order by %2")
                   .arg(profile.lineTable, serial ? QStringLiteral("sno") : QStringLiteral("igrp")),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {call.billNo, call.tc});
    // Only the receipt kinds stop on a document without rows; the others return true with an empty
    // recordset.
    if (isReceipt() && lines.eof()) {
        message(QStringLiteral(" There is no indent"));
        return false;
    }
    return true;
}

// Prepares the heading lines about the document and the party as finished strings and prints
// nothing itself. Bills carry prefix and suffix inside each framed line, whereas for orders pre
// and suf are empty. A string left empty means that the document has no such line.
void Engine::composeParty()
{
    const bool bill = !isOrder();
    const QString pre = bill ? prefix : QString();
    const QString suf = bill ? suffix : QString();
    const QString tc = call.tc.trimmed().toUpper();
    // An order of type PE has these details blanked whatever its row holds, so the blocks below
    // that test for blank values skip them without asking for the type again.
    const bool pe = isOrder() && tc == QLatin1String("PE");
    auto P = [&](const QString& n) { return party.text(n); };
    auto H = [&](const QString& n) { return header.text(n); };
    const QString challanno = pe ? QString() : H(QStringLiteral("challanno"));
    const QDate challandate = pe ? QDate() : header.date(QStringLiteral("challandate"));
    const QString transport = pe ? QString() : H(QStringLiteral("TRANSPORT"));
    const QString girno = pe ? QString() : H(QStringLiteral("GIRNO"));
    const QString wt = pe ? QString() : H(QStringLiteral("wt"));

    // Purchase order numbers of a goods receipt, each once, in line order.
    QString poList;
    if (isReceipt() && tc == QLatin1String("PU")) {
        // This walk needs the item rows to be open already, which is why run() opens them before
        // this step for the kinds other than orders. openLines() has also made sure that a receipt
        // has at least one row.
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const QString no = common::toText(lines.value(QStringLiteral("ORDERNO"))).trimmed();
            if (no.isEmpty() || poList.contains(no, Qt::CaseInsensitive))
                continue;
            poList += poList.isEmpty() ? no : QStringLiteral(",") + no;
        }
        // Puts the cursor back on the first row; otherwise whatever reads the items next would
        // find itself at the end.
        lines.moveFirst();
    }

    if (isOrder()) {
        // The reference uses today's date, not the store date, so a reprint in another month shows
        // another reference. Order 123 printed on 10 February 2027 reads "DKT/123/February
        // 2026-2027".
        const QString ref = QStringLiteral("DKT/") + call.billNo.trimmed() + QStringLiteral("/")
                            + monthOfFinancialYear(reports::svc::now().date());
        docLine = boldCaption(INVOICEAS, 12) + field(ref, 33) + boldCaption(QStringLiteral("Date          :"), 15)
                  + field(storeDate, 12);
        const QString delivery = pe ? boldCaption(QStringLiteral("Delivery Date :"), 15)
                                          + field(header.date(QStringLiteral("dtdeliver")), 12)
                                    : common::spaces(25);
        nameLine = boldCaption(QStringLiteral("Name       :"), 12) + field(P(QStringLiteral("Name")), 33) + delivery;
    } else {
        // A return names the supplier's serial number and plain dates.
        const bool ret = isReturn();
        docLine = boldCaption(INVOICEAS, 12) + field(call.billNo, 29)
                  + (ret ? boldCaption(QStringLiteral("Date       :"), 12)
                         : boldCaption(QStringLiteral("G R N Date :"), 11))
                  + field(storeDate, 12);
        nameLine = boldCaption(ret ? QStringLiteral("Name      :") : QStringLiteral("Name       :"), 12)
                   + field(P(QStringLiteral("Name")), 50);
        supBillLine = boldCaption(ret ? QStringLiteral("Supp.Sr.No.     :") : QStringLiteral("Bill No.        :"), 17)
                      + field(H(QStringLiteral("pbillno")), 24)
                      + (ret ? boldCaption(QStringLiteral("Date       :"), 12)
                             : boldCaption(QStringLiteral("Bill Date       :"), 17))
                      + field(header.date(QStringLiteral("bdate")), 12);
        gateLine = boldCaption(QStringLiteral("Gate Entry No.  :"), 17) + field(H(QStringLiteral("gateno")), 24)
                   + boldCaption(QStringLiteral("Gate Entry Date :"), 17)
                   + field(header.date(QStringLiteral("gentrydt")), 12);
    }

    // Address lines without their frame; the frame goes on at the end.
    QString a[3];
    const QString addrs[3] = {P(QStringLiteral("addr1")), P(QStringLiteral("addr2")), P(QStringLiteral("addr3"))};
    // Each address line is 12 + 34 + 1 = 47 places wide. The transport items and the tail helper
    // below rely on that figure, so a changed width here must be changed there as well.
    if (paddr == 1) {
        if (!addrs[0].trimmed().isEmpty())
            a[0] = boldCaption(QStringLiteral("Address    :"), 12) + field(addrs[0], 34) + QStringLiteral(" ");
        if (!addrs[1].trimmed().isEmpty())
            a[1] = common::spaces(12) + field(addrs[1], 34) + QStringLiteral(" ");
        if (!addrs[2].trimmed().isEmpty())
            a[2] = gPrnSB + common::spaces(12) + gPrnEB + field(addrs[2], 34) + QStringLiteral(" ");
        if (showtransdet && transtp == 1 && !isPending()) {
            const QString vals[3] = {transport, girno, wt};
            const QString caps[3] = {tpas, lrpas, wtas};
            for (int i = 0; i < 3; ++i) {
                if (vals[i].trimmed().isEmpty())
                    continue;
                // Item i shares the row of address line i. Where that address line is empty, 47
                // blanks keep the item in its column.
                const QString base = a[i].isEmpty() ? common::spaces(47) : a[i];
                a[i] = base + boldCaption(caps[i], 12) + QStringLiteral(" ") + field(vals[i], 15);
            }
        }
    }
    // The transport item of a merged line: what stands after the 47 places.
    auto tail = [](const QString& line) {
        const QString plain = reports::stripLiteralMarks(QString(line).remove(gPrnSB).remove(gPrnEB));
        return plain.size() > 47 ? line.mid(line.size() - (plain.size() - 47)) : QString();
    };
    QString tax[4];   // CST, DL, LST, TIN
    const QString nums[4] = {P(QStringLiteral("CSTNO")), P(QStringLiteral("druglicno")), P(QStringLiteral("LSTNO")),
                             P(QStringLiteral("TINNO"))};
    const QString caps[4] = {QStringLiteral("CST NO.    :"),
                             isOrder() ? QStringLiteral("DL NO.     :") : QStringLiteral("DL NO.    :"),
                             QStringLiteral("LST NO.    :"), QStringLiteral("TIN NO.    :")};
    // Says whether the second and third address rows are taken. Free ones are filled with
    // registration numbers below, which saves rows on the page.
    bool used2 = !addrs[1].trimmed().isEmpty();
    bool used3 = !addrs[2].trimmed().isEmpty();
    bool framed[3] = {false, false, false};
    // CST, DL and LST take the second row if it is free and the third otherwise; TIN may use only
    // the third. With both rows free and all four numbers present, CST goes to the second row, DL
    // to the third, and LST and TIN get lines of their own.
    for (int i = 0; i < 4; ++i) {
        if (nums[i].trimmed().isEmpty())
            continue;
        const QString line = boldCaption(caps[i], 12) + field(nums[i], 35);
        int into = -1;
        if (i < 3 && !used2)
            into = 1;
        else if (!used3)
            into = 2;
        if (into < 0) {
            tax[i] = pre + line + suf;
            continue;
        }
        const QString rest = tail(a[into]);
        a[into] = bill ? pre + line + pre + rest + suf : line + rest;
        // Remembers that this row already has its frame, so the closing loop does not add prefix
        // and suffix a second time.
        framed[into] = true;
        (into == 1 ? used2 : used3) = true;
    }
    // An empty row stays empty instead of turning into a bare frame, so it can still be recognised
    // as absent.
    for (int i = 0; i < 3; ++i)
        addr[i] = a[i].isEmpty() || framed[i] ? a[i] : pre + a[i] + suf;
    // Bills only: the fourth address line and the pin share one row, printed if either has a
    // value. The 12 leading blanks bring the text under the address above.
    if (bill && paddr == 1
        && (!P(QStringLiteral("ADDR4")).trimmed().isEmpty() || !P(QStringLiteral("pin")).trimmed().isEmpty()))
        addr[3] = pre
                  + field(common::spaces(12) + P(QStringLiteral("ADDR4")).trimmed() + QStringLiteral(" ")
                              + P(QStringLiteral("pin")),
                          60)
                  + suf;
    cstLine = tax[0];
    dlLine = tax[1];
    lstLine = tax[2];
    tinLine = tax[3];

    if (!challanno.trimmed().isEmpty() && !isPending())
        challanLine = pre + boldCaption(QStringLiteral("Challan    :"), 12) + field(challanno, 10)
                      + boldCaption(QStringLiteral("Date :"), 8) + field(challandate, isOrder() ? 12 : 11) + suf;
    if (isOrder() && !pe) {
        const QString orderNo = H(QStringLiteral("ORDERNO")).trimmed();
        if (!orderNo.isEmpty()) {
            const QDate od = header.date(QStringLiteral("OrderDate"));
            // A date up to and including 1 January 1910 is treated as not entered, and the order
            // number is then printed without "dated.".
            const QString odText = od.isValid() && od > QDate(1910, 1, 1) ? dateText(od) : QString();
            orderLine = boldCaption(QStringLiteral("Order No   :"), 12) + reports::literal(orderNo);
            if (!odText.trimmed().isEmpty())
                orderLine += QStringLiteral(" dated. ") + odText.trimmed();
        }
    }
    if (isReturn()) {
        // The order reference names the month and financial year of the print.
        const QString orderNo = H(QStringLiteral("ORDERNO")).trimmed();
        if (!orderNo.isEmpty()) {
            const QString ref = QStringLiteral("KUV/") + orderNo + QStringLiteral("/")
                                + monthOfFinancialYear(reports::svc::now().date());
            orderLine = pre + boldCaption(QStringLiteral("Order No   :"), 12) + reports::literal(ref) + suf;
        }
    }
    // A comma in the list means several orders and chooses the plural caption; both captions fill
    // the same 12 places.
    if (isReceipt() && tc == QLatin1String("PU") && !poList.trimmed().isEmpty())
        poLine = pre
                 + boldCaption(poList.contains(QLatin1Char(',')) ? QStringLiteral("PO Nos.    :")
                                                                  : QStringLiteral("PO No.     :"),
                               12)
                 + field(poList, 60) + suf;
    // Needs the setting switched on (it counts as N when absent) and a document of type SA. It
    // gathers the number of each CS document that names this bill in OURBILLNO, so one bill can
    // stand against several challans, listed with commas.
    if (common::isYes(vqCOMMON::getTunVal(QStringLiteral("SYISCHBASE"), QStringLiteral("N")))
        && tc == QLatin1String("SA") && !isPending()) {
        db::Recordset ch;
        ch.open(QStringLiteral("select billno from %1 where OURBILLNO = ? and TC = 'CS'").arg(profile.headerTable),
                *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {call.billNo});
        QStringList nos;
        for (; !ch.eof(); ch.moveNext())
            nos << common::toText(ch.value(0)).trimmed();
        if (!nos.isEmpty())
            againstChallanLine = pre + boldCaption(QStringLiteral("Against Challan  :"), 18)
                                 + reports::literal(nos.join(QLatin1Char(','))) + suf;
    }
}

// Runs the whole print in a fixed order, each step using what the earlier ones left in the engine:
// code, layout, printer, header, lines, texts, columns, pages. A false from a checked step ends
// the run at once, and runStoreDocPrint() then looks at retryCompressed.
bool Engine::run()
{
    chooseLayoutCode();
    if (!readLayout())
        return false;
    makePrinter();
    if (!isOrder())
        printStyle();
    readHeader();
    // Bills need their rows before composeParty(), which reads the purchase order numbers from
    // them. An order opens its rows afterwards, and the result is not checked there, so an order
    // without items goes on to the column plan.
    if (!isOrder() && !openLines())
        return false;
    composeParty();
    if (isOrder())
        openLines();
    if (!columnPlan())
        return false;
    if (!pageFrame())
        return false;
    lineBody();
    closingBlock();
    // Comes last on purpose: a run that stops earlier still owns its window, which then goes away
    // with the engine instead of staying on screen half filled.
    keepPreview(owned);
    return true;
}

}  // namespace detail

// The printer counts only together with its flag: with useGivenPrinter false a pointer passed
// along is dropped and the engine creates its own. The layout code and the forced style keep their
// defaults.
PrintCall makePrintCall(const QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                        const QString& tc, bool mainLayout)
{
    PrintCall call;
    call.billNo = billNo;
    call.tc = tc;
    call.preview = preview;
    call.givenPrinter = useGivenPrinter ? givenPrinter : nullptr;
    call.mainLayout = mainLayout;
    return call;
}

// Gives true only when a run reached its end. False covers refused table names, a missing layout
// and a document passed on to another print alike.
bool runStoreDocPrint(const DocProfile& profile, PrintCall& call)
{
    // The engine builds its queries with these names, so a table not listed here is refused before
    // any query runs, without a message. A new kind of document needs its tables added to both
    // lists. The two names are checked separately, not as a pair.
    static const QStringList kHeaders = {QStringLiteral("orderm"), QStringLiteral("docorder"),
                                         QStringLiteral("storebill"), QStringLiteral("VQStore_SBillDoc")};
    static const QStringList kLines = {QStringLiteral("ordertr"), QStringLiteral("docordertr"),
                                       QStringLiteral("storebilltr"), QStringLiteral("VQStore_SbillDoctr")};
    if (!kHeaders.contains(profile.headerTable, Qt::CaseInsensitive)
        || !kLines.contains(profile.lineTable, Qt::CaseInsensitive))
        return false;
    detail::Engine e(profile, call);
    if (e.run())
        return true;
    if (!e.retryCompressed)
        return false;
    // The user took the compressed print: this job only, the layout stays.
    call.forcedPrintStyle = 3;
    // A fresh engine starts without the lines and columns the first one had already built. Its own
    // retryCompressed is not looked at, so there are at most two runs.
    detail::Engine again(profile, call);
    return again.run();
}

}  // namespace textprint

namespace first {

void printOrderDocument(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                        const QString& tc, bool mainLayout, const QString& headerTable, const QString& lineTable,
                        QString& layoutCode)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, useGivenPrinter, givenPrinter, tc, mainLayout);
    // An order is the one kind that respects a code given by the caller. It is copied back after
    // the run, so the caller's variable ends up with the code held in the call.
    call.layoutCode = layoutCode;
    textprint::runStoreDocPrint({textprint::DocKind::Order, headerTable, lineTable}, call);
    layoutCode = call.layoutCode;
}

void printPurchaseBill(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                       const QString& tc, bool mainLayout)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, useGivenPrinter, givenPrinter, tc, mainLayout);
    textprint::runStoreDocPrint({textprint::DocKind::PurchaseBill, QStringLiteral("storebill"),
                                 QStringLiteral("storebilltr")},
                                call);
}

}  // namespace first

namespace first {

// Reads the same two tables as a purchase bill; only the kind differs, and it is the kind that
// brings in the return's captions, its tax wording and its messages.
void printPurchaseReturn(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                         const QString& tc, bool mainLayout)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, useGivenPrinter, givenPrinter, tc, mainLayout);
    textprint::runStoreDocPrint({textprint::DocKind::PurchaseReturn, QStringLiteral("storebill"),
                                 QStringLiteral("storebilltr")},
                                call);
}

// Pending documents live in their own pair of tables.
void printGrnDocument(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                      const QString& tc)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, useGivenPrinter, givenPrinter, tc);
    textprint::runStoreDocPrint({textprint::DocKind::PendingGrn, QStringLiteral("VQStore_SBillDoc"),
                                 QStringLiteral("VQStore_SbillDoctr")},
                                call);
}

}  // namespace first
