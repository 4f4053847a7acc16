#pragma once
// Host of the purchase-order entry control: the browse bar (Add, Edit, Back,
// Next, Cancel Bill, Exit) and the entry bar (OK, Cancel).
#include "platform/ui/VqForm.h"

class QPushButton;
class QWidget;

namespace indents {

class ucPurchaseOrder;

class frmPurchaseOrder : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
public:
    explicit frmPurchaseOrder(QWidget* parent = nullptr);

    QString tc = QStringLiteral("PE");
    ucPurchaseOrder* control() const { return ucPurchaseOrder1; }
    void setctrlEnable(bool val, bool editval);
    bool cmdSave_Click();

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    ucPurchaseOrder* ucPurchaseOrder1;
    QWidget* browseBar;
    QWidget* entryBar;
    QPushButton* CMDEdit;
};

} // namespace indents
