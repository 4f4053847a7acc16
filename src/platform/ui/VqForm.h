#pragma once
// Base of the program's dialog forms: a QDialog with the form runtime
// attached. Override formKeyDown to see keys before the controls.
#include "platform/ui/FormRuntime.h"

#include <QDialog>

namespace ui {

// For a window that is no VqForm: kept on the screen when shown and
// whenever it grows, as a form window is.
void keepWindowOnScreen(QWidget* window);

// Rows of buttons of form (widgets whose layout is a horizontal box of three
// buttons or more) go over further lines while the form's layout is wider
// than width: a row wider than width itself, then the widest shown one.
void fitButtonRows(QWidget* form, int width);

class VqForm : public QDialog {
    Q_OBJECT
public:
    explicit VqForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VqForm() override;

    // The form's runtime (focus events, modes, key preview).
    FormRuntime& runtime() { return m_runtime; }

    // Runs fn when control receives the focus.
    void onGotFocus(QWidget* control, std::function<void()> fn) { m_runtime.onGotFocus(control, std::move(fn)); }
    // Runs fn before the focus leaves control; setting cancel keeps the focus there.
    void onValidate(QWidget* control, std::function<void(bool&)> fn) { m_runtime.onValidate(control, std::move(fn)); }
    // Runs fn after the focus has left control.
    void onLostFocus(QWidget* control, std::function<void()> fn) { m_runtime.onLostFocus(control, std::move(fn)); }
    // Shows control's text in bold while it has the focus.
    void boldWhileFocused(QWidget* control)
    {
        auto bold = [control](bool on) {
            QFont f = control->font();
            f.setBold(on);
            control->setFont(f);
        };
        onGotFocus(control, [bold] { bold(true); });
        onLostFocus(control, [bold] { bold(false); });
    }
    // Moves the focus to the next control in the tab order.
    bool focusNext() { return m_runtime.focusNext(); }
    // Moves the focus to the previous control in the tab order.
    bool focusPrevious() { return m_runtime.focusPrevious(); }
    // Gives control the focus when it is visible and enabled.
    bool setFocusTo(QWidget* control) { return m_runtime.setFocusTo(control); }
    // Switches browse, add or edit mode.
    void setMode(FormMode mode) { m_runtime.setMode(mode); }
    FormMode mode() const { return m_runtime.mode(); }
    // What the window may take of the screen: the main window's work area
    // for a window inside it, else the screen less the window's frame.
    QSize roomOnScreen() const;
    // Finds a control by objectName (exact, then without regard to case).
    template <class T = QWidget>
    T* control(const QString& name) const { return m_runtime.control<T>(name); }
    // Runs the form's load (loadOnce) the first time only. The form runs it
    // as it first shows; a caller may run it earlier to fill the controls.
    void prepare();

protected:
    // Sees every key press before the focused control; return true to swallow it.
    virtual bool formKeyDown(QKeyEvent* event);
    // Shows the form no larger than the screen it stands on, whatever its
    // size, so its OK and Cancel are always in reach.
    void showEvent(QShowEvent* event) override;
    // After the form's own show has run (its load, what a kind shows), the
    // size it then takes is fitted into the room before the window manager
    // places the window: one that grew once placed could lose its title bar.
    bool event(QEvent* event) override;
    // The form's load: fills its controls from the database and settings.
    virtual void loadOnce() {}

private:
    // The form's own window, or the frame of the main window it stands in.
    QWidget* outerWindow() const;

    FormRuntime m_runtime;
    bool m_prepared = false;
};

} // namespace ui
