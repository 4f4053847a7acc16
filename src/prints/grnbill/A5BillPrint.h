#pragma once
// The A5 bill of the billing base as a report document built at run time:
// heading block, item columns from the bill type's layout (pageset and
// billpos), one detail line a bill line, the totals with the bill heads,
// the amount in words and the footers.
#include "platform/reportdoc/ReportDocument.h"
#include "prints/grnbill/printsupport.h"

#include <QStringList>
#include <array>

namespace grnbill {

class A5BillPrint {
public:
    A5BillPrint(QString billno, QString tc) : m_billno(std::move(billno)), m_tc(std::move(tc)) {}

    reportdoc::ReportDocument build();

    // Layout code of the bill's copy notes and of its layout.
    static QString copyNoteCodeFor(const QString& tc);
    static QString layoutCodeFor(const QString& tc);
    // The layout's non-blank copy notes, in order.
    static QStringList copyNotes(const QString& tc);
    double getLengthColumn(int colty, double deflength) const;

    QString layoutCode;
    int manLen = 0;
    bool showCurrName = false;

private:
    enum Col { Group, Sno, Icode, Unit, Qty2, MfgDate, ExpDate, Batch, Taxp, Company, Discp, Rate, Qty, Amount, Desc, ColCount };
    void readBill();
    void heading();
    bool columns();
    void detail();
    void totals();
    reportdoc::ReportObject& text(const QString& area, int sec, int left, int top, int width, const QString& t,
                                  bool bold, bool right, bool grow = false);
    reportdoc::ReportObject& field(const QString& area, int sec, int left, int top, int width, int height,
                                   const QString& name, bool right, bool grow, bool rich, int decimals);

    QString m_billno, m_tc;
    reportdoc::ReportDocument m_doc = reportdoc::ReportDocument::blankReport();
    RowValues m_layout, m_bill;
    QString m_party, m_partyAddr, m_billDate, m_doctor, m_taxHeading, m_incomplete;
    int m_qtyDecimals = 0, m_headHt = 0, m_footHt = 0, m_repFootHt = 0;
    int m_headCaptionWidth = 4000, m_totalCaptionLeft = 4000;
    std::array<PrintField, ColCount> m_cols{};
    QStringList m_codes;
    int m_curTop = 0, m_partyTop = 0, m_headingTop = 0, m_ruleRight = 0, m_amountLeft = 0, m_vlineBottom = 0;
};

}  // namespace grnbill
