#pragma once
// The short run of the test command (QM_BENCH_SHORT set in the environment):
// each benchmark runs to its end with the least work, its figures not
// judged, so that one that hangs or crashes fails the tests.
#include <cstdlib>

inline bool benchShortRun() {
    return std::getenv("QM_BENCH_SHORT") != nullptr;
}

// The iterations of a benchmark that fixes its own count: `full`, or one in
// the short run.
inline int benchIterations(int full) {
    return benchShortRun() ? 1 : full;
}
