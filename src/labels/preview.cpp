#include "labels/preview.h"

#include "labels/printrun.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace labels {

namespace {
constexpr int kScreenDpi = 96;
}

newprn::newprn(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("newprn"));
    setWindowTitle(QStringLiteral("Form3"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    button(Command4, "Command4", QStringLiteral("&Previous"));
    button(Command2, "Command2", QStringLiteral("&Next"));
    button(Command1, "Command1", QStringLiteral("P&rint"));
    button(Command5, "Command5", QStringLiteral("Print &All"));
    button(Command3, "Command3", QStringLiteral("&Close"));
    bar->addStretch();
    v->addLayout(bar);
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("sheet"));
    m_page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_page);
    m_scroll->setBackgroundRole(QPalette::Dark);
    v->addWidget(m_scroll, 1);
    resize(900, 680);
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (m_shown + 1 < m_sheets.size())
            showSheet(m_shown + 1);
        else
            ui::dialogs().msgBox(QStringLiteral("This is the last page"));
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (m_shown > 0)
            showSheet(m_shown - 1);
    });
    connect(Command1, &QPushButton::clicked, this, [this] { print(m_shown, m_shown); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        print(0, int(m_sheets.size()) - 1);
        close();
    });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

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
    m_page->adjustSize();
}

void newprn::print(int from, int to)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ui::dialogs().printDialog(&printer))
        return;
    QPainter p;
    if (!p.begin(&printer)) {
        ui::dialogs().msgBox(QStringLiteral("The printer cannot be used"));
        return;
    }
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        const QImage& img = m_sheets[i];
        const double scale = printer.logicalDpiX() / double(kScreenDpi);
        p.drawImage(QRectF(0, 0, img.width() * scale, img.height() * scale), img);
    }
    p.end();
}

bool newprn::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageDown:
        Command2->click();
        return true;
    case Qt::Key_PageUp:
        Command4->click();
        return true;
    default:
        return ui::VqForm::formKeyDown(e);
    }
}

void showLabelPreview(const LabelLayout& layout, db::Recordset& data, int strow, int stcol, int perRecord)
{
    auto* w = new newprn();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setSheets(layout, data, strow, stcol, perRecord);
    w->QWidget::show();
}

} // namespace labels
