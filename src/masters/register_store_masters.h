#pragma once
// Registers the forms of the item, store and vendor-rate masters by the
// names the menus open them with.
namespace masters {
void registerStoreMasterForms();
} // namespace masters
