// One table over every box of every window the menus open whose text the
// code reads as a number: each figure box of the window's widget tree, and
// each box the sources read as a number (by its name), with the width
// frames F5 shows. Each text typed whole and left by Enter or Tab is the
// figure typed, or it is refused on the box (one message, the cursor kept
// there with the text selected) and the box keeps the figure it had; a box
// read as a number that is no figure box is a fault. A text left refused as
// the window closes is not remembered: what tagmemo keeps for each box, and
// what the box shows at the next opening, its rule takes.
#include "app_fixture.h"

#include "Keyboard.h"
#include "SourceBoxReads.h"

#include "common/layoutmemory.h"

#include "controls/zuTextBox.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"
#include "session/menus.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using vqtest::Keyboard;

namespace {

// What a box of decimals (no negatives unless negatives) makes of each text:
// the figure, or nullopt for a refusal.
struct Text {
    const char* typed;
    std::function<std::optional<double>(int decimals, bool negatives)> taken;
};
const Text kTexts[] = {
    {"0,500", [](int, bool) { return std::nullopt; }},
    {",500", [](int, bool) { return std::nullopt; }},
    {"1e1", [](int, bool) { return std::nullopt; }},
    {"12,50", [](int, bool) { return std::nullopt; }},
    {"-5", [](int, bool neg) { return neg ? std::optional(-5.0) : std::nullopt; }},
    {"1,250", [](int, bool) { return std::optional(1250.0); }},
    {"0.500", [](int dec, bool) { return dec >= 1 ? std::optional(0.5) : std::nullopt; }},
};
constexpr double kOld = 3;

// The figure the window works with for the box: a refused text moves nothing.
double held(const QLineEdit* box)
{
    return controls::figureIn(box);
}

// A box's rule, kept past its window: its name, its tagmemo key, its decimals and sign.
struct Rule {
    QString name;
    QString key;
    int decimals = -1;
    bool negatives = true;
    // Whether the rule takes text as a figure (a blank too).
    bool takes(const QString& text) const
    {
        return text.trimmed().isEmpty()
               || (ui::readsAsFigure(text) && ui::figureRefusal(text, decimals, negatives).isEmpty());
    }
};

Rule ruleOf(QWidget* window, const QLineEdit* box)
{
    const auto* figure = qobject_cast<const controls::zuTextBox*>(box);
    return {box->objectName(), common::formTagKey(window, box), figure ? figure->decimals() : -1,
            figure ? figure->allowsNegative() : true};
}

// The boxes of window the table is for: each figure box, and each box the
// code reads as a number; shown, open to typing, no cell's editor.
QList<QLineEdit*> boxesOf(QWidget* window, const QSet<QString>& readAsNumbers)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if ((ui::isFigureBox(box) || readAsNumbers.contains(box->objectName())) && !ui::isCellEditor(box)
            && box->isVisible() && box->isEnabled() && !box->isReadOnly())
            boxes << box;
    return boxes;
}

// A hidden frame of print widths, which F5 shows.
bool hasHiddenWidthFrame(QWidget* window)
{
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        if (!frame->isVisibleTo(window) && frame->findChild<controls::zuTextBox*>()
            && (frame->title().contains(QLatin1String("width"), Qt::CaseInsensitive)
                || frame->objectName().contains(QLatin1String("width"), Qt::CaseInsensitive)))
            return true;
    return false;
}

class FigureBoxWalk : public AppTest {
protected:
    // Every text by Enter and by Tab on one box; each failure as a line.
    QStringList tryBox(const QString& where, QLineEdit* box)
    {
        QStringList faults;
        const auto* figure = qobject_cast<controls::zuTextBox*>(box);
        const int decimals = figure ? figure->decimals() : 2;
        const bool negatives = figure ? figure->allowsNegative() : true;
        auto fault = [&](const QString& what) { faults << where + QStringLiteral(": ") + what; };
        auto start = [&]() -> bool {
            Keyboard::focusOn(box);
            if (Keyboard::focused() != box)
                return false;
            Keyboard::retype(QStringLiteral("3"));
            Keyboard::tab();
            return Keyboard::focused() != box && std::abs(held(box) - kOld) < 1e-9;
        };
        script().clearRecords();
        if (!start()) {
            // A box the window takes no "3" in (its own range) or keeps shut is no case of the table.
            script().clearRecords();
            return {};
        }
        for (const Text& t : kTexts)
            for (bool byEnter : {true, false}) {
                const QString typed = QString::fromLatin1(t.typed);
                const QString how = typed + (byEnter ? QStringLiteral(" Enter") : QStringLiteral(" Tab"));
                if (!start()) {
                    fault(how + QStringLiteral(": the box did not take 3 again"));
                    return faults;
                }
                Keyboard::focusOn(box);
                script().clearRecords();
                Keyboard::retype(typed);
                if (byEnter)
                    Keyboard::enter();
                else
                    Keyboard::tab();
                const QStringList said = script().messages();
                if (const auto want = t.taken(decimals, negatives)) {
                    if (!said.isEmpty())
                        fault(how + QStringLiteral(": taken with a message: ") + said.join(u'|'));
                    if (std::abs(held(box) - *want) > 1e-9)
                        fault(how + QStringLiteral(": held %1").arg(held(box)));
                    continue;
                }
                if (said.size() != 1)
                    fault(how + QStringLiteral(": %1 messages: ").arg(said.size()) + said.join(u'|'));
                if (Keyboard::focused() != box)
                    fault(how + QStringLiteral(": the cursor left for ") + Keyboard::focusPath());
                else if (box->selectedText() != box->text())
                    fault(how + QStringLiteral(": the refused text is not selected"));
                if (std::abs(held(box) - kOld) > 1e-9)
                    fault(how + QStringLiteral(": held %1, not the old figure").arg(held(box)));
            }
        // Left with a figure, so the cursor can go on to the next box.
        if (!start())
            fault(QStringLiteral("the box did not take 3 at the end"));
        script().clearRecords();
        return faults;
    }

