#pragma once
// The bill form's text dialogs: the narration (plain text, F7) and the
// comments (rich text, F8), and the voucher type chooser of a transaction
// code (Alt+F5). They edit what the caller hands them; the caller stores it.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace billing {

// Ctrl/Alt key macros of macrotable type their text into the narration.
class frmbillnarr : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbillnarr(QWidget* parent = nullptr);
    QString textrtf;
    void load();
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* okbt = nullptr;
    // Esc or the close box: the box holds the text handed in again.
    void reject() override;

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

// Ctrl and a key with a CTRL row in macrotable loads the file that row
// names into the comments.
class frmbillcomm : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbillcomm(QWidget* parent = nullptr);
    QString textrtf;
    void load();
    // The comments as RTF, as the bill keeps them.
    QString TextRTF() const;
    void Command1_Click();   // "Change Comments": the rich text editor
    void hfont_Click();
    void hcolor_Click();
    // Ctrl (alone) and keyCode: the macro file, when macrotable names one.
    void header_KeyDown(int keyCode, int shift);
    QTextEdit* header = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* hfont = nullptr;
    QPushButton* hcolor = nullptr;
    QPushButton* okbt = nullptr;
    // Esc or the close box: the box holds the comments handed in again.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One value of a master table: a value the table does not hold opens the
// table's list; quit tells Ok (true) from Cancel or Tab.
class frmstax : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmstax(QWidget* parent = nullptr);
    QString prvvalue;
    QString tablename;
    QString chkfldqry;
    QString formcap;
    QString CODEFLD;
    bool quit = false;
    void load();
    void Text1_Validate();
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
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
