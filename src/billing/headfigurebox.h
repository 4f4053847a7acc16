#pragma once
// The figure box of the bill heads and charges: a two-decimal number box
// that takes no figure below zero. A text it refused stays refused when
// the cursor is given back to it, so leaving it again, or a save key
// pressed in it, refuses it again rather than taking it as the box's figure.
#include "controls/zuTextBox.h"

namespace billing {

class HeadFigureBox : public controls::zuTextBox {
    Q_OBJECT
public:
    explicit HeadFigureBox(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace billing
