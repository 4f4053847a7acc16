#pragma once
// "E-Mail": sends the file named in txtattachFile (set by the opener) to the
// recipients typed here. Closes once the mail went out; when sending fails
// it stays open with everything typed, for the settings to be mended and the
// mail sent again.
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Frmmail : public ui::VqForm {
    Q_OBJECT
public:
    explicit Frmmail(QWidget* parent = nullptr);

    QLineEdit* txtto = nullptr;
    QLineEdit* txtcc = nullptr;
    QLineEdit* Txtbccc = nullptr;
    QLineEdit* txtsubject = nullptr;
    QPlainTextEdit* txtmsg = nullptr;
    QPushButton* cmdsend = nullptr;
    QPushButton* cmdcancel = nullptr;
    QPushButton* cmdsettings = nullptr;
    QLineEdit* txtattachFile = nullptr;

    void cmdsend_Click();
    void cmdsettings_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
