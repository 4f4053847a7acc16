#pragma once
// "Stock Position": parameters of a store, date range, item range, group and
// valuation; the valued grid by item group with its total row; drill-down
// into the item ledger; the print of the item rows.
#include "reports/ReportWindow.h"
#include "reports/ledger/StockPosition.h"

namespace db { class Recordset; }

class frmstockpos : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmstockpos(QWidget* parent = nullptr);
    ~frmstockpos() override;

    void Command4_Click();   // "OK": the run
    void ShowStockPos();
    void printreport(QVector<short>& args) override;
    void reportt(int calltype);
    ledgerrep::PosParams params() const;
    db::Recordset& printTable() { return *m_print; }

    QGroupBox* Frame1;
    QLineEdit* txtStoreCode;
    QDateEdit* dateFrom;
    QDateEdit* date2;
    QLineEdit* txtfrom;
    QLineEdit* txt2;
    QLineEdit* txtGroup;
    QComboBox* cmbValuation;
    QComboBox* Combo2;
    QPushButton* Command4;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command5;
    ui::FlexGrid* fg1;
    QLabel* Label6;
    QLabel* lblo;
    QLabel* lblr;
    QLabel* lbli;
    QLabel* lblc;
    QLabel* LFDATE;
    QLabel* L2DATE;
    QLabel* LGRP;
    QLabel* LFITEM;
    QLabel* L2ITEM;
    QGroupBox* Frame2;
    controls::zuTextBox* zu[7];
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The total labels each under its own column of the grid.
    void placeTotals();
    QWidget* m_totalsRow = nullptr;

    void lookupBox(QLineEdit* box, const QString& table, const QString& listQuery, const QString& orders, bool& cancel,
                   bool keepFocusWhenEmpty);

    std::unique_ptr<db::Recordset> m_print;
};
