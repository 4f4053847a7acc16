#pragma once
// tbalance: the trial balance, one row per ledger account with its closing
// balance as on a date in Debit or Credit, with totals; opens the ledger of
// an account, sorts, searches, narrows to a group and prints.
#include "accounts/reports/trialparams.h"
#include "accounts/reports/trialwindow.h"

class QLabel;

namespace cmnform {

class tbalance : public TrialWindow {
    Q_OBJECT
public:
    explicit tbalance(QWidget* parent = nullptr);
    ~tbalance() override;

    // What the window lists; set before it is first shown.
    void setParams(const TrialParams& p);
    const TrialParams& params() const { return m_params; }

    double netdiff = 0;

    void refreshform() override;
    void CALCULATETOTALS();
    void showbalance(int calltype);
    void printreport(QVector<short>& args) override;

    // The print table of the last print (dropped by the report when it is done).
    QString printTable() const { return tmptable; }

    QLabel* nettotal = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblSrchCol = nullptr;

protected:
    void firstShown() override;

private:
    // The search typed on the grid: letters find the first cell of the
    // column below that begins with them, Backspace takes one back, F3
    // finds the next.
    void gridKeyPress(int& keyAscii);
    void gridKeyDown(int& keyCode);
    void enterCell();
    void leaveCell();
    void reloadSrchstr();
    void gridDblClick();
    void openLedger(bool byEnter);

    TrialParams m_params;
    TrialOrder m_lastSort = TrialOrder::Name;
    bool m_sorted = false;
    QString srchstr;
    int lastcol = -1;
    QString tmptable;
};

} // namespace cmnform
