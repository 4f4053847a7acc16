// The report window's printing: Print Page, Print All and the printer
// set-up. Pages go to the printer as the window shows them.
#include "prints/text/repwin.h"
#include "labels/barcode.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportServices.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <optional>
#include <cmath>

namespace textprint {

namespace {

// Height of a text row in twips, six rows to the inch. paintPage adds 300 twips to reach the
// baseline, so row 1 is drawn at y = 540.
constexpr int kRow = 240;

// One factory shared by every report window. It stays empty until setPrintDeviceFactory fills it,
// and an empty one sends jobs to a real printer.
repwin::PrintDeviceFactory& deviceFactory()
{
    static repwin::PrintDeviceFactory f;
    return f;
}

// The copies box as a count: exactly 1 once, above 1 rounded (halves to
// even), below 1 none.
int copyCount(const QString& text)
{
    const double n = common::toDouble(text);
    // Tested before rounding: 0.9 prints nothing although it would round to 1, while 2.5 gives 2
    // and 3.5 gives 4.
    if (n < 1)
        return 0;
    return int(std::nearbyint(n));
}

}  // namespace

void repwin::setPrintDeviceFactory(PrintDeviceFactory factory)
{
    // Passing an empty factory brings the real printer back.
    deviceFactory() = std::move(factory);
}

void repwin::paintPage(QPainter& p, const ReportPage& page)
{
    p.setPen(Qt::black);
    const QPaintDevice* device = p.device();
    p.save();
    // Narrows the text horizontally only, so rows keep their spacing. The device width is turned
    // into twips first: 4800 dots at 600 dpi are 11520 twips.
    if (device && device->logicalDpiX() > 0)
        p.scale(widthFit(page, device->width() * 1440.0 / device->logicalDpiX()), 1.0);
    for (const PageLabel& l : page.labels) {
        p.setFont(labelFont(l, device, 1, true));
        p.drawText(QPoint(l.left, l.row * kRow + 100 + 200), l.caption);
    }
    // Undoes the narrowing before the pictures are drawn, since their boxes are true page twips.
    p.restore();
    paintImages(p, page);
}

void repwin::paintImages(QPainter& p, const ReportPage& page)
{
    for (const PageImage& i : page.images) {
        if (i.box.width() <= 0 || i.box.height() <= 0)
            continue;
        if (i.kind == PageImage::Barcode)
            labels::paintBarcode(p, QRectF(i.box), i.barcode);
        else if (!i.picture.isNull())
            p.drawImage(QRectF(i.box), i.picture);
    }
}

void repwin::SetPrintPaperOrientation(int intPaperOrientation)
{
    // Only stored here: pageTwips() keeps its value until sizePage runs again, while a print job
    // reads the new setting directly.
    chagePrinterOrientation = intPaperOrientation;
}

void repwin::SetPrintPaperSize(int intPaperSize)
{
    chagePrinterPaperSize = intPaperSize;
}

QPageLayout repwin::requestedLayout(const QPageLayout& printerLayout) const
{
    QPageLayout layout = printerLayout;
    if (chagePrinterPaperSize != -1) {
        // A paper number the platform does not know leaves the printer's.
        const QPageSize::PageSizeId id = QPageSize::id(chagePrinterPaperSize);
        if (id != QPageSize::Custom)
            layout.setPageSize(QPageSize(id));
    }
    // Values other than 1 and 2 leave the orientation of the layout passed in.
    if (chagePrinterOrientation == 1)
        layout.setOrientation(QPageLayout::Portrait);
    else if (chagePrinterOrientation == 2)
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

void repwin::sizePage()
{
    std::optional<QPageLayout> layout;
    // Both tests are needed: PrintCurrentForm may have created m_printer without the user choosing
    // it, and then the system's default printer still decides the size.
    if (m_printer && m_printerChosen) {
        layout = m_printer->pageLayout();
    } else if (!deviceFactory()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            layout = QPrinter(info).pageLayout();
    }
    // The printer itself is left as it is: only a copy of its layout changes.
    m_pageTwips = QSize(11520, 15840);
    if (layout) {
        // Millimetres keep the paper's exact size (points are rounded).
        const QRectF page = requestedLayout(*layout).fullRect(QPageLayout::Millimeter);
        // A4, 210 by 297 mm, becomes 11906 by 16838 twips.
        const auto twips = [](qreal mm) { return int(std::lround(mm * 1440.0 / 25.4)); };
        if (page.width() > 0 && page.height() > 0)
            m_pageTwips = QSize(twips(page.width()), twips(page.height()));
    }
    if (m_view)
        m_view->setFixedSize(m_pageTwips.width() / 15, m_pageTwips.height() / 15);
}

void repwin::choosePrinter(std::unique_ptr<QPrinter> printer)
{
    // The window owns the printer from here. Null drops the current one, and the page is sized as
    // if none had been chosen.
    m_printer = std::move(printer);
    m_printerChosen = m_printer != nullptr;
    sizePage();
}

bool repwin::printerInstalled() const
{
    if (deviceFactory() || m_printerChosen)
        return true;
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool repwin::CallBeforePrintDocument() const
{
    if (REPORTKEY.trimmed().isEmpty())
        return true;
    return first::beforePrintHook(REPORTTYPE, REPORTKEY);
}

// True means only that nothing failed: a page index out of range or a refused print also returns
// true. Failures are thrown as exceptions, which printPageCopies turns into the retry question.
bool repwin::PrintCurrentForm(int page)
{
    if (page < 0 || page >= m_pages.size())
        return true;
    if (!CallBeforePrintDocument()) {
        ui::dialogs().msgBox(QStringLiteral("Report Cannot be printed"));
        return true;
    }
    // Declared before the painter so that the device outlives it.
    std::unique_ptr<QPaintDevice> owned;
    QPaintDevice* device = nullptr;
    // A factory goes before even a printer chosen in the set-up.
    if (deviceFactory()) {
        owned = deviceFactory()();
        device = owned.get();
    } else {
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(reports::printJobTitle(QStringList{repline[0], REPORTTYPE}));
        device = m_printer.get();
    }
    if (!device)
        throw std::runtime_error("no printer");
    // The orientation and paper size asked for hold for this job only.
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device);
    std::optional<QPageLayout> kept;
    if (paged && (chagePrinterOrientation != -1 || chagePrinterPaperSize != -1)) {
        kept = paged->pageLayout();
        paged->setPageLayout(requestedLayout(*kept));
    }
    const auto restore = [&] {
        if (kept)
            paged->setPageLayout(*kept);
    };
    QPainter p;
    if (!p.begin(device)) {
        // Without this a retry would take the changed layout for the printer's own.
        restore();
        throw std::runtime_error("the printer did not take the job");
    }
    // From here one painter unit is a twip: at 600 dpi, 1440 units cover 600 dots.
    p.scale(device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
    paintPage(p, m_pages.at(page));
    // Ended by hand because the result tells whether the job was finished, and the layout is put
    // back only afterwards.
    const bool ended = p.end();
    restore();
    if (!ended)
        throw std::runtime_error("the job could not be finished");
    // Reached only after a finished job, so it runs once for each printed copy.
    first::emptyPrintHook(REPORTTYPE, REPORTKEY);
    return true;
}

bool repwin::printPageCopies(int page)
{
    for (;;) {
        // Remembered so that a panel already hidden is not brought up by printing.
        const bool panelShown = m_panel && !m_panel->isHidden();
        if (m_panel)
            m_panel->hide();
        try {
            const int n = copyCount(m_pages.at(page).copies);
            for (int i = 0; i < n; ++i)
                PrintCurrentForm(page);
            if (m_panel && panelShown)
                m_panel->show();
            return true;
        } catch (const std::exception& e) {
            if (m_panel && panelShown)
                m_panel->show();
            const ui::MsgResult again = ui::dialogs().msgBox(
                QStringLiteral("Error in communicating with Printer. Try Again ") + QString::fromLocal8Bit(e.what()),
                ui::MsgButtons::YesNo, ui::MsgIcon::None, QStringLiteral("Printer Error"));
            // Any answer but Yes gives up, which also stops Print All.
            if (again != ui::MsgResult::Yes)
                return false;
        }
    }
}

void repwin::cmdPrintPage()
{
    if (!printerInstalled()) {
        ui::dialogs().msgBox(
            QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer "));
        return;
    }
    if (m_shown >= 0 && m_shown < m_pages.size())
        printPageCopies(m_shown);
}

void repwin::cmdPrintAll()
{
    if (!printerInstalled()) {
        ui::dialogs().msgBox(
            QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer "));
        return;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        if (!printPageCopies(i))
            return;   // the user gave up: the report stays open
        // A count given on a page carries to the next one.
        const int n = copyCount(m_pages.at(i).copies);
        // Copies of 3, 1, 1 print as 3, 3, 3, because each page is overwritten before its turn. A
        // count of 0 or 1 leaves the next page its own.
        if (n > 1 && i + 1 < m_pages.size())
            m_pages[i + 1].copies = QString::number(n);
    }
    cmdExit();
}

void repwin::cmdPrinterSetup()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Cancelling leaves m_printerChosen and the page size as they were.
    if (ui::dialogs().printDialog(m_printer.get())) {
        m_printerChosen = true;
        sizePage();
    }
}

void repwin::setCopies(const QString& text)
{
    if (m_shown >= 0 && m_shown < m_pages.size())
        m_pages[m_shown].copies = text;
    // Skipped when the text already matches, since setting it again would move the cursor to the
    // end.
    if (m_copies && m_copies->text() != text)
        m_copies->setText(text);
}

}  // namespace textprint
