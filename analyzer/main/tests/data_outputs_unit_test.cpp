// QM_Data's sixteen outputs as the program names them, pinned by their
// literal places against the real driver library and the simulated unit:
// each place holds the quantity the unit sent for it.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/tools/tests/calibrated_driver.h"
#include "unitsim/frame.h"
#include "unitsim/testing/sim_process.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// The data bytes b0..b18 of a 'D' frame the unit sent.
using FrameData = std::array<std::uint8_t, 19>;

bool near(float value, double expected, double tolerance = 1e-4) {
    return std::abs(static_cast<double>(value) - expected) <= tolerance;
}

struct Pin {
    std::size_t place; // counted from 0: output 1 is place 0
    Declares::DataOutput name;
    const char* quantity;
    // Whether the output's value is what the driver reads from the frame's bytes.
    std::function<bool(float value, const FrameData& b)> reads;
};

// What each place holds for an FM unit of version 1.7 that sends over-modulated, phase-inverted
// stereo, read through the unit's calibration: field codes are twice the level in dBuV, and no
// distortion table.
const Pin Pins[] = {
    {0, Declares::OutputModulation, "modulation, to the half percent",
     [](float v, const FrameData& b) { return near(v, b[0] * 167.0 / 255.0, 0.25); }},
    {1, Declares::OutputAudioLeft, "left audio level",
     [](float v, const FrameData& b) { return near(v, b[1] * 0.5 - 64); }},
    {2, Declares::OutputAudioRight, "right audio level",
     [](float v, const FrameData& b) { return near(v, b[2] * 0.5 - 64); }},
    {3, Declares::OutputPhase, "stereo phase, inverted", [](float v, const FrameData&) { return v == 180; }},
    {4, Declares::OutputPower, "power", [](float v, const FrameData& b) { return near(v, b[4] / 32.0); }},
    {5, Declares::OutputPilotError, "pilot frequency error",
     [](float v, const FrameData& b) { return near(v, (b[5] * 256 + b[6]) * 0.5 - 19000); }},
    {6, Declares::OutputPilotLevel, "pilot level",
     [](float v, const FrameData& b) { return near(v, b[7] * 10 / 128.0); }},
    {7, Declares::OutputNoiseLeft, "left noise",
     [](float v, const FrameData& b) { return near(v, b[8] * -0.5); }},
    {8, Declares::OutputNoiseRight, "right noise",
     [](float v, const FrameData& b) { return near(v, b[9] * -0.5); }},
    {9, Declares::OutputSeparationLeft, "separation left to right",
     [](float v, const FrameData& b) { return near(v, b[10] * 0.5); }},
    {10, Declares::OutputSeparationRight, "separation right to left",
     [](float v, const FrameData& b) { return near(v, b[11] * 0.5); }},
    {11, Declares::OutputDistortion, "distortion, without a table",
     [](float v, const FrameData&) { return v == 0; }},
    {12, Declares::OutputDeviation, "carrier deviation, to the whole 100 Hz",
     [](float v, const FrameData& b) { return near(v, (b[13] - 127) * 0.64, 0.5); }},
    {13, Declares::OutputField, "field intensity",
     [](float v, const FrameData& b) { return near(v, b[14] * 0.5); }},
    {14, Declares::OutputResidual, "residual AM, below 25",
     [](float v, const FrameData&) { return v > 0 && v < 25; }},
    {15, Declares::OutputPeaks, "peaks per minute, six for each peak in five seconds",
     [](float v, const FrameData&) { return v >= 60 && std::fmod(v, 6.0f) == 0; }},
};

// The data of every 'D' frame in the bytes the unit sent; its data never holds the end byte.
std::vector<FrameData> dataFrames(const std::vector<std::uint8_t>& sent) {
    constexpr std::size_t end = 2 + std::tuple_size_v<FrameData>; // start byte, letter, data
    std::vector<FrameData> frames;
    for (std::size_t i = 0; i + end < sent.size(); ++i) {
        if (sent[i] != unitsim::FrameStart || sent[i + 1] != 'D' || sent[i + end] != unitsim::FrameEnd)
            continue;
        FrameData data;
        std::copy_n(sent.begin() + static_cast<std::ptrdiff_t>(i) + 2, data.size(), data.begin());
        frames.push_back(data);
    }
    return frames;
}

bool allRead(const Declares::DataOutputs& o, const FrameData& b) {
    return std::all_of(std::begin(Pins), std::end(Pins),
                       [&](const Pin& p) { return p.reads(o[p.place], b); });
}

std::size_t misreadCount(const Declares::DataOutputs& o, const FrameData& b) {
    return static_cast<std::size_t>(std::count_if(std::begin(Pins), std::end(Pins),
                                                  [&](const Pin& p) { return !p.reads(o[p.place], b); }));
}

// The places whose value the closest frame does not give, for the failure's message.
std::string misread(const Declares::DataOutputs& o, const std::vector<FrameData>& frames) {
    const auto closest = std::min_element(frames.begin(), frames.end(), [&](const auto& x, const auto& y) {
        return misreadCount(o, x) < misreadCount(o, y);
    });
    std::ostringstream text;
    for (const Pin& p : Pins)
        if (!p.reads(o[p.place], *closest))
            text << "\n  place " << p.place << " (" << p.quantity << ") holds " << o[p.place];
    return text.str();
}

class DataOutputsWithUnit : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(sim.started());
        writeUnitFolder(dir, sim.devicePath());
        useCalibratedDriver();
    }
    void TearDown() override {
        Declares::QM_Terminate();
        StartupFixture::TearDown();
    }

    unitsim::testing::SimProcess sim{{"--overmodulation", "--phase-inversion"}};
};

TEST_F(DataOutputsWithUnit, EachPlaceHoldsTheQuantityTheProgramNamesIt) {
    for (const Pin& pin : Pins)
        EXPECT_EQ(pin.name, pin.place) << pin.quantity;

    ASSERT_EQ(Declares::QM_Init(), 0) << sim.log();
    // As at the program's start: the driver reads by the version it was told.
    float version = 0;
    Declares::QM_getHardwareVersion(&version);
    ASSERT_FLOAT_EQ(version, 1.7f);
    ASSERT_EQ(Declares::QM_Normal(981, 0, 0, 0, 0), 0) << sim.log();
    Declares::DataOutputs o{};
    // The peaks per minute come at the second five-second mark with a full count.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Declares::QM_Data(o);
            return o[15] >= 60;
        },
        15000))
        << "no peak count at place 15";

    // Left and right values of one frame differ only by the unit's jitter: several readings
    // make it all but certain that a swap of any two places shows.
    for (int reading = 0; reading < 10; ++reading) {
        QTest::qWait(100);
        Declares::QM_Data(o);
        // The unit logs a frame after it sent it: the driver may have read it first.
        const std::vector<FrameData> frames = dataFrames(sim.sentWhen(
            [&](const std::vector<std::uint8_t>& sent) {
                const std::vector<FrameData> all = dataFrames(sent);
                return std::any_of(all.begin(), all.end(), [&](const FrameData& b) { return allRead(o, b); });
            },
            2000));
        const bool found =
            std::any_of(frames.begin(), frames.end(), [&](const FrameData& b) { return allRead(o, b); });
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(found) << "reading " << reading
                           << " matches no frame the unit sent; against the closest:" << misread(o, frames);
    }
    EXPECT_EQ(Declares::QM_Parar(), 0);
}

} // namespace
