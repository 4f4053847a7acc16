/*
 * Catches exceptions that escape event handlers, so that one failed action is logged and shown
 * instead of ending the program. notify wraps Qt's event delivery and passes what it catches to
 * reportHandlerFailure, which names the window concerned.
 */
#include "session/GuardedApplication.h"

#include "common/errorlog.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QWidget>
#include <exception>

namespace session {

namespace {

// The window a receiver belongs to, by its caption, else its name.
QString windowName(QObject* receiver)
{
    QObject* o = receiver;
    // A widget gives its window directly; another object climbs its parents until it meets a
    // widget or runs out. A null receiver ends as "the program".
    if (auto* w = qobject_cast<QWidget*>(receiver))
        o = w->window();
    else
        while (o && !o->isWidgetType() && o->parent())
            o = o->parent();
    if (auto* w = qobject_cast<QWidget*>(o)) {
        const QString title = w->windowTitle().trimmed();
        if (!title.isEmpty())
            return title;
    }
    if (o && !o->objectName().isEmpty())
        return o->objectName();
    return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("the program");
}

// A failure being shown: a second one raised while its message is up is
// logged and not shown again, so the message boxes cannot stack up.
bool g_reporting = false;

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const vb::Error& e) {
        // Caught apart from the others because it carries its own number and source, which the
        // handlers below have to fill in.
        reportHandlerFailure(receiver, e.number(), e.description(), e.source());
    } catch (const std::exception& e) {
        reportHandlerFailure(receiver, vb::err::DbFailure, QString::fromLocal8Bit(e.what()), QString());
    } catch (...) {
        reportHandlerFailure(receiver, vb::err::DbFailure, QStringLiteral("unknown error"), QString());
    }
    return false;
}

QString handlerFailureText(QObject* receiver, long number, const QString& description)
{
    // Number 13 with "Type mismatch" in a window titled Stock reads "Stock could not complete the
    // last action: Type mismatch [13]".
    return windowName(receiver) + QStringLiteral(" could not complete the last action: ") + description.trimmed()
         + QStringLiteral(" [") + QString::number(number) + QLatin1Char(']');
}

void reportHandlerFailure(QObject* receiver, long number, const QString& description, const QString& source)
{
    try {
        const QString text = handlerFailureText(receiver, number, description);
        // Logged ahead of the g_reporting test, so a failure raised while a message is up still
        // leaves a record.
        common::logCaughtError(vb::Error(number, description, source.isEmpty() ? windowName(receiver) : source), 0,
                               text, true);
        if (g_reporting)
            return;
        g_reporting = true;
        // An exception from the message box is swallowed here, so the flag is still cleared and
        // later failures can be shown.
        try {
            ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        } catch (...) {
        }
        g_reporting = false;
    } catch (...) {
        g_reporting = false;
    }
}

} // namespace session
