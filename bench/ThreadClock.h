#pragma once
// CPU seconds this thread has run. The benchmarks time the game with it, so other processes
// on a busy machine do not count against the figures.
#include <ctime>

namespace bench {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
