#pragma once
// A mutex other processes can find by name (a POSIX named semaphore with
// one token). The handle is null when none could be made.
#include <string>

namespace platform {

using MutexHandle = void*;

MutexHandle createNamedMutex(const std::string& name);
void closeNamedMutex(MutexHandle handle);

} // namespace platform
