// Test entry point with a Qt event loop, so timers, posted messages and
// socket notifiers work inside the code under test.
#include "platform/testing/default_exit_signals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    platform::testing::defaultExitSignals();
    QCoreApplication app(argc, argv);
    // Qt has threads of its own by now: a death test's child must start afresh, not fork this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
