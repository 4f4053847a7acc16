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
#include <QPrinterInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

namespace common {

QString createTempPageTable()
{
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
    common::setTuningReloadedHandler([] { common::loadPageSettings(); });
}

QString currentPrinterName()
{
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
    lp.closeWriteChannel();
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
    if (f.write(data) != data.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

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

QByteArray toPrinterBytes(const QString& text)
{
    QStringEncoder enc("windows-1252");
    QByteArray out = enc.encode(stripLiteralMarks(text));
    return out;
}

QString fromPrinterBytes(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

bool openDocument(const QString& path)
{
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

void setOpenDocumentHook(std::function<void(const QString&)> hook)
{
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
    m_name.clear();
    if (!name.trimmed().isEmpty())
        svc::executeSql(QStringLiteral("DROP TABLE ") + name);
}

}  // namespace reports
