#pragma once
// The frame every store document window stands in: its browse and entry
// button rows, the keys each kind answers the same way (Esc, F6, F7, F9,
// F12), one save per command, the print routes and the question before an
// open entry goes (Esc and the close box). What differs between kinds (the
// buttons' names and captions, the print routine, what holds the narration)
// the window passes in as data.
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QFrame;
class QKeyEvent;
class QLineEdit;

namespace ui { class VqForm; }
class QTabWidget;
class QWidget;

namespace storedocs {

class DocFrame : public QObject {
public:
    struct Button {
        const char* name;
        QString caption;
        std::function<void()> run;
    };
    // How a kind prints: the routine of the print routes, the code it
    // prints under and what is said when the routine is not there.
    struct Print {
        QString routine = QStringLiteral("first.printIssueDocument");
        QString missing;
        ui::MsgIcon icon = ui::MsgIcon::None;
        bool needsNumber = false;   // nothing happens while no document is shown
    };
    // The keys of the kind: F6 deletes a line, F7 asks for the narration
    // (none when narration is not given), F9 and F12 choose the tabs.
    struct Keys {
        std::function<void()> deleteRow;
        std::function<QString()> narration;
        std::function<void(const QString&)> setNarration;
        // The kind's own narration editor, asked instead of the input box.
        std::function<void()> editNarration;
        QTabWidget* tabs = nullptr;
        // Called when F9 or F12 chooses the page already shown, so the
        // cursor still goes where the page begins.
        std::function<void(int)> pageStart;
    };

    // entryOpen says whether what is typed would be lost by closing.
    DocFrame(QWidget* window, std::function<bool()> entryOpen);

    // A row of buttons, named; the first row is the browse row, the second
    // the entry row, whose cmdCancel (any case) checks nothing before it runs.
    QFrame* addRow(const char* name, const QList<Button>& buttons);
    QWidget* browseRow() const { return m_browse; }
    QWidget* entryRow() const { return m_entry; }
    // A row wider than width goes over two lines (more if still too wide),
    // for a screen too narrow for it; a row that fits stays one line.
    void fitRows(int width);
    // The entry row shown and the browse row hidden, or the other way.
    void showEntry(bool on);

    // Runs the save unless one is running: a repeated click or key while a
    // save is on makes nothing.
    void saveOnce(const std::function<void()>& save);
    bool saving() const { return m_saving; }

    static void print(const Print& how, const QString& number, const QString& tc, bool preview);
    // Back and Next: true, with the word that there is none, when the
    // neighbour document found is blank (the first or the last record).
    static bool atEnd(const QString& neighbour, bool before);
    // Cancel of the shown document: refused when it is cancelled already,
    // then open to managers only. True when the cancel may go on.
    static bool mayCancel(bool cancelled);
    // The rate settings of the kind (its Setting button).
    static void openRateSetting(QWidget* parent, const QString& tc);

    // The shared keys (Esc closes, and closing asks); true when taken.
    bool key(QKeyEvent* event, const Keys& keys) const;
    // Asks before an open entry goes; true when the window may close.
    bool mayClose() const;
    // The kind's own words for the leave question (No stays the default).
    void setLeaveQuestion(const QString& text) { m_question = text; }
    // Whether the open entry is still as it was opened: one the clerk has
    // not touched loses nothing, so closing does not ask.
    void setUntouched(std::function<bool()> untouched) { m_untouched = std::move(untouched); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool()> m_entryOpen;
    std::function<bool()> m_untouched;
    QWidget* m_browse = nullptr;
    QWidget* m_entry = nullptr;
    bool m_saving = false;
    QString m_question;
};

// A party named by a ledger account takes the account's name: while the
// code box holds an account, its name box takes no typing, and the cursor
// that Enter from the code took into it goes on past it, so keys meant for
// the lines never replace the name. A party without an account keeps a
// name box to type in.
void holdAccountName(ui::VqForm& form, const QLineEdit* code, QLineEdit* name);

} // namespace storedocs
