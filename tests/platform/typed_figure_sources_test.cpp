// A box's or a cell's typed text becomes a number only through the one
// reader of a typed figure (ui::typedFigure). Held over the sources, by the
// patterns that read a text another way: Qt's or the C library's number
// readers, or the VB readers (which take "1e3" and "12,50"), on what a
// box or a cell holds.
//
// And a box's text (text, currentText, displayText, toPlainText,
// selectedText) is read as a number only by a figure box, through its own
// value() / keptValue() (or controls::figureIn): the program's readers
// (common::toDouble, figureOf, isFigureText, amountFromText), wrapped in a
// helper of the file or not, make a text they refuse a silent 0. A grid's
// cell text (textMatrix) is left out of this rule: the grid is the model of
// its lines, its cells are written by the program or committed through the
// grid's own figure check.
//
// A box's text is followed past its statement: into a field or a member
// (x.f = box->text(), m_f = ...) read as a number in any file, and into the
// helpers of any file that read a text handed to them as a number, in one
// step or through a local made from it, however deep they call one another.
// Boxes found by name at run time (findChild(...)->text()) are boxes like any.
// Not followed, and walked by keys instead: a text handed to a function that
// keeps it (a setter, a map or a list by key, a struct built in braces), a
// text read through a pointer or a reference of another name, a widget's
// text read through a signal's argument, and a number read from a
// zuTextBox found by name at run time (value() there throws on a box that
// is no figure box, so it is never a silent 0). Helpers and fields are known
// by name: overloads are not told apart.
//
// And a zuTextBox is read as a number (value(), keptValue(), figureIn, the
// width readers, or a helper of the program handed the box) only where the
// box is a figure box: set numeric, or made by a maker that sets it so.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "SourceBoxReads.h"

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

// Box texts read by the program's own reader that are no clerk's figure,
// each with its reason. An entry that no longer matches is an error too.
const std::map<QString, const char*> kOwnReaderAllowed = {
    {QStringLiteral("controls/zuTextBox.cpp"), "figureIn itself, reading a box that is no figure box"},
    {QStringLiteral("labels/designerdialogs.cpp"), "the size in the read-only font box, written by the font chooser"},
    {QStringLiteral("reports/frmSearchonGrid.cpp"), "a sought text also tried as a number against the cells; nothing kept"},
    {QStringLiteral("masters/dbformgrid_detail.cpp"), "the grid's own cell text, opened into its editor"},
    {QStringLiteral("accounts/ledgerviewprint.cpp"), "totals and widths of the print, read-only labels the ledger wrote"},
    {QStringLiteral("accounts/consigneeledger.cpp"), "the opening balance label the ledger wrote, and print widths"},
    {QStringLiteral("accounts/itembalancetable.cpp"), "the value label the balance table wrote"},
    {QStringLiteral("documents/storedocs/frmStoreDoc.cpp"), "the net total the window wrote; the grid box checks its figure first"},
    {QStringLiteral("documents/transfers/ucIssueStore.cpp"), "the net total the window wrote"},
    {QStringLiteral("documents/patientissue/frmPatientDoc.cpp"),
     "the net total the window wrote; the grid box, read after its own figure check"},
    {QStringLiteral("documents/cashsale/frmcashsale.cpp"), "the discount label the counter wrote"},
    {QStringLiteral("documents/grn/ucGRN_grid.cpp"), "the worked excise and tax amounts the receipt wrote"},
    // Clerk-typed boxes read so on purpose: what they hold is never kept as a figure.
    {QStringLiteral("controls/lISTfORM.cpp"), "a search box for text and figures alike; nothing it holds is kept"},
    {QStringLiteral("masters/field_callbacks.cpp"), "the masters' number check: it refuses a text that is no figure, with its message"},
};

struct Finding {
    QString file;
    QString rule;
    QString code;
};

const QString kBoxText = QStringLiteral(R"(\b(?:text|currentText|displayText|toPlainText|selectedText)\s*\(\s*\))");
const QString kOwnReaders = QStringLiteral(R"((?:common::)?(?:toDouble|figureOf|isFigureText|amountFromText))");

