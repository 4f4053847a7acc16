#pragma once
// Callbacks by name. Field checks named in descriptors are looked up first in
// the gGlobalFn library (masters::globalFnRegistry(), empty in this system)
// and then in the gCommFunc library (ui::callbackRegistry()), names compared
// without regard to case.
//
// A callback receives a QVariantList:
//   [0] the form (QObject*, a masters::dbformgrid for the master form),
//   [1] the field's control (QObject*), [2] the parameter text or empty, [3] empty (validate only).
// A validate callback answers a truth value; action hooks ("chk"+action+tag)
// answer one letter: "E", "X", "R" or "C".
#include "platform/ui/Registry.h"

#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace masters {

class dbformgrid;

// The gGlobalFn library (declares no methods; kept for the lookup order).
ui::Registry<ui::Callback>& globalFnRegistry();

// Registers a member of the gCommFunc library.
void registerCallback(const QString& name, ui::Callback fn);

struct CallResult {
    enum Outcome { Done, NotFound, Failed };
    Outcome outcome = NotFound;
    QVariant value;       // the answer when Done
    QString error;        // the error's description when Failed
};
// Calls name on gGlobalFn, then on gCommFunc. Errors raised inside become Failed.
CallResult callByName(const QString& name, const QVariantList& args);

// Splits "name{parameter" into the name and the parameter (tokens 1 and 2 at "{").
void splitCallbackName(const QString& text, QString* name, QString* parameter);

// Argument helpers for callback bodies.
QVariant objectArg(QObject* o);
QObject* objectOf(const QVariant& v);
// The master form of args[0]; throws vb::Error 13 "Type mismatch" when it is not one.
dbformgrid* masterFormOf(const QVariantList& args);
// The code of the record the master form shows, once the user has answered
// Yes to deleting it (the form asks outside the delete's transaction: the
// first call names the code in deleteAsked and returns empty); empty when
// nothing is shown or the answer is not given yet.
QString shownCodeToDelete(dbformgrid* f);
// The control of args[1]; throws vb::Error 13 when there is none.
QWidget* controlOf(const QVariantList& args);
// Text and enabled state of any field control (line edit, combo, number, date, check, text edit).
QString controlText(const QWidget* control);
void setControlText(QWidget* control, const QString& text);
bool controlEnabled(const QWidget* control);
// args[i] as text (empty when absent).
QString argText(const QVariantList& args, int i);

// Registers the members of the gCommFunc library (and of gGlobalFn).
void registerCommFunc();

} // namespace masters
