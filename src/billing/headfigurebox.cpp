#include "billing/headfigurebox.h"

#include "platform/ui/FigureBox.h"

namespace billing {

HeadFigureBox::HeadFigureBox(QWidget* parent) : controls::zuTextBox(parent)
{
    setNumeric(true, 2, false);
}

void HeadFigureBox::focusInEvent(QFocusEvent* event)
{
    // Typed and refused, the text is not what the box held as the cursor
    // came in: the figure it held before stays its own.
    const bool refusedTyping = isModified() && !ui::figureRefusal(text(), decimals(), allowsNegative()).isEmpty();
    const QString held = entryFigure();
    controls::zuTextBox::focusInEvent(event);
    if (refusedTyping)
        setEntryFigure(held);
}

} // namespace billing
