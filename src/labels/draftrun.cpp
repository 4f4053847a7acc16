/*
 * Turns a sheet's draft template into fixed-width text lines. runDraft evaluates the template on
 * the current data row for one label at a time, gathers the labels that stand side by side, and
 * sends that row to the printer line by line. draftGeometry settles how many lines and columns a
 * label takes, and makeinLength brings each piece to that width so that neighbouring labels stay
 * aligned. The recordset is consumed from its current row onwards.
 */
#include "labels/draftrun.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "reports/DYNFUNC.h"
#include "reports/PagePrinter.h"
#include "reports/TemplateEval.h"

#include <cmath>

namespace labels {

namespace {

// Scales the ten characters per inch used by draftGeometry: a label 3 inches wide gets 30 columns
// at factor 1, 36 with code 1 and 60 with code 3.
double pitchFactor(int code)
{
    switch (code) {
    case 1: return 96.0 / 80.0;
    case 2: return 132.0 / 80.0;
    case 3: return 2.0;
    default: return 1.0;
    }
}

} // namespace

DraftGeometry draftGeometry(const LabelSheet& sheet)
{
    DraftGeometry g;
    g.fontCode = sheet.draftmodefont;
    // With the default rounding mode a half goes to the even neighbour: 0.75 inch gives 4.5 and so
    // 4 lines, 1.25 inch gives 7.5 and so 8.
    g.lines = int(std::nearbyint(sheet.height * 6));
    g.chars = int(std::nearbyint(sheet.width * 10 * pitchFactor(g.fontCode)));
    return g;
}

QString draftLineCode(int fontCode)
{
    switch (fontCode) {
    case 1: return gPrnCPI96;
    case 2:
    case 3: return gPrnCompress;
    default: return QString();
    }
}

// Each two-character bold code found widens the cut by two: with maxwid 10, one start and one end
// code give 14 characters, of which 10 show on paper.
QString makeinLength(const QString& line, int maxwid)
{
    int codes = 0;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QString two = line.mid(i, 2);
        if ((!gPrnSB.isEmpty() && two == gPrnSB) || (!gPrnEB.isEmpty() && two == gPrnEB))
            ++codes;
    }
    const int width = std::max(0, maxwid + 2 * codes);
    return line.left(width).leftJustified(width, QLatin1Char(' '));
}

int runDraft(const LabelSheet& sheet, db::Recordset& data, const DraftOptions& options, reports::PagePrinter& printer)
{
    const DraftGeometry g = draftGeometry(sheet);
    const int across = sheet.across();
    const int down = sheet.down();
    const QString code = draftLineCode(g.fontCode);
    const int templateLines = common::countLines(sheet.labeldraftSett);
    reports::DYNFUNC library;   // one for the run: variables carry from label to label
    int strow = std::max(1, options.strow);
    int stcol = std::max(1, options.stcol);
    const int n = std::max(1, options.perRecord);
    int k = 0;
    int made = 0;
    auto sendRow = [&](const QList<QStringList>& row) {
        // A template shorter than the label is filled up with blank lines; template lines beyond
        // g.lines are evaluated but not printed.
        for (int i = 0; i < g.lines; ++i) {
            QString line = code;
            for (const QStringList& label : row)
                line += makeinLength(i < label.size() ? label[i] : QString(), g.chars);
            printer.printline(line);
        }
    };
    while (!data.eof()) {
        for (int r = strow; r <= down; ++r) {
            // The slots start out empty, so columns before stcol print as blanks and hold the
            // later labels in place.
            QList<QStringList> row(across);
            for (int c = stcol; c <= across; ++c) {
                QStringList& label = row[c - 1];
                for (int i = 1; i <= templateLines; ++i)
                    label << common::evalPrintFunction(common::getLine(sheet.labeldraftSett, i), &data, library, nullptr);
                ++made;
                ++k;
                // k counts the copies made of the current data row. With n = 2 the recordset moves
                // after the second label, even when the two copies fall on different rows of the
                // sheet.
                if (k >= n) {
                    data.moveNext();
                    k = 0;
                    if (data.eof()) {
                        // The data can end in the middle of a row, so the labels gathered so far
                        // must go out before returning.
                        sendRow(row);
                        return made;
                    }
                }
            }
            sendRow(row);
            // The chosen start column applies to the first row sent; later rows begin at column 1,
            // and strow is reset likewise after the first sheet.
            stcol = 1;
        }
        strow = 1;
    }
    return made;
}

} // namespace labels
