#pragma once
// The SQL console of the managers: runs a typed statement and shows its
// rows, checks a column for duplicate values, builds the query of child
// rows without a master, lists recorded slow statements and starts the
// settings export; F3 unlocks every statement, F12 the settings import.
#include "admin/console/consolerun.h"
#include "platform/ui/VqForm.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class runcmd : public ui::VqForm {
    Q_OBJECT
public:
    explicit runcmd(QWidget* parent = nullptr);

    // False until the F3 challenge is answered: only a statement whose first
    // word is SELECT runs, read-only. Unlocked, any statement runs; with
    // "&Select" chosen still read-only.
    bool allowAllCommands = false;
    // Seconds a statement runs before it is stopped.
    int statementSeconds = console::kConsoleStatementSeconds;

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void cmdlongQuery_Click();
    void cmdExportSettings_Click();
    // F3: the challenge of the administrator; a right answer unlocks.
    void unlock();

    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtcommand = nullptr;
    QRadioButton* typsel = nullptr;
    QRadioButton* typupd = nullptr;
    QRadioButton* typselupdt = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* ttabname = nullptr;
    QLineEdit* tfldname = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* tmasttab = nullptr;
    QLineEdit* tmastfield = nullptr;
    QLineEdit* tchldtab = nullptr;
    QLineEdit* tchldfld = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdlongQuery = nullptr;
    QPushButton* cmdExportSettings = nullptr;
    QPushButton* Command5 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    // The box Run takes the statement from: the "Command to Run" box when it
    // is shown and holds text, else the command box.
    QWidget* statementBox() const;
    void failed(const QString& description, long number);
    void stopped(const QString& description);
};

namespace console {
// Registers the console and its windows by name.
void registerConsoleForms();
} // namespace console
