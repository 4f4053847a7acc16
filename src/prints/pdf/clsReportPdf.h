#pragma once
// The page layer of the PDF reports: the page geometry in centimetres (y up
// from the bottom edge), the standing header of every page (page number,
// company lines, headings, captions, rules and the current group
// headings), the cells of each row with their alignment and wrap, and the
// page breaks. At the end the file is finished and opened or mailed.
#include "prints/pdf/clsPDFCreator.h"
#include "prints/pdf/clsPDFcaptionDefinition.h"

#include <memory>
#include <optional>

namespace pdf {

class clsReportPdf {
public:
    clsReportPdf();
    ~clsReportPdf();

    // Set before startReport; the standing header walks them on every page.
    PdfHeaderBlock collPageHeader;
    PdfHeaderBlock collcompanyHeader;
    PdfHeaderBlock collCaptionheader;
    std::optional<PdfRow> collGrpHeader;      // unset until the first group starts
    std::optional<PdfRow> collSubGrpHeader;
    float topmargin = 0;                      // taken off the first line of every page after the first
    float leftMargin = 0;                     // added to every cell and rule end
    int reportPageSize = 0;                   // 0 A4 portrait, 1 wide (27.5 x 20), other: custom
    std::optional<clsPDFcaptionDefinition> standLine;   // the rule under headings and captions
    bool isforemail = false;
    // The file to write: the user's choice, or empty for a new name of this run.
    QString outputFile;

    void startReport();
    void setPapersize();
    void printPageHeader();
    void printPageFooter();
    void printReportRow(PdfRow& Coll, bool isfromHead = false);
    void DrawLine(const clsPDFcaptionDefinition& objline);
    void setPageHeight(double pgh) { m_pageHeightCm = pgh; }
    void setStandardPageHeight(double) { m_pageHeightCm = kStandardHeight; }
    void setPagewidth(double pgw) { m_pageWidthCm = pgw; }
    void PrintGroupHeader();
    void PrintSubGroupHeader();
    void PrintGroupFooter() {}
    // Finishes the file, then opens it or hands it to the e-mail form.
    void endReport();
    // Finishes the file only (the last page ended, the document closed).
    void finishReport();

    double pageHeightCm() const { return m_pageHeightCm; }
    double pageWidthCm() const { return m_pageWidthCm; }
    double currentY() const { return m_currentY; }
    int pageNumber() const { return m_pageNumber; }
    double rowHeight() const { return m_rowHeight; }
    clsPDFCreator* writer() const { return m_pdfWriter.get(); }

    static constexpr double kStandardHeight = 27.5;

private:
    void breakPage();
    void groupRow(std::optional<PdfRow>& row);

    double m_pageHeightCm = 0;
    double m_pageWidthCm = 0;
    std::unique_ptr<clsPDFCreator> m_pdfWriter;
    double m_rowHeight = 0.4;
    double m_currentY = 0;
    int m_pageNumber = 0;
    bool m_inHeader = false;
    int m_rowsOnPage = 0;
};

}  // namespace pdf
