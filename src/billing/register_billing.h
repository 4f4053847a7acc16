#pragma once
// Start-up registration of the bill form, so that menus, tables and other
// windows that name it by class open it.
namespace billing {

void registerBilling();

} // namespace billing
