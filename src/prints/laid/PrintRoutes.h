#pragma once

namespace laidprints {

// Registers the store document prints that hand a document to its laid-out
// print (issues and receipts, store and patient issues, indents, goods
// receipts awaiting approval); names
// already registered by a text print are left to it.
void registerPrintRoutes();

} // namespace laidprints
