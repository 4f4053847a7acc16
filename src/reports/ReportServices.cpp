/*
 * Carries a text print from finished text to the printer and looks after the work tables and files
 * around it. Text passes through toPrinterBytes, which removes the literal marks and leaves single
 * bytes, and then goes to the sink that rawPrintSink picks for the current printer. The chosen
 * printer, the sink factory and the viewer hook are kept for the whole process, so a change
 * affects every later caller. WorkTableGuard removes a report's table when the report ends or
 * fails.
 */
#include "reports/ReportServices.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "reports/RptSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinterInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

namespace common {

QString createTempPageTable()
{
    // The serial runs on for the life of the process. Two tables made one after the other at
    // 14:25:30 are named xttmppageno142530_1 and xttmppageno142530_2.
    static int serial = 0;
    const QString name = QStringLiteral("xttmppageno%1_%2")
                             .arg(reports::svc::now().toString(QStringLiteral("hhmmss")))
                             .arg(++serial);
    reports::svc::executeSql(QStringLiteral("CREATE TEMPORARY TABLE %1 (descr varchar(100) null, pgno decimal(20,3) null)")
                                 .arg(name));
    return name;
}

double minValue(const QVariant& a, const QVariant& b)
{
    const double x = toDouble(a);
    const double y = toDouble(b);
    return x < y ? x : y;
}

// Names are compared without case or outer blanks, but the system's own spelling is stored, since
// that is what lp is given later. If several printers match, the last one listed wins.
void selectPrinter(const QString& name)
{
    const QString wanted = name.trimmed().toUpper();
    QString found;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        if (p.printerName().trimmed().toUpper() == wanted)
            found = p.printerName();
    if (!found.isEmpty())
        reports::setCurrentPrinterName(found);
}

}  // namespace common

namespace first {

void emptyPrintHook(const QVariant&, const QVariant&) {}

bool beforePrintHook(const QString&, const QString&)
{
    return true;
}

}  // namespace first

