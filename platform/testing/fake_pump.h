#pragma once
// A pump for unit tests: handlers are queued by the test (or posted by the
// code under test) and run one per pump; timers and descriptor watches fire
// only when the test says so.
#include "platform/pump.h"

#include <poll.h>

#include <deque>
#include <map>

namespace platform::testing {

class FakePump final : public MessagePump {
public:
    FakePump() { installPump(this); }
    ~FakePump() override { installPump(nullptr); }

    void processPending() override {
        ++pumps;
        if (queue.empty())
            return;
        auto fn = std::move(queue.front());
        queue.pop_front();
        fn();
    }

    void waitForInput(int fd, std::uint32_t ms) override {
        ++waits;
        if (!queue.empty()) {
            processPending();
            return;
        }
        pollfd p{fd, POLLIN, 0};
        poll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(ms));
    }

    bool post(std::function<void()> fn) override {
        queue.push_back(std::move(fn));
        return true;
    }

    std::uint32_t startTimer(std::uint32_t ms, std::function<void()> fn) override {
        if (!timersAvailable)
            return 0;
        timers[nextId] = Timer{ms, std::move(fn)};
        return nextId++;
    }

    bool killTimer(std::uint32_t id) override { return timers.erase(id) != 0; }

    bool watchReadable(int fd, std::function<void()> fn) override {
        if (fd < 0 || !watchesAvailable)
            return false;
        watches[fd] = std::move(fn);
        return true;
    }

    void unwatchReadable(int fd) override { watches.erase(fd); }

    void forgetDescriptor(int fd) override { watches.erase(fd); }

    // Runs every timer's handler once.
    void fireTimers() {
        auto copy = timers;
        for (auto& [id, t] : copy)
            if (timers.count(id))
                t.fn();
    }

    // Runs, once, the watch of every descriptor that is readable now.
    void fireReadable() {
        auto copy = watches;
        for (auto& [fd, fn] : copy) {
            pollfd p{fd, POLLIN, 0};
            if (watches.count(fd) && poll(&p, 1, 0) > 0) {
                watches.erase(fd);
                fn();
            }
        }
    }

    struct Timer {
        std::uint32_t ms = 0;
        std::function<void()> fn;
    };

    std::deque<std::function<void()>> queue;
    std::map<std::uint32_t, Timer> timers;
    std::uint32_t nextId = 1;
    bool timersAvailable = true;
    std::map<int, std::function<void()>> watches;
    bool watchesAvailable = true;
    int pumps = 0;
    int waits = 0;
};

} // namespace platform::testing
