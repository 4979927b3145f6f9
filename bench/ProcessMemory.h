#pragma once
// The process's own resident memory, from /proc/self, for benchmarks that
// report how much a piece of work takes at its peak.

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// The peak resident set is the kernel's high-water mark, which this process
// may reset for itself.
inline bool ResetPeak() {
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

inline double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

}  // namespace bench
