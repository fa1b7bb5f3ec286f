#pragma once
// The pseudo-random numbers of demo mode, in [0, 1). Seeded from the clock
// unless a caller (a test) seeds it.
#include <chrono>
#include <random>

class DemoRandom {
public:
    DemoRandom()
        : engine_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

    void seed(unsigned value) { engine_.seed(value); }
    // 32 random bits over 2^32: never 1.
    double operator()() { return engine_() / 4294967296.0; }

private:
    std::mt19937 engine_;
};
