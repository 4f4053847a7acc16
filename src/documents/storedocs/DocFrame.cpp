/*
 * Gives a store document window its button rows, shared keys, save guard, print call and close
 * check. A window adds the browse row first and the entry row second, then showEntry swaps them,
 * so the order of the addRow calls decides which is which. Esc does not decide anything itself: it
 * closes the window, and the event filter put on the window by the constructor stops the close
 * when mayClose refuses. The entryOpen callback is asked afresh each time, so it must be callable
 * for as long as the frame lives.
 */
#include "documents/storedocs/DocFrame.h"

#include "documents/storedocs/DocItems.h"
#include "common/managercheck.h"
#include "platform/ui/Registry.h"
#include "platform/ui/VqForm.h"
#include "platform/ui/WrapLayout.h"
#include "reports/DocPrintOpeners.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace storedocs {

DocFrame::DocFrame(QWidget* window, std::function<bool()> entryOpen)
    : QObject(window)
    , m_window(window)
    , m_entryOpen(std::move(entryOpen))
{
    // The close box and Esc alike: nothing typed goes without a word.
    window->installEventFilter(this);
}

// The first call fills m_browse and a later one m_entry, so m_browse being set while the buttons
// are made means this is the entry row. The row is returned without being placed in the window's
// layout; that is left to the caller. A button with no run is made but not connected.
QFrame* DocFrame::addRow(const char* name, const QList<Button>& buttons)
{
    auto* row = new QFrame(m_window);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, row);
        button->setObjectName(QString::fromLatin1(b.name));
        layout->addWidget(button);
        if (b.run)
            connect(button, &QPushButton::clicked, this, [run = b.run] { run(); });
        // The entry's Cancel throws what was typed away: it checks nothing
        // first, so a half-typed box (a date) never keeps the clerk in.
        auto* form = qobject_cast<ui::VqForm*>(m_window);
        if (m_browse && form && QString::fromLatin1(b.name).compare(QLatin1String("cmdCancel"), Qt::CaseInsensitive) == 0)
            form->runtime().setCausesValidation(button, false);
    }
    (m_browse ? m_entry : m_browse) = row;
    return row;
}

void DocFrame::fitRows(int width)
{
    for (QWidget* row : {m_browse, m_entry})
        ui::fitButtonRow(row, width);
}

void DocFrame::showEntry(bool on)
{
    // The row leaving goes first, so the window never holds both side by
    // side (it widened past the screen and stayed so).
    QWidget* leaving = on ? m_browse : m_entry;
    QWidget* coming = on ? m_entry : m_browse;
    if (leaving)
        leaving->hide();
    if (coming)
        coming->show();
}

void DocFrame::saveOnce(const std::function<void()>& save)
{
    // A message box shown by the save runs its own event loop, so a second click can arrive here
    // before the first save has returned. The flag is cleared on an exception too, or one failed
    // save would block all later ones.
    if (m_saving)
        return;
    m_saving = true;
    try {
        save();
    } catch (...) {
        m_saving = false;
        throw;
    }
    m_saving = false;
}

void DocFrame::print(const Print& how, const QString& number, const QString& tc, bool preview)
{
    if (how.needsNumber && number.trimmed().isEmpty())
        return;
    reports::DocPrintRequest r;
    r.docNo = number.trimmed();
    r.tc = tc;
    r.preview = preview;
    if (!reports::openDocPrint(how.routine, r))
        ui::dialogs().msgBox(how.missing, ui::MsgButtons::OK, how.icon);
}

bool DocFrame::atEnd(const QString& neighbour, bool before)
{
    if (!neighbour.trimmed().isEmpty())
        return false;
    ui::dialogs().msgBox(before ? QStringLiteral("This is the first record") : QStringLiteral("This is the last record"),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
    return true;
}

bool DocFrame::mayCancel(bool cancelled)
{
    if (cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This bill no is already canceled"));
        return false;
    }
    return common::isManagerUser(true);
}

void DocFrame::openRateSetting(QWidget* parent, const QString& tc)
{
    // A form that is no QDialog is not shown, but it is still deleted below.
    QWidget* w = ui::createForm(QStringLiteral("frmRateSetting"), parent);
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->setProperty("tc", tc);
        ui::dialogs().showModal(d);
    }
    if (w)
        w->deleteLater();
}

bool DocFrame::key(QKeyEvent* event, const Keys& keys) const
{
    switch (event->key()) {
    case Qt::Key_Escape: m_window->close(); return true;
    case Qt::Key_F6:
        // Answering false leaves the key to the caller, for a kind that does not use it.
        if (!keys.deleteRow)
            return false;
        keys.deleteRow();
        return true;
    case Qt::Key_F7: {
        if (keys.editNarration) {
            keys.editNarration();
            return true;
        }
        if (!keys.narration)
            return false;
        const auto text = ui::dialogs().inputBoxEx(QStringLiteral("Narration with bill"), QString(), keys.narration());
        // The entry may have closed while the input box was up, so it is asked again before the
        // text is stored. A box that returns no value changes nothing.
        if (text && m_entryOpen())
            keys.setNarration(*text);
        return true;
    }
    case Qt::Key_F9:
    case Qt::Key_F12:
    {
        if (!keys.tabs)
            return false;
        const int page = event->key() == Qt::Key_F9 ? 0 : 1;
        // Setting a tab widget to the index it already has emits no currentChanged, so the page
        // start is called directly here.
        if (keys.tabs->currentIndex() == page && keys.pageStart)
            keys.pageStart(page);
        else
            keys.tabs->setCurrentIndex(page);
        return true;
    }
    default: return false;
    }
}

bool DocFrame::mayClose() const
{
    // An open entry counts as something to lose unless the untouched callback is set and answers
    // true.
    return DocItems::mayLeave(m_entryOpen() && !(m_untouched && m_untouched()), m_question);
}

bool DocFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close
        && !mayClose()) {
        // Returning true as well as ignoring the event keeps it from the window's own closeEvent.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void holdAccountName(ui::VqForm& form, const QLineEdit* code, QLineEdit* name)
{
    // Run again after the code changes: a blank code gives the name box back to typing. The cursor
    // is moved only when it stands in the name box.
    name->setReadOnly(!code->text().trimmed().isEmpty());
    if (!name->isReadOnly() || QApplication::focusWidget() != name)
        return;
    // On past every stop that takes no typing (a page's tab, a shown value)
    // to the first that does, as Enter goes past them.
    const auto dead = [](const QWidget* w) {
        const auto* box = qobject_cast<const QLineEdit*>(w);
        return qobject_cast<const QTabBar*>(w) || (box && box->isReadOnly());
    };
    // The walk ends at the first stop that takes typing, when focusNext fails, or after eight
    // steps, so a form whose stops are all read-only cannot hold it in a loop.
    for (int n = 0; n < 8 && form.focusNext() && dead(QApplication::focusWidget()); ++n) {
    }
}

} // namespace storedocs
