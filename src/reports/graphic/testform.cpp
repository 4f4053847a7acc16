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
    static QString path;
    return path;
}

}  // namespace

QPrinter& reportPrinter()
{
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

QImage renderPage(const Page& page, double scale, const std::map<int, LabelMark>* marks)
{
    QImage img(int(std::ceil(page.width * scale)), int(std::ceil(page.height * scale)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintOptions o;
    o.scale = scale;
    o.marks = marks;
    paintPage(p, page, o);
    return img;
}

// ---- the page view ----

PageView::PageView(testform* form)
    : QWidget(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("pageView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

double PageView::scale() const
{
    return logicalDpiX() / 1440.0;
}

void PageView::pageChanged()
{
    const Page& p = m_form->currentPage();
    setFixedSize(int(std::ceil(p.width * scale())), int(std::ceil(p.height * scale())));
    update();
}

std::optional<int> PageView::labelAt(const QPoint& pos) const
{
    const double s = scale();
    const double x = pos.x() / s;
    const double y = pos.y() / s;
    std::optional<int> hit;
    for (const auto& [i, l] : m_form->currentPage().labels)
        if (l.visible && i > 0 && x >= l.left && x < l.left + l.width * m_form->widthScale() && y >= l.top
            && y < l.bottom())
            hit = i;
    return hit;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);   // paper, whatever the window's colours
    PaintOptions o;
    o.scale = scale();
    o.marks = &m_form->marksOf(m_form->pageIndex());
    o.widthScale = m_form->widthScale();
    if (m_form->fontOverride())
        o.font = &*m_form->fontOverride();
    paintPage(p, m_form->currentPage(), o);
}

void PageView::mousePressEvent(QMouseEvent* e)
{
    if (auto i = labelAt(e->pos()))
        m_form->markLabel(*i, false);
    QWidget::mousePressEvent(e);
}

void PageView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (auto i = labelAt(e->pos()))
        m_form->markLabel(*i, true);
    QWidget::mouseDoubleClickEvent(e);
}

// ---- the window ----

testform::testform(std::shared_ptr<GraphicReport> report, QWidget* parent)
    : ui::VqForm(parent, Qt::Window)
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("testform"));
    setWindowTitle(QStringLiteral("Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("&Print Page"));
    Command2 = button("Command2", QStringLiteral("&Next"));
    Command4 = button("Command4", QStringLiteral("&Back"));
    srch = button("srch", QStringLiteral("&Search"));
    Command5 = button("Command5", QStringLiteral("Print &All"));
    Command6 = button("Command6", QStringLiteral("Sho&w Printer"));
    Command7 = button("Command7", QStringLiteral("&Fonts"));
    Command8 = button("Command8", QStringLiteral("W&idth"));
    Command9 = button("Command9", QStringLiteral("PDF"));
    cmddraft = button("cmddraft", QStringLiteral("&Dos Printing"));
    cmdcustrep = button("cmdcustrep", QStringLiteral("Se&tting"));
    Command3 = button("Command3", QStringLiteral("E&xit"));
    Labelquit = new QLabel(QStringLiteral("Esc: Quit"), Frame1);
    Labelquit->setObjectName(QStringLiteral("Labelquit"));
    Labelhlp = new QLabel(QStringLiteral("F1: Help"), Frame1);
    Labelhlp->setObjectName(QStringLiteral("Labelhlp"));
    Lab = new QLabel(Frame1);
    Lab->setObjectName(QStringLiteral("Lab"));
    auto* bar = new QGridLayout(Frame1);
    bar->setContentsMargins(4, 2, 4, 2);
    QPushButton* row1[] = {Command1, Command5, Command6, Command2, Command4, srch, Command3};
    QPushButton* row2[] = {Command7, Command8, Command9, cmddraft, cmdcustrep};
    for (int i = 0; i < 7; ++i)
        bar->addWidget(row1[i], 0, i);
    for (int i = 0; i < 5; ++i)
        bar->addWidget(row2[i], 1, i);
    bar->addWidget(Labelquit, 1, 5);
    bar->addWidget(Labelhlp, 1, 6);
    bar->addWidget(new QLabel(QStringLiteral("Page:"), Frame1), 0, 7);
    bar->addWidget(Lab, 0, 8);
    bar->setColumnStretch(9, 1);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(this);
    m_area->setWidget(m_view);
    m_area->setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    col->addWidget(Frame1);
    col->addWidget(m_area, 1);
    resize(1000, 680);

    connect(Command1, &QPushButton::clicked, this, &testform::printPage);
    connect(Command2, &QPushButton::clicked, this, &testform::next);
    connect(Command3, &QPushButton::clicked, this, &testform::exitReport);
    connect(Command4, &QPushButton::clicked, this, &testform::back);
    connect(Command5, &QPushButton::clicked, this, &testform::PrintAllPages);
    connect(Command6, &QPushButton::clicked, this, &testform::showPrinter);
    connect(Command7, &QPushButton::clicked, this, &testform::chooseFonts);
    connect(Command8, &QPushButton::clicked, this, &testform::widthFactor);
    connect(Command9, &QPushButton::clicked, this, &testform::toPdf);
    connect(cmddraft, &QPushButton::clicked, this, &testform::toText);
    connect(cmdcustrep, &QPushButton::clicked, this, &testform::openSettings);
    connect(srch, &QPushButton::clicked, this, &testform::search);
}

testform::~testform()
{
    if (m_wait)
        m_wait->close();
}

const std::map<int, LabelMark>& testform::marksOf(int index) const
{
    static const std::map<int, LabelMark> none;
    auto it = m_marks.find(index);
    return it == m_marks.end() ? none : it->second;
}

bool changePrinterToNewOrientation(QPrinter& printer, int orientation, QWidget* form)
{
    const bool ok = (orientation == 1 || orientation == 2)
                    && printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (ok)
        return true;
    const QString name = orientation == 1 ? QStringLiteral("Portrait") : orientation == 2 ? QStringLiteral("Land Scape")
                                                                                       : QString();
    ui::dialogs().msgBox(QStringLiteral("Unable to change printer orientation to ") + name, ui::MsgButtons::OK);
    const QString why = QStringLiteral("The printer does not take the orientation %1.").arg(orientation);
    if (auto details = ui::callbackRegistry().find(QStringLiteral("common.showErrorDetails")))
        (*details)({why, QString(), QVariant::fromValue(form)});
    else
        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Critical);
    return false;
}

void testform::start()
{
    // A report that asks for an orientation tries it on the printer once; the
    // printer keeps its own, and a refusal is told.
    const int wanted = m_report->def.chagePrinterOrientation;
    if (wanted != -1) {
        QPrinter& pr = reportPrinter();
        const QPageLayout remembered = pr.pageLayout();
        m_orientationOk = changePrinterToNewOrientation(pr, wanted, this);
        pr.setPageLayout(remembered);
    }
    // The printer's page, when one is installed, sizes the pages; a paper
    // size the report asks for does so too.
    const bool printerPage = !QPrinterInfo::availablePrinters().isEmpty() && printerOutputFile().isEmpty();
    const int paper = m_report->def.chagePrinterPaperSize;
    if (printerPage || (paper != -1 && QPageSize::id(paper) != QPageSize::Custom)) {
        const QSizeF size = requestedLayout(reportPrinter().pageLayout()).fullRect(QPageLayout::Point).size();
        m_report->pageWidth = std::round(size.width() * 20);
        m_report->pageHeight = std::round(size.height() * 20);
    }
    showPage(0);
    if (m_report->def.calculateonpreview)
        walkAll([](int) {});
    m_area->setFocus();
}

void testform::showPage(int index)
{
    m_page = m_report->layout(index);
    m_index = index;
    Lab->setText(QString::number(m_report->pageNumber(index)));
    m_view->pageChanged();
    const QString message = m_report->takeMessage();
    if (!message.isEmpty())
        ui::dialogs().msgBox(message, ui::MsgButtons::OK);
}

template <class Fn>
void testform::walkAll(Fn&& fn)
{
    frmwaitcap* wait = new frmwaitcap(this);
    m_wait = wait;
    wait->show();
    const int builtBefore = m_report->pagesLaidOut();
    for (int i = 0;; ++i) {
        if (!m_report->reach(i))
            break;
        fn(i);
        if (m_report->complete() && i == m_report->lastPage())
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (m_wait == wait) {
        wait->close();
        m_wait = nullptr;
    }
    // The last page built is left showing; with none built, the page the walk started from.
    showPage(m_report->pagesLaidOut() > builtBefore ? m_report->pagesLaidOut() - 1 : m_index);
    // The keys come back to the report after the prompts and the wait caption.
    activateWindow();
    m_area->setFocus();
}

void testform::next()
{
    if (m_report->complete() && m_index == m_report->lastPage()) {
        ui::dialogs().msgBox(QStringLiteral("This is the last page"), ui::MsgButtons::OK);
        return;
    }
    if (!m_report->reach(m_index + 1)) {
        ui::dialogs().msgBox(QStringLiteral("This is the last page"), ui::MsgButtons::OK);
        return;
    }
    showPage(m_index + 1);
    m_area->verticalScrollBar()->setValue(0);
}

void testform::back()
{
    if (m_index == 0) {
        ui::dialogs().msgBox(QStringLiteral("This is the first page"), ui::MsgButtons::OK);
        return;
    }
    showPage(m_index - 1);
}

void testform::markLabel(int label, bool doubleClick)
{
    LabelMark& m = m_marks[m_index][label];
    m.colour = QColor(0, 0, 255);
    if (doubleClick)
        m.border = true;
    m_view->update();
}

void testform::search()
{
    controls::frmsrchstr prompt(this);
    // Left with Esc (or with nothing typed) there is nothing to look for.
    if (ui::dialogs().showModal(&prompt) != QDialog::Accepted || prompt.text().isEmpty())
        return;
    const QString wanted = prompt.text().toUpper();
    walkAll([&](int i) {
        const Page p = i == m_index ? m_page : m_report->layout(i);
        for (const auto& [k, l] : p.labels)
            if (l.caption.toUpper().contains(wanted))
                m_marks[i][k].colour = QColor(255, 0, 0);
    });
}

bool testform::printerReady()
{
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
        const QPageSize::PageSizeId id = QPageSize::id(paper);
        if (id != QPageSize::Custom)
            layout.setPageSize(QPageSize(id));
    }
    const int orientation = m_report->def.chagePrinterOrientation;
    if (m_orientationOk && (orientation == 1 || orientation == 2))
        layout.setOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout;
}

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
    pr.setFullPage(true);
    return remembered;
}

void testform::blackenMarks(int index)
{
    const Page page = index == m_index ? m_page : m_report->layout(index);
    auto& marks = m_marks[index];
    for (auto it = marks.begin(); it != marks.end();) {
        const PageLabel* l = page.findLabel(it->first);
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
    for (;;) {
        QPainter p;
        if (p.begin(&pr)) {
            PaintOptions o;
            o.scale = pr.resolution() / 1440.0;
            o.forPrinter = true;
            o.widthScale = m_widthScale;
            if (m_font)
                o.font = &*m_font;
            for (int i = from; i <= to; ++i) {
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
    pr.setPageLayout(remembered);
    Frame1->show();
    m_view->update();
    return done;
}

bool testform::printImages(int from, int to)
{
    QPrinter& pr = reportPrinter();
    const QPageLayout remembered = beginJob();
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
                if (i != m_index)
                    showPage(i);
                // The marks turn black before the window's image is taken.
                blackenMarks(i);
                const QPixmap image = m_view->grab();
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
    if (!printerReady())
        return;
    Frame1->hide();
    blackenMarks(m_index);
    Frame1->show();
    m_view->update();
}

void testform::showPrinter()
{
    ui::dialogs().printDialog(&reportPrinter());
}

void testform::chooseFonts()
{
    QFont initial(m_report->fntName, m_report->FNTSIZE);
    const std::optional<QFont> chosen = ui::dialogs().chooseFont(initial);
    // Cancel leaves every label as it was.
    if (!chosen)
        return;
    FontOverride f;
    f.name = chosen->family();
    f.size = int(std::nearbyint(chosen->pointSizeF()));
    f.bold = chosen->bold();
    f.italic = chosen->italic();
    f.underline = chosen->underline();
    m_font = f;
    walkAll([](int) {});
}

void testform::widthFactor()
{
    const int old = m_wdthmul;
    const std::optional<QString> answer = ui::dialogs().inputBoxEx(
        QStringLiteral("OLD FACTOR IS ") + QString::number(old) + QStringLiteral("NEW MULTIPLY FACTOR AS "));
    const double v = common::toDouble(answer.value_or(QString()));
    // Past the range of a whole width factor nothing changes either.
    const double factor = v > 0 && v <= 32767 ? v : old;
    m_widthScale *= factor / old;
    m_wdthmul = int(std::nearbyint(factor));
    walkAll([](int) {});
}

void testform::handOver(const std::function<void(reports::ColumnList&, db::Recordset&, reports::ReportDefinition&)>& output)
{
    if (!m_report->Rs || !m_report->Rs->isOpen())
        return;
    m_report->Rs->moveFirst();
    // The other output prints from the first row with its own page numbers;
    // the work table stays this window's to drop.
    reports::ReportDefinition def = m_report->def;
    def.DELTABNAME.clear();
    def.printpageno = false;
    def.CLOSERS = true;
    def.startPage = 1;
    output(m_report->Coll, *m_report->Rs, def);
    exitReport();
}

void testform::toPdf()
{
    handOver([](reports::ColumnList& c, db::Recordset& rs, reports::ReportDefinition& d) {
        reports::printPdfReport(c, rs, d);
    });
}

void testform::toText()
{
    handOver([](reports::ColumnList& c, db::Recordset& rs, reports::ReportDefinition& d) {
        common::printReportDos(c, rs, d, false);
    });
}

void testform::dropWorkTable()
{
    const QString name = m_report->def.DELTABNAME;
    m_report->def.DELTABNAME.clear();
    if (name.trimmed().isEmpty() || name.left(2).toUpper() != QLatin1String("XT"))
        return;
    try {
        reports::svc::executeSql(QStringLiteral("DROP TABLE ") + name);
    } catch (const vb::Error&) {
        // executeSql has shown the failure; the report is closed all the same.
    }
}

void testform::exitReport()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_report->def.CLOSERS && m_report->Rs)
        m_report->Rs->close();
    dropWorkTable();
    close();
}

void testform::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        if (m_report->def.CLOSERS && m_report->Rs)
            m_report->Rs->close();
        dropWorkTable();
    }
    if (m_wait) {
        m_wait->close();
        m_wait = nullptr;
    }
    ui::VqForm::closeEvent(event);
}

void testform::openSettings()
{
    exitReport();
    auto* f = new frmcustrep();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
}

void testform::showHelp()
{
    ui::dialogs().msgBox(QStringLiteral("Press Alt-{UP} for moving up \r\nPress Alt-{Down} for moving down \r\n"
                                        "Press Alt-{Left} for moving left \r\nPress Alt-{Right} for moving right \r\n"
                                        "Press PgUp for moving up \r\nPress PgDn for moving down \r\n"
                                        "Press Esc to Close "),
                         ui::MsgButtons::OK);
}

void testform::showQuery()
{
    // The statements behind a report are for managers only.
    if (!common::isManagerUser(true))
        return;
    db::Recordset& rs = *m_report->Rs;
    QString text = rs.source() + QStringLiteral("\r\n");
    if (rs.isOpen())
        for (int i = 0; i < rs.fieldCount(); ++i)
            text += QStringLiteral(" [") + rs.fieldInfo(i).name.trimmed() + QStringLiteral("] ");
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

bool testform::formKeyDown(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods == Qt::AltModifier;
    const int step = std::max(1, int(std::lround(100 * m_view->scale())));
    switch (e->key()) {
    case Qt::Key_Escape:
        exitReport();
        return true;
    case Qt::Key_F1:
        showHelp();
        return true;
    case Qt::Key_F9:
        if (alt) {
            showQuery();
            return true;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (alt) {
            const QPoint d = e->key() == Qt::Key_Down ? QPoint(0, -step)
                             : e->key() == Qt::Key_Up ? QPoint(0, step)
                             : e->key() == Qt::Key_Left ? QPoint(step, 0)
                                                        : QPoint(-step, 0);
            move(pos() + d);
            return true;
        }
        break;
    case Qt::Key_PageDown:
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum());
        return true;
    case Qt::Key_PageUp:
        m_area->verticalScrollBar()->setValue(0);
        return true;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- the dispatcher's graphic outputs ----

void printReportPreview(int calltype, reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def)
{
    if (rs.eof()) {
        reports::WorkTableGuard dropAfter(def.DELTABNAME);
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    if (columns.empty()) {
        reports::WorkTableGuard dropAfter(def.DELTABNAME);
        ui::dialogs().msgBox(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    // The window outlives the caller's recordset: it takes the rows with it.
    auto owned = std::make_shared<db::Recordset>(std::move(rs));
    rs = db::Recordset();
    auto report = std::make_shared<GraphicReport>(columns, owned, def);
    auto* form = new testform(report);
    form->show();
    try {
        form->start();
    } catch (...) {
        form->close();
        throw;
    }
    def.lastReportForm = form;
    if (calltype == reports::GraphicPrint)
        form->PrintAllPages();
}

void registerGraphicReport()
{
    for (int type : {int(reports::GraphicPrint), int(reports::GraphicScreen)})
        reports::registerOutputDriver(type, [](int calltype, reports::ColumnList& columns, db::Recordset& rs,
                                               reports::ReportDefinition& def) {
            printReportPreview(calltype, columns, rs, def);
        });
    ui::formRegistry().add(QStringLiteral("frmcustrep"), [](QWidget* parent) -> QWidget* {
        auto* f = new frmcustrep(parent);
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
}

}  // namespace graphic
