// Every command of the main window's menus, after the program's own
// registration: what opens a placeholder is listed, and a placeholder for a
// screen or routine that this program has (a class or routine declared in
// its sources) fails the walk, so a form that exists cannot be left out of
// the registration unnoticed.
#include "app_fixture.h"

#include "session/launchers.h"
#include "session/menus.h"

#include "platform/ui/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

namespace {

// The program's header files, read once.
const QStringList& headerTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        QDirIterator it(QStringLiteral(VQ_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                out << QString::fromUtf8(f.readAll());
        }
        return out;
    }();
    return texts;
}

// Classes declared with a base, in any folder and namespace: every form is one.
const QSet<QString>& declaredClasses()
{
    static const QSet<QString> names = [] {
        QSet<QString> out;
        static const QRegularExpression re(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\b)"));
        for (const QString& text : headerTexts())
            for (auto m = re.globalMatch(text); m.hasNext();)
                out.insert(m.next().captured(1).toLower());
        return out;
    }();
    return names;
}

// A routine "ns.name" exists when a header opens namespace ns and declares name(.
bool routineDeclared(const QString& routine)
{
    const QString ns = routine.section(QLatin1Char('.'), 0, 0);
    const QString fn = routine.section(QLatin1Char('.'), 1);
    if (ns.isEmpty() || fn.isEmpty())
        return false;
    const QRegularExpression nsRe(QStringLiteral(R"(\bnamespace\s+%1\b)").arg(QRegularExpression::escape(ns)));
    const QRegularExpression fnRe(QStringLiteral(R"(\b%1\s*\()").arg(QRegularExpression::escape(fn)));
    for (const QString& text : headerTexts())
        if (nsRe.match(text).hasMatch() && fnRe.match(text).hasMatch())
            return true;
    return false;
}

bool existsInProgram(const QString& name)
{
    return name.contains(QLatin1Char('.')) ? routineDeclared(name) : declaredClasses().contains(name.toLower());
}

class MenuWalk : public AppTest {
protected:
    struct Walk {
        QStringList placeholders;   // "command: name" for every placeholder opened
        QStringList missing;        // the same, for names the program has
        QStringList failures;       // "command: message" for every error a command showed
    };

    // A message that tells of a failure rather than of the user's input.
    static bool isFailure(const QString& text)
    {
        static const QStringList marks = {QStringLiteral("no such table"), QStringLiteral("does not exist"),
                                          QStringLiteral("no such column"), QStringLiteral("[1122]"),
                                          QStringLiteral("error"), QStringLiteral("could not complete")};
        for (const QString& m : marks)
            if (text.contains(m, Qt::CaseInsensitive))
                return true;
        return false;
    }

    // Runs every command as a manager and reads what each opened.
    Walk walk()
    {
        gUserName = QStringLiteral("BOSS");
        gUserRole = QStringLiteral("MANAGER");
        gStoreGroup = QStringLiteral("CS");
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
        auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
        EXPECT_NE(main, nullptr);
        if (!main)
            return {};
        main->show();
        Walk out;
        for (const auto& e : session::menuEntries()) {
            const QString command = QString::fromLatin1(e.name);
            if (session::isSubmenu(command))
                continue;
            script().clearRecords();
            try {
                session::runMenuCommand(command, main);
                QCoreApplication::processEvents();
            } catch (const std::exception& e) {
                out.failures << command + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            }
            for (const auto& r : script().records())
                if (r.kind == ui::DialogKind::Message && isFailure(r.text))
                    out.failures << command + QStringLiteral(": ") + r.text;
            // Windows the command opened (other than placeholders) are closed
            // before the next, so each command starts from the main window.
            for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
                if (!session::isPlaceholder(sub->widget()))
                    delete sub;
            QList<QPointer<QWidget>> opened;
            for (QWidget* w : QApplication::allWidgets())
                if (session::isPlaceholder(w))
                    opened << w;
            for (const QPointer<QWidget>& w : opened) {
                if (!w)
                    continue;
                const QString name = session::placeholderFor(w);
                const QString line = command + QStringLiteral(": ") + name;
                out.placeholders << line;
                if (existsInProgram(name))
                    out.missing << line;
                QWidget* window = w->parentWidget() ? w->parentWidget() : w.data();
                delete window;
            }
        }
        delete main;
        return out;
    }
};

TEST_F(MenuWalk, NoCommandOpensAPlaceholderForAScreenThatExists)
{
    ASSERT_TRUE(declaredClasses().contains(QStringLiteral("frmuserauth")));
    const Walk w = walk();
    std::printf("[ walk ] %lld commands open a placeholder:\n", static_cast<long long>(w.placeholders.size()));
    for (const QString& line : w.placeholders)
        std::printf("[ walk ]   %s\n", qPrintable(line));
    EXPECT_TRUE(w.missing.isEmpty()) << "registered nowhere: " << w.missing.join(QStringLiteral(", ")).toStdString();
    // User Permission opens its form for a manager.
    EXPECT_FALSE(w.placeholders.join(u'|').contains(QStringLiteral("frmUserAuth"), Qt::CaseInsensitive));
    EXPECT_EQ(exits, 1);   // File > Exit ran its handler and nothing else
    // No command of a new database fails: no missing table, no error shown.
    EXPECT_TRUE(w.failures.isEmpty()) << w.failures.join(QStringLiteral("\n")).toStdString();
}

TEST_F(MenuWalk, AnUnregisteredFormThatExistsFailsTheWalk)
{
    ASSERT_TRUE(ui::formRegistry().remove(QStringLiteral("frmUserAuth")));
    const Walk w = walk();
    EXPECT_EQ(w.missing, QStringList{QStringLiteral("mnuUPermission: frmUserAuth")});
    // Names the program does not have are listed but do not fail it.
    EXPECT_FALSE(existsInProgram(QStringLiteral("frmNoSuchScreen")));
    EXPECT_FALSE(existsInProgram(QStringLiteral("cmnform.showRegister")));
    EXPECT_TRUE(existsInProgram(QStringLiteral("first.showUserMaster")));
}

} // namespace
