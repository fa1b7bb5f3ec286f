// The plain functions as a program binds them: by name from the built
// shared library, against the simulated unit.
#include "byte_search.h"
#include "driver/plain_functions.h"
#include "driver/unit_frame.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::testing::pumpUntil;

#ifndef QM40_LIBRARY
#error "QM40_LIBRARY names the built driver library"
#endif

using Bytes = std::vector<std::uint8_t>;

// The function of that name in the loaded library, typed as declared.
#define PLAIN(name) bind<decltype(&name)>(#name)

namespace {

template <std::size_t N> Bytes bytesOf(const std::array<std::uint8_t, N>& frame) {
    return Bytes(frame.begin(), frame.end());
}

Bytes tuneFrame(std::int32_t mode, std::uint32_t kHz) {
    return bytesOf(tuneCommand(tuneFlags(mode, false, false, false), frequencyCode(kHz, mode, false)));
}

} // namespace

// A copy of the built library in a folder of its own, which is also the
// working folder: the driver reads serial.ini [comm] and qm-40.ini beside
// itself, so the copy's folder carries the test's settings. Each test loads
// its own copy and so starts from fresh module state.
class PlainFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(getcwd(previousDir_, sizeof previousDir_), previousDir_);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        dir.write("qm-40.ini", unitsim::testing::calibrationIni());
        pointCom2At(dir.file("no-device"));
        const std::string copy = dir.file("libqm-40.so");
        std::filesystem::copy_file(QM40_LIBRARY, copy);
        library_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }

    void TearDown() override {
        if (library_) {
            PLAIN(QM_Terminate)();
            dlclose(library_);
        }
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    template <class F> F bind(const char* name) {
        auto f = reinterpret_cast<F>(dlsym(library_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    void pointCom2At(const std::string& device) {
        dir.write("serial.ini", "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + device + "\r\n");
    }

    // A unit on COM2 that streams from power-up, so QM_Init finds its mode at once.
    void startUnit(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--power-up-stream", "fm"});
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        pointCom2At(unit->devicePath());
    }

    bool unitReceived(const Bytes& frame) const { return occurrences(unit->received(), frame) > 0; }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<unitsim::testing::SimProcess> unit;
    void* library_ = nullptr;

private:
    char previousDir_[4096]{};
};

TEST_F(PlainFunctions, ExportsThePlainNamesAndTheClassAndNothingElse) {
    for (const char* name :
         {"QM_Init", "QM_DemoMode", "QM_Directorio", "QM_Normal", "QM_getSintoMode", "QM_Parar", "QM_Super",
          "QM_StartEspectro", "QM_GetEspectro", "QM_TramaEspectroRecibida", "QM_Reset", "QM_Data",
          "QM_DataRDS", "QM_RespFrecuencia", "QM_getDriverVersion", "QM_getHardwareVersion",
          "QM_dialRemoteServer", "QM_dialHangUp", "QM_dialResumeConnection", "QM_ATCommand", "QM_Terminate",
          "QM_Abort", "QM_setSintoMode", "QM_calibrateMode", "QM_setClient", "Init", "Parar", "Directorio",
          "Normal", "Data", "Reset", "Super",
          // QM40::QM40(TWindow*) and QM40::normal
          "_ZN4QM40C1EPN8platform6WindowE", "_ZN4QM406normalEmbbbb"})
        EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // driverState(), ModuleDirectory(), TSerialPort::openPort(), copyMeasurement(float*)
    for (const char* name : {"_Z11driverStatev", "_Z15ModuleDirectoryB5cxx11v", "_ZN11TSerialPort8openPortEv",
                             "_Z15copyMeasurementPf"})
        EXPECT_EQ(dlsym(library_, name), nullptr) << name;
}

TEST_F(PlainFunctions, RangesAreTestedBeforeTheDriverObjectIsNeeded) {
    // Without a driver object an accepted argument gets 5, a refused one 8.
    float level = -1;
    std::int32_t r[16];
    struct Case {
        const char* call;
        std::function<std::int32_t()> run;
        std::int32_t expected;
    } cases[] = {
        {"Normal 873.9", [&] { return PLAIN(QM_Normal)(873.9f, 0, 0, 0, 0); }, 8},
        {"Normal 874", [&] { return PLAIN(QM_Normal)(874, 0, 0, 0, 0); }, 5},
        {"Normal 1085", [&] { return PLAIN(QM_Normal)(1085, 0, 0, 0, 0); }, 5},
        {"Normal 1085.1", [&] { return PLAIN(QM_Normal)(1085.1f, 0, 0, 0, 0); }, 8},
        {"old Normal 873", [&] { return PLAIN(Normal)(873, 0, 0, 0, 0); }, 8},
        {"Super 874", [&] { return PLAIN(QM_Super)(874, &level); }, 8},
        {"Super 875", [&] { return PLAIN(QM_Super)(875, &level); }, 5},
        {"Super 1085.5", [&] { return PLAIN(QM_Super)(1085.5f, &level); }, 8},
        {"StartEspectro 875-876", [&] { return PLAIN(QM_StartEspectro)(875, 876, 25); }, 5},
        {"StartEspectro 1084-1085", [&] { return PLAIN(QM_StartEspectro)(1084, 1085, 25); }, 5},
        {"StartEspectro 874.9-900", [&] { return PLAIN(QM_StartEspectro)(874.9f, 900, 25); }, 8},
        {"StartEspectro 1085-1085", [&] { return PLAIN(QM_StartEspectro)(1085, 1085, 25); }, 8},
        {"StartEspectro 875-875", [&] { return PLAIN(QM_StartEspectro)(875, 875, 25); }, 8},
        {"StartEspectro 900-1085.1", [&] { return PLAIN(QM_StartEspectro)(900, 1085.1f, 25); }, 8},
        {"GetEspectro 874.9", [&] { return PLAIN(QM_GetEspectro)(874.9f, &level); }, 8},
        {"GetEspectro 1085.1", [&] { return PLAIN(QM_GetEspectro)(1085.1f, &level); }, 8},
        {"Reset 0", [&] { return PLAIN(QM_Reset)(0); }, 8},
        {"Reset 6", [&] { return PLAIN(QM_Reset)(6); }, 8},
        {"Reset 1", [&] { return PLAIN(QM_Reset)(1); }, 5},
        {"Reset 5", [&] { return PLAIN(QM_Reset)(5); }, 5},
        {"Parar", [&] { return PLAIN(QM_Parar)(); }, 5},
        {"RespFrecuencia",
         [&] {
             return PLAIN(QM_RespFrecuencia)(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8],
                                             &r[9], &r[10], &r[11], &r[12], &r[13], &r[14], &r[15]);
         },
         5},
        {"getHardwareVersion", [&] { return PLAIN(QM_getHardwareVersion)(&level); }, 5},
        {"dialRemoteServer", [&] { return PLAIN(QM_dialRemoteServer)("5551234"); }, 5},
        {"dialHangUp", [&] { return PLAIN(QM_dialHangUp)(); }, 5},
        {"dialResumeConnection", [&] { return PLAIN(QM_dialResumeConnection)(); }, 5},
        {"ATCommand", [&] { return PLAIN(QM_ATCommand)("ATZ", 0); }, 5},
        {"TramaEspectroRecibida", [&] { return PLAIN(QM_TramaEspectroRecibida)(); }, 0},
        {"getSintoMode", [&] { return PLAIN(QM_getSintoMode)(); }, 0},
        {"Directorio null", [&] { return PLAIN(QM_Directorio)(nullptr); }, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.call;
    // A refused frequency leaves the level alone.
    EXPECT_EQ(level, -1);

    // What works on the module state answers without an object.
    float v = 0;
    EXPECT_EQ(PLAIN(QM_getDriverVersion)(&v), 0);
    EXPECT_FLOAT_EQ(v, 4.24f);
    EXPECT_EQ(PLAIN(QM_GetEspectro)(1085, &v), 0);
    EXPECT_EQ(PLAIN(QM_Directorio)((dir.path() + "/").c_str()), 0);
    EXPECT_EQ(PLAIN(Directorio)(dir.file("missing/").c_str()), 8);
}

TEST_F(PlainFunctions, InitMakesOneObjectAndTerminateEndsIt) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    // Left measuring, so that the next object's init finds a frame at once.
    ASSERT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    // A second QM_Init keeps the object: it opens nothing, so a missing device goes unseen.
    pointCom2At(dir.file("no-device"));
    EXPECT_EQ(PLAIN(Init)(), 0);
    EXPECT_TRUE(prompts.seen.empty());

    EXPECT_EQ(PLAIN(QM_Terminate)(), 0);
    EXPECT_EQ(PLAIN(QM_Parar)(), 5);
    EXPECT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 5);

    // A new object opens the port anew.
    EXPECT_EQ(PLAIN(QM_Init)(), 1);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "SerialPort error");
    PLAIN(QM_Terminate)();
    pointCom2At(unit->devicePath());
    EXPECT_EQ(PLAIN(QM_Init)(), 0);
    EXPECT_EQ(PLAIN(QM_Normal)(1015, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerFM, 101500)));
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
}

TEST_F(PlainFunctions, TerminateFromAHandlerInsideTuningEndsTheTuningAndTheObject) {
    startUnit({"--no-answer", "all"});
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    const auto terminate = PLAIN(QM_Terminate);
    std::int32_t terminated = -1;
    QTimer::singleShot(150, [&] { terminated = terminate(); });
    EXPECT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 5);
    EXPECT_EQ(terminated, 0);
    // The answer wait ended with the object, not after its ten tries.
    EXPECT_LE(occurrences(unit->received(), tuneFrame(TunerFM, 98100)), 2u);
    EXPECT_EQ(PLAIN(QM_Parar)(), 5);
    EXPECT_EQ(terminate(), 0);
}

