#pragma once
// "Email Reports": sends Report.pdf, which the report window has just
// written, to the recipients typed here. Stays open after a send, so the
// same file can go out again; Esc or Cancel closes it.
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEmailCommonReport : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmEmailCommonReport(QWidget* parent = nullptr);

    // Initial texts of the fields, taken when the form loads.
    QString strTo;
    QString strCC;
    QString strMsg;
    QString strSubject;

    QLineEdit* txtTo = nullptr;
    QLineEdit* txtCC = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdMailSettings = nullptr;

    void formLoad();
    void cmdSend_Click();
    void cmdMailSettings_Click();
    // The file that goes with every send.
    static QString attachmentPath();

protected:
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    bool m_loaded = false;
};
