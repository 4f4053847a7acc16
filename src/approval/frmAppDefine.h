#pragma once
// "Approval Define": the approval path of a transaction code, step by step
// (approval type and the role that gives it), with its description.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }

namespace approval {

class frmAppDefine : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmAppDefine(QWidget* parent = nullptr);

    // The transaction code of each list position.
    static QString codeAt(int position);

    void fg1colname();
    void Report();
    void Enableddisabled(bool editing);
    void cmdshow_Click();
    bool Cmdsave_Click();
    // The check of an edited cell: a code that its table does not hold opens
    // the list; a type already on another row is refused.
    // False keeps the cell editor open (the clerk was told why).
    bool validateCell(int row, int col, QString& text);
    bool offerRole(const QString& role, QString& text);
    // F6: asks, then empties the current step.
    void removeCurrentStep();

    QString currentCode() const { return m_code; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    QString m_code;
    QComboBox* CmbTransaction;
    QPushButton* CmdShow;
    ui::FlexGrid* fg1;
    QLineEdit* txdesc;
    QPushButton* cmdSave;
    QPushButton* CmdCAncel;
};

} // namespace approval
