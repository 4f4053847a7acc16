/*
 * Turns a label layout and a set of data rows into printed sheets. runLabels drives the run
 * against an abstract target: it checks the fit, begins the target, walks rows and columns in
 * device pixels, has paintLabel draw each label and finishes the target. One painter, owned by the
 * target, serves the whole run. The record position is the shared state: paintLabel reads the
 * current row and runLabels moves on when that row has had its labels. Layout measures are in
 * inches and are multiplied by the target's dpi.
 */
#include "labels/printrun.h"

#include "labels/barcode.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace labels {

// ---- targets ----

bool ImageTarget::begin()
{
    m_pages.clear();
    startPage();
    return true;
}

void ImageTarget::startPage()
{
    // An A4 page at m_dpi. The dots per metre are set as well, so the image keeps its physical
    // size: 300 dpi gives 300 / 0.0254, rounded to 11811.
    const QSizeF inches = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    m_page = QImage(int(inches.width() * m_dpi), int(inches.height() * m_dpi), QImage::Format_RGB32);
    m_page.fill(Qt::white);
    const int dpm = int(std::lround(m_dpi / 0.0254));
    m_page.setDotsPerMeterX(dpm);
    m_page.setDotsPerMeterY(dpm);
    m_painter.begin(&m_page);
}

bool ImageTarget::nextSheet()
{
    // The painter has to let go of m_page before the image is stored, because startPage() puts a
    // new image in its place and begins the painter again on that one.
    m_painter.end();
    m_pages << m_page;
    startPage();
    return true;
}

bool ImageTarget::finish()
{
    // The last page is still open here and is stored now. A second call finds the painter inactive
    // and does not add the page twice.
    if (m_painter.isActive()) {
        m_painter.end();
        m_pages << m_page;
    }
    return true;
}

PrinterTarget::PrinterTarget() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs that to delete it. A
// target dropped in mid-run ends its painting while the printer still exists.
PrinterTarget::~PrinterTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<PrinterTarget> PrinterTarget::toPrinter(const QString& printerName)
{
    std::unique_ptr<PrinterTarget> t(new PrinterTarget());
    const QString name = printerName.trimmed();
    // Names match without regard to case or outer blanks, and the system's own spelling is the one
    // set. With no match the QPrinter keeps the default it was built with.
    for (const QString& installed : QPrinterInfo::availablePrinterNames())
        if (installed.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            t->m_printer->setPrinterName(installed);
            break;
        }
    return t;
}

std::unique_ptr<PrinterTarget> PrinterTarget::toPdf(const QString& path)
{
    std::unique_ptr<PrinterTarget> t(new PrinterTarget());
    t->m_printer->setOutputFormat(QPrinter::PdfFormat);
    t->m_printer->setOutputFileName(path);
    t->m_printer->setPageSize(QPageSize(QPageSize::A4));
    t->m_printer->setFullPage(true);
    return t;
}

bool PrinterTarget::begin()
{
    // Full page and zero margins put the origin at the corner of the paper, so the layout's own
    // margins count from the paper's edge. Both are set before the painter begins, as the page
    // setup must be settled by then.
    m_printer->setFullPage(true);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (m_printer->outputFormat() == QPrinter::NativeFormat && m_printer->printerName().isEmpty()) {
        m_error = QStringLiteral("No printer is installed");
        return false;
    }
    if (!m_painter.begin(m_printer.get())) {
        m_error = m_printer->outputFormat() == QPrinter::PdfFormat
                      ? QStringLiteral("The file ") + m_printer->outputFileName() + QStringLiteral(" cannot be written")
                      : QStringLiteral("The printer ") + m_printer->printerName() + QStringLiteral(" cannot be used");
        return false;
    }
    // Comes after the painter has begun, since that is when the PDF file is opened for writing.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        sys::makePrivate(m_printer->outputFileName());
    m_begun = true;
    return true;
}

