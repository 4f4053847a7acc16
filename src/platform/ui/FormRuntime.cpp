#include "platform/ui/FormRuntime.h"

#include "platform/ui/AltLetters.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/TypedDate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAbstractButton>
#include <QKeySequence>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>

namespace ui {

namespace {

QWidget* cellEditorOf(const QWidget* w);

// A date typed into a date box as a whole ("31/12/2028", "31-Dec-2028",
// "31122028"), read when the clerk leaves the box or gives a command, instead
// of section by section where a day is clamped to the month shown and
// separators other than the box's own are lost.
struct TypedDateBox {
    QPointer<QDateTimeEdit> box;
    QString text;
    QString shown;   // the box's text before typing began, for Esc
    bool telling = false;   // its refusal is on the screen
};

TypedDateBox& typedDate()
{
    static TypedDateBox t;
    return t;
}

QLineEdit* innerEdit(QDateTimeEdit* de)
{
    return de->findChild<QLineEdit*>();
}

void showTypedDate(QDateTimeEdit* de, const QString& text)
{
    if (QLineEdit* le = innerEdit(de)) {
        const QSignalBlocker block(le);
        le->setText(text);
        le->setCursorPosition(int(text.size()));
    }
}

void stopTypedDate(bool restore)
{
    TypedDateBox& t = typedDate();
    if (restore && t.box)
        showTypedDate(t.box, t.shown);
    t = TypedDateBox{};
}

// The typed text as a date and time of the box; std::nullopt when it is no
// date or lies outside what the box takes.
std::optional<QDateTime> readTypedDateTime(const QDateTimeEdit* de, const QString& typed)
{
    QString datePart = typed.trimmed();
    QTime time = de->time();
    const qsizetype colon = datePart.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        if (!(de->displayedSections() & QDateTimeEdit::TimeSections_Mask))
            return std::nullopt;
        const qsizetype space = datePart.lastIndexOf(QLatin1Char(' '), colon);
        if (space < 0)
            return std::nullopt;
        const QString timePart = datePart.mid(space + 1);
        datePart = datePart.left(space);
        time = QTime::fromString(timePart, QStringLiteral("H:mm"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            return std::nullopt;
    }
    const auto d = readTypedDate(datePart);
    if (!d || *d < de->minimumDate() || *d > de->maximumDate())
        return std::nullopt;
    return QDateTime(*d, time);
}

// Puts the typed date into its box; false (with the message) when it is no
// date: the text stays in the box for the clerk to mend, and the cursor goes
// back there. The focus that moves while the message is shown (to the box and
// back) reads nothing again, so no answer can bring the message back.
bool takeTypedDate()
{
    TypedDateBox& t = typedDate();
    if (!t.box) {
        t = TypedDateBox{};
        return true;
    }
    QPointer<QDateTimeEdit> de = t.box;
    const auto dt = readTypedDateTime(de, t.text);
    if (!dt) {
        if (t.telling)
            return false;
        t.telling = true;
        dialogs().msgBox(invalidDateMessage());
        TypedDateBox& after = typedDate();
        after.telling = false;
        if (de && after.box == de) {
            // The box put its own date back as it lost the focus: the typed text after the focus.
            if (!de->hasFocus())
                de->setFocus(Qt::OtherFocusReason);
            if (holdsDateOnRefusal(de)) {
                // Its own date again, selected: typed over, or taken as it stands.
                stopTypedDate(true);
                if (QLineEdit* le = innerEdit(de))
                    le->selectAll();
            } else {
                showTypedDate(de, after.text);
            }
        }
        return false;
    }
    t = TypedDateBox{};
    de->setDateTime(*dt);
    return true;
}

// A date is being typed into box and its refusal is not on the screen.
bool readsTypedDate(const QDateTimeEdit* box)
{
    return box && typedDate().box == box && !typedDate().telling;
}

// The date box (not a cell editor) that holds the focus; nullptr when none.
QDateTimeEdit* focusedDateBox()
{
    for (QWidget* p = QApplication::focusWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* de = qobject_cast<QDateTimeEdit*>(p))
            return cellEditorOf(de) || de->isReadOnly() || !de->isEnabled() ? nullptr : de;
    return nullptr;
}

bool isLeaveKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// A key that goes into the typed date: a character of a date, or Backspace
// and Esc while one is being typed.
bool isDateTypingKey(const QDateTimeEdit* de, const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool typing = typedDate().box == de;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape)
        return typing;
    if (e->text().size() != 1)
        return false;
    const QChar c = e->text().at(0);
    return c.isLetterOrNumber() || QStringLiteral("/-. :,").contains(c);
}

// The keys of a date typed into a date box; true when the key was used up.
bool dateBoxKey(QKeyEvent* e)
{
    QDateTimeEdit* de = focusedDateBox();
    if (!de)
        return false;
    TypedDateBox& t = typedDate();
    const bool typing = t.box == de;
    // Ctrl+A selects the whole date, a typed one given up: what is typed next starts afresh.
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)
        && !(e->modifiers() & (Qt::AltModifier | Qt::ShiftModifier))) {
        if (typing)
            stopTypedDate(true);
        if (QLineEdit* le = innerEdit(de))
            le->selectAll();
        return true;
    }
    if (isLeaveKey(e) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!typing)
            return false;
        if (!takeTypedDate())
            return true;
        // Enter and Tab go on to leave the box; an arrow would step the date just taken.
        return e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    }
    if (!isDateTypingKey(de, e))
        return false;
    if (e->key() == Qt::Key_Escape) {
        stopTypedDate(true);
        return true;
    }
    if (e->key() == Qt::Key_Backspace) {
        t.text.chop(1);
        showTypedDate(de, t.text);
        return true;
    }
    // A letter that spells no month is no part of a date: it types nothing.
    if (!fitsTypedDate(typing ? t.text : QString(), e->text().at(0)))
        return true;
    if (!typing) {
        t = TypedDateBox{};
        t.box = de;
        if (QLineEdit* le = innerEdit(de))
            t.shown = le->text();
    }
    t.text += e->text();
    showTypedDate(de, t.text);
    return true;
}

