/*
 * Fills a form's controls from the cached settings and writes them back through one shared save
 * routine. The two save functions differ just in the writer they pass to it, one for each table.
 * That routine gathers the values, writes them inside a transaction and tells the user the outcome
 * itself.
 */
#include "admin/tuning/tagsettings.h"

#include "common/globals.h"
#include "common/refusal.h"
#include "common/settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SettingsBinding.h"
#include "platform/vb/VbError.h"
#include "startup/tuning.h"

#include <functional>

namespace tuning {

namespace {

bool saveAll(QWidget* form, const std::function<void(const QString&, const QString&)>& write)
{
    const QList<ui::SettingValue> values = ui::collectSettings(form);
    try {
        // An exception destroys tx before the catch block runs, so the reload there starts after
        // the transaction has ended.
        db::Transaction tx(*gDbConnection);
        for (const ui::SettingValue& v : values)
            write(v.key, v.value);
        tx.commit();
    } catch (const vb::Error& e) {
        // The cache took the values as they were written: back to the table.
        try {
            first::reloadSystemTuning();
        } catch (const vb::Error&) {
        }
        // An error of the reload is swallowed above, so this message tells of the write that
        // failed.
        ui::dialogs().msgBox(common::failureText(e), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    first::reloadSystemTuning();
    ui::dialogs().msgBox(QStringLiteral("Entries Saved"));
    return true;
}

} // namespace

void showTaggedSettings(QWidget* form)
{
    ui::showSettings(
        form,
        [](const QString& key) -> std::optional<QString> {
            if (const common::syprop* rec = gSettings.find(key))
                return rec->varval;
            // No value means an unknown key, unlike a key whose value is empty.
            return std::nullopt;
        },
        [](const QString& v) { return common::isYes(v); });
}

bool saveTaggedSettings(QWidget* form)
{
    return saveAll(form, [](const QString& key, const QString& value) { first::saveTuningValue(key, value); });
}

bool saveTaggedBaseSettings(QWidget* form)
{
    return saveAll(form, [](const QString& key, const QString& value) { common::setTuningValue(key, value); });
}

} // namespace tuning
