#pragma once
// "COMPANY INFORMATION": the details of a new company. Create builds the
// company's database (whole or not at all) and adds it to the register;
// Exit or Esc closes without making anything.
#include "platform/ui/VqForm.h"

class QDate;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace company { class Register; }

class FRMCOMPANYINFO : public ui::VqForm {
    Q_OBJECT
public:
    explicit FRMCOMPANYINFO(QWidget* parent = nullptr);

    company::Register* adminformconn = nullptr;

    QLineEdit* tName = nullptr;
    QLineEdit* tsname = nullptr;
    QLineEdit* taddr1 = nullptr;
    QLineEdit* taddr2 = nullptr;
    QLineEdit* taddr3 = nullptr;
    QLineEdit* tdiskname = nullptr;
    QDateEdit* zuDate1 = nullptr;
    QDateEdit* tto = nullptr;
    QLineEdit* tstno = nullptr;
    QLineEdit* texno = nullptr;
    QLineEdit* tpanno = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // 1 April of the financial year that holds the day: the year a new
    // company is offered.
    static QDate currentFinancialYearStart(const QDate& today);

    bool chkvalidentry();
    void Command1_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
