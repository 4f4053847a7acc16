#pragma once
// The bill form's text dialogs: the narration (plain text, F7) and the
// comments (rich text, F8), and the voucher type chooser of a transaction
// code (Alt+F5). They edit what the caller hands them; the caller stores it.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace billing {

class frmbillnarr : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbillnarr(QWidget* parent = nullptr);
    QString textrtf;
    void load();
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* okbt = nullptr;
};

class frmbillcomm : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbillcomm(QWidget* parent = nullptr);
    QString textrtf;
    void load();
    // The comments as RTF, as the bill keeps them.
    QString TextRTF() const;
    QTextEdit* header = nullptr;
    QPushButton* okbt = nullptr;
};

class frmtc : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmtc(QWidget* parent = nullptr);
    QString tc;
    QString oldvtype;
    bool quit = true;
    void load();
    void cmdBAck_Click();
    void Command1_Click();
    QLabel* lbl = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* cmdback = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace billing
