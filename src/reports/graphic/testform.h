#pragma once
// The graphic report window ("Report"): one page of the report at a time,
// drawn from its laid-out elements, with the commands to page, search,
// print, restyle and hand the report to the PDF and text outputs.
#include "platform/ui/VqForm.h"
#include "reports/graphic/GraphicReport.h"

#include <QPrinter>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QFrame;

namespace graphic {

class PageView;
class frmwaitcap;

class testform : public ui::VqForm {
    Q_OBJECT
public:
    explicit testform(std::shared_ptr<GraphicReport> report, QWidget* parent = nullptr);
    ~testform() override;

    // Lays out and shows the first page (and, when the report asks for it,
    // every page at once).
    void start();
    // Prints every page in one job, then closes the report.
    void PrintAllPages();
    // Prints this page as the image of its window (the marks of search and
    // clicks turned black first). No command or key of the window runs it.
    void Command11_Click();
    // Every page as the image of its window, in one job, then closes the report.
    void printAllPagesAsImage();
    // Turns the text of every marked label of this page black again, as a
    // print does, without printing.
    void resetLabelColours();
    // The printer's page with the report's paper size (a Windows paper
    // number; -1 or one the platform does not know keeps the printer's) and
    // orientation.
    QPageLayout requestedLayout(QPageLayout printer) const;

    GraphicReport& report() { return *m_report; }
    int pageIndex() const { return m_index; }
    const Page& currentPage() const { return m_page; }
    // Marks of search and clicks on page index.
    const std::map<int, LabelMark>& marksOf(int index) const;
    // The whole width factor and the fonts chosen for every label.
    int wdthmul() const { return m_wdthmul; }
    double widthScale() const { return m_widthScale; }
    const std::optional<FontOverride>& fontOverride() const { return m_font; }
    PageView* pageView() const { return m_view; }

    // Marks label index of the current page: blue on a click, framed on a double click.
    void markLabel(int label, bool doubleClick);

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(int index);
    void next();
    void back();
    void exitReport();
    void openSettings();
    void search();
    void printPage();
    void showPrinter();
    void chooseFonts();
    void widthFactor();
    void handOver(const std::function<void(reports::ColumnList&, db::Recordset&, reports::ReportDefinition&)>& output);
    void toPdf();
    void toText();
    void showQuery();
    void showHelp();
    // Walks every page to the end of the data (restyling commands, search).
    template <class Fn> void walkAll(Fn&& fn);
    bool printerReady();
    bool printPages(int from, int to);
    // Prints pages from..to as window images in one job.
    bool printImages(int from, int to);
    // Sets up the report printer for a job (the output file of tests) and
    // returns the layout to put back after it.
    QPageLayout beginJob();
    // Marks of the labels with a caption on page index lose their colour.
    void blackenMarks(int index);
    int lastReachablePage();
    void dropWorkTable();

    std::shared_ptr<GraphicReport> m_report;
    int m_index = 0;
    Page m_page;
    std::map<int, std::map<int, LabelMark>> m_marks;
    std::optional<FontOverride> m_font;
    int m_wdthmul = 110;
    double m_widthScale = 1.0;
    bool m_closed = false;
    bool m_orientationOk = true;

    QFrame* Frame1;
    QPushButton* cmdcustrep;
    QPushButton* Command9;
    QPushButton* cmddraft;
    QPushButton* srch;
    QPushButton* Command8;
    QPushButton* Command7;
    QPushButton* Command6;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;
    QLabel* Labelquit;
    QLabel* Labelhlp;
    QLabel* Lab;
    QScrollArea* m_area;
    PageView* m_view;
    frmwaitcap* m_wait = nullptr;
};

// Draws the current page of a report window; clicks mark its labels.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(testform* form);
    double scale() const;
    void pageChanged();
    // The label under a point of the view; nullopt when none.
    std::optional<int> labelAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    testform* m_form;
};

// Sets the printer's orientation (1 portrait, 2 landscape); a refusal is
// told, with the error details, and the printer keeps its orientation.
bool changePrinterToNewOrientation(QPrinter& printer, int orientation, QWidget* form);
// The printer of the graphic reports (the printer dialog changes it).
QPrinter& reportPrinter();
// Print jobs go to this PDF file instead of the printer (tests); empty: the printer.
void setPrinterOutputFile(const QString& path);
QString printerOutputFile();

// Renders page of report into an image at scale pixels per twip (tests and
// the view draw the same way).
QImage renderPage(const Page& page, double scale, const std::map<int, LabelMark>* marks = nullptr);

// The graphic outputs of the report dispatcher (print and preview).
void printReportPreview(int calltype, reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def);
// Registers the graphic outputs and the styles form by name (register_graphic.cpp).
void registerGraphicReport();

}  // namespace graphic
