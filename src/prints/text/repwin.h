#pragma once
// The report window: the page printer that shows a text print as pages on
// screen (text pieces on rows of 240 twips) and keeps the draft text with its
// printer codes, which it can send to the text sink, print or save as PDF.
#include "platform/ui/FormRuntime.h"
#include "reports/PagePrinter.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QPageLayout>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPaintDevice;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace textprint {

struct PageLabel {
    int row = 0;           // 1-based row of the page
    int left = 600;        // twips
    QString caption;
    bool bold = false;
    int size = 10;
    bool underline = false;
};

// A picture on a page: the logo (IMAGELOGO), the photo of the page head
// (IMAGEADDPHOTO) or a barcode (an element of Image1, drawn by zint where
// the window's BarcodeX1 control drew it), stretched to its box.
struct PageImage {
    enum Kind { Logo, Photo, Barcode };
    Kind kind = Logo;
    QRect box;           // twips
    QImage picture;      // logo and photo
    QString barcode;     // the text a barcode encodes
};

struct ReportPage {
    int pageno = 1;
    int currline = 1;
    QList<PageLabel> labels;
    QList<PageImage> images;
    QString copies = QStringLiteral("1");   // the page's copies box
    // The text of a row as it shows, pieces joined (tests read it).
    QString rowText(int row) const;
};

class repwin : public QWidget, public reports::PagePrinter {
public:
    explicit repwin(QWidget* parent = nullptr);
    ~repwin() override;

    // Page-printer fields of the window.
    bool skippage = true;
    int pglen = 65;
    int bottommargin = 2;
    bool haspagefooter = false;
    int pagefooterlines = 0;
    bool RFexist = false;
    int Rflines = -1;
    bool PrintPgFTOnLastPage = false;
    bool reqContinuedtoNextPAge = false;
    bool customhead = false;
    int definedfontsize = 0;
    int centreForHeaderCharacters = 0;
    bool ISPRINTERPAGELEN = false;
    int PRINTERPAGELEN = 0;
    bool setdynamicprin = false;
    std::array<QString, 33> repline;
    std::array<QString, 25> custhd;
    std::array<QString, 12> pgft;
    std::optional<QStringList> Collrepheader;
    // At endrepo: the draft preview, then the window closes.
    bool showDosView = false;
    QStringList collline;   // the draft text: one item per line, a form feed per page break

    bool startReport(bool printhd = true, bool showprev = false) override;
    void printline(const QString& pri, const reports::PrintLineOptions& options = {}) override;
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
    void setpageno(int) override {}
    int getcurrline() const override;
    int getpageno() const override;
    void changecollitem(const QString& Iname, const QString& ival) override;
    QString calldynfunc(const QString& ipstr) override;
    int pageLength() const override { return pglen; }

    // Logo, photo and barcodes. The logo box is held in twips although the
    // names say inches; the logo file belongs to the window once handed to
    // SetLogoDetails and is removed at endrepo.
    bool isLogowithReport = false;
    double logo_LeftinInches = 0;
    double logo_TopinInches = 0;
    double logo_widthinInches = 0;
    double logo_Height_inInches = 0;
    QString logo_picture_path;
    int photoLeft = 0;
    int phototop = 0;
    int photowidth = 0;
    int photoheight = 0;
    QString photofilename;
    int imagecoun = 0;
    void SetLogoDetails(double logoleft, double logotop, double logoht, double logowd, const QString& logopath,
                        bool isLogo = true);
    void showLogoonForm();
    void showIMAGEADDPHOTO(int imglft = 0);
    void deleteFile(const QString& path = {});
    // A barcode of barcap on the current line, its left edge rightininches
    // from the page's left (barwidth is not used).
    void printBarcode(const QString& barcap, double rightininches, double barwidth = 1.39);

    void printheaderpart();
    void setbottommargin(int n) { bottommargin = n; }
    void setReportFontSize(int fsize);

    // Printer orientation (1 portrait, 2 landscape) and paper size (the
    // platform's paper numbers: 1 letter, 5 legal, 8 A3, 9 A4, 11 A5, 39 US
    // fanfold...) applied while the page is sized and printed; -1 leaves the
    // printer's own. The printer keeps its own settings afterwards.
    int chagePrinterOrientation = -1;
    int chagePrinterPaperSize = -1;
    void SetPrintPaperOrientation(int intPaperOrientation);
    void SetPrintPaperSize(int intPaperSize);
    // The page in twips (width, height): the printer's page in the orientation
    // and paper size asked for, 8 by 11 inches without a printer.
    QSize pageTwips() const { return m_pageTwips; }
    // The printer the pages go to, as the printer set-up chooses it.
    void choosePrinter(std::unique_ptr<QPrinter> printer);
    // How far the page is moved inside the window, in twips (x, y; 0, 0 shows
    // its top left corner).
    QPoint pageOffset() const;

