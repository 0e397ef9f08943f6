#include "base/Allocator.h"

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBuffersAllocated() {
#if defined(__GLIBC__)
    // The measuring script compares a run with the allocator's own thresholds.
    if (qEnvironmentVariableIsSet("TOBARO_MALLOC_DEFAULTS")) return;
    // Blocks up to 32 MB (glibc's highest map threshold) come from the heap, and up to 64 MB
    // free at its top stay with the program: the page buffers are reused, not mapped anew.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
