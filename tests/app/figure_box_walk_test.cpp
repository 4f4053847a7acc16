// One table over every figure box of every window the menus open, found
// from each window's widget tree rather than from a list: each text typed
// whole and left by Enter or Tab is the figure typed, or it is refused on
// the box (one message, the cursor kept there with the text selected) and
// the box keeps the figure it had. A box whose text the code reads as a
// number without being a figure box is the sources test's to find.
#include "app_fixture.h"

#include "Keyboard.h"

#include "controls/zuTextBox.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"
#include "session/menus.h"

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
        script().clearRecords();
        return faults;
    }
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
    QStringList faults;
    int boxes = 0;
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
            for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                if (!ui::isFigureBox(box) || ui::isCellEditor(box) || !box->isVisible() || !box->isEnabled()
                    || box->isReadOnly())
                    continue;
                ++boxes;
                faults << tryBox(command + QLatin1Char('/') + w->objectName() + QLatin1Char('/') + box->objectName(), box);
                if (!w)
                    break;
            }
        }
        // Each command starts from the main window alone.
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
            sub->deleteLater();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w != main && !w->parentWidget())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("[ walk ] %d figure boxes tried\n", boxes);
    EXPECT_GT(boxes, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    delete main;
}

} // namespace
