// A loaded module with thread-local data: each thread that touches it gets a
// block of its own from the dynamic linker, and keeps a heap block that only
// that thread-local pointer refers to.
#include <cstdint>
#include <cstdlib>

namespace {
thread_local void* kept;
}

extern "C" std::uintptr_t keepBlock() {
    kept = std::malloc(24);
    return reinterpret_cast<std::uintptr_t>(&kept);
}
