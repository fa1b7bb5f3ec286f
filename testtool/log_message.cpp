// The bench test tool's message log "msg.txt".
#include "testtool/log_message.h"

#include "platform/files.h"

#include <cerrno>

LogMessage::~LogMessage() {
    close();
}

FILE* LogMessage::openRotated() {
    std::remove("msg_old2.txt");
    // Where the run before cannot move on (another user's "msg_old2.txt" in a shared folder), it stays,
    // and this run's log goes on in "msg.txt": a rename over it would lose it.
    if (std::rename("msg_old.txt", "msg_old2.txt") == 0 || errno == ENOENT)
        std::rename("msg.txt", "msg_old.txt");
    // Only the tool's own regular file, or a new one: never through what another user planted under
    // the name in a shared folder, and never a wait on a pipe.
    return platform::openAppendStream("msg.txt");
}

bool LogMessage::log(const char* text) {
    if (last_ == text) {
        ++repeats_;
        return false;
    }
    last_ = text;
    if (file_)
        std::fprintf(file_, "%4d %s\n", repeats_, text);
    repeats_ = 0;
    return true;
}

void LogMessage::flush() {
    if (file_)
        std::fflush(file_);
}

void LogMessage::close() {
    if (!file_)
        return;
    if (repeats_ != 0)
        std::fprintf(file_, "%4d \n", repeats_);
    repeats_ = 0;
    std::fclose(file_);
    file_ = nullptr;
}
