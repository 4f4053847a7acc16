// The report printer and the printing of its pages: as drawn, or as
// images; the output file a test or the PDF button gives.
#include "reports/graphic/testform.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "controls/frmShortList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "reports/RptSupport.h"
#include "reports/ReportServices.h"
#include "reports/htmlexport.h"
#include "reports/graphic/frmcustrep.h"
#include "reports/graphic/frmwaitcap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace graphic {

namespace {

QString& outputFile()
{
    // Being local to the function, the path is constructed at its first use, whatever the start-up
    // order of other statics.
    static QString path;
    return path;
}

}  // namespace

QPrinter& reportPrinter()
{
    // Built on the first call, since a QPrinter needs the application object to exist. Every
    // caller gets this same printer, so a setting not put back carries over to the next job.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void setPrinterOutputFile(const QString& path)
{
    outputFile() = path;
}

QString printerOutputFile()
{
    return outputFile();
}

bool changePrinterToNewOrientation(QPrinter& printer, int orientation, QWidget* form)
{
    // A number other than 1 or 2 never gets to the printer. It counts as a refusal, and the first
    // message then ends without a name.
    const bool ok = (orientation == 1 || orientation == 2)
                    && printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (ok)
        return true;
    const QString name = orientation == 1 ? QStringLiteral("Portrait") : orientation == 2 ? QStringLiteral("Land Scape")
                                                                                       : QString();
    ui::dialogs().msgBox(QStringLiteral("Unable to change printer orientation to ") + name, ui::MsgButtons::OK);
    const QString why = QStringLiteral("The printer does not take the orientation %1.").arg(orientation);
    // The details window is looked up by name, and a plain message box stands in when none is
    // registered.
    if (auto details = ui::callbackRegistry().find(QStringLiteral("common.showErrorDetails")))
        (*details)({why, QString(), QVariant::fromValue(form)});
    else
        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Critical);
    return false;
}

bool testform::printerReady()
{
    // An output file is enough for a job, even with no printer installed.
    if (!printerOutputFile().isEmpty() || !QPrinterInfo::availablePrinters().isEmpty())
        return true;
    ui::dialogs().msgBox(QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer "),
                         ui::MsgButtons::OK);
    return false;
}

QPageLayout testform::requestedLayout(QPageLayout layout) const
{
    const int paper = m_report->def.chagePrinterPaperSize;
    if (paper != -1) {
        // The number 9, for example, gives A4. Custom is the answer for a number Qt cannot match,
        // and the size is then left alone.
        const QPageSize::PageSizeId id = QPageSize::id(paper);
        if (id != QPageSize::Custom)
            layout.setPageSize(QPageSize(id));
    }
    const int orientation = m_report->def.chagePrinterOrientation;
    // An orientation the printer refused in start() is not asked for again.
    if (m_orientationOk && (orientation == 1 || orientation == 2))
        layout.setOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout;
}

// The caller has to set the returned layout on the printer again, however the job ends.
QPageLayout testform::beginJob()
{
    QPrinter& pr = reportPrinter();
    const QString file = printerOutputFile();
    if (!file.isEmpty()) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(file);
    }
    const QPageLayout remembered = pr.pageLayout();
    // Paper and orientation are the job's; the printer gets its own back after it.
    pr.setPageLayout(requestedLayout(remembered));
    // With the full page in use, painting starts at the corner of the paper and not at the
    // margins.
    pr.setFullPage(true);
    return remembered;
}

void testform::blackenMarks(int index)
{
    // The page is needed to look up the captions. Marks on labels that have no caption, or that
    // are not found on the page, stay.
    const Page page = index == m_index ? m_page : m_report->layout(index);
    auto& marks = m_marks[index];
    for (auto it = marks.begin(); it != marks.end();) {
        const PageLabel* l = page.findLabel(it->first);
        // The whole entry goes, the frame along with the colour. erase() returns the next entry,
        // so the loop steps on by itself only when nothing was removed.
        if (l && !l->caption.isEmpty())
            it = marks.erase(it);
        else
            ++it;
    }
}

