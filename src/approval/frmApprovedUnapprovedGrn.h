#pragma once
// Approval of pending goods receipts (tc PU) or purchase returns (PR) of the
// login store: the list of pending documents, the chosen document shown
// read-only, and the approval control that approves and posts it.
#include "platform/ui/VqForm.h"

class QLabel;

namespace ui { class FlexGrid; }

namespace approval {

class ucApprovalAuthorization;

// A read-only view of a pending goods receipt or purchase return: its header
// and its lines, with the cancel notice of a cancelled document.
class GrnDocumentView : public QWidget {
    Q_OBJECT
public:
    explicit GrnDocumentView(QWidget* parent = nullptr);
    QString tc;
    void colinit() {}
    void loadfg();
    void disable();
    void gridenabled(bool on);
    void LoadData(const QString& billNo);
    QString headerText() const;
    ui::FlexGrid* grid() const { return m_lines; }

private:
    QLabel* m_header;
    QLabel* m_notice;
    ui::FlexGrid* m_lines;
};

class frmApprovedUnapprovedGrn : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool unloadform MEMBER unloadform)
public:
    explicit frmApprovedUnapprovedGrn(QWidget* parent = nullptr);

    QString tc;
    bool unloadform = false;

    void Form_Load();
    void loadUnApprovalgrid();
    void loadDataUnApprovalgrid();
    void loadApprovedAuthorition();
    // Choosing the list's current row (double click or Enter).
    void chooseCurrent();

    ui::FlexGrid* list() const { return fg1; }
    ucApprovalAuthorization* approvalControl() const { return ucApprovalAuthorization1; }
    GrnDocumentView* document() const { return ucGRN1; }

protected:
    void loadOnce() override;
    void resizeEvent(QResizeEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    QString m_billno;
    int m_billcancel = 0;
    ui::FlexGrid* fg1;
    GrnDocumentView* ucGRN1;
    ucApprovalAuthorization* ucApprovalAuthorization1;
};

} // namespace approval
