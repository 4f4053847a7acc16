#pragma once
// The code lookup behind the code fields of the entry forms: a typed code
// that its master table holds is returned as stored; otherwise a pick list
// over the caller's query lets the user choose one (or several). The pick
// list windows live in a higher layer and are reached through a hook that
// that layer installs at start-up.
#include "platform/vb/Collection.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

namespace db { class Connection; }

namespace common {

using CodeList = vb::CollectionOf<QString>;

// The arguments of lookupCode, in the order the callers know them. Members
// marked "changed" are rewritten by the lookup, as the callers expect.
struct LookupArgs {
    QString type = QStringLiteral("S");   // "S" text code, else numeric; changed to capitals
    QString value;                         // typed value; changed: single quotes become backquotes
    QString codeColumn;                    // column that holds the codes
    QString table;                         // master table
    QString listQuery;                     // select of the pick list, without order clause
    QString order;                         // order expression, or "expression||column"; changed to the column part
    QString orders;                        // orders offered, joined by a backquote
    bool wantFields = false;               // append the field values to *fields
    QVariantList* fields = nullptr;        // column names; receives one appended item
    QString extraCondition;                // restricts which rows count as existing
    QString caption;                       // the pick list's title
    QString addRoutine;                    // callback name for a new record; blank for none
    QVariant callingForm;                  // handed to the add routine
    bool multiSelect = false;
    std::shared_ptr<CodeList> results;     // multi-select: chosen codes; created when null
    QPointer<QWidget> returnControl;       // receives a newly added code (its "text" property)
    QString direction;                     // changed to " ASC " when blank
    QString widths;                        // "~"-separated column widths
    QString multiCodeColumn;               // code field of the multi-select rows
    db::Connection* conn = nullptr;        // changed to gDbConnection when null
    bool editColumn = false;               // multi-select: one editable numeric column
    QString tagName;                       // remembers the last order under this tag
    bool escaped = false;                  // out: the user cancelled the pick list
    QStringList preselected;               // multi-select: codes shown as chosen at opening
};

// What the lookup hands to the pick list window.
struct PickRequest {
    bool multiSelect = false;
    db::Connection* conn = nullptr;
    QString query;          // without order clause
    QString orderExpr;      // the ORDER BY expression
    QString currentOrder;   // the list's current order column/name
    QString direction;      // "ASC"/"DESC" text as given
    QString orders;
    QString caption;
    QString widths;
    QString tagName;
    QString prevValue;
    QString addRoutine;
    QVariant callingForm;
    QPointer<QWidget> returnControl;
    QString codeField;      // multi-select code field (blank: the first)
    bool editColumn = false;
    QStringList preselected;
    CodeList* results = nullptr;   // multi-select: receives the chosen codes
};

// What comes back from a single pick.
struct PickResult {
    bool cancelled = true;   // nothing chosen (Esc, close box, window not shown)
    bool added = false;      // the add button ran: read the return control
    QStringList fieldNames;  // the chosen row
    QVariantList row;
};

using PickListHook = std::function<PickResult(const PickRequest&)>;

// Installs the window that serves pick requests (the controls layer does at start-up).
void setPickListHook(PickListHook hook);
const PickListHook& pickListHook();

// The lookup; returns the code, or an empty text when nothing was chosen.
// Errors of the queries reach the caller; only the add routine is guarded.
QString lookupCode(LookupArgs& args);

// A plain pick list over a master table, as most code fields describe theirs.
struct PickListSource {
    QString table;
    QString codeColumn;
    QString listQuery;
    QString order;
    QString orders;
    QString caption;
};

// lookupCode for a text code ("S") typed as value, over that pick list;
// extraCondition restricts which rows count as existing.
QString lookupTextCode(const QString& value, const PickListSource& list, const QString& extraCondition = QString());

// Runs the add routine registered under name with (list form, calling form,
// return control); false when no such routine exists or it failed.
bool callAddRoutine(const QString& name, const QVariant& listForm, const QVariant& callingForm, QWidget* returnControl);

// The text of a control as its "text" property holds it.
QString controlText(const QWidget* control);

} // namespace common
