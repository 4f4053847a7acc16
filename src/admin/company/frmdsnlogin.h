#pragma once
// The login a data source keeps for the program (its vqinfo row): the kind
// of database behind it, a user name and that user's password. Asked once,
// when a Dsn Import meets a data source that has none yet.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmdsnlogin : public ui::VqForm {
    Q_OBJECT
public:
    // kind: the kind shown first (the one chosen in the DSN dialog, if any).
    explicit frmdsnlogin(const QString& kind, QWidget* parent = nullptr);

    // True when closed with Ok.
    bool ok = false;

    QComboBox* Combo1 = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
