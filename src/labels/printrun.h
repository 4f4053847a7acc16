#pragma once
// The graphic label print run: sheet after sheet, label after label across
// then down, each label filled from one data row (or several labels per
// row), its text elements in their fonts and its barcodes drawn by zint.
// Targets: a system printer or a PDF file through Qt's printing, or page
// images.
#include "labels/layout.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <functional>
#include <memory>

class QPrinter;

namespace labels {

// Where the sheets go. One painter for the whole run; nextSheet() starts a
// new page.
class SheetTarget {
public:
    virtual ~SheetTarget() = default;
    virtual bool begin() = 0;
    virtual QPainter& painter() = 0;
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    virtual bool nextSheet() = 0;
    // Ends the output; false when it did not complete (why in error()).
    virtual bool finish() = 0;
    // The page in inches.
    virtual QSizeF pageInches() const = 0;
    const QString& error() const { return m_error; }

protected:
    QString m_error;
};

// Sheets as images of an A4 page at dpi.
class ImageTarget : public SheetTarget {
public:
    explicit ImageTarget(int dpi = 300) : m_dpi(dpi) {}
    bool begin() override;
    QPainter& painter() override { return m_painter; }
    double dpiX() const override { return m_dpi; }
    double dpiY() const override { return m_dpi; }
    bool nextSheet() override;
    bool finish() override;
    QSizeF pageInches() const override;
    const QList<QImage>& pages() const { return m_pages; }

private:
    void startPage();
    int m_dpi;
    QImage m_page;
    QPainter m_painter;
    QList<QImage> m_pages;
};

// Sheets through QPrinter: to the named system printer, or to a PDF file.
class PrinterTarget : public SheetTarget {
public:
    // A printer by its name (the system's default when blank or unknown).
    static std::unique_ptr<PrinterTarget> toPrinter(const QString& printerName);
    static std::unique_ptr<PrinterTarget> toPdf(const QString& path);
    ~PrinterTarget() override;
    bool begin() override;
    QPainter& painter() override { return m_painter; }
    double dpiX() const override;
    double dpiY() const override;
    bool nextSheet() override;
    bool finish() override;
    QSizeF pageInches() const override;
    QPrinter& printer() { return *m_printer; }

private:
    PrinterTarget();
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_begun = false;
};

struct RunOptions {
    int strow = 1;        // first label row on the first sheet (from 1)
    int stcol = 1;        // first label column on the first row
    int perRecord = 1;    // labels per data row
    int pagewait = 1;     // the question between sheets comes every pagewait sheets
    QString quantityColumn;   // labels per record from this column, when the data has it
    // Asked between sheets: false stops the run. None: never asked.
    std::function<bool()> continueAfterSheets;
    // The progress text of each element ("Printing row r col c of page no p tag").
    std::function<void(const QString&)> progress;
};

struct RunResult {
    int sheets = 0;
    int labels = 0;
    bool stopped = false;   // the clerk stopped it between sheets
    bool ok = false;        // the output completed
    QString error;
};

// What of the sheet's columns and rows does not fit a page of that size
// (inches), said for the clerk; empty when all fit.
QString sheetFitFault(const LabelSheet& sheet, QSizeF pageInches);

// Prints the data rows from the current row on; a sheet that does not fit
// the target's page prints nothing and says why. The rows' position moves
// as the labels use them.
RunResult runLabels(const LabelLayout& layout, db::Recordset& data, const RunOptions& options, SheetTarget& target);

// Paints the label at (x, y), device pixels, from the current data row.
void paintLabel(QPainter& p, const LabelLayout& layout, const db::Recordset* data, double x, double y, double dpiX,
                double dpiY);

} // namespace labels
