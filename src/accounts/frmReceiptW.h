#pragma once
// frmReceiptW: a money receipt of the accounts shown in a report viewer and
// printed from it. The receipt is built at run time from the credit lines
// of a receipt number (or voucher code), with a security-deposit variant,
// or from the debit lines of a voucher code; head, foot and options come
// from the layout row of pageset. All positions are twips.
#include "platform/reportdoc/ReportDocument.h"
#include "reports/ReportWindow.h"

#include <QString>

namespace reportdoc { class ReportViewer; }

namespace cmnform {

class frmReceiptW : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmReceiptW(QWidget* parent = nullptr);

    QString code;       // "M": the report file RECEIPT.RPT
    QString rectno;
    QString tc;         // "SD" security deposit, "CR" cash
    QString vcode;      // not blank: the voucher variant over debit lines
    QString prev;
    QString vchrcode;   // voucher code when rectno is blank; key of the deposit

    // Builds the receipt (the form's load; the first show runs it too).
    void load();
    // The receipt as built.
    const reportdoc::ReportDocument& report() const { return m_report; }

    // Fill the form's report; a stopping message ends the build there.
    void buildReceipt();
    void buildVoucherReceipt();

    reportdoc::ReportViewer* CRViewer1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    void firstShown() override;

private:
    void build(bool voucherVariant);
    reportdoc::ReportDocument m_report;
    bool m_loaded = false;
};

} // namespace cmnform
