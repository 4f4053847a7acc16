// A box's or a cell's typed text becomes a number only through the one
// reader of a typed figure (ui::typedFigure, or common::toDouble and the
// figure boxes' readers that stand on it). Held over the sources, by the
// patterns that read a text another way: Qt's or the C library's number
// readers, or the VB readers (which take "1e3" and "12,50"), on what a
// box or a cell holds.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kTyped = QStringLiteral(
    R"(\b(?:text|currentText|displayText|toPlainText|textMatrix|TextMatrix|editText|selectedText|cellText)\s*\()");
const QString kConvert = QStringLiteral(R"(\.\s*to(?:Double|Float|Int|UInt|Long|ULong|LongLong|ULongLong|Short|UShort)\s*\()");

// Uses of a number reader that read no typed text, each with its reason.
// An entry that no longer matches is an error too, so the list stays short.
const std::map<QString, const char*> kAllowed = {
    {QStringLiteral("platform/vb/Rounding.cpp"), "reads back the digits it has just written"},
    {QStringLiteral("platform/vb/Conversion.cpp"), "the reading of a value's text behind CDbl, Val and IsNumeric"},
    {QStringLiteral("platform/db/Cursor.cpp"), "numbers as the database sends them"},
    {QStringLiteral("prints/pdf/clsPDFCreator.cpp"), "a number the writer printed itself"},
};

QString withoutComments(QString s)
{
    static const QRegularExpression block(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(QStringLiteral(R"(//[^\n]*)"));
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    s.remove(block);
    s.remove(line);
    // A message's words are no code.
    s.replace(literal, QStringLiteral("\"\""));
    return s;
}

struct Finding {
    QString file;
    QString rule;
    QString code;
};

std::vector<Finding> scan(const QString& root, std::set<QString>* allowedSeen)
{
    // The text itself, trimmed or not, handed to the reader: box->text().toDouble().
    const QRegularExpression typedThenRead(
        QStringLiteral(R"(\b(?:text|currentText|displayText|toPlainText|textMatrix|TextMatrix|editText|selectedText|cellText)\s*)"
                       R"((?<p>\((?:[^()]++|(?&p))*\))(?:\s*\.\s*(?:trimmed|simplified|remove|replace)\s*(?&p))*)")
        + kConvert);
    const QRegularExpression vbOfTyped(QStringLiteral(R"(\bvb::(?:val|valOf|cdbl|cint|clng|parseNumber|isNumeric)\s*\([^;]*)")
                                       + kTyped);
    const QRegularExpression locale(QStringLiteral("QLocale[^;]*") + kConvert);
    const QRegularExpression library(QStringLiteral(
        R"(\b(?:strtod|strtof|strtold|atof|atoi|atol|atoll|strtol|strtoul|strtoll|strtoull|sscanf|from_chars|sto(?:d|f|i|l|ld|ll|ul|ull))\s*\()"));
    // A text taken from a box or a cell into a name, read as a number by Qt.
    const QRegularExpression named(QStringLiteral(R"(\bQString\s+(\w+)\s*=\s*[^;]*)") + kTyped);
    const QRegularExpression statementEnd(QStringLiteral("[;{}]"));

    std::vector<Finding> found;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size() + 1);
        if (rel == QLatin1String("platform/ui/FigureBox.cpp"))
            continue;   // the one reader itself
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = withoutComments(QString::fromUtf8(f.readAll()));
        const bool allowed = kAllowed.count(rel) > 0;
        for (const QString& st : code.split(statementEnd)) {
            auto add = [&](const char* rule) { found.push_back({rel, QString::fromLatin1(rule), st.simplified().left(160)}); };
            if (typedThenRead.match(st).hasMatch())
                add("a box's or a cell's text read by Qt's number reader");
            if (vbOfTyped.match(st).hasMatch())
                add("a box's or a cell's text read by a VB reader");
            if (locale.match(st).hasMatch())
                add("a locale's number reader");
            if (library.match(st).hasMatch()) {
                if (allowed)
                    allowedSeen->insert(rel);
                else
                    add("the C library's number reader");
            }
        }
        for (auto m = named.globalMatch(code); m.hasNext();) {
            const QString name = m.next().captured(1);
            const QRegularExpression read(QStringLiteral(R"(\b)") + QRegularExpression::escape(name)
                                          + QStringLiteral(R"(\s*(?:\.\s*(?:trimmed|simplified)\s*\(\s*\))*)") + kConvert);
            if (const auto r = read.match(code); r.hasMatch())
                found.push_back({rel, QStringLiteral("a box's or a cell's text, kept in '%1', read by Qt's number reader").arg(name),
                                 r.captured(0)});
        }
    }
    return found;
}

TEST(TypedFigureSources, EveryTypedFigureIsReadByTheOneReader)
{
    const QString root = QStringLiteral(VQ_TEST_SOURCE_DIR "/../../src");
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/platform/ui/FigureBox.cpp"))) << root.toStdString();
    std::set<QString> allowedSeen;
    const auto found = scan(QDir(root).canonicalPath(), &allowedSeen);
    for (const Finding& f : found)
        ADD_FAILURE() << f.file.toStdString() << ": " << f.rule.toStdString() << ": " << f.code.toStdString();
    for (const auto& [file, why] : kAllowed)
        EXPECT_TRUE(allowedSeen.count(file)) << file.toStdString() << " (" << why << ") reads no number now: drop it from the list";
}

// The patterns themselves, on a few lines of the kinds they are to catch.
TEST(TypedFigureSources, ThePatternsCatchWhatTheyAreFor)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/vq-figure-sources-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir + QStringLiteral("/x"));
    auto write = [&](const char* name, const char* code) {
        QFile f(dir + QStringLiteral("/x/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    };
    write("a.cpp", "double a = txtQty->text().trimmed().toDouble();\n");
    write("b.cpp", "double b = vb::val(fg->textMatrix(r, c));\n");
    write("c.cpp", "double c = QLocale::c().toDouble(s, &ok);\n");
    write("d.cpp", "double d = std::stod(s.toStdString());\n");
    write("e.cpp", "const QString t = box->text().trimmed();\nconst double e = t.toDouble(&ok);\n");
    write("f.cpp", "// txt->text().toDouble() in a comment\ndouble f = common::toDouble(txt->text());\n"
                   "msg(\"QLocale().toDouble\");\n");
    std::set<QString> seen;
    QStringList files;
    for (const Finding& f : scan(dir, &seen))
        files << f.file;
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("x/a.cpp"), QStringLiteral("x/b.cpp"), QStringLiteral("x/c.cpp"),
                                  QStringLiteral("x/d.cpp"), QStringLiteral("x/e.cpp")}));
    QDir(dir).removeRecursively();
}

} // namespace
