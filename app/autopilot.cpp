/*
 * Drives the program's windows from a repeating timer instead of a person. The constructor reads
 * the mode from the environment and, for a known mode, swaps in its own dialog backend and starts
 * the timer. From then on tick() looks at the active modal window and takes at most one step: it
 * answers a message box, fills a known form, or gives up on a window it does not know. With no
 * modal window up it waits for the main window and leaves once. Failures go through giveUp(),
 * whose m_failed flag main() turns into exit status 3.
 */
#include "autopilot.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace app {

namespace {

constexpr int kTickMs = 100;
constexpr int kMaxTicks = 600;   // a minute: a run that has not ended by then is stuck

void say(const QString& line)
{
    std::fprintf(stderr, "AUTOPILOT %s\n", qPrintable(line));
    std::fflush(stderr);
}

void press(QWidget* root, const char* button)
{
    // The search covers all descendants. With no such button nothing happens and nothing is
    // reported; the run then ends by a repeat check or the tick limit in tick().
    if (auto* b = root->findChild<QAbstractButton*>(QLatin1String(button)))
        b->click();
}

void type(QWidget* root, const char* box, const QString& text)
{
    // setText() emits textChanged but not textEdited, so a form that listens only for the latter
    // does not notice this input.
    if (auto* e = root->findChild<QLineEdit*>(QLatin1String(box)))
        e->setText(text);
}

// The dialog service while the autopilot flies: messages are written out and
// answered with their default button, as Enter would; modal forms really run
// (also without a display), so the autopilot can fill and press them.
class AutopilotDialogs final : public ui::DialogBackend {
public:
    ui::MsgResult message(const ui::MessageRequest& req) override
    {
        // replace() changes its string in place, so the request's text is copied first. Line
        // breaks become spaces to keep one message on one output line: "a\nb" is written as
        // "MESSAGE a b".
        say(QStringLiteral("MESSAGE ") + QString(req.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return ui::defaultAnswer(req.buttons, req.defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    // exec() runs a nested event loop, in which the timer can go on firing and tick() finds the
    // form as the active modal widget.
    int modal(QDialog* form) override { return form->exec(); }
    // The choosers return no value and print() returns false, so no window opens that the
    // autopilot would have to operate.
    std::optional<QString> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
    std::optional<QFont> font(const QFont&) override { return std::nullopt; }
    bool print(QPrinter*) override { return false; }
};

QMainWindow* visibleMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->isVisible() && mw->objectName() == QLatin1String("MDIForm1"))
            return mw;
    return nullptr;
}

} // namespace

Autopilot::Autopilot()
{
    // Spaces and case do not matter: " Exit-Menu " is read as "exit-menu".
    m_mode = qEnvironmentVariable("VQSTORE_TEST_AUTOPILOT").trimmed().toLower();
    if (m_mode.isEmpty())
        return;
    if (m_mode != QLatin1String("quit-at-login") && m_mode != QLatin1String("exit-menu")
        && m_mode != QLatin1String("close-window")) {
        giveUp(QStringLiteral("unknown mode ") + m_mode);
        // Cleared only after the message has used it. active() is then false while failed() stays
        // true.
        m_mode.clear();
        return;
    }
    ui::dialogs().setBackend(std::make_unique<AutopilotDialogs>());
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer.start(kTickMs);
}

void Autopilot::giveUp(const QString& why)
{
    m_failed = true;
    // Stopped before any window is closed, so no further tick acts on windows that are going away.
    m_timer.stop();
    say(QStringLiteral("FAILED ") + why);
    // Every window goes, modal ones first, so the program ends its own way.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->done(QDialog::Rejected);
        else
            modal->close();
        // A window that refuses to close is still the active one; without this check the loop
        // would never end.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    // This reaches only event loops that are already running; main() also asks failed(), so the
    // status is 3 either way.
    QCoreApplication::exit(3);
}

bool Autopilot::answerMessageBox(QWidget* modal)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
        return false;
    say(QStringLiteral("MESSAGE ") + box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // Without a default button the first one is pressed, and a box without buttons is ended
    // directly, so a box never stalls the run.
    if (QAbstractButton* b = box->defaultButton())
        b->click();
    else if (!box->buttons().isEmpty())
        box->buttons().first()->click();
    else
        box->done(0);
    return true;
}

void Autopilot::tick()
{
    // 600 ticks of 100 ms make 60 seconds, so tick 601 gives up. Ticks count only while an event
    // loop runs.
    if (++m_ticks > kMaxTicks) {
        giveUp(QStringLiteral("no end after a minute"));
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && answerMessageBox(modal))
        return;
    if (modal && modal->objectName() == QLatin1String("LoginFrm")) {
        if (m_mode == QLatin1String("quit-at-login")) {
            say(QStringLiteral("quit at login"));
            press(modal, "Command2");
            return;
        }
        // A login form still up after its try: the login was refused.
        if (m_lastLogin == modal || ++m_loginAttempts > 1) {
            giveUp(QStringLiteral("the login was refused"));
            return;
        }
        // A QPointer turns null when its form is deleted, so a new form at the same address is not
        // taken for the old one. The attempt counter catches a second login form that is a new
        // object.
        m_lastLogin = modal;
        say(QStringLiteral("log in"));
        type(modal, "Text1", qEnvironmentVariable("VQSTORE_TEST_USER"));
        type(modal, "Text2", qEnvironmentVariable("VQSTORE_TEST_PASSWORD"));
        press(modal, "Command1");
        return;
    }
    if (modal && modal->objectName() == QLatin1String("frmFirstManager")) {
        // A new database: the first manager is the user it logs in as.
        if (m_lastFirstManager == modal) {
            giveUp(QStringLiteral("the first manager was refused"));
            return;
        }
        m_lastFirstManager = modal;
        say(QStringLiteral("first manager"));
        type(modal, "txtUser", qEnvironmentVariable("VQSTORE_TEST_USER"));
        type(modal, "txtPassword", qEnvironmentVariable("VQSTORE_TEST_PASSWORD"));
        type(modal, "txtConfirm", qEnvironmentVariable("VQSTORE_TEST_PASSWORD"));
        press(modal, "cmdOK");
        return;
    }
    if (modal && modal->objectName() == QLatin1String("frmConnectionStrSettings")) {
        // The connection failed: the form is closed as a user leaves it.
        say(QStringLiteral("close the connection settings"));
        // If the form stays open, the next tick closes it again, until the tick limit ends the
        // run.
        modal->close();
        return;
    }
    if (modal) {
        giveUp(QStringLiteral("unexpected window ") + modal->objectName());
        return;
    }
    QMainWindow* main = visibleMainWindow();
    if (!main || m_leaving)
        return;
    // Later ticks still answer boxes that leaving brings up, but do not ask to leave a second
    // time.
    m_leaving = true;
    if (m_mode == QLatin1String("exit-menu")) {
        say(QStringLiteral("exit from the menu"));
        if (auto* exit = main->findChild<QAction*>(QStringLiteral("mnuexit1")))
            exit->trigger();
        else
            giveUp(QStringLiteral("no exit command"));
    } else {
        say(QStringLiteral("close the main window"));
        main->close();
    }
}

} // namespace app
