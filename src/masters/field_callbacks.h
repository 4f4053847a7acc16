#pragma once
// Field callbacks that masters may name: the bill-head checks and the
// ledger and sale-tax lookups of the gCommFunc library, and the checks of
// masters over the hospital's own tables (room types, services,
// departments, panels, patients and rates in a detail grid), which form the
// gGlobalFn library. Each takes (form, control) and answers true to accept.
#include <QVariant>

namespace commfunc {
bool chkamtp(const QVariantList& args);
bool chkamt(const QVariantList& args);
bool chkdorc(const QVariantList& args);
bool chkvalforbillty(const QVariantList& args);
bool REMchkCodesforbill(const QVariantList& args);
bool chkCCode(const QVariantList& args);
bool chkstaxcatgvalidate(const QVariantList& args);
bool CHKCODEPARTYSTAX(const QVariantList& args);
bool CHKSTAXHEADPARTYSTAX(const QVariantList& args);
bool CHKCNOTEPARTYSTAX(const QVariantList& args);
bool chkAcodelinksale(const QVariantList& args);
bool chkTaxCatlinksale(const QVariantList& args);
bool chkformlinksale(const QVariantList& args);
} // namespace commfunc

namespace GlobalFunc {
bool chkRtypeGrid(const QVariantList& args);
bool chkRtypeRoomMast(const QVariantList& args);
bool chkCODERTYPE(const QVariantList& args);
bool chkCodeCONSMAST(const QVariantList& args);
bool chkCodeMediMast(const QVariantList& args);
bool chkGrpMediMast(const QVariantList& args);
bool chkCodeDept(const QVariantList& args);
bool chkDcodeDept(const QVariantList& args);
bool chkTypeDept(const QVariantList& args);
bool chkIsMainDept(const QVariantList& args);
bool chkPDCODE(const QVariantList& args);
bool chkServiceGrid(const QVariantList& args);
bool chkCodePanel(const QVariantList& args);
bool chkCodePatient(const QVariantList& args);
bool chkSexPatient(const QVariantList& args);
bool chkRateGrid(const QVariantList& args);
} // namespace GlobalFunc

namespace masters {
// Registers the members above under their names.
void registerFieldCallbacks();
} // namespace masters
