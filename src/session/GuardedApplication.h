#pragma once
// The program's application object. Every event of every window passes
// through its notify(): a failure that a window's handler lets out is caught
// there, told to the user through the dialog service with what failed,
// written to the error log, and the window stays open with what was typed.
#include <QApplication>
#include <QString>

namespace session {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the handler tells the user for a failure of `description` (number
// `number`) while `receiver` handled an event: names the window that failed.
QString handlerFailureText(QObject* receiver, long number, const QString& description);

// Shows and logs one failure caught at the event loop's edge. Never throws.
void reportHandlerFailure(QObject* receiver, long number, const QString& description, const QString& source);

} // namespace session
