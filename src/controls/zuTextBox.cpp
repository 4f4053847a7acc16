#include "controls/zuTextBox.h"

#include "common/text.h"

#include "platform/ui/FigureBox.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/Rounding.h"

#include <QFocusEvent>

#include <stdexcept>

namespace controls {

zuTextBox::zuTextBox(QWidget* parent)
    : QLineEdit(parent)
{
    ui::setOwnCheck(this, [this] { return ownCheck(); });
}

void zuTextBox::setNumeric(bool on, int decimals, bool allowNegative)
{
    m_numeric = on;
    m_decimals = decimals < 0 ? 0 : decimals;
    m_allowNegative = allowNegative;
    ui::setFigureBox(this, on);
    setAlignment(on ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    applyValidator();
}

void zuTextBox::applyValidator()
{
    // No key is dropped as it comes: a dropped minus or letter would leave
    // another figure than the one typed ("-5" as 5, "1e3" as 13). The text
    // is checked whole when the box is left.
    setValidator(nullptr);
}

QString zuTextBox::ownCheck()
{
    if (!m_numeric)
        return QString();
    // Holding no digit, the box takes its figure back: nothing was typed.
    if (ui::holdsNoFigure(text())) {
        setText(m_entryFigure);
        return QString();
    }
    // A figure left as it was shown (a rate of more decimals than the box
    // takes, "1,250.00") is the cell's own: nothing typed to refuse.
    if (text() == m_entryFigure)
        return QString();
    // Refused, the box keeps what was typed, to be corrected; the cell or
    // the form keeps its figure until the box is left with one.
    return ui::figureRefusal(text(), m_decimals, m_allowNegative);
}

void zuTextBox::focusInEvent(QFocusEvent* event)
{
    // A box over a grid cell is given the cell's figure as it opens. A text
    // typed and refused is not what the box held as the cursor came back
    // (a message box gives it back): the figure held before stays its own,
    // so leaving again or a save key refuses it again.
    const bool refusedTyping
        = m_numeric && isModified() && !ui::figureRefusal(text(), m_decimals, m_allowNegative).isEmpty();
    if (!ui::isCellEditor(this) && !refusedTyping && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason)
        m_entryFigure = text();
    QLineEdit::focusInEvent(event);
}

void zuTextBox::requireNumeric() const
{
    // A box that checks no figure as it is left would pass any text as 0.
    if (!m_numeric)
        throw std::logic_error("a number read from the box '" + objectName().toStdString()
                               + "', which takes no figure: it is to be set numeric");
}

double zuTextBox::value() const
{
    requireNumeric();
    // Read as the box's check reads it: a pasted "7\n" is 7.
    return ui::typedFigure(text()).value_or(0.0);
}

double zuTextBox::keptValue() const
{
    requireNumeric();
    if (isModified() && !ui::figureRefusal(text(), m_decimals, m_allowNegative).isEmpty())
        return ui::typedFigure(m_entryFigure).value_or(0.0);
    return value();
}

void zuTextBox::setValue(double v)
{
    if (m_numeric)
        setText(vb::fixedText(v, m_decimals));
    else
        setText(QString::number(v, 'g', 15));
}

double figureIn(const QLineEdit* box)
{
    if (!box)
        return 0.0;
    // A zuTextBox the program writes and nobody types in (a total shown in
    // one) holds the program's own figure.
    auto* figure = qobject_cast<const zuTextBox*>(box);
    if (figure && (figure->numeric() || !figure->isReadOnly()))
        return figure->keptValue();
    return common::toDouble(box->text());
}

} // namespace controls
