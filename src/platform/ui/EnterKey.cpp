/*
 * Recognises Enter on either keyboard block and turns it into a click on a window's focused push
 * button, if any.
 */
#include "platform/ui/EnterKey.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool clickFocusedButton(const QWidget* window)
{
    auto* b = qobject_cast<QPushButton*>(window->focusWidget());
    if (!b)
        return false;
    b->click();
    return true;
}

} // namespace ui
