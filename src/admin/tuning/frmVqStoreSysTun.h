#pragma once
// The store's own switches (item pickers, indent issues, goods receipt,
// rounding) and decimal places, each bound to its tuning key by its tag.
#include "platform/ui/VqForm.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
namespace controls { class zuTextBox; }

class frmVqStoreSysTun : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmVqStoreSysTun(QWidget* parent = nullptr);

    void Command1_Click();
    void Command2_Click();

    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    controls::zuTextBox* zuTextBox1 = nullptr;
    controls::zuTextBox* zuTextBox2 = nullptr;
    controls::zuTextBox* zuTextBox3 = nullptr;
    controls::zuTextBox* zuratedecimal = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void loadOnce() override;
};
