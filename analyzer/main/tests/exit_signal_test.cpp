// The built program against the simulated unit, asked to end by a signal as
// a logout or Ctrl-C asks it: it switches off as its power button does.
#include "analyzer/main/tests/sondrel_program.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "platform/testing/start_gate.h"
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using unitsim::testing::SimProcess;

// Where the last tune command stands in the unit's log, or npos. The driver
// paces its bytes, so the unit may log the start byte on a line of its own.
std::size_t lastTune(const std::string& log) {
    const auto together = log.rfind("RX 01 4E");
    const auto apart = log.rfind("RX 4E");
    if (together == std::string::npos)
        return apart;
    return apart == std::string::npos ? together : std::max(together, apart);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find("\r\n"));
}

class SondrelSignal : public ::testing::Test {
protected:
    void start(SimProcess& unit) {
        ASSERT_TRUE(unit.started());
        writeUnitFolder(dir, unit.devicePath());
        ASSERT_TRUE(startProgram(sondrel, dir.path()));
    }

    bool printed(const char* text, int ms = 20000) {
        return QTest::qWaitFor(
                   [&] {
                       err += sondrel.readAllStandardError();
                       return err.contains(text) || sondrel.state() == QProcess::NotRunning;
                   },
                   ms) &&
               err.contains(text);
    }

    // Sends the signal and waits for the program to end by itself, within
    // `ms` when a longer wait is the fault.
    void endWith(int signalNumber, int ms = 20000) {
        ASSERT_EQ(::kill(static_cast<pid_t>(sondrel.processId()), signalNumber), 0);
        ASSERT_TRUE(sondrel.waitForFinished(ms)) << err.toStdString();
        err += sondrel.readAllStandardError();
        EXPECT_EQ(sondrel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sondrel.exitCode(), 0) << err.toStdString();
    }

    std::string unchangedSettings() const { return "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n"; }

    platform::testing::TempDir dir;
    QProcess sondrel;
    QByteArray err;
};

TEST_F(SondrelSignal, EachExitSignalStopsTheUnitAndWritesThePresetLine) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SimProcess unit({"--power-up-stream", "fm"});
        start(unit);
        ASSERT_TRUE(printed("first tune done")) << err.toStdString();
        // Line 1 changed behind the program's back: the switch-off writes its own preset back.
        dir.write("qm-40.dat", "9\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
        const std::size_t stopsBefore = count(unit.log(), "stop burst");
        endWith(signalNumber);
        EXPECT_EQ(firstLine(dir.read("qm-40.dat")), "5") << signalNumber;
        EXPECT_GT(count(unit.log(), "stop burst"), stopsBefore) << signalNumber << "\n" << unit.log();
        err.clear();
    }
}

// The signal lands while the driver waits for the unit's answer to a tune
// (the unit is held before it answers): the switch-off waits until the tune
// has returned, then stops the unit.
TEST_F(SondrelSignal, ASignalDuringATuneWaitsForIt) {
    SimProcess unit({"--power-up-stream", "fm", "--answer-delay", "80-95"});
    start(unit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastTune(unit.log()) != std::string::npos; }, 20000))
        << unit.log();
    unit.pause();
    endWith(SIGTERM);
    EXPECT_EQ(firstLine(dir.read("qm-40.dat")), "5");
    unit.resume();
    // The tune's tries, then the stop, reach the unit once it reads the line again.
    std::string log;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            log = unit.log();
            return log.find("stop burst", lastTune(log)) != std::string::npos;
        },
        5000))
        << log;
}

// With no unit the start-up asks whether to run in demo mode; no one may be
// there to answer, so the signal ends the program without an answer.
TEST_F(SondrelSignal, ASignalWhileTheNotPresentQuestionWaitsEndsTheProgram) {
    SimProcess unit({"--no-answer", "all"});
    start(unit);
    ASSERT_TRUE(printed("hardware version 0")) << err.toStdString();
    endWith(SIGTERM);
    EXPECT_EQ(firstLine(dir.read("qm-40.dat")), "5");
}

// A unit that does not stream, as the last power-off leaves it, holds the
// driver's start-up in its search for the unit for 8.5 s. The signal cuts
// the search short, and the program switches the unit off before its main
// screen loads: no tune, no question, the settings as they were.
TEST_F(SondrelSignal, ASignalWhileTheDriverSearchesForTheUnitSwitchesOffAtOnce) {
    SimProcess unit;
    start(unit);
    ASSERT_TRUE(printed("opening the driver")) << err.toStdString();
    // The old wait ran 7 to 10 s past the signal.
    endWith(SIGTERM, 5000);
    const std::string log = unit.log();
    EXPECT_EQ(lastTune(log), std::string::npos) << log;
    EXPECT_EQ(log.find("RX 01 49"), std::string::npos) << log;
    EXPECT_NE(log.find("stop burst"), std::string::npos) << log;
    EXPECT_FALSE(err.contains("hardware version")) << err.toStdString();
    EXPECT_EQ(dir.read("qm-40.dat"), unchangedSettings());
}

// A signal that comes while the program is still making its application
// object, before any window: it is kept, and the program ends before it
// opens the unit.
TEST_F(SondrelSignal, ASignalBeforeAnyWindowEndsTheProgramBeforeItOpensTheUnit) {
    SimProcess unit({"--power-up-stream", "fm"});
    ASSERT_TRUE(unit.started());
    writeUnitFolder(dir, unit.devicePath());
    platform::testing::StartGate gate;
    ASSERT_TRUE(startProgram(sondrel, dir.path(), &gate));
    ASSERT_TRUE(gate.waitUntilHeld());
    ASSERT_EQ(::kill(static_cast<pid_t>(sondrel.processId()), SIGINT), 0);
    gate.release();
    ASSERT_TRUE(sondrel.waitForFinished(20000));
    err += sondrel.readAllStandardError();
    EXPECT_EQ(sondrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sondrel.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains("opening the driver")) << err.toStdString();
    EXPECT_EQ(unit.log().find("RX"), std::string::npos) << unit.log();
    EXPECT_EQ(dir.read("qm-40.dat"), unchangedSettings());
}

// The driver's box of a line it cannot open waits in the start-up; the signal
// closes it unanswered and the program ends.
TEST_F(SondrelSignal, ASignalWhileTheLineErrorBoxIsOpenEndsTheProgram) {
    writeUnitFolder(dir, dir.file("no-device"));
    ASSERT_TRUE(startProgram(sondrel, dir.path()));
    ASSERT_TRUE(printed("asking: \"SerialPort error\"")) << err.toStdString();
    endWith(SIGHUP, 5000);
    EXPECT_FALSE(err.contains("hardware version")) << err.toStdString();
    EXPECT_EQ(dir.read("qm-40.dat"), unchangedSettings());
}

} // namespace