TEST_F(PlainFunctions, TerminateAndInitFromAHandlerInsideInitOpenTheLineAgain) {
    startUnit();
    const auto terminate = PLAIN(QM_Terminate);
    const auto init = PLAIN(QM_Init);
    std::int32_t reinit = -1;
    // Runs in the outer init's wait for the unit's first frame; the unit still streams for the new one.
    QTimer::singleShot(0, [&] {
        terminate();
        reinit = init();
    });
    EXPECT_EQ(init(), 5);
    EXPECT_EQ(reinit, 0);
    EXPECT_TRUE(prompts.seen.empty()) << prompts.seen[0].text;
    // The new object has the line.
    EXPECT_EQ(PLAIN(QM_Normal)(1015, 0, 0, 0, 0), 0);
    EXPECT_TRUE(pumpUntil([&] { return unitReceived(tuneFrame(TunerFM, 101500)); }));
}

// An abort ends the call that runs, or nothing: one made while no call runs is not kept for the
// next command, which would then send nothing and report no answer.
TEST_F(PlainFunctions, AnAbortWhileNoCallRunsEndsNothing) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    const auto abort = PLAIN(QM_Abort);
    EXPECT_EQ(abort(), 0);
    EXPECT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerFM, 98100)));
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
    EXPECT_EQ(abort(), 0);
    EXPECT_EQ(PLAIN(QM_StartEspectro)(980, 990, 100), 0);
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
}

