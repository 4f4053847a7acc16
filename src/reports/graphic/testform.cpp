/*
 * Runs the report window: it builds the buttons and the page area, keeps one laid-out page as the
 * current one, and turns keys and clicks into paging, searching, restyling and closing. start()
 * follows construction and sets the page size before the first layout. Commands that concern the
 * whole report go through walkAll(), which steps through the pages and then shows one again. Marks
 * are stored by page index and label, apart from the page, so they outlast a new layout. However
 * the window is closed, m_closed lets the recordset and the work table be released only once.
 */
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
    // setWidget makes the scroll area the owner of the view, so the view is handed the window
    // separately.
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
    // closeEvent and the end of a walk both clear m_wait. There is a caption to close here only
    // when the window is destroyed with a walk unfinished and no close event before it.
    if (m_wait)
        m_wait->close();
}

const std::map<int, LabelMark>& testform::marksOf(int index) const
{
    // One shared empty map lets the method return a reference for a page without marks, and find()
    // avoids adding an entry just because somebody asked.
    static const std::map<int, LabelMark> none;
    auto it = m_marks.find(index);
    return it == m_marks.end() ? none : it->second;
}

void testform::start()
{
    // A report that asks for an orientation tries it on the printer once; the
    // printer keeps its own, and a refusal is told.
    const int wanted = m_report->def.chagePrinterOrientation;
    if (wanted != -1) {
        // The trial really sets the orientation, so the layout is put back whatever the answer.
        // What remains is m_orientationOk; when it is false, requestedLayout leaves the
        // orientation out.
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
        // Points become twips, 20 to the point: a width of 595 points gives 11900. This stands
        // before showPage(0) so that the first page is laid out with the final size.
        m_report->pageWidth = std::round(size.width() * 20);
        m_report->pageHeight = std::round(size.height() * 20);
    }
    showPage(0);
    // Reaching the pages is all the work wanted, hence the empty callback. If the walk built
    // further pages, the window opens on the last of them and not on the first.
    if (m_report->def.calculateonpreview)
        walkAll([](int) {});
    m_area->setFocus();
}

void testform::showPage(int index)
{
    m_page = m_report->layout(index);
    // The index counts from 0, while the label shows the number the report itself gives the page.
    m_index = index;
    Lab->setText(QString::number(m_report->pageNumber(index)));
    m_view->pageChanged();
    // The message is taken after the layout and shown last, so the new page is already in place
    // while the box is open.
    const QString message = m_report->takeMessage();
    if (!message.isEmpty())
        ui::dialogs().msgBox(message, ui::MsgButtons::OK);
}

// Calls fn with each page index from 0 upwards, until reach() fails or the last page of a complete
// report is done. m_index and m_page keep their values during the loop unless fn changes them, so
// fn may compare its index with the page on show.
template <class Fn>
void testform::walkAll(Fn&& fn)
{
    frmwaitcap* wait = new frmwaitcap(this);
    m_wait = wait;
    wait->show();
    // Tells afterwards whether the walk laid out anything new. If the count grows from 1 to 5,
    // index 4 is shown; if all 5 were there before, the window returns to m_index.
    const int builtBefore = m_report->pagesLaidOut();
    for (int i = 0;; ++i) {
        if (!m_report->reach(i))
            break;
        fn(i);
        if (m_report->complete() && i == m_report->lastPage())
            break;
        // Timers and repaints run here, which is what turns the spinner. User input is held back
        // so that no key or click starts another command in the middle of the walk.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // If the window was closed while events ran, closeEvent has already closed the caption and
    // cleared m_wait. The comparison then keeps this code from using the old pointer.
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
    // While the report is not yet complete, its end shows itself only by trying for one more page.
    if (!m_report->reach(m_index + 1)) {
        ui::dialogs().msgBox(QStringLiteral("This is the last page"), ui::MsgButtons::OK);
        return;
    }
    showPage(m_index + 1);
    // The next page starts at its top; back() leaves the scroll position as it is.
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
    // The first click creates the entry. A mark keeps its border once a double click has set it,
    // and a click on a search hit turns it from red to blue.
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
        // The current page is copied, which saves laying it out again. Hits are added to the marks
        // already there, so those of an earlier search remain, and a framed label keeps its frame.
        const Page p = i == m_index ? m_page : m_report->layout(i);
        for (const auto& [k, l] : p.labels)
            if (l.caption.toUpper().contains(wanted))
                m_marks[i][k].colour = QColor(255, 0, 0);
    });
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
    // The size becomes a whole number of points, with halves going to the even side under the
    // default rounding: 10.5 gives 10 and 11.5 gives 12.
    f.size = int(std::nearbyint(chosen->pointSizeF()));
    f.bold = chosen->bold();
    f.italic = chosen->italic();
    f.underline = chosen->underline();
    // The choice is kept beside the report and not written into its labels; printPages passes it
    // to the painting.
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
    // The new factor is taken relative to the one before it. From 110, an answer of 220 brings the
    // scale from 1.0 to 2.0, and a later 110 halves it back to 1.0. With the old factor kept, the
    // scale is multiplied by 1.
    m_widthScale *= factor / old;
    m_wdthmul = int(std::nearbyint(factor));
    walkAll([](int) {});
}

void testform::exitReport()
{
    if (m_closed)
        return;
    // Set before close(), because close() raises closeEvent, which would otherwise release the
    // recordset and the work table a second time.
    m_closed = true;
    if (m_report->def.CLOSERS && m_report->Rs)
        m_report->Rs->close();
    dropWorkTable();
    close();
}

void testform::closeEvent(QCloseEvent* event)
{
    // Still false when the window is closed without exitReport(), by its frame or by
    // printReportPreview after a failed start. The release is then done here.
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
    // Closing only schedules the deletion of this window, so the lines below still run. The styles
    // form gets no parent, as a child would be deleted together with the report window.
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
    // The source text is shown in either case; field names are read only while the recordset is
    // open.
    if (rs.isOpen())
        for (int i = 0; i < rs.fieldCount(); ++i)
            text += QStringLiteral(" [") + rs.fieldInfo(i).name.trimmed() + QStringLiteral("] ");
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

bool testform::formKeyDown(QKeyEvent* e)
{
    // Other modifier bits, such as the one for keypad keys, are masked out. Alt has to be the only
    // one of the three held: Ctrl+Alt+F9 does not count as Alt+F9.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods == Qt::AltModifier;
    // A scale of 0.05 gives a step of 5 pixels. The lower bound of 1 keeps a very small scale from
    // giving a step of nothing.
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
            // The window itself moves, against the arrow: Alt+Down shifts it up by one step and
            // Alt+Left shifts it to the right.
            const QPoint d = e->key() == Qt::Key_Down ? QPoint(0, -step)
                             : e->key() == Qt::Key_Up ? QPoint(0, step)
                             : e->key() == Qt::Key_Left ? QPoint(step, 0)
                                                        : QPoint(-step, 0);
            move(pos() + d);
            return true;
        }
        break;
    // PgDn and PgUp jump to the bottom and the top of the page on show; they do not change the
    // page.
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

}  // namespace graphic
