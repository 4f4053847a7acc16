#pragma once
// "MRN Register" and the other register books: the period, account, party
// and tax-category ranges, the widths and print options (F5), the choice of
// optional columns per transaction code (F6) and the grouping (F7); output
// through the print frame.
#include "reports/ReportWindow.h"
#include "reports/salereg/RegisterBook.h"
#include "session/windownames.h"

// What a register book is opened for: the transaction code it lists and its caption.
struct RegisterBookRequest {
    QString tc;
    QString caption;
};

class SREG : public reports::ReportWindow, public session::KindShown {
    Q_OBJECT
public:
    explicit SREG(QWidget* parent = nullptr);

    QString tc;
    QString cap;

    // Set before the window first shows.
    void setRequest(const RegisterBookRequest& r)
    {
        tc = r.tc;
        cap = r.caption;
    }
    QString shownKind() const override { return tc; }

    void Form_Load();
    void printreport(QVector<short>& args) override;
    void loadColumnGrid();
    salereg::ColumnGrid columnGrid() const;
    salereg::RegisterBookParams params() const;
    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdDeselect_Click();
    void toggleMark();

    QLabel* Label1;
    QLabel* Label9;
    QDateEdit* fdate;
    QDateEdit* tdate;
    QLineEdit* txtAccount;
    QCheckBox* chkstaxwise;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    ui::FlexGrid* MSHFlexGrid1;
    QPushButton* cmdSave;
    QPushButton* cmdLoad;
    QPushButton* cmdDeselect;
    QCheckBox* chkSelected;
    QCheckBox* chksummzed;
    QRadioButton* optClient;
    QRadioButton* optDate;
    QRadioButton* optnogrp;
    QLineEdit* txtFrom;
    QLineEdit* txtTo;
    QCheckBox* chkShowAll;
    QLineEdit* txtstaxfrom;
    QLineEdit* txtstaxto;
    QCheckBox* chkstaxcatg;
    QLineEdit* txtbasic;
    QLineEdit* txtnet;
    QComboBox* cmbdec;
    QComboBox* cmbwrap;
    QLineEdit* zulextra;
    controls::PrintFrame* PrintFrame1;

protected:
    void firstShown() override { Form_Load(); }
    bool formKeyDown(QKeyEvent* event) override;

private:
    controls::zuTextBox* width(const char* name) const;
    void rangeClicked(QCheckBox* all, QLineEdit* from, QLineEdit* to);
};
