/*
 * Builds the surroundings each report test runs in, takes them down again, and judges the prints a
 * test leaves behind. SetUp fills the program's globals and puts test hooks in place of the
 * printer, the document viewer and the clock. TearDown first checks the files in the program
 * folder, then takes the hooks out and closes the connection before its database goes. printFaults
 * is the one check behind both TearDown and expectGolden, and visible gives the readable form in
 * which golden files are kept.
 */
#include "ReportsTestEnv.h"

#include "PrintCheck.h"
#include "platform/db/Connection.h"
#include "reports/LongReport.h"
#include "reports/frmDosEDit.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace rtest {

void ReportsTest::SetUp()
{
    common::resetGlobals();
    database = std::make_unique<vqtest::TestDatabase>();
    gDbConnection = database->connect();
    gDbType = vqtest::kind();
    commonvars::initGlobals();
    common::initPrinterCodes();
    dialogs = std::make_unique<ui::ScriptedDialogsScope>();
    // A fixed moment keeps dates and times in prints the same on every run; the template tests
    // expect 14/Mar/2026 9:05 from it.
    reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
    const QString jobs = rawJobPath();
    // The factory holds this fixture's pointer to count the jobs, so TearDown must take it out
    // before the fixture goes. The path is copied into it, and each job is given the same file.
    reports::setRawPrintSinkFactory([this, jobs] {
        ++rawJobs;
        return std::make_unique<reports::FileRawSink>(jobs);
    });
    // Does nothing on purpose, so that no viewer opens during a test.
    reports::setOpenDocumentHook([](const QString&) {});
    reports::setCurrentPrinterName(QString());
    // A report runs aside as a long report; on a busy machine a small one
    // can outlast the usual wait, and the progress (which a test answers
    // like any window) would take it for cancelled. Tests of the progress
    // set their own wait.
    reports::setLongReportDelay(kTestsLongReportDelayMs);
}

void ReportsTest::TearDown()
{
    reports::setLongReportDelay(-1);
    // The print check over every print and report the test wrote into the
    // program folder: text prints, raw jobs, HTML and RTF files.
    const QStringList outputs = QDir(home.path()).entryList(
        {QStringLiteral("*.txt"), QStringLiteral("*.prn"), QStringLiteral("*.html"), QStringLiteral("*.htm"),
         QStringLiteral("*.rtf")},
        QDir::Files);
    // With the check switched off the loop runs over an empty list, and the files are left unread.
    for (const QString& name : checkOutputsAtEnd ? outputs : QStringList()) {
        if (name.compare(QLatin1String("query.txt"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Error.txt"), Qt::CaseInsensitive) == 0)
            continue;   // the program's logs, not prints
        EXPECT_EQ(printFaults(name, readFile(name)), QStringList()) << "print check of " << name.toStdString();
    }
    reports::setRawPrintSinkFactory({});
    reports::setOpenDocumentHook({});
    reports::svc::setClock({});
    dialogs.reset();
    gSettings.clear();
    // The connection is let go before the test database it was opened on.
    gDbConnection.reset();
    database.reset();
    common::resetGlobals();
}

// Changes the cached entry in place if the code is known and adds one otherwise, so calling it
// twice does not make a second entry. Only the cache is changed, not a table.
void ReportsTest::setSetting(const QString& code, const QString& value)
{
    if (common::syprop* rec = gSettings.find(code)) {
        rec->varval = value;
        return;
    }
    gSettings.add(common::syprop{code, value, code});
}

// A file that can't be opened gives the same empty result as an empty file, so a caller can't tell
// the two apart.
QByteArray ReportsTest::readFile(const QString& name) const
{
    QFile f(home.file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString visible(const QByteArray& bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed; without the cast a byte such as 0xE9 could turn negative and
        // be written out wrongly.
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        // Only the pair CR LF becomes a line end. A lone CR comes out as <x0d> and a lone LF as
        // <x0a>, so a broken line end shows in the golden file.
        if (b == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            out += QLatin1Char('\n');
            ++i;
            continue;
        }
        switch (b) {
        case 27: out += QStringLiteral("<ESC>"); break;
        case 12: out += QStringLiteral("<FF>"); break;
        case 15: out += QStringLiteral("<SI>"); break;
        case 14: out += QStringLiteral("<SO>"); break;
        case 18: out += QStringLiteral("<DC2>"); break;
        case 20: out += QStringLiteral("<DC4>"); break;
        default:
            if (b < 0x20 || b >= 0x7f)
                out += QStringLiteral("<x%1>").arg(int(b), 2, 16, QLatin1Char('0'));
            else
                out += QLatin1Char(char(b));
        }
    }
    return out;
}

QStringList printFaults(const QString& name, const QByteArray& bytes)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")) ||
        lower.endsWith(QLatin1String(".rtf"))) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoding happens in this conversion to QString, so hasError() on the next line has
        // an answer only after it. Bytes that are not valid UTF-8 are read as printer bytes
        // instead.
        const QString text = utf8(bytes);
        return vqtest::printFaultsInAnyText(utf8.hasError() ? reports::fromPrinterBytes(bytes) : text);
    }
    // The control codes go first, as they take no room on paper and would otherwise count towards
    // a row's width.
    return vqtest::printFaultsInTextPrint(reports::frmDosEDit::stripPrinterCodes(reports::fromPrinterBytes(bytes)));
}

void expectGolden(const QString& name, const QByteArray& bytes)
{
    // Every golden output also passes the print check.
    EXPECT_EQ(printFaults(name, bytes), QStringList()) << "print check of " << name.toStdString();
    const QString dir = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR)).filePath(QStringLiteral("golden"));
    const QString path = QDir(dir).filePath(name);
    const QString text = visible(bytes);
    // When rewriting, the file is replaced and nothing is compared; only the print check above has
    // been made.
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(dir);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    const QString expected = QString::fromUtf8(f.readAll());
    EXPECT_EQ(expected.toStdString(), text.toStdString()) << "golden file " << name.toStdString();
}

}  // namespace rtest
