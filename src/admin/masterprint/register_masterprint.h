#pragma once
// The master print designer, registered by name for the master forms' Print.
namespace masterprint {
void registerMasterPrintForms();
}
