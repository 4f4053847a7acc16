#pragma once
// Small services shared by the text prints: work tables of a report, the
// current printer, raw print jobs, the bytes of a text print, and the marks
// that keep printed data from being read as a template.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace common {

// A new, empty work table with the columns descr and pgno. It is a
// temporary table of the session (no other user sees it) and its name is
// unique within the session even when two are made in the same second.
QString createTempPageTable();
double minValue(const QVariant& a, const QVariant& b);
// Makes the installed printer of that name the current one; no match keeps it.
void selectPrinter(const QString& name);

}  // namespace common

namespace first {
void emptyPrintHook(const QVariant& reportType, const QVariant& reportKey);
bool beforePrintHook(const QString& reportType, const QString& reportKey);
}  // namespace first

namespace reports {

// Called once at start-up: the page settings of text prints follow every
// reload of the settings.
void initReportWriter();

// The printer that raw jobs go to: the one chosen (Set Printer), else the
// system's default printer as it stands now (looked up at every call, so a
// default set while the program runs is seen); empty when there is none.
QString currentPrinterName();
// The printer chosen in this session; empty when the default is followed.
QString chosenPrinterName();
// Chooses the printer; an empty name follows the system's default again.
void setCurrentPrinterName(const QString& name);

// Where raw print jobs go.
class RawPrintSink {
public:
    virtual ~RawPrintSink() = default;
    // Sends one job; returns false (with a reason) when it could not be sent.
    virtual bool submit(const QByteArray& data, const QString& jobName, QString* error) = 0;
};

// CUPS: `lp -d <printer> -o raw -t <job>` with the bytes on its input.
class CupsRawSink : public RawPrintSink {
public:
    explicit CupsRawSink(QString printer) : m_printer(std::move(printer)) {}
    bool submit(const QByteArray& data, const QString& jobName, QString* error) override;

private:
    QString m_printer;
};

// A file: every job is appended to it.
class FileRawSink : public RawPrintSink {
public:
    explicit FileRawSink(QString path) : m_path(std::move(path)) {}
    bool submit(const QByteArray& data, const QString& jobName, QString* error) override;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The sink for the current printer: CUPS when there is a printer to send to,
// else none (the caller says so with noPrinterText(); nothing is kept
// behind). A sink set here (tests) wins.
std::unique_ptr<RawPrintSink> rawPrintSink();
void setRawPrintSinkFactory(std::function<std::unique_ptr<RawPrintSink>()> factory);
// What the clerk is told when a text print has no printer to go to.
QString noPrinterText();
// The name every raw text job carries in the queue.
QString textJobName();
// The title of a print job: the first of the texts that holds more than
// blanks and printer codes, else "VQ Store report".
QString printJobTitle(const QStringList& candidates);

// Text of a print as bytes, one byte per character, in what every printer's
// own character table prints alike: printable ASCII and the printer's
// control codes. A character outside it is given a readable form (the rupee
// sign "Rs.", the euro "EUR", É "E", a dash "-"), else "?"; never a
// control byte. The parameter byte of a printer command passes as it is.
QByteArray toPrinterBytes(const QString& text);
// The readable ASCII form of one character outside printable ASCII.
QString printerForm(QChar c);
QString fromPrinterBytes(const QByteArray& bytes);

// Opens a saved file in the program registered for its type. When no
// program takes it, the clerk is told which file was written and where, and
// false is returned (the window that wrote it stays). Tests replace the
// viewer: a plain hook always opens; a viewer hook says whether it did.
bool openDocument(const QString& path);
void setOpenDocumentHook(std::function<void(const QString&)> hook);
void setViewerHook(std::function<bool(const QString&)> viewer);
// What the clerk is told when no program opens the file at path.
QString noViewerText(const QString& path);

// Data that is printed through a template is wrapped in these marks; the
// evaluator copies a marked span as it is and never reads it as template
// text. Marks are taken out before anything is written.
constexpr char16_t kLiteralOpen = 0xE000;
constexpr char16_t kLiteralClose = 0xE001;
QString literal(const QString& data);
QString stripLiteralMarks(const QString& text);

// A work table that is dropped when the owner is done with it, also when
// the report fails on the way.
class WorkTableGuard {
public:
    WorkTableGuard() = default;
    explicit WorkTableGuard(QString name) : m_name(std::move(name)) {}
    ~WorkTableGuard();
    WorkTableGuard(const WorkTableGuard&) = delete;
    WorkTableGuard& operator=(const WorkTableGuard&) = delete;
    void reset(const QString& name) { m_name = name; }
    const QString& name() const { return m_name; }
    // Drops it now, reporting a failure as executeSql does.
    void drop();
    void release() { m_name.clear(); }

private:
    QString m_name;
};

}  // namespace reports
