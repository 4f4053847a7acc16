#pragma once
// The item group master (table igroup) in its two definitions: the menu's
// and the quick-add's; with its callbacks.
#include "masters/register_masters.h"

#include <QVariant>

class QWidget;

namespace masters {

// The menu's master: code, name, main-group flag and code, group type, tax.
MasterDefinition itemGroupMasterDefinition();
// The quick-add's master: code, name, main-group flag and code, and the
// excise duty when syisexigbas is yes and igroup has the column exdutperc.
MasterDefinition quickItemGroupMasterDefinition();

} // namespace masters

namespace commfunc {

// Validate of "Is Main": Y copies the code into "Main Grp" and locks it, N unlocks it.
bool chkmainigroup(const QVariantList& args);
// When callback of "Main Grp": the code is chosen among the item groups.
bool chkwhensgrp(const QVariantList& args);
// The same lookup for a non-blank field.
bool chkigrpCode(const QVariantList& args);
// Delete hook: asks, refuses a group that items name ("E"), else deletes it ("X").
QString chkDELIGROUP(const QVariantList& args);

} // namespace commfunc

namespace first {
masters::dbformgrid* showItemGroupMaster(bool newEntry = false, QWidget* returnControl = nullptr);
} // namespace first

namespace common {
masters::dbformgrid* showItemGroupMaster(bool newEntry = false, QWidget* returnControl = nullptr);
} // namespace common
