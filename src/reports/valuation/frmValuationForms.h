#pragma once
// "Stock Valuation": the parameters form (date, item group, rate basis), the
// valuation window over the routines of StockValuation, and the date dialog
// both use.
#include "reports/ReportWindow.h"
#include "reports/valuation/StockValuation.h"

#include <QDialog>
#include <optional>

// What a valuation is opened for: the as-of day, the rate basis, an item
// group (blank: all), and whether only the total value is wanted.
struct StockValueRequest {
    QDate asOf;
    QString basis;
    QString group;
    bool valueOnly = false;
};

class sinvalue : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit sinvalue(QWidget* parent = nullptr);

    // What the opener sets before refreshform.
    QString sdate;
    QString scode;
    bool RETVALONLY = false;
    QDate STOCKVALDATE = QDate(2099, 1, 1);
    QString grp;

    void open(const StockValueRequest& request);   // the members from the request, then start()
    void start();   // the load: as-of date from STOCKVALDATE, then refreshform
    void refreshform();
    void Command1_Click();
    void cmdSearch_Click();
    bool commitRateEdit();
    void openRateEditor();
    void printreport(QVector<short>& args) override;
    void buildValuationReport(int calltype);
    const valrep::Valuation& valuation() const { return m_val; }

    ui::FlexGrid* MSHFlexGrid1;
    QLabel* tdate;
    QCheckBox* Check1;
    QPushButton* Command1;
    QLineEdit* tvalue;
    QLineEdit* lbltotQty;
    QGroupBox* SearchFrame;
    QLineEdit* txtsearchcode;
    QPushButton* cmdSearch;
    QGroupBox* AdjustWidthFrame;
    controls::zuTextBox* zutxtedit;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fillGrid();
    int width(const char* name) const;

    QDate m_asOf;
    valrep::Valuation m_val;
    int m_editRow = -1;
};

class sinformval : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit sinformval(QWidget* parent = nullptr);

    int nform = 1;
    void start();   // heading and bases, after nform is set
    sinvalue* Command1_Click();   // opens the valuation; null when none opens

    QDateEdit* sdate;
    QLineEdit* txtGrp;
    QComboBox* Combo1;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { Command1_Click(); }
};
