/*
 * Writes a report line by line to a text file, then leaves it there, shows it or sends it to the
 * printer. startReport picks and opens the file and prints the first heading, so headings, footers
 * and lengths have to be set before it. printline counts lines in currline and, when the page is
 * full, calls newPage, which raises pageno and prints the heading through printline again. endrepo
 * closes the file and delivers it. The page number is also kept in valcoll, where heading
 * expressions can read it.
 */
#include "reports/printclass.h"
#include "platform/ui/FigureBox.h"
#include "controls/zuTextBox.h"

#include "common/settings.h"
#include "common/text.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/fileName.h"
#include "reports/frmDosEDit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <cmath>

namespace reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A heading or footer line may carry data wrapped in literal marks; an empty
// value leaves only the marks, and the line is still blank.
bool blankLine(const QString& line)
{
    return stripLiteralMarks(line).trimmed().isEmpty();
}

// Halves go to the even neighbour under the default rounding mode: "2.5" gives 2 and "3.5" gives
// 4.
int settingInt(const char* code, const char* def)
{
    return int(std::nearbyint(common::toDouble(svc::tuningValue(QString::fromLatin1(code), QString::fromLatin1(def)))));
}

// "lpt1" and its spellings name the printer port: the output then goes to
// the current printer as a raw job.
bool isPrinterPort(const QString& name)
{
    // Case and outer blanks don't matter, so " lpt1: " is the port. Other names, LPT2 among them,
    // are treated as file names.
    const QString n = name.trimmed().toUpper();
    return n == QLatin1String("LPT1") || n == QLatin1String("LPT1:") || n == QLatin1String("PRN");
}

}  // namespace

printclass::printclass()
{
    pglen = settingInt("synolpp", "72");
    sytop = settingInt("sytop", "0");
    syleft = settingInt("syleft", "0");
    // Matches the starting value of pageno, so a heading can show the number before the first page
    // break.
    valcoll->set(QStringLiteral("pageno"), QStringLiteral("1"));
}

// Only closes the file. Preview and printing happen in endrepo, so a report dropped before that is
// not delivered.
printclass::~printclass()
{
    if (m_file.isOpen())
        m_file.close();
}

bool printclass::openOutput(const QString& path)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    if (!sys::openPrivate(m_file, QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = m_file.errorString();
        svc::writeErrorLog(0, QStringLiteral("printclass.startReport"), why);
        ui::dialogs().msgBox(QStringLiteral("NO FILE NAME ") + why);
        m_failed = true;
        return false;
    }
    // Set only after a successful open; endrepo takes an empty path to mean that no output was
    // ever opened.
    m_outputPath = path;
    return true;
}

