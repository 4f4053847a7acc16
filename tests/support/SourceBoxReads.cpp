#include "SourceBoxReads.h"

#include <QDir>
#include <QHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace vqtest {

namespace {


// The body of the function or lambda whose brace opens at open.
QString bodyAt(const QString& code, qsizetype open)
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

struct Callable {
    QString name;
    QString params;
    QString body;
    bool returnsBox = false;   // a function of a box's type, a lambda that returns, a box class's constructor
    bool local = false;        // a lambda: its name means it in its own file only
};

// Named functions, lambdas kept in a name and constructors of box classes,
// with their parameters and bodies.
std::vector<Callable> callablesIn(const QString& code, const QSet<QString>& boxClasses)
{
    static const QRegularExpression function(
        QStringLiteral(R"(\b(\w+)\s*\(([^;{}()]*(?:\([^()]*\)[^;{}()]*)*)\)\s*(?:const\s*)?(?:->\s*[\w:*&<> ]+)?\{)"));
    static const QRegularExpression lambda(QStringLiteral(R"(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(([^)]*)\)[^{;]*\{)"));
    // A constructor, its initialisers aside.
    static const QRegularExpression constructor(QStringLiteral(R"(\b(\w+)::\1\s*\(([^)]*)\)[^{;]*\{)"));
    static const QRegularExpression boxType(QStringLiteral(R"((?:zuTextBox|QLineEdit|\w*FigureBox)\s*\*\s*(?:\w+::)*$)"));
    static const QSet<QString> keywords{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                        QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return")};
    std::vector<Callable> out;
    for (auto m = function.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        if (keywords.contains(hit.captured(1)))
            continue;
        const qsizetype lineStart = code.lastIndexOf(QLatin1Char('\n'), hit.capturedStart(1)) + 1;
        const QString before = code.mid(lineStart, hit.capturedStart(1) - lineStart).trimmed();
        out.push_back({hit.captured(1), hit.captured(2), bodyAt(code, hit.capturedEnd() - 1), before.contains(boxType)});
    }
    for (auto m = lambda.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        Callable c{hit.captured(1), hit.captured(2), bodyAt(code, hit.capturedEnd() - 1), false, true};
        c.returnsBox = c.body.contains(QRegularExpression(QStringLiteral(R"(\breturn\s+\w)")));
        out.push_back(std::move(c));
    }
    for (auto m = constructor.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        if (boxClasses.contains(hit.captured(1)))
            out.push_back({hit.captured(1), hit.captured(2), bodyAt(code, hit.capturedEnd() - 1), true});
    }
    return out;
}

// Names of the whole tree, and names of one file (its lambdas).
struct Names {
    QSet<QString> global;
    QHash<QString, QSet<QString>> local;
    QSet<QString> in(const QString& file) const { return global + local.value(file); }
    bool contains(const QString& file, const Callable& c) const
    {
        return c.local ? local.value(file).contains(c.name) : global.contains(c.name);
    }
    void insert(const QString& file, const Callable& c)
    {
        if (c.local)
            local[file].insert(c.name);
        else
            global.insert(c.name);
    }
};

struct BoxReads {
    Names makers;      // functions, lambdas and box classes that make a figure box and hand it back
    Names boxMakers;   // those that make the box handed to them a figure box
    Names readers;     // those that read a number from the box handed to them
    Names fillers;     // those that make figure boxes where a list of { &box, "name", ... } says
    QHash<QString, QSet<QString>> boxes;   // by folder, the names its headers give a zuTextBox
};

const QString kBoxRead = QStringLiteral(R"(->\s*(?:value|keptValue)\s*\(\s*\))");

QString alternativesOf(const QSet<QString>& names)
{
    QStringList l;
    for (const QString& n : names)
        l << QRegularExpression::escape(n);
    l.sort();
    return l.isEmpty() ? QStringLiteral("(?!)") : l.join(QLatin1Char('|'));
}

// A call of one of names: (?<![\w.>]) keeps a member's name of the same spelling out.
QRegularExpression callOf(const QSet<QString>& names, const QString& after = QString())
{
    return QRegularExpression(QStringLiteral(R"((?<![\w.>])(?:\w+::)*(?:)") + alternativesOf(names)
                              + QStringLiteral(R"()\s*\(\s*)") + after);
}

const QRegularExpression& boxParamPattern()
{
    static const QRegularExpression boxParam(QStringLiteral(R"((?:zuTextBox|QLineEdit)\s*\*\s*(?:const\s+)?(\w+))"));
    return boxParam;
}

// The classes of box that derive from the zuTextBox.
QSet<QString> boxClassesOf(const std::map<QString, QString>& codes)
{
    static const QRegularExpression derived(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:controls::)?zuTextBox\b)"));
    QSet<QString> out;
    for (const auto& [rel, code] : codes)
        for (auto m = derived.globalMatch(code); m.hasNext();)
            out.insert(m.next().captured(1));
    return out;
}

// The makers and readers over the whole tree, each found until no more are.
BoxReads boxReadsOf(const std::map<QString, QString>& codes)
{
    BoxReads r;
    r.boxMakers.global = {QStringLiteral("makeWidthBox")};
    r.readers.global = {QStringLiteral("figureIn"), QStringLiteral("widthNumber"), QStringLiteral("widthColumns")};
    static const QRegularExpression setNumeric(QStringLiteral(R"(setNumeric\s*\(\s*true)"));
    const QSet<QString> boxClasses = boxClassesOf(codes);
    // The boxes a window keeps, as the headers of its folder name them.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^[ \t]*(?:const\s+)?(?:controls::)?zuTextBox\s*\*[^;(){}]*;)"), QRegularExpression::MultilineOption);
    static const QRegularExpression declared(QStringLiteral(R"(\*\s*(?:const\s+)?(\w+))"));
    for (const auto& [rel, code] : codes)
        if (rel.endsWith(QLatin1String(".h")))
            for (auto m = declaration.globalMatch(code); m.hasNext();)
                for (auto d = declared.globalMatch(m.next().captured(0)); d.hasNext();)
                    r.boxes[QFileInfo(rel).path()].insert(d.next().captured(1));
    // Only a callable that names a box can make or read one.
    struct Candidate {
        Callable callable;
        QStringList boxParams;
    };
    std::map<QString, std::vector<Candidate>> byFile;
    for (const auto& [rel, code] : codes) {
        if (!code.contains(QLatin1String("zuTextBox")) && !code.contains(QLatin1String("QLineEdit"))
            && !code.contains(QLatin1String("setNumeric")))
            continue;
        for (Callable& c : callablesIn(code, boxClasses)) {
            Candidate k{std::move(c), {}};
            for (auto m = boxParamPattern().globalMatch(k.callable.params); m.hasNext();)
                k.boxParams << m.next().captured(1);
            byFile[rel].push_back(std::move(k));
        }
    }
    for (bool more = true; more;) {
        more = false;
        for (const auto& [file, candidates] : byFile) {
            const QRegularExpression makerCall = callOf(r.makers.in(file) + r.boxMakers.in(file));
            const QSet<QString> boxMakers = r.boxMakers.in(file);
            const QSet<QString> readers = r.readers.in(file);
            for (const Candidate& k : candidates) {
                const Callable& c = k.callable;
                const bool makes = c.body.contains(setNumeric) || c.body.contains(makerCall);
                if (c.returnsBox && !r.makers.contains(file, c) && makes) {
                    r.makers.insert(file, c);
                    more = true;
                }
                if (!r.fillers.contains(file, c) && makes && c.params.contains(QLatin1String("initializer_list"))) {
                    r.fillers.insert(file, c);
                    more = true;
                }
                for (const QString& p : k.boxParams) {
                    const QString name = QRegularExpression::escape(p);
                    if (!r.boxMakers.contains(file, c)
                        && (c.body.contains(QRegularExpression(QStringLiteral(R"(\b)") + name
                                                               + QStringLiteral(R"(\s*->\s*setNumeric\s*\(\s*true)")))
                            || c.body.contains(callOf(boxMakers, name + QStringLiteral(R"(\b)"))))) {
                        r.boxMakers.insert(file, c);
                        more = true;
                    }
                    if (!r.readers.contains(file, c)
                        && (c.body.contains(QRegularExpression(QStringLiteral(R"(\b)") + name + QStringLiteral(R"(\s*)") + kBoxRead))
                            || c.body.contains(callOf(readers, name + QStringLiteral(R"(\b)"))))) {
                        r.readers.insert(file, c);
                        more = true;
                    }
                }
            }
        }
    }
    return r;
}

// The reads of a number from a zuTextBox in unit (a file with its header)
// whose box is made no figure box there.
std::vector<BoxRead> readsIn(const QString& rel, const QString& code, const QString& unit, const BoxReads& r,
                             std::set<QString>* gettersSeen)
{
    std::vector<BoxRead> found;
    const QSet<QString> boxes = r.boxes.value(QFileInfo(rel).path());
    if (boxes.isEmpty())
        return found;
    QSet<QString> figures;
    static const QRegularExpression setNumeric(QStringLiteral(R"((\w+)(?:\[[^\]]*\])?\s*->\s*setNumeric\s*\(\s*true)"));
    // A width panel's entries, { &box, "name", ... }, handed to a maker.
    static const QRegularExpression panelEntry(QStringLiteral(R"(\{\s*&(\w+)\s*,\s*"")"));
    // Boxes set numeric in a loop over a list of them: for (auto* b : {zuA, zuB}) b->setNumeric(true, 2);
    static const QRegularExpression loop(QStringLiteral(R"(\bfor\s*\([^:;]*:\s*\{((?:[^{}]|\{[^{}]*\})*)\}\s*\)\s*\{?([^}]*))"));
    static const QRegularExpression word(QStringLiteral(R"(\b(\w+)\b)"));
    for (auto m = setNumeric.globalMatch(unit); m.hasNext();)
        figures.insert(m.next().captured(1));
    for (auto m = loop.globalMatch(unit); m.hasNext();) {
        const auto hit = m.next();
        if (!hit.captured(2).contains(QRegularExpression(QStringLiteral(R"(setNumeric\s*\(\s*true)"))))
            continue;
        for (auto w = word.globalMatch(hit.captured(1)); w.hasNext();)
            if (const QString n = w.next().captured(1); boxes.contains(n))
                figures.insert(n);
    }
    QSet<QString> makers = r.makers.in(rel);
    const QSet<QString> boxMakers = r.boxMakers.in(rel);
    for (const auto& [getter, why] : figureGetters())
        if (unit.contains(QRegularExpression(QStringLiteral(R"(\.\s*)") + getter + QStringLiteral(R"(\s*\()")))) {
            makers.insert(getter);
            if (gettersSeen)
                gettersSeen->insert(getter);
        }
    const QRegularExpression made(QStringLiteral(R"((\w+)(?:\[[^\]]*\])?\s*=\s*[^;]*?(?<![\w])(?:)") + alternativesOf(makers)
                                  + QStringLiteral(R"()\s*\()"));
    for (auto m = made.globalMatch(unit); m.hasNext();)
        figures.insert(m.next().captured(1));
    for (auto m = callOf(r.fillers.in(rel)).globalMatch(unit); m.hasNext();) {
        const auto hit = m.next();
        const qsizetype end = unit.indexOf(QLatin1Char(';'), hit.capturedEnd());
        const QString call = unit.mid(hit.capturedEnd(), end < 0 ? -1 : end - hit.capturedEnd());
        for (auto e = panelEntry.globalMatch(call); e.hasNext();)
            figures.insert(e.next().captured(1));
    }
    const QRegularExpression handedToMaker(QStringLiteral(R"((?<![\w.>])(?:\w+::)*(?:)") + alternativesOf(boxMakers)
                                           + QStringLiteral(R"()\s*\(\s*(\w+)\b)"));
    for (auto m = handedToMaker.globalMatch(unit); m.hasNext();)
        figures.insert(m.next().captured(1));
    // An array of figure boxes.
    static const QRegularExpression array(QStringLiteral(R"((\w+)\s*\[\s*\]\s*=\s*\{([^}]*)\})"));
    for (auto m = array.globalMatch(unit); m.hasNext();) {
        const auto hit = m.next();
        bool all = true;
        for (const QString& n : hit.captured(2).split(QLatin1Char(',')))
            all = all && figures.contains(n.trimmed());
        if (all)
            figures.insert(hit.captured(1));
    }
    // A reader's own parameter is checked where the reader is called.
    QSet<QString> handed;
    static const QRegularExpression boxParam(QStringLiteral(R"((?:zuTextBox|QLineEdit)\s*\*\s*(?:const\s+)?(\w+))"));
    for (const Callable& c : callablesIn(unit, {}))
        if (r.readers.in(rel).contains(c.name))
            for (auto m = boxParam.globalMatch(c.params); m.hasNext();)
                handed.insert(m.next().captured(1));
    const QString receiver = QStringLiteral(R"(((?:\w+\s*(?:\.|->)\s*)*)(\w+)(?:\s*\[[^\]]*\])?)");
    const QRegularExpression direct(QStringLiteral(R"((?<![\w.>]))") + receiver + QStringLiteral(R"(\s*)") + kBoxRead);
    // A reader under a name of the file's own: const auto n = widthColumns;
    QSet<QString> readers = r.readers.in(rel);
    const QRegularExpression alias(QStringLiteral(R"(\bauto\s+(\w+)\s*=\s*&?(?:\w+::)*(?:)") + alternativesOf(readers)
                                   + QStringLiteral(R"()\s*;)"));
    for (auto m = alias.globalMatch(unit); m.hasNext();)
        readers.insert(m.next().captured(1));
    auto add = [&](const QString& box, const QString& what) {
        if (boxes.contains(box) && !handed.contains(box))
            found.push_back({rel, box, figures.contains(box), what.simplified().left(160)});
    };
    for (auto m = direct.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        add(hit.captured(2), hit.captured(0));
    }
    // A box anywhere among a reader's arguments: add("Date", "date", zuldate, false).
    for (auto m = callOf(readers).globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        int depth = 1;
        qsizetype end = hit.capturedEnd();
        for (; end < code.size() && depth > 0; ++end) {
            if (code.at(end) == QLatin1Char('('))
                ++depth;
            else if (code.at(end) == QLatin1Char(')'))
                --depth;
            else if (code.at(end) == QLatin1Char(';'))
                break;
        }
        const QString call = code.mid(hit.capturedStart(), end - hit.capturedStart());
        const QString args = code.mid(hit.capturedEnd(), end - hit.capturedEnd());
        for (auto w = word.globalMatch(args); w.hasNext();)
            add(w.next().captured(1), call);
    }
    return found;
}

} // namespace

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

