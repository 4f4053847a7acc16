#pragma once
// Approval of pending indents to a store (frmApproveIndenttoStore, tc II) and
// of pending purchase orders (frmPurchaseOrderApproved, tc PE): the login
// store's pending documents and the approval control. An indent's lines are
// opened in the indent form from the list's "Show Details" column; a picked
// order is shown read-only in the order entry control. The list stays as it
// was read when the window opened.
#include "platform/ui/VqForm.h"

class QLabel;

namespace ui { class FlexGrid; }
namespace approval { class ucApprovalAuthorization; }

namespace indents {

class ucPurchaseOrder;

class frmDocumentApproval : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool unloadform MEMBER unloadform)
public:
    enum class Kind { Indent, Order };
    frmDocumentApproval(Kind kind, QWidget* parent = nullptr);

    QString tc;
    bool unloadform = false;
    QString billno;   // the document picked last
    int cancel = 0;   // handed to the approval control as its billcancel

    // Columns of the indent list.
    enum IndentCol { ColBillNo, ColDate, ColFor, ColTotQty, ColAmount, ColBy, ColShow };

    void Form_Load();
    void loadUnApprovalgrid();
    void loadDataUnApprovalgrid();
    void loadApprovedAuthorition();
    // Shows the list's row and loads its approval steps.
    void choose(int row);
    ui::FlexGrid* list() const { return fg1; }
    ucPurchaseOrder* orderControl() const { return ucPurchaseOrder1; }   // orders only
    approval::ucApprovalAuthorization* approvalControl() const { return ucApprovalAuthorization1; }

protected:
    void loadOnce() override;
    void resizeEvent(QResizeEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void chooseIndent(int row);
    void chooseOrder(int row);

    Kind m_kind;
    ui::FlexGrid* fg1;
    ucPurchaseOrder* ucPurchaseOrder1 = nullptr;
    QLabel* lblApprovalfor = nullptr;
    approval::ucApprovalAuthorization* ucApprovalAuthorization1;
};

} // namespace indents