namespace reports {

namespace {

// This and the two functions below keep their value in a local static, made at first use, so a
// value can be set from start-up code in whatever order that runs.
QString& chosenPrinter()
{
    static QString name;
    return name;
}

std::function<std::unique_ptr<RawPrintSink>()>& sinkFactory()
{
    static std::function<std::unique_ptr<RawPrintSink>()> f;
    return f;
}

std::function<bool(const QString&)>& openHook()
{
    static std::function<bool(const QString&)> h;
    return h;
}

}  // namespace

void initReportWriter()
{
    // The handler captures nothing, so it stays valid however long it is kept.
    common::setTuningReloadedHandler([] { common::loadPageSettings(); });
}

QString currentPrinterName()
{
    // A name of blanks counts as no choice, as an empty one does.
    if (!chosenPrinter().trimmed().isEmpty())
        return chosenPrinter();
    return QPrinterInfo::defaultPrinterName();
}

QString chosenPrinterName()
{
    return chosenPrinter();
}

void setCurrentPrinterName(const QString& name)
{
    chosenPrinter() = name;
}

// Blocks the caller until lp has ended: up to 10 seconds for it to start and 30 for it to finish.
// With no file name among its arguments, lp reads the job from its standard input.
bool CupsRawSink::submit(const QByteArray& data, const QString& jobName, QString* error)
{
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), m_printer, QStringLiteral("-o"), QStringLiteral("raw"),
                                    QStringLiteral("-t"), jobName});
    if (!lp.waitForStarted(10000)) {
        if (error)
            *error = lp.errorString();
        return false;
    }
    lp.write(data);
    // Closing the input marks the end of the job; without it lp would go on waiting for more bytes
    // and the wait below would run out.
    lp.closeWriteChannel();
    // A timeout, a crash and a nonzero exit code all count as not sent. The reason is what lp
    // wrote to its error output, which may be empty.
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool FileRawSink::submit(const QByteArray& data, const QString&, QString* error)
{
    QFile f(m_path);
    if (!sys::openPrivate(f, QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A short write is a failure too, although part of the job may already be in the file.
    if (f.write(data) != data.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Makes a new sink at every call. The CUPS sink keeps the printer name of that moment, so get a
// sink for each print instead of holding one across a change of printer.
std::unique_ptr<RawPrintSink> rawPrintSink()
{
    if (sinkFactory())
        return sinkFactory()();
    const QString printer = currentPrinterName();
    if (!printer.trimmed().isEmpty())
        return std::make_unique<CupsRawSink>(printer);
    return nullptr;
}

QString noPrinterText()
{
    return QStringLiteral("There is no printer to send the print to. Choose one with Set Printer, or set a default "
                          "printer, and print again.");
}

QString textJobName()
{
    return QStringLiteral("..Report");
}

// Each text is cleaned before it is judged. ESC, E, two blanks, "SALES", a tab and "REPORT" give
// "SALES REPORT": the ESC pair is skipped, the tab becomes a blank, and outer and repeated blanks
// go. The title is cut at 100 characters.
QString printJobTitle(const QStringList& candidates)
{
    for (const QString& text : candidates) {
        QString title;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QChar(27)) {
                ++i;   // ESC and the letter of its command
                continue;
            }
            title += c.unicode() < 32 ? QChar(QLatin1Char(' ')) : c;
        }
        title = stripLiteralMarks(title).simplified();
        if (!title.isEmpty())
            return title.left(100);
    }
    return QStringLiteral("VQ Store report");
}

void setRawPrintSinkFactory(std::function<std::unique_ptr<RawPrintSink>()> factory)
{
    sinkFactory() = std::move(factory);
}

QString printerForm(QChar c)
{
    // The table is asked before the decomposition below because that would spoil some signs: "½"
    // breaks up into 1, a fraction slash and 2, and with the slash dropped it would print as "12".
    static const QHash<char16_t, const char*> forms = {
        {0x20B9, "Rs."}, {0x20A8, "Rs."}, {0x20AC, "EUR"}, {0x00A3, "GBP"}, {0x00A5, "JPY"}, {0x00A2, "c"},
        {0x2018, "'"},   {0x2019, "'"},   {0x201A, ","},   {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},
        {0x00AB, "<<"},  {0x00BB, ">>"},  {0x2039, "<"},   {0x203A, ">"},   {0x2013, "-"},   {0x2014, "-"},
        {0x2012, "-"},   {0x2212, "-"},   {0x00AD, "-"},   {0x2026, "..."}, {0x2022, "*"},   {0x00B7, "."},
        {0x00D7, "x"},   {0x00F7, "/"},   {0x00B1, "+/-"}, {0x00B0, " deg"}, {0x00B5, "u"},  {0x00BD, "1/2"},
        {0x00BC, "1/4"}, {0x00BE, "3/4"}, {0x00B9, "1"},   {0x00B2, "2"},   {0x00B3, "3"},   {0x00A9, "(C)"},
        {0x00AE, "(R)"}, {0x2122, "TM"},  {0x00DF, "ss"},  {0x00C6, "AE"},  {0x00E6, "ae"},  {0x0152, "OE"},
        {0x0153, "oe"},  {0x00D8, "O"},   {0x00F8, "o"},   {0x0141, "L"},   {0x0142, "l"},   {0x00D0, "D"},
        {0x00F0, "d"},   {0x00DE, "Th"},  {0x00FE, "th"},  {0x0131, "i"},   {0x00A0, " "},   {0x2002, " "},
        {0x2003, " "},   {0x2009, " "},   {0x00A7, "S."},  {0x00B6, "P."},  {0x00A1, "!"},   {0x00BF, "?"},
        {0x2030, "%o"},  {0x2020, "+"},   {0x2021, "++"},  {0x02C6, "^"},   {0x02DC, "~"},   {0x00A6, "|"},
        {0x00A4, "*"},   {0x00A8, "\""}, {0x00B4, "'"},   {0x00B8, ","},   {0x00AF, "-"},   {0x00AA, "a"},
        {0x00BA, "o"},   {0x00AC, "-"},
    };
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return QString(c);
    if (const auto it = forms.constFind(c.unicode()); it != forms.constEnd())
        return QString::fromLatin1(it.value());
    // A letter with an accent: its letter.
    const QString base = QString(c).normalized(QString::NormalizationForm_KD);
    QString plain;
    for (QChar b : base)
        if (b.unicode() >= 0x20 && b.unicode() < 0x7F)
            plain += b;
    return plain.isEmpty() ? QStringLiteral("?") : plain;
}

QByteArray toPrinterBytes(const QString& text)
{
    // The marks go first, as each one left in would be printed as "?".
    const QString s = stripLiteralMarks(text);
    QByteArray out;
    out.reserve(s.size());
    // The printer commands that take one parameter byte after their letter.
    static const QString withParameter = QStringLiteral("C-WlQJ3A!");
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // An ESC, its command letter and its parameter are copied together, so the parameter is
        // not taken for text. After ESC 3 the character 200 goes out as byte 200; read as text it
        // would be "È" and become "E". An ESC that ends the text has no command and goes out as a
        // plain control code.
        if (u == 27 && i + 1 < s.size()) {
            out += char(27);
            const QChar command = s[++i];
            out += command.unicode() < 0x80 ? char(command.unicode()) : '?';
            // Only the first parameter byte is taken here. One of 0x100 or more does not fit a
            // byte, so it is left for the next round, which converts it as text.
            if (withParameter.contains(command) && i + 1 < s.size() && s[i + 1].unicode() < 0x100)
                out += char(s[++i].unicode());
            continue;
        }
        if (u < 0x20 || u == 0x7F) {
            out += char(u);   // the printer's own control codes, as the print asks
            continue;
        }
        if (u < 0x7F) {
            out += char(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++i;   // a character beyond the basic plane has no readable form here
            out += '?';
            continue;
        }
        // The readable form can be longer than the character. A rupee sign becomes the three bytes
        // "Rs.", which moves the rest of the line two places to the right.
        out += printerForm(s[i]).toLatin1();
    }
    return out;
}

// This does not undo toPrinterBytes: a rupee sign sent as "Rs." comes back as those three
// characters.
QString fromPrinterBytes(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

bool openDocument(const QString& path)
{
    // A hook replaces the desktop call entirely, and its answer decides whether the message
    // appears.
    const bool opened = openHook() ? openHook()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        ui::dialogs().msgBox(noViewerText(path), ui::MsgButtons::OK, ui::MsgIcon::Information);
    return opened;
}

QString noViewerText(const QString& path)
{
    return QStringLiteral("%1 is written, but no program on this desk opens it. Open it from its folder:\n%2")
        .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

// Shares one slot with setViewerHook, so whichever is set last is used.
void setOpenDocumentHook(std::function<void(const QString&)> hook)
{
    // An empty hook has to clear the slot. Wrapped like the others it would look like a set hook
    // and throw when called.
    if (!hook) {
        openHook() = {};
        return;
    }
    openHook() = [hook = std::move(hook)](const QString& path) {
        hook(path);
        return true;
    };
}

void setViewerHook(std::function<bool(const QString&)> viewer)
{
    openHook() = std::move(viewer);
}

// Marks already in the data are removed before it is wrapped; otherwise a closing mark inside it
// would end the span early and the rest would be read as template text.
QString literal(const QString& data)
{
    return QChar(kLiteralOpen) + stripLiteralMarks(data) + QChar(kLiteralClose);
}

QString stripLiteralMarks(const QString& text)
{
    if (!text.contains(QChar(kLiteralOpen)) && !text.contains(QChar(kLiteralClose)))
        return text;
    QString s = text;
    s.remove(QChar(kLiteralOpen));
    s.remove(QChar(kLiteralClose));
    return s;
}

// This also runs while an error is passing through, and an exception leaving a destructor would
// end the program, so everything thrown here is caught. An empty name means there is no table to
// drop.
WorkTableGuard::~WorkTableGuard()
{
    if (m_name.trimmed().isEmpty())
        return;
    try {
        svc::executeSql(QStringLiteral("DROP TABLE IF EXISTS ") + m_name, true);
    } catch (...) {
        // the report has already failed; its own error is the one to show
    }
}

void WorkTableGuard::drop()
{
    const QString name = m_name;
    // The name is cleared before the statement runs, so the destructor does not try the same table
    // again if the drop throws.
    m_name.clear();
    if (!name.trimmed().isEmpty())
        svc::executeSql(QStringLiteral("DROP TABLE ") + name);
}

}  // namespace reports
