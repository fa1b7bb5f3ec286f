// A mutex other processes find by name.
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <semaphore.h>

namespace platform {

MutexHandle createNamedMutex(const std::string& name) {
    sem_t* s = sem_open(("/" + name).c_str(), O_CREAT, 0600, 1);
    return s == SEM_FAILED ? nullptr : s;
}

void closeNamedMutex(MutexHandle handle) {
    if (handle)
        sem_close(static_cast<sem_t*>(handle));
}

} // namespace platform
