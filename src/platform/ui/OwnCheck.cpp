/*
 * Keeps a control's check in a holder that is a direct child of the control, so the check is found
 * by walking the children and is deleted with the control. Setting and adding reuse the holder
 * found, so there is one per control.
 */
#include "platform/ui/OwnCheck.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace ui {

namespace {
class OwnCheckHolder : public QObject {
public:
    OwnCheckHolder(QWidget* control, std::function<QString()> check) : QObject(control), m_check(std::move(check)) {}
    std::function<QString()> m_check;
};
} // namespace

// An empty check leaves the holder in place but switches checking off.
void setOwnCheck(QWidget* control, std::function<QString()> check)
{
    if (!control)
        return;
    for (QObject* c : control->children())
        if (auto* h = dynamic_cast<OwnCheckHolder*>(c)) {
            h->m_check = std::move(check);
            return;
        }
    new OwnCheckHolder(control, std::move(check));
}

void addOwnCheck(QWidget* control, std::function<QString()> check)
{
    if (!control || !check)
        return;
    for (QObject* c : control->children())
        if (auto* h = dynamic_cast<OwnCheckHolder*>(c)) {
            // The old check moves into the new one, so checks run in the order added and stop at
            // the first message. With A then B, B runs only when A answers empty.
            if (h->m_check)
                h->m_check = [first = std::move(h->m_check), then = std::move(check)] {
                    const QString m = first();
                    return m.isEmpty() ? then() : m;
                };
            else
                h->m_check = std::move(check);
            return;
        }
    new OwnCheckHolder(control, std::move(check));
}

QString ownCheckMessage(const QWidget* control)
{
    if (!control)
        return QString();
    for (QObject* c : control->children())
        if (auto* h = dynamic_cast<OwnCheckHolder*>(c))
            return h->m_check ? h->m_check() : QString();
    return QString();
}

// True also when there is nothing to check here: no focus, or a focus that is not on a descendant
// of within.
bool focusedBoxTakesItsText(const QWidget* within)
{
    QWidget* fw = QApplication::focusWidget();
    if (!fw || !within || !within->isAncestorOf(fw) || isCellEditor(fw))
        return true;
    const QString own = ownCheckMessage(fw);
    if (own.isEmpty())
        return true;
    dialogs().msgBox(own, MsgButtons::OK, MsgIcon::Exclamation);
    if (fw->isVisible() && fw->isEnabled())
        fw->setFocus(Qt::OtherFocusReason);
    // The refused text selected: the next key replaces it.
    if (auto* box = qobject_cast<QLineEdit*>(fw))
        box->selectAll();
    return false;
}

} // namespace ui
