#pragma once
// Hooks of the start-up module that serve the master screens.
#include <QString>

class QObject;

namespace first {

struct HookAnswer {
    QString verdict = QStringLiteral("C");
    bool failed = false;     // the callback raised an error
    QString error;           // its description
};

// The action hook: calls "chk"+action+tag (trimmed) on gCommFunc with
// {form, empty}. A missing callback answers "C"; the verdict is the answer as text.
// The ITEMSTORE master's "OK" runs the store item save instead.
HookAnswer runGridMasterHookEx(QObject* form, const QString& action);
// The questions a master's save needs, asked before its transaction opens
// (the item masters' blank code and barcode series); false: no save.
bool askBeforeGridMasterSave(QObject* form);
// As above, the verdict only; a failing callback gives "C".
QString runGridMasterHook(QObject* form, const QString& action);
// Called before the detail grid is filled; does nothing.
QString emptyGridHook(QObject* form);
// True when the code is not blank and none of PACKMAST, ROOMMAST, SERVICE,
// MEDIMAST, Gsmast, Consmast has it in column Code. Database errors are raised.
bool isCodeFreeInMasters(const QString& code);

} // namespace first
