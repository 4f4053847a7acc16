#pragma once
// The form runtime: what every form of the program stands on instead of
// repeating it. Attach a FormRuntime to a form's root widget (VqForm does it
// for dialogs; an MDI child holds one as a member) and it gives:
//  - key preview: the form's handler sees each key before the focused control;
//  - Enter moving on to the next control as Tab does;
//  - GotFocus / Validate(cancel) / LostFocus per control, in that order;
//  - direct focus and caret moves rather than synthetic key presses;
//  - browse, add and edit modes applied to the registered data controls.
// Hold the runtime as a member of the form (not a heap child), so it ends
// before the form's widgets do and no handler runs on a half-destroyed form.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace ui {

enum class FormMode { Browse, Add, Edit };

// Sets the tag of a control (the "tag" dynamic property).
void setTag(QObject* control, const QString& tag);
// The tag of a control; empty when it has none.
QString tag(const QObject* control);

// Finds a control under root by objectName: exact first, then without regard to case.
QWidget* findControl(const QObject* root, const QString& name, const QMetaObject& type = QWidget::staticMetaObject);
template <class T = QWidget>
T* findControl(const QObject* root, const QString& name)
{
    return static_cast<T*>(findControl(root, name, T::staticMetaObject));
}

// Brings forward every page (of a tab widget or a stack of pages) that
// holds control, so that a control the cursor is sent to can be seen.
void showPagesOf(QWidget* control);

// Runs fn when the left button is clicked on control (a label that acts as
// a command, such as a key legend).
void onClick(QWidget* control, std::function<void()> fn);

// Marks editor as a cell editor laid over a grid: Enter, Tab, Esc and the
// arrows are its own (the form's Enter-moves-focus and key preview leave them
// alone), and commit writes its value into the cell through the column's check,
// answering false when the check refused it. ownsKey names further keys the
// editor handles itself (say F4 for a pick list); any other function key or
// Alt combination is a command, and the editor is committed before it runs.
void markCellEditor(QWidget* editor, std::function<bool()> commit,
                    std::function<bool(const QKeyEvent*)> ownsKey = {});
// True when w is a marked cell editor, or inside one.
bool isCellEditor(const QWidget* w);
// A list that a box's check opened (an item or batch list) was left without
// a choice. The command whose commit of that box opened it (a save, OK, a
// close; by its key or a click, the click's focus change included) stops
// there, nothing saved, so the clerk sees what the line holds now; the
// next command goes on. Called by the lists.
void noteListLeftWithoutChoice();

// True when Enter in this focus widget moves on as Tab (single-line boxes, combos, spin and date boxes, list boxes, option buttons).
bool enterMovesFrom(const QWidget* focusWidget);

class FormRuntime : public QObject {
    Q_OBJECT
public:
    using KeyPreview = std::function<bool(QKeyEvent*)>;

    // Attaches to the form's root widget; the form's keys and focus changes pass through here from now on.
    explicit FormRuntime(QWidget* root);
    ~FormRuntime() override;

    // The form's root widget.
    QWidget* root() const { return m_root; }

    // The handler that sees every key press of the form before its controls; it returns true to swallow the key.
    void setKeyPreview(KeyPreview preview) { m_preview = std::move(preview); }
    // Whether Enter moves on like Tab (on by default).
    void setEnterMovesFocus(bool on) { m_enterMoves = on; }
    bool enterMovesFocus() const { return m_enterMoves; }

    // Runs fn when control receives the focus.
    void onGotFocus(QWidget* control, std::function<void()> fn);
    // Runs fn before the focus leaves control; setting cancel keeps the focus there.
    void onValidate(QWidget* control, std::function<void(bool& cancel)> fn);
    // Runs fn after the focus has left control (not when Validate cancelled).
    void onLostFocus(QWidget* control, std::function<void()> fn);
    // Whether moving the focus onto control runs the Validate of the control left (default true; false for a Cancel button).
    void setCausesValidation(QWidget* control, bool on);

