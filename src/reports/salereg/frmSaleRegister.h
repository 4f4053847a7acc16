#pragma once
// "Sale Register": selection of the counter sales and returns, the grid of
// bills with day subtotals and totals, the cash and credit breakups, the
// width and option frame (F5) and output through the print frame.
#include "reports/ReportWindow.h"
#include "reports/salereg/SaleRegister.h"
#include "session/windownames.h"

#include <memory>

class QDateTimeEdit;

class frmSaleRegister : public reports::ReportWindow, public session::KindShown {
    Q_OBJECT
public:
    explicit frmSaleRegister(QWidget* parent = nullptr);

    // The transaction codes the register lists, set before Show.
    void setKinds(const QStringList& kinds) { m_kinds = kinds; }
    QString shownKind() const override { return m_kinds.join(QLatin1Char(',')); }

    void showprops();
    void cancelopts();
    void gridload();
    void cmdshow_Click();
    void Command1_Click();
    void ADVOptenabled(bool en);
    void dateframshow();
    void showusertext();
    void printreport(QVector<short>& args) override;
    salereg::SaleRegisterParams params() const;
    salereg::SaleReportOptions reportOptions() const;
    // The register shown: what has been read so far while the rest arrives.
    const salereg::SaleRegister& result() const { return m_run ? m_run->result() : m_none; }

    QRadioButton* Optdate;
    QRadioButton* Optbill;
    QGroupBox* FramzuDate;
    QGroupBox* framPicker;
    QGroupBox* Frambillwise;
    QDateEdit* fdate;
    QDateEdit* tdate;
    QDateTimeEdit* DTPfromDate;
    QDateTimeEdit* DTPtoDate;
    QLineEdit* txtFrombill;
    QLineEdit* txtTobill;
    QLineEdit* txtAccount;
    QLineEdit* txtPatNo;
    QLabel* lblPName;
    QCheckBox* chkParticular;
    QLineEdit* txtParticularUser;
    QRadioButton* optSA;
    QRadioButton* opthboth;
    QRadioButton* optSRE;
    QRadioButton* optTypeCash;
    QRadioButton* optTypeAll;
    QRadioButton* optTypeCredit;
    QPushButton* cmdshow;
    QPushButton* Command1;
    QPushButton* Command2;
    QGroupBox* Frame3;
    QCheckBox* ChkTimeShow;
    QComboBox* Combo1;
    QComboBox* cmbOrd;
    QCheckBox* chkGrpOnCashCredit;
    QLineEdit* txtaddhead[4];
    QCheckBox* chkAmtbfritem;
    QCheckBox* chkAmtafterItem;
    QCheckBox* CHKSummaryRep;
    QRadioButton* optMrdNo;
    QRadioButton* optWithoutMRDNO;
    QRadioButton* optallmrd;
    QPushButton* CMDADV;
    QGroupBox* Frame6;
    QCheckBox* chkBillGrossAMT;
    QPushButton* cmdhide;
    QLabel* lblLedgername;
    QLabel* lblLedgerCreditor;
    QLabel* lblsaleSalereturn;
    QLabel* lblcreditsalereturn;
    controls::PrintFrame* PrintFrame1;
    ui::FlexGrid* fg1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { cmdshow_Click(); }
    void resetReport() override { Command1_Click(); }
    // The register is read a few days a turn after its first screen.
    PartRead partRead() const override { return partReadOf(m_run); }
    bool pending() const override { return pendingOf(m_run); }
    // Shows the rows read since the last call (the first call, the first screen).
    void showPart() override;
    void showTotals() override;

private:
    // The code boxes' look-ups, checked as the clerk leaves each box.
    void wireLookups();
    double box(const char* name) const;
    void dropRun();
    QStringList m_kinds{QStringLiteral("SA"), QStringLiteral("SR")};
    std::shared_ptr<salereg::SaleRegisterRun> m_run;
    salereg::SaleRegister m_none;
    std::shared_ptr<int> m_gridCols;   // the grid's columns, for the rows it makes
    int m_shownRows = 0, m_shownCols = 0;
    QDateTime m_periodStart, m_periodEnd;
};
