#pragma once
// The pump over the Qt event loop of the calling thread.
#include "platform/pump.h"

#include <map>

class QSocketNotifier;

namespace platform {

class QtPump final : public MessagePump {
public:
    ~QtPump() override;
    void processPending() override;
    void waitForInput(int fd, std::uint32_t ms) override;
    bool post(std::function<void()> fn) override;
    std::uint32_t startTimer(std::uint32_t ms, std::function<void()> fn) override;
    bool killTimer(std::uint32_t id) override;
    bool watchReadable(int fd, std::function<void()> fn) override;
    void unwatchReadable(int fd) override;
    void forgetDescriptor(int fd) override;

    static void exitLoop(int code);

private:
    // One notifier per descriptor, shared by the waits on it and its watch:
    // enabled while either needs it.
    struct Watch {
        QSocketNotifier* notifier = nullptr;
        int depth = 0;                    // waitForInput calls on the stack
        std::function<void()> onReadable; // the one-shot watch; empty when none
    };
    Watch& watch(int fd);
    void enableAsNeeded(Watch& w);
    void readable(int fd);
    std::map<int, Watch> watches_;
};

} // namespace platform
