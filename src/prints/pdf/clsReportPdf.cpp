#include "prints/pdf/clsReportPdf.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "reports/ReportServices.h"
#include "reports/WordWrap.h"

#include <QDialog>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace pdf {

namespace {

// Positions are sums of tenths; this keeps a line that lands on the bottom
// reserve from counting as above it by a rounding error.
constexpr double kEpsilon = 1e-9;

const QString kFont = QStringLiteral("FontArial");
const QString kFontBold = QStringLiteral("FontArialBold");

// The pieces a wrapped cell draws, line after line: each line of the text
// broken between words at m_lengthinchar characters (a word longer than
// that is cut), each piece padded to the column, line breaks kept.
QStringList wrappedPieces(const clsPDFcaptionDefinition& cell)
{
    QStringList pieces;
    const int w = cell.m_lengthinchar;
    const bool byWords = w > 0;   // no width: one (empty) piece a line
    const int lines = common::countLines(cell.m_text);
    for (int i = 1; i <= lines; ++i) {
        const QString line = common::getLine(cell.m_text, i);
        const int k = common::countWrappedLines(int(line.size()), w, line, byWords);
        for (int j = 1; j <= k; ++j)
            pieces += common::getWrappedLine(line, j, w, byWords);
    }
    return pieces;
}

}  // namespace

clsReportPdf::clsReportPdf() = default;
clsReportPdf::~clsReportPdf() = default;

void clsReportPdf::setPapersize()
{
    // The sheet and the layout are the sizes themselves, not rounded to
    // whole centimetres.
    switch (reportPageSize) {
    case 0:
        m_pdfWriter->setPaperSize(0);
        m_pdfWriter->setOrientation(0);
        m_pageHeightCm = kStandardHeight;
        m_pageWidthCm = 20;
        break;
    case 1:
        m_pdfWriter->setPaperSize(255);
        m_pdfWriter->setOrientation(0);
        m_pdfWriter->setPaperHeight(20);
        m_pdfWriter->setPaperWidth(27.5f);
        m_pageHeightCm = 20;
        m_pageWidthCm = 27.5;
        break;
    default:
        m_pdfWriter->setPaperSize(255);
        m_pdfWriter->setPaperHeight(float(m_pageHeightCm));
        m_pdfWriter->setPaperWidth(float(m_pageWidthCm));
        break;
    }
}

void clsReportPdf::startReport()
{
    m_pdfWriter = std::make_unique<clsPDFCreator>();
    m_pdfWriter->setScaleMode(3);
    setPapersize();
    m_currentY = m_pageHeightCm - m_rowHeight;
    m_pdfWriter->setMargin(0);
    m_pdfWriter->setEncodeASCII85(true);
    // A report read on another machine shows the letters and widths it was
    // laid out in.
    m_pdfWriter->setEmbedFonts(true);
    m_pdfWriter->InitPDFFile(outputFile);
    m_pdfWriter->LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
    m_pdfWriter->LoadFont(QStringLiteral("FontArialBold"), QStringLiteral("Arial"), 1);
    m_pdfWriter->LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
    m_pdfWriter->LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
    m_pdfWriter->LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
    printPageHeader();
}

void clsReportPdf::printPageHeader()
{
    m_pdfWriter->BeginPage();
    ++m_pageNumber;
    m_rowsOnPage = 0;
    m_inHeader = true;
    m_pdfWriter->DrawText(float(m_pageWidthCm - 3), float(m_currentY),
                          QStringLiteral("Page No. ") + QString::number(m_pageNumber), kFont, 8, 0, 0);
    for (PdfRow& row : collcompanyHeader)
        printReportRow(row);
    m_currentY -= 0.3;
    for (PdfRow& row : collPageHeader)
        printReportRow(row);
    if (standLine)
        DrawLine(*standLine);
    for (PdfRow& row : collCaptionheader)
        printReportRow(row);
    if (standLine)
        DrawLine(*standLine);
    PrintGroupHeader();
    PrintSubGroupHeader();
    m_inHeader = false;
    // A header that leaves no line free would begin page after page.
    if (m_currentY - 3 * m_rowHeight <= kEpsilon)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("The report's headings do not fit on a page %1 cm high: the company lines, "
                                       "headings, column captions and group headings leave no room for a line of "
                                       "the report. Shorten the headings or the captions.")
                            .arg(m_pageHeightCm),
                        QStringLiteral("clsReportPdf"));
}

void clsReportPdf::printPageFooter()
{
    m_pdfWriter->EndPage();
}

