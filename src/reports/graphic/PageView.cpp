// The page on screen: a rendered page with its marked labels, clicked and
// double-clicked by label.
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

QImage renderPage(const Page& page, double scale, const std::map<int, LabelMark>* marks)
{
    // Rounded up so that a part pixel at the right or bottom edge is kept; 11520 twips at a scale
    // of 1/15 give 768 pixels.
    QImage img(int(std::ceil(page.width * scale)), int(std::ceil(page.height * scale)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled before painting.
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

// Pixels per twip: at 96 dpi this is 96 / 1440, or 1/15.
double PageView::scale() const
{
    return logicalDpiX() / 1440.0;
}

// The explicit update is needed because a new page of the same size changes no geometry and would
// bring no repaint.
void PageView::pageChanged()
{
    const Page& p = m_form->currentPage();
    setFixedSize(int(std::ceil(p.width * scale())), int(std::ceil(p.height * scale())));
    update();
}

// Turns pixels back into twips with the same scale and width factor that paintEvent hands to
// paintPage; the two must stay in step or clicks miss the drawn labels.
std::optional<int> PageView::labelAt(const QPoint& pos) const
{
    const double s = scale();
    const double x = pos.x() / s;
    const double y = pos.y() / s;
    std::optional<int> hit;
    // The map runs in ascending index, so the highest index wins where labels overlap. Index 0 and
    // the negative page-number labels are never hit. Right and bottom edges lie outside: left 480
    // and width 1095 cover x from 480 up to, but not including, 1575.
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
    // Qt delivers the first press of a double click to mousePressEvent, so markLabel has normally
    // run with false before it runs here with true.
    if (auto i = labelAt(e->pos()))
        m_form->markLabel(*i, true);
    QWidget::mouseDoubleClickEvent(e);
}

}  // namespace graphic
