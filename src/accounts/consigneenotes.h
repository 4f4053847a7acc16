#pragma once
// "Consigne Note": one voucher of tc "CE" in accounts per note, a credit line
// for each account of the grid and a debit line to the consignee account for
// their total; every line carries the consignee bill (an NC bill) in billno.
#include "platform/ui/VqForm.h"

#include <QString>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

namespace cmnform {

class frmconsigne : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmconsigne(QWidget* parent = nullptr);

    void gridload();
    void EditGrid(int keyAscii = 0);
    void blank();
    void enableall();
    void disableall();
    void LoadData();

    QLineEdit* txtvno;
    QLineEdit* txtconsigne;
    QLineEdit* txtconsac;
    QDateEdit* zuDate1;
    ui::FlexGrid* fg1;
    QLineEdit* Text1;
    controls::zuTextBox* zuTextBox1;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QPushButton *cmdAdd, *cmdBAck, *cmdNext, *cmdEdit, *cmdList, *cmdExit, *cmdDelete;
    QPushButton *cmdOK, *cmdCancel;

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void buildControls();
    void formLoad();
    void add();
    void edit();
    void save();
    void cancel();
    void remove();
    void moveTo(bool next);
    void list();
    void commitCell();
    void accountValidate(QLineEdit* box);
    void showFirst();
    void setFieldsEnabled(bool on);
    void proposeNumber();
    QString m_kept;   // voucher shown when Add or Edit was pressed
    bool m_loaded = false;
};

} // namespace cmnform