bool testform::printPages(int from, int to)
{
    QPrinter& pr = reportPrinter();
    const QPageLayout remembered = beginJob();
    Frame1->hide();
    bool done = false;
    // Each try sends the whole range again from its first page, with a new painter. Answering No
    // leaves the loop with done still false.
    for (;;) {
        QPainter p;
        if (p.begin(&pr)) {
            PaintOptions o;
            // There are 1440 twips to the inch, so a printer of 1200 dots per inch gets about 0.83
            // dots per twip.
            o.scale = pr.resolution() / 1440.0;
            o.forPrinter = true;
            o.widthScale = m_widthScale;
            if (m_font)
                o.font = &*m_font;
            for (int i = from; i <= to; ++i) {
                // A new sheet is asked for only between pages: three pages need two calls, and no
                // blank sheet comes out.
                if (i > from)
                    pr.newPage();
                const Page page = i == m_index ? m_page : m_report->layout(i);
                paintPage(p, page, o);
                // The marks of search and clicks are gone once the page has printed.
                blackenMarks(i);
            }
            done = p.end();
            if (done)
                break;
        }
        const QString why = QStringLiteral("The printer did not take the job");
        if (ui::dialogs().msgBox(why + QStringLiteral("  Error in communicating with Printer. Do you want to retry ") + why,
                                 ui::MsgButtons::YesNo)
            != ui::MsgResult::Yes)
            break;
    }
    // Reached after success and after giving up alike, so the shared printer does not keep this
    // job's paper and orientation.
    pr.setPageLayout(remembered);
    Frame1->show();
    m_view->update();
    return done;
}

bool testform::printImages(int from, int to)
{
    QPrinter& pr = reportPrinter();
    const QPageLayout remembered = beginJob();
    // showPage() below changes m_index, so the page to return to is remembered here.
    const int shown = m_index;
    Frame1->hide();
    bool done = false;
    for (;;) {
        QPainter p;
        if (p.begin(&pr)) {
            const QRectF paper = pr.pageRect(QPrinter::DevicePixel);
            for (int i = from; i <= to; ++i) {
                if (i > from)
                    pr.newPage();
                // grab() takes whatever the view is showing, so page i has to become the current
                // page first.
                if (i != m_index)
                    showPage(i);
                // The marks turn black before the window's image is taken.
                blackenMarks(i);
                const QPixmap image = m_view->grab();
                // The image keeps its proportions: one of 1000 x 1500 on paper of 2400 x 3000
                // becomes 2000 x 3000, placed at the top left.
                const QSizeF fit = QSizeF(image.size()).scaled(paper.size(), Qt::KeepAspectRatio);
                p.drawPixmap(QRectF(paper.topLeft(), fit), image, QRectF(image.rect()));
            }
            done = p.end();
            if (done)
                break;
        }
        const QString why = QStringLiteral("The printer did not take the job");
        if (ui::dialogs().msgBox(why + QStringLiteral("  Error in communicating with Printer. Do you want to retry"),
                                 ui::MsgButtons::YesNo)
            != ui::MsgResult::Yes)
            break;
    }
    pr.setPageLayout(remembered);
    if (m_index != shown)
        showPage(shown);
    Frame1->show();
    m_view->update();
    return done;
}

int testform::lastReachablePage()
{
    int last = 0;
    // Page 0 is taken as given. With three pages, reach(1) and reach(2) succeed, reach(3) fails,
    // and the result is 2.
    while (m_report->reach(last + 1))
        ++last;
    return last;
}

void testform::printPage()
{
    if (!printerReady())
        return;
    printPages(m_index, m_index);
}

void testform::PrintAllPages()
{
    if (!printerReady())
        return;
    // The end of the report is found before the job begins. The window closes even if the job was
    // given up; only a missing printer keeps it open.
    printPages(0, lastReachablePage());
    exitReport();
}

void testform::Command11_Click()
{
    if (!printerReady())
        return;
    printImages(m_index, m_index);
}

void testform::printAllPagesAsImage()
{
    if (!printerReady())
        return;
    printImages(0, lastReachablePage());
    exitReport();
}

void testform::resetLabelColours()
{
    // As with a print, the marks stay when there is neither a printer nor an output file.
    if (!printerReady())
        return;
    Frame1->hide();
    blackenMarks(m_index);
    Frame1->show();
    m_view->update();
}

void testform::showPrinter()
{
    // The dialog gets the shared printer itself, so a choice made there holds for later jobs too.
    ui::dialogs().printDialog(&reportPrinter());
}

}  // namespace graphic
