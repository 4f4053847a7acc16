#pragma once
// The item master "Item Master": browse, find, add, edit, delete and print
// the items of MediMast; a billable item keeps a twin row in SERVICE.
#include "masters/CodeMaster.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls { class zuTextBox; }

class frmMediMast : public masters::CodeMaster {
    Q_OBJECT
public:
    explicit frmMediMast(QWidget* parent = nullptr);

    void LoadData(const QString& strcode) override;
    void EnableDisableCon(bool ch) override;
    void ClearCon() override;
    bool saveData();
    bool isvaliddelete();
    void enableDisable(const QString& code);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdOK_Click();
    void cmdSetting_Click();


    QLineEdit* txtName;
    QLineEdit* txtGrp;
    QComboBox* txtIsCon;
    controls::zuTextBox* txtSRate;
    controls::zuTextBox* txtPRate;
    controls::zuTextBox* txtMRP;
    controls::zuTextBox* txtTaxp;
    QLineEdit* txtUnit;
    QLineEdit* txtDcode;
    QComboBox* cboIsBatch;
    QLineEdit* txtSalt;
    controls::zuTextBox* zuTxtPacket;
    controls::zuTextBox* txtReorder;
    controls::zuTextBox* txtReorderupper;
    QCheckBox* chkNotinUse;
    QCheckBox* chkReqTag;
    QPushButton* cmdSetting;


private:
    void saleRateRule();
    // A lookup over a master without rows can only come back empty: says
    // which master to fill and offers to open it (routine by name).
    // True when the clerk chose to open the empty master.
    bool offerEmptyMaster(const QString& table, const QString& master, const QString& routine);
    bool lookupField(QLineEdit* box, const QString& table, const QString& query, const QString& order,
                     const QString& caption, const QString& extra = {});

    bool m_wasBillable = false;
    bool m_storeHasLevel = false;
};

// "Item Setting": the one setting the item master reads.
class frmMediMastSetting : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmMediMastSetting(QWidget* parent = nullptr);
    void LoadData();
    void saveData();

    QCheckBox* Check1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
