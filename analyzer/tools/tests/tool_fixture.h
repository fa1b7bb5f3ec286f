#pragma once
// The program started on the fake driver with preset 1 tuned, as the tools
// find it when the tool panel opens them.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class ToolFixture : public StartupFixture {
protected:
    // Preset 1 of "virtual.dat" holds `code` ("985", "9815"); the unit
    // reports `version` and a field intensity of `field` dBuV.
    void startTuned(const char* code, float version = 1.7f, float field = 60) {
        dir.write("qm-40.dat", "1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", std::string(16, ' ') + "-RADIO    -" + code +
                                     std::string(5 - std::strlen(code), ' ') + std::string(300, ' '));
        fake.setHardwareVersion(version);
        start();
        ASSERT_TRUE(firstTuneDone());
        std::array<float, 16> data{};
        data[Declares::OutputField] = field;
        fake.setData(data);
        fake.newCalls();
    }

    // The calls among `calls` that begin with `prefix` ("QM_Super(").
    static std::vector<std::string> only(const std::vector<std::string>& calls, const std::string& prefix) {
        std::vector<std::string> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const auto& c) { return c.rfind(prefix, 0) == 0; });
        return out;
    }

    FakeDriver fake;
};
