#include "reports/ReportServices.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/RptSupport.h"

#include <QDesktopServices>
#include <QFile>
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

struct PrinterState {
    bool chosen = false;
    QString name;
};

PrinterState& printerState()
{
    static PrinterState s;
    return s;
}

std::function<std::unique_ptr<RawPrintSink>()>& sinkFactory()
{
    static std::function<std::unique_ptr<RawPrintSink>()> f;
    return f;
}

std::function<void(const QString&)>& openHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

}  // namespace

void initReportWriter()
{
    common::setTuningReloadedHandler([] { common::loadPageSettings(); });
}

QString currentPrinterName()
{
    PrinterState& s = printerState();
    if (!s.chosen) {
        s.chosen = true;
        s.name = QPrinterInfo::defaultPrinterName();
    }
    return s.name;
}

void setCurrentPrinterName(const QString& name)
{
    printerState().chosen = true;
    printerState().name = name;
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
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
    return std::make_unique<FileRawSink>(sys::besideProgram(QStringLiteral("rawprint.prn")));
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

void openDocument(const QString& path)
{
    if (openHook()) {
        openHook()(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpenDocumentHook(std::function<void(const QString&)> hook)
{
    openHook() = std::move(hook);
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
