#pragma once
// The issue register: issues to and receipts from departments, by date,
// item or department, with its column layout per transaction code.
#include "reports/registers/RegisterWindow.h"

class ISSUEREG : public registers::RegisterWindow {
    Q_OBJECT
    Q_PROPERTY(QString xxtc MEMBER xxtc)
public:
    explicit ISSUEREG(QWidget* parent = nullptr);

    QLineEdit* txtfdept;
    QLineEdit* txttdept;
    QCheckBox* chkdept;
    QLineEdit* xtc;
    QRadioButton* opDate;
    QRadioButton* opitem;
    QRadioButton* optdept;
    QRadioButton* Opparitem;
    QRadioButton* Opitparty;

    void refform() override;
    void printregister(int mode) override;
    void gridload();
    void loadgridsettings();
    int getcolcap(int colno) const;
    void cmdsettings_Click();
    void cmdLoad_Click();

    const registers::IssueResult& lastRun() const { return m_run; }

protected:
    void load() override;

private:
    registers::IssueView view() const;
    void fillpursalegrid();
    registers::IssueResult m_run;
};
