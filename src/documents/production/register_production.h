#pragma once

namespace production {

// Registers the production window and the process chooser by name.
void registerProduction();

} // namespace production