// A unit that does not stream, as the last power-off leaves it, holds QM_Init
// in its search for the unit's first frame for 8.5 s. An abort from a handler
// ends the search; init goes on as after a search that found nothing, and the
// abort does not cut the next command short.
TEST_F(PlainFunctions, AbortFromAHandlerEndsInitsSearchForTheUnit) {
    unit = std::make_unique<unitsim::testing::SimProcess>(std::vector<std::string>{});
    ASSERT_TRUE(unit->started());
    pointCom2At(unit->devicePath());
    const auto abort = PLAIN(QM_Abort);
    EXPECT_EQ(abort(), 5);
    std::int32_t aborted = -1;
    QTimer::singleShot(300, [&] { aborted = abort(); });
    // Fires inside init only if the search was not cut short.
    bool searchLasted = false;
    QTimer lasted;
    lasted.setSingleShot(true);
    QObject::connect(&lasted, &QTimer::timeout, [&] { searchLasted = true; });
    lasted.start(4000);

    EXPECT_EQ(PLAIN(QM_Init)(), 0);
    EXPECT_EQ(aborted, 0);
    EXPECT_FALSE(searchLasted);
    EXPECT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerFM, 98100)));
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
}

TEST_F(PlainFunctions, AnInitWhoseObjectIsEndedMeanwhileReportsTheObjectGone) {
    startUnit();
    const auto terminate = PLAIN(QM_Terminate);
    QTimer::singleShot(0, [&] { terminate(); });
    EXPECT_EQ(PLAIN(QM_Init)(), 5);
    EXPECT_EQ(PLAIN(QM_Parar)(), 5);
    EXPECT_EQ(PLAIN(QM_Init)(), 0);
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(PlainFunctions, ModemCallsInsideAnotherCommandAreRefusedAsBusy) {
    startUnit({"--no-answer", "all"});
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    std::int32_t dial = -1, resume = -1, at = -1, hangUp = -1;
    QTimer::singleShot(150, [&] {
        dial = PLAIN(QM_dialRemoteServer)("5551234");
        resume = PLAIN(QM_dialResumeConnection)();
        at = PLAIN(QM_ATCommand)("ATZ", 0);
        hangUp = PLAIN(QM_dialHangUp)();
    });
    EXPECT_EQ(PLAIN(QM_Reset)(1), 4);
    EXPECT_EQ(dial, 7);
    EXPECT_EQ(resume, 7);
    EXPECT_EQ(at, 7);
    EXPECT_EQ(hangUp, 7);
    // Alone, they are sent and report 0 as before.
    EXPECT_EQ(PLAIN(QM_ATCommand)("ATZ", 0), 0);
    EXPECT_TRUE(pumpUntil([&] { return unitReceived({'A', 'T', 'Z', '\r', '\n'}); }));
}

TEST_F(PlainFunctions, DataHandsOutEverySlotButSixAndDataRdsTheLastTwo) {
    // No unit: the object stays for demo mode, whose values are fixed.
    EXPECT_EQ(PLAIN(QM_Init)(), 1);
    EXPECT_EQ(PLAIN(QM_DemoMode)(), 0);
    float o[16];
    std::fill(std::begin(o), std::end(o), -1.0f);
    EXPECT_EQ(PLAIN(QM_Data)(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10],
                             &o[11], &o[12], &o[13], &o[14], &o[15]),
              0);
    // Slots 0..5 and 7..16 after construction and the demo values.
    const float expected[16] = {0,      0,     0,     0,     1.5f, 1.0f,  9.0f, -49.0f,
                                -49.0f, 50.0f, 50.0f, 0.04f, 1.9f, 59.0f, 0,    50.0f};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(o[i], expected[i]) << "output " << i + 1;
    float rds[2] = {-1, -1};
    EXPECT_EQ(PLAIN(QM_DataRDS)(&rds[0], &rds[1]), 0);
    EXPECT_FLOAT_EQ(rds[0], 2.5f);
    EXPECT_FLOAT_EQ(rds[1], 2.4f);
    float v = 0;
    EXPECT_EQ(PLAIN(QM_getHardwareVersion)(&v), 0);
    EXPECT_FLOAT_EQ(v, 1.7f);
}