// The file's own helpers that only hand a text to one of the program's
// readers: `double num(const QString& t) { return common::toDouble(t); }`.
QStringList wrappersIn(const QString& code)
{
    static const QRegularExpression function(
        QStringLiteral(R"(\b(\w+)\s*\(\s*(?:const\s+)?QString\s*&?\s*(\w+)\s*\)\s*(?:const\s*)?\{\s*return\s+)") + kOwnReaders
        + QStringLiteral(R"(\s*\(\s*(?:QVariant\s*\(\s*)?\2\b)"));
    static const QRegularExpression lambda(
        QStringLiteral(R"(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(\s*(?:const\s+)?QString\s*&?\s*(\w+)\s*\)[^{]*\{\s*return\s+)")
        + kOwnReaders + QStringLiteral(R"(\s*\(\s*(?:QVariant\s*\(\s*)?\2\b)"));
    QStringList names;
    for (const QRegularExpression* re : {&function, &lambda})
        for (auto m = re->globalMatch(code); m.hasNext();)
            names << m.next().captured(1);
    return names;
}


// The body of the function or lambda whose brace opens at open.
QString bodyFrom(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code.at(i) == QLatin1Char('{'))
            ++depth;
        else if (code.at(i) == QLatin1Char('}') && --depth == 0)
            return code.mid(open, i - open + 1);
    }
    return code.mid(open);
}

QString alternatives(const QSet<QString>& names)
{
    QStringList l;
    for (const QString& n : names)
        l << QRegularExpression::escape(n);
    l.sort();
    return l.isEmpty() ? QStringLiteral("(?!)") : l.join(QLatin1Char('|'));
}

// The ways code reads what (a pattern: a name, or a member access) as a
// number: handed to one of readers (an alternation), read by Qt's number
// readers or by a VB reader.
struct NumberReads {
    QRegularExpression byReader, byQt, byVb;
    NumberReads(const QString& what, const QString& readers)
        : byReader(QStringLiteral(R"((?<![.>\w:])(?!QString::|QByteArray::|QLocale::)(?:\w+::)*(?:)") + readers + QStringLiteral(R"()\s*\(\s*(?:QVariant\s*\(\s*)?)")
                   + what + QStringLiteral(R"(\b)"))
        , byQt(what + QStringLiteral(R"(\b(?:\s*\.\s*(?:trimmed|simplified)\s*\(\s*\))*)") + kConvert)
        , byVb(QStringLiteral(R"(\bvb::(?:val|valOf|cdbl|cint|clng|parseNumber)\s*\(\s*)") + what + QStringLiteral(R"(\b)"))
    {
    }
    bool in(const QString& code) const { return code.contains(byReader) || code.contains(byQt) || code.contains(byVb); }
    // The first read, for the message.
    QString first(const QString& code) const
    {
        for (const QRegularExpression* re : {&byReader, &byQt, &byVb})
            if (const auto m = re->match(code); m.hasMatch())
                return m.captured(0);
        return QString();
    }
};

bool readsAsNumber(const QString& code, const QString& what, const QString& readers)
{
    return NumberReads(what, readers).in(code);
}

// Whether code could read anything as a number at all (a quick look first).
bool mayReadANumber(const QString& code, const QSet<QString>& helpers)
{
    static const QRegularExpression any(
        QStringLiteral(R"(\.\s*to(?:Double|Float|Int|UInt|Long|ULong|LongLong|ULongLong|Short|UShort)\s*\(|\b(?:toDouble|figureOf|isFigureText|amountFromText)\s*\(|\bvb::)"));
    if (code.contains(any))
        return true;
    for (const QString& h : helpers)
        if (code.contains(h))
            return true;
    return false;
}

// What the sources do with a box's text beyond one statement, over the
// whole tree: the helpers (functions and lambdas of any file) that read a
// text handed to them as a number, however many steps they take to do it,
// and the fields and members a box's text is kept in.
struct TextFlow {
    QSet<QString> helpers;
    QSet<QString> fields;
};

