/*
 * The constructor alone sets the number rules; nothing else is overridden.
 */
#include "billing/headfigurebox.h"

namespace billing {

HeadFigureBox::HeadFigureBox(QWidget* parent) : controls::zuTextBox(parent)
{
    setNumeric(true, 2, false);
}

} // namespace billing
