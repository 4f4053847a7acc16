#pragma once
// The sale-tax category master (table STAX) and the sale-tax form master
// (table SALEMASTER), with their callbacks.
#include "masters/register_masters.h"

#include <QVariant>

class QWidget;

namespace masters {

MasterDefinition saleTaxMasterDefinition();
MasterDefinition saleTaxFormMasterDefinition();

} // namespace masters

namespace commfunc {

// Validate of " Type": one of C, L, T, E, F (stored in upper case).
bool chktypesaletax(const QVariantList& args);
// Validate of the form fields: a blank is allowed, else the code is chosen from SALEMASTER.
bool chkfldform(const QVariantList& args);

} // namespace commfunc

namespace first {

masters::dbformgrid* showSaleTaxMaster(bool newEntry = false, QWidget* returnControl = nullptr);
masters::dbformgrid* showSaleTaxFormMaster(bool newEntry = false, QWidget* returnControl = nullptr);

} // namespace first
