#pragma once
// mdledger: one account's entries summed by calendar month or by day, one
// grid row per run of entries of one period, each period opening with the
// previous one's closing balance. A double click on a row opens the ledger
// of that period; "Show Graph" charts the closing balances of the rows.
#include "accounts/ledger.h"
#include "platform/db/Recordset.h"
#include "reports/ReportWindow.h"

#include <QDate>
#include <QList>
#include <QString>

namespace cmnform {

struct LedgerPeriod {
    QString key;        // "yyyyMM" or "yyyyMMdd"
    QString caption;    // "April 2014", "05 April 2014"
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double closing = 0;
    QDate from;         // first and last day the row stands for
    QDate to;
};

// The caption of a period key: month name, blank, year; a day key puts the
// day and a blank in front.
QString periodCaption(const QString& key);

// The periods of rs (columns vdate, amt, drcr, read in the recordset's
// order from its first row): a debit is drcr exactly "D", anything else a
// credit; a null amount adds 0.
QList<LedgerPeriod> ledgerPeriods(db::Recordset& rs, bool monthly, double openingBalance);

// The same periods of an account's ledger summed by the database (the
// lines in date order), for a ledger too long to walk line by line.
QList<LedgerPeriod> ledgerPeriodsOf(const QString& acode, const QDate& from, const QDate& to,
                                    const TypeFilter& types, bool monthly, double openingBalance);

class mdledger : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit mdledger(QWidget* parent = nullptr);

    db::Recordset Rs;
    QString ACCNO;
    TypeFilter types;   // the codes the ledger it came from shows
    bool active = false;
    bool monthly = false;
    bool daily = false;
    bool weekly = false;
    QString acode;
    double OpenBAL = 0;
    QString cCap;
    // With Rs not open: the periods of ACCNO from fDate to tDate.
    QDate fDate = QDate(1900, 1, 1);
    QDate tDate = QDate(2099, 1, 1);

    // Fills the grid from Rs (the form's load; runs on the first show too).
    void load();
    void pgridload();
    void XYZ() {}

    ui::FlexGrid* pgrid = nullptr;
    QPushButton* sgraph = nullptr;
    QPushButton* Exit = nullptr;
    QLabel* Label1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    void firstShown() override;

private:
    void pgrid_DblClick();
    void loadWeeks();
    void sgraph_Click();
    bool m_loaded = false;
    QList<LedgerPeriod> m_periods;
};

} // namespace cmnform
