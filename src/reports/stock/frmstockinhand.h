/*
 * Declares a window with a single piece of state of its own, m_report: cmdShow_Click fills it, the
 * grid, the drill-down and the print read it, and cmdReset_Click empties it.
 */
#pragma once
// "Stock In Hand Report": store and date, the order of the rows, the grid of
// balances, rates and values with totals, and the print frame.
#include "reports/ReportWindow.h"
#include "reports/stock/StockInHand.h"

class frmstockinhand : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmstockinhand(QWidget* parent = nullptr);

    void cmdShow_Click();
    void cmdReset_Click();
    void ShowDETAILS();
    // False locks the date, store, order and cmdShow after a report is shown; true, from
    // cmdReset_Click, frees them for the next run.
    void setEnableDisable(bool ch);
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);

    // Reads the controls as they are now; the parameters a shown report ran with are in
    // report().params.
    stockrep::HandParams params() const;
    const stockrep::HandReport& report() const { return m_report; }

    QDateEdit* reportDate;
    QLineEdit* txtStore;
    QLabel* lblstore;
    QCheckBox* chkshwzero;
    QGroupBox* Frame1;
    QRadioButton* optgroupcode;
    QRadioButton* optgroupname;
    QRadioButton* optcode;
    QRadioButton* optname;
    QPushButton* cmdShow;
    QPushButton* cmdReset;
    QPushButton* cmdExit;
    ui::FlexGrid* fg1;
    controls::PrintFrame* PrintFrame1;
    QGroupBox* adjustWidthframe;
    controls::zuTextBox* zucode;
    controls::zuTextBox* zuname;
    controls::zuTextBox* zuclbal;
    controls::zuTextBox* zuerate;
    controls::zuTextBox* zuvaluation;
    controls::zuTextBox* zugrpname;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fillGrid();

    // Assigned only when a run returned rows, so it always matches what fillGrid last drew or is
    // empty.
    stockrep::HandReport m_report;
};
