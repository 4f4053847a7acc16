#pragma once
// Defines, while a bill is entered, an item of a group whose items differ
// only by length, breadth and thickness: its code and name from the group
// and sizes, and its rate for the party's area from the group's square-foot
// rates or a larger item of the group that costs less.
#include "controls/zuTextBox.h"
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {

class FRMNEWITEM : public ui::VqForm {
    Q_OBJECT
public:
    explicit FRMNEWITEM(QWidget* parent = nullptr);

    QString acode;

    // Reads the party's area; call after setting acode.
    void load();
    void txtgrp_Validate(bool& cancel);
    void cmdprocess_Click();
    void rates();
    // Adds the item when its code is new and records its area rate.
    void cmdok_Click();
    void cmdexit_Click();

    QLineEdit* txtparty = nullptr;
    QLineEdit* txtarea = nullptr;
    QLineEdit* txtgrp = nullptr;
    controls::zuTextBox* txtlen = nullptr;
    controls::zuTextBox* txtbth = nullptr;
    controls::zuTextBox* txtth = nullptr;
    QLineEdit* txtsqft = nullptr;
    QLineEdit* txtsqftrt = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtname = nullptr;
    controls::zuTextBox* zurate = nullptr;
    QLabel* lblprocess = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QPushButton* cmdprocess = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdexit = nullptr;

private:
    QString m_area;
};

} // namespace billing