// Repeats until a file is open. Only cancelling the dialog returns false; a blank name or a file
// that can't be opened asks again.
bool printclass::startReport(bool printhd, bool showprev)
{
    for (;;) {
        QString path;
        // Cleared on each pass, so a printer port chosen in a failed attempt does not carry over
        // to a file chosen next.
        m_rawToPrinter = false;
        if (showprev) {
            path = sys::besideProgram(QStringLiteral("report.txt"));
            SHOWPREVONLY = true;
        } else {
            fileName dlg;
            dlg.filname = QStringLiteral("lpt1");
            // Closing the dialog by its window button cancels the print.
            if (ui::dialogs().showModal(&dlg) != QDialog::Accepted)
                return false;
            QString chosen = dlg.filname;
            if (dlg.alternatefile) {
                chosen = sys::besideProgram(QStringLiteral("report.txt"));
                alternatefile = true;
            }
            if (dlg.chkprinall->isChecked()) {
                printall = true;
            } else {
                printall = false;
                // Both bounds are included: 2 to 4 prints pages 2, 3 and 4. Pages outside are
                // still counted, but not written.
                stpgno = int(std::nearbyint(controls::figureIn(dlg.tpagefrom)));
                enpageno = int(std::nearbyint(controls::figureIn(dlg.tpageto)));
            }
            // A number of copies typed that is no figure leaves the copies as they were.
            const int copies = int(std::nearbyint(ui::typedFigure(dlg.Combo1->currentText()).value_or(0.0)));
            if (copies >= 1)
                noOfCopies = copies;
            confirmpage = dlg.chkconfirmpage->isChecked();
            if (chosen.trimmed().isEmpty()) {
                printhd = true;
                continue;
            }
            const bool twelve = dlg.chkenablepagelen->isChecked();
            // A page length already waiting to be sent is left alone, so one set by the caller
            // wins over 72.
            if (twelve && !ISPRINTERPAGELEN)
                SETPRINTERPAGELEN(72);
            const QString want = twelve ? QStringLiteral("Y") : QStringLiteral("N");
            const QString have = svc::isYes(svc::tuningValue(QStringLiteral("sypg12inch"), QStringLiteral("N")))
                                     ? QStringLiteral("Y")
                                     : QStringLiteral("N");
            // The setting is written only when the choice differs from it, and reloaded only after
            // a successful write.
            if (want != have && svc::setTuningValue(QStringLiteral("sypg12inch"), want))
                common::reloadTuning();
            // Port output is first written to report.txt; endrepo sends that file as a raw job
            // once it is complete.
            if (isPrinterPort(chosen)) {
                m_rawToPrinter = true;
                chosen = sys::besideProgram(QStringLiteral("report.txt"));
            } else if (QFileInfo(chosen).isRelative()) {
                chosen = sys::besideProgram(chosen);
            }
            path = chosen;
        }
        // When the preview file can't be opened, the next pass drops the preview and asks for a
        // file name.
        if (!openOutput(path)) {
            printhd = true;
            showprev = false;
            SHOWPREVONLY = false;
            continue;
        }
        // Only the line count restarts. pageno is left as it is, so a start page given through
        // setpageno holds.
        currline = 1;
        if (printhd)
            Printhead();
        return true;
    }
}

void printclass::write(const QString& text)
{
    // With no open file the text is dropped silently while the callers go on counting. A short
    // write throws, so a full disk ends the report with an error.
    if (!m_file.isOpen())
        return;
    const QByteArray bytes = toPrinterBytes(text);
    if (m_file.write(bytes) != bytes.size())
        throw vb::Error(75, QStringLiteral("Path/File access error: ") + m_file.errorString());
}

// inRange belongs to the page being left, so its form feed is written only if that page was. With
// pages 2 to 3 chosen, leaving page 1 writes nothing and leaving page 3 does. The number moves on
// in both cases, and before Printhead, which may print it.
void printclass::newPage(bool inRange)
{
    if (inRange) {
        write(QString(QChar(12)) + kCrLf);
        if (confirmpage)
            ui::dialogs().msgBox(QStringLiteral("Please insert next Page"), ui::MsgButtons::OK);
    }
    ++pageno;
    currline = 1;
    changecollitem(QStringLiteral("pageno"), QString::number(pageno));
    Printhead();
}

void printclass::printline(const QString& priIn, const PrintLineOptions& o)
{
    const bool inRange = printall || (pageno >= stpgno && pageno <= enpageno);
    QString pri = priIn;
    // A lone form feed is a page break asked for by the caller, and no heading follows by itself.
    // It is tested before the blank check because trimmed() strips a form feed and would make the
    // line look empty.
    if (pri == QString(QChar(12))) {
        first::emptyPrintHook(REPORTTYPE, REPORTKEY);
        if (inRange)
            write(pri + kCrLf);
        ++pageno;
        currline = 1;
        changecollitem(QStringLiteral("pageno"), QString::number(pageno));
        return;
    }
    // A line dropped here is not counted either.
    if (!o.pl && pri.trimmed().isEmpty())
        return;
    // Expressions are resolved first, since formatHeading needs the final text.
    if (o.calldyn || setdynamicprin)
        pri = calldynfunc(pri);
    if (o.callfline)
        pri = common::formatHeading(pri);
    // The margin goes on after the style letter of a heading has been read.
    if (syleft > 0)
        pri = common::spaces(syleft) + pri;
    QString prefix;
    // ESC C followed by a count sets the printer's page length in lines; 72 sends the characters
    // 27, 67 and 72. It goes out once, ahead of the first line that is really written, and stays
    // pending while pages are skipped.
    if (ISPRINTERPAGELEN && inRange) {
        prefix = QString(QChar(27)) + QLatin1Char('C') + QChar(PRINTERPAGELEN);
        ISPRINTERPAGELEN = false;
    }
    if (inRange) {
        // A line containing "@#" comes out empty but still takes up its line.
        if (pri.contains(QLatin1String("@#"), Qt::CaseInsensitive))
            write(prefix + kCrLf);
        else
            write(prefix + pri + kCrLf);
    }
    // Counted for skipped pages too, so pages break at the same places whatever range is printed.
    ++currline;
    // A heading longer than the page never breaks it: the break would print
    // the heading again without end.
    if (INHEADERPRINT || !breakpage)
        return;
    if (haspagefooter) {
        if (currline > pglen - bottommargin - pagefooterlines && !o.insidefooter) {
            printPageFooter();
            newPage(inRange);
        }
    } else if (currline > pglen - bottommargin) {
        newPage(inRange);
    }
}

