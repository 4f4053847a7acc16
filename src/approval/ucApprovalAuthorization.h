#pragma once
// The approval control of every approval form: the steps of the document's
// approval path with the approvals given, the marking of a step by a member
// of its role, and the Approved button that records the marks and posts the
// document on the last one (approval::saveApprovals).
#include "posting/approval/approval.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace approval {

class ucApprovalAuthorization : public QWidget {
    Q_OBJECT
public:
    explicit ucApprovalAuthorization(QWidget* parent = nullptr);

    int billcancel = 0;
    QString tc;
    QString billno;

    void fg2colinit();
    void colname();
    // The steps' grid made afresh for one document.
    void setDocument(const QString& docTc, const QString& docNo, int docCancel = 0);
    void AppRoleLoadData();
    bool allapprovals() const;
    void AppEnabled();

    // Marks or unmarks the current row's step (double click or Enter).
    void markCurrentRow();
    void CmdApproved_Click();

    ui::FlexGrid* grid() const { return fg2; }
    QPushButton* approvedButton() const { return CmdApproved; }

    int colType = 0, colName = 1, colRole = 2, colRoleName = 3, colApproved = 4, colUser = 5, colDate = 6,
        colStored = 7, colDesc = 8;

private:
    bool rowStored(int row) const;
    void openRemark(int keyAscii);

    ui::FlexGrid* fg2;
    QPushButton* CmdApproved;
    QLabel* label;
};

// The list of pending documents beside an approval control: a heading row
// over one blank row, two columns, wrapped text.
void layOutPendingList(ui::FlexGrid* grid);

} // namespace approval
