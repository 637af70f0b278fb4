#include "engine/core/Memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

// glibc's allocator maps a block of 128 KiB or more on its own and unmaps it when it is freed,
// but each time such a block is freed it raises that size to the block's (up to 32 MiB), and the
// size above which the heap's free top is given back to twice that. A game's big blocks are
// pictures' pixels, which live as long as a screen: with the sizes raised they come from the heap
// instead, and when the screen is left they stay there as free memory that the next screens'
// pictures only partly fit in, so from the second screen on the process holds tens of megabytes
// it does not use (and peaks higher the second time round the chain). Keeping both sizes where
// they start keeps pictures mapped and given back when they go.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    constexpr int kMappedBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kMappedBlockBytes);
#endif
}

// The smaller blocks a scene frees (its nodes, texts, parsed files) leave free chunks between the
// ones still in use, which the heap's trimming at its top never reaches: malloc_trim hands back
// every free page, wherever it lies (about a millisecond, once a scene change).
void giveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