void printclass::Printhead()
{
    // Stops printline from breaking the page during the heading. The heading's lines still count,
    // so the body gets only what is left.
    INHEADERPRINT = true;
    for (int i = 0; i < sytop; ++i)
        printline(QString());
    if (customhead)
        for (const QString& line : custhd)
            if (!blankLine(line))
                printline(line, {true, true, false, true});
    if (PRINHEADER) {
        const QString enlarge(QChar(14));
        // Character 14 starts double width on common dot-matrix printers, so 39 characters fill
        // the 78 columns used below.
        printline(enlarge + common::padC(gHeadLines.value(0), 39) + enlarge);
        printline(common::padC(gHeadLines.value(1), 75) + QLatin1Char(' ') + QString::number(pageno));
        if (!gHeadLines.value(2).trimmed().isEmpty())
            printline(common::padC(gHeadLines.value(2), 78));
        if (!gHeadLines.value(3).trimmed().isEmpty())
            printline(common::padC(gHeadLines.value(3), 78));
    }
    QStringList lines(repline.begin(), repline.end());
    if (Collrepheader)
        lines += *Collrepheader;
    bool first = true;
    for (const QString& line : lines) {
        if (blankLine(line))
            continue;
        // The gap is printed once, before the first heading line that has text; without such lines
        // there is none.
        if (first) {
            printline(QString());
            first = false;
        }
        printline(line, {true, true, false, false});
    }
    if (!blankLine(EXTRALINE1))
        printline(EXTRALINE1);
    if (!blankLine(EXTRALINE2))
        printline(EXTRALINE2);
    INHEADERPRINT = false;
}

// Starts a page's heading without a form feed or a new number, as is needed after a form feed sent
// through printline.
void printclass::printheaderpart()
{
    currline = 1;
    Printhead();
}

void printclass::endrepo(bool)
{
    const int limit = pglen - bottommargin - pagefooterlines;
    // RFexist is tested too because setpagefooter turns haspagefooter off for a report footer.
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist) && currline < limit) {
        while (currline < limit)
            printline(QString());
        printPageFooter();
    }
    if (skippage)
        write(QString(QChar(12)));
    else
        for (int i = 0; i < skipline; ++i)
            printline(QString());
    // Closing flushes the buffered text; the delivery below opens the file again by its path and
    // needs all of it.
    if (m_file.isOpen())
        m_file.close();
    first::emptyPrintHook(REPORTTYPE, REPORTKEY);
    if (m_outputPath.isEmpty())
        return;   // the output was never opened (the print was cancelled)
    // A raw job takes precedence over the preview; a plain file is merely reported with its full
    // path.
    if (alternatefile || m_rawToPrinter)
        deliverRawJob();
    else if (SHOWPREVONLY)
        showPreview();
    else
        ui::dialogs().msgBox(QStringLiteral("File saved Path Is : ")
                             + QDir::toNativeSeparators(QFileInfo(m_outputPath).absoluteFilePath()));
}

void printclass::deliverRawJob()
{
    QFile f(m_outputPath);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::dialogs().msgBox(QStringLiteral("There is some error in Communicating with Printer. Please set the default "
                                            "printer to Print. Error Description ")
                             + f.errorString());
        m_failed = true;
        return;
    }
    const QByteArray data = f.readAll();
    std::unique_ptr<RawPrintSink> sink = rawPrintSink();
    if (!sink) {
        ui::dialogs().msgBox(noPrinterText());
        m_failed = true;
        return;
    }
    const QString title = textJobName();
    // At least one copy is sent, even if noOfCopies is below 1. The first failure ends the loop:
    // if the second of three fails, one has been submitted and the third is not tried.
    for (int i = 0; i < std::max(1, noOfCopies); ++i) {
        QString error;
        if (!sink->submit(data, title, &error)) {
            ui::dialogs().msgBox(QStringLiteral("There is some error in Communicating with Printer. Please set the "
                                                "default printer to Print. Error Description ")
                                 + error);
            m_failed = true;
            return;
        }
    }
}

