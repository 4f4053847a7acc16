#pragma once
// "Stock Ledger": asks for an item and a date range; the menu then opens the
// item ledger of that item in the login store. Esc cancels the request. A
// modal dialog its caller owns: it stays when it closes.
#include "reports/ReportWindow.h"
#include "session/launchers.h"

class frmStockLedger : public reports::ReportWindow, public session::GivesRequest<first::ItemLedgerRequest> {
    Q_OBJECT
public:
    explicit frmStockLedger(QWidget* parent = nullptr);

    // The item and period asked for; empty until Show.
    first::ItemLedgerRequest givenRequest() const override { return m_request; }

    void CmdShow_Click();

    QDateEdit* zufromDate;
    QDateEdit* zutoDate;
    QLineEdit* txtItemcode;
    QLabel* lblitemname;
    QPushButton* CmdShow;

protected:
    void showReport() override { CmdShow_Click(); }
    bool formKeyDown(QKeyEvent* event) override;

private:
    first::ItemLedgerRequest m_request;
};
