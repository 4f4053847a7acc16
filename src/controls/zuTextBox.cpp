#include "controls/zuTextBox.h"

#include "common/text.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace controls {

zuTextBox::zuTextBox(QWidget* parent)
    : QLineEdit(parent)
{
}

void zuTextBox::setNumeric(bool on, int decimals, bool allowNegative)
{
    m_numeric = on;
    m_decimals = decimals < 0 ? 0 : decimals;
    m_allowNegative = allowNegative;
    setAlignment(on ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    applyValidator();
}

void zuTextBox::applyValidator()
{
    if (!m_numeric) {
        setValidator(nullptr);
        return;
    }
    QString pattern = m_allowNegative ? QStringLiteral("-?\\d*") : QStringLiteral("\\d*");
    if (m_decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double zuTextBox::value() const
{
    return common::toDouble(text());
}

void zuTextBox::setValue(double v)
{
    if (m_numeric)
        setText(QString::number(v, 'f', m_decimals));
    else
        setText(QString::number(v, 'g', 15));
}

} // namespace controls
