#pragma once
// A test aid for the whole program: when VQSTORE_TEST_AUTOPILOT is set, the
// program drives its own windows as a user would (types into the login
// boxes and, on a new database, the first manager's, presses buttons, answers message boxes with their default button,
// then leaves), so a test can start the real executable without a display
// and check how it ends. It types only what it is given and presses only
// buttons a user can press: it opens no path a user does not have.
//
//   VQSTORE_TEST_AUTOPILOT  "quit-at-login"   press Quit on the login window
//                           "exit-menu"       log in, then File > Exit
//                           "close-window"    log in, then close the main window
//   VQSTORE_TEST_USER / VQSTORE_TEST_PASSWORD  what it types at the login
//
// Every message box it answers is written to standard error as a line
// "AUTOPILOT MESSAGE <text>", and each step as "AUTOPILOT <step>".
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace app {

class Autopilot : public QObject {
public:
    Autopilot();
    // True when the environment asked for a run.
    bool active() const { return !m_mode.isEmpty(); }
    // True when the run could not do what it was asked (it gave up).
    bool failed() const { return m_failed; }

private:
    void tick();
    bool answerMessageBox(QWidget* modal);
    void giveUp(const QString& why);

    QString m_mode;
    QTimer m_timer;
    QPointer<QWidget> m_lastLogin;
    QPointer<QWidget> m_lastFirstManager;
    int m_loginAttempts = 0;
    int m_ticks = 0;
    bool m_leaving = false;
    bool m_failed = false;
};

} // namespace app
