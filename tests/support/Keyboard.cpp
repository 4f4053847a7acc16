#include "Keyboard.h"

#include "platform/ui/AltLetters.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <functional>
#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTableView>
#include <QTest>
#include <QDateTime>
#include <QKeyEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QToolButton>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace vqtest {

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget* target()
{
    settle();
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return nullptr;
}

} // namespace

void clerkPause()
{
    // The margin covers the timer's slack: the search measures real time.
    QTest::qWait(QApplication::keyboardInputInterval() + 60);
}

void shortenClerkPause()
{
    QApplication::setKeyboardInputInterval(150);
}

void Keyboard::activate(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    // A window put away just before may take the activation back with
    // its pending events: ask again until this one holds it.
    for (int i = 0; i < 3; ++i) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        settle();
        if (QApplication::activeWindow() == window)
            break;
        (void)QTest::qWaitForWindowActive(window, 200);
        if (QApplication::activeWindow() == window)
            break;
    }
}

QWidget* Keyboard::focused()
{
    settle();
    return QApplication::focusWidget();
}

QString Keyboard::focusPath()
{
    QStringList names;
    for (QWidget* w = focused(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            names.prepend(w->objectName());
        if (w->isWindow())
            break;
    }
    return names.join(QLatin1Char('/'));
}

void Keyboard::press(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget* w = target();
    if (!w)
        return;
    QTest::keyClick(w, key, mods);
    // A button's shortcut clicks it after a short animation.
    if (mods & Qt::AltModifier)
        QTest::qWait(150);
    settle();
}

void Keyboard::pressAt(Qt::Key key, ulong timestamp, const QString& text, bool autoRepeat)
{
    QWidget* w = target();
    if (!w)
        return;
    QPointer<QWidget> to = w;
    // The shortcut map first, as the window system's key goes through it.
    if (qt_sendShortcutOverrideEvent(w, timestamp, key, Qt::NoModifier, text, autoRepeat)) {
        settle();
        return;
    }
    if (to) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        down.setTimestamp(timestamp);
        QSpontaneKeyEvent::setSpontaneous(&down);
        QApplication::sendEvent(to, &down);
    }
    if (to) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
        up.setTimestamp(timestamp);
        QSpontaneKeyEvent::setSpontaneous(&up);
        QApplication::sendEvent(to, &up);
    }
    settle();
}

void Keyboard::holdAt(Qt::Key key, ulong timestamp, int repeats, const QString& text)
{
    const auto send = [&](QEvent::Type type, ulong stamp) {
        QWidget* w = target();
        if (!w)
            return;
        if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, stamp, key, Qt::NoModifier, text, false))
            return;
        QKeyEvent e(type, key, Qt::NoModifier, text, false);
        e.setTimestamp(stamp);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(w, &e);
    };
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, timestamp + ulong(40 * i));
        send(QEvent::KeyPress, timestamp + ulong(40 * i));
    }
    send(QEvent::KeyRelease, timestamp + ulong(40 * repeats));
    settle();
}

namespace {

// Hands a queued key to the focused widget at the moment it is taken from
// the queue, the shortcut map first, as the window system delivers a key.
class QueuedKeys final : public QObject {
public:
    static QueuedKeys& instance()
    {
        static auto* keys = new QueuedKeys;
        return *keys;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QObject::event(e);
        const auto* k = static_cast<QKeyEvent*>(e);
        QWidget* w = QApplication::focusWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w)
            return true;
        if (e->type() == QEvent::KeyPress
            && qt_sendShortcutOverrideEvent(w, k->timestamp(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat()))
            return true;
        QKeyEvent copy(e->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat());
        copy.setTimestamp(k->timestamp());
        QSpontaneKeyEvent::setSpontaneous(&copy);
        QApplication::sendEvent(w, &copy);
        return true;
    }
};

} // namespace

void Keyboard::queue(Qt::Key key, const QString& text)
{
    const auto stamp = ulong(QDateTime::currentMSecsSinceEpoch() & 0xffffffff);
    for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* e = new QKeyEvent(t, key, Qt::NoModifier, text);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(&QueuedKeys::instance(), e);
    }
}

void Keyboard::type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* w = target();
        if (!w)
            return;
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else   // a key of another script: its text, as the keyboard sends it
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

