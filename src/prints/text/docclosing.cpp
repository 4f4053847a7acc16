// Closing block of the store document text print, and the bill heads of a
// document copied for printing.
#include "prints/text/repwin.h"
#include "prints/text/textcells.h"
#include "prints/text/gatepass.h"
#include "prints/text/storedocprint_p.h"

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

#include <cmath>

namespace textprint::detail {

// Prints what follows the last row of a document: totals, charges, net amount, transport details,
// terms, narration, footer and gate pass. closingBlock leads and relies on the sums gathered by
// lineBody and on the widths in plan. For an order it calls printedHeads, which creates a
// temporary table, has fillBillHeadRows copy and number the bill heads in it, reads them back by
// position and drops the table. gatePassBlock comes last, because it replaces the document's
// header and footer.
QString createBillPrintTable()
{
    // The bill heads of one print: a table of this session only, under a
    // name of its own, dropped by the print when it is done.
    static int serial = 0;
    // The time alone would repeat within one second, so the counter is added: two calls at
    // 10:15:30 give xtbillprn101530_1 and xtbillprn101530_2.
    const QString name = QStringLiteral("xtbillprn%1_%2")
                             .arg(reports::svc::now().toString(QStringLiteral("hhmmss")))
                             .arg(++serial);
    // A temporary table is visible just to the session that created it. executeSql must therefore
    // work on the same connection as gDbConnection, through which the table is filled and read.
    reports::svc::executeSql(QStringLiteral("CREATE TEMPORARY TABLE %1 (hcode char(10) null, name varchar(50) null, "
                                            "Cr char(1) null, amtval decimal(20,3) null, amtp decimal(20,3) null, "
                                            "pos integer null)")
                                 .arg(name));
    return name;
}

// Copies the bill's heads that are to be printed into the given table, then gives a position to
// those that have none. The table name is put into the SQL as text, because a name cannot be a
// bound parameter; the values are bound.
void fillBillHeadRows(const QString& table, const QString& billNo, const QString& tc)
{
    db::Connection& c = *gDbConnection;
    db::Recordset heads;
    heads.open(QStringLiteral("select * from StoreBillHd where billno = ? and tc = ?"), c, db::CursorType::Static,
               db::LockType::ReadOnly, {billNo, tc});
    // Emptying the table first lets the same table be filled again without doubling its heads.
    c.execute(QStringLiteral("delete from ") + table);
    const bool excise = common::isYes(vqCOMMON::getTunVal(QStringLiteral("SYISADDEXAM"), QStringLiteral("N")));
    for (; !heads.eof(); heads.moveNext()) {
        const double amt = common::toDouble(heads.value(QStringLiteral("amtval")));
        if (amt == 0)
            continue;
        const QString code = common::toText(heads.value(QStringLiteral("hcode")));
        // The trimmed capital form serves the tests below. The code as read is what gets stored
        // and looked up.
        const QString test = code.trimmed().toUpper();
        // These three heads are left out whatever the settings say, while EXDUTY and EDUCESS below
        // depend on SYISADDEXAM.
        if (test == QLatin1String("EXDUTYRT") || test == QLatin1String("EDUCESSCOM")
            || test == QLatin1String("EDUCESSRT"))
            continue;
        if ((test == QLatin1String("EXDUTY") || test == QLatin1String("EDUCESS")) && !excise)
            continue;
        // Rounding to the nearest whole number avoids the truncation of a plain cast. A result of
        // 0 counts as "no position yet" and is handled by the second pass.
        const int pos = int(std::nearbyint(common::toDouble(
            c.scalar(QStringLiteral("select POS from BILLHDUSE where bcode = ? and tc = ?"), {code, tc}))));
        QVariant name = c.scalar(QStringLiteral("select Name from BILLHDMA where code = ?"), {code});
        // The name lookup by itself cannot tell a missing master record from one with an empty
        // name. This query can: without a record the code is printed instead, while an existing
        // record prints its name even if empty.
        db::Recordset known;
        known.open(QStringLiteral("select code from BILLHDMA where code = ?"), c, db::CursorType::Static,
                   db::LockType::ReadOnly, {code});
        const QString printed = known.eof() ? code : common::toText(name);
        c.execute(QStringLiteral("insert into %1 (hcode, name, Cr, amtp, amtval, pos) values (?, ?, ?, ?, ?, ?)")
                      .arg(table),
                  {code, printed, common::toText(heads.value(QStringLiteral("drcr"))),
                   common::toDouble(heads.value(QStringLiteral("amtp"))), amt, pos});
    }
    // Heads without a position are numbered on from the highest one in use. With positions 0, 0
    // and 3, the two zeros become 4 and 5 and print after the head at 3.
    int highest = int(std::nearbyint(
        common::toDouble(c.scalar(QStringLiteral("select max(pos) as maxpos from ") + table))));
    db::Recordset rows;
    rows.open(QStringLiteral("select * from %1 order by pos").arg(table), c);
    for (; !rows.eof(); rows.moveNext()) {
        if (common::toDouble(rows.value(QStringLiteral("pos"))) != 0)
            continue;
        ++highest;
        c.execute(QStringLiteral("update %1 set pos = ? where hcode = ?").arg(table),
                  {highest, rows.value(QStringLiteral("hcode"))});
    }
}

// Returns the bill heads in printing order as plain values, so the caller no longer needs the
// table. A bill without heads gives an empty list.
QList<PrintedHead> printedHeads(const QString& billNo, const QString& tc)
{
    reports::WorkTableGuard guard(createBillPrintTable());
    fillBillHeadRows(guard.name(), billNo, tc);
    QList<PrintedHead> out;
    db::Recordset heads;
    heads.open(QStringLiteral("select * from %1 order by pos").arg(guard.name()), *gDbConnection);
    for (; !heads.eof(); heads.moveNext()) {
        PrintedHead h;
        h.amount = common::toDouble(heads.value(QStringLiteral("amtval")));
        // fillBillHeadRows has already skipped zero amounts, but the table keeps three decimals.
        // An amount of 0.0004 passes the first test and comes back as 0.
        if (h.amount == 0)
            continue;
        h.code = common::toText(heads.value(QStringLiteral("hcode"))).trimmed();
        h.name = common::toText(heads.value(QStringLiteral("name")));
        h.cr = common::toText(heads.value(QStringLiteral("Cr")));
        h.percent = common::toDouble(heads.value(QStringLiteral("amtp")));
        out << h;
    }
    // The recordset reads from the work table, so it is closed before the table is dropped.
    heads.close();
    guard.drop();
    return out;
}

// Prints the closing parts in a fixed order, with the branches following the document type. Most
// lines share one geometry: text of width W, then an amount of width A under the amount column.
void Engine::closingBlock()
{
    const QString SB = gPrnSB;
    const QString EB = gPrnEB;
    print(prefix + common::replicate(QStringLiteral("-"), pageWidth) + suffix, true);
    // W is the width of the plan without its last column, separators included: columns of 3 and 40
    // with one-character separators before the last one give 45. The amounts fall under their
    // column when amount is last in the plan.
    int W = 0;
    for (int i = 0; i + 1 < plan.size(); ++i)
        W += plan[i]->Length + int(plan[i]->FILLER.size());
    const int A = f(QStringLiteral("amount")).Length;
    QString T;
    // Caption and middle part together fill W: with W 60 the caption gets 52 characters and the
    // middle part 8.
    auto amountLine = [&](const QString& caption, const QString& middle, double v) {
        return prefix + SB + reports::literal(common::padR(caption, W - 8)) + EB + common::padR(middle, 8)
               + money(v, A) + suffix;
    };
    // The rules around the net amount start three characters early and are A + 4 long, so they
    // reach slightly past the amount on both sides.
    const QString boldBlanks = isOrder() ? SB + common::spaces(W - 3) + EB : common::spaces(W - 3);
    // Hiding amounts drops everything up to the amount in words. The showtotamt line further down
    // stands outside this test and still prints.
    if (!hideamt) {
        if (header.present()) {
            const double staxamt = header.num(QStringLiteral("staxamt"));
            const QString taxhead = header.text(QStringLiteral("taxhead"));
            const QString staxName = reports::svc::getFieldWhere(QStringLiteral("code"), taxhead,
                                                                 QStringLiteral("stax"), QStringLiteral("name"))
                                         .trimmed();
            // With no tax amount the tax name goes into the TOTAL line. Otherwise it is the
            // caption of the staxamt charge below and would appear twice.
            if (staxamt == 0)
                T = staxName;
            const QString form = header.text(QStringLiteral("Form")).trimmed();
            if (!form.isEmpty())
                T = T + QStringLiteral(" Against Form ") + form + QStringLiteral(" ");
            pp->setdynamic(true);
            // The padding shrinks by the length of T to keep the amount in place: with W 60 and T
            // 10 characters long, 10 + 42 + 8 is again 60.
            pp->printline(prefix + SB + reports::literal(T)
                          + common::padR(QStringLiteral("TOTAL"), W - int(T.size()) - 8) + EB + common::spaces(8)
                          + money(amountTotal, A) + suffix);
            const std::pair<const char*, QString> charges[] = {
                {"exduty", QStringLiteral("Excise")},
                {"educess", QStringLiteral("Cess")},
                {"staxamt", staxName},
                {"packgood", QStringLiteral("Packing and forwarding")},
                {"cartage", QStringLiteral("Cartage")},
                {"mischarge", QStringLiteral("Misc. Charges")}};
            // Charges print in the order of the list, and those of zero or less are passed over.
            for (const auto& [col, caption] : charges) {
                const double v = header.num(QString::fromLatin1(col));
                if (v > 0 && !isReturn())   // a return lists its charges as bill heads
                    pp->printline(amountLine(caption, QString(), v));
            }
            pp->setdynamic(false);
        }
        if (isReturn())
            returnBillHeads(W, A);
        if (isOrder()) {
            for (const PrintedHead& billHead : printedHeads(call.billNo, call.tc)) {
                const double v = billHead.amount;
                pp->setdynamic(true);
                if (billHead.isSalesTax()) {
                    // The percentage takes the 8-character middle part. With 30 leading blanks and
                    // a caption of W - 38, the line again comes to W before the amount.
                    const QString pct = QStringLiteral("(") + money(billHead.percent, 5) + QStringLiteral("%)");
                    pp->printline(prefix + SB + common::spaces(30) + reports::literal(common::padR(taxCaption, W - 38))
                                  + EB + common::padR(pct, 8) + money(v, A) + suffix);
                } else {
                    const QString mark = billHead.deducts() ? QStringLiteral(" (-)") : QStringLiteral(" (+)");
                    pp->printline(amountLine(billHead.name, mark, v));
                }
                pp->setdynamic(false);
            }
        }
        // The net amount is the one stored in the header, not a sum of the printed lines. A return
        // uses it too, for the amount in words.
        const double ramt = header.num(QStringLiteral("ramt"));
        if (isReturn()) {
            returnDiscountBlock(W, A);
        } else {
            pp->setdynamic(true);
            pp->printline(prefix + boldBlanks + common::replicate(QStringLiteral("-"), A + 4) + suffix);
            pp->printline(amountLine(isOrder() ? QStringLiteral("Net Amount") : QStringLiteral(" Net Amount"),
                                     QString(), ramt));
            pp->printline(prefix + boldBlanks + common::replicate(QStringLiteral("="), A + 4) + suffix);
            pp->setdynamic(false);
        }
        pp->setdynamic(true);
        if (layout.num(QStringLiteral("amtwords")) != 0) {
            int scale = 1;
            const QString words = reports::svc::amountInWords(ramt, QStringLiteral("Paise"), scale, 0);
            pp->printline(prefix + SB + QStringLiteral("Rupees ") + reports::literal(words) + QStringLiteral(" only.")
                          + EB + suffix);
        }
        pp->setdynamic(false);
    }
    const QString totalCaption = showtotalas.trimmed().isEmpty() ? QStringLiteral("Total") : showtotalas;
    // lineBody adds to amountFieldTotal under this same showtotamt test, so the two conditions
    // must stay alike.
    if (showtotamt != 0)
        pp->printline(prefix + SB + reports::literal(common::padL(totalCaption, W - int(T.size()) - 8)) + EB
                      + common::spaces(5) + money(amountFieldTotal, A) + suffix);
    const QString girno = header.text(QStringLiteral("GIRNO"));
    const QString transport = header.text(QStringLiteral("TRANSPORT"));
    const QString pmark = header.text(QStringLiteral("PVTMARK"));
    const bool pe = isOrder() && call.tc.trimmed().toUpper() == QLatin1String("PE");
    // The block needs the layout switch, transtp of -1 and at least one of the three texts. A
    // weight alone does not bring it out.
    if (!pe && !isPending() && layout.num(QStringLiteral("showtransdet")) == 1 && transtp == -1
        && (!girno.trimmed().isEmpty() || !transport.trimmed().isEmpty() || !pmark.trimmed().isEmpty())) {
        const QString wt = header.text(QStringLiteral("wt"));
        // A blank weight stays blank, where converting it first would print a zero.
        const QString weight = wt.trimmed().isEmpty() ? QString() : money(common::toDouble(wt), 0);
        pp->setdynamic(true);
        pp->printline(prefix + SB + common::padL(QStringLiteral("GIRNO. "), 15) + common::padL(QStringLiteral("Weight "), 15)
                      + common::padL(QStringLiteral("Transport"), 15) + common::padL(QStringLiteral("P.MARK "), 15) + EB
                      + suffix);
        pp->printline(prefix + field(girno, 15) + field(weight, 15) + field(transport, 15) + field(pmark, 15) + suffix);
        pp->setdynamic(false);
    }
    if (isOrder()) {
        const QString terms = header.text(QStringLiteral("terms"));
        if (!terms.trimmed().isEmpty()) {
            pp->printline(prefix + SB + common::padL(QStringLiteral("Terms and Conditions"), 20) + EB + suffix);
            // The terms are split at their own line breaks first and then wrapped at 70
            // characters, so the breaks that were typed in survive.
            const int n = common::countLines(terms);
            for (int i = 1; i <= n; ++i) {
                const QString line = common::getLine(terms, i);
                const int wrapped = common::countWrappedLines(2, 70, line, true);
                for (int j = 1; j <= wrapped; ++j)
                    pp->printline(prefix + common::getWrappedLine(line, j, 70, true));
            }
        }
    }
    if (narr == 1) {
        pp->setdynamic(true);
        pp->printline(prefix + SB + field(header.text(QStringLiteral("billdesc")), W) + EB + suffix);
        pp->setdynamic(false);
    }
    // The footer has to go out before gatePassBlock, which replaces it with an empty one.
    pp->printPageFooter();
    gatePassBlock();
    // A printer handed in by the caller is left open, so that the caller can go on printing and
    // end the report itself.
    if (!call.givenPrinter)
        pp->endrepo();
}

// Prints the gate pass on the same printer when both the profile and the layout ask for it. It
// needs quantityTotal complete, so it can only follow lineBody.
void Engine::gatePassBlock()
{
    // Exactly "Y": the flag is a one-letter switch of the layout editor.
    if (!profile.gatePass || layout.text(QStringLiteral("prntgatepass")) != QLatin1String("Y"))
        return;
    // The document's heading and footing no longer apply to the gate pass.
    pp->setrepheader({QString()});
    pp->setpagefooter(1, {QString()});
    // The width is never below 35. This matters because printStyle sets pageWidth to 0 for a style
    // it does not know.
    BillMod::printGatePass(call.billNo, std::max(pageWidth, 35), quantityTotal, call.preview, pp,
                           profile.headerTable, call.tc);
}

}  // namespace textprint::detail
