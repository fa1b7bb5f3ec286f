#pragma once
// The test's hold on the fake driver library: the program's bindings load
// it by the path in QM40_DRIVER, and this opens the same loaded library to
// script it and read its call log.
#include "analyzer/main/tests/fake_driver/fake_driver.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef FAKE_DRIVER_PATH
#error "the tests are built with the path of the fake driver library"
#endif

class FakeDriver {
public:
    FakeDriver() {
        setenv("QM40_DRIVER", FAKE_DRIVER_PATH, 1);
        handle_ = dlopen(FAKE_DRIVER_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            ADD_FAILURE() << dlerror();
            return;
        }
        reset();
    }
    ~FakeDriver() {
        if (!handle_)
            return;
        onCall(nullptr);
        dlclose(handle_);
    }
    FakeDriver(const FakeDriver&) = delete;
    FakeDriver& operator=(const FakeDriver&) = delete;

    void reset() {
        hook_ = nullptr;
        seen_ = 0;
        fn<decltype(&fake_reset)>("fake_reset")();
    }
    void setHardwareVersion(float v) { fn<decltype(&fake_setHardwareVersion)>("fake_setHardwareVersion")(v); }
    void setDriverVersion(float v) { fn<decltype(&fake_setDriverVersion)>("fake_setDriverVersion")(v); }
    void setData(const std::array<float, 16>& values) {
        fn<decltype(&fake_setData)>("fake_setData")(values.data());
    }
    void setResponse(const std::array<std::int32_t, 16>& values) {
        fn<decltype(&fake_setResponse)>("fake_setResponse")(values.data());
    }
    void setDataRDS(float frequencyError, float level) {
        fn<decltype(&fake_setDataRDS)>("fake_setDataRDS")(frequencyError, level);
    }
    void setLevel(float level) { fn<decltype(&fake_setLevel)>("fake_setLevel")(level); }
    void setResult(const char* function, std::int32_t result) {
        fn<decltype(&fake_setResult)>("fake_setResult")(function, result);
    }
    void setLevelAt(float frequency, float level) {
        fn<decltype(&fake_setLevelAt)>("fake_setLevelAt")(frequency, level);
    }
    void queueResults(const char* function, const std::vector<std::int32_t>& results) {
        fn<decltype(&fake_queueResults)>("fake_queueResults")(function, results.data(),
                                                              static_cast<int>(results.size()));
    }
    void setFramePerSweep(bool on) {
        fn<decltype(&fake_setFramePerSweep)>("fake_setFramePerSweep")(on ? 1 : 0);
    }

    // Runs inside every QM_ call with the function's name and the number of
    // its calls since the reset (from 1); empty removes it. A reset removes
    // it too.
    using Hook = std::function<void(const std::string& function, int nth)>;
    void onCall(Hook hook) {
        hook_ = std::move(hook);
        fn<decltype(&fake_setHook)>("fake_setHook")(hook_ ? &FakeDriver::runHook : nullptr, this);
    }
    // Runs `action` inside the nth call of `function`.
    void inside(const std::string& function, int nth, std::function<void()> action) {
        onCall([function, nth, action = std::move(action)](const std::string& f, int n) {
            if (f == function && n == nth)
                action();
        });
    }

    // Runs `action` inside the nth call of `function` from now on.
    void insideNext(const std::string& function, int nth, std::function<void()> action) {
        const std::string opening = function + "(";
        int made = 0;
        for (const std::string& line : calls())
            made += line.rfind(opening, 0) == 0;
        inside(function, made + nth, std::move(action));
    }

    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::istringstream in(fn<decltype(&fake_calls)>("fake_calls")());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The QM_Normal calls: the tunes.
    std::vector<std::string> normals() const {
        std::vector<std::string> tuned;
        for (std::string& line : calls())
            if (line.rfind("QM_Normal", 0) == 0)
                tuned.push_back(std::move(line));
        return tuned;
    }

    // The calls since the last look, or since the reset.
    std::vector<std::string> newCalls() {
        const std::vector<std::string> all = calls();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    // The calls that command the unit: all but the readouts' QM_Data and
    // QM_DataRDS polls, which the refresh timers make at their own pace.
    std::vector<std::string> commands() const { return withoutPolls(calls()); }
    // The commands since the last look at the calls.
    std::vector<std::string> newCommands() { return withoutPolls(newCalls()); }

private:
    static std::vector<std::string> withoutPolls(std::vector<std::string> lines) {
        std::vector<std::string> kept;
        for (std::string& line : lines)
            if (line != "QM_Data()" && line != "QM_DataRDS()")
                kept.push_back(std::move(line));
        return kept;
    }

    template <typename F> F fn(const char* name) const { return reinterpret_cast<F>(dlsym(handle_, name)); }

    static void runHook(const char* function, int nth, void* self) {
        static_cast<FakeDriver*>(self)->hook_(function, nth);
    }

    void* handle_ = nullptr;
    Hook hook_;
    std::size_t seen_ = 0;
};