    // The last box tried left holding a text it refuses, the window is
    // closed as a clerk closes it; what tagmemo keeps of every box tried,
    // and what each shows at the next opening, is a figure its rule takes.
    QStringList closeAndReopen(const QString& command, QWidget* main, QWidget* window, const QList<QPointer<QLineEdit>>& tried)
    {
        QStringList faults;
        const QString name = window->objectName();
        const QString where = command + QLatin1Char('/') + name;
        QList<Rule> rules;
        for (const QPointer<QLineEdit>& box : tried)
            if (box)
                rules << ruleOf(window, box);
        QLineEdit* last = tried.last();
        if (!last)
            return faults;
        Keyboard::focusOn(last);
        Keyboard::retype(QStringLiteral("1e1"));
        Keyboard::tab();
        script().clearRecords();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->close();
        else
            window->close();
        QCoreApplication::processEvents();
        script().clearRecords();
        bool remembers = false;
        for (const Rule& rule : rules) {
            const QVariant kept = conn().scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {rule.key});
            if (!kept.isValid() || kept.isNull())
                continue;
            remembers = true;
            if (!rule.takes(kept.toString()))
                faults << where + QLatin1Char('/') + rule.name + QStringLiteral(": '%1' remembered").arg(kept.toString());
        }
        if (!remembers)
            return faults;
        ++reopened;
        // The next opening.
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
            sub->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            before.insert(t);
        try {
            session::runMenuCommand(command, main);
            QCoreApplication::processEvents();
        } catch (const std::exception&) {
            return faults;
        }
        QList<QWidget*> again;
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
            if (sub->widget() && sub->widget()->objectName() == name)
                again << sub->widget();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->objectName() == name)
                again << t;
        for (QWidget* t : again)
            for (const Rule& rule : rules)
                if (auto* box = t->findChild<QLineEdit*>(rule.name); box && !rule.takes(box->text()))
                    faults << where + QLatin1Char('/') + rule.name + QStringLiteral(": '%1' at the next opening").arg(box->text());
        script().clearRecords();
        return faults;
    }

    int reopened = 0;
};

TEST_F(FigureBoxWalk, EveryFigureBoxOfEveryMenuWindowTakesTheFigureOrRefusesIt)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->show();
    const QSet<QString> readAsNumbers = vqtest::boxesReadAsNumbers(vqtest::sourceRoot(VQ_TEST_SOURCE_DIR));
    ASSERT_TRUE(readAsNumbers.contains(QStringLiteral("zulbalance")));
    QStringList faults;
    int boxes = 0;
    int frames = 0;
    for (const auto& e : session::menuEntries()) {
        const QString command = QString::fromLatin1(e.name);
        if (session::isSubmenu(command) || command == QLatin1String("mnuexit1"))
            continue;
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        script().clearRecords();
        try {
            session::runMenuCommand(command, main);
            QCoreApplication::processEvents();
        } catch (const std::exception&) {
            continue;   // the menu walk's to report
        }
        QList<QPointer<QWidget>> windows;
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
            if (sub->widget() && !session::isPlaceholder(sub->widget()))
                windows << sub->widget();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible() && w != main)
                windows << w;
        for (const QPointer<QWidget>& w : windows) {
            if (!w)
                continue;
            Keyboard::activate(w->window());
            if (hasHiddenWidthFrame(w)) {
                ++frames;
                Keyboard::press(Qt::Key_F5);
                QCoreApplication::processEvents();
                if (w && hasHiddenWidthFrame(w))
                    faults << command + QLatin1Char('/') + w->objectName() + QStringLiteral(": F5 shows no width frame");
                script().clearRecords();
            }
            if (!w)
                continue;
            QList<QPointer<QLineEdit>> tried;
            for (QLineEdit* box : boxesOf(w, readAsNumbers)) {
                const QString where = command + QLatin1Char('/') + w->objectName() + QLatin1Char('/') + box->objectName();
                if (!ui::isFigureBox(box)) {
                    faults << where + QStringLiteral(": read as a number, but no figure box");
                    continue;
                }
                ++boxes;
                faults << tryBox(where, box);
                if (!w)
                    break;
                tried << box;
            }
            if (w && !tried.isEmpty())
                faults << closeAndReopen(command, main, w, tried);
        }
        // Each command starts from the main window alone.
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
            sub->deleteLater();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w != main && !w->parentWidget())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("[ walk ] %d figure boxes tried, %d width frames shown, %d windows opened again\n", boxes, frames, reopened);
    EXPECT_GT(boxes, 0);
    EXPECT_GT(frames, 0);
    EXPECT_GT(reopened, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    delete main;
}

} // namespace
