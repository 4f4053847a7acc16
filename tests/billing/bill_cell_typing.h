#pragma once
// Typing into a cell of a bill-engine grid as a clerk does: the cursor on the
// cell, Enter opens its editor, the text typed over, Enter.
#include "Keyboard.h"

#include "billing/Bills.h"
#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

namespace billtest {

// False when the cell check kept the editor open.
inline bool typeIntoCell(billing::Bills& b, int row, const QString& field, const QString& text)
{
    b.MSHFlexGrid1->setRow(row);
    b.MSHFlexGrid1->setCol(b.gridCol(field));
    if (!b.MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()))
        b.runtime().setFocusUnchecked(b.MSHFlexGrid1);
    vqtest::Keyboard::enter();
    QWidget* e = b.visibleEditor();
    if (!e || vqtest::Keyboard::focused() != e) {
        ADD_FAILURE() << "no editor with the focus for " << field.toStdString() << " at "
                      << vqtest::Keyboard::focusPath().toStdString();
        return false;
    }
    vqtest::Keyboard::press(Qt::Key_Home);
    vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    vqtest::Keyboard::type(text);
    vqtest::Keyboard::enter();
    return !b.visibleEditor();
}

} // namespace billtest
