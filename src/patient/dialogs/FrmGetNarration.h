#pragma once
// "Narration": asks for a service line's narration (at most 255 characters),
// compulsory when the caller says so. OK keeps the typed text in
// newnarration with quit False; Cancel or Esc give quit True. A compulsory
// narration has no Cancel and can only be left by OK with a text.
#include "platform/ui/VqForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vqCOMMON {

class FrmGetNarration : public ui::VqForm {
    Q_OBJECT
public:
    explicit FrmGetNarration(QWidget* parent = nullptr);

    QString oldnarration;
    QString newnarration;
    bool quit = true;
    QString labelCaption;
    bool isblankNOtAllowed = false;

    bool chkBlankAllowed() const;
    QString text() const;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void ok();

private:
    QPlainTextEdit* TxtNarration;
    QLabel* lblCaption;
    QPushButton* cmdOK;
    QPushButton* CmdCancel;
};

// The narration of a service line: the same dialog, blanks allowed and no caption.
class FrmServiceNarration : public FrmGetNarration {
    Q_OBJECT
public:
    explicit FrmServiceNarration(QWidget* parent = nullptr);
};

} // namespace vqCOMMON
