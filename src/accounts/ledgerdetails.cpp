/*
 * Turns ledger rows into a report document and shows it in a viewer window. The builder takes
 * everything from its arguments except the company lines, which come from the global gHeadLines.
 * The window only carries the rows, headings and totals until it is first shown; the document and
 * its viewer are made then, in that order. Values set on the window after that point do not reach
 * the report through this code.
 */
#include "accounts/ledgerdetails.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "platform/reportdoc/ReportViewer.h"

#include <QVBoxLayout>

namespace cmnform {

namespace {

reportdoc::FontSpec detailFont(const char* name, double size, bool bold = false)
{
    reportdoc::FontSpec f;
    f.name = QString::fromLatin1(name);
    f.size = size;
    f.bold = bold;
    return f;
}

} // namespace

QStringList ledgerDetailFields()
{
    // These names are repeated in the detail field table of buildLedgerDetailsReport, which binds
    // by name, so a rename has to be made in both places.
    return {QStringLiteral("bdate"),  QStringLiteral("wtype"),   QStringLiteral("billno"),     QStringLiteral("debit"),
            QStringLiteral("credit"), QStringLiteral("balance"), QStringLiteral("saleDetails")};
}

// The totals are printed as passed and never summed from rows, so the caller must hand over
// figures that belong to the same entries.
reportdoc::ReportDocument buildLedgerDetailsReport(const reportdoc::DataTable& rows, const QString& hrd1,
                                                   const QString& hrd2, double totalDebit, double totalCredit)
{
    using namespace reportdoc;
    ReportDocument doc = ReportDocument::blankReport();
    doc.title = QStringLiteral("Ledger Details");
    doc.setData(rows);
    doc.addSection(QStringLiteral("PH"));
    doc.addSection(QStringLiteral("PH"));
    doc.addSection(QStringLiteral("PH"));
    doc.marginLeft = doc.marginTop = doc.marginRight = 432;

    Section& company = doc.section(QStringLiteral("PH"), 1);
    // The first two company lines are placed even when blank; the last two only when they hold
    // text. Tops are fixed, so a blank third line leaves its gap at 475 and the fourth still
    // prints at 700.
    const struct {
        int top;
        double size;
        bool always;
    } lines[] = {{0, 11, true}, {250, 9, true}, {475, 9, false}, {700, 9, false}};
    for (int i = 0; i < 4; ++i) {
        const QString text = gHeadLines.value(i);
        if (!lines[i].always && text.trimmed().isEmpty())
            continue;
        ReportObject& o = company.addText(text, 0, lines[i].top, 10900);
        o.font = detailFont("Arial", lines[i].size, true);
        o.align = Align::Center;
    }
    // Starts at 9500 and is 1400 wide, so it ends at 10900, the right edge shared by the heading
    // texts, the box and the footer line.
    company.addSpecial(Special::PageNofM, 9500, 0, 1400);

    Section& heads = doc.section(QStringLiteral("PH"), 2);
    for (const auto& [text, top] : {std::pair{hrd1, 0}, std::pair{hrd2, 250}}) {
        ReportObject& o = heads.addText(text, 0, top, 10900);
        o.font = detailFont("Arial", 9, true);
        o.align = Align::Center;
    }

    Section& cols = doc.section(QStringLiteral("PH"), 3);
    ReportObject& box = cols.addBox(0, 0, 10900, 225);
    box.fill = QColor(200, 200, 200);
    const struct {
        const char* caption;
        int left, width;
        const char* font;
        bool right;
    } colHeads[] = {{"Date", 100, 1100, "Arial", false},       {"Particulars", 1200, 3500, "Courier New", false},
                    {"Billno", 4800, 1100, "Arial", false},    {"Debit", 6000, 1100, "Arial", true},
                    {"Credit", 7200, 1100, "Arial", true},     {"Balance", 8400, 2000, "Arial", true}};
    for (const auto& h : colHeads) {
        ReportObject& o = cols.addText(QString::fromLatin1(h.caption), h.left, 0, h.width);
        o.font = detailFont(h.font, 8);
        if (h.right)
            o.align = Align::Right;
    }

    Section& d1 = doc.section(QStringLiteral("D"), 1);
    Section& d2 = doc.addSection(QStringLiteral("D"));
    // Each entry spans two detail sections: its figures in the first, its bill text in the second,
    // starting at the same left (1200) as the particulars. The bill text needs the fixed-pitch
    // font, because its columns are lined up by character count.
    const struct {
        const char* field;
        int section, left, width;
        const char* font;
        bool right;
    } fields[] = {{"bdate", 1, 100, 1100, "Arial", false},       {"wtype", 1, 1200, 4000, "Arial", false},
                  {"saleDetails", 2, 1200, 8000, "Courier New", false},
                  {"billno", 1, 5300, 1100, "Arial", false},     {"debit", 1, 6500, 1100, "Arial", true},
                  {"credit", 1, 7700, 1100, "Arial", true},      {"balance", 1, 8900, 2000, "Arial", true}};
    for (const auto& f : fields) {
        ReportObject& o = (f.section == 1 ? d1 : d2).addField(QString::fromLatin1(f.field), f.left, 0, f.width);
        o.font = detailFont(f.font, 8);
        // Texts may run over several lines, as bill details do, so the fields are allowed to grow.
        o.canGrow = true;
        if (f.right)
            o.align = Align::Right;
    }

    Section& f1 = doc.section(QStringLiteral("RF"), 1);
    // This section holds nothing but the rule above the totals, hence its small height.
    f1.height = 40;
    f1.addLine(0, 0, 10900, 0);
    Section& f2 = doc.addSection(QStringLiteral("RF"));
    ReportObject& total = f2.addText(QStringLiteral("Total"), 5300, 0, 1100);
    total.font = detailFont("Arial", 8, true);
    // The lefts 6500 and 7700 repeat those of the debit and credit fields in the detail table;
    // move them together or the totals leave their columns.
    for (const auto& [amount, left] : {std::pair{totalDebit, 6500}, std::pair{totalCredit, 7700}}) {
        ReportObject& o = f2.addText(common::formatAmount(amount, 2, false, true, 0, false, true), left, 0, 1100);
        o.font = detailFont("Arial", 8);
        o.align = Align::Right;
    }
    return doc;
}

frmLedDetails::frmLedDetails(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmLedDetails"));
    setWindowTitle(QStringLiteral("Ledger Details"));
    reportLayout();
}

void frmLedDetails::firstShown()
{
    // The viewer reads the entries its opener handed over.
    m_doc = buildLedgerDetailsReport(adr, hrd1, hrd2, TOTALDEBIT, TOTALCREDIT);
    // m_doc has to be built before this, as the viewer is constructed from it.
    CRViewer1 = new reportdoc::ReportViewer(m_doc, this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setZoom(100);
    reportLayout()->insertWidget(0, CRViewer1, 1);
    resize(1000, 700);
}

} // namespace cmnform
