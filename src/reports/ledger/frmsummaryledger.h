#pragma once
// "Ledger Form": prints the stock ledgers of the items marked in the stock
// movement report as one "STOCK REGISTER", with its print options.
#include "reports/ReportWindow.h"
#include "session/launchers.h"

#include <QDateTime>

namespace db { class Recordset; }

// The items marked in the stock movement report and its period and store.
struct SummaryLedgerRequest {
    QStringList codes;
    QStringList names;
    bool qty2 = false;
    QDateTime from;
    QDateTime to;
    QString store;
};

class frmsummaryledger : public reports::ReportWindow, public session::TakesRequest<SummaryLedgerRequest> {
    Q_OBJECT
public:
    explicit frmsummaryledger(QWidget* parent = nullptr);
    ~frmsummaryledger() override;

    void takeRequest(const SummaryLedgerRequest& r) override;

    QStringList transfercoll;    // item codes
    QStringList transfercoll2;   // item names
    bool quantity2 = false;
    QDateTime fromdate;
    QDateTime todate;
    QString storecode;           // the store of the opener's report

    void LoadFlex();
    void printreport(QVector<short>& args) override;
    void reportt(int calltype);
    db::Recordset& printTable() { return *m_print; }

    ui::FlexGrid* fg1;
    QCheckBox* Chkitemwise;
    QCheckBox* chkgeneralindex;
    QLineEdit* zuPage;
    QGroupBox* Frame2;
    controls::zuTextBox* lentxtdate;
    controls::zuTextBox* lentxtdesc;
    controls::zuTextBox* lentxtreceive;
    controls::zuTextBox* lentxtissue;
    controls::zuTextBox* lentxtrbal;
    QGroupBox* Frame4;
    QComboBox* Combo3;
    controls::PrintFrame* PrintFrame1;

protected:
    void firstShown() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    int m_decimals = 0;
    std::unique_ptr<db::Recordset> m_print;
};
