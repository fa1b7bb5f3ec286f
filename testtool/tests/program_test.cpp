// The built program: its version, and a start against the simulated unit
// with the driver library linked at load time.
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/sim_process.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
