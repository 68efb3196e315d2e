#include "platform/app/AllocatorPolicy.h"

#include <cstdlib>   // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rs {

void SetAllocatorPolicy() {
#if defined(__GLIBC__)
    // Blocks from 256 KiB up are mapped on their own and go back to the system when freed; the
    // heap gives back a free top over 1 MiB. Lower trims churn: the renderer frees and takes
    // back a few hundred KiB at the top of the heap every frame.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace rs
