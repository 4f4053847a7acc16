#pragma once
// Approval of pending indents to a store (frmApproveIndenttoStore, tc II) and
// of pending purchase orders (frmPurchaseOrderApproved, tc PE): the login
// store's pending documents and the approval control. An indent's lines are
// opened in the indent form from the list's "Show Details" column, and the
// indent list stays as it was read when the window opened; an order is
// shown read-only beside the list, which is read again after each approval.
#include "platform/ui/VqForm.h"

class QLabel;

namespace ui { class FlexGrid; }
namespace approval { class ucApprovalAuthorization; }

namespace indents {

class frmDocumentApproval : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool unloadform MEMBER unloadform)
public:
    enum class Kind { Indent, Order };
    frmDocumentApproval(Kind kind, QWidget* parent = nullptr);

    QString tc;
    bool unloadform = false;
    QString billno;   // the indent picked last
    int cancel = 0;   // handed to the approval control as its billcancel

    // Columns of the indent list.
    enum IndentCol { ColBillNo, ColDate, ColFor, ColTotQty, ColAmount, ColBy, ColShow };

    void Form_Load();
    void loadList();
    void loadUnApprovalgrid();
    void loadDataUnApprovalgrid();
    void loadApprovedAuthorition();
    // Shows the list's row and loads its approval steps.
    void choose(int row);
    ui::FlexGrid* list() const { return fg1; }
    ui::FlexGrid* lines() const { return fgLines; }   // orders only
    QString headerText() const;
    approval::ucApprovalAuthorization* approvalControl() const { return ucApprovalAuthorization1; }

protected:
    void loadOnce() override;
    void resizeEvent(QResizeEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void chooseIndent(int row);
    void showOrder(const QString& number);

    Kind m_kind;
    ui::FlexGrid* fg1;
    QLabel* lblHeader = nullptr;
    ui::FlexGrid* fgLines = nullptr;
    QLabel* lblApprovalfor = nullptr;
    approval::ucApprovalAuthorization* ucApprovalAuthorization1;
};

} // namespace indents
