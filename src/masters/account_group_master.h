#pragma once
// The account group master (table pgroup) and the bill-series master
// (table billseries), with their callbacks.
#include "masters/register_masters.h"

#include <QVariant>

class QWidget;

namespace masters {

MasterDefinition partyGroupMasterDefinition();
// The TC field looks its code up in tcmaster while that table has rows.
MasterDefinition billSeriesMasterDefinition();

} // namespace masters

namespace commfunc {

// Save hook of the account group master: refuses a blank code or sub group
// ("R"); in record-set mode "U" writes the row through rs1 ("X"); otherwise
// lets the form write it ("C").
QString chkOKPGROUP(const QVariantList& args);
// Delete hook: asks, refuses a group that ledgers name or that is fixed
// ("E"), else deletes it ("X"; also when the user declines).
QString chkDELPGROUP(const QVariantList& args);
// Validate of "Sub Group": the code is chosen among the fixed groups.
bool chksubgrpPGROUP(const QVariantList& args);
// Validate of the bill series' "TC": the code is chosen from tcmaster.
bool chkTcTcmaster(const QVariantList& args);
// Save hook of the bill-series master: the series code is the row's key,
// so a blank code or one that another series holds is refused ("R");
// otherwise the form saves ("C").
QString chkOKBILLSERIES(const QVariantList& args);

} // namespace commfunc

namespace common {

masters::dbformgrid* showPartyGroupMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showBillSeriesMaster();

} // namespace common
