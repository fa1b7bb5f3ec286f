// The built program asked to end by a signal, as a logout or Ctrl-C asks it.
#include "platform/testing/child_program.h"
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

} // namespace
