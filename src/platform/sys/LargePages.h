#pragma once
#include <cstddef>

namespace sys {

// Asks the system to back a large block that is about to be written in full
// with large pages: a few hundred page faults instead of tens of thousands.
// Blocks under 8 MB, and systems without the choice, are left as they are.
void preferLargePages(const void* block, std::size_t bytes);

} // namespace sys
