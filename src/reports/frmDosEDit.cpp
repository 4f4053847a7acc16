/*
 * Shows a text report on screen and sends the same report to a printer, a text file or an HTML
 * page. sourceText() is the common origin: it returns the report with its printer sequences, from
 * Coll if set and otherwise from the file FLNAME. loadSource() cleans that text into m_text for
 * display, and next() and back() move a window over it by changing m_position. Printing and both
 * saves call sourceText() afresh, so they do not depend on m_text or on the window being shown.
 */
#include "reports/frmDosEDit.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/AltLetters.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"

#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

frmDosEDit::frmDosEDit(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmDosEDit"));
    setWindowTitle(QStringLiteral("Draft Preview..."));
    auto* top = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Report Preview"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Report columns line up by character position, so long lines scroll sideways instead of
    // folding. The style hint below asks for a typewriter face where Courier New is not installed.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    Text1->setFont(font);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(Frame1);
    // Adds each button to the row as it makes it, so the order of the calls below is the order on
    // screen.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    Command1 = button("Command1", QStringLiteral("&Exit"));
    Command2 = button("Command2", QStringLiteral("&Save To File"));
    cmdHTML = button("cmdHTML", QStringLiteral("&HTML"));
    cmdback = button("cmdback", QStringLiteral("Back"));
    cmdnext = button("cmdnext", QStringLiteral("Next"));
    top->addWidget(Label1);
    top->addWidget(Text1, 1);
    top->addWidget(Frame1);
    // Back and Next answer to a letter of their own too.
    ui::giveAltLetters(this);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDosEDit::printText);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this, &frmDosEDit::saveToFile);
    connect(cmdHTML, &QPushButton::clicked, this, &frmDosEDit::saveHtml);
    connect(cmdback, &QPushButton::clicked, this, &frmDosEDit::back);
    connect(cmdnext, &QPushButton::clicked, this, &frmDosEDit::next);
}

// Form feeds become a visible marker first, because stripPrinterCodes() drops control characters
// and the page breaks would vanish with them. The configured codes are taken out whole before the
// general pass; one that is empty is skipped.
QString frmDosEDit::replacePrinChar(const QString& strInp)
{
    QString s = strInp;
    s.replace(QChar(12), QStringLiteral("<---- PAGE BREAK ---->"));
    for (const QString* code : {&gPrnSB, &gPrnEB, &gPrnULStart, &gPrnULEnd, &gPrnEnlarge, &gPrnCompress, &gPrnNormal})
        if (!code->isEmpty())
            s.remove(*code);
    return stripPrinterCodes(s);
}

QString frmDosEDit::stripPrinterCodes(const QString& text)
{
    // Every printer sequence left in the text (emphasis, page length, pitch,
    // double height, ...) is shown as nothing rather than as a box. An ESC
    // command is followed by as many parameter bytes as the printer reads.
    static const QString oneParameter = QStringLiteral("-WwxlQJ3ANkpSRtUa !C");
    static const QString twoParameters = QStringLiteral("$\\");
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar(27)) {
            // An ESC as the very last character has no command after it and is simply dropped.
            if (i + 1 >= text.size())
                break;
            const QChar cmd = text[++i];
            // Counts the characters to drop after the command letter. ESC W 1 loses three
            // characters in all, ESC $ with its two bytes loses four, and ESC E, found in neither
            // list, loses just two.
            int skip = oneParameter.contains(cmd) ? 1 : twoParameters.contains(cmd) ? 2 : 0;
            // ESC C 0 n sets the page length in inches: one more byte.
            if (cmd == QLatin1Char('C') && i + 1 < text.size() && text[i + 1] == QChar(0))
                skip = 2;
            // For ESC C 0 11, i stands on the C and moves by 2 to the 11; the loop's own step then
            // goes past it. A sequence cut short by the end of the text carries i beyond the end,
            // which ends the loop.
            i += skip;
            continue;
        }
        if (c.unicode() < 32 && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            continue;   // SI, SO, DC2, DC4 and the like
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            continue;   // the report writer's own marks
        out += c;
    }
    return out;
}

// Throws vb::Error when the file cannot be opened, so callers that must not fail catch it. A Coll
// that is set but empty gives an empty text and does not fall back to FLNAME.
QString frmDosEDit::sourceText() const
{
    if (Coll) {
        QString s;
        // The break goes before each line, not after: lines A and B give a break, A, a break, B,
        // so the text starts with an empty line.
        for (const QString& line : *Coll)
            s += QStringLiteral("\r\n") + stripLiteralMarks(line);
        return s;
    }
    QFile f(FLNAME);
    if (!f.open(QIODevice::ReadOnly))
        throw vb::Error(53, QStringLiteral("File not found: ") + FLNAME);
    return fromPrinterBytes(f.readAll());
}

