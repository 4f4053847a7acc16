#pragma once
namespace cmnform {
// The trial balances, the outstanding report and the voucher-error list by name.
void registerTrialReports();
} // namespace cmnform
