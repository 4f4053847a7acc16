#pragma once
// Makes the company register known by name and as the routine the
// Utilities menu runs. Called once at start-up and by tests.
namespace company {

void registerCompanyForms();

} // namespace company
