#pragma once
// "Email Reports": sends Report.pdf, which the report window has just
// written (or the file it is given), to the recipients typed here. Stays open after a send, so the
// same file can go out again; Esc or Cancel closes it.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEmailCommonReport : public ui::VqForm {
    Q_OBJECT
    // The file to send, when another one than Report.pdf (set by name by
    // the windows that open this form).
    Q_PROPERTY(QString attachFile MEMBER m_attachFile)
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
    QLabel* lblAttach = nullptr;

    void cmdSend_Click();
    void cmdMailSettings_Click();
    // Report.pdf in the output folder: the file sent unless attachFile names another.
    static QString attachmentPath();
    QString attachment() const { return m_attachFile.isEmpty() ? attachmentPath() : m_attachFile; }

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    QString m_attachFile;
};
