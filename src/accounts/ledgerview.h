#pragma once
// Ledger: one account's voucher lines over a period with the running
// balance, totals and closing figure; narrowed by transaction code (F3),
// shown in hundreds/thousands/lakhs (F8), printed as a list report, and
// opening the monthly and daily views of the same account.
#include "accounts/frmseltc.h"
#include "accounts/ledgerbills.h"
#include "accounts/ledgerparams.h"
#include "platform/db/Recordset.h"
#include "platform/reportdoc/ReportDocument.h"
#include "reports/ReportWindow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFrame;

namespace cmnform {

class LedgerSettingsPanel;
class mdledger;
struct LedgerLines;

// A balance as shown: the absolute amount, then " Dr" for zero or more and
// " Cr" below zero. The side is decided on the amount rounded to paise, so
// a running balance that is zero but for double noise shows "0.00 Dr".
QString balanceText(double balance);

class Ledger : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit Ledger(QWidget* parent = nullptr);

    // The account, period and choices it shows (before it is first shown).
    void setParams(const LedgerParams& params);
    LedgerParams params() const;

    QString ACCNO;
    QString cap;
    bool gled = false;
    bool active = false;
    QString telno;
    QString add1, add3, add2, add4;
    QString fDate;
    QString tDate;
    TypeFilter types;
    QString na;
    bool showmultent = true;

    void LoadData();
    void loadtun();
    void calldirect1();
    // Loads the rest of a long period now, when its first screen is shown
    // and the rest is still to come.
    void finishLoad();
    bool loadPending() const { return m_restPending; }
    void calbal() {}
    // Rebuilds the ledger recordset of the period for the chart; the grid
    // stays as it is.
    void chkledger();
    // The item groups of a bill's lines by name, joined by commas.
    QString getgpname(const QString& billno, const QString& tc);
    void readjustGrid(long divfactor);
    void setAddressforClient();
    // Fills this session's tmpaccount from the grid: opening entry, one
    // entry per dated row, closing entry.
    void chk();
    void ledgerreport(int prev);
    void printreport(QVector<short>& args) override;
    // F2: the entries of the last build in the "Ledger Details" report.
    void showLedgerDetails();
    // The weekly view of the account's whole history (the button "Weekly
    // Ledger"); nullptr when the account has no entries.
    mdledger* showWeeklyLedger();
    // This session's tmpaccount gets the account's totals per month number.
    void XYZ();
    const reportdoc::DataTable& details() const { return m_details; }
    // The font of the printed particulars: "Courier New" once the last build
    // laid out bill lines in columns, else blank.
    QString particularsFont() const { return m_particularsFont; }

    double openingBalance() const { return m_opening; }
    double closingBalance() const { return m_closing; }
    int printType() const { return m_printType; }

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QLabel* pna = nullptr;
    QLabel* obal = nullptr;
    QLabel* cbal = nullptr;
    QLabel* drtot = nullptr;
    QLabel* crtot = nullptr;
    QLabel* lblbal = nullptr;
    QLabel* fdatl = nullptr;
    QLabel* lblLockcap = nullptr;
    QDateEdit* frdal = nullptr;
    QDateEdit* todal = nullptr;
    QPushButton* rcal = nullptr;
    QGroupBox* frmshowin = nullptr;
    QRadioButton* optActual = nullptr;
    QRadioButton* optHundred = nullptr;
    QRadioButton* optThosuands = nullptr;
    QRadioButton* optLacs = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* frmadditional = nullptr;
    QComboBox* Combomul = nullptr;
    QComboBox* combtel = nullptr;
    QComboBox* combadd = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* frmwidths = nullptr;
    QLineEdit* zu1 = nullptr;
    QLineEdit* zu2 = nullptr;
    QLineEdit* zu3 = nullptr;
    QLineEdit* zu4 = nullptr;
    QLineEdit* zu5 = nullptr;
    QLineEdit* zubillno = nullptr;
    QPushButton* cmdDaily = nullptr;
    QPushButton* cmdMonthly = nullptr;
    QPushButton* cmdWeekly = nullptr;
    QPushButton* Command1 = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;
    LedgerSettingsPanel* Settings = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void firstShown() override;
    bool event(QEvent* e) override;

private:
    // The document of the current row (double click, Enter in the grid).
    void openRowDocument();
    // Coming back to the window from another one loads the ledger again;
    // leaving for a dialog of its own does not.
    void windowLeft();
    void windowEntered();
    // Rows of part of the period, continuing the running balance.
    bool appendRows(const QDate& from, const QDate& to);
    void dropLines();
    // A new list of lines for a load, its rows made by the grid as read.
    void startLines();
    // Closing balance, totals, divisor and lock note once every row is in.
    void finishTotals();
    void rcal_Click();
    void Command4_Click();
    void Combomul_Click();
    void selectTypes();
    void openPeriods(bool monthly);
    void Command1_Click();
    void readPeriod();
    long divisor() const;
    void toggle(QWidget* frame);

    db::Recordset m_rs;
    reportdoc::DataTable m_details;
    bool m_shown = false;
    bool m_left = false;
    bool m_loading = false;
    static constexpr int kLedgerCols = 23;
    static constexpr int kFirstScreenDays = 7;
    int m_loadSerial = 0;
    std::shared_ptr<LedgerLines> m_lines;   // the load's rows, their texts made as the grid reads them
    bool m_restPending = false;
    QDate m_restFrom, m_restTo;
    double m_running = 0, m_debits = 0, m_credits = 0;
    bool m_showCheque = true;
    TypeFilter m_baseTypes;
    QString m_subGroup;
    QStringList m_used;
    double m_opening = 0;
    double m_openingShown = 0;
    double m_closing = 0;
    int m_printType = 1;
    bool m_narr = false, m_narr2 = true, m_chqDet = true;
    LedgerBillOptions m_billOptions;
    QString m_particularsFont;
};

} // namespace cmnform
