#pragma once
// "Reorder Level Report": items of the login store at or below their reorder
// level up to a date, with their maximum and minimum levels, and its print.
// The older list (frmReorderREp) is the same window without print and widths:
// items strictly below a level above zero.
#include "reports/ReportWindow.h"
#include "reports/ledger/StockLists.h"

namespace db { class Recordset; }

class frmReorderLevelRep : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmReorderLevelRep(QWidget* parent = nullptr, bool older = false);
    ~frmReorderLevelRep() override;

    void LoadFg1();
    void LoadData();
    void printreport(QVector<short>& args) override;
    void reportt(int calltype);
    QString heading() const;
    db::Recordset& printTable() { return *m_print; }

    QDateEdit* dtDate;
    QPushButton* cmdShow;
    QPushButton* cmdExit;
    ui::FlexGrid* fg1;
    controls::PrintFrame* PrintFrame1;
    QGroupBox* frmSetting;
    controls::zuTextBox* txtCode;
    controls::zuTextBox* txtName;
    controls::zuTextBox* txtCurrBal;
    controls::zuTextBox* txtReord;
    controls::zuTextBox* txtmax;
    controls::zuTextBox* txtmin;

protected:
    void showReport() override { LoadData(); }
    bool formKeyDown(QKeyEvent* event) override;

private:
    bool m_older;
    std::unique_ptr<db::Recordset> m_print;
};
