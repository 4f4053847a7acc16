#pragma once
// "DSN Information": the data source and company name of a Dsn Import. The
// kind chosen takes effect only with Ok: Cancel changes nothing.
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmcreatedsninfo : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmcreatedsninfo(QWidget* parent = nullptr);

    bool quit = false;
    // The kind chosen ("ACCESS", "SQL", "ORACLE"); blank when none.
    QString kind() const;

    QLineEdit* txtdsnname = nullptr;
    QLineEdit* txtcompanename = nullptr;
    QRadioButton* Optaccess = nullptr;
    QRadioButton* optsql = nullptr;
    QRadioButton* optoracle = nullptr;
    QPushButton* Cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;

    void Cmdok_Click();
    void cmdcancel_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};
