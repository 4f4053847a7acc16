#pragma once
// The process chooser: a production process and a quantity, from which the
// production window fills its grid (F4).
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace production {

class frmprcsfrm : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmprcsfrm(QWidget* parent = nullptr);

    // True unless the dialog was closed with Ok.
    bool quit = true;
    // The process code as it stood after the last check of the process field.
    QString TPROCID;

    QLineEdit* tprocessid = nullptr;
    QLabel* lblpname = nullptr;
    QLineEdit* procqty = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdcancel = nullptr;

private:
    void tprocessid_Validate();
};

} // namespace production