    // Rendering one line on a page (also the page head and footer lines).
    void printLineForm(int page, const QString& txt, bool fbold = false, int fsz = 10, bool undrline = false,
                       bool calldyn = false, bool callfline = false, bool mainHeaderLine = false);
    static QString replacesplchar(const QString& ntxt);

    const QList<ReportPage>& pages() const { return m_pages; }
    int shownPage() const { return m_shown; }

    // Commands of the window.
    void showPage(int index);
    void cmdNext();
    void cmdBack();
    void cmdExit();
    // The draft text as the text sink receives it.
    QByteArray draftBytes() const;
    // Sends the draft text to the output the user picks (port, file, spooler).
    void cmdDraft();
    void cmdDraftPrev();
    // Report.pdf in the output folder, opened or mailed (the e-mail form) afterwards.
    bool convertToPDF(bool isformail = false);

    // Printing the pages on a printer, as they show. Each printed copy of a
    // page is one job on a device of its own.
    bool PrintCurrentForm(int page);
    // Print Page: the shown page, as many times as its copies box says.
    void cmdPrintPage();
    // Print All: every page with its own copies (a count above 1 carries to
    // the next page), then the report closes.
    void cmdPrintAll();
    // The platform's printer set-up; later prints go to the printer chosen.
    void cmdPrinterSetup();
    // The copies box of the shown page.
    void setCopies(const QString& text);
    QString REPORTKEY;
    QString REPORTTYPE;
    bool CallBeforePrintDocument() const;

    // Where printed pages go: a device per job. The default is the printer
    // of the system (none installed: none); tests give a print sink. A
    // factory that returns no device means no printer is installed.
    using PrintDeviceFactory = std::function<std::unique_ptr<QPaintDevice>()>;
    static void setPrintDeviceFactory(PrintDeviceFactory factory);
    // Paints one page in twips on a painter already scaled to twips.
    static void paintPage(QPainter& p, const ReportPage& page);
    // The page's pictures on a painter in twips.
    static void paintImages(QPainter& p, const ReportPage& page);
    // The font of a piece of text on a page, every character at the
    // printer's pitch (twipsPerUnit twips to a unit of the device), bold as
    // plain, whatever face stands in for Courier New: a bold heading is as
    // wide as the lines under it and fits the page as they do.
    static QFont labelFont(const PageLabel& l, const QPaintDevice* device, qreal twipsPerUnit, bool pixelSized);
    // How much a page's text is narrowed to fit a page widthTwips wide:
    // 1 when its widest line fits, less when that line would be cut at the
    // page's edge (as a printer's condensed print fits a wide line).
    static qreal widthFit(const ReportPage& page, qreal widthTwips);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void newPage(bool startnxtrep);
    // The logo as loaded, put on each page as it is made.
    void placeLogo(ReportPage& page) const;
    // A failure with a picture: told, then the error details of the window.
    void pictureFailure(const QString& message, const QString& description);
    std::optional<PageImage> m_logo;
    void refresh();
    // Takes the printer's page size for the window.
    void sizePage();
    // The printer's layout with the orientation and paper size asked for.
    QPageLayout requestedLayout(const QPageLayout& printerLayout) const;
    // Moves the page by twips inside the window (positive: the page goes
    // right / down, showing more of its left / top).
    void movePage(int dxTwips, int dyTwips);
    // Prints a page its copies' number of times; false when the user gave
    // up after a printer failure.
    bool printPageCopies(int page);
    bool printerInstalled() const;

    QList<ReportPage> m_pages;
    int m_current = -1;   // page being filled
    int m_shown = 0;
    bool m_started = false;
    QWidget* m_view = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_status = nullptr;   // where the last file went
    void tellWritten(const QString& what, const QString& path);
    QWidget* m_panel = nullptr;
    // Alt+X presses Exit as in every window; the window's own keys stay its own.
    ui::FormRuntime m_runtime{this};
    QLineEdit* m_copies = nullptr;
    std::unique_ptr<QPrinter> m_printer;   // chosen in the printer set-up
    bool m_printerChosen = false;
    QSize m_pageTwips{11520, 15840};
    QPoint m_offsetTwips;
    QScrollArea* m_scroll = nullptr;
};

// Makes the report window the preview of the text prints.
void registerReportWindow();

}  // namespace textprint
