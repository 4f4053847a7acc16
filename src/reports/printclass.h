#pragma once
// The text page printer: counts lines, breaks pages with a form feed, prints
// the page heading and footer, and writes the report as Windows-1252 text
// with CR LF line ends to a file, a raw print job or the draft preview.
#include "reports/PagePrinter.h"

#include <QFile>
#include <array>

namespace reports {

class printclass : public PagePrinter {
public:
    printclass();
    ~printclass() override;

    QString REPORTTYPE;
    QString REPORTKEY;
    bool setdynamicprin = false;
    bool printall = true;
    bool SHOWPREVONLY = false;
    bool breakpage = true;
    bool INHEADERPRINT = false;
    int stpgno = 0;
    int enpageno = 0;
    bool confirmpage = false;
    bool alternatefile = false;
    int noOfCopies = 1;
    bool haspagefooter = false;
    int pagefooterlines = 0;
    std::array<QString, 12> pgft;          // pgft1 .. pgft12
    std::optional<QStringList> Collrepheader;
    bool WRAPREPORT = true;
    bool ISPRINTERPAGELEN = false;
    int PRINTERPAGELEN = 0;
    int bottommargin = 2;
    int centreForHeaderCharacters = 0;
    int chagePrinterOrientation = 0;
    int chagePrinterPaperSize = 0;
    bool skippage = true;
    int skipline = 4;
    int pglen = 72;
    bool customhead = false;
    std::array<QString, 33> repline;       // repline1 .. repline33
    std::array<QString, 25> custhd;        // custhd1 .. custhd25
    int pageno = 1;
    int currline = 1;
    bool PrintPgFTOnLastPage = false;
    bool RFexist = false;
    int Rflines = -1;
    bool dontissuePagebreakinbetweenPAges = false;
    bool reqContinuedtoNextPAge = false;

    bool startReport(bool printhd = true, bool showprev = false) override;
    void printline(const QString& pri, const PrintLineOptions& options = {}) override;
    void Printhead() override;
    void endrepo(bool printreportatend = false) override;
    void setpagelen(int cglen) override;
    void setdynamic(bool isdyn) override { setdynamicprin = isdyn; }
    void setrepheader(const QStringList& lines, const std::optional<QStringList>& colladdheader = std::nullopt,
                      const QString& line33 = {}) override;
    void setcustheader(const QStringList& lines) override;
    void setpagefooter(int pgftlines, const QStringList& lines, bool IsReportFooter = false,
                       int RepFtLines = -1) override;
    void printPageFooter() override;
    void setpageno(int pgn) override;
    int getcurrline() const override { return currline; }
    int getpageno() const override { return pageno; }
    void changecollitem(const QString& Iname, const QString& ival) override;
    QString calldynfunc(const QString& ipstr) override;
    int pageLength() const override { return pglen; }

    void printheaderpart();
    void setBreakpage(bool breakPageonPagechange = true) { breakpage = breakPageonPagechange; }
    void setheaderLine(int lineno, const QString& linedesc);
    void ReplaceHeaderLine(int lineno, const QString& strcaption);
    void SETPRINTERPAGELEN(int PRINTERPGLINES);
    void setPrintableLines(int synlpp) { pglen = synlpp; }
    void setbottommargin(int bmargin) { bottommargin = bmargin; }
    void SetReportKeyandReportType(const QString& sReportKey, const QString& sReportType);
    void setdontissuePagebreakinbetweenPAges(bool optval) { dontissuePagebreakinbetweenPAges = optval; }
    void RequireContinuedtoNextPage() { reqContinuedtoNextPAge = true; }
    void SetcentreForHeaderCharacters(int n) { centreForHeaderCharacters = n; }
    void SetPrintPaperSize(int n) { chagePrinterPaperSize = n; }
    void SetPrintPaperOrientation(int n) { chagePrinterOrientation = n; }
    void printBarcode(const QString&, double, double = 0) {}
    void SetLogoDetails(double, double, double, double, const QString&, bool = true) {}

    // The file the output went to (report.txt beside the program, or the user's file).
    const QString& outputFile() const { return m_outputPath; }
    // True once the output could not be written or sent to the printer.
    bool failed() const { return m_failed; }

private:
    void write(const QString& text);
    void newPage(bool inRange);
    bool openOutput(const QString& path);
    void deliverRawJob();
    void showPreview();

    QFile m_file;
    QString m_outputPath;
    bool m_rawToPrinter = false;   // the output was for the printer port
    bool m_failed = false;
};

}  // namespace reports
