#pragma once
// The number of cores this process may run on (its affinity mask), which the benchmarks print
// beside their figures.
#include <sched.h>

namespace bench {

inline int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

}  // namespace bench
