#pragma once
// grpledger: the trial balance by ledger group, one row per group of
// pgroup with its balance as on a date in Debit or Credit, with totals;
// opens the accounts of a group in the trial balance, charts and prints.
#include "accounts/reports/trialparams.h"
#include "accounts/reports/trialwindow.h"

class QPushButton;

namespace db { class Recordset; }

namespace cmnform {

// The column the group trial balance is sorted by.
enum class GroupTrialOrder { Code, Name, Balance, SubGroup };

// What the group trial balance lists.
struct GroupTrialParams {
    GroupTrialOrder order = GroupTrialOrder::Name;
    bool descending = false;
    bool autoRefresh = true;
    bool activeOnly = false;               // its groups open as active lists
    QString caption;                       // empty: "Group Wise Trial Balance"
};

class grpledger : public TrialWindow {
    Q_OBJECT
public:
    explicit grpledger(QWidget* parent = nullptr);
    ~grpledger() override;

    // What the window lists; set before it is first shown.
    void setParams(const GroupTrialParams& p) { m_params = p; }
    const GroupTrialParams& params() const { return m_params; }

    void refreshform() override;
    void showgrpledger(int calltype);
    // The grid as a 72-column text report: prev to the report window, else
    // to the text page printer. False when it was not printed (told).
    bool showtbalance(bool prev = false);
    void printreport(QVector<short>& args) override;

    QPushButton* Command1 = nullptr;

protected:
    void firstShown() override;

private:
    // The groups' balances as on the shown date, into the work table and rs;
    // false when the clerk cancelled or the reading failed (already told).
    bool loadTrial(db::Recordset& rs);
    void gridKeyPress(int& keyAscii);
    void gridDblClick();
    void graphClick();
    QString printTitle() const;

    GroupTrialParams m_params;
    GroupTrialOrder m_lastSort = GroupTrialOrder::Name;
    bool m_sorted = false;
};

} // namespace cmnform
