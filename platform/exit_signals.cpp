// The signals that ask a program to end, taken as its close.
#include "platform/exit_signals.h"

#include "platform/prompt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int pipeReadEnd = -1;
int pipeWriteEnd = -1;

extern "C" void onExitSignal(int signalNumber) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal the loop has not read: this one adds nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeWriteEnd, &byte, 1);
    errno = saved;
}

// Lives as long as the application object, which owns it.
class SignalRoute : public QObject {
public:
    explicit SignalRoute(int readEnd)
        : QObject(QCoreApplication::instance()), readEnd_(readEnd),
          notifier_(readEnd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { take(); });
    }

    void setClose(std::function<void()> close) {
        close_ = std::move(close);
        closing_ = false;
        if (waiting_ && close_) {
            waiting_ = false;
            closing_ = true;
            QTimer::singleShot(0, this, [this] { close_(); });
        }
    }

private:
    void take() {
        unsigned char bytes[64];
        while (::read(readEnd_, bytes, sizeof bytes) > 0) {
        }
        if (closing_)
            return;
        endPrompts();
        if (!close_) {
            waiting_ = true;
            return;
        }
        closing_ = true;
        close_();
    }

    int readEnd_;
    QSocketNotifier notifier_;
    std::function<void()> close_;
    bool closing_ = false;
    // A signal came before the program gave its close.
    bool waiting_ = false;
};

QPointer<SignalRoute> route;

bool installHandlers() {
    for (const int signalNumber : ExitSignals) {
        struct sigaction previous {};
        if (sigaction(signalNumber, nullptr, &previous) != 0)
            return false;
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onExitSignal;
        sigemptyset(&action.sa_mask);
        // A driver wait blocked in poll or read goes on after the handler.
        action.sa_flags = SA_RESTART;
        if (sigaction(signalNumber, &action, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace

bool catchExitSignals() {
    // A write past the file size limit fails (EFBIG) as on a full disk: it does not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (pipeReadEnd >= 0)
        return true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "qm40: no route for exit signals: %s\n", std::strerror(errno));
        return false;
    }
    pipeReadEnd = ends[0];
    pipeWriteEnd = ends[1];
    if (!installHandlers()) {
        std::fprintf(stderr, "qm40: exit signals keep their default: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

bool closeOnExitSignals(std::function<void()> close) {
    if (!catchExitSignals())
        return false;
    if (!route)
        route = new SignalRoute(pipeReadEnd);
    route->setClose(std::move(close));
    return true;
}

} // namespace platform
