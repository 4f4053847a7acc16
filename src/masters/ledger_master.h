#pragma once
// The ledger account master (table CLIENT): its definition, shaped by ten
// settings, and its field checks. The save and delete hooks with the
// opening-balance voucher (chkOKCLIENT, chkDELCLIENT) come with voucher posting.
#include "masters/register_masters.h"

#include <QVariant>

class QWidget;

namespace masters {

// The definition as the settings cache stands now.
MasterDefinition clientMasterDefinition();

} // namespace masters

namespace commfunc {

// Validate of "Op.Bal.D/C": upper-cases the text and accepts only "D" or "C".
bool chkopbaldcclient(const QVariantList& args);
// Edit hook of the ledger master: never refuses.
QString chkEDITCLIENT(const QVariantList& args);
// When callback: an empty field gets a name prefix chosen from PREMAS.
void chkwhencodeCLIENT(const QVariantList& args);

} // namespace commfunc

namespace common {

masters::dbformgrid* showClientMaster(bool newEntry = false, QWidget* returnControl = nullptr);

} // namespace common
