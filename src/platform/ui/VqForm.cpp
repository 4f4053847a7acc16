#include "platform/ui/VqForm.h"

#include "platform/ui/AltLetters.h"
#include "platform/ui/WrapLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMargins>
#include <QMdiSubWindow>
#include <QBoxLayout>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// A title bar and borders as a window manager draws them (openbox on the
// 1366x768 screen: 20 px above, 1 px at the sides, 4 px below).
const QMargins kUnknownFrame(1, 20, 1, 4);

// The part of its screen a window may take: the free area of the screen it
// stands on, whatever its size. The offscreen platform's made-up 800x800
// screen stands for the smallest desk screen, 1366x768.
QRect screenRoom(const QWidget* w)
{
    const QScreen* s = w->screen();
    if (!s)
        return QRect(0, 0, 1366, 768);
    QRect avail = s->availableGeometry();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && avail.size() == QSize(800, 800))
        avail.setSize(QSize(1366, 768));
    return avail;
}

// The title bar and borders a window manager adds (or will add) to window.
QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame == inner)
        return kUnknownFrame;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Lets a window whose layout holds it larger than the room be made smaller.
void letShrink(QWidget* window)
{
    if (QLayout* l = window->layout())
        l->setSizeConstraint(QLayout::SetNoConstraint);
    window->setMinimumSize(0, 0);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->widget()) {
        if (QLayout* l = sub->widget()->layout())
            l->setSizeConstraint(QLayout::SetNoConstraint);
        sub->widget()->setMinimumSize(0, 0);
    }
}

// A window inside the main window's work area stays inside it: no larger,
// and moved back where it ran past an edge.
void keepInWorkArea(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    if (!area)
        return;
    const QSize room = area->viewport()->size();
    if (sub->width() > room.width() || sub->height() > room.height()) {
        letShrink(sub);
        sub->resize(sub->size().boundedTo(room));
    }
    const int x = std::max(0, std::min(sub->x(), room.width() - sub->width()));
    const int y = std::max(0, std::min(sub->y(), room.height() - sub->height()));
    if (x != sub->x() || y != sub->y())
        sub->move(x, y);
}

// Keeps a window on its screen: one larger than the screen's free area is
// made to fit it, and one whose frame runs past an edge is moved back inside.
void keepOnScreen(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        keepInWorkArea(sub);
        return;
    }
    if (!w->isWindow())
        return;
    const QRect room = screenRoom(w);
    // Until the window manager has framed the window its frame is not known:
    // leave room for the title bar and borders it is about to add.
    const QMargins m = frameMargins(w);
    const QSize most = room.size() - QSize(m.left() + m.right(), m.top() + m.bottom());
    if (w->width() > most.width() || w->height() > most.height()) {
        letShrink(w);
        w->resize(w->size().boundedTo(most));
    }
    const QRect frame = w->geometry().marginsAdded(m);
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
            // A form inside the main window grows its frame there.
            QWidget* outer = w->isWindow() ? w : qobject_cast<QMdiSubWindow*>(w->parentWidget());
            if (outer && outer->isVisible()) {
                // Once the resize is done: a window is not resized from inside its own resize.
                QPointer<QWidget> keep(outer);
                QTimer::singleShot(0, outer, [keep] {
                    if (keep && keep->isVisible())
                        keepOnScreen(keep);
                });
            }
        } else if (event->type() == QEvent::Show && m_atShow && w->isWindow()) {
            // Its rows of buttons no wider than the screen, as a form's.
            const auto fitRows = [w] {
                const QMargins m = frameMargins(w);
                fitButtonRows(w, screenRoom(w).width() - m.left() - m.right());
            };
            fitRows();
            keepOnScreen(w);
            // Once the window stands where it was put and its frame is known.
            QTimer::singleShot(0, w, [w, fitRows] {
                fitRows();
                keepOnScreen(w);
            });
        }
        return false;
    }

public:
    // Also put back on the screen when shown (for windows other than forms).
    bool m_atShow = false;
};

// A row of buttons laid on one line: a widget whose layout is a horizontal
// box holding three push buttons or more.
bool isButtonRow(const QWidget* w)
{
    const auto* box = qobject_cast<const QHBoxLayout*>(w->layout());
    if (!box)
        return false;
    int buttons = 0;
    for (int i = 0; i < box->count(); ++i)
        if (qobject_cast<QPushButton*>(box->itemAt(i)->widget()))
            ++buttons;
    return buttons >= 3;
}

} // namespace

void fitButtonRows(QWidget* form, int width)
{
    QLayout* l = form ? form->layout() : nullptr;
    if (!l || l->minimumSize().width() <= width)
        return;
    QList<QWidget*> rows;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (isButtonRow(w))
            rows << w;
    // A row wider than the whole room goes over as many lines as it needs,
    // shown now or later (an entry row).
    for (QWidget* row : rows)
        fitButtonRow(row, width);
    // Rows standing beside other controls: the widest shown row takes what
    // is still too much, until the window fits or no row is left on one line.
    for (int over = l->minimumSize().width() - width; over > 0; over = l->minimumSize().width() - width) {
        QWidget* widest = nullptr;
        int widestWidth = 0;
        for (QWidget* row : rows)
            if (row->isVisibleTo(form) && isButtonRow(row) && row->layout()->minimumSize().width() > widestWidth) {
                widest = row;
                widestWidth = row->layout()->minimumSize().width();
            }
        if (!widest)
            break;
        fitButtonRow(widest, widestWidth - over);
        if (isButtonRow(widest))
            break;   // still on one line: nothing more to gain
    }
}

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

bool VqForm::event(QEvent* event)
{
    const bool done = QDialog::event(event);
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (QWidget* outer = outerWindow()) {
            // What the controls asked of the layout since (a grid's rows, a
            // page's new size) is taken first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (QLayout* l = layout())
                l->activate();
            keepOnScreen(outer);
        }
    }
    return done;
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
    const QMargins m = frameMargins(outer ? outer : this);
    return screenRoom(this).size() - QSize(m.left() + m.right(), m.top() + m.bottom());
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
    // Rows of buttons wider than the room go over two lines rather than be
    // squeezed until their captions are cut.
    const auto fitRows = [this, outer] {
        const int frame = outer->width() - width();
        const int room = roomOnScreen().width() - frame;
        fitButtonRows(this, room);
        // A window let shrink keeps the width it had: what it shows since
        // (a kind's captions, a status) may need more, which the room gives.
        if (QLayout* l = layout(); l && l->minimumSize().width() > width())
            outer->resize(std::min(l->minimumSize().width(), room) + frame, outer->height());
    };
    fitRows();
    // No larger than the screen (or the main window's work area), so its OK
    // and Cancel are always in reach, and inside it.
    keepOnScreen(outer);
    // Once the window stands where it was put and its frame is known.
    // What the form's own show shows (a kind's captions) is fitted then too.
    QPointer<QWidget> keep(outer);
    QTimer::singleShot(0, this, [keep, fitRows] {
        if (!keep)
            return;
        fitRows();
        keepOnScreen(keep);
    });
}

} // namespace ui