TEST_F(PlainFunctions, IdentifyTuneReadAndStopAgainstTheUnit) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    float version = 0;
    EXPECT_EQ(PLAIN(QM_getHardwareVersion)(&version), 0);
    EXPECT_FLOAT_EQ(version, 1.7f);
    ASSERT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerFM, 98100)));

    float o[16] = {};
    const auto data = PLAIN(QM_Data);
    ASSERT_TRUE(pumpUntil([&] {
        data(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12],
             &o[13], &o[14], &o[15]);
        return o[0] > 0;
    }));
    EXPECT_GE(o[0], 80.0f);
    EXPECT_LE(o[0], 95.0f);
    // The field intensity, through the hardware 1.7 table.
    EXPECT_GE(o[13], 62.0f);
    EXPECT_LE(o[13], 68.0f);
    float rds[2] = {};
    EXPECT_EQ(PLAIN(QM_DataRDS)(&rds[0], &rds[1]), 0);
    EXPECT_NEAR(rds[1], 2.4f, 0.5f);

    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
    EXPECT_EQ(PLAIN(QM_Terminate)(), 0);
    EXPECT_EQ(PLAIN(QM_getSintoMode)(), 0);
}

TEST_F(PlainFunctions, FrequenciesReachTheUnitInKilohertzByTheTunerMode) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    const auto normal = PLAIN(QM_Normal);
    const auto parar = PLAIN(QM_Parar);
    struct Case {
        float f;
        std::uint32_t kHz;
    };
    // FM: tenths of MHz, truncated (981.499 is not rounded up to 98150).
    for (const Case c : {Case{874, 87400}, Case{981.5f, 98150}, Case{981.499f, 98149}, Case{1085, 108500}}) {
        EXPECT_EQ(normal(c.f, 0, 0, 0, 0), 0) << c.f;
        // More than once only when a slow machine made the unit miss the answer window.
        EXPECT_GE(occurrences(unit->received(), tuneFrame(TunerFM, c.kHz)), 1u) << c.f;
        EXPECT_EQ(parar(), 0);
    }

    PLAIN(QM_setSintoMode)(TunerAM);
    ASSERT_EQ(PLAIN(QM_getSintoMode)(), TunerAM);
    float level = -1;
    EXPECT_EQ(normal(529.9f, 0, 0, 0, 0), 8);
    EXPECT_EQ(PLAIN(QM_Super)(1710.5f, &level), 8);
    EXPECT_EQ(normal(1000.7f, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerAM, 1000)));
    EXPECT_EQ(parar(), 0);
    EXPECT_EQ(normal(1710, 0, 0, 0, 0), 0);
    EXPECT_TRUE(unitReceived(tuneFrame(TunerAM, 1710)));
    EXPECT_EQ(parar(), 0);
}

