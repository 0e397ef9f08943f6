#pragma once

// Fixes the C library allocator's trim and map thresholds for the whole run, once at the
// program's start: Qt's PDF writer takes two 16 MB buffers for every page, which the allocator
// would otherwise hand back to the system and take again each time.
void KeepLargeBuffersAllocated();
