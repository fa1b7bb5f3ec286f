#pragma once
// A unit played from a thread on the master side of a pty pair: every
// complete command frame it receives is answered with the next scripted
// reply (an empty reply answers nothing).
#include "platform/testing/pty_pair.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ScriptedUnit {
public:
    using Bytes = std::vector<unsigned char>;

    explicit ScriptedUnit(platform::testing::PtyPair& pty) : pty_(pty), thread_([this] { run(); }) {}
    ~ScriptedUnit() {
        stop_ = true;
        thread_.join();
    }

    void reply(Bytes bytes) {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(bytes));
    }

    std::vector<Bytes> commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    void run() {
        Bytes frame;
        while (!stop_) {
            for (unsigned char b : pty_.readFor(5)) {
                if (frame.empty() && b != 0x01)
                    continue;
                frame.push_back(b);
                if (b != 0xFF)
                    continue;
                Bytes answer;
                {
                    std::lock_guard lock(mutex_);
                    commands_.push_back(frame);
                    if (!replies_.empty()) {
                        answer = replies_.front();
                        replies_.pop_front();
                    }
                }
                frame.clear();
                if (!answer.empty())
                    pty_.write(answer);
            }
        }
    }

    platform::testing::PtyPair& pty_;
    std::mutex mutex_;
    std::deque<Bytes> replies_;
    std::vector<Bytes> commands_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
