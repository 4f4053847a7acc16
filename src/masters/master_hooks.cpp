/*
 * Answers what a master form asks around its actions and whether a code is still unused. The
 * form's tag picks the handler: some item tags go straight to the item callbacks, others to a
 * callback found by name or to a default answer. runGridMasterHookEx keeps a raised error apart
 * from a refusal, and runGridMasterHook folds both into one text.
 */
#include "masters/master_hooks.h"

#include "common/dataaccess.h"
#include "masters/callbacks.h"
#include "masters/item_callbacks.h"
#include "platform/vb/VbError.h"
#include "platform/ui/FormRuntime.h"

#include <QObject>

namespace first {

HookAnswer runGridMasterHookEx(QObject* form, const QString& action)
{
    HookAnswer a;
    const QString tag = form ? ui::tag(form) : QString();
    if (tag.trimmed().compare(QLatin1String("ITEMSTORE"), Qt::CaseInsensitive) == 0) {
        if (action.trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0) {
            try {
                a.verdict = saveStoreItem(form);
            } catch (const vb::Error& e) {
                a.failed = true;
                a.error = e.description();
            } catch (const std::exception& e) {
                a.failed = true;
                a.error = QString::fromLocal8Bit(e.what());
            }
        }
        // Other actions on this tag return here with the default "C" and look up no callback.
        return a;
    }
    // Action "OK " on a form tagged "PGROUP" gives chkOKPGROUP. An outcome other than Done or
    // Failed leaves the default verdict.
    const QString name = QStringLiteral("chk") + action.trimmed() + tag.trimmed();
    const masters::CallResult r = masters::callByName(name, {masters::objectArg(form), QVariant()});
    if (r.outcome == masters::CallResult::Done)
        a.verdict = r.value.toString();
    else if (r.outcome == masters::CallResult::Failed) {
        a.failed = true;
        a.error = r.error;
    }
    return a;
}

bool askBeforeGridMasterSave(QObject* form)
{
    const QString tag = form ? ui::tag(form).trimmed() : QString();
    if (tag.compare(QLatin1String("ITEMSTORE"), Qt::CaseInsensitive) == 0)
        return askBeforeItemSave(form, QStringLiteral("MediMast"));
    if (tag.compare(QLatin1String("ITEM"), Qt::CaseInsensitive) == 0)
        return askBeforeItemSave(form, QStringLiteral("item"));
    return true;
}

QString runGridMasterHook(QObject* form, const QString& action)
{
    const HookAnswer a = runGridMasterHookEx(form, action);
    return a.failed ? QStringLiteral("C") : a.verdict;
}

QString emptyGridHook(QObject*)
{
    return {};
}

bool isCodeFreeInMasters(const QString& code)
{
    if (code.trimmed().isEmpty())
        return false;
    bool free = true;
    for (const char* table : {"PACKMAST", "ROOMMAST", "SERVICE", "MEDIMAST", "Gsmast", "Consmast"}) {
        // A fresh copy for each table, so no lookup can alter what the next one sees. The loop
        // runs on after a hit, so an error in a later table is still raised.
        QString value = code;
        if (!common::isValueAbsent(QStringLiteral("S"), value, QStringLiteral("Code"), QString::fromLatin1(table)))
            free = false;
    }
    return free;
}

} // namespace first
