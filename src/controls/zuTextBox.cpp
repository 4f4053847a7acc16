#include "controls/zuTextBox.h"

#include "common/text.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/Rounding.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace controls {

zuTextBox::zuTextBox(QWidget* parent)
    : QLineEdit(parent)
{
    ui::setOwnCheck(this, [this] {
        // A box of whole numbers keeps a typed point, so "2.5" is never read as 25.
        if (!m_numeric || m_decimals > 0 || !text().contains(QLatin1Char('.')))
            return QString();
        const double v = value();
        return v == double(qint64(v)) ? QString() : QStringLiteral("Only a whole number can be entered here");
    });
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
    // With no decimals the point and what follows stay as typed; leaving the
    // box refuses a fraction (the box's own check) rather than dropping the point.
    if (m_decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals);
    else
        pattern += QStringLiteral("(\\.\\d*)?");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double zuTextBox::value() const
{
    return common::toDouble(text());
}

void zuTextBox::setValue(double v)
{
    if (m_numeric)
        setText(vb::fixedText(v, m_decimals));
    else
        setText(QString::number(v, 'g', 15));
}

} // namespace controls
