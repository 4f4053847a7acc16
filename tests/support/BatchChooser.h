#pragma once
// The batch chooser (frmBatchDet) answered as a clerk answers it: the row
// of the named batch made current, then OK.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDialog>
#include <QPushButton>

namespace vqtest {

inline void answerBatchChooser(ui::ScriptedDialogs& script, const QString& batch)
{
    script.onModal(QStringLiteral("frmBatchDet"), [batch](QDialog* d) {
        auto* g = d->findChild<ui::FlexGrid*>("fg1");
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0).trimmed() == batch)
                g->setRowCol(r, 0);
        d->findChild<QPushButton*>("cmdOK")->click();
        return int(d->result());
    });
}

} // namespace vqtest
