#pragma once
// "Opening Stock Valuation": the grid of opening quantities, rates by the
// basis and values, the typed opening rate (Ask Rate) through the grid's own
// cell editor, and the print.
#include "reports/ReportWindow.h"
#include "reports/valuation/OpeningStockValuation.h"

class frmopstk : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmopstk(QWidget* parent = nullptr);

    QString sdate;
    QString scode;
    QString acode;
    bool ISSALEAC = false;

    void start();   // the load, after sdate and scode are set
    void refresh();
    void range_Click();
    void grid_DblClick();
    // Commits an open rate editor; false when none was open or it was refused.
    bool commitRateEdit();
    bool printOpeningStock(bool preview);

    ui::FlexGrid* MSHFlexGrid1;
    QCheckBox* Check1;
    QPushButton* range;
    QLabel* tdate;
    QLineEdit* tvalue;
    QPushButton* prncomm;
    QPushButton* prevcomm;
    QPushButton* exitcomm;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fill(const valrep::OpStock& s);
    // Stores the typed rate of row r and its voucher; text becomes the rate
    // as shown. False (nothing changed) when it could not be stored.
    bool takeRate(int r, QString& text);

    QString m_order, m_orderDir = QStringLiteral("ASC"), m_lastOrder = QStringLiteral(" ");
    bool m_threeDecimals = false;
};
