#pragma once
// "VQ Messaging Service": one message to the user in the recipient box and,
// after "More User", to every user marked in the list. Modal; Esc or Cancel
// closes it without sending. "Template" composes the text with the message
// template dialog.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui { class FlexGrid; }

class frmvqmsg : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmvqmsg(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtmsg = nullptr;
    QPushButton* btnMoreUser = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* btnunselAll = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QPushButton* cmdTemplate = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void selectallusers();
    void Unselectallusers();
    void markcell();
    void btnMoreUser_Click();
    void cmdTemplate_Click();
    void Command1_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
