// The message loop over Qt's event loop.
#include "platform/qt_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <map>
#include <memory>

namespace platform {
namespace {

// Qt is used only when both the application object and its event dispatcher exist; without them
// waitForInput falls back to a plain poll, and watchReadable and startTimer refuse.
bool haveLoop() {
    return QCoreApplication::instance() && QAbstractEventDispatcher::instance();
}

// Each timer that startTimer started, owned here under the id it handed out, so that killTimer can
// find and stop it.
std::map<std::uint32_t, std::unique_ptr<QTimer>>& timers() {
    static std::map<std::uint32_t, std::unique_ptr<QTimer>> t;
    return t;
}

// Ids start at 1 because startTimer returns 0 for a timer that could not start.
std::uint32_t nextTimerId = 1;

void plainWait(int fd, std::uint32_t ms) {
    pollfd p{fd, POLLIN, 0};
    // With no descriptor (fd < 0) the poll watches nothing and only sleeps: fd -1 with ms 50
    // blocks for 50 ms.
    poll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(ms));
}

} // namespace

QtPump::~QtPump() {
    for (auto& [fd, w] : watches_)
        delete w.notifier;
}

void QtPump::processPending() {
    if (haveLoop())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPump::waitForInput(int fd, std::uint32_t ms) {
    if (!haveLoop()) {
        plainWait(fd, ms);
        return;
    }
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // Input already there: run what is pending and return at once rather than block until the
        // timer fires.
        if (poll(&p, 1, 0) > 0) {
            processPending();
            return;
        }
    }
    Watch* waiting = nullptr;
    if (fd >= 0) {
        waiting = &watch(fd);
        // depth counts the waits on the stack for this descriptor; the notifier stays enabled
        // while any of them or a watch needs it.
        ++waiting->depth;
        enableAsNeeded(*waiting);
    }
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(static_cast<int>(ms));
    // Blocks until some event arrives: the descriptor's notifier, the wake timer after ms, or any
    // other event, whose handler runs inside this call.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (waiting) {
        // Looked up again, not through `waiting`: a handler run above may have called
        // forgetDescriptor, which erases the entry.
        auto it = watches_.find(fd);
        if (it != watches_.end()) {
            --it->second.depth;
            enableAsNeeded(it->second);
        }
    }
}

QtPump::Watch& QtPump::watch(int fd) {
    Watch& w = watches_[fd];
    if (!w.notifier) {
        w.notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        // Created disabled; enableAsNeeded turns it on only when a wait or a watch needs it.
        w.notifier->setEnabled(false);
        QObject::connect(w.notifier, &QSocketNotifier::activated, [this, fd] { readable(fd); });
    }
    return w;
}

void QtPump::enableAsNeeded(Watch& w) {
    w.notifier->setEnabled(w.depth > 0 || w.onReadable);
}

void QtPump::readable(int fd) {
    auto it = watches_.find(fd);
    if (it == watches_.end() || !it->second.onReadable)
        return;
    // Off before the handler runs: a descriptor that stays readable must not fire again, and the
    // handler may watch it anew or close it.
    auto fn = std::move(it->second.onReadable);
    it->second.onReadable = nullptr;
    enableAsNeeded(it->second);
    fn();
}

bool QtPump::watchReadable(int fd, std::function<void()> fn) {
    if (fd < 0 || !fn || !haveLoop())
        return false;
    Watch& w = watch(fd);
    w.onReadable = std::move(fn);
    enableAsNeeded(w);
    return true;
}

void QtPump::unwatchReadable(int fd) {
    auto it = watches_.find(fd);
    if (it == watches_.end())
        return;
    it->second.onReadable = nullptr;
    enableAsNeeded(it->second);
}

bool QtPump::post(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Queued on the application object, so `fn` runs from a later pass of the event loop, never
    // inside this call.
    return QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

std::uint32_t QtPump::startTimer(std::uint32_t ms, std::function<void()> fn) {
    if (!haveLoop())
        return 0;
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, std::move(fn));
    timer->start(static_cast<int>(ms));
    // A timer that did not start gives 0 and is destroyed on return.
    if (!timer->isActive())
        return 0;
    const std::uint32_t id = nextTimerId++;
    timers()[id] = std::move(timer);
    return id;
}

bool QtPump::killTimer(std::uint32_t id) {
    auto it = timers().find(id);
    if (it == timers().end())
        return false;
    it->second->stop();
    // The timer may be the one whose handler is running now.
    it->second.release()->deleteLater();
    timers().erase(it);
    return true;
}

void QtPump::forgetDescriptor(int fd) {
    auto it = watches_.find(fd);
    if (it == watches_.end())
        return;
    it->second.notifier->setEnabled(false);
    // deleteLater, not delete: this may run from the notifier's own activated handler, through
    // readable's callback.
    it->second.notifier->deleteLater();
    watches_.erase(it);
}

void QtPump::exitLoop(int code) {
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
}

} // namespace platform
