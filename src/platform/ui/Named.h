#pragma once
// Gives a control its object name as it is made, so that forms can build and
// name their controls in one expression.
#include <QString>

namespace ui {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace ui
