#pragma once
// The Grid View of a master: every row of the master's table in one grid, one
// column per field descriptor and a hidden change-flag column ("Y" on a row
// whose cell was edited). OK runs the master's OK hook, which may write the
// rows itself ("X"), and otherwise writes each marked row with one update.
// Every marked row passes the field checks that can run here before it is
// written; a refused row is reported by row and reason and not written.
// OK works in one transaction: a failure leaves the table as it was.
#include "masters/FldProps.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VqForm.h"

#include <QMap>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui { class FlexGrid; }

namespace masters {

class frmMultiupdate : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmMultiupdate(QWidget* parent = nullptr);
    ~frmMultiupdate() override;

    // Set by the opener before prepare().
    QString RSETTYPE;
    db::Recordset rs1;
    bool hideok = false;
    QString TabName;
    QString WhereClause;
    FldCollection fldcoll;
    QString formCAPTION;
    QString currorder;
    bool addnew = false;
    QString metag;

    void LoadGrid();
    // Starts editing the current cell with a character code (13: Enter or a double click).
    void gridedit(int keyAscii);

    void seek_Click();
    void cmdnext_Click();
    void Command1_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The change-flag column.
    int flagCol() const;
    // A save hook refuses one row: it is not written and the user is told why.
    void refuseRow(int row, const QString& why);
    // True after OK closed the form having written the rows.
    bool saved() const { return m_saved; }

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // Loads the rows.
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    const FldProps* descriptorOfCol(int col) const;
    bool runCheck(const FldProps& f, int row, int col, QString& text, QString* why);
    int findRow(int fromRow);
    void checkRows();

    bool m_saved = false;
    bool m_saving = false;
    QMap<int, QString> m_refused;   // row -> reason, for the OK under way
    QLabel* lblOrder = nullptr;
    QLabel* lblSearch = nullptr;
};

} // namespace masters
