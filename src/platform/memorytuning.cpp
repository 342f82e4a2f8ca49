#include "platform/memorytuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {

void returnLargeBuffersToSystem()
{
#if defined(__GLIBC__)
    // a fixed threshold also turns off the allocator's habit of raising it after large frees
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace MemoryTuning
