/*
 * Turns key codes into focus moves, date changes and inserted text for the widget that has the
 * focus. readingWindowKey tries Enter first, then macros, then Esc, and its result tells the
 * caller whether the key is used up. The Enter paths set the caret before the focus moves on, and
 * a VqForm is handed to its own runtime while other windows walk Qt's focus chain.
 */
#include "common/keyboard.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/VqForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace common {

namespace {

// The control the user works in: the date or combo box around an inner line edit.
QWidget* outerControl(QWidget* w)
{
    if (w && w->parentWidget()
        && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

// Gives the focused widget only when it is the form or lies inside it, so a key meant for one
// window does not act on another. The result may be the inner line edit of a date or combo box.
QWidget* activeControlOf(QWidget* form)
{
    QWidget* fw = QApplication::focusWidget();
    if (!form || !fw || (fw != form && !form->isAncestorOf(fw)))
        return nullptr;
    return fw;
}

void leaveCaretAtOne(QWidget* fw)
{
    // qMin keeps the position inside the text: "abc" leaves the caret at 1, an empty box at 0.
    if (auto* le = qobject_cast<QLineEdit*>(fw); le && ui::enterMovesFrom(le))
        le->setCursorPosition(qMin(1, le->text().size()));
}

bool moveOn(QWidget* from)
{
    if (auto* f = qobject_cast<ui::VqForm*>(from->window()))
        return f->runtime().focusNext();
    // The focus chain is a ring, so coming back to from means that no other widget can take the
    // focus. Widgets with a focus proxy are passed over because setFocus on them would land on the
    // proxy.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->window() == from->window()
            && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool isPlainTextBox(const QWidget* w)
{
    const QMetaObject* m = w->metaObject();
    // Compares the exact class, so a subclass with its own meta-object gets no macros. A line edit
    // inside a spin or combo box is refused too, as outerControl then returns its parent.
    if (m == &QLineEdit::staticMetaObject)
        return outerControl(const_cast<QWidget*>(w)) == w;
    return m == &QPlainTextEdit::staticMetaObject || m == &QTextEdit::staticMetaObject;
}

} // namespace

void enterAsTab(ui::FormRuntime& runtime, int keyCode)
{
    if (keyCode != 13 && keyCode != -1)
        return;
    try {
        QWidget* fw = QApplication::focusWidget();
        if (!fw || !runtime.root() || !runtime.root()->isAncestorOf(fw))
            return;
        leaveCaretAtOne(fw);
        runtime.enterAsTab();
    } catch (...) {
    }
}

void enterAsTab(QWidget* form, int keyCode)
{
    if (keyCode != 13 && keyCode != -1)
        return;
    if (auto* f = qobject_cast<ui::VqForm*>(form)) {
        enterAsTab(f->runtime(), keyCode);
        return;
    }
    try {
        if (QWidget* fw = activeControlOf(form))
            tabFromControl(fw);
    } catch (...) {
    }
}

void tabFromControl(QWidget* control)
{
    try {
        if (!control || !ui::enterMovesFrom(control))
            return;
        leaveCaretAtOne(control);
        moveOn(control);
    } catch (...) {
    }
}

// Days are added with the time of day kept, while keys 53 and 54 set their own time. For
// 15/02/2024 10:30, key 51 gives 16/02/2024 10:30, key 53 gives 01/02/2024 00:00 and key 54 gives
// 29/02/2024 23:59.
std::optional<QDateTime> dateKeyValue(const QDateTime& d, int keyCode, const QDateTime& now)
{
    const QDate day = d.date();
    switch (keyCode) {
    case 49: return QDateTime(now.date(), QTime(0, 0));
    case 50: return now;
    case 51: return d.addDays(1);
    case 52: return d.addDays(-1);
    case 53: return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0));
    case 54: return QDateTime(QDate(day.year(), day.month(), day.daysInMonth()), QTime(23, 59));
    default: return std::nullopt;
    }
}

bool expandKeyMacro(QWidget* form, int keyCode, int shift)
{
    QWidget* w = outerControl(activeControlOf(form));
    if (!w)
        return false;
    if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
        if (shift != 4)
            return false;
        try {
            const QDateTime now = QDateTime::currentDateTime();
            // The current time is rebuilt from hour, minute and second, which drops the
            // milliseconds.
            if (const auto v = dateKeyValue(de->dateTime(), keyCode, QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())))) {
                de->setDateTime(*v);
                return true;
            }
        } catch (...) {
        }
        return false;
    }
    // The upper bound keeps the code within the single 16-bit unit that a QChar holds.
    if (!isPlainTextBox(w) || (shift != 2 && shift != 4) || keyCode <= 0 || keyCode > 0xFFFF)
        return false;
    QString text;
    try {
        const QString key = sqlEscape(QString(QChar(keyCode)).toUpper());
        // Ctrl accepts rows marked CTRL or ALT, Alt only those marked ALT. The first row returned
        // supplies the text.
        const QString sql = shift == 2
            ? QStringLiteral("select * from macrotable where (cntrl ='CTRL' or cntrl='ALT') and  mkey = '") + key + QStringLiteral("' ")
            : QStringLiteral("select * from macrotable where (cntrl='ALT') and  mkey = '") + key + QStringLiteral("' ");
        db::Recordset rs;
        openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly);
        if (rs.eof())
            return false;
        text = toText(rs.value(QStringLiteral("descr")));
    } catch (...) {
        return false;
    }
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->insert(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->insertPlainText(text);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->insertPlainText(text);
    return true;
}

bool readingWindowKey(QWidget* form, QKeyEvent* e, QWidget* grid)
{
    const int code = ui::FlexGrid::keyCodeOf(e);
    QWidget* f = form->focusWidget();
    const bool inGrid = grid && f && (f == grid || grid->isAncestorOf(f));
    // Enter outside the grid counts as taken even when the focus finds nowhere to go.
    if (code == 13 && !inGrid) {
        enterAsTab(form, code);
        return true;
    }
    if (expandKeyMacro(form, code, ui::FlexGrid::shiftOf(e->modifiers())))
        return true;
    if (e->key() == Qt::Key_Escape) {
        form->close();
        return true;
    }
    return false;
}

} // namespace common