// A stop of the Tab order that takes no typing: a tab bar (its pages are
// chosen by their keys) or a read-only box. Keys typed there are lost.
bool isDeadStop(const QWidget* w, bool readOnlyCounts)
{
    if (qobject_cast<const QTabBar*>(w))
        return true;
    if (!readOnlyCounts || cellEditorOf(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    if (auto* le = qobject_cast<const QLineEdit*>(w))
        return le->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget())
               && !qobject_cast<const QComboBox*>(w->parentWidget());
    if (auto* sb = qobject_cast<const QAbstractSpinBox*>(w))
        return sb->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(w))
        return te->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(w))
        return pe->isReadOnly();
    return false;
}

// The main window a form window was opened over (not one inside it).
QMainWindow* mainWindowBelow(const QWidget* root)
{
    const QWidget* w = root->window();
    if (qobject_cast<const QMainWindow*>(w))
        return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* mw = qobject_cast<QMainWindow*>(p->window()))
            return mw;
    return nullptr;
}

// Opens the menu of the main window below root whose letter is key's: a
// form window over the main window hides its menus from the keyboard
// otherwise (a message that names a menu could not be followed).
bool openMainMenu(const QWidget* root, const QKeyEvent* e)
{
    if (QApplication::activeModalWidget() || e->text().isEmpty())
        return false;
    QMainWindow* mw = mainWindowBelow(root);
    if (!mw || !mw->isVisible() || !mw->isEnabled() || !mw->menuBar())
        return false;
    const QChar letter = e->text().at(0).toUpper();
    for (QAction* a : mw->menuBar()->actions()) {
        if (!a->isVisible() || !a->isEnabled() || !a->menu())
            continue;
        const QString t = a->text();
        const qsizetype amp = t.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= t.size() || t.at(amp + 1).toUpper() != letter)
            continue;
        mw->raise();
        mw->activateWindow();
        QApplication::setActiveWindow(mw);
        mw->menuBar()->setActiveAction(a);
        return true;
    }
    return false;
}

// The window's exit command: a shown, enabled button captioned Exit or Close.
QAbstractButton* exitButtonOf(const QWidget* root)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !qobject_cast<QPushButton*>(b))
            continue;
        if (isExitCaption(b->text()))
            return b;
    }
    return nullptr;
}

constexpr char kTagProperty[] = "tag";
// Marks the root widget of a form that has a runtime, so an inner form's keys
// and focus changes are not seen by the outer one too.
constexpr char kRootProperty[] = "_vq_form_runtime";
// Set on a widget (or an ancestor) to force Enter to move on (true) or not (false).
constexpr char kEnterProperty[] = "enterMovesFocus";

struct CellEditorEntry {
    std::function<bool()> commit;
    std::function<bool(const QKeyEvent*)> ownsKey;
};

