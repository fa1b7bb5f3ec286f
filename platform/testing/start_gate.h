#pragma once
// Holds a Qt program a test starts while it makes its application object,
// before any window or box: Qt reads the logging rules of the file that
// QT_LOGGING_CONF names as the object is made, and here that file is a
// named pipe that gives nothing until the test lets the program go on.
#include "platform/testing/temp_dir.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::testing {

class StartGate {
public:
    StartGate() { made_ = ::mkfifo(path().c_str(), 0600) == 0; }
    ~StartGate() { release(); }
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    // The program's environment with the gate in it.
    QProcessEnvironment holding(QProcessEnvironment env) const {
        env.insert("QT_LOGGING_CONF", QString::fromStdString(path()));
        return env;
    }

    // Waits until the program reads the pipe, so is held inside the making
    // of its application object; false when it did not within `ms`.
    bool waitUntilHeld(int ms = 10000) {
        const QDeadlineTimer deadline(ms);
        while (made_ && writer_ < 0) {
            // Refused (ENXIO) while no reader has the pipe open.
            writer_ = ::open(path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer_ >= 0)
                break;
            if (errno != ENXIO || deadline.hasExpired())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return writer_ >= 0;
    }

    // Lets the program go on, with `rules` ("category=true" lines) as the
    // file's logging rules.
    void release(const std::string& rules = {}) {
        if (writer_ < 0)
            return;
        const std::string text = "[Rules]\n" + rules;
        [[maybe_unused]] const ssize_t written = ::write(writer_, text.data(), text.size());
        ::close(writer_);
        writer_ = -1;
    }

private:
    std::string path() const { return dir_.file("logging-rules"); }

    TempDir dir_;
    bool made_ = false;
    int writer_ = -1;
};

} // namespace platform::testing
