/*
 * Advises Linux with madvise to use huge pages for a block; the result is ignored, so a refusal
 * changes nothing.
 */
#include "platform/sys/LargePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace sys {

void preferLargePages(const void* block, std::size_t bytes)
{
#ifdef __linux__
    constexpr std::size_t kLarge = std::size_t(8) << 20;
    constexpr std::uintptr_t kPage = 4096;
    if (!block || bytes < kLarge)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // The start rounds up and the end down (5000 becomes 8192), keeping the advice inside the
    // block.
    const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kPage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace sys
