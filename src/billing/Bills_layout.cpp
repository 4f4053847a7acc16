// The Other Information page of the bill form: one row of controls per bill
// head and the optional header frames, placed top to bottom in two columns
// (positions kept in twips), the tab order of what is placed, and the focus
// when the page changes.
#include "billing/Bills.h"

#include "common/text.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"

#include <QComboBox>
#include <algorithm>
#include <QGroupBox>
#include <QPushButton>
#include <QDateEdit>
#include <QRadioButton>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QBoxLayout>
#include <QTabWidget>

namespace billing {

namespace {
constexpr int kPageWidth = 11775;
constexpr int kPageHeight = 5295;
constexpr int kRowHeight = 315;
constexpr int kLabelHeight = 375;   // what a caption has when it is placed
constexpr int kFrameHeight = 1575;
constexpr int kFinalFrameHeight = 615;
// Fifteen twips make one pixel at 96 dots per inch: the page width of 11775 becomes 785 pixels and
// a row of 315 becomes 21.
constexpr double kPixelsPerTwip = 1.0 / 15;
} // namespace

void Bills::buildTabs()
{
    tab1 = new QTabWidget(this);
    tab1->setObjectName(QStringLiteral("tab1"));
    // The grid leaves the form's own layout before it becomes a page of the tab widget, which then
    // manages its place and size. The tab widget goes in at index 1 with the stretch, so the form
    // must have a box layout by then.
    layout()->removeWidget(MSHFlexGrid1);
    tab1->addTab(MSHFlexGrid1, QStringLiteral("&Items"));
    m_headArea = new QWidget(tab1);
    m_headArea->setObjectName(QStringLiteral("billHeads"));
    m_headArea->setMinimumSize(int(kPageWidth * kPixelsPerTwip), int(kPageHeight * kPixelsPerTwip));
    // The page scrolls rather than making the window taller than a small screen.
    auto* headScroll = new QScrollArea(tab1);
    headScroll->setObjectName(QStringLiteral("billHeadsScroll"));
    headScroll->setFrameShape(QFrame::NoFrame);
    headScroll->setWidgetResizable(true);
    headScroll->setWidget(m_headArea);
    tab1->addTab(headScroll, QStringLiteral("&Other Information"));
    static_cast<QBoxLayout*>(layout())->insertWidget(1, tab1, 1);
    // Connected last, because adding the first page to an empty tab widget already emits
    // currentChanged, and tab1_Click should not run while the pages are being built.
    connect(tab1, &QTabWidget::currentChanged, this, [this](int page) { tab1_Click(page); });
}

QRect Bills::twipRect(const QWidget* w) const
{
    return m_twips.value(w);
}

// The twip rectangle is kept beside the pixel geometry, which is cut to whole pixels. Later
// placing and measuring start from the twips, so the cut fractions do not add up.
void Bills::placeTwips(QWidget* w, double left, double top, int width, int height)
{
    m_twips.insert(w, QRect(int(left), int(top), width, height));
    w->setGeometry(int(left * kPixelsPerTwip), int(top * kPixelsPerTwip), int(width * kPixelsPerTwip),
                   int(height * kPixelsPerTwip));
    w->setVisible(true);
}

// Stacks w below the last control with a gap of 20: a height of 375 at top 400 puts the next one
// at 795. What would pass the page height starts the right half at top 400 instead. The width
// comes from m_twips, so a frame has to be entered there first.
void Bills::addpfld(QWidget* w, int height)
{
    if (nexttop + height + 20 > kPageHeight) {
        headleft = kPageWidth / 2.0;
        nexttop = 400;
    }
    headtop = nexttop;
    nexttop = headtop + height + 20;
    placeTwips(w, headleft, headtop, m_twips.value(w).width(), height);
}

// The tab chain and firsthead point to the deleted boxes, so they are emptied along with the list.
// The header frames are not in m_headWidgets and survive to be placed again.
void Bills::clearHeadPage()
{
    for (QWidget* w : std::as_const(m_headWidgets))
        delete w;
    m_headWidgets.clear();
    m_twips.clear();
    m_tabChain.clear();
    firsthead = nullptr;
    headleft = 240;
    nexttop = 400;
    headtop = 400;
}

// Type C gets one text box, type N an amount box with a percentage box before it if perc is Y, and
// other types just the caption. Boxes join the tab chain from left to right.
void Bills::placeHeadRow(billhd& h, bool headerHead)
{
    auto* label = new QLabel((h.isReqd ? QStringLiteral("*") : QString()) + h.nam, m_headArea);
    label->setObjectName(QStringLiteral("lbbhead1"));
    m_headWidgets << label;
    addpfld(label, kLabelHeight);
    // addpfld has just advanced the page by the caption height, 375 and the gap of 20, but knew no
    // width for the new label. This second call sets its real size in the same spot, so rows stay
    // 395 apart.
    placeTwips(label, headleft, headtop, 1815, kRowHeight);
    QList<QLineEdit*> inputs;
    if (h.typ == QLatin1String("C")) {
        QLineEdit* v = makeBox(QStringLiteral("Txbhead1"), m_headArea);
        ui::setTag(v, h.code);
        placeTwips(v, headleft + 2100, headtop, 2295, kRowHeight);
        h.cntVal = v;
        inputs << v;
        // A text head's callbacks are routines of this form, by name.
        onGotFocus(v, [this, v] { runHeadRoutine(v, false); });
        onValidate(v, [this, v](bool&) { runHeadRoutine(v, true); });
    } else if (h.typ == QLatin1String("N")) {
        if (h.perc == QLatin1String("Y")) {
            auto* sign = new QLabel(QStringLiteral("%"), m_headArea);
            sign->setObjectName(QStringLiteral("lbbhead1"));
            m_headWidgets << sign;
            placeTwips(sign, headleft + 2100, headtop, 1815, kRowHeight);
            QLineEdit* p = makeFigureBox(QStringLiteral("zubhead1"), m_headArea);
            // Both boxes of a percentage head carry its code, and the prefix tells this one from
            // the amount box.
            ui::setTag(p, QStringLiteral("%`") + h.code);
            p->setText(QStringLiteral("0.00"));
            placeTwips(p, headleft + 2400, headtop, 1335, kRowHeight);
            h.cntPerc.assignControl(p);
            inputs << p;
            onGotFocus(p, [this, p] { zubhead1_GotFocus(p); });
            onLostFocus(p, [this, p] { zubhead1_LostFocus(p); });
        }
        QLineEdit* v = makeFigureBox(QStringLiteral("zubhead1"), m_headArea);
        ui::setTag(v, h.code);
        v->setText(QStringLiteral("0.00"));
        placeTwips(v, headleft + 4100, headtop, 1335, kRowHeight);
        h.cntVal = v;
        inputs << v;
        onGotFocus(v, [this, v] { zubhead1_GotFocus(v); });
        onLostFocus(v, [this, v] { zubhead1_LostFocus(v); });
    }
    for (QLineEdit* e : inputs) {
        m_headWidgets << e;
        m_tabChain << e;
    }
    if (headerHead && !firsthead && !inputs.isEmpty())
        firsthead = inputs.first();
}

void Bills::placeHeaderFrames()
{
    auto place = [this](QWidget* frame, const QList<QWidget*>& fields, int height = kFrameHeight) {
        placeFrame(frame, fields, height);
    };
    m_placedFrames.clear();
    // All six are hidden first, since placing a frame shows it again. A frame whose setting is off
    // thus stays hidden even if it was shown before.
    for (QWidget* f : {frmexduty, stform, frameorder, Frameothedetails, framechallan, fRMmODEOFPAYMENT})
        f->setVisible(false);
    auto asked = [this](const char* key) {
        return setting(QString::fromLatin1(key), QString(), false).trimmed().toUpper() == QLatin1String("Y");
    };
    if (syisexdtl)
        place(frmexduty, {texdutyon, texdutyrate, texdutyamt, teducessrate, teducessamt});
    if (staxreq)
        place(stform, {tsaletaxcatg, tagform, tstaxperc, tstaxamt});
    if (asked("syisaskord"))
        place(frameorder, QList<QWidget*>{torder, todate}, 615);
    if (flag(QStringLiteral("sytransdetl")))
        place(Frameothedetails, QList<QWidget*>{tpvtmark, ttransport, tgirno, tgdate, twt, tvehicle}, 1095);
    if (asked("syisaskchl"))
        place(framechallan, QList<QWidget*>{tchallan, tchdate}, 615);
    if (flag(QStringLiteral("syispaymd")))
        place(fRMmODEOFPAYMENT, QList<QWidget*>{tcash, tcredit}, 615);
    placeOwnFrames();
}

// fields must not be empty, as its first entry may become firsthead. setParent hides a widget, and
// the placing in addpfld makes it visible again. The size goes into m_twips beforehand because
// addpfld reads the width there.
void Bills::placeFrame(QWidget* frame, const QList<QWidget*>& fields, int heightTwips)
{
    if (!firsthead)
        firsthead = fields.first();
    frame->setParent(m_headArea);
    m_twips.insert(frame, QRect(0, 0, 5500, heightTwips));
    addpfld(frame, heightTwips);
    m_tabChain << fields;
    m_placedFrames.insert(frame);
}

// The fields are taken out before the anchor's position is looked up, as removing them can shift
// it. With the chain A B C D, anchor A and fields D and B, the result is A D B C. The anchor
// itself must not be among the fields. An anchor outside the chain changes nothing.
void Bills::tabAfter(QWidget* anchor, const QList<QWidget*>& fields)
{
    if (!m_tabChain.contains(anchor))
        return;
    for (QWidget* w : fields)
        m_tabChain.removeAll(w);
    qsizetype at = m_tabChain.indexOf(anchor) + 1;
    for (QWidget* w : fields)
        m_tabChain.insert(at++, w);
}

void Bills::startHeadColumn()
{
    headleft = kPageWidth / 2.0;
    nexttop = 400;
}

void Bills::showWholeHeadPage()
{
    int bottom = 0;
    for (auto it = m_twips.cbegin(); it != m_twips.cend(); ++it)
        if (m_placedFrames.contains(it.key()))
            bottom = std::max(bottom, it.value().bottom() + 1);
    if (auto* scroll = tab1->findChild<QScrollArea*>(QStringLiteral("billHeadsScroll")))
        scroll->setMinimumHeight(int((bottom + 120) * kPixelsPerTwip));
}

// Last on the page: the final amount, then Save, Save and Preview and Delete
// in the tab order.
void Bills::placeFinalAmount()
{
    // With the setting off, the method ends here, and neither the amount nor the buttons below are
    // added to the tab chain.
    if (!flag(QStringLiteral("syipfinal"))) {
        FRMfinalbillamt->setVisible(false);
        return;
    }
    FRMfinalbillamt->setParent(m_headArea);
    m_twips.insert(FRMfinalbillamt, QRect(0, 0, 5500, kFinalFrameHeight));
    addpfld(FRMfinalbillamt, kFinalFrameHeight);
    m_tabChain << zulfinalamt << Command1 << saveprint << cmddel;
}

void Bills::fixTabOrder()
{
    // Tab walks the boxes the page shows; a frame's box the bill shows in
    // its header (the tax category, the tax and excise amounts) keeps the
    // header's order, so Tab never leaves the page half-way through it.
    QList<QWidget*> chain;
    // Buttons pass even when they stand outside the page, so Save and its neighbours can follow
    // the last box.
    for (QWidget* w : std::as_const(m_tabChain))
        if (m_headArea->isAncestorOf(w) || qobject_cast<QAbstractButton*>(w))
            chain << w;
    // Each call places one widget directly after another, so the pairs have to be linked from the
    // front of the chain to its end.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QList<QWidget*> Bills::headTabOrder() const
{
    return m_tabChain;
}

// Does nothing while the form is loading. Going to the items puts the cursor on the first line
// under the heading row; leaving them hides the last rates frame. firsthead is tested again inside
// the queued call because clearHeadPage may have reset it in the meantime.
void Bills::tab1_Click(int page)
{
    if (loading)
        return;
    if (page == 0) {
        MSHFlexGrid1->setCol(syisrqsno ? 1 : 0);
        if (MSHFlexGrid1->rows() > 1)
            MSHFlexGrid1->setRow(1);
        setFocusTo(MSHFlexGrid1);
    } else {
        if (FRMADDINFO)
            FRMADDINFO->hide();
        // Queued: the page switch itself moves the focus off the hidden grid
        // after this handler has run.
        if (firsthead)
            QMetaObject::invokeMethod(
                this, [this] { if (firsthead) setFocusTo(firsthead); }, Qt::QueuedConnection);
    }
}

} // namespace billing
