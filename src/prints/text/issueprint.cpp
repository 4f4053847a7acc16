// Department, job-work, store and patient issue prints: entry, layout,
// header, party, heading lines and the column plan.
#include "prints/text/issueprint.h"
#include "prints/text/issueprint_p.h"
#include "prints/text/repwin.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "patient/bills/billlines.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/lookups.h"
#include "prints/text/register_textprint.h"
#include "reports/DocPrintOpeners.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/printclass.h"

#include <cmath>

namespace textprint {

namespace detail {

namespace {

void message(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

}  // namespace

// The padding is the larger of the field and the text, so nothing is cut: "Patient No:" (11
// characters) in a field of 14 gets three blanks, while "Department       :" (18) in a field of 12
// takes 18 and moves what follows six places to the right.
QString wholeLabel(const QString& text, int width)
{
    return gPrnSB + reports::literal(common::padL(text, std::max(width, int(text.size())))) + gPrnEB;
}

// Matching ignores outer blanks and letter case, unlike chooseIssueLayout, so a message can still
// name a document whose code found no layout: " di" gives "Issue to Department". A code outside
// the table is quoted back without its outer blanks.
QString documentTypeName(const QString& tc)
{
    static const std::pair<const char*, const char*> names[] = {
        {"DI", "Issue to Department"},  {"DR", "Receipt from Department"},    {"FI", "Issue to Job Work"},
        {"JR", "Receipt from Job Work"}, {"IP", "Issue to Indoor Patients"}, {"RR", "Return From Indoor Patients"},
        {"SI", "Issue to Store"},        {"RS", "Received from Store"},      {"CS", "Cash Sale"},
        {"PU", "Goods Receipt"},         {"PE", "Purchase Order"},           {"SO", "Sale Order"},
        {"SR", "Sale Return"},           {"PR", "Purchase Return"},          {"SA", "Sale"},
        {"FR", "Receipt from Factory"},  {"IA", "Issue for Assembling"}};
    for (const auto& [code, name] : names)
        if (tc.trimmed().toUpper() == QLatin1String(code))
            return QString::fromLatin1(name);
    return QStringLiteral("transaction code '%1'").arg(tc.trimmed());
}

// An empty result means that the document has no layout. runIssue does not test for it;
// windowsPrintCheck looks the code up next, gets "no row" and ends the print with a message.
QString IssueEngine::chooseIssueLayout() const
{
    // Exact codes: a code in small letters has no layout.
    const QString& tc = call.tc;
    // The same transaction code reads a different row by kind: FI uses row JI as a department
    // print but row FI as a store print, and IP uses IIP or IP.
    if (!store()) {
        if (tc == QLatin1String("FI")) return QStringLiteral("JI");
        if (tc == QLatin1String("JR") || tc == QLatin1String("DI") || tc == QLatin1String("DR")) return tc;
        if (tc == QLatin1String("IP")) return QStringLiteral("IIP");
        return QString();
    }
    if (tc == QLatin1String("CS")) return QStringLiteral("CH");
    // SA is the one code with two layouts, picked by mainLayout, so a second layout needs its own
    // row in storepageset.
    if (tc == QLatin1String("SA")) return call.mainLayout ? QStringLiteral("01") : QStringLiteral("02");
    static const QStringList same = {"PU", "PE", "SO", "SR", "PR", "RR", "IP", "SI", "FI", "JR", "DI", "DR", "RS",
                                     "FR", "IA"};
    return same.contains(tc) ? tc : QString();
}

// The result depends on the transaction code alone, not on the layout the text print would read,
// so the two can differ: a sale printed with layout 02 is still sent to layout 01, and an FI of
// the store kind goes to JI. windowsPrintCheck compares the two codes for this reason.
LaidRoute laidRouteFor(const QString& tc)
{
    // Job-work, department and patient issues are laid out by the issue and
    // receipt print under its own layout codes; store issues, receipts from
    // stores, patient returns and the other codes by the job-work print,
    // which keeps the transaction code as its layout code.
    if (tc == QLatin1String("FI")) return {QStringLiteral("first.printIssueReceiptCrystal"), QStringLiteral("JI")};
    if (tc == QLatin1String("IP")) return {QStringLiteral("first.printIssueReceiptCrystal"), QStringLiteral("IIP")};
    if (tc == QLatin1String("JR") || tc == QLatin1String("DI") || tc == QLatin1String("DR"))
        return {QStringLiteral("first.printIssueReceiptCrystal"), tc};
    if (tc == QLatin1String("CS")) return {QStringLiteral("first.printJobWorkCrystal"), QStringLiteral("CH")};
    if (tc == QLatin1String("SA")) return {QStringLiteral("first.printJobWorkCrystal"), QStringLiteral("01")};
    static const QStringList same = {"PU", "PE", "SO", "SR", "PR", "RR", "SI", "RS", "FR", "IA"};
    // A code outside all these cases still gets a routine but an empty layout code, which
    // winPrintSwitch reports as having no row.
    return {QStringLiteral("first.printJobWorkCrystal"), same.contains(tc) ? tc : QString()};
}

namespace {

// The Windows-print switch of a layout row: 1 on, 0 off, -1 no row.
int winPrintSwitch(const QString& code)
{
    // Answered without a query, so that a row stored under a blank code cannot be taken for the
    // layout of an unknown document.
    if (code.isEmpty())
        return -1;
    db::Recordset check;
    check.open(QStringLiteral("select isWinPrint from storepageset where code = ?"), *gDbConnection,
               db::CursorType::Static, db::LockType::ReadOnly, {code});
    if (check.eof())
        return -1;
    // The number is rounded before the comparison, so 0.9999 counts as 1. Any other number, such
    // as 2, counts as off and not as missing; callers rely on that difference to tell "print as
    // text" from "settings not done".
    return int(std::nearbyint(common::toDouble(check.value(QStringLiteral("isWinPrint"))))) == 1 ? 1 : 0;
}

}  // namespace

// True means that the text print goes on. False covers both other endings: the document went to
// the Windows print, or a message was shown. A false from runIssue is therefore no proof that
// nothing was printed. call.layoutCode must be set beforehand.
bool IssueEngine::windowsPrintCheck()
{
    const int own = winPrintSwitch(call.layoutCode);
    if (own == -1) {
        message(QStringLiteral("Please first set the Bill Settings for %1 (layout '%2')")
                    .arg(documentTypeName(call.tc), call.layoutCode));
        return false;
    }
    // The row exists but its switch is off, which is the ordinary way on to the text print.
    if (own != 1)
        return true;
    // Each document goes to the laid-out print of its own kind, which lays
    // it out with its own layout row; without that row it would print with
    // no columns, so the user is told which layout to set instead.
    const LaidRoute route = store() ? laidRouteFor(call.tc)
                                    : LaidRoute{QStringLiteral("first.printIssueReceiptCrystal"), call.layoutCode};
    // Department documents are routed with their own layout code, so this test can hold only for
    // the store kind. Example: FI with row FI switched on also needs a row JI. It is enough that
    // the second row exists; its own switch may be off.
    if (route.layoutCode != call.layoutCode && winPrintSwitch(route.layoutCode) == -1) {
        message(QStringLiteral("The Windows print of %1 uses the layout '%2'. Please first set it using "
                               "Utilities->Bill Setup")
                    .arg(documentTypeName(call.tc), route.layoutCode));
        return false;
    }
    // The request carries no layout code. The routed code served the check above, and the laid-out
    // print finds its layout from the document type itself.
    reports::DocPrintRequest req;
    req.docNo = call.billNo;
    req.tc = call.tc;
    req.preview = call.preview;
    if (!reports::openDocPrint(route.routine, req))
        message(QStringLiteral("The Windows print of this document is not available in this version"));
    return false;
}

// Copies the layout row into the members that the column plan and the heading read, so it comes
// before both. windowsPrintCheck has already found the same row; the message here covers a row
// that has gone between the two queries.
bool IssueEngine::readIssueLayout()
{
    layout.rs.open(QStringLiteral("select * from storepageset where code = ?"), *gDbConnection,
                   db::CursorType::Static, db::LockType::ReadOnly, {call.layoutCode});
    if (!layout.present()) {
        message(QStringLiteral("Printing Settings not done for %1 (layout '%2').Please first set the printing "
                               "settings using Utilities->Bill Setup")
                    .arg(documentTypeName(call.tc), call.layoutCode));
        return false;
    }
    const RowReader& l = layout;
    auto text = [&](const char* name, const char* def) { return l.text(QString::fromLatin1(name), QString::fromLatin1(def)); };
    Items = l.whole(QStringLiteral("Items"));
    INVOICEAS = l.text(QStringLiteral("INVOICEAS"));
    paddr = l.whole(QStringLiteral("paddr"));
    showTotal = l.whole(QStringLiteral("showTotal"));
    showtotamt = l.num(QStringLiteral("showtotamt"));
    showunitas = text("showunitas", "Unit");
    showtotalas = text("showtotalas", "Total");
    tpas = l.text(QStringLiteral("tpas"));
    lrpas = l.text(QStringLiteral("lrpas"));
    wtas = l.text(QStringLiteral("wtas"));
    showdisamt = l.whole(QStringLiteral("showdisamt"));
    showtransdet = l.num(QStringLiteral("showtransdet")) == 1;
    transtp = l.whole(QStringLiteral("transtp"));
    // A forced style beats the stored one. A negative value leaves the choice to the layout;
    // runIssuePrint sets 3 for its second attempt, which issueColumns takes as the wide style for
    // the store kind.
    printstyle = call.forcedPrintStyle >= 0 ? call.forcedPrintStyle : l.whole(QStringLiteral("printstyle"));
    narr = l.whole(QStringLiteral("narr"));
    showcodeas = text("showcodeas", "Item");
    showdescas = text("showdescas", "Description");
    showrateas = text("showrateas", "Rate");
    hidert = l.num(QStringLiteral("hidert")) == 1;
    hideamt = l.num(QStringLiteral("hideamt")) == 1;
    showextraqty = l.num(QStringLiteral("showextraqty"));
    // Department prints leave these members empty and codeLength at 0, and issueColumns gives them
    // fixed captions and a code column of 15. New code that reads these members has to test
    // store() as well.
    if (store()) {
        gatePassFlag = l.text(QStringLiteral("prntgatepass"));
        showqtyas = text("showqtyas", "qty");
        groupas = text("groupas", "Group").trimmed();
        disamtas = text("disamtas", "Discount Amt").trimmed();
        batchas = text("batchas", "Batch").trimmed();
        qty2as = text("qty2as", "qty2").trimmed();
        qtypackas = text("qtypackas", "qty/pack").trimmed();
        taxpas = text("taxpas", "tax%").trimmed();
        expiryas = text("expiryas", "expiry date").trimmed();
        addpas = text("addpas", "add%").trimmed();
        // The width of the item codes, measured here on the code without
        // its trailing blanks so that every database gives the same.
        db::Recordset codes;
        codes.open(QStringLiteral("select code from MediMast order by code"), *gDbConnection, db::CursorType::Static,
                   db::LockType::ReadOnly);
        // The first code in sort order sets the width: "AB012  " loses its blanks and gives 5, so
        // the code column becomes 6 wide. With no items codeLength stays 0 and the column is 1
        // wide.
        if (!codes.eof()) {
            QString code = common::toText(codes.value(0));
            while (code.endsWith(QLatin1Char(' ')))
                code.chop(1);
            codeLength = int(code.size());
        }
    }
    return true;
}

// Runs after printStyle in runIssue, because prefix, suffix and pageWidth are already used here to
// build a finished line. Without a header row it stops early and the tax texts and party name stay
// empty, yet the heading is still composed.
void IssueEngine::readIssueHeader()
{
    readHeader();   // header row, date, user name; the client row by acode
    const RowReader& h = header;
    if (store())
        payableAt = vqCOMMON::getTunVal(QStringLiteral("SYPAYABLEAT"));
    if (!h.present())
        return;
    const QString th = h.text(QStringLiteral("taxhead"));
    // The wording follows the type of the tax, not its code: C gives "Central Sales Tax" and L
    // gives "VAT". A store print with syvatenable not set to yes shows the tax's own name for L
    // instead. Any other type, including an empty one, becomes "TAX".
    if (!th.trimmed().isEmpty()) {
        const QString type =
            reports::svc::getFieldWhere(QStringLiteral("code"), th, QStringLiteral("stax"), QStringLiteral("type"))
                .trimmed()
                .toUpper();
        if (type == QLatin1String("C"))
            taxHeadText = QStringLiteral("Central Sales Tax");
        else if (type != QLatin1String("L"))
            taxHeadText = QStringLiteral("TAX");
        else if (!store() || common::isYes(vqCOMMON::getTunVal(QStringLiteral("syvatenable"), QStringLiteral("Y"))))
            taxHeadText = QStringLiteral("VAT");
        else
            taxHeadText = common::getFieldByCode(th, QStringLiteral("stax"), nullptr, QStringLiteral("name")).trimmed();
        if (!store()) {
            // Just a Y, in either letter case, counts as valid; a blank field counts as not valid.
            // The flag picks the fixed text and also which of two settings supplies the centred
            // line.
            const bool valid = h.text(QStringLiteral("VFIT")).trimmed().toUpper() == QLatin1String("Y");
            inputTaxText = valid ? QStringLiteral("Valid for Input Tax") : QStringLiteral("Not Valid for Input Tax");
            const QString setting =
                vqCOMMON::getTunVal(valid ? QStringLiteral("SYVITINVOIC") : QStringLiteral("SYINVITINVO")).trimmed();
            inputTaxLine = prefix + gPrnSB + reports::literal(common::padC(setting, pageWidth)) + gPrnEB + suffix;
        }
    }
    if (!store()) {
        // The party of a department document is the department (or job account).
        partyName = common::getFieldByCode(h.text(QStringLiteral("acode")), QStringLiteral("department"));
        // Department documents end here, so the patient, store and client lookups below run for
        // the store kind alone.
        return;
    }
    const QString tc = call.tc.trimmed().toUpper();
    if (tc == QLatin1String("IP") || tc == QLatin1String("RR")) {
        const QString patno = h.text(QStringLiteral("patno"));
        db::Recordset p;
        // The condition on bills.patno drops patients without a matching bill, so the left join
        // works as an inner one. If several rows match, the first one returned is used.
        p.open(QStringLiteral("select patient.code from patient left join bills on bills.pcode = patient.code "
                              "where bills.patno = ?"),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {patno});
        if (!p.eof()) {
            partyName = reports::svc::getFieldWhere(QStringLiteral("code"), p.value(0), QStringLiteral("patient"),
                                                    QStringLiteral("name"));
            const QString ward = vqCOMMON::getPatientRoom(patno);
            wardLine = wholeLabel(QStringLiteral("Ward No    :"), 12) + field(ward, 32)
                       + wholeLabel(QStringLiteral("Patient No:"), 14) + field(patno.trimmed(), 15);
        } else {
            // Without a patient row the ward is blank, but the number from the header still
            // prints. The fields are the same 12, 32, 14 and 15 as above, so the line keeps its
            // shape.
            wardLine = wholeLabel(QStringLiteral("Ward No    :"), 12) + field(QString(), 32)
                       + wholeLabel(QStringLiteral("Patient No:"), 14) + field(patno.trimmed(), 15);
        }
    } else if (tc == QLatin1String("SI") || tc == QLatin1String("RS")) {
        db::Recordset s;
        // The store comes from gcode, not from acode as for the other parties. If it is not found
        // the name stays empty and printing goes on.
        s.open(QStringLiteral("select name from VqStore where code = ?"), *gDbConnection, db::CursorType::Static,
               db::LockType::ReadOnly, {h.text(QStringLiteral("gcode"))});
        if (!s.eof())
            partyName = common::toText(s.value(0));
    } else {
        // The remaining types, such as SA or FI, have a client, whose row readHeader opened by
        // acode.
        partyName = party.text(QStringLiteral("Name"));
    }
}

// Turns the values of readIssueHeader into finished lines, so it must follow that method.
// Department documents need just the number, name and indent lines and return early; the rest go
// on to the address, ward, issue, user and title lines.
void IssueEngine::composeHeading()
{
    const QString tc = call.tc.trimmed().toUpper();
    if (!store()) {
        docLine = boldCaption(INVOICEAS, 12) + field(call.billNo, 35) + boldCaption(QStringLiteral("Date   :"), 8)
                  + field(storeDate, 15);
        nameLine = wholeLabel(QStringLiteral("Department       :"), 12) + field(partyName, 50);
        if (call.tc == QLatin1String("DI"))
            indentLine = wholeLabel(QStringLiteral("Indented By      :"), 12)
                         + field(header.text(QStringLiteral("pbillno")), 50);
        return;
    }
    // Patient and store documents have no client: no address or numbers.
    const bool client = !(tc == QLatin1String("IP") || tc == QLatin1String("RR") || tc == QLatin1String("SI")
                          || tc == QLatin1String("RS"));
    // Closed before composeParty runs, so that a client row found under the same acode cannot put
    // its address on a patient or store document. The printed name is not lost, since partyName is
    // already filled.
    if (!client)
        party.rs.close();
    composeParty();   // address lines with transport details and registration numbers
    // The fourth address line is dropped on these prints. The clearing has to follow composeParty,
    // which fills the lines.
    addr[3].clear();
    docLine = boldCaption(INVOICEAS, 12) + field(call.billNo, 35) + boldCaption(QStringLiteral("Date   :"), 8)
              + field(storeDate, 15);
    nameLine = boldCaption(QStringLiteral("Name       :"), 12) + field(partyName, 50);
    if (tc != QLatin1String("IP") && tc != QLatin1String("RR"))
        wardLine.clear();
    const QString issueNo = header.text(QStringLiteral("IssueNo"));
    if (tc == QLatin1String("RS") && !issueNo.trimmed().isEmpty())
        issueLine = wholeLabel(QStringLiteral("Issue No.    :"), 12) + field(issueNo, 20);
    const QString creator = header.text(QStringLiteral("CREATIONUSER"));
    if (!creator.trimmed().isEmpty())
        creatorLine = wholeLabel(QStringLiteral("Create By :"), 12) + field(creator, 32);
    // Appended, so both users share one line when both are known: 12 + 32 + 14 + 15 = 73
    // characters. Without a creator the line simply begins with "Modified By:".
    if (!userName.trimmed().isEmpty())
        creatorLine += wholeLabel(QStringLiteral("Modified By:"), 14) + field(userName, 15);
    static const std::pair<const char*, const char*> titles[] = {
        {"SR", "Sale Return"},  {"PR", "Purchase Return"}, {"IP", "Issue to Indoor Patients"},
        {"RR", "Return From Indoor Patients"}, {"SI", "Issue to Store"}, {"RS", "Received from Store"}};
    // Compared with the code exactly as passed in, not with the trimmed capitals used above. Types
    // outside the table, such as FI or SA, leave titleLine empty.
    for (const auto& [code, title] : titles)
        if (call.tc == QLatin1String(code))
            titleLine = prefix + gPrnSB + common::padC(QString::fromLatin1(title), pageWidth) + gPrnEB + suffix;
}

// Works in two passes. Widths come first, with the description taking what the other columns
// leave; then the columns are put in the order of the layout and the caption line is built from
// them. Captions made before placeColumns would not follow that order.
bool IssueEngine::issueColumns()
{
    const RowReader& l = layout;
    // Comes first because noDiscount, read below, decides whether the two discount columns appear
    // at all.
    findDiscounts();

    // The two kinds ask different fields for the wide form: the store kind the print style, which
    // a second attempt can force, the department kind the pcompress switch. It widens the unit
    // column from 5 to 15 and the additional one from 5 to 10.
    const bool wide = store() ? printstyle == 3 : l.whole(QStringLiteral("pcompress")) == 1;
    int desc = descBase;
    expShown = layoutOn("ExpiryDt");
    batchShown = layoutOn("BatchNo");
    // The last two numbers are the change to the description width when the column is shown and
    // when it is hidden. In a department print, expiry and batch shown (-6 and -7) with the group
    // hidden (+9) leave the description 4 narrower than descBase. Changing a column's width means
    // changing these numbers with it.
    sizeColumn(desc, QStringLiteral("expiry date"), expShown, store() ? 10 : 6, store() ? -10 : -6, 0);
    sizeColumn(desc, QStringLiteral("batch"), batchShown, 7, -7, 0);
    sizeColumn(desc, QStringLiteral("group"), layoutOn("pgroup"), 8, 0, 9);
    sizeColumn(desc, QStringLiteral("QTY2"), layoutOn("showqty2"), 4, -5, 0);
    sizeColumn(desc, QStringLiteral("add%"), layoutOn("showaddp"), 4, -5, 0);
    sizeColumn(desc, QStringLiteral("tax%"), layoutOn("showtaxp"), 4, -5, 0);
    sizeColumn(desc, QStringLiteral("QTY/PACK"), layoutOn("showqpack"), 8, -6, 0);
    sizeColumn(desc, QStringLiteral("sno"), layoutOn("PSNO"), 3, 0, 4);
    // Hiding the code gives back its width and one separator: with codeLength 5 the column is 6
    // wide and the description gains 7.
    if (store())
        sizeColumn(desc, QStringLiteral("icode"), layoutOn("picode"), codeLength + 1, 0, codeLength + 2);
    else
        sizeColumn(desc, QStringLiteral("icode"), layoutOn("picode"), 15, 0, 16);
    sizeColumn(desc, QStringLiteral("unit"), layoutOn("punit"), wide ? 15 : 5, 0, 6);
    // There are three cases: shown, no change; switched on in a document without discounts, the 5
    // characters and a separator go to the description; switched off, no change.
    sizeColumn(desc, QStringLiteral("discount %"), layoutOn("pdis") && !noDiscount, 5, 0, layoutOn("pdis") && noDiscount ? 6 : 0);
    sizeColumn(desc, QStringLiteral("discount amt"), showdisamt == 1 && !noDiscount, 6, -7, 0);
    const int addW = wide ? 10 : 5;
    sizeColumn(desc, QStringLiteral("additional"), layoutOn("additional"), addW, -(addW + 1), 0);

    fixedColumns(desc, QStringLiteral(" ") + sep);
    // Stops the run before a page frame is built. runIssuePrint then looks at retryCompressed to
    // decide on a second attempt.
    if (!setDescriptionWidth(desc))
        return false;

    // These keys must be spelled as in the sizeColumn calls above and the caption tests below,
    // capitals included, or a column loses its width or its caption.
    static const QStringList keys = {"icode", "sno", "qty", "description", "amount", "unit", "group", "discount %",
                                     "discount amt", "additional", "expiry date", "batch", "rate", "QTY2",
                                     "QTY/PACK", "add%", "tax%"};
    // Codes are kept in capitals; only the tax column matches in any case.
    placeColumns(call.layoutCode, pageWidth, keys, [](const QString& k, const QString& code) {
        // A stored code "EXPIRY DATE" finds the key "expiry date", but "Expiry Date" does not;
        // "Tax%" and "TAX%" both find the tax column.
        return k == QLatin1String("tax%") ? code.toUpper() == QLatin1String("TAX%") : code == k.toUpper();
    });

    const QString addCaption = vqCOMMON::getTunVal(QStringLiteral("syimaddfl1")).trimmed();
    const bool S = store();
    captionLine.clear();
    // Captions pass through the same spacesets that hold the column widths and separators, so each
    // one stands over its own column. The types matter too: N for numbers, C for text.
    for (spaceset* s : plan) {
        const QString k = s->KeyStr;
        auto set = [&](const QString& caption, const char* type) {
            s->currval = caption;
            s->CURRTYPE = QString::fromLatin1(type);
            s->BOLD = true;
        };
        if (k == QLatin1String("sno")) set(QStringLiteral("Sno"), "N");
        else if (k == QLatin1String("icode")) set(showcodeas, "C");
        else if (k == QLatin1String("group")) set(S ? groupas : QStringLiteral("Group"), "C");
        else if (k == QLatin1String("amount")) set(QStringLiteral("Amount"), "N");
        else if (k == QLatin1String("expiry date")) set(S ? expiryas : QStringLiteral("Expiry"), "C");
        else if (k == QLatin1String("batch")) set(S ? batchas : QStringLiteral("Batch"), "C");
        else if (k == QLatin1String("description")) set(showdescas, "C");
        else if (k == QLatin1String("QTY2")) set(S ? qty2as : QStringLiteral("Qty2"), "N");
        else if (k == QLatin1String("QTY/PACK")) set(S ? qtypackas : QStringLiteral("Qty/Pack"), "N");
        else if (k == QLatin1String("rate")) set(showrateas, "N");
        else if (k == QLatin1String("additional")) set(addCaption, "C");
        else if (k == QLatin1String("discount %")) {
            if (!noDiscount) set(QStringLiteral("Dis%"), "N");
        } else if (k == QLatin1String("discount amt")) {
            if (!noDiscount) set(S ? disamtas : QStringLiteral("Disc."), "N");
        } else if (k == QLatin1String("unit")) set(showunitas, "C");
        else if (k == QLatin1String("qty")) set(S ? showqtyas : QStringLiteral("Qty"), "N");
        else if (k == QLatin1String("add%")) set(S ? addpas : QStringLiteral("Add%"), "N");
        else if (k == QLatin1String("tax%")) set(S ? taxpas : QStringLiteral("Tax%"), "N");
        captionLine += s->RETSTRING(false, false);
    }
    return true;
}

// The order is fixed by what each step reads: the layout code before the checks, the layout before
// the printer and style, the style before the header, and the header and columns before the page
// frame. The lines are sorted by sno when reptype is S, otherwise by igrp.
bool IssueEngine::runIssue()
{
    call.layoutCode = chooseIssueLayout();
    if (!windowsPrintCheck() || !readIssueLayout())
        return false;
    makePrinter();
    // A printer handed in by the caller keeps its own margin, since other documents may share its
    // report. A stored margin of 0 or less also changes nothing.
    if (!call.givenPrinter && store()) {
        const int bottom = layout.whole(QStringLiteral("bottommargin"));
        if (bottom > 0) {
            // The margin is set through the concrete printer type, so a further kind of
            // PagePrinter would need its own branch here; without one its margin stays as it is.
            if (auto* pc = dynamic_cast<reports::printclass*>(pp))
                pc->setbottommargin(bottom);
            else if (auto* w = dynamic_cast<repwin*>(pp))
                w->setbottommargin(bottom);
        }
    }
    printStyle();
    readIssueHeader();
    // A document without lines still prints its heading and closing.
    lines.open(QStringLiteral("select * from storebilltr where billno = ? and tc = ? order by %1")
                   .arg(layout.text(QStringLiteral("reptype")) == QLatin1String("S") ? QStringLiteral("sno")
                                                                                      : QStringLiteral("igrp")),
               *gDbConnection, db::CursorType::Static, db::LockType::ReadOnly, {call.billNo, call.tc});
    composeHeading();
    if (!issueColumns())
        return false;
    // Comes after composeHeading and issueColumns, so that the heading lines and captionLine are
    // complete when the frame is set up.
    if (!issuePageFrame())
        return false;
    issueLines();
    issueClosing();
    keepPreview(owned);
    return true;
}

}  // namespace detail

namespace {

// Makes at most two attempts. The second follows only when the first engine failed and set
// retryCompressed; any other failure, including a document passed to the Windows print, ends here
// with false.
bool runIssuePrint(detail::IssueKind kind, PrintCall& call)
{
    const DocProfile profile{DocKind::PurchaseBill, QStringLiteral("storebill"), QStringLiteral("storebilltr"),
                             kind == detail::IssueKind::Store};
    {
        // The first engine lives in a block of its own, so its recordsets and any printer it still
        // owns are gone before the second one starts.
        detail::IssueEngine e(kind, profile, call);
        if (e.runIssue())
            return true;
        if (!e.retryCompressed)
            return false;
    }
    // Written into the shared call, where the new engine's readIssueLayout finds it and ignores
    // the stored style. Everything else is read afresh.
    call.forcedPrintStyle = 3;
    detail::IssueEngine again(kind, profile, call);
    return again.runIssue();
}

// The opener of an issue print by its routine: the first layout, on a
// printer of its own.
reports::DocPrintOpener issueOpener(void (*print)(QString&, bool, bool, reports::PagePrinter*, const QString&, bool))
{
    return guardedPrint([print](const reports::DocPrintRequest& r) {
        // The print functions take the number by non-const reference while the request is const,
        // so they get a copy, and a change they make to it does not reach the request.
        QString no = r.docNo;
        print(no, r.preview, false, nullptr, r.tc, true);
    });
}

}  // namespace

// Has to run before a document is opened by one of these routine names, because the openers are
// found by that text. A renamed routine needs the same change wherever the name is requested.
void registerIssuePrints()
{
    reports::registerDocPrintOpener(QStringLiteral("first.printStoreIssueDocument"),
                                    issueOpener(&first::printStoreIssueDocument));
    reports::registerDocPrintOpener(QStringLiteral("first.printIssueDocument"), issueOpener(&first::printIssueDocument));
}

}  // namespace textprint

namespace first {

// Selects the department kind, despite the word "Store" in the name. The result is dropped, so the
// caller learns of a stopped print just from the messages on screen.
void printStoreIssueDocument(QString& billNo, bool preview, bool continueReport, reports::PagePrinter* pagePrinter,
                             const QString& tc, bool firstLayout)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, continueReport, pagePrinter, tc, firstLayout);
    textprint::runIssuePrint(textprint::detail::IssueKind::Department, call);
}

// Selects the store kind, with its wider choice of layouts and its own captions. As above, the
// result does not reach the caller.
void printIssueDocument(QString& billNo, bool preview, bool continueReport, reports::PagePrinter* pagePrinter,
                        const QString& tc, bool firstLayout)
{
    textprint::PrintCall call = textprint::makePrintCall(billNo, preview, continueReport, pagePrinter, tc, firstLayout);
    textprint::runIssuePrint(textprint::detail::IssueKind::Store, call);
}

}  // namespace first