double PrinterTarget::dpiX() const { return m_printer->logicalDpiX(); }
double PrinterTarget::dpiY() const { return m_printer->logicalDpiY(); }

bool PrinterTarget::nextSheet()
{
    return m_printer->newPage();
}

bool PrinterTarget::finish()
{
    // A target that never began, or was finished already, reports false.
    if (!m_begun)
        return false;
    const bool ok = m_painter.end();
    m_begun = false;
    if (!ok || m_printer->printerState() == QPrinter::Error || m_printer->printerState() == QPrinter::Aborted) {
        m_error = QStringLiteral("The labels could not be printed");
        return false;
    }
    return true;
}

// ---- the run ----

void paintLabel(QPainter& p, const LabelLayout& layout, const db::Recordset* data, double x, double y, double dpiX,
                double dpiY)
{
    // The font lives outside the loop: the family is set for each text element, but a fontsize of
    // 0 keeps the size of the text element before it.
    QFont font(QStringLiteral("Arial"));
    for (const LabelElement& e : layout.elements) {
        const QString value = elementValue(e, data);
        const double ex = x + e.left * dpiX;
        const double ey = y + e.top * dpiY;
        if (e.printsBarcode()) {
            QString code = value;
            // The prefix goes into the barcode alone: a PATNO value of 1234 is encoded as P:1234,
            // while a text element with the same tag shows 1234.
            if (e.tag.trimmed().compare(QLatin1String("PATNO"), Qt::CaseInsensitive) == 0)
                code = QStringLiteral("P:") + code;
            // Each barcode gets a box of 1.5 by 0.3 inches, whatever the layout says, rounded to
            // whole pixels: 450 by 90 at 300 dpi.
            paintBarcode(p, QRectF(std::nearbyint(ex), std::nearbyint(ey), std::nearbyint(1.5 * dpiX),
                                   std::nearbyint(0.3 * dpiY)),
                         code);
        } else if (e.printsText()) {
            font.setFamily(e.fontname.trimmed().isEmpty() ? QStringLiteral("Arial") : e.fontname.trimmed());
            if (e.fontsize != 0)
                font.setPointSizeF(e.fontsize);
            p.setFont(font);
            p.setPen(Qt::black);
            const QString shown = fitToChars(value, e.nochar);
            // The box is 100 inches each way, so the label's size does not limit the text;
            // fitToChars has already cut it to the element's nochar.
            p.drawText(QRectF(ex, ey, 100 * dpiX, 100 * dpiY), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       shown);
        }
    }
}

QSizeF ImageTarget::pageInches() const
{
    return QPageSize(QPageSize::A4).size(QPageSize::Inch);
}

QSizeF PrinterTarget::pageInches() const
{
    return m_printer->pageLayout().fullRect(QPageLayout::Inch).size();
}

QString sheetFitFault(const LabelSheet& s, QSizeF page)
{
    // Inches to the hundredth, as the layout is typed.
    auto in = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("\""); };
    const int across = s.across(), down = s.down();
    // Gaps lie between labels, so there is one fewer than the labels. Two columns of 4.00 with a
    // left margin of 0.20 and a gap of 0.10 need 8.30 inches, too wide for A4 at 8.27.
    const double wide = s.leftMargin + across * s.width + (across - 1) * s.horzdiff;
    const double high = s.topmargin + down * s.height + (down - 1) * s.vertdiff;
    QStringList out;
    constexpr double kSlack = 0.005;
    if (wide > page.width() + kSlack)
        out << QStringLiteral("%1 columns of %2 labels need %3 across, the page is %4 wide")
                   .arg(across)
                   .arg(in(s.width), in(wide), in(page.width()));
    if (high > page.height() + kSlack)
        out << QStringLiteral("%1 rows of %2 labels need %3 down, the page is %4 high")
                   .arg(down)
                   .arg(in(s.height), in(high), in(page.height()));
    if (out.isEmpty())
        return {};
    return QStringLiteral("The labels do not fit the page: ") + out.join(QStringLiteral("; "));
}

