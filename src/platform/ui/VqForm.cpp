#include "platform/ui/VqForm.h"

#include "platform/ui/AltLetters.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMargins>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// A title bar and borders as a window manager draws them (openbox on the
// 1366x768 screen: 20 px above, 1 px at the sides, 4 px below).
const QMargins kUnknownFrame(1, 20, 1, 4);

// Moves a window whose frame runs past the screen's edges back inside them.
void keepOnScreen(QWidget* w)
{
    if (!w->isWindow())
        return;
    const QScreen* s = w->screen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    // At the least the 1366x768 the forms are laid out for.
    const QRect room(avail.topLeft(), avail.size().expandedTo(QSize(1366, 768)));
    QRect frame = w->frameGeometry();
    // Until the window manager has framed the window its frame is not known:
    // leave room for the title bar and borders it is about to add.
    if (frame == w->geometry())
        frame = frame.marginsAdded(kUnknownFrame);
    int x = frame.x(), y = frame.y();
    if (frame.right() > room.right())
        x = room.right() - frame.width() + 1;
    if (frame.bottom() > room.bottom())
        y = room.bottom() - frame.height() + 1;
    x = std::max(x, room.left());
    y = std::max(y, room.top());
    if (x != frame.x() || y != frame.y())
        w->move(w->pos() + QPoint(x - frame.x(), y - frame.y()));
}

// A window that grows after it opened (a save that shows more) is moved
// back onto the screen.
class OnScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The program's own moves and every resize; a move the clerk or the
        // window manager makes is theirs.
        const bool programMove = event->type() == QEvent::Move && !event->spontaneous();
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize || programMove) {
            if (w->isWindow() && w->isVisible())
                keepOnScreen(w);
        } else if (event->type() == QEvent::Show && m_atShow && w->isWindow()) {
            keepOnScreen(w);
            // Once the window stands where it was put and its frame is known.
            QTimer::singleShot(0, w, [w] { keepOnScreen(w); });
        }
        return false;
    }

public:
    // Also put back on the screen when shown (for windows other than forms).
    bool m_atShow = false;
};

} // namespace

void keepWindowOnScreen(QWidget* window)
{
    auto* keeper = new OnScreenKeeper(window);
    keeper->m_atShow = true;
    window->installEventFilter(keeper);
}

VqForm::VqForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_runtime(this)
{
    m_runtime.setKeyPreview([this](QKeyEvent* e) { return formKeyDown(e); });
    installEventFilter(new OnScreenKeeper(this));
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

QWidget* VqForm::outerWindow() const
{
    if (isWindow())
        return const_cast<VqForm*>(this);
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QSize VqForm::roomOnScreen() const
{
    QWidget* outer = outerWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->size();
    const QScreen* s = screen();
    QSize room = s ? s->availableGeometry().size() : QSize(1366, 768);
    // The offscreen platform's made-up 800x800 screen stands for the
    // smallest desk screen; a real one (a laptop's 1366x768 at 1.5 is
    // 911x512) is taken as it is.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && room == QSize(800, 800))
        room = room.expandedTo(QSize(1366, 768));
    // The title bar and borders the window manager adds (or will add).
    QSize frame = outer ? outer->frameGeometry().size() - outer->size() : QSize();
    if (frame.isNull())
        frame = QSize(kUnknownFrame.left() + kUnknownFrame.right(), kUnknownFrame.top() + kUnknownFrame.bottom());
    return room - frame;
}

void VqForm::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    loadOnce();
}

void VqForm::showEvent(QShowEvent* event)
{
    prepare();
    QDialog::showEvent(event);
    giveAltLetters(this);
    QWidget* outer = outerWindow();
    if (!outer)
        return;
    const QSize room = roomOnScreen();
    if (outer->width() <= room.width() && outer->height() <= room.height()) {
        keepOnScreen(this);
        // Once the window stands where it was put and its frame is known.
        QTimer::singleShot(0, this, [this] { keepOnScreen(this); });
        return;
    }
    // The layout's minimum would keep the window too large: let it shrink.
    if (QLayout* l = layout())
        l->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    outer->setMinimumSize(0, 0);
    outer->resize(outer->size().boundedTo(room));
    if (outer->isWindow())
        outer->move(outer->pos().x() < 0 ? 0 : outer->pos().x(), outer->pos().y() < 0 ? 0 : outer->pos().y());
    keepOnScreen(this);
}

} // namespace ui
