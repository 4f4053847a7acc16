#include "prints/text/frmprnbill.h"

#include "common/text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <cmath>

namespace textprint {

frmprnbill::frmprnbill(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmprnbill"));
    setWindowTitle(QStringLiteral("Printing Bill......"));
    auto* lay = new QHBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, b] {
            billformat = b->property("tag").toString();
            accept();
        });
        lay->addWidget(b);
        m_buttons[i] = b;
    }
}

void frmprnbill::loadFormats()
{
    m_loaded = true;
    const int count = int(std::nearbyint(common::toDouble(common::getToken(2, formatstring, QStringLiteral("~")))));
    if (count == 0) {
        billformat.clear();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (count < i + 1)
            break;
        m_buttons[i]->setProperty("tag", common::getToken(3 + 2 * i, formatstring, QStringLiteral("~")));
        m_buttons[i]->setText(common::getToken(4 + 2 * i, formatstring, QStringLiteral("~")));
        m_buttons[i]->show();
    }
}

void frmprnbill::showEvent(QShowEvent* e)
{
    if (!m_loaded)
        loadFormats();
    QDialog::showEvent(e);
}

}  // namespace textprint