    // The control that holds the focus as the form sees it (the outer control of a composite one).
    QWidget* currentControl() const { return m_current; }
    // Moves the focus to the next control in the tab order, within the form; false when there is none.
    bool focusNext();
    // Moves the focus to the previous control in the tab order, within the form.
    bool focusPrevious();
    // Gives control the focus when it is visible and enabled; returns whether it did.
    bool setFocusTo(QWidget* control);
    // Makes control the form's current control and gives it the focus without
    // running the Validate of the control left (the form has just checked its
    // fields itself); LostFocus and GotFocus still run. Returns whether it could.
    bool setFocusUnchecked(QWidget* control);
    // Does what Enter does in the focused control: moves on when its kind moves on; returns whether it moved.
    bool enterAsTab();

    // True when a cell editor of the form is open.
    bool hasOpenEditor() const;
    // Commits every open cell editor of the form through its check; false
    // (the editor stays open with the check's message shown) when one refused.
    // Every save, OK, print and close command passes here first: function keys
    // and Alt shortcuts, a click on a button and closing the window do it
    // without the form's help.
    bool commitEditors();

    // Registers a data control: read-only in browse mode, editable in add and edit mode (add mode only when addOnly).
    void addDataControl(QWidget* control, bool addOnly = false);
    // Switches the mode and applies it to the data controls.
    void setMode(FormMode mode);
    FormMode mode() const { return m_mode; }

    // Finds a control of the form by objectName (exact, then without regard to case).
    template <class T = QWidget>
    T* control(const QString& name) const { return findControl<T>(m_root, name); }

    // Stops all handling; the form calls it when it starts to close down early.
    void detach();

signals:
    // Emitted after a mode change has been applied.
    void modeChanged(ui::FormMode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handlers {
        std::function<void()> gotFocus;
        std::function<void(bool&)> validate;
        std::function<void()> lostFocus;
        bool causesValidation = true;
    };
    struct DataControl {
        QPointer<QWidget> widget;
        bool addOnly = false;
        QVariant original;    // edit triggers of a grid, kept to restore them
    };

    bool inScope(const QObject* o) const;
    QWidget* controlFor(QWidget* focusWidget) const;
    Handlers& handlers(QWidget* control);
    const Handlers* handlersOf(QWidget* control) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    // True when the focus-in of now came from a window or popup handing the focus back.
    bool isRestore(QWidget* now);
    // Makes next the current control, running LostFocus of prev and GotFocus of next.
    void switchCurrent(QPointer<QWidget> prev, QPointer<QWidget> next);
    // Runs the checks of control as the focus leaves it; false when one refused.
    bool validateControl(QPointer<QWidget> control);
    // Whether a read-only box is passed over by Tab and Enter.
    bool readOnlyIsDeadStop() const;
    // The next stop of the Tab order after from that takes typing; nullptr when none.
    QWidget* liveStopAfter(QWidget* from, bool forward) const;
    bool moveFocus(bool next);
    bool firstDelivery(QObject* receiver) const;
    bool runPreview(QKeyEvent* e);
    // A key that works as a command while a cell editor is open.
    bool isCommandKey(const QKeyEvent* e) const;
    // True when the key is the Alt letter of a shown button that throws the
    // entry away (one that checks nothing before it runs, such as Cancel).
    bool isDiscardKey(const QKeyEvent* e) const;
    // A date being typed in this form given up, the box's own date shown again.
    void dropTypedDate();
    QList<QWidget*> openEditors() const;
    void applyMode(const DataControl& dc);

    QPointer<QWidget> m_root;
    KeyPreview m_preview;
    bool m_enterMoves = true;
    bool m_busy = false;
    bool m_swallowMouse = false;
    QPointer<QWidget> m_current;
    // What the current control's text box held when the cursor came to it.
    QString m_textAtEntry;
    QPointer<QWidget> m_blockedFor;
    QHash<QWidget*, Handlers> m_handlers;
    std::vector<DataControl> m_data;
    FormMode m_mode = FormMode::Browse;
    // A key already shown to the preview at its shortcut check.
    int m_previewedKey = 0;
    Qt::KeyboardModifiers m_previewedMods;
    bool m_previewedSwallow = false;
    QMetaObject::Connection m_focusConn;
    // Reason of the last focus-in seen, so a window coming back to the front
    // is told from a move the user made.
    Qt::FocusReason m_lastFocusReason = Qt::OtherFocusReason;
    QPointer<QWidget> m_reasonFor;
};

} // namespace ui
