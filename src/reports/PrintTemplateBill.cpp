/*
 * Prints one bill from the JBL row of billsett, whose text columns hold template lines. Each line
 * is evaluated against a recordset of the bill and then handed to a page printer, which evaluates
 * the header, detail and page-footer lines a second time in dynamic mode. The sequence is fixed:
 * first-page header, custom header for later pages, detail rows with their page breaks, closing
 * footer, endrepo. Variables set by the templates carry over from line to line through the one
 * library object.
 */
#include "reports/PrintTemplateBill.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "reports/DYNFUNC.h"
#include "reports/PagePrinter.h"
#include "reports/ReportServices.h"
#include "reports/TemplateEval.h"
#include "reports/printclass.h"

#include <cmath>

namespace common {

namespace {

using reports::PagePrinter;

int wholeNumber(const QVariant& v)
{
    // Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(toDouble(v)));
}

// Prints a line that the page printer evaluates once more: the template
// part of it (braces written "~{ ~}") sees the page printer's variables.
void printDynamic(PagePrinter& pp, const QString& line)
{
    pp.setdynamic(true);
    pp.printline(line);
    // Switched off again at once, so that a plain line printed next is not taken for a template.
    pp.setdynamic(false);
}

}  // namespace

void printTemplateBill(const QString& billNo, bool useReportWindow)
{
    db::Connection& conn = *gDbConnection;
    db::Recordset tpl = conn.openRecordset(QStringLiteral("select * from billsett where code = 'JBL'"));
    if (tpl.eof()) {
        ui::dialogs().msgBox(QStringLiteral("The print template JBL is not defined."), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        return;
    }
    // Reads the current row of tpl at each call, so tpl has to stay open until the last template
    // column, lastpgfooter, has been fetched.
    auto text = [&tpl](const char* column) { return toText(tpl.value(QString::fromLatin1(column))); };

    std::unique_ptr<PagePrinter> pp;
    if (useReportWindow) {
        pp = reports::createReportWindow();
        if (!pp) {
            ui::dialogs().msgBox(QStringLiteral("The report window is not available in this version."),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            return;
        }
    } else {
        pp = std::make_unique<reports::printclass>();
    }
    pp->sytop = wholeNumber(tpl.value(QStringLiteral("pgtop")));
    pp->syleft = wholeNumber(tpl.value(QStringLiteral("pglft")));
    pp->setpagelen(wholeNumber(tpl.value(QStringLiteral("pgln"))));
    pp->PRINHEADER = false;
    if (!pp->startReport())
        return;

    reports::DYNFUNC library;
    reports::EvalOptions keepData;
    keepData.markValues = true;   // the page printer evaluates these lines again; data must stay data
    const QVariantList bill{billNo};
    db::Recordset heads = conn.openRecordset(
        QStringLiteral("select * from billhd where billno = ? and tc = 'FI'"), db::CursorType::Static,
        db::LockType::ReadOnly, bill);
    db::Recordset header = conn.openRecordset(
        QStringLiteral("select * from bill inner join client on client.code = bill.acode "
                       "where bill.billno = ? and bill.tc = 'FI'"),
        db::CursorType::Static, db::LockType::ReadOnly, bill);

    // First-page header; its first 15 lines head the later pages.
    const QString deschead = text("deschead");
    QStringList custom;
    for (int i = 1, n = countLines(deschead); i <= n; ++i) {
        const QString line = evalPrintFunction(getLine(deschead, i), &header, library, &heads, keepData);
        if (i <= 15)
            custom << line;
        printDynamic(*pp, line);
    }
    // From here the library and the page printer share one collection, so a variable set in the
    // first evaluation is visible in the second.
    library.varcoll = pp->valcoll;
    pp->setcustheader(custom);
    const QString nexthead = text("descnxthead");
    // A non-blank descnxthead is set after the deschead lines, cut at 12 lines; a blank one leaves
    // those lines as the custom header.
    if (!nexthead.trimmed().isEmpty()) {
        QStringList next;
        for (int i = 1, n = countLines(nexthead); i <= n && i <= 12; ++i)
            next << evalPrintFunction(getLine(nexthead, i), &header, library, &heads, keepData);
        pp->setcustheader(next);
    }
    header.close();

    // Evaluated once, without a recordset of rows, and reused for each page that fills up; lines
    // after the fifth are ignored.
    QStringList pageFooter;
    const QString nextfoot = text("descnxtfoot");
    for (int i = 1, n = countLines(nextfoot); i <= n && i <= 5; ++i)
        pageFooter << evalPrintFunction(getLine(nextfoot, i), nullptr, library, &heads, keepData);

    const int detlen = wholeNumber(tpl.value(QStringLiteral("detlen")));
    const QString body = text("descbody");
    db::Recordset lines = conn.openRecordset(
        QStringLiteral("select * from billtr inner join item on item.code = billtr.icode "
                       "inner join igroup on igroup.code = billtr.igrp where billtr.billno = ? and billtr.tc = 'FI' order by billtr.sno"),
        db::CursorType::Static, db::LockType::ReadOnly, bill);
    while (!lines.eof()) {
        pp->setdynamic(true);
        pp->printline(evalPrintFunction(getLine(body, 1), &lines, library, &heads, keepData));
        for (int i = 2; i <= 3; ++i) {
            const QString t = getLine(body, i);
            if (t.trimmed().isEmpty())
                continue;
            const QString v = evalPrintFunction(t, &lines, library, &heads, keepData);
            // The marks round data values are stripped for this test only, or an empty value could
            // count as text. The printed line keeps them for the second evaluation.
            if (!reports::stripLiteralMarks(v).trimmed().isEmpty())
                pp->printline(v);
        }
        pp->setdynamic(false);
        lines.moveNext();
        if (detlen >= 1 && pp->getcurrline() > detlen) {
            // Taken before the footer is printed: if the footer itself starts a new page, the fill
            // loop below does not run and adds no blank lines there.
            const int page = pp->getpageno();
            for (const QString& f : pageFooter)
                if (!reports::stripLiteralMarks(f).trimmed().isEmpty())
                    printDynamic(*pp, f);
            // Fill the page; a page printer that never breaks would never end it.
            for (int guard = pp->pageLength() + 1; pp->getpageno() == page && guard > 0; --guard)
                pp->printline(QString());
        }
    }
    lines.close();

    db::Recordset foot = conn.openRecordset(
        QStringLiteral("select * from bill inner join billhd on billhd.billno = bill.billno where bill.billno = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, bill);
    const QString descfoot = text("descfoot");
    for (int i = 1, n = countLines(descfoot); i <= n; ++i)
        pp->printline(evalPrintFunction(getLine(descfoot, i), &foot, library, &heads, keepData));
    const QString last = text("lastpgfooter");
    if (!last.trimmed().isEmpty()) {
        const int lastLine = wholeNumber(tpl.value(QStringLiteral("lastpgftln")));
        for (int l = pp->getcurrline(); l <= lastLine; ++l)
            pp->printline(QString());
        for (int i = 1, n = countLines(last); i <= n; ++i)
            pp->printline(evalPrintFunction(getLine(last, i), &foot, library, &heads, keepData));
    }
    foot.close();
    heads.close();
    tpl.close();
    pp->endrepo();
}

}  // namespace common
