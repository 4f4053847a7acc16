#pragma once
// "Search for Service", "Godown Wise Stock", "Cancellation Report" and
// "Indent within Purchase Order".
#include "platform/ui/VqForm.h"
#include "reports/ReportWindow.h"
#include "reports/stock/StoreLookups.h"

class frmstorsearch : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmstorsearch(QWidget* parent = nullptr);
    void cmdshow_Click();
    void CMDreset_Click();
    void enableDisable(bool flg);

    QLineEdit* txtcode;
    QLineEdit* txtname;
    QPushButton* cmdshow;
    QPushButton* CMDreset;
    QPushButton* cmdexit;
    ui::FlexGrid* fg1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { cmdshow_Click(); }
    void resetReport() override { CMDreset_Click(); }
};

// Driven by code: set Icode, sdate and isShowGodownlistonly, then load().
// Its caller owns it: OK and Cancel hide it, closing keeps it.
class frmGodwiseStock : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmGodwiseStock(QWidget* parent = nullptr);
    void load();

    QString Icode;
    QDate sdate;
    bool isShowGodownlistonly = false;
    bool quit = true;
    int colgodcode = 0;
    int colsaleqty = 3;

    // Types a character into the Qty column (32: start from the cell's text).
    void FG1edit(int keyas);
    // Puts the editor's value into the cell and steps one row down.
    void gridfocus();

    ui::FlexGrid* fg1;
    controls::zuTextBox* zunum;
    QLabel* lblitem;
    QLabel* lbldate;
    QPushButton* cmdOK;
    QPushButton* Command1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
};

class frmcancelationReport : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmcancelationReport(QWidget* parent = nullptr);
    void CMDshow_Click();
    void cmdReset_Click();
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);

    QLineEdit* txtstore;
    QLabel* lblstore;
    QDateEdit* zuFdate;
    QDateEdit* zuTdate;
    QRadioButton* optEnteryDate;
    QRadioButton* OPTcancelDate;
    QComboBox* cmbTransaction;
    QPushButton* CMDshow;
    QPushButton* cmdReset;
    ui::FlexGrid* fg1;
    QGroupBox* lblAdjustWidth;
    controls::zuTextBox* zuBillNo;
    controls::zuTextBox* zuBillDate;
    controls::zuTextBox* zuCanceledAmount;
    controls::zuTextBox* zuCanceledBy;
    controls::zuTextBox* zuCanceledDAte;
    controls::zuTextBox* zuCancelResion;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { CMDshow_Click(); }
    void resetReport() override { cmdReset_Click(); }

private:
    void setInputsEnabled(bool on);

    QVector<stockrep::CancelRow> m_rows;
    int m_kind = 0;
    QString m_basisLine;
};

class frmPOreport : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmPOreport(QWidget* parent = nullptr);
    // With both texts set the form shows the order and sends its report to
    // the graphic report form at once.
    void start(const QString& stor, const QString& PurchaseOrder);
    void CMDShow_Click();
    void CMDReset_Click();
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);

    QLineEdit* txtStoreCode;
    QLabel* lblStore;
    QLineEdit* txtPOBill;
    QPushButton* CMDShow;
    QPushButton* CMDReset;
    ui::FlexGrid* fg1;
    QGroupBox* lblAdjustWidth;
    controls::zuTextBox* zuSNo;
    controls::zuTextBox* zuIndentno;
    controls::zuTextBox* zuDate;
    controls::zuTextBox* zuDepartment;
    controls::zuTextBox* zuIPDno;
    controls::zuTextBox* zuPatientname;
    controls::zuTextBox* zuremark;
    controls::PrintFrame* PrintFrame1;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { CMDShow_Click(); }
    void resetReport() override { CMDReset_Click(); }

private:
    QVector<stockrep::IndentRow> m_rows;
};
