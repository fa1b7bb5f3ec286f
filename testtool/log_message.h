#pragma once
// The test tool's message log "msg.txt": a text that comes again is
// counted, not written; each new text's line starts with how often the text
// before it came again.
#include <cstdio>
#include <string>

class LogMessage {
public:
    LogMessage() = default;
    ~LogMessage();
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    // Keeps the last two runs ("msg_old.txt", "msg_old2.txt") and opens a
    // fresh "msg.txt" in the working folder for appending. Where "msg.txt"
    // is anything but the user's own regular file (another user's plant in
    // a shared folder: a link, a pipe, their file) nothing is moved and the
    // result is null; where an older run cannot move on, the runs before
    // stay and this one goes on in "msg.txt". Without a "msg.txt" nothing
    // is moved either (a start killed after its rotation leaves none), and
    // "msg_old2.txt" goes only when "msg_old.txt" takes its place. Null,
    // said once on stderr with the reason, when the tool runs without its
    // log.
    static FILE* openRotated();

    // Takes the stream (may be null) and owns it from now on.
    void setFile(FILE* file) { file_ = file; }
    FILE* file() const { return file_; }

    // True when `text` is new and so must be shown; false when it repeats
    // the last text, which only counts it.
    bool log(const char* text);
    void flush();
    // Writes a pending repeat count as a last line with no text, then
    // closes the stream. A write that fails (a full disk, a file size
    // limit) is said once on stderr; the texts are told as before.
    void close();

    int repeatCount() const { return repeats_; }

private:
    void tellWriteFailed();

    FILE* file_ = nullptr;
    bool toldWriteFailed_ = false;
    std::string last_;
    int repeats_ = 0;
};
