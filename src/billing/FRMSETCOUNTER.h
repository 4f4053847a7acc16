#pragma once
// The counter of a bill series: shows the bill type's series and the last
// number each has handed out, lets the user correct that number (saved to
// the series' counter), and takes the next number for a new bill, or sends
// the user to the saved bills instead.
#include "platform/ui/VqForm.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace billing {

class FRMSETCOUNTER : public ui::VqForm {
    Q_OBJECT
public:
    explicit FRMSETCOUNTER(QWidget* parent = nullptr);

    QVariant tc;
    QVariant lastseries;
    QVariant RETSTATUS;    // "A" a number taken, "O" open a saved bill, else nothing
    QVariant RETBILLNO;
    QVariant PREVBILLNO;

    // Fills the series of tc and shows the counter of lastseries.
    void load();
    void Combo1_Click();
    // Take number: saves a corrected counter, then draws the next number.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QComboBox* Combo1 = nullptr;
    QLineEdit* txtcounter = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    QString m_shown;   // the counter value as read, to see whether the user changed it
};

} // namespace billing
