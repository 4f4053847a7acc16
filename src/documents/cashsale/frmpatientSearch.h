#pragma once
// The patient search of the cash sale forms, and the new-patient dialog it
// opens. The search hands back the chosen patient's code in selpcode.
#include "platform/ui/VqForm.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

namespace cashsale {

// Adds a patient under the next code of the counter "PAT", taken inside the
// same transaction as the insert, so a failed save uses up no code. A
// blank name is refused. Returns the code; empty when refused or failed
// (after the message, nothing written).
QString addNewPatient(const QString& name, double age, const QString& sex, const QString& address,
                      const QString& phone);

class frmAddNewPatient : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmAddNewPatient(QWidget* parent = nullptr);
    void CmdOk_Click();
    QString newCode;
    // Cancel, Esc and the close box: a patient typed is not thrown away unasked.
    void reject() override;

private:
    QLineEdit *txtPcode = nullptr, *txtPname = nullptr, *zuPage = nullptr, *txtSex = nullptr, *txtAddress = nullptr,
              *txtPhone = nullptr;
};

class frmpatientSearch : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmpatientSearch(QWidget* parent = nullptr);
    QString selpcode;
    void Report();
    void choose(int row);
    void cmdAddnewData_Click();
    ui::FlexGrid* grid() const { return fg1; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fgcolname();
    QLineEdit *txtPatNameLike = nullptr, *txtPhone = nullptr, *txtAddress = nullptr;
    controls::zuTextBox* zuAge = nullptr;
    QComboBox* cmbsex = nullptr;
    QRadioButton *Optany = nullptr, *OptIpd = nullptr, *Optopd = nullptr, *optToday = nullptr,
                 *OptFromtoDate = nullptr, *OptDontRemember = nullptr;
    QDateTimeEdit *zufromdate = nullptr, *zutodate = nullptr;
    ui::FlexGrid* fg1 = nullptr;
};

} // namespace cashsale
