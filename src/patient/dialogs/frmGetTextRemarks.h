#pragma once
// "Remarks": free remarks under the caller's heading. F2 or Ok keeps the
// typed text in strRemarks; Esc or Cancel leave it as the caller gave it.
#include "platform/ui/VqForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vqCOMMON {

class frmGetTextRemarks : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmGetTextRemarks(QWidget* parent = nullptr);

    QString strRemarks;
    QString strHeaderCaption;

protected:
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void ok();
    QPlainTextEdit* txtMultiline;
    QLabel* lblcap;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace vqCOMMON