void printclass::showPreview()
{
    try {
        frmDosEDit preview;
        preview.FLNAME = m_outputPath;
        preview.loadSource();
        ui::dialogs().showModal(&preview);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("There is some error in Communicating with Printer. Please set the default "
                                            "printer to Print. Error Description ")
                             + e.description());
    }
}

// Changes both the length sent to the printer and the count printline breaks on. SETPRINTERPAGELEN
// alone leaves the count as it was.
void printclass::setpagelen(int cglen)
{
    SETPRINTERPAGELEN(cglen);
    pglen = cglen;
}

void printclass::SETPRINTERPAGELEN(int PRINTERPGLINES)
{
    ISPRINTERPAGELEN = true;
    PRINTERPAGELEN = PRINTERPGLINES;
}

void printclass::setrepheader(const QStringList& lines, const std::optional<QStringList>& colladdheader,
                              const QString& line33)
{
    // Slots without a line are emptied, so no earlier heading remains. Lines past the 32nd are
    // ignored, as the last slot belongs to line33.
    for (int i = 0; i < 32; ++i)
        repline[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
    Collrepheader = colladdheader;
    repline[32] = line33;
}

void printclass::setheaderLine(int lineno, const QString& linedesc)
{
    // Numbers start at 1. One outside 1 to 33 overwrites the last line: 40 lands in slot 32.
    if (lineno >= 1 && lineno <= 33)
        repline[size_t(lineno - 1)] = linedesc;
    else
        repline[32] = linedesc;
}

void printclass::ReplaceHeaderLine(int lineno, const QString& strcaption)
{
    if (lineno >= 1 && lineno <= 19)
        repline[size_t(lineno - 1)] = strcaption;
}

void printclass::setcustheader(const QStringList& lines)
{
    for (int i = 0; i < 25; ++i)
        custhd[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
    customhead = true;
}

// The first argument is not used: the height comes from the lines that aren't blank, the same ones
// printPageFooter prints.
void printclass::setpagefooter(int, const QStringList& lines, bool IsReportFooter, int RepFtLines)
{
    int filled = 0;
    for (int i = 0; i < 12; ++i) {
        pgft[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
        if (!blankLine(pgft[size_t(i)]))
            ++filled;
    }
    Rflines = RepFtLines;
    RFexist = IsReportFooter;
    pagefooterlines = filled;
    haspagefooter = filled > 0;
    // A report footer is kept off the page breaks and left to endrepo. The larger height is
    // reserved: 3 filled lines with RepFtLines 5 reserve 5, and the default of -1 reserves 3.
    if (IsReportFooter) {
        pagefooterlines = std::max(RepFtLines, filled);
        haspagefooter = false;
    }
}

void printclass::printPageFooter()
{
    for (const QString& line : pgft)
        if (!blankLine(line))
            printline(line, {true, true, true, false});
}

// Keeps the counter and the value read by expressions in step; setting pageno directly would leave
// the printed number behind.
void printclass::setpageno(int pgn)
{
    pageno = pgn;
    changecollitem(QStringLiteral("pageno"), QString::number(pgn));
}

void printclass::changecollitem(const QString& Iname, const QString& ival)
{
    valcoll->remove(Iname);
    valcoll->set(Iname, ival);
}

// valcoll is handed over on each call, so an expression sees the page number current at that line.
QString printclass::calldynfunc(const QString& ipstr)
{
    DYNFUNC f;
    f.varcoll = valcoll;
    return common::evalPrintFunction(ipstr, nullptr, f, nullptr);
}

void printclass::SetReportKeyandReportType(const QString& sReportKey, const QString& sReportType)
{
    REPORTKEY = sReportKey;
    REPORTTYPE = sReportType;
}

}  // namespace reports
