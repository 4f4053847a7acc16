#pragma once
// Building small test forms.
#include <QBoxLayout>
#include <QWidget>

namespace vqtest {

// A new child of parent named name, placed in lay.
template <class T>
T* addNamed(QWidget* parent, const char* name, QBoxLayout* lay)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    lay->addWidget(w);
    return w;
}

} // namespace vqtest
