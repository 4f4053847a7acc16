#pragma once
// The item master "Item Master": browse, find, add, edit, delete and print
// the items of MediMast; a billable item keeps a twin row in SERVICE.
#include "platform/ui/VqForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls { class zuTextBox; }

class frmMediMast : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmMediMast(QWidget* parent = nullptr);

    void LoadData(const QString& strcode);
    void EnableDisableCon(bool ch);
    void ClearCon();
    bool saveData();
    bool isvaliddelete();
    void MoveData(const QString& currcode, const QString& op);
    void enableDisable(const QString& code);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdPrint_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSetting_Click();

    bool addMode() const { return m_addMode; }

    QLineEdit* txtCode;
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
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdList;
    QPushButton* cmdNext;
    QPushButton* cmdBack;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdSetting;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void showConfirm(bool on);
    void saleRateRule();
    // A lookup over a master without rows can only come back empty: says
    // which master to fill and offers to open it (routine by name).
    void offerEmptyMaster(const QString& table, const QString& master, const QString& routine);
    bool lookupField(QLineEdit* box, const QString& table, const QString& query, const QString& order,
                     const QString& caption, const QString& extra = {});

    QWidget* m_browseFrame;
    QWidget* m_confirmFrame;
    bool m_addMode = false;
    bool m_wasBillable = false;
    bool m_storeHasLevel = false;
    QString m_remembered;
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
