#pragma once
// Makes the mail forms known by name (the report window opens the e-mail
// form by name). Called once at start-up and by tests.
namespace mail {

void registerMailForms();

} // namespace mail
