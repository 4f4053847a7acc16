#pragma once
// The factory of a row of a window table (windownames.h): the row's class
// built on the parent given.
class QWidget;

namespace storedocs {

template <class W>
QWidget* makeWindow(QWidget* parent)
{
    return new W(parent);
}

} // namespace storedocs
