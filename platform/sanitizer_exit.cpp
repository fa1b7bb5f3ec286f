// Under AddressSanitizer the leak check runs at exit. A thread that a program
// has just joined (Qt's painting threads end when the application object goes)
// may still be running its thread-local clean-up, which frees Qt's data for
// that thread; a check that comes first reports the data as leaked. Before
// the check, give the other threads of the process a moment to end.
#if defined(__SANITIZE_ADDRESS__)

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

int threadsOfThisProcess() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(tasks);
    return count;
}

void awaitOtherThreads() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (threadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Handlers run in reverse order: registered when the library loads, after the
// sanitizer's own, this one runs before its check.
__attribute__((constructor)) void awaitOtherThreadsBeforeTheLeakCheck() {
    std::atexit(awaitOtherThreads);
}

} // namespace

#endif
