// Loads thread_local_module, lets THREADS threads each keep a block through
// the module's thread-local pointer, and exits while they still run, so the
// leak check at exit meets their thread-local blocks. "leak" drops one more
// block on the floor, for a leak the check must report. Prints how many of the
// thread-local blocks start 16 bytes into a page.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using KeepBlock = std::uintptr_t (*)();
KeepBlock keepBlock;
std::atomic<int> started{0};
std::atomic<int> sixteenIntoAPage{0};

void* keepAndWait(void*) {
    if (keepBlock() % 4096 == 16)
        ++sixteenIntoAPage;
    ++started;
    for (;;)
        pause();
}

void* volatile dropped;

// On a thread of its own that ends: no stack or register of a running thread keeps the pointer.
void dropBlock() {
    pthread_t thread;
    pthread_create(
        &thread, nullptr,
        [](void*) -> void* {
            dropped = std::malloc(40);
            dropped = nullptr;
            return nullptr;
        },
        nullptr);
    pthread_join(thread, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MODULE THREADS [leak]\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    keepBlock = reinterpret_cast<KeepBlock>(dlsym(module, "keepBlock"));
    if (!keepBlock) {
        std::fprintf(stderr, "%s has no keepBlock\n", argv[1]);
        return 2;
    }
    const int threads = std::atoi(argv[2]);
    for (int i = 0; i < threads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, keepAndWait, nullptr) != 0)
            return 2;
    }
    while (started < threads)
        usleep(1000);
    if (argc > 3 && std::strcmp(argv[3], "leak") == 0)
        dropBlock();
    std::printf("%d\n", sixteenIntoAPage.load());
    std::fflush(stdout);
    return 0;
}
