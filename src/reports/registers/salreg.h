#pragma once
// The store register: the posted documents of one transaction code in one
// store, grouped by one of nine views, with its column layouts and print.
#include "reports/registers/RegisterWindow.h"

class QComboBox;

class salreg : public registers::RegisterWindow {
    Q_OBJECT
    Q_PROPERTY(QString xxtc MEMBER xxtc)
public:
    explicit salreg(QWidget* parent = nullptr);

    QString headfootcode;
    QLineEdit* Txtfparty;
    QLineEdit* Txttparty;
    QCheckBox* Chkparty;
    QComboBox* cmborder;
    QComboBox* cmbAmtwords;
    QComboBox* cmbSummary;
    QComboBox* Combo1;

    void refform() override;
    void printregister(int mode) override;
    void gridload();
    void pursalegridload();
    void adjustgrid();
    void readjustGrid();
    void loadgridsettings();
    void cmdsettings_Click();
    void cmdLoad_Click();
    void Command1_Click();

    const registers::StoreResult& lastRun() const { return m_run; }

protected:
    void load() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    registers::StoreParams params() const;
    registers::StoreResult m_run;
};
