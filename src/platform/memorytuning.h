#pragma once

// How the process's allocator treats large buffers (fetched bodies, decoded pages).
namespace MemoryTuning {

// Buffers of 256 KiB and more get memory of their own that goes back to the system when they are
// freed. Without it, each request thread's allocator pool keeps the peak of the pages it has seen, so
// the memory a scan holds grows with the number of parallel requests. Call once, early in main.
void returnLargeBuffersToSystem();

} // namespace MemoryTuning
