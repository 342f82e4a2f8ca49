#pragma once

// Marks for ThreadSanitizer where a hand-off through Qt's own queues orders two threads: Qt's
// libraries are not built with the sanitizer, so it cannot see that a queued call runs after it was
// posted, or that a blocking call returns after its step ran. Nothing in other builds.
#if defined(__SANITIZE_THREAD__) || (defined(__has_feature) && __has_feature(thread_sanitizer))
#include <sanitizer/tsan_interface.h>
namespace HandOff {
inline void release(void *token) { __tsan_release(token); } // what this thread did comes before...
inline void acquire(void *token) { __tsan_acquire(token); } // ...what the other does after this
} // namespace HandOff
#else
namespace HandOff {
inline void release(void *) {}
inline void acquire(void *) {}
} // namespace HandOff
#endif
