#pragma once
// "Expired Medicine Report": batches of a store with stock whose expiry falls
// in a period and whose rate is at least a minimum, by item group with group
// totals and a grand total, and its print.
#include "reports/ReportWindow.h"
#include "reports/ledger/StockLists.h"

namespace controls { class HelpPanel; class zuTextBox; }
namespace db { class Recordset; }

class frmExpiredMedicineReport : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmExpiredMedicineReport(QWidget* parent = nullptr);
    ~frmExpiredMedicineReport() override;

    void cmdShow_Click();
    void cmdReset_Click();
    void setEnableDisable(bool ch);
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);
    const ledgerrep::ExpiredResult& result() const { return m_result; }
    db::Recordset& printTable() { return *m_print; }

    QDateEdit* fDate;
    QDateEdit* tDate;
    QLineEdit* txtStore;
    QLabel* lblStore;
    controls::zuTextBox* zuRate;
    QPushButton* cmdShow;
    QPushButton* cmdReset;
    QPushButton* cmdExit;
    QLabel* Label14;
    QGroupBox* GridFrame;
    ui::FlexGrid* FG1;
    controls::PrintFrame* PrintFrame1;
    QGroupBox* AdjustWidthFrame;
    controls::zuTextBox* widths[9];
    // The help mark Labhelp "i" and its frame with cmdHelpHide "Hide": what
    // the R and E marks of the grid stand for.
    std::unique_ptr<controls::HelpPanel> help;

protected:
    void showReport() override { cmdShow_Click(); }
    void resetReport() override { cmdReset_Click(); }
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fillRows();
    void restore();

    ledgerrep::ExpiredResult m_result;
    std::unique_ptr<db::Recordset> m_print;
    int m_decimals = 0;
};
