#pragma once
// "Item Ledger": the stock card of one item in one store over a period, with
// its opening and closing balance, recalculation over another range, the
// transaction-code filter (F3), the document behind a row and the print.
// The stock views open its twin ("iledger"): 16 columns, the filter also on
// the opening balance, and rows opened through the register opener.
#include "reports/ReportWindow.h"
#include "reports/ledger/ItemLedger.h"
#include "session/launchers.h"

namespace db { class Recordset; }

class frmiledger : public reports::ReportWindow, public session::TakesRequest<first::ItemLedgerRequest> {
    Q_OBJECT
public:
    explicit frmiledger(QWidget* parent = nullptr, bool stockView = false);
    ~frmiledger() override;

    // The item, store, period and account the ledger opens on.
    void takeRequest(const first::ItemLedgerRequest& request) override { m_request = request; }
    const first::ItemLedgerRequest& request() const { return m_request; }

    QString syimblfl2ca, syimblfl3ca;

    void Form_Load();
    void mshflexgridLoad();
    void calldirect1();
    void calbal();
    void rcal_Click();
    void filterByTc();
    // Shows only the lines of these transaction codes; names go in the title.
    void applyTcFilter(const QStringList& codes, const QString& names);
    void ShowDetail();
    void showiled(int mode);
    void printreport(QVector<short>& args) override;
    bool stockView() const { return m_stockView; }
    double openbal() const { return m_result.openbal; }
    const QStringList& tcFilter() const { return m_tcCodes; }
    db::Recordset& printTable() { return *m_print; }

    QLabel* Label2;
    QLabel* pna;
    QLabel* obal;
    QLabel* cbal;
    QLabel* fdatl;
    QLabel* tdatl;
    QPushButton* Label8;
    QGroupBox* Frame1;
    QDateEdit* frdal;
    QDateEdit* todal;
    QPushButton* rcal;
    QGroupBox* Frame2;
    controls::zuTextBox* zuldate;
    controls::zuTextBox* zulbillno;
    controls::zuTextBox* zulname;
    controls::zuTextBox* zulreceive;
    controls::zuTextBox* zulissue;
    controls::zuTextBox* zulbalance;
    ui::FlexGrid* MSHFlexGrid1;
    controls::PrintFrame* PrintFrame1;

protected:
    void firstShown() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    QDate finYearStart() const;

    first::ItemLedgerRequest m_request;
    bool m_stockView;
    bool m_loaded = false;
    bool m_bunit3 = false;
    QStringList m_tcCodes;   // the F3 filter
    QStringList m_captions;
    ledgerrep::LedgerResult m_result;
    std::unique_ptr<db::Recordset> m_print;
};

// The stock views' ledger ("iledger") of a row: made from the forms, handed
// the request, its to-date label showing toLabel until it loads, and shown;
// a message when this version has no item ledger.
QWidget* showStockViewLedger(const first::ItemLedgerRequest& request, const QString& toLabel);
