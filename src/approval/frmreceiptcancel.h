#pragma once
// The reason dialogs of a cancellation: a reason box, the cancel button of
// the family and "Exit". The cancel button runs the family's cancellation in
// its own transaction and says whether it worked; isBillcanceled tells the
// opener. Esc or the close box count as no cancellation.
#include "platform/ui/VqForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace approval {

class CancelReasonDialog : public ui::VqForm {
    Q_OBJECT
public:
    // A cancellation routine of the cancellation module.
    using Routine = std::function<bool(const QString& billNo, const QString& tc, const QString& reason)>;

    struct Family {
        QString caption;
        QString label;
        QString button;
        QString done;       // shown after a cancellation
        QString failed;     // shown when it did not happen
        Routine routine;
        QString name{};     // the dialog's objectName
    };

    explicit CancelReasonDialog(const Family& family, QWidget* parent = nullptr);

    QString billno;
    QString tc;
    bool isBillcanceled = false;

    // The families of this system, by the name of their dialog.
    static Family receiptCancel();        // frmreceiptcancel: posted store documents
    static Family indentCancel();         // frmcancelindent
    static Family unapprovedReceipt();    // frmUnApprovedReciptCancel
    static Family purchaseOrder();        // frmPurchaseOrderCancel
    static Family storeIssue(const QString& tc);   // frmissuetostorecancel
    // frmsaleRecptCancel; routine: the cancellation the form's own module
    // gives (first::cancelSaleReceipt when none).
    static Family cashSale(const QString& tc, Routine routine = {});

    void Command1_Click();
    void Command2_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    Family m_family;
    QLabel* Label1;
    QLineEdit* txtreasion;
    QPushButton* Command1;
    QPushButton* Command2;
};

// Asks the question (Yes/No, No the default), then shows the dialog with the
// document; true when it cancelled the document.
bool confirmWithDialog(const QString& question, const CancelReasonDialog::Family& family, const QString& billNo,
                       const QString& tc);

} // namespace approval
