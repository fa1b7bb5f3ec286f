#pragma once
// A driver against the simulated unit on a pty, in a folder of its own that
// holds the driver's serial.ini and qm-40.ini and is the working folder.
#include "byte_search.h"
#include "driver/driver_state.h"
#include "driver/qm40.h"
#include "driver/services.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

// Records what the driver tells its owner window.
struct OwnerWindow : platform::Window {
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override {
        if (msg != NotifyMessage)
            return 0;
        if (w == Event::Trace)
            traces.emplace_back(reinterpret_cast<const char*>(l));
        else
            attempts.push_back(static_cast<int>(l));
        return 0;
    }
    bool traced(const std::string& text) const {
        for (const auto& t : traces)
            if (t == text)
                return true;
        return false;
    }
    std::vector<std::string> traces;
    std::vector<int> attempts;
};

class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        driverState() = DriverState{};
        ASSERT_EQ(getcwd(previousDir_, sizeof previousDir_), previousDir_);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        SetModuleDirectory(dir.path() + "/");
        dir.write("qm-40.ini", unitsim::testing::calibrationIni());
    }

    void TearDown() override {
        qm.reset();
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    // Starts the unit with these options and points COM2 at it.
    void startUnit(std::vector<std::string> options, const std::string& comm = "stopBytes=10\r\n") {
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        dir.write("serial.ini", "[comm]\r\n" + comm + "[devices]\r\nCOM2=" + unit->devicePath() + "\r\n");
    }

    // A driver object, opened on the unit (init is left to the test).
    QM40& driver(TWindow* owner = nullptr) {
        qm = std::make_unique<QM40>(owner ? owner : &window);
        return *qm;
    }

    // Everything the unit received that forms this frame.
    bool unitReceived(const std::vector<std::uint8_t>& frame) const {
        return occurrences(unit->received(), frame) > 0;
    }

    platform::testing::TempDir dir;
    OwnerWindow window;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<unitsim::testing::SimProcess> unit;
    std::unique_ptr<QM40> qm;

private:
    char previousDir_[4096]{};
};