const std::vector<std::pair<QString, const char*>>& figureGetters()
{
    static const std::vector<std::pair<QString, const char*>> getters = {
        {QStringLiteral("width"), "masters/RateListFrame: the frame's width boxes, each set numeric as it is made"},
    };
    return getters;
}

std::vector<BoxRead> boxReads(const QString& root, std::set<QString>* gettersSeen)
{
    std::map<QString, QString> codes;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            codes[path.mid(root.size() + 1)] = withoutComments(QString::fromUtf8(f.readAll()));
    }
    const BoxReads reads = boxReadsOf(codes);
    std::vector<BoxRead> found;
    // A box is made where its window is: in any file of its folder.
    std::map<QString, QString> folders;
    for (const auto& [rel, code] : codes)
        folders[QFileInfo(rel).path()] += code + QLatin1Char('\n');
    for (const auto& [rel, code] : codes) {
        if (!rel.endsWith(QLatin1String(".cpp")))
            continue;
        for (BoxRead& r : readsIn(rel, code, folders[QFileInfo(rel).path()], reads, gettersSeen))
            found.push_back(std::move(r));
    }
    return found;
}

QSet<QString> boxesReadAsNumbers(const QString& root)
{
    QSet<QString> names;
    for (const BoxRead& r : boxReads(root))
        names.insert(r.box);
    return names;
}

QString sourceRoot(const char* testSourceDir)
{
    QDir d(QString::fromLocal8Bit(testSourceDir));
    while (!QFile::exists(d.filePath(QStringLiteral("src/platform/ui/FigureBox.cpp"))) && d.cdUp()) {
    }
    return QDir(d.filePath(QStringLiteral("src"))).canonicalPath();
}

} // namespace vqtest