void Keyboard::paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
}

void Keyboard::typeEnter(const QString& text)
{
    type(text);
    enter();
}

void Keyboard::focusOn(QWidget* control)
{
    settle();
    if (QWidget* w = control->window(); w != QApplication::activeWindow())
        activate(w);
    control->setFocus(Qt::MouseFocusReason);
    settle();
}

void Keyboard::retype(const QString& text)
{
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    if (text.isEmpty())
        press(Qt::Key_Delete);
    else
        type(text);
}

void Keyboard::fill(QWidget* box, const QString& text)
{
    focusOn(box);
    retype(text);
    tab();
}

void Keyboard::answerByKeys(ui::ScriptedDialogs& script, const QString& name, std::function<void()> keys)
{
    answerByKeysOn(script, name, [keys = std::move(keys)](QDialog*) { keys(); });
}

void Keyboard::answerByKeysOn(ui::ScriptedDialogs& script, const QString& name, std::function<void(QDialog*)> keys)
{
    script.onModal(name, [keys = std::move(keys)](QDialog* d) {
        QPointer<QWidget> before = QApplication::activeWindow();
        d->setResult(QDialog::Rejected);
        activate(d);
        keys(d);
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        if (before)
            activate(before);
        return result;
    });
}

namespace {

QChar mnemonicOf(const QString& text)
{
    return ui::altLetterOf(text);
}

} // namespace

namespace {

// The point of a grid cell in its view's viewport, the cell scrolled into view.
QPoint cellCentre(ui::FlexGrid* grid, int row, int col)
{
    QTableView* view = grid->view();
    const QModelIndex at = view->model()->index(row, col);
    view->scrollTo(at);
    QApplication::processEvents();
    return view->visualRect(at).center();
}

} // namespace

void Keyboard::clickCell(ui::FlexGrid* grid, int row, int col)
{
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, row, col));
    QApplication::processEvents();
}

void Keyboard::clickCellOnTop(ui::FlexGrid* grid, int row, int col)
{
    QWidget* port = grid->view()->viewport();
    const QPoint centre = cellCentre(grid, row, col);
    QWidget* top = port->window();
    const QPoint inTop = port->mapTo(top, centre);
    QWidget* target = top->childAt(inTop);
    if (!target)
        target = port;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top, inTop));
    QApplication::processEvents();
}

void Keyboard::doubleClickCell(ui::FlexGrid* grid, int row, int col)
{
    clickCell(grid, row, col);
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, row, col));
    QApplication::processEvents();
}

void Keyboard::rightClickCell(ui::FlexGrid* grid, int row, int col)
{
    QWidget* port = grid->view()->viewport();
    const QPoint centre = cellCentre(grid, row, col);
    QTest::mouseClick(port, Qt::RightButton, Qt::NoModifier, centre);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, port->mapToGlobal(centre));
    QApplication::sendEvent(port, &menu);
    QApplication::processEvents();
}

void Keyboard::pressButton(QAbstractButton* button)
{
    settle();
    if (QWidget* w = button->window(); w != QApplication::activeWindow())
        activate(w);
    // A hidden or disabled button cannot be pressed: the test is wrong.
    if (!button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "button " << button->objectName().toStdString() << " (" << button->text().toStdString()
                      << ") is " << (button->isVisible() ? "disabled" : "hidden");
        return;
    }
    const QChar letter = mnemonicOf(button->text());
    const QString prefix = letter.isNull() ? QString() : QString(letter) + QLatin1String(": ");
    bool alone = !letter.isNull() && button->isVisible();
    if (alone)
        for (const QString& clash : shortcutClashes(button->window()))
            if (clash.startsWith(prefix))
                alone = false;
    if (alone && letter.isLetterOrNumber()) {
        const int key = letter.isDigit() ? Qt::Key_0 + letter.digitValue() : Qt::Key_A + (letter.unicode() - 'A');
        press(Qt::Key(key), Qt::AltModifier);
        return;
    }
    focusOn(button);
    press(Qt::Key_Space);
}

void Keyboard::pressButton(QWidget* form, const char* name)
{
    // By name as the form runtime finds controls: exact, then without regard to case.
    auto* b = ui::findControl<QAbstractButton>(form, QString::fromLatin1(name));
    if (!b) {
        ADD_FAILURE() << "no button " << name << " on " << form->objectName().toStdString();
        return;
    }
    pressButton(b);
}

