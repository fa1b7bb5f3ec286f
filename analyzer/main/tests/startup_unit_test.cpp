// Start-up with the real driver library against the simulated unit: in this
// process, and as the built program in a working folder of its own.
#include "analyzer/main/demo_mode_dialog.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/tests/sondrel_program.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "driver/tests/byte_search.h"
#include "unitsim/testing/sim_process.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::vector<std::uint8_t> IdentifyCommand{0x01, 0x49, 0x00, 0x00, 0x00, 0xFF};
// The unit's answer to a tune to 98.1 MHz: code (98100 + 10700) / 25.
const std::vector<std::uint8_t> TunedTo981{0x01, 0x4E, 0x00, 0x11, 0x00, 0xFF};

bool contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// The unit logs an answer after it wrote it: the program can have read it before the log shows it.
bool unitSent(const unitsim::testing::SimProcess& sim, const std::vector<std::uint8_t>& frame) {
    return contains(sim.sentWhen([&](const auto& bytes) { return contains(bytes, frame); }), frame);
}

// Reads the program's standard error into `err` until it holds `text` or the program ended.
bool waitForLine(QProcess& sondrel, QByteArray& err, const char* text) {
    return QTest::qWaitFor(
        [&] {
            err += sondrel.readAllStandardError();
            return err.contains(text) || sondrel.state() == QProcess::NotRunning;
        },
        20000);
}

class StartupWithUnit : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(sim.started());
        writeUnitFolder(dir, sim.devicePath());
        // A unit that answers too late reads as absent, and the not-present
        // dialog would then wait for a click for good: fail at once instead.
        QObject::connect(&modalWatch, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<FormModoDemo*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the unit read as absent: the not-present dialog opened";
                dialog->Command2->click();
            }
        });
        modalWatch.start(50);
    }

    unitsim::testing::SimProcess sim{{"--power-up-stream", "fm", "--version", "1.6"}};
    QTimer modalWatch;
};

TEST_F(StartupWithUnit, AsksTheUnitsVersionAndTunesTheStoredPreset) {
    setenv("QM40_DRIVER", REAL_DRIVER_PATH, 1);

    start(20000);

    ASSERT_TRUE(firstTuneDone());
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_FLOAT_EQ(Module1.HardwareVersion, 1.6f);
    EXPECT_EQ(Module1.station().HardwareText, "1.6");
    EXPECT_EQ(Module1.station().DemoFlag, "");
    EXPECT_TRUE(contains(sim.received(), IdentifyCommand));
    EXPECT_TRUE(unitSent(sim, TunedTo981)) << sim.log();
    EXPECT_EQ(Module1.station().Frequency, "981");
    Declares::QM_Terminate();
}

TEST_F(StartupWithUnit, TheProgramFindsItsDriverAndTunesTheStoredPreset) {
    QProcess sondrel;
    ASSERT_TRUE(startProgram(sondrel, dir.path()));

    QByteArray err;
    const bool settled = waitForLine(sondrel, err, "first tune done");

    EXPECT_TRUE(settled) << err.toStdString();
    EXPECT_EQ(sondrel.state(), QProcess::Running) << err.toStdString();
    EXPECT_TRUE(err.contains("hardware version 1.6")) << err.toStdString();
    EXPECT_TRUE(err.contains("first tune done at 981")) << err.toStdString();
    EXPECT_TRUE(contains(sim.received(), IdentifyCommand));
    EXPECT_TRUE(unitSent(sim, TunedTo981)) << sim.log();
    sondrel.kill();
    sondrel.waitForFinished(5000);
}

TEST_F(StartupWithUnit, ASecondProgramOnTheUnitGetsTheOpenFailureAndTheDemoChoice) {
    QProcess first;
    ASSERT_TRUE(startProgram(first, dir.path()));
    QByteArray err;
    ASSERT_TRUE(waitForLine(first, err, "first tune done")) << err.toStdString();
    ASSERT_TRUE(err.contains("first tune done")) << err.toStdString();
    const std::size_t identified = occurrences(sim.received(), IdentifyCommand);

    // The second one, here: it finds the unit held and offers demo mode; the test takes Exit.
    modalWatch.stop();
    bool offered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<FormModoDemo*>(QApplication::activeModalWidget())) {
            offered = true;
            dialog->Command2->click();
        }
    });
    answer.start(20);
    setenv("QM40_DRIVER", REAL_DRIVER_PATH, 1);
    start(20000);

    EXPECT_TRUE(offered);
    EXPECT_TRUE(platform::quitRequested());
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "SerialPort error");
    EXPECT_EQ(prompts.seen[0].text,
              "Cannot open COM port: " + sim.devicePath() + " is in use by another program");
    // The first program keeps the unit: the second one's identify never reached it.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(occurrences(sim.received(), IdentifyCommand), identified);
    first.kill();
    first.waitForFinished(5000);
}

} // namespace
