#pragma once
// Fixture of the PDF tests: a database on the engine under test, the
// printer codes and company lines of the page settings, a fixed report
// clock, and a file opener that records what it was asked to open. Helpers
// read a written PDF back: the texts drawn (font, position in cm, text) from
// its content streams, and what poppler's and qpdf's tools make of it.
#include "../../common/db_fixture.h"

#include "common/globals.h"
#include "common/settings.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

namespace pdftest {

struct Drawn {
    QString font;
    double x = 0;   // cm
    double y = 0;
    QString text;
};

// The file with every Flate-compressed stream inflated in place, so that
// its content reads as drawn.
inline QByteArray inflatedStreams(const QByteArray& pdf)
{
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype s = pdf.indexOf("stream\r\n"); s >= 0; s = pdf.indexOf("stream\r\n", s + 1)) {
        if (s > 0 && pdf.at(s - 1) == 'd')
            continue;   // endstream
        const qsizetype start = s + 8;
        const qsizetype end = pdf.indexOf("\r\nendstream", start);
        if (end < 0 || !pdf.mid(pdf.lastIndexOf("<<", s), s - pdf.lastIndexOf("<<", s)).contains("/FlateDecode"))
            continue;
        const qsizetype n = end - start;
        QByteArray hinted(4, '\0');
        const quint32 hint = quint32(n * 20 + 1024);
        for (int i = 0; i < 4; ++i)
            hinted[i] = char((hint >> (24 - 8 * i)) & 0xFF);
        out += pdf.mid(from, start - from) + qUncompress(hinted + pdf.mid(start, n));
        from = end + 2;   // the content's own last line ends before endstream
        s = end;
    }
    return out + pdf.mid(from);
}

// The file's bytes as written.
inline QByteArray readRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray readAll(const QString& path)
{
    return inflatedStreams(readRaw(path));
}

// Every text object of the file in the order written.
inline std::vector<Drawn> drawnTexts(const QByteArray& pdf)
{
    static const QRegularExpression bt(
        QStringLiteral("BT\\r\\n/(\\S+) \\S+ Tf\\r\\n(-?[\\d.]+) (-?[\\d.]+) Td\\r\\n\\(((?:[^\\\\)]|\\\\.)*)\\) Tj\\r\\nET"));
    std::vector<Drawn> out;
    auto it = bt.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        QString t = m.captured(4);
        t.replace(QStringLiteral("\\("), QStringLiteral("(")).replace(QStringLiteral("\\)"), QStringLiteral(")"));
        t.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        out.push_back({m.captured(1), m.captured(2).toDouble() / 72 * 2.54, m.captured(3).toDouble() / 72 * 2.54, t});
    }
    return out;
}

// The texts drawn, trimmed, the empty ones left out (wrapped pieces are
// padded to their column's length).
inline QStringList textsOf(const std::vector<Drawn>& drawn)
{
    QStringList t;
    for (const Drawn& d : drawn)
        if (!d.text.trimmed().isEmpty())
            t << d.text.trimmed();
    return t;
}

// Output of a tool of the system on the file; empty (and *found false) when
// the tool is not installed.
inline QString runTool(const QString& tool, const QStringList& args, int* exitCode = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return QString();
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

inline bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}

// qpdf's check of the file's structure; empty when it finds nothing wrong.
inline QString qpdfFaults(const QString& path)
{
    int code = 0;
    const QString out = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
    if (code == 0 && !out.contains(QLatin1String("WARNING")))
        return QString();
    return out;
}

inline int pdfinfoPages(const QString& path)
{
    const QString out = runTool(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The fonts pdffonts lists in the file, each as "name emb", where emb is
// "yes" when the font's program is in the file.
inline QStringList fontsOf(const QString& path)
{
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.size() >= 7)
            out << cells.first() + QLatin1Char(' ') + cells[cells.size() - 5];
    }
    return out;
}

// The width in cm of a text at a size in the font the file declares under
// a resource name, by the font's own /Widths (what a viewer advances by).
inline double widthIn(const QByteArray& pdf, const QString& resource, const QString& text, double size)
{
    const qsizetype at = pdf.indexOf("/Name /" + resource.toLatin1() + '\r');
    const qsizetype first = pdf.indexOf("/FirstChar ", at);
    const qsizetype widths = pdf.indexOf("/Widths [", at);
    if (at < 0 || first < 0 || widths < 0)
        return -1;
    int firstChar = 0;
    for (qsizetype i = first + 11; i < pdf.size() && pdf.at(i) >= '0' && pdf.at(i) <= '9'; ++i)
        firstChar = firstChar * 10 + (pdf.at(i) - '0');
    const QList<QByteArray> w =
        pdf.mid(widths + 9, pdf.indexOf(']', widths) - widths - 9).simplified().split(' ');
    double sum = 0;
    for (const char c : text.toLatin1())
        sum += w.value(quint8(c) - firstChar).toDouble();
    return sum * size / 1000 / 72 * 2.54;
}

class PdfTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        common::initPrinterCodes();
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL"));
        setSetting(QStringLiteral("syhead2"), QStringLiteral("MAIN ROAD"));
        common::loadPageSettings();
        // 14:05:09 on 3 March 2014, five and a half hours ahead of UT.
        reports::svc::setClock(
            [] { return QDateTime(QDate(2014, 3, 3), QTime(14, 5, 9), QTimeZone(5 * 3600 + 1800)); });
        reports::setOpenDocumentHook([this](const QString& path) { opened << path; });
    }
    void TearDown() override
    {
        reports::setOpenDocumentHook({});
        reports::svc::setClock({});
        gSettings.clear();
        DatabaseTest::TearDown();
    }
    void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* rec = gSettings.find(code)) {
            rec->varval = value;
            return;
        }
        gSettings.add(common::syprop{code, value, code});
    }

    QStringList opened;
};

}  // namespace pdftest