TEST_F(PlainFunctions, SuperMeasuresOnceInFmAndTwiceInAm) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    // A unit of hardware 1.7 measures a level with a one-point sweep.
    float version = 0;
    PLAIN(QM_getHardwareVersion)(&version);
    ASSERT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    ASSERT_EQ(PLAIN(QM_Parar)(), 0);
    const auto sweepAt = [](std::int32_t mode, std::uint32_t kHz) {
        const CodeBytes code = frequencyCode(kHz, mode, false);
        return bytesOf(sweepCommand(code, {code.hi, static_cast<std::uint8_t>(code.lo + 1)}, 1, 5));
    };

    float level = 0;
    EXPECT_EQ(PLAIN(QM_Super)(981, &level), 0);
    EXPECT_NEAR(level, 65.0f, 1.5f);
    EXPECT_EQ(occurrences(unit->received(), sweepAt(TunerFM, 98100)), 1u);

    PLAIN(QM_setSintoMode)(TunerAM);
    EXPECT_EQ(PLAIN(Super)(1206, &level), 0);
    EXPECT_EQ(occurrences(unit->received(), sweepAt(TunerAM, 1206)), 2u);
}

TEST_F(PlainFunctions, SweepStepsGiveTheirPointsAndDelayCodes) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    const CodeBytes start = frequencyCode(90000, TunerFM, false);
    const CodeBytes end = frequencyCode(100000, TunerFM, false);
    struct Case {
        std::int32_t step;
        std::uint8_t points, delay;
    } cases[] = {{0, 1, 6},    {25, 1, 6},    {26, 1, 12},   {50, 2, 12},   {100, 4, 20},  {150, 6, 30},
                 {200, 8, 30}, {300, 12, 40}, {400, 16, 50}, {401, 16, 60}, {1000, 20, 60}};
    for (const Case& c : cases) {
        EXPECT_EQ(PLAIN(QM_StartEspectro)(900, 1000, c.step), 0) << c.step;
        EXPECT_TRUE(unitReceived(bytesOf(sweepCommand(start, end, c.points, c.delay)))) << c.step;
        EXPECT_EQ(PLAIN(QM_Parar)(), 0);
    }
}

