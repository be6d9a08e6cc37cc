// SPDX-License-Identifier: MIT
// How many cores this process may run on: those its affinity allows where the system says
// (taskset, a CI runner's share), else all the machine has. A test spreading work over
// threads takes this many, not more, so that a machine of two cores is not given sixteen.
#ifndef TEVORLIN_USABLE_CORES_H
#define TEVORLIN_USABLE_CORES_H

#include <algorithm>
#include <thread>

#ifdef __linux__
#  include <sched.h>
#endif

inline unsigned usableCores() {
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

#endif
