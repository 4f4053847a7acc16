#pragma once
// The laid-out goods receipt document: a report document built at run time
// from the document's layout row (storepageset), its printed columns
// (billpos), the pending header and lines, with the heading block, the item
// columns, the detail lines, the totals and charges and the closing block.
#include "platform/reportdoc/ReportDocument.h"
#include "prints/grnbill/printsupport.h"

#include <QString>
#include <array>

namespace grnbill {

class GrnDocPrint {
public:
    GrnDocPrint(QString billno, QString tc) : m_billno(std::move(billno)), m_tc(std::move(tc)) {}

    // Builds the document. A document that does not exist gives an empty
    // report; a document type without a layout gets the default layout.
    reportdoc::ReportDocument build();

    // The layout code of a transaction code ("PU" -> "DO", "PR" -> "PR").
    static QString layoutCodeFor(const QString& tc);
    // Width of column number colty: the layout's column row (inches * 1440)
    // when the layout adjusts widths by hand, otherwise deflength.
    double getLengthColumn(int colty, double deflength) const;

    QString layoutCode;
    int manLen = 0;
    int totalsCaptionLeft = 6500;
    bool externalReport = false;   // report files of another designer cannot be read here

private:
    enum Col { Group, Sno, Icode, Unit, Disc, Mrp, Tax, Batch, Expiry, Rate, Qty, Amount, Desc, ColCount };
    void readLayout();
    void sectionsAndHeader();
    void columnsAndCaptions();
    void detailLines();
    void totalsAndCharges();
    void closingBlock();
    reportdoc::ReportObject& text(reportdoc::Section& s, const QString& t, int left, int top, int width, int height,
                                  bool bold = false, bool right = false);

    QString m_billno, m_tc;
    reportdoc::ReportDocument m_doc = reportdoc::ReportDocument::blankReport();
    RowValues m_layout, m_header;
    QString m_partyName, m_lineQuery;
    QVariantList m_lineBinds;
    int m_qtyDecimals = 0;
    int m_headHt = 0, m_footHt = 0, m_repFootHt = 0;
    QString m_head, m_foot, m_repFoot, m_billComm;
    std::array<PrintField, ColCount> m_cols{};
    // positions handed from stage to stage
    int m_runningTop = 0, m_headingTop = 0, m_gateRowTop = 0, m_captionTop = 0, m_rightEdge = 0;
    int m_amountLeft = 0, m_wordsTop = 0;
    QString m_closing = QStringLiteral("RF");
    QStringList m_columnCodes;   // the layout's column rows in pos order
};

}  // namespace grnbill
