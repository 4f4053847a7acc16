#pragma once
// Approval of pending indents to a store (frmApproveIndenttoStore, tc II) and
// of pending purchase orders (frmPurchaseOrderApproved, tc PE): the login
// store's pending documents, the chosen one shown read-only, and the
// approval control. The list is read again after each approval, so an
// approved document leaves it at once.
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

    void Form_Load();
    void loadList();
    // Shows the list's row and loads its approval steps.
    void choose(int row);
    ui::FlexGrid* list() const { return fg1; }
    ui::FlexGrid* lines() const { return fgLines; }
    QString headerText() const;
    approval::ucApprovalAuthorization* approvalControl() const { return ucApprovalAuthorization1; }

protected:
    void loadOnce() override;
    void resizeEvent(QResizeEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void showIndent(const QString& number);
    void showOrder(const QString& number);

    Kind m_kind;
    ui::FlexGrid* fg1;
    QLabel* lblHeader;
    ui::FlexGrid* fgLines;
    approval::ucApprovalAuthorization* ucApprovalAuthorization1;
};

} // namespace indents