QStringList shortcutClashes(QWidget* window)
{
    QMap<QChar, QStringList> owners;
    auto add = [&](const QString& text) {
        const QChar m = mnemonicOf(text);
        if (!m.isNull())
            owners[m] << text;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g->title());
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    add(t->tabText(i));
    }
    QStringList out;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return out;
}

QStringList buttonsWithoutAltLetter(QWidget* window)
{
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window) || b->text().trimmed().isEmpty())
            continue;
        if (mnemonicOf(b->text()).isNull())
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return out;
}

QStringList menuLetterFaults(QMenuBar* bar)
{
    QStringList out;
    std::function<void(const QString&, const QList<QAction*>&)> walk = [&](const QString& where,
                                                                           const QList<QAction*>& actions) {
        QMap<QChar, QStringList> owners;
        for (QAction* a : actions) {
            if (!a->isVisible() || a->isSeparator() || a->text().trimmed().isEmpty())
                continue;
            const QChar m = mnemonicOf(a->text());
            if (m.isNull())
                out << where + QStringLiteral(": ") + a->text();
            else
                owners[m] << a->text();
            if (a->menu())
                walk(where + QStringLiteral(" > ") + a->text(), a->menu()->actions());
        }
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            if (it.value().size() > 1)
                out << where + QStringLiteral(": ") + QString(it.key()) + QStringLiteral(": ")
                           + it.value().join(QStringLiteral(", "));
    };
    walk(QStringLiteral("menu bar"), bar->actions());
    return out;
}

QStringList screenFitFaults(QWidget* window, QSize screen)
{
    QStringList out;
    QSize size = window->frameGeometry().size().expandedTo(window->size());
    if (window->isWindow() && window->frameGeometry() == window->geometry())
        size += QSize(2, 24);   // the window manager's frame, as below
    if (size.width() > screen.width() || size.height() > screen.height())
        out << QStringLiteral("%1 is %2x%3").arg(window->objectName()).arg(size.width()).arg(size.height());
    // Where the window stands now (after it grew, too): its frame on the screen.
    if (window->isWindow() && window->isVisible()) {
        // The screen the window stands on, when it is larger than the one asked about.
        QSize room = screen;
        if (const QScreen* s = window->screen())
            room = room.expandedTo(s->availableGeometry().size());
        QRect frame = window->frameGeometry();
        // Offscreen no window manager frames a window: count the title bar
        // and borders one adds (measured under openbox on the 1366x768 screen).
        if (frame == window->geometry())
            frame = frame.marginsAdded(QMargins(1, 20, 1, 4));
        if (!QRect(QPoint(0, 0), room).contains(frame) && size.width() <= screen.width()
            && size.height() <= screen.height())
            out << QStringLiteral("%1 at %2,%3 (%4x%5) runs off the screen")
                       .arg(window->objectName())
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width())
                       .arg(frame.height());
    }
    const QRect inside(QPoint(0, 0), window->size().boundedTo(screen));
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1 lies outside the screen").arg(b->text());
    }
    return out;
}

QStringList overlappingBoxes(QWidget* window)
{
    const auto isBox = [](QWidget* w) {
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
               || qobject_cast<QCheckBox*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
    };
    // A box inside another (a combo's own text box) is part of it.
    const auto partOfBox = [&](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (isBox(p))
                return true;
        return false;
    };
    QList<QWidget*> boxes;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isBox(w) && w->isVisibleTo(window) && !partOfBox(w))
            boxes << w;
    const auto name = [](QWidget* w) {
        return QStringLiteral("%1(%2)").arg(w->objectName(), w->toolTip().isEmpty() ? w->metaObject()->className()
                                                                                  : w->toolTip());
    };
    QStringList out;
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect a(boxes[i]->mapTo(window, QPoint(0, 0)), boxes[i]->size());
        for (int j = i + 1; j < boxes.size(); ++j) {
            const QRect b(boxes[j]->mapTo(window, QPoint(0, 0)), boxes[j]->size());
            if (a.intersects(b))
                out << name(boxes[i]) + QStringLiteral(" over ") + name(boxes[j]);
        }
    }
    return out;
}

} // namespace vqtest