void clsReportPdf::breakPage()
{
    printPageFooter();
    m_currentY = m_pageHeightCm - m_rowHeight - topmargin;
    printPageHeader();
}

void clsReportPdf::printReportRow(PdfRow& Coll, bool)
{
    std::vector<QStringList> pieces(Coll.size());
    int lines = 1;
    for (size_t i = 0; i < Coll.size(); ++i) {
        clsPDFcaptionDefinition& cell = Coll[i];
        // Data that came through a template carries the evaluator's marks.
        cell.m_text = reports::stripLiteralMarks(cell.m_text).trimmed();
        if (cell.m_wrap) {
            pieces[i] = wrappedPieces(cell);
            lines = std::max(lines, int(pieces[i].size()));
        }
    }
    // A row of several lines that would run into the bottom reserve starts
    // on the next page, so none of its lines falls off the sheet.
    if (!m_inHeader && m_rowsOnPage > 0 && m_currentY - (lines - 1) * m_rowHeight - 3 * m_rowHeight <= kEpsilon)
        breakPage();

    double lowest = m_currentY;
    bool drewPiece = false;
    for (size_t i = 0; i < Coll.size(); ++i) {
        const clsPDFcaptionDefinition& cell = Coll[i];
        double y = m_currentY;
        const QString& font = cell.m_isbold ? kFontBold : kFont;
        auto width = [&](const QString& t) { return double(m_pdfWriter->Length(t, font, float(cell.m_fontsize))); };
        const double left = cell.m_left + leftMargin;
        if (!cell.m_wrap) {
            double x = left;
            if (cell.m_align == 1)
                x = left + cell.m_width - width(cell.m_text);
            else if (cell.m_align == 2)
                x = left + (cell.m_width - width(cell.m_text)) / 2;
            m_pdfWriter->DrawText(float(x), float(y), cell.m_text, font, float(cell.m_fontsize), 0, 0);
            continue;
        }
        for (const QString& piece : pieces[i]) {
            double x = left;
            if (cell.m_align == 1)
                x = left + cell.m_width - width(piece.trimmed());
            else if (cell.m_align == 2)
                x = left + (cell.m_width - width(piece)) / 2;
            m_pdfWriter->DrawText(float(x), float(y), piece, font, float(cell.m_fontsize), 0, 0);
            y -= m_rowHeight;
            drewPiece = true;
            lowest = std::min(lowest, y);
        }
    }
    if (!drewPiece)
        lowest -= m_rowHeight;
    m_currentY = lowest;
    if (m_inHeader)
        return;
    ++m_rowsOnPage;
    if (m_currentY - 3 * m_rowHeight <= kEpsilon)
        breakPage();
}

void clsReportPdf::DrawLine(const clsPDFcaptionDefinition& objline)
{
    m_pdfWriter->MoveTo(objline.m_lineleft + leftMargin, float(m_currentY));
    m_pdfWriter->LineTo(objline.m_lineWidth + leftMargin, float(m_currentY), 1);
    m_currentY -= 0.3;
}

void clsReportPdf::groupRow(std::optional<PdfRow>& row)
{
    if (!row)
        return;
    if (!row->empty())
        printReportRow(*row);
    if (standLine)
        DrawLine(*standLine);
}

void clsReportPdf::PrintGroupHeader()
{
    groupRow(collGrpHeader);
}

void clsReportPdf::PrintSubGroupHeader()
{
    groupRow(collSubGrpHeader);
}

void clsReportPdf::finishReport()
{
    printPageFooter();
    m_pdfWriter->ClosePDFFile();
    outputFile = m_pdfWriter->outputFileName();
}

void clsReportPdf::endReport()
{
    finishReport();
    if (!isforemail) {
        reports::openDocument(outputFile);
        return;
    }
    // The mail forms stand above the prints: the e-mail form is opened by name
    // and told the file through its attachment box.
    std::unique_ptr<QWidget> form(ui::createForm(QStringLiteral("Frmmail"), nullptr));
    auto* dlg = qobject_cast<QDialog*>(form.get());
    auto* attach = dlg ? dlg->findChild<QLineEdit*>(QStringLiteral("txtattachFile")) : nullptr;
    if (!attach) {
        ui::dialogs().msgBox(QStringLiteral("Sending reports by e-mail is not available. The report is in %1")
                                 .arg(outputFile));
        return;
    }
    attach->setText(outputFile);
    ui::dialogs().showModal(dlg);
}

}  // namespace pdf