QHash<const QWidget*, CellEditorEntry>& cellEditors()
{
    static QHash<const QWidget*, CellEditorEntry> all;
    return all;
}

// The marked cell editor w is or lies in; nullptr when none.
QWidget* cellEditorOf(const QWidget* w)
{
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (cellEditors().contains(p))
            return const_cast<QWidget*>(p);
    return nullptr;
}

// Keys an open editor takes for itself, whatever the form does with them elsewhere.
bool isEditorKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    default:
        return false;
    }
}

struct BusyGuard {
    explicit BusyGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = m_old; }
    bool& m_flag;
    bool m_old;
};

QWidget* deepestProxy(QWidget* w)
{
    QWidget* p = w->focusProxy();
    if (!p)
        return nullptr;
    while (p->focusProxy())
        p = p->focusProxy();
    return p;
}

// The text box of a control: itself, or the box its focus goes to (a spin
// or combo box); nullptr when it has none.
QLineEdit* textBoxOf(QWidget* control)
{
    if (auto* le = qobject_cast<QLineEdit*>(control))
        return le;
    if (QWidget* p = deepestProxy(control))
        return qobject_cast<QLineEdit*>(p);
    return nullptr;
}

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* control, std::function<void()> fn)
        : QObject(control)
        , m_fn(std::move(fn))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint()) && m_fn) {
                m_fn();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

void markCellEditor(QWidget* editor, std::function<bool()> commit, std::function<bool(const QKeyEvent*)> ownsKey)
{
    if (!editor)
        return;
    const bool known = cellEditors().contains(editor);
    cellEditors().insert(editor, CellEditorEntry{std::move(commit), std::move(ownsKey)});
    editor->setProperty(kEnterProperty, false);
    if (!known)
        QObject::connect(editor, &QObject::destroyed, [editor] { cellEditors().remove(editor); });
}

namespace {
int g_listsLeft = 0;
// Set until the event in which a list was left is done: a button press whose
// focus change left a box and opened the list comes after it.
bool g_listJustLeft = false;
} // namespace

void noteListLeftWithoutChoice()
{
    ++g_listsLeft;
    if (g_listJustLeft)
        return;
    g_listJustLeft = true;
    QTimer::singleShot(0, qApp, [] { g_listJustLeft = false; });
}

bool isCellEditor(const QWidget* w)
{
    return cellEditorOf(w) != nullptr;
}

void showPagesOf(QWidget* control)
{
    for (QWidget* page = control; page && !page->isWindow(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack)
            continue;
        // A tab widget's pages are chosen through the tab widget, so its tabs follow.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

void onClick(QWidget* control, std::function<void()> fn)
{
    new ClickFilter(control, std::move(fn));
}

void setTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

QString tag(const QObject* control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

QWidget* findControl(const QObject* root, const QString& name, const QMetaObject& type)
{
    if (!root || name.isEmpty())
        return nullptr;
    const auto all = root->findChildren<QWidget*>();
    QWidget* folded = nullptr;
    for (QWidget* w : all) {
        if (!type.cast(w))
            continue;
        if (w->objectName() == name)
            return w;
        if (!folded && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            folded = w;
    }
    return folded;
}

bool enterMovesFrom(const QWidget* w)
{
    if (!w)
        return false;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kEnterProperty);
        if (v.isValid())
            return v.toBool();
        if (p->isWindow())
            break;
    }
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return false;   // multi-line: Enter is a line break
    if (isCellEditor(w))
        return false;   // the editor commits its cell on Enter
    // A cell editor inside a grid or list: the view commits the cell on Enter.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return true;
    // A list box moves on; a grid or tree does not.
    return qobject_cast<const QListView*>(w) != nullptr;
}

FormRuntime::FormRuntime(QWidget* root) : QObject(nullptr), m_root(root)
{
    Q_ASSERT(root);
    root->setProperty(kRootProperty, true);
    qApp->installEventFilter(this);
    m_focusConn = connect(qApp, &QApplication::focusChanged, this, &FormRuntime::onFocusChanged);
}

FormRuntime::~FormRuntime()
{
    detach();
}

void FormRuntime::detach()
{
    if (qApp)
        qApp->removeEventFilter(this);
    disconnect(m_focusConn);
    if (m_root)
        m_root->setProperty(kRootProperty, QVariant());
    m_handlers.clear();
    m_preview = nullptr;
    m_root = nullptr;
}

bool FormRuntime::inScope(const QObject* o) const
{
    if (!m_root || !o || !o->isWidgetType())
        return false;
    for (auto* w = static_cast<const QWidget*>(o); w; w = w->parentWidget()) {
        if (w == m_root)
            return true;
        if (w->property(kRootProperty).toBool() || w->isWindow())
            return false;
    }
    return false;
}

QWidget* FormRuntime::controlFor(QWidget* focusWidget) const
{
    // A composite control (spin box, date box) hands the focus to an inner
    // editor; the form's handlers belong to the outer control.
    QWidget* control = focusWidget;
    for (QWidget* p = focusWidget->parentWidget(); p && p != m_root && !p->isWindow(); p = p->parentWidget())
        if (deepestProxy(p) == focusWidget)
            control = p;
    return control;
}

FormRuntime::Handlers& FormRuntime::handlers(QWidget* control)
{
    auto it = m_handlers.find(control);
    if (it == m_handlers.end()) {
        it = m_handlers.insert(control, Handlers{});
        connect(control, &QObject::destroyed, this, [this, control] { m_handlers.remove(control); });
    }
    return *it;
}

const FormRuntime::Handlers* FormRuntime::handlersOf(QWidget* control) const
{
    auto it = m_handlers.constFind(control);
    return it == m_handlers.constEnd() ? nullptr : &*it;
}

void FormRuntime::onGotFocus(QWidget* control, std::function<void()> fn)
{
    if (control)
        handlers(control).gotFocus = std::move(fn);
}

void FormRuntime::onValidate(QWidget* control, std::function<void(bool&)> fn)
{
    if (control)
        handlers(control).validate = std::move(fn);
}

void FormRuntime::onLostFocus(QWidget* control, std::function<void()> fn)
{
    if (control)
        handlers(control).lostFocus = std::move(fn);
}

void FormRuntime::setCausesValidation(QWidget* control, bool on)
{
    if (control)
        handlers(control).causesValidation = on;
}

bool FormRuntime::isRestore(QWidget* now)
{
    const bool restore = m_reasonFor == now && (m_lastFocusReason == Qt::ActiveWindowFocusReason ||
                                                m_lastFocusReason == Qt::PopupFocusReason);
    m_reasonFor = nullptr;
    return restore;
}

void FormRuntime::onFocusChanged(QWidget* old, QWidget* now)
{
    // While a typed date's refusal is shown, the focus going to the message
    // and back is no move of the clerk's.
    if (typedDate().telling && typedDate().box && inScope(typedDate().box)) {
        m_reasonFor = nullptr;
        return;
    }
    // A click on Cancel throws the entry away, the date being typed with it.
    if (const Handlers* nh = now ? handlersOf(now) : nullptr; nh && !nh->causesValidation)
        dropTypedDate();
    // A click elsewhere in the window reads a date being typed; one that is
    // no date keeps the cursor in its box, as a refusing check does.
    if (QDateTimeEdit* typing = typedDate().box; readsTypedDate(typing) && now && typing != now
        && !typing->isAncestorOf(now) && now->window() == typing->window() && inScope(typing)) {
        QPointer<QDateTimeEdit> box = typing;
        const bool click = QGuiApplication::mouseButtons() != Qt::NoButton;
        if (!takeTypedDate()) {
            if (box && click) {
                m_swallowMouse = true;
                m_blockedFor = box;
            }
            m_reasonFor = nullptr;
            return;
        }
    }
    // Focus leaving the form (another window, a message box) is no change of
    // control: the form's current control stays.
    if (m_busy || !m_root || !now || !inScope(now)) {
        m_reasonFor = nullptr;
        return;
    }
    const bool tabbed = m_reasonFor == now && (m_lastFocusReason == Qt::TabFocusReason ||
                                               m_lastFocusReason == Qt::BacktabFocusReason);
    const bool restore = isRestore(now);
    // A text box reached by Tab or Enter has its text selected (Qt does so at
    // the focus-in); a handler of the box left that fills it afterwards must
    // not leave the caret after the text, or typing adds to it.
    QPointer<QLineEdit> reached = tabbed ? qobject_cast<QLineEdit*>(now) : nullptr;
    if (reached && (cellEditorOf(reached) || reached->isReadOnly() || !reached->inputMask().isEmpty()))
        reached = nullptr;
    const QString textAtFocusIn = reached ? reached->text() : QString();
    const bool selectedAtFocusIn = reached && reached->hasSelectedText();
    // Tab or Enter that landed on a stop taking no typing goes on past it
    // (not the focus Qt hands on from a widget being hidden, such as a
    // cell editor put away: the form places the cursor itself then).
    if (tabbed && old && old->isVisible() && isDeadStop(now, readOnlyIsDeadStop())) {
        if (QWidget* live = liveStopAfter(now, m_lastFocusReason == Qt::TabFocusReason)) {
            live->setFocus(m_lastFocusReason);
            return;
        }
    }
    QWidget* next = controlFor(now);
    if (next == m_current)
        return;
    QPointer<QWidget> prev = m_current;
    QPointer<QWidget> nextP = next;

    // The window coming back to the front (a message box closed, the user
    // switched windows) hands the focus to whatever widget Qt remembered for
    // it. That is no move of the user's: the current control takes the focus
    // back and no Validate runs, so a refusal shown in a message box can never
    // bring itself back when the box is dismissed.
    if (restore && prev && prev->isVisible() && prev->isEnabled()) {
        BusyGuard busy(m_busy);
        QWidget* target = deepestProxy(prev);
        (target ? target : prev.data())->setFocus(Qt::OtherFocusReason);
        return;
    }

    const int modalsBefore = modalWindowsShown();
    const Handlers* nh = handlersOf(next);
    const bool validates = !nh || nh->causesValidation;
    if (prev && validates && prev->isVisible() && prev->isEnabled()) {
        if (!validateControl(prev) && prev && prev->isVisible() && prev->isEnabled()) {
            {
                BusyGuard busy(m_busy);
                prev->setFocus(Qt::OtherFocusReason);
            }
            if (QLineEdit* box = textBoxOf(prev); box && !ownCheckMessage(prev).isEmpty())
                box->selectAll();
            // A click that moved the focus must not go on to press the
            // button it landed on.
            if (QGuiApplication::mouseButtons() != Qt::NoButton) {
                m_swallowMouse = true;
                m_blockedFor = prev;
            }
            return;
        }
    }
    if (!nextP)
        return;
    switchCurrent(prev, nextP);
    if (reached && QApplication::focusWidget() == reached && !reached->hasSelectedText() && !reached->text().isEmpty()
        && (selectedAtFocusIn || reached->text() != textAtFocusIn))
        reached->selectAll();
    // A handler that moved the focus itself: sequence that move too. When a
    // handler's window (a pick list, a message) closed, the window below gets
    // the focus back on the control the user was leaving; that is no move, so
    // the focus goes on to where the user was going.
    QWidget* fw = QApplication::focusWidget();
    if (fw && inScope(fw) && controlFor(fw) != m_current) {
        if (modalWindowsShown() != modalsBefore && prev && controlFor(fw) == prev && m_current
            && m_current->isVisible() && m_current->isEnabled()) {
            BusyGuard busy(m_busy);
            QWidget* target = deepestProxy(m_current);
            (target ? target : m_current.data())->setFocus(Qt::OtherFocusReason);
        } else {
            onFocusChanged(nullptr, fw);
        }
    }
}

bool FormRuntime::validateControl(QPointer<QWidget> control)
{
    const Handlers* h = handlersOf(control);
    const QString own = ownCheckMessage(control);
    if (own.isEmpty() && !(h && h->validate))
        return true;
    bool cancel = false;
    BusyGuard busy(m_busy);
    if (!own.isEmpty()) {
        dialogs().msgBox(own, MsgButtons::OK, MsgIcon::Exclamation);
        cancel = true;
        // The refused text selected: the next key replaces it.
        if (QLineEdit* box = control ? textBoxOf(control) : nullptr)
            box->selectAll();
    } else {
        auto validate = h->validate;   // a copy: the handler may register others
        validate(cancel);
    }
    return !cancel;
}

bool FormRuntime::readOnlyIsDeadStop() const
{
    // A form browsing its records keeps its read-only boxes in the Tab order.
    return m_data.empty() || m_mode != FormMode::Browse;
}

QWidget* FormRuntime::liveStopAfter(QWidget* from, bool forward) const
{
    QWidget* window = from->window();
    const bool readOnly = readOnlyIsDeadStop();
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() != window || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisible())
            continue;
        if (!isDeadStop(w, readOnly))
            return w;
    }
    return nullptr;
}

void FormRuntime::switchCurrent(QPointer<QWidget> prev, QPointer<QWidget> next)
{
    m_current = next;
    const QLineEdit* box = next ? textBoxOf(next) : nullptr;
    m_textAtEntry = box ? box->text() : QString();
    BusyGuard busy(m_busy);
    if (prev) {
        if (const Handlers* ph = handlersOf(prev); ph && ph->lostFocus) {
            auto lost = ph->lostFocus;
            lost();
        }
    }
    if (next && m_current == next) {
        if (const Handlers* h = handlersOf(next); h && h->gotFocus) {
            auto got = h->gotFocus;
            got();
        }
    }
}

bool FormRuntime::firstDelivery(QObject* receiver) const
{
    // Keys a control ignores are sent on to its parents; only the first
    // delivery (to the focus widget) is the key press the form previews.
    QWidget* fw = QApplication::focusWidget();
    if (!fw || receiver == fw || !receiver->isWidgetType())
        return true;
    return !static_cast<QWidget*>(receiver)->isAncestorOf(fw);
}

bool FormRuntime::runPreview(QKeyEvent* e)
{
    if (!m_preview)
        return false;
    auto preview = m_preview;
    return preview(e);
}

bool FormRuntime::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Qt sends the focus-in before it reports the change; keep its reason for that report.
        if (watched->isWidgetType()) {
            m_reasonFor = static_cast<QWidget*>(watched);
            m_lastFocusReason = static_cast<QFocusEvent*>(event)->reason();
        }
        return false;
    case QEvent::ShortcutOverride: {
        // Before a menu shortcut can take the key, the form sees it.
        if (!inScope(watched) || !firstDelivery(watched))
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // The keys an open cell editor needs are the editor's own.
        if (isEditorKey(ke) && cellEditorOf(QApplication::focusWidget()))
            return false;
        // A date being typed is read before the form sees the key that leaves
        // the box; the characters of the date are the box's own.
        if (QDateTimeEdit* de = focusedDateBox()) {
            // Esc gives a date being typed up, the box's own date shown
            // again, and goes on as Esc goes in the window: it always leaves.
            if (ke->key() == Qt::Key_Escape && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && readsTypedDate(de))
                stopTypedDate(true);
            const bool leave = isLeaveKey(ke) && typedDate().box == de
                               && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if ((leave && !takeTypedDate()) || isDateTypingKey(de, ke)) {
                m_previewedKey = ke->key();
                m_previewedMods = ke->modifiers();
                m_previewedSwallow = leave;
                if (leave)
                    ke->accept();
                return leave;
            }
        }
        // Cancel throws the entry away: a date being typed is given up, not read.
        if (isDiscardKey(ke))
            dropTypedDate();
        // A command while a cell editor is open: the editor commits first.
        if (isCommandKey(ke) && !commitEditors()) {
            m_previewedKey = ke->key();
            m_previewedMods = ke->modifiers();
            m_previewedSwallow = true;
            ke->accept();
            return true;
        }
        if (!m_preview)
            return false;
        m_previewedKey = ke->key();
        m_previewedMods = ke->modifiers();
        m_previewedSwallow = runPreview(ke);
        if (m_previewedSwallow) {
            ke->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        if (!inScope(watched) || !firstDelivery(watched))
            return false;
        // A window worked by keys shows where the focus is (Qt draws the
        // focus frame of buttons only after a Tab of its own otherwise, and
        // Enter moves on here).
        if (QWidget* w = static_cast<QWidget*>(watched)->window(); !w->testAttribute(Qt::WA_KeyboardFocusChange))
            w->setAttribute(Qt::WA_KeyboardFocusChange, true);
        auto* ke = static_cast<QKeyEvent*>(event);
        if (isEditorKey(ke) && cellEditorOf(QApplication::focusWidget())) {
            m_previewedKey = 0;
            return false;
        }
        if (focusedDateBox()) {
            // A date refused as the key's shortcut check read it is not read twice.
            const bool refused = m_previewedKey != 0 && ke->key() == m_previewedKey
                                 && ke->modifiers() == m_previewedMods && m_previewedSwallow;
            if (refused || dateBoxKey(ke)) {
                m_previewedKey = 0;
                return true;
            }
        }
        bool swallow;
        if (m_previewedKey != 0 && ke->key() == m_previewedKey && ke->modifiers() == m_previewedMods) {
            swallow = m_previewedSwallow;
        } else if (isCommandKey(ke) && !commitEditors()) {
            swallow = true;
        } else {
            swallow = runPreview(ke);
        }
        m_previewedKey = 0;
        if (swallow)
            return true;
        // Tab leaves a date box instead of walking its day, month and year.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget* fw = QApplication::focusWidget();
            for (QWidget* p = fw; p && p != m_root; p = p->parentWidget())
                if (qobject_cast<QDateTimeEdit*>(p)) {
                    moveFocus(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
                    return true;
                }
        }
        if (m_enterMoves && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (enterAsTab())
                return true;
            // Enter on a push button clicks that button, also outside a dialog
            // and ahead of the dialog's default button.
            if (auto* pb = qobject_cast<QPushButton*>(QApplication::focusWidget()); pb && inScope(pb) && pb->isEnabled()) {
                pb->click();
                return true;
            }
        }
        // Alt+X that no control of the window answers presses its Exit (or
        // Close) button, as E&xit does in the masters and documents.
        if (ke->key() == Qt::Key_X && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            if (QAbstractButton* exit = exitButtonOf(m_root); exit && inScope(exit)) {
                exit->click();
                return true;
            }
        }
        // One that a menu of the main window below answers opens that menu.
        if ((ke->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && openMainMenu(m_root, ke))
            return true;
        // An Alt+letter that no button or menu of this window answers types
        // nothing: a box would take it as the bare letter.
        if ((ke->modifiers() & Qt::AltModifier) && !(ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            && !ke->text().isEmpty() && ke->text().at(0).isPrint()) {
            QWidget* fw = QApplication::focusWidget();
            for (QWidget* p = fw; p && p != m_root; p = p->parentWidget())
                if (qobject_cast<QLineEdit*>(p) || qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)
                    || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p))
                    return true;
        }
        return false;
    }
    case QEvent::Shortcut: {
        // A button pressed by its Alt letter checks what the clerk typed into
        // the box the cursor is in first, as moving onto the button would:
        // the text counts, and a refusal keeps the cursor there and the
        // button unpressed.
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || !inScope(b) || m_busy)
            return false;
        if (const Handlers* bh = handlersOf(b); bh && !bh->causesValidation)
            return false;
        QPointer<QWidget> cur = m_current;
        if (!cur || cur == b || !cur->isVisible() || !cur->isEnabled())
            return false;
        QLineEdit* typed = textBoxOf(cur);
        if (!typed || typed->isReadOnly() || typed->text() == m_textAtEntry)
            return false;
        return !validateControl(cur);
    }
    case QEvent::Close:
        // Closing the window commits an open cell editor first, or stays open.
        if (watched == m_root && !commitEditors()) {
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        // A click on a command button commits an open cell editor first; a
        // refusal keeps the button from being pressed.
        if (event->type() == QEvent::MouseButtonPress && qobject_cast<QAbstractButton*>(watched)
            && inScope(watched) && !cellEditorOf(static_cast<QWidget*>(watched))) {
            // A list left without a choice as this press took the focus or
            // committed the box: the press is eaten and the button, never
            // down, clicks nothing on its release (which the list may have
            // taken).
            if (g_listJustLeft)
                return true;
            const int listsLeft = g_listsLeft;
            if (!commitEditors()) {
                if (g_listsLeft != listsLeft)
                    return true;
                m_swallowMouse = true;
                m_blockedFor = nullptr;
                return true;
            }
        }
        if (!m_swallowMouse)
            return false;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        bool swallow = inScope(watched);
        if (swallow && m_blockedFor) {
            auto* w = static_cast<QWidget*>(watched);
            swallow = w != m_blockedFor && !m_blockedFor->isAncestorOf(w);
        }
        if (release)
            m_swallowMouse = false;
        return swallow;
    }
    default:
        return false;
    }
}

