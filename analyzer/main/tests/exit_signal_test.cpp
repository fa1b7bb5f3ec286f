// The built program against the simulated unit, asked to end by a signal as
// a logout or Ctrl-C asks it: it switches off as its power button does.
#include "analyzer/main/tests/sondrel_program.h"
#include "analyzer/main/tests/startup_fixture.h"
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

    // Sends the signal and waits for the program to end by itself.
    void endWith(int signalNumber) {
        ASSERT_EQ(::kill(static_cast<pid_t>(sondrel.processId()), signalNumber), 0);
        ASSERT_TRUE(sondrel.waitForFinished(20000)) << err.toStdString();
        err += sondrel.readAllStandardError();
        EXPECT_EQ(sondrel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sondrel.exitCode(), 0) << err.toStdString();
    }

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

} // namespace