TextFlow textFlowOf(const std::map<QString, QString>& codes)
{
    static const QRegularExpression function(
        QStringLiteral(R"(\b(\w+)\s*\(([^;{}()]*(?:\([^()]*\)[^;{}()]*)*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<> ]+)?\{)"));
    static const QRegularExpression lambda(QStringLiteral(R"(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(([^)]*)\)[^{;]*\{)"));
    static const QRegularExpression textParam(QStringLiteral(R"((?:const\s+)?QString(?:View)?\s*&?\s*(\w+)\s*(?:[,=]|$))"));
    static const QRegularExpression localOf(QStringLiteral(R"(\b(?:const\s+)?(?:QString|auto)\s+(\w+)\s*=\s*([^;]*);)"));
    static const QSet<QString> keywords{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                        QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return")};
    struct Candidate {
        QString name;
        QStringList params;
        QString body;
    };
    std::vector<Candidate> candidates;
    TextFlow flow;
    // The box reads themselves: into a field (x.f = box->text()), a member (m_f = ...).
    static const QRegularExpression intoField(QStringLiteral(R"((?:\.|->)\s*(\w+)\s*=(?!=)[^;]*)") + kBoxText);
    static const QRegularExpression intoMember(QStringLiteral(R"(\b(m_\w+)\s*=(?!=)[^;]*)") + kBoxText);
    for (const auto& [rel, code] : codes) {
        if (rel == QLatin1String("platform/ui/FigureBox.cpp") || rel == QLatin1String("controls/zuTextBox.cpp"))
            continue;   // the one reader and the figure box itself
        for (const QRegularExpression* re : {&intoField, &intoMember})
            for (auto m = re->globalMatch(code); m.hasNext();)
                flow.fields.insert(m.next().captured(1));
        for (const QRegularExpression* re : {&function, &lambda})
            for (auto m = re->globalMatch(code); m.hasNext();) {
                const auto hit = m.next();
                if (keywords.contains(hit.captured(1)))
                    continue;
                Candidate c{hit.captured(1), {}, bodyFrom(code, hit.capturedEnd() - 1)};
                for (const QString& part : hit.captured(2).split(QLatin1Char(',')))
                    if (const auto p = textParam.match(part.trimmed()); p.hasMatch())
                        c.params << p.captured(1);
                if (!c.params.isEmpty())
                    candidates.push_back(std::move(c));
            }
    }
    // Until no more: a parameter read as a number, directly or through a
    // local made from it, or handed to a helper already found.
    for (bool more = true; more;) {
        more = false;
        const QString readers = kOwnReaders + QLatin1Char('|') + alternatives(flow.helpers);
        for (const Candidate& c : candidates) {
            if (flow.helpers.contains(c.name) || !mayReadANumber(c.body, flow.helpers))
                continue;
            bool reads = false;
            for (const QString& p : c.params) {
                const QString name = QStringLiteral(R"((?<![\w.>]))") + QRegularExpression::escape(p);
                reads = reads || readsAsNumber(c.body, name, readers);
                for (auto l = localOf.globalMatch(c.body); !reads && l.hasNext();) {
                    const auto local = l.next();
                    if (local.captured(2).contains(QRegularExpression(name + QStringLiteral(R"(\b)"))))
                        reads = readsAsNumber(c.body, QStringLiteral(R"((?<![\w.>]))") + QRegularExpression::escape(local.captured(1)),
                                              readers);
                }
            }
            if (reads) {
                flow.helpers.insert(c.name);
                more = true;
            }
        }
    }
    return flow;
}

std::vector<Finding> scan(const QString& root, std::set<QString>* allowedSeen)
{
    // The tree's helpers and the fields a box's text is kept in.
    std::map<QString, QString> codes;
    for (QDirIterator all(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         all.hasNext();) {
        const QString path = all.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            codes[path.mid(root.size() + 1)] = vqtest::withoutComments(QString::fromUtf8(f.readAll()));
    }
    const TextFlow flow = textFlowOf(codes);
    struct FieldRead {
        QString field;
        QRegularExpression named;
        NumberReads reads;
    };
    std::vector<FieldRead> fieldReads;
    for (const QString& field : flow.fields) {
        const QString access = field.startsWith(QLatin1String("m_"))
                                   ? QStringLiteral(R"((?<![\w.>]))") + QRegularExpression::escape(field)
                                   : QStringLiteral(R"((?<![\w.>])(?:\w+(?:\(\s*\))?(?:\[[^\]]*\])?\s*(?:\.|->)\s*)+)")
                                         + QRegularExpression::escape(field);
        // A member read, not a call of a function of the same name.
        const QString read = access + QStringLiteral(R"(\b(?!\s*\())");
        fieldReads.push_back({field, QRegularExpression(read),
                              NumberReads(read, kOwnReaders + QLatin1Char('|') + alternatives(flow.helpers))});
    }
    // A box's text in a QVariant (or any parentheses) read by Qt: QVariant(box->text()).toDouble().
    const QRegularExpression wrappedThenRead(QStringLiteral(R"(\bQVariant\s*(?<p>\((?:[^()]++|(?&p))*\)))") + kConvert);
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
        const QString code = vqtest::withoutComments(QString::fromUtf8(f.readAll()));
        const bool allowed = kAllowed.count(rel) > 0;
        // The program's readers and the file's wrappers of them, on a box's text.
        QString readers = kOwnReaders + QLatin1Char('|') + alternatives(flow.helpers);
        for (const QString& w : wrappersIn(code))
            readers += QLatin1Char('|') + QRegularExpression::escape(w);
        // Qt's QString::number and the like are no reader of a text.
        const QRegularExpression ownReader(QStringLiteral(R"((?<![.>\w:])(?:)") + readers + QStringLiteral(R"()\s*\()"));
        const QRegularExpression boxText(kBoxText);
        bool ownSeen = false;
        const bool ownAllowed = kOwnReaderAllowed.count(rel) > 0;
        auto own = [&](const QString& what) {
            if (ownAllowed) {
                ownSeen = true;
                allowedSeen->insert(QStringLiteral("own:") + rel);
            } else {
                found.push_back({rel, QStringLiteral("a box's text read by the program's reader, not by a figure box"),
                                 what.simplified().left(160)});
            }
        };
        for (const QString& st : code.split(statementEnd)) {
            auto add = [&](const char* rule) { found.push_back({rel, QString::fromLatin1(rule), st.simplified().left(160)}); };
            if (typedThenRead.match(st).hasMatch())
                add("a box's or a cell's text read by Qt's number reader");
            if (vbOfTyped.match(st).hasMatch())
                add("a box's or a cell's text read by a VB reader");
            if (locale.match(st).hasMatch())
                add("a locale's number reader");
            if (ownReader.match(st).hasMatch() && boxText.match(st).hasMatch())
                own(st);
            if (const auto w = wrappedThenRead.match(st); w.hasMatch() && w.captured(QStringLiteral("p")).contains(boxText))
                own(st);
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
        // A box's text taken into a name, then handed to the program's reader.
        static const QRegularExpression namedBox(QStringLiteral(R"(\bQString\s+(\w+)\s*=\s*[^;]*)") + kBoxText
                                                 + QStringLiteral(R"([^;]*;)"));
        for (auto m = namedBox.globalMatch(code); m.hasNext();) {
            const auto hit = m.next();
            const QString name = hit.captured(1);
            const QRegularExpression read(QStringLiteral(R"((?<![.>\w:])(?:)") + readers + QStringLiteral(R"()\s*\(\s*(?:QVariant\s*\(\s*)?)")
                                          + QRegularExpression::escape(name) + QStringLiteral(R"(\b)"));
            if (const auto r = read.match(code, hit.capturedEnd()); r.hasMatch())
                own(hit.captured(0) + QStringLiteral(" ... ") + r.captured(0));
        }
        // A box's text kept in a field or a member, read as a number where it is used.
        for (const FieldRead& r : fieldReads)
            if (code.contains(r.field) && code.contains(r.named) && r.reads.in(code))
                own(QStringLiteral("a box's text kept in '%1', read as a number: %2").arg(r.field, r.reads.first(code)));
        Q_UNUSED(ownSeen);
    }
    return found;
}

// The reads of a number from a zuTextBox that is no figure box.
std::vector<Finding> plainBoxReads(const QString& root, std::set<QString>* gettersSeen)
{
    std::vector<Finding> found;
    for (const vqtest::BoxRead& r : vqtest::boxReads(root, gettersSeen))
        if (!r.figureBox)
            found.push_back({r.file, QStringLiteral("a number read from the box '%1', which is no figure box").arg(r.box), r.code});
    return found;
}

TEST(TypedFigureSources, ANumberIsReadOnlyFromAFigureBox)
{
    const QString root = QStringLiteral(VQ_TEST_SOURCE_DIR "/../../src");
    std::set<QString> gettersSeen;
    for (const Finding& f : plainBoxReads(QDir(root).canonicalPath(), &gettersSeen))
        ADD_FAILURE() << f.file.toStdString() << ": " << f.rule.toStdString() << ": " << f.code.toStdString();
    for (const auto& [getter, why] : vqtest::figureGetters())
        EXPECT_TRUE(gettersSeen.count(getter)) << getter.toStdString() << " (" << why << ") is called nowhere now: drop it";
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
    for (const auto& [file, why] : kOwnReaderAllowed)
        EXPECT_TRUE(allowedSeen.count(QStringLiteral("own:") + file))
            << file.toStdString() << " (" << why << ") reads no box's text now: drop it from the list";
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
    write("f.cpp", "// txt->text().toDouble() in a comment\nmsg(\"QLocale().toDouble\");\n"
                   "double f = common::toDouble(fg->textMatrix(1, 2)) + box->value() + controls::figureIn(box);\n");
    write("g.cpp", "double g = common::toDouble(txt->text());\n");
    write("h.cpp", "double num(const QString& t)\n{\n    return common::toDouble(t);\n}\n"
                   "double h = num(zutxtcartage->text());\n");
    write("i.cpp", "auto n = [](const QString& t) { return common::figureOf(t).value_or(0); };\n"
                   "double i = n(cmb->currentText());\n");
    write("j.cpp", "const QString t = box->text().trimmed();\nconst double j = common::amountFromText(t);\n");
    std::set<QString> seen;
    QStringList files;
    for (const Finding& f : scan(dir, &seen))
        files << f.file;
    files.sort();
    files.removeDuplicates();
    EXPECT_EQ(files, (QStringList{QStringLiteral("x/a.cpp"), QStringLiteral("x/b.cpp"), QStringLiteral("x/c.cpp"),
                                  QStringLiteral("x/d.cpp"), QStringLiteral("x/e.cpp"), QStringLiteral("x/g.cpp"),
                                  QStringLiteral("x/h.cpp"), QStringLiteral("x/i.cpp"), QStringLiteral("x/j.cpp")}));
    QDir(dir).removeRecursively();
}

// A box's text followed past its statement: kept in a field or a member and
// read in another file, handed to a helper of another file that reads it
// in steps, wrapped in a QVariant, read by Qt's whole-number reader, from a
// box found by name at run time. What is no number read is not found.
TEST(TypedFigureSources, TheFlowOfABoxsTextIsFollowedToItsNumberRead)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/vq-figure-flow-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir + QStringLiteral("/x"));
    auto write = [&](const char* name, const char* code) {
        QFile f(dir + QStringLiteral("/x/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    };
    write("field_set.cpp", "void f() { p.minRate = minRateValue->text(); }\n");
    write("field_read.cpp", "double k = common::toDouble(p.minRate.trimmed());\n");
    write("helper.cpp", "double rateOf(const QString& typed, int places)\n{\n    const QString t = typed.trimmed();\n"
                        "    return t.toDouble();\n}\n");
    write("helper_call.cpp", "double l = rateOf(zuRate->text(), 2);\n");
    write("variant.cpp", "double m = QVariant(box->text()).toDouble();\n");
    write("by_name.cpp", "double n = common::toDouble(findChild<QLineEdit*>(name)->text());\n");
    write("member.cpp", "void g() { m_typed = box->text(); }\nint o = m_typed.toInt();\n");
    write("whole.cpp", "int q = cmb->currentText().trimmed().toInt();\n");
    // No number read: a text kept and fitted, a count of its letters, Qt's number writer.
    write("plain.cpp", "void h() { d.name = box->text(); }\nQString r = common::fittedText(d.name, 40);\n"
                       "QString s = QString::number(box->text().size());\n");
    std::set<QString> seen;
    QStringList files;
    for (const Finding& f : scan(dir, &seen))
        files << f.file;
    files.sort();
    files.removeDuplicates();
    EXPECT_EQ(files, (QStringList{QStringLiteral("x/by_name.cpp"), QStringLiteral("x/field_read.cpp"),
                                  QStringLiteral("x/helper_call.cpp"), QStringLiteral("x/member.cpp"),
                                  QStringLiteral("x/variant.cpp"), QStringLiteral("x/whole.cpp")}));
    QDir(dir).removeRecursively();
}

// The rule on the boxes read as numbers: plain ones are found, directly or
// through a helper; figure boxes, however made, are not.
TEST(TypedFigureSources, ThePlainBoxRuleCatchesWhatItIsFor)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/vq-plain-box-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir + QStringLiteral("/x"));
    auto write = [&](const char* name, const char* code) {
        QFile f(dir + QStringLiteral("/x/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    };
    // Each in a folder of its own, its window's boxes named in its header.
    auto window = [&](const char* name, const char* boxes, const char* code) {
        const QString folder = QString::fromLatin1(name);
        QDir().mkpath(dir + QStringLiteral("/x/") + folder);
        write(qPrintable(folder + QStringLiteral("/w.h")), boxes);
        write(qPrintable(folder + QStringLiteral("/w.cpp")), code);
    };
    window("a", "controls::zuTextBox* zuQty = nullptr;",
           "void f() {\n    zuQty = new controls::zuTextBox(this);\n    double a = zuQty->keptValue() + zuQty->value();\n}\n");
    window("b", "controls::zuTextBox *zuName = nullptr, *zuWidth = nullptr;",
           "void f() { zuWidth = new controls::zuTextBox(this); double b = widthNumber(zuWidth); }\n");
    window("c", "controls::zuTextBox* zuPlain;",
           "double num(const controls::zuTextBox* box) { return box->keptValue(); }\n"
           "void f() { double c = num(zuPlain); }\n");
    window("d", "controls::zuTextBox* zuWidth;",
           "void f() {\n    zuWidth->setNumeric(true, 0);\n"
           "    double d = zuWidth->keptValue() + controls::figureIn(zuWidth);\n}\n");
    window("e", "controls::zuTextBox *zuA, *zuB;",
           "QGroupBox* addWidthPanel(const char* n, std::initializer_list<WidthPanelBox> boxes)\n{\n"
           "    for (const WidthPanelBox& b : boxes)\n        *b.box = widthField(n);\n}\n"
           "controls::zuTextBox* widthField(const char* n)\n{\n    auto* b = new controls::zuTextBox(this);\n"
           "    reports::parts::makeWidthBox(b);\n    return b;\n}\n"
           "void f() {\n"
                   "    auto box = [&](const char* n) {\n        auto* b = new controls::zuTextBox(this);\n"
                   "        reports::parts::makeWidthBox(b);\n        return b;\n    };\n"
                   "    zuA = box(\"a\");\n    addWidthPanel(\"p\", {{&zuB, \"zuB\", \"B\"}});\n"
                   "    double e = zuA->keptValue() + zuB->keptValue();\n}\n");
    window("f", "controls::zuTextBox* zuA;",
           "void f() {\n    for (auto* b : {zuA})\n        b->setNumeric(true, 2);\n    double f = zuA->value();\n}\n");
    window("g", "class Figure : public controls::zuTextBox {};\ncontrols::zuTextBox *zuA, *zuB, *all;",
           "Figure::Figure(QWidget* p)\n    : controls::zuTextBox(p)\n{\n    setNumeric(true, 2);\n}\n"
           "void f() {\n    zuA = new Figure(this);\n    zuB = new Figure(this);\n"
           "    controls::zuTextBox* all[] = {zuA, zuB};\n    double g = all[1]->value() + zuA->keptValue();\n}\n");
    std::set<QString> seen;
    QStringList files;
    for (const Finding& f : plainBoxReads(dir, &seen))
        files << f.file;
    files.sort();
    files.removeDuplicates();
    EXPECT_EQ(files, (QStringList{QStringLiteral("x/a/w.cpp"), QStringLiteral("x/b/w.cpp"), QStringLiteral("x/c/w.cpp")}));
    QDir(dir).removeRecursively();
}

} // namespace
