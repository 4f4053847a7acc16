#pragma once
// "Expired Items Report": the expiry window, a minimum rate and the grouping,
// the grid of batches with their totals and shades, and the print frame.
#include "reports/ReportWindow.h"
#include "reports/valuation/ExpiryReport.h"

class frmexpire : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmexpire(QWidget* parent = nullptr);

    void cmdShow_Click();
    void cmdReset_Click();
    void setEnableDisable(bool en);
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);
    valrep::ExpiryParams params() const;
    const valrep::ExpiryReport& report() const { return m_report; }

    QDateEdit* fDate;
    QDateEdit* tDate;
    controls::zuTextBox* minRateValue;
    QRadioButton* optVendorwise;
    QRadioButton* optgroupwise;
    QPushButton* cmdShow;
    QPushButton* cmdReset;
    QPushButton* cmdExit;
    QGroupBox* gridFrame;
    ui::FlexGrid* fg1;
    controls::PrintFrame* PrintFrame1;
    QGroupBox* adjustWidthFrame;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { cmdShow_Click(); }
    void resetReport() override { cmdReset_Click(); }

private:
    void fillGrid();
    // The minimum rate typed, none when the box is blank.
    std::optional<double> minimumRate() const;
    controls::zuTextBox* widthBox(const char* name) const;

    valrep::ExpiryReport m_report;
};