bool FormRuntime::isCommandKey(const QKeyEvent* e) const
{
    const int k = e->key();
    const bool fkey = k >= Qt::Key_F1 && k <= Qt::Key_F35;
    const bool alt = (e->modifiers() & Qt::AltModifier) && k != Qt::Key_Alt && k != Qt::Key_Shift
                     && k != Qt::Key_Control && k != Qt::Key_Meta;
    if (!fkey && !alt)
        return false;
    QWidget* ed = cellEditorOf(QApplication::focusWidget());
    if (ed) {
        const auto& entry = cellEditors()[ed];
        if (entry.ownsKey && entry.ownsKey(e))
            return false;
    }
    return true;
}

bool FormRuntime::isDiscardKey(const QKeyEvent* e) const
{
    if (!m_root || !(e->modifiers() & Qt::AltModifier) || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QKeySequence typed(e->modifiers() | e->key());
    for (QAbstractButton* b : m_root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->shortcut() != typed)
            continue;
        const Handlers* h = handlersOf(b);
        return h && !h->causesValidation;
    }
    return false;
}

void FormRuntime::dropTypedDate()
{
    if (typedDate().box && inScope(typedDate().box) && !typedDate().telling)
        stopTypedDate(true);
}

QList<QWidget*> FormRuntime::openEditors() const
{
    QList<QWidget*> out;
    if (!m_root)
        return out;
    for (auto it = cellEditors().cbegin(); it != cellEditors().cend(); ++it) {
        auto* w = const_cast<QWidget*>(it.key());
        if (!w->isHidden() && inScope(w) && w->isVisibleTo(m_root))
            out << w;
    }
    return out;
}

