// The built program: its version, and a start against the simulated unit
// with the driver library linked at load time.
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(QM40testProgram, PrintsItsVersion) {
    QProcess program;
    program.start(QM40TEST_PATH, {"--version"});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "QM40test 3.0\n");
}

TEST(QM40testProgram, StartsOnTheUnitAndLogsItsTraffic) {
    unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
    ASSERT_TRUE(unit.started());
    platform::testing::TempDir dir;
    dir.write("serial.ini", "[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
    dir.write("msg.txt", "the run before\n");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(dir.path()));
    program.start(QM40TEST_PATH, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // The start-up's stop burst goes to the unit; the dialog's log is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.log().find("stop burst") != std::string::npos; }, 10000));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_EQ(dir.read("msg_old.txt"), "the run before\n");
    program.kill();
    program.waitForFinished(5000);
}

// Killed by the signal, the program used to lose every line the log still
// held in its buffer, which at first is all of them.
TEST(QM40testProgram, AnExitSignalClosesTheWindowAndWritesTheWholeLog) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        unitsim::testing::SimProcess unit({"--power-up-stream", "fm"});
        ASSERT_TRUE(unit.started());
        platform::testing::TempDir dir;
        dir.write("serial.ini", "[devices]\r\nCOM2=" + unit.devicePath() + "\r\n");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "qm40test.startup.info=true");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(dir.path()));
        program.start(QM40TEST_PATH, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        QByteArray err;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += program.readAllStandardError();
                return err.contains("set up");
            },
            10000));

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(program.exitCode(), 0) << (err + program.readAllStandardError()).toStdString();
        // The driver's last words, the stop it sends as the window closes, are in the log.
        const std::string log = dir.read("msg.txt");
        const auto lastLine = log.rfind('\n', log.size() - 2);
        ASSERT_NE(lastLine, std::string::npos) << log;
        EXPECT_NE(log.find("TX: 41 41", lastLine), std::string::npos) << log;
    }
}

} // namespace
