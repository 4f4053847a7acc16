#include "admin/tuning/register_tuning.h"

#include "admin/tuning/frmVqStoreSysTun.h"
#include "admin/tuning/frmbillsset.h"
#include "admin/tuning/frmtunsettings.h"
#include "admin/tuning/systune.h"
#include "common/dataaccess.h"
#include "common/settings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "startup/tuning.h"

#include <QStringList>

namespace tuning {

namespace {

template <class Form>
void addForm(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}

// The tuning grid over rows its opener keeps open, shown modally.
void showTuningGrid(db::Recordset& rows)
{
    systune grid;
    grid.rsx = &rows;
    grid.prepare();
    ui::dialogs().showModal(&grid);
}

} // namespace

void registerTuningForms()
{
    addForm<systune>("systune");
    addForm<frmVqStoreSysTun>("frmVqStoreSysTun");
    addForm<frmbillsset>("frmbillsset");
    addForm<frmdistune>("frmdistune");
    addForm<frmtunsettings>("frmtunsettings");
    // A code systun holds twice: the manager is asked whether to keep only
    // the row in use.
    common::setRepeatedTuningHandler([](const common::syprop& kept) {
        const ui::MsgResult answer = ui::dialogs().msgBox(
            QStringLiteral("The following code is repeated in System Tunning (") + kept.varname
                + QStringLiteral("). Do you want to reset."),
            ui::MsgButtons::YesNo);
        if (answer == ui::MsgResult::Yes)
            common::keepOnlyTuningRow(kept);
    });
    first::setTuningListOpener(showTuningGrid);
    // General tuning from the menu: the store's rows, updatable, in the grid,
    // by code: a server gives rows just written last unless told an order.
    ui::callbackRegistry().add(QStringLiteral("tuning.showGeneralTuning"), [](const QVariantList&) -> QVariant {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select code,descr,value from storesystun order by code"),
                              db::CursorType::Keyset, db::LockType::Optimistic);
        showTuningGrid(rs);
        rs.close();
        return {};
    });
    // The menu's tuning grid reloads the settings through it when the grid closes.
    if (!ui::callbackRegistry().contains(QStringLiteral("first.reloadSystemTuning")))
        ui::callbackRegistry().add(QStringLiteral("first.reloadSystemTuning"), [](const QVariantList&) -> QVariant {
            first::reloadSystemTuning();
            return {};
        });
    // The bill forms' settings button: the hub over the keys the form read.
    ui::callbackRegistry().add(QStringLiteral("cmnform.showBillSettings"), [](const QVariantList& args) -> QVariant {
        auto* hub = new frmbillsset;
        hub->tunvars = args.value(0).toStringList();
        hub->show();
        return {};
    });
}

} // namespace tuning