bool FormRuntime::hasOpenEditor() const
{
    return !openEditors().isEmpty();
}

bool FormRuntime::commitEditors()
{
    if (typedDate().box && inScope(typedDate().box) && !takeTypedDate())
        return false;
    for (QWidget* w : openEditors()) {
        QPointer<QWidget> guard(w);
        const auto it = cellEditors().constFind(w);
        if (it == cellEditors().cend() || !it->commit)
            continue;
        auto commit = it->commit;
        const int listsLeft = g_listsLeft;
        if (!commit() || g_listsLeft != listsLeft)
            return false;
    }
    return true;
}

bool FormRuntime::moveFocus(bool next)
{
    if (!m_root)
        return false;
    QWidget* f = QApplication::focusWidget();
    if (!f || !inScope(f)) {
        f = m_current ? m_current.data() : m_root.data();
        if (QWidget* p = deepestProxy(f))
            f = p;
    }
    const bool shown = m_root->isVisible();
    for (QWidget* test = next ? f->nextInFocusChain() : f->previousInFocusChain(); test && test != f;
         test = next ? test->nextInFocusChain() : test->previousInFocusChain()) {
        QWidget* target = deepestProxy(test);
        if (!target)
            target = test;
        if (target == f || !inScope(target))
            continue;
        if (!(target->focusPolicy() & Qt::TabFocus) || !target->isEnabled() || !test->isEnabled())
            continue;
        if (!(shown ? test->isVisible() : test->isVisibleTo(m_root)))
            continue;
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool FormRuntime::focusNext()
{
    return moveFocus(true);
}

bool FormRuntime::focusPrevious()
{
    return moveFocus(false);
}

bool FormRuntime::setFocusTo(QWidget* control)
{
    if (!control || !m_root || !control->isEnabled())
        return false;
    if (!(m_root->isVisible() ? control->isVisible() : control->isVisibleTo(m_root)))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool FormRuntime::setFocusUnchecked(QWidget* control)
{
    if (!control || !m_root || !control->isEnabled() || !inScope(control))
        return false;
    if (!(m_root->isVisible() ? control->isVisible() : control->isVisibleTo(m_root)))
        return false;
    QWidget* target = deepestProxy(control);
    if (!target)
        target = control;
    QPointer<QWidget> next = controlFor(target);
    if (next != m_current)
        switchCurrent(m_current, next);
    if (next && m_current == next) {
        BusyGuard busy(m_busy);
        target->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool FormRuntime::enterAsTab()
{
    QWidget* fw = QApplication::focusWidget();
    if (!fw || !inScope(fw) || !enterMovesFrom(fw))
        return false;
    return focusNext();
}

void FormRuntime::addDataControl(QWidget* control, bool addOnly)
{
    if (!control)
        return;
    DataControl dc;
    dc.widget = control;
    dc.addOnly = addOnly;
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        dc.original = int(view->editTriggers());
    m_data.push_back(dc);
    applyMode(dc);
}

void FormRuntime::setMode(FormMode mode)
{
    m_mode = mode;
    for (const auto& dc : m_data)
        applyMode(dc);
    emit modeChanged(mode);
}

void FormRuntime::applyMode(const DataControl& dc)
{
    QWidget* w = dc.widget;
    if (!w)
        return;
    const bool editable = m_mode == FormMode::Add || (m_mode == FormMode::Edit && !dc.addOnly);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        view->setEditTriggers(editable ? QAbstractItemView::EditTriggers(dc.original.toInt())
                                       : QAbstractItemView::NoEditTriggers);
    } else if (w->metaObject()->indexOfProperty("readOnly") >= 0) {
        // Read-only boxes still take the focus, so browse mode can be walked with the keyboard.
        w->setProperty("readOnly", !editable);
    } else {
        w->setEnabled(editable);
    }
}

} // namespace ui
