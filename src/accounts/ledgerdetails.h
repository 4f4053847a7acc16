#pragma once
// frmLedDetails ("Ledger Details"): the ledger's entries laid out at run
// time as a report document (company lines, two heading lines, column
// heads, one entry with its bill details per row, debit and credit totals)
// in a report viewer.
#include "platform/reportdoc/ReportDocument.h"
#include "reports/ReportWindow.h"

#include <QString>

namespace reportdoc { class ReportViewer; }

namespace cmnform {

// The fields of the rows: bdate, wtype, billno, debit, credit, balance,
// saleDetails (texts as the ledger formatted them).
QStringList ledgerDetailFields();

// The report over rows with the two heading lines and totals.
reportdoc::ReportDocument buildLedgerDetailsReport(const reportdoc::DataTable& rows, const QString& hrd1,
                                                   const QString& hrd2, double totalDebit, double totalCredit);

class frmLedDetails : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmLedDetails(QWidget* parent = nullptr);

    reportdoc::DataTable adr;
    QString hrd1;
    QString hrd2;
    QString sylmcaphead;
    double TOTALDEBIT = 0;
    double TOTALCREDIT = 0;

    const reportdoc::ReportDocument& report() const { return m_doc; }
    reportdoc::ReportViewer* CRViewer1 = nullptr;

protected:
    void firstShown() override;

private:
    reportdoc::ReportDocument m_doc;
};

} // namespace cmnform
