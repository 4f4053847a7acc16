#pragma once
// The frame the code masters share (the item master, the store master): the
// browse buttons and the OK and Cancel of an open entry, the walk from code
// to code of the master's table (Back, Next, List), Cancel back to the row
// shown before the entry, and Esc. Each master adds its fields, its checks
// and its save.
#include "platform/ui/VqForm.h"

#include <QList>
#include <QPair>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db { class Connection; }

namespace masters {

class CodeMaster : public ui::VqForm {
    Q_OBJECT
public:
    virtual void LoadData(const QString& strcode) = 0;
    virtual void ClearCon() = 0;
    virtual void EnableDisableCon(bool ch) = 0;

    // The code before ("<"), after (">") or at ("=") currcode in the table.
    void MoveData(const QString& currcode, const QString& op);
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdList_Click();
    void cmdCancel_Click();
    bool addMode() const { return m_addMode; }

    QLineEdit* txtCode = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    CodeMaster(const QString& table, QWidget* parent);

    // The browse buttons by name (cmdAdd ... cmdExit, cmdPrint) in the order
    // given, then OK and Cancel in their frame, shown while an entry is open.
    // Back, Next, List, Exit and Cancel do their part here.
    void buildButtons(const QList<const char*>& browseOrder);
    static QPushButton* addButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption);
    void showConfirm(bool on);
    // Shows the first code of the table, when it has one.
    void showFirst();
    // Delete of the code shown: mayDelete refuses it (after its own
    // message), else the user is asked and remove takes it out in one
    // transaction; then the first code left is shown. A failure is shown
    // and deletes nothing.
    void deleteShown(const std::function<bool(const QString& code)>& mayDelete,
                     const std::function<void(db::Connection& conn, const QString& code)>& remove);
    bool formKeyDown(QKeyEvent* event) override;

    QWidget* m_browseFrame = nullptr;
    QWidget* m_confirmFrame = nullptr;
    bool m_addMode = false;
    // The row shown when the entry began.
    QString m_remembered;

private:
    QString m_table;
};

} // namespace masters