TEST_F(PlainFunctions, GetEspectroReadsThePointOfTheWholeKilohertz) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    // Tuned to 108.5 MHz, the unit's strongest point is the band's last.
    ASSERT_EQ(PLAIN(QM_Normal)(1085, 0, 0, 0, 0), 0);
    ASSERT_EQ(PLAIN(QM_Parar)(), 0);
    ASSERT_EQ(PLAIN(QM_StartEspectro)(875, 1085, 25), 0);
    const auto received = PLAIN(QM_TramaEspectroRecibida);
    ASSERT_TRUE(pumpUntil([&] { return received() == 1; }));
    EXPECT_EQ(received(), 0);
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);

    float top = 0, below = 0;
    EXPECT_EQ(PLAIN(QM_GetEspectro)(1085, &top), 0);
    EXPECT_EQ(PLAIN(QM_GetEspectro)(1084.75f, &below), 0);
    EXPECT_NEAR(top, 65.0f, 1.0f);
    EXPECT_NEAR(below, 61.25f, 1.25f);
}

TEST_F(PlainFunctions, GetEspectroInAmReadsFrom530KilohertzAtPointZero) {
    startUnit({"--power-up-stream", "am"});
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    ASSERT_EQ(PLAIN(QM_getSintoMode)(), TunerAM);
    // Tuned to 530 kHz, the unit's strongest point is the band's first.
    ASSERT_EQ(PLAIN(QM_Normal)(530, 0, 0, 0, 0), 0);
    ASSERT_EQ(PLAIN(QM_Parar)(), 0);
    ASSERT_EQ(PLAIN(QM_StartEspectro)(530, 1000, 25), 0);
    const auto received = PLAIN(QM_TramaEspectroRecibida);
    ASSERT_TRUE(pumpUntil([&] { return received() == 1; }));
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);

    float first = 0, next = 0, below = -1;
    EXPECT_EQ(PLAIN(QM_GetEspectro)(530, &first), 0);
    EXPECT_EQ(PLAIN(QM_GetEspectro)(555, &next), 0);
    EXPECT_EQ(PLAIN(QM_GetEspectro)(529.9f, &below), 8);
    EXPECT_NEAR(first, 65.0f, 1.5f);
    EXPECT_NEAR(next, 40.0f, 1.5f);
    EXPECT_EQ(below, -1);
}

TEST_F(PlainFunctions, ResetSendsTheLetterOfItsKind) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    const std::uint8_t letters[] = {'R', 'D', 'S', 'L', 'A'};
    for (std::int32_t kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(PLAIN(QM_Reset)(kind), 0) << kind;
        EXPECT_TRUE(unitReceived(bytesOf(resetCommand(letters[kind - 1])))) << kind;
    }
    const std::size_t before = unit->received().size();
    EXPECT_EQ(PLAIN(Reset)(0), 8);
    EXPECT_EQ(PLAIN(QM_Reset)(6), 8);
    platform::Sleep(100);
    EXPECT_EQ(unit->received().size(), before);
}

TEST_F(PlainFunctions, RespFrecuenciaFillsPairsOnlyOnSuccess) {
    startUnit();
    ASSERT_EQ(PLAIN(QM_Init)(), 0);
    std::int32_t o[16];
    const auto respFrec = [&] {
        return PLAIN(QM_RespFrecuencia)(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9],
                                        &o[10], &o[11], &o[12], &o[13], &o[14], &o[15]);
    };
    std::fill(std::begin(o), std::end(o), -1);
    ASSERT_EQ(respFrec(), 0);
    // The unit's points 50 Hz at -0.8 dB ... 15 kHz at -1.5 dB, levels in tenths of dB.
    EXPECT_EQ(o[0], 50);
    EXPECT_EQ(o[1], -10);
    EXPECT_EQ(o[6], 1000);
    EXPECT_EQ(o[7], 0);
    EXPECT_EQ(o[14], 15000);
    EXPECT_EQ(o[15], -15);

    ASSERT_EQ(PLAIN(QM_Normal)(981, 0, 0, 0, 0), 0);
    std::fill(std::begin(o), std::end(o), -1);
    EXPECT_EQ(respFrec(), 3);
    EXPECT_TRUE(std::all_of(std::begin(o), std::end(o), [](std::int32_t v) { return v == -1; }));
    EXPECT_EQ(PLAIN(QM_Parar)(), 0);
}
