/*
 * Renders the sheets of a label print as images, shows them one at a time, and sends one or all of
 * them to a printer or a PDF file. showLabelPreview() fills a window through setSheets(), which
 * runs the label layout over the data once and keeps the finished images. Browsing and printing
 * then work on those images, so the recordset is not read again. print() gets its device from
 * printer(), which sets it up on first use and keeps it for later jobs.
 */
#include "labels/preview.h"

#include "labels/labelprint.h"
#include "labels/printrun.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace labels {

namespace {
// Used both for drawing the sheets and for scaling them in print(); the two must agree or labels
// come out at the wrong size.
constexpr int kScreenDpi = 96;
}

newprn::newprn(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("newprn"));
    setWindowTitle(QStringLiteral("Form3"));
    auto* v = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(0, 0, 0, 0);
    auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, Frame1);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    button(Command4, "Command4", QStringLiteral("&Previous"));
    button(Command2, "Command2", QStringLiteral("&Next"));
    button(Command1, "Command1", QStringLiteral("P&rint"));
    button(Command5, "Command5", QStringLiteral("Print &All"));
    button(Command6, "Command6", QStringLiteral("Printer &Setup"));
    button(Command3, "Command3", QStringLiteral("&Close"));
    bar->addStretch();
    v->addWidget(Frame1);
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("sheet"));
    m_page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_page);
    m_scroll->setBackgroundRole(QPalette::Dark);
    v->addWidget(m_scroll, 1);
    resize(900, 680);
    // With three sheets and m_shown at 2, 3 < 3 fails and the message appears instead of an index
    // past the end.
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (m_shown + 1 < m_sheets.size())
            showSheet(m_shown + 1);
        else
            ui::dialogs().msgBox(QStringLiteral("This is the last page"));
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (m_shown > 0)
            showSheet(m_shown - 1);
        else
            ui::dialogs().msgBox(QStringLiteral("This is the first page"));
    });
    connect(Command1, &QPushButton::clicked, this, [this] { print(m_shown, m_shown); });
    // A print that did not complete keeps the preview, so the clerk can try again.
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (print(0, int(m_sheets.size()) - 1))
            close();
    });
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (QPrinter* pr = printer())
            ui::dialogs().printDialog(pr);
    });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here because the header only forward declares QPrinter, and the unique_ptr needs the
// full type to delete it.
newprn::~newprn() = default;

// Reads the data through runLabels() and replaces earlier sheets.
void newprn::setSheets(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord)
{
    m_layout = layout;
    ImageTarget target(kScreenDpi);
    RunOptions o;
    o.strow = strow;
    o.stcol = stcol;
    o.perRecord = perRecord;
    runLabels(layout, data, o, target);
    m_sheets = target.pages();
    // showSheet(0) and print() index m_sheets unchecked, so a run without pages still needs one
    // sheet: a white A4 of 793 by 1122 pixels.
    if (m_sheets.isEmpty()) {
        QImage blank(int(8.27 * kScreenDpi), int(11.69 * kScreenDpi), QImage::Format_RGB32);
        blank.fill(Qt::white);
        m_sheets << blank;
    }
    showSheet(0);
}

void newprn::showSheet(int i)
{
    m_shown = i;
    m_page->setPixmap(QPixmap::fromImage(m_sheets[i]));
    // The scroll area does not resize its widget, so the label must take the pixmap's size itself
    // for the scroll bars to fit.
    m_page->adjustSize();
}

QPrinter* newprn::printer()
{
    // The PDF choice is tested first because it works with no printer installed.
    const bool pdf = printerName.trimmed().compare(kPdfPrinter, Qt::CaseInsensitive) == 0;
    if (!pdf && QPrinterInfo::availablePrinterNames().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer "));
        return nullptr;
    }
    if (m_printer)
        return m_printer.get();
    auto pr = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf) {
        // An empty path ends the attempt before anything is kept in m_printer, so the next print
        // asks labelPdfPath() again.
        const QString path = labelPdfPath(pdfPath, m_layout.sheet.code);
        if (path.isEmpty())
            return nullptr;
        pr->setOutputFormat(QPrinter::PdfFormat);
        pr->setOutputFileName(path);
        pr->setPageSize(QPageSize(QPageSize::A4));
    } else {
        // Names are matched without regard to case or outer blanks, and the installed spelling is
        // used. Without a match the QPrinter stays on the system's default.
        for (const QString& installed : QPrinterInfo::availablePrinterNames())
            if (installed.trimmed().compare(printerName.trimmed(), Qt::CaseInsensitive) == 0)
                pr->setPrinterName(installed);
    }
    // The images cover the whole sheet, margins included, so the origin must be the paper's corner
    // and not that of the printable area.
    pr->setFullPage(true);
    m_printer = std::move(pr);
    return m_printer.get();
}

bool newprn::print(int from, int to)
{
    QPrinter* pr = printer();
    if (!pr)
        return false;
    const Qt::WindowStates state = windowState();
    setWindowState(Qt::WindowNoState);
    Frame1->hide();
    bool done = false;
    // Each retry starts a new job with its own painter, from the first sheet of the range again.
    for (;;) {
        QPainter p;
        done = p.begin(pr);
        if (done && pr->outputFormat() == QPrinter::PdfFormat)
            sys::makePrivate(pr->outputFileName());
        // begin() already opens the first page, so newPage() is called only from the second sheet
        // on.
        for (int i = from; done && i <= to; ++i) {
            if (i > from)
                done = pr->newPage();
            const QImage& img = m_sheets[i];
            // On a 600 dpi printer the scale is 600 / 96 = 6.25, so 793 pixels become about 4956
            // dots.
            const double scale = pr->logicalDpiX() / double(kScreenDpi);
            p.drawImage(QRectF(0, 0, img.width() * scale, img.height() * scale), img);
        }
        // end() stands first in the expression so that the job is closed even when done is already
        // false.
        if (p.isActive())
            done = p.end() && done;
        done = done && pr->printerState() != QPrinter::Error && pr->printerState() != QPrinter::Aborted;
        if (done)
            break;
        if (ui::dialogs().msgBox(QStringLiteral("Error in communicating with Printer. Do you want to retry"),
                                 ui::MsgButtons::YesNo, ui::MsgIcon::Question)
            != ui::MsgResult::Yes)
            break;
    }
    // A file that could not be written is asked for again next time.
    if (!done && pr->outputFormat() == QPrinter::PdfFormat)
        m_printer.reset();
    Frame1->show();
    setWindowState(state);
    return done;
}

bool newprn::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageDown:
        // Goes through the button, so the keys share its check for the last page.
        Command2->click();
        return true;
    case Qt::Key_PageUp:
        Command4->click();
        return true;
    default:
        return ui::VqForm::formKeyDown(e);
    }
}

void showLabelPreview(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord,
                      const QString& printerName, const QString& pdfPath)
{
    auto* w = new newprn();
    // Nobody keeps the pointer: the window deletes itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->printerName = printerName;
    w->pdfPath = pdfPath;
    w->setSheets(layout, data, strow, stcol, perRecord);
    w->QWidget::show();
}

} // namespace labels
