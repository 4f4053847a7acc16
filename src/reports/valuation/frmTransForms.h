/*
 * Declares the criteria window and the listing it opens. The first gathers its controls into a
 * parameter struct; the second is built from such a struct and copies it, so it does not need the
 * first afterwards. The showReport and resetReport hooks of the base class run the Show and Clear
 * handlers.
 */
#pragma once
// "Transaction Summary report" and its drill-down "Transaction Detail": thin
// windows over the routines of TransReports.
#include "reports/ReportWindow.h"
#include "reports/valuation/TransReports.h"

class frmtransSummary : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmtransSummary(QWidget* parent = nullptr);

    void Report();
    void CmdShow_Click();
    void cmdClear_Click();
    void cmdSelectUser_Click();
    void Enableddisabled(bool en);
    void SelectUserenabled();
    void ShowTransDetrail();
    valrep::TransSummaryParams params() const;

    QLineEdit* txtstore;
    QLabel* lblstore;
    QDateEdit* zuFdate;
    QDateEdit* zuTdate;
    QRadioButton* optAllUser;
    QRadioButton* optSelectiveuser;
    QPushButton* cmdSelectUser;
    QPushButton* CmdShow;
    QPushButton* cmdClear;
    ui::FlexGrid* fg1;
    // Filled by cmdSelectUser_Click without blanks or repeats. Clear does not empty it, so the
    // choice carries over to the next run.
    QStringList colluser;
    bool usersChosen = false;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showReport() override { CmdShow_Click(); }
    void resetReport() override { cmdClear_Click(); }

private:
    void loadHeading();
    // Dates of the last Report call; the drill-down uses these, not the date boxes.
    QDate m_from, m_to;
};

class frmTransactionDetails : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmTransactionDetails(const valrep::TransDetailParams& p, QWidget* parent = nullptr);

    void Report();
    void printreport(QVector<short>& args) override;
    void GenReport(int calltype);
    const valrep::TransDetail& detail() const { return m_detail; }

    QLabel* Label1;
    QLabel* Label2;
    ui::FlexGrid* fg1;
    controls::PrintFrame* PrintFrame1;
    QGroupBox* frmAdjust;
    controls::zuTextBox* zuItemCode;
    controls::zuTextBox* zuItemName;
    controls::zuTextBox* zuQTY;
    controls::zuTextBox* zuRate;
    controls::zuTextBox* zuAmount;
    controls::zuTextBox* zutxttaxamt;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    valrep::TransDetailParams m_params;
    // Replaced whole by Report and printed as it stands.
    valrep::TransDetail m_detail;
};
