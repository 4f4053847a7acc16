#pragma once
// The figure box of the bill heads and charges: a two-decimal number box
// that takes no figure below zero.
#include "controls/zuTextBox.h"

namespace billing {

class HeadFigureBox : public controls::zuTextBox {
    Q_OBJECT
public:
    explicit HeadFigureBox(QWidget* parent = nullptr);
};

} // namespace billing
