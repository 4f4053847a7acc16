/*
 * Adds to the common search dialog the commands that save and reset the grid's column widths, and
 * applies the saved widths after a search. Both commands end in saveLayout, so a reset also
 * replaces what was stored. The query runs on the caller's connection, with connectionOr choosing
 * when there is none.
 */
#include "patient/search/PatientSearchDialog.h"

#include "common/dataaccess.h"
#include "common/layoutmemory.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Named.h"

#include <QPushButton>

namespace vqCOMMON {

PatientSearchDialog::PatientSearchDialog(QWidget* parent)
    : SearchDialogBase(parent)
{
    showCancel = true;
    auto* save = ui::named(new QPushButton(QStringLiteral("Save Layout")), "Label12");
    auto* reset = ui::named(new QPushButton(QStringLiteral("Reset Layout")), "Label13");
    addButton(save);
    addButton(reset);
    connect(save, &QPushButton::clicked, this, [this] {
        saveLayout();
        ui::dialogs().msgBox(QStringLiteral("Layout Saved"));
    });
    connect(reset, &QPushButton::clicked, this, &PatientSearchDialog::resetLayout);
    ui::setTag(grid(), QString::fromLatin1(kPatientSearchGridTag));
}

void PatientSearchDialog::saveLayout()
{
    common::saveGridWidths(this);
}

void PatientSearchDialog::resetLayout()
{
    // The defaults must be in the grid before saving, since saveLayout stores whatever widths it
    // finds there.
    LoadGrid();
    saveLayout();
    ui::dialogs().msgBox(QStringLiteral("Layout Reset"));
}

db::Connection& PatientSearchDialog::searchConnection() const
{
    return common::connectionOr(callerConnection());
}

void PatientSearchDialog::afterSearch()
{
    common::loadGridWidths(this);
}

} // namespace vqCOMMON
