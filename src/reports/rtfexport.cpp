/*
 * Writes a list report as an RTF file. showreport makes one pass over the recordset and calls the
 * small rtfprint methods for headings, captions, rows and totals; these only append to a text in
 * memory. startrtf has to come first, as it asks for the file name and opens the RTF group, and
 * endrtf last, as it closes the group and writes the file. Subtotals and grand totals build up in
 * labelcoll during the pass.
 */
#include "reports/rtfexport.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/htmlexport.h"

#include <QFileInfo>
#include <QSaveFile>

namespace reports {

bool rtfprint::startrtf()
{
    frmhtmlfile dlg;
    dlg.filenam = sys::besideProgram(QStringLiteral("Report.rtf"));
    dlg.load();
    const int code = ui::dialogs().showModal(&dlg);
    // Exit writes nothing: no file the user did not ask for.
    if (code != QDialog::Accepted || dlg.m_repExp == 5)
        return false;
    filen = dlg.filenam;
    m_out.clear();
    // The opening brace of the document stays open here; endrtf writes the one that closes it. The
    // pieces written in between thus belong to the same RTF group.
    line(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Arial;}}\\viewkind4\\uc1"));
    return true;
}

void rtfprint::line(const QString& text)
{
    m_out += text;
    m_out += QStringLiteral("\r\n");
}

// 0 aligns left, 1 right and 2 centres; other values, such as the default -1, write an empty line
// and no alignment.
void rtfprint::parastart(int align)
{
    line(align == 0 ? QStringLiteral("\\ql ") : align == 1 ? QStringLiteral("\\qr ") : align == 2 ? QStringLiteral("\\qc ") : QString());
}
void rtfprint::endpara() { line(QStringLiteral("\\par ")); }
void rtfprint::Tablestart() { line(QStringLiteral("\\trowd")); }
void rtfprint::Tableend() { line(QString()); }
void rtfprint::printline(const QString& text) { line(text); }
void rtfprint::Tablerowstart() { line(QStringLiteral("\\intbl ")); }
void rtfprint::Tablerowend() { line(QStringLiteral("\\row ")); }

// Without a position the text is closed as a cell with \cell. With one, \cellx and the number
// follow it, so 1250 gives \cellx1250.
void rtfprint::Tablecolprint(const QString& text, double perc)
{
    if (perc == -1)
        line(text + QStringLiteral(" \\cell"));
    else
        line(text + QStringLiteral(" \\cellx") + QString::number(perc, 'g', 15));
}