void frmDosEDit::loadSource()
{
    // Done first, so that if sourceText() throws, the earlier text, position and m_loaded are
    // unchanged.
    m_text = replacePrinChar(sourceText());
    m_pageSize = 32000;
    m_position = 1;
    m_loaded = true;
    // A text of exactly 32000 characters already counts as paged and enables Back and Next, though
    // one window holds it all.
    const bool paged = m_text.size() >= m_pageSize;
    Text1->setPlainText(paged ? m_text.left(m_pageSize) : m_text);
    cmdback->setEnabled(paged);
    cmdnext->setEnabled(paged);
}

void frmDosEDit::showWindow()
{
    // m_position counts from 1 and mid() from 0, hence the minus one.
    Text1->setPlainText(m_text.mid(m_position - 1, m_pageSize));
}

// Steps by 31000, so neighbouring windows share 1000 characters: from 1 the next start is 31001.
// With 40000 characters a further step would reach 62001, so the box keeps its text and the
// position becomes 40000, from which back() then counts.
void frmDosEDit::next()
{
    if (m_position + m_pageSize - 1000 < m_text.size()) {
        m_position += m_pageSize - 1000;
        showWindow();
    } else {
        m_position = m_text.size();
    }
}

// Steps by the full 32000 and stops at the start: from 31001 the sum is -999, which becomes 1.
void frmDosEDit::back()
{
    m_position -= m_pageSize;
    if (m_position < 0)
        m_position = 1;
    if (m_position == 0)
        return;
    showWindow();
}

// Sends the source with its printer sequences as one raw job. Each failure ends in a message box:
// an unreadable source, no printer, or a refused job.
void frmDosEDit::printText()
{
    QString text;
    try {
        text = sourceText();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK);
        return;
    }
    std::unique_ptr<RawPrintSink> sink = rawPrintSink();
    if (!sink) {
        ui::dialogs().msgBox(noPrinterText(), ui::MsgButtons::OK);
        return;
    }
    QString error;
    if (!sink->submit(toPrinterBytes(text), textJobName(),
                      &error))
        ui::dialogs().msgBox(QStringLiteral("The Printer Name you typed wasn't recognized. ") + error, ui::MsgButtons::OK);
}

void frmDosEDit::saveToFile()
{
    try {
        const QString path = sys::besideProgram(QStringLiteral("copyReport.txt"));
        QFile f(path);
        // Truncate means each save replaces the previous copyReport.txt. A failed open or write is
        // raised as an error, so the success message below is not reached.
        if (!sys::openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(toPrinterBytes(sourceText())) < 0)
            throw vb::Error(75, f.errorString());
        f.close();
        ui::dialogs().msgBox(QStringLiteral("File saved Path Is : ") + path);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK);
    }
}

// The order of the replacements matters. Emphasis and underline codes must become tags before
// stripPrinterCodes() runs, as it would delete them.
void frmDosEDit::saveHtml()
{
    try {
        QString s = sourceText();
        s.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
        s.remove(QChar(12));
        s.replace(gPrnSB, QStringLiteral("<STRONG>"));
        s.replace(gPrnEB, QStringLiteral("</STRONG>"));
        s.replace(gPrnULStart, QStringLiteral("<U>"));
        s.replace(gPrnULEnd, QStringLiteral("</U>"));
        s.remove(gPrnEnlarge);
        s.remove(gPrnCompress);
        s.remove(gPrnNormal);
        s = stripPrinterCodes(s);   // no other printer sequence reaches the page
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n<br>"));
        // The wrapper is added last so that the blanks inside its FONT tag are not turned into
        // &nbsp; with those of the report.
        const QString page = QStringLiteral("<HTML><BODY><FONT face='Courier New'>") + s + QStringLiteral("</Font></BODY></HTML>");
        const QString path = sys::besideProgram(QStringLiteral("Report.html"));
        QFile f(path);
        if (!sys::openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(toPrinterBytes(page)) < 0)
            throw vb::Error(75, f.errorString());
        f.close();
        ui::dialogs().msgBox(QStringLiteral("File saved Path Is : ") + path);
        openDocument(path);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK);
    }
}

void frmDosEDit::showEvent(QShowEvent* event)
{
    // A window can be shown many times, for instance after being hidden. Loading again would put
    // the reader back at the first window, so a source loaded earlier is kept.
    if (!m_loaded)
        loadSource();
    ui::VqForm::showEvent(event);
}

void frmDosEDit::resizeEvent(QResizeEvent* event)
{
    ui::VqForm::resizeEvent(event);   // the layout keeps the text box filling the form
}

}  // namespace reports
