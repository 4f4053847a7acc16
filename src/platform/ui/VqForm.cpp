#include "platform/ui/VqForm.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace ui {

VqForm::VqForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_runtime(this)
{
    m_runtime.setKeyPreview([this](QKeyEvent* e) { return formKeyDown(e); });
}

VqForm::~VqForm()
{
    // The derived form is gone already: no handler may run from here on.
    m_runtime.detach();
}

bool VqForm::formKeyDown(QKeyEvent*)
{
    return false;
}

void VqForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* outer = isWindow() ? static_cast<QWidget*>(this) : qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!outer)
        return;
    QSize room;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea()) {
        room = sub->mdiArea()->viewport()->size();
    } else {
        const QScreen* s = screen();
        room = (s ? s->availableGeometry().size() : QSize()).expandedTo(QSize(1366, 768));
        // The title bar and borders the window manager adds.
        room -= outer->frameGeometry().size() - outer->size();
    }
    if (outer->width() <= room.width() && outer->height() <= room.height())
        return;
    // The layout's minimum would keep the window too large: let it shrink.
    if (QLayout* l = layout())
        l->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    outer->setMinimumSize(0, 0);
    outer->resize(outer->size().boundedTo(room));
    if (outer->isWindow())
        outer->move(outer->pos().x() < 0 ? 0 : outer->pos().x(), outer->pos().y() < 0 ? 0 : outer->pos().y());
}

} // namespace ui
