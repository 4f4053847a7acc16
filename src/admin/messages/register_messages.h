#pragma once
// Makes the message windows known by name (the welcome screen's "Messages"
// opens the inbox by name). Called once at start-up and by tests.
namespace messages {

void registerMessageForms();

} // namespace messages
