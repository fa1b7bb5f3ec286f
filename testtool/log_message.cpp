// The bench test tool's message log "msg.txt".
#include "testtool/log_message.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* LogName = "msg.txt";

// Why `st` is no log of this user's to move on or append to; null when it is one.
const char* notOwnLog(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return "it is a link";
    if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    if (st.st_uid != geteuid())
        return "it is another user's file";
    if (st.st_nlink != 1)
        return "it has a second name";
    return nullptr;
}

void tellWithoutLog(const char* reason) {
    std::fprintf(stderr, "qm40test: running without the message log %s: %s\n", LogName, reason);
}

} // namespace

LogMessage::~LogMessage() {
    close();
}

FILE* LogMessage::openRotated() {
    // Another user's entry under the name (a link, a pipe, a file anyone may write) is no run of this
    // user's: the older runs stay where they are, and this run goes without a log.
    struct stat named {};
    if (lstat(LogName, &named) == 0) {
        if (const char* reason = notOwnLog(named)) {
            tellWithoutLog(reason);
            return nullptr;
        }
        // The runs move on only behind a last run, and the oldest goes only as the rename replaces it:
        // a start killed part way through, or a run before that cannot move on, loses none of them.
        // Where the run before cannot move on (another user's "msg_old2.txt" in a shared folder), it
        // stays, and this run's log goes on in "msg.txt": a rename over it would lose it.
        if (std::rename("msg_old.txt", "msg_old2.txt") == 0 || errno == ENOENT)
            std::rename(LogName, "msg_old.txt");
    } else if (errno != ENOENT) {
        tellWithoutLog(std::strerror(errno));
        return nullptr;
    }
    // Only the tool's own regular file, or a new one: never through what another user planted under
    // the name in a shared folder, and never a wait on a pipe. A file of another user's put there since
    // the look is no log of this one's either.
    FILE* file = platform::openAppendStream(LogName);
    if (!file) {
        tellWithoutLog(std::strerror(errno));
        return nullptr;
    }
    struct stat opened {};
    const char* reason = fstat(fileno(file), &opened) != 0 ? std::strerror(errno) : notOwnLog(opened);
    if (reason) {
        std::fclose(file);
        tellWithoutLog(reason);
        return nullptr;
    }
    return file;
}

bool LogMessage::log(const char* text) {
    if (last_ == text) {
        ++repeats_;
        return false;
    }
    last_ = text;
    if (file_ && std::fprintf(file_, "%4d %s\n", repeats_, text) < 0)
        tellWriteFailed();
    repeats_ = 0;
    return true;
}

void LogMessage::flush() {
    if (file_ && std::fflush(file_) != 0)
        tellWriteFailed();
}

void LogMessage::close() {
    if (!file_)
        return;
    if (repeats_ != 0 && std::fprintf(file_, "%4d \n", repeats_) < 0)
        tellWriteFailed();
    repeats_ = 0;
    if (std::fclose(file_) != 0)
        tellWriteFailed();
    file_ = nullptr;
}

void LogMessage::tellWriteFailed() {
    if (toldWriteFailed_)
        return;
    toldWriteFailed_ = true;
    tellWithoutLog(std::strerror(errno));
}
