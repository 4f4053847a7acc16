#pragma once
// The reads of a store document window that key sequences share: its lines
// are the rows with a code, each read as the cells shown, and a code's list
// is answered by keys (Enter or Esc, as the step drew).
#include "KeySequences.h"
#include "Keyboard.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "platform/ui/ScriptedDialogs.h"

#include <functional>

namespace storedoctest {

// The grid a sequence drives and its code, quantity, rate and amount columns.
inline void useStoreDocGrid(vqtest::SequenceWindow& w, ui::FlexGrid* g)
{
    using storedocs::frmStoreDoc;
    w.grid = g;
    w.codeCol = frmStoreDoc::cCode;
    w.qtyCol = frmStoreDoc::cQty;
    w.rateCol = frmStoreDoc::cRate;
    w.amountCol = frmStoreDoc::cAmt;
}

inline void fillStoreDocLines(vqtest::SequenceWindow& w, std::function<storedocs::frmStoreDoc*()> form,
                              ui::ScriptedDialogs& script)
{
    using storedocs::frmStoreDoc;
    w.lineRows = [form] {
        QList<int> rows;
        ui::FlexGrid* g = form()->grid();
        for (int r = 1; r < g->rows(); ++r)
            if (!g->textMatrix(r, frmStoreDoc::cCode).trimmed().isEmpty())
                rows << r;
        return rows;
    };
    w.lineCells = [form](int row) { return vqtest::shownCells(form()->grid(), row); };
    w.codeTexts = {"N", "ZZ"};
    w.answerNextList = [&w, &script](bool) {
        vqtest::Keyboard::answerByKeys(script, "lISTfORM",
                                       [&w] { vqtest::Keyboard::press(w.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
    };
}

} // namespace storedoctest
