// Test entry point with a QApplication, for tests that make widgets. They
// are headless: without a platform named, they run on the offscreen one,
// also when CTest only asks them for their list of tests.
#include "platform/testing/default_exit_signals.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    platform::testing::defaultExitSignals();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt has threads of its own by now: a death test's child must start afresh, not fork this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
