/*
 * Keeps the state that running, browsing and printing a stock movement report share. cmdOK_Click
 * turns the controls into parameters through params(), runs the report, stores the result in
 * m_report and fills the grid from it; reportt and printOptions later work from that stored copy.
 * The ledger drill-downs instead combine the grid's rows with the controls as they stand at that
 * moment. Command1_Click empties both the grid and m_report.
 */
#pragma once
// "Stock Movement": parameters, the report grid and the print frame over the
// routines of StockMovement. The grid shows the finished report matrix; the
// print reads the same matrix.
#include "reports/ReportWindow.h"
#include "reports/stock/StockMovement.h"
#include "reports/stock/StockMovementPrint.h"

#include <QStringList>

class frmSumm : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmSumm(QWidget* parent = nullptr);
    ~frmSumm() override;

    void cmdOK_Click();
    void Command1_Click();          // reset parameters
    void Command5_Click();          // range
    void cmdItem_Click();
    void printreport(QVector<short>& args) override;
    void reportt(int calltype);
    void markstar();
    bool RowSelected() const;
    void ShowDETAILS();
    void showMarkedLedger();        // F6
    void enabledisableParms(bool enval);

    // The parameters as the controls hold them now.
    stockrep::SummParams params() const;
    const stockrep::SummReport& report() const { return m_report; }
    stockrep::SummPrintOptions printOptions() const;
    // Marks the items as chosen too, because cmdOK_Click drops the codes of a selected-items run
    // while m_itemsChosen is false.
    void setSelectedCodes(const QStringList& codes) { m_selectedCodes = codes; m_itemsChosen = true; }

    QLineEdit* txtStoreCode;
    QLabel* LBLsTORE;
    QDateEdit* dateFrom;
    QDateEdit* date2;
    QLineEdit* txtGroup;
    QLabel* lblGroup;
    QComboBox* cmbgroupwise;
    QComboBox* cboBatchWise;
    QComboBox* cmbeffected;
    QComboBox* cmbdisplay;
    QLabel* lblgroupwise;
    QComboBox* cmbValuation;
    QRadioButton* optAllItems;
    QRadioButton* optSelectitem;
    QPushButton* cmdItem;
    QCheckBox* chksubGrouping;
    QPushButton* Command1;
    QPushButton* cmdAdvance;
    QPushButton* CMDOK;
    QPushButton* CMDCANCEL;
    QGroupBox* Frame1;
    QGroupBox* frmAdvance;
    QCheckBox* chkSelectDep;
    QLineEdit* txtdepart;
    QGroupBox* Frame2;
    QGroupBox* Frame4;
    QComboBox* Combo3;
    QPushButton* cmdRefresh;
    QPushButton* Command3;
    QPushButton* Command5;
    controls::PrintFrame* PrintFrame1;
    ui::FlexGrid* fg1;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fillGrid();
    void groupWiseChanged();
    void validateStore(bool& cancel);
    void validateGroup();
    void validateDepartment();
    void gridKeyPress(int& keyAscii);
    controls::zuTextBox* widthBox(const char* name, const char* label, const QString& value);
    int printWidth(const char* name) const;

    // Replaced only after a run has succeeded; a refused or cancelled run leaves the earlier
    // report in place.
    stockrep::SummReport m_report;
    QStringList m_selectedCodes;
    bool m_itemsChosen = false;
    // Set by cmdOK_Click and still set after Command1_Click, so reportt also tests that m_report
    // has rows.
    bool m_reportShown = false;
    QString m_headFootCode = QStringLiteral("SM");
    int m_qtyDecimals = 0;
    int m_qty2Decimals = 0;
    QString m_qty2Caption;
};
