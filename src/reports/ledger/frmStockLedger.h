#pragma once
// "Stock Ledger": asks for an item and a date range; the menu then opens the
// item ledger of that item in the login store. Esc cancels the request.
#include "platform/ui/VqForm.h"

#include <QDateTime>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmStockLedger : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString ITEMCODE MEMBER ITEMCODE)
    Q_PROPERTY(QDateTime fDate MEMBER fDate)
    Q_PROPERTY(QDateTime tDate MEMBER tDate)
public:
    explicit frmStockLedger(QWidget* parent = nullptr);

    QString ITEMCODE;
    QDateTime fDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QDateTime tDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));

    void CmdShow_Click();

    QDateEdit* zufromDate;
    QDateEdit* zutoDate;
    QLineEdit* txtItemcode;
    QLabel* lblitemname;
    QPushButton* CmdShow;

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
