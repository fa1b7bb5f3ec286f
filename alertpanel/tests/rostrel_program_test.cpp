// The built program asked to end by a signal, as a logout or Ctrl-C asks it.
#include "platform/testing/child_program.h"
#include "platform/testing/start_gate.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using platform::testing::ChildProgram;
using platform::testing::TempDir;

TEST(RostrelProgram, AnExitSignalClosesThePanelAsItsCloseButtonDoes) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir folder;
        ChildProgram panel(ROSTREL_PATH, {}, env, true, QString::fromStdString(folder.path()));
        ASSERT_TRUE(panel.waitFor("started")) << panel.out();
        ASSERT_TRUE(panel.sendSignal(signalNumber));
        EXPECT_TRUE(panel.finish()) << signalNumber << panel.out();
        // Close does not save the settings.
        EXPECT_FALSE(std::filesystem::exists(folder.file("rostrel.INI"))) << signalNumber;
    }
}

// A signal while the panel makes its application object, before any window,
// used to kill it: it is kept, and the panel closes once it runs.
TEST(RostrelProgram, AnExitSignalBeforeAnyWindowClosesThePanelOnceItRuns) {
    TempDir folder;
    platform::testing::StartGate gate;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    ChildProgram panel(ROSTREL_PATH, {}, gate.holding(env), true, QString::fromStdString(folder.path()));
    ASSERT_TRUE(gate.waitUntilHeld());
    ASSERT_TRUE(panel.sendSignal(SIGHUP));
    gate.release();
    EXPECT_TRUE(panel.finish()) << panel.out();
    EXPECT_NE(panel.out().find("started"), std::string::npos) << panel.out();
    EXPECT_FALSE(std::filesystem::exists(folder.file("rostrel.INI")));
}

} // namespace
