/*
 * Lays out a copy of the document once, when the widget is built, and keeps the resulting pages.
 * Buttons, keys and the zoom box all lead to showPage, which holds the page number in range and
 * draws that page afresh into the label inside the scroll area. Page Up and Page Down arrive at
 * pageKey either through the widget's own key handler or through the event filter on the scroll
 * area.
 */
#include "platform/reportdoc/ReportViewer.h"

#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace reportdoc {

ReportViewer::ReportViewer(const ReportDocument& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Report") : doc.title);
    m_pages = m_doc.layout();
    auto* top = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text, auto fn) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, fn);
        top->addWidget(b);
    };
    button(QStringLiteral("cmdFirst"), QStringLiteral("|<"), [this] { showPage(0); });
    // At the first page this passes -1, which showPage brings back to 0.
    button(QStringLiteral("cmdPrev"), QStringLiteral("<"), [this] { showPage(m_page - 1); });
    button(QStringLiteral("cmdNext"), QStringLiteral(">"), [this] { showPage(m_page + 1); });
    button(QStringLiteral("cmdLast"), QStringLiteral(">|"), [this] { showPage(pageCount() - 1); });
    auto* zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {50, 75, 100, 150, 200})
        zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    // Set before the connect below: a change signal at this point would reach showPage while
    // m_image and m_status are still null. Index 2 is 100, the value m_zoom starts with.
    zoomBox->setCurrentIndex(2);
    connect(zoomBox, &QComboBox::currentIndexChanged, this, [this, zoomBox](int) { setZoom(zoomBox->currentData().toInt()); });
    top->addWidget(zoomBox);
    button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), [this] { printDocument(); });
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblPage"));
    top->addWidget(m_status);
    top->addStretch();
    m_scroll = new QScrollArea(this);
    m_image = new QLabel;
    m_scroll->setWidget(m_image);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_scroll);
    // The scroll area would take Page Down for itself and stop at the page's foot.
    m_scroll->installEventFilter(this);
    // Comes last because it writes to m_image and m_status.
    showPage(0);
}

void ReportViewer::pageKey(bool down)
{
    // A page that fits whole has equal minimum and maximum, so both scroll tests fail and the key
    // turns the page at once.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (down && bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
    } else if (!down && bar->value() > bar->minimum()) {
        bar->setValue(bar->value() - bar->pageStep());
    } else if (down && m_page + 1 < pageCount()) {
        showPage(m_page + 1);
        bar->setValue(bar->minimum());
    } else if (!down && m_page > 0) {
        showPage(m_page - 1);
        // Going back lands at the foot of the previous page, so reading upwards carries on without
        // a gap.
        bar->setValue(bar->maximum());
    }
}

void ReportViewer::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    switch (e->key()) {
    case Qt::Key_PageDown: pageKey(true); return;
    case Qt::Key_PageUp: pageKey(false); return;
    case Qt::Key_Home:
        if (ctrl) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            showPage(pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_Escape:
        window()->close();
        return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_PageDown || k == Qt::Key_PageUp) {
            pageKey(k == Qt::Key_PageDown);
            // True keeps the scroll area from handling the key as well, which would scroll a
            // second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QImage ReportViewer::pageImage(int index) const
{
    // 1440 twips and, at 100 percent, 96 pixels make an inch: an A4 width of 11906 twips gives 793
    // pixels.
    const double scale = 96.0 / 1440.0 * m_zoom / 100.0;
    QImage img(int(m_doc.pageWidth * scale), int(m_doc.pageHeight * scale), QImage::Format_RGB32);
    img.fill(Qt::white);
    // An index out of range yields a blank white page of the usual size.
    if (index >= 0 && index < pageCount()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        ReportDocument::render(p, m_pages[size_t(index)], scale);
    }
    return img;
}

void ReportViewer::showPage(int index)
{
    // Without pages the clamp below would get an upper bound of -1 under a lower one of 0, which
    // is undefined.
    if (pageCount() == 0)
        return;
    m_page = std::clamp(index, 0, pageCount() - 1);
    m_image->setPixmap(QPixmap::fromImage(pageImage(m_page)));
    m_image->adjustSize();
    m_status->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
}

void ReportViewer::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    showPage(m_page);
}

void ReportViewer::printDocument()
{
    QPrinter printer;
    // Prints from the document, so the zoom has no effect on paper.
    if (ui::dialogs().printDialog(&printer))
        m_doc.print(printer);
}

}  // namespace reportdoc