RunResult runLabels(const LabelLayout& layout, db::Recordset& data, const RunOptions& options, SheetTarget& target)
{
    RunResult r;
    // Checked before anything is printed: labels off the page would be lost.
    if (const QString fault = sheetFitFault(layout.sheet, target.pageInches()); !fault.isEmpty()) {
        r.error = fault;
        return r;
    }
    if (!target.begin()) {
        r.error = target.error();
        return r;
    }
    const LabelSheet& s = layout.sheet;
    const double dx = target.dpiX();
    const double dy = target.dpiY();
    const double W = s.width * dx, H = s.height * dy, GX = s.horzdiff * dx, GY = s.vertdiff * dy;
    const int across = s.across(), down = s.down();
    int strow = std::max(1, options.strow);
    int stcol = std::max(1, options.stcol);
    const bool perRow = !options.quantityColumn.isEmpty() && data.hasField(options.quantityColumn);
    auto labelsOf = [&]() {
        // At the end of the data there is no row to read a quantity from, so this test comes
        // first.
        if (!perRow || data.eof())
            return std::max(1, options.perRecord);
        // A blank or zero quantity still gives one label. Halves round to the even number under
        // the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
        return std::max(1, int(std::nearbyint(data.value(options.quantityColumn).toDouble())));
    };
    int n = labelsOf();
    const int pagewait = std::max(1, options.pagewait);
    int k = 0;
    int sheet = 1;
    bool firstSheet = true;
    QPainter& p = target.painter();
    while (!data.eof()) {
        // begin() has already opened the first sheet. Later ones are opened here, once a row is
        // known to be waiting, so no empty page trails the run.
        if (!firstSheet && !target.nextSheet()) {
            r.error = QStringLiteral("The labels could not be printed");
            target.finish();
            return r;
        }
        double X = s.leftMargin * dx;
        double Y = s.topmargin * dy;
        // The starting position shifts the first sheet alone: strow 3 moves Y down by two labels
        // and their gaps.
        if (firstSheet) {
            if (strow > 1)
                Y += (strow - 1) * (H + GY);
            if (stcol > 1)
                X += (stcol - 1) * (W + GX);
        }
        for (int row = strow; row <= down; ++row) {
            for (int col = stcol; col <= across; ++col) {
                if (!data.eof()) {
                    if (options.progress)
                        for (const LabelElement& e : layout.elements)
                            options.progress(QStringLiteral("Printing row %1 col %2 of page no %3 %4")
                                                 .arg(row)
                                                 .arg(col)
                                                 .arg(sheet)
                                                 .arg(e.tag));
                    paintLabel(p, layout, &data, X, Y, dx, dy);
                    ++r.labels;
                    ++k;
                    // k counts the labels the current row has had. With n at 3 the record moves on
                    // after the third, and n is read afresh for the new row.
                    if (k >= n) {
                        data.moveNext();
                        k = 0;
                        n = labelsOf();
                    }
                }
                X += W + GX;
            }
            Y += H + GY;
            X = s.leftMargin * dx;
            // The starting column holds for the first printed row; the rows below it begin at
            // column 1.
            stcol = 1;
        }
        strow = 1;
        firstSheet = false;
        ++r.sheets;
        ++sheet;
        // sheet already names the coming sheet here: a pagewait of 3 asks before sheets 3, 6 and
        // 9. Nothing is asked when the data has run out.
        if (!data.eof() && sheet % pagewait == 0 && options.continueAfterSheets && !options.continueAfterSheets()) {
            r.stopped = true;
            break;
        }
    }
    // A run stopped by the clerk is finished as well, so the sheets already drawn are completed
    // and ok can be true together with stopped.
    r.ok = target.finish();
    if (!r.ok)
        r.error = target.error();
    return r;
}

} // namespace labels