bool rtfprint::endrtf()
{
    line(QStringLiteral("\\par}"));
    QSaveFile f(filen);
    // Everything above 127 is escaped, so the text is plain ASCII.
    const QByteArray bytes = m_out.toLatin1();
    // The steps stop at the first failure. Without a successful commit QSaveFile throws its
    // temporary file away, so an earlier report of the same name stays as it was.
    if (!sys::openPrivate(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        ui::dialogs().msgBox(QStringLiteral("The report could not be written to %1: %2")
                                 .arg(QFileInfo(filen).absoluteFilePath(), f.errorString()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

namespace {

// A field the recordset lacks gives type 0 here, and an empty variant in fieldValue, so a column
// without a matching field does not stop the report.
int fieldType(db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name.trimmed());
    return i < 0 ? 0 : int(rs.fieldInfo(i).type);
}

QVariant fieldValue(db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name.trimmed());
    return i < 0 ? QVariant() : rs.value(i);
}

}  // namespace

// Rs has to be set and stand on the first row to print, since the pass starts at the current row
// and never moves back. A caller that passes its own writer can read the text from it afterwards.
QString printrtf::showreport(rtfprint* given)
{
    rtfprint own;
    rtfprint& w = given ? *given : own;
    db::Recordset& rs = *Rs;
    // Created before the dialog, so that its clean-up also runs when the user leaves without a
    // file.
    WorkTableGuard dropAfter(def.DELTABNAME);
    if (!w.startrtf())
        return {};
    // The writer's marks never reach the file.
    const auto escape = [](const QString& t) { return rtf::escape(stripLiteralMarks(t)); };
    // Step 3: add-on heading value.
    QString addon;
    // Only the first column with a non-blank addhead counts. It names a field, whose value in the
    // current row is added to the first report heading.
    for (const ColumnPtr& c : Coll)
        if (!common::toText(c->addhead).trimmed().isEmpty()) {
            addon = common::toText(fieldValue(rs, c->addhead));
            break;
        }
    // Step 4: headings.
    const QString margin(std::max(0, gLeftMargin), QLatin1Char(' '));
    w.parastart(-1);
    w.printline(escape(gHeadLines.value(0)));
    w.printline(QStringLiteral("\\line"));
    w.printline(escape(gHeadLines.value(1)) + QStringLiteral("\\line"));
    for (int i = 2; i <= 3; ++i)
        if (!gHeadLines.value(i).trimmed().isEmpty())
            w.printline(escape(gHeadLines.value(i)) + QStringLiteral("\\line"));
    w.printline(margin + escape(def.repohd[0] + addon));
    for (int i = 1; i < 8; ++i)
        if (!def.repohd[size_t(i)].trimmed().isEmpty())
            w.printline(margin + escape(def.repohd[size_t(i)]) + QStringLiteral("\\line"));
    w.endpara();
    // Steps 5 and 6: widths and captions.
    w.Tablestart();
    // Once a sumonly column is met the flag stays on, so that column and those after it keep their
    // caption only if they are numeric and have a gtotal of Y.
    bool sumOnly = false;
    int edge = 0;
    for (const ColumnPtr& c : Coll) {
        if (c->sumonly)
            sumOnly = true;
        // Cell positions are right edges counted from the left margin, hence the running sum:
        // lengths 10 and 20 give 1250 and 3750.
        edge += c->Length * 125;
        QString caption = c->caption;
        if (sumOnly && !(common::isNumericType(fieldType(rs, c->varname)) && c->gtotal.trimmed().toUpper() == QLatin1String("Y")))
            caption.clear();
        w.Tablecolprint(escape(caption), edge);
    }
    w.Tablerowend();
    // Step 8: groups.
    const QString groupField = Coll.empty() ? QString() : Coll.back()->grpfl.trimmed();
    QString current = groupField.isEmpty() ? QString() : common::toText(fieldValue(rs, groupField));
    bool headed = false;
    auto totals = [&](bool grand) {
        w.Tablerowstart();
        for (const ColumnPtr& c : Coll) {
            const bool has = grand ? c->isTotalled() : c->subtotal == QLatin1String("Y");
            if (has) {
                labelTot& t = labelcoll.item(c->varname);
                w.Tablecolprint(escape(svc::formatAmount(grand ? t.gtot : t.subtot, 2, false, true, 0, c->showunit)));
            } else {
                // A column without a total still gets an empty cell, which keeps the later totals
                // under their own columns.
                w.Tablecolprint(QString());
            }
        }
        w.Tablerowend();
    };
    // A row that opens a new group is not consumed at once. For groups A, A, B the third row first
    // prints the subtotals of A, zeroes them and makes B current; the loop then meets the same row
    // again, prints the heading of B and only then moves on.
    while (!rs.eof()) {
        const QString text = groupField.isEmpty() ? QString() : common::toText(fieldValue(rs, groupField));
        if (current.isEmpty() || current == text) {
            if (!headed && !groupField.isEmpty()) {
                w.Tablerowstart();
                w.Tablecolprint(escape(text.trimmed()));
                w.Tablerowend();
                headed = true;
            }
            w.Tablerowstart();
            for (const ColumnPtr& c : Coll) {
                const int type = fieldType(rs, c->varname);
                const QVariant v = fieldValue(rs, c->varname);
                QString cell;
                if (common::isDateType(type)) {
                    const auto d = svc::toDate(v);
                    // A blank value or one that is no date leaves the cell empty.
                    if (!common::toText(v).trimmed().isEmpty() && d)
                        cell = svc::formatDate(*d, QStringLiteral("dd/MMM/yy"));
                } else if (common::isNumericType(type)) {
                    // Decimal fields and debit or credit amounts get two places, other numeric
                    // fields one.
                    const int places = c->showdrcr || common::isDecimalType(type) ? 2 : 1;
                    cell = svc::formatAmount(v, places, c->showdrcr, false, 0, c->showunit);
                } else {
                    cell = common::toText(v);
                }
                w.Tablecolprint(escape(cell));
                if (c->isTotalled()) {
                    labelTot& t = labelcoll.item(c->varname);
                    // Sums the field's own value, not the formatted cell, so the rounding of
                    // single cells does not add up in the totals.
                    t.subtot += common::toDouble(v);
                    t.gtot += common::toDouble(v);
                }
            }
            w.Tablerowend();
            rs.moveNext();
            continue;
        }
        if (!groupField.isEmpty()) {
            totals(false);
            for (const ColumnPtr& c : Coll)
                if (c->isTotalled())
                    labelcoll.item(c->varname).subtot = 0;
            current = text;
            headed = false;
        }
    }
    // No later row follows the last group to close it, so its subtotals are printed here. gtot was
    // never zeroed between groups and now holds the sum of the whole pass.
    if (!groupField.isEmpty())
        totals(false);
    totals(true);
    w.Tableend();
    w.parastart(-1);
    for (int i = 0; i < 8; ++i)
        if (!def.repfoot[size_t(i)].trimmed().isEmpty())
            w.printline(escape(common::formatHeading(def.repfoot[size_t(i)])) + QStringLiteral("\\line"));
    w.endpara();
    if (!w.endrtf())
        return {};
    return w.filen;
}

}  // namespace reports
