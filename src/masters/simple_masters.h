#pragma once
// Six small code lists of the store kept in the generic master form:
// departments, units, salts, the store's users, approval types, companies.
#include "masters/register_masters.h"

#include <QVariant>

class QWidget;

namespace masters {

MasterDefinition departmentMasterDefinition();
MasterDefinition unitMasterDefinition();
MasterDefinition saltMasterDefinition();
// The password column is listed blank: the stored hash is never shown.
MasterDefinition userMasterDefinition();
MasterDefinition approvalTypeMasterDefinition();
MasterDefinition companyMasterDefinition();

// Save hook of the User master (tag "USER"): writes the row itself with the
// password as a salted hash (a blank password on edit keeps the stored one).
// Answers "X" when saved, "R" when refused.
QVariant chkOKUSER(const QVariantList& args);

} // namespace masters

namespace first {

masters::dbformgrid* showDepartmentMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showUnitMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showSaltMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showUserMaster();
masters::dbformgrid* showApprovalTypeMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showCompanyMaster(bool newEntry = false, QWidget* returnControl = nullptr);

} // namespace first
